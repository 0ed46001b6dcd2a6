#pragma once

#include "Controls/Alerts/QXAlertView.h"
#include "Controls/Gradients/AKGradientButton.h"
#include "Controls/Screens/KorvaViewController.h"
#include "Navigation/Services/Geocoding/KRGeoCodeSearch.h"
#include "Platform/Device/Location.h"
#include "Platform/UI/TableView.h"
#include "Toolbox/Services/Alarm/AlarmClockData.h"
#include "Toolbox/Screens/AlarmViews/DistanceSliderAlertView.h"

#include <QPointer>

#include <memory>


// Adds ("新增位置闹钟") or edits ("编辑位置闹钟") a location alarm: its name, position,
// reminder distance and whether it goes after ringing once. It works on a copy; the store
// changes only on saving or deleting. The opener sets the title.
class AddLocationClockViewController : public KorvaViewController,
                                       public platform::TableViewDataSource,
                                       public platform::TableViewDelegate,
                                       public KRGeoCodeSearchDelegate
{
    Q_OBJECT
public:
    enum Row { NameRow = 0, PositionRow = 1, DistanceRow = 2, OnlyOnceRow = 3, RowCount = 4 };
    static constexpr double kDefaultDistance = 200;
    static constexpr int kNameLimit = 50;

    explicit AddLocationClockViewController(QObject *parent = nullptr);
    ~AddLocationClockViewController() override;

    // Kept as a copy of the given alarm; none makes a new one when the view loads.
    AlarmClockDataPtr alarmData() const { return m_alarmData; }
    void setAlarmData(const AlarmClockDataPtr &alarm);
    // WGS-84; where the position picker starts (0, 0: where the main map is).
    platform::LocationCoordinate2D centerCoordinate() const { return m_centerCoordinate; }
    void setCenterCoordinate(const platform::LocationCoordinate2D &centre) { m_centerCoordinate = centre; }

    platform::TableView *tableView() const { return m_tableView; }
    AKGradientButton *editSaveBtn() const { return m_editSaveBtn; }
    AKGradientButton *deleteBtn() const { return m_deleteBtn; }
    // The open dialogs, while they are up.
    QXMultilineAlertView *nameAlert() const { return m_nameAlert; }
    DistanceSliderAlertView *distanceAlert() const { return m_distanceAlert; }
    QXAlertView *deleteAlert() const { return m_deleteAlert; }

    // The rows' texts as they are drawn.
    static QString distanceText(qint64 metres);
    QString positionCoordinateText() const;

    // Actions.
    void tapRow(int row);
    void saveAlarm();
    void deleteAlarm();
    void coordinatePickerDidSelectCoordinate(const platform::LocationCoordinate2D &coordinate, const QString &address);
    void startReverseGeoCode();
    void onGetReverseGeoCodeResult(KRGeoCodeSearch *search, const KRReverseGeoCodeResultPtr &result,
                                   const std::optional<KRError> &error) override;

    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    void buildFooter();
    void reloadRow(int row);
    void showNameAlert();
    void showDistanceAlert();
    void pickPosition();
    void close();

    AlarmClockDataPtr m_alarmData;
    bool m_givenAlarm = false;
    platform::LocationCoordinate2D m_centerCoordinate;
    QPointer<platform::TableView> m_tableView;
    std::unique_ptr<KRGeoCodeSearch> m_geoSearch;
    QPointer<AKGradientButton> m_editSaveBtn;
    QPointer<AKGradientButton> m_deleteBtn;
    QPointer<QXMultilineAlertView> m_nameAlert;
    QPointer<DistanceSliderAlertView> m_distanceAlert;
    QPointer<QXAlertView> m_deleteAlert;
};

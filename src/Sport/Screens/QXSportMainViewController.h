#pragma once

#include "Base/Extensions/NotificationExt.h"
#include "Controls/Screens/KorvaViewController.h"
#include "Platform/UI/TableView.h"
#include "Sport/Services/SportAssistObject.h"
#include "Tracks/Services/Model/KorvaTrackInfo.h"

#include <QPointer>
#include <QRectF>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

class QXSportTableHeaderView;
class SportAssistObject;
namespace platform {
class SegmentedControl;
}

inline const QString kSportDownloadAlertKey = QStringLiteral("sportDownloadAlert");

// The sport page: the period kind (day, week, month), the header with the period's dial and
// the start-sport button, and the period's sport records. The bar opens the trend and the
// entry of a sport by hand; once per installation it offers the cloud sport records.
class QXSportMainViewController : public KorvaViewController,
                                  public platform::TableViewDataSource,
                                  public platform::TableViewDelegate,
                                  public SportAssistObjectDelegate
{
    Q_OBJECT
public:
    explicit QXSportMainViewController(QObject *parent = nullptr);
    ~QXSportMainViewController() override;

    qint32 time_unit() const { return m_timeUnit; }
    void setTime_unit(qint32 unit);
    qint64 index() const { return m_index; }
    void setIndex(qint64 index);
    std::optional<QVariantMap> content() const { return m_content; }
    void setContent(const std::optional<QVariantMap> &content);
    const QList<KorvaTrackInfoPtr> &sportData() const { return m_sportData; }
    void setSportData(const QList<KorvaTrackInfoPtr> &records);
    static std::optional<QVariantMap> sportSumDataOnUnit(qint32 unit, qint64 offset, const std::optional<QDateTime> &before);

    void reloadSubViews();
    void refreshSportControlStateType();
    void timeSegmentValueChanged(int segment);
    void startButtonPressed();
    void showSportTypeSelectView();
    void startSport(qint64 sportType);
    void showRecordingPannelViewController();
    // The body data steps for a logged-in user, else the login.
    void showTargetSettingViewController();
    // The strip asking for body data: shown while the user's height is unknown.
    void refreshTargetTipView();
    QWidget *targetTipView() const { return m_targetTipView; }
    // A strip of the page's width with the title; a tap on it runs touchAction.
    static QWidget *tipsViewWithTitle(const QString &title, std::function<void()> touchAction);
    void showSynicSportRecordAlert();
    void showSportTrendViewController();
    void showInputSportDataViewController();
    void checkCloudSportRecords();
    bool shouldShowPopButton() override { return true; }

    void querySportIdList(SportAssistObject &, const QVariant &ids, const NetworkAssistResponse &response) override;

    platform::SegmentedControl *segmentControl() const { return m_segmentControl; }
    platform::TableView *tableView() const { return m_tableView; }
    QXSportTableHeaderView *headerView() const { return m_headerView; }
    // The free bytes of the home volume, replaceable by tests.
    static std::function<std::optional<qint64>()> &freeDiskSpace();

    int numberOfRowsInSection(platform::TableView *, int) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    void initCommon();
    void periodDidChange();

    qint32 m_timeUnit = 2;
    qint64 m_index = 0;
    std::optional<QVariantMap> m_content;
    QList<KorvaTrackInfoPtr> m_sportData;
    QRectF m_startRect;
    platform::SegmentedControl *m_segmentControl = nullptr;
    QPointer<platform::TableView> m_tableView;
    QXSportTableHeaderView *m_headerView = nullptr;
    std::unique_ptr<SportAssistObject> m_sportAssist;
    QPointer<QWidget> m_targetTipView;
    NotificationExt m_observers;
    QMetaObject::Connection m_stateConnection;
};

#pragma once

#include "Controls/Screens/KorvaViewController.h"
#include "Platform/Device/Location.h"
#include "Platform/UI/TableView.h"
#include "Toolbox/Services/Alarm/AlarmClockData.h"
#include "Toolbox/Screens/AlarmViews/UIClockTableCell.h"

#include <QList>
#include <QPointer>

class QLabel;
class QPushButton;

// "位置闹钟": every alarm of the store, with a switch each; a tap edits one, "添加" makes a new
// one starting from the main map's centre. The maps follow the switches when the user leaves.
class LocalClockViewController : public KorvaViewController,
                                 public platform::TableViewDataSource,
                                 public platform::TableViewDelegate,
                                 public UIClockTableCellDelegate
{
    Q_OBJECT
public:
    static constexpr double kRowHeight = 75;
    static inline const QString kGuideAddClockKey = QStringLiteral("kGuideAddClock");

    explicit LocalClockViewController(QObject *parent = nullptr);
    ~LocalClockViewController() override;

    // WGS-84; where a new alarm's position picker starts.
    platform::LocationCoordinate2D centerCoordinate() const { return m_centerCoordinate; }
    void setCenterCoordinate(const platform::LocationCoordinate2D &centre) { m_centerCoordinate = centre; }

    const QList<AlarmClockDataPtr> &alarmArray() const { return m_alarmArray; }
    platform::TableView *tableView() const { return m_tableView; }
    // The empty-list view and its button; hidden while there are alarms.
    QWidget *emptyView() const { return m_emptyView; }
    QPushButton *emptyAddButton() const { return m_emptyAddButton; }
    // The first-visit guide, while it is up.
    QWidget *guideImageView() const { return m_guideImageView; }
    QPushButton *guideButton() const { return m_guideButton; }

    // Actions: "添加" (and the empty list's button), and a row's tap.
    void addNewAlarm();
    void editAlarm(const AlarmClockDataPtr &alarm);
    void removeGuide();

    void openTheAlarmClockWithData(const AlarmClockDataPtr &alarm, bool isOpen) override;
    bool navigationControllerShouldPopBack() override;

    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    void reloadAlarms();
    void buildEmptyView();
    void showGuideIfNeeded();

    platform::LocationCoordinate2D m_centerCoordinate;
    QList<AlarmClockDataPtr> m_alarmArray;
    QPointer<platform::TableView> m_tableView;
    QPointer<QWidget> m_emptyView;
    QPointer<QPushButton> m_emptyAddButton;
    QPointer<QWidget> m_guideImageView;
    QPointer<QPushButton> m_guideButton;
};

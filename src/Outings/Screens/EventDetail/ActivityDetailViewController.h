#pragma once

#include "Base/Tasks/LongTask.h"
#include "Controls/Screens/UIBaseTableViewController.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Tracks/Services/Backup/TrackDownloadManager.h"
#include "Tracks/Services/Model/KorvaTrackData.h"
#include "Outings/Screens/EventDetail/ActivityDetailHeaderView.h"
#include "Outings/Services/Events/KROutdoorActivityInfo.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <functional>

class QWebViewController;

// Posted (no object, no user info) once an event's registration was deleted on the server
// and here; the event list reloads on it.
inline const QString kDeletActivityInfoInSeverAndLocalNote = QStringLiteral("deletActivityInfoInSeverAndLocal");

// One row of the event detail.
struct ActivityDetailRow
{
    QString title;
    QString detailText;
    // A missing value, shown in blue; tapping it leads where it can be filled in.
    bool missing = false;
    bool disclosure = false;
    std::function<void()> action;
};

// "活动详情": one of my events with its count-down header, time, group, distance, numbers,
// sign-in progress and track, and the track's description below. From here the user changes
// the entry on the event's web page, deletes the registration, shares the event, downloads the
// event's track, opens it, and opens the sign-in points.
class ActivityDetailViewController : public UIBaseTableViewController, public TrackDownloadManagerDelegate
{
    Q_OBJECT
public:
    explicit ActivityDetailViewController(QObject *parent = nullptr);
    ~ActivityDetailViewController() override;

    const KROutdoorActivityInfoPtr &activityInfo() const { return m_activityInfo; }
    void setActivityInfo(const KROutdoorActivityInfoPtr &info);
    const KorvaTrackInfoPtr &trackInfo() const { return m_trackInfo; }
    const QList<QList<ActivityDetailRow>> &sections() const { return m_sections; }
    ActivityDetailHeaderView *headerView() const { return m_headerView; }
    QWidget *footerView() const { return m_footerView; }

    QString webURLString() const;
    // The entry page, or none (ended event, or nobody logged in: then the user is told).
    QWebViewController *getActivityInfoBundleWebView();
    void refreshViewWithWarning(bool warning);

    void showArlertView();
    void downloadTrack();
    void downloadTrackCompletionWith(const KorvaTrackDataPtr &data);
    void didFinishDownloadForTask(TrackDownloadManager &manager, const DownloadTrackTaskInfoPtr &task,
                                  const QString &message) override;
    void refreshViewWhenActivityChengedGroup(const KROutdoorActivityInfoPtr &arrived);

    void sharedActivity();
    void editeActivityMessage();
    void editBundleMessage();
    void deleteActivity();
    void deleteLocalAndServerActivityInfo();

    int numberOfSectionsInTableView(platform::TableView *tableView) override;
    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    double heightForHeaderInSection(platform::TableView *, int) override { return 0.01; }
    double heightForFooterInSection(platform::TableView *, int) override { return 5; }
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    void refreshControlDidTriggerRefresh(VBRefreshControl *control) override;

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    void setupTrackInfo();
    void setUpCellArray();
    void setUpHeaderView();
    void setUpFooterView();
    void openEntryPage();
    void reloadIfLoaded();

    KROutdoorActivityInfoPtr m_activityInfo;
    KorvaTrackInfoPtr m_trackInfo;
    QList<QList<ActivityDetailRow>> m_sections;
    QPointer<ActivityDetailHeaderView> m_headerView;
    LongTaskPtr m_trackTask;
    QPointer<QWidget> m_footerView;
    int m_footerWidth = 0;
};

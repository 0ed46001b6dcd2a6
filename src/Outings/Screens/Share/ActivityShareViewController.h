#pragma once

#include "Controls/Cells/AKTableViewCellData.h"
#include "Controls/Screens/UIBaseTableViewController.h"
#include "Outings/Services/Records/KRActivityInfo.h"
#include "Outings/Logic/Share/ActivityShareLogic.h"

#include <QList>
#include <QPointer>

#include <functional>

class UMShareAssistObejct;

// "活动分享": an outing spread to chat friends, to one of the user's teams, as a feed post or as
// a web link to a social platform. After publishing it offers "跳过" instead of the back button.
class ActivityShareViewController : public UIBaseTableViewController
{
    Q_OBJECT
public:
    // Where a platform share goes; by default the share wrapper of this screen. Tests swap it.
    using PlatformShare = std::function<void(ActivityShareViewController *screen, const UMShareModel &model,
                                             std::function<void(bool success)> done)>;
    // Records a share's experience; by default the achievement handler.
    using ExperienceRecorder = std::function<void(qint64 platformType, qint64 experienceType)>;

    explicit ActivityShareViewController(QObject *parent = nullptr);
    ~ActivityShareViewController() override;

    KRActivityInfoPtr activityInfo() const { return m_activityInfo; }
    // Set before the screen shows.
    void setActivityInfo(const KRActivityInfoPtr &outing) { m_activityInfo = outing; }
    bool isNewCreateActivity() const { return m_isNewCreateActivity; }
    void setIsNewCreateActivity(bool isNew) { m_isNewCreateActivity = isNew; }
    // Right after publishing, "跳过" is the way on: no edge swipe back to the sent form.
    bool interactivePopShouldBegin() override { return !m_isNewCreateActivity; }
    bool notGoActivityList() const { return m_notGoActivityList; }
    void setNotGoActivityList(bool notGo) { m_notGoActivityList = notGo; }

    void setPlatformShare(PlatformShare share) { m_platformShare = std::move(share); }
    void setExperienceRecorder(ExperienceRecorder recorder) { m_experienceRecorder = std::move(recorder); }

    const QList<AKTableViewCellDataPtr> &firstCellDataArray() const { return m_firstCellDataArray; }
    const QList<AKTableViewCellDataPtr> &secendCellDataArray() const { return m_secendCellDataArray; }
    // Made on first use with this screen as presenter.
    UMShareAssistObejct *shareAssistObject();

    QString shareUrlString() const;
    void shareDynamic();
    void shareToPlatform(const QString &platformName);
    void overleapBtnClick();

    int numberOfSectionsInTableView(platform::TableView *) override { return 2; }
    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    double heightForHeaderInSection(platform::TableView *tableView, int section) override;
    double heightForFooterInSection(platform::TableView *tableView, int section) override;
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;

private:
    static AKTableViewCellDataPtr rowData(const ActivityShareLogic::Row &row);
    void setupTableViewData();

    KRActivityInfoPtr m_activityInfo;
    bool m_isNewCreateActivity = false;
    bool m_notGoActivityList = false;
    QList<AKTableViewCellDataPtr> m_firstCellDataArray;
    QList<AKTableViewCellDataPtr> m_secendCellDataArray;
    QPointer<UMShareAssistObejct> m_shareAssistObject;
    PlatformShare m_platformShare;
    ExperienceRecorder m_experienceRecorder;
};

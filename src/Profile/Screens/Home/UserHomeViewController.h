#pragma once

#include "Controls/Navigation/CustomNavigationBar.h"
#include "Controls/Refresh/CircleRefreshControl.h"
#include "Controls/Screens/UIBaseTableViewController.h"
#include "Core/Network/HQHTTPRequestOperation.h"
#include "Feed/Kit/Timeline/DynamicCell.h"
#include "Messaging/Services/Users/KorvaIMUserInfo.h"
#include "Profile/Logic/Home/UserHomeLogic.h"
#include "Profile/Screens/HomeActions/UserHomeFriendActions.h"
#include "Profile/Screens/HomeHeader/UserHomeHeaderView.h"
#include "Profile/Services/Me/UserInfoAssistObject.h"

#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

namespace platform {
class BarButtonItem;
}

// The home page of one user: the header with the grid of the user's lists, the user's posts
// 20 at a time newest first, and for other users the friend actions (the bottom bar and the
// "more" menu). A partner-community member known only by a partner id gets the header alone.
// Opened through UserScreens, which brings back a page of the same user already on the stack.
class UserHomeViewController : public UIBaseTableViewController,
                               public UserInfoAssistObjectDelegate,
                               public CircleRefreshControlDelegate,
                               public DynamicCellDelegate,
                               public UserHomeFriendActionsHost
{
    Q_OBJECT
public:
    static inline const QString kSectionIdentifier = QStringLiteral("sectionIdentifier");

    // A partner page: then setQuilboUserId and setIsQuilboUser(true).
    explicit UserHomeViewController(QObject *parent = nullptr);
    explicit UserHomeViewController(qint64 userId, QObject *parent = nullptr);
    // Keeps a full record as it is, copies any other kind of user into a new one.
    explicit UserHomeViewController(const KorvaIMBaseUserInfoPtr &user, QObject *parent = nullptr);
    ~UserHomeViewController() override;

    qint64 userId() const { return m_userId; }
    // Never null once the view has loaded.
    const KorvaIMUserInfoPtr &userInfo() const { return m_userInfo; }
    // The header, the "more" button and the bottom bar follow once the view is loaded.
    void setUserInfo(const KorvaIMUserInfoPtr &user);
    // Asks the server for the record again (a partner page: the partner user).
    void getUserInfo();

    bool isQuilboUser() const { return m_isQuilboUser; }
    void setIsQuilboUser(bool partner) { m_isQuilboUser = partner; }
    QString quilboUserId() const { return m_quilboUserId; }
    void setQuilboUserId(const QString &partnerId) { m_quilboUserId = partnerId; }
    // The friend-request list's pages show no bottom bar.
    bool hideBottomOperationBar() const { return m_hideBottomOperationBar; }
    void setHideBottomOperationBar(bool hide);

    void loadData();
    void loadDataAtIndex(qint64 pageIndex);
    void loadDataMore();

    const UserHomeLogic &logic() const { return m_logic; }
    CustomNavigationBar *customNavigationBar() const { return m_naviBar; }
    CircleRefreshControl *circleRefreshControl() const { return m_refreshControl; }
    UserHomeHeaderView *headerView() const { return m_headerView; }
    UserHomeFriendActions *friendActions() const { return m_friendActions; }
    // The footer of an empty list, made on first use.
    QWidget *footView();

    bool hideNavigationBarOnViewAppear() override { return true; }

    // Table.
    int numberOfSectionsInTableView(platform::TableView *tableView) override;
    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    double heightForHeaderInSection(platform::TableView *tableView, int section) override;
    double heightForFooterInSection(platform::TableView *tableView, int section) override;
    QWidget *viewForHeaderInSection(platform::TableView *tableView, int section) override;
    QWidget *viewForFooterInSection(platform::TableView *tableView, int section) override;
    void korvaneLoadMoreControlDidTriggerLoadMore(KorvaneLoadMoreControl *control) override;
    void scrollViewWillBeginDragging(platform::ScrollView *scrollView) override;
    void scrollViewDidScroll(platform::ScrollView *scrollView) override;
    void scrollViewDidEndDragging(platform::ScrollView *scrollView, bool willDecelerate) override;

    // Pull to refresh.
    void circleRefreshControlWillTriggerRefresh(CircleRefreshControl *control) override;
    void circleRefreshControlDidTriggerRefresh(CircleRefreshControl *control) override;
    void circleRefreshControlEndTriggerRefresh(CircleRefreshControl *control) override;

    // Counters.
    void assistObjectFinishLoadUserInfoExt(UserInfoAssistObject *assistObject, const QVariantMap &reply) override;
    void assistObjectResponseWithErrorType(UserInfoAssistObject *assistObject, qint32 errorType,
                                           const QString &errMsg, const QString &url) override;

    // Post rows.
    void cellDidSelectExtWithDynamicInfo(DynamicCell *cell, const DynamicInfoPtr &post) override;
    void cellDidSelectWithDynamicInfo(DynamicCell *cell, const DynamicInfoPtr &post) override;
    void cellDidReUploadDynamicInfo(DynamicCell *cell, const DynamicInfoPtr &post) override;
    void cellDidSelectLink(DynamicCell *cell, QWidget *label, const QString &link, unsigned kind) override;

    // What the friend actions ask of the page.
    platform::ViewController *friendActionsScreen() override { return this; }
    KorvaIMUserInfoPtr friendActionsUserInfo() override { return m_userInfo; }
    qint64 friendActionsUserId() override { return m_userId; }
    void friendActionsReloadUserInfo() override { getUserInfo(); }
    void friendActionsUserInfoChanged() override;
    bool friendActionsIsPartnerPage() override { return m_isQuilboUser; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    void setupHeaderView();
    void setupNavigationBar();
    void didGetUserInfo();
    void observeNotifications();
    void reqCustomerDynamiclistResponse(qint32 code, const QString &errMsg, qint64 pageIndex,
                                        const QList<DynamicInfoPtr> &posts);
    void pageApplied(const QString &errMsg, const UserHomeLogic::PageOutcome &outcome);
    void updateTableFooter(bool empty);
    void reloadRows();
    void clickMenuViewAtIndex(int index);
    void handleHeaderViewActionType(quint32 type);
    void receiveDynamicIssueSuccess(const void *post);
    void receiveDynamicDidDelete(const void *post, qint64 dynamicId);
    void updateBarForOffset(platform::ScrollView *scrollView);

    qint64 m_userId = 0;
    KorvaIMUserInfoPtr m_userInfo;
    bool m_isQuilboUser = false;
    QString m_quilboUserId;
    bool m_hideBottomOperationBar = false;
    UserHomeLogic m_logic;
    UserInfoAssistObject *m_userInfoAssistObject = nullptr;
    UserHomeFriendActions *m_friendActions = nullptr;
    QPointer<UserHomeHeaderView> m_headerView;
    QPointer<CustomNavigationBar> m_naviBar;
    QPointer<CircleRefreshControl> m_refreshControl;
    QPointer<platform::BarButtonItem> m_refreshItem;
    bool m_refreshItemShown = false;
    bool m_restoresStackBar = false;
    QPointer<QWidget> m_footView;
    // The running page request; a newer one makes the older's reply count for nothing.
    std::weak_ptr<HQHTTPRequestOperation> m_feedRequest;
    std::optional<qint64> m_pendingPage;
    quint64 m_feedGeneration = 0;
};

#pragma once

#include "Controls/Containers/KorvaSwitchingViewController.h"

#include <QList>
#include <QPointer>

class DynamicListViewController;

// The feed tabs ("动态"): the latest posts, the friends' posts and the posts nearby as pages
// under a tab row; without a user only the latest and the nearby posts. A red dot on "好友"
// shows while friends have unseen posts. A post handed to the publishing queue brings the
// latest tab back to its top. The tabs follow a log-in or log-out while the screen exists.
class DiscoverDynamicViewController : public KorvaSwitchingViewController
{
    Q_OBJECT
public:
    // The list kinds of the tabs.
    static constexpr qint64 kNewestListType = 0;
    static constexpr qint64 kFriendListType = 1;
    static constexpr qint64 kNearbyListType = 2;
    static constexpr int kRedDotSize = 8;

    // Opens on the latest tab.
    explicit DiscoverDynamicViewController(QObject *parent = nullptr);
    ~DiscoverDynamicViewController() override;

    // Opens on the friends tab when a user is logged in and friends have unseen posts.
    static DiscoverDynamicViewController *initWithFriendsDynamicPriority();
    // The feed tabs on `from`'s stack, else presented over it; null without a screen.
    static DiscoverDynamicViewController *showDiscoverDynamicListViewController(platform::ViewController *from);

    // Before the view loads: back on the lists closes the whole presented stack.
    void setBackToDismiss(bool backToDismiss) { m_backToDismiss = backToDismiss; }
    bool backToDismiss() const { return m_backToDismiss; }

    DynamicListViewController *newestListVC() const;
    DynamicListViewController *friendListVC() const;
    DynamicListViewController *nearbyListVC() const;
    // The lists in tab order.
    QList<DynamicListViewController *> controllers() const { return m_controllers; }
    // Null without a logged-in user.
    QWidget *redDotView() const { return m_redDotView; }

    // With backToDismiss the back closes the presented stack the screen was pushed onto.
    bool navigationControllerShouldPopBack() override;

    QList<platform::ViewController *> switchViewControllers() override;
    void segmentedControlChangedValue(SegmentedTabControl *control) override;

protected:
    void viewDidLoad() override;

private:
    DynamicListViewController *makeList(const QString &title, qint64 type, bool enableScrollToTop);
    void makeControllers();
    void addRedDotAndObservers();
    void removeRedDotAndObservers();
    void rebuildTabs();
    void closeCommentBars();
    void receiveHasUnreadFriendsDynamic(bool unread);
    void receivePublishNewDynamic();

    QPointer<DynamicListViewController> m_newestListVC;
    QPointer<DynamicListViewController> m_friendListVC;
    QPointer<DynamicListViewController> m_nearbyListVC;
    QList<DynamicListViewController *> m_controllers;
    bool m_controllersMade = false;
    // Whether the tabs were made for a logged-in user.
    bool m_madeLoggedIn = false;
    QPointer<QWidget> m_redDotView;
    bool m_backToDismiss = false;
};

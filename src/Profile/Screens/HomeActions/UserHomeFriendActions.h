#pragma once

#include "Controls/Menus/FloatingMenuView.h"
#include "Profile/Screens/HomeActions/FriendMenuView.h"
#include "Profile/Logic/HomeActions/UserHomeFriendActionsLogic.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <memory>

class KorvaIMUserInfo;
class SettingTitleViewController;
using KorvaIMUserInfoPtr = std::shared_ptr<KorvaIMUserInfo>;

namespace platform {
class BarButtonItem;
class NavigationItem;
class ViewController;
}

// What the friend actions need from the user home page that owns them.
class UserHomeFriendActionsHost
{
public:
    virtual ~UserHomeFriendActionsHost() = default;
    // The page: editors are pushed on its stack, overlays and the bar go on its view.
    virtual platform::ViewController *friendActionsScreen() = 0;
    // The shown user's record; null before it has loaded.
    virtual KorvaIMUserInfoPtr friendActionsUserInfo() = 0;
    // The id the page was opened for.
    virtual qint64 friendActionsUserId() = 0;
    // Loads the record again; the page calls userInfoDidLoad when it has arrived.
    virtual void friendActionsReloadUserInfo() = 0;
    // The record's remark or mask flag changed here: the header shows it again.
    virtual void friendActionsUserInfoChanged() {}
    // A partner-community page has no "more" button and no bar.
    virtual bool friendActionsIsPartnerPage() { return false; }
};

// The relationship half of a user's home: the "more" menu (remark name, delete friend, block
// or unblock messages, report), the bottom bar and the friend request. Owned by the page; the
// store, the chat history and the broadcasts follow a reply even when the page has closed
// meanwhile, while messages and the page's own views only change while it is open.
class UserHomeFriendActions : public QObject, public FloatingMenuViewDelegate
{
    Q_OBJECT
public:
    static constexpr double kMessageDelay = 0.5;
    static constexpr double kRemarkCloseDelay = 1.0;
    static constexpr float kMenuWidth = 130;
    static constexpr float kMenuPointerAt = 0.78f;
    static constexpr quint64 kReportUserType = 13;

    UserHomeFriendActions(UserHomeFriendActionsHost *host, QObject *parent = nullptr);
    ~UserHomeFriendActions() override;

    // After every load of the record: the "more" button on `item` and the bottom bar.
    void userInfoDidLoad(platform::NavigationItem *item);

    // The "more" button, set as the right item of `item`, or taken away where none belongs.
    void setupRightBarButton(platform::NavigationItem *item);
    platform::BarButtonItem *rightBarButtonItem() const { return m_rightBarButtonItem; }
    // Logged out: the log-in prompt and nothing else. Otherwise the floating menu.
    void rightBarButtonClick();
    FloatingMenuView *menuView() const { return m_menuView; }
    QList<FloatingMenuItem> floatingMenuItems() const;
    void didSelecteIndex(FloatingMenuView *menu, qint64 index) override;
    // What the row of a menu id does (UserHomeFriendActionsLogic::MenuId).
    void selectMenuId(qint64 menuId);

    // The menu's actions.
    void settingRemarkNameWithSettingRemarkVC(SettingTitleViewController *editor, const QString &text);
    void maskFriend();
    void deleteFriend();
    void reportUser();

    bool hideBottomOperationBar() const { return m_hideBottomOperationBar; }
    void setHideBottomOperationBar(bool hide);
    // Makes, updates or removes the bar; its status follows the contacts store's friend flag.
    void showBottomMenuView();
    FriendMenuView *bottomMenuView() const { return m_bottomMenuView; }
    void secretButtonClick();
    // Sends the friend request with the verification text (empty for none).
    void addFriendWithApplyMsg(const QString &text);
    // The bar shows "发消息".
    void onUpdate();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void pushRemarkEditor();
    void confirmDeleteFriend();
    void confirmMaskFriend();
    void layoutBottomMenuView();
    void showMessageLater(const QString &text);
    static void keepApplyReply(const UserHomeFriendActionsLogic::ApplyReaction &reaction, const KorvaIMUserInfoPtr &record);
    void applyReplied(const UserHomeFriendActionsLogic::ApplyReaction &reaction);
    bool isFriend(qint64 uid) const;

    UserHomeFriendActionsHost *m_host = nullptr;
    QPointer<platform::ViewController> m_screen;
    QPointer<platform::NavigationItem> m_navigationItem;
    QPointer<platform::BarButtonItem> m_rightBarButtonItem;
    QPointer<FloatingMenuView> m_menuView;
    QPointer<FriendMenuView> m_bottomMenuView;
    bool m_hideBottomOperationBar = false;
    QList<quint64> m_observerTokens;
};

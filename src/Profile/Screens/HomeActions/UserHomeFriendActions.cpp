/*
 * Runs everything a user's home offers towards that user: the "more" menu with remark, delete,
 * block and report, and the bottom bar that adds a friend or opens the chat. The host supplies the
 * record and the page, and is told when the record has changed or must be fetched again. Both the
 * button and the bar are worked out anew from the login state and the record whenever the record
 * loads or the login changes. Server replies are handled on the main thread in two parts: the
 * record and the local store are updated even if the page has closed, while progress, messages and
 * the bar need it to be open.
 */
#include "Profile/Screens/HomeActions/UserHomeFriendActions.h"

#include "Core/Network/HttpClientEngine.h"
#include "Base/Helpers/TextFormat.h"
#include "Controls/Alerts/AlertUtility.h"
#include "Controls/Editors/SettingTitleViewController.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Account/Services/AccountManager.h"
#include "Account/Services/LoginManager.h"
#include "Account/Services/UserAccountHttpHelper.h"
#include "Messaging/Services/Messages/KorvaIMMessage.h"
#include "Messaging/Services/Messages/MessageHandler.h"
#include "Messaging/Services/Messages/MessageSubBodies.h"
#include "Messaging/Services/Store/ContactMananger.h"
#include "Messaging/Services/Users/FriendBusinessHandler.h"
#include "Messaging/Services/Users/KorvaIMPositionUserInfo.h"
#include "Messaging/Services/Users/KorvaIMUserInfo.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ViewController.h"
#include "Profile/Logic/Friends/FriendListLogic.h"
#include "Profile/Logic/HomeActions/UserHomeFriendActionsLogic.h"
#include "Feedback/FeedbackRoutes.h"
#include "Messaging/MessagingRoutes.h"
#include "Teams/TeamsRoutes.h"

#include <QEvent>

using platform::Dispatch;
using platform::NotificationCenter;

UserHomeFriendActions::UserHomeFriendActions(UserHomeFriendActionsHost *host, QObject *parent)
    : QObject(parent)
    , m_host(host)
    , m_screen(host ? host->friendActionsScreen() : nullptr)
{
    auto &center = NotificationCenter::defaultCenter();
    // Posted from the socket's threads too; the centre brings it here.
    center.observe<DidAddNewFriendNote>(this, [this](const DidAddNewFriendNote &note) {
        // The id 0 is ruled out because a partner page has user id 0 as well, and would otherwise
        // answer to a record without an id.
        const KorvaIMBaseUserInfoPtr &user = note.friendInfo;
        if (m_host && user && user->uid != 0 && user->uid == m_host->friendActionsUserId())
            onUpdate();
    });
    // The sign-out is asked for, then done: whichever comes after the flag changed counts.
    for (const QString &name : {kDidFinishLogBusinessHandleNote, kSignOutTriggedNote, kDidFinishSignOutBusinessHandleNote}) {
        center.addObserver(this, name, nullptr, [this](const platform::Notification &) {
            // The button is redone only once a navigation item has been handed over; the bar
            // checks for itself whether it can be shown.
            if (m_navigationItem)
                setupRightBarButton(m_navigationItem);
            showBottomMenuView();
        });
    }
}

UserHomeFriendActions::~UserHomeFriendActions()
{
    // The menu may still be on screen and calls back through its delegate, so it must let go of
    // this object before it is destroyed.
    if (m_menuView)
        m_menuView->setDelegate(nullptr);
}

void UserHomeFriendActions::userInfoDidLoad(platform::NavigationItem *item)
{
    setupRightBarButton(item);
    showBottomMenuView();
}

// ---- the "more" menu

void UserHomeFriendActions::setupRightBarButton(platform::NavigationItem *item)
{
    // Kept even when no button is wanted now, so that a later login notice can add one to the same
    // item.
    m_navigationItem = item;
    const KorvaIMUserInfoPtr record = m_host ? m_host->friendActionsUserInfo() : nullptr;
    const bool wanted =
        item && UserHomeFriendActionsLogic::wantsMoreButton(AccountManager::currentLoginUid(), record ? record->uid : 0, m_host->friendActionsIsPartnerPage());
    if (!wanted) {
        // Clears the item only if the button on it is the one made here; a button set by someone
        // else stays.
        if (item && m_rightBarButtonItem && item->rightBarButtonItem() == m_rightBarButtonItem)
            item->setRightBarButtonItem(nullptr);
        return;
    }
    // Made once and used again on later calls, so repeated refreshes do not pile up buttons. It is
    // a child of this object.
    if (!m_rightBarButtonItem) {
        QPointer<UserHomeFriendActions> self(this);
        m_rightBarButtonItem = new platform::BarButtonItem(Icons::imageForName(QStringLiteral("more"), 24, 1),
                                                           platform::BarButtonItem::Style::Plain,
                                                           [self](platform::BarButtonItem *) {
                                                               if (self)
                                                                   self->rightBarButtonClick();
                                                           },
                                                           this);
    }
    item->setRightBarButtonItem(m_rightBarButtonItem);
}

void UserHomeFriendActions::rightBarButtonClick()
{
    // Checked at the tap, because the button can be there without a login; the log-in prompt then
    // takes the place of the menu.
    if (!AccountManager::hasLoggedIn()) {
        LoginManager::showUnLoggedAlertOpeningLogin();
        return;
    }
    if (!m_screen)
        return;
    // An earlier menu is closed before the new one replaces it in m_menuView, which keeps track of
    // a single menu.
    if (m_menuView)
        m_menuView->hideAnimated(false);
    auto *menu = new FloatingMenuView;
    menu->setMenuItems(floatingMenuItems());
    menu->setMenuWidth(kMenuWidth);
    menu->setPercentOfTriangle(kMenuPointerAt);
    menu->setDelegate(this);
    m_menuView = menu;
    // The menu hangs 140 points in from the right edge: on a view 375 wide the point is (235, 64).
    menu->showInWindowAtPoint(QPointF(m_screen->view()->width() - 140, 64));
}

QList<FloatingMenuItem> UserHomeFriendActions::floatingMenuItems() const
{
    const KorvaIMUserInfoPtr record = m_host ? m_host->friendActionsUserInfo() : nullptr;
    QList<FloatingMenuItem> items;
    // The rows depend on whether the user is a friend and is blocked right now, so the list is
    // built for each opening. A missing record counts as neither.
    for (const UserHomeFriendActionsLogic::MenuRow &row : UserHomeFriendActionsLogic::menuRows(record && isFriend(record->uid), record && record->beMaskMsg != 0)) {
        FloatingMenuItem item(KRLocalizedString(row.titleKey), row.icon);
        item.menuId = row.menuId;
        items.append(item);
    }
    return items;
}

void UserHomeFriendActions::didSelecteIndex(FloatingMenuView *menu, qint64 index)
{
    // The index is looked up in the rows the menu is showing. A freshly built list could differ if
    // the friendship or the block changed while the menu was open, and the index would then pick
    // another action.
    const QList<FloatingMenuItem> items = menu ? menu->menuItems() : floatingMenuItems();
    if (index >= 0 && index < items.size())
        selectMenuId(items.at(index).menuId);
}

void UserHomeFriendActions::selectMenuId(qint64 menuId)
{
    // Rows are told apart by id because their position changes with the user's state; an unknown
    // id does nothing.
    switch (menuId) {
    case UserHomeFriendActionsLogic::RemarkName: pushRemarkEditor(); break;
    case UserHomeFriendActionsLogic::DeleteFriend: confirmDeleteFriend(); break;
    case UserHomeFriendActionsLogic::MaskMessages: confirmMaskFriend(); break;
    case UserHomeFriendActionsLogic::ReportUser: reportUser(); break;
    default: break;
    }
}

void UserHomeFriendActions::pushRemarkEditor()
{
    const KorvaIMUserInfoPtr record = m_host ? m_host->friendActionsUserInfo() : nullptr;
    if (!m_screen || !m_screen->navigationController() || !record)
        return;
    auto *editor = new SettingTitleViewController;
    // The editor starts with the name shown at present; an empty one leaves the field as it is.
    const QString name = record->displayName();
    if (!name.isEmpty())
        editor->setText(name);
    editor->setTitle(KRLocalizedString(QStringLiteral("备注信息")));
    editor->setTextMaxLength(UserHomeFriendActionsLogic::kRemarkMaxLength);
    // The editor is not to close by itself on finishing: settingRemarkNameWithSettingRemarkVC
    // keeps it open until the server has replied and pops it only on success.
    editor->setIsLockAutomaticDismiss(true);
    QPointer<UserHomeFriendActions> self(this);
    editor->setTextFinishBlock([self](SettingTitleViewController *screen, const QString &text) {
        if (self)
            self->settingRemarkNameWithSettingRemarkVC(screen, text);
    });
    m_screen->navigationController()->pushViewController(editor, true);
}

void UserHomeFriendActions::settingRemarkNameWithSettingRemarkVC(SettingTitleViewController *editor, const QString &text)
{
    const KorvaIMUserInfoPtr record = m_host ? m_host->friendActionsUserInfo() : nullptr;
    if (!record)
        return;
    QPointer<SettingTitleViewController> screen(editor);
    // Shows or ends the progress and switches the editor's right button off meanwhile, so the same
    // remark is not sent twice. It does nothing once the editor is gone.
    const auto setBusy = [screen](bool busy) {
        if (!screen)
            return;
        if (busy)
            ViewControllerProgress::startLoading(screen.data());
        else
            ViewControllerProgress::stopLoading(screen.data());
        if (platform::BarButtonItem *save = screen->navigationItem()->rightBarButtonItem())
            save->setEnabled(!busy);
    };
    setBusy(true);
    QPointer<UserHomeFriendActions> self(this);
    FriendBusinessHandler::friendCustomerRemarkWithFriendId(
        record->uid, text, [self, screen, record, text, setBusy](qint32 code, const QString &message) {
            Dispatch::runOnMain([self, screen, record, text, setBusy, code, message] {
                // Comes before the result is looked at, so that after a failure the user can
                // correct the text and save again.
                setBusy(false);
                if (code != 0) {
                    if (screen)
                        ViewControllerProgress::showMessage(screen.data(), message);
                    return;
                }
                // The remark is written only after the server accepted it. The callback holds the
                // record itself, so the record and the store are updated even when the editor and
                // the page have closed.
                record->remark = text;
                if (const auto contacts = ContactMananger::manager())
                    contacts->saveUserInfo(record);
                if (self && self->m_host)
                    self->m_host->friendActionsUserInfoChanged();
                if (!screen)
                    return;
                ViewControllerProgress::showMessage(screen.data(), KRLocalizedString(QStringLiteral("修改成功")), kRemarkCloseDelay);
                // The editor stays for as long as the success message is shown. By then the user
                // may have left it, hence the second check of the screen and its stack.
                Dispatch::after(kRemarkCloseDelay, [screen] {
                    if (screen && screen->navigationController())
                        screen->navigationController()->popViewController(true);
                }, screen.data());
            });
        });
}

void UserHomeFriendActions::confirmDeleteFriend()
{
    QPointer<UserHomeFriendActions> self(this);
    UIAlertViewUtility::showAlert(KRLocalizedString(QStringLiteral("确定要删除？")),
                                  KRLocalizedString(QStringLiteral("删除好友，同时删除与该好友的聊天记录")),
                                  KRLocalizedString(QStringLiteral("取消")), KRLocalizedString(QStringLiteral("确定")),
                                  [self](int index) {
                                      // Index 1 is the confirm button, the second of the two
                                      // given; cancelling or any other index deletes nothing.
                                      if (index == 1 && self)
                                          self->deleteFriend();
                                  });
}

void UserHomeFriendActions::deleteFriend()
{
    const KorvaIMUserInfoPtr record = m_host ? m_host->friendActionsUserInfo() : nullptr;
    if (!record)
        return;
    if (m_screen)
        ViewControllerProgress::startLoading(m_screen.data());
    QPointer<UserHomeFriendActions> self(this);
    // The store, the chat history and the broadcast are the list logic's, done even when the
    // page has closed meanwhile.
    HttpClientEngine &engine = HttpClientEngine::shareClientEngine();
    platform::NotificationCenter &center = platform::NotificationCenter::defaultCenter();
    FriendListLogic::deleteFriend(engine, center, record, [self](bool deleted) {
        if (!self)
            return;
        if (self->m_screen)
            ViewControllerProgress::stopLoading(self->m_screen.data());
        // The record is fetched again only after a real deletion; a failed one leaves the page as
        // it is and just shows the message.
        if (deleted && self->m_host)
            self->m_host->friendActionsReloadUserInfo();
        self->showMessageLater(KRLocalizedString(deleted ? QStringLiteral("删除好友成功") : QStringLiteral("删除失败")));
    });
}

void UserHomeFriendActions::confirmMaskFriend()
{
    const KorvaIMUserInfoPtr record = m_host ? m_host->friendActionsUserInfo() : nullptr;
    if (!record)
        return;
    // Unblocking needs no confirmation.
    if (record->beMaskMsg != 0) {
        maskFriend();
        return;
    }
    QPointer<UserHomeFriendActions> self(this);
    UIAlertViewUtility::showYesOrNoWithMsg(KRLocalizedString(QStringLiteral("屏蔽消息后，你将不再收到对方的消息确定将Ta的消息屏蔽")),
                                           [self](int index) {
                                               // This prompt takes any index other than 0 as a yes,
                                               // unlike the delete prompt, which waits for exactly
                                               // 1.
                                               if (index != 0 && self)
                                                   self->maskFriend();
                                           });
}

void UserHomeFriendActions::maskFriend()
{
    const KorvaIMUserInfoPtr record = m_host ? m_host->friendActionsUserInfo() : nullptr;
    if (!record)
        return;
    // The direction is settled before the request and kept for the reply, so the record gets the
    // state that was asked for even if it has changed in between. A user who is not blocked has 0;
    // after a successful block the record holds 1, and the next choice of this row unblocks
    // without asking.
    const bool add = UserHomeFriendActionsLogic::maskAdds(record->beMaskMsg);
    if (m_screen)
        ViewControllerProgress::startLoading(m_screen.data());
    QPointer<UserHomeFriendActions> self(this);
    FriendBusinessHandler::friendEditCustomerMaskStateWithTargetUserId(
        record->uid, add, [self, record, add](qint32 code, const QString &message) {
            Dispatch::runOnMain([self, record, add, code, message] {
                // The server has the new state: the record and the store follow it, page or not.
                if (code == 0) {
                    record->beMaskMsg = add ? 1 : 0;
                    if (const auto contacts = ContactMananger::manager())
                        contacts->saveUserInfo(record);
                }
                // From here on only the page is concerned. With the page gone, a failure is
                // dropped without a message.
                if (!self || !self->m_screen)
                    return;
                ViewControllerProgress::stopLoading(self->m_screen.data());
                // On failure the server's own text is shown and the host is not told, since the
                // record has not changed.
                if (code != 0) {
                    ViewControllerProgress::showMessage(self->m_screen.data(), message);
                    return;
                }
                ViewControllerProgress::showMessage(self->m_screen.data(),
                                          KRLocalizedString(add ? QStringLiteral("屏蔽成功") : QStringLiteral("取消成功")));
                if (self->m_host)
                    self->m_host->friendActionsUserInfoChanged();
            });
        });
}

void UserHomeFriendActions::reportUser()
{
    const KorvaIMUserInfoPtr record = m_host ? m_host->friendActionsUserInfo() : nullptr;
    if (!record || !m_screen)
        return;
    FeedbackRoutes::ReportTarget target;
    // The user is both the one reported and the reported item; the type says that the target is a
    // user.
    target.userId = record->uid;
    target.targetId = record->uid;
    target.targetType = kReportUserType;
    FeedbackRoutes::shared().presentReport(m_screen.data(), target);
}

// ---- the bottom bar

void UserHomeFriendActions::setHideBottomOperationBar(bool hide)
{
    m_hideBottomOperationBar = hide;
    // Before the view is loaded the choice is only remembered; showBottomMenuView reads it when
    // the record arrives.
    if (m_screen && m_screen->isViewLoaded())
        showBottomMenuView();
}

void UserHomeFriendActions::showBottomMenuView()
{
    if (!m_host || !m_screen)
        return;
    const KorvaIMUserInfoPtr record = m_host->friendActionsUserInfo();
    // A record that has not arrived counts as id 0. The bar is then judged by the same rule as
    // every other case, so this method can be called at any time and as often as needed.
    const qint64 uid = record ? record->uid : 0;
    const bool wanted = UserHomeFriendActionsLogic::wantsBottomBar(AccountManager::hasLoggedIn(), AccountManager::isMyUserId(uid), uid,
                                              m_hideBottomOperationBar, m_host->friendActionsIsPartnerPage());
    if (!wanted) {
        if (m_bottomMenuView) {
            // The event filter goes together with the bar, as it serves only to lay it out. The
            // bar is deleted later, in case one of its own signals is still running, and hidden
            // now so that it does not linger until then.
            m_screen->view()->removeEventFilter(this);
            m_bottomMenuView->deleteLater();
            m_bottomMenuView->hide();
            m_bottomMenuView = nullptr;
        }
        return;
    }
    if (!m_bottomMenuView) {
        QWidget *view = m_screen->view();
        // The bar is a child of the page's view. The event filter on that view reports size
        // changes, and the bar gets its frame before it is shown so that it does not appear in the
        // wrong place first.
        m_bottomMenuView = new FriendMenuView(view);
        connect(m_bottomMenuView, &FriendMenuView::secretButtonClicked, this, &UserHomeFriendActions::secretButtonClick);
        view->installEventFilter(this);
        layoutBottomMenuView();
        m_bottomMenuView->show();
    }
    // Done on each call, not only for a new bar, because views added to the page since then would
    // cover it.
    m_bottomMenuView->raise();
    // Also undoes a waiting request's status: the store is not told of one.
    m_bottomMenuView->setUserStatus(UserHomeFriendActionsLogic::barStatus(isFriend(m_host->friendActionsUserId())));
}

void UserHomeFriendActions::layoutBottomMenuView()
{
    if (!m_bottomMenuView || !m_screen)
        return;
    const QWidget *view = m_screen->view();
    // On a view of 375 by 600 the bar rests at (0, 560) and is 375 by 40. Only the rest frame is
    // set here, so a bar that is slid out stays out through a resize.
    m_bottomMenuView->setRestFrame(QRect(0, view->height() - FriendMenuView::kHeight, view->width(), FriendMenuView::kHeight));
}

bool UserHomeFriendActions::eventFilter(QObject *watched, QEvent *event)
{
    // Only watches: the event is passed on to the base class and is not swallowed, so the view
    // still handles its own resize.
    if (event->type() == QEvent::Resize && m_screen && watched == m_screen->view())
        layoutBottomMenuView();
    return QObject::eventFilter(watched, event);
}

void UserHomeFriendActions::secretButtonClick()
{
    if (!m_bottomMenuView || !m_screen)
        return;
    const KorvaIMUserInfoPtr record = m_host->friendActionsUserInfo();
    // The status on the bar decides, so a tap does what the button's text says even if the store
    // has changed since it was set.
    switch (m_bottomMenuView->userStatus()) {
    case UserHomeFriendActionsLogic::NotFriend:
        // A user who asks for verification gets a text from the sender first; the request goes out
        // when the editor confirms it. Otherwise it is sent at once with an empty text.
        if (record && record->needVerify()) {
            const auto me = AccountManager::currentLoginUserInfo();
            TeamsRoutes::ApplyTextRequest request;
            request.title = KRLocalizedString(QStringLiteral("好友验证信息"));
            request.tips = KRLocalizedString(QStringLiteral("你需要发送验证申请，等待对方通过"));
            // The editor opens with an introduction that contains the user's own display name, or
            // an empty name if the account's record is not at hand.
            request.preText = formatText(KRLocalizedString(QStringLiteral("我是%@")), {me ? me->displayName() : QString()});
            QPointer<UserHomeFriendActions> self(this);
            request.confirmed = [self](const QString &text) {
                if (self)
                    self->addFriendWithApplyMsg(text);
            };
            TeamsRoutes::shared().openApplyTextEditor(m_screen.data(), request);
        } else {
            addFriendWithApplyMsg(QString());
        }
        break;
    // The button is disabled while a request waits, so normally no tap arrives in this state.
    case UserHomeFriendActionsLogic::RequestSent: break;
    default:
        if (record)
            MessagingRoutes::shared().openChat(m_screen->navigationController(), record);
        break;
    }
}

void UserHomeFriendActions::addFriendWithApplyMsg(const QString &text)
{
    const KorvaIMUserInfoPtr record = m_host ? m_host->friendActionsUserInfo() : nullptr;
    if (m_screen)
        ViewControllerProgress::startLoading(m_screen.data());
    QPointer<UserHomeFriendActions> self(this);
    FriendBusinessHandler::addFrinedapplyConfirmApplyMsg(
        text, record, [self, record](qint32 code, const QString &replyText, const QByteArray &) {
            Dispatch::runOnMain([self, record, code, replyText] {
                // The reply is turned into a list of effects once. keepApplyReply then carries out
                // those that outlive the page and applyReplied those the page shows, so both act
                // on the same reading of the reply.
                const UserHomeFriendActionsLogic::ApplyReaction reaction = UserHomeFriendActionsLogic::applyReaction(code, replyText);
                // What the store and the message centre keep follows the reply even when the
                // page has closed meanwhile.
                keepApplyReply(reaction, record);
                if (self)
                    self->applyReplied(reaction);
            });
        });
}

void UserHomeFriendActions::keepApplyReply(const UserHomeFriendActionsLogic::ApplyReaction &reaction,
                                           const KorvaIMUserInfoPtr &record)
{
    if (!record)
        return;
    // The effects are independent flags, but the order matters: the friend is saved first, so that
    // whoever reacts to the message or the note below already finds the friend in the store.
    if (reaction.saveAsFriend) {
        if (const auto contacts = ContactMananger::manager())
            contacts->saveUserInfo(record, true);
    }
    if (reaction.deliverAcceptedNotice) {
        // Builds the answer to a friend request locally and hands it to the message handler as if
        // it had been received, so it takes the same path as other messages.
        auto response = std::make_shared<MessageSubFriendApplyResponse>();
        response->applyFriend = record;
        response->handleState = 1;
        MessageHandler::sharedInstance().receiveMessage(KorvaIMMessage::initWithFriendApplyResponseMessage(response));
    }
    // This also reaches the observer set up in the constructor, which turns the bar to Friend if
    // the page is still open.
    if (reaction.postNewFriend)
        NotificationCenter::defaultCenter().post(DidAddNewFriendNote{record});
}

void UserHomeFriendActions::applyReplied(const UserHomeFriendActionsLogic::ApplyReaction &reaction)
{
    if (m_screen)
        ViewControllerProgress::stopLoading(m_screen.data());
    if (reaction.reloadUserInfo && m_host)
        m_host->friendActionsReloadUserInfo();
    // A negative status means that the reply says nothing about the bar, which then keeps its
    // present state.
    if (reaction.barStatus >= 0 && m_bottomMenuView)
        m_bottomMenuView->setUserStatus(reaction.barStatus);
    // The message is either a key to be localized or finished text; finished text is shown as it
    // came.
    showMessageLater(reaction.messageIsKey ? KRLocalizedString(reaction.message) : reaction.message);
}

void UserHomeFriendActions::onUpdate()
{
    // The status is set directly, without asking the store, because the note itself says that the
    // user is now a friend.
    if (m_bottomMenuView)
        m_bottomMenuView->setUserStatus(UserHomeFriendActionsLogic::Friend);
}

void UserHomeFriendActions::showMessageLater(const QString &text)
{
    if (!m_screen || text.isEmpty())
        return;
    // Only the screen is captured, so the message still appears if this object is gone by then,
    // and is dropped if the screen is. An empty text shows nothing.
    QPointer<platform::ViewController> screen = m_screen;
    Dispatch::after(kMessageDelay, [screen, text] {
        if (screen)
            ViewControllerProgress::showMessage(screen.data(), text);
    }, screen.data());
}

bool UserHomeFriendActions::isFriend(qint64 uid) const
{
    const auto contacts = ContactMananger::manager();
    // The id 0 is no one's friend, and without a contact store nobody counts as one; the bar then
    // offers to add the user.
    return uid != 0 && contacts && contacts->isUserOfIdMyFriend(uid);
}

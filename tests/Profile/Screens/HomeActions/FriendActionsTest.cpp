/*
 * Exercises the friend controls of a user's home from the outside: a small host page is pushed on
 * a real navigation stack, the tests tap its "more" menu and bottom bar, and then read the effects
 * on the screen and in the stores. Friend requests travel to a loopback message server, while
 * remark, block and delete calls go to a loopback HTTP server, with reply codes the tests set
 * beforehand. Chat, report and application-text screens are replaced by route handlers that record
 * their arguments. Replies arrive asynchronously, so checks on their effects first wait for a
 * message, a title or a changed record. The two rule tests at the start of the tests call the
 * logic class directly and need neither servers nor a window.
 */
#include "Account/Services/LoggedInTestFixture.h"
#include "Platform/UI/UiTestSupport.h"

#include "Base/Lifecycle/LifecycleNames.h"
#include "Controls/Editors/EditableLineEdit.h"
#include "Controls/Editors/SettingTitleViewController.h"
#include "Controls/Forms/TextFieldCell.h"
#include "Controls/Overlays/ProgressHUD.h"
#include "Account/Services/AccountManager.h"
#include "Account/Services/LoginManager.h"
#include "Account/Services/UserAccountHttpHelper.h"
#include "Core/Network/ServerEnvironment.h"
#include "Messaging/Services/Messages/KorvaIMMessage.h"
#include "Messaging/Services/Socket/KorvaneIMPackageData.h"
#include "Messaging/Services/Socket/KorvaneIMSocketHandle.h"
#include "Messaging/Services/Store/ContactMananger.h"
#include "Messaging/Services/Store/LocalMessageManager.h"
#include "Messaging/Services/Users/FriendBusinessHandler.h"
#include "Messaging/Services/Users/KorvaIMPositionUserInfo.h"
#include "Messaging/Services/Users/KorvaIMUserInfo.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/ViewUtilities.h"
#include "Profile/Logic/Friends/FriendListLogic.h"
#include "Profile/Screens/HomeActions/FriendMenuView.h"
#include "Profile/Screens/HomeActions/UserHomeFriendActions.h"
#include "Profile/Logic/HomeActions/UserHomeFriendActionsLogic.h"
#include "Feedback/FeedbackRoutes.h"
#include "Messaging/MessagingRoutes.h"
#include "Teams/TeamsRoutes.h"
#include "support/LoopbackSocketServer.h"
#include "support/TestUtilities.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPushButton>

#include <atomic>
#include <thread>

using testing_support::HttpRequestRecord;
using testing_support::HttpResponse;
using testing_support::renderToPng;
using testing_support::SocketPacketRecord;
using testing_support::SocketReply;
using testing_support::waitUntil;
using FriendActionRules = UserHomeFriendActionsLogic;

namespace {

// A user's home as far as the actions see it: the record, a reload that hands the same record
// back as a fresh load would, and a count of header refreshes.
class FriendActionsPage : public platform::ViewController, public UserHomeFriendActionsHost
{
public:
    // A null user is allowed and gives user id 0, the same id the rules treat as a page without a
    // record.
    explicit FriendActionsPage(const KorvaIMUserInfoPtr &user)
        : record(user)
        , userId(user ? user->uid : 0)
    {
        // Created in the body, after record and userId are set, because the page passes itself as
        // the host and can then answer questions about its user. The page fills both arguments,
        // being the view controller and the host at once.
        actions = new UserHomeFriendActions(this, this);
    }

    platform::ViewController *friendActionsScreen() override { return this; }
    KorvaIMUserInfoPtr friendActionsUserInfo() override { return record; }
    qint64 friendActionsUserId() override { return userId; }
    // The reload finishes before this call returns, and the record it hands back is the same
    // object. A bar or menu that looks different afterwards therefore owes it to the contacts
    // store or to a change made in that record, not to newly loaded data.
    void friendActionsReloadUserInfo() override
    {
        ++reloads;
        actions->userInfoDidLoad(navigationItem());
    }
    // Counted apart from reloads: the remark test expects one header refresh after a successful
    // save and none after a refusal.
    void friendActionsUserInfoChanged() override { ++changes; }
    bool friendActionsIsPartnerPage() override { return partner; }

    KorvaIMUserInfoPtr record;
    qint64 userId = 0;
    bool partner = false;
    int reloads = 0;
    int changes = 0;
    UserHomeFriendActions *actions = nullptr;
};

// Builds a record in memory and leaves the contacts store alone, so the user counts as a stranger
// until storeUser() saves it as a friend. With needVerify set, a tap on the bar asks for an
// application text before anything is sent.
KorvaIMUserInfoPtr friendActionsUser(qint64 uid, const QString &nickName, bool needVerify = false)
{
    auto user = std::make_shared<KorvaIMUserInfo>();
    user->uid = uid;
    user->nickName = nickName;
    user->userName = QStringLiteral("u%1").arg(uid);
    user->verify = needVerify;
    return user;
}

// The peer is the sender and the logged-in user the receiver, so the message belongs to the chat
// with the peer. The delete test finds it by counting the messages of chatter 78.
KorvaIMMessagePtr friendActionsChatText(qint64 peer, qint64 me)
{
    auto message = KorvaIMMessage::create();
    KorvaIMMessageHeader header;
    header.receiverID = me;
    header.senderID = peer;
    header.receiverType = KorvaIMMessage::UserReceiver;
    header.time = QDateTime::currentDateTime();
    message->setMessageHeader(header);
    message->setTextBody(QStringLiteral("hi"));
    message->setGoingStatus(KorvaIMMessage::Done);
    return message;
}

// The logged-in user 42 ("walker", session "0a0b") with a contacts store of its own, the
// loopback API and message servers, and a phone-sized window whose stack shows the page.
class FriendActionsTest : public LoggedInTest, protected ui_testing::ScreenStack
{
protected:
    void SetUp() override
    {
        LoggedInTest::SetUp();
        // Without animations a slide reaches its end position within the call, which lets the
        // scrolling test compare bar->y() straight after menuViewDidScroll().
        platform::Animation::setEnabled(false);
        AccountManager::installMessagingSession();

        socket = std::make_unique<testing_support::LoopbackSocketServer>();
        ASSERT_TRUE(socket->listen());
        auto &defaults = platform::UserDefaults::standardUserDefaults();
        // Address and port must be in the settings before socketConnect() runs, and the port is
        // read from the server after listen() has succeeded.
        defaults.setObject(QStringLiteral("127.0.0.1"), kSocketServerSetting);
        defaults.setObject(QString::number(socket->port()), kSocketPortSetting);
        // -1 means no answer yet, 0 a failed and 1 an open connection. The flag is shared with the
        // callback by value, because a timed-out wait leaves SetUp() early and a late answer must
        // still find a live object to write to.
        auto opened = std::make_shared<std::atomic<int>>(-1);
        KorvaneIMSocketHandle::defaultHandler().socketConnect([opened](bool ok) { *opened = ok ? 1 : 0; });
        ASSERT_TRUE(waitUntil([&] { return *opened >= 0; }));
        ASSERT_EQ(int(*opened), 1);
        // The handler reads applyCode and applyText when a request arrives, so a test picks the
        // next reply by assigning the two fields and need not install the route again.
        socket->route(FriendBusinessHandler::kApplyCommand, [this](const SocketPacketRecord &) {
            return SocketReply{applyCode, applyText, {}};
        });

        // This and the next two handlers write into fixture members through the captured this
        // pointer. The route objects are shared and outlive the fixture, so TearDown() has to
        // replace the handlers with empty ones.
        FeedbackRoutes::shared().presentReport.install(
            [this](platform::ViewController *, const FeedbackRoutes::ReportTarget &target) { reports.append(target); });
        TeamsRoutes::shared().openApplyTextEditor.install(
            [this](platform::ViewController *, const TeamsRoutes::ApplyTextRequest &request) { applyTexts.append(request); });
        MessagingRoutes::shared().openChat.install(
            [this](platform::NavigationController *, const std::shared_ptr<KorvaIMProfileBasicInfoProtocol> &chatter)
                -> platform::ViewController * {
                chats.append(chatter);
                // No chat screen is pushed, so the user's page stays on top of the stack after a
                // tap on "发消息".
                return nullptr;
            });

        showScreenStack();
    }
    void TearDown() override
    {
        // The order matters: the screens close while the login, the routes and the connection
        // still exist, then the client closes its end of the socket, and the loopback server goes
        // last.
        closeScreenStack();
        KorvaneIMSocketHandle::defaultHandler().closeSocket();
        FeedbackRoutes::shared().presentReport.install({});
        TeamsRoutes::shared().openApplyTextEditor.install({});
        MessagingRoutes::shared().openChat.install({});
        // The switch is global to the process, so it is turned back on for tests that run after
        // this fixture.
        platform::Animation::setEnabled(true);
        LoggedInTest::TearDown();
        socket.reset();
    }

    // The page pushed and loaded, as the user home shows it after its record arrived.
    FriendActionsPage *open(const KorvaIMUserInfoPtr &user, bool partner = false)
    {
        auto *page = new FriendActionsPage(user);
        // Set before the push and the load, since the actions ask the host for this flag when they
        // decide about the button and the bar.
        page->partner = partner;
        navigation->pushViewController(page, false);
        QApplication::processEvents();
        // The page fetches nothing by itself, so the arrival of the record is announced by hand.
        // Events are processed before it, so that the pushed page is shown, and after it, so that
        // the new button and bar are in place for the caller.
        page->actions->userInfoDidLoad(page->navigationItem());
        QApplication::processEvents();
        return page;
    }

    static void storeUser(const KorvaIMUserInfoPtr &user, bool asFriend)
    {
        // A failed ASSERT leaves just this helper: the test is marked as failed but its remaining
        // lines still run. The same holds for chooseMenu() and answerAlert().
        ASSERT_TRUE(ContactMananger::manager()->saveUserInfo(user, asFriend));
    }

    // Asks the actions for the rows they would offer now, without opening the menu, so it can be
    // used right after a state change.
    static QStringList menuTitles(FriendActionsPage *page)
    {
        QStringList titles;
        for (const FloatingMenuItem &item : page->actions->floatingMenuItems())
            titles << item.title;
        return titles;
    }
    // Opens the "more" menu and taps the row of a menu id, as the user does.
    static void chooseMenu(FriendActionsPage *page, qint64 menuId)
    {
        ASSERT_TRUE(page->actions->rightBarButtonItem());
        page->actions->rightBarButtonItem()->trigger();
        QApplication::processEvents();
        // Read after the button was triggered and events were processed. When logged out the
        // button opens no menu and this is null, so the helper suits logged-in pages.
        FloatingMenuView *menu = page->actions->menuView();
        ASSERT_TRUE(menu);
        // Rows are looked up by menu id and not by position, because the position depends on the
        // relation: "屏蔽消息" is row 2 for a friend and row 0 for a stranger.
        const QList<FloatingMenuItem> items = menu->menuItems();
        for (int row = 0; row < items.size(); ++row) {
            if (items.at(row).menuId == menuId) {
                menu->didSelectRowAtIndexPath(menu->tableView(), {0, row});
                QApplication::processEvents();
                // Leaves at once and does not touch the menu again, since choosing a row may close
                // it.
                return;
            }
        }
        FAIL() << "no row " << menuId;
    }
    platform::AlertController *shownAlert() const
    {
        // Gives null both when nothing is presented and when the presented screen is not an alert,
        // so callers can use it to check that no question was asked.
        return dynamic_cast<platform::AlertController *>(navigation->presentedViewController());
    }
    void answerAlert(int button)
    {
        platform::AlertController *alert = shownAlert();
        ASSERT_TRUE(alert);
        // Button indexes start at 0. In the block question 0 declines and 1 confirms, and the
        // delete question is confirmed with 1 as well.
        ASSERT_GT(alert->actionButtons().size(), button);
        alert->actionButtons().at(button)->click();
        QApplication::processEvents();
    }
    // The texts of the short messages over a screen.
    static QStringList shownMessages(platform::ViewController *screen)
    {
        QStringList texts;
        for (const ProgressHUD *hud : screen->view()->findChildren<ProgressHUD *>()) {
            // Skipping hidden message views keeps a message that has already gone from satisfying
            // a wait for a new one.
            if (!hud->isVisible())
                continue;
            for (const QLabel *label : hud->findChildren<QLabel *>()) {
                if (!label->text().isEmpty())
                    texts << label->text();
            }
        }
        return texts;
    }
    static QString barTitle(FriendActionsPage *page)
    {
        // An absent bar reads as an empty title, so a waiting loop can poll this while the bar is
        // being removed or rebuilt.
        return page->actions->bottomMenuView() ? page->actions->bottomMenuView()->secretButton()->text() : QString();
    }

    std::unique_ptr<testing_support::LoopbackSocketServer> socket;
    // Reply code for the next friend request. 0 makes friends at once, and 707 leaves the request
    // waiting for consent.
    qint32 applyCode = 0;
    QString applyText;
    QList<FeedbackRoutes::ReportTarget> reports;
    QList<TeamsRoutes::ApplyTextRequest> applyTexts;
    QList<std::shared_ptr<KorvaIMProfileBasicInfoProtocol>> chats;
};

} // namespace

TEST(FriendActionsLogicTest, WhoGetsTheMoreButtonAndTheBar)
{
    struct MoreCase { qint64 me, record; bool partner, want; const char *why; };
    // The partner row uses different ids, 42 and 0, so the flag alone must deny the button. In the
    // third row both ids are 0 and match, which has to give the same answer as the own page.
    const MoreCase more[] = {
        {42, 7, false, true, "another user's page"},
        {42, 42, false, false, "the own page"},
        {0, 0, false, false, "nobody logged in and an empty record"},
        {0, 7, false, true, "logged out on another page: the button asks to log in"},
        {42, 0, true, false, "a partner page"},
    };
    for (const MoreCase &c : more)
        EXPECT_EQ(FriendActionRules::wantsMoreButton(c.me, c.record, c.partner), c.want) << c.why;

    struct BarCase { bool loggedIn, mine; qint64 uid; bool hidden, partner, want; const char *why; };
    // The first row is the one combination that shows the bar. The last two differ in the partner
    // flag but share user id 0, so the final row proves that a missing id is enough to withhold
    // the bar.
    const BarCase bars[] = {
        {true, false, 7, false, false, true, "another user, logged in"},
        {false, false, 7, false, false, false, "logged out"},
        {true, true, 42, false, false, false, "the own page"},
        {true, false, 7, true, false, false, "the page hides its bar"},
        {true, false, 0, false, true, false, "a partner page: a request would name user 0"},
        {true, false, 0, false, false, false, "no record yet"},
    };
    for (const BarCase &c : bars)
        EXPECT_EQ(FriendActionRules::wantsBottomBar(c.loggedIn, c.mine, c.uid, c.hidden, c.partner), c.want) << c.why;
}

TEST(FriendActionsLogicTest, ScrollsOfMoreThanThirtyPointsSlideTheBar)
{
    struct Case { float dy; FriendActionRules::Slide want; };
    // The limit itself is excluded on both sides: 30 and -30 do nothing, 31 slides the bar out and
    // -31 brings it back. A positive distance means that the content offset has grown since the
    // drag began.
    const Case cases[] = {{31, FriendActionRules::Slide::Out}, {30, FriendActionRules::Slide::None}, {-30, FriendActionRules::Slide::None},
                          {-31, FriendActionRules::Slide::In},  {0, FriendActionRules::Slide::None}};
    for (const Case &c : cases)
        EXPECT_EQ(FriendActionRules::slideFor(c.dy), c.want) << c.dy;
}

// A friend's page offers four rows, a stranger's two; a blocked user's mask row unblocks.
TEST_F(FriendActionsTest, TheMoreMenuFollowsTheRelation)
{
    auto friendUser = friendActionsUser(78, QStringLiteral("Ann"));
    // Ann is the one user saved here. The other two are strangers simply because the store does
    // not know them as friends.
    storeUser(friendUser, true);
    auto stranger = friendActionsUser(77, QStringLiteral("Bo"));
    auto blocked = friendActionsUser(79, QStringLiteral("Cy"));
    // Set on the record alone and never stored, so the "取消屏蔽" title has to come from the record
    // that the host hands out.
    blocked->beMaskMsg = 1;
    struct Case { KorvaIMUserInfoPtr user; QStringList want; const char *why; };
    const Case cases[] = {
        {friendUser, {QString::fromUtf8("设置备注名"), QString::fromUtf8("删除好友"), QString::fromUtf8("屏蔽消息"), QString::fromUtf8("举报")}, "a friend"},
        {stranger, {QString::fromUtf8("屏蔽消息"), QString::fromUtf8("举报")}, "a stranger"},
        {blocked, {QString::fromUtf8("取消屏蔽"), QString::fromUtf8("举报")}, "a blocked stranger"},
    };
    for (const Case &c : cases) {
        FriendActionsPage *page = open(c.user);
        ASSERT_TRUE(page->actions->rightBarButtonItem()) << c.why;
        // The button has to be installed in the page's navigation item, not merely created by the
        // actions.
        EXPECT_EQ(page->navigationItem()->rightBarButtonItem(), page->actions->rightBarButtonItem());
        page->actions->rightBarButtonItem()->trigger();
        QApplication::processEvents();
        ASSERT_TRUE(page->actions->menuView()) << c.why;
        QStringList shown;
        for (const FloatingMenuItem &item : page->actions->menuView()->menuItems())
            shown << item.title;
        EXPECT_EQ(shown, c.want) << c.why;
        EXPECT_FLOAT_EQ(page->actions->menuView()->menuWidth(), 130);
        if (c.user == friendUser)
            renderToPng(*window, QStringLiteral("Profile/HomeActions/FriendMenuView-more"));
        // Closed before the page is popped, so the menu of one case is not left over the page of
        // the next.
        page->actions->menuView()->hideAnimated(false);
        navigation->popViewController(false);
        QApplication::processEvents();
    }

    // The own page has no "more" button.
    auto me = friendActionsUser(kMe, QStringLiteral("walker"));
    // The record carries the id of the logged-in user, and that match is what removes both
    // controls. Bar and button are checked together, as they are decided by separate rules.
    FriendActionsPage *own = open(me);
    EXPECT_FALSE(own->actions->rightBarButtonItem());
    EXPECT_FALSE(own->navigationItem()->rightBarButtonItem());
    EXPECT_FALSE(own->actions->bottomMenuView());
}

struct FriendActionsApplyCase
{
    qint32 code;
    QString replyText;
    // For codes 0 and 707 the expected message is a fixed text that differs from the reply's own.
    // For the other three it is the server's text, unchanged.
    QString wantMessage;
    QString wantBar;
    // Covers two effects: the user is a friend in the contacts store, and exactly one new-friend
    // notification was posted.
    bool wantFriend;
    // True for code 0 alone. Codes 705 and 719 also end in friendship but put no notice among the
    // messages.
    bool wantNotice;
    // Friendship does not always reload the page: 0 and 705 do so once, while 719 changes the bar
    // and the store without a reload.
    int wantReloads;
    const char *why;
};

// Each reply to the friend request: what the bar, the store, the message centre and the other
// screens learn, and what the user reads half a second later.
TEST_F(FriendActionsTest, FriendRequestRepliesByCode)
{
    const FriendActionsApplyCase cases[] = {
        {0, QStringLiteral("ok"), QString::fromUtf8("添加好友成功"), QString::fromUtf8("发消息"), true, true, 1, "friends at once"},
        {705, QString::fromUtf8("已经是好友"), QString::fromUtf8("已经是好友"), QString::fromUtf8("发消息"), true, false, 1, "friends already"},
        {719, QString::fromUtf8("对方也申请了你"), QString::fromUtf8("对方也申请了你"), QString::fromUtf8("发消息"), true, false, 0, "both asked"},
        {707, QStringLiteral("wait"), QString::fromUtf8("已发送好友请求，请耐心等待"), QString::fromUtf8("等待对方同意"), false, false, 0, "waits for consent"},
        {730, QString::fromUtf8("对方拒绝添加好友"), QString::fromUtf8("对方拒绝添加好友"), QString::fromUtf8("加好友"), false, false, 0, "refused"},
    };
    qint64 uid = 100;
    for (const FriendActionsApplyCase &c : cases) {
        // A fresh user for each reply, 101 to 105, so that a friendship stored by one case cannot
        // change the starting bar of the next.
        ++uid;
        applyCode = c.code;
        applyText = c.replyText;
        // Forgets the packets of earlier cases. Without this the check for exactly one request
        // would fail from the second case on.
        socket->clearPackets();
        // Atomic because a notification can be delivered on the thread that posts it, which need
        // not be the one running the test.
        std::atomic<int> newFriendNotes{0};
        const auto token = platform::NotificationCenter::defaultCenter().addObserver(
            kDidAddNewFriendNote, nullptr, [&](const platform::Notification &) { ++newFriendNotes; });
        FriendActionsPage *page = open(friendActionsUser(uid, QStringLiteral("Dee")));
        ASSERT_TRUE(page->actions->bottomMenuView()) << c.why;
        EXPECT_EQ(barTitle(page), QString::fromUtf8("加好友"));

        page->actions->bottomMenuView()->secretButton()->click();
        // The message appears after the reply has been handled, so once it is visible the bar, the
        // friendship and the reload count can be read directly. The stored notice is the one
        // effect that still gets a wait of its own.
        ASSERT_TRUE(waitUntil([&] { return shownMessages(page).contains(c.wantMessage); })) << c.why;
        // The observer holds a reference to newFriendNotes, which ends with this pass of the loop.
        platform::NotificationCenter::defaultCenter().removeObserver(token);

        const auto sent = socket->requestsFor(FriendBusinessHandler::kApplyCommand);
        ASSERT_EQ(sent.size(), 1) << c.why;
        // The extract calls read the payload from front to back, so their order must follow the
        // packet: the user id, one byte, then the text.
        KorvaneIMPackageData body(sent.first().payload);
        EXPECT_EQ(body.extractLonglong(), uid);
        EXPECT_EQ(body.extractByte(), 1);
        // 8 bytes of user id, 1 byte and a 2-byte text length make 11. Any text at all would
        // lengthen the packet.
        EXPECT_EQ(sent.first().payload.size(), 8 + 1 + 2) << "no verification asked: an empty text, length 0";

        EXPECT_EQ(barTitle(page), c.wantBar) << c.why;
        // Waiting for consent is the one outcome that greys out the button. A refusal leaves it
        // enabled, so the user can ask again.
        EXPECT_EQ(page->actions->bottomMenuView()->secretButton()->isEnabled(), c.code != 707) << c.why;
        EXPECT_EQ(ContactMananger::manager()->isUserOfIdMyFriend(uid), c.wantFriend) << c.why;
        EXPECT_EQ(page->reloads, c.wantReloads) << c.why;
        EXPECT_EQ(int(newFriendNotes), c.wantFriend ? 1 : 0) << c.why;
        if (c.wantNotice) {
            // The notice may be saved a little after the message is shown, hence the wait. The
            // other cases expect a count of 0 and check it at once.
            EXPECT_TRUE(waitUntil([&] {
                return LocalMessageManager::manager()->countOfMessageOfChatter(uid, KorvaIMMessage::UserReceiver) == 1;
            })) << "the accepted request shows in the message centre";
        } else {
            EXPECT_EQ(LocalMessageManager::manager()->countOfMessageOfChatter(uid, KorvaIMMessage::UserReceiver), 0) << c.why;
        }
        if (c.code == 707)
            renderToPng(*window, QStringLiteral("Profile/HomeActions/FriendMenuView-waiting"));
        if (c.code == 0)
            renderToPng(*window, QStringLiteral("Profile/HomeActions/FriendMenuView-friend"));
        navigation->popViewController(false);
        QApplication::processEvents();
    }
}

// A user who asks for verification gets the application text screen first; its text goes out.
TEST_F(FriendActionsTest, VerificationTextGoesWithTheRequest)
{
    applyCode = 707;
    FriendActionsPage *page = open(friendActionsUser(120, QStringLiteral("Eve"), true));
    ASSERT_TRUE(page->actions->bottomMenuView());
    renderToPng(*window, QStringLiteral("Profile/HomeActions/FriendMenuView"));
    page->actions->bottomMenuView()->secretButton()->click();
    QApplication::processEvents();
    // The recorder keeps the request instead of showing an editor, so the test can inspect the
    // texts and later call confirmed() itself.
    ASSERT_EQ(applyTexts.size(), 1);
    EXPECT_EQ(applyTexts.first().title, QString::fromUtf8("好友验证信息"));
    EXPECT_EQ(applyTexts.first().tips, QString::fromUtf8("你需要发送验证申请，等待对方通过"));
    EXPECT_EQ(applyTexts.first().preText, QString::fromUtf8("我是") + AccountManager::currentLoginUserInfo()->displayName());
    // Guards the line above: with an empty display name the comparison would pass on the bare
    // prefix "我是" and prove nothing about the name.
    EXPECT_FALSE(AccountManager::currentLoginUserInfo()->displayName().isEmpty());
    EXPECT_TRUE(socket->requestsFor(FriendBusinessHandler::kApplyCommand).isEmpty()) << "nothing before the text is confirmed";

    // Plays the part of the user confirming the text screen. The packet goes out from this
    // callback, with the text passed here and not the suggested one.
    applyTexts.first().confirmed(QString::fromUtf8("我是walker，一起走吧"));
    ASSERT_TRUE(waitUntil([&] { return barTitle(page) == QString::fromUtf8("等待对方同意"); }));
    const auto sent = socket->requestsFor(FriendBusinessHandler::kApplyCommand);
    ASSERT_EQ(sent.size(), 1);
    KorvaneIMPackageData body(sent.first().payload);
    EXPECT_EQ(body.extractLonglong(), 120);
    EXPECT_EQ(body.extractByte(), 1);
    // Sits in the same place where a request without verification carries an empty text. An
    // unreadable string turns into an empty one and fails the comparison.
    EXPECT_EQ(body.extractString().value_or(QString()), QString::fromUtf8("我是walker，一起走吧"));

    // Waiting is not stored: the next look at the bar shows "加好友" again.
    page->actions->showBottomMenuView();
    EXPECT_EQ(barTitle(page), QString::fromUtf8("加好友"));
}

// The bar of a friend opens the chat; a friend push from another thread turns a stranger's bar
// into "发消息"; a push for somebody else leaves it.
TEST_F(FriendActionsTest, BarOpensTheChatAndFollowsNewFriends)
{
    auto friendUser = friendActionsUser(78, QStringLiteral("Ann"));
    // Stored before the page opens, because the bar picks its title while the record is being
    // loaded.
    storeUser(friendUser, true);
    FriendActionsPage *page = open(friendUser);
    ASSERT_EQ(barTitle(page), QString::fromUtf8("发消息"));
    page->actions->bottomMenuView()->secretButton()->click();
    ASSERT_EQ(chats.size(), 1);
    EXPECT_EQ(chats.first()->ID(), 78);
    EXPECT_TRUE(socket->requestsFor(FriendBusinessHandler::kApplyCommand).isEmpty());
    // Removes the friend's page itself, since the recorded chat route pushed nothing above it.
    navigation->popViewController(false);

    FriendActionsPage *other = open(friendActionsUser(77, QStringLiteral("Bo")));
    ASSERT_EQ(barTitle(other), QString::fromUtf8("加好友"));
    // Joining the thread guarantees that the notification has been posted when post() returns, but
    // not that the bar has changed. The record in it has an empty nick name, so the id is what
    // ties it to the open page.
    auto post = [](qint64 uid) {
        std::thread([uid] {
            platform::NotificationCenter::defaultCenter().post(DidAddNewFriendNote{friendActionsUser(uid, {})});
        }).join();
    };
    post(99);
    // Gives a wrongly accepted push for user 99 the chance to reach the bar before the title is
    // checked. Without it the check could pass just by being too early.
    QApplication::processEvents();
    EXPECT_EQ(barTitle(other), QString::fromUtf8("加好友"));
    post(77);
    ASSERT_TRUE(waitUntil([&] { return barTitle(other) == QString::fromUtf8("发消息"); }));
}

// Scrolling the list down by more than 30 points from where the drag began hides the bar;
// back up by more than 30 shows it; 30 in either direction changes nothing.
TEST_F(FriendActionsTest, BarSlidesWithTheList)
{
    FriendActionsPage *page = open(friendActionsUser(77, QStringLiteral("Bo")));
    FriendMenuView *bar = page->actions->bottomMenuView();
    ASSERT_TRUE(bar);
    // At rest the bar touches the bottom edge of the page, so its top lies one bar height above
    // that edge.
    const int restY = page->view()->height() - FriendMenuView::kHeight;
    EXPECT_EQ(bar->geometry(), QRect(0, restY, page->view()->width(), FriendMenuView::kHeight));

    platform::ScrollView list(page->view());
    list.setContentOffset(QPointF(0, 100));
    // Fixes offset 100 as the start of the drag. Distances are measured from here, not from the
    // previous scroll step: 130 is 30 away and does nothing, 131 is 31 away and hides the bar.
    bar->menuViewBeginScroll(&list);
    list.setContentOffset(QPointF(0, 130));
    bar->menuViewDidScroll(&list);
    EXPECT_FALSE(bar->isSlidOut());
    list.setContentOffset(QPointF(0, 131));
    bar->menuViewDidScroll(&list);
    EXPECT_TRUE(bar->isSlidOut());
    // restY plus the bar height equals the height of the page, so the hidden bar starts exactly
    // below the visible area.
    EXPECT_EQ(bar->y(), restY + FriendMenuView::kHeight);

    // A new drag starts from the current offset of 131. Moving back to 101 is -30 and changes
    // nothing, and 100 is -31 and shows the bar again.
    bar->menuViewBeginScroll(&list);
    list.setContentOffset(QPointF(0, 101));
    bar->menuViewDidScroll(&list);
    EXPECT_TRUE(bar->isSlidOut());
    list.setContentOffset(QPointF(0, 100));
    bar->menuViewDidScroll(&list);
    EXPECT_FALSE(bar->isSlidOut());
    EXPECT_EQ(bar->y(), restY);

    // A hidden page bar goes away and comes back with the flag.
    page->actions->setHideBottomOperationBar(true);
    EXPECT_FALSE(page->actions->bottomMenuView());
    page->actions->setHideBottomOperationBar(false);
    EXPECT_TRUE(page->actions->bottomMenuView());
}

// Signing out removes the bar and the menu only asks to log in; logging in again brings the
// bar back, a waiting request's grey button turned back into "加好友".
TEST_F(FriendActionsTest, LoggingOutAndInWhileTheHomeIsOpen)
{
    applyCode = 707;
    FriendActionsPage *page = open(friendActionsUser(77, QStringLiteral("Bo")));
    page->actions->bottomMenuView()->secretButton()->click();
    ASSERT_TRUE(waitUntil([&] { return barTitle(page) == QString::fromUtf8("等待对方同意"); }));

    // Both methods are answered, so the logout succeeds whichever of them the client uses.
    server().routeJson("GET", QStringLiteral("/logout"), QVariantMap{{QStringLiteral("errCode"), 0}});
    server().routeJson("POST", QStringLiteral("/logout"), QVariantMap{{QStringLiteral("errCode"), 0}});
    // Connects the sign-out notification to the logout, which is moved to the main thread. The
    // test then posts the notification and does not call LoginManager directly.
    platform::NotificationCenter::defaultCenter().addObserver(kSignOutTriggedNote, nullptr, [](const platform::Notification &) {
        platform::Dispatch::runOnMain([] { LoginManager::handleForLogOut(); });
    });
    platform::NotificationCenter::defaultCenter().post(kSignOutTriggedNote);
    // Waits for both effects, as the login state and the bar need not change at the same moment.
    ASSERT_TRUE(waitUntil([&] { return !AccountManager::hasLoggedIn() && !page->actions->bottomMenuView(); }));

    // The "more" button survives the logout, which matches the rule for user id 0 on another
    // user's page.
    page->actions->rightBarButtonItem()->trigger();
    QApplication::processEvents();
    EXPECT_FALSE(page->actions->menuView()) << "logged out, the menu only asks to log in";
    // The alert is dismissed if there is one, so it does not lie over the page during the new
    // login. Its presence is not required here; the missing menu is.
    if (platform::AlertController *alert = shownAlert())
        alert->actionButtons().first()->click();
    QApplication::processEvents();

    account_testing::logIn(server(), kMe);
    // The page was never closed, so the bar has to return through the login itself, without
    // another call to open().
    ASSERT_TRUE(waitUntil([&] { return page->actions->bottomMenuView() != nullptr; }));
    EXPECT_EQ(barTitle(page), QString::fromUtf8("加好友"));
}

// The remark editor: a refusal keeps it open with the server's words; a success stores the
// remark, hands the record to the header again and closes the editor a second later.
TEST_F(FriendActionsTest, RemarkNameThroughItsEditor)
{
    auto friendUser = friendActionsUser(78, QStringLiteral("Ann"));
    storeUser(friendUser, true);
    qint32 remarkCode = 9;
    // remarkCode is captured by reference and read per request, so assigning it later changes the
    // next reply. The same error text goes out with a success too, which shows that the client
    // then ignores it.
    server().route("POST", QStringLiteral("/friend/customerRemark"), [&](const HttpRequestRecord &) {
        return HttpResponse::json(QVariantMap{{QStringLiteral("errCode"), remarkCode}, {QStringLiteral("errMsg"), QString::fromUtf8("备注含有敏感词")}});
    });
    FriendActionsPage *page = open(friendUser);
    chooseMenu(page, FriendActionRules::RemarkName);
    auto *editor = dynamic_cast<SettingTitleViewController *>(navigation->topViewController());
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->title(), QString::fromUtf8("备注信息"));
    // The record has no remark yet, so the editor starts with the nick name.
    EXPECT_EQ(editor->text(), QStringLiteral("Ann"));
    EXPECT_EQ(editor->textMaxLength(), 12);
    ASSERT_TRUE(editor->textFieldCell());

    auto save = [&](const QString &text) {
        editor->textFieldCell()->textField()->setText(text);
        editor->navigationItem()->rightBarButtonItem()->trigger();
        QApplication::processEvents();
    };
    // Thirteen characters against a limit of twelve. The text has to be stopped before any request
    // leaves, which the empty request list confirms.
    save(QString::fromUtf8("一二三四五六七八九十一二三"));
    EXPECT_TRUE(server().requestsTo(QStringLiteral("/friend/customerRemark")).isEmpty()) << "13 characters are refused by the editor";

    save(QString::fromUtf8("阿安"));
    ASSERT_TRUE(waitUntil([&] { return shownMessages(editor).contains(QString::fromUtf8("备注含有敏感词")); }));
    EXPECT_EQ(navigation->topViewController(), editor) << "a refusal keeps the editor open";
    // The save button must work again after a refusal, because the next save goes through the same
    // open editor.
    EXPECT_TRUE(editor->navigationItem()->rightBarButtonItem()->isEnabled());
    EXPECT_TRUE(friendUser->remark.isEmpty());
    EXPECT_EQ(page->changes, 0);

    remarkCode = 0;
    save(QString::fromUtf8("阿安"));
    ASSERT_TRUE(waitUntil([&] { return shownMessages(editor).contains(QString::fromUtf8("修改成功")); }));
    // friendUser is the very object the page holds, so the remark is written into the shared
    // record as well as into the store.
    EXPECT_EQ(friendUser->remark, QString::fromUtf8("阿安"));
    EXPECT_EQ(page->changes, 1);
    // The stored contact's display name changes from the nick name "Ann" to the remark, so a
    // remark takes precedence over the nick name.
    EXPECT_EQ(ContactMananger::manager()->userInfoByUserId(78)->displayName(), QString::fromUtf8("阿安"));
    ASSERT_TRUE(waitUntil([&] { return navigation->topViewController() == page; })) << "closed a second later";
    const auto requests = server().requestsTo(QStringLiteral("/friend/customerRemark"));
    // One refused and one accepted save. A third request would mean that the text of 13 characters
    // had got through.
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests.last().bodyValue(QStringLiteral("friendId")), QStringLiteral("78"));
    EXPECT_EQ(requests.last().header("authCode"), QByteArray("0a0b"));
}

// Blocking asks first and then flips the menu's title; unblocking needs no question.
TEST_F(FriendActionsTest, BlockAndUnblockMessages)
{
    qint32 maskCode = 0;
    server().route("POST", QStringLiteral("/editCustomerMaskState"), [&](const HttpRequestRecord &) {
        return HttpResponse::json(QVariantMap{{QStringLiteral("errCode"), maskCode}, {QStringLiteral("errMsg"), QString::fromUtf8("操作太频繁")}});
    });
    auto stranger = friendActionsUser(77, QStringLiteral("Bo"));
    FriendActionsPage *page = open(stranger);

    chooseMenu(page, FriendActionRules::MaskMessages);
    ASSERT_TRUE(shownAlert());
    // This question is carried in the alert's title, whereas the delete question is in its
    // message.
    EXPECT_EQ(shownAlert()->title(), QString::fromUtf8("屏蔽消息后，你将不再收到对方的消息确定将Ta的消息屏蔽"));
    answerAlert(0);
    EXPECT_TRUE(server().requestsTo(QStringLiteral("/editCustomerMaskState")).isEmpty()) << "no sends nothing";

    maskCode = 5;
    chooseMenu(page, FriendActionRules::MaskMessages);
    answerAlert(1);
    ASSERT_TRUE(waitUntil([&] { return shownMessages(page).contains(QString::fromUtf8("操作太频繁")); }));
    // Read after the refusal text has appeared, so the reply has been handled and the record was
    // still left alone.
    EXPECT_EQ(stranger->beMaskMsg, 0) << "a refusal keeps the state";

    maskCode = 0;
    chooseMenu(page, FriendActionRules::MaskMessages);
    answerAlert(1);
    ASSERT_TRUE(waitUntil([&] { return stranger->beMaskMsg == 1; }));
    EXPECT_TRUE(waitUntil([&] { return shownMessages(page).contains(QString::fromUtf8("屏蔽成功")); }));
    // The test never saved this stranger, so finding the record here shows that blocking stores
    // it. The cast is needed to reach beMaskMsg, which the type returned by the lookup does not
    // offer directly.
    const auto storedStranger = std::dynamic_pointer_cast<KorvaIMUserInfo>(ContactMananger::manager()->userInfoByUserId(77));
    ASSERT_TRUE(storedStranger);
    EXPECT_EQ(storedStranger->beMaskMsg, 1);
    EXPECT_EQ(menuTitles(page), (QStringList{QString::fromUtf8("取消屏蔽"), QString::fromUtf8("举报")}));
    auto requests = server().requestsTo(QStringLiteral("/editCustomerMaskState"));
    // The refused attempt is in the list too, so the last entry is the one that counts. Action "1"
    // blocks and "0" unblocks.
    EXPECT_EQ(requests.last().bodyValue(QStringLiteral("action")), QStringLiteral("1"));
    EXPECT_EQ(requests.last().bodyValue(QStringLiteral("customerId")), QStringLiteral("77"));

    chooseMenu(page, FriendActionRules::MaskMessages);
    EXPECT_FALSE(shownAlert()) << "unblocking asks nothing";
    ASSERT_TRUE(waitUntil([&] { return stranger->beMaskMsg == 0; }));
    requests = server().requestsTo(QStringLiteral("/editCustomerMaskState"));
    EXPECT_EQ(requests.last().bodyValue(QStringLiteral("action")), QStringLiteral("0"));
}

// Deleting a friend after the question: the chat history goes, the page reloads and the bar
// reads "加好友"; a failed delete keeps everything.
TEST_F(FriendActionsTest, DeleteFriendTakesTheChatHistory)
{
    qint32 deleteCode = 3;
    server().route("GET", QStringLiteral("/friend/deleteFriend"), [&](const HttpRequestRecord &) {
        // The reply carries no error text, so "删除失败" has to come from the client.
        return HttpResponse::json(QVariantMap{{QStringLiteral("errCode"), deleteCode}});
    });
    auto friendUser = friendActionsUser(78, QStringLiteral("Ann"));
    storeUser(friendUser, true);
    // Gives the chat one message, so the later count of 0 proves a deletion and not just a chat
    // that was empty all along.
    EXPECT_TRUE(LocalMessageManager::manager()->saveMessage(friendActionsChatText(78, kMe)));
    FriendActionsPage *page = open(friendUser);

    chooseMenu(page, FriendActionRules::DeleteFriend);
    ASSERT_TRUE(shownAlert());
    EXPECT_EQ(shownAlert()->message(), QString::fromUtf8("删除好友，同时删除与该好友的聊天记录"));
    answerAlert(1);
    ASSERT_TRUE(waitUntil([&] { return shownMessages(page).contains(QString::fromUtf8("删除失败")); }));
    // After the failure the friendship, the message and the page must be untouched. This also sets
    // the starting point for the second attempt, which needs the friend's delete row to be there
    // still.
    EXPECT_TRUE(ContactMananger::manager()->isUserOfIdMyFriend(78));
    EXPECT_EQ(LocalMessageManager::manager()->countOfMessageOfChatter(78, KorvaIMMessage::UserReceiver), 1);
    EXPECT_EQ(page->reloads, 0);

    deleteCode = 0;
    chooseMenu(page, FriendActionRules::DeleteFriend);
    answerAlert(1);
    ASSERT_TRUE(waitUntil([&] { return shownMessages(page).contains(QString::fromUtf8("删除好友成功")); }));
    EXPECT_FALSE(ContactMananger::manager()->isUserOfIdMyFriend(78));
    EXPECT_EQ(LocalMessageManager::manager()->countOfMessageOfChatter(78, KorvaIMMessage::UserReceiver), 0);
    // The reload returns the same record, so the new bar title and the shorter menu follow from
    // the friendship having left the store.
    EXPECT_EQ(page->reloads, 1);
    EXPECT_EQ(barTitle(page), QString::fromUtf8("加好友"));
    EXPECT_EQ(menuTitles(page), (QStringList{QString::fromUtf8("屏蔽消息"), QString::fromUtf8("举报")}));
}

TEST_F(FriendActionsTest, ReportOpensTheReportScreensForTheUser)
{
    FriendActionsPage *page = open(friendActionsUser(77, QStringLiteral("Bo")));
    chooseMenu(page, FriendActionRules::ReportUser);
    // The row leads straight to the report route without a question first. The page's user is
    // passed both as the reported user and as the target.
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports.first().userId, 77);
    EXPECT_EQ(reports.first().targetId, 77);
    EXPECT_EQ(reports.first().targetType, 13u);
}

// The add-friends screen (its menu by the phone's verification, the footer, the own card and its
// share, the user search, a tap while the keyboard is up) and the user row with its friend
// request over the loopback message socket.

#include "Controls/Overlays/ShownMessages.h"
#include "Platform/UI/UiTestSupport.h"
#include "Messaging/Services/Socket/SocketSessionFixture.h"

#include "Controls/Buttons/KRButton.h"
#include "Controls/Overlays/ProgressHUD.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Account/Services/AccountManager.h"
#include "Account/Services/LoginManager.h"
#include "Core/DataBase/DataBaseManager.h"
#include "Core/Network/ServerEnvironment.h"
#include "Messaging/Services/Store/ContactMananger.h"
#include "Messaging/Services/Users/FriendBusinessHandler.h"
#include "Messaging/Services/Users/KorvaIMPositionUserInfo.h"
#include "Messaging/Services/Users/KorvaIMUserInfo.h"
#include "Platform/Device/SocialShare.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/ViewUtilities.h"
#include "Platform/UI/Window.h"
#include "Profile/Logic/AddFriends/AddFriendSearchLogic.h"
#include "Profile/Screens/AddFriends/AddFriendSearchViewController.h"
#include "Profile/Kit/AddFriends/QXUserTableViewCell.h"
#include "Profile/Screens/Search/UserSearchView.h"
#include "Account/AccountRoutes.h"
#include "Profile/ProfileRoutes.h"
#include "Share/ShareRoutes.h"
#include "Teams/TeamsRoutes.h"
#include "Toolbox/ToolboxRoutes.h"
#include "Share/Kit/Wrapper/UMShareAssistObejct.h"
#include "Core/Files/ArchiverHelper.h"
#include "Core/Files/LocalFileManager.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestUtilities.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QtEndian>

using testing_support::HttpRequestRecord;
using testing_support::HttpResponse;
using testing_support::LoopbackHttpServer;
using testing_support::SocketPacketRecord;
using testing_support::SocketReply;
using testing_support::shownMessages;
using testing_support::waitUntil;

namespace {

// Drives the add-friends screen and its user row from a tap to what comes out of it: a route
// opened, an HTTP search, a shared picture or a packet on the message socket. SetUp() logs user
// 1001 in, points the network settings at a loopback server and puts recorders behind the routes,
// which append to one list of strings. The tests then act on the screen or a row and compare that
// list, the requests the servers kept and the contacts store. Routes and share backend are
// process-wide, so SetUp() fills them before the screens appear and TearDown() empties them after
// they close.
constexpr qint64 kAddFriendsMe = 1001;

// Builds a full user record in memory only. Nothing goes to the contacts store, so the row treats
// the user as a stranger until a test saves it as a friend or sets isMyFriend. needVerify picks
// the path of a friend request: false sends it at once with an empty text, true opens the text
// editor first.
KorvaIMUserInfoPtr addFriendsUser(qint64 uid, const QString &nickName, bool needVerify = false)
{
    auto user = std::make_shared<KorvaIMUserInfo>();
    user->uid = uid;
    user->nickName = nickName;
    user->userName = QStringLiteral("user%1").arg(uid);
    user->setVerify(needVerify);
    return user;
}

// The application the socket carried: the user, the flag byte and the text.
struct AddFriendsApplication
{
    qint64 uid = 0;
    quint8 flag = 0;
    QString text;
};

// Decodes the payload by fixed offsets: bytes 0 to 7 hold the user id, byte 8 the flag, bytes 9
// and 10 the text length, and the text starts at byte 11. The numbers are little-endian. An
// application to user 3001 with an empty text is exactly 11 bytes long and begins with B9 0B.
AddFriendsApplication readApplication(const QByteArray &payload)
{
    AddFriendsApplication read;
    // Anything shorter than the fixed part comes back as the defaults, with user id 0, so a test
    // comparing the id fails cleanly instead of reading past the end.
    if (payload.size() < 11)
        return read;
    read.uid = qFromLittleEndian<qint64>(payload.constData());
    read.flag = quint8(payload.at(8));
    // The length counts UTF-8 bytes, not characters: "我是Walker，一起爬山" has 13 characters but takes
    // 27 bytes. mid() stops at the end of the payload if the length claims more than is there.
    const quint16 length = qFromLittleEndian<quint16>(payload.constData() + 9);
    read.text = QString::fromUtf8(payload.mid(11, length));
    return read;
}

// User 1001 ("Walker", user name "walker") logged in on the loopback message socket, a
// loopback API for the user search, the contacts store of that user and a phone-sized window
// whose stack opens the add-friends screen through its route. The routes the screen leaves
// by are recorded.
class AddFriendsTest : public SocketSessionTest, protected ui_testing::ScreenStack
{
protected:
    void SetUp() override
    {
        SocketSessionTest::SetUp();
        // The switch is process-wide, so TearDown() turns animation on again for the tests that
        // follow.
        platform::Animation::setEnabled(false);
        m_http = std::make_unique<LoopbackHttpServer>();
        // A fatal assertion in SetUp() keeps GoogleTest from running the test body, so no test
        // goes on with addresses of a server that is not listening.
        ASSERT_TRUE(m_http->listen());
        auto &defaults = platform::UserDefaults::standardUserDefaults();
        defaults.setObject(m_http->url(QStringLiteral("/")), kBaseUrlSetting);
        defaults.setObject(m_http->url(QStringLiteral("/f/")), kUploadBaseUrlSetting);
        defaults.setObject(m_http->url(QStringLiteral("/f/dn1")), kDownloadBaseUrlSetting);
        AccountManager::installNetworkSession();
        LocalFileManager::createUserDirectoryForUser(0);
        // The user is saved before the caches are cleared and the user parameters reset, so that
        // what is loaded afterwards belongs to user 1001 and not to the user of an earlier test.
        setMe(QStringLiteral("walker"), 0, QString());
        DataBaseManager::clearUserDataCache();
        ArchiverHelper::resetCurrentUserParameters();
        LocalFileManager::createUserDirectoryForUser(kAddFriendsMe);

        kit = std::make_shared<platform::RecordingSocialShare>();
        // One platform counts as installed on the recording backend, the one the card is shared to
        // further down.
        kit->installed = {UMSocialPlatformType_WechatSession};
        platform::SocialShare::setBackend(kit);

        ProfileRoutes::install();
        ProfileRoutes::install();
        // The recorders go in after ProfileRoutes::install(), so that they replace whatever that
        // call put behind the same routes and not the other way round. They capture this, which is
        // why TearDown() has to empty them.
        ProfileRoutes::shared().openPhoneFriends.install([this](platform::ViewController *) { opened << QStringLiteral("phoneFriends"); });
        AccountRoutes::shared().openPhoneBinding.install(
            [this](platform::ViewController *, const QString &phone, const QString &hint, std::function<void(bool)>) {
                // The phone is written into the entry, so a test sees in one string both that the
                // binding opened and with which number it was prefilled. "binding:" with nothing
                // after it means an empty number.
                opened << QStringLiteral("binding:") + phone;
                bindingHint = hint;
            });
        ToolboxRoutes::shared().scanQRCode.install([this](platform::ViewController *) { opened << QStringLiteral("scan"); });
        ProfileRoutes::shared().openUserHome.install([this](platform::ViewController *, qint64 uid) {
            opened << QStringLiteral("home:%1").arg(uid);
        });
        // Records the same text as openUserHome, so a test accepts either way of opening a user's
        // home. A null user is written as "home:0".
        ProfileRoutes::shared().openUserHomeWithUser.install([this](platform::ViewController *, const KorvaIMBaseUserInfoPtr &user) {
            opened << QStringLiteral("home:%1").arg(user ? user->uid : 0);
        });
        ToolboxRoutes::shared().showUserQRCode.install([this](const KorvaIMUserInfoPtr &user, std::function<void()> share) -> QWidget * {
            opened << QStringLiteral("card:%1").arg(user ? user->uid : 0);
            // The callback is kept instead of being run. A test calls it later to play the tap on
            // the card's share button; the null return value means that no card view is built.
            cardShare = std::move(share);
            return nullptr;
        });
        ShareRoutes::shared().showSharePopup.install(
            [this](platform::ViewController *, const QString &title, std::function<void(const QString &)> chosen) {
                opened << QStringLiteral("sharePopup:") + title;
                platformChosen = std::move(chosen);
            });
        TeamsRoutes::shared().openApplyTextEditor.install([this](platform::ViewController *, const TeamsRoutes::ApplyTextRequest &request) {
            opened << QStringLiteral("applyText");
            applyRequest = request;
        });

        // The window comes last, when the login, the routes and the share backend are already in
        // place for whatever the screens ask for on appearing.
        showScreenStack();
    }
    void TearDown() override
    {
        // The screens close first, while the routes and the backend they may call are still there.
        closeScreenStack();
        ProfileRoutes::shared().openPhoneFriends.install({});
        AccountRoutes::shared().openPhoneBinding.install({});
        ToolboxRoutes::shared().scanQRCode.install({});
        ProfileRoutes::shared().openUserHome.install({});
        ProfileRoutes::shared().openUserHomeWithUser.install({});
        ToolboxRoutes::shared().showUserQRCode.install({});
        ShareRoutes::shared().showSharePopup.install({});
        TeamsRoutes::shared().openApplyTextEditor.install({});
        // These two routes have no recorder; they are emptied because ProfileRoutes::install()
        // works on the same shared object, which outlives the test.
        ProfileRoutes::shared().openAddFriends.install({});
        ProfileRoutes::shared().makeUserSearchPage.install({});
        platform::SocialShare::setBackend(nullptr);
        // Background work gets time to finish before the HTTP server it may still be talking to is
        // destroyed two steps below.
        platform::Dispatch::waitForGlobalQueues(5000);
        platform::Animation::setEnabled(true);
        m_http.reset();
        SocketSessionTest::TearDown();
    }

    // Replaces the logged-in user with a fresh record of the same id, 1001, and also marks the
    // login as present. A test that wants a logged-out state must therefore call
    // setHasLoggedIn(false) after this, not before.
    static void setMe(const QString &userName, quint8 phoneVerification, const QString &phone)
    {
        auto user = std::make_shared<KorvaIMPositionUserInfo>();
        user->uid = kAddFriendsMe;
        user->nickName = QStringLiteral("Walker");
        user->userName = userName;
        user->phoneVerification = phoneVerification;
        user->phone = phone;
        AccountManager::saveLoggedUserInfo(user);
        AccountManager::setHasLoggedIn(true);
    }

    // Goes through the real openAddFriends route and returns what ended up on top of the stack.
    // The cast gives null if that is another screen, so callers assert the result before using it.
    AddFriendSearchViewController *open()
    {
        ProfileRoutes::shared().openAddFriends(root);
        QApplication::processEvents();
        return dynamic_cast<AddFriendSearchViewController *>(navigation->topViewController());
    }

    // A row of the user list, laid out in the window.
    QXUserTableViewCell *rowFor(const KorvaIMBaseUserInfoPtr &user)
    {
        // The cell is a child of the root view and is destroyed with it. Tests that lay out
        // several rows delete each one themselves, since they would otherwise pile up at the same
        // place.
        auto *cell = new QXUserTableViewCell(QStringLiteral("userTableCell"), root->view());
        cell->setGeometry(0, 100, root->view()->width(), 60);
        // The root screen is the row's responder, so the loading indicator and the messages of a
        // friend request are looked for on root. It is set before the user is.
        cell->setRespoderVC(root);
        cell->setUserInfo(user);
        cell->show();
        QApplication::processEvents();
        return cell;
    }

    // Answers every friend application with `code` and `text`.
    void answerApplications(qint32 code, const QString &text = {})
    {
        // The answer is captured by value, so it outlives this call. Calling again with another
        // code changes the answer for the applications that follow, which the test per reply code
        // depends on.
        server().route(FriendBusinessHandler::kApplyCommand, [code, text](const SocketPacketRecord &) {
            return std::optional<SocketReply>(SocketReply{code, text, {}});
        });
    }
    // The messages shown on the root screen once their 0.5 s delay has passed.
    QStringList toastsAfterDelay()
    {
        // Setting the clock to its own present value holds it still, so that the jump of
        // kToastDelay + 0.1 passes the delay without a real wait. The texts are read before
        // resume() gives the running time back to the waits that follow.
        platform::Clock::setNow(platform::Clock::now());
        platform::Clock::advance(QXUserTableViewCell::kToastDelay + 0.1);
        QApplication::processEvents();
        const QStringList texts = shownMessages(root->view());
        platform::Clock::resume();
        return texts;
    }

    std::unique_ptr<LoopbackHttpServer> m_http;
    std::shared_ptr<platform::RecordingSocialShare> kit;
    // The routes taken, oldest first, as a name or "name:detail". Tests mostly compare the whole
    // list, so a route that fires twice or an unexpected one fails them too. It is cleared between
    // cases that share a screen.
    QStringList opened;
    QString bindingHint;
    std::function<void()> cardShare;
    std::function<void(const QString &)> platformChosen;
    // A copy of the last request to the text editor, with its confirmed callback, through which a
    // test plays the user finishing the text.
    TeamsRoutes::ApplyTextRequest applyRequest;
};

} // namespace

// Reaches the screen the way a user does, from the friends list through its bar button, and not
// through open().
TEST_F(AddFriendsTest, TheFriendsListsAddButtonOpensTheScreenWithItsMenuAndFooter)
{
    ProfileRoutes::install();
    ProfileRoutes::shared().openFriendsList(root);
    QApplication::processEvents();
    platform::ViewController *friends = navigation->topViewController();
    ASSERT_TRUE(friends && friends->navigationItem()->rightBarButtonItem()) << "the nav_add button";
    friends->navigationItem()->rightBarButtonItem()->trigger();
    QApplication::processEvents();
    auto *screen = dynamic_cast<AddFriendSearchViewController *>(navigation->topViewController());
    ASSERT_TRUE(screen);
    // TearDown() does not empty this route, so the test that uses it does.
    ProfileRoutes::shared().openFriendsList.install({});

    EXPECT_TRUE(screen->hidesBottomBarWhenPushed());
    EXPECT_EQ(screen->navigationItem()->titleView(), screen->naviBar());
    EXPECT_EQ(screen->naviBar()->placeholderText(), QStringLiteral("添加新朋友"));
    EXPECT_TRUE(screen->tap()) << "the search field is being edited from the start";
    platform::TableView *menu = screen->tableView();
    ASSERT_EQ(menu->numberOfRowsInSection(0), 2);
    EXPECT_EQ(menu->cellForRowAtIndexPath({0, 0})->textLabel()->text(), QStringLiteral("扫描二维码"));
    EXPECT_EQ(menu->cellForRowAtIndexPath({0, 1})->textLabel()->text(), QStringLiteral("通讯录好友"));
    EXPECT_EQ(screen->footerLabel()->text(), QStringLiteral("我的用户名：walker"));
    testing_support::renderToPng(*window, QStringLiteral("Profile/AddFriends/AddFriendSearchViewController"));

    // The selection handler is called directly, without a touch. The scan recorder sits in
    // ToolboxRoutes, so the second ProfileRoutes::install() above leaves it alone.
    screen->didSelectRowAtIndexPath(menu, {0, 0});
    EXPECT_EQ(opened, QStringList{QStringLiteral("scan")});
    EXPECT_FALSE(screen->tap()) << "the scanner takes the keyboard away";
}

// The screen is opened once and the account is changed under it for each case, so the row has to
// read the login and the verification at the moment of the tap and not when the screen is built.
TEST_F(AddFriendsTest, ThePhoneRowNeedsAVerifiedPhone)
{
    struct Case
    {
        bool loggedIn;
        quint8 verification;
        const char *phone;
        const char *expected;
        const char *why;
    };
    // Of the values tried, 2 together with a login opens the contacts. The last case keeps a
    // verified phone in the saved record but expects an empty prefill: without a login the stored
    // number must not show up.
    const Case cases[] = {
        {true, 2, "13800000000", "phoneFriends", "a verified phone lists the contacts"},
        {true, 1, "13800000000", "binding:13800000000", "an unverified phone is confirmed first, prefilled"},
        {true, 0, "", "binding:", "no phone at all"},
        {false, 2, "13800000000", "binding:", "nobody logged in has no verified phone"},
    };
    AddFriendSearchViewController *screen = open();
    ASSERT_TRUE(screen);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        opened.clear();
        setMe(QStringLiteral("walker"), c.verification, QString::fromLatin1(c.phone));
        // Has to follow setMe(), which sets the login to true.
        AccountManager::setHasLoggedIn(c.loggedIn);
        screen->didSelectRowAtIndexPath(screen->tableView(), {0, AddFriendSearchViewController::PhoneFriendsRow});
        EXPECT_EQ(opened, QStringList{QString::fromLatin1(c.expected)});
        // The row must not stay selected, or it would look pressed when the user comes back.
        EXPECT_FALSE(screen->tableView()->indexPathForSelectedRow());
    }
    // The recorder overwrites the hint on each binding, so this is the one from the last case.
    EXPECT_EQ(bindingHint, QStringLiteral("绑定手机号码后，可以找到您手机通讯录中使用维克萨途岚宝的朋友"));
}

TEST_F(AddFriendsTest, ATapWhileTypingPutsTheKeyboardAwayAndStillOpensTheRow)
{
    setMe(QStringLiteral("walker"), 2, QStringLiteral("13800000000"));
    AddFriendSearchViewController *screen = open();
    // The search field must be in editing before the tap, otherwise the test would pass without
    // the keyboard being involved.
    ASSERT_TRUE(screen && screen->tap());
    platform::TableView *menu = screen->tableView();
    const QRectF row = menu->rectForRowAtIndexPath({0, 1});
    // The row's rectangle is in content coordinates. Taking off the scroll offset gives the place
    // inside the table, and mapTo() the place in the window: a row centred at 150 in a table
    // scrolled by 40 is touched at 110.
    const QPoint inTable = (row.center() - menu->contentOffset()).toPoint();
    ui_testing::tap(window.get(), QPointF(menu->mapTo(window.get(), inTable)));
    QApplication::processEvents();
    // A single tap must do both things. If putting the keyboard away swallowed the touch, this
    // list would be empty.
    EXPECT_EQ(opened, QStringList{QStringLiteral("phoneFriends")});
    EXPECT_FALSE(screen->tap());
    EXPECT_FALSE(screen->naviBar()->hasFocus());
}

TEST_F(AddFriendsTest, TheFooterFollowsTheLoginAndTheCardIsSharedAsAPicture)
{
    // Logged in but without a user name: the footer then shows the same text as for nobody logged
    // in.
    setMe(QString(), 0, QString());
    AddFriendSearchViewController *screen = open();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->footerLabel()->text(), QStringLiteral("您尚未登录请先登录")) << "no user name";

    AccountManager::setHasLoggedIn(false);
    // The footer is checked right after the post without running the event loop, so the screen has
    // to refresh it inside the notification.
    platform::NotificationCenter::defaultCenter().post(kDidFinishLogBusinessHandleNote);
    EXPECT_EQ(screen->footerLabel()->text(), QStringLiteral("您尚未登录请先登录"));
    screen->qrCodeButton()->click();
    EXPECT_TRUE(opened.isEmpty()) << "no card without a user";

    setMe(QStringLiteral("trailfox"), 0, QString());
    platform::NotificationCenter::defaultCenter().post(kDidFinishLogBusinessHandleNote);
    EXPECT_EQ(screen->footerLabel()->text(), QStringLiteral("我的用户名：trailfox"));

    // From here the test walks the share step by step: the button opens the card, the card's
    // callback opens the popup, and the popup's callback hands the picture to the backend. Each
    // step stores the callback for the next one.
    screen->qrCodeButton()->click();
    ASSERT_EQ(opened, QStringList{QStringLiteral("card:1001")});
    ASSERT_TRUE(cardShare);
    cardShare();
    ASSERT_EQ(opened.last(), QStringLiteral("sharePopup:分享到"));
    ASSERT_TRUE(platformChosen);
    platformChosen(QString::fromLatin1(kUMShareToWechatSession));
    // The share may reach the backend after the callback has returned, so the test waits for it.
    ASSERT_TRUE(waitUntil([&] { return !kit->shares.isEmpty(); }));
    const platform::RecordingSocialShare::Shared &shared = kit->shares.first();
    EXPECT_EQ(shared.platform, UMSocialPlatformType_WechatSession);
    ASSERT_TRUE(shared.message.object);
    EXPECT_EQ(shared.message.object->kind, platform::SocialShareObject::Kind::Image);
    EXPECT_FALSE(shared.message.object->image.isNull()) << "the card's QR code";

    // The model is built directly here with a second platform, to check that the platform's name
    // is turned into the matching type. The image's pixels are not looked at.
    const UMShareModel model = AddFriendSearchLogic::cardShareModel(QString::fromLatin1(kUMShareToQQ), QImage(4, 4, QImage::Format_RGB32));
    EXPECT_EQ(model.platformType, UMSocialPlatformType_QQ);
    EXPECT_TRUE(model.url.endsWith(QStringLiteral("/t"))) << "the fixed link, not the card's text";
    EXPECT_EQ(model.title, QStringLiteral("我的维克萨途岚宝主页"));
    EXPECT_EQ(model.shareType, UMShareKind_Image);
}

TEST_F(AddFriendsTest, ASearchListsTheUsersFoundOverTheMenu)
{
    // Answers with users 501 to 503 whatever the query is; the query itself is checked on the
    // recorded request below.
    m_http->route("GET", QStringLiteral("/searchUser"), [](const HttpRequestRecord &) {
        QVariantList users;
        for (int i = 1; i <= 3; ++i)
            users.append(QVariantMap{{"userId", 500 + i}, {"nickname", QStringLiteral("山友%1").arg(i)},
                                     {"username", QStringLiteral("hiker%1").arg(i)}, {"icon", 0}, {"level", 2}});
        return HttpResponse::json(QVariantMap{{"errCode", 0}, {"users", users}});
    });
    AddFriendSearchViewController *screen = open();
    ASSERT_TRUE(screen);
    screen->naviBar()->setText(QStringLiteral("山友"));
    // Emitting the signal stands for the return key in the search field.
    emit screen->naviBar()->returnPressed();
    UserSearchView *results = screen->userSearchView();
    ASSERT_TRUE(results);
    ASSERT_TRUE(waitUntil([&] { return results->items().size() == 3; }));
    EXPECT_TRUE(results->isVisible());
    EXPECT_FALSE(screen->tap()) << "the keyboard went away";
    const QList<HttpRequestRecord> searches = m_http->requestsTo(QStringLiteral("/searchUser"));
    // One press of return must make one request; a search sent on text change as well would raise
    // the count.
    ASSERT_EQ(searches.size(), 1);
    EXPECT_EQ(searches[0].queryValue("key"), QStringLiteral("山友"));
    EXPECT_EQ(searches[0].queryValue("pageSize"), QStringLiteral("20"));
    QApplication::processEvents();
    testing_support::renderToPng(*window, QStringLiteral("Profile/AddFriends/AddFriendSearchViewController-results"));

    // Row 1 is the second user found, 500 + 2, hence "home:502".
    results->didSelectRowAtIndexPath(results->tableView(), {0, 1});
    EXPECT_EQ(opened, QStringList{QStringLiteral("home:502")});
}

TEST_F(AddFriendsTest, TheRowOffersTheButtonToStrangersOnly)
{
    // The store alone knows that 2002 is a friend. The case below passes a fresh record whose own
    // flag is not set, so the row has to ask the store.
    ASSERT_TRUE(ContactMananger::manager()->saveUserInfo(addFriendsUser(2002, QStringLiteral("Stored friend")), true));
    // The opposite situation: 2003 is not saved, and the flag on the record has to be enough.
    auto flagged = addFriendsUser(2003, QStringLiteral("Flagged"));
    flagged->isMyFriend = true;
    struct Case
    {
        KorvaIMBaseUserInfoPtr user;
        bool loggedIn;
        bool shown;
        const char *why;
    };
    const Case cases[] = {
        {addFriendsUser(2001, QStringLiteral("Stranger")), true, true, "a stranger"},
        {addFriendsUser(2001, QStringLiteral("Stranger")), false, false, "logged out"},
        {addFriendsUser(kAddFriendsMe, QStringLiteral("Me")), true, false, "oneself"},
        {addFriendsUser(2002, QStringLiteral("Stored friend")), true, false, "a friend in the store"},
        {flagged, true, false, "a record flagged as friend"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        AccountManager::setHasLoggedIn(c.loggedIn);
        QXUserTableViewCell *cell = rowFor(c.user);
        // isVisibleTo(cell) looks at the button's own state up to the cell, so the answer does not
        // depend on whether the window is showing.
        EXPECT_EQ(cell->relationShipButton()->isVisibleTo(cell), c.shown);
        delete cell;
    }
}

TEST_F(AddFriendsTest, TheRowShowsRemarkOrNameWithTheSignature)
{
    auto user = addFriendsUser(2001, QStringLiteral("Lin"));
    user->setSignature(QStringLiteral("去山里走走"));
    QXUserTableViewCell *cell = rowFor(user);
    EXPECT_TRUE(cell->userDescriptLabel()->text().contains(QStringLiteral("Lin")));
    EXPECT_TRUE(cell->userDescriptLabel()->text().contains(QStringLiteral("去山里走走")));
    // The remark is written into the very record the cell was given, so reloadData() must read it
    // again and put it in place of the nickname.
    user->remark = QStringLiteral("老林");
    cell->reloadData();
    EXPECT_TRUE(cell->userDescriptLabel()->text().contains(QStringLiteral("老林")));
    // The nickname is looked for between two tags, as the label's text carries markup.
    EXPECT_FALSE(cell->userDescriptLabel()->text().contains(QStringLiteral(">Lin<")));

    // A base record is read again from the store, which knows the signature.
    ASSERT_TRUE(ContactMananger::manager()->saveUserInfo(user, false));
    // The new record has the id and the nickname but no signature. The cell must swap it for the
    // stored one, which shows in the record's kind and in the signature coming back.
    auto base = std::make_shared<KorvaIMBaseUserInfo>();
    base->uid = 2001;
    base->nickName = QStringLiteral("Lin");
    cell->setUserInfo(base);
    EXPECT_EQ(cell->userInfo()->kind(), KorvaIMBaseUserInfo::Kind::User);
    EXPECT_TRUE(cell->userDescriptLabel()->text().contains(QStringLiteral("去山里走走")));
}

TEST_F(AddFriendsTest, AFriendRequestPerReplyCode)
{
    struct Case
    {
        qint32 code;
        const char *text;
        const char *toast;
        bool friends;
        const char *why;
    };
    // Codes 0, 705 and 719 must end in the same state: stored as friend, announced once, button
    // gone. 707 and 500 leave the user a stranger. The text is empty except for 500, so the other
    // messages have to come from the program itself.
    const Case cases[] = {
        {707, "", "已发送好友请求，请耐心等待", false, "waits for the other's consent"},
        {0, "", "添加好友成功", true, "friends at once"},
        {705, "", "添加好友成功", true, "friends already"},
        {719, "", "添加好友成功", true, "the other had asked too"},
        {500, "对方拒绝添加好友", "对方拒绝添加好友", false, "refused: the answer's text"},
    };
    ASSERT_TRUE(connectSession());
    qint64 uid = 3000;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        // Each case gets a user of its own, 3001 to 3005. After a code that makes friends the
        // store would hide the button for the same user in the next case.
        ++uid;
        answerApplications(c.code, QString::fromUtf8(c.text));
        // Without this the count of one packet below would include the applications of earlier
        // cases.
        server().clearPackets();
        QList<qint64> announced;
        // The observer writes into announced, which lives for one pass of the loop, so it is
        // removed at the end of that pass.
        const platform::ObserverToken token = platform::NotificationCenter::defaultCenter().observe<DidAddNewFriendNote>(
            [&](const DidAddNewFriendNote &note) { announced << note.friendInfo->uid; });
        QXUserTableViewCell *cell = rowFor(addFriendsUser(uid, QStringLiteral("Hiker")));
        ASSERT_TRUE(cell->relationShipButton()->isVisibleTo(cell));
        cell->relationShipButton()->click();
        ASSERT_TRUE(waitUntil([&] { return !ViewControllerProgress::isLoading(root); })) << "the indicator stops";
        const QList<SocketPacketRecord> sent = server().requestsFor(FriendBusinessHandler::kApplyCommand);
        ASSERT_EQ(sent.size(), 1);
        const AddFriendsApplication application = readApplication(sent[0].payload);
        EXPECT_EQ(application.uid, uid);
        EXPECT_EQ(application.flag, 1);
        EXPECT_EQ(application.text, QString()) << "no verification asked: sent at once, empty";
        const QStringList toasts = toastsAfterDelay();
        // Messages of earlier cases may still be on the root view, so the last one is compared and
        // not the whole list.
        EXPECT_EQ(toasts.isEmpty() ? QString() : toasts.last(), QString::fromUtf8(c.toast)) << "the newest message";
        EXPECT_EQ(ContactMananger::manager()->isUserOfIdMyFriend(uid), c.friends);
        EXPECT_EQ(announced, c.friends ? QList<qint64>{uid} : QList<qint64>{});
        EXPECT_EQ(cell->relationShipButton()->isVisibleTo(cell), !c.friends);
        platform::NotificationCenter::defaultCenter().removeObserver(token);
        delete cell;
    }
    EXPECT_FALSE(opened.contains(QStringLiteral("applyText")));
}

TEST_F(AddFriendsTest, AUserAskingForVerificationGetsTheTextFirst)
{
    ASSERT_TRUE(connectSession());
    answerApplications(707);
    QXUserTableViewCell *cell = rowFor(addFriendsUser(4001, QStringLiteral("Careful"), true));
    cell->relationShipButton()->click();
    // Checked without waiting: the editor opens within the click.
    ASSERT_EQ(opened, QStringList{QStringLiteral("applyText")});
    EXPECT_EQ(applyRequest.title, QStringLiteral("好友验证信息"));
    EXPECT_EQ(applyRequest.tips, QStringLiteral("你需要发送验证申请，等待对方通过"));
    // The suggested text is made from the nickname of the logged-in user, "Walker", as setMe()
    // saved it.
    EXPECT_EQ(applyRequest.preText, QStringLiteral("我是Walker"));
    EXPECT_TRUE(server().requestsFor(FriendBusinessHandler::kApplyCommand).isEmpty()) << "nothing before the text";

    ASSERT_TRUE(applyRequest.confirmed);
    // Plays the user confirming an edited text. This callback is what sends the application, and
    // the packet must carry the edited text, not the suggestion.
    applyRequest.confirmed(QStringLiteral("我是Walker，一起爬山"));
    ASSERT_TRUE(waitUntil([&] { return !server().requestsFor(FriendBusinessHandler::kApplyCommand).isEmpty(); }));
    EXPECT_EQ(readApplication(server().requestsFor(FriendBusinessHandler::kApplyCommand)[0].payload).text,
              QStringLiteral("我是Walker，一起爬山"));

    // A record that tells nothing of verification is asked for a text too.
    opened.clear();
    // User 4002 is not in the store, so the record stays a base record without a verification
    // setting. addNewFriend() is called directly, past the button.
    auto base = std::make_shared<KorvaIMBaseUserInfo>();
    base->uid = 4002;
    cell->setUserInfo(base);
    cell->addNewFriend(cell->userInfo());
    EXPECT_EQ(opened, QStringList{QStringLiteral("applyText")});
}

// An id of 0 has to be stopped at each of three entries: the row's addNewFriend() and addFriend(),
// and the handler below them.
TEST_F(AddFriendsTest, NoApplicationEverGoesToUserZero)
{
    ASSERT_TRUE(connectSession());
    answerApplications(0);
    auto nobody = addFriendsUser(0, QStringLiteral("Nobody"));
    QXUserTableViewCell *cell = rowFor(nobody);
    cell->addNewFriend(nobody);
    cell->addFriend(nobody, QStringLiteral("hi"));
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_FALSE(ViewControllerProgress::isLoading(root));

    // Stays empty if the callback is not run, which keeps that apart from a callback with some
    // other code. There is no wait, so the refusal has to arrive before the call returns.
    std::optional<qint32> refused;
    FriendBusinessHandler::addFrinedapplyConfirmApplyMsg(QStringLiteral("hi"), nobody,
                                                         [&](qint32 code, const QString &, const QByteArray &) { refused = code; });
    EXPECT_EQ(refused, FriendBusinessHandler::kApplyNoUserCode);
    // A request to a real user afterwards is the first the server sees.
    cell->addFriend(addFriendsUser(5001, QStringLiteral("Real")), QString());
    // That nothing was sent cannot be waited for. The real request serves as a marker: a packet
    // for user 0 would have gone out earlier on the same connection and made the count 2.
    ASSERT_TRUE(waitUntil([&] { return !server().requestsFor(FriendBusinessHandler::kApplyCommand).isEmpty(); }));
    const QList<SocketPacketRecord> sent = server().requestsFor(FriendBusinessHandler::kApplyCommand);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(readApplication(sent[0].payload).uid, 5001);
}

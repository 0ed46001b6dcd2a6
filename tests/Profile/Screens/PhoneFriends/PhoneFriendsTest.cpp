/*
 * Tests a screen that lists the phone's contacts and, after asking the server which numbers have
 * an account, offers to add or invite them. The plain tests call the contact logic directly; the
 * fixture tests open the screen through its route and surround it with a fake address book, a fake
 * message composer, a loopback HTTP server and, for friend requests, a loopback socket server. The
 * fixture tests fill the address book and the server's registered users before calling open(),
 * because the screen reads and checks the numbers while it opens. They then judge the result by
 * rows, short messages and recorded requests. Routes, backends and the animation switch are shared
 * beyond one test, so the teardown resets them.
 */
#include "Controls/Overlays/ShownMessages.h"
#include "Account/Services/LoggedInTestFixture.h"
#include "Platform/UI/UiTestSupport.h"

#include "Base/Lifecycle/LifecycleNames.h"
#include "Controls/Buttons/KRButton.h"
#include "Controls/Extensions/ViewGeometry.h"
#include "Controls/Overlays/ProgressHUD.h"
#include "Account/Services/AccountManager.h"
#include "Core/Network/ServerEnvironment.h"
#include "Messaging/Services/Socket/KorvaneIMPackageData.h"
#include "Messaging/Services/Socket/KorvaneIMSocketHandle.h"
#include "Messaging/Services/Store/ContactMananger.h"
#include "Messaging/Services/Users/FriendBusinessHandler.h"
#include "Platform/Device/AddressBook.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/MessageComposer.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/ViewUtilities.h"
#include "Profile/Screens/PhoneFriends/PhoneFriendCell.h"
#include "Profile/Logic/PhoneFriends/PhoneFriendLogic.h"
#include "Profile/Screens/PhoneFriends/PhoneFriendViewController.h"
#include "Profile/ProfileRoutes.h"
#include "Teams/TeamsRoutes.h"
#include "support/CategoryLog.h"
#include "support/LoopbackSocketServer.h"
#include "support/TestUtilities.h"

#include <QApplication>
#include <QLabel>
#include <QSet>
#include <QUrlQuery>

#include <atomic>
#include <thread>

using platform::AddressBookPerson;
using platform::PermissionStatus;
using testing_support::HttpRequestRecord;
using testing_support::HttpResponse;
using testing_support::renderToPng;
using testing_support::SocketPacketRecord;
using testing_support::SocketReply;
using testing_support::waitUntil;
using RowState = PhoneFriendLogic::RowState;

namespace {

AddressBookPerson phoneFriendsPerson(const QString &family, const QString &given, const QStringList &phones)
{
    AddressBookPerson person;
    person.familyName = family;
    person.givenName = given;
    person.phoneNumbers = phones;
    return person;
}

// Builds a user in the dictionary form that serves both as an entry of the loopback server's
// answer and as input to KorvaIMBaseUserInfo::initWithDictionary, so the logic tests and the
// screen tests work on the same keys.
QVariantMap phoneFriendsUser(qint64 uid, const QString &userName, const QString &nickName = {})
{
    return {{QStringLiteral("userId"), uid}, {QStringLiteral("userName"), userName}, {QStringLiteral("nickName"), nickName}};
}

// The phone's address book of a test: its status, the answer the user gives when asked (from
// another thread, as a phone may), and how often it was asked and read.
class PhoneFriendsAddressBook : public platform::AddressBook::Backend
{
public:
    PermissionStatus authorizationStatus() override { return status; }
    void requestAccess(platform::ViewController *, platform::AddressBook::AccessCompletion completion) override
    {
        ++requests;
        // The new status is stored before the completion runs and stays for later openings: after
        // one refusal the next screen finds Denied, which is how a test can tell that the user
        // isn't asked twice.
        status = grantOnRequest ? PermissionStatus::Authorized : PermissionStatus::Denied;
        // The completion runs on another thread, and join() keeps the caller blocked until it has
        // returned. A completion that waited for the calling thread would therefore hang the test;
        // it has to hand its work over and return.
        std::thread([completion, granted = grantOnRequest] { completion(granted); }).join();
    }
    QList<AddressBookPerson> readPeople() override
    {
        ++reads;
        return people;
    }

    // The status and both counters are atomic, so the test can read them whichever thread the
    // screen's calls come from. The list of people is a plain list; the tests here change it only
    // before opening a screen.
    std::atomic<PermissionStatus> status{PermissionStatus::NotDetermined};
    bool grantOnRequest = true;
    std::atomic<int> requests{0};
    std::atomic<int> reads{0};
    QList<AddressBookPerson> people;
};

// A message composer that keeps what it was handed and answers as told.
class PhoneFriendsComposer : public platform::MessageComposer::Backend
{
public:
    bool canSendText() override { return available; }
    // Records the recipients and the text first and then calls the completion before returning, so
    // the chosen result must be set before the tap that leads here. The recorded lists grow over a
    // test, which makes their sizes a count of compose calls.
    void compose(const QStringList &to, const QString &body, platform::ViewController *,
                 platform::MessageComposer::Completion completion) override
    {
        recipients.append(to);
        bodies.append(body);
        completion(result);
    }

    bool available = true;
    platform::MessageComposer::Result result = platform::MessageComposer::Result::Sent;
    QList<QStringList> recipients;
    QStringList bodies;
};

// The logged-in user 42 ("walker", session "0a0b") with a contacts store of its own, the
// loopback server as the API (its "phonesCheck" knows the numbers of `registered`), a fixture
// address book and message composer, and a phone-sized window whose stack opens the screen
// through its route.
class PhoneFriendsTest : public LoggedInTest, protected ui_testing::ScreenStack
{
protected:
    void SetUp() override
    {
        // The base fixture goes first because the server used further down belongs to it. The fake
        // backends and the routes follow, and the window comes last, so no screen can appear
        // before its surroundings are in place.
        LoggedInTest::SetUp();
        // open() looks for the screen after a single round of events, and close() pops in the same
        // way, so neither leaves time for a transition to play out.
        platform::Animation::setEnabled(false);

        book = std::make_shared<PhoneFriendsAddressBook>();
        platform::AddressBook::setBackend(book);
        composer = std::make_shared<PhoneFriendsComposer>();
        platform::MessageComposer::setBackend(composer);
        // The recording handlers are installed after this call, so they are the ones in place when
        // the screen opens a home or the text editor.
        ProfileRoutes::install();
        ProfileRoutes::shared().openUserHome.install([this](platform::ViewController *, qint64 uid) { homes.append(uid); });
        // A missing user is recorded as 0 instead of being skipped, so it would spoil the
        // comparison with the expected ids rather than pass unnoticed.
        ProfileRoutes::shared().openUserHomeWithUser.install([this](platform::ViewController *, const KorvaIMBaseUserInfoPtr &user) { homes.append(user ? user->uid : 0); });
        // Keeps the request without showing an editor. A test then plays the user's part by
        // calling the request's confirmed callback itself.
        TeamsRoutes::shared().openApplyTextEditor.install(
            [this](platform::ViewController *, const TeamsRoutes::ApplyTextRequest &request) { editors.append(request); });
        // The handler reads the fixture's fields when a request arrives, so a test can change the
        // answer between two openings. For "13800000001,13800000003" with only the first number
        // registered, the answer holds one user, keyed by that number.
        server().route("POST", QStringLiteral("/phonesCheck"), [this](const HttpRequestRecord &request) {
            if (phoneCheckStatus != 200)
                return HttpResponse::text("down", "text/plain", phoneCheckStatus);
            QVariantMap users;
            for (const QString &phone : request.bodyValue(QStringLiteral("phones")).value_or(QString()).split(QLatin1Char(','))) {
                if (registered.contains(phone))
                    users.insert(phone, registered.value(phone));
            }
            // The users are sent along even when the code reports an error. A test with a nonzero
            // code therefore also shows whether the screen ignores users that come with a failure.
            return HttpResponse::json(QVariantMap{{QStringLiteral("errCode"), phoneCheckCode},
                                                  {QStringLiteral("errMsg"), phoneCheckMessage},
                                                  {QStringLiteral("users"), users}});
        });
        showScreenStack();
    }
    void TearDown() override
    {
        // The screens go first, while the routes and backends they may still call are in place.
        closeScreenStack();
        // The recorders capture this fixture, while the shared route objects outlive it. An empty
        // handler replaces them so that no later call reaches a destroyed test.
        ProfileRoutes::shared().openUserHome.install({});
        ProfileRoutes::shared().openUserHomeWithUser.install({});
        TeamsRoutes::shared().openApplyTextEditor.install({});
        ProfileRoutes::shared().openPhoneFriends.install({});
        platform::AddressBook::setBackend(nullptr);
        platform::MessageComposer::setBackend(nullptr);
        // Only a test that called connectSocket() has a server here; the others have no connection
        // of their own to close.
        if (socketServer)
            KorvaneIMSocketHandle::defaultHandler().closeSocket();
        platform::Animation::setEnabled(true);
        LoggedInTest::TearDown();
        // Destroyed after the client has closed its socket and the base teardown has run, so the
        // peer doesn't vanish under an open connection.
        socketServer.reset();
    }

    // Starts a socket server, points the client's settings at it and waits for the connection.
    // Host and port must be stored before socketConnect(), and the port is read after listen().
    // The returned reference stays valid until TearDown() resets the server.
    testing_support::LoopbackSocketServer &connectSocket()
    {
        socketServer = std::make_unique<testing_support::LoopbackSocketServer>();
        EXPECT_TRUE(socketServer->listen());
        auto &defaults = platform::UserDefaults::standardUserDefaults();
        defaults.setObject(QStringLiteral("127.0.0.1"), kSocketServerSetting);
        defaults.setObject(QString::number(socketServer->port()), kSocketPortSetting);
        AccountManager::installMessagingSession();
        // Holds -1 while the answer is pending, then 0 for failed or 1 for opened. The callback
        // shares ownership, so an answer that arrives after the wait has given up still writes to
        // live memory.
        auto outcome = std::make_shared<std::atomic<int>>(-1);
        KorvaneIMSocketHandle::defaultHandler().socketConnect([outcome](bool opened) { *outcome = opened ? 1 : 0; });
        EXPECT_TRUE(waitUntil([&] { return *outcome >= 0; }));
        EXPECT_EQ(int(*outcome), 1);
        return *socketServer;
    }

    // Opens the screen and waits until the book was read and every phone check answered.
    PhoneFriendViewController *open()
    {
        ProfileRoutes::shared().openPhoneFriends(root);
        QApplication::processEvents();
        auto *screen = dynamic_cast<PhoneFriendViewController *>(navigation->topViewController());
        if (!screen)
            return nullptr;
        // Opening can end in two ways: the book was read, or a message explains why it wasn't,
        // since hasReadAddressBook() stays false after a refusal. Checking and grouping must be
        // over as well, because the rows depend on both. A timeout marks the test as failed but
        // still returns the screen.
        EXPECT_TRUE(waitUntil([&] {
            return (screen->hasReadAddressBook() || !shownMessages(screen).isEmpty()) && !screen->logic().isChecking()
                   && !screen->hasPendingGrouping();
        }));
        // One more round of events lets updates queued by the last answer reach the table before
        // the test looks at it.
        QApplication::processEvents();
        return screen;
    }
    void close()
    {
        navigation->popToRootViewController(false);
        QApplication::processEvents();
    }

    // The texts of the short messages over the screen.
    static QStringList shownMessages(PhoneFriendViewController *screen)
    {
        return testing_support::shownMessages(screen->view());
    }
    // Finds the row by the contact's name, scrolls it into view and returns its cell, or null when
    // no row has that name. The scroll and the round of events come first because a table need not
    // hold a cell for a row out of sight. Names should differ within a test, as the first match
    // wins. Fetch the cell again after further events instead of keeping the pointer.
    static PhoneFriendCell *cellOf(PhoneFriendViewController *screen, const QString &name)
    {
        platform::TableView *table = screen->tableView();
        for (int section = 0; section < table->numberOfSections(); ++section) {
            for (int row = 0; row < table->numberOfRowsInSection(section); ++row) {
                const PhoneFriendUserInfoPtr contact = screen->contactAtIndexPath(table, {section, row});
                if (contact && contact->phoneName == name) {
                    table->scrollToRowAtIndexPath({section, row}, platform::TableView::ScrollPosition::Middle, false);
                    QApplication::processEvents();
                    return dynamic_cast<PhoneFriendCell *>(table->cellForRowAtIndexPath({section, row}));
                }
            }
        }
        return nullptr;
    }
    // Searches the screen's whole list rather than its table, so it also works while a search is
    // on and needs no scrolling.
    static PhoneFriendUserInfoPtr contactNamed(PhoneFriendViewController *screen, const QString &name)
    {
        for (const PhoneFriendUserInfoPtr &contact : screen->dataArray()) {
            if (contact->phoneName == name)
                return contact;
        }
        return nullptr;
    }

    std::shared_ptr<PhoneFriendsAddressBook> book;
    std::shared_ptr<PhoneFriendsComposer> composer;
    QHash<QString, QVariantMap> registered;
    // The defaults describe a successful check: HTTP status 200 with code 0. A status other than
    // 200 makes the server answer plain text, so the code and message below then play no part.
    int phoneCheckStatus = 200;
    int phoneCheckCode = 0;
    QString phoneCheckMessage;
    QList<qint64> homes;
    QList<TeamsRoutes::ApplyTextRequest> editors;
    // Null unless the test called connectSocket(); TearDown() uses this to decide whether there is
    // a connection to close.
    std::unique_ptr<testing_support::LoopbackSocketServer> socketServer;
};

} // namespace

TEST(PhoneFriendLogicTest, NumbersAreNormalisedAndTheFirstUsableOneIsListed)
{
    struct Case { QStringList phones; QString want; const char *why; };
    // An empty result means that no number in the list was usable. Both accepted shapes have
    // eleven digits once cleaned: "+86 138-0013-8000" becomes 13800138000, and "010-62345678"
    // becomes 01062345678.
    const Case cases[] = {
        {{QStringLiteral("+86 138-0013-8000")}, QStringLiteral("13800138000"), "country code, spaces and hyphens go"},
        {{QStringLiteral("010-62345678")}, QStringLiteral("01062345678"), "a landline with its area code counts too"},
        {{QStringLiteral("(010)62345678")}, QString(), "brackets stay and make the number unusable"},
        {{QStringLiteral("+1 415 555 0100")}, QString(), "another country keeps its plus sign"},
        {{QStringLiteral("12345678")}, QString(), "eight digits are too few"},
        {{QStringLiteral("110"), QStringLiteral("139 0000 1111")}, QStringLiteral("13900001111"), "the second number when the first is unusable"},
        {{QStringLiteral("139 0000 1111"), QStringLiteral("13800138000")}, QStringLiteral("13900001111"), "the first usable one wins"},
        {{QString::fromUtf8("１３８００１３８０００")}, QString(), "full-width digits are no ASCII digits"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PhoneFriendLogic::firstUsablePhoneNumber(c.phones), c.want) << c.why;

    // The spaces inside both names show that they are removed, and the middle name and nickname
    // set below show that they are left out. The person starts with an unusable number, so the
    // same person is first rejected and then accepted once a second number is added.
    AddressBookPerson person = phoneFriendsPerson(QStringLiteral("Mac Donald"), QStringLiteral("Ann Marie"), {QStringLiteral("110")});
    person.middleName = QStringLiteral("X");
    person.nickname = QStringLiteral("Nan");
    EXPECT_FALSE(PhoneFriendLogic::contactFromPerson(person)) << "no usable number: not listed";
    person.phoneNumbers.append(QStringLiteral("13800138000"));
    const PhoneFriendUserInfoPtr contact = PhoneFriendLogic::contactFromPerson(person);
    ASSERT_TRUE(contact);
    EXPECT_EQ(contact->phoneName, QStringLiteral("MacDonaldAnnMarie")) << "family then given name, no spaces, nothing else";
    EXPECT_EQ(contact->phoneNum, QStringLiteral("13800138000"));
}

TEST(PhoneFriendLogicTest, BatchesHoldEveryDistinctNumberOnceInListOrder)
{
    QList<PhoneFriendUserInfoPtr> contacts;
    for (int i = 0; i < 250; ++i) {
        auto contact = std::make_shared<PhoneFriendUserInfo>();
        // The remainder makes contacts 230 to 249 repeat the numbers of contacts 0 to 19, so 250
        // contacts carry 230 distinct numbers and fill batches of 100, 100 and 30. Padding to four
        // digits gives eleven in total: i = 7 becomes 13800000007.
        contact->phoneNum = QStringLiteral("1380000%1").arg(i % 230, 4, 10, QLatin1Char('0'));
        contacts.append(contact);
    }
    const QList<QStringList> batches = PhoneFriendLogic::phoneBatches(contacts, 100);
    ASSERT_EQ(batches.size(), 3);
    EXPECT_EQ(batches.at(0).size(), 100);
    EXPECT_EQ(batches.at(2).size(), 30) << "230 distinct numbers";
    EXPECT_EQ(batches.at(0).first(), QStringLiteral("13800000000"));
    EXPECT_EQ(batches.at(2).last(), QStringLiteral("13800000229"));
    EXPECT_TRUE(PhoneFriendLogic::phoneBatches({}, 100).isEmpty());

    // Two contacts of one number both get its user.
    QHash<QString, KorvaIMBaseUserInfoPtr> users;
    users.insert(QStringLiteral("13800000001"), KorvaIMBaseUserInfo::initWithDictionary(phoneFriendsUser(7, QStringLiteral("seven"))));
    // Contacts 1 and 231 share the number 13800000001, since 231 % 230 is 1. The result counts
    // contacts, not users, hence 2 for a single user. The predicate decides between Added and Add;
    // contact 2 has no user and stays at Invite.
    EXPECT_EQ(PhoneFriendLogic::applyUsers(contacts, users, [](qint64 uid) { return uid == 7; }), 2);
    EXPECT_EQ(PhoneFriendLogic::rowState(*contacts.at(1)), RowState::Added);
    EXPECT_EQ(PhoneFriendLogic::rowState(*contacts.at(231)), RowState::Added);
    EXPECT_EQ(PhoneFriendLogic::rowState(*contacts.at(2)), RowState::Invite);
}

TEST(PhoneFriendLogicTest, ARepliesCodeSaysWhatIsShown)
{
    // The text column is what the server sent. Code 707 ignores it for a fixed sentence, while 705
    // and 706 pass it on. With 719 it is empty here and the success text steps in; the friend
    // request test below sends a text with 719 and expects that one to be shown.
    struct Case { qint32 code; QString text; QString want; const char *why; };
    const Case cases[] = {
        {0, QString(), QString::fromUtf8("添加好友成功"), "friends at once"},
        {705, QString::fromUtf8("你们已经是好友"), QString::fromUtf8("你们已经是好友"), "friends already: the server's text"},
        {719, QString(), QString::fromUtf8("添加好友成功"), "the other side had asked: friends"},
        {707, QString::fromUtf8("等待"), QString::fromUtf8("已发送好友请求，请耐心等待"), "waiting for consent"},
        {706, QString::fromUtf8("对方拒绝添加好友"), QString::fromUtf8("对方拒绝添加好友"), "a refusal shows its text"},
        {-10000, QString(), QString::fromUtf8("添加好友失败"), "a failure never reads as success"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PhoneFriendLogic::requestAnswer(c.code, c.text), c.want) << c.why;
}

// The screen is opened four times while the permission changes, and the counters run on: after the
// four openings the user was asked 1, 1, 1 and 2 times, and the book was read 0, 0, 1 and 2 times.
TEST_F(PhoneFriendsTest, ContactsRefusedThenGranted)
{
    book->people = {phoneFriendsPerson(QString::fromUtf8("张"), QString::fromUtf8("三"), {QStringLiteral("13800138000")})};
    const QString denied = QString::fromUtf8("请到设置>隐私>通讯录打开本应用的权限设置");

    // Asked, refused: nothing is read, nothing is sent.
    book->grantOnRequest = false;
    PhoneFriendViewController *screen = open();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->title(), QString::fromUtf8("通讯录好友"));
    EXPECT_TRUE(screen->hidesBottomBarWhenPushed());
    ASSERT_TRUE(waitUntil([&] { return shownMessages(screen).contains(denied); }));
    EXPECT_EQ(int(book->requests), 1);
    EXPECT_EQ(int(book->reads), 0) << "nothing is read after a refusal";
    EXPECT_TRUE(screen->dataArray().isEmpty());
    EXPECT_FALSE(screen->hasReadAddressBook());
    renderToPng(*window, QStringLiteral("Profile/PhoneFriends/PhoneFriendViewController-denied"));
    close();

    // Refused before: not asked again, still nothing read.
    screen = open();
    ASSERT_TRUE(waitUntil([&] { return shownMessages(screen).contains(denied); }));
    EXPECT_EQ(int(book->requests), 1);
    EXPECT_EQ(int(book->reads), 0);
    close();
    // The server's record covers both openings so far, so this one check rules out a request from
    // either of them.
    EXPECT_TRUE(server().requestsTo(QStringLiteral("/phonesCheck")).isEmpty()) << "no number leaves without consent";

    // Allowed in the settings: read once, checked once.
    book->status = PermissionStatus::Authorized;
    screen = open();
    ASSERT_TRUE(screen->hasReadAddressBook());
    EXPECT_EQ(int(book->reads), 1);
    ASSERT_EQ(screen->dataArray().size(), 1);
    EXPECT_EQ(server().requestsTo(QStringLiteral("/phonesCheck")).size(), 1);
    close();

    // Not yet decided and granted at the question: read at once.
    book->status = PermissionStatus::NotDetermined;
    book->grantOnRequest = true;
    screen = open();
    EXPECT_EQ(int(book->requests), 2);
    EXPECT_EQ(int(book->reads), 2);
    EXPECT_EQ(screen->dataArray().size(), 1);
    EXPECT_FALSE(shownMessages(screen).contains(denied));
}

TEST_F(PhoneFriendsTest, AnEmptyBookSaysSoAndSendsNothing)
{
    book->status = PermissionStatus::Authorized;
    // The book isn't empty, but neither person can be listed: one has a number that cleaning
    // leaves unusable, the other has none. The message therefore depends on the contacts that
    // remain, and with no numbers there is no batch to send.
    book->people = {phoneFriendsPerson(QStringLiteral("Fixed"), QStringLiteral("Line"), {QStringLiteral("(010)62345678")}),
                    phoneFriendsPerson(QStringLiteral("No"), QStringLiteral("Number"), {})};
    PhoneFriendViewController *screen = open();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(waitUntil([&] { return shownMessages(screen).contains(QString::fromUtf8("手机联系人为空")); }));
    EXPECT_TRUE(screen->dataArray().isEmpty());
    EXPECT_TRUE(server().requestsTo(QStringLiteral("/phonesCheck")).isEmpty());
}

TEST_F(PhoneFriendsTest, TwoHundredNumbersGoInPostBatchesAndAreNeverLogged)
{
    book->status = PermissionStatus::Authorized;
    // Two hundred numbers fill exactly two batches, which the size check on each request relies
    // on; change this count together with kBatchSize. For i = 7 the number is 13900000007, stored
    // in the book as "+86 139-00000007".
    for (int i = 0; i < 200; ++i) {
        const QString number = QStringLiteral("1390000%1").arg(i, 4, 10, QLatin1Char('0'));
        // Stored as people store them: with the country code, spaces and hyphens.
        book->people.append(phoneFriendsPerson(QStringLiteral("P%1").arg(i), QString(),
                                               {QStringLiteral("+86 %1-%2").arg(number.left(3), number.mid(3))}));
        // Registers i = 0, 50, 100 and 150, two in each batch, with ids 5000 to 5150. A screen
        // that applied just one batch's answer would end up with two users instead of four.
        if (i % 50 == 0)
            registered.insert(number, phoneFriendsUser(5000 + i, QStringLiteral("u%1").arg(i)));
    }
    // Created before the screen opens, so that it is listening when the checks are sent.
    testing_support::CategoryLog log("pendari.network");
    PhoneFriendViewController *screen = open();
    ASSERT_TRUE(screen);
    ASSERT_EQ(screen->dataArray().size(), 200);

    const QList<HttpRequestRecord> checks = server().requestsTo(QStringLiteral("/phonesCheck"));
    ASSERT_EQ(checks.size(), 2) << "batches of " << PhoneFriendLogic::kBatchSize;
    QStringList sent;
    for (const HttpRequestRecord &check : checks) {
        EXPECT_EQ(check.method, QByteArray("POST"));
        EXPECT_TRUE(check.isFormBody());
        EXPECT_TRUE(check.rawQuery.isEmpty()) << "no number and no session in the URL: " << check.rawQuery.toStdString();
        EXPECT_EQ(check.header("authCode"), QByteArray("0a0b"));
        const QStringList batch = check.bodyValue(QStringLiteral("phones")).value_or(QString()).split(QLatin1Char(','));
        EXPECT_EQ(batch.size(), PhoneFriendLogic::kBatchSize);
        // The batches are joined in the order the server recorded them, so the checks on the first
        // and last number also require the batches to arrive in list order.
        sent += batch;
    }
    ASSERT_EQ(sent.size(), 200);
    EXPECT_EQ(sent.first(), QStringLiteral("13900000000"));
    EXPECT_EQ(sent.last(), QStringLiteral("13900000199")) << "every number once, in book order";
    // The 200 cleaned numbers share the prefix 1390000, so one search per line finds any of them,
    // even if it was cut short after the prefix.
    for (const QString &line : log.lines())
        EXPECT_FALSE(line.contains(QStringLiteral("1390000"))) << "a number in the log: " << line.toStdString();

    int users = 0;
    for (const PhoneFriendUserInfoPtr &contact : screen->dataArray()) {
        if (contact->isUser()) {
            ++users;
            // The fixture has stored no friends in this test, so a registered contact can be added
            // but isn't marked as added.
            EXPECT_EQ(PhoneFriendLogic::rowState(*contact), RowState::Add);
        }
    }
    EXPECT_EQ(users, 4) << "the users of both batches";
    EXPECT_EQ(contactNamed(screen, QStringLiteral("P150"))->baseUserInfo->uid, 5150) << "the second batch's answer applied";
}

TEST_F(PhoneFriendsTest, AFailedCheckSaysWhyAndEveryRowInvites)
{
    book->status = PermissionStatus::Authorized;
    book->people = {phoneFriendsPerson(QStringLiteral("Li"), QStringLiteral("Lei"), {QStringLiteral("13800138000")})};
    // The number belongs to a real user, so an Invite row proves that a failed check leaves the
    // contact without one. In the first case the server even sends this user along with code
    // 20001.
    registered.insert(QStringLiteral("13800138000"), phoneFriendsUser(77, QStringLiteral("lilei")));
    struct Case { int status; int code; QString message; QString want; };
    const Case cases[] = {
        {200, 20001, QString::fromUtf8("查询太频繁"), QString::fromUtf8("查询太频繁")},
        {500, 0, QString(), QString::fromUtf8("网络连接失败，请检查网络")},
    };
    for (const Case &c : cases) {
        // Set before open(), because the check is sent while the screen opens. Each round opens
        // the screen anew, so a message from the first can't satisfy the second.
        phoneCheckStatus = c.status;
        phoneCheckCode = c.code;
        phoneCheckMessage = c.message;
        PhoneFriendViewController *screen = open();
        ASSERT_TRUE(screen);
        ASSERT_TRUE(waitUntil([&] { return shownMessages(screen).contains(c.want); })) << c.want.toStdString();
        ASSERT_EQ(screen->dataArray().size(), 1);
        EXPECT_EQ(PhoneFriendLogic::rowState(*screen->dataArray().first()), RowState::Invite);
        close();
    }
}

TEST_F(PhoneFriendsTest, RowsShowEachStateAndOnlyUsersOpenAHome)
{
    book->status = PermissionStatus::Authorized;
    book->people = {
        phoneFriendsPerson(QString::fromUtf8("王"), QString::fromUtf8("小明"), {QStringLiteral("13800000001")}),
        phoneFriendsPerson(QString::fromUtf8("李"), QString::fromUtf8("雷"), {QStringLiteral("+86 138 0000 0002")}),
        phoneFriendsPerson(QString::fromUtf8("韩"), QString::fromUtf8("梅梅"), {QStringLiteral("138-0000-0003")}),
        phoneFriendsPerson(QStringLiteral("Anna"), QString(), {QStringLiteral("13800000004")}),
        phoneFriendsPerson(QString::fromUtf8("赵"), QString::fromUtf8("云"), {QStringLiteral("13800000005")}),
    };
    registered.insert(QStringLiteral("13800000001"), phoneFriendsUser(101, QStringLiteral("xiaoming"), QString::fromUtf8("小明同学")));
    registered.insert(QStringLiteral("13800000002"), phoneFriendsUser(102, QStringLiteral("lilei")));
    registered.insert(QStringLiteral("13800000004"), phoneFriendsUser(104, QStringLiteral("anna")));
    // User 101 is saved as a contact before the screen opens, because the rows take their state
    // from the store when the list is made. This is what separates 王小明 (Added) from 李雷 (Add), who
    // is registered but not stored.
    auto stored = std::make_shared<KorvaIMBaseUserInfo>();
    stored->uid = 101;
    stored->userName = QStringLiteral("xiaoming");
    ASSERT_TRUE(ContactMananger::manager()->saveUserInfo(stored, true));

    PhoneFriendViewController *screen = open();
    ASSERT_TRUE(screen);
    // The book's order is 王, 李, 韩, Anna, 赵, so the letters are sorted by the screen. Chinese names
    // go under the first letter of their pinyin, and letters without a contact are left out.
    EXPECT_EQ(screen->letterIndexArr(), (QStringList{"A", "H", "L", "W", "Z"}));
    // The detail line shows the user name even where a nickname exists: 王小明 has one and still
    // reads xiaoming. A contact without an account has an empty detail line.
    struct Case { QString name; RowState state; QString title; bool enabled; double border; QString detail; };
    const Case cases[] = {
        {QString::fromUtf8("王小明"), RowState::Added, QString::fromUtf8("已添加"), false, 0, QString::fromUtf8("用户名：xiaoming")},
        {QString::fromUtf8("李雷"), RowState::Add, QString::fromUtf8("添加"), true, 0, QString::fromUtf8("用户名：lilei")},
        {QString::fromUtf8("韩梅梅"), RowState::Invite, QString::fromUtf8("邀请"), true, 1, QString()},
    };
    for (const Case &c : cases) {
        PhoneFriendCell *cell = cellOf(screen, c.name);
        ASSERT_TRUE(cell) << c.name.toStdString();
        EXPECT_EQ(cell->rowState(), c.state) << c.name.toStdString();
        EXPECT_EQ(cell->inviteButton()->currentTitle(), c.title) << c.name.toStdString();
        EXPECT_EQ(cell->inviteButton()->isEnabled(), c.enabled) << c.name.toStdString();
        EXPECT_EQ(ViewDrawing::borderWidth(cell->inviteButton()), c.border) << c.name.toStdString();
        EXPECT_EQ(cell->nameLabel()->text(), c.name);
        EXPECT_EQ(cell->userNameLabel()->text(), c.detail) << c.name.toStdString();
        EXPECT_EQ(cell->inviteButton()->size(), QSize(40, 30));
    }
    renderToPng(*window, QStringLiteral("Profile/PhoneFriends/PhoneFriendViewController"));

    // The disabled "已添加" reacts to nothing.
    PhoneFriendCell *friendCell = cellOf(screen, QString::fromUtf8("王小明"));
    friendCell->inviteButton()->click();
    QApplication::processEvents();
    EXPECT_TRUE(editors.isEmpty());
    EXPECT_TRUE(composer->bodies.isEmpty());

    // Only a user's row opens a home.
    platform::TableView *table = screen->tableView();
    // Selects all five rows through the table callback. The two contacts without an account must
    // open nothing, and the ids are compared as a set because the rows come in section order, not
    // in the order of the book.
    for (int section = 0; section < table->numberOfSections(); ++section) {
        for (int row = 0; row < table->numberOfRowsInSection(section); ++row)
            screen->didSelectRowAtIndexPath(table, {section, row});
    }
    EXPECT_EQ(QSet<qint64>(homes.cbegin(), homes.cend()), (QSet<qint64>{101, 102, 104}));
}

// Whatever the answer, the row keeps "添加" while the screen is open: the list shows what the
// contacts store knew when it was made.
TEST_F(PhoneFriendsTest, AFriendRequestPerReplyCode)
{
    book->status = PermissionStatus::Authorized;
    struct Case { qint32 code; QString reply; QString want; };
    const QList<Case> cases = {
        {0, QString(), QString::fromUtf8("添加好友成功")},
        {705, QString::fromUtf8("你们已经是好友了"), QString::fromUtf8("你们已经是好友了")},
        {719, QString::fromUtf8("对方已同意"), QString::fromUtf8("对方已同意")},
        {707, QString(), QString::fromUtf8("已发送好友请求，请耐心等待")},
        {706, QString::fromUtf8("对方拒绝添加好友"), QString::fromUtf8("对方拒绝添加好友")},
    };
    for (int i = 0; i < cases.size(); ++i) {
        const QString number = QStringLiteral("1370000000%1").arg(i);
        book->people.append(phoneFriendsPerson(QStringLiteral("Case%1").arg(i), QString(), {number}));
        registered.insert(number, phoneFriendsUser(700 + i, QStringLiteral("case%1").arg(i)));
    }
    // The connection must stand before the first request is confirmed, since the request travels
    // over this socket and not over HTTP.
    testing_support::LoopbackSocketServer &socket = connectSocket();
    // Tells the route which case to answer. It is set before the request is confirmed, because the
    // handler looks it up when the packet arrives, and it is atomic because that may happen on
    // another thread.
    std::atomic<int> replyIndex{0};
    socket.route(FriendBusinessHandler::kApplyCommand, [&](const SocketPacketRecord &) {
        const Case &c = cases.at(replyIndex);
        return SocketReply{c.code, c.reply, {}};
    });
    PhoneFriendViewController *screen = open();
    ASSERT_TRUE(screen);
    for (int i = 0; i < cases.size(); ++i) {
        const Case &c = cases.at(i);
        replyIndex = i;
        // Forgets the packets of earlier rounds, so the count of one below speaks for this request
        // alone.
        socket.clearPackets();
        const QString name = QStringLiteral("Case%1").arg(i);
        PhoneFriendCell *cell = cellOf(screen, name);
        ASSERT_TRUE(cell) << name.toStdString();
        ASSERT_EQ(cell->rowState(), RowState::Add);
        editors.clear();
        // The tap leads to the text editor and no further; the request goes out once the recorded
        // request's confirmed callback is called below.
        cell->inviteButton()->click();
        ASSERT_EQ(editors.size(), 1) << "the application text first";
        EXPECT_EQ(editors.first().title, QString::fromUtf8("好友验证信息"));
        EXPECT_EQ(editors.first().tips, QString::fromUtf8("你需要发送验证申请，等待对方通过"));
        EXPECT_EQ(editors.first().preText, QString::fromUtf8("我是walker"));
        EXPECT_EQ(screen->selectedUserInfo()->uid, 700 + i);
        // The confirmed text differs from the suggested one, so the check of the packet proves
        // that the user's own words are sent and not the suggestion.
        editors.first().confirmed(QString::fromUtf8("我是walker，加个好友"));
        // The five expected texts all differ, so a message left over from an earlier round can't
        // end this wait too soon.
        ASSERT_TRUE(waitUntil([&] { return shownMessages(screen).contains(c.want); })) << c.want.toStdString();

        const auto sent = socket.requestsFor(FriendBusinessHandler::kApplyCommand);
        ASSERT_EQ(sent.size(), 1) << "one request per reply";
        // The extract calls read the payload from front to back and must follow the order in which
        // it was written: the 64-bit user id, one byte, then the text.
        KorvaneIMPackageData body(sent.first().payload);
        EXPECT_EQ(body.extractLonglong(), 700 + i);
        EXPECT_EQ(body.extractByte(), 1);
        EXPECT_EQ(body.extractString().value_or(QString()), QString::fromUtf8("我是walker，加个好友"));
        // Gives a pending row update the chance to run, so that a change of state would show up in
        // the checks that follow.
        QApplication::processEvents();
        EXPECT_EQ(PhoneFriendLogic::rowState(*contactNamed(screen, name)), RowState::Add) << c.code;
        EXPECT_EQ(cellOf(screen, name)->rowState(), RowState::Add) << "the row stays as it was: " << c.code;
        EXPECT_TRUE(cellOf(screen, name)->inviteButton()->isEnabled()) << c.code;
    }
}

TEST_F(PhoneFriendsTest, InvitationsGoThroughTheMessageComposer)
{
    book->status = PermissionStatus::Authorized;
    book->people = {phoneFriendsPerson(QString::fromUtf8("韩"), QString::fromUtf8("梅梅"), {QStringLiteral("+86 138-0000-0003")})};
    PhoneFriendViewController *screen = open();
    ASSERT_TRUE(screen);
    // Starts a search, "han" being the pinyin of 韩, so that the first invitation is tapped while
    // results are showing. The check for an empty search field further down depends on this.
    screen->searchBar()->setText(QStringLiteral("han"));
    QApplication::processEvents();
    ASSERT_TRUE(screen->filteredFriends());

    struct Case { platform::MessageComposer::Result result; QString want; };
    const Case cases[] = {
        {platform::MessageComposer::Result::Sent, QString::fromUtf8("发送成功")},
        {platform::MessageComposer::Result::Failed, QString::fromUtf8("发送失败")},
    };
    for (const Case &c : cases) {
        // The fake composer answers during the tap, so the result has to be chosen first. The tap
        // goes straight to the screen's handler and needs no visible cell.
        composer->result = c.result;
        screen->tapCellButtonWithPhoneFriendUserInfo(contactNamed(screen, QString::fromUtf8("韩梅梅")));
        ASSERT_TRUE(waitUntil([&] { return shownMessages(screen).contains(c.want); })) << c.want.toStdString();
    }
    ASSERT_EQ(composer->recipients.size(), 2);
    EXPECT_EQ(composer->recipients.first(), QStringList{QStringLiteral("13800000003")}) << "the contact's number alone";
    const QString body = composer->bodies.first();
    EXPECT_TRUE(body.contains(QString::fromUtf8("下载后搜索“walker”"))) << body.toStdString();
    // The link's parameters must reach the message with plain ampersands, not escaped ones.
    EXPECT_TRUE(body.contains(QStringLiteral("l=zh&ls=1&mt=8"))) << body.toStdString();
    EXPECT_TRUE(screen->searchBar()->text().isEmpty()) << "the search ends before the composer";
    EXPECT_TRUE(editors.isEmpty()) << "an invitation is no friend request";

    // Handed to the desktop's message program: nobody knows yet whether it went.
    const qsizetype sentShown = shownMessages(screen).count(QString::fromUtf8("发送成功"));
    composer->result = platform::MessageComposer::Result::HandedOver;
    screen->tapCellButtonWithPhoneFriendUserInfo(contactNamed(screen, QString::fromUtf8("韩梅梅")));
    QApplication::processEvents();
    // The third text proves that the composer was reached, so the missing success message isn't
    // due to a tap that did nothing.
    EXPECT_EQ(composer->bodies.size(), 3);
    EXPECT_EQ(shownMessages(screen).count(QString::fromUtf8("发送成功")), sentShown);

    composer->available = false;
    screen->tapCellButtonWithPhoneFriendUserInfo(contactNamed(screen, QString::fromUtf8("韩梅梅")));
    ASSERT_TRUE(waitUntil([&] { return shownMessages(screen).contains(QString::fromUtf8("设备没有短信功能")); }));
    EXPECT_EQ(composer->bodies.size(), 3) << "nothing composed without text messages";
}

TEST_F(PhoneFriendsTest, MixedChineseAndLatinNamesGroupAndSearch)
{
    book->status = PermissionStatus::Authorized;
    book->people = {
        phoneFriendsPerson(QString::fromUtf8("张"), QString::fromUtf8("三"), {QStringLiteral("13800000011")}),
        phoneFriendsPerson(QString::fromUtf8("曾"), QString::fromUtf8("一"), {QStringLiteral("13800000012")}),
        phoneFriendsPerson(QString::fromUtf8("二"), QString::fromUtf8("狗"), {QStringLiteral("13800000013")}),
        phoneFriendsPerson(QStringLiteral("Ann"), QString(), {QStringLiteral("13800000014")}),
        phoneFriendsPerson(QString(), QStringLiteral("alice"), {QStringLiteral("13800000015")}),
        phoneFriendsPerson(QString(), QString(), {QStringLiteral("13800000016")}),
        phoneFriendsPerson(QStringLiteral("Li"), QString::fromUtf8("明"), {QStringLiteral("13800000017")}),
    };
    registered.insert(QStringLiteral("13800000016"), phoneFriendsUser(316, QStringLiteral("nameless")));
    PhoneFriendViewController *screen = open();
    ASSERT_TRUE(screen);
    // Ann and alice share A regardless of case, 二狗 gives E and Li明 gives L. 曾 has two readings; as
    // a family name it is zeng, so it joins 张 under Z instead of opening a section C. This makes Z
    // section 3 in the row count below.
    EXPECT_EQ(screen->letterIndexArr(), (QStringList{"A", "E", "L", "Z"})) << "二 under E; a nameless contact in no section";
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 2) << "Ann and alice";
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(3), 2) << "张 and 曾 under Z";

    // The searches cover full pinyin (zhang), initials (zs), upper case (ZENG, ANN), the start of
    // a name (al), the user name of a contact without a name (nameless) and Latin letters followed
    // by pinyin (liming). The last one matches nobody and must leave the results empty.
    struct Case { QString text; QStringList want; };
    const Case cases[] = {
        {QStringLiteral("zhang"), {QString::fromUtf8("张三")}},
        {QStringLiteral("zs"), {QString::fromUtf8("张三")}},
        {QStringLiteral("ZENG"), {QString::fromUtf8("曾一")}},
        {QStringLiteral("ANN"), {QStringLiteral("Ann")}},
        {QStringLiteral("al"), {QStringLiteral("alice")}},
        {QStringLiteral("nameless"), {QString()}},
        {QStringLiteral("liming"), {QString::fromUtf8("Li明")}},
        {QStringLiteral("qq"), {}},
    };
    for (const Case &c : cases) {
        screen->searchBar()->setText(c.text);
        QApplication::processEvents();
        QStringList names;
        if (screen->filteredFriends()) {
            for (const PhoneFriendUserInfoPtr &contact : *screen->filteredFriends())
                names << contact->phoneName;
        }
        EXPECT_EQ(names, c.want) << c.text.toStdString();
        EXPECT_EQ(screen->searchResultsTableView()->numberOfRowsInSection(0), int(c.want.size())) << c.text.toStdString();
        if (c.text == QStringLiteral("zhang"))
            renderToPng(*window, QStringLiteral("Profile/PhoneFriends/PhoneFriendViewController-search"));
    }
    // Clearing the text ends the search altogether: the filtered list is gone rather than empty,
    // and the results table is hidden again.
    screen->searchBar()->clear();
    QApplication::processEvents();
    EXPECT_FALSE(screen->filteredFriends());
    EXPECT_FALSE(screen->searchResultsTableView()->isVisible());
}

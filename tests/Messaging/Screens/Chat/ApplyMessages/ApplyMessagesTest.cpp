// The verification requests: each kind answered over the loopback message server and shown
// afterwards, the rows that open other screens (outing applicants, the leader certification by
// status), the pages, and rows reused while their requester loads.

#include "Controls/Overlays/ShownMessages.h"
#include "Platform/UI/UiTestSupport.h"
#include "Teams/Services/Network/TeamLoopbackServer.h"

#include "Account/Services/AccountManager.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Messaging/Screens/Chat/ApplyMessages/ApplyMessageTableViewCell.h"
#include "Messaging/Screens/Chat/ApplyMessages/ApplyMessageViewController.h"
#include "Messaging/Kit/Chat/Cells/KorvaIMProfileButton.h"
#include "Messaging/Kit/Chat/Notices/SystemMessageTableViewCell.h"
#include "Messaging/Services/Messages/MessageSubBodies.h"
#include "Messaging/Services/Socket/KorvaneIMPackageData.h"
#include "Messaging/Services/Store/ContactMananger.h"
#include "Messaging/Services/Store/LocalMessageManager.h"
#include "Teams/Services/Network/TeamAssistObject.h"
#include "Teams/Services/Service/TeamBusinessService.h"
#include "Messaging/Services/Teams/TeamBusinessHandler.h"
#include "Messaging/Services/Users/FriendBusinessHandler.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/Animation.h"
#include "Profile/Screens/Home/UserHomeViewController.h"
#include "Messaging/MessagingRoutes.h"
#include "Outings/OutingsRoutes.h"
#include "Profile/ProfileRoutes.h"
#include "Teams/TeamsRoutes.h"
#include "Outings/Screens/Members/MemberManageViewController.h"
#include "Outings/Kit/Notices/ActivityMessageTableViewCell.h"
#include "Outings/Services/Records/KRActivityInfo.h"
#include "support/TestUtilities.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

#include <QPointer>

#include <algorithm>
#include <atomic>

namespace {

using testing_support::HttpRequestRecord;
using testing_support::HttpResponse;
using testing_support::SocketPacketRecord;
using testing_support::SocketReply;

// The command number under which friend answers travel. Tests use it both to route the server's
// reply and to pick the sent packets out again, so the two stay in step with the screen.
constexpr quint16 kFriendAnswer = ApplyMessageViewController::kFriendApplyAnswerCommand;

// Minutes after 08:00 on one fixed day, in local time. Negative values go back before it: 19 gives
// 08:19, 90 gives 09:30 and -10 gives 07:50. The list shows the newest first, so a larger minute
// means a row nearer the top.
QDateTime requestTime(int minute)
{
    return QDateTime(QDate(2026, 12, 1), QTime(8, 0)).addSecs(minute * 60);
}

// A requester with just enough filled in for a row. The gender of 2 is what the reuse test reads
// back from the head button, where an invitation's row has to fall back to 0.
KorvaIMBaseUserInfoPtr requestUser(qint64 uid, const QString &name)
{
    auto user = std::make_shared<KorvaIMUserInfo>();
    user->uid = uid;
    user->nickName = name;
    user->setGender(2);
    return user;
}

// Changes the message it is given and returns the same pointer, so a caller may ignore the result
// and go on using its own variable. The minute matters beyond sorting: storedStatus() finds a
// message by its time and type, so two requests of one type within a test need different minutes.
KorvaIMMessagePtr stamped(const KorvaIMMessagePtr &message, int minute)
{
    message->messageHeader().time = requestTime(minute);
    message->setGoingStatus(KorvaIMMessage::Done);
    return message;
}

// A friend request whose body carries the order number that the answer has to send back. Without a
// minute it is stamped 08:00, which is enough where a test looks at a single request.
KorvaIMMessagePtr friendRequest(const KorvaIMBaseUserInfoPtr &user, const QString &orderNum, int minute = 0)
{
    auto apply = std::make_shared<MessageSubFriendApply>();
    apply->applyUser = user;
    apply->applyMessage = QStringLiteral("一起去爬山");
    apply->orderNum = orderNum;
    return stamped(KorvaIMMessage::initWithFriendApplyMessage(apply), minute);
}

// Gives null for a message with another kind of body. The callers dereference the result at once,
// so pass it messages made by friendRequest().
std::shared_ptr<MessageSubFriendApply> friendBody(const KorvaIMMessagePtr &message)
{
    return std::dynamic_pointer_cast<MessageSubFriendApply>(message->body());
}

// Holds an id and a name and nothing about members or owner. Whether the user counts as joined
// depends on what a test saves in the contact manager, not on this record.
KorvaIMTeamInfoPtr teamRecord(qint64 teamId, const QString &name)
{
    auto team = std::make_shared<KorvaIMTeamInfo>();
    team->teamID = teamId;
    team->teamName = name;
    return team;
}

// Runs the real list against the loopback server, with a local message store behind it. A typical
// test stores requests, calls open(), taps through agree() and then looks at three places: the
// packet sent, the row's button and the stored status. Screens that are not under test are
// replaced by handlers that write a line into opened.
class ApplyMessagesTest : public TeamServerTest, protected ui_testing::ScreenStack
{
protected:
    // The base fixture comes first, then the modules' routes, and the recording handlers last, so
    // that they are the ones left in place when a row is tapped. The clock stands at 09:30, later
    // than the requests the tests stamp.
    void SetUp() override
    {
        TeamServerTest::SetUp();
        // A process-wide switch, as is the clock set below; TearDown puts both back so that later
        // tests do not inherit them.
        platform::Animation::setEnabled(false);
        // The delayed messages and the overlays' hiding wait for the test to move the clock.
        platform::Clock::setNow(requestTime(90).toUTC());
        ProfileRoutes::install();
        OutingsRoutes::install();
        MessagingRoutes::install();
        // From here on the handlers note what was opened instead of pushing a screen. The outing
        // applicants and the home without actions get no such handler, so RowsOpenTheirScreens
        // meets the real screens there.
        OutingsRoutes::shared().openLeaderCertification.install([this](platform::ViewController *) { opened << QStringLiteral("certification"); });
        ProfileRoutes::shared().openUserHome.install([this](platform::ViewController *, qint64 uid) { opened << QStringLiteral("home %1").arg(uid); });
        ProfileRoutes::shared().openUserHomeWithUser.install([this](platform::ViewController *, const KorvaIMBaseUserInfoPtr &user) { opened << QStringLiteral("user home %1").arg(user ? user->uid : 0); });
        // A null team is written as id 0, so a wrong call shows up as a readable mismatch in
        // opened instead of a crash. The user handler above does the same.
        TeamsRoutes::shared().openTeamDetail.install([this](platform::ViewController *, const KorvaIMTeamInfoPtr &team) {
            opened << QStringLiteral("team detail %1").arg(team ? team->teamID : 0);
        });
        // The flag goes into the text as a number, so a request to show the profile alone for team
        // 6002 reads "team profile 6002 1".
        TeamsRoutes::shared().openTeamProfile.install([this](platform::ViewController *, const TeamsRoutes::TeamProfileRequest &request) {
            opened << QStringLiteral("team profile %1 %2").arg(request.teamId).arg(request.onlyShowProfile);
        });
        showScreenStack();
    }
    // Runs backwards through SetUp: the screens close while their routes still exist, then the
    // routes are emptied, then the clock and animations return, and the base fixture goes last.
    // The recording handlers capture this fixture, so they must not stay installed after it.
    void TearDown() override
    {
        closeScreenStack();
        OutingsRoutes::shared().openLeaderCertification.install({});
        ProfileRoutes::shared().openUserHome.install({});
        ProfileRoutes::shared().openUserHomeWithUser.install({});
        TeamsRoutes::shared().openTeamDetail.install({});
        TeamsRoutes::shared().openTeamProfile.install({});
        // These three were not replaced by recording handlers, but the modules' install calls in
        // SetUp are undone for them as well.
        MessagingRoutes::shared().openApplyMessages.install({});
        OutingsRoutes::shared().openOutingApplicants.install({});
        ProfileRoutes::shared().openUserHomeWithoutActions.install({});
        platform::Clock::resume();
        platform::Animation::setEnabled(true);
        TeamServerTest::TearDown();
    }

    // The team records by id, as the public team loader asks them (without a session).
    void serveTeamRecords()
    {
        // Ids the server does not know are left out of the answer, so a request for unknown teams
        // gets an empty list with errCode 0 and not an error. The dictionaries are built as kMe
        // would see the team.
        http().route("*", QStringLiteral("/zteam/queryZTeamInfoByZIds"), [this](const HttpRequestRecord &request) {
            QVariantList found;
            for (const qint64 id : testing_support::TeamLoopbackServer::idsOf(request, QStringLiteral("teamIds"))) {
                if (const testing_support::TeamServerTeam *team = teams().team(id))
                    found << teams().teamDictionary(*team, kMe);
            }
            return HttpResponse::json(QVariantMap{{QStringLiteral("errCode"), 0}, {QStringLiteral("ZTeamInfo"), found}});
        });
    }
    // A failed save is recorded with EXPECT, so the test goes on after it and later checks may
    // fail as a consequence; look at this failure first.
    static void store(const QList<KorvaIMMessagePtr> &messages) { EXPECT_TRUE(LocalMessageManager::manager()->saveMessages(messages)); }

    // Goes through the route, as the app does, and returns null if some other screen ended up on
    // top, so callers check the result before using it. The view takes the window's size and
    // events run once more, so that rows exist at that size when a test asks for them.
    ApplyMessageViewController *open()
    {
        MessagingRoutes::shared().openApplyMessages(root, QStringLiteral("验证消息"));
        QApplication::processEvents();
        auto *screen = dynamic_cast<ApplyMessageViewController *>(navigation->topViewController());
        if (screen)
            screen->view()->resize(window->size());
        QApplication::processEvents();
        return screen;
    }
    // Pops back to the root and opens nothing itself; callers follow it with open() to get a fresh
    // list. The old screen may still be waiting for its deferred deletion when this returns.
    void reopen()
    {
        navigation->popToRootViewController(false);
        QApplication::processEvents();
    }
    // Gives null when the row is absent or its cell is of another class, which lets a test check
    // the kind of row as well as find it. A row scrolled out of sight has to be scrolled to first,
    // as the paging test does.
    template <typename Cell>
    static Cell *row(ApplyMessageViewController *screen, int index)
    {
        return qobject_cast<Cell *>(screen->tableView()->cellForRowAtIndexPath({0, index}));
    }
    // Taps the agree button of a row and waits until the answer was handled.
    static void agree(ApplyMessageViewController *screen, int index, const std::function<bool()> &answered)
    {
        // An ASSERT in here ends this helper and not the calling test, which then goes on with its
        // own checks. The condition to wait for comes from the caller, because the answers use
        // different commands and some never reach the server.
        auto *cell = row<ApplyMessageTableViewCell>(screen, index);
        ASSERT_TRUE(cell);
        ASSERT_TRUE(cell->operationBtn()->isEnabled());
        cell->operationBtn()->click();
        ASSERT_TRUE(testing_support::waitUntil(answered));
        QApplication::processEvents();
    }
    // The messages shown after the 0.5 s delay.
    static QString messageAfterDelay(ApplyMessageViewController *screen)
    {
        // The clock is frozen, so the delayed message cannot appear by itself. With a delay of 0.5
        // s this moves it by 0.6 s, just past the moment.
        platform::Clock::advance(ApplyMessageViewController::kAnswerMessageDelay + 0.1);
        QApplication::processEvents();
        return testing_support::lastShownMessage(screen->view());
    }
    // Lets every shown message go.
    static void clearMessages(ApplyMessageViewController *screen)
    {
        // Once the time has passed, the overlays are removed through deleteLater. An ordinary
        // processEvents() does not reliably carry that out, so the deferred deletions are sent
        // explicitly before checking that nothing is left.
        platform::Clock::advance(ViewProgress::kMessageDuration + 1);
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(testing_support::shownMessages(screen->view()).isEmpty());
    }
    // Folds the text and the enabled state into one string, so a single comparison covers both: an
    // open request reads "同意 enabled", an agreed one "已同意". A missing row gives "<no row>", which
    // fails the comparison instead of crashing.
    static QString buttonOf(ApplyMessageViewController *screen, int index)
    {
        auto *cell = row<ApplyMessageTableViewCell>(screen, index);
        if (!cell)
            return QStringLiteral("<no row>");
        return cell->operationBtn()->text() + (cell->operationBtn()->isEnabled() ? QStringLiteral(" enabled") : QString());
    }
    // Reads the status back from the store, not from the object the test holds, which is what
    // proves that a result was saved. It searches the 50 messages asked for in the notice channel
    // -5.
    static quint16 storedStatus(const KorvaIMMessagePtr &message)
    {
        for (const KorvaIMMessagePtr &stored :
             LocalMessageManager::manager()->loadMessageWithChatter(-5, KorvaIMMessage::NoticeReceiver, StoreRange{0, 50})) {
            if (stored->messageHeader().time == message->messageHeader().time &&
                stored->messageHeader().messageType == message->messageHeader().messageType)
                return stored->status();
        }
        // Not found. With all bits set, this also fails the checks that mask out the read bit and
        // expect 0, so a missing message cannot pass for an open one.
        return 0xFFFF;
    }

    // What the recording handlers noted, in the order it happened. It grows over a whole test
    // unless the test clears it.
    QStringList opened;
};

// Agreeing to a friend request sends "1, order number, empty text" as F 15; 0 and 718 make the
// requester a friend, store the request as agreed and say so; any other answer keeps it open
// and shows the server's text.
TEST_F(ApplyMessagesTest, FriendRequestAnsweredOverTheSocket)
{
    struct Case
    {
        qint32 code;
        QString text;
        bool agreed;
        QString shown;
    };
    // For 718 the server's own text is deliberately different from the one expected on screen: the
    // code counts as success, so the usual text for an agreed request must win. For 707 the
    // server's text is the one shown.
    const QList<Case> cases{
        {0, {}, true, QStringLiteral("已同意添加好友")},
        {718, QStringLiteral("已经是好友"), true, QStringLiteral("已同意添加好友")},
        {707, QStringLiteral("申请已过期"), false, QStringLiteral("申请已过期")},
    };
    // Feeds the user id, the order number and the minute: the second round uses user 2101, order
    // F-1 and 08:01. Requests of earlier rounds stay in the store, and the later minute is what
    // puts the current one in row 0.
    int index = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        const qint64 uid = 2100 + index;
        const KorvaIMBaseUserInfoPtr user = requestUser(uid, QStringLiteral("山友%1").arg(index));
        // Known, but not yet a friend. That way the friend check further down can turn true
        // through the answer alone, and must stay false for 707.
        ContactMananger::manager()->saveUserInfo(user, false);
        const QString orderNum = QStringLiteral("F-%1").arg(index);
        const KorvaIMMessagePtr request = friendRequest(user, orderNum, index);
        store({request});
        // The packets of the round before have to go, since exactly one answer is expected below.
        server().clearPackets();
        server().route(kFriendAnswer, [c](const SocketPacketRecord &) { return SocketReply{c.code, c.text, {}}; });

        auto *screen = open();
        ASSERT_TRUE(screen);
        auto *cell = row<ApplyMessageTableViewCell>(screen, 0);
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->titleLabel()->text(), QStringLiteral("山友%1").arg(index));
        EXPECT_EQ(cell->subTitleLabel()->text(), QStringLiteral("申请加您为好友\n一起去爬山"));
        // Both conditions are needed. The packet reaches the server before its reply is handled,
        // and the end of the overlay is the sign that the screen has dealt with the reply.
        agree(screen, 0, [&] { return !server().requestsFor(kFriendAnswer).isEmpty() && !ViewProgress::isLoading(screen->view()); });

        const QList<SocketPacketRecord> sent = server().requestsFor(kFriendAnswer);
        ASSERT_EQ(sent.size(), 1);
        // The fields are read in the order they were written, so these three lines cannot be
        // swapped.
        KorvaneIMPackageData payload(sent.first().payload);
        EXPECT_EQ(payload.extractByte(), 1);
        EXPECT_EQ(payload.extractString().value_or(QString()), orderNum);
        // The "?" tells a missing string from an empty one: a packet without the third field gives
        // "?" and fails, while an empty text passes.
        EXPECT_EQ(payload.extractString().value_or(QStringLiteral("?")), QString());

        EXPECT_EQ(messageAfterDelay(screen), c.shown);
        // Looks at the message handed to the store before the list opened, so the answer must have
        // reached that request and not just the row's button.
        EXPECT_EQ(friendBody(request)->handleState, c.agreed ? 1 : 0);
        EXPECT_EQ(ContactMananger::manager()->isUserOfIdMyFriend(uid), c.agreed);
        EXPECT_EQ(buttonOf(screen, 0), c.agreed ? QStringLiteral("已同意") : QStringLiteral("同意 enabled"));
        if (c.agreed) {
            // The accepted request also becomes the new friend's first message.
            const QList<KorvaIMMessagePtr> chat = LocalMessageManager::manager()->loadMessageWithUser(uid, StoreRange{0, 5});
            ASSERT_FALSE(chat.isEmpty());
            EXPECT_EQ(chat.last()->messageHeader().messageType, 258);
        }
        reopen();
        ++index;
    }
}

// A team invitation accepted with Z 21 (join type 3 and the inviter): joined, dismissed,
// already in, and waiting for the leader each leave their result on the row, also after the
// list is opened again; a refusal of another kind leaves the invitation open.
TEST_F(ApplyMessagesTest, TeamInvitationResultsStayOnTheRow)
{
    // The name is more than a label, as the checks below branch on "joined". A status of 0 means
    // that no result is expected, and an empty shown means that no message is checked.
    struct Case
    {
        const char *name;
        std::function<void(qint64 team)> arrange;
        QString button;
        quint16 status;
        QString shown;
    };
    // The button and the contact data can differ. "waiting" reads as agreed with status 19, like
    // "joined", although the leader has yet to accept and the team does not count as joined.
    // "refused" is the one case that can be tapped again.
    const QList<Case> cases{
        {"joined", [](qint64) {}, QStringLiteral("已同意"), 19, {}},
        {"dismissed", [this](qint64 team) { teams().team(team)->dismissed = true; }, QStringLiteral("已解散"), 35,
         QStringLiteral("队伍不存在")},
        {"already in", [this](qint64 team) { teams().addMember(team, kMe); }, QStringLiteral("已加入"), 3,
         QStringLiteral("已加入该队伍")},
        {"waiting", [this](qint64) { teams().refuseNext(TeamAssistObject::kApplyToJoinCommand, 60021); },
         QStringLiteral("已同意"), 19, QStringLiteral("等待队长同意")},
        {"refused", [this](qint64) { teams().refuseNext(TeamAssistObject::kApplyToJoinCommand, 60017, QStringLiteral("队伍人数已满")); },
         QStringLiteral("同意 enabled"), 0, QStringLiteral("队伍人数已满")},
    };
    // Keeps the rounds apart: it names the team and stamps the invitation, so the newest one is in
    // row 0 while those of earlier rounds remain below it.
    int minute = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString teamName = QStringLiteral("周末徒步%1").arg(minute);
        const qint64 team = teams().addTeam(kPeer, teamName);
        teams().addInvitation(team, kPeer, kMe);
        // Runs after the team and its invitation exist on the server and before the tap, so the
        // server's state has changed behind an invitation that still looks open.
        c.arrange(team);
        const KorvaIMMessagePtr invitation = stamped(
            KorvaIMMessage::initJoinTeamInviteMessage(*teamRecord(team, teamName), *requestUser(kPeer, QStringLiteral("Ann"))),
            minute);
        ++minute;
        store({invitation});
        std::atomic<int> joinedNotes = 0;
        // The observer refers to a counter that lives for one round, so it has to be removed
        // before the round ends.
        const auto token = platform::NotificationCenter::defaultCenter().addObserver(
            kJoinedToNewTeamNote, nullptr, [&](const platform::Notification &) { ++joinedNotes; });

        auto *screen = open();
        ASSERT_TRUE(screen);
        EXPECT_EQ(buttonOf(screen, 0), QStringLiteral("同意 enabled"));
        // Packets of earlier rounds are not cleared here, so the wait looks for more than this
        // count, and the check of the payload takes the last packet.
        const int before = int(server().requestsFor(TeamAssistObject::kApplyToJoinCommand).size());
        agree(screen, 0, [&] {
            return int(server().requestsFor(TeamAssistObject::kApplyToJoinCommand).size()) > before &&
                   !ViewProgress::isLoading(screen->view());
        });
        KorvaneIMPackageData payload(server().requestsFor(TeamAssistObject::kApplyToJoinCommand).last().payload);
        // The order on the wire is team id, join type, text and inviter. The text is empty but
        // present, which the "?" fallback makes sure of.
        EXPECT_EQ(payload.extractLonglong(), team);
        EXPECT_EQ(payload.extractByte(), 3);
        EXPECT_EQ(payload.extractString().value_or(QStringLiteral("?")), QString());
        EXPECT_EQ(payload.extractLonglong(), kPeer);

        if (!c.shown.isEmpty()) {
            EXPECT_EQ(messageAfterDelay(screen), c.shown);
        }
        EXPECT_EQ(buttonOf(screen, 0), c.button);
        // The open list has marked the invitation as read, so an invitation without a result is
        // expected to hold the read bit and not 0.
        EXPECT_EQ(invitation->status(), c.status ? c.status : quint16(KorvaIMMessage::kReadBit)) << "read, and still open";
        const bool joined = QString::fromLatin1(c.name) == QLatin1String("joined");
        // True for "joined" alone. In the "already in" case the server counts the user as a
        // member, but the answer was a refusal and the contact manager is not expected to list the
        // team.
        EXPECT_EQ(ContactMananger::manager()->isTeamOfIdHasBennJoined(team), joined);
        // A lower bound for the joined team, as the announcement may come more than once, but
        // exactly none for the other results.
        if (joined)
            EXPECT_GE(joinedNotes.load(), 1);
        else
            EXPECT_EQ(joinedNotes.load(), 0);
        platform::NotificationCenter::defaultCenter().removeObserver(token);

        // The second list is built from the store, so a result kept just in the first list's
        // memory would show as "同意" again here.
        reopen();
        auto *again = open();
        ASSERT_TRUE(again);
        EXPECT_EQ(buttonOf(again, 0), c.button) << "the stored result";
        reopen();
    }
}

// Agreeing to an application to the user's team (Z 25 with "accept" and the order number):
// the applicant joins on the server; a dismissed team and an applicant already in are kept
// as such; another refusal shows its text at once and leaves the application open.
TEST_F(ApplyMessagesTest, TeamApplicationAgreedOrKeptAsTheServerSays)
{
    struct Case
    {
        const char *name;
        std::function<void(qint64 team)> arrange;
        QString button;
        QString shown;
    };
    // The same situations as for invitations, seen from the leader's side, so the texts speak of
    // the team or the applicant. The refusal carries its text from the server.
    const QList<Case> cases{
        {"agreed", [](qint64) {}, QStringLiteral("已同意"), {}},
        {"dismissed", [this](qint64 team) { teams().team(team)->dismissed = true; }, QStringLiteral("已解散"),
         QStringLiteral("该队伍已解散")},
        {"already in", [this](qint64 team) { teams().addMember(team, kPeer); }, QStringLiteral("已加入"),
         QStringLiteral("对方已加入")},
        {"refused", [this](qint64) { teams().refuseNext(TeamAssistObject::kJoinAcceptCommand, 60010, QStringLiteral("没有权限")); },
         QStringLiteral("同意 enabled"), QStringLiteral("没有权限")},
    };
    int minute = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString teamName = QStringLiteral("夜爬队%1").arg(minute);
        const qint64 team = teams().addTeam(kMe, teamName);
        // The server hands out the order number, and the message has to carry the same one, or the
        // answer would not name this application. The payload check below compares the two.
        const QString orderNum = teams().addApplication(team, kPeer, QStringLiteral("带我一个"));
        c.arrange(team);
        // With the applicant already known, the title can be checked right after opening, without
        // waiting for a user to load.
        ContactMananger::manager()->saveUserInfo(requestUser(kPeer, QStringLiteral("Ann")), false);
        const KorvaIMMessagePtr application = stamped(
            KorvaIMMessage::initJoinTeamApplyMessage(*teamRecord(team, teamName), *requestUser(kPeer, QStringLiteral("Ann")),
                                                     orderNum, QStringLiteral("带我一个")),
            minute);
        ++minute;
        store({application});

        auto *screen = open();
        ASSERT_TRUE(screen);
        auto *cell = row<ApplyMessageTableViewCell>(screen, 0);
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->titleLabel()->text(), QStringLiteral("Ann"));
        EXPECT_EQ(cell->subTitleLabel()->text(), QStringLiteral("申请加入队伍“%1”\n带我一个").arg(teamName));
        const int before = int(server().requestsFor(TeamAssistObject::kJoinAcceptCommand).size());
        agree(screen, 0, [&] {
            return int(server().requestsFor(TeamAssistObject::kJoinAcceptCommand).size()) > before &&
                   !ViewProgress::isLoading(screen->view());
        });
        KorvaneIMPackageData payload(server().requestsFor(TeamAssistObject::kJoinAcceptCommand).last().payload);
        EXPECT_EQ(payload.extractByte(), 1);
        EXPECT_EQ(payload.extractString().value_or(QString()), orderNum);

        // The clock has not been moved at this point, so finding the text proves that the refusal
        // skips the delay. The dismissed team and the applicant already in need
        // messageAfterDelay().
        if (QString::fromLatin1(c.name) == QLatin1String("refused")) {
            EXPECT_EQ(testing_support::lastShownMessage(screen->view()), c.shown) << "shown at once";
        } else if (!c.shown.isEmpty()) {
            EXPECT_EQ(messageAfterDelay(screen), c.shown);
        }
        EXPECT_EQ(buttonOf(screen, 0), c.button);
        // The button shows what the client believes; this asks the server's own team record
        // whether the applicant was let in.
        if (QString::fromLatin1(c.name) == QLatin1String("agreed")) {
            ASSERT_TRUE(teams().team(team));
            EXPECT_TRUE(teams().team(team)->member(kPeer)) << "the applicant is in the team on the server";
        }
        reopen();
        auto *again = open();
        ASSERT_TRUE(again);
        EXPECT_EQ(buttonOf(again, 0), c.button);
        reopen();
    }
}

// Going back before the socket answers: the result is recorded all the same on the request that
// was answered (its status), and an accepted invitation still joins the team (stored with a
// personal setting, announced, its members fetched, the team chat's notice); the list opened
// again shows the result.
// With the team service running, as in the app, so that a joined team's members are fetched.
class ApplyMessagesWithTeamServiceTest : public ApplyMessagesTest
{
protected:
    // The service is installed before the session and the screens are set up and removed after
    // they are gone, so it is present for the whole life of both.
    void SetUp() override
    {
        TeamBusinessService::install();
        ApplyMessagesTest::SetUp();
    }
    void TearDown() override
    {
        ApplyMessagesTest::TearDown();
        TeamBusinessService::uninstall();
    }
};

// Runs once as the invited user and once as the leader answering an applicant. The answer is held
// at the server until the list has been destroyed, so what happens afterwards cannot depend on the
// screen.
TEST_F(ApplyMessagesWithTeamServiceTest, AnAnswerArrivingAfterTheListWentIsRecordedAllTheSame)
{
    for (const bool invitation : {true, false}) {
        SCOPED_TRACE(invitation ? "an invitation" : "an application");
        const quint16 command = invitation ? TeamAssistObject::kApplyToJoinCommand : TeamAssistObject::kJoinAcceptCommand;
        const QString teamName = invitation ? QStringLiteral("雪山队") : QStringLiteral("夜爬队");
        // An invitation comes from a team led by kPeer, an application goes to a team led by kMe;
        // the side that answers is the logged-in user in both.
        const qint64 team = invitation ? teams().addTeam(kPeer, teamName) : teams().addTeam(kMe, teamName);
        KorvaIMMessagePtr request;
        if (invitation) {
            teams().addInvitation(team, kPeer, kMe);
            request = KorvaIMMessage::initJoinTeamInviteMessage(*teamRecord(team, teamName), *requestUser(kPeer, QStringLiteral("Ann")));
        } else {
            request = KorvaIMMessage::initJoinTeamApplyMessage(*teamRecord(team, teamName), *requestUser(kThird, QStringLiteral("Bob")),
                                                               teams().addApplication(team, kThird), {});
        }
        // stamped() alters request itself, so storedStatus(request) can find it later. The
        // application gets the later minute and so takes row 0 in the second round.
        store({stamped(request, invitation ? 0 : 1)});
        std::atomic<int> joinedNotes = 0;
        const auto token = platform::NotificationCenter::defaultCenter().addObserver(
            kJoinedToNewTeamNote, nullptr, [&](const platform::Notification &) { ++joinedNotes; });

        // Has to be set before the tap, as it applies to the next packet of that command.
        teams().holdNext(command);
        // Turns null when the screen is destroyed, which is how the wait below knows that the list
        // is really gone.
        QPointer<ApplyMessageViewController> screen(open());
        ASSERT_TRUE(screen);
        auto *cell = row<ApplyMessageTableViewCell>(screen, 0);
        ASSERT_TRUE(cell);
        cell->operationBtn()->click();
        // Waiting for the held packet makes sure that the answer was sent before the list closes;
        // otherwise closing might come first and the test would show nothing.
        ASSERT_TRUE(testing_support::waitUntil([&] { return teams().heldCount() == 1; }));
        reopen();
        // The screen goes through deleteLater, so the deferred deletions are sent on each pass of
        // the wait.
        ASSERT_TRUE(testing_support::waitUntil([&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return !screen;
        })) << "the list is gone before the answer";

        teams().releaseHeld();
        // There is no list left to look at, so the store is polled until the result arrives.
        ASSERT_TRUE(testing_support::waitUntil([&] { return storedStatus(request) == ApplyMessageTableViewCell::kStatusAgreed; }));
        if (invitation) {
            EXPECT_TRUE(ContactMananger::manager()->isTeamOfIdHasBennJoined(team));
            const KorvaIMTeamInfoPtr joined = ContactMananger::manager()->teamInfoByteamId(team);
            // Guards the lines below, which read the stored team and its optional setting.
            ASSERT_TRUE(joined);
            ASSERT_TRUE(joined->personalSetting.has_value());
            EXPECT_EQ(joined->personalSetting->userId, kMe);
            EXPECT_GE(joinedNotes.load(), 1);
            // Fetching the members is a further exchange after the join, and the chat notice may
            // also come later, so both are waited for and not checked at once.
            EXPECT_TRUE(testing_support::waitUntil([&] { return ContactMananger::manager()->memberInfoOfID(kPeer, team, 0) != nullptr; }))
                << "the team's members are fetched";
            EXPECT_TRUE(testing_support::waitUntil([&] {
                const QList<KorvaIMMessagePtr> chat =
                    LocalMessageManager::manager()->loadMessageWithChatter(team, KorvaIMMessage::TeamReceiver, StoreRange{0, 10});
                return std::any_of(chat.cbegin(), chat.cend(), [](const KorvaIMMessagePtr &m) { return m->messageHeader().messageType == 254; });
            })) << "the team chat tells that the user joined";
        } else {
            // The leader gained no new team by letting someone in, so no announcement is expected;
            // the change shows in the server's member list.
            EXPECT_EQ(joinedNotes.load(), 0);
            ASSERT_TRUE(teams().team(team));
            EXPECT_TRUE(teams().team(team)->member(kThird));
        }
        platform::NotificationCenter::defaultCenter().removeObserver(token);

        auto *again = open();
        ASSERT_TRUE(again);
        EXPECT_EQ(buttonOf(again, 0), QStringLiteral("已同意")) << "no second \"同意\"";
        reopen();
    }
}

// The list closed and opened again while the answer is on its way reads its own copy of the
// request: a tap there sends no second answer but waits for the first, whose result then
// shows on that row.
TEST_F(ApplyMessagesWithTeamServiceTest, ATapInTheListOpenedAgainFollowsTheAnswerOnItsWay)
{
    for (const bool invitation : {true, false}) {
        SCOPED_TRACE(invitation ? "an invitation" : "an application");
        const quint16 command = invitation ? TeamAssistObject::kApplyToJoinCommand : TeamAssistObject::kJoinAcceptCommand;
        const QString teamName = invitation ? QStringLiteral("冰川队") : QStringLiteral("溯溪队");
        const qint64 team = invitation ? teams().addTeam(kPeer, teamName) : teams().addTeam(kMe, teamName);
        KorvaIMMessagePtr request;
        if (invitation) {
            teams().addInvitation(team, kPeer, kMe);
            request = KorvaIMMessage::initJoinTeamInviteMessage(*teamRecord(team, teamName), *requestUser(kPeer, QStringLiteral("Ann")));
        } else {
            request = KorvaIMMessage::initJoinTeamApplyMessage(*teamRecord(team, teamName), *requestUser(kThird, QStringLiteral("Bob")),
                                                               teams().addApplication(team, kThird), {});
        }
        store({stamped(request, invitation ? 2 : 3)});
        // Counts what the server received under this command, whether or not it has been answered.
        // A held packet therefore counts from the moment it arrives.
        const auto sent = [&] {
            int count = 0;
            for (const auto &packet : server().packets())
                count += packet.command() == command ? 1 : 0;
            return count;
        };
        const int sentBefore = sent();

        teams().holdNext(command);
        QPointer<ApplyMessageViewController> first(open());
        ASSERT_TRUE(first);
        row<ApplyMessageTableViewCell>(first, 0)->operationBtn()->click();
        ASSERT_TRUE(testing_support::waitUntil([&] { return teams().heldCount() == 1; }));
        reopen();
        ASSERT_TRUE(testing_support::waitUntil([&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return !first;
        }));

        ApplyMessageViewController *again = open();
        ASSERT_TRUE(again);
        // The first answer is still held, so the store knows no result yet and the new row offers
        // "同意" as if nothing had happened. This is the state in which a second answer could slip
        // out.
        ASSERT_EQ(buttonOf(again, 0), QStringLiteral("同意 enabled"));
        row<ApplyMessageTableViewCell>(again, 0)->operationBtn()->click();
        QApplication::processEvents();
        // The one packet is that of the first list: if two had been sent before, there are now
        // three and not four.
        EXPECT_EQ(sent(), sentBefore + 1) << "no second answer";

        teams().releaseHeld();
        ASSERT_TRUE(testing_support::waitUntil([&] { return storedStatus(request) == ApplyMessageTableViewCell::kStatusAgreed; }));
        // The second list has its own message object, so its row needs to be told of the result.
        // The store can be up to date a little before the button is, hence a wait of its own.
        EXPECT_TRUE(testing_support::waitUntil([&] { return buttonOf(again, 0) == QStringLiteral("已同意"); }))
            << "the row opened again takes the first answer's result";
        // Counted again after the release, in case the second tap had merely been put off until
        // the first answer was done.
        EXPECT_EQ(sent(), sentBefore + 1);

        // Nothing on its way any more: a new list starts afresh from what is stored.
        reopen();
        auto *later = open();
        ASSERT_TRUE(later);
        EXPECT_EQ(buttonOf(later, 0), QStringLiteral("已同意"));
        reopen();
    }
}

// An answer on its way when the login lapses: the next request of the session finds none, and
// the answer still waiting for the server hears that it failed, so the overlay ends and the
// request stays open; logged in again in the same run, "同意" sends it anew.
TEST_F(ApplyMessagesTest, AnAnswerCutOffByALapsedLoginIsGivenAgainAfterTheNextLogin)
{
    for (const bool invitation : {true, false}) {
        SCOPED_TRACE(invitation ? "an invitation" : "an application");
        const quint16 command = invitation ? TeamAssistObject::kApplyToJoinCommand : TeamAssistObject::kJoinAcceptCommand;
        const QString teamName = invitation ? QStringLiteral("松林队") : QStringLiteral("峡谷队");
        const qint64 team = invitation ? teams().addTeam(kPeer, teamName) : teams().addTeam(kMe, teamName);
        KorvaIMMessagePtr request;
        if (invitation) {
            teams().addInvitation(team, kPeer, kMe);
            request = KorvaIMMessage::initJoinTeamInviteMessage(*teamRecord(team, teamName), *requestUser(kPeer, QStringLiteral("Ann")));
        } else {
            request = KorvaIMMessage::initJoinTeamApplyMessage(*teamRecord(team, teamName), *requestUser(kThird, QStringLiteral("Bob")),
                                                               teams().addApplication(team, kThird), {});
        }
        store({stamped(request, invitation ? 4 : 5)});
        const int before = int(server().requestsFor(command).size());

        // The request arrives but gets no reply, so the overlay stays up until something else ends
        // it. Here that is the lapsed login.
        teams().silenceNext(command);
        auto *screen = open();
        ASSERT_TRUE(screen);
        // Takes the object the list itself holds, since that is the one whose answer is on its
        // way.
        const KorvaIMMessagePtr shown = screen->messageList().first();
        row<ApplyMessageTableViewCell>(screen, 0)->operationBtn()->click();
        ASSERT_TRUE(testing_support::waitUntil([&] { return int(server().requestsFor(command).size()) == before + 1; }));
        EXPECT_TRUE(ViewProgress::isLoading(screen->view()));
        EXPECT_TRUE(TeamRequestAnswers::isAnswering(shown));

        // Clearing the code alone tells the waiting answer nothing. The keep-alive sent next is
        // what runs into the missing login and makes the session fail what is pending.
        AccountManager::saveAuthCode(std::nullopt);
        session().sendData({}, KorvaneIMSocketHandle::kKeepAliveCommand);
        ASSERT_TRUE(testing_support::waitUntil([&] { return !ViewProgress::isLoading(screen->view()); }))
            << "the waiting answer hears that it failed";
        QApplication::processEvents();
        // The mark has to be gone, as a request still counted as being answered would swallow the
        // next tap.
        EXPECT_FALSE(TeamRequestAnswers::isAnswering(shown));
        EXPECT_EQ(testing_support::lastShownMessage(screen->view()), KorvaneIMSocketHandle::noConnectionText());
        EXPECT_EQ(buttonOf(screen, 0), QStringLiteral("同意 enabled"));
        // The read bit is masked out because opening the list sets it; any other bit would mean
        // that a result was stored.
        EXPECT_EQ(storedStatus(request) & ~KorvaIMMessage::kReadBit, 0);

        logIn();
        // Two in all: the one that got no reply and the one sent after logging in again.
        agree(screen, 0, [&] {
            return int(server().requestsFor(command).size()) == before + 2 && !ViewProgress::isLoading(screen->view());
        });
        EXPECT_EQ(buttonOf(screen, 0), QStringLiteral("已同意"));
        EXPECT_EQ(storedStatus(request), ApplyMessageTableViewCell::kStatusAgreed);
        // Lets the messages of this round go while their screen is still there, so that the next
        // round starts without them.
        clearMessages(screen);
        reopen();
    }
}

// The friend answer too: the requester is a friend and the request agreed once the answer comes,
// though the list went before it.
TEST_F(ApplyMessagesTest, AFriendAnswerAfterTheListWentIsRecordedToo)
{
    // Keeps the packet so that the test can answer it by hand later. The handler gives no reply,
    // which leaves the screen waiting.
    std::optional<SocketPacketRecord> held;
    server().route(kFriendAnswer, [&](const SocketPacketRecord &packet) -> std::optional<SocketReply> {
        held = packet;
        return std::nullopt;
    });
    const KorvaIMMessagePtr request = friendRequest(requestUser(2700, QStringLiteral("Ivy")), QStringLiteral("F-8"));
    store({request});
    QPointer<ApplyMessageViewController> screen(open());
    ASSERT_TRUE(screen);
    row<ApplyMessageTableViewCell>(screen, 0)->operationBtn()->click();
    ASSERT_TRUE(testing_support::waitUntil([&] { return held.has_value(); }));
    reopen();
    ASSERT_TRUE(testing_support::waitUntil([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return !screen;
    }));
    // Answers as the server would: the same main command and index, and the sub command one
    // higher, so F 15 is answered by F 16. The index repeats that of the request, which lets the
    // session match the two.
    server().sendRaw(testing_support::LoopbackSocketServer::frame(held->main, quint8(held->sub + 1), held->index, 2,
                                                                  testing_support::LoopbackSocketServer::responseBody({})));
    // No list exists at this point, so the friend can come from the answer's own handling alone.
    ASSERT_TRUE(testing_support::waitUntil([&] { return ContactMananger::manager()->isUserOfIdMyFriend(2700); }));
    auto *again = open();
    ASSERT_TRUE(again);
    EXPECT_EQ(buttonOf(again, 0), QStringLiteral("已同意"));
}

// With the socket down the answers fail with the session's text and change nothing.
TEST_F(ApplyMessagesTest, NoConnectionChangesNothing)
{
    const KorvaIMMessagePtr request = friendRequest(requestUser(2200, QStringLiteral("Cat")), QStringLiteral("F-9"));
    const qint64 team = teams().addTeam(kMe, QStringLiteral("晨跑"));
    // Stamped one minute after the friend request, so the application is row 0 and the friend
    // request row 1 below.
    const KorvaIMMessagePtr application = stamped(
        KorvaIMMessage::initJoinTeamApplyMessage(*teamRecord(team, QStringLiteral("晨跑")), *requestUser(kPeer, QStringLiteral("Ann")),
                                                 teams().addApplication(team, kPeer), {}),
        1);
    store({request, application});
    auto *screen = open();
    ASSERT_TRUE(screen);
    // The socket closes after the list has opened. Waiting until the server counts no connection
    // keeps a tap from still getting through.
    session().closeSocket();
    ASSERT_TRUE(testing_support::waitUntil([&] { return server().connectionCount() == 0; }));

    // Nothing reaches the server, so there is no packet to wait for; the end of the overlay is the
    // sign.
    agree(screen, 0, [&] { return !ViewProgress::isLoading(screen->view()); });
    EXPECT_EQ(testing_support::lastShownMessage(screen->view()), KorvaneIMSocketHandle::noConnectionText()) << "the team answer at once";
    agree(screen, 1, [&] { return !ViewProgress::isLoading(screen->view()); });
    // Friend answers show their message after the delay, so the clock has to move here, unlike for
    // the team answer above.
    EXPECT_EQ(messageAfterDelay(screen), KorvaneIMSocketHandle::noConnectionText());
    EXPECT_EQ(buttonOf(screen, 0), QStringLiteral("同意 enabled"));
    EXPECT_EQ(buttonOf(screen, 1), QStringLiteral("同意 enabled"));
    EXPECT_EQ(friendBody(request)->handleState, 0);
    EXPECT_EQ(storedStatus(application) & ~KorvaIMMessage::kReadBit, 0);
}

// While an answer is on its way a second tap on the same request sends nothing more.
TEST_F(ApplyMessagesTest, ASecondTapWhileAnsweringSendsNothing)
{
    std::atomic<int> heard = 0;
    // Leaves the answer open on purpose: with a reply the first answer could end before the second
    // tap, and the tap would no longer test anything.
    server().route(kFriendAnswer, [&](const SocketPacketRecord &) -> std::optional<SocketReply> {
        ++heard;
        return std::nullopt;
    });
    store({friendRequest(requestUser(2600, QStringLiteral("Hal")), QStringLiteral("F-7"))});
    auto *screen = open();
    ASSERT_TRUE(screen);
    auto *cell = row<ApplyMessageTableViewCell>(screen, 0);
    ASSERT_TRUE(cell);
    cell->operationBtn()->click();
    cell->operationBtn()->click();
    ASSERT_TRUE(testing_support::waitUntil([&] { return heard.load() >= 1; }));
    // Gives a second packet time to arrive. Without the pause the count could read 1 merely
    // because the server had not heard the other one yet.
    SocketSessionTest::spin(50);
    EXPECT_EQ(heard.load(), 1);
    EXPECT_TRUE(ViewProgress::isLoading(screen->view()));
}

// Pages of 20, newest first; an open invitation of a team joined meanwhile is stored as joined
// when its page loads; opening the list reads the whole channel.
TEST_F(ApplyMessagesTest, PagesAndInvitationsOfJoinedTeams)
{
    // Saved as joined, while the invitation made from it further down still has no result. That
    // mismatch is what loading its page has to put right.
    auto joined = teamRecord(5999, QStringLiteral("老队伍"));
    ContactMananger::manager()->saveTeamInfo(joined, true);
    QList<KorvaIMMessagePtr> requests;
    for (int i = 0; i < 20; ++i)
        requests << friendRequest(requestUser(3000 + i, QStringLiteral("u%1").arg(i)), QStringLiteral("F%1").arg(i), i);
    // At 07:50 it is older than the 20 friend requests from 08:00 to 08:19, so it is the 21st
    // message and falls on the second page.
    const KorvaIMMessagePtr oldInvitation =
        stamped(KorvaIMMessage::initJoinTeamInviteMessage(*joined, *requestUser(kPeer, QStringLiteral("Ann"))), -10);
    requests.prepend(oldInvitation);
    store(requests);
    // Without unread messages beforehand, the count of 0 after opening would prove nothing.
    ASSERT_GT(LocalMessageManager::manager()->countOfUnreadMessageOfChatter(-5, KorvaIMMessage::NoticeReceiver), 0);

    auto *screen = open();
    ASSERT_TRUE(screen);
    EXPECT_EQ(LocalMessageManager::manager()->countOfUnreadMessageOfChatter(-5, KorvaIMMessage::NoticeReceiver), 0);
    ASSERT_EQ(screen->messageList().size(), 20);
    EXPECT_EQ(screen->messageList().first()->messageHeader().time, requestTime(19));
    EXPECT_FALSE(screen->loadMoreControl()->isLoadedAll());
    EXPECT_EQ(oldInvitation->status() & ~KorvaIMMessage::kReadBit, 0) << "not on the first page yet";

    // Calls the control's callback directly instead of scrolling to the end. The first page held
    // 20, this one adds the last message, and 21 in all leaves nothing more to load.
    screen->korvaneLoadMoreControlDidTriggerLoadMore(screen->loadMoreControl());
    ASSERT_EQ(screen->messageList().size(), 21);
    EXPECT_TRUE(screen->loadMoreControl()->isLoadedAll());
    // Compares pointers: the list holds the very message the test stored, so its status can be
    // read from oldInvitation.
    EXPECT_EQ(screen->messageList().last(), oldInvitation);
    EXPECT_EQ(oldInvitation->status(), ApplyMessageTableViewCell::kStatusJoined);
    EXPECT_EQ(storedStatus(oldInvitation), ApplyMessageTableViewCell::kStatusJoined);
    // The row has to be in view before its cell can be asked for; index 20 is the last of the 21.
    screen->tableView()->scrollToRowAtIndexPath({0, 20}, platform::TableView::ScrollPosition::Bottom, false);
    QApplication::processEvents();
    EXPECT_EQ(buttonOf(screen, 20), QStringLiteral("已加入"));
}

// Rows open what the request is about: the requester's home without its actions, a joined
// team's detail or another team's profile, the outing's applicants, nothing for team 0.
TEST_F(ApplyMessagesTest, RowsOpenTheirScreens)
{
    const qint64 joinedTeam = 6001;
    ContactMananger::manager()->saveTeamInfo(teamRecord(joinedTeam, QStringLiteral("老队伍")), true);
    const KorvaIMMessagePtr outing =
        stamped(KorvaIMMessage::initWithActivityID(7701, QStringLiteral("东灵山"), 384, requestUser(2300, QStringLiteral("Dan")), nullptr,
                                                   QStringLiteral("Dan申请参加活动“东灵山”"), 0),
                5);
    // Stamped 1, 2, 3 and 5, so newest first the rows are the outing, team 0, team 6002 and team
    // 6001. The expected order of opened screens follows from this.
    store({stamped(KorvaIMMessage::initJoinTeamInviteMessage(*teamRecord(joinedTeam, QStringLiteral("老队伍")), *requestUser(kPeer, QStringLiteral("Ann"))), 1),
           stamped(KorvaIMMessage::initJoinTeamInviteMessage(*teamRecord(6002, QStringLiteral("新队伍")), *requestUser(kPeer, QStringLiteral("Ann"))), 2),
           stamped(KorvaIMMessage::initJoinTeamInviteMessage(*teamRecord(0, QStringLiteral("无")), *requestUser(kPeer, QStringLiteral("Ann"))), 3),
           outing});
    auto *screen = open();
    ASSERT_TRUE(screen);
    ASSERT_EQ(screen->messageList().size(), 4);
    // Not stored: it is handed to openRequest() directly further down, so the list stays at four
    // rows.
    const KorvaIMMessagePtr request = friendRequest(requestUser(2301, QStringLiteral("Gus")), QStringLiteral("F-3"));

    auto *outingRow = row<ActivityMessageTableViewCell>(screen, 0);
    ASSERT_TRUE(outingRow) << "an outing application shows in the outing notice row";
    // The head opens the applicant, while the row itself opens the outing's applicants, which is
    // tested separately below.
    outingRow->headBtnClick();
    // Row 1 is team 0 and adds no line. Row 2 is an unknown team and opens its profile, row 3 is
    // the joined team and opens its detail, so opened ends with three entries.
    for (int i = 1; i < 4; ++i)
        screen->openRequest(screen->messageList().at(i));
    EXPECT_EQ(opened, (QStringList{QStringLiteral("user home 2300"), QStringLiteral("team profile 6002 1"),
                                   QStringLiteral("team detail 6001")}));

    // This route is not replaced in the fixture, so the real member management is pushed and its
    // settings can be read.
    screen->openRequest(outing);
    QApplication::processEvents();
    auto *members = dynamic_cast<MemberManageViewController *>(navigation->topViewController());
    ASSERT_TRUE(members) << "the outing application opens member management";
    EXPECT_EQ(members->title(), QStringLiteral("成员管理"));
    EXPECT_EQ(members->seletedIndex(), 1);
    ASSERT_TRUE(members->activityInfo());
    EXPECT_EQ(members->activityInfo()->activityID, 7701);
    EXPECT_TRUE(members->hidesBottomBarWhenPushed());

    // The list is no longer on top, but openRequest() still pushes onto the same navigation, so
    // the home becomes the top screen.
    screen->openRequest(request);
    QApplication::processEvents();
    auto *home = dynamic_cast<UserHomeViewController *>(navigation->topViewController());
    ASSERT_TRUE(home) << "a friend request opens the requester's home";
    EXPECT_EQ(home->userId(), 2301);
    EXPECT_TRUE(home->hideBottomOperationBar()) << "agreeing happens in the list, not there";
}

// The leader invitation asks the certification state of the logged-in user first: the form
// opens unless certified (3) or waiting (2); a failed query shows the server's text or the
// fallback.
TEST_F(ApplyMessagesTest, LeaderInvitationOpensTheFormByStatus)
{
    // Needs no requester or team; the row takes its text from the kind of message, and its cell is
    // of another class than the verification rows.
    store({stamped(KorvaIMMessage::initWithGuideMsgType(440, 0, {}), 0)});
    auto *screen = open();
    ASSERT_TRUE(screen);
    auto *cell = row<SystemMessageTableViewCell>(screen, 0);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->subTitleLabel()->text(), QStringLiteral("鉴于您优秀的领队能力，我们邀请您认证领队身份！"));

    struct Case
    {
        QVariantMap reply;
        QString shown;
        bool opensForm;
    };
    auto status = [](int value) {
        return QVariantMap{{QStringLiteral("errCode"), 0}, {QStringLiteral("guideAuthentication"), QVariantMap{{QStringLiteral("status"), value}}}};
    };
    // Two statuses, 0 and 4, lead to the form. The last two are failed queries: an empty errMsg
    // brings the fallback text, a filled one is shown as it is.
    const QList<Case> cases{
        {status(3), QStringLiteral("您已成功认证领队身份"), false},
        {status(2), QStringLiteral("您已申请认证，请耐心等待认证结果"), false},
        {status(0), {}, true},
        {status(4), {}, true},
        {QVariantMap{{QStringLiteral("errCode"), 500}, {QStringLiteral("errMsg"), QString()}}, QStringLiteral("获取认证状态失败"), false},
        {QVariantMap{{QStringLiteral("errCode"), 501}, {QStringLiteral("errMsg"), QStringLiteral("服务繁忙")}}, QStringLiteral("服务繁忙"), false},
    };
    for (const Case &c : cases) {
        // One number names the round in a failure: status 3 gives 0 * 100 + 3 = 3, and error 500
        // gives 500 * 100 + 0 = 50000.
        SCOPED_TRACE(c.reply.value(QStringLiteral("errCode")).toInt() * 100 +
                     c.reply.value(QStringLiteral("guideAuthentication")).toMap().value(QStringLiteral("status")).toInt());
        // Screens, messages and recorded requests of the round before all have to go. A leftover
        // request would satisfy the wait below before the new query was even sent.
        opened.clear();
        clearMessages(screen);
        http().clearRequests();
        http().route("*", QStringLiteral("/authenticationStatus"), [c](const HttpRequestRecord &) { return HttpResponse::json(c.reply); });
        screen->didSelectRowAtIndexPath(screen->tableView(), {0, 0});
        ASSERT_TRUE(testing_support::waitUntil([&] { return !http().requestsTo(QStringLiteral("/authenticationStatus")).isEmpty() &&
                                                            !ViewProgress::isLoading(screen->view()); }));
        QApplication::processEvents();
        // The state is asked for the logged-in user and not for anyone named in the message.
        EXPECT_EQ(http().requestsTo(QStringLiteral("/authenticationStatus")).first().parameter(QStringLiteral("customerId")),
                  QStringLiteral("1001"));
        EXPECT_EQ(opened, c.opensForm ? QStringList{QStringLiteral("certification")} : QStringList{});
        // For the rounds that open the form, the expected text is empty, so this also checks that
        // no message appeared.
        EXPECT_EQ(testing_support::lastShownMessage(screen->view()), c.shown);
    }
}

// A reused row takes every field of its new request; a requester that loads late fills only a
// row still showing that request.
TEST_F(ApplyMessagesTest, ReusedRowsResetEveryField)
{
    // A cell on its own, outside any list, so that the test decides exactly when it is given
    // another message.
    ApplyMessageTableViewCell cell;
    const KorvaIMMessagePtr agreed = friendRequest(requestUser(2400, QStringLiteral("Eve")), QStringLiteral("F-1"));
    // The first message is chosen to leave marks: a disabled button, a name and a gender. A field
    // that is not reset would show one of them on the next request.
    friendBody(agreed)->handleState = 1;
    ContactMananger::manager()->saveUserInfo(friendBody(agreed)->applyUser, false);
    cell.setMessage(agreed);
    EXPECT_EQ(cell.titleLabel()->text(), QStringLiteral("Eve"));
    EXPECT_FALSE(cell.operationBtn()->isEnabled());
    EXPECT_EQ(cell.headBtn()->gender(), 2);

    // Has to be served before the invitation is set, as the row then asks for the team's record.
    serveTeamRecords();
    const qint64 team = teams().addTeam(kPeer, QStringLiteral("雪山队"));
    const KorvaIMMessagePtr invitation =
        stamped(KorvaIMMessage::initJoinTeamInviteMessage(*teamRecord(team, QStringLiteral("雪山队")), *requestUser(kPeer, QStringLiteral("Ann"))), 1);
    cell.setMessage(invitation);
    EXPECT_EQ(cell.operationBtn()->text(), QStringLiteral("同意"));
    EXPECT_TRUE(cell.operationBtn()->isEnabled());
    EXPECT_NE(cell.titleLabel()->text(), QStringLiteral("Eve"));
    // An invitation shows a team and not a person, so the gender of the earlier requester must not
    // remain.
    EXPECT_EQ(cell.headBtn()->gender(), 0);
    EXPECT_EQ(cell.subTitleLabel()->text(), QStringLiteral("Ann邀请你加入“雪山队”"));

    // Reused for another request before the team's record came back: the record lands nowhere.
    invitation->setStatus(ApplyMessageTableViewCell::kStatusDismissed);
    const KorvaIMMessagePtr other = friendRequest(requestUser(2401, QStringLiteral("Fay")), QStringLiteral("F-2"), 2);
    ContactMananger::manager()->saveUserInfo(friendBody(other)->applyUser, false);
    cell.setMessage(other);
    // The query belongs to the invitation, which the cell no longer shows. The pause after it
    // gives the answer time to arrive, and the title must still be that of the new request.
    testing_support::waitUntil([&] { return !http().requestsTo(QStringLiteral("/zteam/queryZTeamInfoByZIds")).isEmpty(); });
    SocketSessionTest::spin(100);
    EXPECT_EQ(cell.titleLabel()->text(), QStringLiteral("Fay"));
    EXPECT_EQ(cell.operationBtn()->text(), QStringLiteral("同意"));

    cell.setMessage(invitation);
    EXPECT_EQ(cell.operationBtn()->text(), QStringLiteral("已解散"));
    EXPECT_FALSE(cell.operationBtn()->isEnabled());
    // The record arrives on its own time, so the title is waited for. The count of 1 is the owner
    // that addTeam() put into the team.
    ASSERT_TRUE(testing_support::waitUntil([&] { return cell.titleLabel()->text() == QStringLiteral("雪山队(1人)"); }))
        << "the team's record names the row that still shows its invitation";
}

// Every kind of row in one list.
TEST_F(ApplyMessagesTest, ListPicture)
{
    serveTeamRecords();
    const qint64 team = teams().addTeam(kPeer, QStringLiteral("周末徒步"));
    // Known beforehand, so the picture does not depend on when the requesters load.
    for (qint64 uid : {2501, 2502, 2503})
        ContactMananger::manager()->saveUserInfo(requestUser(uid, uid == 2501 ? QStringLiteral("林间小鹿") : uid == 2502 ? QStringLiteral("北山") : QStringLiteral("阿远")), false);
    const KorvaIMMessagePtr agreedFriend = friendRequest(requestUser(2502, QStringLiteral("北山")), QStringLiteral("F-2"), 1);
    friendBody(agreedFriend)->handleState = 1;
    const KorvaIMMessagePtr joinedInvitation = stamped(
        KorvaIMMessage::initJoinTeamInviteMessage(*teamRecord(team, QStringLiteral("周末徒步")), *requestUser(kPeer, QStringLiteral("Ann"))), 2);
    // Both results are set before storing, so the picture shows finished rows beside open ones
    // without any answer being sent.
    joinedInvitation->setStatus(ApplyMessageTableViewCell::kStatusJoined);
    // The minutes run from 0 to 5 and the list turns them round: the leader invitation is row 0,
    // the invitation of minute 2 is row 3 and the open friend request is row 5.
    store({friendRequest(requestUser(2501, QStringLiteral("林间小鹿")), QStringLiteral("F-1"), 0), agreedFriend, joinedInvitation,
           stamped(KorvaIMMessage::initJoinTeamApplyMessage(*teamRecord(5100, QStringLiteral("夜爬队")), *requestUser(2503, QStringLiteral("阿远")),
                                                            QStringLiteral("A-1"), QStringLiteral("周六有空")),
                   3),
           stamped(KorvaIMMessage::initWithActivityID(7701, QStringLiteral("东灵山"), 384, requestUser(2503, QStringLiteral("阿远")), nullptr,
                                                      QStringLiteral("阿远申请参加活动“东灵山”"), 0),
                   4),
           stamped(KorvaIMMessage::initWithGuideMsgType(440, 0, {}), 5)});
    auto *screen = open();
    ASSERT_TRUE(screen);
    ASSERT_EQ(screen->messageList().size(), 6);
    // Waited for so that the picture shows the team's name and member count and not the state
    // before the record came.
    EXPECT_TRUE(testing_support::waitUntil([&] {
        auto *cell = row<ApplyMessageTableViewCell>(screen, 3);
        return cell && cell->titleLabel()->text() == QStringLiteral("周末徒步(1人)");
    }, 2000)) << "the invitation's row names its team once the record arrives";
    QApplication::processEvents();
    const QString path = testing_support::renderToPng(*window, QStringLiteral("Messaging/Chat/ApplyMessages/ApplyMessageViewController"));
    EXPECT_FALSE(path.isEmpty());
}

} // namespace

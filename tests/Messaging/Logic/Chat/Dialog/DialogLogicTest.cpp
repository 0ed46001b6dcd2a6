/*
 * Checks the chat's decisions without any screen. logic() builds a DialogLogic that reads the real
 * message and contact stores but gets its user, network state, clock and outgoing actions from the
 * fixture, which records those actions in lists. A test sets the partner with setChatter(), since
 * most answers depend on whether it is a person or a team, then calls a rule and compares the
 * answer, the lists or the stored record. Many tests run a table of cases over one store, so they
 * reset it or use fresh ids where an earlier case could show through.
 */
#include "Messaging/Services/Messages/RecentChatsFixture.h"

#include "Messaging/Logic/Chat/Dialog/DialogLogic.h"
#include "Messaging/Services/Messages/MessageSubBodies.h"
#include "Messaging/Services/Store/ContactMananger.h"
#include "Messaging/Services/Store/LocalMessageManager.h"
#include "Messaging/Services/Teams/KorvaIMTeamInfo.h"
#include "Messaging/Services/Users/KorvaIMUserInfo.h"
#include "Points/Services/Model/InterestPointData.h"

#include <QTimeZone>

namespace {

// The two ids appear as text in the dispatcher test, "2002/0" and "77/1", so a change here must be
// made there too.
constexpr qint64 kDialogPeer = 2002;
constexpr qint64 kDialogTeam = 77;

// A value of 1 for masked makes the contact count as blocked, the default 0 as not blocked.
std::shared_ptr<KorvaIMUserInfo> dialogPeer(qint64 masked = 0)
{
    auto user = std::make_shared<KorvaIMUserInfo>();
    user->uid = kDialogPeer;
    user->nickName = QStringLiteral("Ann");
    user->beMaskMsg = masked;
    return user;
}

// In these tests role 0 is a member, -1 a visitor and -2 someone outside. Each call returns a new
// record, so the team open in the chat and the one in the store can differ although they share an
// id.
std::shared_ptr<KorvaIMTeamInfo> dialogTeam(qint8 role = 0, qint8 teamType = 0, qint64 id = kDialogTeam)
{
    auto team = std::make_shared<KorvaIMTeamInfo>();
    team->teamID = id;
    team->teamInfoExt.role = role;
    team->teamInfoExt.teamType = teamType;
    return team;
}

// The sender decides the direction: 1001 writes to the peer, anybody else writes to 1001. The
// other two parameters are what the status and failed-mark rules look at.
KorvaIMMessagePtr dialogFileMessage(qint64 sender, qint32 fileType, qint8 goingStatus)
{
    auto message = KorvaIMMessage::create();
    KorvaIMMessageHeader &header = message->messageHeader();
    header.senderID = sender;
    header.receiverID = sender == 1001 ? kDialogPeer : 1001;
    header.messageType = 4;
    auto file = std::make_shared<MessageSubFile>();
    file->fileType = fileType;
    message->setBody(file);
    message->setGoingStatus(goingStatus);
    return message;
}

} // namespace

// The chat's logic over the logged-in user's real stores, with the dispatcher, the network
// and the clock faked.
class DialogLogicTest : public ChatRecentTest
{
protected:
    // Each call gives an independent logic over the same stores and lists. The callbacks capture
    // this, so a DialogLogic and whatever it hands out, such as a resender, must not outlive the
    // fixture.
    DialogLogic logic()
    {
        DialogLogic::Services services;
        // The functions are passed, not their results, so the store is looked up when the logic
        // needs it.
        services.messages = &LocalMessageManager::manager;
        services.contacts = &ContactMananger::manager;
        services.myUid = [] { return kMe; };
        // Read at each call, so a test can go offline by changing m_reachable after the logic was
        // built.
        services.isReachable = [this] { return m_reachable; };
        services.now = [this] { return m_now; };
        // Keeps the completion without running it: nothing counts as sent unless a test calls it.
        // Message and callback are appended together and share an index.
        services.send = [this](const KorvaIMMessagePtr &message, std::function<void()> sent) {
            m_sent << message;
            m_sentCallbacks << std::move(sent);
        };
        services.resend = [this](const KorvaIMMessagePtr &message) { m_resent << message; };
        services.download = [this](const KorvaIMMessagePtr &message) { m_downloaded << message; };
        services.receive = [this](const KorvaIMMessagePtr &message) { m_received << message; };
        // Partner id and receiver type in one string: "2002/0" is the person, "77/1" the team.
        services.showConversation = [this](qint64 chatterId, quint8 receiverType) {
            m_shown << QStringLiteral("%1/%2").arg(chatterId).arg(receiverType);
        };
        services.withdrawConversation = [this] { m_shown << QStringLiteral("none"); };
        return DialogLogic(std::move(services));
    }

    static std::shared_ptr<ContactMananger> contacts() { return ContactMananger::manager(); }

    bool m_reachable = true;
    // A fixed time in UTC, so that times the logic stamps on a message can be compared exactly.
    QDateTime m_now = QDateTime(QDate(2024, 5, 1), QTime(8, 0), QTimeZone::utc());
    QList<KorvaIMMessagePtr> m_sent;
    QList<std::function<void()>> m_sentCallbacks;
    QList<KorvaIMMessagePtr> m_resent;
    QList<KorvaIMMessagePtr> m_downloaded;
    QList<KorvaIMMessagePtr> m_received;
    QStringList m_shown; // what the dispatcher was told is on screen
};

// The dispatcher hears of the partner's conversation while the screen shows one, and of none
// when it goes or has no partner.
TEST_F(DialogLogicTest, TheDispatcherHearsWhichConversationIsOnScreen)
{
    // Four publish calls give four entries. The first has no partner yet and reports "none" even
    // though the screen is showing; setChatter() by itself reports nothing.
    DialogLogic rules = logic();
    rules.publishOpenConversation(true);
    rules.setChatter(dialogPeer());
    rules.publishOpenConversation(true);
    rules.publishOpenConversation(false);
    rules.setChatter(dialogTeam());
    rules.publishOpenConversation(true);
    EXPECT_EQ(m_shown, (QStringList{"none", "2002/0", "none", "77/1"}));
}

// What the input bar hands over becomes a message to the open partner, person or team.
TEST_F(DialogLogicTest, TheInputBarsResultsBecomeMessagesToThePartner)
{
    struct Partner
    {
        std::shared_ptr<KorvaIMProfileBasicInfoProtocol> chatter;
        qint64 receiver;
        quint8 type;
    };
    // The same five messages are built for a person and for a team, and only receiver id and
    // receiver type may differ between the rounds.
    const QList<Partner> partners = {{dialogPeer(), kDialogPeer, KorvaIMMessage::UserReceiver},
                                     {dialogTeam(), kDialogTeam, KorvaIMMessage::TeamReceiver}};
    for (const Partner &partner : partners) {
        SCOPED_TRACE(partner.receiver);
        DialogLogic rules = logic();
        rules.setChatter(partner.chatter);
        // The mentioned user is a third person, neither sender nor receiver, so the id found in
        // the text can come from nowhere else.
        auto mentioned = std::make_shared<KorvaIMBaseUserInfo>();
        mentioned->uid = 3003;
        const KorvaIMMessagePtr text = rules.textMessage(QStringLiteral("hi"), mentioned);
        auto point = std::make_shared<InterestPointData>();
        const QList<KorvaIMMessagePtr> messages = {
            text,
            rules.voiceMessage(QStringLiteral("/tmp/v.amr"), 1000),
            rules.imageMessage(QStringLiteral("/tmp/p.jpg")),
            rules.locationMessage({30.5, 114.3}, std::nullopt),
            rules.interestPointMessage(point),
        };
        // In the order of the messages above: text 0, voice and image both 4 because both are
        // files, location 1, interest point 2.
        const QList<quint8> types = {0, 4, 4, 1, 2};
        for (int i = 0; i < messages.size(); ++i) {
            ASSERT_TRUE(messages.at(i)) << i;
            const KorvaIMMessageHeader &header = messages.at(i)->messageHeader();
            EXPECT_EQ(header.receiverID, partner.receiver) << i;
            EXPECT_EQ(header.receiverType, partner.type) << i;
            EXPECT_EQ(header.messageType, types.at(i)) << i;
            EXPECT_EQ(messages.at(i)->direction(), 0) << "own: " << i;
        }
        EXPECT_EQ(text->textBody(), QStringLiteral("hi"));
        EXPECT_EQ(text->atUserId(), 3003);
        EXPECT_EQ(messages.at(4)->messageHeader().senderID, kMe);
        // Null means there is nothing to send, so a caller has to check the result before using
        // it.
        EXPECT_EQ(rules.textMessage(QString(), nullptr), nullptr) << "an empty text sends nothing";
        EXPECT_EQ(rules.interestPointMessage(nullptr), nullptr);
    }
}

// A voice takes the file's length unless the file tells none; under a second is refused.
TEST_F(DialogLogicTest, VoicesTakeTheFilesLengthAndNeedASecond)
{
    // The file's length wins when it is above zero: 2.5 against 9 gives 2500 ms. With 0 or -1 the
    // recorded time is used, so 1.2 gives 1200 and 0.999 gives 999, which is refused. A negative
    // recorded time becomes 0 rather than wrapping round in the unsigned result. Exactly 1000 ms
    // is accepted.
    struct Case
    {
        double fileSeconds;
        double recordedSeconds;
        quint32 ms;
        bool accepted;
    };
    const Case cases[] = {
        {2.5, 9, 2500, true}, {0, 1.2, 1200, true}, {-1, 0.999, 999, false},
        {1.0, 0, 1000, true}, {0, -3, 0, false},
    };
    DialogLogic rules = logic();
    rules.setChatter(dialogPeer());
    for (const Case &c : cases) {
        const quint32 ms = DialogLogic::voiceDurationMs(c.fileSeconds, c.recordedSeconds);
        EXPECT_EQ(ms, c.ms) << c.fileSeconds << " " << c.recordedSeconds;
        EXPECT_EQ(DialogLogic::isVoiceLongEnough(ms), c.accepted) << ms;
        // voiceMessage() applies the same limit itself and returns null below it, so the check
        // can't be passed by.
        EXPECT_EQ(rules.voiceMessage(QStringLiteral("/tmp/v.amr"), ms) != nullptr, c.accepted) << ms;
    }
}

// A track's file is named by the seconds since 2001 and a random number, in the folder given.
TEST_F(DialogLogicTest, TrackFilesAreNamedBySecondsSince2001)
{
    // One minute after the start of 2001 is 60 seconds, and with the number 42 right behind it the
    // name becomes "tmp6042".
    const QDateTime at(QDate(2001, 1, 1), QTime(0, 1), QTimeZone::utc());
    EXPECT_EQ(DialogLogic::trackFilePath(QStringLiteral("/gen"), at, 42), QStringLiteral("/gen/tmp6042.kml"));
    const KorvaIMMessagePtr plain = KorvaIMMessage::initTextMessageTo(kDialogPeer, 0);
    EXPECT_EQ(DialogLogic::trackTitle(*plain), QString()) << "no file, no title";
}

// Resending and downloading again read the network when asked; the resend stays callable
// after the chat went, for a question still open then.
TEST_F(DialogLogicTest, FailedMarksResendOrDownloadWhileOnline)
{
    // Both messages have the same kind and status, so only the sender makes the difference between
    // asking to resend and downloading.
    const KorvaIMMessagePtr own = dialogFileMessage(kMe, MessageSubFile::kPicture, KorvaIMMessage::Done);
    const KorvaIMMessagePtr received = dialogFileMessage(kDialogPeer, MessageSubFile::kPicture, KorvaIMMessage::Done);
    EXPECT_EQ(DialogLogic::failedMark(*own), DialogLogic::FailedMark::AskResend);
    EXPECT_EQ(DialogLogic::failedMark(*received), DialogLogic::FailedMark::Download);

    // Declared outside the block so that it is called after the logic that made it is destroyed.
    std::function<DialogLogic::Delivery()> later;
    {
        DialogLogic rules = logic();
        rules.setChatter(dialogPeer());
        m_reachable = false;
        EXPECT_EQ(rules.resend(own), DialogLogic::Delivery::Offline);
        EXPECT_EQ(rules.downloadAgain(received), DialogLogic::Delivery::Offline);
        // Offline, the request ends before the service: nothing is queued for when the network
        // returns.
        EXPECT_TRUE(m_resent.isEmpty());
        EXPECT_TRUE(m_downloaded.isEmpty());
        m_reachable = true;
        EXPECT_EQ(rules.resend(own), DialogLogic::Delivery::Started);
        EXPECT_EQ(rules.downloadAgain(received), DialogLogic::Delivery::Started);
        // Keeps the message for later but not the network state, which is read when the function
        // is called.
        later = rules.resender(own);
    }
    EXPECT_EQ(later(), DialogLogic::Delivery::Started);
    // One entry from the direct resend and one from later(); the offline attempt left none.
    EXPECT_EQ(m_resent, (QList<KorvaIMMessagePtr>{own, own}));
    EXPECT_EQ(m_downloaded, QList<KorvaIMMessagePtr>{received});
    // The same function now refuses, which shows that it did not keep the earlier answer.
    m_reachable = false;
    EXPECT_EQ(later(), DialogLogic::Delivery::Offline) << "the network is read at the answer";
}

// A status report: a received image that finished waits for the heartbeat; tracks and
// images take the message again; everything else copies the status.
TEST_F(DialogLogicTest, StatusReportsRedrawByKind)
{
    using Update = DialogLogic::StatusUpdate;
    struct Case
    {
        qint64 sender;
        qint32 fileType;
        qint8 going;
        Update update;
    };
    // The first and third rows differ only in the status, and the first and fourth only in the
    // sender: an image waits for the heartbeat when it is both received and finished. A finished
    // track is replaced even when received, and a voice just takes the new status.
    const Case cases[] = {
        {kDialogPeer, MessageSubFile::kPicture, KorvaIMMessage::Done, Update::ReloadOnHeartbeat},
        {kDialogPeer, MessageSubFile::kMapDrawing, KorvaIMMessage::Done, Update::ReloadOnHeartbeat},
        {kDialogPeer, MessageSubFile::kPicture, 1, Update::ReplaceMessage},
        {kMe, MessageSubFile::kPicture, KorvaIMMessage::Done, Update::ReplaceMessage},
        {kDialogPeer, MessageSubFile::kTrack, KorvaIMMessage::Done, Update::ReplaceMessage},
        {kMe, MessageSubFile::kVoice, KorvaIMMessage::Done, Update::CopyStatus},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DialogLogic::statusUpdate(*dialogFileMessage(c.sender, c.fileType, c.going)), c.update)
            << c.sender << " " << c.fileType << " " << int(c.going);
    // A text has no file to look at and falls to copying the status.
    const KorvaIMMessagePtr text = KorvaIMMessage::initTextMessageTo(kDialogPeer, 0);
    EXPECT_EQ(DialogLogic::statusUpdate(*text), Update::CopyStatus);
}

// The blocked contact's notices come in as if the contact sent them; lifting the block is
// stored on the contact.
TEST_F(DialogLogicTest, BlockedContactNoticesComeFromTheContact)
{
    // The partner starts out blocked, so that the lifting further down changes something.
    DialogLogic rules = logic();
    rules.setChatter(dialogPeer(1));
    EXPECT_TRUE(rules.isContactMasked());
    ASSERT_TRUE(rules.postMaskNotice(true));
    // The flag picks the type: true gives the masked notice and false the unmasked one, matching
    // the order of types below.
    ASSERT_TRUE(rules.postMaskNotice(false));
    ASSERT_EQ(m_received.size(), 2);
    const QList<qint32> types = {DialogLogic::kMaskedNoticeType, DialogLogic::kUnmaskedNoticeType};
    for (int i = 0; i < 2; ++i) {
        const KorvaIMMessageHeader &header = m_received.at(i)->messageHeader();
        EXPECT_EQ(header.messageType, types.at(i));
        // Sender and receiver are the reverse of an own message, so the notice belongs to the
        // conversation with the contact and sits on the contact's side.
        EXPECT_EQ(header.senderID, kDialogPeer);
        EXPECT_EQ(header.receiverID, kMe);
        EXPECT_EQ(header.receiverType, KorvaIMMessage::UserReceiver);
        EXPECT_EQ(header.time, m_now);
    }

    const auto user = std::dynamic_pointer_cast<KorvaIMUserInfo>(rules.chatter());
    // Changes the open partner as well as the stored contact: isContactMasked() answers false at
    // once, without another setChatter().
    rules.keepUnmasked(user);
    EXPECT_FALSE(rules.isContactMasked());
    const auto stored = std::dynamic_pointer_cast<KorvaIMUserInfo>(contacts()->userInfoByUserId(kDialogPeer));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->beMaskMsg, 0);

    rules.setChatter(dialogTeam());
    EXPECT_FALSE(rules.isContactMasked());
    EXPECT_FALSE(rules.postMaskNotice(true)) << "a team has no block";
    // Still the two notices from before: the refused call handed nothing to the receive service.
    EXPECT_EQ(m_received.size(), 2);
}

// Typing in a team chat: a dismissed team refuses it, and so does a team the user is not in
// unless consulting; the stored record's role counts over the open one's.
TEST_F(DialogLogicTest, TypingInATeamNeedsTheTeamAndMembership)
{
    using Check = DialogLogic::InputCheck;
    // openRole is the role in the record the chat was opened with, storedRole the one in the
    // store. An empty storedRole means the store has no such team, and then the open record
    // decides.
    struct Case
    {
        const char *why;
        qint8 openRole;
        std::optional<qint8> storedRole;
        bool dismissed;
        bool advisory;
        Check check;
    };
    // The two "heard only by the store" rows set the roles against each other in both directions.
    // The last row would pass by role and by consulting and is still refused, so dismissal
    // outweighs both.
    const Case cases[] = {
        {"a member", 0, std::nullopt, false, false, Check::Allowed},
        {"a visitor", -1, std::nullopt, false, false, Check::Allowed},
        {"outside", -2, std::nullopt, false, false, Check::NotInTeam},
        {"outside, consulting", -2, std::nullopt, false, true, Check::Allowed},
        {"removed, heard only by the store", 0, qint8(-2), false, false, Check::NotInTeam},
        {"joined, heard only by the store", -2, qint8(0), false, false, Check::Allowed},
        {"dismissed", 0, qint8(0), true, true, Check::TeamDismissed},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        // All cases use one team id, so the record and the dismissal of the case before must go
        // first.
        contacts()->deleteTeam(kDialogTeam);
        if (c.storedRole) {
            ASSERT_TRUE(contacts()->saveTeamInfo(dialogTeam(*c.storedRole)));
        }
        // Comes after the save, so the mark is set on a team the store already holds.
        if (c.dismissed)
            contacts()->saveTeamAsDismissed(kDialogTeam);
        DialogLogic rules = logic();
        rules.setChatter(dialogTeam(c.openRole));
        EXPECT_EQ(rules.inputCheck(c.advisory), c.check);
    }
    // The team rules don't apply to a person, so typing is allowed without consulting.
    DialogLogic person = logic();
    person.setChatter(dialogPeer());
    EXPECT_EQ(person.inputCheck(false), Check::Allowed);
    EXPECT_EQ(DialogLogic::inputRefusalText(Check::TeamDismissed), QStringLiteral("队伍已经解散，不能发送消息"));
    EXPECT_EQ(DialogLogic::inputRefusalText(Check::NotInTeam), QStringLiteral("你未加入该队伍，不能发送消息"));
}

// The partner button and the banner's tap: a dismissed team answers with the alert, a team
// without id with nothing.
TEST_F(DialogLogicTest, PartnerPagesAndMemberPositionsNeedALiveTeam)
{
    using Page = DialogLogic::PartnerPage;
    using Positions = DialogLogic::MemberPositions;
    DialogLogic rules = logic();
    // No partner has been set yet, and the answer is None rather than a failure.
    EXPECT_EQ(rules.partnerPage(), Page::None);
    rules.setChatter(dialogPeer());
    EXPECT_EQ(rules.partnerPage(), Page::UserHome);
    EXPECT_EQ(rules.memberPositions(), Positions::None);
    // Id 0 counts as no team: neither the team page nor the positions open, and no alert is given.
    rules.setChatter(dialogTeam(0, 0, 0));
    EXPECT_EQ(rules.partnerPage(), Page::None);
    EXPECT_EQ(rules.memberPositions(), Positions::None);
    rules.setChatter(dialogTeam());
    EXPECT_EQ(rules.partnerPage(), Page::Team);
    EXPECT_EQ(rules.memberPositions(), Positions::Open);
    // The partner is not set again. The same logic changes its answer from Team to TeamGone
    // because the dismissal is read from the store at the call.
    ASSERT_TRUE(contacts()->saveTeamInfo(dialogTeam()));
    contacts()->saveTeamAsDismissed(kDialogTeam);
    EXPECT_EQ(rules.partnerPage(), Page::TeamGone);
    EXPECT_EQ(rules.memberPositions(), Positions::TeamGone);
    EXPECT_EQ(DialogLogic::teamGoneText(), QStringLiteral("队伍不存在"));
}

// The consultation of an outing's team: the first message waits for the visitor entry, the
// plate shows for a visitor, leaving quits a team the user is in and only closes otherwise.
TEST_F(DialogLogicTest, TheConsultationFollowsRoleAndTeamType)
{
    using Leave = DialogLogic::Leave;
    // The visitor entry needs all three together: role -2, team type 1 and a consultation. The
    // visitor plate needs role -1 and type 1. Leaving looks at the role alone: -1 and 0 quit, -2
    // and -3 just close.
    struct Case
    {
        qint8 role;
        qint8 teamType;
        bool advisory;
        bool entry;
        bool visitor;
        Leave leave;
    };
    const Case cases[] = {
        {-2, 1, true, true, false, Leave::Close},   {-2, 1, false, false, false, Leave::Close},
        {-2, 0, true, false, false, Leave::Close},  {-1, 1, true, false, true, Leave::Quit},
        {-1, 0, true, false, false, Leave::Quit},   {0, 1, true, false, false, Leave::Quit},
        {-3, 1, true, false, false, Leave::Close},
    };
    for (const Case &c : cases) {
        // The role and type are cast to int because a qint8 would print as a character.
        SCOPED_TRACE(testing::Message() << int(c.role) << " " << int(c.teamType) << " " << c.advisory);
        DialogLogic rules = logic();
        rules.setChatter(dialogTeam(c.role, c.teamType));
        EXPECT_EQ(rules.needsVisitorEntry(c.advisory), c.entry);
        EXPECT_EQ(rules.isVisitor(), c.visitor);
        EXPECT_EQ(rules.leave(), c.leave);
    }
    DialogLogic person = logic();
    person.setChatter(dialogPeer());
    EXPECT_FALSE(person.needsVisitorEntry(true));
    // A person has nothing to quit or close, so leaving answers None even where a team would give
    // one of the two.
    EXPECT_EQ(person.leave(), Leave::None);
}

// The server's answers: a quit (or "already left") stores the user outside, the visitor
// entry stores the visitor; a refusal stores nothing.
TEST_F(DialogLogicTest, ConsultationAnswersStoreTheNewRole)
{
    // The role is the one expected after the answer. An accepted quit ends at -2 and an accepted
    // entry at -1, while a refusal keeps the role the case started with.
    struct Case
    {
        bool quit;
        qint32 code;
        bool accepted;
        qint8 role;
    };
    // The "already left" code counts as success for a quit, since the user is outside either way,
    // but it refuses a visitor entry.
    const Case cases[] = {
        {true, 0, true, -2}, {true, DialogLogic::kAlreadyLeftCode, true, -2}, {true, 500, false, -1},
        {false, 0, true, -1}, {false, DialogLogic::kAlreadyLeftCode, false, -2},
    };
    // Raised before each case so that every case has its own team. With one shared id, a record
    // stored by an earlier case would hide that a refusal stores nothing.
    qint64 teamId = kDialogTeam;
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.quit << " " << c.code);
        // The start is the opposite of the goal: a visitor (-1) for a quit, someone outside (-2)
        // for an entry. Without that, an unchanged role could pass as a stored one.
        const auto team = dialogTeam(c.quit ? -1 : -2, 1, ++teamId);
        DialogLogic rules = logic();
        rules.setChatter(team);
        const bool accepted = c.quit ? rules.applyQuitAnswer(team, c.code) : rules.applyVisitorEntryAnswer(team, c.code);
        EXPECT_EQ(accepted, c.accepted);
        EXPECT_EQ(team->teamInfoExt.role, c.role);
        // Read from the store again, to check the saved record and not just the open one.
        const KorvaIMTeamInfoPtr stored = contacts()->teamInfoByteamId(teamId);
        EXPECT_EQ(stored != nullptr, c.accepted) << "only an accepted answer is stored";
        if (stored) {
            EXPECT_EQ(stored->teamInfoExt.role, c.role);
        }
    }
}

// The code alone decides whether the application waits. The server's text is shown when it has
// one; an empty text gets the default for the waiting and the missing-team code, and stays empty
// for code 0.
TEST_F(DialogLogicTest, JoinApplicationAnswersWaitOrFail)
{
    struct Case
    {
        qint32 code;
        QString answer;
        bool waiting;
        QString text;
    };
    const Case cases[] = {
        {DialogLogic::kApplicationWaitsCode, QString(), true, QStringLiteral("等待管理员同意")},
        {DialogLogic::kApplicationWaitsCode, QStringLiteral("已申请"), true, QStringLiteral("已申请")},
        {DialogLogic::kTeamNotExistCode, QString(), false, QStringLiteral("队伍不存在")},
        {DialogLogic::kTeamNotExistCode, QStringLiteral("没了"), false, QStringLiteral("没了")},
        {0, QString(), false, QString()},
        {123, QStringLiteral("满员"), false, QStringLiteral("满员")},
    };
    for (const Case &c : cases) {
        const DialogLogic::JoinAnswer answer = DialogLogic::joinAnswer(c.code, c.answer);
        EXPECT_EQ(answer.waiting, c.waiting) << c.code;
        EXPECT_EQ(answer.text, c.text) << c.code;
    }
}

// The banner of members sharing their position: made for a joined team, its count taken
// from the store, shown with its text while anybody shares; the table moves by its height
// only when it comes or goes.
TEST_F(DialogLogicTest, TheShareBannerFollowsTheSharingCount)
{
    DialogLogic rules = logic();
    const auto team = dialogTeam();
    rules.setChatter(team);
    // The open record alone doesn't make a banner; it appears once the store holds the joined
    // team.
    EXPECT_FALSE(rules.hasShareBanner());
    // A second record with the same id, so the count of 3 is known only to the store until
    // refreshSharingCount() copies it to the open team.
    auto stored = dialogTeam();
    stored->shareLocationMemberNum = 3;
    ASSERT_TRUE(contacts()->saveTeamInfo(stored, true));
    EXPECT_TRUE(rules.hasShareBanner());
    rules.refreshSharingCount();
    EXPECT_EQ(team->shareLocationMemberNum, 3);

    EXPECT_EQ(DialogLogic::shareBannerText(*team), std::optional<QString>(QStringLiteral("3人正在共享位置")));
    // The setting is optional and was unset for the text above, so a missing setting reads as not
    // sharing.
    team->personalSetting = TeamPersonalSetting();
    team->personalSetting->isShareLocation = true;
    EXPECT_EQ(DialogLogic::shareBannerText(*team), std::optional<QString>(QStringLiteral("3人正在共享位置，我已共享位置")));
    // With nobody counted there is no text at all, even though the user's own sharing flag is
    // still set.
    team->shareLocationMemberNum = 0;
    EXPECT_EQ(DialogLogic::shareBannerText(*team), std::nullopt);

    struct Shift
    {
        bool was;
        bool shows;
        double shift;
    };
    // 40 stands for the banner's height: coming moves the table by 40, going by -40, and an
    // unchanged state by 0.
    for (const Shift s : {Shift{false, true, 40}, Shift{true, false, -40}, Shift{true, true, 0}, Shift{false, false, 0}})
        EXPECT_EQ(DialogLogic::bannerShift(s.was, s.shows, 40), s.shift) << s.was << s.shows;
}

// Notes about the open team: only the open team's count; its changed record's sharing,
// count and commands are copied; a removal's role too; a fetched record keeps the user's
// own setting and is stored.
TEST_F(DialogLogicTest, TeamNotesReachOnlyTheOpenTeam)
{
    DialogLogic rules = logic();
    const auto partner = dialogTeam(0, 1);
    rules.setChatter(partner);
    // The argument is a fresh record, so the match is made by team id and not by pointer.
    EXPECT_TRUE(rules.isOpenTeam(dialogTeam().get()));
    EXPECT_FALSE(rules.isOpenTeam(dialogTeam(0, 0, kDialogTeam + 1).get()));
    EXPECT_FALSE(rules.isOpenTeam(nullptr));
    EXPECT_TRUE(rules.refetchesOnMembershipChange(*dialogTeam()));
    EXPECT_FALSE(rules.refetchesOnMembershipChange(*dialogTeam(0, 0, kDialogTeam + 1)));

    // Differs from the open team in everything a merge could copy, including the role, so that
    // each merge shows what it takes and what it leaves.
    auto changed = dialogTeam(-2);
    changed->shareLocationMemberNum = 5;
    changed->personalSetting = TeamPersonalSetting();
    changed->personalSetting->isShareLocation = true;
    changed->leaderCommandData = QList<TeamLeaderCommandData>{TeamLeaderCommandData()};
    DialogLogic::mergeTeamInfo(*partner, *changed);
    EXPECT_EQ(partner->shareLocationMemberNum, 5);
    ASSERT_TRUE(partner->personalSetting);
    EXPECT_TRUE(partner->personalSetting->isShareLocation);
    EXPECT_EQ(partner->leaderCommandData->size(), 1);
    EXPECT_EQ(partner->teamInfoExt.role, 0) << "a changed record leaves the role";
    // The last argument tells a removal (true) from a dismissal (false). Only the removal carries
    // the role over and turns 0 into -2.
    DialogLogic::mergeRemoval(*partner, *changed, false);
    EXPECT_EQ(partner->teamInfoExt.role, 0) << "a dismissal leaves the role";
    DialogLogic::mergeRemoval(*partner, *changed, true);
    EXPECT_EQ(partner->teamInfoExt.role, -2);

    // Comes without a personal setting, as the check needs: the sharing flag found afterwards can
    // only be the one kept from the open team.
    const auto fetched = dialogTeam(-1, 1);
    rules.keepFetchedTeam(fetched, *partner);
    ASSERT_TRUE(fetched->personalSetting);
    EXPECT_TRUE(fetched->personalSetting->isShareLocation);
    const KorvaIMTeamInfoPtr stored = contacts()->teamInfoByteamId(kDialogTeam);
    ASSERT_TRUE(stored);
    // The stored role is the fetched -1, not the open team's -2: the personal setting is kept, the
    // role is not.
    EXPECT_EQ(stored->teamInfoExt.role, -1);

    // With a person open no team matches, so notes about teams pass the chat by.
    DialogLogic person = logic();
    person.setChatter(dialogPeer());
    EXPECT_FALSE(person.isOpenTeam(dialogTeam().get()));
    EXPECT_FALSE(person.refetchesOnMembershipChange(*dialogTeam()));
}

// Rows: a new message of the chat gets one once; deletion notes empty the rows when they
// concern the chat; opening the chat clears its unread count.
TEST_F(DialogLogicTest, RowsFollowNewMessagesDeletionsAndReading)
{
    DialogLogic rules = logic();
    rules.setChatter(dialogPeer());
    const KorvaIMMessagePtr mine = KorvaIMMessage::initTextMessageTo(kDialogPeer, 0);
    // The same id as the person but receiver type 1. Ids of people and teams can coincide, so both
    // values have to match.
    const KorvaIMMessagePtr teamText = KorvaIMMessage::initTextMessageTo(kDialogPeer, 1);
    EXPECT_TRUE(rules.takesNewMessage(mine));
    EXPECT_FALSE(rules.takesNewMessage(teamText));
    EXPECT_FALSE(rules.takesNewMessage(nullptr));
    // takesNewMessage() only answers; the row is added here, and the next question about the same
    // message gets a no.
    rules.addNewLoadMessage(mine);
    EXPECT_FALSE(rules.takesNewMessage(mine)) << "shown already";

    struct Deletion
    {
        qint64 chatter;
        quint8 type;
        bool clears;
    };
    // A wrong id, then the right id with the wrong type, then both right: just the last one
    // empties the rows.
    const QList<Deletion> deletions = {
        {kDialogPeer + 1, 0, false},
        {kDialogPeer, 1, false},
        {kDialogPeer, 0, true},
    };
    for (const Deletion &d : deletions) {
        // Back to exactly one row in each round, so the count after the deletion is 1 or 0
        // whatever came before.
        rules.removeAllLoadedMessages();
        rules.addNewLoadMessage(mine);
        EXPECT_EQ(rules.applyChatterDeletion(d.chatter, d.type), d.clears) << d.chatter << " " << int(d.type);
        EXPECT_EQ(rules.loadedMessageCount(), d.clears ? 0 : 1);
    }

    const auto store = LocalMessageManager::manager();
    const KorvaIMMessagePtr unread = text(kDialogPeer, QStringLiteral("new"), m_now);
    EXPECT_TRUE(store->saveMessages({unread}));
    // Makes sure there is something to clear before the chat is marked read.
    ASSERT_GT(store->countOfUnreadMessageOfChatter(kDialogPeer, 0), 0);
    rules.markConversationRead();
    EXPECT_EQ(store->countOfUnreadMessageOfChatter(kDialogPeer, 0), 0);
}

// The list's small rules: when an added row scrolls the table, the load lock, the read bit
// of a drawn row and whose avatar a long press mentions.
TEST_F(DialogLogicTest, ScrollingLoadingAndMentions)
{
    const KorvaIMMessagePtr own = KorvaIMMessage::initTextMessageTo(kDialogPeer, 0);
    const KorvaIMMessagePtr received = dialogFileMessage(kDialogPeer, MessageSubFile::kVoice, KorvaIMMessage::Done);
    // An own message scrolls even when the row before it is out of sight, a received one just when
    // that row is visible, so that reading older messages is not disturbed. Row 1 does not scroll
    // even for an own message with the previous row visible.
    struct Scroll
    {
        int row;
        bool previousVisible;
        bool ownMessage;
        bool scrolls;
    };
    for (const Scroll s : {Scroll{1, true, true, false}, Scroll{2, false, true, true}, Scroll{2, true, false, true},
                           Scroll{5, false, false, false}})
        EXPECT_EQ(DialogLogic::scrollsToLastAfterAdding(s.row, s.previousVisible, s.ownMessage ? *own : *received),
                  s.scrolls)
            << s.row << s.previousVisible << s.ownMessage;

    DialogLogic rules = logic();
    rules.setChatter(dialogPeer());
    // Loading first matters: the refusal below comes from an empty result, not from a chat that
    // never loaded.
    rules.loadMessages();
    EXPECT_FALSE(rules.beginLoadMore()) << "an empty chat has nothing older";
    // More messages than the first load brings, so older ones remain for beginLoadMore().
    for (int i = 0; i < 13; ++i)
        EXPECT_TRUE(LocalMessageManager::manager()->saveMessages(
            {text(kDialogPeer, QStringLiteral("m%1").arg(i), m_now.addSecs(i), false, true)}));
    // A new logic, because the one above has already loaded the chat while it was empty.
    DialogLogic paged = logic();
    paged.setChatter(dialogPeer());
    paged.loadMessages();
    EXPECT_TRUE(paged.beginLoadMore());
    EXPECT_FALSE(paged.beginLoadMore()) << "one load at a time";
    // beginLoadMore() takes the lock when it answers yes. Whoever finishes the load has to release
    // it, or the chat loads nothing older again.
    paged.setLockLoadMore(false);
    EXPECT_TRUE(paged.beginLoadMore());

    const KorvaIMMessagePtr drawn = dialogFileMessage(kDialogPeer, MessageSubFile::kVoice, KorvaIMMessage::Done);
    // Starts without any bit, so the read bit found afterwards was set by markShown() alone.
    drawn->setStatus(0);
    DialogLogic::markShown(*drawn);
    EXPECT_EQ(drawn->storedStatus(), KorvaIMMessage::kReadBit);

    EXPECT_FALSE(rules.mentionsOnLongPress(received.get(), true)) << "no mentions with a person";
    // The same logic with the same message: changing the partner to a team is what makes the
    // mention possible.
    rules.setChatter(dialogTeam());
    EXPECT_TRUE(rules.mentionsOnLongPress(received.get(), true));
    EXPECT_FALSE(rules.mentionsOnLongPress(own.get(), true)) << "not one's own avatar";
    // Here only the second argument differs from the accepted call, so it can refuse the mention
    // by itself.
    EXPECT_FALSE(rules.mentionsOnLongPress(received.get(), false));
    EXPECT_FALSE(rules.mentionsOnLongPress(nullptr, true));
}

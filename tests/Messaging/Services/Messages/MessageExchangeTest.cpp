#include "Messaging/Services/Messages/MessagingFixture.h"

#include "Messaging/Services/Messages/MessageSubBodies.h"
#include "Messaging/Services/Socket/KorvaneIMPackageData.h"
#include "Messaging/Services/Store/ContactMananger.h"
#include "Messaging/Services/Store/LocalMessageManager.h"
#include "Messaging/Services/Teams/KorvaIMTeamInfo.h"
#include "Messaging/Services/Users/KorvaIMMemberInfo.h"
#include "Messaging/Services/Users/KorvaIMUserInfo.h"
#include "Messaging/Services/Users/FriendBusinessHandler.h"
#include "Platform/Device/AudioPlayer.h"
#include "Platform/Device/SystemSound.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Core/Files/LocalFileManager.h"

#include "Core/Network/HttpClientEngine.h"

#include "Base/Lifecycle/ServiceAlerts.h"

#include "support/CategoryLog.h"
#include "support/FileSizeLimit.h"
#include "support/RefusedTable.h"
#include "support/TestUtilities.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QScopeGuard>

#include <optional>

using testing_support::HttpRequestRecord;
using testing_support::HttpResponse;
using testing_support::waitUntil;

namespace {

const QByteArray kTrackKml =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><kml xmlns=\"http://www.opengis.net/kml/2.2\"><Document><name>Ridge</name>"
    "<Placemark><name>Ridge</name><LineString><coordinates>120,30,1 120.1,30.1,2</coordinates></LineString></Placemark>"
    "</Document></kml>";

QByteArray textBody(const QString &text)
{
    KorvaneIMPackageData data;
    data.addStringData(text);
    return data.data();
}

QByteArray fileBody(qint32 type, qint64 id, quint32 size, quint32 duration = 0)
{
    MessageSubFile file;
    file.fileType = type;
    file.setFileID(id);
    file.fileSize = size;
    file.duration = duration;
    return *file.makeData();
}

// The alerts the services raise, as the kit's presenter would show them.
struct AlertRecorder : ServiceAlertPresenter
{
    QObject *show(const ServiceAlert &alert) override
    {
        titles.append(alert.title + u'/' + alert.message);
        return nullptr;
    }
    QStringList titles;
};

// Refuses the message rows as the case says while it lives.
enum class Refusal { RefusedRows, FullDisk };
struct StoreRefusal
{
    explicit StoreRefusal(Refusal kind)
    {
        if (kind == Refusal::RefusedRows)
            refused.emplace(LocalMessageManager::manager()->persistentStoreCoordinator(),
                            QString::fromLatin1(LocalMessageManager::kEntityName));
        else
            full.emplace(16);
    }
    std::optional<testing_support::RefusedTable> refused;
    std::optional<testing_support::FileSizeLimit> full;
};

const char *nameOf(Refusal kind) { return kind == Refusal::RefusedRows ? "refused rows" : "full disk"; }

QString writeFile(const QString &folder, const QString &name, const QByteArray &bytes)
{
    const QString path = QDir(folder).filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

} // namespace

// Text, voice and a track go both ways between the app's user and the peer.
TEST_F(MessagingTest, TwoUsersExchangeTextVoiceAndTrack)
{
    ASSERT_TRUE(connectSession());
    makePeerAFriend();
    MessageHandler &dispatcher = MessageHandler::sharedInstance();

    // Out: a text, acknowledged with the server's time.
    auto text = KorvaIMMessage::initTextMessageTo(kPeer, 0);
    text->setTextBody(QStringLiteral("on the ridge"));
    std::atomic<int> textDone{-1};
    dispatcher.sendMessage(text, true, [&](bool ok) { textDone = ok ? 1 : 0; });
    ASSERT_TRUE(waitUntil([&] { return textDone >= 0; }));
    EXPECT_EQ(textDone, 1);
    EXPECT_EQ(text->goingStatus(), KorvaIMMessage::Done);
    EXPECT_EQ(text->messageHeader().time.toMSecsSinceEpoch(), kServerTimeMs + 1);

    // Out: a voice recording, uploaded first, then sent with its file id.
    auto voice = KorvaIMMessage::initFileMessageTo(kPeer, 0);
    voice->setUpVoiceMessageWithFileAtPath(writeFile(home(), QStringLiteral("v.amr"), QByteArray(3000, 'a')), 4000);
    dispatcher.sendMessage(voice, true);
    ASSERT_TRUE(waitUntil([&] { return voice->goingStatus() == KorvaIMMessage::Done; }));
    ASSERT_EQ(sentChats().size(), 2);
    KorvaneIMPackageData sentVoice(sentChats().at(1).payload);
    KorvaIMMessageHeader::initByExtractingDataFromData(sentVoice);
    const auto sentFile = MessageSubFile::initByExtractingDataFromData(sentVoice);
    EXPECT_NE(sentFile->fileID(), 0);
    EXPECT_EQ(sentFile->fileType, MessageSubFile::kVoice);
    EXPECT_EQ(sentFile->duration, 4000u);
    EXPECT_EQ(http().file(sentFile->fileID()), QByteArray(3000, 'a'));

    // In: a text, a voice and a small track from the peer (a friend, so the track comes down).
    const qint64 trackId = http().addFile(kTrackKml, "application/vnd.google-earth.kml+xml");
    peerSends(incoming(kMe, 0, kPeer, 0, kServerTimeMs + 10, textBody(QStringLiteral("see you"))));
    peerSends(incoming(kMe, 0, kPeer, 4, kServerTimeMs + 11, fileBody(MessageSubFile::kVoice, 77, 2000, 1500)));
    peerSends(incoming(kMe, 0, kPeer, 4, kServerTimeMs + 12, fileBody(MessageSubFile::kTrack, trackId, quint32(kTrackKml.size()))));
    ASSERT_TRUE(waitUntil([&] { return observer()->received().size() == 3; }));

    const QList<KorvaIMMessagePtr> stored = conversationWithPeer();
    ASSERT_EQ(stored.size(), 5);
    EXPECT_EQ(stored.at(2)->displayString(), QStringLiteral("see you"));
    EXPECT_EQ(stored.at(3)->goingStatus(), KorvaIMMessage::NotDownloaded) << "voice waits for the user";
    const KorvaIMMessagePtr track = stored.at(4);
    ASSERT_TRUE(waitUntil([&] { return track->goingStatus() == KorvaIMMessage::Done; }));
    ASSERT_TRUE(track->file()->trackMsgInfo.has_value());
    EXPECT_EQ(track->file()->trackMsgInfo->tilte, QStringLiteral("Ridge"));
    EXPECT_FALSE(track->file()->localFilePath().isEmpty());
    EXPECT_EQ(stored.at(2)->sender()->displayName(), QStringLiteral("Ann"));
}

// While the app is offline the server keeps the peer's messages; they arrive in order once
// the app says it is ready for them.
TEST_F(MessagingTest, OfflineUserReceivesKeptMessagesInOrder)
{
    for (int i = 0; i < 5; ++i)
        peerSends(incoming(kMe, 0, kPeer, 0, kServerTimeMs + 100 + i, textBody(QStringLiteral("m%1").arg(i))));
    EXPECT_TRUE(conversationWithPeer().isEmpty());

    ASSERT_TRUE(connectSession());
    session().sendData(QByteArray(), kReadyForOfflineData);
    ASSERT_TRUE(waitUntil([&] { return conversationWithPeer().size() == 5; }));
    QStringList texts;
    for (const KorvaIMMessagePtr &message : conversationWithPeer())
        texts.append(message->displayString());
    EXPECT_EQ(texts, (QStringList{"m0", "m1", "m2", "m3", "m4"}));
    EXPECT_EQ(LocalMessageManager::manager()->countOfUnreadMessageOfChatter(kPeer, 0), 5);
}

// The server may push a message again (its answer got lost, or the offline batch repeats a
// live push): each is stored and shown once, however the copies arrive; another message of the
// same moment is still its own.
TEST_F(MessagingTest, AMessagePushedTwiceIsStoredAndShownOnce)
{
    ASSERT_TRUE(connectSession());
    makePeerAFriend();
    const QByteArray hello = incoming(kMe, 0, kPeer, 0, kServerTimeMs + 20, textBody(QStringLiteral("hello")));
    peerSends(hello);
    peerSends(hello); // handled beside the first on another worker
    peerSends(incoming(kMe, 0, kPeer, 4, kServerTimeMs + 20, fileBody(MessageSubFile::kVoice, 78, 2000, 1500))); // same moment, another kind
    ASSERT_TRUE(waitUntil([&] { return observer()->received().size() >= 2; }));
    // Offline for a while: the kept batch brings the first again.
    session().closeSocket();
    server().dropConnections();
    ASSERT_TRUE(waitUntil([&] { return server().connectionCount() == 0; }));
    peerSends(hello);
    ASSERT_TRUE(connectSession());
    session().sendData(QByteArray(), kReadyForOfflineData);
    ASSERT_TRUE(waitUntil([&] { return !server().requestsFor(kReadyForOfflineData).isEmpty(); }));
    spin(200);
    EXPECT_EQ(observer()->received().size(), 2);
    const QList<KorvaIMMessagePtr> stored = conversationWithPeer();
    ASSERT_EQ(stored.size(), 2);
    EXPECT_EQ(LocalMessageManager::manager()->countOfUnreadMessageOfChatter(kPeer, 0), 2);
}

// A message the store refuses (refused rows, a full disk) is not shown and its push is left
// unanswered, so the server keeps it; the user hears that it could not be stored. When the
// server sends it again with room, it is stored, shown and answered once.
TEST_F(MessagingTest, AReceivedMessageTheStoreRefusesStaysWithTheServer)
{
    auto alerts = std::make_shared<AlertRecorder>();
    ServiceAlerts::install(alerts);
    const auto uninstall = qScopeGuard([] { ServiceAlerts::install(nullptr); });
    makePeerAFriend();
    qint64 time = kServerTimeMs + 30;
    for (const Refusal kind : {Refusal::RefusedRows, Refusal::FullDisk}) {
        const QString words = QStringLiteral("kept %1").arg(QString::fromLatin1(nameOf(kind)));
        alerts->titles.clear();
        const int shownBefore = int(observer()->received().size());
        const int storedBefore = int(conversationWithPeer().size());
        ASSERT_TRUE(connectSession()) << nameOf(kind);
        const int answersBefore = int(server().pushAnswers().size());
        {
            testing_support::CategoryLog log("pendari.messaging.dispatcher", true);
            StoreRefusal refusal(kind);
            peerSends(incoming(kMe, 0, kPeer, 0, ++time, textBody(words)));
            ASSERT_TRUE(waitUntil([&] { return log.contains(QStringLiteral("a message could not be stored")); })) << nameOf(kind);
            spin(150);
        }
        EXPECT_EQ(server().pushAnswers().size(), answersBefore) << nameOf(kind) << ": left with the server";
        EXPECT_EQ(observer()->received().size(), shownBefore) << nameOf(kind) << ": not shown";
        EXPECT_EQ(conversationWithPeer().size(), storedBefore) << nameOf(kind);
        ASSERT_TRUE(waitUntil([&] { return !alerts->titles.isEmpty(); })) << nameOf(kind);
        EXPECT_EQ(alerts->titles.first(), QStringLiteral("保存失败/消息未能保存，请检查手机存储空间")) << nameOf(kind);

        // The next session: the server sends what it still holds.
        session().closeSocket();
        server().dropConnections();
        ASSERT_TRUE(waitUntil([&] { return server().connectionCount() == 0; }));
        ASSERT_TRUE(connectSession());
        session().sendData(QByteArray(), kReadyForOfflineData);
        ASSERT_TRUE(waitUntil([&] { return observer()->received().size() == shownBefore + 1; })) << nameOf(kind);
        ASSERT_TRUE(waitUntil([&] { return server().pushAnswers().size() == answersBefore + 1; })) << nameOf(kind);
        const QList<KorvaIMMessagePtr> stored = conversationWithPeer();
        ASSERT_EQ(stored.size(), storedBefore + 1) << nameOf(kind);
        EXPECT_EQ(stored.last()->displayString(), words);
        session().closeSocket();
        server().dropConnections();
        ASSERT_TRUE(waitUntil([&] { return server().connectionCount() == 0; }));
    }
}

// A message is stored before it is sent: one the store refuses does not go out (it would be
// gone from this side at the next launch), stays on screen as failed and is told; resent with
// room it goes out once and keeps its one row.
TEST_F(MessagingTest, AMessageTheStoreRefusesIsNotSentUntilItIsStored)
{
    auto alerts = std::make_shared<AlertRecorder>();
    ServiceAlerts::install(alerts);
    const auto uninstall = qScopeGuard([] { ServiceAlerts::install(nullptr); });
    ASSERT_TRUE(connectSession());
    makePeerAFriend();
    int sent = 0;
    for (const Refusal kind : {Refusal::RefusedRows, Refusal::FullDisk}) {
        alerts->titles.clear();
        auto text = KorvaIMMessage::initTextMessageTo(kPeer, 0);
        text->setTextBody(QString::fromLatin1(nameOf(kind)));
        std::atomic<int> done{-1};
        {
            StoreRefusal refusal(kind);
            MessageHandler::sharedInstance().sendMessage(text, true, [&](bool ok) { done = ok ? 1 : 0; });
            ASSERT_TRUE(waitUntil([&] { return done >= 0; })) << nameOf(kind);
        }
        EXPECT_EQ(done, 0) << nameOf(kind);
        EXPECT_EQ(text->goingStatus(), KorvaIMMessage::SendFailed) << nameOf(kind);
        EXPECT_FALSE(text->storeID()) << nameOf(kind);
        spin(100);
        EXPECT_EQ(sentChats().size(), sent) << nameOf(kind) << ": nothing went out";
        ASSERT_TRUE(waitUntil([&] { return !alerts->titles.isEmpty(); })) << nameOf(kind);

        MessageHandler::sharedInstance().reSendAndUpdateMessage(text);
        ASSERT_TRUE(waitUntil([&] { return text->goingStatus() == KorvaIMMessage::Done; })) << nameOf(kind);
        EXPECT_EQ(sentChats().size(), ++sent) << nameOf(kind);
        EXPECT_EQ(conversationWithPeer().size(), sent) << nameOf(kind);
    }
}

// A message that failed while the socket was closed goes out once on a resend and keeps
// its one row.
TEST_F(MessagingTest, ResentMessageGoesOutOnceAndKeepsItsRow)
{
    auto text = KorvaIMMessage::initTextMessageTo(kPeer, 0);
    text->setTextBody(QStringLiteral("hello?"));
    std::atomic<int> first{-1};
    MessageHandler::sharedInstance().sendMessage(text, true, [&](bool ok) { first = ok ? 1 : 0; });
    ASSERT_TRUE(waitUntil([&] { return first >= 0; }));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(text->goingStatus(), KorvaIMMessage::SendFailed);
    EXPECT_TRUE(sentChats().isEmpty());

    ASSERT_TRUE(connectSession());
    MessageHandler::sharedInstance().reSendAndUpdateMessage(text);
    ASSERT_TRUE(waitUntil([&] { return text->goingStatus() == KorvaIMMessage::Done; }));
    EXPECT_EQ(sentChats().size(), 1);
    const auto stored = conversationWithPeer();
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored.first().get(), text.get()) << "the store hands out the same object";
}

// Closing the socket (the application going to the background) while a message waits for
// its acknowledgement fails the message, so it can be resent, instead of leaving it "sending".
TEST_F(MessagingTest, MessageInFlightWhenTheSocketClosesFailsAndCanBeResent)
{
    std::atomic<int> seen{0};
    server().route(MessageHandler::kSendMessageCommand,
                   [&](const testing_support::SocketPacketRecord &) -> std::optional<testing_support::SocketReply> {
                       if (++seen == 1)
                           return std::nullopt; // the acknowledgement never comes
                       return testing_support::SocketReply{};
                   });
    ASSERT_TRUE(connectSession());
    auto text = KorvaIMMessage::initTextMessageTo(kPeer, 0);
    text->setTextBody(QStringLiteral("on my way"));
    std::atomic<int> done{-1};
    MessageHandler::sharedInstance().sendMessage(text, true, [&](bool ok) { done = ok ? 1 : 0; });
    ASSERT_TRUE(waitUntil([&] { return seen == 1; }));
    EXPECT_EQ(text->goingStatus(), KorvaIMMessage::Sending);

    session().closeSocket();
    ASSERT_TRUE(waitUntil([&] { return done >= 0; }));
    EXPECT_EQ(done, 0);
    EXPECT_EQ(text->goingStatus(), KorvaIMMessage::SendFailed);

    ASSERT_TRUE(connectSession());
    MessageHandler::sharedInstance().reSendAndUpdateMessage(text);
    ASSERT_TRUE(waitUntil([&] { return text->goingStatus() == KorvaIMMessage::Done; }));
    EXPECT_EQ(seen, 2);
}

// A resent file message cancels the upload still running for it, so it is not sent twice.
TEST_F(MessagingTest, ResendCancelsTheEarlierUpload)
{
    ASSERT_TRUE(connectSession());
    http().route("POST", QStringLiteral("/f/upfile"), [](const testing_support::HttpRequestRecord &) {
        return HttpResponse::text("5").held();
    });
    auto picture = KorvaIMMessage::initFileMessageTo(kPeer, 0);
    picture->setUpImageMessageWithFileAtPath(writeFile(home(), QStringLiteral("p.jpg"), QByteArray(100, 'p')));
    MessageHandler::sharedInstance().sendMessage(picture, true);
    ASSERT_TRUE(waitUntil([&] { return http().heldCount() == 1; }));
    MessageHandler::sharedInstance().reSendAndUpdateMessage(picture);
    ASSERT_TRUE(waitUntil([&] { return http().heldCount() >= 1 && http().requestsTo(QStringLiteral("/f/upfile")).size() == 2; }));
    http().releaseHeld();
    ASSERT_TRUE(waitUntil([&] { return picture->goingStatus() == KorvaIMMessage::Done; }));
    // The cancelled upload's answer, had it come, would have sent a second copy by now.
    platform::Dispatch::waitForGlobalQueues(5000);
    EXPECT_EQ(sentChats().size(), 1);
    EXPECT_EQ(picture->file()->fileID(), 5);
}

// A push names its user: one for anybody else is refused, one for the user is kept.
TEST_F(MessagingTest, PushForAnotherUidIsRefused)
{
    ASSERT_TRUE(connectSession());
    server().push(MessageHandler::kReceiveMessagePush, incoming(kMe, 0, kPeer, 0, kServerTimeMs, textBody("stray")), 1, 9999);
    server().push(MessageHandler::kReceiveMessagePush, incoming(9999, 0, kPeer, 0, kServerTimeMs + 1, textBody("misaddressed")), 1, kMe);
    server().push(MessageHandler::kReceiveMessagePush, incoming(kMe, 0, kPeer, 0, kServerTimeMs + 2, textBody("mine")), 1, kMe);
    ASSERT_TRUE(waitUntil([&] { return observer()->received().size() >= 1; }));
    platform::Dispatch::waitForGlobalQueues(5000);
    const auto stored = conversationWithPeer();
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored.first()->displayString(), QStringLiteral("mine"));
}

// The sender record inside a message is the sender's own: it is kept under the header's
// sender, and only for a message that is for this user.
TEST_F(MessagingTest, EmbeddedSenderRecordCannotRewriteAnotherContact)
{
    ASSERT_TRUE(connectSession());
    makePeerAFriend();
    constexpr qint64 kStranger = 3003;
    constexpr qint64 kOther = 4004;
    // A stranger's record claims the friend's uid; a misaddressed one would add a contact.
    peerSends(incoming(9999, 0, kOther, 0, kServerTimeMs, textBody("misaddressed"), QStringLiteral("Eve")));
    peerSends(incoming(kMe, 0, kStranger, 0, kServerTimeMs + 1, textBody("hi"), QStringLiteral("Mallory"), kPeer));
    ASSERT_TRUE(waitUntil([&] { return observer()->received().size() == 1; }));
    platform::Dispatch::waitForGlobalQueues(5000);

    const auto store = ContactMananger::manager();
    ContactMananger &contacts = *store;
    ASSERT_TRUE(contacts.userInfoByUserId(kPeer));
    EXPECT_EQ(contacts.userInfoByUserId(kPeer)->displayName(), QStringLiteral("Ann"));
    EXPECT_TRUE(contacts.isUserOfIdMyFriend(kPeer));
    ASSERT_TRUE(contacts.userInfoByUserId(kStranger));
    EXPECT_EQ(contacts.userInfoByUserId(kStranger)->displayName(), QStringLiteral("Mallory"));
    EXPECT_FALSE(contacts.userInfoByUserId(kOther));
    EXPECT_EQ(observer()->received().first()->sender()->uid, kStranger);
}

// A queried user's reply is taken only for the user asked: a reply naming another user (the
// logged-in one), or naming nobody, leaves every stored record as it was, and the caller hears
// that nothing was loaded.
TEST_F(MessagingTest, AQueriedUsersReplyIsTakenOnlyForTheUserAsked)
{
    const auto contacts = ContactMananger::manager();
    auto me = std::make_shared<KorvaIMUserInfo>();
    me->uid = kMe;
    me->nickName = QStringLiteral("Me");
    ASSERT_TRUE(contacts->saveUserInfo(me));
    struct Case
    {
        const char *why;
        std::function<QVariantMap(qint64 asked)> userInfo;
        bool taken;
    };
    const Case cases[] = {
        {"the user asked", [](qint64 asked) { return QVariantMap{{"userId", asked}, {"nickName", "Bo"}}; }, true},
        {"the logged-in user instead", [](qint64) { return QVariantMap{{"userId", kMe}, {"nickName", "Mallory"}}; }, false},
        {"a record naming nobody", [](qint64) { return QVariantMap{{"nickName", "Mallory"}}; }, false},
    };
    qint64 asked = 3003;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        ++asked;
        http().route("*", QStringLiteral("/queryUserInfo"), [&c, asked](const HttpRequestRecord &) {
            return HttpResponse::json(QVariantMap{{"errCode", 0}, {"userInfo", c.userInfo(asked)}});
        });
        std::optional<KorvaIMUserInfoPtr> heard;
        const KorvaIMUserInfoPtr shown = KorvaIMUserInfo::TempUserInfoWithID(asked, [&](const KorvaIMUserInfoPtr &user) { heard = user; });
        ASSERT_TRUE(waitUntil([&] { return heard.has_value(); }));
        EXPECT_EQ(bool(*heard), c.taken);
        EXPECT_EQ(shown->isTempUser, !c.taken) << "the row's stand-in is filled only by its own user";
        EXPECT_EQ(bool(contacts->userInfoByUserId(asked)), c.taken);
        ASSERT_TRUE(contacts->userInfoByUserId(kMe));
        EXPECT_EQ(contacts->userInfoByUserId(kMe)->displayName(), QStringLiteral("Me"));
    }
}

// Anyone can put type 9 on the wire: a notice counts only from -1 in a team and -2 in a
// notice conversation. A member's "notice" is that member's text; elsewhere it is dropped.
TEST_F(MessagingTest, TextNoticesCountOnlyFromTheSenderThatSpeaksForTheConversation)
{
    ASSERT_TRUE(connectSession());
    constexpr qint64 kTeam = 77;
    auto team = std::make_shared<KorvaIMTeamInfo>();
    team->teamID = kTeam;
    ASSERT_TRUE(ContactMananger::manager()->saveTeamInfo(team, true));
    struct Case
    {
        qint64 receiver;
        quint8 receiverType;
        qint64 sender;
        bool delivered;
        quint16 shownType;
        bool notice;
        const char *why;
    };
    const Case cases[] = {
        {kTeam, 1, -1, true, 9, true, "the team's own notice"},
        {kTeam, 1, kPeer, true, 0, false, "a member writing in the team's name says it as the member"},
        {-2, 6, -2, true, 9, true, "a system notice"},
        {-2, 6, kPeer, false, 0, false, "a person writing as the system"},
        {-2, 6, -1, false, 0, false, "the team's sender in a notice conversation"},
        {kMe, 0, kPeer, false, 0, false, "a notice to the user from a person"},
        {kTeam, 1, -2, false, 0, false, "the system's sender in a team"},
    };
    qint64 time = kServerTimeMs;
    int index = 0;
    for (const Case &c : cases)
        peerSends(incoming(c.receiver, c.receiverType, c.sender, 9, ++time, textBody(QStringLiteral("公告%1").arg(index++))));
    peerSends(incoming(kMe, 0, kPeer, 0, ++time, textBody(QStringLiteral("end"))));
    const auto delivered = std::count_if(std::begin(cases), std::end(cases), [](const Case &c) { return c.delivered; });
    ASSERT_TRUE(waitUntil([&] { return observer()->received().size() == delivered + 1; })) << "the delivered ones and the end";
    platform::Dispatch::waitForGlobalQueues(5000);

    QHash<QString, KorvaIMMessagePtr> got;
    for (const KorvaIMMessagePtr &message : observer()->received())
        got.insert(message->displayString(), message);
    index = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        const KorvaIMMessagePtr message = got.value(QStringLiteral("公告%1").arg(index++));
        ASSERT_EQ(message != nullptr, c.delivered);
        if (!message)
            continue;
        EXPECT_EQ(message->messageHeader().senderID, c.sender);
        EXPECT_EQ(message->messageHeader().messageType, c.shownType);
        EXPECT_EQ(message->isNotificationKindMessage(), c.notice);
    }
}

// A message can name any team: only the user's own teams learn member cards from it.
TEST_F(MessagingTest, TeamMessagesWriteMemberCardsOfTheUsersOwnTeamsOnly)
{
    ASSERT_TRUE(connectSession());
    constexpr qint64 kJoined = 77, kForeign = 88;
    auto team = std::make_shared<KorvaIMTeamInfo>();
    team->teamID = kJoined;
    ASSERT_TRUE(ContactMananger::manager()->saveTeamInfo(team, true));
    peerSends(incoming(kForeign, 1, kPeer, 0, kServerTimeMs, textBody(QStringLiteral("a")), QStringLiteral("Eve")));
    peerSends(incoming(kJoined, 1, kPeer, 0, kServerTimeMs + 1, textBody(QStringLiteral("b")), QStringLiteral("Ann")));
    ASSERT_TRUE(waitUntil([&] { return observer()->received().size() == 2; }));
    platform::Dispatch::waitForGlobalQueues(5000);
    const auto contacts = ContactMananger::manager();
    const auto cards = [&](qint64 teamId) {
        QStringList found;
        for (const KorvaIMMemberInfoPtr &member : contacts->membersForParentId(teamId, 0).value_or(QList<KorvaIMMemberInfoPtr>()))
            found.append(member->memberCard);
        return found;
    };
    EXPECT_EQ(cards(kJoined), QStringList{QStringLiteral("Ann")});
    EXPECT_TRUE(cards(kForeign).isEmpty()) << "no card stored for a team the user is not in";
}

// A stranger's track is not fetched by itself; a friend's small one is.
TEST_F(MessagingTest, OnlyTracksOfFriendsComeDownByThemselves)
{
    ASSERT_TRUE(connectSession());
    const qint64 trackId = http().addFile(kTrackKml, "application/vnd.google-earth.kml+xml");
    peerSends(incoming(kMe, 0, kPeer, 4, kServerTimeMs, fileBody(MessageSubFile::kTrack, trackId, 100)));
    ASSERT_TRUE(waitUntil([&] { return observer()->received().size() == 1; }));
    platform::Dispatch::waitForGlobalQueues(5000);
    EXPECT_EQ(observer()->received().first()->goingStatus(), KorvaIMMessage::NotDownloaded);
    EXPECT_TRUE(http().requestsTo(QStringLiteral("/f/dn1")).isEmpty());
}

// A friend's track that claims to be small but is not stops at the automatic cap: failed,
// nothing kept, the next one still comes down.
TEST_F(MessagingTest, AutomaticTrackDownloadStopsAtItsCap)
{
    ASSERT_TRUE(connectSession());
    makePeerAFriend();
    QByteArray huge = kTrackKml;
    huge.insert(huge.indexOf("</Document>"), QByteArray(int(MessageHandler::kAutoDownloadTrackBytes) + 4096, ' '));
    const qint64 hugeId = http().addFile(huge, "application/vnd.google-earth.kml+xml");
    const qint64 smallId = http().addFile(kTrackKml, "application/vnd.google-earth.kml+xml");
    peerSends(incoming(kMe, 0, kPeer, 4, kServerTimeMs, fileBody(MessageSubFile::kTrack, hugeId, 100)));
    peerSends(incoming(kMe, 0, kPeer, 4, kServerTimeMs + 1, fileBody(MessageSubFile::kTrack, smallId, quint32(kTrackKml.size()))));
    ASSERT_TRUE(waitUntil([&] { return observer()->received().size() == 2; }));
    // The pushes may be handled in either order.
    const bool hugeFirst = observer()->received().at(0)->file()->fileID() == hugeId;
    const KorvaIMMessagePtr lying = observer()->received().at(hugeFirst ? 0 : 1);
    const KorvaIMMessagePtr honest = observer()->received().at(hugeFirst ? 1 : 0);
    ASSERT_TRUE(waitUntil([&] { return lying->goingStatus() == KorvaIMMessage::DownloadFailed; }));
    ASSERT_TRUE(waitUntil([&] { return honest->goingStatus() == KorvaIMMessage::Done; }));
    EXPECT_TRUE(lying->file()->localFilePath().isEmpty());
    EXPECT_FALSE(QFile::exists(LocalFileManager::pathForFileId(hugeId, MessageSubFile::kTrack)));
    EXPECT_EQ(MessageHandler::sharedInstance().runningDownloadCount(), 0);
}

// An error reply to the friend list is no list: the local friends keep their flags and the
// load is tried again later, each time later, until it gives up.
TEST_F(MessagingTest, FriendSyncErrorReplyKeepsLocalFriends)
{
    makePeerAFriend();
    http().routeJson("GET", QStringLiteral("/friend/queryFriendInfos"),
                     QVariantMap{{QStringLiteral("errCode"), 8801}, {QStringLiteral("errMsg"), QStringLiteral("busy")}});
    FriendBusinessHandler &friends = FriendBusinessHandler::sharedInstance();
    friends.prepareForHandle();
    ASSERT_TRUE(waitUntil([&] { return friends.loadAttempts() == 1; }));
    EXPECT_TRUE(ContactMananger::manager()->isUserOfIdMyFriend(kPeer));
    EXPECT_DOUBLE_EQ(friends.nextRetryDelay(), FriendBusinessHandler::kFirstRetrySeconds);

    // The next replies fail too: the wait doubles and never passes its ceiling.
    for (int attempt = 2; attempt < FriendBusinessHandler::kMaxLoadAttempts; ++attempt) {
        friends.loadFriends();
        ASSERT_TRUE(waitUntil([&] { return friends.loadAttempts() == attempt; }));
    }
    EXPECT_DOUBLE_EQ(friends.nextRetryDelay(), std::min(5.0 * 64, FriendBusinessHandler::kLongestRetrySeconds));

    // A good reply: the server's friend is stored, the local one not in it loses the flag.
    http().routeJson("GET", QStringLiteral("/friend/queryFriendInfos"),
                     QVariantMap{{QStringLiteral("errCode"), 0},
                                 {QStringLiteral("FriendSimpleInfo"),
                                  QVariantList{QVariantMap{{QStringLiteral("friendId"), 3003}, {QStringLiteral("remarkName"), "Bo"}}}}});
    bool finished = false;
    platform::NotificationCenter::defaultCenter().addObserver(kDidFinishLoadFriendNote, nullptr,
                                                              [&](const platform::Notification &) { finished = true; });
    friends.prepareForHandle();
    ASSERT_TRUE(waitUntil([&] { return finished; }));
    EXPECT_TRUE(ContactMananger::manager()->isUserOfIdMyFriend(3003));
    EXPECT_FALSE(ContactMananger::manager()->isUserOfIdMyFriend(kPeer));
    EXPECT_EQ(ContactMananger::manager()->userInfoByUserId(3003)->displayName(), QStringLiteral("Bo"));
}

// The remark broadcast follows the server's consent, never its refusal; the name travels in a
// POST body.
TEST_F(MessagingTest, RemarkBroadcastOnlyAfterTheServerAgreed)
{
    int broadcasts = 0;
    platform::NotificationCenter::defaultCenter().addObserver(kChangeFriendRemarkNameNote, nullptr,
                                                              [&](const platform::Notification &) { ++broadcasts; });
    http().routeJson("POST", QStringLiteral("/friend/customerRemark"), QVariantMap{{QStringLiteral("errCode"), 3}});
    std::optional<qint32> refused;
    FriendBusinessHandler::friendCustomerRemarkWithFriendId(kPeer, QStringLiteral("Annie"), [&](qint32 code, const QString &) { refused = code; });
    ASSERT_TRUE(waitUntil([&] { return refused.has_value(); }));
    EXPECT_EQ(*refused, 3);
    EXPECT_EQ(broadcasts, 0);
    const auto requests = http().requestsTo(QStringLiteral("/friend/customerRemark"));
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests.first().method, QByteArray("POST"));
    EXPECT_FALSE(requests.first().rawQuery.contains("authCode")) << "the session stays out of the URL";
    EXPECT_EQ(requests.first().bodyValue(QStringLiteral("remark")), QStringLiteral("Annie"));
    EXPECT_EQ(requests.first().bodyValue(QStringLiteral("friendId")), QString::number(kPeer));

    http().routeJson("POST", QStringLiteral("/friend/customerRemark"), QVariantMap{{QStringLiteral("errCode"), 0}});
    std::optional<qint32> agreed;
    FriendBusinessHandler::friendCustomerRemarkWithFriendId(kPeer, QStringLiteral("Annie"), [&](qint32 code, const QString &) { agreed = code; });
    ASSERT_TRUE(waitUntil([&] { return agreed.has_value(); }));
    EXPECT_EQ(broadcasts, 1);
}

// A reply with code 720 tells who refused; the store keeps the message as failed.
TEST_F(MessagingTest, NotAFriendReplyFailsTheMessageAndNamesTheReceiver)
{
    server().route(MessageHandler::kSendMessageCommand, [](const testing_support::SocketPacketRecord &) {
        return testing_support::SocketReply{MessageHandler::kNotFriendCode, QStringLiteral("not friends"), {}};
    });
    ASSERT_TRUE(connectSession());
    QList<SendMessageFailForNotFriendNote> notes;
    QMutex mutex;
    QObject owner;
    platform::NotificationCenter::defaultCenter().observe<SendMessageFailForNotFriendNote>(
        &owner, [&](const SendMessageFailForNotFriendNote &note) {
            QMutexLocker lock(&mutex);
            notes.append(note);
        });
    auto text = KorvaIMMessage::initTextMessageTo(kPeer, 0);
    text->setTextBody(QStringLiteral("hi"));
    std::atomic<int> done{-1};
    MessageHandler::sharedInstance().sendMessage(text, true, [&](bool ok) { done = ok ? 1 : 0; });
    ASSERT_TRUE(waitUntil([&] { return done >= 0; }));
    EXPECT_EQ(done, 0);
    EXPECT_EQ(text->goingStatus(), KorvaIMMessage::SendFailed);
    // Heard on the owner's thread, queued there from the socket's worker.
    ASSERT_TRUE(waitUntil([&] {
        QMutexLocker lock(&mutex);
        return !notes.isEmpty();
    }));
    QMutexLocker lock(&mutex);
    ASSERT_EQ(notes.size(), 1);
    EXPECT_EQ(notes.first().userId, kPeer);
    EXPECT_EQ(notes.first().errorText, QStringLiteral("not friends"));
}

// Each kind of chat file may be as large as its cap and no byte larger, whatever size the
// sender claimed: past it the message fails and nothing is kept. What arrives whole and checked
// is where the message looks for it.
TEST_F(MessagingTest, ChatFilesComeDownWithinTheCapOfTheirKind)
{
    ASSERT_TRUE(connectSession());
    MessageHandler &dispatcher = MessageHandler::sharedInstance();
    QBuffer encoded;
    encoded.open(QIODevice::WriteOnly);
    QImage picture(48, 32, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    picture.save(&encoded, "PNG");
    const QByteArray png = encoded.data();
    const qint64 pictureCap = HttpClientEngine::kMaxPictureBytes;
    const qint64 voiceCap = HttpClientEngine::kMaxVoiceBytes;

    struct Case
    {
        const char *why;
        qint32 type;
        QByteArray data;
        bool wantDone;
    };
    const Case cases[] = {
        {"a voice of its cap", MessageSubFile::kVoice, QByteArray(voiceCap, 'v'), true},
        {"a voice one byte past its cap", MessageSubFile::kVoice, QByteArray(voiceCap + 1, 'v'), false},
        {"a picture", MessageSubFile::kPicture, png, true},
        {"a picture one byte past its cap", MessageSubFile::kPicture, png + QByteArray(pictureCap + 1 - png.size(), '\0'), false},
        {"bytes that are no picture", MessageSubFile::kPicture, QByteArray("<html>not found</html>"), false},
        {"a map drawing", MessageSubFile::kMapDrawing, png, true},
        {"a video one byte past its cap", MessageSubFile::kVideo, QByteArray(HttpClientEngine::kMaxVideoBytes + 1, 'm'), false},
        {"a track asked for, one byte past its cap", MessageSubFile::kTrack,
         QByteArray(MessageHandler::kMaxTrackDownloadBytes + 1, ' '), false},
    };
    qint64 time = kServerTimeMs;
    for (const Case &c : cases) {
        const qint64 fileId = http().addFile(c.data, "application/octet-stream");
        const int before = int(observer()->received().size());
        peerSends(incoming(kMe, 0, kPeer, 4, ++time, fileBody(c.type, fileId, 100)));
        ASSERT_TRUE(waitUntil([&] { return observer()->received().size() == before + 1; })) << c.why;
        const KorvaIMMessagePtr message = observer()->received().last();
        ASSERT_EQ(message->goingStatus(), KorvaIMMessage::NotDownloaded) << c.why;
        dispatcher.addFileDownloadForMessage(message);
        ASSERT_TRUE(waitUntil(
            [&] {
                const qint8 state = message->goingStatus();
                return state == KorvaIMMessage::Done || state == KorvaIMMessage::DownloadFailed;
            },
            20000))
            << c.why;
        const QString stored = MessageHandler::storedPathOf(*message->file());
        EXPECT_EQ(message->goingStatus() == KorvaIMMessage::Done, c.wantDone) << c.why;
        EXPECT_EQ(QFile::exists(stored), c.wantDone) << c.why;
        EXPECT_EQ(message->file()->localFilePath(), c.wantDone ? stored : QString()) << c.why;
        EXPECT_EQ(QDir(QFileInfo(stored).path()).entryList({QStringLiteral("part-*")}, QDir::Files), QStringList())
            << c.why << ": no partial file left";
        if (c.wantDone) {
            QFile file(stored);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.size(), c.data.size()) << c.why;
        }
        if (c.wantDone && message->file()->isImageFile()) {
            EXPECT_EQ(message->file()->imageWidth, 48u) << c.why;
            EXPECT_EQ(message->file()->imageHeight, 32u) << c.why;
        }
    }
    EXPECT_EQ(dispatcher.runningDownloadCount(), 0);
}

// A file that cannot be written is no download: the message is not done, and the log says why.
TEST_F(MessagingTest, AChatFileThatCannotBeWrittenLeavesTheMessageNotDone)
{
    ASSERT_TRUE(connectSession());
    // Where the voice folder should be stands a plain file, which no one (not even root) can
    // write into.
    const QString folder = LocalFileManager::folderUrlForFileType(MessageSubFile::kVoice);
    ASSERT_TRUE(QDir(folder).removeRecursively());
    QFile blocker(folder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    testing_support::CategoryLog log("pendari.messaging.dispatcher", true);
    const qint64 fileId = http().addFile(QByteArray(3000, 'a'), "audio/amr");
    peerSends(incoming(kMe, 0, kPeer, 4, kServerTimeMs, fileBody(MessageSubFile::kVoice, fileId, 3000, 1500)));
    ASSERT_TRUE(waitUntil([&] { return observer()->received().size() == 1; }));
    const KorvaIMMessagePtr voice = observer()->received().first();
    MessageHandler::sharedInstance().addFileDownloadForMessage(voice);
    ASSERT_TRUE(waitUntil([&] { return voice->goingStatus() == KorvaIMMessage::DownloadFailed; }));
    EXPECT_TRUE(voice->file()->localFilePath().isEmpty());
    EXPECT_TRUE(log.contains(QStringLiteral("download failed: cannot write the file"))) << log.lines().join(u'\n').toStdString();
    EXPECT_EQ(MessageHandler::sharedInstance().runningDownloadCount(), 0);
}

// The new-message alert is the application's own chime, at most once in 2 s. It plays on an
// output of its own; the recording output stands in for a sound card.
TEST_F(MessagingTest, NewMessagesChimeTheirOwnSoundAtMostOnceInTwoSeconds)
{
    auto played = std::make_shared<platform::RecordingAudioOutput::Log>();
    platform::AudioPlayer::setOutputFactory([played] { return std::make_unique<platform::RecordingAudioOutput>(played); });
    const std::shared_ptr<void> restore(nullptr, [](void *) {
        MessageHandler::sharedInstance().setMessageAwakeType(0);
        platform::AudioPlayer::setOutputFactory(nullptr);
        platform::Clock::resume();
    });
    ASSERT_TRUE(connectSession());
    platform::Clock::setNow(platform::Clock::now());
    MessageHandler::sharedInstance().setMessageAwakeType(1);
    qint64 time = kServerTimeMs;
    const auto receive = [&](const QString &text) {
        const auto before = observer()->received().size();
        peerSends(incoming(kMe, 0, kPeer, 0, ++time, textBody(text)));
        return waitUntil([&] { return observer()->received().size() == before + 1; });
    };
    ASSERT_TRUE(receive(QStringLiteral("one")));
    platform::Clock::advance(1.5);
    ASSERT_TRUE(receive(QStringLiteral("two")));
    platform::Clock::advance(0.5);
    ASSERT_TRUE(receive(QStringLiteral("three")));
    QCoreApplication::processEvents();

    const auto chime = platform::SystemSound::createWithResource(QStringLiteral("newMessage"), QStringLiteral("mp3"));
    ASSERT_TRUE(chime) << "the resource the alert names is shipped";
    EXPECT_GT(chime->samples().size(), chime->format().sampleRate / 4 * chime->format().bytesPerFrame()) << "a sound, not a click";
    ASSERT_EQ(played->played.size(), 2) << "the second message came 1.5 s after the first";
    for (const QByteArray &samples : played->played)
        EXPECT_EQ(samples, chime->samples());
}

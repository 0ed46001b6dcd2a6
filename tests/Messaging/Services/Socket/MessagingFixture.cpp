#include "Messaging/Services/Messages/MessagingFixture.h"

#include "Core/Network/DesUtility.h"
#include "Core/Network/ServerEnvironment.h"
#include "Messaging/Services/Socket/KorvaneIMPackageData.h"
#include "Messaging/Services/Store/ContactMananger.h"
#include "Messaging/Services/Store/LocalMessageManager.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Core/Files/ArchiverHelper.h"
#include "Core/Files/LocalFileManager.h"
#include "Tracks/Services/Cloud/TrackMessageLinks.h"
#include "Tracks/Services/FileFormats/RouteParser.h"

#include <QSet>

using testing_support::HttpRequestRecord;
using testing_support::SocketPacketRecord;
using testing_support::SocketReply;

bool RecordingObserver::shouldMarkMessageAsRead(const KorvaIMMessagePtr &message)
{
    return showsChatter != 0 && message->chatterID() == showsChatter;
}

void RecordingObserver::willSendMessage(MessageHandler &, const KorvaIMMessagePtr &) {}

void RecordingObserver::didReceiveMessage(MessageHandler &, const KorvaIMMessagePtr &message)
{
    QMutexLocker lock(&m_mutex);
    m_received.append(message);
}

void RecordingObserver::didChangeStatusOfMessage(MessageHandler &, const KorvaIMMessagePtr &)
{
    QMutexLocker lock(&m_mutex);
    ++m_changes;
}

QList<KorvaIMMessagePtr> RecordingObserver::received() const
{
    QMutexLocker lock(&m_mutex);
    return m_received;
}

int RecordingObserver::changes() const
{
    QMutexLocker lock(&m_mutex);
    return m_changes;
}

void MessagingTest::SetUp()
{
    SocketSessionTest::SetUp();
    installTrackMessageLinks();
    // Chat track files are read by the track reader, as start-up installs it.
    MessageHandler::setTrackFileReader([](const QString &path) -> KorvaTrackDataPtr {
        KorvaTrackDataPtr track = RouteParser::loadRouteFromFilePath(path);
        return track && track->trackInfo() ? track : nullptr;
    });
    openUserStores(kMe);
    m_http = std::make_unique<testing_support::LoopbackHttpServer>();
    ASSERT_TRUE(m_http->listen());
    m_http->serveUploads(QStringLiteral("/f/upfile"));
    m_http->serveDownloads(QStringLiteral("/f/dn1"), [](const HttpRequestRecord &request) -> qint64 {
        const auto downParams = request.queryValue(QStringLiteral("downParams"));
        const QStringList parts = DesUtility::decryptStr(downParams.value_or(QString())).value_or(QString()).split(u'_');
        return parts.size() == 2 ? parts.at(0).toLongLong() : 0;
    });
    auto &defaults = platform::UserDefaults::standardUserDefaults();
    defaults.setObject(m_http->url(QStringLiteral("/")), kBaseUrlSetting);
    defaults.setObject(m_http->url(QStringLiteral("/f/")), kUploadBaseUrlSetting);
    defaults.setObject(m_http->url(QStringLiteral("/f/dn1")), kDownloadBaseUrlSetting);

    server().route(MessageHandler::kSendMessageCommand, [this](const SocketPacketRecord &request) {
        m_sentChats.append(request);
        KorvaneIMPackageData time;
        time.addLongData(kServerTimeMs + m_sentChats.size());
        return SocketReply{0, {}, time.data()};
    });
    server().route(kReadyForOfflineData, [this](const SocketPacketRecord &) {
        // What went out unanswered is still the server's to deliver, in the order pushed.
        QSet<qint16> answered;
        for (const SocketPacketRecord &answer : server().pushAnswers())
            answered.insert(answer.index);
        QList<QByteArray> kept;
        for (auto it = m_pushed.cbegin(); it != m_pushed.cend(); ++it) {
            if (!answered.contains(it.key()))
                kept.append(it.value());
        }
        m_pushed.clear();
        kept += std::exchange(m_kept, {});
        for (const QByteArray &wire : std::as_const(kept))
            pushToApp(wire);
        return SocketReply{};
    });

    MessageHandler &dispatcher = MessageHandler::sharedInstance();
    dispatcher.prepareForHandle();
    dispatcher.setMessageAwakeType(0);
    m_observer = std::make_shared<RecordingObserver>();
    dispatcher.addMessageObserver(m_observer);
}

void openUserStores(qint64 uid)
{
    DataBaseManager::clearUserDataCache();
    ArchiverHelper::resetCurrentUserParameters();
    LocalFileManager::createUserDirectoryForUser(uid);
}

void MessagingTest::TearDown()
{
    session().closeSocket();
    platform::Dispatch::waitForGlobalQueues(5000);
    MessageHandler::setTrackFileReader({});
    KorvaIMMessage::setTrackLinks({});
    SocketSessionTest::TearDown();
    m_http.reset();
}

QByteArray MessagingTest::incoming(qint64 receiver, quint8 receiverType, qint64 sender, quint8 type, qint64 timeMs,
                                   const QByteArray &body, const QString &senderName, qint64 recordUid)
{
    const qint64 uid = recordUid != 0 ? recordUid : sender;
    KorvaneIMPackageData data;
    data.addLongData(receiver);
    data.addByteData(receiverType);
    data.addLongData(sender);
    data.addByteData(type);
    data.addLongData(timeMs);
    data.addRawData(body);
    data.addLongData(uid);
    data.addStringData(QStringLiteral("user%1").arg(uid));
    data.addStringData(senderName);
    data.addLongData(0);
    data.addByteData(2);
    data.addLongData(0);
    return data.data();
}

void MessagingTest::peerSends(const QByteArray &wire)
{
    if (server().connectionCount() > 0)
        pushToApp(wire);
    else
        m_kept.append(wire);
}

void MessagingTest::pushToApp(const QByteArray &wire)
{
    const qint16 index = m_nextPushIndex++;
    m_pushed.insert(index, wire);
    server().push(MessageHandler::kReceiveMessagePush, wire, index, kMe);
}

void MessagingTest::makePeerAFriend()
{
    auto peer = std::make_shared<KorvaIMBaseUserInfo>();
    peer->uid = kPeer;
    peer->nickName = QStringLiteral("Ann");
    ASSERT_TRUE(ContactMananger::manager()->saveUserInfo(peer, true));
}

QList<KorvaIMMessagePtr> MessagingTest::conversationWithPeer()
{
    return LocalMessageManager::manager()->loadMessageWithChatter(kPeer, 0, {0, LocalMessageManager::kToTheEnd});
}

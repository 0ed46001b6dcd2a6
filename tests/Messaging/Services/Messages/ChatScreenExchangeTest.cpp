#include "Messaging/Kit/Chat/Screen/ChatScreenFixture.h"

#include "Messaging/Services/Messages/KorvaIMMessageBody.h"
#include "Messaging/Services/Messages/MessageSubBodies.h"
#include "Messaging/Services/Messages/TextMessageFormat.h"
#include "Messaging/Services/Socket/KorvaneIMPackageData.h"
#include "Messaging/Services/Store/LocalMessageManager.h"
#include "Points/Services/Model/InterestPointData.h"
#include "Tracks/Services/Model/KorvaTrackData.h"

#include "support/TestUtilities.h"

#include <QBuffer>

#include <algorithm>
#include <QDir>
#include <QFile>
#include <QImage>

using testing_support::waitUntil;

namespace {

QString writeJpeg(const QString &folder, int index)
{
    QDir().mkpath(folder);
    QImage image(40 + index, 30, QImage::Format_RGB32);
    image.fill(QColor::fromHsv(index * 50, 200, 200));
    const QString path = QDir(folder).filePath(QStringLiteral("pick%1.jpg").arg(index));
    image.save(path, "JPG");
    return path;
}

KorvaTrackDataPtr ridgeTrack()
{
    KorvaTrackInfoPtr info = KorvaTrackInfo::create();
    info->setTrackName(QStringLiteral("Ridge"));
    info->setTrackType(2);
    QList<TrackPointRecord> points;
    for (int i = 0; i < 4; ++i) {
        TrackPointRecord record;
        record.latitude = 30 + i * 0.002;
        record.longitude = 120 + i * 0.002;
        record.altitude = 100 + i;
        record.time = 1462091400 + i * 30;
        points.append(record);
    }
    return KorvaTrackData::create({TrackSegment(points.constData(), quint64(points.size()))}, {}, info);
}

InterestPointDataPtr spring()
{
    auto point = std::make_shared<InterestPointData>();
    point->setName(QStringLiteral("Spring"));
    point->setPointType(5);
    return point;
}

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

// The header fields of what the app sent: (message type, file type or -1).
QList<std::pair<int, int>> sentKinds(const QList<testing_support::SocketPacketRecord> &sent)
{
    QList<std::pair<int, int>> kinds;
    for (const auto &packet : sent) {
        KorvaneIMPackageData data(packet.payload);
        const KorvaIMMessageHeader header = KorvaIMMessageHeader::initByExtractingDataFromData(data);
        int fileType = -1;
        if (header.messageType == 4)
            fileType = MessageSubFile::initByExtractingDataFromData(data)->fileType;
        kinds.append({header.messageType, fileType});
    }
    return kinds;
}

} // namespace

using ChatScreenExchange = ChatScreenTest;

// The app's user and the peer write to each other through the chat screen: text with a
// mention, a voice take, six pictures, a position, a track and a point go out through the
// input bar; the peer's answers, sent while the app was offline, arrive in order once it is
// back, land in the open chat and count as read.
TEST_F(ChatScreenExchange, TwoUsersExchangeEveryKindAndCatchUpAfterBeingOffline)
{
    // A point travels in the points subsystem's forms, as start-up installs them.
    MessagePointCoding &coding = MessageInterestPointBody::coding();
    const MessagePointCoding saved = coding;
    coding.fromArchive = [](const QVariantMap &archive) { return InterestPointData::fromArchive(archive); };
    coding.fromData = [](QByteArray &data) { return InterestPointData::initByExtractingDataFromData(data); };
    coding.archive = [](const InterestPointData &point) { return point.encode(); };
    coding.data = [](const InterestPointData &point) { return point.makeData(); };

    ASSERT_TRUE(connectSession());
    DialogViewController *chat = openPeerChat();
    ASSERT_NE(chat, nullptr);
    InputControl *bar = chat->inputControl();
    ASSERT_NE(bar, nullptr);

    // Typed with a mention of the peer, sent from the bar.
    bar->setText(QStringLiteral("到了 "));
    bar->setAtUser(peer());
    bar->setText(bar->text() + QStringLiteral("山顶见"));
    bar->sendText();
    chat->inputControlDidFinishVoiceInput(bar, [&] {
        const QString path = QDir(home()).filePath(QStringLiteral("take.amr"));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(QByteArray("#!AMR\n") + QByteArray(2400, '\x3c'));
        return path;
    }(), 2.5);
    QStringList pictures;
    for (int i = 0; i < 6; ++i)
        pictures << writeJpeg(QDir(home()).filePath(QStringLiteral("picked")), i);
    chat->inputControlDidFinishImageSelection(bar, pictures);
    chat->inputControlDidFinishLocationPick(bar, {30.25, 120.15}, 812.0);
    chat->inputControlDidFinishTracksPick(bar, {ridgeTrack()});
    chat->inputControlDidFinishIntrestPointsPick(bar, {spring()});

    ASSERT_TRUE(waitUntil([&] { return sentChats().size() == 11; }, 15000)) << sentChats().size();
    settle();
    QList<std::pair<int, int>> expected = {{0, -1}, {4, MessageSubFile::kVoice}};
    for (int i = 0; i < 6; ++i)
        expected.append({4, MessageSubFile::kPicture});
    expected.append({{1, -1}, {4, MessageSubFile::kTrack}, {2, -1}});
    // Files go once uploaded, so their order follows the uploads; compare as sets of kinds.
    auto sorted = [](QList<std::pair<int, int>> list) {
        std::sort(list.begin(), list.end());
        return list;
    };
    EXPECT_EQ(sorted(sentKinds(sentChats())), sorted(expected));

    // The server counts a message before its answer reaches this side: wait for the answers.
    ASSERT_TRUE(waitUntil([&] {
        settle();
        const QList<KorvaIMMessagePtr> sent = conversationWithPeer();
        return sent.size() == 11 && std::all_of(sent.begin(), sent.end(), [](const KorvaIMMessagePtr &message) {
                   return message->goingStatus() == KorvaIMMessage::Done;
               });
    }, 15000));
    const QList<KorvaIMMessagePtr> mine = conversationWithPeer();
    ASSERT_EQ(mine.size(), 11);
    EXPECT_EQ(mine.first()->atUserId(), kPeer);
    EXPECT_EQ(mine.first()->displayString().contains(QStringLiteral("山顶见")), true);
    EXPECT_EQ(chat->logic().loadedMessageCount(), 11);
    for (const KorvaIMMessagePtr &message : mine)
        EXPECT_EQ(message->goingStatus(), KorvaIMMessage::Done) << message->messageHeader().messageType;

    // Offline: the peer answers with every kind; the server keeps them.
    session().closeSocket();
    ASSERT_TRUE(waitUntil([&] { return server().connectionCount() == 0; }));
    const qint64 voiceId = http().addFile(QByteArray("#!AMR\n") + QByteArray(1200, '\x3c'), "audio/amr");
    const qint64 pictureId = http().addFile([] {
        QImage image(20, 20, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPG");
        return bytes;
    }(), "image/jpeg");
    const QString mention = TextMessageFormat::messageStringWithContent(QStringLiteral("看到你了"), kMe, QStringLiteral("me"));
    peerSends(incoming(kMe, 0, kPeer, 0, kServerTimeMs + 100, textBody(mention)));
    peerSends(incoming(kMe, 0, kPeer, 4, kServerTimeMs + 101, fileBody(MessageSubFile::kVoice, voiceId, 1206, 1500)));
    peerSends(incoming(kMe, 0, kPeer, 4, kServerTimeMs + 102, fileBody(MessageSubFile::kPicture, pictureId, 600)));
    KorvaIMPosInfo where = KorvaIMPosInfo::initWithLocation(platform::Location(30.3, 120.2));
    peerSends(incoming(kMe, 0, kPeer, 1, kServerTimeMs + 103, where.makeData()));
    peerSends(incoming(kMe, 0, kPeer, 2, kServerTimeMs + 104, *spring()->makeData()));
    EXPECT_EQ(chat->logic().loadedMessageCount(), 11);

    // Back online, the kept messages come in their order into the open chat.
    ASSERT_TRUE(connectSession());
    session().sendData(QByteArray(), kReadyForOfflineData);
    ASSERT_TRUE(waitUntil([&] {
        settle();
        return chat->logic().loadedMessageCount() == 16;
    }));
    QList<int> types;
    for (int row = 11; row < 16; ++row)
        types << chat->logic().loadedMessageAtIndex(row)->messageHeader().messageType;
    EXPECT_EQ(types, (QList<int>{0, 4, 4, 1, 2}));
    const KorvaIMMessagePtr mentioned = chat->logic().loadedMessageAtIndex(11);
    EXPECT_EQ(mentioned->atUserId(), kMe);
    EXPECT_EQ(mentioned->direction(), 1);
    EXPECT_EQ(LocalMessageManager::manager()->countOfUnreadMessageOfChatter(kPeer, 0), 0)
        << "messages of the chat on screen are read";
    // The received picture comes down (its cell asks, or the user) and its row is redrawn at
    // the next tick.
    const KorvaIMMessagePtr picture = chat->logic().loadedMessageAtIndex(13);
    if (picture->goingStatus() == KorvaIMMessage::NotDownloaded || picture->goingStatus() == KorvaIMMessage::DownloadFailed)
        MessageHandler::sharedInstance().addFileDownloadForMessage(picture);
    ASSERT_TRUE(waitUntil([&] { return picture->goingStatus() == KorvaIMMessage::Done; }));
    settle();
    chat->secondEventHandle();
    EXPECT_FALSE(picture->file()->localFilePath().isEmpty());
    coding = saved;
}

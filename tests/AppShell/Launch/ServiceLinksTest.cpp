/*
 * Checks that deleting a conversation removes a picture file only when no point of interest and no
 * track mark still refers to its server file id. installServiceLinks() connects the message store
 * with those two owners through named reference checks. The test stores one point and one mark
 * with a picture each, writes three files, puts all three in one chat and deletes that chat. The
 * references have to be stored before the deletion, because that is when they count.
 */
#include "../../Tracks/TrackStoreFixture.h"

#include "AppShell/Launch/ServiceLinks.h"
#include "Core/Files/KorvaFileInfo.h"
#include "Messaging/Messages/KorvaIMMessage.h"
#include "Messaging/Messages/MessageSubBodies.h"
#include "Messaging/Store/LocalMessageManager.h"
#include "Points/Model/InterestPointData.h"
#include "Points/Store/KDInterestedPointManager.h"
#include "Tracks/FileFormats/MarkAttachment.h"
#include "Tracks/Model/KorvaTrackData.h"

#include <QFile>
#include <QScopeGuard>
#include <QTimeZone>

namespace {

constexpr qint64 kPeer = 2002;

// Builds a picture message sent by kPeer whose body names the file by its server id alone, the
// same id under which writtenPicture() puts the file on disk.
KorvaIMMessagePtr pictureFromPeer(qint64 fileId, qint64 seconds)
{
    auto message = KorvaIMMessage::create();
    KorvaIMMessageHeader header;
    header.receiverID = 1001;
    header.receiverType = KorvaIMMessage::UserReceiver;
    header.senderID = kPeer;
    header.messageType = 4;
    header.time = QDateTime::fromSecsSinceEpoch(seconds, QTimeZone::utc());
    message->setMessageHeader(header);
    auto file = std::make_shared<MessageSubFile>();
    file->fileType = MessageSubFile::kPicture;
    file->setFileID(fileId);
    message->setBody(file);
    return message;
}

// Writes to the managed path that belongs to the id, so code that starts from the id reaches this
// very file. The QFile is closed on return.
QString writtenPicture(qint64 fileId)
{
    const QString path = LocalFileManager::pathForFileId(fileId, MessageSubFile::kPicture);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << qPrintable(path);
    file.write("jpeg");
    return path;
}

} // namespace

// A picture sent in a chat is the same managed file as a point's or a mark's attachment of
// that server id: deleting the conversation leaves those, and removes the one only it had.
class ServiceLinksTest : public TrackStoreTest
{
};

TEST_F(ServiceLinksTest, DeletingAChatKeepsThePicturesOfPointsAndMarks)
{
    installServiceLinks();
    // The checks are registered by name in static state that outlives the test. A guard clears
    // them even when a failed assertion leaves the body early.
    const auto forget = qScopeGuard([] {
        LocalMessageManager::setFileReferenceCheck(QStringLiteral("points"), {});
        LocalMessageManager::setFileReferenceCheck(QStringLiteral("marks"), {});
    });
    // One id for each situation: held by a point, held by a mark, and known to the chat alone.
    constexpr qint64 kPointPicture = 881, kMarkPicture = 882, kChatOnly = 883;

    InterestPointDataPtr point = InterestPointData::create();
    point->setName(QStringLiteral("spring"));
    point->setPictureFileInfoArray(QList<KorvaFileInfoPtr>{KorvaFileInfo::initWithFileId(kPointPicture, 0)});
    KDInterestedPointManager::sharedManager().addInterestPoint(point);

    auto mark = std::make_shared<TrackPointData>();
    mark->setPointType(TrackPointData::kMarkPointType);
    mark->setName(QStringLiteral("bridge"));
    mark->setCoordinate(fixtures::kLat0, fixtures::kLon0);
    MarkAttachment attachment;
    attachment.fileType = 0;
    attachment.fileId = kMarkPicture;
    mark->setFileInfo(attachment.toFileInfo());
    KorvaTrackDataPtr track = KorvaTrackData::create(
        {fixtures::segment({fixtures::point(0, 0, fixtures::kT0), fixtures::point(300, 0, fixtures::kT0 + 300)})}, TrackPointDataList{mark},
        summary(QStringLiteral("marked"), KorvaTrackInfo::StoreMarkTrack));
    // The mark is reachable through its track, so the track has to be saved before the chat is
    // deleted.
    ASSERT_TRUE(m_manager->saveTrackData(track));

    const QString pointFile = writtenPicture(kPointPicture), markFile = writtenPicture(kMarkPicture),
                  chatFile = writtenPicture(kChatOnly);
    auto store = LocalMessageManager::manager();
    ASSERT_TRUE(store);
    store->saveMessage(pictureFromPeer(kPointPicture, 1700000400));
    store->saveMessage(pictureFromPeer(kMarkPicture, 1700000401));
    store->saveMessage(pictureFromPeer(kChatOnly, 1700000402));

    store->deleteAllMessagesWithChatter(kPeer, KorvaIMMessage::UserReceiver);
    EXPECT_EQ(store->countOfMessageOfChatter(kPeer, KorvaIMMessage::UserReceiver), 0);
    EXPECT_TRUE(QFile::exists(pointFile)) << "the point's picture";
    EXPECT_TRUE(QFile::exists(markFile)) << "the mark's picture";
    // This file shows that the deletion does remove pictures; without it, the two checks above
    // would also pass if no file were ever deleted.
    EXPECT_FALSE(QFile::exists(chatFile));
}

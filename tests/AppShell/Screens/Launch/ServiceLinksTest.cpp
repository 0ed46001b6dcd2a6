/*
 * Checks what installServiceLinks() connects: the stores' claims on shared files, and track pushes
 * with the message store. Most tests write picture files, name them from messages, points or
 * marks, delete one of the records and look which files are left on disk. FileReferenceRegistry
 * asks each store's check, and a file goes only when none of them names it; a check that cannot
 * read its records holds the file back. The registered checks outlive a test, so each test
 * installs the links first.
 */
#include "Tracks/Services/Store/TrackStoreFixture.h"

#include "AppShell/Screens/Launch/ServiceLinks.h"
#include "Core/Files/KorvaFileInfo.h"
#include "Messaging/Services/Messages/KorvaIMMessage.h"
#include "Messaging/Services/Messages/MessageSubBodies.h"
#include "Messaging/Services/Store/LocalMessageManager.h"
#include "Points/Services/Model/InterestPointData.h"
#include "Points/Services/Store/KDInterestedPointManager.h"
#include "Points/Services/Store/InterestedPoint.h"
#include "Feedback/Services/Feedback/FeedBackInfoDataManager.h"
#include "Outings/Services/Certification/LeaderCertifyDraftStore.h"
#include "Account/Services/AccountManager.h"
#include "Messaging/Services/Users/KorvaIMPositionUserInfo.h"
#include "Core/Files/BinaryPackage.h"
#include "Messaging/Services/Socket/KorvaneIMPackage.h"
#include "Tracks/Services/Cloud/TrackBusinessHandler.h"
#include "Tracks/Services/FileFormats/MarkAttachment.h"
#include "support/TestUtilities.h"
#include "Core/Files/FileReferenceRegistry.h"
#include "Core/Files/LocalFileManager.h"
#include "Tracks/Services/Model/KorvaTrackData.h"
#include "Tracks/Services/Files/TrackArchiveFiles.h"
#include "Tracks/Services/Recording/TrackRecordingManager.h"
#include <QDir>

#include <QFile>
#include <QScopeGuard>
#include <QTimeZone>

namespace {

constexpr qint64 kPeer = 2002;

// An incoming message: the peer is the sender and 1001 the receiver, so it belongs to the
// conversation with kPeer, the one the test deletes. It names its picture by server id alone.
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

// The path is worked out from the id and the kind, so a record that knows just the id leads to
// this same file. The content does not matter, only whether the file exists.
QString writtenPicture(qint64 fileId)
{
    const QString path = LocalFileManager::pathForFileId(fileId, MessageSubFile::kPicture);
    QFile file(path);
    // EXPECT and not ASSERT, since a fatal check cannot be used in a function that returns a
    // value.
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
    // The guard also runs when an ASSERT ends the test early, so the points and marks checks do
    // not stay registered for tests that did not ask for them.
    const auto forget = qScopeGuard([] {
        FileReferenceRegistry::setCheck(QStringLiteral("points"), {});
        FileReferenceRegistry::setCheck(QStringLiteral("marks"), {});
    });
    // One id for each outcome: 881 is also named by a point, 882 by a mark, and 883 by its message
    // alone.
    constexpr qint64 kPointPicture = 881, kMarkPicture = 882, kChatOnly = 883;

    InterestPointDataPtr point = InterestPointData::create();
    point->setName(QStringLiteral("spring"));
    point->setPictureFileInfoArray(QList<KorvaFileInfoPtr>{KorvaFileInfo::initWithFileId(kPointPicture, 0)});
    EXPECT_TRUE(KDInterestedPointManager::sharedManager().addInterestPoint(point));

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
    // The marks check looks at stored records, so the mark counts only once its track is saved.
    ASSERT_TRUE(m_manager->saveTrackData(track));

    const QString pointFile = writtenPicture(kPointPicture), markFile = writtenPicture(kMarkPicture),
                  chatFile = writtenPicture(kChatOnly);
    auto store = LocalMessageManager::manager();
    ASSERT_TRUE(store);
    // Each picture now has a message that names it, which makes the first two named twice and the
    // third once. Deleting the chat takes one name from each.
    EXPECT_TRUE(store->saveMessage(pictureFromPeer(kPointPicture, 1700000400)));
    EXPECT_TRUE(store->saveMessage(pictureFromPeer(kMarkPicture, 1700000401)));
    EXPECT_TRUE(store->saveMessage(pictureFromPeer(kChatOnly, 1700000402)));

    EXPECT_TRUE(store->deleteAllMessagesWithChatter(kPeer, KorvaIMMessage::UserReceiver));
    // Confirms that the messages are really gone; otherwise the files could still be there because
    // of them, and the checks below would prove nothing.
    EXPECT_EQ(store->countOfMessageOfChatter(kPeer, KorvaIMMessage::UserReceiver), 0);
    EXPECT_TRUE(QFile::exists(pointFile)) << "the point's picture";
    EXPECT_TRUE(QFile::exists(markFile)) << "the mark's picture";
    EXPECT_FALSE(QFile::exists(chatFile));
}

// The other way round: a removed track leaves the photos that a message names by server id
// and a point names by its path.
TEST_F(ServiceLinksTest, RemovingATrackKeepsThePicturesOfMessagesAndPoints)
{
    installServiceLinks();
    constexpr qint64 kSentPicture = 891;
    const QString sentFile = writtenPicture(kSentPicture);
    // Saved without a server id, so these two files can be named only by path.
    const QString pointFile = LocalFileManager::saveLocalGeneratedData("jpeg", 0);
    const QString ownFile = LocalFileManager::saveLocalGeneratedData("own", 0);
    ASSERT_FALSE(pointFile.isEmpty());

    InterestPointDataPtr point = InterestPointData::create();
    point->setName(QStringLiteral("spring"));
    point->setPictureFileInfoArray(QList<KorvaFileInfoPtr>{KorvaFileInfo::initWithFileAtPath(pointFile, 0)});
    EXPECT_TRUE(KDInterestedPointManager::sharedManager().addInterestPoint(point));
    auto store = LocalMessageManager::manager();
    ASSERT_TRUE(store);
    EXPECT_TRUE(store->saveMessage(pictureFromPeer(kSentPicture, 1700000500)));

    TrackPointDataList marks;
    // Three marks, one for each case: the first has an id and no path, the other two have a path
    // and id 0, which stands for no server id. After the removal the message still names the first
    // file and the point the second, while nothing names the third.
    for (const auto &[id, path] : {std::pair<qint64, QString>{kSentPicture, QString()}, {0, pointFile}, {0, ownFile}}) {
        auto mark = std::make_shared<TrackPointData>();
        mark->setPointType(TrackPointData::kMarkPointType);
        mark->setCoordinate(fixtures::kLat0, fixtures::kLon0);
        MarkAttachment attachment;
        attachment.fileId = id;
        attachment.storedPath = path;
        mark->setFileInfo(attachment.toFileInfo());
        marks.append(mark);
    }
    KorvaTrackDataPtr track = KorvaTrackData::create(
        {fixtures::segment({fixtures::point(0, 0, fixtures::kT0), fixtures::point(300, 0, fixtures::kT0 + 300)})}, marks,
        summary(QStringLiteral("marked"), KorvaTrackInfo::StoreMarkTrack));
    // The track must be stored before it can be removed, and its marks are what brings the three
    // files into the removal.
    ASSERT_TRUE(m_manager->saveTrackData(track));
    ASSERT_TRUE(m_manager->removeTrack(track->trackInfo(), KorvaTrackInfo::StoreMarkTrack));
    EXPECT_TRUE(QFile::exists(sentFile)) << "the message's picture";
    EXPECT_TRUE(QFile::exists(pointFile)) << "the point's picture";
    EXPECT_FALSE(QFile::exists(ownFile)) << "the track's own";
}

// A track push becomes a feed notice (-24) in the message store, where its list reads it.
TEST_F(ServiceLinksTest, TrackPushesBecomeFeedNotices)
{
    installServiceLinks();
    // The fields have no names in the data, so their order and types have to match what the parser
    // reads. The third one, 阿山, is expected back as the sender's display name.
    QByteArray data;
    BinaryPackage::addLongData(data, 7);
    BinaryPackage::addStringData(data, QStringLiteral("user7"));
    BinaryPackage::addStringData(data, QStringLiteral("阿山"));
    BinaryPackage::addLongData(data, 555);
    BinaryPackage::addByteData(data, 1);
    BinaryPackage::addLongData(data, 631152000000LL);
    BinaryPackage::addLongData(data, 9002);
    BinaryPackage::addStringData(data, QStringLiteral("龙井"));
    BinaryPackage::addStringData(data, QStringLiteral("真美"));
    BinaryPackage::addLongData(data, 77);
    // The low byte of the command word is the letter T, 84, and the high byte is 23: 23 × 256 + 84
    // = 5972. Parsing the data directly gives the values that the stored message is compared with.
    const auto notice = TrackBusinessHandler::noticeFromPush(quint16('T' | (23 << 8)), data);
    ASSERT_TRUE(notice) << "a comment push";
    KorvaneIMPackageSend push;
    push.command = KorvaneIMCommand::fromWord(quint16('T' | (23 << 8)));
    push.userData = data;
    // The same word and data now take the way of a real push, through the shared handler and the
    // installed link into the store.
    TrackBusinessHandler::sharedInstance().revceiveSeverPushHandle(push);

    const auto store = LocalMessageManager::manager();
    // The notice may reach the store through queued work, so events are handled between the looks.
    // Waiting for exactly 1 also lets a push stored twice fail here or at the size check.
    ASSERT_TRUE(testing_support::waitUntil([&] {
        QCoreApplication::processEvents();
        return store->countOfMessageOfChatter(-24, KorvaIMMessage::NoticeReceiver) == 1;
    }));
    const QList<KorvaIMMessagePtr> stored = store->loadMessageWithChatter(-24, KorvaIMMessage::NoticeReceiver, StoreRange{0, 5});
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored.first()->messageHeader().messageType, 67);
    // The cast gives null for another kind of body, and the sender is a pointer too; both are
    // checked before they are used.
    const auto body = std::dynamic_pointer_cast<MessageSubTrackComment>(stored.first()->body());
    ASSERT_TRUE(body && body->senderUser);
    EXPECT_EQ(body->type, notice->type);
    EXPECT_EQ(body->targetId, notice->targetId);
    EXPECT_EQ(body->comment, notice->comment);
    EXPECT_EQ(body->commentId, notice->commentId);
    EXPECT_EQ(body->senderUser->displayName(), QStringLiteral("阿山"));
}

// Each store's check says "still named" when it cannot read its records (a damaged table, a
// draft that cannot be deciphered), so the file stays; readable again, it is counted again.
TEST_F(ServiceLinksTest, AStoreThatCannotBeReadKeepsTheFile)
{
    installServiceLinks();
    // The certificate draft and the databases belong to a user, so one is logged in and given a
    // directory. The cache is cleared after that, so that the stores are opened again for this
    // user and not taken from before the login.
    auto user = std::make_shared<KorvaIMPositionUserInfo>();
    user->uid = 1001;
    AccountManager::setHasLoggedIn(true);
    AccountManager::saveLoggedUserInfo(user);
    LocalFileManager::createUserDirectoryForUser(user->uid);
    DataBaseManager::clearUserDataCache();
    const auto loggedOut = qScopeGuard([] { AccountManager::setHasLoggedIn(false); });
    // Each store opened once, so its table is there to be damaged.
    ASSERT_TRUE(LocalMessageManager::manager()->isStoreAvailable());
    ASSERT_TRUE(FeedBackInfoDataManager::manager()->isStoreAvailable());
    ASSERT_TRUE(KDInterestedPointManager::sharedManager().isStoreAvailable());

    constexpr qint64 kUnnamed = 901;
    const QString picture = writtenPicture(kUnnamed);
    const FileReferenceRegistry::File file{kUnnamed, MessageSubFile::kPicture, QString()};
    // The starting point: a count above 0, or a store that is already unreadable, would make the
    // cases below meaningless.
    ASSERT_EQ(FileReferenceRegistry::referenceCount(file), 0) << "every store readable, none names it";

    // One way of making one store unreadable. With open set, its table is renamed; with open
    // empty, a draft file is written that cannot be deciphered.
    struct Case
    {
        const char *store;
        std::function<platform::StorePtr()> open; // none: the draft file
        QString table;
    };
    const Case cases[] = {
        {"points", [] { return KDInterestedPointManager::sharedManager().persistentStoreCoordinator(); }, QString::fromLatin1(InterestedPoint::kEntityName)},
        {"messages", [] { return LocalMessageManager::manager()->persistentStoreCoordinator(); }, QString::fromLatin1(LocalMessageManager::kEntityName)},
        {"feedback", [] { return FeedBackInfoDataManager::manager()->persistentStoreCoordinator(); }, DBFeedBackInfo::kEntity},
        {"certificates", {}, QString()},
    };
    for (const Case &c : cases) {
        // Renaming hides the table from the store's queries but keeps its rows, so the same call
        // with the names swapped mends it. The store's lock is held so that no other thread uses
        // the database in between.
        const auto rename = [&](const QString &from, const QString &to) {
            const platform::StorePtr store = c.open();
            ASSERT_TRUE(store) << c.store;
            std::lock_guard lock(store->lock());
            ASSERT_TRUE(store->exec(QStringLiteral("ALTER TABLE \"%1\" RENAME TO \"%2\"").arg(from, to))) << c.store;
        };
        const QString hidden = c.table + QStringLiteral("_hidden");
        if (c.open) {
            rename(c.table, hidden);
        } else {
            QFile draft(LeaderCertifyDraftStore::draftPath(user->uid));
            ASSERT_TRUE(draft.open(QIODevice::WriteOnly));
            draft.write("PGD1 not a draft this key opens");
        }
        // One unreadable store is enough: the others still answer 0, but the result is kUnreadable
        // and not a sum, because the missing answer could be a name.
        EXPECT_EQ(FileReferenceRegistry::referenceCount(file), FileReferenceRegistry::kUnreadable) << c.store;
        // Removal treats "unknown" like "named", so the file must still be on disk afterwards.
        EXPECT_EQ(FileReferenceRegistry::removeIfUnnamed(file), FileReferenceRegistry::Removal::StillNamed) << c.store;
        EXPECT_TRUE(QFile::exists(picture)) << c.store;
        if (c.open)
            rename(hidden, c.table);
        else
            LeaderCertifyDraftStore::removeDraft(user->uid);
        // The failure must not be remembered. The return to 0 also makes sure that the next case
        // starts with one damaged store and not two.
        EXPECT_EQ(FileReferenceRegistry::referenceCount(file), 0) << c.store << " readable again";
    }
    // A recording's draft names its marks' files until it is turned into a track; one whose
    // marks cannot be read names none, as its track would have no marks.
    {
        const QDir recordings(TrackRecordingManager::recordingsFolder());
        ASSERT_TRUE(recordings.mkpath(QStringLiteral(".")));
        auto mark = std::make_shared<TrackPointData>();
        mark->setPointType(TrackPointData::kMarkPointType);
        MarkAttachment attachment;
        // The mark names the picture that no other record names, so each count below comes from
        // this draft alone.
        attachment.fileId = kUnnamed;
        attachment.fileType = MessageSubFile::kPicture;
        mark->setFileInfo(attachment.toFileInfo());
        const QString draft = recordings.filePath(QStringLiteral("20160501081500.marks"));
        QString error;
        ASSERT_TRUE(trackfiles::writePlaceMarks({mark}, draft, &error)) << error.toStdString();
        EXPECT_EQ(FileReferenceRegistry::referenceCount(file), 1) << "the draft's mark";
        // Opening for writing empties the file, so nothing of the readable marks is left. It is
        // closed before the count, or the new bytes might still sit in the buffer.
        QFile damaged(draft);
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
        damaged.write("damaged");
        damaged.close();
        EXPECT_EQ(FileReferenceRegistry::referenceCount(file), 0) << "a damaged draft";
        // The second question must get the same answer as the first, whether the draft is read
        // again or its state was kept.
        EXPECT_EQ(FileReferenceRegistry::referenceCount(file), 0) << "asked again";
        ASSERT_TRUE(trackfiles::writePlaceMarks({mark}, draft, &error)) << error.toStdString();
        // The draft has the same path as before, so the count can return to 1 only if the changed
        // file is looked at again.
        EXPECT_EQ(FileReferenceRegistry::referenceCount(file), 1) << "mended, it names its mark's file again";
        ASSERT_TRUE(QFile::remove(draft));
        EXPECT_EQ(FileReferenceRegistry::referenceCount(file), 0);
    }
    // The draft is deleted and every store is readable, so the file that was held back throughout
    // can go now.
    EXPECT_EQ(FileReferenceRegistry::removeIfUnnamed(file), FileReferenceRegistry::Removal::Removed);
    EXPECT_FALSE(QFile::exists(picture));
}

// A draft whose marks cannot be read does not hold back the files of other records: the photo
// of a deleted point goes, while a readable draft keeps the photo its mark names. The running
// recording's marks that cannot be read still keep every file, as the recording may read them
// again.
TEST_F(ServiceLinksTest, ADamagedDraftNamesNoFileAndAReadableOneKeepsItsPhotos)
{
    installServiceLinks();
    const auto forget = qScopeGuard([] {
        FileReferenceRegistry::setCheck(QStringLiteral("points"), {});
        FileReferenceRegistry::setCheck(QStringLiteral("marks"), {});
    });
    const QDir recordings(TrackRecordingManager::recordingsFolder());
    ASSERT_TRUE(recordings.mkpath(QStringLiteral(".")));
    const auto write = [&](const QString &name, const QByteArray &bytes) {
        QFile file(recordings.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    // A draft is a pair of files with the same stem, points and marks. Here just the marks are
    // damaged.
    write(QStringLiteral("20160501081500.points"), QByteArray(48, '\0'));
    write(QStringLiteral("20160501081500.marks"), "damaged");

    // Each point names its photo by path and is the only stored point to do so. Deleting the point
    // then leaves the decision to the drafts and the running recording.
    const auto pointWithPhoto = [](const QString &name, const QString &photo) {
        InterestPointDataPtr point = InterestPointData::create();
        point->setName(name);
        point->setPictureFileInfoArray(QList<KorvaFileInfoPtr>{KorvaFileInfo::initWithFileAtPath(photo, 0)});
        EXPECT_TRUE(KDInterestedPointManager::sharedManager().addInterestPoint(point));
        return point;
    };
    const QString spring = LocalFileManager::saveLocalGeneratedData("spring", 0);
    const QString bridge = LocalFileManager::saveLocalGeneratedData("bridge", 0);
    const QString pass = LocalFileManager::saveLocalGeneratedData("pass", 0);
    ASSERT_FALSE(spring.isEmpty() || bridge.isEmpty() || pass.isEmpty());
    const InterestPointDataPtr springPoint = pointWithPhoto(QStringLiteral("spring"), spring);
    const InterestPointDataPtr bridgePoint = pointWithPhoto(QStringLiteral("bridge"), bridge);
    const InterestPointDataPtr passPoint = pointWithPhoto(QStringLiteral("pass"), pass);

    // A readable draft whose mark took the bridge's photo.
    auto mark = std::make_shared<TrackPointData>();
    mark->setPointType(TrackPointData::kMarkPointType);
    MarkAttachment attachment;
    // The same path as the bridge point's photo, so that file has two names and the draft still
    // holds it after the point is deleted.
    attachment.storedPath = bridge;
    mark->setFileInfo(attachment.toFileInfo());
    QString error;
    write(QStringLiteral("20160602090000.points"), QByteArray(48, '\0'));
    ASSERT_TRUE(trackfiles::writePlaceMarks({mark}, recordings.filePath(QStringLiteral("20160602090000.marks")), &error))
        << error.toStdString();

    // Deleting a point also tries to remove its photo. The damaged draft is present at this moment
    // and must not stop that.
    EXPECT_TRUE(KDInterestedPointManager::sharedManager().deletePointByInterestPointID(springPoint->interestPointID()));
    EXPECT_FALSE(QFile::exists(spring)) << "named by the deleted point alone";
    EXPECT_TRUE(KDInterestedPointManager::sharedManager().deletePointByInterestPointID(bridgePoint->interestPointID()));
    EXPECT_TRUE(QFile::exists(bridge)) << "the readable draft's mark names it";
    EXPECT_TRUE(QFile::exists(recordings.filePath(QStringLiteral("20160501081500.marks")))) << "the draft is kept as it is";

    // The running recording's marks have a fixed file name, which is how they differ from the
    // drafts named by digits. The same damaged bytes have the opposite effect here: they hold back
    // the photo.
    const QString running = recordings.filePath(QStringLiteral("trackRecordingData.marks"));
    write(QStringLiteral("trackRecordingData.marks"), "damaged");
    EXPECT_TRUE(KDInterestedPointManager::sharedManager().deletePointByInterestPointID(passPoint->interestPointID()));
    EXPECT_TRUE(QFile::exists(pass)) << "the running recording's marks cannot be read";
    ASSERT_TRUE(QFile::remove(running));
    // With the running marks gone nothing names the photo, and asking again removes it. The file
    // is given by path alone, with 0 for the id it does not have.
    EXPECT_EQ(FileReferenceRegistry::removeIfUnnamed({0, 0, pass}), FileReferenceRegistry::Removal::Removed);
}

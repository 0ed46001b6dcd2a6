/*
 * Checks the rules behind the detail page of a stored track: what its stored numbers mean, what
 * may be edited, navigated or uploaded, and how taking over, deleting a mark or importing a file
 * changes the record. Account, network, navigation and store reach the rules as functions, which
 * the fixture backs with plain members; a test changes a member and the same rules object sees it
 * at its next call. The rules need a track first, through setTrackData or adoptImportFile. Tests
 * of deletion and import read the result back from the store, so a change made in memory alone
 * would not pass.
 */
#include "Tracks/Services/Store/TrackStoreFixture.h"

#include "Tracks/Logic/Detail/LocalTrackDetailLogic.h"
#include "Tracks/Logic/List/LocalTrackStoreActions.h"
#include "Tracks/Services/Files/TrackArchiveFiles.h"
#include "Tracks/Services/Files/TrackDataCache.h"
#include "Tracks/Services/FileFormats/MarkAttachment.h"
#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

using Logic = LocalTrackDetailLogic;

// Sets only the id and the name the rules are tested with. Nobody being logged in is a null
// pointer, not a user with the id 0.
KorvaIMPositionUserInfoPtr userWith(qint64 uid, const QString &nickName)
{
    auto user = std::make_shared<KorvaIMPositionUserInfo>();
    user->uid = uid;
    user->nickName = nickName;
    return user;
}

// The track exists in memory only until a test saves it, which is enough for rules that look at
// the summary. It has points because an import without any is refused.
KorvaTrackDataPtr pointsTrack(const KorvaTrackInfoPtr &info)
{
    return KorvaTrackData::create({fixtures::segment({fixtures::point(0), fixtures::point(60)})}, TrackPointDataList(), info);
}

class LocalTrackDetailLogicTest : public TrackStoreTest
{
protected:
    // The rules over the fixture's store, the fake account, network and navigation below.
    Logic logic()
    {
        // The lambdas capture this and read the members at the time of each call, not when the
        // rules are made. That lets one rules object see changed conditions, but it must not be
        // used after the fixture is gone. A null store stands for one that cannot be opened.
        Logic::Services services;
        services.openStore = [this] { return m_openStore ? m_manager : nullptr; };
        services.loggedInUser = [this] { return m_user; };
        services.isReachable = [this] { return m_reachable; };
        services.navigationStatus = [this] { return m_navigationStatus; };
        services.navigatedTrack = [this] { return m_navigated; };
        // The stop is only counted. The navigation status and the navigated track keep their
        // values, so a test that needs them changed has to do it itself.
        services.stopNavigation = [this] { ++m_stops; };
        services.homeDirectory = LocalFileManager::homeDirectory();
        return Logic(std::move(services));
    }

    bool m_openStore = true;
    KorvaIMPositionUserInfoPtr m_user;
    bool m_reachable = true;
    // 1 is a running trip and 0 is none. Another value, such as the 2 used in one case, is treated
    // as if no trip were running.
    quint32 m_navigationStatus = 0;
    KorvaTrackInfoPtr m_navigated;
    int m_stops = 0;
};

// Numbers outside the known range must still give a definite state: a load status of 7 reads as
// Hidden, like 2, and backup values of 9 and -1 read as None.
TEST_F(LocalTrackDetailLogicTest, TheStoredStatusIntegersMapToTheirStates)
{
    struct Case { quint64 load; Logic::LoadOnMap state; bool ownMarks; bool loaded; };
    const Case loads[] = {{0, Logic::LoadOnMap::NotLoaded, true, false},
                          {1, Logic::LoadOnMap::Shown, false, true},
                          {2, Logic::LoadOnMap::Hidden, true, true},
                          {7, Logic::LoadOnMap::Hidden, true, true}};
    Logic rules = logic();
    for (const Case &c : loads) {
        KorvaTrackInfoPtr info = KorvaTrackInfo::create();
        info->setTrackLoadOnMapStatus(c.load);
        rules.setTrackData(pointsTrack(info));
        EXPECT_EQ(Logic::loadOnMap(*info), c.state) << c.load;
        EXPECT_EQ(rules.drawsOwnMarks(), c.ownMarks) << "the main map draws the marks of a shown track: " << c.load;
        EXPECT_EQ(rules.isLoadedOnMap(), c.loaded) << c.load;
    }
    const std::pair<qint8, Logic::Backup> backups[] = {{0, Logic::Backup::None}, {1, Logic::Backup::Uploading},
                                                       {2, Logic::Backup::BackedUp},    {3, Logic::Backup::Queued},
                                                       {4, Logic::Backup::Failed},      {5, Logic::Backup::Paused},
                                                       {9, Logic::Backup::None}, {-1, Logic::Backup::None}};
    for (const auto &[stored, state] : backups) {
        const KorvaTrackInfoPtr info = KorvaTrackInfo::create();
        info->setTrackBackUpMarkStatus(stored);
        // The cast is for the message: a qint8 would be printed as a character, not as a number.
        EXPECT_EQ(Logic::backup(*info), state) << int(stored);
    }
}

// BackedUp needs status 2 and a logged-in user who is the creator or the first creator. Uploading
// and queued tracks show BackingUp even when they are someone else's. The case with all ids at 0
// makes sure that two unset ids are not taken for a match: creator 0 and no user do not make the
// track the user's own.
TEST_F(LocalTrackDetailLogicTest, TheBackupEntryIsDoneOnlyForTheUsersOwnBackedUpTrack)
{
    struct Case { qint8 status; qint64 creator; qint64 origin; qint64 user; Logic::BackupButton want; const char *why; };
    const Case cases[] = {
        {2, 7, 0, 7, Logic::BackupButton::BackedUp, "the user's own"},
        {2, 9, 7, 7, Logic::BackupButton::BackedUp, "first created by the user"},
        {2, 9, 0, 7, Logic::BackupButton::Backup, "someone else's backup"},
        {2, 0, 0, 0, Logic::BackupButton::Backup, "nobody logged in, nobody named"},
        {1, 9, 0, 7, Logic::BackupButton::BackingUp, "uploading"},
        {3, 9, 0, 7, Logic::BackupButton::BackingUp, "queued"},
        {4, 7, 0, 7, Logic::BackupButton::Backup, "failed: offered again"},
        {5, 7, 0, 7, Logic::BackupButton::Backup, "paused: offered again"},
    };
    for (const Case &c : cases) {
        m_user = c.user ? userWith(c.user, QStringLiteral("me")) : nullptr;
        KorvaTrackInfoPtr info = KorvaTrackInfo::create();
        info->setTrackBackUpMarkStatus(c.status);
        info->setCreaterId(c.creator);
        info->setOriginCreaterId(c.origin);
        Logic rules = logic();
        rules.setTrackData(pointsTrack(info));
        EXPECT_EQ(rules.backupButton(), c.want) << c.why;
    }
}

// Editing is refused in two cases: while a trip along this very track is running, and while the
// track is shown on the main map. For navigation the map plays no part. A trip along this track
// offers to cancel it, any other running trip is restarted, and without one navigation simply
// starts.
TEST_F(LocalTrackDetailLogicTest, EditsNavigationAndBackupAreCheckedBeforeTheyStart)
{
    const KorvaTrackDataPtr data = storedTrack(QStringLiteral("walk"));
    const KorvaTrackInfoPtr info = data->trackInfo();
    KorvaTrackInfoPtr other = storedTrack(QStringLiteral("other"))->trackInfo();

    struct Case { quint32 status; KorvaTrackInfoPtr navigated; quint64 load; Logic::EditCheck edit; Logic::NavigationStart start; const char *why; };
    const Case cases[] = {
        {0, nullptr, 0, Logic::EditCheck::Allowed, Logic::NavigationStart::Start, "no trip"},
        {1, info, 0, Logic::EditCheck::Navigating, Logic::NavigationStart::CancelOwn, "navigating along this track"},
        {1, other, 0, Logic::EditCheck::Allowed, Logic::NavigationStart::Restart, "navigating along another track"},
        {1, nullptr, 0, Logic::EditCheck::Allowed, Logic::NavigationStart::Restart, "navigating to a point"},
        {2, info, 0, Logic::EditCheck::Allowed, Logic::NavigationStart::Start, "a status other than running"},
        {0, nullptr, 1, Logic::EditCheck::ShownOnMap, Logic::NavigationStart::Start, "shown on the main map"},
        {0, nullptr, 2, Logic::EditCheck::Allowed, Logic::NavigationStart::Start, "loaded but hidden"},
    };
    // One rules object serves the whole table, with the track set once. Each row changes the
    // fixture's members and the shared summary, so an answer remembered from an earlier row would
    // fail.
    Logic rules = logic();
    rules.setTrackData(data);
    for (const Case &c : cases) {
        m_navigationStatus = c.status;
        m_navigated = c.navigated;
        info->setTrackLoadOnMapStatus(c.load);
        EXPECT_EQ(rules.canEdit(data), c.edit) << c.why;
        EXPECT_EQ(rules.navigationStart(), c.start) << c.why;
    }
    EXPECT_EQ(rules.canEdit(nullptr), Logic::EditCheck::NoTrack);
    // navigationStopper() returns a function and the second pair of parentheses calls it; the
    // counter shows that the call reached the navigation service.
    rules.navigationStopper()();
    EXPECT_EQ(m_stops, 1);

    // The limit is 50 and belongs to the allowed side: 49.9 is too close, 50 is not.
    info->setTotalMileage(49.9);
    EXPECT_TRUE(rules.isTooCloseToNavigate());
    info->setTotalMileage(50);
    EXPECT_FALSE(rules.isTooCloseToNavigate());

    // The obstacles are removed in turn: first no user, then a user without a network, and at last
    // both are there.
    EXPECT_EQ(rules.uploadCheck(), Logic::UploadCheck::NotLoggedIn);
    m_user = userWith(7, QStringLiteral("me"));
    m_reachable = false;
    EXPECT_EQ(rules.uploadCheck(), Logic::UploadCheck::Offline);
    m_reachable = true;
    EXPECT_EQ(rules.uploadCheck(), Logic::UploadCheck::Allowed);
}

// The logged-in user becomes the creator, and a foreign creator moves to the origin if that place
// is free. Creator 9 with origin 0 gives origin 9; with origin 5 the 5 stays. A creator of 0 or
// one who already is the user leaves the origin at 0. With nobody logged in, the creator turns to
// 0 and 9 is still kept as the origin.
TEST_F(LocalTrackDetailLogicTest, TheUserTakesATrackOverKeepingAForeignFirstCreator)
{
    struct Case { qint64 creator; qint64 origin; qint64 user; qint64 wantCreator; qint64 wantOrigin; QString wantOriginName; const char *why; };
    const Case cases[] = {
        {9, 0, 7, 7, 9, QStringLiteral("nine"), "the foreign creator becomes the origin"},
        {9, 5, 7, 7, 5, QString(), "an origin already named stays"},
        {0, 0, 7, 7, 0, QString(), "a nameless track names no origin"},
        {7, 0, 7, 7, 0, QString(), "already the user's"},
        {9, 0, 0, 0, 9, QStringLiteral("nine"), "nobody logged in: the track is nobody's"},
    };
    for (const Case &c : cases) {
        m_user = c.user ? userWith(c.user, QStringLiteral("me")) : nullptr;
        KorvaTrackInfoPtr info = KorvaTrackInfo::create();
        info->setCreaterId(c.creator);
        // Creator 9 is the only one with a name, so an origin name of "nine" must have been
        // carried over from the creator.
        info->setCreaterName(c.creator == 9 ? QStringLiteral("nine") : QString());
        info->setOriginCreaterId(c.origin);
        Logic rules = logic();
        rules.setTrackData(pointsTrack(info));
        rules.takeOverAsCreator();
        EXPECT_EQ(info->createrId(), c.wantCreator) << c.why;
        EXPECT_EQ(info->originCreaterId(), c.wantOrigin) << c.why;
        EXPECT_EQ(info->originCreaterName(), c.wantOriginName) << c.why;
        // The name is compared only where the user replaced a different creator. The track that
        // already was the user's starts without a name here, and this test asks nothing about it.
        if (c.user && c.creator != c.user) {
            EXPECT_EQ(info->createrName(), QStringLiteral("me")) << c.why;
        }
    }
}

// A deletion changes more than the marks. Backup status 2 falls to 0, user 7 becomes the creator,
// 9 moves to the origin, and the count of marks drops to 0, all of it in the stored record.
TEST_F(LocalTrackDetailLogicTest, DeletingAMarkStoresTheTrackAsTheUsersAndNotBackedUp)
{
    const KorvaTrackDataPtr data = storedTrack(QStringLiteral("walk"));
    const KorvaTrackInfoPtr info = data->trackInfo();
    info->setCreaterId(9);
    info->setCreaterName(QStringLiteral("nine"));
    info->setTrackBackUpMarkStatus(2);
    // Creator 9 and status 2 are saved first, so that the different values found in the store
    // afterwards must come from the deletion.
    ASSERT_TRUE(m_manager->saveTrackRecord(info));
    m_user = userWith(7, QStringLiteral("me"));
    Logic rules = logic();
    rules.setTrackData(data);

    // A missing mark has an answer of its own, and the size checked next shows that the track's
    // one mark was not touched by it.
    EXPECT_EQ(rules.deleteMark(nullptr), Logic::MarkDeletion::NoMark);
    ASSERT_EQ(data->placeMarks().size(), 1);
    EXPECT_EQ(rules.deleteMark(data->placeMarks().first()), Logic::MarkDeletion::Deleted);
    EXPECT_TRUE(data->placeMarks().isEmpty());
    EXPECT_EQ(info->markPointCount(), 0u);

    // The record as the store reads it back.
    KorvaTrackInfoPtr stored;
    for (const KorvaTrackInfoPtr &track : LocalTrackStoreActions::tracksInDirectory(*m_manager, m_manager->trackTopDirectory()))
        if (track->storeID() == info->storeID())
            stored = track;
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->trackBackUpMarkStatus(), 0);
    EXPECT_EQ(stored->createrId(), 7);
    EXPECT_EQ(stored->originCreaterId(), 9);
    EXPECT_EQ(stored->markPointCount(), 0u);
    const KorvaTrackDataPtr reloaded = rules.reloadedTrackData(stored);
    ASSERT_TRUE(reloaded);
    EXPECT_TRUE(reloaded->placeMarks().isEmpty());
    EXPECT_TRUE(rules.isThisTrack(stored.get()));

    // Without its store the record cannot be saved, and the page says so.
    m_openStore = false;
    EXPECT_FALSE(rules.resetBackup());
}

// A deletion the store or the disk refuses leaves the mark on the page, in the marks file and in
// the row's count, and its photo on the device; nothing of it rides along with a later save.
TEST_F(LocalTrackDetailLogicTest, ARefusedMarkDeletionKeepsTheMarkItsPhotoAndTheCount)
{
    // The two places where a deletion can fail: the row in the database and the marks file on
    // disk. Whichever it is, the user must find everything as it was.
    enum class Refusal { RowUpdate, FullDisk };
    struct Case { Refusal refusal; const char *why; };
    const Case cases[] = {{Refusal::RowUpdate, "the row's new count is refused"},
                          {Refusal::FullDisk, "the marks file cannot be written"}};
    for (const Case &c : cases) {
        // Two marks, so that the marks file left after the deletion is not empty either.
        MarkAttachment photo;
        photo.fileType = 0;
        photo.storedPath = LocalFileManager::saveLocalGeneratedData("jpeg", 0);
        TrackPointDataList marks;
        for (int i = 0; i < 2; ++i) {
            auto mark = std::make_shared<TrackPointData>();
            mark->setPointType(TrackPointData::kMarkPointType);
            mark->setName(QStringLiteral("mark %1").arg(i));
            mark->setCoordinate(30.001 + 0.001 * i, 120.0);
            mark->setCreateTime(QDateTime::fromSecsSinceEpoch(qint64(fixtures::kT0) + i, Qt::UTC)); // as recorded marks have
            // Only the first mark has a photo, and it is the mark to be deleted. Whether the photo
            // file exists therefore depends on that one deletion.
            if (i == 0)
                mark->setFileInfo(photo.toFileInfo());
            marks.append(mark);
        }
        const KorvaTrackDataPtr data = pointsTrack(summary(QString::fromUtf8(c.why), KorvaTrackInfo::StoreMarkTrack));
        data->setPlaceMarks(marks);
        // Backed up: the server's copy holds both marks.
        data->trackInfo()->setTrackId(9100);
        data->trackInfo()->setBackupState(Logic::Backup::BackedUp);
        ASSERT_TRUE(m_manager->saveTrackData(data));
        const KorvaTrackInfoPtr info = data->trackInfo();
        const TrackPointDataPtr mark = marks.first();
        // The file name locates the marks file for the later check and the entity name is the
        // table the trigger needs. Both are looked up while the store still accepts everything.
        const QString name = m_manager->fileNameForTrackOfStoreID(info->storeID());
        const QString table = m_manager->DBDataForTrack(info, false)->entityName();
        platform::StorePtr store = m_manager->persistentStoreCoordinator();
        Logic rules = logic();
        rules.setTrackData(data);

        // Starts with the answer that would be wrong here, so the check below fails if it is never
        // replaced.
        Logic::MarkDeletion answer = Logic::MarkDeletion::Deleted;
        if (c.refusal == Refusal::RowUpdate) {
            {
                // The lock is held just long enough to create the trigger. It is released before
                // deleteMark runs, since that call has to reach the same store.
                std::lock_guard lock(store->lock());
                // From here on each UPDATE of this table is aborted by the database, while reading
                // and inserting still work. The trigger has to be dropped again before the later
                // save and the second try, which need their updates to go through.
                ASSERT_TRUE(store->exec(QStringLiteral("CREATE TRIGGER refuseUpdate BEFORE UPDATE ON \"%1\" BEGIN SELECT RAISE(ABORT, 'full'); END").arg(table)));
            }
            answer = rules.deleteMark(mark);
            std::lock_guard lock(store->lock());
            ASSERT_TRUE(store->exec(QStringLiteral("DROP TRIGGER refuseUpdate")));
        } else {
            // 16 bytes are too few for the marks file, so writing it fails. The limit ends with
            // this branch, and the checks and the second try run without it.
            testing_support::FileSizeLimit full(16);
            ASSERT_TRUE(full.isActive());
            answer = rules.deleteMark(mark);
        }

        EXPECT_EQ(answer, Logic::MarkDeletion::NotDeleted) << c.why;
        EXPECT_EQ(data->placeMarks().size(), 2) << c.why << ": the page keeps it";
        EXPECT_TRUE(QFile::exists(photo.storedPath)) << c.why;
        // Read directly from the file and not through the store, so that marks held in memory
        // cannot hide a file that was cut short or already rewritten.
        const auto onDisk = trackfiles::readPlaceMarks(TrackDataManager::placeMarksCachePathForTrackFileName(name));
        ASSERT_TRUE(onDisk) << c.why;
        EXPECT_EQ(onDisk->size(), 2) << c.why;
        // A later save of the manager does not carry the refused count along.
        storedTrack(QStringLiteral("later"));
        // Emptied so that the count comes from the store; a summary kept in memory would not show
        // what was really written.
        TrackDataCache::shared().removeAll();
        const KorvaTrackInfoPtr row = TrackDataManager::manager()->trackFromURIRepresentation(info->storeID());
        ASSERT_TRUE(row) << c.why;
        EXPECT_EQ(row->markPointCount(), 2u) << c.why;
        EXPECT_EQ(row->backupState(), Logic::Backup::BackedUp) << c.why << ": it still is what the server holds";
        EXPECT_EQ(info->backupState(), Logic::Backup::BackedUp) << c.why;

        // Tried again with room, it goes, and its photo with it; the track is no longer the one
        // backed up, in the same write.
        EXPECT_EQ(rules.deleteMark(mark), Logic::MarkDeletion::Deleted) << c.why;
        EXPECT_FALSE(QFile::exists(photo.storedPath)) << c.why;
        EXPECT_EQ(data->placeMarks().size(), 1) << c.why;
        EXPECT_EQ(info->backupState(), Logic::Backup::None) << c.why;
        TrackDataCache::shared().removeAll();
        // The objects kept by the database layer are pruned as well as the track cache, so that
        // the values checked next are read from the row as it was written.
        DataBaseManager::pruneObjectCache();
        const KorvaTrackInfoPtr after = TrackDataManager::manager()->trackFromURIRepresentation(info->storeID());
        ASSERT_TRUE(after) << c.why;
        EXPECT_EQ(after->markPointCount(), 1u) << c.why;
        EXPECT_EQ(after->backupState(), Logic::Backup::None) << c.why;
    }
}

// Follows an import through its steps, which build on each other: read the file, adopt it as the
// rules' current track, prepare a copy for the store, and store that copy in the import folder.
TEST_F(LocalTrackDetailLogicTest, AFileBelowTheHomeIsReadCleanedAndFiledInTheImportFolder)
{
    const QString path = LocalFileManager::homeDirectory() + QStringLiteral("/inbox/walk.gpx");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Two points one minute and 0.01 degrees of latitude apart, about 1.1 km. The track has no
    // name element, so the name checked below has to come from the file name.
    file.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?><gpx version=\"1.1\" creator=\"t\" "
               "xmlns=\"http://www.topografix.com/GPX/1/1\"><trk><trkseg>"
               "<trkpt lat=\"30.0\" lon=\"120\"><time>2016-05-01T08:30:00Z</time></trkpt>"
               "<trkpt lat=\"30.01\" lon=\"120\"><time>2016-05-01T08:31:00Z</time></trkpt>"
               "</trkseg></trk></gpx>");
    // Closing writes out what QFile still buffers; the rules open the file by its path and would
    // otherwise find it incomplete.
    file.close();
    m_user = userWith(7, QStringLiteral("me"));
    Logic rules = logic();

    EXPECT_FALSE(rules.readImportFile(QStringLiteral("/etc/hostname"), true).data) << "outside the home";
    EXPECT_FALSE(rules.readImportFile(path + QStringLiteral(".missing"), true).data);
    const Logic::ImportFile read = rules.readImportFile(path, true);
    ASSERT_TRUE(read.data);
    rules.adoptImportFile(read, nullptr);
    EXPECT_EQ(rules.trackData(), read.data);
    EXPECT_EQ(read.data->trackInfo()->trackName(), QStringLiteral("walk.gpx")) << "a nameless track is named after its file";

    const KorvaTrackDataPtr copy = rules.prepareImport();
    ASSERT_TRUE(copy);
    EXPECT_NE(copy->trackInfo(), read.data->trackInfo()) << "the store works on a copy";
    EXPECT_EQ(copy->trackInfo()->sourceType(), 4);
    EXPECT_EQ(copy->trackInfo()->storeMark(), KorvaTrackInfo::StoreMarkTrack);
    EXPECT_EQ(copy->trackInfo()->createrId(), 7) << "a file naming no creator is the user's";

    bool stored = false;
    EXPECT_EQ(rules.storeImport(copy, &stored), Logic::ImportResult::Imported);
    EXPECT_TRUE(stored);
    // Looked up by name below the top directory, where the import must have put the track.
    // Comparing the store id shows that the filed track is the prepared copy.
    const KRDirectoryPtr folder = m_manager->directoryForName(Logic::kImportFolderName, m_manager->trackTopDirectory());
    ASSERT_TRUE(folder);
    const QList<KorvaTrackInfoPtr> filed = LocalTrackStoreActions::tracksInDirectory(*m_manager, folder);
    ASSERT_EQ(filed.size(), 1);
    EXPECT_EQ(filed.first()->storeID(), copy->trackInfo()->storeID());

    // A second import goes into the same folder.
    const KorvaTrackDataPtr again = rules.prepareImport();
    EXPECT_EQ(rules.storeImport(again), Logic::ImportResult::Imported);
    EXPECT_EQ(LocalTrackStoreActions::tracksInDirectory(*m_manager, folder).size(), 2);
    EXPECT_EQ(LocalTrackStoreActions::subDirectories(*m_manager, m_manager->trackTopDirectory()).size(), 1);

    // stored still holds true from the first import, so the false expected below must be written
    // by the refused call itself.
    m_openStore = false;
    EXPECT_EQ(rules.storeImport(rules.prepareImport(), &stored), Logic::ImportResult::NotStored);
    EXPECT_FALSE(stored);
}

// The creator given in the track, 9, outweighs the logged-in user 7. The server id 55 is dropped
// all the same, so the import cannot be mistaken for the server's track.
TEST_F(LocalTrackDetailLogicTest, AnImportNamingACreatorKeepsIt)
{
    m_user = userWith(7, QStringLiteral("me"));
    Logic rules = logic();
    KorvaTrackInfoPtr info = KorvaTrackInfo::create();
    info->setCreaterId(9);
    info->setTrackId(55);
    rules.setTrackData(pointsTrack(info));
    const KorvaTrackDataPtr copy = rules.prepareImport();
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->trackInfo()->createrId(), 9);
    EXPECT_EQ(copy->trackInfo()->trackId(), 0) << "no server identity from a file";

    // With no segment at all prepareImport gives null, so its result has to be checked before the
    // copy's summary is used.
    rules.setTrackData(KorvaTrackData::create({}, TrackPointDataList(), KorvaTrackInfo::create()));
    EXPECT_FALSE(rules.prepareImport()) << "nothing to import without points";
}

} // namespace

/*
 * Runs the track manager against a real store and checks that rows, the in-memory summaries, the
 * posted notes and the cache files on disk agree after each operation. A summary is saved or
 * removed through m_manager, and the result is often read back through a second manager from
 * TrackDataManager::manager(), so that the answer comes from the store and not from objects the
 * first one already holds. Notes are watched by a recorder that hears only what is posted during
 * its own lifetime, so it has to be constructed just before the step under test. The last test
 * reaches the colour pool through its shared instance instead.
 */
#include "Tracks/Services/Store/TrackStoreFixture.h"

#include "Platform/Foundation/NotificationCenter.h"
#include "Core/Setting/SettingManager.h"
#include "Platform/Store/Store.h"
#include "Tracks/Services/Colors/TrackColorInfoDataManager.h"

#include <QGeoPositionInfo>

#include <thread>

using platform::ManagedObjectPtr;
using platform::NotificationCenter;

namespace {

// One delivered note. The whole notification is kept beside its name so that a test can unpack the
// typed payload with as<>() after the call that posted it has returned.
struct Posted
{
    QString name;
    platform::Notification note;
    bool storeLockFree = false;
};

// Records the store notifications, and whether another thread could take the store lock
// while each was being delivered.
class NoteRecorder
{
public:
    // The handlers capture this, so they may run only while the recorder exists. The store pointer
    // is captured by value, which makes each handler independent of the constructor's parameter.
    explicit NoteRecorder(platform::StorePtr store)
    {
        for (const QString &name : {kAddNewTrackToDataBaseNote, kTrackSgtoreChangedNote, kTrackStoreRemovedNotification}) {
            m_tokens << NotificationCenter::defaultCenter().addObserver(name, nullptr, [this, store](const platform::Notification &n) {
                bool free = false;
                // The lock has to be tried from a second thread. If the posting thread held it, a
                // try_lock from that same thread would succeed on a recursive mutex and be
                // undefined on a plain one, so it would tell nothing.
                std::thread probe([&] {
                    if (store->lock().try_lock()) {
                        free = true;
                        store->lock().unlock();
                    }
                });
                // Joining inside the handler puts the attempt before the handler's return, and
                // makes free readable without a race. Leaving the lambda with the thread still
                // joinable would terminate the program.
                probe.join();
                posted.append({n.name, n, free});
            });
        }
    }
    // Without this, a note posted by a later test would call a handler whose this is gone.
    ~NoteRecorder()
    {
        for (auto token : m_tokens)
            NotificationCenter::defaultCenter().removeObserver(token);
    }
    // Names come out in delivery order, so one comparison checks which notes were posted, how many
    // and in what sequence.
    QStringList names() const
    {
        QStringList out;
        for (const Posted &p : posted)
            out << p.name;
        return out;
    }
    QList<Posted> posted;

private:
    QList<platform::ObserverToken> m_tokens;
};

} // namespace

TEST_F(TrackStoreTest, SavingPostsAddedOnceAndChangedOnlyWhenTheStoreMarkChanges)
{
    NoteRecorder notes(m_manager->persistentStoreCoordinator());
    KorvaTrackInfoPtr info = summary(QStringLiteral("walk"), KorvaTrackInfo::StoreMarkTrack);

    // The first save creates the row and writes the row's URI into the very summary passed in,
    // which is why info has a storeID afterwards without being fetched again.
    const ManagedObjectPtr row = m_manager->saveTrackRecord(info);
    ASSERT_TRUE(row);
    EXPECT_FALSE(info->storeID().isEmpty());
    EXPECT_EQ(info->storeID(), row->objectID().uriRepresentation());
    ASSERT_EQ(notes.names(), QStringList{kAddNewTrackToDataBaseNote});
    // A payload of another type makes as<>() yield null, so this is asserted before the next line
    // dereferences it.
    ASSERT_TRUE(notes.posted[0].note.as<AddNewTrackToDataBaseNote>());
    EXPECT_EQ(notes.posted[0].note.as<AddNewTrackToDataBaseNote>()->info, info);

    // The name changes but the mark stays StoreMarkTrack, so the save succeeds and the recorder
    // still holds just the first note.
    info->setTrackName(QStringLiteral("walk, renamed"));
    ASSERT_TRUE(m_manager->saveTrackRecord(info));
    EXPECT_EQ(notes.posted.size(), 1) << "same store mark: nothing posted";

    // Adding the sport bit is a change of mark, so a second note follows. It carries the mark from
    // before the save, 1 for StoreMarkTrack alone, while info already has the new one.
    info->setStoreMark(KorvaTrackInfo::StoreMarkTrack | KorvaTrackInfo::StoreMarkSport);
    ASSERT_TRUE(m_manager->saveTrackRecord(info));
    ASSERT_EQ(notes.names(), (QStringList{kAddNewTrackToDataBaseNote, kTrackSgtoreChangedNote}));
    const auto *changed = notes.posted[1].note.as<TrackStoreChangedNote>();
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed->info, info);
    EXPECT_EQ(changed->preStoreMark, 1);
    EXPECT_EQ(changed->storeId, info->storeID());

    for (const Posted &p : notes.posted)
        EXPECT_TRUE(p.storeLockFree) << p.name.toStdString() << " was posted while the store lock was held";
    // This compares pointers, not contents: looking the row up by URI must return the same object
    // the caller saved, or two screens could edit separate copies.
    EXPECT_EQ(m_manager->trackFromURIRepresentation(info->storeID()), info) << "one summary object per row";
}

TEST_F(TrackStoreTest, RowReadsBackWhatTheSummaryWrote)
{
    KorvaTrackInfoPtr info = summary(QStringLiteral("ride"), KorvaTrackInfo::StoreMarkSport, at("2024-03-09 18:30"));
    info->setSportType(300); // kept in a signed 8-bit column: its low 8 bits, 44
    info->setTrackType(2);
    info->setTotalMileage(12345.5);
    info->setStepCount(4200);
    info->setTrackTag({QStringLiteral("river"), QStringLiteral("bridge")});
    info->setDrawColor(QColor(0x12, 0x34, 0x56, 0x80));
    QGeoPositionInfo start(QGeoCoordinate(30.5, 120.25, 12), info->startTime());
    info->setStartPos(start);
    info->setActivityInfo(QVariantMap{{QStringLiteral("activityId"), 77}});
    info->setTrackLoadOnMapStatus(2);
    ASSERT_TRUE(m_manager->saveTrackRecord(info));

    // A second manager reads the row, so the values below have been through the columns and are
    // not the summary that was just written.
    auto other = TrackDataManager::manager();
    const ManagedObjectPtr row = other->DBDataForTrack(info, false);
    ASSERT_TRUE(row);
    const KorvaTrackInfoPtr back = DBTrackInfo(row).trackInfo();
    EXPECT_EQ(back->trackName(), QStringLiteral("ride"));
    EXPECT_EQ(back->sportType(), 44);
    EXPECT_EQ(back->trackType(), 2);
    EXPECT_DOUBLE_EQ(back->totalMileage(), 12345.5);
    EXPECT_EQ(back->stepCount(), 4200u);
    EXPECT_EQ(back->trackTag(), info->trackTag());
    EXPECT_EQ(back->drawColor().rgba(), info->drawColor().rgba());
    ASSERT_TRUE(back->startPos());
    EXPECT_DOUBLE_EQ(back->startPos()->coordinate().latitude(), 30.5);
    EXPECT_EQ(back->activityInfo()->value(QStringLiteral("activityId")).toInt(), 77);
    EXPECT_EQ(back->trackLoadOnMapStatus(), 2u);
    EXPECT_EQ(back->endTime(), info->endTime());
    EXPECT_EQ(back->storeMark(), KorvaTrackInfo::StoreMarkSport);
    EXPECT_EQ(back->storeID(), info->storeID());
    // The calendar columns are split from the end time: 2024-03-09 gives 2024, 3 and 9, next to
    // the full time in timeStamp.
    EXPECT_EQ(row->value("year").toInt(), 2024);
    EXPECT_EQ(row->value("month").toInt(), 3);
    EXPECT_EQ(row->value("date").toInt(), 9);
    EXPECT_EQ(row->value("timeStamp").toDateTime(), info->endTime());

    // 127 is the largest value a signed 8-bit column holds, so unlike 300, which loses 256 and
    // returns as 44, it comes back unchanged.
    info->setSportType(127);
    ASSERT_TRUE(m_manager->saveTrackRecord(info));
    auto third = TrackDataManager::manager(); // a context that has not read the row yet
    EXPECT_EQ(DBTrackInfo(third->DBDataForTrack(info, false)).trackInfo()->sportType(), 127);
}

TEST_F(TrackStoreTest, CalendarColumnsMoveOnlyWithTheEndTime)
{
    KorvaTrackInfoPtr info = summary(QStringLiteral("hike"), KorvaTrackInfo::StoreMarkSport, at("2024-03-09 18:30"));
    const ManagedObjectPtr row = m_manager->saveTrackRecord(info);
    ASSERT_TRUE(row);
    // The false year acts as a marker. Any save that recalculates the calendar columns would
    // replace 1999 with the year of the end time, 2024.
    row->setValue("year", 1999); // as if the calendar had changed since
    ASSERT_TRUE(m_manager->save());

    info->setTrackName(QStringLiteral("hike again"));
    ASSERT_TRUE(m_manager->saveTrackRecord(info));
    EXPECT_EQ(row->value("year").toInt(), 1999) << "the end time did not change";

    // A new end time makes the save recalculate the columns, which wipes out the marker:
    // 2025-01-02 gives year 2025 and date 2.
    info->setEndTime(at("2025-01-02 08:00"));
    ASSERT_TRUE(m_manager->saveTrackRecord(info));
    EXPECT_EQ(row->value("year").toInt(), 2025);
    EXPECT_EQ(row->value("date").toInt(), 2);

    // An invalid end time is still saved. It clears timeStamp and sets the year to 0, so no
    // earlier date lingers in the row.
    info->setEndTime(QDateTime());
    ASSERT_TRUE(m_manager->saveTrackRecord(info));
    EXPECT_FALSE(row->value("timeStamp").toDateTime().isValid());
    EXPECT_EQ(row->value("year").toInt(), 0);
}

TEST_F(TrackStoreTest, SavingASummaryWhoseRowWasDeletedFailsWithoutBringingItBack)
{
    KorvaTrackInfoPtr info = summary(QStringLiteral("gone"), KorvaTrackInfo::StoreMarkTrack);
    ASSERT_TRUE(m_manager->saveTrackRecord(info));
    // Loading the row here matters: the later save then meets a manager that already knows the
    // row, the case in which a deleted record could be written back.
    ASSERT_TRUE(m_manager->DBDataForTrack(info, false)) << "the row is known to this manager's context";

    // Another screen deletes the record through its own manager and summary.
    KorvaTrackInfoPtr elsewhere = info->copy();
    // Deletion clears the storeID of the summary it was given, here the copy. The original info
    // keeps its old URI, so the save below aims at a row that no longer exists.
    EXPECT_TRUE(TrackDataManager::manager()->deleteTrackRecord(elsewhere));
    EXPECT_TRUE(elsewhere->storeID().isEmpty());

    // Constructed after the deletion, so that only notes from the failing save could be recorded.
    NoteRecorder notes(m_manager->persistentStoreCoordinator());
    info->setTrackName(QStringLiteral("edited meanwhile"));
    EXPECT_FALSE(m_manager->saveTrackRecord(info));
    EXPECT_TRUE(notes.posted.isEmpty());
    // Counted through a fresh manager, which shows that the store itself has no row and not merely
    // that the save returned false.
    EXPECT_EQ(TrackDataManager::manager()->numberOfLocalTracks(), 0);
    EXPECT_FALSE(m_manager->trackFromURIRepresentation(info->storeID()));
}

TEST_F(TrackStoreTest, RemovingFromOneStoreKeepsTheRowUntilTheLastMarkGoes)
{
    KorvaTrackDataPtr data = storedTrack(QStringLiteral("both"), KorvaTrackInfo::StoreMarkTrack | KorvaTrackInfo::StoreMarkSport);
    KorvaTrackInfoPtr info = data->trackInfo();
    const QString storeId = info->storeID();
    // The file name is looked up from the storeID, and the last removal empties that ID, so the
    // name has to be fetched before anything is removed.
    const QString name = m_manager->fileNameForTrackOfStoreID(storeId);
    ASSERT_FALSE(name.isEmpty());
    NoteRecorder notes(m_manager->persistentStoreCoordinator());

    // Taking the track bit from a track-and-sport mark leaves the sport bit. The row therefore
    // stays with its files, and only the track count drops to 0, yet a removal note is posted all
    // the same.
    EXPECT_TRUE(m_manager->removeTrack(info, KorvaTrackInfo::StoreMarkTrack));
    EXPECT_EQ(info->storeMark(), KorvaTrackInfo::StoreMarkSport);
    EXPECT_EQ(notes.names(), QStringList{kTrackStoreRemovedNotification});
    ASSERT_TRUE(notes.posted[0].note.as<TrackStoreRemovedNote>());
    EXPECT_EQ(notes.posted[0].note.as<TrackStoreRemovedNote>()->storeId, storeId);
    EXPECT_EQ(notes.posted[0].note.as<TrackStoreRemovedNote>()->info, info);
    EXPECT_EQ(m_manager->numberOfLocalTracks(), 0);
    EXPECT_EQ(m_manager->numberOfLocalSports(), 1);
    EXPECT_TRUE(QFile::exists(TrackDataManager::pointsCachePathForTrackFileName(name)));

    // No mark is left after this, so the row goes, the summary loses its storeID and both cache
    // files are deleted. This removal posts its own note, the second.
    EXPECT_TRUE(m_manager->removeTrack(info, KorvaTrackInfo::StoreMarkSport));
    EXPECT_TRUE(info->storeID().isEmpty());
    EXPECT_EQ(notes.posted.size(), 2);
    EXPECT_EQ(m_manager->recordCountWithPredicate({}), 0);
    EXPECT_FALSE(QFile::exists(TrackDataManager::pointsCachePathForTrackFileName(name)));
    EXPECT_FALSE(QFile::exists(TrackDataManager::placeMarksCachePathForTrackFileName(name)));
    for (const Posted &p : notes.posted)
        EXPECT_TRUE(p.storeLockFree);
}

TEST_F(TrackStoreTest, ARemovalTheStoreRefusesIsReportedAndKeepsTheTrack)
{
    // marks decides which statement the removal needs: with the track mark alone the row is
    // deleted, with a sport mark left over it is updated.
    struct Case { qint16 marks; const char *why; };
    const Case cases[] = {
        {KorvaTrackInfo::StoreMarkTrack, "the last mark goes: the row is deleted"},
        {KorvaTrackInfo::StoreMarkTrack | KorvaTrackInfo::StoreMarkSport, "a mark stays: the row is changed"},
    };
    for (const Case &c : cases) {
        KorvaTrackDataPtr data = storedTrack(QString::fromUtf8(c.why), c.marks);
        KorvaTrackInfoPtr info = data->trackInfo();
        const QString storeId = info->storeID();
        const QString name = m_manager->fileNameForTrackOfStoreID(storeId);
        const QString table = m_manager->DBDataForTrack(info, false)->entityName();
        platform::StorePtr store = m_manager->persistentStoreCoordinator();
        {
            // The raw statements run under the store lock, and the braces release it before
            // removeTrack is called.
            std::lock_guard lock(store->lock());
            // RAISE(ABORT) makes SQLite undo the statement and report an error, which imitates a
            // store that refuses the write. Both triggers are installed for each case, so the
            // removal is refused whether it deletes or updates.
            ASSERT_TRUE(store->exec(QStringLiteral("CREATE TRIGGER refuseDelete BEFORE DELETE ON \"%1\" BEGIN SELECT RAISE(ABORT, 'refused'); END").arg(table)));
            ASSERT_TRUE(store->exec(QStringLiteral("CREATE TRIGGER refuseUpdate BEFORE UPDATE ON \"%1\" BEGIN SELECT RAISE(ABORT, 'refused'); END").arg(table)));
        }
        NoteRecorder notes(store);
        EXPECT_FALSE(m_manager->removeTrack(info, KorvaTrackInfo::StoreMarkTrack)) << c.why;
        // After a refusal the summary must still match its row. A mark or storeID changed too
        // early would show the user a removal that never happened, and files deleted too early
        // could not be restored.
        EXPECT_EQ(info->storeMark(), c.marks) << c.why;
        EXPECT_EQ(info->storeID(), storeId) << c.why;
        EXPECT_TRUE(notes.posted.isEmpty()) << c.why;
        EXPECT_TRUE(QFile::exists(TrackDataManager::pointsCachePathForTrackFileName(name))) << c.why;
        EXPECT_TRUE(QFile::exists(TrackDataManager::placeMarksCachePathForTrackFileName(name))) << c.why;
        {
            std::lock_guard lock(store->lock());
            // The triggers are dropped so that the saves below work, and so that the next case can
            // create triggers of the same names, which SQLite would otherwise reject.
            ASSERT_TRUE(store->exec(QStringLiteral("DROP TRIGGER refuseDelete")));
            ASSERT_TRUE(store->exec(QStringLiteral("DROP TRIGGER refuseUpdate")));
        }
        // The refused deletion is not left pending for the manager's next save.
        storedTrack(QStringLiteral("later"));
        // Storing the other track made m_manager save again. A deletion still queued from the
        // refused attempt would have gone out with it, so the row is looked up through a fresh
        // manager.
        EXPECT_TRUE(TrackDataManager::manager()->trackFromURIRepresentation(storeId)) << c.why;
        EXPECT_EQ(TrackDataManager::manager()->trackFromURIRepresentation(storeId)->storeMark(), c.marks) << c.why;
        // With the triggers gone the same removal succeeds. Naming both marks empties either case,
        // even the one that never had the sport bit.
        EXPECT_TRUE(m_manager->removeTrack(info, KorvaTrackInfo::StoreMarkTrack | KorvaTrackInfo::StoreMarkSport)) << c.why;
        EXPECT_FALSE(QFile::exists(TrackDataManager::pointsCachePathForTrackFileName(name))) << c.why;
    }
}

TEST_F(TrackStoreTest, QueriesByStoreMarkTypeIdAndMapState)
{
    struct Row { const char *name; qint16 mark; qint64 sportType; qint64 trackId; qint64 sportId; quint64 showOnMap; };
    // The marks are bits: 1 for track, 2 for sport, 4 for temporary, and 3 is a record in both
    // roles. The rows are saved in this order, and the expected lists below depend on it.
    const Row rows[] = {
        {"track", 1, -1, 11, 0, 1},
        {"sport run", 2, 1, 0, 21, 0},
        {"both ride", 3, 2, 13, 23, 2},
        {"route", 4, -1, 0, 0, 0},
        {"both run", 3, 1, 15, 25, 0},
    };
    for (const Row &r : rows) {
        KorvaTrackInfoPtr info = summary(QString::fromLatin1(r.name), r.mark);
        info->setSportType(r.sportType);
        info->setTrackId(r.trackId);
        info->setSportId(r.sportId);
        info->setTrackLoadOnMapStatus(r.showOnMap);
        ASSERT_TRUE(m_manager->saveTrackRecord(info));
    }
    // A missing list and an empty list both turn into no names here, so the loop below tests
    // has_value() separately.
    auto names = [](const std::optional<KorvaTrackInfoList> &list) {
        QStringList out;
        for (const KorvaTrackInfoPtr &info : list.value_or(KorvaTrackInfoList()))
            out << info->trackName();
        return out;
    };
    // The window is wider than the five rows, so it cuts nothing off and each case shows the
    // filter alone.
    const StoreRange all{0, 100};
    struct Case { qint16 mark; qint8 type; QStringList want; const char *why; };
    // A single bit matches rows that contain it, so mark 1 also finds the rows of mark 3. Two bits
    // must both be present, so mark 3 skips "track" and "sport run". Type 127 stands for no type
    // filter, which is why the first case can include "track" with its type of -1.
    const Case cases[] = {
        {1, 127, {"both run", "both ride", "track"}, "track records, reverse store order"},
        {3, 127, {"both run", "both ride"}, "two bits: rows carrying both roles"},
        {3, 1, {"both run"}, "and of one sport type"},
        {2, 1, {"both run", "sport run"}, "sport records of type 1"},
        {7, 127, {"both run", "route", "both ride", "sport run", "track"}, "all three bits: every record"},
        {7, 2, {"both ride"}, "all three bits with a type: the type alone"},
        {4, 127, {"route"}, "temporary store"},
        {0, 127, {}, "no bit: nothing"},
        {2, 5, {}, "no match gives none"},
    };
    for (const Case &c : cases) {
        const auto found = m_manager->allTrackRecordWithStoreMark(c.mark, c.type, all);
        EXPECT_EQ(names(found), c.want) << c.why;
        EXPECT_EQ(found.has_value(), !c.want.isEmpty()) << c.why << ": none rather than an empty list";
    }
    // In store order the track rows are "track", "both ride" and "both run". The window of two
    // keeps the first two and the reversal then swaps them; reversing first would have given "both
    // run" and "both ride".
    EXPECT_EQ(names(m_manager->allTrackRecordWithStoreMark(1, {0, 2})), (QStringList{"both ride", "track"}))
        << "the window is taken in store order, then reversed";

    // The second argument chooses the column: 1 searches track ids, 2 searches sport ids, and 3
    // finds nothing even for an id that exists.
    EXPECT_EQ(m_manager->trackInfoByTrackOrSportID(13, 1)->trackName(), "both ride");
    EXPECT_EQ(m_manager->trackInfoByTrackOrSportID(25, 2)->trackName(), "both run");
    EXPECT_FALSE(m_manager->trackInfoByTrackOrSportID(21, 1)) << "a sport id is not a track id";
    EXPECT_FALSE(m_manager->trackInfoByTrackOrSportID(13, 3));

    // tracksLoadOnMap accepts status 1 only, while tracksLoaded also takes the row with status 2.
    // Rows with 0 are in neither.
    EXPECT_EQ(names(m_manager->tracksLoadOnMap()), QStringList{"track"});
    EXPECT_EQ(names(m_manager->tracksLoaded()), (QStringList{"both ride", "track"}));
    EXPECT_EQ(m_manager->countOfTrakcWithLoadStatus(2), 1);
    // Three rows contain the track bit: one with mark 1 and two with mark 3.
    EXPECT_EQ(m_manager->numberOfLocalTracks(), 3);
    EXPECT_FALSE(m_manager->trackFromURIRepresentation(QStringLiteral("x-pendari-store://nothing/DBTrackInfo/p99")));
}

TEST_F(TrackStoreTest, UnownedTracksGoToTheUserWhoLogsIn)
{
    KorvaTrackInfoList infos;
    for (int i = 0; i < 25; ++i) {
        infos << summary(QStringLiteral("t%1").arg(i), KorvaTrackInfo::StoreMarkTrack);
        ASSERT_TRUE(m_manager->saveTrackRecord(infos.last()));
    }
    KorvaTrackInfoPtr backedUp = summary(QStringLiteral("backed up"), KorvaTrackInfo::StoreMarkTrack);
    // This track has no creator either, but it is marked as backed up, and that alone must keep it
    // out of the handover.
    backedUp->setTrackBackUpMarkStatus(1);
    ASSERT_TRUE(m_manager->saveTrackRecord(backedUp));

    // The handover runs in another manager, yet the summaries held by this test must show the new
    // creator, since they are shared per row and would otherwise be stale.
    EXPECT_TRUE(TrackDataManager::manager()->processNoneCreaterAndUnBackedTrackToUser(42, QStringLiteral("Lin")));
    for (const KorvaTrackInfoPtr &info : infos) {
        EXPECT_EQ(info->createrId(), 42) << "the cached summary follows its row";
        EXPECT_EQ(info->createrName(), QStringLiteral("Lin"));
    }
    EXPECT_EQ(backedUp->createrId(), 0);
    // The count is taken from the rows: the 25 unowned tracks and not the backed-up one, 26 being
    // stored in all.
    EXPECT_EQ(m_manager->recordCountWithPredicate(platform::Predicate::equal("createrId", qint64(42))), 25);
}

TEST_F(TrackStoreTest, TheColourPoolLivesInTheUserStoreAndTakesThePaletteFromTheSettings)
{
    // A palette of three makes the positions easy to follow. The loaded track takes position 0, so
    // the first palette colour is never used and filling goes on with the second at key 1.
    SettingManager::defaultManager().setLoadTrackLineColorHexs({"0xff010101", "0xff020202", "0xff030303"});
    KorvaTrackInfoPtr shown = summary(QStringLiteral("shown"), KorvaTrackInfo::StoreMarkTrack);
    shown->setTrackLoadOnMapStatus(1);
    shown->setDrawColor(QColor(0x11, 0x22, 0x33));
    ASSERT_TRUE(m_manager->saveTrackRecord(shown));

    const QList<TrackColorInfo> filled = TrackColorInfoDataManager::shareTrackColorInfoDataManager().allItems().value();
    ASSERT_EQ(filled.size(), 3) << "the loaded track, then the palette positions after it";
    EXPECT_EQ(filled[0], (TrackColorInfo{"0", shown->storeID(), "0xff112233"}));
    EXPECT_EQ(filled[1], (TrackColorInfo{"1", "", "0xff020202"}));
    EXPECT_EQ(filled[2], (TrackColorInfo{"2", "", "0xff030303"}));

    // QColor(2, 2, 2) is the free palette colour 0xff020202, so this changes a pool that was
    // already filled.
    TrackColorInfoDataManager::shareTrackColorInfoDataManager().updateColor(QColor(2, 2, 2), QStringLiteral("row-x"));
    const QList<TrackColorInfo> changed = TrackColorInfoDataManager::shareTrackColorInfoDataManager().allItems().value();
    // Dropping the shared instance discards what it held in memory. The next call builds a new
    // one, which can match the copy in changed only by reading the store.
    TrackColorInfoDataManager::resetInstance();
    EXPECT_EQ(TrackColorInfoDataManager::shareTrackColorInfoDataManager().allItems().value(), changed)
        << "a new instance reads the stored pool";
}

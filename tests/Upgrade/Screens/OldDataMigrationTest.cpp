/*
 * Runs the upgrade from the old storage layout against rows, points and folder tree archives that
 * the tests lay down, then reads the outcome back through the current managers. runUpdate does the
 * work and oldVersionDataTransfered tells whether any is still waiting. A callback given to
 * runUpdate is asked at checkpoints along the way, and returning false stops the run there; this
 * is how the tests imitate a process that dies halfway and a later launch that finishes the job.
 * Tracks are looked up under store mark 1 and sport records under 2.
 */
#include "Upgrade/Services/LegacyFixture.h"

#include "Platform/Foundation/Shared.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Points/Services/Store/KDInterestedPointManager.h"
#include "Platform/UI/Window.h"
#include "Tracks/Services/Model/TrackPointRecord.h"
#include "Tracks/Services/Recording/TrackRecordingManager.h"
#include "Upgrade/Screens/DataUpgradeViewController.h"
#include "Upgrade/Services/TrackDataBaseUpdateTransfer.h"
#include "Outings/Services/Events/ActivityDataManager.h"
#include "support/TestUtilities.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>

using Checkpoint = TrackDataBaseUpdateTransfer::Checkpoint;
using platform::UserDefaults;

namespace {

// Sorting makes the comparison independent of the order in which the store lists tracks.
// Duplicates are kept, so a track stored twice shows up as a name that occurs twice.
QStringList names(const KorvaTrackInfoList &tracks)
{
    QStringList list;
    for (const KorvaTrackInfoPtr &info : tracks)
        list.append(info->trackName());
    list.sort();
    return list;
}

// A read that gives no result becomes an empty list, so callers cannot tell it from an empty
// store. The range {0, 100} is well beyond what these tests put in.
KorvaTrackInfoList stored(qint16 storeMark)
{
    return TrackDataManager::manager()->allTrackRecordWithStoreMark(storeMark, {0, 100}).value_or(KorvaTrackInfoList());
}

// Searches store mark 1, so sport records are not found. Of two tracks with one name the first
// listed is returned. The result is null when there is none, so a caller that dereferences it must
// know the name exists.
KorvaTrackInfoPtr storedNamed(const QString &name)
{
    for (const KorvaTrackInfoPtr &info : stored(1))
        if (info->trackName() == name)
            return info;
    return nullptr;
}

QString document(const QString &name)
{
    return QDir(LocalFileManager::documentDirectory()).filePath(name);
}

} // namespace

class OldDataMigrationTest : public LegacyLayoutTest
{
};

TEST_F(OldDataMigrationTest, OldTracksSportsAndRecordingsAreCarriedOverAndTheirRowsEmptied)
{
    routeRecord(1);
    routePoints(1, 4);
    // Record 2 has no ordinary points of its own. They hang under sub-record 9, sub-record 7 has
    // none, and the two mark points carry id 2 itself, so the new track should have one segment of
    // three points and two marks.
    routeRecord(2, {{"subTrackIds", QVariantList{7, 9}}});
    routePoints(9, 3);
    routePoints(2, 2, KDRoutePointManager::OldMarkPoint);
    // Cached archives of the old track win over its rows, which are then left alone.
    routeRecord(3, {{"folderId", QStringLiteral("cached-three")}});
    // Five points in the archive against six in the rows make it visible which of the two was
    // used. The bytes are filler, since the test looks at the number of points and not at their
    // values.
    ASSERT_TRUE(TrackDataManager::saveCoordinatesDataForFileNamed(
        {TrackSegment(QByteArray(5 * TrackPointRecord::kSize, '\1'))}, QStringLiteral("cached-three")));
    routePoints(3, 6);
    routeRecord(4);                                         // nothing at all
    routeRecord(5);                                         // mark points only
    routePoints(5, 2, KDRoutePointManager::OldMarkPoint);
    // Two recordings the old version left running; the newest goes to the recorder.
    routeRecord(10, {{"recordStatus", 1}, {"updateTimeStamp", 1'600'000'000}, {"extraInfo", QVariantMap{{"sportType", 4}}}});
    routePoints(10, 2);
    routeRecord(11, {{"recordStatus", 2}, {"updateTimeStamp", 1'599'000'000}});
    routePoints(11, 3);
    sportRecord(100, 3, {{"isSynced", true}});
    // A sport record without points is still carried over, unlike the empty track record 4.
    sportRecord(101, 0);

    EXPECT_FALSE(TrackDataBaseUpdateTransfer::oldVersionDataTransfered());
    ASSERT_TRUE(TrackDataBaseUpdateTransfer::runUpdate());

    EXPECT_EQ(rows(LegacyEntities::kRouteRecord), 0);
    EXPECT_EQ(rows(LegacyEntities::kSportRecord), 0);
    EXPECT_EQ(rows(LegacyEntities::kSportPoint), 0);
    // Points are counted by the id they carry, which still works after the record rows they
    // belonged to are gone.
    struct Points { qint64 id; quint64 type; qint64 left; const char *why; };
    for (const Points &p : {Points{1, 0, 0, "read and removed"}, Points{9, 0, 0, "a sub-record's points"},
                            Points{2, 5, 0, "mark points"}, Points{3, 0, 6, "the archives were used instead"},
                            Points{10, 0, 0, "handed to the recorder"}})
        EXPECT_EQ(routePointCount(p.id, p.type), p.left) << p.why;

    // "old 10" must be missing from this list. It went to the recorder, and a stored copy beside
    // that would make it double.
    EXPECT_EQ(names(stored(1)), (QStringList{"old 1", "old 11", "old 2", "old 3", "old 5"}))
        << "the second recording is kept as a track of its own; the empty record leaves nothing";
    const KorvaTrackDataPtr two = TrackDataManager::manager()->trackDataForTrack(storedNamed("old 2"));
    ASSERT_TRUE(two);
    ASSERT_EQ(two->trackSegments().size(), 1) << "sub-record 7 had no point";
    EXPECT_EQ(two->trackSegments().first().pointCount(), 3u);
    EXPECT_EQ(two->placeMarks().size(), 2);
    const KorvaTrackDataPtr three = TrackDataManager::manager()->trackDataForTrack(storedNamed("old 3"));
    ASSERT_TRUE(three);
    EXPECT_EQ(three->trackSegments().first().pointCount(), 5u);
    const KorvaTrackDataPtr five = TrackDataManager::manager()->trackDataForTrack(storedNamed("old 5"));
    ASSERT_TRUE(five);
    EXPECT_EQ(five->placeMarks().size(), 2) << "marks of a record without points are kept";
    EXPECT_FALSE(storedNamed("old 11")->isRecording());

    EXPECT_EQ(TrackRecordingManager::sharedManager().recordedPointsCount(), 2u);
    // The sport type 4 comes out of the archived extraInfo of record 10. The start time is the
    // startTime of its row, 1'500'000'000, and not the updateTimeStamp by which it was chosen.
    UserDefaults &defaults = UserDefaults::standardUserDefaults();
    EXPECT_EQ(defaults.objectForKey(QStringLiteral("TR_SPORT_TYPE")).toLongLong(), 4);
    EXPECT_DOUBLE_EQ(defaults.objectForKey(QStringLiteral("kTrackRecordingStartTime")).toDouble(), 1'500'000'000.0);
    EXPECT_FALSE(defaults.objectForKey(QStringLiteral("trackRecordingStatus")).isValid())
        << "two points are not enough to resume";

    const KorvaTrackInfoList sports = stored(2);
    ASSERT_EQ(names(sports), (QStringList{"sport 100", "sport 101"}));
    EXPECT_TRUE(TrackDataBaseUpdateTransfer::oldVersionDataTransfered());
}

// Stops the run at two different checkpoints and looks at old rows and new records after each
// stop. The order under test is store first, delete second: a stop in between may leave a record
// in both places but never in neither.
TEST_F(OldDataMigrationTest, AStopBetweenStoringAndDeletingLosesNothing)
{
    routeRecord(1);
    routePoints(1, 3);
    routeRecord(2);
    routePoints(2, 3);
    // Shares the first one's name and times but not its points: a track of its own.
    routeRecord(3, {{"trackName", QStringLiteral("old 1")}});
    routePoints(3, 5);
    sportRecord(100, 2);

    // The process dies right after the first track is stored.
    EXPECT_FALSE(TrackDataBaseUpdateTransfer::runUpdate([](Checkpoint at) { return at != Checkpoint::TrackStored; }));
    EXPECT_EQ(rows(LegacyEntities::kRouteRecord), 3) << "no old row goes before what it became is stored";
    // The 3 + 3 + 5 point rows are all there, so the source is still complete after the stop.
    EXPECT_EQ(routePointCount(1, 0) + routePointCount(2, 0) + routePointCount(3, 0), 11);
    // The first track now exists both as a stored track and as old rows, and the next run has to
    // recognise it by more than its name.
    EXPECT_EQ(stored(1).size(), 1);
    EXPECT_FALSE(TrackDataBaseUpdateTransfer::oldVersionDataTransfered());

    // And once more, before the sport record's rows go.
    EXPECT_FALSE(TrackDataBaseUpdateTransfer::runUpdate([](Checkpoint at) { return at != Checkpoint::SportStored; }));
    // The second run got through all three track records before it reached the sport record. The
    // sport row still stands although its new record is already stored.
    EXPECT_EQ(rows(LegacyEntities::kRouteRecord), 0);
    EXPECT_EQ(rows(LegacyEntities::kSportRecord), 1);
    EXPECT_FALSE(UserDefaults::standardUserDefaults().boolForKey(TrackDataBaseUpdateTransfer::kFileInfoUpdatedKey))
        << "the marker comes only after its step";

    EXPECT_TRUE(TrackDataBaseUpdateTransfer::runUpdate());
    // Two entries named "old 1" are right: one from record 1, stored before the first stop, and
    // one from record 3, which was given that name. A third would mean that record 1 was stored
    // again.
    EXPECT_EQ(names(stored(1)), (QStringList{"old 1", "old 1", "old 2"})) << "a track stored before the stop is not stored again";
    EXPECT_EQ(names(stored(2)), QStringList{"sport 100"});
    EXPECT_EQ(rows(LegacyEntities::kSportRecord), 0);
    EXPECT_TRUE(TrackDataBaseUpdateTransfer::oldVersionDataTransfered());
}

TEST_F(OldDataMigrationTest, AFreshInstallationSetsTheMarkerAndSkipsTheUpgrade)
{
    // The question has an effect of its own here. With nothing old to carry over it also writes
    // the marker, which is why the next line finds it set without any run.
    EXPECT_TRUE(TrackDataBaseUpdateTransfer::oldVersionDataTransfered());
    EXPECT_TRUE(UserDefaults::standardUserDefaults().boolForKey(TrackDataBaseUpdateTransfer::kFileInfoUpdatedKey));

    // With a track of this version stored and no marker, the file records are looked at once.
    UserDefaults::standardUserDefaults().removeObjectForKey(TrackDataBaseUpdateTransfer::kFileInfoUpdatedKey);
    auto info = KorvaTrackInfo::create();
    info->setTrackName(QStringLiteral("current"));
    info->setStoreMark(1);
    ASSERT_TRUE(TrackDataManager::manager()->saveTrackData(
        KorvaTrackData::create({TrackSegment(QByteArray(2 * TrackPointRecord::kSize, '\2'))}, std::nullopt, info)));
    // The marker is missing just as it was at the start of the test, but the answer differs: one
    // stored track is enough to make the upgrade due.
    EXPECT_FALSE(TrackDataBaseUpdateTransfer::oldVersionDataTransfered());
    EXPECT_TRUE(TrackDataBaseUpdateTransfer::runUpdate());
    EXPECT_TRUE(TrackDataBaseUpdateTransfer::oldVersionDataTransfered());
    EXPECT_EQ(names(stored(1)), QStringList{"current"});
}

TEST_F(OldDataMigrationTest, OldRecordsConvertToTheCurrentSummary)
{
    // source and backup are the values expected from sourceType and trackBackUpMarkStatus. The
    // first case sets both trackLoadType and handDrawTrack to show which one wins. The third has
    // the load type of the second, so it keeps backup 2, while moreTrackType changes the source
    // from 0 to 2.
    struct Case { QVariantMap values; qint8 source; qint8 backup; const char *why; };
    const Case cases[] = {
        {{{"trackLoadType", 2}, {"handDrawTrack", 1}}, 1, 0, "hand-drawn wins over downloaded"},
        {{{"trackLoadType", 1}}, 0, 2, "backed up"},
        {{{"trackLoadType", 1}, {"moreTrackType", 3}}, 2, 2, "merged"},
        {{{"trackLoadType", 4}}, 4, 0, "imported"},
    };
    qint64 id = 1;
    for (const Case &c : cases) {
        // The id moves on with each case because the rows of earlier cases stay in the store.
        const TrackRecordData record = KDRouteRecordManager::trackFromDBEntity(routeRecord(id++, c.values));
        const KorvaTrackInfoPtr info = record.convertedTrackInfo();
        EXPECT_EQ(info->sourceType(), c.source) << c.why;
        EXPECT_EQ(info->trackBackUpMarkStatus(), c.backup) << c.why;
        EXPECT_EQ(info->storeMark(), 1) << c.why;
    }
    const TrackRecordData timed = KDRouteRecordManager::trackFromDBEntity(
        routeRecord(20, {{"useTime", 3600}, {"movingTime", 3000}, {"trackColor", QStringLiteral("ff0000")},
                         {"tagArray", QStringList{"hill"}}}));
    const KorvaTrackInfoPtr info = timed.convertedTrackInfo();
    // 3600 s of use less 3000 s of movement leaves 600 s of pause.
    EXPECT_EQ(info->pausedTime(), 600);
    // QColor does not read hex digits without a leading number sign, so the bare ff0000 of the old
    // row cannot be handed to it as it stands.
    EXPECT_EQ(info->drawColor(), QColor(255, 0, 0));
    EXPECT_EQ(info->trackTag(), QStringList{"hill"});
    // The missing creation time comes out as the epoch, which is a valid date, and not as an
    // invalid QDateTime.
    EXPECT_EQ(info->createTime(), at(0)) << "records listed from the old rows have no creation time";

    struct Sport { bool synced; qint8 backup; };
    for (const Sport &s : {Sport{true, 2}, Sport{false, 0}}) {
        // Adding the bool gives the ids 201 and 200, which keeps the two records apart. The value
        // stored under day is read as maxSpeed in tenths, so 123 becomes 12.3.
        const SportRecordData sport =
            KDSportRecordManager::sportFromDBEntity(sportRecord(200 + s.synced, 0, {{"isSynced", s.synced}, {"day", 123}}));
        EXPECT_FLOAT_EQ(sport.maxSpeed, 12.3f);
        EXPECT_EQ(sport.convertedTrackInfo()->sportsBackUpMarkStatus(), s.backup);
        EXPECT_EQ(sport.convertedTrackInfo()->storeMark(), 2);
    }
    TrackRecordData unnamed;
    EXPECT_TRUE(unnamed.fileName().isEmpty()) << "no stored name and no server id";
}

TEST_F(OldDataMigrationTest, AnOldTrackKeepsTheEventItWasMadeFor)
{
    auto event = std::make_shared<KROutdoorActivityInfo>();
    event->activityID = 31;
    event->setPicID(8);
    event->name = QStringLiteral("Lake relay");
    event->subGroup = QStringLiteral("A");
    event->startTime = at(1'500'000'000);
    event->endTime = at(1'500'086'400);
    event->status = 4;
    event->groupId = 5; // not part of what the old record kept
    ASSERT_TRUE(ActivityDataManager::manager()->saveOutdoorActivity(event));
    // The old row refers to its event by the URI of the stored event row, so the event must be
    // saved and have a storeID before the track row can be made.
    ASSERT_TRUE(event->storeID);

    const TrackRecordData record = KDRouteRecordManager::trackFromDBEntity(
        routeRecord(1, {{"outdoorActivity", event->storeID->uriRepresentation()}}));
    ASSERT_TRUE(record.activityInfo);
    const std::optional<QVariantMap> outing = record.convertedTrackInfo()->activityInfo();
    ASSERT_TRUE(outing);
    const KROutdoorActivityInfoPtr back = KROutdoorActivityInfo::initWithCoder(*outing);
    EXPECT_EQ(back->activityID, 31);
    EXPECT_EQ(back->picID(), 8);
    EXPECT_EQ(back->name, QStringLiteral("Lake relay"));
    EXPECT_EQ(back->subGroup, QStringLiteral("A"));
    EXPECT_EQ(back->endTime, at(1'500'086'400));
    EXPECT_EQ(back->status, 4u);
    // The 5 set above does not travel with the track, so the decoded event has 0 here while the
    // other fields compared match.
    EXPECT_EQ(back->groupId, 0);

    EXPECT_FALSE(KDRouteRecordManager::trackFromDBEntity(routeRecord(2)).convertedTrackInfo()->activityInfo())
        << "a track of no event";
    // The event object outlives its row. Its storeID can still be written into a third record,
    // which then refers to something the store no longer has; reading that record must give no
    // event instead of failing.
    EXPECT_TRUE(ActivityDataManager::manager()->deleteOutdoorActivity(event));
    EXPECT_FALSE(KDRouteRecordManager::trackFromDBEntity(
                     routeRecord(3, {{"outdoorActivity", event->storeID->uriRepresentation()}}))
                     .activityInfo)
        << "an event row that is gone";
}

TEST_F(OldDataMigrationTest, OldFolderTreesBecomeFoldersOfTheStore)
{
    const auto store = TrackDataManager::manager();
    // Saves a small track and returns its storeID, which is the form in which an old tree lists a
    // track among its items.
    auto save = [&](const QString &name) {
        auto info = KorvaTrackInfo::create();
        info->setTrackName(name);
        info->setStoreMark(1);
        EXPECT_TRUE(store->saveTrackData(
            KorvaTrackData::create({TrackSegment(QByteArray(2 * TrackPointRecord::kSize, '\3'))}, std::nullopt, info)));
        return info->storeID();
    };
    const QString inRoot = save(QStringLiteral("in root"));
    const QString inB = save(QStringLiteral("in B"));
    // In these maps a string among the items is a track and a nested map is a folder. B lies
    // inside A, twin is a second and empty A beside it, and the last item of the root refers to a
    // track that the store does not have, which must not stop the rest from being carried over.
    const QVariantMap b{{"directoryName", QStringLiteral("B")}, {"items", QVariantList{inB}}};
    const QVariantMap a{{"directoryName", QStringLiteral("A")}, {"items", QVariantList{b}}};
    const QVariantMap twin{{"directoryName", QStringLiteral("A")}, {"items", QVariantList{}}};
    const QVariantMap root{{"directoryName", QStringLiteral("root")},
                           {"items", QVariantList{inRoot, a, twin, QStringLiteral("x-coredata://gone/DBTrackInfo/p999")}}};
    ASSERT_TRUE(platform::KeyedArchiver::archiveRootObject(root, document(TrackDataBaseUpdateTransfer::kTrackTreeFile)));
    EXPECT_FALSE(TrackDataBaseUpdateTransfer::oldVersionDataTransfered()) << "a tree waiting holds the upgrade";

    const ItemDirectoryPtr decoded = ItemDirectory::initWithCoder(root);
    ASSERT_TRUE(decoded);
    ASSERT_TRUE(decoded->directories());
    // Decoding has to set the links upwards as well: from A to the root, and from the track inside
    // B to B. The link of an item is weak, so it resolves only while the decoded tree is still
    // held.
    EXPECT_EQ(decoded->directories()->first()->parentDirectory(), decoded);
    EXPECT_EQ(decoded->directories()->first()->directories()->first()->items().first().url->parentDirectory.lock()->directoryName(),
              QStringLiteral("B"));

    ASSERT_TRUE(TrackDataBaseUpdateTransfer::runUpdate());
    // The tree file has to go once it is used, because a tree that is still there makes the
    // upgrade count as due, as seen before the run.
    EXPECT_FALSE(QFile::exists(document(TrackDataBaseUpdateTransfer::kTrackTreeFile)));
    const KRDirectoryPtr top = store->trackTopDirectory();
    int folders = 0;
    KRDirectoryPtr folderA;
    for (const TrackDirectoryItem &item : store->itemsInTrackDirectory(top, {0, 100}).value_or(QList<TrackDirectoryItem>()))
        if (item.directory) {
            ++folders;
            // Both folders are called A, so the name cannot tell them apart. The one with a single
            // subfolder is the parent of B; the twin has none.
            if (!folderA && item.directory->name() == QStringLiteral("A") && store->numberOfSubDirectoriesInDirectory(item.directory) == 1)
                folderA = item.directory;
        }
    EXPECT_EQ(folders, 2) << "two folders of one name stay two";
    ASSERT_TRUE(folderA);
    const KRDirectoryPtr folderB = store->directoryForName(QStringLiteral("B"), folderA);
    ASSERT_TRUE(folderB);
    // Folders are compared by their URL, since two lookups of one folder need not return the same
    // object.
    EXPECT_EQ(store->parentDirectoryForTrack(storedNamed("in B"))->representUrl(), folderB->representUrl());
    EXPECT_EQ(store->parentDirectoryForTrack(storedNamed("in root"))->representUrl(), top->representUrl());
}

TEST_F(OldDataMigrationTest, OldestTreeFileRemovesTrackRowsWithoutData)
{
    const auto store = TrackDataManager::manager();
    auto empty = KorvaTrackInfo::create();
    empty->setTrackName(QStringLiteral("no data"));
    empty->setStoreMark(1);
    // saveTrackRecord is given the summary alone, while saveTrackData further down is given points
    // as well. That difference is what the removal goes by.
    ASSERT_TRUE(store->saveTrackRecord(empty));
    auto kept = KorvaTrackInfo::create();
    kept->setTrackName(QStringLiteral("with data"));
    kept->setStoreMark(1);
    ASSERT_TRUE(store->saveTrackData(
        KorvaTrackData::create({TrackSegment(QByteArray(2 * TrackPointRecord::kSize, '\4'))}, std::nullopt, kept)));

    ASSERT_TRUE(TrackDataBaseUpdateTransfer::runUpdate());
    EXPECT_EQ(names(stored(1)), (QStringList{"no data", "with data"})) << "without the oldest tree nothing is removed";

    QFile oldest(document(TrackDataBaseUpdateTransfer::kOldestTrackTreeFile));
    // The file is created empty. Its presence is enough to start the removal, whatever it holds.
    ASSERT_TRUE(oldest.open(QIODevice::WriteOnly));
    oldest.close();
    ASSERT_TRUE(TrackDataBaseUpdateTransfer::runUpdate());
    EXPECT_EQ(names(stored(1)), QStringList{"with data"});
    // Checking mark 2 as well tells a removed row from one that was merely given the other mark
    // and so vanished from the first list.
    EXPECT_TRUE(stored(2).isEmpty()) << "the passing sport mark goes with the second pass";
    EXPECT_FALSE(oldest.exists());
}

TEST_F(OldDataMigrationTest, MentionTextsAndVersionsOfTheOldMessageLayout)
{
    // Id 7 is the one id with a known name. For any other id the lookup gives an empty string and
    // the id itself is used as the name, which is why 1024 appears twice in the wanted text.
    const auto name = [](qint64 id) { return id == 7 ? QStringLiteral("Ridge") : QString(); };
    struct Case { const char *text; const char *want; };
    // The underscore after the id belongs to the mention and disappears with it, and it may be
    // missing when the text ends there. A mention without an id gives no result, and neither does
    // one with other text in front of it; a null want stands for that.
    const Case cases[] = {
        {"@USER_1024_hello", "<@>1024_1024</@>hello"},
        {"@USER_1024", "<@>1024_1024</@>"},
        {"@USER_7_hi", "<@>7_Ridge</@>hi"},
        {"@USER__hello", nullptr},
        {"hello @USER_1_", nullptr},
    };
    for (const Case &c : cases) {
        const auto got = TrackDataBaseUpdateTransfer::replacedPreAtText(QString::fromUtf8(c.text), name);
        if (c.want)
            EXPECT_EQ(got.value_or(QString()), QString::fromUtf8(c.want)) << c.text;
        else
            EXPECT_FALSE(got.has_value()) << c.text;
    }
    struct Version { const char *stored; bool convert; };
    // Versions compare part by part as numbers. As plain text 5.2.10 and 5.10 would sort before
    // 5.2.2 and be converted by mistake. The limit 5.2.2 itself is no longer converted, while
    // 5.2.1 and 4.9 are.
    for (const Version &v : {Version{"", true}, Version{"5.2.1", true}, Version{"5.2.2", false}, Version{"5.2.10", false},
                             Version{"4.9", true}, Version{"5.10", false}})
        EXPECT_EQ(TrackDataBaseUpdateTransfer::shouldConvertOldMessagesToVersion(QLatin1String(v.stored)), v.convert) << v.stored;
}

TEST_F(OldDataMigrationTest, UpgradeScreenShowsItsMessage)
{
    platform::Window window;
    window.resize(375, 667);
    auto *screen = new DataUpgradeViewController;
    window.setRootViewController(screen);
    window.makeKeyAndVisible();
    // Lets the pending show and layout events run, because the positions compared below are not
    // settled before that.
    QApplication::processEvents();
    EXPECT_EQ(screen->label()->text(), QString::fromUtf8("正在进行数据升级, 请稍候"));
    // y grows downwards, so the smaller value means that the indicator sits above the label.
    EXPECT_LT(screen->activityIndicator()->geometry().center().y(), screen->label()->geometry().center().y());
    testing_support::renderToPng(window, QStringLiteral("Upgrade/DataUpgradeViewController"));
}

// A run stopped right after any of its writes, then a whole run at the next launch: every old
// record ends as exactly one record, the recording is with the recorder once, and every old
// folder is one folder.
struct StopAt
{
    Checkpoint at;
    int hit; // stop at the hit-th time the run passes it
};

class InterruptedMigrationTest : public LegacyLayoutTest, public ::testing::WithParamInterface<StopAt>
{
};

TEST_P(InterruptedMigrationTest, TheNextLaunchFinishesWithOneCopyOfEverything)
{
    routeRecord(1);
    routePoints(1, 3);
    routeRecord(10, {{"recordStatus", 1}, {"updateTimeStamp", 1'600'000'000}});
    // Four ordinary points and one mark give the recorder countable content. A hand-over done
    // twice would show as eight points and two marks.
    routePoints(10, 4);
    routePoints(10, 1, KDRoutePointManager::OldMarkPoint);
    sportRecord(100, 2);
    const auto store = TrackDataManager::manager();
    auto kept = KorvaTrackInfo::create();
    kept->setTrackName(QStringLiteral("kept"));
    kept->setStoreMark(1);
    ASSERT_TRUE(store->saveTrackData(
        KorvaTrackData::create({TrackSegment(QByteArray(2 * TrackPointRecord::kSize, '\5'))}, std::nullopt, kept)));
    // The track tree has three folders to create, A, B and the twin, and the tree of places below
    // adds a fourth. The FolderCreated stops in the parameter list count on these numbers.
    const QVariantMap b{{"directoryName", QStringLiteral("B")}, {"items", QVariantList{kept->storeID()}}};
    const QVariantMap a{{"directoryName", QStringLiteral("A")}, {"items", QVariantList{b}}};
    const QVariantMap twin{{"directoryName", QStringLiteral("A")}, {"items", QVariantList{}}};
    ASSERT_TRUE(platform::KeyedArchiver::archiveRootObject(
        QVariantMap{{"directoryName", QStringLiteral("root")}, {"items", QVariantList{a, twin}}},
        document(TrackDataBaseUpdateTransfer::kTrackTreeFile)));
    const QVariantMap places{{"directoryName", QStringLiteral("places")}, {"items", QVariantList{}}};
    ASSERT_TRUE(platform::KeyedArchiver::archiveRootObject(
        QVariantMap{{"directoryName", QStringLiteral("root")}, {"items", QVariantList{places}}},
        document(TrackDataBaseUpdateTransfer::kInterestPointTreeFile)));

    const StopAt stop = GetParam();
    int hits = 0;
    // hits goes up only when the checkpoint matches, because && skips the increment otherwise. For
    // {FolderCreated, 3} the callback lets two folders pass and returns false at the third. A stop
    // that is never reached lets the run complete and return true, which fails here.
    EXPECT_FALSE(TrackDataBaseUpdateTransfer::runUpdate([&](Checkpoint at) { return !(at == stop.at && ++hits == stop.hit); }))
        << "the run passed the place it was stopped at";
    // Drops the recorder held in memory, so the second run and the checks below work with a new
    // one that knows just what was kept outside the old object.
    platform::Shared<TrackRecordingManager>::reset(); // the next launch
    ASSERT_TRUE(TrackDataBaseUpdateTransfer::runUpdate());

    EXPECT_EQ(names(stored(1)), (QStringList{"kept", "old 1"}));
    EXPECT_EQ(names(stored(2)), QStringList{"sport 100"});
    TrackRecordingManager &recorder = TrackRecordingManager::sharedManager();
    EXPECT_EQ(recorder.recordedPointsCount(), 4u) << "the recording went over once";
    EXPECT_EQ(recorder.allPlaceMarks().value_or(TrackPointDataList()).size(), 1);
    EXPECT_EQ(rows(LegacyEntities::kRouteRecord), 0);
    EXPECT_EQ(rows(LegacyEntities::kSportRecord), 0);
    // This counts the whole entity, ordinary and mark points together, so no point of either kind
    // may be left over.
    EXPECT_EQ(rows(QStringLiteral("RoutePoint")), 0);
    EXPECT_FALSE(UserDefaults::standardUserDefaults().objectForKey(TrackDataBaseUpdateTransfer::kRecordingHandOverKey).isValid());

    int foldersA = 0;
    KRDirectoryPtr folderA;
    for (const TrackDirectoryItem &item : store->itemsInTrackDirectory(store->trackTopDirectory(), {0, 100}).value_or(QList<TrackDirectoryItem>()))
        if (item.directory) {
            EXPECT_EQ(item.directory->name(), QStringLiteral("A"));
            ++foldersA;
            if (store->numberOfSubDirectoriesInDirectory(item.directory) == 1)
                folderA = item.directory;
        }
    EXPECT_EQ(foldersA, 2) << "two folders of one name, each once";
    ASSERT_TRUE(folderA);
    const KRDirectoryPtr folderB = store->directoryForName(QStringLiteral("B"), folderA);
    ASSERT_TRUE(folderB);
    EXPECT_EQ(store->parentDirectoryForTrack(storedNamed("kept"))->representUrl(), folderB->representUrl());
    const auto points = KDInterestedPointManager::manager();
    // Places have a manager and a top folder of their own. A count of one shows that the folder
    // was neither lost nor created again by the second run.
    EXPECT_EQ(points->numberOfSubDirectoriesInDirectory(points->interestPointTopDirectory()), 1);
    EXPECT_FALSE(QFile::exists(document(TrackDataBaseUpdateTransfer::kTrackTreeFile)));
    EXPECT_FALSE(QFile::exists(document(TrackDataBaseUpdateTransfer::kInterestPointTreeFile)));
    EXPECT_TRUE(TrackDataBaseUpdateTransfer::oldVersionDataTransfered());
}

// The hit numbers depend on the data the test lays down. A folder or record added to or taken from
// it moves the places these stops refer to, and a number that is too high makes the first run
// finish and the test fail.
INSTANTIATE_TEST_SUITE_P(
    AfterEachWrite, InterruptedMigrationTest,
    ::testing::Values(StopAt{Checkpoint::RecordingHandedOver, 1}, StopAt{Checkpoint::TrackStored, 1},
                      StopAt{Checkpoint::TrackDeleted, 1}, StopAt{Checkpoint::TrackStored, 2},
                      StopAt{Checkpoint::TrackDeleted, 2}, StopAt{Checkpoint::SportStored, 1},
                      StopAt{Checkpoint::BadDataRemoved, 1}, StopAt{Checkpoint::FileRecordStored, 1},
                      StopAt{Checkpoint::FileRecordsUpdated, 1}, StopAt{Checkpoint::FolderCreated, 1},
                      StopAt{Checkpoint::FolderCreated, 2}, StopAt{Checkpoint::FolderCreated, 3},
                      StopAt{Checkpoint::TracksTreeCarried, 1}, StopAt{Checkpoint::FolderCreated, 4},
                      StopAt{Checkpoint::PointsTreeCarried, 1}));

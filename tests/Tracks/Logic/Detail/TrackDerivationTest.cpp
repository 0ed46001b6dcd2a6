/*
 * Checks how new tracks are derived from stored or in-memory ones: merged as separate lines,
 * connected into one, or split at a point or by segments. The small builders below make lines,
 * marks and photo files with predictable numbers; some tests call the derivation directly and look
 * at the data, others go through the screen helpers and look at the store. Photos are real files
 * on disk, so the later tests can follow who owns them when tracks are derived, removed or fail to
 * be made. One test stands apart and checks that tile counts along a track are remembered.
 */
#include "Tracks/Services/Store/TrackStoreFixture.h"

#include "Controls/Overlays/ShownMessages.h"
#include "Controls/Overlays/TaskProgressView.h"
#include "Account/Services/AccountManager.h"
#include "Map/Screens/OfflineViews/OfflineTrackDownload.h"
#include "Map/Services/Sources/KRMapSource.h"
#include "Messaging/Services/Users/KorvaIMPositionUserInfo.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/UI/ViewController.h"
#include "support/FileSizeLimit.h"
#include "support/TestUtilities.h"
#include "Tracks/Screens/Detail/AdmixTrackViewController.h"
#include "Tracks/Screens/Detail/SplitTrackViewController.h"
#include "Tracks/Logic/Detail/TrackDerivation.h"
#include "Tracks/Screens/Detail/TrackMergeHelper.h"
#include "Tracks/Services/FileFormats/MarkAttachment.h"
#include "Core/Files/LocalFileManager.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>

namespace {

// Times are in seconds. Leaving out `moving` means no pause: a total of 100 ends the track 100 s
// after its start with 0 paused, whereas a total of 100 with 60 moving would record 40 s of pause.
inline void setTimes(KorvaTrackInfo &info, double total, double moving = -1)
{
    const QDateTime start = QDateTime::fromSecsSinceEpoch(qint64(fixtures::kT0), Qt::UTC);
    info.setStartTime(start);
    info.setEndTime(start.addMSecs(qint64(total * 1000)));
    info.setPausedTime(moving < 0 ? 0 : total - moving);
}

// The two offsets differ in unit: north is given in metres and converted, east is already in
// degrees and is added as it stands.
TrackPointDataPtr markAt(const QString &name, double northMetres, double eastDegrees = 0)
{
    auto mark = std::make_shared<TrackPointData>();
    mark->setName(name);
    mark->setCoordinate(fixtures::kLat0 + fixtures::degreesForMetres(northMetres), fixtures::kLon0 + eastDegrees);
    return mark;
}

// count points 100 m apart northwards from start metres, ten seconds apart.
TrackSegment line(int count, double start = 0, double t0 = fixtures::kT0)
{
    // `line(3)` gives points at 0, 100 and 200 m, at 0, 10 and 20 s. Lines made with the default
    // `t0` all start at the same moment, so two segments built that way overlap in time.
    QList<TrackPointRecord> points;
    for (int i = 0; i < count; ++i)
        points.append(fixtures::point(start + 100.0 * i, 10 + i, t0 + 10 * i, 10));
    return fixtures::segment(points);
}

KorvaTrackDataPtr track(const QString &name, const TrackSegmentList &segments, const TrackPointDataList &marks = {})
{
    KorvaTrackInfoPtr info = KorvaTrackInfo::create();
    info->setTrackName(name);
    info->setStoreMark(KorvaTrackInfo::StoreMarkTrack);
    info->setTrackType(3);
    KorvaTrackDataPtr data = KorvaTrackData::create(segments, marks, info);
    // Fills the record from the points, so a test that wants other totals or times must set them
    // after calling `track`.
    data->updateTrackInfoWithDataStatistics();
    return data;
}

// A mark with a photo: a file of its own on the device, or (fileId set) the managed copy of a
// backed-up one.
TrackPointDataPtr photoMarkAt(const QString &name, double northMetres, qint64 fileId = 0)
{
    TrackPointDataPtr mark = markAt(name, northMetres);
    MarkAttachment file;
    file.fileType = 0;
    file.fileId = fileId;
    // Either branch leaves a real file on disk. With an id the mark carries no stored path and the
    // file lies where that id leads; without one the file is new and its path is kept in the mark.
    if (fileId != 0) {
        QFile managed(LocalFileManager::pathForFileId(fileId, 0));
        EXPECT_TRUE(managed.open(QIODevice::WriteOnly));
        managed.write("jpeg");
    } else {
        // The content is just the name, a few bytes, so these files fit under the size limit used
        // in the last test.
        file.storedPath = LocalFileManager::saveLocalGeneratedData(name.toUtf8(), 0);
    }
    mark->setFileInfo(file.toFileInfo());
    return mark;
}

QStringList photosOf(const TrackPointDataList &marks)
{
    // Keeps one entry per mark in the marks' order. A mark without an attachment gives an empty
    // string and is not skipped, so tests can notice a lost photo.
    QStringList paths;
    for (const TrackPointDataPtr &mark : marks) {
        const auto file = MarkAttachment::fromFileInfo(mark->fileInfo());
        paths << (file ? file->localExistFilePath() : QString());
    }
    return paths;
}

} // namespace

class TrackDerivationTest : public TrackStoreTest
{
protected:
    // The account is set through static calls, so the derivations find the user without being
    // passed one.
    void logIn(qint64 uid)
    {
        auto user = std::make_shared<KorvaIMPositionUserInfo>();
        user->uid = uid;
        AccountManager::setHasLoggedIn(true);
        AccountManager::saveLoggedUserInfo(user);
    }
};

TEST_F(TrackDerivationTest, MergingDataOnlyKeepsBothLinesWithoutTimes)
{
    KorvaTrackDataPtr a = track(QStringLiteral("A"), {line(3)}, {markAt(QStringLiteral("a1"), 0)});
    KorvaTrackDataPtr b = track(QStringLiteral("B"), {line(4, 5000)}, {markAt(QStringLiteral("b1"), 5000)});
    // Mileage and times are overridden after `track` has computed them, which gives round numbers
    // to add: 1000 + 3000 = 4000.
    a->trackInfo()->setTotalMileage(1000);
    setTimes(*a->trackInfo(), 100);
    b->trackInfo()->setTotalMileage(3000);
    setTimes(*b->trackInfo(), 300);
    // A has a creator other than the logged-in user 42, so the origin fields and the creator can
    // be told apart in the result.
    a->trackInfo()->setCreaterId(7);
    a->trackInfo()->setCreaterName(QStringLiteral("seven"));
    logIn(42);

    const KorvaTrackDataPtr merged = TrackDerivation::mergedDataOnly(*a, *b);
    ASSERT_TRUE(merged);
    const KorvaTrackInfoPtr info = merged->trackInfo();
    EXPECT_EQ(info->trackName(), QStringLiteral("A+B（合并）"));
    EXPECT_EQ(info->totalMileage(), 4000);
    // No times come along, so no speed is shown for it.
    EXPECT_EQ(info->avgSpeed(), 0);
    // The lines stay two segments; nothing is drawn across the gap between 200 m and 5000 m.
    EXPECT_EQ(merged->trackSegments().size(), 2);
    EXPECT_EQ(merged->placeMarks().size(), 2);
    for (const TrackSegment &segment : merged->trackSegments())
        for (qint32 i = 0; i < segment.pointsSegment().count; ++i)
            EXPECT_EQ(segment.pointsSegment()[i].time, 0);
    // The first creator is kept as the origin; the user becomes the creator.
    EXPECT_EQ(info->originCreaterId(), 7);
    EXPECT_EQ(info->originCreaterName(), QStringLiteral("seven"));
    EXPECT_EQ(info->createrId(), 42);
    // The sources are untouched.
    EXPECT_EQ(a->trackSegments().first().pointsSegment()[1].time, fixtures::kT0 + 10);
}

TEST_F(TrackDerivationTest, AnUntimedSourceLeavesTheAverageSpeedUnset)
{
    KorvaTrackDataPtr a = track(QStringLiteral("A"), {line(3)});
    KorvaTrackDataPtr b = track(QStringLiteral("B"), {line(3, 900)});
    setTimes(*a->trackInfo(), 100);
    // A total of 0 makes the end time equal the start time, so B covers no time while A has 100 s.
    setTimes(*b->trackInfo(), 0);
    const KorvaTrackDataPtr merged = TrackDerivation::mergedDataOnly(*a, *b);
    ASSERT_TRUE(merged);
    EXPECT_EQ(merged->trackInfo()->avgSpeed(), 0);
}

TEST_F(TrackDerivationTest, TheMergedTrackIsStoredInTheFolderOfTheFirst)
{
    const KRDirectoryPtr folder = m_manager->createDirectoryWithName(QStringLiteral("trips"), m_manager->trackTopDirectory(), false);
    ASSERT_TRUE(folder);
    KorvaTrackDataPtr a = track(QStringLiteral("A"), {line(3)});
    ASSERT_TRUE(m_manager->saveTrackData(a, folder));
    KorvaTrackDataPtr b = storedTrack(QStringLiteral("B"));
    // The helper works without a screen here, since `mergeOtherTrack` reports through its return
    // value.
    TrackMergeHelper helper(nullptr, a);
    ASSERT_TRUE(helper.mergeOtherTrack(b));
    bool found = false;
    // A failed read becomes an empty list, so `found` stays false and the test fails instead of
    // dereferencing an empty optional.
    for (const TrackDirectoryItem &item : m_manager->itemsInTrackDirectory(folder, StoreRange{0, 2147483647}).value_or(QList<TrackDirectoryItem>()))
        found = found || (item.track && item.track->trackName() == QStringLiteral("A+B（合并）"));
    EXPECT_TRUE(found);
    EXPECT_FALSE(helper.mergeOtherTrack(nullptr));
}

// From the sheet the merge is a task in the detail's progress view, built and stored on a
// queue; a merge that stores nothing closes the view and says so.
TEST_F(TrackDerivationTest, TheSheetsMergeRunsAsATaskOverTheDetail)
{
    KorvaTrackDataPtr a = storedTrack(QStringLiteral("A"));
    KorvaTrackDataPtr b = storedTrack(QStringLiteral("B"));
    auto screen = std::make_unique<platform::ViewController>();
    screen->view()->resize(375, 667);
    // The helper is given a raw pointer to the screen. It is declared after the screen and is
    // therefore destroyed first.
    TrackMergeHelper helper(screen.get(), a);
    const qint64 before = m_manager->numberOfLocalTracks();

    helper.mergeInTask(b);
    // A QPointer turns null once the view is destroyed, which is how the waits below learn that
    // the task has ended. `mergeInTask` returns while the view is still up, so the store must not
    // be counted before that.
    QPointer<TaskProgressView> progress = TaskProgressView::viewInView(screen->view());
    ASSERT_TRUE(progress);
    EXPECT_EQ(progress->textLabel()->text(), QString::fromUtf8("正在合并数据..."));
    EXPECT_TRUE(progress->cancelButton()->isHidden());
    ASSERT_TRUE(testing_support::waitUntil([&] { return !progress; }));
    EXPECT_EQ(m_manager->numberOfLocalTracks(), before + 1);

    // Even a merge with nothing to merge shows the progress view first; the failure appears as a
    // message after the view has closed, and the track count stays where the first merge left it.
    helper.mergeInTask(nullptr);
    progress = TaskProgressView::viewInView(screen->view());
    ASSERT_TRUE(progress);
    ASSERT_TRUE(testing_support::waitUntil([&] { return !progress; }));
    EXPECT_EQ(testing_support::lastShownMessage(screen->view()), QString::fromUtf8("合并失败"));
    EXPECT_EQ(m_manager->numberOfLocalTracks(), before + 1);
}

TEST_F(TrackDerivationTest, ConnectingJoinsInTheChosenOrderAndDirection)
{
    KorvaTrackDataPtr a = track(QStringLiteral("A"), {line(3)}, {markAt(QStringLiteral("a1"), 0)});
    KorvaTrackDataPtr b = track(QStringLiteral("B"), {line(2, 1000)}, {markAt(QStringLiteral("b1"), 1000)});
    a->trackInfo()->setTrackTag({QStringLiteral("hill"), QStringLiteral("lake")});
    b->trackInfo()->setTrackTag({QStringLiteral("lake"), QStringLiteral("town")});

    // Each flag belongs to the track before it and asks for that track to be reversed, so A is
    // turned round and B is not.
    const KorvaTrackDataPtr joined = TrackDerivation::getNewTrackFromTrack(*a, true, *b, false);
    ASSERT_TRUE(joined);
    ASSERT_EQ(joined->trackSegments().size(), 1);
    const TrackPointsSegment points = joined->trackSegments().first().pointsSegment();
    // Three points of A and two of B give five, with none added or dropped at the joint. The order
    // is A2, A1, A0, B0, B1, so index 2 is A's first point and index 3 is B's.
    ASSERT_EQ(points.count, 5);
    // A reversed: its last point comes first.
    EXPECT_DOUBLE_EQ(points[0].latitude, a->trackSegments().first().pointsSegment()[2].latitude);
    EXPECT_DOUBLE_EQ(points[2].latitude, a->trackSegments().first().pointsSegment()[0].latitude);
    EXPECT_DOUBLE_EQ(points[3].latitude, b->trackSegments().first().pointsSegment()[0].latitude);
    EXPECT_EQ(joined->trackInfo()->trackName(), QStringLiteral("合并 A-B"));
    // The tags are united in order of first appearance; "lake" is on both tracks and appears once.
    EXPECT_EQ(joined->trackInfo()->trackTag(), (QStringList{QStringLiteral("hill"), QStringLiteral("lake"), QStringLiteral("town")}));
    EXPECT_EQ(joined->placeMarks().size(), 2);

    EXPECT_EQ(AdmixTrackViewController::jointKind(false, false, false), 1);
    // The first flag puts the second track in front, hence the name B-A. Unlike
    // `getNewTrackFromTrack`, this call also stores the result, which the non-empty store id
    // shows.
    const KorvaTrackDataPtr stored = AdmixTrackViewController::connectTracks(a, b, true, false, false);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->trackInfo()->trackName(), QStringLiteral("合并 B-A"));
    EXPECT_FALSE(stored->trackInfo()->storeID().isEmpty());
}

TEST_F(TrackDerivationTest, SplittingSharesTheCutPointAndKeepsEveryMark)
{
    const TrackPointDataList marks{markAt(QStringLiteral("near start"), 100), markAt(QStringLiteral("near end"), 800),
                                   // Far east of the line, nearer the second half.
                                   markAt(QStringLiteral("far"), 700, 0.05)};
    KorvaTrackDataPtr whole = track(QStringLiteral("T"), {line(10)}, marks);
    whole->trackInfo()->setTrackTag({QStringLiteral("tag")});
    // The line has indices 0 to 9, from 0 to 900 m, and index 4 lies at 400 m. The first part
    // takes 0 to 4 and the second 4 to 9, so the counts are 5 and 6, one more in sum than the
    // source.
    const auto parts = TrackDerivation::splitAtPointIndex(*whole, 4);
    ASSERT_TRUE(parts);
    EXPECT_EQ(TrackDerivation::pointCount(parts->first->trackSegments()), 5u);
    EXPECT_EQ(TrackDerivation::pointCount(parts->second->trackSegments()), 6u);
    EXPECT_EQ(parts->first->trackInfo()->trackName(), QStringLiteral("T_1"));
    EXPECT_EQ(parts->second->trackInfo()->trackName(), QStringLiteral("T_2"));
    EXPECT_EQ(parts->second->trackInfo()->trackTag(), QStringList{QStringLiteral("tag")});
    QStringList one, two;
    for (const TrackPointDataPtr &mark : parts->first->placeMarks())
        one << mark->name();
    for (const TrackPointDataPtr &mark : parts->second->placeMarks())
        two << mark->name();
    EXPECT_EQ(one, QStringList{QStringLiteral("near start")});
    // No mark is dropped for being too far from the line, and within a part the marks keep the
    // order they had in the source.
    EXPECT_EQ(two, (QStringList{QStringLiteral("near end"), QStringLiteral("far")}));

    // Cutting at either end, index 0 or 9, would leave a part of a single point and is refused; 50
    // lies beyond the track.
    EXPECT_FALSE(TrackDerivation::splitAtPointIndex(*whole, 0));
    EXPECT_FALSE(TrackDerivation::splitAtPointIndex(*whole, 9));
    EXPECT_FALSE(TrackDerivation::splitAtPointIndex(*whole, 50));
}

TEST_F(TrackDerivationTest, SplittingCountsPointsOverAllSegments)
{
    KorvaTrackDataPtr whole = track(QStringLiteral("T"), {line(3), line(4, 1000)});
    // Index 3 is the first point of the second segment: it ends the first part too.
    const auto parts = TrackDerivation::splitAtPointIndex(*whole, 3);
    ASSERT_TRUE(parts);
    // The first segment holds indices 0 to 2 and the second 3 to 6. The first part is the three
    // points of segment one plus the shared point, the second is all four points of segment two.
    EXPECT_EQ(TrackDerivation::pointCount(parts->first->trackSegments()), 4u);
    EXPECT_EQ(TrackDerivation::pointCount(parts->second->trackSegments()), 4u);
    // Index 5 less the three points of the first segment is position 2 in the second, which is
    // segment number 1 counted from zero.
    const auto at = TrackDerivation::segmentAtPointIndex(whole->trackSegments(), 5);
    ASSERT_TRUE(at);
    EXPECT_EQ(at->first, 1);
    EXPECT_EQ(at->second, 2u);
}

TEST_F(TrackDerivationTest, SplittingBySegmentsNamesThePartsByToday)
{
    // The part names depend on the current day, so the clock is held still while they are made.
    platform::Clock::setNow(QDateTime(QDate(2026, 5, 1), QTime(8, 0), Qt::UTC));
    KorvaTrackDataPtr whole = track(QStringLiteral("T"), {line(3), line(2, 2000)}, {markAt(QStringLiteral("m"), 2000)});
    const QList<KorvaTrackDataPtr> parts = TrackDerivation::splitBySegments(*whole);
    // Resumed before the first ASSERT, because a failing ASSERT returns from the test at once and
    // would leave the clock fixed for the tests after it.
    platform::Clock::resume();
    ASSERT_EQ(parts.size(), 2);
    EXPECT_TRUE(parts.at(0)->trackInfo()->trackName().endsWith(QStringLiteral("(1)")));
    EXPECT_TRUE(parts.at(1)->trackInfo()->trackName().endsWith(QStringLiteral("(2)")));
    EXPECT_TRUE(parts.at(0)->placeMarks().isEmpty());
    // The mark lies at 2000 m, where the second segment begins, so it goes to that part and the
    // first part has none.
    EXPECT_EQ(parts.at(1)->placeMarks().size(), 1);
}

TEST_F(TrackDerivationTest, TheSplitIsStoredBesideTheSource)
{
    KorvaTrackDataPtr whole = track(QStringLiteral("T"), {line(10)});
    ASSERT_TRUE(m_manager->saveTrackData(whole));
    const QList<KorvaTrackInfoPtr> saved = SplitTrackViewController::saveSplit(whole, 4);
    ASSERT_EQ(saved.size(), 2);
    EXPECT_EQ(saved.at(0)->trackName(), QStringLiteral("T_1"));
    // A cut that cannot be made gives an empty list, the same answer as a split that could not be
    // stored.
    EXPECT_TRUE(SplitTrackViewController::saveSplit(whole, 0).isEmpty());
}

TEST_F(TrackDerivationTest, ASplitWhoseSecondPartIsRefusedLeavesNoPart)
{
    KorvaTrackDataPtr whole = track(QStringLiteral("T"), {line(10)});
    ASSERT_TRUE(m_manager->saveTrackData(whole));
    const qint64 before = m_manager->recordCountWithPredicate({});
    // The trigger below is created in plain SQL, so the test needs the actual name of the table
    // that holds the track's row.
    const QString table = m_manager->DBDataForTrack(whole->trackInfo(), false)->entityName();
    platform::StorePtr store = m_manager->persistentStoreCoordinator();
    {
        // The first part is stored, the second refused.
        std::lock_guard lock(store->lock());
        // The trigger compares the row count before each insert with `before`. The first part sees
        // a count equal to `before` and passes; the second sees `before` + 1 and is aborted.
        // SQLite's ABORT undoes just the failing statement, so an insert that has already
        // succeeded does not vanish through it.
        ASSERT_TRUE(store->exec(QStringLiteral("CREATE TRIGGER refuseSecond BEFORE INSERT ON \"%1\" WHEN (SELECT count(*) FROM \"%1\") > %2 "
                                               "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                                    .arg(table)
                                    .arg(before)));
    }
    // Runs with the store's lock released; the test holds it only around its own two statements.
    const QList<KorvaTrackInfoPtr> saved = SplitTrackViewController::saveSplit(whole, 4);
    {
        std::lock_guard lock(store->lock());
        ASSERT_TRUE(store->exec(QStringLiteral("DROP TRIGGER refuseSecond")));
    }
    EXPECT_TRUE(saved.isEmpty());
    EXPECT_EQ(m_manager->recordCountWithPredicate({}), before) << "the first part went again";
    EXPECT_TRUE(m_manager->trackDataForTrack(whole->trackInfo())) << "the source stays";
}

TEST_F(TrackDerivationTest, TrackTileCountsAreRememberedPerSourceAndZoom)
{
    KorvaTrackDataPtr data = track(QStringLiteral("T"), {line(20)});
    // A single counter serves all the queries below, because the remembered counts and the number
    // of computations are read from this object.
    OfflineTrackDownload counter(nullptr, data);
    auto source = [](const QString &uuid) {
        auto s = std::make_shared<KRMapSource>(uuid);
        s->setTileUrlTemplate(QStringLiteral("http://127.0.0.1/{z}/{x}/{y}.png"));
        s->setMinZoomScale(1);
        s->setMaxZoomScale(18);
        return s;
    };
    const KRMapSourcePtr a = source(QStringLiteral("source-a")), b = source(QStringLiteral("source-b"));
    const std::optional<qint64> first = counter.numberOfTilesForZoomLevels(nullptr, {12, 13}, a);
    ASSERT_TRUE(first);
    EXPECT_GT(*first, 0);
    // One computation for each zoom level, so levels 12 and 13 make two. Asking again for the same
    // source and levels returns the same total and leaves the number at 2.
    EXPECT_EQ(counter.countComputations(), 2);
    EXPECT_EQ(counter.numberOfTilesForZoomLevels(nullptr, {12, 13}, a), first);
    EXPECT_EQ(counter.countComputations(), 2);
    // Another source is counted on its own.
    counter.numberOfTilesForZoomLevels(nullptr, {12}, b);
    EXPECT_EQ(counter.countComputations(), 3);
    // The key joins the source's id and the zoom level, which keeps equal levels of different
    // sources apart.
    EXPECT_EQ(OfflineTrackDownload::countKey(a, 12), QStringLiteral("source-a:12"));
}

TEST_F(TrackDerivationTest, DerivedTracksKeepTheirPhotosWhenTheSourcesAreDeleted)
{
    // A carries one photo of each kind, a local file at 100 m and a managed one at 800 m. The cut
    // at index 4, which is 400 m, puts one in each part, so both kinds are followed through a
    // merge and a split.
    KorvaTrackDataPtr a = track(QStringLiteral("A"), {line(10)}, {photoMarkAt(QStringLiteral("a"), 100), photoMarkAt(QStringLiteral("up"), 800, 7001)});
    KorvaTrackDataPtr b = track(QStringLiteral("B"), {line(3, 2000)}, {photoMarkAt(QStringLiteral("b"), 2000)});
    ASSERT_TRUE(m_manager->saveTrackData(a));
    ASSERT_TRUE(m_manager->saveTrackData(b));
    // The paths are collected now, while the files exist, because they are still needed after the
    // sources have been removed.
    const QStringList sources = photosOf(a->placeMarks()) + photosOf(b->placeMarks());

    TrackMergeHelper merge(nullptr, a);
    ASSERT_TRUE(merge.mergeOtherTrack(b));
    const QList<KorvaTrackInfoPtr> split = SplitTrackViewController::saveSplit(a, 4);
    ASSERT_EQ(split.size(), 2);
    QList<KorvaTrackDataPtr> derived;
    for (const TrackDirectoryItem &item : m_manager->itemsInTrackDirectory(m_manager->trackTopDirectory(), StoreRange{0, 100})
                                              .value_or(QList<TrackDirectoryItem>())) {
        // Everything in the top directory that is neither A nor B counts as derived. Reading the
        // data back from the store shows which files the saved marks name.
        if (item.track && item.track->storeID() != a->trackInfo()->storeID() && item.track->storeID() != b->trackInfo()->storeID())
            derived.append(m_manager->trackDataForTrack(item.track));
    }
    ASSERT_EQ(derived.size(), 3) << "the merge and the two parts";
    QStringList photos;
    for (const KorvaTrackDataPtr &data : derived)
        photos += photosOf(data->placeMarks());
    // The merge holds all three photos, and the two parts share A's two between them.
    ASSERT_EQ(photos.size(), 3 + 2) << "every mark of the sources, in the merge and in one part each";
    for (const QString &photo : photos) {
        EXPECT_FALSE(photo.isEmpty());
        // A derived mark must name a different file from its source, since removing the source
        // also deletes the source's files.
        EXPECT_FALSE(sources.contains(photo)) << qPrintable(photo) << ": a copy of its own";
    }

    EXPECT_TRUE(m_manager->removeTrack(a->trackInfo(), KorvaTrackInfo::StoreMarkTrack));
    EXPECT_TRUE(m_manager->removeTrack(b->trackInfo(), KorvaTrackInfo::StoreMarkTrack));
    for (const QString &photo : photos)
        EXPECT_TRUE(QFile::exists(photo)) << qPrintable(photo) << ": the derived tracks keep their photos";
    for (const QString &photo : sources)
        EXPECT_FALSE(QFile::exists(photo)) << qPrintable(photo) << ": the sources' own go with them";
}

TEST_F(TrackDerivationTest, ARemovedTrackLeavesAPhotoAnotherTrackNames)
{
    // Two tracks name one file: the same local path, and the same server id.
    KorvaTrackDataPtr first = track(QStringLiteral("1"), {line(3)}, {photoMarkAt(QStringLiteral("p"), 0), photoMarkAt(QStringLiteral("s"), 100, 7002)});
    // Copying a mark copies what it names and not the file itself, so both tracks now point at the
    // same two files.
    KorvaTrackDataPtr second = track(QStringLiteral("2"), {line(3)}, {first->placeMarks().at(0)->copy(), first->placeMarks().at(1)->copy()});
    ASSERT_TRUE(m_manager->saveTrackData(first));
    ASSERT_TRUE(m_manager->saveTrackData(second));
    // Read once while both files exist; the same paths are looked up after each removal.
    const QStringList shared = photosOf(first->placeMarks());
    ASSERT_EQ(shared.size(), 2);
    // Removing a track deletes a photo only when no remaining record names it. The files must
    // therefore survive the first removal and go with the second.
    ASSERT_TRUE(m_manager->removeTrack(first->trackInfo(), KorvaTrackInfo::StoreMarkTrack));
    for (const QString &photo : shared)
        EXPECT_TRUE(QFile::exists(photo)) << qPrintable(photo) << ": the other track still names it";
    ASSERT_TRUE(m_manager->removeTrack(second->trackInfo(), KorvaTrackInfo::StoreMarkTrack));
    for (const QString &photo : shared)
        EXPECT_FALSE(QFile::exists(photo)) << qPrintable(photo) << ": the last record naming it is gone";
}

// A full disk while the marks' files are copied: no derivation is made or stored, and the
// copies made before the failing one are gone again; the source keeps its photos.
TEST_F(TrackDerivationTest, ADerivationWhoseMarkFileCannotBeCopiedMakesNoTrack)
{
    // The first photo fits under the limit below, the second does not.
    TrackPointDataPtr small = photoMarkAt(QStringLiteral("s"), 100);
    TrackPointDataPtr large = markAt(QStringLiteral("large"), 800);
    MarkAttachment file;
    // 4096 bytes exceed the 1024 byte limit set below, while the small photo is a single byte.
    // Copying the small one succeeds and copying this one fails, which leaves something to be
    // cleared up.
    file.storedPath = LocalFileManager::saveLocalGeneratedData(QByteArray(4096, 'j'), 0);
    large->setFileInfo(file.toFileInfo());
    // Two segments of five points make one track that suits every case: it can be merged, cut at
    // index 2 or 8 of its ten points, or split by segments.
    KorvaTrackDataPtr a = track(QStringLiteral("A"), {line(5), line(5, 500)}, {small, large});
    KorvaTrackDataPtr b = track(QStringLiteral("B"), {line(3, 2000)}, {photoMarkAt(QStringLiteral("b"), 2000)});
    ASSERT_TRUE(m_manager->saveTrackData(a));
    ASSERT_TRUE(m_manager->saveTrackData(b));
    const QStringList sources = photosOf(a->placeMarks()) + photosOf(b->placeMarks());
    const QDir photoFolder = QFileInfo(sources.first()).dir();
    // The folder's listing is compared as a whole, so a stray copy shows up whatever its name is.
    const QStringList photosBefore = photoFolder.entryList(QDir::Files);
    const qint64 rowsBefore = m_manager->recordCountWithPredicate({});

    // `derives` returns true when the derivation produced something, which brings the different
    // result types (pointer, bool, optional, list) to a single answer.
    struct Case { const char *why; std::function<bool()> derives; };
    const Case cases[] = {
        {"merged without joining", [&] { return TrackDerivation::mergedDataOnly(*a, *b) != nullptr; }},
        {"merged from the screen", [&] { return TrackMergeHelper(nullptr, b).mergeOtherTrack(a); }},
        {"connected", [&] { return AdmixTrackViewController::connectTracks(b, a, false, false, false) != nullptr; }},
        {"split at a point", [&] { return TrackDerivation::splitAtPointIndex(*a, 2).has_value(); }},
        {"split and stored", [&] { return !SplitTrackViewController::saveSplit(a, 8).isEmpty(); }},
        {"split by segments", [&] { return !TrackDerivation::splitBySegments(*a).isEmpty(); }},
    };
    for (const Case &c : cases) {
        bool made = true;
        {
            // The inner block confines the limit to the derivation, so the checks afterwards run
            // without it.
            testing_support::FileSizeLimit full(1024);
            // Without this check a limit that failed to take hold would look like a fault in the
            // derivation.
            ASSERT_TRUE(full.isActive());
            made = c.derives();
        }
        EXPECT_FALSE(made) << c.why;
        // The stored tracks and the photo folder must both be just as before, so that one case
        // leaves nothing behind that could affect the next.
        EXPECT_EQ(m_manager->recordCountWithPredicate({}), rowsBefore) << c.why;
        EXPECT_EQ(photoFolder.entryList(QDir::Files), photosBefore) << c.why << ": no copy is left behind";
        for (const QString &photo : sources)
            EXPECT_TRUE(QFile::exists(photo)) << c.why;
    }
    // With room again the same merge keeps every photo.
    const KorvaTrackDataPtr merged = TrackDerivation::mergedDataOnly(*a, *b);
    ASSERT_TRUE(merged);
    for (const QString &photo : photosOf(merged->placeMarks()))
        EXPECT_FALSE(photo.isEmpty());
}

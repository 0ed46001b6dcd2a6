/*
 * Tests the overlays and annotations that KRMapViewData shares between maps: track lines, their
 * mark points and interest points. Tracks are first saved through TrackDataManager, which gives
 * them the store id that their lines carry, and then either added directly or picked up by a
 * reload. Converted coordinates are compared with KRLocationConverter, because the shared source
 * is GCJ-02 while the stored data is WGS-84. Expiry runs on the frozen clock, so nothing leaves
 * the map until a test advances it.
 */
#include "Core/Setting/SettingManager.h"
#include "Map/Services/Data/KRMapViewData.h"
#include "Map/Services/Location/KRLocationConverter.h"
#include "Map/Services/Overlays/TrackPolyline.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Points/Services/Model/InterestPointData.h"
#include "Points/Services/Store/KDInterestedPointManager.h"
#include "Core/Files/LocalFileManager.h"
#include "Tracks/Services/Helpers/TrackHelper.h"
#include "Tracks/Services/Model/KorvaTrackData.h"
#include "Tracks/Services/Model/TrackPointData.h"
#include "Tracks/Services/Model/TrackSegment.h"
#include "Tracks/Services/Store/TrackDataManager.h"
#include "support/PendariTest.h"

#include <QRegularExpression>

using namespace platform;

namespace {

// The time is in seconds since 1970; the accuracy of 5 is the same for every point, since no test
// here depends on it.
TrackPointRecord at(double latitude, double longitude, double time)
{
    TrackPointRecord r;
    r.latitude = latitude;
    r.longitude = longitude;
    r.horizontalAccuracy = 5;
    r.time = time;
    return r;
}

TrackSegment segment(const QList<TrackPointRecord> &points)
{
    return TrackSegment(points.constData(), quint64(points.size()));
}

// A fresh store, the shared data on a GCJ-02 source, and a clock that moves only when told.
class CommonMapData : public PendariTest
{
protected:
    void SetUp() override
    {
        PendariTest::SetUp();
        // The directories, with those of user 0, are made before the store is fetched, because
        // saving a track needs a place to write to.
        LocalFileManager::initFileDirectories();
        LocalFileManager::createUserDirectoryForUser(0);
        m_store = TrackDataManager::manager();
        // As start-up installs it: track lines and marks are converted by the map engine.
        TrackHelper::setMapCoordinateConverter([](const QGeoCoordinate &gps, quint64 system) {
            const auto c = KRLocationConverter::mapCoordinateFromGpsCoordinate({gps.latitude(), gps.longitude()},
                                                                               quint32(system));
            return QGeoCoordinate(c.latitude, c.longitude);
        });
        // A fixed start time makes the expiry dates below exact: 3600 seconds from now is 09:00
        // UTC, however long the test takes.
        Clock::setNow(QDateTime(QDate(2026, 5, 1), QTime(8, 0), Qt::UTC));
        auto source = std::make_shared<KRMapSource>();
        source->setCoordinateSystem(KRCoordinateSystemGCJ02);
        KRMapViewData::sharedInstance().setMapSource(source);
    }
    void TearDown() override
    {
        // The store is let go before the base class tears down the environment it was opened in.
        m_store.reset();
        Clock::resume();
        PendariTest::TearDown();
    }

    // A stored track shown on the map: two segments, one mark point and one navigation point.
    KorvaTrackInfoPtr storedTrack(const QString &name, QColor color = QColor(10, 20, 30))
    {
        auto info = KorvaTrackInfo::create();
        info->setTrackName(name);
        info->setStoreMark(KorvaTrackInfo::StoreMarkTrack);
        // Status 1 marks the track as shown on the map. Both the reload and the palette choice go
        // by it, so tests that want a hidden track set it to 0 and save again.
        info->setTrackLoadOnMapStatus(1);
        info->setDrawColor(color);
        auto mark = std::make_shared<TrackPointData>();
        mark->setName(name + QStringLiteral(" mark"));
        mark->setCoordinate(30.01, 120.01);
        auto nav = std::make_shared<TrackPointData>();
        nav->setCoordinate(30.02, 120.02);
        // The flag decides what a removal does: a navigation point stays in the group when its
        // track's lines go.
        nav->setIsNavPoint(true);
        const double t0 = 1'700'000'000;
        // Two segments, of two and three points, give two lines a track; the mark and the
        // navigation point give two annotations. The counts in the tests are multiples of these.
        const KorvaTrackDataPtr data = KorvaTrackData::create(
            {segment({at(30, 120, t0), at(30.001, 120, t0 + 10)}),
             segment({at(30.002, 120, t0 + 20), at(30.003, 120, t0 + 30), at(30.004, 120, t0 + 40)})},
            TrackPointDataList{mark, nav}, info);
        // Saving fills in the store id, which the lines use as their track identifier. Without it
        // no line could be matched to its track.
        EXPECT_TRUE(m_store->saveTrackData(data));
        EXPECT_FALSE(info->storeID().isEmpty());
        return info;
    }

    static KRMapViewData &shared() { return KRMapViewData::sharedInstance(); }

    // The pointers are borrowed: the shared data's overlays own the lines. Fetch the list again
    // after a change that may remove some, or hold a KROverlayPtr.
    static QList<TrackPolyline *> lines()
    {
        QList<TrackPolyline *> out;
        for (const KROverlayPtr &overlay : shared().overlays()) {
            if (auto *line = qobject_cast<TrackPolyline *>(overlay.get()))
                out << line;
        }
        return out;
    }

    // An absent group reads as an empty list, so tests can count without checking first.
    static KRAnnotationList marks() { return shared().annotationsInGroup(KRMapViewData::kTrackMarkPointsGroup).value_or(KRAnnotationList()); }

    std::shared_ptr<TrackDataManager> m_store;
};

} // namespace

TEST_F(CommonMapData, ATrackShowsItsLinesOnceInTheSourcesSystemAndItsMarksEachTime)
{
    const KorvaTrackInfoPtr track = storedTrack(QStringLiteral("ridge"));
    KRMapViewData::addTrackToCommonOverlays(track);

    const QList<TrackPolyline *> shown = lines();
    ASSERT_EQ(shown.size(), 2) << "both segments of one new track, in one call";
    for (const TrackPolyline *line : shown) {
        EXPECT_EQ(line->tag(), KRMapViewData::kCommonTrackLineTag);
        EXPECT_EQ(line->trackIdentifier(), track->storeID());
        EXPECT_EQ(line->lineColor(), QColor(10, 20, 30)) << "the draw colour of a track shown on the map";
    }
    // Lines hold projected map points, so the first one is turned back into degrees. The tolerance
    // of 1e-7 leaves room for that round trip; the marks below need no projection and are held to
    // 1e-9.
    const LocationCoordinate2D first = CoordinateForMapPoint(shown.front()->points().front());
    const LocationCoordinate2D want = KRLocationConverter::wgs84ToGcj02({30, 120});
    EXPECT_NEAR(first.latitude, want.latitude, 1e-7) << "the line is in the shared source's system";
    EXPECT_NEAR(first.longitude, want.longitude, 1e-7);

    ASSERT_EQ(marks().size(), 2);
    const LocationCoordinate2D markWant = KRLocationConverter::wgs84ToGcj02({30.01, 120.01});
    EXPECT_NEAR(marks().front()->coordinate().latitude, markWant.latitude, 1e-9);
    EXPECT_NEAR(marks().front()->coordinate().longitude, markWant.longitude, 1e-9);

    // The same track a second time: lines are matched by track and stay at 2, whereas marks are
    // not and go from 2 to 4.
    KRMapViewData::addTracksToCommonOverlays({track});
    EXPECT_EQ(lines().size(), 2) << "a track already shown gets no second line";
    EXPECT_EQ(marks().size(), 4) << "but its marks are added to group 10 again";

    // A null track and an empty list both leave the lines as they are.
    KRMapViewData::addTrackToCommonOverlays(nullptr);
    KRMapViewData::addTracksToCommonOverlays({});
    EXPECT_EQ(lines().size(), 2);
}

TEST_F(CommonMapData, RemovingATrackTakesItsLinesAndMarksButKeepsNavigationPoints)
{
    const KorvaTrackInfoPtr ridge = storedTrack(QStringLiteral("ridge"));
    const KorvaTrackInfoPtr valley = storedTrack(QStringLiteral("valley"));
    KRMapViewData::addTracksToCommonOverlays({ridge, valley});
    ASSERT_EQ(lines().size(), 4);

    // The caller drops its summaries: the marks hold them only weakly.
    const QString ridgeId = ridge->storeID();
    KRMapViewData::removeTracksFromCommonOverlaysByCreateId({ridgeId});
    for (const TrackPolyline *line : lines())
        EXPECT_NE(line->trackIdentifier(), ridgeId);
    EXPECT_EQ(lines().size(), 2);
    // Three annotations should remain of four: the valley's mark and both navigation points. Only
    // the mark is asked for its track, since the navigation points may belong to either one.
    int navigation = 0;
    for (const AnnotationPtr &annotation : marks()) {
        const TrackPointDataPtr point = static_cast<const KRPointAnnotation &>(*annotation).trackPoint();
        if (point->isNavPoint())
            ++navigation;
        else
            EXPECT_EQ(point->trackInfo()->storeID(), valley->storeID());
    }
    EXPECT_EQ(navigation, 2) << "navigation points stay, the ridge's among them";
}

TEST_F(CommonMapData, AnExpiringTrackLeavesEveryMapWhenItsDateComesUnlessRemovedBefore)
{
    const KorvaTrackInfoPtr chat = storedTrack(QStringLiteral("shared in a chat"));
    const KorvaTrackInfoPtr kept = storedTrack(QStringLiteral("kept"));
    // Only this track gets a date; the other is added without one and must outlive it.
    KRMapViewData::addTracksToCommonOverlays({chat}, Clock::now().addSecs(3600));
    KRMapViewData::addTrackToCommonOverlays(kept);
    ASSERT_EQ(lines().size(), 4);
    ASSERT_TRUE(lines().front()->expireDate());

    // Stops one second short of the hour, where all four lines must still be there. Two more
    // seconds make 3601 and pass the date.
    Clock::advance(3599);
    EXPECT_EQ(lines().size(), 4);
    Clock::advance(2);
    ASSERT_EQ(lines().size(), 2) << "the expired track's lines left";
    EXPECT_EQ(lines().front()->trackIdentifier(), kept->storeID());
    // Four annotations less the expired track's mark: its navigation point stays, as in an
    // ordinary removal.
    EXPECT_EQ(marks().size(), 3) << "and its mark point with them";

    // Removed before its date: the pending expiry is cancelled with it.
    KRMapViewData::addTracksToCommonOverlays({chat}, Clock::now().addSecs(60));
    // The track was added last, so this is one of its lines. Holding it lets the test read its
    // date once the shared data has let it go.
    const KROverlayPtr held = shared().overlays().last(); // kept alive past its removal
    KRMapViewData::removeTracksFromCommonOverlaysByCreateId({chat->storeID()});
    // A cleared date is the visible sign that the line no longer waits to expire.
    EXPECT_FALSE(qobject_cast<TrackPolyline *>(held.get())->expireDate());
}

TEST_F(CommonMapData, ReloadingTracksShowsExactlyThoseMarkedToShow)
{
    const KorvaTrackInfoPtr shown = storedTrack(QStringLiteral("shown"));
    const KorvaTrackInfoPtr hidden = storedTrack(QStringLiteral("hidden"));
    hidden->setTrackLoadOnMapStatus(0);
    // The reload takes its tracks from the store, so the changed status must be saved to count.
    ASSERT_TRUE(m_store->saveTrackRecord(hidden));
    // A direct addition shows the track whatever its status, which gives the reload something to
    // take off. The other track is not on the map yet, so the front overlay belongs to this one.
    KRMapViewData::addTracksToCommonOverlays({hidden}, Clock::now().addSecs(60));
    const KROverlayPtr expiring = shared().overlays().front(); // kept alive past the reload

    KRMapViewData::reloadAllCommonOverlays();
    ASSERT_EQ(lines().size(), 2);
    for (const TrackPolyline *line : lines())
        EXPECT_EQ(line->trackIdentifier(), shown->storeID());
    EXPECT_EQ(marks().size(), 2);
    EXPECT_FALSE(qobject_cast<TrackPolyline *>(expiring.get())->expireDate())
        << "a line taken off by the reload no longer expires";
}

// Showing one more track reloads the common tracks: the lines that come out the same are the
// very lines already shown (their maps keep what they drew); only the new track's come, and a
// track whose colour changed gets new lines.
TEST_F(CommonMapData, ReloadingTracksKeepsTheLinesThatStayTheSame)
{
    const KorvaTrackInfoPtr first = storedTrack(QStringLiteral("first"));
    const KorvaTrackInfoPtr second = storedTrack(QStringLiteral("second"));
    const KorvaTrackInfoPtr third = storedTrack(QStringLiteral("third"));
    // Kept off at first, so that the first reload shows only two tracks and the second has exactly
    // one to bring in.
    third->setTrackLoadOnMapStatus(0);
    ASSERT_TRUE(m_store->saveTrackRecord(third));
    KRMapViewData::reloadAllCommonOverlays();
    const KROverlayList before = shared().overlays();
    ASSERT_EQ(before.size(), 4);

    int removals = 0;
    QList<KROverlayPtr> added;
    // Ties the observation to this scope. Declared after the counters that the callback captures
    // by reference, it is destroyed before them.
    QObject owner;
    NotificationCenter::defaultCenter().observe<MapViewOverlaysChangedNote>(
        &owner, &shared(), [&](const MapViewOverlaysChangedNote &note) {
            const DataChangedInfoPtr info = note.info;
            // A note without details tells neither what was added nor what was removed, so it is
            // not counted.
            if (!info)
                return;
            for (const std::shared_ptr<QObject> &object : info->changedObjects()) {
                // An action other than Removed is counted as an addition.
                if (info->action() == DataChangedInfo::Removed)
                    ++removals;
                else
                    added.append(std::dynamic_pointer_cast<Overlay>(object));
            }
        });
    third->setTrackLoadOnMapStatus(1);
    ASSERT_TRUE(m_store->saveTrackRecord(third));
    KRMapViewData::reloadAllCommonOverlays();
    // Equal counts would not be enough: a reload that dropped and rebuilt the four old lines would
    // end with six as well, but would report four removals here.
    EXPECT_EQ(removals, 0);
    ASSERT_EQ(added.size(), 2) << "the new track's two segments";
    for (const KROverlayPtr &line : added)
        EXPECT_EQ(qobject_cast<TrackPolyline *>(line.get())->trackIdentifier(), third->storeID());
    for (const KROverlayPtr &line : before)
        EXPECT_TRUE(shared().overlays().contains(line)) << "a line that stays is the same line";
    // Three tracks with two annotations each. The reload replaces the group; if it added to the
    // four already there, the count would be 10.
    EXPECT_EQ(marks().size(), 6) << "a mark and a navigation point a track";

    // Starts counting afresh, so that the numbers below belong to the colour change alone.
    removals = 0;
    added.clear();
    second->setDrawColor(QColor(200, 0, 0));
    ASSERT_TRUE(m_store->saveTrackRecord(second));
    KRMapViewData::reloadAllCommonOverlays();
    EXPECT_EQ(removals, 2) << "the recoloured track's old lines";
    ASSERT_EQ(added.size(), 2);
    EXPECT_EQ(qobject_cast<TrackPolyline *>(added.front().get())->lineColor(), QColor(200, 0, 0));
    EXPECT_TRUE(shared().overlays().contains(before.front())) << "the first track's lines stay";
}

TEST_F(CommonMapData, InterestPointsAreHeldAsConvertedCopiesOnceEach)
{
    // Expects the shared data to keep its own converted copy, so the caller's point stays in
    // WGS-84, and to recognise a point by its id.
    auto point = InterestPointData::create();
    point->setInterestPointID(41);
    point->setCoordinate(30.5, 120.5);
    int notes = 0;
    // Listens only to notes sent by the shared data, so the count shows whether adding a known id
    // is silent.
    NotificationCenter::defaultCenter().addObserver(kMapViewAnnotationsChangedNote, &shared(),
                                                    [&notes](const Notification &) { ++notes; });

    KRMapViewData::addInterestPointToCommonAnnotations(point);
    ASSERT_EQ(shared().annotations().size(), 1);
    const auto *held = qobject_cast<const KRPointAnnotation *>(shared().annotations().front().get());
    ASSERT_TRUE(held);
    EXPECT_NE(held->point(), point) << "a copy";
    const LocationCoordinate2D want = KRLocationConverter::wgs84ToGcj02({30.5, 120.5});
    EXPECT_DOUBLE_EQ(held->coordinate().latitude, want.latitude);
    EXPECT_EQ(point->latitude(), 30.5) << "the caller's point is not changed";

    KRMapViewData::addInterestPointsToCommonAnnotations({point});
    EXPECT_EQ(notes, 1) << "the same id again posts nothing";

    auto other = InterestPointData::create();
    other->setInterestPointID(42);
    KRMapViewData::addInterestPointsToCommonAnnotations({other});
    KRMapViewData::removeInterestPointFromCommonAnnotationsById(41);
    // Removal by id takes 41 alone; point 42, added just before, is the one left.
    ASSERT_EQ(shared().annotations().size(), 1);
    EXPECT_EQ(static_cast<const KRPointAnnotation &>(*shared().annotations().front()).interestPoint()->interestPointID(), 42);
}

TEST_F(CommonMapData, AnExpiringInterestPointLeavesTheCommonAnnotations)
{
    auto point = InterestPointData::create();
    point->setInterestPointID(77);
    KRMapViewData::addInterestPointToCommonAnnotations(point);
    // The date has to go on the copy held by the shared data. The caller's point is a separate
    // object, and a date set on it now would not reach the map.
    const InterestPointDataPtr held = static_cast<const KRPointAnnotation &>(*shared().annotations().front()).interestPoint();
    held->setExpireDate(Clock::now().addSecs(30));

    // One second past the date of 30 seconds; advancing the clock is enough to bring about the
    // removal.
    Clock::advance(31);
    EXPECT_TRUE(shared().annotations().isEmpty());
}

TEST_F(CommonMapData, ReloadingInterestPointsFollowsTheSetting)
{
    auto common = InterestPointData::create();
    common->setInterestPointID(5);
    common->setShowType(1);
    EXPECT_TRUE(KDInterestedPointManager::manager()->addInterestPoint(common));
    // Read back after the save, because the id 5 set above need not be the one the point ends up
    // with.
    const qint64 commonId = common->interestPointID(); // the store numbers the point
    auto stale = InterestPointData::create();
    // An id that differs from the stored point's, for a point that is never saved. A reload must
    // drop it, whichever way the setting stands.
    stale->setInterestPointID(commonId + 100);
    KRMapViewData::addInterestPointToCommonAnnotations(stale);

    SettingManager::defaultManager().setShouldDisplayCommonInterestPoints(false);
    KRMapViewData::reloadAllCommonAnnotations();
    // With the setting off, neither the unsaved point nor the stored one is shown.
    EXPECT_TRUE(shared().annotations().isEmpty());

    SettingManager::defaultManager().setShouldDisplayCommonInterestPoints(true);
    KRMapViewData::reloadAllCommonAnnotations();
    ASSERT_EQ(shared().annotations().size(), 1);
    EXPECT_EQ(static_cast<const KRPointAnnotation &>(*shared().annotations().front()).interestPoint()->interestPointID(),
              commonId);
}

TEST_F(CommonMapData, ANewTrackGetsThePaletteColourForTheNumberShownThenARandomOpaqueOne)
{
    // Three spellings of a colour: eight digits without a prefix, eight with one, and plain six.
    // The high byte of the first two is not used as an alpha.
    SettingManager::defaultManager().setLoadTrackLineColorHexs(
        {QStringLiteral("00FF0000"), QStringLiteral("0x80112233"), QStringLiteral("ABCDEF")});
    // The number of tracks shown is the index into the palette: 0 gives FF0000, 1 gives 112233, 2
    // gives ABCDEF, and 3 runs past the end.
    EXPECT_EQ(KRMapViewData::getAvailableTrackColorString(), QStringLiteral("0xffff0000"))
        << "none shown: the first entry, normalised to an opaque 0xffRRGGBB";
    // Saving with status 1 is enough to move on to the next entry; no line is added to the
    // overlays here.
    storedTrack(QStringLiteral("one"));
    EXPECT_EQ(KRMapViewData::getAvailableTrackColorString(), QStringLiteral("0xff112233")) << "its high byte ignored";
    storedTrack(QStringLiteral("two"));
    EXPECT_EQ(KRMapViewData::getAvailableTrackColor(), QColor(0xAB, 0xCD, 0xEF));

    storedTrack(QStringLiteral("three"));
    const QString random = KRMapViewData::getAvailableTrackColorString();
    // The colour is random, so only its form can be checked: an opaque alpha and six lower-case
    // hex digits.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^0xff[0-9a-f]{6}$")).match(random).hasMatch()) << random.toStdString();
    // A further call may draw a different random colour, so it is not compared with the string
    // above; only the alpha is fixed.
    EXPECT_EQ(KRMapViewData::getAvailableTrackColor().alpha(), 255);
}

/*
 * Checks the geometry and mark helpers for tracks with small hand-made inputs whose results can be
 * worked out on paper. Segments are built from degrees with at() or from metres with point(),
 * passed to the static TrackHelper calls, and the returned lines, distances, indexes or copies are
 * compared. Many helpers also write to an optional out-parameter, so the tests prefill it to show
 * whether it was set or left alone. Several checks deliberately use empty or one-point input,
 * because the helpers report "nothing found" in different ways.
 */
#include "support/PendariTest.h"

#include "Tracks/Services/Model/TrackFixtures.h"
#include "Tracks/Services/Helpers/TrackHelper.h"

#include "Core/Files/KorvaFileInfo.h"
#include "Core/Files/LocalFileManager.h"

#include <QFile>

#include <limits>

using fixtures::point;
using fixtures::segment;

namespace {

// Takes plain degrees, for tests that compare regions or angles; point() from the fixtures takes
// metres along a line instead.
TrackPointRecord at(double lat, double lon, double altitude = 0)
{
    TrackPointRecord r;
    r.latitude = lat;
    r.longitude = lon;
    r.altitude = altitude;
    return r;
}

// Makes a point of the base type, which some helpers treat differently from a TrackPointData.
BasicPointDataPtr basic(double lat, double lon, qint64 number = 0)
{
    auto p = std::make_shared<BasicPointData>();
    p->setCoordinate(lat, lon);
    p->setPointNum(number);
    return p;
}

} // namespace

class TrackHelperTest : public PendariTest
{
};

TEST_F(TrackHelperTest, SegmentLineHasOneVertexPerRecordAndItsOwnRegion)
{
    TrackMapRegion region{1, 2, 3, 4};
    // One point makes no line, so the result is null and the region keeps its centre of 1.
    EXPECT_FALSE(TrackHelper::trackPolylineFromSegment(segment({at(30, 120)}), 0, &region));
    EXPECT_EQ(region.centerLatitude, 1) << "a one-point segment leaves the holder alone";

    // The region is the plain extent of the points: 30 to 30.2 gives a delta of 0.2 and a centre
    // of 30.1, and 120 to 120.4 gives 0.4.
    const TrackPolylinePtr line = TrackHelper::trackPolylineFromSegment(segment({at(30, 120), at(30.2, 120.4)}), 0, &region);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->mapPoints.size(), 2);
    EXPECT_FALSE(line->values);
    EXPECT_NEAR(region.latitudeDelta, 0.2, 1e-12);
    EXPECT_NEAR(region.longitudeDelta, 0.4, 1e-12);
    EXPECT_NEAR(region.centerLatitude, 30.1, 1e-12);

    const TrackSegment climb = segment({at(30, 120, 10.0), at(30.1, 120, 20.5), at(30.2, 120, 30.25)});
    // Asking for a value kind adds one float per point. The altitudes are exactly representable as
    // floats, so they can be compared for equality.
    const TrackPolylinePtr valued =
        TrackHelper::getTrackPolylineForSegment(climb.pointsSegment(), TrackHelper::ValueAltitude, 0, nullptr);
    ASSERT_TRUE(valued && valued->values);
    EXPECT_EQ(*valued->values, (QList<float>{10.0f, 20.5f, 30.25f}));
}

TEST_F(TrackHelperTest, LinesOfATrackReportTheUnionSoFar)
{
    KorvaTrackInfoPtr info = KorvaTrackInfo::create();
    info->setStoreID("row-9");
    info->setDrawColor(QColor(1, 2, 3));
    // Status 1 gives the lines the info's own colour; status 2, set further down, leaves the
    // colour unset.
    info->setTrackLoadOnMapStatus(1);
    const TrackSegmentList segments{segment({at(30, 120), at(30.1, 120.1)}), segment({at(30.2, 120.2), at(30.3, 120.3)}),
                                    segment({at(30.4, 120.4), at(30.6, 120.6)})};
    KorvaTrackDataPtr track = KorvaTrackData::create(segments, std::nullopt, info);

    QList<std::pair<bool, TrackMapRegion>> calls;
    TrackMapRegion holder;
    // The callback runs once per line with the region of the lines made so far, enlarged by half.
    // Latitudes from 30 to 30.1 give 0.15, up to 30.3 give 0.45, and the whole track up to 30.6
    // gives 0.9, which is also what the holder ends with.
    const QList<TrackPolylinePtr> lines = TrackHelper::getTrackPolylinesFromTrack(
        track, 0, &holder, [&](const TrackPolylinePtr &, bool last, const TrackMapRegion &r) { calls.append({last, r}); });
    ASSERT_EQ(lines.size(), 3);
    ASSERT_EQ(calls.size(), 3);
    EXPECT_FALSE(calls[0].first);
    EXPECT_TRUE(calls[2].first);
    EXPECT_NEAR(calls[0].second.latitudeDelta, 0.1 * 1.5, 1e-9);
    EXPECT_NEAR(calls[1].second.latitudeDelta, 0.3 * 1.5, 1e-9);
    EXPECT_NEAR(holder.latitudeDelta, 0.6 * 1.5, 1e-9);
    EXPECT_NEAR(holder.centerLatitude, 30.3, 1e-9);
    EXPECT_NEAR(lines[2]->region.latitudeDelta, 0.2, 1e-9) << "a line's own region has no margin";
    EXPECT_EQ(lines[0]->trackIdentifier, "row-9");
    EXPECT_EQ(lines[0]->lineColor, QColor(1, 2, 3));

    info->setTrackLoadOnMapStatus(2);
    EXPECT_FALSE(TrackHelper::getTrackPolylinesFromTrack(track, 0, nullptr).first()->lineColor);

    // A last segment with one point: no call says "last".
    KorvaTrackDataPtr shortEnd = KorvaTrackData::create({segments[0], segment({at(31, 121)})}, std::nullopt, nullptr);
    // "Last" is decided by the segment's place in the track, not by the lines actually made. The
    // one line here comes from the first of two segments, so its call says false, and a caller
    // cannot rely on the flag to know that the work is done.
    bool sawLast = false;
    EXPECT_EQ(TrackHelper::getTrackPolylinesFromTrack(shortEnd, 0, nullptr,
                                                      [&](const TrackPolylinePtr &, bool last, const TrackMapRegion &) {
                                                          sawLast = sawLast || last;
                                                      }).size(),
              1);
    EXPECT_FALSE(sawLast);
    // With no segments there is nothing to unite, and the caller's region stays as it was.
    TrackMapRegion untouched{7, 7, 7, 7};
    EXPECT_TRUE(TrackHelper::trackPolylineFromSegments({}, 0, &untouched).isEmpty());
    EXPECT_EQ(untouched.centerLatitude, 7);
}

TEST_F(TrackHelperTest, CoordinateEqualityAndNearness)
{
    // Two coordinates are equal up to about 0.00001 degrees: 0.000009 apart still passes and
    // 0.000011 does not.
    EXPECT_TRUE(TrackHelper::isCoordinate(QGeoCoordinate(30, 120), QGeoCoordinate(30.000009, 120)));
    EXPECT_FALSE(TrackHelper::isCoordinate(QGeoCoordinate(30, 120), QGeoCoordinate(30.000011, 120)));

    // Nearness needs two things: both places in the same 0.01-degree cell and a distance below a
    // limit between 40 and 60 metres. In the first case 30.0099 and 30.0101 fall into different
    // cells, so even 22 metres are too far.
    struct Case { double lat1, lon1, lat2, lon2; bool near; const char *why; };
    const double m = fixtures::degreesForMetres(1);
    const Case cases[] = {
        {30.0099, 120.005, 30.0101, 120.005, false, "22 m apart across a 0.01-degree line"},
        {30.001, 120.005, 30.001 + 40 * m, 120.005, true, "40 m in one cell"},
        {30.001, 120.005, 30.001 + 60 * m, 120.005, false, "60 m in one cell"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TrackHelper::judgeTheDistanceBetweenALocation(QGeoCoordinate(c.lat1, c.lon1), QGeoCoordinate(c.lat2, c.lon2)),
                  c.near)
            << c.why;
}

TEST_F(TrackHelperTest, NearestPointsAndDistances)
{
    double distance = 0;
    const TrackSegment s = segment({at(30, 120), at(30.01, 120), at(30.01, 120)});
    // Records 1 and 2 share a place, 0.01 degrees from the target, and only a smaller distance
    // replaces the best so far, so index 1 wins. On a sphere of radius 6378137 metres that
    // distance is about 1113 metres.
    EXPECT_EQ(TrackHelper::findClosestTrackPointFromTrackSegment(s, QGeoCoordinate(30.02, 120), &distance), 1u)
        << "the first of equal distances";
    EXPECT_NEAR(distance, 0.01 * M_PI / 180 * 6378137, 1e-6);
    // Index 0 is also a valid answer, so only the distance left at its maximum tells the caller
    // that the segment was empty.
    EXPECT_EQ(TrackHelper::findClosestTrackPointFromTrackSegment(TrackSegment(), QGeoCoordinate(30, 120), &distance), 0u);
    EXPECT_EQ(distance, std::numeric_limits<double>::max());

    quint64 found = 99;
    const TrackSegment line = segment({point(0), point(100), point(200), point(300)});
    const QGeoCoordinate nearThird(point(210).latitude, point(210).longitude);
    // The place at 210 metres is nearest to the record at 200. The result adds the legs up to that
    // record, 100 + 100, and leaves out the remaining 10 metres.
    EXPECT_NEAR(TrackHelper::calculateDistanceFromStartForPoint(nearThird, line, &found), 200, 0.5);
    EXPECT_EQ(found, 2u);
    // The index pointer may be null, and an empty segment has length 0.
    EXPECT_EQ(TrackHelper::calculateDistanceFromStartForPoint(nearThird, TrackSegment(), nullptr), 0);

    double best = 0;
    EXPECT_FALSE(TrackHelper::findNearMyLocationPointInTrackPoints({}, QGeoCoordinate(30, 120), &best));
    // The empty result uses another start value here than the segment search above, so the two
    // cannot be tested against one constant.
    EXPECT_EQ(best, 99999999999999.0);
    const QList<BasicPointDataPtr> points{basic(30, 120), basic(30.5, 120), basic(31, 120)};
    // 30.6 is 0.1 degrees from the second point and 0.4 from the third; the object from the list
    // itself is returned.
    EXPECT_EQ(TrackHelper::findNearMyLocationPointInTrackPoints(points, QGeoCoordinate(30.6, 120)), points[1]);
}

TEST_F(TrackHelperTest, HeightToAStretchAndToAPolyline)
{
    // The stretch b to c runs along the equator for 0.01 degrees. One test point lies 0.001
    // degrees north of its middle, about 111 metres, and the other at the same height but past the
    // end at c.
    const QPointF b = TrackHelper::mapPointForCoordinate(0, 0);
    const QPointF c = TrackHelper::mapPointForCoordinate(0, 0.01);
    const QPointF above = TrackHelper::mapPointForCoordinate(0.001, 0.005);
    const QPointF beyond = TrackHelper::mapPointForCoordinate(0.001, 0.02);
    const double oneMilli = 0.001 * M_PI / 180 * 6378137;
    EXPECT_NEAR(TrackHelper::triangleHeightOfPointA(above, b, c), oneMilli, 1.0);
    EXPECT_NEAR(TrackHelper::triangleHeightOfPointA(beyond, b, c), TrackHelper::metersBetweenMapPoints(beyond, c), 1e-6)
        << "foot outside the stretch: the nearer end";
    // A stretch without length has no direction to drop a perpendicular on, so the distance to its
    // single place is used.
    EXPECT_NEAR(TrackHelper::triangleHeightOfPointA(above, b, b), TrackHelper::metersBetweenMapPoints(above, b), 1e-6)
        << "B and C at one place";

    const TrackSegment line = segment({at(0, 0), at(0, 0.01), at(0.01, 0.01)});
    // The smallest height over the stretches counts: about 111 metres to the first, against some
    // 557 metres to the second.
    EXPECT_NEAR(TrackHelper::theShortestDistanceBetweenMyLocation(QGeoCoordinate(0.001, 0.005), line.pointsSegment()),
                oneMilli, 1.0);
    const TrackSegment none;
    EXPECT_EQ(TrackHelper::theShortestDistanceBetweenMyLocation(QGeoCoordinate(0, 0), none.pointsSegment()),
              std::numeric_limits<double>::max());
    const QList<BasicPointDataPtr> points{basic(0, 0), basic(0, 0.01)};
    // The tolerance is in metres: five more than the true distance accepts the place and five less
    // rejects it.
    EXPECT_TRUE(TrackHelper::isCoordinate(QGeoCoordinate(0.001, 0.005), points, oneMilli + 5));
    EXPECT_FALSE(TrackHelper::isCoordinate(QGeoCoordinate(0.001, 0.005), points, oneMilli - 5));
    EXPECT_FALSE(TrackHelper::isCoordinate(QGeoCoordinate(0, 0), QList<BasicPointDataPtr>{}, 100));
}

TEST_F(TrackHelperTest, WalkAlongNumberedPoints)
{
    // Four points on the equator, numbered 1 to 4 and evenly spaced, so every expected distance is
    // a whole number of legs.
    const QList<BasicPointDataPtr> points{basic(0, 0, 1), basic(0, 0.01, 2), basic(0, 0.02, 3), basic(0, 0.03, 4)};
    const double leg = TrackHelper::metersBetweenMapPoints(TrackHelper::mapPointForCoordinate(0, 0),
                                                           TrackHelper::mapPointForCoordinate(0, 0.01));
    // With false the walk goes forward to the end: from number 2 over 3 to 4, two legs.
    EXPECT_NEAR(TrackHelper::computerTheDistanceBetweenMyLocationAndTarget(points, 2, false), 2 * leg, 1e-6);
    // With true it goes back towards the start: from number 3 over 2 to 1, again two legs.
    EXPECT_NEAR(TrackHelper::computerTheDistanceBetweenMyLocationAndTarget(points, 3, true), 2 * leg, 1e-6);
    EXPECT_EQ(TrackHelper::computerTheDistanceBetweenMyLocationAndTarget(points, 2, true), 0);
    // The place lies on number 2, so this finds the start by position and then gives the same
    // forward walk as above.
    EXPECT_NEAR(TrackHelper::findNearMyLocationPointInTrackPoints(points, QGeoCoordinate(0, 0.01), false), 2 * leg, 1e-6);
}

TEST_F(TrackHelperTest, MarksOnSegmentsRecordTheirPositionWithinTheSegment)
{
    auto mark = [](double lat, double lon) {
        auto m = std::make_shared<TrackPointData>();
        m->setCoordinate(lat, lon);
        return m;
    };
    const TrackSegmentList segments{segment({at(10, 10), at(10, 11)}),
                                    segment({at(20, 20), at(20, 21), at(20, 22), at(20, 23), at(20, 24)})};
    // The marks are listed out of segment order on purpose: the result keeps the order in which
    // they were passed in.
    const TrackPointDataPtr onFifth = mark(20, 24), offTrack = mark(50, 50), nearFirst = mark(10.000001, 10);
    QSet<quint64> indexes;
    const TrackPointDataList found = TrackHelper::findMarkPointsOnSegments(segments, {onFifth, offTrack, nearFirst}, true, &indexes);
    EXPECT_EQ(found, (TrackPointDataList{onFifth, nearFirst}));
    // Positions count from the start of the mark's own segment: the fifth record of the second
    // segment gives 4, not 6. As this is a set, equal positions in different segments would appear
    // once.
    EXPECT_EQ(indexes, (QSet<quint64>{4, 0}));
}

TEST_F(TrackHelperTest, ClearingTimesChangesOnlyTheGivenSegments)
{
    const TrackSegment stored = segment({point(0, 5, fixtures::kT0), point(100, 6, fixtures::kT0 + 1)});
    // Both entries are copies of the stored segment; clearing must change the points of the list
    // without reaching those of the copied one.
    TrackSegmentList segments{stored, stored};
    TrackHelper::clearTimeInfoForTrackSegments(segments);
    for (const TrackSegment &s : segments) {
        EXPECT_EQ(s.pointAtIndex(0).time, 0);
        EXPECT_EQ(s.pointAtIndex(1).time, 0);
        EXPECT_EQ(s.pointAtIndex(1).altitude, 6);
    }
    EXPECT_EQ(stored.pointAtIndex(0).time, fixtures::kT0) << "another holder keeps its times";
}

TEST_F(TrackHelperTest, StartEndAnnotationsAndConvertedMarks)
{
    // A shift of one degree makes a converted coordinate easy to tell from an untouched one.
    TrackHelper::setMapCoordinateConverter([](const QGeoCoordinate &c, quint64) {
        return QGeoCoordinate(c.latitude() + 1, c.longitude() + 1);
    });
    KorvaTrackDataPtr track = KorvaTrackData::create({segment({at(30, 120), at(31, 121)})}, std::nullopt, nullptr);
    // The end annotations get only the info, not the points, so the statistics must first put the
    // start and end coordinates there.
    track->updateTrackInfoWithDataStatistics();
    TrackPointDataPtr start, end;
    TrackHelper::endAnnotationForTrack(track->trackInfo(), 1, &start, &end);
    ASSERT_TRUE(start && end);
    EXPECT_EQ(start->pointType(), 1u);
    EXPECT_EQ(end->pointType(), 2u);
    // The track starts at 30, and the converter adds one degree.
    EXPECT_DOUBLE_EQ(start->latitude(), 31);

    auto mark = std::make_shared<TrackPointData>();
    mark->setCoordinate(10, 20);
    const BasicPointDataPtr other = basic(5, 5);
    // A TrackPointData comes back as a converted copy, 10 becoming 11, while a plain base point is
    // passed through as the same object.
    const QList<BasicPointDataPtr> converted = TrackHelper::convertGpsAnnotations({mark, other}, 2);
    EXPECT_DOUBLE_EQ(converted[0]->latitude(), 11);
    EXPECT_DOUBLE_EQ(mark->latitude(), 10) << "the input is not changed";
    EXPECT_EQ(converted[1], other);
    // Kind 0 leaves the coordinate as it is, although a converter is installed.
    EXPECT_DOUBLE_EQ(TrackHelper::mapCoordinateFromGpsCoordinate(QGeoCoordinate(1, 1), 0).latitude(), 1);
}

namespace {
// Fills every field the copy has to carry over, and sets the number to 99 so that a copy which
// kept its source's number would be noticed.
TrackPointDataPtr mark(const QString &name, double lat, const std::optional<QVariantMap> &file)
{
    auto m = std::make_shared<TrackPointData>();
    m->setName(name);
    m->setCoordinate(lat, 120.5);
    m->setAltitude(812.5);
    m->setCreateTime(QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC));
    m->setPointType(1);
    m->setPointNum(99);
    m->setFileInfo(file);
    return m;
}
} // namespace

TEST_F(TrackHelperTest, CopiedMarksAreNumberedAfterTheOffsetAndOwnTheirFiles)
{
    LocalFileManager::initFileDirectories();
    const QString photo = LocalFileManager::saveLocalGeneratedData("jpeg bytes", LocalFileManager::Picture);
    ASSERT_FALSE(photo.isEmpty());
    // The three attachments cover the cases the copy must tell apart: a readable local file, a
    // file known only by its server id, and a path at which nothing exists.
    const QVariantMap local = KorvaFileInfo::initWithFileAtPath(photo, LocalFileManager::Picture)->encode();
    const QVariantMap remote = KorvaFileInfo::initWithFileId(4711, LocalFileManager::Voice)->encode();
    const QVariantMap missing = KorvaFileInfo::initWithFileAtPath(photo + ".gone", LocalFileManager::Video)->encode();
    const TrackPointDataList marks{mark("plain", 30.1, std::nullopt), mark("voice", 30.2, remote),
                                   mark("photo", 30.3, local), mark("lost", 30.4, missing)};

    // The first copy gets the offset itself, so an offset of 10 numbers the four marks 10 to 13.
    const std::optional<TrackPointDataList> made = TrackHelper::copyPlaceMarksWithPointDatas(marks, 10);
    ASSERT_TRUE(made);
    const TrackPointDataList copies = *made;
    ASSERT_EQ(copies.size(), 4);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // The copies must be new objects, or renumbering them would also change the source marks.
        EXPECT_NE(copies[i], marks[i]);
        EXPECT_EQ(copies[i]->pointType(), TrackPointData::kMarkPointType);
        EXPECT_EQ(copies[i]->pointNum(), 10 + i);
        EXPECT_EQ(copies[i]->name(), marks[i]->name());
        EXPECT_EQ(copies[i]->coordinate(), marks[i]->coordinate());
        EXPECT_EQ(copies[i]->altitude(), 812.5);
        EXPECT_EQ(copies[i]->createTime(), marks[i]->createTime());
    }
    EXPECT_FALSE(copies[0]->fileInfo()) << "no attachment stays none";

    const KorvaFileInfoPtr voice = KorvaFileInfo::fromArchive(*copies[1]->fileInfo());
    EXPECT_EQ(voice->fileID(), 4711);
    EXPECT_EQ(voice->fileType(), LocalFileManager::Voice);
    EXPECT_TRUE(voice->storedPath().isEmpty()) << "a server file is referred to by its id";

    const KorvaFileInfoPtr copied = KorvaFileInfo::fromArchive(*copies[2]->fileInfo());
    EXPECT_EQ(copied->fileType(), LocalFileManager::Picture);
    EXPECT_NE(copied->filePath(), photo) << "the copy has a file of its own";
    QFile copyFile(copied->filePath());
    ASSERT_TRUE(copyFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(copyFile.readAll(), "jpeg bytes");

    // One unreadable file does not fail the whole copy: the mark is still made and remembers which
    // type of file it had.
    const KorvaFileInfoPtr lost = KorvaFileInfo::fromArchive(*copies[3]->fileInfo());
    EXPECT_EQ(lost->fileType(), LocalFileManager::Video);
    EXPECT_TRUE(lost->storedPath().isEmpty()) << "an unreadable file leaves the type without a path";

    // The sources are untouched; a mark listed twice is numbered by its first place.
    EXPECT_EQ(marks[2]->pointNum(), 99);
    EXPECT_EQ(KorvaFileInfo::fromArchive(*marks[2]->fileInfo())->filePath(), photo);
    // Each number is the offset plus the first index of that mark in the list. The third entry is
    // the same object as the first, so it gets -1 + 0 = -1 rather than 1.
    const std::optional<TrackPointDataList> twice = TrackHelper::copyPlaceMarksWithPointDatas({marks[1], marks[0], marks[1]}, -1);
    ASSERT_TRUE(twice);
    EXPECT_EQ(twice->at(2)->pointNum(), -1);
}

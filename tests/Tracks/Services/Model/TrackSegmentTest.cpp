/*
 * Checks a track segment as a buffer of 48-byte point records: how it is read, cut, sorted,
 * smoothed, compared and archived. Segments come from hand-written bytes or from fixture points,
 * given as metres, altitude, time and speed, and the results are read back through the segment
 * itself. Altitude often serves as a label that shows which point ended up where. Sorting and
 * smoothing change a segment in place, so copies and lists taken earlier are checked for staying
 * as they were.
 */
#include "support/PendariTest.h"

#include "Platform/Foundation/KeyedArchiver.h"
#include "Tracks/Services/Model/TrackFixtures.h"
#include "Tracks/Services/Model/KorvaTrackData.h"
#include "Tracks/Services/Model/TrackSegment.h"

#include <cmath>

using fixtures::point;
using fixtures::segment;

namespace {

// latitude 1.5, longitude -2, altitude 100.25, speed 3, accuracy 5, time 1 700 000 000.5,
// written out by hand as little-endian IEEE doubles.
const unsigned char kRecordBytes[48] = {
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xf8, 0x3f, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xc0,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x59, 0x40, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x08, 0x40,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x14, 0x40, 0x00, 0x00, 0x20, 0x40, 0xfc, 0x54, 0xd9, 0x41,
};

QByteArray recordFixture()
{
    // The length is given explicitly because the first byte is already zero; a constructor that
    // stops at a terminator would yield an empty array.
    return QByteArray(reinterpret_cast<const char *>(kRecordBytes), 48);
}

QList<double> altitudes(const TrackSegment &s)
{
    QList<double> out;
    for (quint64 i = 0; i < s.pointCount(); ++i)
        out.append(s.pointAtIndex(i).altitude);
    return out;
}

} // namespace

TEST(TrackPointRecordTest, ReadsAndWritesTheHandMadeByteLayout)
{
    const TrackPointRecord r = TrackPointRecord::fromBytes(recordFixture().constData());
    EXPECT_EQ(r.latitude, 1.5);
    EXPECT_EQ(r.longitude, -2.0);
    EXPECT_EQ(r.altitude, 100.25);
    EXPECT_EQ(r.speed, 3.0);
    EXPECT_EQ(r.horizontalAccuracy, 5.0);
    EXPECT_EQ(r.time, 1700000000.5);

    char out[48];
    r.toBytes(out);
    EXPECT_EQ(QByteArray(out, 48), recordFixture());

    // A segment reads the same record in place from its buffer.
    const TrackSegment s(recordFixture() + recordFixture());
    EXPECT_EQ(s.pointCount(), 2u);
    // Index 1 starts at byte 48, so a wrong stride between records shows up here, which index 0
    // could not reveal.
    EXPECT_EQ(s.pointsSegment()[1].time, 1700000000.5);
    EXPECT_EQ(s.pointsSegment()[1].altitude, 100.25);
}

TEST(TrackSegmentTest, CountsWholeRecordsAndAnswersZeroOutOfRange)
{
    EXPECT_EQ(TrackSegment(QByteArray(96, '\1')).pointCount(), 2u);
    EXPECT_EQ(TrackSegment(QByteArray(100, '\1')).pointCount(), 2u) << "a partial record is ignored";

    const TrackSegment s = segment({point(0), point(100), point(200)});
    // With three points the last valid index is 2. Past it a caller gets an all-zero record or an
    // empty optional, not an error.
    EXPECT_TRUE(s.pointAtIndex(5).isZero());
    EXPECT_FALSE(s.positionAtIndex(5).has_value());
    EXPECT_EQ(TrackSegment::decode({}).pointCount(), 0u) << "an archive without points gives an empty segment";
}

TEST(TrackSegmentTest, PositionIsAbsentOnlyNearTheNullIsland)
{
    struct Case { double lat, lon; bool present; const char *why; };
    const Case cases[] = {
        {0.005, -0.009, false, "both within 0.01 degrees of zero"},
        {0.005, 0.02, true, "longitude far enough"},
        {30.0, 120.0, true, "an ordinary place"},
    };
    for (const Case &c : cases) {
        TrackPointRecord r;
        r.latitude = c.lat;
        r.longitude = c.lon;
        r.time = fixtures::kT0;
        r.speed = 2.5;
        // Both coordinates have to be near zero for the position to be absent: 0.005 with 0.02
        // still gives one.
        const auto position = TrackSegment(&r, 1).positionAtIndex(0);
        ASSERT_EQ(position.has_value(), c.present) << c.why;
        if (position) {
            EXPECT_DOUBLE_EQ(position->coordinate().latitude(), c.lat);
            EXPECT_EQ(position->timestamp().toSecsSinceEpoch(), qint64(fixtures::kT0));
            EXPECT_DOUBLE_EQ(position->attribute(QGeoPositionInfo::GroundSpeed), 2.5);
        }
    }
}

TEST(TrackSegmentTest, DividesWithTheCutPointInBothHalves)
{
    struct Case { int points; quint64 at; int first, second; const char *why; };
    const Case cases[] = {
        {1, 0, 1, 1, "one point gives two one-point halves"},
        {4, 3, 4, 1, "cut at the last point"},
        {4, 1, 2, 3, "cut inside"},
        {4, 4, -1, -1, "index past the end"},
    };
    for (const Case &c : cases) {
        QList<TrackPointRecord> records;
        for (int i = 0; i < c.points; ++i)
            records.append(point(100.0 * i, i));
        // The point at the cut goes into both halves, so the first holds at + 1 points and the
        // second points - at: 4 points cut at 1 give 2 and 3, one more in total than the source.
        const auto halves = segment(records).dividAtIndex(c.at);
        // A negative count in the table stands for a refused cut, which comes back as an empty
        // optional.
        if (c.first < 0) {
            EXPECT_FALSE(halves.has_value()) << c.why;
            continue;
        }
        ASSERT_TRUE(halves.has_value()) << c.why;
        EXPECT_EQ(int(halves->at(0).pointCount()), c.first) << c.why;
        EXPECT_EQ(int(halves->at(1).pointCount()), c.second) << c.why;
        EXPECT_EQ(halves->at(0).pointAtIndex(c.at).altitude, double(c.at)) << c.why;
        EXPECT_EQ(halves->at(1).pointAtIndex(0).altitude, double(c.at)) << c.why;
    }
}

TEST(TrackSegmentTest, SortsByTimeUnlessTheFirstPointIsUntimed)
{
    const double t = fixtures::kT0;
    // Put in order of t, t + 10, t + 20, the altitude labels read 2, 3, 1.
    TrackSegment timed = segment({point(0, 1, t + 20), point(100, 2, t), point(200, 3, t + 10)});
    timed.reSortPointsByTime();
    EXPECT_EQ(altitudes(timed), (QList<double>{2, 3, 1}));

    // The first point decides: its time of 0 marks the segment as untimed, so the order stays even
    // though the later points, at t + 20 and t, are out of order.
    TrackSegment untimed = segment({point(0, 1, 0), point(100, 2, t + 20), point(200, 3, t)});
    untimed.reSortPointsByTime();
    EXPECT_EQ(altitudes(untimed), (QList<double>{1, 2, 3}));
}

TEST(TrackSegmentTest, SmoothsSpikesAlongTheGroundDistance)
{
    struct Case { QList<double> in; QList<double> out; const char *why; };
    // The last row shows the pass running front to back over its own results. Index 1 becomes 100,
    // so index 2 lies between 100 and 150 and becomes 125; index 3 then lies between 125 and 100
    // and becomes 112.5. Taken from the original altitudes, index 2 would be 150.
    const Case cases[] = {
        {{100, 150, 100}, {100, 100, 100}, "a spike of 50 m is flattened"},
        {{100, 110, 140}, {100, 120, 140}, "a jump of 30 m ahead is interpolated"},
        {{100, 130, 160}, {100, 130, 160}, "an even slope stays"},
        {{100, 115, 100}, {100, 115, 100}, "an extremum within 20 m stays"},
        {{100, 150, 100, 150, 100}, {100, 100, 125, 112.5, 100}, "each step uses the smoothed altitude before it"},
    };
    for (const Case &c : cases) {
        QList<TrackPointRecord> records;
        for (int i = 0; i < c.in.size(); ++i)
            records.append(point(100.0 * i, c.in[i]));
        TrackSegment s = segment(records);
        s.smoothAltitude();
        const QList<double> got = altitudes(s);
        for (int i = 0; i < got.size(); ++i)
            EXPECT_NEAR(got[i], c.out[i], 1e-6) << c.why << " at " << i;
    }
}

TEST(TrackSegmentTest, SmoothingSkipsNeighboursAtOnePlaceInsteadOfWritingNaN)
{
    // The outer points share a place, so there is no ground distance between them to interpolate
    // over. The middle point keeps its 150 m, although a 50 m spike is flattened elsewhere.
    TrackSegment s = segment({point(0, 100), point(50, 150), point(0, 100)});
    s.smoothAltitude();
    EXPECT_EQ(s.pointAtIndex(1).altitude, 150);
    EXPECT_FALSE(std::isnan(s.pointAtIndex(1).altitude));
}

TEST(TrackSegmentTest, CopiesNeverSeeAnotherHoldersSortOrSmoothing)
{
    const double t = fixtures::kT0;
    const TrackSegment stored = segment({point(0, 100, t + 10), point(100, 150, t), point(200, 100, t + 20)});
    TrackSegment copy = stored;
    copy.reSortPointsByTime();
    copy.smoothAltitude();
    EXPECT_EQ(altitudes(stored), (QList<double>{100, 150, 100}));
    EXPECT_EQ(stored.pointAtIndex(0).time, t + 10);
    EXPECT_EQ(copy.pointAtIndex(0).time, t);

    // The same holds through a track: a segment list taken before sorting keeps its order.
    KorvaTrackDataPtr track = KorvaTrackData::create({stored}, std::nullopt, nullptr);
    // This has to come before the sort: the check is that a list already handed out does not
    // change when the track does.
    const TrackSegmentListPtr before = track->trackSegmentsPtr();
    ASSERT_TRUE(track->reSortSegPointsByTime());
    track->smoothPointAltitude();
    EXPECT_EQ(before->first().pointAtIndex(0).time, t + 10);
    EXPECT_EQ(track->trackSegments().first().pointAtIndex(0).time, t);
    EXPECT_EQ(stored.pointAtIndex(0).time, t + 10);
}

TEST(TrackSegmentTest, EqualityComparesCountsAndEndPointsOnly)
{
    const TrackSegment a = segment({point(0), point(100), point(200)});
    // Only the inner point differs, and the segments still count as equal, so this comparison
    // cannot be used to detect edits between the ends.
    const TrackSegment innerDiffers = segment({point(0), point(150), point(200)});
    TrackPointRecord shifted = point(200);
    shifted.longitude += 0.9e-5; // within the tolerance
    const TrackSegment lastWithin = segment({point(0), point(100), shifted});
    // The shift now adds up to 1.1e-5 degrees, just over the tolerance; lastWithin already holds
    // its own copy of the point at 0.9e-5.
    shifted.longitude += 0.2e-5;
    const TrackSegment lastOutside = segment({point(0), point(100), shifted});

    EXPECT_FALSE(a.isEqualToSegment(nullptr));
    EXPECT_TRUE(a.isEqualToSegment(&innerDiffers));
    EXPECT_TRUE(a.isEqualToSegment(&lastWithin));
    EXPECT_FALSE(a.isEqualToSegment(&lastOutside));
    // The end points match those of the three-point segment, so only the count tells the two
    // apart.
    const TrackSegment shorter = segment({point(0), point(200)});
    EXPECT_FALSE(a.isEqualToSegment(&shorter));
    const TrackSegment empty1, empty2;
    EXPECT_TRUE(empty1.isEqualToSegment(&empty2));
}

TEST(TrackSegmentTest, ArchiveHoldsOneBlobOfTheRecords)
{
    const TrackSegment s = segment({point(0, 1, fixtures::kT0), point(100, 2, fixtures::kT0 + 1)});
    const QByteArray bytes = platform::KeyedArchiver::archivedData(s.encode());
    const auto back = platform::KeyedArchiver::unarchive(bytes);
    ASSERT_TRUE(back.has_value());
    const QVariantMap map = back->toMap();
    EXPECT_EQ(map.value("$class").toString(), "TrackSegment");
    // Two records of 48 bytes make 96, so the blob carries no header or count.
    EXPECT_EQ(map.value("pointsData").toByteArray().size(), 96);
    EXPECT_EQ(TrackSegment::decode(map).pointsData(), s.pointsData());
}

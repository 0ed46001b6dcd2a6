/*
 * Checks the figures a track derives from its points: mileage, climbs, speeds, times, pauses,
 * merged sums and kilometre posts. Apart from merging, the tests build segments, pass them to
 * trackOf, which runs the statistics update, and read the figures back from the track or its info.
 * Two thresholds explain the expected values: a time gap counts as pause only beyond its first 30
 * s, and altitude adds to climb and mileage only in steps of about 20 m from the last reference.
 * Posts are measured on that same mileage.
 */
#include "support/PendariTest.h"

#include "Tracks/Services/Model/TrackFixtures.h"
#include "Tracks/Services/Model/KorvaTrackData.h"

#include <cmath>
#include <functional>

using fixtures::kT0;
using fixtures::point;
using fixtures::segment;

namespace {

// The extra length a 25 m climb adds over a 200 m stretch.
const double kClimbExtra = std::sqrt(200.0 * 200.0 + 25.0 * 25.0) - 200.0;

QDateTime at(double seconds)
{
    return QDateTime::fromMSecsSinceEpoch(qint64(std::llround(seconds * 1000)), Qt::UTC);
}

// Five points 100 m apart: up 25 m by the third, a 45 s gap, down 25 m at the last.
TrackSegment climbWithPause()
{
    return segment({point(0, 100, kT0, 1), point(100, 110, kT0 + 10, 2), point(200, 125, kT0 + 20, 5),
                    point(300, 125, kT0 + 65, 3), point(400, 100, kT0 + 75, 1)});
}

// The default argument is evaluated on each call, so a track without an info of its own gets a
// fresh one. A caller that passes an info can ignore the returned track, since the update writes
// into that same object.
KorvaTrackDataPtr trackOf(const TrackSegmentList &segments, const KorvaTrackInfoPtr &info = KorvaTrackInfo::create())
{
    KorvaTrackDataPtr track = KorvaTrackData::create(segments, std::nullopt, info);
    track->updateTrackInfoWithDataStatistics();
    return track;
}

} // namespace

class TrackStatisticsTest : public PendariTest
{
};

TEST_F(TrackStatisticsTest, OneSegmentWithAPauseAndAClimb)
{
    const KorvaTrackDataPtr track = trackOf({climbWithPause()});
    const KorvaTrackInfo &s = *track->trackInfo();
    EXPECT_EQ(s.pointNum(), 5u);
    // The climb runs from 0 to 200 m and the descent is measured from the reference at 200 m to
    // 400 m, so each adds the slope surplus of a 200 m stretch, about 1.56 m.
    EXPECT_NEAR(s.totalMileage(), 400 + 2 * kClimbExtra, 1e-6);
    EXPECT_DOUBLE_EQ(s.totalClimbUp(), 25);
    EXPECT_DOUBLE_EQ(s.totalClimbDown(), 25);
    EXPECT_DOUBLE_EQ(s.maxSpeed(), 5);
    EXPECT_FLOAT_EQ(s.maxElevation(), 125);
    EXPECT_FLOAT_EQ(s.minElevation(), 100);
    EXPECT_EQ(s.startTime(), at(kT0));
    EXPECT_EQ(s.endTime(), at(kT0 + 75));
    // The points span 75 s and the 45 s gap leaves 45 - 30 = 15 s of pause, so the average speed
    // below divides by 60 s.
    EXPECT_DOUBLE_EQ(s.pausedTime(), 15);
    EXPECT_NEAR(s.storedAvgSpeed(), (400 + 2 * kClimbExtra) / 60, 1e-6);
    ASSERT_TRUE(s.startPos() && s.endPos());
    EXPECT_NEAR(s.endPos()->coordinate().latitude(), point(400).latitude, 1e-12);
}

TEST_F(TrackStatisticsTest, FlatTrackWithoutStoredTimes)
{
    const KorvaTrackDataPtr track = trackOf({segment({point(0, 0, kT0), point(100, 0, kT0 + 10), point(200, 0, kT0 + 20)})});
    const KorvaTrackInfo &s = *track->trackInfo();
    EXPECT_NEAR(s.totalMileage(), 200, 1e-6);
    EXPECT_EQ(s.totalClimbUp(), 0);
    EXPECT_EQ(s.pausedTime(), 0);
    EXPECT_NEAR(s.storedAvgSpeed(), 10, 1e-6);
}

TEST_F(TrackStatisticsTest, ClimbsCountInStepsOfTwentyMetres)
{
    // Against the reference of 100 m, 110 and 119 are rises of 10 and 19 m, still under the step.
    // 125 completes a climb of 25 m and becomes the new reference, from which 100 is a descent of
    // 25 m.
    const KorvaTrackDataPtr track = trackOf(
        {segment({point(0, 100), point(100, 110), point(200, 119), point(300, 125), point(400, 100)})});
    EXPECT_DOUBLE_EQ(track->trackInfo()->totalClimbUp(), 25);
    EXPECT_DOUBLE_EQ(track->trackInfo()->totalClimbDown(), 25);
}

TEST_F(TrackStatisticsTest, StoredTimesAddLeadingAndTrailingPauses)
{
    struct Case { double startBefore, endAfter, paused; const char *why; };
    // The 15 s in each row is the pause inside the segment. The time between a stored start or end
    // and the nearest point follows the same gap rule on top of it: 100 - 30 = 70 and 45 - 30 =
    // 15.
    const Case cases[] = {
        {100, 0, 15 + 70, "a start 100 s before the first point adds 70 s"},
        {20, 0, 15, "a start 20 s before adds nothing"},
        {0, 45, 15 + 15, "an end 45 s after the last point adds 15 s"},
    };
    for (const Case &c : cases) {
        KorvaTrackInfoPtr info = KorvaTrackInfo::create();
        info->setStartTime(at(kT0 - c.startBefore));
        info->setEndTime(at(kT0 + 75 + c.endAfter));
        info->setPausedTime(999); // replaced, never added to
        trackOf({climbWithPause()}, info);
        EXPECT_DOUBLE_EQ(info->pausedTime(), c.paused) << c.why;
        EXPECT_EQ(info->startTime(), at(kT0 - c.startBefore)) << c.why << ": an earlier stored start stays";
    }
}

TEST_F(TrackStatisticsTest, ThreeSegmentsGetTimesPositionsAndSpeedAcrossSegments)
{
    const TrackSegment first = segment({point(0, 100, kT0, 1), point(100, 110, kT0 + 10, 2), point(200, 125, kT0 + 20, 5)});
    // 60 s between the segments: 30 s of pause by the gap rule.
    const TrackSegment second = segment({point(300, 125, kT0 + 80, 9), point(400, 125, kT0 + 90, 7)});
    const TrackSegment third = segment({point(500, 100, kT0 + 100, 2), point(600, 100, kT0 + 110, 2)});
    const KorvaTrackDataPtr track = trackOf({first, second, third});
    const KorvaTrackInfo &s = *track->trackInfo();

    EXPECT_EQ(s.pointNum(), 7u);
    // The segments contribute 200 m plus the climb surplus, then 100 m and 100 m; the 100 m from
    // one segment's end to the next one's start are left out.
    EXPECT_NEAR(s.totalMileage(), 400 + kClimbExtra, 1e-6) << "no distance between segments";
    EXPECT_DOUBLE_EQ(s.totalClimbUp(), 25);
    EXPECT_DOUBLE_EQ(s.totalClimbDown(), 0) << "each segment starts its own climb reference";
    // The 9 opens the second segment and is skipped, so the 7 after it wins.
    EXPECT_DOUBLE_EQ(s.maxSpeed(), 7) << "the first point of a segment never counts";
    EXPECT_EQ(s.startTime(), at(kT0));
    EXPECT_EQ(s.endTime(), at(kT0 + 110));
    // The 10 s between the second and third segment stays under the threshold and adds nothing.
    // The averages therefore use 110 - 30 = 80 s.
    EXPECT_DOUBLE_EQ(s.pausedTime(), 30);
    EXPECT_NEAR(s.storedAvgSpeed(), (400 + kClimbExtra) / 80, 1e-6);
    EXPECT_NEAR(s.avgSpeed(), (400 + kClimbExtra) / 80, 1e-6);
    ASSERT_TRUE(s.startPos() && s.endPos());
    EXPECT_NEAR(s.startPos()->coordinate().latitude(), point(0).latitude, 1e-12);
    EXPECT_NEAR(s.endPos()->coordinate().latitude(), point(600).latitude, 1e-12);
}

TEST_F(TrackStatisticsTest, UntimedPointsClearTheTimesAndKeepThePause)
{
    KorvaTrackInfoPtr info = KorvaTrackInfo::create();
    info->setStartTime(at(kT0));
    info->setEndTime(at(kT0 + 100));
    info->setPausedTime(12);
    // A first point with time 0 makes both stored times invalid, even though the second point has
    // a time. Without a usable span the pause set beforehand stays and the average speed is 0.
    trackOf({segment({point(0, 0, 0), point(100, 0, kT0 + 10)})}, info);
    EXPECT_FALSE(info->startTime().isValid());
    EXPECT_FALSE(info->endTime().isValid());
    EXPECT_DOUBLE_EQ(info->pausedTime(), 12);
    EXPECT_EQ(info->storedAvgSpeed(), 0);

    KorvaTrackInfoPtr empty = KorvaTrackInfo::create();
    empty->setPointNum(9);
    empty->setTotalMileage(5);
    trackOf({}, empty);
    EXPECT_EQ(empty->pointNum(), 0u);
    EXPECT_EQ(empty->totalMileage(), 5) << "a track without segments only resets the point count";
}

TEST_F(TrackStatisticsTest, MergingSplicesPointsMarksAndSums)
{
    auto make = [](double from, double t, quint64 steps) {
        KorvaTrackInfoPtr info = KorvaTrackInfo::create();
        info->setStepCount(steps);
        info->setCaloriesExhausted(1.5);
        info->setStartPosName(QStringLiteral("from %1").arg(from));
        info->setEndPosName(QStringLiteral("to %1").arg(from));
        auto mark = std::make_shared<TrackPointData>();
        mark->setCreateTime(at(t + 1));
        return KorvaTrackData::create({segment({point(from, 0, t), point(from + 100, 0, t + 10)})},
                                      TrackPointDataList{mark}, info);
    };
    // Each part begins where and when the one before it ends, so the joins add no distance and the
    // merged mileage is three times 100 m.
    const QList<KorvaTrackDataPtr> parts{make(0, kT0, 10), make(100, kT0 + 10, 20), make(200, kT0 + 20, 30)};
    const KorvaTrackDataPtr merged = KorvaTrackData::splicedTrackDataFromTrackDatas(parts);
    ASSERT_EQ(merged->trackSegments().size(), 1);
    EXPECT_EQ(merged->trackSegments().first().pointCount(), 6u);
    EXPECT_EQ(merged->placeMarks().size(), 3);
    EXPECT_EQ(merged->placeMarks().first()->trackInfo(), merged->trackInfo()) << "mark points move to the new track";
    EXPECT_EQ(merged->trackInfo()->stepCount(), 60u);
    EXPECT_DOUBLE_EQ(merged->trackInfo()->caloriesExhausted(), 4.5);
    EXPECT_EQ(merged->trackInfo()->startPosName(), "from 0");
    EXPECT_EQ(merged->trackInfo()->endPosName(), "to 200");
    EXPECT_NEAR(merged->trackInfo()->totalMileage(), 300, 1e-6);

    // A single part comes back as the same object, not a copy, so changing the result changes the
    // input. An empty list gives null, which a caller has to check for.
    EXPECT_EQ(KorvaTrackData::splicedTrackDataFromTrackDatas({parts[1]}), parts[1]);
    EXPECT_EQ(KorvaTrackData::splicedTrackDataFromTrackDatas({}), nullptr);
}

class MilepostTest : public PendariTest
{
protected:
    static QList<TrackMilepost> postsOf(const TrackSegmentList &segments)
    {
        return TrackMilepost::listFromData(trackOf(segments)->getMilepost());
    }
};

TEST_F(MilepostTest, OnePostPerKilometreInterpolatedOnTheStep)
{
    QList<TrackPointRecord> records;
    for (int i = 0; i <= 9; ++i)
        records.append(point(300.0 * i)); // 2 700 m
    const KorvaTrackDataPtr track = trackOf({segment(records)});
    const QByteArray data = track->getMilepost();
    ASSERT_EQ(data.size(), 2 * 32);
    const QList<TrackMilepost> posts = TrackMilepost::listFromData(data);
    ASSERT_EQ(posts.size(), 2);
    EXPECT_EQ(posts[0].kilometre, 1);
    EXPECT_EQ(posts[0].pointIndex, 3) << "900 m is nearer to the kilometre than 1 200 m";
    EXPECT_NEAR(posts[0].latitude, point(1000).latitude, 1e-9);
    EXPECT_EQ(posts[1].kilometre, 2);
    // 2 000 m falls between index 6 at 1 800 m and index 7 at 2 100 m. The position is
    // interpolated, but the index names a recorded point, here the one 100 m away and not the one
    // 200 m away.
    EXPECT_EQ(posts[1].pointIndex, 7) << "2 100 m is the nearer point";
    EXPECT_NEAR(posts[1].latitude, point(2000).latitude, 1e-9);

    EXPECT_TRUE(trackOf({segment({point(0), point(999)})})->getMilepost().isEmpty());
}

TEST_F(MilepostTest, AGapInTheFixesStillGetsEveryPost)
{
    // One step of 3.5 km crosses kilometres 1 to 3; the fourth follows after the gap.
    const QList<TrackMilepost> posts =
        postsOf({segment({point(0), point(100), point(3600), point(3950), point(4250)})});
    // The step from 100 m to 3 600 m has to yield three posts, not one. Kilometre 2 lies 1 900 m
    // past index 1 but 1 600 m before index 2, so it takes index 2, as kilometre 3 does.
    ASSERT_EQ(posts.size(), 4);
    for (int k = 1; k <= 4; ++k) {
        EXPECT_EQ(posts[k - 1].kilometre, k);
        EXPECT_NEAR(posts[k - 1].latitude, point(1000.0 * k).latitude, 1e-9) << k;
        EXPECT_GE(posts[k - 1].pointIndex, 1);
    }
    EXPECT_EQ(posts[0].pointIndex, 1) << "1 km is nearer to 100 m than to 3 600 m";
    EXPECT_EQ(posts[2].pointIndex, 2);
}

TEST_F(MilepostTest, DistanceRunsOnAcrossSegments)
{
    const QList<TrackMilepost> posts =
        postsOf({segment({point(0), point(600)}), segment({point(5000), point(5700)})});
    // The first segment's 600 m carry over, so kilometre 1 lies 400 m into the second, at 5 400 m.
    // The 4 400 m between the segments do not count.
    ASSERT_EQ(posts.size(), 1);
    EXPECT_EQ(posts[0].kilometre, 1);
    EXPECT_NEAR(posts[0].latitude, point(5400).latitude, 1e-9);
}

TEST_F(MilepostTest, PostsAreMeasuredOnTheMileageNotOnEveryAltitudeWobble)
{
    struct Case
    {
        const char *why;
        std::function<double(int)> altitudeAt; // of the point i * 100 m north
        double climbBeforeFirstPost;           // metres the mileage gains over the ground first
    };
    const Case cases[] = {
        {"altitude noise under 20 m adds nothing to the mileage, so nothing to the posts",
         [](int i) { return i % 2 ? 19.0 : 0.0; }, 0},
        {"a real climb counts once, as the mileage counts it",
         [](int i) { return i == 1 ? 10.0 : i >= 2 ? 25.0 : 0.0; }, kClimbExtra},
    };
    for (const Case &c : cases) {
        QList<TrackPointRecord> records;
        for (int i = 0; i <= 25; ++i)
            records.append(point(100.0 * i, c.altitudeAt(i)));
        const KorvaTrackDataPtr track = trackOf({segment(records)});
        const QList<TrackMilepost> posts = TrackMilepost::listFromData(track->getMilepost());
        // The conversion drops the fraction, so about 2 500 m of mileage must give exactly 2
        // posts.
        ASSERT_EQ(posts.size(), qsizetype(track->trackInfo()->totalMileage() / 1000)) << c.why;
        ASSERT_EQ(posts.size(), 2) << c.why;
        for (int k = 1; k <= 2; ++k) {
            // The climb surplus is already in the mileage, so a post stands that much earlier on
            // the ground: kilometre 1 at about 998.44 m. Both posts shift by the same amount,
            // because the climb ends at 200 m and counts once.
            const double groundMetres = 1000.0 * k - c.climbBeforeFirstPost;
            EXPECT_NEAR(posts[k - 1].latitude, point(groundMetres).latitude, 1e-9) << c.why << " km " << k;
        }
    }
}

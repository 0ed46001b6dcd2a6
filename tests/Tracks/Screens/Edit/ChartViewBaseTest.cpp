/*
 * Checks the axis labels and the drawing of the chart view. The static label functions get tracks
 * whose length, duration, speed and height are easy to work out by hand. The drawing test then
 * fills the label arrays of a real chart, grabs it as an image, and reads back the texts it drew
 * and the colour of its frame. A new grab follows each change of state before the result is read.
 */
#include "Tracks/Services/Colors/TrackListFixture.h"

#include "Platform/UI/SegmentedControl.h"
#include "Tracks/Screens/Edit/ChartViewBase.h"

namespace {

// Points 10 m apart, one every step seconds, at the given altitude and 2 m/s.
TrackSegment run(int count, double step, double altitude)
{
    QList<TrackPointRecord> points;
    // count points leave count - 1 gaps, so run(4, 60, 0) is 30 m long and lasts 180 s.
    for (int i = 0; i < count; ++i)
        points << fixtures::point(i * 10, altitude, fixtures::kT0 + i * step, 2);
    return fixtures::segment(points);
}

} // namespace

TEST(ChartViewBaseAxes, TimeDistanceSpeedAndAltitudeLabels)
{
    QStringList minutes, speeds, distances;
    // Time and distance get four equal steps that reach past the end: 180 s is labelled up to 240
    // and 30 m up to 400.
    ChartViewBase::getChartCoordinateDataFromTrackSegment(run(4, 60, 0), 0, 0, &minutes, &speeds, &distances);
    EXPECT_EQ(minutes, (QStringList{"0", "60", "120", "180", "240"})) << "3 minutes";
    EXPECT_EQ(distances, (QStringList{"0", "100", "200", "300", "400"})) << "30 m";
    EXPECT_EQ(speeds, (QStringList{"12", "10", "8", "6", "4", "2", ""})) << "2 m/s is 7.2 km/h, plus 6, in sixths";
    // 20 gaps of 60 s make 1200 s, which four steps of 300 fit exactly, so the last label is the
    // end itself. Null is passed for a list that is not wanted.
    ChartViewBase::getChartCoordinateDataFromTrackSegment(run(21, 60, 0), 350, 0, &minutes, nullptr, &distances);
    EXPECT_EQ(minutes, (QStringList{"0", "300", "600", "900", "1200"})) << "20 minutes";
    EXPECT_EQ(distances, (QStringList{"0", "100", "200", "300", "400"})) << "350 m given";
    ChartViewBase::getChartCoordinateDataFromTrackSegment(run(2, 60, 0), 1000, 0, nullptr, nullptr, &distances);
    EXPECT_EQ(distances, (QStringList{"0", "250", "500", "750", "1000"}));

    const TrackSegment flat = run(5, 10, 0);
    EXPECT_EQ(ChartViewBase::altitudeLabels(flat.pointsSegment().points, 5, 5000, -100),
              (QStringList{"0", "0", "0", "0", "0", "0", "0"})) << "all at 0";
    // A level 250 m is labelled in steps of 60 from 0, so the top label, 360, leaves room above
    // the line.
    const TrackSegment hill = run(5, 10, 250);
    EXPECT_EQ(ChartViewBase::altitudeLabels(hill.pointsSegment().points, 5, 5000, -100),
              (QStringList{"360", "300", "240", "180", "120", "60", "0"}));
    QStringList altitudes;
    ChartViewBase::getChartCoordinateDataFromSegment(hill.pointsSegment().points, 5, 0, &minutes, &altitudes, nullptr,
                                                     nullptr, 0);
    EXPECT_EQ(minutes, (QStringList{"0", "60", "120", "180", "240"}));
    EXPECT_EQ(altitudes.first(), QStringLiteral("360"));
}

class ChartViewBaseTest : public TrackListTest
{
};

TEST_F(ChartViewBaseTest, DrawsBothAxesAndSwitchesBetweenThem)
{
    ChartViewBase chart;
    chart.resize(375, 240);
    // 29 gaps of 20 s and 10 m: 580 s over four steps is 145 s each, and the whole way is 290 m.
    chart.setSegment(run(30, 20, 250));
    ChartViewBase::getChartCoordinateDataFromTrackSegment(chart.segment(), 0, 0, &chart.timeAxisArray, &chart.speedAxisArray,
                                                          &chart.distanceAxisArray);
    chart.getAltitudeArray();
    QImage picture = chart.grab().toImage();
    EXPECT_TRUE(chart.drawnTexts().contains(QStringLiteral("时间:分钟")));
    EXPECT_TRUE(chart.drawnTexts().contains(QStringLiteral("00:02"))) << "145 s per step reads as minutes";
    testing_support::renderToPng(chart, QStringLiteral("Tracks/ChartViewBase-time"));

    chart.chartTypeSwitch()->setSelectedSegmentIndex(0);
    emit chart.chartTypeSwitch()->valueChanged(0);
    EXPECT_EQ(chart.chartViewType(), ChartViewBase::ByDistance);
    picture = chart.grab().toImage();
    EXPECT_TRUE(chart.drawnTexts().contains(QStringLiteral("距离:公里")));
    EXPECT_TRUE(chart.drawnTexts().contains(QStringLiteral("0.3"))) << "290 m in kilometres";

    // The left border line, as drawn across the pixels next to x = 35.
    auto border = [&chart](bool brightest) {
        const QImage image = chart.grab().toImage();
        const qreal ratio = image.devicePixelRatio();
        // The search starts from the value that any pixel can replace: 0 for the brightest, 255
        // for the darkest. Pixels on both sides of x = 35 are read, scaled by the device ratio,
        // because a line may be blended into its neighbours.
        int best = brightest ? 0 : 255;
        for (int x = int(34 * ratio); x <= int(36 * ratio); ++x) {
            const int red = image.pixelColor(x, int(100 * ratio)).red();
            best = brightest ? std::max(best, red) : std::min(best, red);
        }
        return best;
    };
    EXPECT_LT(border(false), 150) << "dark grey by default";
    chart.setFlag(10);
    EXPECT_GT(border(true), 240) << "flag 10 draws the frame in white, lighter than the grey behind it";
}

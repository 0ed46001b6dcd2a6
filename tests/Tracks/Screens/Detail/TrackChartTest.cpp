/*
 * Checks the track detail charts from points to readout: range rounding, thinning, touch
 * selection, stored rendering mode, text panels, altitude profiles and the speed gradient. The
 * tests build tracks from fixture points, turn segments into distance records, wrap those in chart
 * lines and hand the lines to a view. Geometry has to exist before anything is measured, so the
 * tests that touch a chart or read its gradient first size the view, add the lines and run a
 * layout pass. The rendering mode is the one state shared between views, through the user
 * defaults; the other results are read straight from the widgets.
 */
#include "Tracks/Services/Store/TrackStoreFixture.h"

#include "Platform/Foundation/UserDefaults.h"
#include "Tracks/Screens/Detail/AltitudeCorrectView.h"
#include "Tracks/Screens/Detail/ChartLine.h"
#include "Tracks/Kit/Detail/QXAnalysisChartView.h"
#include "Tracks/Screens/Detail/QXLineChartView.h"
#include "Tracks/Screens/Detail/QXTrackPointMessageView.h"
#include "Tracks/Kit/Detail/TrackDetailSubInfoView.h"
#include "Tracks/Services/Model/KorvaTrackData.h"
#include "support/TestUtilities.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

namespace {

// A negative moving time means the track had no pause. Otherwise the pause is what remains of the
// total: 3600 s in all with 3000 s moving gives 600 s paused.
inline void setTimes(KorvaTrackInfo &info, double total, double moving = -1)
{
    const QDateTime start = QDateTime::fromSecsSinceEpoch(qint64(fixtures::kT0), Qt::UTC);
    info.setStartTime(start);
    info.setEndTime(start.addMSecs(qint64(total * 1000)));
    info.setPausedTime(moving < 0 ? 0 : total - moving);
}

// safeMinValue changes both arguments in place. Taking them by value here lets a test pass
// literals and compare the adjusted pair in one expression.
std::pair<double, double> rounded(double lo, double hi)
{
    QXLineChartView::safeMinValue(lo, hi);
    return {lo, hi};
}

// count points 10 m apart, one second apart, speeds and heights rising.
KorvaTrackDataPtr straightTrack(int count, bool timed = true)
{
    QList<TrackPointRecord> points;
    // Heights climb from 100 to 149 and start again every 50 points, while speeds cycle from 2 to
    // 8 every 7. An untimed track gets 0 as the time of each point.
    for (int i = 0; i < count; ++i)
        points.append(fixtures::point(10.0 * i, 100 + i % 50, timed ? fixtures::kT0 + i : 0, 2 + (i % 7)));
    KorvaTrackInfoPtr info = KorvaTrackInfo::create();
    info->setTrackName(QStringLiteral("chart"));
    info->setAvgSpeed(4);
    KorvaTrackDataPtr data = KorvaTrackData::create({fixtures::segment(points)}, TrackPointDataList(), info);
    data->updateTrackInfoWithDataStatistics();
    return data;
}

} // namespace

using TrackChartTest = TrackStoreTest;

TEST_F(TrackChartTest, RangesRoundOutwardToReadableValues)
{
    // The upper bound moves up to the next round step and the lower one down, so no value falls
    // outside the axis: 37.2 becomes 40, and 512.3 to 1834 becomes 500 to 1900.
    EXPECT_EQ(rounded(0, 37.2), std::make_pair(0.0, 40.0));
    EXPECT_EQ(rounded(512.3, 1834), std::make_pair(500.0, 1900.0));
    // A flat series is widened by its own size first.
    EXPECT_EQ(rounded(120, 120), std::make_pair(0.0, 300.0));
    // A flat series at zero has no size to widen by, so it gets the fixed range -1 to 1 and the
    // axis never has zero height.
    EXPECT_EQ(rounded(0, 0), std::make_pair(-1.0, 1.0));
    EXPECT_EQ(rounded(-50, -50), std::make_pair(-100.0, 1.0));
    // Not-a-number has to come out as a plain 0. It compares unequal even to itself, so this check
    // could not pass if it leaked through.
    EXPECT_EQ(QXLineChartView::nearByValue(std::numeric_limits<double>::quiet_NaN(), true), 0.0);
}

TEST_F(TrackChartTest, LongSeriesAreThinnedKeepingBothEnds)
{
    // Thinning starts at 4000 points; one fewer and each index is kept.
    EXPECT_EQ(QXLineChartView::thinnedIndices(3999).size(), 3999);
    const QList<qint64> four = QXLineChartView::thinnedIndices(4000);
    // With 4000 points the step is 2: indices 0 to 3998 make 2000 entries, and the last index,
    // 3999, is added so the line still reaches its end. With 10000 the step is 5, and 9999 is
    // added after 9995 in the same way.
    EXPECT_EQ(four.size(), 2001);
    EXPECT_EQ(four.first(), 0);
    EXPECT_EQ(four.last(), 3999);
    const QList<qint64> ten = QXLineChartView::thinnedIndices(10000);
    EXPECT_EQ(ten.size(), 2001);
    EXPECT_EQ(ten.at(1), 5);
    EXPECT_EQ(ten.last(), 9999);
    EXPECT_TRUE(QXLineChartView::thinnedIndices(0).isEmpty());
}

TEST_F(TrackChartTest, DistancesRunOnAcrossSegmentsAndTimeNeedsOrderedTimes)
{
    const TrackSegmentList segments{fixtures::segment({fixtures::point(0, 0, fixtures::kT0), fixtures::point(100, 0, fixtures::kT0 + 10)}),
                                    fixtures::segment({fixtures::point(300, 0, fixtures::kT0 + 20), fixtures::point(400, 0, fixtures::kT0 + 30)})};
    bool allowed = false;
    // The flag is an output: it reports whether the times allow a time axis, while the distances
    // are returned either way.
    const std::vector<ChartPointRecord> run = chartPointsFromSegments(segments, &allowed);
    ASSERT_EQ(run.size(), 4u);
    EXPECT_FLOAT_EQ(run[0].distance, 0);
    EXPECT_NEAR(run[1].distance, 100, 0.5);
    // The gap between the segments counts too.
    EXPECT_NEAR(run[2].distance, 300, 1);
    EXPECT_NEAR(run[3].distance, 400, 1);
    EXPECT_TRUE(allowed);

    const TrackSegmentList backwards{fixtures::segment({fixtures::point(0, 0, fixtures::kT0 + 50), fixtures::point(100, 0, fixtures::kT0)})};
    // The flag still holds true from the call above, so a false here was written by this call. The
    // second point is 50 s earlier than the first.
    chartPointsFromSegments(backwards, &allowed);
    EXPECT_FALSE(allowed);
    const TrackSegmentList untimed{fixtures::segment({fixtures::point(0), fixtures::point(100)})};
    chartPointsFromSegments(untimed, &allowed);
    EXPECT_FALSE(allowed);
}

TEST_F(TrackChartTest, TouchSelectsTheNearestPointAndLiftingClearsIt)
{
    const KorvaTrackDataPtr data = straightTrack(101);
    const std::vector<ChartPointRecord> run = chartPointsFromSegments(data->trackSegments());
    auto line = std::make_shared<ChartLine>(run.data(), run.size());
    line->setMode(ChartLine::ModeSpeed);
    QXLineChartView chart;
    chart.resize(300, 150);
    chart.addOneline(line);
    // The chart is never shown in this test, so layout is run by hand before the drawn indices are
    // read.
    chart.layoutPass();
    ASSERT_FALSE(line->pointsIndexSet().isEmpty());
    EXPECT_EQ(chart.indexForNearestPointAtValue(*line, 0), 0);
    // The expected index is searched for rather than written down, because distances computed from
    // coordinates are only close to multiples of 10 m. A value of 504 lies nearer to 500 than to
    // 510.
    qint64 nearest = 0;
    for (qint64 k = 0; k < qint64(run.size()); ++k)
        if (std::abs(run[k].distance - 504) < std::abs(run[nearest].distance - 504))
            nearest = k;
    EXPECT_EQ(chart.indexForNearestPointAtValue(*line, 504), nearest);
    // A value past the end of the line, here 5000 on a track of about 1000 m, selects the last
    // point instead of nothing.
    EXPECT_EQ(chart.indexForNearestPointAtValue(*line, 5000), 100);

    QList<qint64> told;
    chart.setDidSelectValue([&told](const QList<ChartLinePtr> &lines) { told.append(lines.first()->selectIndex()); });
    // Touch positions are in widget coordinates, so the left inset has to be added to a position
    // within the plot. Half of the plot width then stands for about 500 m, which is index 50.
    const double left = chart.chartContentInset().left();
    const double width = chart.width() - left - chart.chartContentInset().right();
    chart.handleTouches(left + width / 2, QXLineChartView::TouchBegan);
    EXPECT_EQ(line->selectIndex(), 50);
    chart.handleTouches(left + width * 2, QXLineChartView::TouchMoved);
    EXPECT_EQ(line->selectIndex(), 100);
    // The position is the same as that of the first touch, yet the selection is cleared: the phase
    // decides, not the place. The observer is told of the clearing too, as -1.
    chart.handleTouches(left + width / 2, QXLineChartView::TouchEnded);
    EXPECT_EQ(line->selectIndex(), -1);
    EXPECT_FALSE(line->hasSelection());
    EXPECT_EQ(told, (QList<qint64>{50, 100, -1}));
}

TEST_F(TrackChartTest, TheRenderingChoiceIsRememberedForTheWholeApplication)
{
    EXPECT_EQ(QXAnalysisChartView::defaultLineRenderMode(), 1u);
    const KorvaTrackDataPtr data = straightTrack(200);
    {
        // The first chart is destroyed at the end of this block, so the next one can only learn of
        // mode 2 from the stored setting.
        QXAnalysisChartView chart(240, data, {});
        chart.resize(375, 240);
        QList<quint64> seen;
        chart.modeObserver = [&seen](quint64 mode) { seen.append(mode); };
        chart.setMode(2);
        EXPECT_EQ(seen, QList<quint64>{2});
        EXPECT_TRUE(chart.canSetDetailTimeStyle());
        testing_support::renderToPng(chart, QStringLiteral("Tracks/QXAnalysisChartView-altitude"));
    }
    EXPECT_EQ(QXAnalysisChartView::defaultLineRenderMode(), 2u);
    QXAnalysisChartView again(240, data, {});
    EXPECT_EQ(again.mode(), 2u);
    again.setMode(0);
    // The choice is stored as a name, not as its number. Changing the text would leave choices
    // already saved under the old name unmatched.
    EXPECT_EQ(platform::UserDefaults::standardUserDefaults().stringForKey(kChartLineModeSettingString),
              QStringLiteral("ChartRenderingModeNone"));
}

TEST_F(TrackChartTest, AnUntimedTrackRefusesTheTimeAxis)
{
    QXAnalysisChartView chart(240, straightTrack(20, false), {});
    chart.resize(375, 240);
    EXPECT_FALSE(chart.canSetDetailTimeStyle());
    // Calls the handler directly with the time choice. The refusal has to be in the handler
    // itself, which leaves the chart on the distance axis.
    chart.timeControlValueChanged(1);
    EXPECT_EQ(chart.chartView()->chartStyle(), quint64(QXLineChartView::StyleDistance));
}

TEST_F(TrackChartTest, ThePointPanelShowsDistanceSpeedAndHeight)
{
    QXTrackPointMessageView panel;
    panel.resize(375, 80);
    // Distances are cut, not rounded: 999.9 stays 999m and 1150 gives 1.1km. A zero decimal is
    // dropped, so 1050 reads 1km, and at 123456 no decimal is shown at all.
    const struct
    {
        float distance;
        const char *text;
    } table[] = {{999.9f, "999m"}, {1050, "1km"}, {1150, "1.1km"}, {123456, "123km"}};
    for (const auto &row : table) {
        ChartPointRecord record;
        record.point = fixtures::point(0, 1234.7, fixtures::kT0, 5);
        record.distance = row.distance;
        panel.setPoint(record);
        EXPECT_EQ(panel.distanceLabel()->text(), QString::fromUtf8(row.text));
    }
    // The panel still holds the record of the last row. Its height of 1234.7 is cut to whole
    // metres as well.
    EXPECT_EQ(panel.elevationLabel()->text(), QStringLiteral("1234m"));
    EXPECT_FALSE(panel.speedLabel()->text().isEmpty());
    EXPECT_FALSE(panel.timeLabel()->text().isEmpty());
}

TEST_F(TrackChartTest, TheSummaryPanelShowsTheMileage)
{
    // The text carries no unit. Below 1000 it is whole metres, from 1000 on kilometres with one
    // decimal, and unlike the point panel it keeps a zero decimal, as in 1.0.
    EXPECT_EQ(TrackDetailSubInfoView::mileageWith(999), QStringLiteral("999"));
    EXPECT_EQ(TrackDetailSubInfoView::mileageWith(1000), QStringLiteral("1.0"));
    EXPECT_EQ(TrackDetailSubInfoView::mileageWith(12345), QStringLiteral("12.3"));
    KorvaTrackInfoPtr info = KorvaTrackInfo::create();
    info->setTotalMileage(12345);
    setTimes(*info, 3600, 3000);
    TrackDetailSubInfoView panel(QRect(0, 0, 375, 120));
    panel.refreshTrackData(info, true);
    EXPECT_EQ(panel.firLab()->text(), QStringLiteral("12.3"));
    for (int cell = 0; cell < 4; ++cell)
        EXPECT_FALSE(panel.captionLabel(cell)->text().isEmpty()) << cell;
    testing_support::renderToPng(panel, QStringLiteral("Tracks/TrackDetailSubInfoView-state"));
}

namespace {

// Heights rise evenly, and the last point lands exactly on the highest value because its fraction
// is (count - 1) / (count - 1). The readout test relies on that for its 1834.0m and 1934.0m.
TrackSegmentList profile(double lowest, double highest, int count = 50)
{
    QList<TrackPointRecord> points;
    for (int i = 0; i < count; ++i)
        points.append(fixtures::point(20.0 * i, lowest + (highest - lowest) * i / (count - 1), fixtures::kT0 + i));
    return {fixtures::segment(points)};
}

} // namespace

TEST_F(TrackChartTest, TheCorrectionProfilesAreScaledApartAndReadOutTogether)
{
    const TrackSegmentList before = profile(512, 1834);
    QList<ChartLinePtr> touched;
    AltitudeCorrectView view(160, before, [&touched](const ChartLinePtr &line) { touched.append(line); });
    view.resize(375, 160);
    ASSERT_TRUE(view.beforeLine());
    EXPECT_EQ(view.chartView()->lines().size(), 1);
    view.addCorrectAltitudeWithTrackSegments(profile(612, 1934));
    ASSERT_TRUE(view.afterLine());
    EXPECT_EQ(view.chartView()->lines().size(), 2);
    view.chartView()->layoutPass();
    testing_support::renderToPng(view, QStringLiteral("Tracks/AltitudeCorrectView-state"));

    QXLineChartView *chart = view.chartView();
    // Ten pixels right of the plot still selects the last point, on both lines at once, so each
    // label shows the top of its own profile.
    chart->handleTouches(chart->width() - chart->chartContentInset().right() + 10, QXLineChartView::TouchMoved);
    EXPECT_EQ(view.beforeLabel()->text(), QStringLiteral("1834.0m"));
    EXPECT_EQ(view.afterLabel()->text(), QStringLiteral("1934.0m"));
    // One move calls the callback once for each line, the before line first.
    ASSERT_EQ(touched.size(), 2);
    EXPECT_EQ(touched.at(0), view.beforeLine());

    // Emptied so that the two calls made by lifting are counted alone.
    touched.clear();
    chart->handleTouches(100, QXLineChartView::TouchEnded);
    EXPECT_TRUE(view.beforeLabel()->text().isEmpty());
    EXPECT_TRUE(view.afterLabel()->text().isEmpty());
    ASSERT_EQ(touched.size(), 2);
    EXPECT_EQ(touched.at(1)->selectIndex(), -1);
}

TEST_F(TrackChartTest, TheSameSegmentsKeepBothProfilesAndNewOnesDropTheCorrection)
{
    const TrackSegmentList before = profile(100, 200);
    AltitudeCorrectView view(160, before, {});
    view.addCorrectAltitudeWithTrackSegments(profile(150, 250));
    // Handing over the very segments already shown is no change, so the correction stays. Sameness
    // goes by the segments themselves, not by equal points, as the next step shows.
    view.setTrackData(before);
    EXPECT_EQ(view.chartView()->lines().size(), 2);
    // The same points in new segments: the before profile is built again, alone.
    view.setTrackData(profile(100, 200));
    EXPECT_EQ(view.chartView()->lines().size(), 1);
    AltitudeCorrectView tooShort(160, profile(1, 2, 1), {});
    // A single point makes no profile, so beforeLine() can be null and callers have to check it.
    EXPECT_FALSE(tooShort.beforeLine());
    EXPECT_TRUE(tooShort.chartView()->lines().isEmpty());
}

TEST_F(TrackChartTest, TheAverageSpeedMeetsTheSpeedsInOneUnit)
{
    QList<TrackPointRecord> points;
    for (int i = 0; i < 7; ++i)
        points.append(fixtures::point(10.0 * i, 100, fixtures::kT0 + i, 2 + i)); // 2 to 8 m/s
    const std::vector<ChartPointRecord> run = chartPointsFromSegments({fixtures::segment(points)});
    auto line = std::make_shared<ChartLine>(run.data(), run.size());
    line->setMode(ChartLine::ModeSpeed);
    // Given in m/s like the point speeds, while the gradient range is in km/h. Left unconverted, 5
    // would fall below the range's lower end of 7 and its stop would land beyond 1.
    line->setMidValue(5); // m/s, 18 km/h
    QXLineChartView chart;
    chart.resize(300, 150);
    chart.addOneline(line);
    chart.setMode(1);
    chart.layoutPass();
    ASSERT_FALSE(chart.isGradientHidden());
    const QList<double> stops = chart.gradientLocations();
    // Stops run from the top of the plot downwards, hence the 1 minus. The range 7 to 30 spans 23,
    // so the top speed sits at about 0.052 and the average at about 0.522.
    ASSERT_EQ(stops.size(), 4);
    // 7.2 to 28.8 km/h round to 7 to 30: the top speed and the average sit at their places.
    EXPECT_NEAR(stops.at(1), 1 - (28.8 - 7) / 23, 1e-6);
    EXPECT_NEAR(stops.at(2), 1 - (18.0 - 7) / 23, 1e-6);
}

/*
 * Checks the line overlays and the renderers they hand out: bounds, tags, colours, widths, expiry
 * and replacement. A line makes its renderer on request and keeps a weak reference to it, so the
 * tests hold renderers in shared pointers while comparing them. Rewriting points or refreshing
 * values must reach bounds and renderers too. Expiry runs on a clock the test moves by hand, and
 * that clock and the default line width are global, so the fixture restores both.
 */
#include "Map/Services/Overlays/KRArrowPolylineRender.h"
#include "Map/Services/Overlays/KRContourRenderer.h"
#include "Map/Services/Overlays/KROverLayExt.h"
#include "Map/Services/Overlays/KRPolylineWrapper.h"
#include "Map/Services/Overlays/PolylineTag.h"
#include "Map/Services/Overlays/TrackPolyline.h"
#include "Map/Services/Terrain/CombinedPolyLine.h"
#include "Platform/Foundation/Clock.h"
#include "support/PendariTest.h"

#include <QSignalSpy>

#include <cmath>
#include <memory>

using namespace platform;

namespace {

// A whole number far below the limit of exact integers in a double, so adding small whole offsets
// is exact and rectangles can be compared for equality.
constexpr double kBase = 120'000'000;

// Each point moves by step in x and half of it in y: three points at the default step lie at
// offsets (0, 0), (10, 5) and (20, 10).
std::vector<MapPoint> straightLine(int count, double step = 10)
{
    std::vector<MapPoint> points;
    for (int i = 0; i < count; ++i)
        points.push_back({kBase + i * step, kBase + i * step / 2});
    return points;
}

class PolylineOverlays : public PendariTest
{
protected:
    void TearDown() override
    {
        // The clock and the default stroke width outlive a test, so both are put back even when an
        // assertion ended it early.
        Clock::resume();
        TrackPolyline::setDefaultPolylineStrokeWidth(4);
        PendariTest::TearDown();
    }
};

} // namespace

TEST_F(PolylineOverlays, KRPolylineKeepsItsBoundsAndCentreAndRefreshesThemAfterARewrite)
{
    KRPolyline line({{kBase, kBase}, {kBase + 100, kBase + 40}});
    EXPECT_EQ(line.boundingMapRect(), MapRectMake(kBase, kBase, 100, 40));
    // The centre is the middle of the rectangle in map points, converted afterwards; averaging the
    // end latitudes would give a slightly different value, as the projection is not linear.
    const LocationCoordinate2D centre = CoordinateForMapPoint({kBase + 50, kBase + 20});
    EXPECT_DOUBLE_EQ(line.coordinate().latitude, centre.latitude);
    EXPECT_DOUBLE_EQ(line.coordinate().longitude, centre.longitude);

    // A cached rectangle left over from before the rewrite would still start at the base; the new
    // one must start 1000 further on with the same size.
    line.rewritePoints([](const MapPoint &p) { return MapPoint{p.x + 1000, p.y}; });
    EXPECT_EQ(line.boundingMapRect(), MapRectMake(kBase + 1000, kBase, 100, 40));

    KRPolyline single({{kBase, kBase}});
    EXPECT_EQ(single.boundingMapRect(), MapRectMake(kBase, kBase, 0, 0)) << "one point: the base's own rect";
}

TEST_F(PolylineOverlays, APlainPolylineCarriesATagAndDrawsAsAThinBlueLine)
{
    Polyline plain({{kBase, kBase}, {kBase + 10, kBase}});
    EXPECT_EQ(polylineTag(plain), 0) << "never set";
    setPolylineTag(plain, 3003);
    setPolylineLineColor(plain, QStringLiteral("#ff0000"));
    EXPECT_EQ(polylineTag(plain), 3003);
    EXPECT_EQ(polylineLineColor(plain), QStringLiteral("#ff0000"));

    const auto renderer = std::dynamic_pointer_cast<PolylineRenderer>(KROverLayExtRenderer(&plain));
    ASSERT_TRUE(renderer);
    // The tag colour set above is red, yet the renderer comes out blue: for a plain line the
    // stored colour does not reach the renderer.
    EXPECT_EQ(renderer->strokeColor(), QColor(Qt::blue));
    EXPECT_DOUBLE_EQ(renderer->lineWidth(), 1);

    Circle circle({30, 110}, 100);
    EXPECT_FALSE(KROverLayExtRenderer(&circle)) << "not a line and not an own-renderer overlay";
}

TEST_F(PolylineOverlays, TrackLinesDrawRedAtTheDefaultWidthTheyWereMadeWith)
{
    TrackPolyline::setDefaultPolylineStrokeWidth(6);
    // The width is copied when the line is made, so the order matters: default 6, then the line,
    // then default 2.
    std::unique_ptr<TrackPolyline> line(TrackPolyline::polylineWithPoints(straightLine(3)));
    TrackPolyline::setDefaultPolylineStrokeWidth(2);
    EXPECT_DOUBLE_EQ(line->lineStrokeWidth(), 6) << "a later default leaves existing lines alone";

    auto renderer = std::dynamic_pointer_cast<KRArrowPolylineRender>(KROverLayExtRenderer(line.get()));
    ASSERT_TRUE(renderer);
    EXPECT_EQ(renderer->strokeColor(), QColor(Qt::red));
    EXPECT_DOUBLE_EQ(renderer->lineWidth(), 6);
    EXPECT_EQ(line->renderer(), renderer) << "remembered while kept";
    const std::weak_ptr<KRArrowPolylineRender> first = renderer;
    // This drops the last strong reference. The weak one can then expire, which shows that the
    // line does not keep the renderer alive by itself.
    renderer.reset();
    EXPECT_TRUE(first.expired()) << "the line holds its renderer weakly";
    const auto again = line->renderer();
    EXPECT_TRUE(again) << "and makes a new one when asked again";
    // The older renderer is still held in again, so a new one cannot land at the same address and
    // the inequality below is reliable.
    line->rewritePoints([](const MapPoint &p) { return MapPoint{p.x + 30, p.y}; });
    EXPECT_NE(line->renderer(), again) << "converted points need a renderer made from them";
}

TEST_F(PolylineOverlays, ATrackLineExpiresOnceAtItsLatestDateAndNotForAPastOne)
{
    // Timeline in seconds: at 0 the expiry is set for 10, at 5 it moves to 15. At 11 the first
    // date has passed with no signal, and at 16 the signal has come once.
    Clock::setNow(QDateTime(QDate(2026, 5, 1), QTime(9, 0), Qt::UTC));
    std::unique_ptr<TrackPolyline> line(TrackPolyline::polylineWithPoints(straightLine(3)));
    line->setTrackIdentifier(QStringLiteral("track-7"));
    QSignalSpy expired(line.get(), &TrackPolyline::trackLineExpired);

    line->setExpireDate(Clock::now().addSecs(10));
    Clock::advance(5);
    line->setExpireDate(Clock::now().addSecs(10)); // replaces the first schedule
    Clock::advance(6);
    EXPECT_EQ(expired.count(), 0) << "the first date no longer counts";
    Clock::advance(5);
    ASSERT_EQ(expired.count(), 1);
    EXPECT_EQ(expired.at(0).at(0).toString(), QStringLiteral("track-7"));
    EXPECT_FALSE(line->expireDate()) << "the date is cleared when it fires";

    // The count stays at the 1 from before, even after a minute: a date already past schedules
    // nothing.
    line->setExpireDate(Clock::now().addSecs(-1));
    Clock::advance(60);
    EXPECT_EQ(expired.count(), 1) << "a past date leaves the line shown";
}

TEST_F(PolylineOverlays, ValueColoursBlendGreenYellowRedAcrossTheReferences)
{
    struct Case { float value; ValueAddedTrackPolyLine::Color want; const char *why; };
    const Case cases[] = {
        {0, {0, 1, 0, 1}, "the minimum is green"},
        {5, {1, 1, 0, 1}, "the middle is yellow"},
        {10, {1, 0, 0, 1}, "the maximum is red"},
        {2.5f, {0.5f, 1, 0, 1}, "halfway between green and yellow"},
        {7.5f, {1, 0.5f, 0, 1}, "halfway between yellow and red"},
    };
    // The values are not in order of size, so the lowest and highest have to be searched for and
    // not read from the ends.
    std::vector<float> values;
    for (const Case &c : cases)
        values.push_back(c.value);
    std::unique_ptr<ValueAddedTrackPolyLine> line(
        ValueAddedTrackPolyLine::polylineWithPoints(straightLine(int(values.size())), values));
    EXPECT_FLOAT_EQ(line->minRefValue(), 0);
    EXPECT_FLOAT_EQ(line->midRefValue(), 5);
    EXPECT_FLOAT_EQ(line->maxRefValue(), 10);
    // Four floats per point in the order red, green, blue, alpha: 5 points need 20, and point 3
    // starts at index 12. A value of 2.5 lies halfway from 0 to 5, so its red is 0.5 while green
    // stays 1.
    std::vector<float> buffer(values.size() * 4);
    ASSERT_TRUE(line->createColorValuesToBuffer(buffer.data()));
    for (size_t i = 0; i < values.size(); ++i)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(buffer[i * 4 + size_t(c)], cases[i].want[size_t(c)], 1e-6) << cases[i].why;

    // The middle is halfway between the extremes, (-9 + -1) / 2 = -5, and not the average, which
    // would be about -4.33. Negative values also show that the maximum does not start from 0.
    std::unique_ptr<ValueAddedTrackPolyLine> negative(
        ValueAddedTrackPolyLine::polylineWithPoints(straightLine(3), {-3, -9, -1}));
    EXPECT_FLOAT_EQ(negative->minRefValue(), -9);
    EXPECT_FLOAT_EQ(negative->maxRefValue(), -1);
    EXPECT_FLOAT_EQ(negative->midRefValue(), -5);
}

TEST_F(PolylineOverlays, EqualValuesGiveNoColoursSoTheLineDrawsPlainlyInItsMiddleColour)
{
    // With equal values the range is zero and there is nothing to blend across, so the buffer call
    // reports false and the renderer falls back to one stroke colour.
    std::unique_ptr<ValueAddedTrackPolyLine> flat(
        ValueAddedTrackPolyLine::polylineWithPoints(straightLine(4), {3, 3, 3, 3}));
    std::vector<float> buffer(16);
    EXPECT_FALSE(flat->createColorValuesToBuffer(buffer.data()));
    const auto renderer = std::dynamic_pointer_cast<KRArrowPolylineRender>(flat->renderer());
    ASSERT_TRUE(renderer);
    EXPECT_EQ(renderer->colorCount(), 0);
    EXPECT_EQ(renderer->strokeColor(), QColor(Qt::yellow));
    EXPECT_TRUE(renderer->smoothColorJoin());

    // New references make colours; the kept renderer gets them.
    flat->setPointsValue(std::vector<float>{0, 1, 2, 3});
    // References are taken from the new values, 0 to 3, so they come after setPointsValue and
    // before the refresh that passes four colours, one per point, to the renderer held above.
    flat->setDefaultRefrenceValues();
    flat->refreshPolyLine();
    EXPECT_EQ(renderer->colorCount(), 4);
    EXPECT_FALSE(flat->createColorValuesToBuffer(nullptr)) << "no buffer, no colours";
    // An invalid colour becomes four zeros, so it is transparent and not opaque black.
    EXPECT_EQ(ValueAddedTrackPolyLine::colorCompnetFromColor(QColor()), (ValueAddedTrackPolyLine::Color{0, 0, 0, 0}));
}

TEST_F(PolylineOverlays, ARebuiltWrapperHandsOverItsLineWithTheSameTagAndDirection)
{
    KRArrowPolylineWrapper wrapper(straightLine(5));
    wrapper.setTag(77);
    wrapper.setReverse(true);
    // Kept as a bare address: once the wrapper rebuilds, the old line is gone and this pointer may
    // be compared but not read.
    KRPolyline *shown = wrapper.polyline();
    EXPECT_EQ(polylineTag(*shown), 77);
    EXPECT_TRUE(wrapper.arrowPolyline()->reverse());

    QSignalSpy replaced(&wrapper, &KRPolylineWrapper::polylineReplaced);
    std::vector<MapPoint> converted = wrapper.points();
    for (MapPoint &p : converted)
        p.x += 500;
    wrapper.setPoints(converted);
    // Taken after setPoints, and it still refers to the line first shown. New points alone do not
    // replace the line; setOverlayNeedsUpdate does, with one signal carrying the old line and then
    // the new.
    const std::weak_ptr<KRPolyline> old = wrapper.sharedPolyline();
    wrapper.setOverlayNeedsUpdate();

    ASSERT_EQ(replaced.count(), 1);
    EXPECT_EQ(replaced.at(0).at(0).value<KRPolyline *>(), shown);
    EXPECT_EQ(replaced.at(0).at(1).value<KRPolyline *>(), wrapper.polyline());
    EXPECT_TRUE(old.expired()) << "the wrapper no longer keeps the old line";
    EXPECT_NE(wrapper.polyline(), shown);
    EXPECT_EQ(polylineTag(*wrapper.polyline()), 77);
    ASSERT_TRUE(qobject_cast<KRArrowPolyline *>(wrapper.polyline()));
    EXPECT_TRUE(wrapper.arrowPolyline()->reverse());
    EXPECT_DOUBLE_EQ(wrapper.polyline()->boundingMapRect().minX(), kBase + 500);

    KRPolylineWrapper plain(straightLine(2));
    EXPECT_FALSE(qobject_cast<KRArrowPolyline *>(plain.polyline())) << "a plain wrapper shows a plain line";
}

TEST_F(PolylineOverlays, CombinedLinesReadTheirRecordsAndAnswerForAContourRenderer)
{
    // Flat x, y pairs, with the count given in points and not in doubles: four numbers make 2
    // points, six make 3.
    const double a[] = {kBase, kBase, kBase + 30, kBase + 10};
    const double b[] = {kBase + 5, kBase - 20, kBase + 6, kBase + 40, kBase + 7, kBase + 50};
    CombinedPolyLine lines({CombinedPolyLine::lineRecord(1200, a, 2), CombinedPolyLine::lineRecord(-15, b, 3)});
    EXPECT_EQ(lines.pointsCount(), 5);
    // The union of both lines: x runs from 0 to 30 in the first, y from -20 to 50 in the second,
    // so the rectangle is 30 by 70.
    EXPECT_EQ(lines.boundingMapRect(), MapRectMake(kBase, kBase - 20, 30, 70));
    const CombinedPolyLine::Line second = lines.singleLineAtIndex(1);
    EXPECT_EQ(second.value, -15);
    EXPECT_EQ(second.count, 3);
    EXPECT_EQ(second.point(2), (MapPoint{kBase + 7, kBase + 50}));
    // An index past the end gives an empty line with a null pointer, so a caller must check count
    // before reading points.
    const CombinedPolyLine::Line beyond = lines.singleLineAtIndex(2);
    EXPECT_EQ(beyond.count, 0);
    EXPECT_EQ(beyond.points, nullptr);

    lines.setLineWitdh(0);
    const auto renderer = std::dynamic_pointer_cast<KRContourRenderer>(lines.renderer());
    ASSERT_TRUE(renderer);
    EXPECT_EQ(renderer->strokeColor(), QColor(Qt::blue));
    EXPECT_DOUBLE_EQ(renderer->lineWidth(), 1) << "a width of 0 draws 1";
    EXPECT_EQ(KROverLayExtRenderer(&lines), renderer);

    // The test rectangle starts at the origin, where an all-zero bounding rectangle would lie, so
    // an empty set needs its own answer.
    CombinedPolyLine empty({});
    EXPECT_FALSE(empty.intersectsMapRect(MapRectMake(0, 0, 1000, 1000))) << "no points lie nowhere";
}

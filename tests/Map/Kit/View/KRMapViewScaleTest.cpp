/*
 * Checks how a map's metres per pixel become the length of the scale bar's rule and the spacing of
 * the radar's rings. The first four tests feed plain values to the static rules and to a bar that
 * stands alone; the fixture tests then build whole maps and compare bar, radar and refresh link
 * with the camera. One chain runs through them: metres per pixel select the rule, and the rule
 * divided by metres per pixel gives both the bar's length and the ring step.
 */
#include "Map/Services/Sources/KRMapViewTestSupport.h"

#include "Core/Setting/SettingManager.h"
#include "Map/Screens/View/MapScaleBar.h"
#include "Map/Screens/View/RadarView.h"
#include "Map/Screens/View/_MYMapView.h"
#include "Platform/Foundation/Clock.h"
#include "support/TestUtilities.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace map_view_testing;

namespace {
class KRMapViewScaleTest : public MapViewTest
{
};
} // namespace

TEST(MapScaleRule, IsTenTwentyOrFiftyTimesAPowerOfTenAndAtMostWhatSixtyPointsCover)
{
    struct Case
    {
        double meterPerPixel;
        double rule;
    };
    // Sixty points at 12 metres per pixel cover 720 metres, so 500 is the longest rule that fits;
    // at 17 they cover 1020 and 1000 just fits. At 0.1 they cover only 6, yet the rule is 10, the
    // shortest in the table. Zero and negative scales give 0 instead of a rule.
    const Case cases[] = {
        {0.1, 10}, {1, 50}, {2.5, 100}, {10, 500}, {12, 500}, {100, 5000}, {0.4, 20}, {17, 1000}, {0, 0}, {-3, 0},
    };
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(KRMapView::ruleLengthForMeterPerPixel(c.meterPerPixel), c.rule) << c.meterPerPixel;
}

TEST(MapScaleBarText, ReadsMetresUpToOneKilometreThenTrimmedKilometres)
{
    struct Case
    {
        qint64 meters;
        const char *text;
    };
    // Exactly 1000 still reads in metres. Above it two decimals are kept, so 1234 becomes 1.23,
    // and trailing zeros go, so 1500 reads 1.5 and 2000 plain 2.
    const Case cases[] = {{0, "0m"}, {50, "50m"}, {1000, "1000m"}, {1500, "1.5km"}, {2000, "2km"}, {20000, "20km"},
                          {1234, "1.23km"}};
    for (const Case &c : cases)
        EXPECT_EQ(MapScaleBar::distanceText(c.meters, true), QString::fromUtf8(c.text));
    EXPECT_EQ(MapScaleBar::trimlastZeroCharector(QStringLiteral("100")), QStringLiteral("100")) << "no point, no trim";
    EXPECT_EQ(MapScaleBar::trimlastZeroCharector(QStringLiteral("2.50")), QStringLiteral("2.5"));
    EXPECT_EQ(MapScaleBar::zoomText(15.27), QStringLiteral("15.3级"));
}

TEST(MapScaleBarGeometry, RunsFromEitherEdgeForTheRuleOverTheScale)
{
    MapScaleBar bar;
    bar.setMeterPerPixel(12);
    bar.setMeterPerRule(500);
    bar.setAlign(0);
    MapScaleBar::Geometry g = bar.geometryForSize(200, 16);
    EXPECT_DOUBLE_EQ(g.x0, 0);
    // 500 metres at 12 metres per pixel make a bar of about 41.67 pixels.
    EXPECT_NEAR(g.x1, 500.0 / 12, 1e-9);
    EXPECT_DOUBLE_EQ(g.y0, 11);
    bar.setAlign(2);
    g = bar.geometryForSize(200, 16);
    EXPECT_DOUBLE_EQ(g.x0, 165) << "35 points left of the right edge for the zoom text";
    // Aligned right, the bar grows leftwards from x0: 165 - 41.67 is about 123.33.
    EXPECT_NEAR(g.x1, 165 - 500.0 / 12, 1e-9);
    bar.setMeterPerPixel(0);
    EXPECT_DOUBLE_EQ(bar.geometryForSize(200, 16).x1, 165) << "no scale yet: no bar, not an endless one";
}

TEST(RadarRings, RunOneStepApartWhileBelowSixtyFivePercentOfTheHeight)
{
    // The limit is 65% of 800, or 520. Radii start at 1 and grow by 40, so the thirteenth is 1 +
    // 12 * 40 = 481 and the next, 521, is over the limit.
    const std::vector<double> rings = RadarView::ringRadiiFor(800, 40);
    ASSERT_EQ(rings.size(), 13u);
    EXPECT_DOUBLE_EQ(rings.front(), 1);
    EXPECT_DOUBLE_EQ(rings.back(), 481);
    EXPECT_EQ(RadarView::ringRadiiFor(800, 0), std::vector<double>{1}) << "no step: only the first ring";
    // At height 1 the limit is 0.65, below even the first radius of 1, so the list is empty.
    EXPECT_TRUE(RadarView::ringRadiiFor(1, 40).empty());
}

TEST_F(KRMapViewScaleTest, TheBarFollowsTheMapAndKeepsAFrameTheScreenChose)
{
    auto map = makeMap({40, 116}, 14, {375, 667});
    map->reloadMapScaleView();
    MapScaleBar *bar = map->mapScaleView();
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->geometry(), QRect(50, 667 - 26, 200, 16));
    const double perPixel = map->meterPerPixel();
    EXPECT_NEAR(perPixel, map->baseMapView()->metersPerPoint(), perPixel * 0.01) << "the east-west scale";
    EXPECT_DOUBLE_EQ(bar->meterPerRule(), KRMapView::ruleLengthForMeterPerPixel(perPixel));
    EXPECT_DOUBLE_EQ(bar->zoomlevel(), 14);

    map->setMapScaleFrame(QRectF(20, 30, 150, 16));
    EXPECT_EQ(bar->geometry(), QRect(20, 30, 150, 16)) << "at once";
    // A bar in its default place would move to y = 574 at this height; staying at 30 shows that
    // layout respects the chosen frame.
    map->resize(375, 600);
    EXPECT_EQ(bar->geometry(), QRect(20, 30, 150, 16)) << "and across layouts";
    map->setMapScaleFrame(QRectF());
    map->resize(375, 500);
    EXPECT_EQ(bar->geometry(), QRect(50, 500 - 26, 200, 16)) << "the zero rect brings the default back";
    map->setHideMapScaleView(true);
    EXPECT_TRUE(bar->isHidden());
}

TEST_F(KRMapViewScaleTest, EachMapMeasuresAcrossItsOwnMiddleWhateverTheScreen)
{
    // At zoom 4 the latitude changes fast down the map: a probe at the screen's half height
    // would read the scale of another latitude than a short or a tall map shows mid-way.
    auto shortMap = makeMap({55, 30}, 4, {320, 240});
    auto tallMap = makeMap({55, 30}, 4, {320, 1400});
    const double low = shortMap->meterPerPixel(), high = tallMap->meterPerPixel();
    EXPECT_NEAR(low, shortMap->baseMapView()->metersPerPoint(), low * 0.01);
    EXPECT_NEAR(high, tallMap->baseMapView()->metersPerPoint(), high * 0.01);
    // Both maps share centre and zoom and differ only in height, so their scales may differ by no
    // more than the 1% tolerance.
    EXPECT_NEAR(low, high, low * 0.01) << "one camera, one scale";
}

TEST_F(KRMapViewScaleTest, TheRadarSettingReachesEveryMapAndTheRingsFollowTheScale)
{
    auto first = makeMap({40, 116}, 14);
    auto second = makeMap({40, 116}, 10);
    EXPECT_FALSE(first->radarView());
    SettingManager::defaultManager().setShouldDisplayRadar(true);
    ASSERT_TRUE(first->radarView());
    ASSERT_TRUE(second->radarView());
    // The step is the rule in pixels, so neighbouring rings lie as far apart as the scale bar is
    // long.
    const double step = first->meterPerRule() / first->meterPerPixel();
    EXPECT_DOUBLE_EQ(first->radarView()->scale(), step);
    // With two radii or more, the comparison below also tests the step and not just the first
    // ring.
    ASSERT_GE(first->radarView()->ringRadiiFor(667, step).size(), 2u);
    EXPECT_EQ(first->radarView()->ringRadii(), RadarView::ringRadiiFor(first->radarView()->height(), step));
    // The order of a widget's children is their stacking order, so the next index means drawn
    // directly on top.
    EXPECT_EQ(first->children().indexOf(first->radarView()), first->children().indexOf(first->baseMapView()) + 1)
        << "directly above the map, below the decorations";

    SettingManager::defaultManager().setShouldDisplayRadar(false);
    EXPECT_FALSE(first->radarView());
    EXPECT_FALSE(second->radarView());
}

TEST_F(KRMapViewScaleTest, TheScaleRefreshRunsOnlyWhileTheRegionChanges)
{
    auto map = makeMap({40, 116}, 14);
    EXPECT_FALSE(map->isScaleDisplayLinkRunning());
    // Without animation the change starts and ends inside this call, so the link must be stopped
    // again, and the bar up to date, as soon as it returns.
    map->baseMapView()->setZoomLevel(15, false);
    EXPECT_FALSE(map->isScaleDisplayLinkRunning()) << "paused again once the change ended";
    EXPECT_DOUBLE_EQ(map->mapScaleView()->zoomlevel(), 15);
    map->viewWillDisappear();
    EXPECT_FALSE(map->isScaleDisplayLinkRunning());
}

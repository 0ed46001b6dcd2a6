/*
 * Checks the terrain layers on a map: road tiles, contour lines and the banner that reports their
 * downloads. The road tests switch settings and flags and move the clock by hand, because the
 * layer arrives, and a finished banner row leaves, after a delay. The contour test runs a longer
 * chain: catalogue entry, synthetic elevation file, stored contour data, loader, overlays and
 * finally pixels. Both layers are switched through the shared SettingManager, which a living map
 * reacts to at once.
 */
#include "Map/Services/Sources/KRMapViewTestSupport.h"
#include "Map/Services/Terrain/TerrainTestSupport.h"

#include "Core/Setting/SettingManager.h"
#include "Map/Services/Data/KRMapViewData.h"
#include "Map/Services/Sources/KRMapSourceManager.h"
#include "Map/Services/Terrain/CombinedPolyLine.h"
#include "Map/Services/Terrain/ContourLoadHelper.h"
#include "Map/Kit/Terrain/ContourTaskRemindView.h"
#include "Map/Services/Terrain/KRPolyLine2ImageTileOverlay.h"
#include "Map/Services/Terrain/QXXMLParser.h"
#include "Map/Services/Terrain/RoadNetLoadHelper.h"
#include "Map/Services/Terrain/ShapefileDataManager.h"
#include "Map/Screens/View/_MYMapView.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/UI/Animation.h"
#include "support/TestUtilities.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QFile>

#include <gtest/gtest.h>

using namespace map_view_testing;

namespace {

// Asks the base map for its overlays and tests their type, so the answer tells what was really
// added, whatever the setting says.
bool hasRoadLayer(const KRMapView &map)
{
    for (platform::Overlay *overlay : map.baseMapView()->overlays())
        if (qobject_cast<KRPolyLine2ImageTileOverlay *>(overlay))
            return true;
    return false;
}

class KRMapViewRoadTest : public MapViewTest
{
};

// One entry, 401, a tenth of a degree wide and high; its middle, (40.05, 116.05), is where the
// contour test centres the map.
const QByteArray kCatalogue = R"(<c>
  <row Fid="401" TSize="1000" XMin="116" XMax="116.1" YMin="40" YMax="40.1" version="1"/>
</c>)";

// A converted elevation tile (a cone) under the map, on a real catalogue source.
class KRMapViewContourTest : public TerrainTest
{
protected:
    void SetUp() override
    {
        // The base is set up first because home() and server(), used further down, are inherited
        // from it.
        TerrainTest::SetUp();
        platform::Animation::setEnabled(false);
        // The same entry goes into the catalogue for either type, with a new parser each time.
        for (int type : {0, 1}) {
            QXXMLParser parser(kCatalogue);
            parser.setType(type);
            ASSERT_TRUE(parser.startParser());
        }
        QFile tif(ShapefileDataManager::tifPathWithTifID(401));
        ASSERT_TRUE(tif.open(QIODevice::WriteOnly));
        // 116.0, 40.1 and 0.1 repeat the west edge, north edge and span of the catalogue entry, so
        // the cone lies exactly on tile 401.
        tif.write(coneTiff(home(), 116.0, 40.1, 0.1, 900));
        // Closing flushes the data; the conversion below opens the file again by its name.
        tif.close();
        ASSERT_TRUE(ShapefileDataManager::saveDataFromTifFileAtPath(tif.fileName(), 401, false));
        // The catalogue's colours by its id, but tiles only from the loopback server.
        KRMapSourcePtr local = KRMapSourceManager::defaultManager().getMapSourceWithId("10002")->copy();
        // Set on the copy, not on the object that the shared manager hands out.
        local->setTileUrlTemplate(server().url("/no-tiles/{z}/{x}/{y}.png"));
        KRMapViewData::sharedInstance().setMapSource(local);
    }
    void TearDown() override
    {
        TerrainTest::TearDown();
        // Clock and animation are switches for the whole process; left as they are, later tests
        // would inherit the time set here and run without animation.
        platform::Clock::resume();
        platform::Animation::setEnabled(true);
    }
};

} // namespace

TEST_F(KRMapViewRoadTest, TheRoadLayerComesASecondAfterConstructionAndFollowsTheSettingAndFlags)
{
    // Switched on before the map exists, so the layer has to come from the map's own delayed start
    // and not from a change of the setting.
    SettingManager::defaultManager().setShouldDisplayRoadNetwork(true);
    auto map = makeMap();
    EXPECT_FALSE(hasRoadLayer(*map));
    platform::Clock::advance(1.0);
    ASSERT_TRUE(hasRoadLayer(*map));
    // Index 0 belongs to the base tiles. For a shorter list value(1) gives null, which fails the
    // check instead of reading out of range.
    EXPECT_TRUE(qobject_cast<KRPolyLine2ImageTileOverlay *>(map->baseMapView()->overlays().value(1)))
        << "just above the tiles";

    SettingManager::defaultManager().setShouldDisplayRoadNetwork(false);
    EXPECT_FALSE(hasRoadLayer(*map));

    // Forced on: the setting going off again leaves it; a source switch takes it off for good
    // unless the map also ignores the setting on reloads.
    map->setMandatoryShowRoadNet(true);
    // The setting is still off, so only the mandatory flag can bring the layer here.
    map->loadRoad();
    ASSERT_TRUE(hasRoadLayer(*map));
    // On and off again, because it is the change to off that would normally remove the layer.
    SettingManager::defaultManager().setShouldDisplayRoadNetwork(true);
    SettingManager::defaultManager().setShouldDisplayRoadNetwork(false);
    EXPECT_TRUE(hasRoadLayer(*map));
    map->setIgnoreCommonMapType(true);
    map->setMapSource(makeSource("other"));
    EXPECT_FALSE(hasRoadLayer(*map));
    // The setting is off during both source switches, so this flag alone accounts for the layer
    // surviving the second one.
    map->setIgnoreRoadShouldDisplay(true);
    map->setMapSource(makeSource("third"));
    EXPECT_TRUE(hasRoadLayer(*map));
    EXPECT_EQ(map->roadLoader()->mapSource()->uuid(), "third") << "the loader follows the source";
}

TEST_F(KRMapViewRoadTest, TheBannerAnnouncesItsRowsAndTheCompassStepsDown)
{
    auto map = makeMap();
    ASSERT_TRUE(map->contourBanner());
    EXPECT_EQ(map->contourBanner()->property("tag").toInt(), KRMapView::kContourBannerTag);
    EXPECT_EQ(map->compassButton()->geometry(), QRect(10, 10, 40, 40));

    map->setContourProgress(0);
    map->setDownloadingTifID(401);
    // The status goes last, when the number and the progress that the row's text shows are already
    // in place.
    map->setContourDownloadStatus(1);
    QCoreApplication::processEvents();
    EXPECT_EQ(map->contourBanner()->contourText(), QStringLiteral("等高线区块401已下载0.0%"));
    EXPECT_EQ(map->compassButton()->geometry(), QRect(10, 30, 40, 40));

    map->setRoadProgress(0);
    map->setDownloadingRoadID(77);
    map->setRoadDownloadStatus(1);
    QCoreApplication::processEvents();
    EXPECT_EQ(map->compassButton()->geometry(), QRect(10, 50, 40, 40)) << "20 points per visible row";

    map->setRoadProgress(1);
    map->setRoadDownloadStatus(6);
    EXPECT_EQ(map->contourBanner()->roadText(), QStringLiteral("路网区块77已下载完成"));
    // After 0.31 seconds the finished road row is gone and its status is back at 0. The contour
    // row stays, so the compass moves up by one row, from 50 to 30, and not to its first place at
    // 10.
    platform::Clock::advance(0.31);
    EXPECT_EQ(map->roadDownloadStatus(), 0) << "a finished row goes shortly after";
    EXPECT_EQ(map->compassButton()->geometry(), QRect(10, 30, 40, 40));
}

TEST_F(KRMapViewContourTest, ContourLinesOfASyntheticElevationTileAreDrawnOnTheMap)
{
    platform::Clock::setNow(QDateTime(QDate(2024, 5, 1), QTime(8, 0), Qt::UTC));
    auto map = std::make_unique<KRMapView>();
    map->resize(375, 667);
    map->show();
    map->setCenterCoordinate({40.05, 116.05});
    map->setZoomLevel(13);
    // Taken while contours are still off: it supplies the ground colour and the number of pixels
    // that match by chance.
    const QImage before = map->grab().toImage();

    // Turning the setting on gives the map a loader; its refresh puts the lines on the map.
    SettingManager::defaultManager().setShouldDisplayContours(true);
    // This shared pointer keeps the loader alive here, even after the map has let go of its own.
    const std::shared_ptr<ContourLoadHelper> loader = map->getContourLoaderHelper();
    ASSERT_TRUE(loader);
    EXPECT_EQ(loader->uuid(), "10002");
    loader->refreshContourOnMap();
    // Not loading is not enough, since that also holds for a loader that found nothing; there must
    // be contours too.
    ASSERT_TRUE(testing_support::waitUntil([&] { return !loader->isLoading() && !loader->contours().isEmpty(); }));
    int lines = 0;
    for (platform::Overlay *overlay : map->baseMapView()->overlays())
        lines += qobject_cast<CombinedPolyLine *>(overlay) != nullptr;
    EXPECT_EQ(lines, loader->contours().size());
    // Tiles still being drawn would leave lines out of the picture, so the compositor is given
    // time to finish.
    testing_support::waitUntil([&] { return map->baseMapView()->tileCompositor().pendingCount() == 0; });
    QCoreApplication::processEvents();
    const QImage drawn = QImage(testing_support::renderToPng(*map, "Map/View/KRMapView-contours"));

    const ContourLoadHelper::Colors colours = ContourLoadHelper::colorsOfSource("10002");
    const QPoint peak = map->convertCoordinateToPointToView({40.05, 116.05}).toPoint();
    const QRect around(peak - QPoint(120, 120), QSize(240, 240));
    // The lines are translucent: what shows is their colour over the empty map.
    const QColor ground = before.pixelColor(peak);
    // Each channel is ground * (1 - a) + line * a: with a = 0.5, a ground of 0.8 and a line of 0.2
    // show as 0.5.
    const double a = colours.normal.alphaF();
    const QColor seen = QColor::fromRgbF(float(ground.redF() * (1 - a) + colours.normal.redF() * a),
                                         float(ground.greenF() * (1 - a) + colours.normal.greenF() * a),
                                         float(ground.blueF() * (1 - a) + colours.normal.blueF() * a));
    // Counting the same colour in the earlier picture cancels ground that happens to match; the
    // lines must add more than 100 pixels inside the 240 by 240 square around the peak.
    EXPECT_GT(countPixels(drawn, seen, 40, around), countPixels(before, seen, 40, around) + 100)
        << "rings of the cone around its peak";

    // Off again: no lines and no loader.
    SettingManager::defaultManager().setShouldDisplayContours(false);
    EXPECT_FALSE(map->getContourLoaderHelper());
    for (platform::Overlay *overlay : map->baseMapView()->overlays())
        EXPECT_FALSE(qobject_cast<CombinedPolyLine *>(overlay));
}

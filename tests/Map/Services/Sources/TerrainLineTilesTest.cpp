/*
 * Checks how stored road and contour lines become overlays and tile images. Each test starts from
 * a catalogue with one block, writes road or elevation data for it, and reads the lines back by
 * zoom, rectangle and coordinate system. Images are judged by counting coloured pixels, not by
 * comparing them with a stored picture. The loaders are tested against a fake map that records
 * which overlays they add and remove; contour loading runs in the background, so those tests wait
 * for it to finish.
 */
#include "Map/Services/Terrain/TerrainTestSupport.h"
#include "support/TestUtilities.h"

#include "Map/Services/Sources/KRMapSourceManager.h"
#include "Map/Services/Terrain/ContourLoadHelper.h"
#include "Map/Services/Terrain/ContourRegionFileInfoDataManager.h"
#include "Map/Services/Terrain/QXXMLParser.h"
#include "Map/Services/Terrain/RoadNetLoadHelper.h"
#include "Map/Services/Terrain/RoadNetworkConfigDataManager.h"
#include "Map/Services/Terrain/ShapefileDataManager.h"
#include "Map/Services/Terrain/TerrainMapHost.h"
#include "Map/Services/Tiles/KRMapTile.h"
#include "Platform/Foundation/Clock.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>

using testing_support::waitUntil;

namespace {
// One block, number 401, from 116 to 116.1 degrees east and 40 to 40.1 degrees north. The files
// written by the tests use the same number and lie in this area.
const QByteArray kCatalogue = R"(<c>
  <row Fid="401" TSize="1000" XMin="116" XMax="116.1" YMin="40" YMax="40.1" version="1"/>
</c>)";

// Pixels of the image that are not transparent, and how many of them are near the colour.
std::pair<int, int> inkOf(const QImage &image, const QColor &color)
{
    int ink = 0, matching = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel.alpha() == 0)
                continue;
            ++ink;
            // Smoothed line edges are partly transparent and count as ink but not as a match. For
            // the colour (220, 20, 20), an opaque pixel (200, 40, 40) matches, since each channel
            // is 20 away; the same pixel with alpha 120 does not.
            if (pixel.alpha() > 200 && std::abs(pixel.red() - color.red()) < 40
                && std::abs(pixel.green() - color.green()) < 40 && std::abs(pixel.blue() - color.blue()) < 40)
                ++matching;
        }
    }
    return {ink, matching};
}

// The mean x of the ink, to see where lines are drawn.
double inkCentre(const QImage &image)
{
    double sum = 0;
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y).alpha() > 0) {
                sum += x;
                ++count;
            }
    // An image without ink gives -1, which is no valid column and avoids dividing by zero.
    return count ? sum / count : -1;
}

// Stands in for the map on the host side of the loaders. It keeps what they hand over in plain
// lists, so a test can see at any moment which overlays are on the map. The tile overlays are raw
// pointers that it never deletes.
class FakeMap : public TerrainMapHost
{
public:
    double zoom = 13;
    platform::MapRect visible;
    QList<CombinedPolyLinePtr> lines;
    QList<KRPolyLine2ImageTileOverlay *> tiles;

    double zoomLevel() const override { return zoom; }
    platform::MapRect visibleMapRect() const override { return visible; }
    void addLineOverlays(const QList<CombinedPolyLinePtr> &o) override { lines += o; }
    void removeLineOverlays(const QList<CombinedPolyLinePtr> &o) override
    {
        for (const auto &line : o)
            lines.removeAll(line);
    }
    void insertTileOverlay(KRPolyLine2ImageTileOverlay *o, int) override { tiles.append(o); }
    void removeTileOverlay(KRPolyLine2ImageTileOverlay *o) override { tiles.removeAll(o); }
};
} // namespace

class TerrainLineTilesTest : public TerrainTest
{
protected:
    void SetUp() override
    {
        TerrainTest::SetUp();
        // The block is registered under both types, 0 and 1, so road and contour tests can share
        // this setup. A failed assertion here keeps the test body from running.
        for (int type : {0, 1}) {
            QXXMLParser parser(kCatalogue);
            parser.setType(type);
            ASSERT_TRUE(parser.startParser());
        }
    }

    // The map tile at zoom z over the middle of the block.
    static KRMapTile middleTile(int zoom) { return KRMapTile::coordinateToTilePosition({40.05, 116.05}, zoom); }
};

TEST_F(TerrainLineTilesTest, RoadLinesArePaintedIntoTilesInTheSourceColour)
{
    // A road crossing the block from west to east, with a two-part road beside it.
    const QString folder = ShapefileDataManager::roadNetworkFolderWithRoadID(401);
    // At zoom 14 a tile is 360 / 16384, about 0.022 degrees, wide. The second road spans 116.04 to
    // 116.055, only 0.015, and fits into the tile over the middle of the block, while the first
    // road runs right through that tile.
    makeRoadShapefile(folder, {{{{116.0, 40.05}, {116.05, 40.0502}, {116.1, 40.05}}, 1, 10, 12000, false},
                               {{{116.04, 40.03}, {116.045, 40.07}, {116.05, 40.03}, {116.055, 40.07}}, 2, 20, 9000, true}});
    const QColor red(220, 20, 20);
    const KRMapTile tile = middleTile(14);
    // The renderer gets its lines through a function that it calls with a zoom and a rectangle, so
    // the test picks the coordinate system and colour without a loader or a map.
    const QImage image = KRPolyLine2ImageTileOverlay::renderTile(
        [&](int zoom, const platform::MapRect &rect) { return RoadNetLoadHelper::readLines(zoom, rect, 0, red); },
        tile.x(), tile.y(), 14);
    image.save(testing_support::testOutputFolder() + QStringLiteral("/road-tile.png"));
    const auto [ink, matching] = inkOf(image, red);
    EXPECT_GT(ink, 200) << "the roads are drawn";
    // A third is enough, because the smoothed edges of thin lines are ink that misses the colour.
    EXPECT_GT(matching, ink / 3) << "in the road colour";

    // The lines of the tile: the straight road and both parts of the other one.
    int runs = 0;
    // Only calls with points are counted, since a rectangle without data is also answered, with a
    // count of 0.
    ShapefileDataManager::loadTrackNetForMapRect(KRMapTile::mapRectForTile(tile.x(), tile.y(), 14), 0, false, 14,
                                                 [&](const double *, int count, qint64, qint64) { runs += count > 0; });
    EXPECT_EQ(runs, 3);

    // The same tile of a GCJ-02 map shows the lines shifted to their GCJ-02 place.
    const QImage shifted = KRPolyLine2ImageTileOverlay::renderTile(
        [&](int zoom, const platform::MapRect &rect) { return RoadNetLoadHelper::readLines(zoom, rect, 1, red); },
        tile.x(), tile.y(), 14);
    // The straight road fills the tile from side to side, so its centre hardly moves. The
    // difference comes mainly from the second road, whose parts run north to south.
    EXPECT_GT(std::abs(inkCentre(shifted) - inkCentre(image)), 5.0);

    // No package under a tile, or a level outside 11..20: no tile image at all.
    const KRMapTile far = KRMapTile::coordinateToTilePosition({30.0, 100.0}, 14);
    auto lines = [&](int zoom, const platform::MapRect &rect) { return RoadNetLoadHelper::readLines(zoom, rect, 0, red); };
    EXPECT_TRUE(KRPolyLine2ImageTileOverlay::renderTile(lines, far.x(), far.y(), 14).isNull());
    // This tile does lie over the block, so the zoom of 10 is what leaves it without an image.
    const KRMapTile low = middleTile(10);
    EXPECT_TRUE(KRPolyLine2ImageTileOverlay::renderTile(lines, low.x(), low.y(), 10).isNull());
}

TEST_F(TerrainLineTilesTest, TheRoadLoaderKeepsOneOverlayOnItsMap)
{
    FakeMap map;
    auto loader = std::make_shared<RoadNetLoadHelper>();
    map.setRoadLoader(loader);
    loader->loadRoad();
    // A second call must find the overlay already in place and not add another.
    loader->loadRoad();
    EXPECT_EQ(map.tiles.size(), 1);
    map.setRoadLoader(loader);
    EXPECT_EQ(map.tiles.size(), 1) << "attaching the same loader again changes nothing";
    loader->cancelLoadRoad();
    EXPECT_TRUE(map.tiles.isEmpty());
    // Loaded again after the cancel, so that detaching has an overlay to remove.
    loader->loadRoad();
    map.setRoadLoader(nullptr);
    EXPECT_TRUE(map.tiles.isEmpty()) << "a detached loader takes its overlay along";
}

TEST_F(TerrainLineTilesTest, ContourLinesComeInTwoStylesAndDrawIntoImages)
{
    // A converted single tile under the map.
    QFile tif(ShapefileDataManager::tifPathWithTifID(401));
    ASSERT_TRUE(tif.open(QIODevice::WriteOnly));
    tif.write(coneTiff(home(), 116.0, 40.1, 0.1, 900));
    // Closed before the conversion, which opens the file by its path and needs all the bytes on
    // disk.
    tif.close();
    ASSERT_TRUE(ShapefileDataManager::saveDataFromTifFileAtPath(tif.fileName(), 401, false));
    ASSERT_TRUE(ContourRegionFileInfoDataManager::manager()->regionFileInfoWithTifID(401));

    // Map points grow towards the south, so the north-west corner is the origin and both
    // differences below are positive.
    const platform::MapPoint nw = platform::MapPointForCoordinate({40.1, 116.0});
    const platform::MapPoint se = platform::MapPointForCoordinate({40.0, 116.1});
    const platform::MapRect block = platform::MapRectMake(nw.x, nw.y, se.x - nw.x, se.y - nw.y);
    const ContourLoadHelper::Colors colors{QColor(0, 0, 255), QColor(255, 0, 0)};
    quint64 lines = 0, points = 0;
    // The two counters are optional; the zoom 11 call below leaves them out. The point count
    // covers both overlays together.
    const auto overlays = ContourLoadHelper::loadContourForRect(block, 15, 0, colors, &lines, &points);
    ASSERT_EQ(overlays.size(), 2) << "normal lines and highlighted lines";
    EXPECT_EQ(overlays[0]->lineColor(), colors.normal);
    EXPECT_DOUBLE_EQ(overlays[0]->lineWitdh(), 0.4);
    EXPECT_EQ(overlays[1]->lineColor(), colors.highlight);
    EXPECT_GT(lines, 10u);
    EXPECT_EQ(quint64(overlays[0]->pointCount() + overlays[1]->pointCount()), points);

    QImage image(256, 256, QImage::Format_ARGB32_Premultiplied);
    // A new image holds undefined pixels. Without this fill, leftovers could count as ink.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    for (const auto &overlay : overlays)
        overlay->draw(painter, block, image.size(), 1.5);
    // The painter has to finish before the image is saved and its pixels are read.
    painter.end();
    image.save(testing_support::testOutputFolder() + QStringLiteral("/contour-tile.png"));
    EXPECT_GT(inkOf(image, colors.normal).second, 100);
    EXPECT_GT(inkOf(image, colors.highlight).second, 20);

    // At zoom 11 only the important levels, all highlighted; nothing for BD-09 maps.
    const auto zoom11 = ContourLoadHelper::loadContourForRect(block, 11, 0, colors);
    ASSERT_EQ(zoom11.size(), 1);
    EXPECT_EQ(zoom11[0]->lineColor(), colors.highlight);
    EXPECT_TRUE(ContourLoadHelper::loadContourForRect(block, 15, 2, colors).isEmpty());
    int calls = 0;
    // This rectangle lies in the far north-west corner of the world, well away from the block. The
    // callback still runs once, so callers must check the count before they touch the points.
    ShapefileDataManager::loadContourForMapRect(platform::MapRectMake(0, 0, 10, 10), 0, false, 15, {},
                                                [&](const double *, int count, qint64, qint64) {
                                                    ++calls;
                                                    EXPECT_EQ(count, 0);
                                                });
    EXPECT_EQ(calls, 1) << "a rectangle without tiles answers once, empty";
}

TEST_F(TerrainLineTilesTest, TheContourLoaderFollowsZoomAndRectangle)
{
    QFile tif(ShapefileDataManager::tifPathWithTifID(401));
    ASSERT_TRUE(tif.open(QIODevice::WriteOnly));
    tif.write(coneTiff(home(), 116.0, 40.1, 0.1, 900));
    tif.close();
    ASSERT_TRUE(ShapefileDataManager::saveDataFromTifFileAtPath(tif.fileName(), 401, false));

    FakeMap map;
    const platform::MapPoint centre = platform::MapPointForCoordinate({40.05, 116.05});
    // A square around the middle of the block, 15000 map points to each side.
    map.visible = platform::MapRectMake(centre.x - 15000, centre.y - 15000, 30000, 30000);
    map.zoom = 13;
    auto loader = ContourLoadHelper::create();
    map.setContourLoader(loader);
    loader->refreshContourOnMap();
    // Loading goes on after the call returns, so the overlays may be looked at only once the
    // loader is idle.
    ASSERT_TRUE(waitUntil([&] { return !loader->isLoading(); }));
    EXPECT_FALSE(map.lines.isEmpty());
    // At most one overlay for each of the two line styles.
    EXPECT_LE(map.lines.size(), 2);

    // Below zoom 11 the lines go; back at 11 they come again.
    loader->loadContourMandatoryOrNot(false, 10);
    // Checked without waiting, because the lines are removed within the call. The map itself still
    // reports zoom 13, so it is the zoom passed in that decides.
    EXPECT_TRUE(map.lines.isEmpty());
    loader->loadContourMandatoryOrNot(false, 11);
    ASSERT_TRUE(waitUntil([&] { return !loader->isLoading(); }));
    EXPECT_FALSE(map.lines.isEmpty());

    // A BD-09 map has no contour files: the lines go.
    loader->setCoordinateSystem(2);
    // Changing the coordinate system is enough to refresh the map; no separate load call is made.
    ASSERT_TRUE(waitUntil([&] { return !loader->isLoading(); }));
    EXPECT_TRUE(map.lines.isEmpty());

    map.setContourLoader(nullptr);
    // The loader outlives its place on the map and must no longer point to it.
    EXPECT_FALSE(loader->mapView());
}

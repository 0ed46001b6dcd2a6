/*
 * Pins the web-map tile arithmetic of KRMapTile to known numbers: coordinates to tiles and back,
 * the tile estimate for an area, URL templates, map rectangles and the encoded form. The tests
 * share only the constant table below, so they can run in any order.
 */
#include "Map/Services/Tiles/KRMapTile.h"

#include <gtest/gtest.h>

namespace {

struct TileCase
{
    // Rows are filled by position, latitude before longitude: {0, 180, 0, 1, 0} is longitude 180
    // at zoom 0, expected at x 1, y 0.
    double latitude, longitude;
    int zoom;
    qint64 wantX, wantY;
    const char *why;
};

// The border cases sit 0.003 tiles before a tile edge: single-precision maths rounds them
// onto the next tile from zoom 17 on.
const TileCase kTiles[] = {
    {0, 0, 0, 0, 0, "the whole world is one tile"},
    {0, 180, 0, 1, 0, "longitude 180 is one past the last column"},
    {0, 0, 1, 1, 1, "the centre opens the south-east tile"},
    {85.0, -179.99, 1, 0, 0, "north-west corner"},
    {-85.0, 179.99, 1, 1, 1, "south-east corner"},
    {39.9042, 116.4074, 17, 107918, 49666, "a city centre"},
    {40.00868974777805, 116.40563140869142, 17, 107917, 49616, "just before a border at 17"},
    {40.0076347159613, 116.40700881958008, 18, 215836, 99234, "just before a border at 18"},
    {40.00763234922156, 116.40769855499269, 20, 863349, 396939, "just before a border at 20"},
};

TEST(KRMapTileTest, CoordinateToTileTable)
{
    for (const TileCase &c : kTiles) {
        SCOPED_TRACE(c.why);
        const KRMapTile tile = KRMapTile::coordinateToTilePosition({c.latitude, c.longitude}, c.zoom);
        EXPECT_EQ(tile, KRMapTile(c.wantX, c.wantY, c.zoom));
    }
}

TEST(KRMapTileTest, TilePositionAndCoordinateAreInverse)
{
    for (int zoom : {0, 1, 17, 18, 20}) {
        const KRMapTile::Coordinate start{39.9042, 116.4074};
        // The position keeps its fraction. Whole tile numbers would lose it, and at zoom 0 this
        // coordinate would come back as the corner of the world.
        const QPointF position = KRMapTile::tilePositionAtCoordinate(start, zoom);
        const KRMapTile::Coordinate back = KRMapTile::tilePositionToCoordinate(position, zoom);
        EXPECT_NEAR(back.latitude, start.latitude, 1e-9) << zoom;
        EXPECT_NEAR(back.longitude, start.longitude, 1e-9) << zoom;
    }
    // Position 0, 0 is the grid's north-west corner, where the square Mercator world ends at
    // latitude atan(sinh(pi)), about 85.05 degrees.
    const KRMapTile::Coordinate corner = KRMapTile::tilePositionToCoordinate({0, 0}, 3);
    EXPECT_NEAR(corner.latitude, 85.0511287798066, 1e-9);
    EXPECT_DOUBLE_EQ(corner.longitude, -180);
}

TEST(KRMapTileTest, TileEstimateOfAnArea)
{
    const QList<KRMapTile::Coordinate> rectangle{{10, 0}, {10, 70}, {50, 70}, {50, 0}};
    // Corner tiles at zoom 4 are 3 apart in x and 2 in y: 2 x 5 x 4.
    EXPECT_EQ(KRMapTile::numberTilesFromCoordinate({10, 0}, {50, 70}, rectangle, 4), 40);
    // A triangle fills half its box.
    const QList<KRMapTile::Coordinate> triangle{{10, 0}, {10, 70}, {50, 70}};
    EXPECT_EQ(KRMapTile::numberTilesFromCoordinate({10, 0}, {50, 70}, triangle, 4), 20);
    // Two points enclose no area, so the estimate is 0 although their box is not empty.
    EXPECT_EQ(KRMapTile::numberTilesFromCoordinate({10, 0}, {50, 70}, rectangle.mid(0, 2), 4), 0);
    // A box without area gives its tile count rather than a division by zero.
    const QList<KRMapTile::Coordinate> line{{10, 0}, {10, 70}, {10, 35}};
    // The y span is 0 here: 3 + 2 columns by 0 + 2 rows, doubled, is 20.
    EXPECT_EQ(KRMapTile::numberTilesFromCoordinate({10, 0}, {10, 70}, line, 4), 2 * 5 * 2);
}

TEST(KRMapTileTest, UrlFillsEveryPlaceholder)
{
    KRMapSource source("u");
    source.setTileUrlTemplate("http://127.0.0.1:1/{z}/{x}/{y}.png?x={x}&zz={z}");
    EXPECT_EQ(KRMapTile::urlForTileAtZoomLevel(18, 215836, 99234, source),
              "http://127.0.0.1:1/18/215836/99234.png?x=215836&zz=18");
}

TEST(KRMapTileTest, MapRectsStayExactAtTheDeepestZoom)
{
    // An edge of 256 at zoom 20 makes the world 256 x 2^20 = 268435456 map points wide. Products
    // of this size are exact in a double, so the rectangles can be compared without a tolerance.
    const platform::MapRect z20 = KRMapTile::mapRectForTile(863349, 396939, 20);
    EXPECT_EQ(z20, platform::MapRectMake(863349.0 * 256, 396939.0 * 256, 256, 256));
    // One level deeper the edge halves; integer maths would make it empty.
    const platform::MapRect z21 = KRMapTile::mapRectForTile(1726698, 793878, 21);
    // Twice the tile numbers at half the edge: both rectangles start at the same point.
    EXPECT_EQ(z21, platform::MapRectMake(1726698.0 * 128, 793878.0 * 128, 128, 128));
    EXPECT_EQ(KRMapTile::mapRectForTile(0, 0, 0), platform::kMapRectWorld);
}

TEST(KRMapTileTest, ArchiveRoundTrip)
{
    const KRMapTile tile(215836, 99234, 18);
    EXPECT_EQ(KRMapTile::decode(tile.encode()), tile);
    EXPECT_EQ(tile.pointValue(), QPointF(215836, 99234));
}

} // namespace

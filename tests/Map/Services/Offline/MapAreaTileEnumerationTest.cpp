/*
 * Checks which map tiles an area takes at each zoom level and in what order they are handed out.
 * MapAreaTileEnumerator is held against two references: a polygon intersection done by Qt, and a
 * plain test of each tile in the bounding box. The download task provider must reach the same
 * total, counting in the background, or keep its estimate when the area is too large to count. The
 * segment and winding tests at the end cover the geometry helpers on their own.
 */
#include "support/PendariTest.h"
#include "support/TestUtilities.h"

#include "Map/Services/Offline/MapAreaDownloadTaskProvider.h"
#include "Map/Services/Offline/MapAreaTileEnumerator.h"
#include "Map/Services/Offline/MapDownloadHelper.h"

#include <QPolygonF>
#include <QSet>

using Coordinate = platform::LocationCoordinate2D;
using testing_support::waitUntil;

namespace {

// A concave pentagon over a mountain valley, its corners off every tile edge.
const QList<Coordinate> kValley = {
    {40.0213, 116.1037}, {40.0581, 116.2319}, {39.9877, 116.3051}, {39.9702, 116.2011}, {39.9331, 116.1273}};

// The rule restated with Qt's own geometry: the unit square reaching from (x, y) to
// (x - 1, y - 1) meets the polygon, or the polygon lies within two tiles.
quint64 bruteForceCount(const QList<Coordinate> &vertices, int zoom)
{
    // From here on the vertices are fractional tile positions at this zoom, so a tile is a unit
    // square.
    const TilePolygon tiles = TilePolygon::fromCoordinates(vertices, zoom);
    QPolygonF polygon(tiles.vertices);
    // Start values beyond any tile position, so the first vertex replaces all four.
    double minX = 1e18, minY = 1e18, maxX = -1e18, maxY = -1e18;
    for (const QPointF &p : tiles.vertices) {
        minX = std::min(minX, p.x());
        maxX = std::max(maxX, p.x());
        minY = std::min(minY, p.y());
        maxY = std::max(maxY, p.y());
    }
    quint64 count = 0;
    // The casts cut off the fraction, and both ends are included: positions from 20.3 to 22.7 try
    // rows 20, 21 and 22.
    for (qint64 y = qint64(minY); y <= qint64(maxY); ++y) {
        for (qint64 x = qint64(minX); x <= qint64(maxX); ++x) {
            // Four corners are enough, because QPolygonF::intersects treats an open polygon as
            // closed.
            const QPolygonF square({QPointF(x, y), QPointF(x - 1, y), QPointF(x - 1, y - 1), QPointF(x, y - 1)});
            // For an area within two tiles each tile of the bounding box counts, without asking
            // whether the square meets the polygon.
            if (tiles.withinTwoTiles || square.intersects(polygon))
                ++count;
        }
    }
    return count;
}

// Uses the enumerator up, so a second walk over the same area needs a new one.
QList<KRMapTile> allTiles(MapTileEnumerator &enumerator)
{
    QList<KRMapTile> tiles;
    while (auto tile = enumerator.nextObject())
        tiles.append(*tile);
    return tiles;
}

} // namespace

class MapAreaTileEnumerationTest : public PendariTest
{
};

TEST_F(MapAreaTileEnumerationTest, CountsMatchABruteForceTestAtEveryLevel)
{
    quint64 total = 0;
    for (int zoom = 10; zoom <= 18; ++zoom) {
        MapAreaTileEnumerator enumerator(kValley, {zoom});
        const QList<KRMapTile> tiles = allTiles(enumerator);
        EXPECT_EQ(quint64(tiles.size()), bruteForceCount(kValley, zoom)) << "zoom " << zoom;
        QSet<QPair<qint64, qint64>> distinct;
        for (const KRMapTile &tile : tiles) {
            EXPECT_EQ(tile.zoomLevel(), zoom);
            distinct.insert({tile.x(), tile.y()});
        }
        // A tile handed out twice would make the set smaller than the list.
        EXPECT_EQ(distinct.size(), tiles.size()) << "each tile once, zoom " << zoom;
        total += quint64(tiles.size());
    }
    // The task counts the same tiles exactly on a background queue.
    QList<int> levels;
    // The levels are listed from 18 down to 10 on purpose, so that the ascending order checked
    // below must come from the provider.
    for (int zoom = 18; zoom >= 10; --zoom)
        levels.append(zoom);
    auto provider = MapAreaDownloadTaskProvider::create(kValley, levels);
    EXPECT_EQ(provider->zoomLevels(), (QList<int>{10, 11, 12, 13, 14, 15, 16, 17, 18})) << "levels sorted ascending";
    // The total is exact only once the background count has ended, so it must not be compared
    // earlier.
    ASSERT_TRUE(waitUntil([&] { return !provider->isCountingTiles(); }, 20000));
    EXPECT_EQ(provider->totalTiles(), total);
}

TEST_F(MapAreaTileEnumerationTest, TilesComeRowByRowFromTheNorthWest)
{
    // A square exactly on the corners of tiles (10..12, 20..22) at zoom 6.
    const Coordinate nw = KRMapTile::tilePositionToCoordinate(QPointF(10, 20), 6);
    const Coordinate se = KRMapTile::tilePositionToCoordinate(QPointF(12, 22), 6);
    const QList<Coordinate> square = {nw, {nw.latitude, se.longitude}, se, {se.latitude, nw.longitude}};
    MapAreaTileEnumerator enumerator(square, {6});
    QList<QPair<qint64, qint64>> order;
    for (const KRMapTile &tile : allTiles(enumerator))
        order.append({tile.x(), tile.y()});
    // first() below needs a list that is not empty, so the test stops here otherwise.
    ASSERT_FALSE(order.isEmpty());
    EXPECT_EQ(order.first(), qMakePair(qint64(10), qint64(20)));
    for (qsizetype i = 1; i < order.size(); ++i) {
        // A step may go east in the same row or on to a later row. From (10, 20) to (11, 20) and
        // then (10, 21) passes; a repeated tile or a step back west fails.
        const bool sameRowEastwards = order[i].second == order[i - 1].second && order[i].first > order[i - 1].first;
        EXPECT_TRUE(sameRowEastwards || order[i].second > order[i - 1].second) << "tile " << i;
    }
}

TEST_F(MapAreaTileEnumerationTest, TheWalkYieldsWhatTestingEveryTileOfTheBoxYields)
{
    // nextObject answers for whole stretches of a row; testing each tile of the bounding box
    // in walk order is the reference, tile for tile and in the same order.
    const Coordinate nw = KRMapTile::tilePositionToCoordinate(QPointF(10, 20), 6);
    const Coordinate se = KRMapTile::tilePositionToCoordinate(QPointF(13, 23), 6);
    struct Case
    {
        const char *name;
        QList<Coordinate> area;
        QList<int> zooms;
    };
    // The cases aim at places where answering for a whole stretch could go wrong: edges running
    // along tile borders, rows crossed several times, the map's rim and areas thinner than a tile.
    // In the second case the corners (10, 20) and (13, 23) of zoom 6 become (5, 10) and (6.5,
    // 11.5) at zoom 5, so only some of them stay on tile corners there.
    const Case cases[] = {
        {"concave valley", kValley, {0, 1, 5, 9, 12, 14}},
        {"vertices on tile corners", {nw, {nw.latitude, se.longitude}, se, {se.latitude, nw.longitude}}, {5, 6, 7, 9}},
        {"star crossing itself", {{10, -20}, {12, -15}, {9, -10}, {11, -17}, {8, -19}}, {0, 3, 7, 10}},
        {"across the antimeridian", {{60, 170}, {62, 179.999}, {58, -179}, {57, 175}}, {0, 2, 6, 9}},
        {"the whole world", {{85, -180}, {85, 180}, {-85, 180}, {-85, -180}}, {0, 1, 4}},
        {"a sliver", {{45.0, 7.0}, {45.0001, 7.4}, {45.0002, 7.0}}, {8, 12, 15}},
        {"within two tiles", {{1, 1}, {1.00001, 1.00001}, {1.00002, 1}}, {0, 10, 16}},
    };
    for (const Case &c : cases) {
        // Two enumerators, because each keeps its own place in the walk.
        MapAreaTileEnumerator walk(c.area, c.zooms);
        MapAreaTileEnumerator reference(c.area, c.zooms);
        QList<KRMapTile> expected;
        while (auto tile = reference.nextTile()) {
            // Asked straight after each step, while the enumerator still stands on the level of
            // that tile.
            if (reference.currentLevelContains(*tile))
                expected.append(*tile);
        }
        const QList<KRMapTile> tiles = allTiles(walk);
        // Two empty lists would be equal, so an empty result has to fail separately.
        EXPECT_FALSE(tiles.isEmpty()) << c.name;
        // The sizes must agree before the loop below indexes both lists.
        ASSERT_EQ(tiles.size(), expected.size()) << c.name;
        for (qsizetype i = 0; i < tiles.size(); ++i) {
            // Stops at the first difference, since one missing tile would shift all the later ones
            // and bury the cause.
            ASSERT_EQ(tiles[i], expected[i]) << c.name << " tile " << i << " (" << expected[i].x() << ", "
                                             << expected[i].y() << ", " << expected[i].zoomLevel() << ")";
        }
    }
}

TEST_F(MapAreaTileEnumerationTest, SmallAndDegenerateAreas)
{
    struct Case
    {
        QList<Coordinate> vertices;
        QList<int> zooms;
        int wantTiles;
        const char *why;
    };
    // Inside one zoom-10 tile, straddling nothing.
    const QList<Coordinate> tiny = {{40.15, 116.10}, {40.16, 116.11}, {40.151, 116.12}};
    // The second case adds one tile at zoom 10 and one at zoom 11, which makes 2. The last two
    // must end the walk at once and not fail on a missing level or vertex.
    const Case cases[] = {
        {tiny, {10}, 1, "a polygon inside one tile takes its tile"},
        {tiny, {10, 11}, 2, "and one tile per level while it stays inside one"},
        {tiny, {}, 0, "no zoom levels yield nothing"},
        {{}, {10}, 0, "no vertices yield nothing"},
    };
    for (const Case &c : cases) {
        MapAreaTileEnumerator enumerator(c.vertices, c.zooms);
        EXPECT_EQ(allTiles(enumerator).size(), c.wantTiles) << c.why;
    }
}

TEST_F(MapAreaTileEnumerationTest, LargeAreasKeepTheirEstimate)
{
    const QList<Coordinate> province = {{41.0, 114.0}, {41.0, 118.0}, {38.0, 118.0}, {38.0, 114.0}};
    const quint64 estimate = MapAreaDownloadTaskProvider::estimatedTiles(province, {16});
    // The test makes sense only above the limit. If kExactCountLimit is raised past this estimate,
    // a larger area is needed here.
    ASSERT_GT(estimate, MapAreaDownloadTaskProvider::kExactCountLimit);
    auto provider = MapAreaDownloadTaskProvider::create(province, {16});
    // Checked without waiting: the background count must not have been started at all.
    EXPECT_FALSE(provider->isCountingTiles());
    EXPECT_EQ(provider->totalTiles(), estimate);
}

TEST_F(MapAreaTileEnumerationTest, SegmentAndWindingTests)
{
    struct Case
    {
        QPointF a, b, c, d;
        bool want;
        const char *why;
    };
    // In the last case a and b lie on opposite sides of the line through c and d, but c and d are
    // both on the same side of the line through a and b. Testing only one of the two segments for
    // a change of side would wrongly report a crossing.
    const Case cases[] = {
        {{0, 0}, {2, 2}, {0, 2}, {2, 0}, true, "crossing"},
        {{0, 0}, {1, 0}, {1, 0}, {1, 1}, true, "touching at an end"},
        {{0, 0}, {2, 0}, {1, 0}, {3, 0}, true, "collinear overlap"},
        {{0, 0}, {1, 0}, {2, 0}, {3, 0}, false, "collinear apart"},
        {{0, 0}, {1, 1}, {0, 1}, {0.4, 0.6}, false, "one side"},
    };
    // The first two points are one segment and the last two the other.
    for (const Case &c : cases)
        EXPECT_EQ(MapDownloadHelper::isIntersectWithaaPoint(c.a, c.b, c.c, c.d), c.want) << c.why;

    // Non-zero winding inside, nothing outside.
    const QList<QPointF> square = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
    EXPECT_TRUE(MapDownloadHelper::pathContainsPoint(square, {2, 2}));
    // The point is level with the square and only too far to the right, so a test of its y value
    // alone would not rule it out.
    EXPECT_FALSE(MapDownloadHelper::pathContainsPoint(square, {5, 2}));
}

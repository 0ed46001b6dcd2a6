/*
 * Checks two ways of turning a recorded track into the map tiles to fetch. The corridor provider
 * takes the cells the line crosses, widens them by one tile and hands them out through an
 * enumerator; the trackline provider turns points, with fillers in long gaps, into distinct tile
 * keys for one zoom. Small cases are worked out by hand, then totals, walked tiles and sampled
 * points are held against each other. The background count must agree with the direct count for
 * the same points.
 */
#include "support/PendariTest.h"
#include "support/TestUtilities.h"

#include "Map/Services/Offline/MapTrackDownloadTaskProvider.h"
#include "Map/Services/Offline/MapTrackTileEnumerator.h"
#include "Map/Services/Offline/MapTracklineDownloadTaskProvider.h"
#include "Map/Services/Sources/KRMapSource.h"
#include "Platform/Foundation/Dispatch.h"

#include <QSet>

using Coordinate = platform::LocationCoordinate2D;
using testing_support::waitUntil;

namespace {

// A ridge walk: a few fixes with gaps of a few hundred metres.
const QList<Coordinate> kRidge = {{39.9020, 116.0110}, {39.9046, 116.0152}, {39.9101, 116.0167},
                                  {39.9133, 116.0239}, {39.9131, 116.0310}, {39.9188, 116.0349}};

// Both ends of the range count as inside: with a maximum of 16, zoom 16 gives keys and zoom 17
// gives no result at all.
KRMapSource sourceWithZooms(double minZoom, double maxZoom)
{
    KRMapSource source(QStringLiteral("test-source"));
    source.setMinZoomScale(minZoom);
    source.setMaxZoomScale(maxZoom);
    return source;
}

// A set drops repeats, so comparing its size with a count shows whether the list held duplicates.
QSet<QString> keysOf(const QStringList &list)
{
    return QSet<QString>(list.begin(), list.end());
}

} // namespace

class MapTrackTileEnumerationTest : public PendariTest
{
};

TEST_F(MapTrackTileEnumerationTest, CorridorMarksTheLineCellsAndABandAroundThem)
{
    using Cell = std::pair<qint64, qint64>;
    // Taken between cell centres, the line runs from (10.5, 10.5) to (13.5, 11.5) and reaches y =
    // 11 at x = 12, exactly a corner. It passes from cell (11, 10) to (12, 11) there, so (12, 10)
    // and (11, 11) are marked as well.
    const QList<Cell> cells = MapTrackDownloadTaskProvider::lineCells(10, 10, 13, 11);
    EXPECT_EQ(QSet<Cell>(cells.begin(), cells.end()),
              (QSet<Cell>{{10, 10}, {11, 10}, {12, 10}, {11, 11}, {12, 11}, {13, 11}}))
        << "both cells beside the exact corner crossing are taken";

    // That segment as a route at zoom 20, where tile indices are exact.
    const QList<Coordinate> route = {KRMapTile::tilePositionToCoordinate(QPointF(10.5, 10.5), 20),
                                     KRMapTile::tilePositionToCoordinate(QPointF(13.5, 11.5), 20)};
    // Marked cells grow by one in both directions. Row 10 holds columns 10 to 12, which become 9
    // to 13 in rows 9 to 11; row 11 holds 11 to 13, which become 10 to 14 in rows 10 to 12. Rows
    // 10 and 11 get both, hence 9 to 14.
    auto task = MapTrackDownloadTaskProvider::create(route, {20});
    const auto &rows = task->tileIndexSetDictionary().at(20);
    // Reads just the first and last column of an ordered set, so a hole in between would not show
    // here; the total of 22 tiles below rules that out. The row must exist and hold a column.
    auto columns = [&](qint64 row) {
        const auto &set = rows.at(row);
        return std::pair<qint64, qint64>(*set.begin(), *set.rbegin());
    };
    EXPECT_EQ(columns(9), std::make_pair(qint64(9), qint64(13)));
    EXPECT_EQ(columns(10), std::make_pair(qint64(9), qint64(14)));
    EXPECT_EQ(columns(11), std::make_pair(qint64(9), qint64(14)));
    EXPECT_EQ(columns(12), std::make_pair(qint64(10), qint64(14)));
    EXPECT_EQ(task->zoomLevelRowIndexSetDictionary().at(20), (std::set<qint64>{9, 10, 11, 12}));
    EXPECT_EQ(task->totalTiles(), 5u + 6u + 6u + 5u);
}

TEST_F(MapTrackTileEnumerationTest, CorridorHoldsEveryTileTheTrackCrosses)
{
    const QList<int> zooms = {14, 16};
    auto task = MapTrackDownloadTaskProvider::create(kRidge, zooms);
    auto tiles = task->allTilesEnumerator();
    quint64 walked = 0;
    QSet<QString> seen;
    // An empty result ends the walk, so the walked count and the provider's total come from
    // separate paths and can be compared.
    while (auto tile = tiles->nextObject()) {
        ++walked;
        EXPECT_TRUE(task->containsTile(*tile));
        seen.insert(QStringLiteral("%1-%2-%3").arg(tile->x()).arg(tile->y()).arg(tile->zoomLevel()));
    }
    EXPECT_EQ(walked, task->totalTiles());
    EXPECT_EQ(quint64(seen.size()), walked) << "every tile once";
    // Sampled densely, every point of the track lies in a corridor tile, and so do its neighbours.
    for (int zoom : zooms) {
        for (qsizetype i = 0; i + 1 < kRidge.size(); ++i) {
            // Steps 0 and 100 are both included, so the fixes themselves are tested as well as the
            // points between them.
            for (int step = 0; step <= 100; ++step) {
                const double f = step / 100.0;
                const Coordinate c{kRidge[i].latitude + (kRidge[i + 1].latitude - kRidge[i].latitude) * f,
                                   kRidge[i].longitude + (kRidge[i + 1].longitude - kRidge[i].longitude) * f};
                const KRMapTile t = KRMapTile::coordinateToTilePosition(c, zoom);
                for (int dx = -1; dx <= 1; ++dx)
                    for (int dy = -1; dy <= 1; ++dy)
                        EXPECT_TRUE(task->containsTile(KRMapTile(t.x() + dx, t.y() + dy, zoom)))
                            << "zoom " << zoom << " segment " << i << " step " << step;
            }
        }
    }
    auto empty = MapTrackDownloadTaskProvider::create({kRidge.first()}, {14});
    EXPECT_EQ(empty->totalTiles(), 0u);
    EXPECT_FALSE(empty->allTilesEnumerator()->nextObject()) << "one fix marks nothing";
}

TEST_F(MapTrackTileEnumerationTest, TrackLineKeysFillGapsEveryFiftyMetres)
{
    // At zoom 22 on the equator a tile is under 10 m wide, so every filler point has its own key.
    const KRMapSource source = sourceWithZooms(1, 23);
    const double metre = 1.0 / 111319.49; // degrees of longitude per metre at the equator
    struct Case
    {
        double gapMetres;
        int wantKeys;
        const char *why;
    };
    const Case cases[] = {
        {120, 4, "fillers at 50 and 100 m between two fixes 120 m apart"},
        {49.9, 2, "no filler below 50 m"},
        {0, 1, "two fixes in one tile give one key"},
    };
    for (const Case &c : cases) {
        const QList<Coordinate> points = {{0.0001, 0.0001}, {0.0001, 0.0001 + c.gapMetres * metre}};
        // The 120 m gap gives points at 0, 50, 100 and 120 m, which makes 4 keys. With a gap of 0
        // both fixes fall in one tile and the repeated key is dropped.
        const auto keys = MapTracklineDownloadTaskProvider::tilesStringForPoints(points, 22, &source);
        // A zoom outside the source's range gives an empty result, so this must hold before the
        // result is dereferenced.
        ASSERT_TRUE(keys) << c.why;
        EXPECT_EQ(keys->size(), c.wantKeys) << c.why;
    }
    const KRMapSource upTo16 = sourceWithZooms(1, 16);
    EXPECT_FALSE(MapTracklineDownloadTaskProvider::tilesStringForPoints(kRidge, 17, &upTo16)) << "outside the range";
    EXPECT_EQ(MapTracklineDownloadTaskProvider::countOfTilesForPoints(kRidge, 16, &upTo16),
              quint64(MapTracklineDownloadTaskProvider::tilesStringForPoints(kRidge, 16, &upTo16)->size()));
}

TEST_F(MapTrackTileEnumerationTest, TrackLineCountsRunOffTheMainThread)
{
    auto source = std::make_shared<KRMapSource>(sourceWithZooms(1, 23));
    // A long track: 20,000 fixes; the count stays linear in the number of keys.
    QList<Coordinate> points;
    for (int i = 0; i < 20000; ++i)
        points.append({39.9 + i * 0.00005, 116.0 + (i % 200) * 0.00004});
    // The callback writes to these locals by reference and is expected on the main thread, so the
    // test has to wait for it before reading them.
    QMap<int, quint64> counts;
    bool done = false;
    MapTracklineDownloadTaskProvider::countTilesInBackground(points, {15, 13}, source,
                                                             [&](const QMap<int, quint64> &c) {
                                                                 EXPECT_TRUE(platform::Dispatch::isMainThread());
                                                                 counts = c;
                                                                 done = true;
                                                             });
    ASSERT_TRUE(waitUntil([&] { return done; }, 30000));
    // The zooms were asked for as 15, then 13; the map is read by zoom, so that order does not
    // matter here.
    EXPECT_EQ(counts.value(15), MapTracklineDownloadTaskProvider::countOfTilesForPoints(points, 15, source.get()));
    EXPECT_GT(counts.value(15), counts.value(13));
    const auto level15 = MapTracklineDownloadTaskProvider::tilesStringForPoints(points, 15, source.get());
    EXPECT_EQ(quint64(keysOf(*level15).size()), counts.value(15)) << "keys are distinct";
}

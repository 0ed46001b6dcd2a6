/*
 * Exercises the two XML catalogues, contour tiles and road blocks, from the parser through to the
 * stores that answer lookups. Rows go in through QXXMLParser or TerrainCatalogueImport, and the
 * tests then read them back from ContourConfigDataManager and RoadNetworkConfigDataManager. Both
 * stores are shared objects, so what one import leaves behind, including the road version in the
 * user defaults, decides what the next import in the same test does. The order of the parse calls
 * is therefore part of each test.
 */
#include "Map/Services/Terrain/TerrainTestSupport.h"

#include "Map/Services/Location/KRLocationConverter.h"
#include "Map/Services/Terrain/ContourConfigDataManager.h"
#include "Map/Services/Terrain/QXXMLParser.h"
#include "Map/Services/Terrain/RoadNetworkConfigDataManager.h"
#include "Map/Services/Terrain/TerrainCatalogueImport.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QSet>

#include <algorithm>

using Coordinate = platform::LocationCoordinate2D;

namespace {
// Two tiles side by side sharing the meridian 116.5, and one further north.
const QByteArray kTiles = R"(<?xml version="1.0"?>
<catalogue><meta/>
  <row Fid="11" TSize="1000" TName="a.tif" XMin="116" XMax="116.5" YMin="40" YMax="40.5"/>
  <row Fid="12" TSize="2500" TName="b.tif" XMin="116.5" XMax="117" YMin="40" YMax="40.5"/>
  text is ignored
  <row Fid="13" TSize="4000" TName="c.tif" XMin="116" XMax="116.5" YMin="41" YMax="41.5"/>
</catalogue>)";

// The first version goes to block 21 and the second to block 22. The order matters, because the
// version kept in the user defaults comes from the row read last.
QByteArray roadRows(int firstVersion, int lastVersion)
{
    return QStringLiteral(R"(<c><row Fid="21" TSize="10" TName="r1" XMin="116" XMax="118" YMin="39" YMax="41" version="%1"/>
<row Fid="22" TSize="20" TName="r2" XMin="118" XMax="120" YMin="39" YMax="41" version="%2"/></c>)")
        .arg(firstVersion)
        .arg(lastVersion)
        .toUtf8();
}
} // namespace

class TerrainCatalogueTest : public TerrainTest
{
};

TEST_F(TerrainCatalogueTest, TheShippedCataloguesImportOnce)
{
    // Both stores are filled by this one call; the second call further down must find the contour
    // catalogue complete.
    TerrainCatalogueImport::importCatalogues();
    auto contours = ContourConfigDataManager::manager();
    ASSERT_TRUE(contours);
    EXPECT_EQ(contours->countOfContourConfigData(), ContourConfigDataManager::kCompleteCatalogueRows);
    auto roads = RoadNetworkConfigDataManager::manager();
    EXPECT_GT(roads->countOfRoadNetworkConfigData(), 0);
    EXPECT_EQ(platform::UserDefaults::standardUserDefaults().integerForKey(RoadNetworkConfigDataManager::kVersionKey), 1);

    // A complete catalogue is not read again: a changed row stays as it is.
    auto first = contours->contourConfigWithFid(200000);
    ASSERT_TRUE(first);
    // Two fields change so that the second import can be seen to do two things: the name survives
    // because the row is not read again, while the flag is reset.
    first->tName = QStringLiteral("changed");
    first->alreadyRemind = true;
    ASSERT_TRUE(contours->saveContourConfig(*first));
    TerrainCatalogueImport::importCatalogues();
    const auto again = contours->contourConfigWithFid(200000);
    EXPECT_EQ(again->tName, QStringLiteral("changed"));
    EXPECT_FALSE(again->alreadyRemind) << "the offered flags are cleared at every launch";
    EXPECT_EQ(contours->countOfContourConfigData(), ContourConfigDataManager::kCompleteCatalogueRows);
}

TEST_F(TerrainCatalogueTest, LookupsCountEdgesAsInside)
{
    // No type is set here, and the rows land in the contour store; road rows need setType before
    // the parser starts.
    QXXMLParser parser(kTiles);
    ASSERT_TRUE(parser.startParser());
    EXPECT_EQ(parser.rowsSaved(), 3);
    auto store = ContourConfigDataManager::manager();

    struct PointCase
    {
        Coordinate point;
        // An empty list means that no tile may be found. With several ids either one passes, so
        // the test does not fix which neighbour wins on a shared edge.
        QList<qint64> anyOf;
        const char *why;
    };
    const PointCase points[] = {
        {{40.25, 116.25}, {11}, "inside"},
        {{40.25, 116.5}, {11, 12}, "on the shared edge: one of the two"},
        {{40.5, 117.0}, {12}, "on a corner"},
        {{40.75, 116.25}, {}, "between tiles"},
    };
    for (const PointCase &c : points) {
        const auto found = store->contourConfigWithGpsCoordinate(c.point);
        EXPECT_EQ(bool(found), !c.anyOf.isEmpty()) << c.why;
        if (found) {
            EXPECT_TRUE(c.anyOf.contains(found->fid)) << c.why;
        }
    }

    struct RectCase
    {
        // The north-west corner has the larger latitude and the smaller longitude, as in 40.4,
        // 116.1 against 40.1, 116.4.
        Coordinate northWest, southEast;
        QList<qint64> want;
        const char *why;
    };
    // The second rectangle spans latitudes 40.8 to 41.0 and longitudes 115.5 to 116.0, so it meets
    // tile 13 in the single point 41, 116.
    const RectCase rects[] = {
        {{40.4, 116.1}, {40.1, 116.4}, {11}, "inside one tile"},
        {{41.0, 115.5}, {40.8, 116.0}, {13}, "touching a corner counts"},
        {{41.6, 117.5}, {41.55, 118.0}, {}, "apart"},
        {{42.0, 115.0}, {39.0, 118.0}, {11, 12, 13}, "around all"},
    };
    for (const RectCase &c : rects) {
        QList<qint64> ids = store->idsWithNorthWestCoord(c.northWest, c.southEast, 0);
        // Sorted first, so the order in which the store returns ids is not part of the check.
        std::sort(ids.begin(), ids.end());
        EXPECT_EQ(ids, c.want) << c.why;
        EXPECT_EQ(store->countIdsWithNorthWestCoord(c.northWest, c.southEast, 0), c.want.size()) << c.why;
    }

    // Tiles 11 and 13 give 1000 + 4000 = 5000.
    EXPECT_EQ(store->sizeOfTifIDArray({11, 13, 99}), 5000) << "unknown ids add nothing";
    const QVariantMap none = store->getRegionOfAraeBlock({});
    // With no ids the bounds come back inverted, minimum 90 above maximum -90, so callers can tell
    // an empty region from a real one.
    EXPECT_EQ(none.value("minLat").toDouble(), 90);
    EXPECT_EQ(none.value("maxLat").toDouble(), -90);
    const QVariantMap both = store->getRegionOfAraeBlock({11, 13});
    EXPECT_EQ(both.value("minLat").toDouble(), 40);
    // The region is one box around both tiles, 40 to 41.5, and includes the gap between 40.5 and
    // 41.
    EXPECT_EQ(both.value("maxLat").toDouble(), 41.5);

    // A map coordinate in GCJ-02 is looked up at its GPS position.
    const Coordinate gpsNearEdge{40.25, 116.4990};
    // The GPS point lies 0.001 degrees west of the shared edge at 116.5, and the GCJ-02 shift
    // moves it east across that edge. The final argument 1 has the lookup undo the shift, which
    // gives tile 11; with 0 the shifted value is used as it is and gives tile 12.
    const Coordinate shown = KRLocationConverter::mapCoordinateFromGpsCoordinate(gpsNearEdge, 1);
    EXPECT_EQ(store->tifIDWithCoordinate(shown, 1), 11);
    EXPECT_EQ(store->tifIDWithCoordinate(shown, 0), 12) << "taken as GPS it lies in the next tile";

    // Importing again updates in place and clears the offered flag.
    auto tile = store->contourConfigWithFid(11);
    tile->alreadyRemind = true;
    store->saveContourConfig(*tile);
    EXPECT_TRUE(store->remindOrNotWithCoordinate({40.25, 116.25}, 0));
    QXXMLParser(kTiles).startParser();
    // Still three records, since a row with a known Fid replaces its record instead of adding one.
    EXPECT_EQ(store->countOfContourConfigData(), 3);
    EXPECT_FALSE(store->remindOrNotWithCoordinate({40.25, 116.25}, 0));
}

TEST_F(TerrainCatalogueTest, RoadRowsAreTakenOnlyWhenNewer)
{
    auto &defaults = platform::UserDefaults::standardUserDefaults();
    auto roads = RoadNetworkConfigDataManager::manager();
    auto parse = [](const QByteArray &xml) {
        QXXMLParser parser(xml);
        // The type must be set before startParser, or the rows would go to the contour store.
        parser.setType(QXXMLParser::RoadNetworkCatalogue);
        EXPECT_TRUE(parser.startParser());
        return parser.rowsSaved();
    };
    EXPECT_EQ(parse(roadRows(1, 2)), 2);
    EXPECT_EQ(defaults.integerForKey(RoadNetworkConfigDataManager::kVersionKey), 2) << "the last row's version";
    // Block 21 still holds version 1 here, yet its row with version 2 is skipped. Rows are
    // compared with the version in the user defaults, which is 2, and not with the block's own
    // record.
    EXPECT_EQ(parse(roadRows(2, 2)), 0) << "equal versions are skipped";
    // Against the stored 2, version 3 is taken for block 21 and version 1 is skipped for block 22.
    EXPECT_EQ(parse(roadRows(3, 1)), 1);
    EXPECT_EQ(defaults.integerForKey(RoadNetworkConfigDataManager::kVersionKey), 1)
        << "stored from the last row even when it was skipped";
    EXPECT_EQ(roads->countOfRoadNetworkConfigData(), 2) << "one record per block";
    EXPECT_EQ(roads->roadConfigWithFid(21)->version, 3);

    const QVariantMap one = roads->getRegionWithRoadIDs({22});
    EXPECT_EQ(one.value("minLon").toDouble(), 118);
    EXPECT_EQ(one.value("maxLon").toDouble(), 120);
    // The point 40, 118 lies on the meridian where both blocks meet, so both must be found.
    // Comparing sets leaves the order of the ids out of the check.
    const auto ids = roads->roadIDsWithRegion({{40.0, 118.0}, {0.5, 0.5}}, 0);
    EXPECT_EQ(QSet<qint64>(ids.begin(), ids.end()), (QSet<qint64>{21, 22})) << "a region on the shared edge";

    // A broken document keeps the rows read before the error.
    QXXMLParser broken(QByteArray(R"(<c><row Fid="31" version="9" XMin="1" XMax="2" YMin="1" YMax="2"/><row)"));
    broken.setType(QXXMLParser::RoadNetworkCatalogue);
    EXPECT_FALSE(broken.startParser());
    // Version 9 is above the stored 1, so the row is taken although the document breaks off right
    // after it.
    EXPECT_TRUE(roads->roadConfigWithFid(31));
}

/*
 * Checks when a map offers terrain downloads for the place it shows, how a manual request is
 * answered and what ends up in the queues. Catalogues and stores are filled for real in SetUp,
 * while settings, network state and queues are fixture members reached through
 * TerrainOfferSources. An offer passes from offerAt to markOffered, and the user's ticks turn it
 * into ids through chosen. Marks live in the stores and hold for later Logic objects; the last
 * reminded ids live in one object, so tests create a new Logic wherever a new screen is meant.
 */
#include "support/PendariTest.h"

#include "Base/Text/ValueFormatting.h"
#include "Core/Files/LocalFileManager.h"
#include "Map/Logic/BaseMap/TerrainOfferLogic.h"
#include "Map/Services/Terrain/ContourConfigDataManager.h"
#include "Map/Services/Terrain/ContourDownProviderDataManager.h"
#include "Map/Services/Terrain/ContourRegionFileInfoDataManager.h"
#include "Map/Services/Terrain/QXXMLParser.h"
#include "Map/Services/Terrain/RoadDownloadProviderDataManager.h"
#include "Map/Services/Terrain/RoadNetworkConfigDataManager.h"

namespace {

using Logic = TerrainOfferLogic;

// Tile and block 301 cover (40.05, 116.05); nothing covers (10, 10).
const QByteArray kOfferCatalogue = R"(<c>
  <row Fid="301" TSize="1048576" XMin="116" XMax="116.1" YMin="40" YMax="40.1" version="1"/>
  <row Fid="302" TSize="3000" XMin="116.1" XMax="116.2" YMin="40" YMax="40.1" version="1"/>
</c>)";
const platform::LocationCoordinate2D kCovered{40.05, 116.05};
const platform::LocationCoordinate2D kUncovered{10, 10};

// The real catalogues and stores on the test's home; the settings, the network and the two
// queues are fakes.
class TerrainOfferLogicTest : public PendariTest
{
protected:
    void SetUp() override
    {
        PendariTest::SetUp();
        // The directories come first, since the parsers below fill stores that keep their data
        // under them.
        LocalFileManager::initFileDirectories();
        // Both types get the same rows, so id 301 names a contour tile as well as a road block.
        for (int type : {0, 1}) {
            QXXMLParser parser(kOfferCatalogue);
            parser.setType(type);
            ASSERT_TRUE(parser.startParser());
        }
    }

    // Getters and queue functions share the same lists: what queueTile or queueBlock appends is
    // seen by the next look at the queue. Everything is read at call time, so a test can change
    // the members after building its rules.
    TerrainOfferSources sources()
    {
        TerrainOfferSources s;
        s.contoursShown = [this] { return contoursOn; };
        s.roadsShown = [this] { return roadsOn; };
        s.isReachable = [this] { return reachable; };
        s.contourCatalogue = [] { return ContourConfigDataManager::manager(); };
        s.contourRegions = [] { return ContourRegionFileInfoDataManager::manager(); };
        s.contourAreas = [] { return ContourDownProviderDataManager::manager(); };
        s.roadCatalogue = [] { return RoadNetworkConfigDataManager::manager(); };
        s.roadDownloads = [] { return RoadDownloadProviderDataManager::manager(); };
        s.queuedTiles = [this] { return tiles; };
        s.queueTile = [this](qint64 id) { tiles.append(id); };
        s.queuedBlocks = [this] { return blocks; };
        s.queueBlock = [this](const RoadDownloadProviderPtr &provider) { blocks.append(provider); };
        return s;
    }

    // Works on copies of the entries, so a flag takes effect only through the save. Both flags are
    // written on each call, and passing false clears an earlier mark. The lookups are dereferenced
    // unchecked and rely on the entries SetUp has parsed.
    static void markOffered(bool contour, bool road)
    {
        ContourConfig c = *ContourConfigDataManager::manager()->contourConfigWithFid(301);
        c.alreadyRemind = contour;
        ContourConfigDataManager::manager()->saveContourConfig(c);
        RoadNetworkConfig r = *RoadNetworkConfigDataManager::manager()->roadConfigWithGpsCoordinate(kCovered);
        r.alreadyRemind = road;
        RoadNetworkConfigDataManager::manager()->saveRoadNetworkConfig(r);
    }

    // Has the shape that the road queuer gives a block: one id in the list, cacheData set and the
    // same id as cacheFileID.
    static RoadDownloadProviderPtr singleBlock(qint64 id)
    {
        auto provider = std::make_shared<RoadDownloadProvider>();
        provider->blockIDArray = {id};
        provider->cacheData = true;
        provider->cacheFileID = id;
        return provider;
    }

    bool contoursOn = true;
    bool roadsOn = true;
    bool reachable = true;
    QList<qint64> tiles;
    QList<RoadDownloadProviderPtr> blocks;
};

} // namespace

TEST_F(TerrainOfferLogicTest, WhatIsOfferedFollowsZoomSettingsNetworkMarksAndTheQueues)
{
    // Layers: the display settings; previews: the map ignores the contour / road setting.
    struct Case
    {
        double zoom;
        bool contoursOn, roadsOn, reachable;
        bool contourOffered, roadOffered;
        bool tileQueued, blockQueued;
        bool previewsContours, previewsRoads;
        int want;
        const char *why;
    };
    // The limit includes 11 itself, and zoom is not rounded up to it: 10.99 offers nothing. A
    // preview flag stands in for its layer's setting and also overrides an earlier mark, as the
    // last row shows with both settings off and both entries marked.
    const Case cases[] = {
        {11, true, true, true, false, false, false, false, false, false, Logic::Both, "both layers on, nothing stored or offered"},
        {10.99, true, true, true, false, false, false, false, false, false, Logic::Nothing, "below level 11"},
        {14, true, true, true, true, false, false, false, false, false, Logic::Road, "the tile was offered once"},
        {14, true, true, true, false, true, false, false, false, false, Logic::Contour, "the block was offered once"},
        {12, true, false, true, false, false, false, false, false, false, Logic::Contour, "the road layer is off"},
        {12, false, false, true, false, false, false, false, false, false, Logic::Nothing, "both layers off"},
        {12, false, false, true, false, false, false, false, true, false, Logic::Contour, "a contour preview offers its layer"},
        {12, true, true, false, false, false, false, false, false, false, Logic::Nothing, "no network: silently nothing"},
        {12, true, true, true, false, false, true, false, false, false, Logic::Road, "the tile is queued already"},
        {12, true, true, true, false, false, false, true, false, false, Logic::Contour, "the block is queued already"},
        {12, false, false, true, true, true, false, false, true, true, Logic::Both, "previews offer again what was offered"},
    };
    for (const Case &c : cases) {
        // The marks are in real stores and would carry over from the case before, so they are
        // written anew each time.
        markOffered(c.contourOffered, c.roadOffered);
        contoursOn = c.contoursOn;
        roadsOn = c.roadsOn;
        reachable = c.reachable;
        tiles = c.tileQueued ? QList<qint64>{301} : QList<qint64>();
        blocks = c.blockQueued ? QList<RoadDownloadProviderPtr>{singleBlock(301)} : QList<RoadDownloadProviderPtr>();
        // A new object per case, so no reminded id from an earlier case can influence the answer.
        const Logic rules(sources());
        const Logic::Offer offer = rules.offerAt(kCovered, {c.zoom, c.previewsContours, c.previewsRoads});
        EXPECT_EQ(offer.kind, c.want) << c.why;
    }
    const Logic rules(sources());
    // Zoom, settings and network would allow an offer, and only the place has no entry. The last
    // case has left the settings off, however, so the answer here is also Nothing on that ground
    // alone.
    EXPECT_EQ(rules.offerAt(kUncovered, {14, false, false}).kind, Logic::Nothing) << "no catalogue entry there";
}

TEST_F(TerrainOfferLogicTest, AnOfferIsMarkedOnceAndPreviewsAskAgainOnlyOncePerScreen)
{
    markOffered(false, false);
    Logic screen(sources());
    const Logic::Offer offer = screen.offerAt(kCovered, {13, false, false});
    ASSERT_EQ(offer.kind, Logic::Both);
    EXPECT_EQ(offer.contourId(), 301);
    EXPECT_EQ(offer.roadId(), 301);
    // Both sizes are the TSize of row 301, turned into text by the shared formatter.
    EXPECT_EQ(offer.contourSize, UnitOfFileSize::sizeStringWithSize(1048576));
    EXPECT_EQ(offer.roadSize, UnitOfFileSize::sizeStringWithSize(1048576));

    screen.markOffered(offer);
    EXPECT_TRUE(ContourConfigDataManager::manager()->contourConfigWithFid(301)->alreadyRemind);
    EXPECT_TRUE(RoadNetworkConfigDataManager::manager()->roadConfigWithGpsCoordinate(kCovered)->alreadyRemind);
    EXPECT_EQ(screen.lastContourRemindID(), 301);
    EXPECT_EQ(screen.lastRoadRemindID(), 301);
    EXPECT_EQ(screen.offerAt(kCovered, {13, false, false}).kind, Logic::Nothing);
    // This object has no reminded ids of its own; it can know of the offer only through the marks
    // in the stores.
    EXPECT_EQ(Logic(sources()).offerAt(kCovered, {13, false, false}).kind, Logic::Nothing) << "nor on another screen";

    // A preview offers a marked tile again, once per screen.
    Logic preview(sources());
    // Previews contours only. The road block is marked and not previewed, so the offer shrinks
    // from both layers to one.
    const Logic::Offer again = preview.offerAt(kCovered, {13, true, false});
    ASSERT_EQ(again.kind, Logic::Contour);
    preview.markOffered(again);
    EXPECT_EQ(preview.lastContourRemindID(), 301);
    EXPECT_EQ(preview.lastRoadRemindID(), 0) << "only what was offered is marked";
    // The stored mark was set before the first preview offer and did not prevent it; what stops
    // the second is the id remembered in this object.
    EXPECT_EQ(preview.offerAt(kCovered, {13, true, false}).kind, Logic::Nothing);

    // The user's ticks: what to queue, nothing when nothing is ticked.
    EXPECT_FALSE(Logic::chosen(Logic::Nothing, offer));
    struct Tick { int ticked; qint64 contour, road; };
    // An id of 0 stands for a layer that was not ticked.
    for (const Tick &t : {Tick{Logic::Contour, 301, 0}, Tick{Logic::Road, 0, 301}, Tick{Logic::Both, 301, 301}}) {
        const std::optional<Logic::Chosen> chosen = Logic::chosen(t.ticked, offer);
        ASSERT_TRUE(chosen) << t.ticked;
        EXPECT_EQ(chosen->contourId, t.contour) << t.ticked;
        EXPECT_EQ(chosen->roadId, t.road) << t.ticked;
    }
    // Both layers are ticked but the road entry is gone: the choice still comes back, with 0 for
    // the road.
    Logic::Offer roadless = offer;
    roadless.road.reset();
    EXPECT_EQ(Logic::chosen(Logic::Both, roadless)->roadId, 0) << "a missing entry is skipped";
}

TEST_F(TerrainOfferLogicTest, ManualDownloadsAndThePanelsTextsSeeTheStoresAndTheQueues)
{
    const Logic rules(sources());
    struct Case { bool reachable; bool queued; platform::LocationCoordinate2D at; Logic::Manual want; };
    // The first case has data at its place and is Offline all the same, so the network is asked
    // before the catalogue. Present is expected for an entry that is merely queued, not only for
    // one already stored.
    const Case cases[] = {
        {false, false, kCovered, Logic::Manual::Offline},
        {true, false, kUncovered, Logic::Manual::NoData},
        {true, true, kCovered, Logic::Manual::Present},
        {true, false, kCovered, Logic::Manual::Download},
    };
    for (const Case &c : cases) {
        // The rules were built before the loop and still follow these changes, because the sources
        // read the members on each call.
        reachable = c.reachable;
        tiles = c.queued ? QList<qint64>{301} : QList<qint64>();
        blocks = c.queued ? QList<RoadDownloadProviderPtr>{singleBlock(301)} : QList<RoadDownloadProviderPtr>();
        EXPECT_EQ(rules.manualContour(c.at).answer, c.want) << int(c.want);
        EXPECT_EQ(rules.manualRoad(c.at).answer, c.want) << int(c.want);
    }
    EXPECT_EQ(rules.manualContour(kCovered).id, 301);
    EXPECT_EQ(Logic::offlineText(), QStringLiteral("网络连接错误，请检查网络设置"));

    tiles.clear();
    blocks.clear();
    // An entry that is neither queued nor stored has no state to report, the same as a place
    // without an entry.
    EXPECT_FALSE(rules.contourStateMessage(kCovered));
    EXPECT_FALSE(rules.roadStateMessage(kCovered));
    EXPECT_FALSE(rules.contourStateMessage(kUncovered));
    tiles = {301};
    blocks = {singleBlock(301)};
    EXPECT_EQ(rules.contourStateMessage(kCovered), QStringLiteral("当前区域等高线正在下载"));
    EXPECT_EQ(rules.roadStateMessage(kCovered), QStringLiteral("当前区域路网正在下载"));

    // A finished single block counts as downloaded.
    blocks.clear();
    // Saved in the store while the queue is empty, so the finished text and the Present answer
    // below can come only from the store.
    RoadDownloadProviderPtr done = singleBlock(301);
    done->status = RoadDownloadProviderDataManager::kFinished;
    ASSERT_TRUE(RoadDownloadProviderDataManager::manager()->saveRoadDownloadProvider(done));
    EXPECT_EQ(rules.roadStateMessage(kCovered), QStringLiteral("当前区域路网已经下载"));
    EXPECT_EQ(rules.manualRoad(kCovered).answer, Logic::Manual::Present);
}

TEST_F(TerrainOfferLogicTest, QueueingAddsATileOrABlockOnceWithTheBlocksSizeAndBox)
{
    const Logic rules(sources());
    const auto queueTile = rules.contourQueuer();
    queueTile(301);
    // The first call has put 301 into the list that queuedTiles returns, which is how the second
    // finds it and adds nothing.
    queueTile(301);
    EXPECT_EQ(tiles, QList<qint64>{301}) << "queued once";

    const auto queueBlock = rules.roadQueuer();
    queueBlock(301);
    queueBlock(301);
    ASSERT_EQ(blocks.size(), 1) << "queued once";
    // The queuer is given nothing but the id; size and box are looked up in catalogue row 301:
    // TSize 1048576, latitudes 40 to 40.1 and longitudes 116 to 116.1.
    const RoadDownloadProvider &block = *blocks.first();
    EXPECT_EQ(block.blockIDArray, QList<qint64>{301});
    EXPECT_TRUE(block.cacheData);
    EXPECT_EQ(block.cacheFileID, 301);
    EXPECT_EQ(block.totalNum, 1);
    EXPECT_EQ(block.status, 0);
    EXPECT_EQ(block.totalSize, 1048576);
    EXPECT_DOUBLE_EQ(block.minLat, 40);
    EXPECT_DOUBLE_EQ(block.maxLat, 40.1);
    EXPECT_DOUBLE_EQ(block.minLon, 116);
    EXPECT_DOUBLE_EQ(block.maxLon, 116.1);
}

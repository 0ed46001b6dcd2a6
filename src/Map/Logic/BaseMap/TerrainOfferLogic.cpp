/*
 * Decides whether contour tiles and road blocks at a coordinate should be offered, downloaded by
 * hand or reported as already there. Catalogues say what exists at the coordinate, while the
 * download stores and queues say what is present or on its way. For the automatic offer, offerAt
 * computes without changing state, markOffered records that the prompt was shown, chosen turns the
 * ticks into IDs, and the queuer functions enqueue them. Sources are optional functions, and an
 * unset one counts as having nothing to report.
 */
#include "Map/Logic/BaseMap/TerrainOfferLogic.h"

#include "Base/Text/ValueFormatting.h"
#include "Map/Services/Terrain/ContourConfigDataManager.h"
#include "Map/Services/Terrain/ContourDownProviderDataManager.h"
#include "Map/Services/Terrain/ContourRegionFileInfoDataManager.h"
#include "Map/Services/Terrain/RoadDownloadProviderDataManager.h"
#include "Map/Services/Terrain/RoadNetworkConfigDataManager.h"
#include "Platform/Foundation/Localization.h"

namespace {

// Generated, in an area download, or queued as a single tile.
bool terrainOfferTilePresent(const TerrainOfferSources &sources, qint64 tifID)
{
    // The three places are tried in turn and the first hit ends the search; a source that is unset
    // or returns null is passed over.
    if (const auto regions = sources.contourRegions ? sources.contourRegions() : nullptr;
        regions && regions->regionFileInfoWithTifID(tifID))
        return true;
    if (const auto areas = sources.contourAreas ? sources.contourAreas() : nullptr;
        areas && areas->existTifIDInDownloadListWithTifID(tifID))
        return true;
    return sources.queuedTiles && sources.queuedTiles().contains(tifID);
}

// Stored as a single block, in an area download, in the area loading now, or waiting in the
// queue (a single block asked for a moment ago is not stored yet but must not be asked again).
bool terrainOfferBlockPresent(const TerrainOfferSources &sources, qint64 roadID)
{
    if (const auto store = sources.roadDownloads ? sources.roadDownloads() : nullptr) {
        if (store->cacheDataExistWithFileID(roadID) || store->downLoadDataExistFileID(roadID))
            return true;
        // Covers an area whose download has started, by looking through the blocks it contains.
        if (const RoadDownloadProviderPtr loading = store->downloadingProvider(); loading && loading->blockIDArray.contains(roadID))
            return true;
    }
    const QList<RoadDownloadProviderPtr> queued = sources.queuedBlocks ? sources.queuedBlocks() : QList<RoadDownloadProviderPtr>();
    for (const RoadDownloadProviderPtr &provider : queued) {
        // cacheFileID counts just for a provider marked as a single block, while the block list is
        // searched for single blocks and areas alike.
        if ((provider->cacheData && provider->cacheFileID == roadID) || provider->blockIDArray.contains(roadID))
            return true;
    }
    return false;
}

} // namespace

TerrainOfferLogic::TerrainOfferLogic(TerrainOfferSources sources) : m_sources(std::move(sources)) {}

QString TerrainOfferLogic::offlineText()
{
    return KRLocalizedString(QStringLiteral("网络连接错误，请检查网络设置"));
}

QString TerrainOfferLogic::nothingChosenText()
{
    return KRLocalizedString(QStringLiteral("请勾选一种数据下载，或者取消下载"));
}

bool TerrainOfferLogic::reachable() const
{
    // An unset check counts as offline, which stops both offers and manual downloads.
    return m_sources.isReachable && m_sources.isReachable();
}

std::optional<ContourConfig> TerrainOfferLogic::contourAt(const platform::LocationCoordinate2D &coordinate) const
{
    const auto catalogue = m_sources.contourCatalogue ? m_sources.contourCatalogue() : nullptr;
    // A missing catalogue gives the same answer as a coordinate without an entry.
    return catalogue ? catalogue->contourConfigWithGpsCoordinate(coordinate) : std::nullopt;
}

std::optional<RoadNetworkConfig> TerrainOfferLogic::roadAt(const platform::LocationCoordinate2D &coordinate) const
{
    const auto catalogue = m_sources.roadCatalogue ? m_sources.roadCatalogue() : nullptr;
    return catalogue ? catalogue->roadConfigWithGpsCoordinate(coordinate) : std::nullopt;
}

TerrainOfferLogic::Offer TerrainOfferLogic::offerAt(const platform::LocationCoordinate2D &coordinate, const MapState &map) const
{
    Offer offer;
    // A preview's ignore flag turns the layer on here even when the display setting is off. It
    // also loosens the reminded check further down.
    const bool contoursOn = (m_sources.contoursShown && m_sources.contoursShown()) || map.ignoresContourSetting;
    const bool roadsOn = (m_sources.roadsShown && m_sources.roadsShown()) || map.ignoresRoadSetting;
    if (!contoursOn && !roadsOn)
        return offer;
    // Checked before the catalogues are read, so an offline offer carries no entries at all.
    if (!reachable())
        return offer;
    const bool zoomedIn = map.zoomLevel >= kRemindMinZoomLevel;

    // Filled in before anything is decided, so an offer of kind Nothing can still hold entries.
    // Callers have to go by kind, not by whether an entry is there.
    offer.contour = contourAt(coordinate);
    offer.road = roadAt(coordinate);

    // An entry is wanted when it has not been reminded yet. A layer that ignores its setting also
    // wants a reminded entry, unless it was the last one offered: with last ID 7, block 7 is held
    // back while block 8 is offered again. That keeps a preview from prompting repeatedly over the
    // same area.
    const auto wanted = [&](const std::optional<TerrainBlock> &block, bool layerOn, bool ignoresSetting, qint64 lastId) {
        if (!block || !zoomedIn || !layerOn)
            return false;
        return !block->alreadyRemind || (ignoresSetting && lastId != block->fid);
    };
    // wanted has to come first: it is false for a missing entry, so the fid behind it is not read
    // from an empty optional. It also spares the store lookups when nothing would be offered.
    const bool offerContour = wanted(offer.contour, contoursOn, map.ignoresContourSetting, m_lastContourRemindID)
                              && !terrainOfferTilePresent(m_sources, offer.contour->fid);
    const bool offerRoad = wanted(offer.road, roadsOn, map.ignoresRoadSetting, m_lastRoadRemindID)
                           && !terrainOfferBlockPresent(m_sources, offer.road->fid);
    // The two bits add up to the kind: 1 for the contour and 2 for the road make 3, which is Both.
    offer.kind = (offerContour ? Contour : 0) + (offerRoad ? Road : 0);
    if (offer.kind == Nothing)
        return offer;

    // The prompt lists the size of both entries found, offered or not.
    const auto contours = m_sources.contourCatalogue ? m_sources.contourCatalogue() : nullptr;
    const auto roads = m_sources.roadCatalogue ? m_sources.roadCatalogue() : nullptr;
    // A missing entry or catalogue gives size 0, which is still formatted, so both size texts get
    // set whenever there is an offer.
    const qint64 contourSize = offer.contourId() && contours ? contours->sizeOfTifIDArray({offer.contourId()}) : 0;
    const qint64 roadSize = offer.roadId() && roads ? roads->sizeOfRoadIDArray({offer.roadId()}) : 0;
    offer.contourSize = UnitOfFileSize::sizeStringWithSize(contourSize);
    offer.roadSize = UnitOfFileSize::sizeStringWithSize(roadSize);
    return offer;
}

// Call this with the offer that was shown. It saves the reminded flag on copies of the entries,
// leaving the offer itself unchanged, and remembers the IDs that offerAt compares for layers
// ignoring their setting.
void TerrainOfferLogic::markOffered(const Offer &offer)
{
    // The kind bit is tested along with the entry because an entry may be listed without being
    // offered, and such a one must stay unmarked.
    if ((offer.kind & Contour) && offer.contour) {
        ContourConfig marked = *offer.contour;
        marked.alreadyRemind = true;
        if (const auto catalogue = m_sources.contourCatalogue ? m_sources.contourCatalogue() : nullptr)
            catalogue->saveContourConfig(marked);
        // Kept even when there is no catalogue to save to, so the last ID still holds back a
        // repeat in a preview.
        m_lastContourRemindID = marked.fid;
    }
    if ((offer.kind & Road) && offer.road) {
        RoadNetworkConfig marked = *offer.road;
        marked.alreadyRemind = true;
        if (const auto catalogue = m_sources.roadCatalogue ? m_sources.roadCatalogue() : nullptr)
            catalogue->saveRoadNetworkConfig(marked);
        m_lastRoadRemindID = marked.fid;
    }
}

std::optional<TerrainOfferLogic::Chosen> TerrainOfferLogic::chosen(int ticked, const Offer &offer)
{
    if (ticked == Nothing)
        return std::nullopt;
    Chosen chosen;
    // The IDs come from the entries listed, not from the offer's kind. With both ticked and just a
    // contour entry 7 found, the result is contour 7 and road 0.
    if (ticked & Contour)
        chosen.contourId = offer.contourId();
    if (ticked & Road)
        chosen.roadId = offer.roadId();
    return chosen;
}

// Unlike offerAt, this looks at neither the zoom level, the layer settings nor the reminded flag,
// since the user asked for the download.
TerrainOfferLogic::ManualAnswer TerrainOfferLogic::manualContour(const platform::LocationCoordinate2D &coordinate) const
{
    if (!reachable())
        return {Manual::Offline, 0};
    const std::optional<ContourConfig> contour = contourAt(coordinate);
    // An entry with ID 0 is treated as no entry, in line with Offer, where 0 stands for a missing
    // one.
    if (!contour || contour->fid == 0)
        return {Manual::NoData, 0};
    // The ID is returned for Present as well, so the caller can tell which tile was found.
    return {terrainOfferTilePresent(m_sources, contour->fid) ? Manual::Present : Manual::Download, contour->fid};
}

TerrainOfferLogic::ManualAnswer TerrainOfferLogic::manualRoad(const platform::LocationCoordinate2D &coordinate) const
{
    if (!reachable())
        return {Manual::Offline, 0};
    const std::optional<RoadNetworkConfig> road = roadAt(coordinate);
    if (!road || road->fid == 0)
        return {Manual::NoData, 0};
    return {terrainOfferBlockPresent(m_sources, road->fid) ? Manual::Present : Manual::Download, road->fid};
}

std::optional<QString> TerrainOfferLogic::contourStateMessage(const platform::LocationCoordinate2D &coordinate) const
{
    const std::optional<ContourConfig> contour = contourAt(coordinate);
    if (!contour || contour->fid == 0)
        return std::nullopt;
    // The queue is asked before the stores, so a tile found in both is reported as downloading.
    if (m_sources.queuedTiles && m_sources.queuedTiles().contains(contour->fid))
        return KRLocalizedString(QStringLiteral("当前区域等高线正在下载"));
    const auto regions = m_sources.contourRegions ? m_sources.contourRegions() : nullptr;
    const auto areas = m_sources.contourAreas ? m_sources.contourAreas() : nullptr;
    if ((regions && regions->regionFileInfoWithTifID(contour->fid))
        || (areas && areas->existTifIDInDownloadListWithTifID(contour->fid)))
        return KRLocalizedString(QStringLiteral("当前区域等高线已经下载"));
    return std::nullopt;
}

std::optional<QString> TerrainOfferLogic::roadStateMessage(const platform::LocationCoordinate2D &coordinate) const
{
    const std::optional<RoadNetworkConfig> road = roadAt(coordinate);
    if (!road || road->fid == 0)
        return std::nullopt;
    const qint64 id = road->fid;
    const auto store = m_sources.roadDownloads ? m_sources.roadDownloads() : nullptr;
    // The single block loading now, or one asked for a moment ago and still waiting its turn.
    bool downloading = false;
    // The initializer yields null without a store, which skips this check but still lets the queue
    // below decide.
    if (const RoadDownloadProviderPtr loading = store ? store->cacheDownloadingProvider() : nullptr;
        loading && loading->blockIDArray.contains(id))
        downloading = true;
    const QList<RoadDownloadProviderPtr> queued = m_sources.queuedBlocks ? m_sources.queuedBlocks() : QList<RoadDownloadProviderPtr>();
    for (const RoadDownloadProviderPtr &provider : queued) {
        if (provider->cacheData && (provider->cacheFileID == id || provider->blockIDArray.contains(id)))
            downloading = true;
    }
    if (downloading)
        return KRLocalizedString(QStringLiteral("当前区域路网正在下载"));
    // Placed after the queue check, so a block waiting in the queue is reported even when the
    // store is unavailable.
    if (!store)
        return std::nullopt;
    const RoadDownloadProviderPtr area = store->downloadingProvider();
    if (store->cacheDataExistWithFileID(id) || store->downLoadDataExistFileID(id) || (area && area->blockIDArray.contains(id)))
        return KRLocalizedString(QStringLiteral("当前区域路网已经下载"));
    return std::nullopt;
}

std::function<void(qint64)> TerrainOfferLogic::contourQueuer() const
{
    // Captures a copy of the sources instead of this object, so the function stays usable after
    // the logic is gone. Presence is tested when it is called, not when it is made, which catches
    // a tile queued in between.
    return [sources = m_sources](qint64 tifID) {
        if (!terrainOfferTilePresent(sources, tifID) && sources.queueTile)
            sources.queueTile(tifID);
    };
}

std::function<void(qint64)> TerrainOfferLogic::roadQueuer() const
{
    return [sources = m_sources](qint64 roadID) {
        if (terrainOfferBlockPresent(sources, roadID) || !sources.queueBlock)
            return;
        const QList<qint64> ids{roadID};
        // Describes a download of one block in the same type that areas use. The cacheData flag
        // together with cacheFileID is what terrainOfferBlockPresent matches, so both must be set
        // before the provider is queued.
        auto provider = std::make_shared<RoadDownloadProvider>();
        provider->blockIDArray = ids;
        provider->cacheData = true;
        provider->totalNum = 1;
        provider->status = 0;
        // Without a catalogue the block is still queued, with its size and bounds left at their
        // defaults.
        if (const auto catalogue = sources.roadCatalogue ? sources.roadCatalogue() : nullptr) {
            provider->totalSize = catalogue->sizeOfRoadIDArray(ids);
            const QVariantMap region = catalogue->getRegionWithRoadIDs(ids);
            // A key missing from the region map reads as 0.
            provider->minLat = region.value(QStringLiteral("minLat")).toDouble();
            provider->maxLat = region.value(QStringLiteral("maxLat")).toDouble();
            provider->minLon = region.value(QStringLiteral("minLon")).toDouble();
            provider->maxLon = region.value(QStringLiteral("maxLon")).toDouble();
        }
        provider->cacheFileID = roadID;
        sources.queueBlock(provider);
    };
}

void TerrainOfferLogic::follow(const std::shared_ptr<TifFileDownloadManagerDelegate> &tiles,
                               const std::shared_ptr<RoadNetworkDownloadMangerDelegate> &blocks) const
{
    if (m_sources.follow)
        m_sources.follow(tiles, blocks);
}

// Takes plain pointers where follow takes shared ones, so a caller can unfollow without owning a
// shared pointer to the delegates.
void TerrainOfferLogic::unfollow(const TifFileDownloadManagerDelegate *tiles, const RoadNetworkDownloadMangerDelegate *blocks) const
{
    if (m_sources.unfollow)
        m_sources.unfollow(tiles, blocks);
}

/*
 * Binds the terrain offers' function slots to the application's settings, reachability, catalogues
 * and two download queues. Each slot looks its target up when it is called, so building the struct
 * touches none of them. Tiles and road blocks go through separate queues, but follow and unfollow
 * treat both listeners as a pair.
 */
#include "Map/Services/Terrain/TerrainOfferSources.h"

#include "Base/Network/InternetReachability.h"
#include "Core/Setting/SettingManager.h"
#include "Map/Services/Terrain/ContourConfigDataManager.h"
#include "Map/Services/Terrain/ContourDownProviderDataManager.h"
#include "Map/Services/Terrain/ContourRegionFileInfoDataManager.h"
#include "Map/Services/Terrain/RoadDownloadProviderDataManager.h"
#include "Map/Services/Terrain/RoadNetworkConfigDataManager.h"
#include "Map/Services/Terrain/RoadNetworkDownloadManger.h"
#include "Map/Services/Terrain/TifFileDownloadManager.h"

TerrainOfferSources TerrainOfferSources::app()
{
    TerrainOfferSources sources;
    sources.contoursShown = [] { return SettingManager::defaultManager().shouldDisplayContours(); };
    sources.roadsShown = [] { return SettingManager::defaultManager().shouldDisplayRoadNetwork(); };
    // The status is read from a new object on each call, so the answer is not one cached when the
    // struct was built.
    sources.isReachable = [] {
        return InternetReachability().currentReachabilityStatus() != InternetReachability::NotReachable;
    };
    // The managers belong to the calling thread, so they are asked for inside the call and not
    // captured here.
    sources.contourCatalogue = [] { return ContourConfigDataManager::manager(); };
    sources.contourRegions = [] { return ContourRegionFileInfoDataManager::manager(); };
    sources.contourAreas = [] { return ContourDownProviderDataManager::manager(); };
    sources.roadCatalogue = [] { return RoadNetworkConfigDataManager::manager(); };
    sources.roadDownloads = [] { return RoadDownloadProviderDataManager::manager(); };
    // Area downloads are not in this list; it names single tiles only.
    sources.queuedTiles = [] { return TifFileDownloadManager::sharedInstance().allTaskTifIDArray(); };
    // The tile is added asynchronously, so queuedTiles may not show it directly after this
    // returns.
    sources.queueTile = [](qint64 tifID) { TifFileDownloadManager::sharedInstance().addDownloadTask(tifID); };
    sources.queuedBlocks = [] { return RoadNetworkDownloadManger::sharedInstance().downloadQueque(); };
    sources.queueBlock = [](const RoadDownloadProviderPtr &provider) {
        RoadNetworkDownloadManger::sharedInstance().addDownloadProvider(provider);
    };
    sources.follow = [](const std::shared_ptr<TifFileDownloadManagerDelegate> &tiles,
                        const std::shared_ptr<RoadNetworkDownloadMangerDelegate> &blocks) {
        TifFileDownloadManager::sharedInstance().addDelegate(tiles);
        RoadNetworkDownloadManger::sharedInstance().addDelegate(blocks);
    };
    // Not the queues' creation at shutdown, only to be let go again.
    sources.unfollow = [](const TifFileDownloadManagerDelegate *tiles, const RoadNetworkDownloadMangerDelegate *blocks) {
        if (platform::Shared<TifFileDownloadManager>::exists())
            TifFileDownloadManager::sharedInstance().removeDelegate(tiles);
        if (platform::Shared<RoadNetworkDownloadManger>::exists())
            RoadNetworkDownloadManger::sharedInstance().removeDelegate(blocks);
    };
    return sources;
}

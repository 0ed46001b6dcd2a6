#pragma once

#include "Map/Services/Terrain/TerrainDownloadProvider.h"

#include <QList>

#include <functional>
#include <memory>

class ContourConfigDataManager;
class ContourDownProviderDataManager;
class ContourRegionFileInfoDataManager;
class RoadDownloadProviderDataManager;
class RoadNetworkConfigDataManager;
class RoadNetworkDownloadMangerDelegate;
class TifFileDownloadManagerDelegate;

// What the map screens' terrain data offers read and write: the two display settings, the
// network, the catalogues and stores of the calling thread (the queueing runs off the main
// thread) and the two download queues. app() wires the application's own; tests fill in fakes.
struct TerrainOfferSources
{
    std::function<bool()> contoursShown;
    std::function<bool()> roadsShown;
    std::function<bool()> isReachable;

    std::function<std::shared_ptr<ContourConfigDataManager>()> contourCatalogue;
    std::function<std::shared_ptr<ContourRegionFileInfoDataManager>()> contourRegions;
    std::function<std::shared_ptr<ContourDownProviderDataManager>()> contourAreas;
    std::function<std::shared_ptr<RoadNetworkConfigDataManager>()> roadCatalogue;
    std::function<std::shared_ptr<RoadDownloadProviderDataManager>()> roadDownloads;

    // The tiles waiting or loading in the contour queue, and queueing one.
    std::function<QList<qint64>()> queuedTiles;
    std::function<void(qint64)> queueTile;
    // The road-network queue's waiting packages, and queueing one.
    std::function<QList<RoadDownloadProviderPtr>()> queuedBlocks;
    std::function<void(const RoadDownloadProviderPtr &)> queueBlock;

    // A listener of both queues' progress (held weakly by the queues), and letting it go.
    std::function<void(const std::shared_ptr<TifFileDownloadManagerDelegate> &,
                       const std::shared_ptr<RoadNetworkDownloadMangerDelegate> &)>
        follow;
    std::function<void(const TifFileDownloadManagerDelegate *, const RoadNetworkDownloadMangerDelegate *)> unfollow;

    static TerrainOfferSources app();
};

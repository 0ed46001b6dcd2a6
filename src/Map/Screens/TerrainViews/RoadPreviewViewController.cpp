/*
 * Previews the road network of one provider, whose cacheData flag decides where the bounds come
 * from. A cached block takes them from the catalogue by file id, an area download from its own
 * fields.
 */
#include "Map/Screens/TerrainViews/RoadPreviewViewController.h"

#include "Map/Services/Terrain/RoadNetworkConfigDataManager.h"

RoadPreviewViewController::RoadPreviewViewController(QObject *parent) : TerrainPreviewViewController(parent) {}

std::optional<RoadNetworkConfig> RoadPreviewViewController::config() const
{
    if (!m_provider || !m_provider->cacheData)
        return std::nullopt;
    auto catalogue = RoadNetworkConfigDataManager::manager();
    return catalogue ? catalogue->roadConfigWithFid(m_provider->cacheFileID) : std::nullopt;
}

TerrainPreviewBox RoadPreviewViewController::previewBox() const
{
    if (!m_provider)
        return {};
    if (m_provider->cacheData) {
        // A block the catalogue does not know falls back to a default-constructed record, so
        // callers get a box in either case.
        const RoadNetworkConfig block = config().value_or(RoadNetworkConfig{});
        return {block.yMin, block.yMax, block.xMin, block.xMax};
    }
    return {m_provider->minLat, m_provider->maxLat, m_provider->minLon, m_provider->maxLon};
}

void RoadPreviewViewController::configureLayer(QXMapView *map)
{
    // The flag is set before the reload so that the reload already sees it.
    map->setMandatoryShowRoadNet(true);
    map->reLoadRoad();
}

QList<platform::LocationCoordinate2D> RoadPreviewViewController::drawnArea() const
{
    // Just area downloads are outlined; a cached block gets an empty list.
    return m_provider && !m_provider->cacheData ? pointsOf(*m_provider) : QList<platform::LocationCoordinate2D>{};
}

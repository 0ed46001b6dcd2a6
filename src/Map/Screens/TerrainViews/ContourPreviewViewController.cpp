/*
 * Previews either an area download or one cached tile by limiting the map's offline contours to
 * its box. An area brings its own bounds, while a tile's bounds are looked up in the catalogue by
 * its id. The box becomes a map rectangle that is handed to the map's contour loader.
 */
#include "Map/Screens/TerrainViews/ContourPreviewViewController.h"

#include "Map/Services/Terrain/ContourConfigDataManager.h"
#include "Map/Services/Terrain/ContourLoadHelper.h"

ContourPreviewViewController::ContourPreviewViewController(QObject *parent) : TerrainPreviewViewController(parent) {}

std::optional<ContourConfig> ContourPreviewViewController::config() const
{
    if (!m_regionInfo)
        return std::nullopt;
    auto catalogue = ContourConfigDataManager::manager();
    return catalogue ? catalogue->contourConfigWithFid(m_regionInfo->tifID) : std::nullopt;
}

TerrainPreviewBox ContourPreviewViewController::previewBox() const
{
    if (m_regionInfo) {
        // A tile the catalogue does not know reads as the zero box.
        const ContourConfig block = config().value_or(ContourConfig{});
        return {block.yMin, block.yMax, block.xMin, block.xMax};
    }
    if (m_provider)
        return {m_provider->minLat, m_provider->maxLat, m_provider->minLon, m_provider->maxLon};
    return {};
}

platform::MapRect ContourPreviewViewController::contourOfflineRect() const
{
    // The two sides are equal when both or neither of the subjects are set, and then no single box
    // applies.
    if (bool(m_provider) == m_regionInfo.has_value())
        return {};
    const TerrainPreviewBox box = previewBox();
    // The origin is the corner at the highest latitude and lowest longitude. Map y grows
    // southwards, so subtracting it from the opposite corner gives a positive width and height.
    const platform::MapPoint origin = platform::MapPointForCoordinate(toMap({box.yMax, box.xMin}));
    const platform::MapPoint end = platform::MapPointForCoordinate(toMap({box.yMin, box.xMax}));
    return {origin, {end.x - origin.x, end.y - origin.y}};
}

void ContourPreviewViewController::configureLayer(QXMapView *map)
{
    map->setShowContourLines(true);
    m_loader = map->getContourLoaderHelper();
    // The rectangle is set before offline contours are switched on, so loading starts with the
    // limit in place.
    if (m_loader)
        m_loader->setOfflineRect(contourOfflineRect());
    map->setLoadOfflineContour(true);
}

QString ContourPreviewViewController::titleText() const
{
    // A cached tile gets no title and no outline, even if a provider is set too.
    return m_provider && !m_regionInfo ? m_provider->name : QString();
}

QList<platform::LocationCoordinate2D> ContourPreviewViewController::drawnArea() const
{
    return m_provider && !m_regionInfo ? pointsOf(*m_provider) : QList<platform::LocationCoordinate2D>{};
}

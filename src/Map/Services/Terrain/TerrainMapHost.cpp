/*
 * Ties a contour loader and a road loader to the map they draw on, clearing up a loader when it is
 * replaced and detaching both when the map goes.
 */
#include "Map/Services/Terrain/TerrainMapHost.h"

#include "Map/Services/Terrain/ContourLoadHelper.h"
#include "Map/Services/Terrain/RoadNetLoadHelper.h"

TerrainMapHost::~TerrainMapHost()
{
    // The loaders never outlive the map they draw on.
    if (m_contourLoader)
        m_contourLoader->setMapView(nullptr);
    if (m_roadLoader)
        m_roadLoader->setMapView(nullptr);
}

void TerrainMapHost::setContourLoader(const std::shared_ptr<ContourLoadHelper> &loader)
{
    // Setting the current loader again must not run its clearUp().
    if (loader == m_contourLoader)
        return;
    if (m_contourLoader)
        m_contourLoader->clearUp();
    m_contourLoader = loader;
    if (loader)
        loader->setMapView(this);
}

void TerrainMapHost::setRoadLoader(const std::shared_ptr<RoadNetLoadHelper> &loader)
{
    if (loader == m_roadLoader)
        return;
    // The old loader clears up while the member still keeps it alive; a null loader then leaves
    // the map without one.
    if (m_roadLoader)
        m_roadLoader->clearUp();
    m_roadLoader = loader;
    if (loader)
        loader->setMapView(this);
}

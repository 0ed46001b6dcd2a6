#pragma once

#include "Map/Services/Terrain/CombinedPolyLine.h"
#include "Platform/Map/MapGeometry.h"

#include <QList>

#include <memory>

class ContourLoadHelper;
class KRPolyLine2ImageTileOverlay;
class RoadNetLoadHelper;

// What the terrain layers need of a map view: where it looks and a place for their overlays.
// A map view holds at most one contour loader and one road loader.
class TerrainMapHost
{
public:
    virtual ~TerrainMapHost();

    virtual double zoomLevel() const = 0;
    virtual platform::MapRect visibleMapRect() const = 0;
    virtual void addLineOverlays(const QList<CombinedPolyLinePtr> &overlays) = 0;
    virtual void removeLineOverlays(const QList<CombinedPolyLinePtr> &overlays) = 0;
    virtual void insertTileOverlay(KRPolyLine2ImageTileOverlay *overlay, int index) = 0;
    virtual void removeTileOverlay(KRPolyLine2ImageTileOverlay *overlay) = 0;

    std::shared_ptr<ContourLoadHelper> contourLoader() const { return m_contourLoader; }
    // Another loader clears the attached one up first; the same one changes nothing.
    void setContourLoader(const std::shared_ptr<ContourLoadHelper> &loader);
    std::shared_ptr<RoadNetLoadHelper> roadLoader() const { return m_roadLoader; }
    void setRoadLoader(const std::shared_ptr<RoadNetLoadHelper> &loader);

private:
    std::shared_ptr<ContourLoadHelper> m_contourLoader;
    std::shared_ptr<RoadNetLoadHelper> m_roadLoader;
};

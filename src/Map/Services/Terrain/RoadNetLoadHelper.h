#pragma once

#include "Map/Services/Sources/KRMapSource.h"
#include "Map/Services/Terrain/KRPolyLine2ImageTileOverlay.h"

#include <QColor>
#include <QRecursiveMutex>

#include <memory>

class TerrainMapHost;

// Shows the downloaded road network of one map as a tile layer drawn from the unpacked
// shapefiles, in the tile source's road colour. Main thread, except the tile reads.
class RoadNetLoadHelper : public std::enable_shared_from_this<RoadNetLoadHelper>
{
public:
    static constexpr int kOverlayIndex = 1; // directly above the lowest overlay

    RoadNetLoadHelper() = default;
    ~RoadNetLoadHelper();

    TerrainMapHost *mapView() const { return m_mapView; }
    void setMapView(TerrainMapHost *mapView) { m_mapView = mapView; }
    KRMapSourcePtr mapSource() const;
    void setMapSource(const KRMapSourcePtr &source);
    QColor lineColor() const;

    // A fresh overlay replaces the one on the map.
    void loadRoad();
    void cancelLoadRoad();
    void clearUp();
    KRPolyLine2ImageTileOverlay *lastNetOverLay() const { return m_lastNetOverLay.get(); }

    // The lines of one tile in the source's coordinate system; nothing when the tile has none.
    static CombinedPolyLinePtr readLines(int zoom, const platform::MapRect &tileRect, quint32 coordinateSystem,
                                         const QColor &color);

private:
    TerrainMapHost *m_mapView = nullptr;
    std::unique_ptr<KRPolyLine2ImageTileOverlay> m_lastNetOverLay;
    KRMapSourcePtr m_mapSource;
    mutable QRecursiveMutex m_mutex; // the tile threads read the source
};

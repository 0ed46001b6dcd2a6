/*
 * Puts a line-drawn overlay on the map host and feeds its tiles from the shapefiles. The map view
 * has to be set before loadRoad for the overlay to appear. Source and colour are looked up again
 * for each tile, so a new source counts for tiles read after it is set. The mutex guards the
 * source alone; map view and overlay belong to the main thread.
 */
#include "Map/Services/Terrain/RoadNetLoadHelper.h"

#include "Controls/Style/Palette.h"
#include "Map/Services/Terrain/ShapefileDataManager.h"
#include "Map/Services/Terrain/TerrainMapHost.h"

RoadNetLoadHelper::~RoadNetLoadHelper()
{
    // The map was given a plain pointer to the overlay, so it has to let go before the member is
    // destroyed.
    clearUp();
}

KRMapSourcePtr RoadNetLoadHelper::mapSource() const
{
    QMutexLocker lock(&m_mutex);
    return m_mapSource;
}

void RoadNetLoadHelper::setMapSource(const KRMapSourcePtr &source)
{
    QMutexLocker lock(&m_mutex);
    m_mapSource = source;
}

QColor RoadNetLoadHelper::lineColor() const
{
    const KRMapSourcePtr source = mapSource();
    const auto color = source ? source->trackNetColor() : std::nullopt;
    return color.value_or(Palette::color(PaletteRole::RoadNetLine));
}

CombinedPolyLinePtr RoadNetLoadHelper::readLines(int zoom, const platform::MapRect &tileRect, quint32 coordinateSystem,
                                                 const QColor &color)
{
    QList<QByteArray> records;
    records.reserve(50);
    ShapefileDataManager::loadTrackNetForMapRect(tileRect, coordinateSystem, false, zoom,
                                                 [&](const double *points, int count, qint64, qint64) {
                                                     if (count >= 1)
                                                         records.append(CombinedPolyLine::lineRecord(0, points, count));
                                                 });
    if (records.isEmpty())
        return nullptr;
    auto lines = std::make_shared<CombinedPolyLine>(std::move(records));
    lines->setLineColor(color);
    lines->setLineWitdh(1);
    return lines;
}

void RoadNetLoadHelper::loadRoad()
{
    if (m_lastNetOverLay && m_mapView)
        m_mapView->removeTileOverlay(m_lastNetOverLay.get());
    // The assignment destroys the old overlay, which is why it leaves the map first.
    m_lastNetOverLay = std::make_unique<KRPolyLine2ImageTileOverlay>();
    // The helper owns the overlay and the overlay owns this block, so a strong pointer would keep
    // all of them alive for good. The helper must itself be held by a shared_ptr, or the lock
    // fails and the tiles stay empty.
    std::weak_ptr<RoadNetLoadHelper> weak = weak_from_this();
    m_lastNetOverLay->setReadLineBlock([weak](int zoom, const platform::MapRect &rect) -> CombinedPolyLinePtr {
        auto self = weak.lock();
        if (!self)
            return nullptr;
        const KRMapSourcePtr source = self->mapSource();
        return readLines(zoom, rect, source ? source->coordinateSystem() : 0, self->lineColor());
    });
    if (m_mapView)
        m_mapView->insertTileOverlay(m_lastNetOverLay.get(), kOverlayIndex);
}

void RoadNetLoadHelper::cancelLoadRoad()
{
    if (m_lastNetOverLay && m_mapView)
        m_mapView->removeTileOverlay(m_lastNetOverLay.get());
}

void RoadNetLoadHelper::clearUp()
{
    cancelLoadRoad();
    m_mapView = nullptr;
}

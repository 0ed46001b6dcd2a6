#pragma once

#include "Map/Services/Terrain/CombinedPolyLine.h"
#include "Platform/Map/MapGeometry.h"

#include <QColor>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class TerrainMapHost;

// Keeps the contour lines of the visible part of one map on that map: every 0.4 s it looks at
// the zoom level and the visible rectangle, reads the lines of a widened rectangle on a
// background queue and swaps in at most two combined overlays (important levels thicker, in
// the source's highlight colour). Lines appear from zoom level 11 on.
class ContourLoadHelper : public std::enable_shared_from_this<ContourLoadHelper>
{
public:
    static constexpr double kReloadInterval = 0.4; // seconds
    static constexpr int kMinZoom = 11;
    static constexpr int kHighlightMaxLevel = 10;
    static constexpr double kNormalWidth = 0.4;
    static constexpr double kHighlightWidth = 0.6;

    ContourLoadHelper(); // call start() once held
    ~ContourLoadHelper();
    static std::shared_ptr<ContourLoadHelper> create();

    TerrainMapHost *mapView() const { return m_mapView; }
    void setMapView(TerrainMapHost *mapView) { m_mapView = mapView; }
    void clearUp();
    void invalidateTimer();
    void loadIntervalHandle();
    void refreshContourOnMap();
    void loadContourMandatoryOrNot(bool mandatory, int level);

    quint32 coordinateSystem() const { return m_coordinateSystem; }
    void setCoordinateSystem(quint32 system);
    QString uuid() const { return m_uuid; }
    void setUuid(const QString &uuid) { m_uuid = uuid; }
    bool loadCombinedLine() const { return m_loadCombinedLine; }
    void setLoadCombinedLine(bool combined) { m_loadCombinedLine = combined; }
    bool loadOfflineContour() const { return m_loadOfflineContour; }
    void setLoadOfflineContour(bool offline) { m_loadOfflineContour = offline; }
    platform::MapRect offlineRect() const { return m_offlineRect; }
    void setOfflineRect(const platform::MapRect &rect) { m_offlineRect = rect; }
    quint64 loadedLines() const { return m_loadedLines; }
    quint64 loadedPoints() const { return m_loadedPoints; }
    bool isLoading() const { return m_isLoading; }
    QList<CombinedPolyLinePtr> contours() const { return m_contours; }

    static platform::MapRect loadRectForVisableRect(int level, const platform::MapRect &rect);
    // Reads and groups the lines of the rectangle; runs on any thread.
    struct Colors
    {
        QColor normal;
        QColor highlight;
    };
    static QList<CombinedPolyLinePtr> loadContourForRect(const platform::MapRect &rect, int level,
                                                        quint32 coordinateSystem, const Colors &colors,
                                                        quint64 *lines = nullptr, quint64 *points = nullptr);
    static Colors colorsOfSource(const QString &uuid);

private:
    void scheduleTick();
    void startLoad(const platform::MapRect &rect, int level);

    TerrainMapHost *m_mapView = nullptr;
    std::unique_ptr<QObject> m_timerContext;
    bool m_timerRunning = false;
    QList<CombinedPolyLinePtr> m_contours;
    bool m_isLoading = false;
    platform::MapRect m_preLoadRect;
    int m_preLoadLevel = -1;
    quint32 m_coordinateSystem = 0;
    QString m_uuid;
    bool m_loadCombinedLine = true;
    bool m_loadOfflineContour = false;
    platform::MapRect m_offlineRect;
    quint64 m_loadedLines = 0;
    quint64 m_loadedPoints = 0;
    quint64 m_loadGeneration = 0;
    QList<quint64> m_observers;
};

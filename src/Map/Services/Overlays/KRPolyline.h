#pragma once

#include "Platform/Map/Overlay.h"

#include <QMutex>

#include <atomic>

#include <functional>
#include <vector>

// A polyline that keeps its bounding rect and centre, so that a map asking for them on
// every tile does not walk the points each time.
class KRPolyline : public platform::Polyline
{
    Q_OBJECT
public:
    explicit KRPolyline(std::vector<platform::MapPoint> points = {}, QObject *parent = nullptr);
    ~KRPolyline() override;

    static std::vector<platform::MapPoint>
    mapPointsForCoordinates(const std::vector<platform::LocationCoordinate2D> &coordinates);

    // Recomputes both caches from the current points.
    void setNeedsUpdateBoundingAndCenter();
    platform::MapRect boundingMapRect() const override;
    platform::LocationCoordinate2D coordinate() const override;

    // Rewrites every point (a coordinate-system conversion) and refreshes the caches. Only
    // while the line is not drawn: the map reloads its overlays afterwards.
    void rewritePoints(const std::function<platform::MapPoint(const platform::MapPoint &)> &convert);
    // Counts the rewrites, so that what was made from the old points can tell it is stale.
    quint64 pointsGeneration() const { return m_pointsGeneration; }

private:
    mutable QMutex m_cacheMutex;
    platform::MapRect m_bounds;
    bool m_boundsValid = false;
    platform::LocationCoordinate2D m_center;
    bool m_centerValid = false;
    quint64 m_pointsGeneration = 0;
};

// A line with direction arrows; reverse turns them against the order of the points.
class KRArrowPolyline : public KRPolyline
{
    Q_OBJECT
public:
    explicit KRArrowPolyline(std::vector<platform::MapPoint> points = {}, QObject *parent = nullptr);
    ~KRArrowPolyline() override;

    bool reverse() const { return m_reverse; }
    void setReverse(bool reverse) { m_reverse = reverse; }

private:
    std::atomic<bool> m_reverse{false}; // read by tile workers
};

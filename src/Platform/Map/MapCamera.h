#pragma once

#include "Platform/Map/MapGeometry.h"

#include <QMarginsF>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

namespace platform {

// Insets from the view's edges, in points, that a fitted rect keeps clear of.
struct EdgeInsets
{
    double top = 0;
    double left = 0;
    double bottom = 0;
    double right = 0;
    friend bool operator==(const EdgeInsets &, const EdgeInsets &) = default;
};

// What a map view shows: the map point under the view's centre, the zoom and the heading.
// A pure value; the view and the tile workers each work from their own copy.
//
// Zoom is given as a level: at level z the world is 256 x 2^z points wide, so level 20
// draws one map point per screen point. The heading is the compass direction, in degrees
// clockwise from north, that points up on the screen.
struct MapCamera
{
    MapPoint center{kMapWorldEdge / 2, kMapWorldEdge / 2};
    double zoomLevel = 2;
    double heading = 0;
    QSizeF viewSize{375, 667};

    // Screen points per map point.
    double zoomScale() const;
    static double zoomScaleForLevel(double level);
    static double levelForZoomScale(double zoomScale);

    QPointF pointForMapPoint(const MapPoint &mapPoint) const;
    MapPoint mapPointForPoint(const QPointF &point) const;
    QPointF pointForCoordinate(const LocationCoordinate2D &coordinate) const;
    LocationCoordinate2D coordinateForPoint(const QPointF &point) const;

    // The map rect that holds the whole view (its bounding rect when the map is turned).
    MapRect visibleMapRect() const;
    MapRect mapRectForRect(const QRectF &rect) const;
    // The bounding rect in view points of a map rect.
    QRectF rectForMapRect(const MapRect &mapRect) const;
    CoordinateRegion region() const { return CoordinateRegionForMapRect(visibleMapRect()); }

    // The camera that shows rect as large as it fits inside the view less the padding,
    // centred in what the padding leaves, keeping the heading. Empty sides fit by the other
    // side alone; an empty rect keeps the zoom.
    MapCamera fitting(const MapRect &rect, const EdgeInsets &padding = {}) const;
    MapCamera fittingRegion(const CoordinateRegion &region) const;

    // Keeps the zoom within the limits, the heading within [0, 360) and the centre on the
    // world (east and west wrap, north and south stop at the edges).
    void normalise(double minimumLevel, double maximumLevel);

    // Interpolates centre (the short way round the world), zoom (in levels) and heading (the
    // short way round the compass).
    static MapCamera interpolate(const MapCamera &from, const MapCamera &to, double t);

    friend bool operator==(const MapCamera &, const MapCamera &) = default;
};

} // namespace platform

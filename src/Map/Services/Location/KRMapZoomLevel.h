#pragma once

#include "Platform/Map/MapGeometry.h"

#include <QSizeF>

// The zoom-level arithmetic of a map view: a zoom level z shows 360 / 2^z degrees of
// longitude across 256 points of the view. A map view takes it on by implementing the three
// region accessors; the rest is computed here.
class KRMapZoomLevel
{
public:
    virtual ~KRMapZoomLevel() = default;

    // The region the view shows and its size in points.
    virtual platform::CoordinateRegion region() const = 0;
    // The map fits the latitude span to the view's shape.
    virtual void setRegion(const platform::CoordinateRegion &region, bool animated) = 0;
    virtual QSizeF viewSize() const = 0;

    // log2(360 x (width / 256) / longitude span), in single precision.
    float zoomLevelFloat() const;
    // Rounded to the nearest level, halves away from zero; 0 for a negative or undefined level.
    unsigned int zoomLevel() const;

    // An invalid coordinate is ignored; zoom 0 is taken as 1, and zoom 20 shows a zero span
    // (the map's closest view).
    void setCenterCoordinate(const platform::LocationCoordinate2D &center, unsigned int zoomLevel, bool animated);
    void setZoomLevel(unsigned int zoomLevel) { setZoomLevel(zoomLevel, false); }
    void setZoomLevel(unsigned int zoomLevel, bool animated);

    // The longitude span of a zoom level for a view of the given width, capped at 360.
    static double longitudeSpanForZoomLevel(unsigned int zoomLevel, double viewWidth);

    // A Web-Mercator pixel space 2^29 pixels wide (zoom 21 of 256-pixel tiles), origin at the
    // north-west corner. Values are whole pixels, rounded halves away from zero.
    static constexpr double kPixelSpaceOffset = 268435456.0;          // 2^28, the centre
    static constexpr double kPixelSpaceRadius = 85445659.44705395;    // 2^28 / pi
    static double longitudeToPixelSpaceX(double longitude);
    // The sine and the logarithm are taken in single precision, as the pixel grid is coarse
    // enough for it; the poles map to the edges.
    static double latitudeToPixelSpaceY(double latitude);
    static double pixelSpaceXToLongitude(double pixelX);
    static double pixelSpaceYToLatitude(double pixelY);
};

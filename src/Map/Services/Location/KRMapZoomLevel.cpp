/*
 * Ties zoom levels to the longitude span of the shown region: the getters take a base-2 logarithm
 * of view width over span, and the setters invert that formula and end in setRegion. The same span
 * is therefore a higher level in a wider view. The pixel-space functions are separate Mercator
 * conversions that touch neither region nor view.
 */
#include "Map/Services/Location/KRMapZoomLevel.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
constexpr double kPi = 3.141592653589793;
constexpr unsigned int kClosestZoomLevel = 20;
// Below this span the map refuses to zoom in from far out in one step.
constexpr double kSmallestDirectSpan = 0.1;
} // namespace

float KRMapZoomLevel::zoomLevelFloat() const
{
    const double span = region().span.longitudeDelta;
    // Width 512 and span 90 give log2(360 * 2 / 90) = 3.
    return float(std::log2(360.0 * (viewSize().width() / 256.0) / span));
}

unsigned int KRMapZoomLevel::zoomLevel() const
{
    const float level = zoomLevelFloat();
    if (!(level > 0)) // negative, zero or not a number
        return 0;
    // A zero span makes the level infinite, which lround cannot convert.
    if (level >= float(std::numeric_limits<unsigned int>::max()))
        return std::numeric_limits<unsigned int>::max();
    return static_cast<unsigned int>(std::lround(level));
}

double KRMapZoomLevel::longitudeSpanForZoomLevel(unsigned int zoomLevel, double viewWidth)
{
    if (zoomLevel == kClosestZoomLevel)
        return 0;
    // Level 3 at width 512 gives 90 degrees; level 1 at width 1024 would give 720 and is capped.
    return std::min(360.0 / std::exp2(double(zoomLevel)) * viewWidth / 256.0, 360.0);
}

void KRMapZoomLevel::setCenterCoordinate(const platform::LocationCoordinate2D &center, unsigned int zoomLevel,
                                         bool animated)
{
    if (!center.isValid())
        return;
    if (zoomLevel == 0)
        zoomLevel = 1;
    // At width 256, level 11 spans 0.176 degrees and is set directly; level 12 spans 0.088 and
    // takes two steps.
    const double span = longitudeSpanForZoomLevel(zoomLevel, viewSize().width());
    // A jump straight to a tiny span is not taken by the map; go through a 1-degree view first.
    if (zoomLevel == kClosestZoomLevel || span < kSmallestDirectSpan)
        setRegion({center, {1, 1}}, false);
    setRegion({center, {0, span}}, animated);
}

void KRMapZoomLevel::setZoomLevel(unsigned int zoomLevel, bool animated)
{
    setCenterCoordinate(region().center, zoomLevel, animated);
}

double KRMapZoomLevel::longitudeToPixelSpaceX(double longitude)
{
    return std::round(kPixelSpaceOffset + kPixelSpaceRadius * longitude * kPi / 180.0);
}

double KRMapZoomLevel::latitudeToPixelSpaceY(double latitude)
{
    // The logarithm has no finite value at the poles, so they map straight to the top and bottom
    // edges.
    if (latitude == 90.0)
        return 0;
    if (latitude == -90.0)
        return kPixelSpaceOffset * 2;
    const float s = std::sin(float(latitude * kPi / 180.0));
    const float l = std::log((1.0f + s) / (1.0f - s));
    return std::round(kPixelSpaceOffset - kPixelSpaceRadius * double(l) / 2.0);
}

double KRMapZoomLevel::pixelSpaceXToLongitude(double pixelX)
{
    return (std::round(pixelX) - kPixelSpaceOffset) / kPixelSpaceRadius * 180.0 / kPi;
}

double KRMapZoomLevel::pixelSpaceYToLatitude(double pixelY)
{
    // At the offset the exponential is 1 and the arctangent pi/4, giving latitude 0; smaller pixel
    // values lie north.
    return (kPi / 2.0 - 2.0 * std::atan(std::exp((std::round(pixelY) - kPixelSpaceOffset) / kPixelSpaceRadius)))
        * 180.0 / kPi;
}

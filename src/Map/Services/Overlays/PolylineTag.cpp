/*
 * Stores the tag and the colour name as dynamic properties of the line object, so that no polyline
 * class needs fields for them.
 */
#include "Map/Services/Overlays/PolylineTag.h"

#include "Platform/Map/Overlay.h"

#include <QVariant>

namespace {
constexpr char kTagProperty[] = "pendariPolylineTag";
constexpr char kLineColorProperty[] = "pendariPolylineLineColor";
} // namespace

qint32 polylineTag(const platform::Polyline &line)
{
    // A property never set reads as an invalid QVariant, which converts to 0.
    return line.property(kTagProperty).toInt();
}

void setPolylineTag(platform::Polyline &line, qint32 tag)
{
    line.setProperty(kTagProperty, tag);
}

QString polylineLineColor(const platform::Polyline &line)
{
    return line.property(kLineColorProperty).toString();
}

void setPolylineLineColor(platform::Polyline &line, const QString &color)
{
    line.setProperty(kLineColorProperty, color);
}

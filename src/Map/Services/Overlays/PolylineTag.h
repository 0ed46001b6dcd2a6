#pragma once

#include <QString>
#include <QtGlobal>

namespace platform {
class Polyline;
}

// A drawing role and a colour name that map screens attach to any polyline, stored on the
// line itself; 0 and an empty name when never set. Main thread.
qint32 polylineTag(const platform::Polyline &line);
void setPolylineTag(platform::Polyline &line, qint32 tag);
QString polylineLineColor(const platform::Polyline &line);
void setPolylineLineColor(platform::Polyline &line, const QString &color);

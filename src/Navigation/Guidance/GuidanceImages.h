#pragma once

#include <QImage>
#include <QString>

// The pictures of the navigation screens by resource name, drawn here: the three map
// applications' badges, route point markers, the small arrow of the route kind button, the
// destination flag and the route drawing screen's pins and controls.
// Unknown names give a null image.
class GuidanceImages
{
public:
    static QImage imageNamed(const QString &name);
};

#pragma once

#include <QImage>
#include <QString>

// The pictures of the navigation screens by resource name, drawn here: the three map
// applications' badges, route point markers and the small arrow of the route kind button.
// Unknown names give a null image.
class GuidanceImages
{
public:
    static QImage imageNamed(const QString &name);
};

#pragma once

#include <QImage>
#include <QString>

// The markers the map screens draw by resource name (mark points, interest points, alarms,
// route nodes): the bundled image when there is one, else our own drawing of it. Unknown
// names give a null image.
class MapScreenImages
{
public:
    static QImage imageNamed(const QString &name);
};

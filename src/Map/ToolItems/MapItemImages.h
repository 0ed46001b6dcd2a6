#pragma once

#include <QImage>
#include <QString>

// The pictures of the map's items, buttons and panels by resource name: the bundled image
// ":/images/<name>.png" when there is one, else our own drawing of it. Unknown names give a
// null image.
class MapItemImages
{
public:
    static QImage imageNamed(const QString &name);
};

#pragma once

#include <QImage>
#include <QString>

// The pictures drawn on map lines: the bundled image when there is one, else our own
// drawing of it ("track_arrow": a white chevron pointing up, 16 points square at 2x).
class MapOverlayImages
{
public:
    static QImage imageNamed(const QString &name);
};

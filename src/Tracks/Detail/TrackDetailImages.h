#pragma once

#include <QImage>
#include <QString>

// The pictures of the track detail screens, drawn here in one flat style: a glyph on a disc or
// a plain outline per name. Unknown names give a small grey disc, so a control keeps its layout.
class TrackDetailImages
{
public:
    static QImage imageNamed(const QString &name);
};

#pragma once

#include <QColor>
#include <QImage>
#include <QString>

// The kit's pictures by resource name: the bundled image ":/images/<name>.png" when there is
// one, else the kit's own drawing of it. Unknown names give a null image.
class ControlImages
{
public:
    static QImage imageNamed(const QString &name);
    // The image's shape filled with one colour (a template image tinted).
    static QImage tinted(const QImage &image, const QColor &color);
};

#pragma once

#include <QColor>
#include <QImage>
#include <QString>

// The pictures of the local track lists, drawn here in one flat style: check boxes, badges,
// the folder, the bar icons and the track type icons ("track_type_<kind>", a green disc with
// the type's first character). Unknown names give a small grey disc, never a null image, so a
// row keeps its layout.
class TrackListImages
{
public:
    static constexpr QColor kThemeGreen = QColor(54, 166, 108);

    static QImage imageNamed(const QString &name);
    // The image's shape filled with one colour, as highlighted bar icons are drawn.
    static QImage tinted(const QImage &image, const QColor &color);
};

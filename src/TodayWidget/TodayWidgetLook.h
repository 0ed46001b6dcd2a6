#pragma once

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QSize>
#include <QString>

// The widget's few colours, its fonts and its pictures. The widget links only the platform, so
// it cannot take the application's palette roles or icon registry (both live with the
// controls); its colours stay in this one table and its pictures are drawn here.
namespace todaylook {

struct Colours
{
    QColor background; // the panel the notification area would give the widget
    QColor text;
    QColor rule;
    QColor buttonBorder;
    QColor buttonPressed; // plate of a button while pressed
    QColor roseNorth;
    QColor roseSouth;
};

const Colours &colours();

// The system font at a size in points (one point is one pixel here, as in the application).
QFont systemFont(int points);

// The pictures by their names ("icon_today_camera", "icon_today_pause", "icon_today_stop",
// "icon_today_direction", "icon_today_direction_bg"; a trailing ".png" is ignored), drawn at
// size; a null pixmap for any other name.
QPixmap image(const QString &name, const QSize &size);

} // namespace todaylook

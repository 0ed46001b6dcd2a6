#pragma once

#include <QColor>
#include <QImage>
#include <QString>

// The tab item pictures ("tabBar_track", "tabBar_track_sel", ...): the bundled image when
// there is one, else a drawn outline (plain) or filled shape in the bar's tint (selected).
class TabBarImages
{
public:
    static QImage imageNamed(const QString &name);
    // A plain image of one colour, 1 × 2 points, for bar and button backgrounds.
    static QImage imageWithColor(const QColor &color);
};

#pragma once

#include <QImage>
#include <QString>

// The pictures of the settings screens, drawn here: the six my-location arrows and the menu
// row icons. Unknown names give a null image.
class SettingsImages
{
public:
    static QImage imageNamed(const QString &name);
    // The arrow images offered for the default (moving false) or the moving arrow, in order.
    static QStringList arrowImageNames(bool moving);
};

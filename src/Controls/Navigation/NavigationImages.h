#pragma once

#include <QColor>
#include <QImage>
#include <QString>

// The brand green of the kit's bars, buttons and step bar.
inline const QColor kNavigationGreen = QColor(54, 166, 108);

// The pictures of the navigation bars by resource name: the bundled picture when there is
// one, else our own drawing ("navigation_left_btn", "navBack_img", "button-Return",
// "solid_head", "solid_tail", "empty_head"). Other names go to the kit's image table.
class NavigationImages
{
public:
    static QImage imageNamed(const QString &name);
};

#pragma once

#include <QString>
#include <QVariantMap>

// One entry of a grid menu: an icon over a title, with an optional detail line, badge image
// and red mark.
struct QXGridMenuItem
{
    QString icon;
    QString title;
    QString detailText;
    QString menuId;
    // Image name of a small badge at the icon's top-right corner; empty hides it.
    QString topRightLogo;
    bool showRedPoint = false;
    // 0: a small dot by the icon; 1: a corner triangle in the cell's top-right corner.
    qint64 redPointStyle = 0;
    // Counts the detail line into the vertical centring of the block (set 2 points lower).
    bool isAligmentCenterY = false;

    // Reads "title", "icon", "detailText" and "menuId"; missing or null values stay empty.
    static QXGridMenuItem initWithDictinary(const QVariantMap &dictionary);
};

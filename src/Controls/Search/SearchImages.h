#pragma once

#include <QImage>
#include <QString>

// The search bars' pictures ("nav_search", "spinner", "button-Return"): the bundled image
// when there is one, else our own white drawing of it.
class SearchImages
{
public:
    static QImage imageNamed(const QString &name);
};

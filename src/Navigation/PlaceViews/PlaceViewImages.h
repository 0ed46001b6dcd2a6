#pragma once

#include <QImage>
#include <QString>

// The icons of the place screens by resource name (the picker's more and search buttons, the
// centre mark, the name-edit pencil, the share and action icons, the locate logo), drawn in
// one style. Unknown names give a null image.
class PlaceViewImages
{
public:
    static QImage imageNamed(const QString &name);
};

#pragma once

#include <QImage>
#include <QString>

// The rows' pictures by resource name: the bundled image when there is one (ControlImages),
// else the rows' own drawing of the check marks and the default avatar. Unknown names give a
// null image.
class CellImages
{
public:
    static QImage imageNamed(const QString &name);
};

#pragma once

#include <QImage>
#include <QString>

// The user marker's, compass's and locate-me button's pictures by name: the bundled image
// when there is one, else our own drawing of it. Unknown names give a null image.
class UserLocationImages
{
public:
    static QImage imageNamed(const QString &name);
};

#pragma once

#include <QImage>
#include <QString>

// The pictures of the place search screens by resource name: the bundled image when there is
// one, else our own drawing of it. Unknown names give a null image.
class SearchViewImages
{
public:
    static QImage imageNamed(const QString &name);
};

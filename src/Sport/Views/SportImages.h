#pragma once

#include <QImage>
#include <QString>

// The pictures of the sport screens, drawn here. A sport type's icon ("sport_<n>") is a green
// disc carrying the first character of the type's title.
class SportImages
{
public:
    static QImage imageNamed(const QString &name, const QString &title = {});
};

#pragma once

#include <QImage>
#include <QString>

// The pictures of the mark screens (the add-mark entries, the photo screens' bar buttons and
// the browser's thumbnails of voice and video marks), drawn flat; other names come from the
// interest point screens' pictures.
class MarkScreenImages
{
public:
    static QImage imageNamed(const QString &name);
};

#pragma once

#include <QImage>
#include <QString>
#include <QUrl>

// Preview pictures of videos: the first frame, turned as the recording device meant it (a
// video shot with the phone upright comes out upright).
class VideoPreview
{
public:
    // A null image for an empty path.
    static QImage imageFromLocalVideoPath(const QString &path);
    // The frame at time 0 of a local video file; a null image when the address is not a local
    // file or no frame can be read.
    static QImage getVideoPreViewImageWithVideoURL(const QUrl &url);
};

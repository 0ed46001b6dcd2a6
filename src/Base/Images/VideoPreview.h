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
    // The first frame at or after `seconds` into a local video; null for an empty path, a
    // video that ends earlier or one that cannot be read.
    static QImage imageFromLocalVideoPath(const QString &path, double seconds);

private:
    static QImage frameOfVideo(const QUrl &url, double seconds);
};

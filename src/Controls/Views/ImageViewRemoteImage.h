#pragma once

#include "Core/Network/RemoteImage/RemoteImageLoader.h"

#include <QImage>
#include <QNetworkRequest>
#include <QUrl>

namespace platform {
class ImageView;
}

class RemoteImageLoader;

// Pictures of the file server by file id and spec (and plain pictures by URL) in an image
// view: from memory, from the managed picture file, or from the server. A view shows only the
// picture it was last given; a late reply for an earlier one changes nothing on it.
class ImageViewRemoteImage
{
public:
    static void setImageWithFileID(platform::ImageView &view, qint64 fileId, const QImage &placeholderImage, int spec,
                                   RemoteImageSuccess success, RemoteImageFailure failure,
                                   RemoteImageProgress progressBlock = {});
    // Loads the picture for the callback only; the view keeps the placeholder.
    static void setImageWithFileID2(platform::ImageView &view, qint64 fileId, const QImage &placeholderImage,
                                    int spec, RemoteImageSuccess success, RemoteImageFailure failure,
                                    RemoteImageProgress progressBlock = {});
    static void setImageWithURL2(platform::ImageView &view, const QUrl &url, const QImage &placeholderImage,
                                 RemoteImageSuccess success, RemoteImageFailure failure);
    static void setImageWithURLRequest(platform::ImageView &view, const QNetworkRequest &request,
                                       const QImage &placeholderImage, RemoteImageSuccess success,
                                       RemoteImageFailure failure);
    // Sets the image with a short fade.
    static void setImageWithAnimation(platform::ImageView &view, const QImage &image);
    // The managed picture file of the id and spec, or a null image.
    static QImage imageWithFileId(qint64 fileId, int spec);

    static RemoteImageLoader &loader();
    // Empties the memory cache of image views (memory warnings).
    static void clearMemoryCache();

private:
    static void loadFileID(platform::ImageView &view, qint64 fileId, const QImage &placeholderImage, int spec,
                           RemoteImageSuccess success, RemoteImageFailure failure, RemoteImageProgress progress,
                           bool shows);
    static void fetchFileID(platform::ImageView &view, const QNetworkRequest &request, qint64 fileId, int spec,
                            RemoteImageSuccess success, RemoteImageFailure failure, RemoteImageProgress progress,
                            bool shows);
};

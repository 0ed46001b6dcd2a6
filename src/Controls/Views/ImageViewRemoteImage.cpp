/*
 * Loads a picture into an image view, trying the memory cache, then the stored file for pictures
 * with an id, then the network. Memory hits are answered before the call returns, the rest later
 * through callbacks. Every load first cancels the view's current one, and each later answer must
 * still hold the view's current ticket before it may touch the view or call back. The view is held
 * by QPointer meanwhile, since it can be destroyed before the answer comes.
 */
#include "Controls/Views/ImageViewRemoteImage.h"

#include "Core/Network/HQHTTPRequestOperationManager.h"
#include "Core/Network/NSParameterHelper.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Shared.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/ImageView.h"
#include "Core/Files/LocalFileManager.h"

#include <QFileInfo>
#include <QGraphicsOpacityEffect>
#include <QPointer>

using platform::Dispatch;
using platform::ImageView;

namespace {

constexpr double kFadeSeconds = 0.2;

// The image views' loader: pictures decode at the screen's scale.
struct ImageViewLoader : RemoteImageLoader
{
    ImageViewLoader()
        : RemoteImageLoader(0)
    {
    }
};

} // namespace

RemoteImageLoader &ImageViewRemoteImage::loader()
{
    return platform::Shared<ImageViewLoader>::instance();
}

void ImageViewRemoteImage::clearMemoryCache()
{
    // Asked first so that clearing memory doesn't go through instance() when no loader exists yet.
    if (platform::Shared<ImageViewLoader>::exists())
        loader().clearMemoryCache();
}

// Goes straight to the stored file, without the memory cache of loader() and without starting a
// download.
QImage ImageViewRemoteImage::imageWithFileId(qint64 fileId, int spec)
{
    return LocalFileManager::imageOfID(fileId, spec);
}

void ImageViewRemoteImage::setImageWithFileID(ImageView &view, qint64 fileId, const QImage &placeholderImage, int spec,
                                              RemoteImageSuccess success, RemoteImageFailure failure,
                                              RemoteImageProgress progressBlock)
{
    loadFileID(view, fileId, placeholderImage, spec, std::move(success), std::move(failure), std::move(progressBlock),
               true);
}

void ImageViewRemoteImage::setImageWithFileID2(ImageView &view, qint64 fileId, const QImage &placeholderImage,
                                               int spec, RemoteImageSuccess success, RemoteImageFailure failure,
                                               RemoteImageProgress progressBlock)
{
    loadFileID(view, fileId, placeholderImage, spec, std::move(success), std::move(failure), std::move(progressBlock),
               false);
}

// Common path of both id forms; shows tells whether the loaded picture is put in the view or only
// handed to success.
void ImageViewRemoteImage::loadFileID(ImageView &view, qint64 fileId, const QImage &placeholderImage, int spec,
                                      RemoteImageSuccess success, RemoteImageFailure failure,
                                      RemoteImageProgress progress, bool shows)
{
    RemoteImageLoader &images = loader();
    // Stands before the early returns, so that id 0 or a memory hit also ends the view's earlier
    // load.
    images.cancelCurrent(&view);
    // Id 0 means no picture. The failure callback gets a null reply and an empty message here, so
    // callbacks must check the reply before using it.
    if (fileId == 0) {
        view.setImage(placeholderImage);
        if (failure)
            failure(nullptr, QString());
        return;
    }
    // The same request serves the memory lookup, the caching of a decoded file and the download,
    // so all three refer to one picture.
    QNetworkRequest request = NSParameterHelper::fileRequestForID(fileId, spec);
    HQHTTPRequestOperationManager::applyDefaultHeaders(request);

    const QImage cached = images.cachedImageForRequest(request);
    // Success runs before setImage and with a null reply, because nothing was fetched. A callback
    // can thus prepare the view, as KRImageView does with its content mode.
    if (!cached.isNull()) {
        if (success)
            success(nullptr, cached);
        if (shows)
            view.setImage(cached);
        return;
    }

    view.setImage(placeholderImage);
    QPointer<ImageView> target(&view);
    const QString storedPath = LocalFileManager::pathForImage(fileId, spec);
    if (!storedPath.isEmpty() && QFileInfo::exists(storedPath)) {
        // Decoded on a worker and shown from the main queue, unless the view has been given
        // another picture meanwhile; an unreadable copy is fetched again.
        const RemoteImageLoader::Ticket ticket = images.newTicket();
        images.setCurrentTicket(&view, ticket);
        // Measured before dispatching, because the worker must not touch a widget. It bounds the
        // size the file is decoded to.
        const QSize bound = images.decodeBound({RemoteImageLoader::shownSizeOf(view)});
        Dispatch::async(platform::QueuePriority::Default,
                        [target, ticket, storedPath, bound, request, fileId, spec, shows, success, failure, progress] {
            const QImage stored = RemoteImageLoader::decodeFileScaled(storedPath, bound);
            Dispatch::asyncOnMain([=] {
                // Comes before the ticket check, so the decoded picture is kept for later requests
                // even when this view is gone or has moved on.
                if (!stored.isNull())
                    loader().cacheImage(stored, request);
                // If the view got ticket 5 for this file and then ticket 6 for another, this block
                // finds 6, not 5, and leaves the view alone.
                if (!target || loader().currentTicket(target) != ticket)
                    return;
                // Dropped before any callback runs, so a callback that starts a new load on the
                // same view keeps the ticket it sets.
                loader().forgetTicket(target, ticket);
                if (stored.isNull()) {
                    fetchFileID(*target, request, fileId, spec, success, failure, progress, shows);
                    return;
                }
                if (shows)
                    target->setImage(stored);
                if (success)
                    success(nullptr, stored);
            });
        });
        return;
    }
    fetchFileID(view, request, fileId, spec, std::move(success), std::move(failure), std::move(progress), shows);
}

// Downloads the picture and gives the view a ticket of its own, also when it takes over from an
// unreadable stored file.
void ImageViewRemoteImage::fetchFileID(ImageView &view, const QNetworkRequest &request, qint64 fileId, int spec,
                                       RemoteImageSuccess success, RemoteImageFailure failure,
                                       RemoteImageProgress progress, bool shows)
{
    RemoteImageLoader &images = loader();
    QPointer<ImageView> target(&view);

    // Shared because the callbacks are built before fetch() returns the number; they read it
    // through the pointer once it has been filled in.
    auto ticket = std::make_shared<RemoteImageLoader::Ticket>(0);
    RemoteImageLoader::Waiter waiter;
    waiter.progress = std::move(progress);
    waiter.shownSize = RemoteImageLoader::shownSizeOf(view);
    waiter.finished = [target, ticket, shows, success](const RemoteImageReply &reply, const QImage &image) {
        if (!target || loader().currentTicket(target) != *ticket)
            return;
        loader().forgetTicket(target, *ticket);
        // In the showing form an empty picture ends here with neither callback called, and the
        // placeholder stays.
        if (image.isNull()) {
            // No picture: only the callback-only form hands a resolved reply over.
            if (!shows && success && reply.response.isValid() && reply.response.typeId() != QMetaType::QByteArray)
                success(&reply, QImage());
            return;
        }
        if (success)
            success(&reply, image);
        if (shows)
            setImageWithAnimation(*target, image);
    };
    waiter.failed = [target, ticket, failure](const RemoteImageReply &reply, const QString &error) {
        if (!target || loader().currentTicket(target) != *ticket)
            return;
        loader().forgetTicket(target, *ticket);
        if (failure)
            failure(&reply, error);
    };
    *ticket = images.fetch(request, fileId, spec, std::move(waiter));
    // The callbacks compare this entry with *ticket, so an answer counts only while both hold the
    // number fetch() returned.
    images.setCurrentTicket(&view, *ticket);
}

void ImageViewRemoteImage::setImageWithURL2(ImageView &view, const QUrl &url, const QImage &placeholderImage,
                                            RemoteImageSuccess success, RemoteImageFailure failure)
{
    QNetworkRequest request(url);
    HQHTTPRequestOperationManager::applyDefaultHeaders(request);
    setImageWithURLRequest(view, request, placeholderImage, std::move(success), std::move(failure));
}

// Takes the request as given, so headers are the caller's task; setImageWithURL2 adds the default
// ones. There is no stored file to look for, and the fetch goes out with id and spec 0.
void ImageViewRemoteImage::setImageWithURLRequest(ImageView &view, const QNetworkRequest &request,
                                                  const QImage &placeholderImage, RemoteImageSuccess success,
                                                  RemoteImageFailure failure)
{
    RemoteImageLoader &images = loader();
    images.cancelCurrent(&view);
    const QImage cached = images.cachedImageForRequest(request);
    if (!cached.isNull()) {
        if (success)
            success(nullptr, cached);
        view.setImage(cached);
        return;
    }
    view.setImage(placeholderImage);
    QPointer<ImageView> target(&view);
    auto ticket = std::make_shared<RemoteImageLoader::Ticket>(0);
    RemoteImageLoader::Waiter waiter;
    waiter.shownSize = RemoteImageLoader::shownSizeOf(view);
    waiter.finished = [target, ticket, success](const RemoteImageReply &reply, const QImage &image) {
        if (!target || image.isNull() || loader().currentTicket(target) != *ticket)
            return;
        loader().forgetTicket(target, *ticket);
        if (success)
            success(&reply, image);
        setImageWithAnimation(*target, image);
    };
    waiter.failed = [target, ticket, failure](const RemoteImageReply &reply, const QString &error) {
        if (!target || loader().currentTicket(target) != *ticket)
            return;
        loader().forgetTicket(target, *ticket);
        if (failure)
            failure(&reply, error);
    };
    *ticket = images.fetch(request, 0, 0, std::move(waiter));
    images.setCurrentTicket(&view, *ticket);
}

void ImageViewRemoteImage::setImageWithAnimation(ImageView &view, const QImage &image)
{
    view.setImage(image);
    // The picture is already set at full opacity, so without animations it simply appears.
    if (!platform::Animation::isEnabled())
        return;
    auto *fade = new QGraphicsOpacityEffect(&view);
    fade->setOpacity(0);
    // The view takes ownership of the effect and deletes the one before it, which ends a fade
    // still running from an earlier picture.
    view.setGraphicsEffect(fade);
    QPointer<ImageView> target(&view);
    platform::Animation::animate(fade, "opacity", 1.0, kFadeSeconds, platform::Animation::Curve::EaseInOut,
                                 [target, fade](bool) {
                                     // A newer fade may have replaced this one, and its effect
                                     // must stay. The pointer is only compared, never followed.
                                     // Clearing the effect deletes it and lets the view paint
                                     // directly again.
                                     if (target && target->graphicsEffect() == fade)
                                         target->setGraphicsEffect(nullptr);
                                 });
}

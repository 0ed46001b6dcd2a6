/*
 * Finds a button's picture in memory, then in the managed file, then on the server, and reports it
 * through the callbacks. This code puts only the placeholder on the button; showing the picture is
 * left to the success callback. Each disk read or download has a ticket, and a result whose ticket
 * is no longer the button's current one is dropped.
 */
#include "Core/Network/RemoteImage/ButtonRemoteImage.h"

#include "Core/Network/HQHTTPRequestOperationManager.h"
#include "Core/Network/NSParameterHelper.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Shared.h"
#include "Core/Files/LocalFileManager.h"

#include <QAbstractButton>
#include <QFileInfo>
#include <QIcon>
#include <QPixmap>
#include <QPointer>

using platform::Dispatch;

namespace {

// The buttons' loader: pictures decode at scale 1.
struct ButtonLoader : RemoteImageLoader
{
    ButtonLoader()
        : RemoteImageLoader(1)
    {
    }
};

QNetworkRequest requestFor(qint64 fileId, int spec)
{
    // The memory lookup and the download both build their request here, because its URL is the
    // cache key.
    QNetworkRequest request = NSParameterHelper::fileRequestForID(fileId, spec);
    HQHTTPRequestOperationManager::applyDefaultHeaders(request);
    return request;
}

void setNormalImage(QAbstractButton &button, const QImage &image)
{
    // A null image clears the icon, so a null placeholder removes the previous picture.
    button.setIcon(image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image)));
}

} // namespace

RemoteImageLoader &ButtonRemoteImage::loader()
{
    // A loader type of its own gives buttons their own shared instance, with a separate memory
    // cache and download queue.
    return platform::Shared<ButtonLoader>::instance();
}

void ButtonRemoteImage::clearMemoryCache()
{
    // Avoids creating a loader just to empty its cache.
    if (platform::Shared<ButtonLoader>::exists())
        loader().clearMemoryCache();
}

void ButtonRemoteImage::setImageWithFileId(QAbstractButton &button, qint64 fileId, const QImage &placeholderImage,
                                           int spec, RemoteImageSuccess success, RemoteImageFailure failure)
{
    RemoteImageLoader &images = loader();
    // Comes before every early return, so an older load cannot replace what this call shows, even
    // for file id 0 or a memory hit.
    images.cancelCurrent(&button);
    if (fileId == 0) {
        setNormalImage(button, placeholderImage);
        if (failure)
            failure(nullptr, QString());
        return;
    }
    const QNetworkRequest request = requestFor(fileId, spec);
    const QImage cached = images.cachedImageForRequest(request);
    // A memory hit calls success before this method returns and skips the placeholder.
    if (!cached.isNull()) {
        if (success)
            success(nullptr, cached);
        return;
    }

    setNormalImage(button, placeholderImage);
    const QString path = LocalFileManager::pathForImage(fileId, spec);
    if (!path.isEmpty() && QFileInfo::exists(path)) {
        // The disk read gets a ticket as well, so a newer call made while the worker decodes makes
        // this result stale.
        const RemoteImageLoader::Ticket ticket = images.newTicket();
        images.setCurrentTicket(&button, ticket);
        QPointer<QAbstractButton> target(&button);
        // Worked out here because the widget may only be read on the main thread; the worker gets
        // plain values.
        const QSize bound = images.decodeBound({RemoteImageLoader::shownSizeOf(button)});
        Dispatch::async(platform::QueuePriority::Default, [target, ticket, fileId, spec, request, success, failure, path, bound] {
            QImage stored = RemoteImageLoader::decodeFileScaled(path, bound);
            Dispatch::asyncOnMain([target, ticket, fileId, spec, request, stored, success, failure] {
                // The button may have been destroyed or given another picture while the worker
                // ran.
                if (!target || loader().currentTicket(target) != ticket)
                    return;
                loader().forgetTicket(target, ticket);
                if (stored.isNull()) {
                    // An unreadable copy is fetched again, and replaced once a picture arrives.
                    fetch(*target, fileId, spec, success, failure);
                    return;
                }
                // decodeFileScaled() sets no device pixel ratio; the default of 1 already fits
                // this loader's scale.
                loader().cacheImage(stored, request);
                if (success)
                    success(nullptr, stored);
            });
        });
        return;
    }
    fetch(button, fileId, spec, std::move(success), std::move(failure));
}

void ButtonRemoteImage::fetch(QAbstractButton &button, qint64 fileId, int spec, RemoteImageSuccess success,
                              RemoteImageFailure failure)
{
    QPointer<QAbstractButton> target(&button);
    // Shared with the callbacks because they are built before the loader's fetch() returns the
    // ticket they must compare with.
    auto ticket = std::make_shared<RemoteImageLoader::Ticket>(0);
    RemoteImageLoader::Waiter waiter;
    waiter.shownSize = RemoteImageLoader::shownSizeOf(button);
    waiter.finished = [target, ticket, success](const RemoteImageReply &reply, const QImage &image) {
        if (!target || loader().currentTicket(target) != *ticket)
            return;
        loader().forgetTicket(target, *ticket);
        if (!image.isNull() && success)
            success(&reply, image);
    };
    waiter.failed = [target, ticket, failure](const RemoteImageReply &reply, const QString &error) {
        if (!target || loader().currentTicket(target) != *ticket)
            return;
        loader().forgetTicket(target, *ticket);
        if (failure)
            failure(&reply, error);
    };
    *ticket = loader().fetch(requestFor(fileId, spec), fileId, spec, std::move(waiter));
    // Without this the callbacks would find another current ticket and drop their own result.
    loader().setCurrentTicket(&button, *ticket);
}

/*
 * Downloads pictures for arbitrary owner objects, decodes them off the calling path and caches
 * them by address. m_current holds the address each owner last asked for, and an answer counts
 * only while that still matches. The operations are held weakly, so this class doesn't keep a
 * finished one alive. loadImage() doesn't look in the cache, so callers ask cachedImage() first.
 */
#include "Controls/Views/KRImageLoader.h"

#include "Core/Files/LocalFileManager.h"
#include "Core/Network/RemoteImage/ScaledPicture.h"
#include "Core/Network/HQHTTPRequestOperation.h"
#include "Core/Network/HttpClientEngine.h"
#include "Core/Network/NSParameterHelper.h"

KRImageLoader &KRImageLoader::sharedLoader()
{
    return platform::Shared<KRImageLoader>::instance();
}

KRImageLoader::KRImageLoader()
{
    m_cache.setMaxCost(64 * 1024 * 1024); // bytes of decoded pictures
}

QImage KRImageLoader::cachedImage(const QString &address) const
{
    const QImage *image = m_cache.object(address);
    return image ? *image : QImage();
}

void KRImageLoader::storeInCache(const QString &address, const QImage &image)
{
    // The cache owns the copy and weighs it by its bytes; a picture above the whole limit is not
    // kept.
    if (!image.isNull())
        m_cache.insert(address, new QImage(image), qMax<qsizetype>(1, image.sizeInBytes()));
}

void KRImageLoader::cancel(const QObject *owner)
{
    if (auto operation = m_operations.take(owner).lock())
        operation->cancel();
    m_current.remove(owner);
}

void KRImageLoader::loadImage(const QObject *owner, const QNetworkRequest &request, Success success, Failure failure)
{
    // Must precede the insert below, as cancel() also removes the owner's address.
    cancel(owner);
    const QString address = request.url().toString();
    m_current.insert(owner, address);
    QPointer<const QObject> weakOwner(owner);
    QPointer<KRImageLoader> self(this);
    // A view that went away, or asked for another picture since, hears nothing.
    auto stillWanted = [self, weakOwner, owner, address] {
        return self && weakOwner && self->m_current.value(owner) == address;
    };
    auto answer = [self, owner, address, success, failure, stillWanted](const QImage &image) {
        if (!stillWanted())
            return;
        // Only the operation is forgotten; the address stays, so currentAddress() still reports it
        // after the answer.
        self->m_operations.remove(owner);
        if (image.isNull()) {
            if (failure)
                failure();
            return;
        }
        self->storeInCache(address, image);
        if (success)
            success(image);
    };
    HttpOperationPtr operation = HttpClientEngine::httpGetRequest(
        request, {},
        [self, answer, stillWanted](const QVariant &response, bool ok) {
            // Checked here to spare a useless decode, and again in answer, because the owner may
            // ask for something else while the decode runs.
            if (!stillWanted())
                return;
            if (!ok) {
                answer(QImage());
                return;
            }
            ScaledPicture::decodeAsync(response.toByteArray(), {}, self, answer);
        },
        HttpClientEngine::kMaxPictureBytes);
    m_operations.insert(owner, operation);
    // Connects once per owner, however many loads it starts. The cleanup keeps a later object at
    // the same address from inheriting old entries.
    if (!m_watched.contains(owner)) {
        m_watched.insert(owner);
        connect(owner, &QObject::destroyed, this, [this, owner] {
            cancel(owner);
            m_watched.remove(owner);
        });
    }
}

void KRImageLoader::loadFileImage(const QObject *owner, qint64 fileId, int spec, Success success, Failure failure)
{
    const QImage stored = LocalFileManager::imageOfID(fileId, spec);
    if (!stored.isNull()) {
        // Ends an earlier download, which could otherwise replace this stored picture later.
        cancel(owner);
        if (success)
            success(stored);
        return;
    }
    loadImage(owner, NSParameterHelper::fileRequestForID(fileId, spec), std::move(success), std::move(failure));
}

#pragma once

#include "Platform/Foundation/Shared.h"

#include <QCache>
#include <QHash>
#include <QSet>
#include <QImage>
#include <QNetworkRequest>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

class HQHTTPRequestOperation;

// Loads pictures by address for image views: a shared in-memory cache keyed by address, one request in
// flight per view (a new load cancels the view's earlier one), answers on the main thread and
// only for the view's current request. A reply may bring at most a picture's cap and is
// decoded on a worker, scaled to what a screen shows (ScaledPicture).
class KRImageLoader : public QObject
{
    Q_OBJECT
public:
    using Success = std::function<void(const QImage &image)>;
    using Failure = std::function<void()>;
    static KRImageLoader &sharedLoader();

    // Returns the cached picture at once (success not called) or starts the load.
    QImage cachedImage(const QString &address) const;
    void loadImage(const QObject *owner, const QNetworkRequest &request, Success success, Failure failure);
    // A file-server picture for a view that is no image view: the copy stored under the id and
    // spec when there is one, else the download. Image views load theirs through
    // ImageViewRemoteImage, which also stores what it downloads.
    void loadFileImage(const QObject *owner, qint64 fileId, int spec, Success success, Failure failure);
    void cancel(const QObject *owner);
    QString currentAddress(const QObject *owner) const { return m_current.value(owner); }

    void storeInCache(const QString &address, const QImage &image);

private:
    KRImageLoader();
    friend class platform::Shared<KRImageLoader>;

    QCache<QString, QImage> m_cache;
    QHash<const QObject *, QString> m_current;
    QHash<const QObject *, std::weak_ptr<HQHTTPRequestOperation>> m_operations;
    QSet<const QObject *> m_watched;
};

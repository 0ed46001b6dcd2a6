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

// Loads pictures for image views: a shared in-memory cache keyed by address, one request in
// flight per view (a new load cancels the view's earlier one), answers on the main thread and
// only for the view's current request. A reply may bring at most a picture's cap and is
// decoded on a worker, scaled to what a screen shows (ScaledPicture).
class KRImageLoader : public QObject
{
    Q_OBJECT
public:
    using Success = std::function<void(const QImage &image)>;
    using Failure = std::function<void()>;
    // Turns a file-server id and size spec into the request of its picture.
    using FileRequestFactory = std::function<QNetworkRequest(qint64 fileId, int spec)>;
    // The picture stored on disk for an id and spec, or a null image.
    using StoredImageLookup = std::function<QImage(qint64 fileId, int spec)>;

    static KRImageLoader &sharedLoader();

    // The seams the file service fills; by default the request is the download address of the
    // server environment and nothing is stored on disk.
    static void setFileRequestFactory(FileRequestFactory factory);
    static void setStoredImageLookup(StoredImageLookup lookup);
    static QNetworkRequest fileRequest(qint64 fileId, int spec);

    // Returns the cached picture at once (success not called) or starts the load.
    QImage cachedImage(const QString &address) const;
    void loadImage(const QObject *owner, const QNetworkRequest &request, Success success, Failure failure);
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

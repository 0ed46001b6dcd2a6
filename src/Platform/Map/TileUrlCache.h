#pragma once

#include <QAbstractNetworkCache>
#include <QCache>
#include <QHash>
#include <QMutex>

class QNetworkDiskCache;

namespace platform {

// An HTTP cache in two tiers: recently used replies in memory up to a byte budget, and all
// of them on disk in a folder up to a larger one. Responses follow the usual HTTP rules
// (the access manager decides what may be stored and when it must revalidate).
class TileUrlCache : public QAbstractNetworkCache
{
    Q_OBJECT
public:
    TileUrlCache(qint64 memoryCapacity, qint64 diskCapacity, const QString &diskFolder, QObject *parent = nullptr);
    ~TileUrlCache() override;

    qint64 memoryCapacity() const { return m_memoryCapacity; }
    qint64 diskCapacity() const;
    qint64 currentMemoryUsage() const;
    qint64 currentDiskUsage() const { return cacheSize(); }
    QString diskFolder() const;

    QNetworkCacheMetaData metaData(const QUrl &url) override;
    void updateMetaData(const QNetworkCacheMetaData &metaData) override;
    QIODevice *data(const QUrl &url) override;
    bool remove(const QUrl &url) override;
    qint64 cacheSize() const override;
    QIODevice *prepare(const QNetworkCacheMetaData &metaData) override;
    void insert(QIODevice *device) override;

public slots:
    void clear() override;

private:
    struct Entry
    {
        QNetworkCacheMetaData metaData;
        QByteArray body;
    };

    qint64 m_memoryCapacity;
    QNetworkDiskCache *m_disk;
    mutable QMutex m_mutex;
    QCache<QUrl, Entry> m_memory; // cost in bytes
    QHash<QIODevice *, QNetworkCacheMetaData> m_pending;
};

} // namespace platform

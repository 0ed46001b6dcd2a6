/*
 * Serves replies from memory first and from a disk cache second, copying disk hits into memory as
 * they are read. A new reply is written into a buffer from prepare, held in m_pending, and reaches
 * both tiers when insert is called with that same buffer; remove drops it instead. The mutex
 * covers the memory tier and the pending table, and is released before the disk cache is called.
 */
#include "Platform/Map/TileUrlCache.h"

#include <QBuffer>
#include <QNetworkDiskCache>

namespace platform {

TileUrlCache::TileUrlCache(qint64 memoryCapacity, qint64 diskCapacity, const QString &diskFolder, QObject *parent)
    : QAbstractNetworkCache(parent), m_memoryCapacity(memoryCapacity), m_disk(new QNetworkDiskCache(this))
{
    m_disk->setCacheDirectory(diskFolder);
    m_disk->setMaximumCacheSize(diskCapacity);
    m_memory.setMaxCost(memoryCapacity > 0 ? memoryCapacity : 0);
}

TileUrlCache::~TileUrlCache()
{
    // Buffers that were prepared but neither inserted nor removed still belong to the cache.
    qDeleteAll(m_pending.keyBegin(), m_pending.keyEnd());
}

qint64 TileUrlCache::diskCapacity() const { return m_disk->maximumCacheSize(); }

QString TileUrlCache::diskFolder() const { return m_disk->cacheDirectory(); }

qint64 TileUrlCache::currentMemoryUsage() const
{
    QMutexLocker lock(&m_mutex);
    return m_memory.totalCost();
}

QNetworkCacheMetaData TileUrlCache::metaData(const QUrl &url)
{
    {
        QMutexLocker lock(&m_mutex);
        // Looking an entry up also marks it as recently used, which delays its eviction.
        if (const Entry *entry = m_memory.object(url))
            return entry->metaData;
    }
    return m_disk->metaData(url);
}

void TileUrlCache::updateMetaData(const QNetworkCacheMetaData &metaData)
{
    {
        QMutexLocker lock(&m_mutex);
        if (Entry *entry = m_memory.object(metaData.url()))
            entry->metaData = metaData;
    }
    m_disk->updateMetaData(metaData);
}

QIODevice *TileUrlCache::data(const QUrl &url)
{
    {
        QMutexLocker lock(&m_mutex);
        if (const Entry *entry = m_memory.object(url)) {
            auto *buffer = new QBuffer;
            // QByteArray shares its data, so the buffer stays readable after the entry is evicted.
            // The caller owns the returned device.
            buffer->setData(entry->body);
            buffer->open(QIODevice::ReadOnly);
            return buffer;
        }
    }
    QIODevice *device = m_disk->data(url);
    if (!device)
        return nullptr;
    // A tile read from disk is likely to be asked for again soon: keep it in memory too.
    const QByteArray body = device->readAll();
    delete device;
    const QNetworkCacheMetaData meta = m_disk->metaData(url);
    {
        QMutexLocker lock(&m_mutex);
        // A body larger than the whole memory budget stays on disk only.
        if (body.size() <= m_memoryCapacity)
            m_memory.insert(url, new Entry{meta, body}, body.size());
    }
    auto *buffer = new QBuffer;
    buffer->setData(body);
    buffer->open(QIODevice::ReadOnly);
    return buffer;
}

bool TileUrlCache::remove(const QUrl &url)
{
    bool removed;
    {
        QMutexLocker lock(&m_mutex);
        removed = m_memory.remove(url);
        // A reply that failed half-way: drop what was buffered for it.
        for (auto it = m_pending.begin(); it != m_pending.end();) {
            if (it.value().url() == url) {
                delete it.key();
                it = m_pending.erase(it);
            } else {
                ++it;
            }
        }
    }
    // The disk call comes first because || stops at a true left side; with removed in front, a
    // memory hit would leave the disk copy behind.
    return m_disk->remove(url) || removed;
}

qint64 TileUrlCache::cacheSize() const { return m_disk->cacheSize(); }

QIODevice *TileUrlCache::prepare(const QNetworkCacheMetaData &metaData)
{
    // Returning null tells the access manager not to store the reply, so saveToDisk being false
    // keeps it out of memory as well.
    if (!metaData.isValid() || !metaData.url().isValid() || !metaData.saveToDisk())
        return nullptr;
    auto *buffer = new QBuffer;
    buffer->open(QIODevice::ReadWrite);
    QMutexLocker lock(&m_mutex);
    m_pending.insert(buffer, metaData);
    return buffer;
}

void TileUrlCache::insert(QIODevice *device)
{
    QNetworkCacheMetaData meta;
    {
        QMutexLocker lock(&m_mutex);
        // Only devices handed out by prepare are accepted, which is what makes the cast to QBuffer
        // below valid.
        if (!m_pending.contains(device))
            return;
        meta = m_pending.take(device);
    }
    const QByteArray body = static_cast<QBuffer *>(device)->data();
    delete device;
    // The disk tier may decline the reply; it can still go into memory.
    if (QIODevice *target = m_disk->prepare(meta)) {
        target->write(body);
        m_disk->insert(target);
    }
    QMutexLocker lock(&m_mutex);
    if (body.size() <= m_memoryCapacity)
        m_memory.insert(meta.url(), new Entry{meta, body}, body.size());
}

void TileUrlCache::clear()
{
    {
        QMutexLocker lock(&m_mutex);
        m_memory.clear();
    }
    // Replies still being buffered stay in m_pending and can be inserted afterwards.
    m_disk->clear();
}

} // namespace platform

/*
 * Holds the shared cache settings and builds disk caches from them; setSharedURLCache() must run
 * first.
 */
#include "Base/Network/URLCache.h"

#include "Platform/Foundation/Paths.h"
#include "Platform/Foundation/Shared.h"

#include <QDir>
#include <QNetworkDiskCache>

URLCache &URLCache::sharedURLCache()
{
    return platform::Shared<URLCache>::instance();
}

void URLCache::setSharedURLCache(qint64 memoryCapacity, qint64 diskCapacity, const QString &diskPath)
{
    URLCache &cache = sharedURLCache();
    cache.m_memoryCapacity = memoryCapacity;
    cache.m_diskCapacity = diskCapacity;
    // The non-empty path is also what isInstalled() tests.
    cache.m_diskPath = QDir(platform::Paths::caches()).filePath(diskPath);
    QDir().mkpath(cache.m_diskPath);
}

QNetworkDiskCache *URLCache::createNetworkCache(QObject *parent) const
{
    if (!isInstalled())
        return nullptr;
    auto *cache = new QNetworkDiskCache(parent);
    // Limits are copied in here, so later changes to the settings do not reach caches already
    // made.
    cache->setCacheDirectory(m_diskPath);
    cache->setMaximumCacheSize(m_diskCapacity);
    return cache;
}

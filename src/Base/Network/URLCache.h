#pragma once

#include <QString>

class QNetworkDiskCache;
class QObject;

// The application's shared cache of URL responses: its sizes and its folder under Caches.
// Network users attach a disk cache made here to their access manager.
class URLCache
{
public:
    static URLCache &sharedURLCache();
    // diskPath is relative to the Caches folder.
    static void setSharedURLCache(qint64 memoryCapacity, qint64 diskCapacity, const QString &diskPath);

    bool isInstalled() const { return !m_diskPath.isEmpty(); }
    qint64 memoryCapacity() const { return m_memoryCapacity; }
    qint64 diskCapacity() const { return m_diskCapacity; }
    QString diskPath() const { return m_diskPath; } // absolute

    // A cache on the shared folder with the shared disk limit; nothing before installation.
    QNetworkDiskCache *createNetworkCache(QObject *parent) const;

private:
    qint64 m_memoryCapacity = 0;
    qint64 m_diskCapacity = 0;
    QString m_diskPath;
};

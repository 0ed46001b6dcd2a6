#pragma once

#include <QString>
#include <QVariant>

// Small values kept as archive files under a key: Documents/myCache/<key>.cache for shared
// values, <user folder>/myCache/<key>.cache for the current user's. Writes run in the
// background, serialised per key; reads are immediate and do not wait for pending writes.
class ArchiverHelper
{
public:
    static QString publicCacheDir();
    static QString userCacheDir();
    static QString cachePathForKey(const QString &key, bool forUser);

    static QVariant loadCachedDataWithKey(const QString &key);
    static QVariant loadCachedDataWithKey(const QString &key, bool forCurrentUser);
    static void saveCacheData(const QVariant &data, const QString &key);
    static void saveCacheData(const QVariant &data, const QString &key, bool forCurrentUser);

    // Called at log-in and log-out: the next per-user call resolves the new user's folder.
    static void resetCurrentUserParameters();
};

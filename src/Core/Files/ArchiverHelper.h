#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

// Small values kept as archive files under a key: Documents/myCache/<key>.cache for shared
// values, <user folder>/myCache/<key>.cache for the current user's. Writes run in the
// background, serialised per key; reads are immediate and do not wait for pending writes.
inline const QString kPointNamesDidChangedNotification = QStringLiteral("pointNamesDidChangedNotification");
struct PointNamesDidChangeNote
{
    static const QString &name() { return kPointNamesDidChangedNotification; }
    QStringList names;
};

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

    // The common mark names, newest first, shared by every account on the device; a missing
    // or empty list brings the defaults back (and stores them).
    static QStringList getPointNames();
    static QStringList defaultPointNames();
    // Stores the list and tells PointNamesDidChangeNote listeners at once.
    static void savePointNames(const QStringList &names);
    static void savePointNames(const std::optional<QStringList> &names);

    // Sets one entry of the dictionary archived at `path` (an invalid or null value removes it),
    // keeping the others; the file is replaced whole, or kept as it was when that fails (false).
    // Writers of one file must be serialised.
    static bool replaceEntryInFile(const QString &path, const QString &key, const QVariant &value);

    // Called at log-in and log-out: the next per-user call resolves the new user's folder.
    static void resetCurrentUserParameters();
};

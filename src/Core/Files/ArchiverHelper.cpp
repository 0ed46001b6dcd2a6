#include "Core/Files/ArchiverHelper.h"

#include "Platform/Foundation/NotificationCenter.h"

#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/KeyedArchiver.h"
#include "Platform/Foundation/Shared.h"
#include "Core/Files/LocalFileManager.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMutex>

#include <memory>
#include <tuple>

namespace {

struct ArchiveCacheState
{
    QMutex mutex;
    QString publicDir;
    QString userDir;
    QHash<QString, std::shared_ptr<QMutex>> keyLocks;
    // Per key: the number of the newest save asked for and of the newest one written.
    QHash<QString, quint64> savesAsked;
    QHash<QString, quint64> savesWritten;

    quint64 askSave(const QString &key)
    {
        QMutexLocker lock(&mutex);
        return ++savesAsked[key];
    }
    // Whether a save may write: not when a newer one of the key has already been written.
    bool claimWrite(const QString &key, quint64 save)
    {
        QMutexLocker lock(&mutex);
        quint64 &written = savesWritten[key];
        if (save < written)
            return false;
        written = save;
        return true;
    }

    std::shared_ptr<QMutex> lockFor(const QString &key)
    {
        QMutexLocker lock(&mutex);
        auto &entry = keyLocks[key];
        if (!entry)
            entry = std::make_shared<QMutex>();
        return entry;
    }
};

ArchiveCacheState &state() { return platform::Shared<ArchiveCacheState>::instance(); }

QString resolve(QString ArchiveCacheState::*member, const QString &parent)
{
    ArchiveCacheState &s = state();
    {
        QMutexLocker lock(&s.mutex);
        if (!(s.*member).isEmpty())
            return s.*member;
    }
    if (parent.isEmpty())
        return {};
    const QString folder = QDir(parent).filePath(QStringLiteral("myCache"));
    LocalFileManager::createDirectoryIfNotExisted(folder);
    QMutexLocker lock(&s.mutex);
    s.*member = folder;
    return folder;
}

void saveInBackground(const QVariant &data, const QString &key, bool forUser)
{
    const QString slot = (forUser ? QStringLiteral("user/") : QStringLiteral("public/")) + key;
    const quint64 save = state().askSave(slot);
    platform::Dispatch::async(platform::QueuePriority::Low, [data, key, forUser, slot, save] {
        // Keyed by the key's text: two saves of one key never interleave.
        const std::shared_ptr<QMutex> keyLock = state().lockFor(key);
        QMutexLocker lock(keyLock.get());
        // The queue runs saves side by side: an older save that gets here last keeps out.
        if (!state().claimWrite(slot, save))
            return;
        const QString path = ArchiverHelper::cachePathForKey(key, forUser);
        // No one waits for a background save: a refused one keeps the old file whole, and the
        // writer logs why.
        if (!path.isEmpty())
            std::ignore = platform::KeyedArchiver::archiveRootObject(data, path);
    });
}

} // namespace

QString ArchiverHelper::publicCacheDir()
{
    // Ready once the file layout is: the applications folder is its first location.
    if (gApplicationDirectory().isEmpty())
        return {};
    return resolve(&ArchiveCacheState::publicDir, gDocumentDirectory());
}

QString ArchiverHelper::userCacheDir()
{
    return resolve(&ArchiveCacheState::userDir, gUserDirectory());
}

QString ArchiverHelper::cachePathForKey(const QString &key, bool forUser)
{
    const QString folder = forUser ? userCacheDir() : publicCacheDir();
    // A key names one file in the folder; separators would reach other folders.
    if (folder.isEmpty() || key.isEmpty() || key.contains(QLatin1Char('/')) || key.contains(QLatin1Char('\\'))
        || key == QLatin1String("..") || key == QLatin1String("."))
        return {};
    return QDir(folder).filePath(QStringLiteral("%1.cache").arg(key));
}

QVariant ArchiverHelper::loadCachedDataWithKey(const QString &key)
{
    const QString path = cachePathForKey(key, false);
    return path.isEmpty() ? QVariant() : platform::KeyedArchiver::unarchiveObjectWithFile(path).value_or(QVariant());
}

QVariant ArchiverHelper::loadCachedDataWithKey(const QString &key, bool)
{
    const QString path = cachePathForKey(key, true);
    return path.isEmpty() ? QVariant() : platform::KeyedArchiver::unarchiveObjectWithFile(path).value_or(QVariant());
}

void ArchiverHelper::saveCacheData(const QVariant &data, const QString &key) { saveInBackground(data, key, false); }

void ArchiverHelper::saveCacheData(const QVariant &data, const QString &key, bool)
{
    saveInBackground(data, key, true);
}

void ArchiverHelper::resetCurrentUserParameters()
{
    ArchiveCacheState &s = state();
    QMutexLocker lock(&s.mutex);
    s.userDir.clear();
}

namespace {
const QString kPointNamesKey = QStringLiteral("pointNames");
} // namespace

QStringList ArchiverHelper::defaultPointNames()
{
    return {QStringLiteral("左转"), QStringLiteral("右转"), QStringLiteral("直行"), QStringLiteral("路口"),
            QStringLiteral("水源"), QStringLiteral("卫生间"), QStringLiteral("商店"), QStringLiteral("风景点"),
            QStringLiteral("危险区"), QStringLiteral("休息区")};
}

QStringList ArchiverHelper::getPointNames()
{
    const QStringList stored = loadCachedDataWithKey(kPointNamesKey).toStringList();
    if (!stored.isEmpty())
        return stored;
    const QStringList defaults = defaultPointNames();
    savePointNames(defaults);
    return defaults;
}

void ArchiverHelper::savePointNames(const std::optional<QStringList> &names)
{
    if (names)
        savePointNames(*names);
}

void ArchiverHelper::savePointNames(const QStringList &names)
{
    // The write works on its own copy, so later edits cannot change it.
    saveCacheData(QVariant(names), kPointNamesKey);
    platform::NotificationCenter::defaultCenter().post(PointNamesDidChangeNote{names});
}

bool ArchiverHelper::replaceEntryInFile(const QString &path, const QString &key, const QVariant &value)
{
    QVariantMap dictionary;
    if (QFileInfo::exists(path)) {
        if (const auto root = platform::KeyedArchiver::unarchiveObjectWithFile(path))
            dictionary = root->toMap();
    } else {
        QDir().mkpath(QFileInfo(path).absolutePath());
    }
    if (value.isValid() && !value.isNull())
        dictionary.insert(key, value);
    else
        dictionary.remove(key);
    return platform::KeyedArchiver::archiveRootObject(dictionary, path);
}

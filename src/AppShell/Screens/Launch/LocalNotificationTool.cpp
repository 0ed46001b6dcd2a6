/*
 * Schedules local notices through UserNotificationManager and keeps small archives about them, one
 * file per key. Every load and save gets its path from cachePathForKey, so a refused key reads as
 * nothing and saves as false. The showing counts of all identifiers share one map under one key,
 * while a fire date has a file of its own.
 */
#include "AppShell/Screens/Launch/LocalNotificationTool.h"

#include "AppShell/Services/AppShellLogging.h"
#include "AppShell/Screens/Launch/UserNotificationManager.h"
#include "Platform/Foundation/KeyedArchiver.h"
#include "Core/Files/LocalFileManager.h"

#include <QDir>
#include <QMutex>

namespace {
// Two writers of one key must not interleave; the files are small, one lock serves all.
QMutex &cacheLock()
{
    // Built on first use, which the language makes thread-safe. The mutex is not recursive:
    // saveCacheData must not be called by code that already holds it.
    static QMutex lock;
    return lock;
}
} // namespace

void LocalNotificationTool::addLocalNotificationWithBody(const QString &body, const std::optional<QDateTime> &date,
                                                         const QVariantMap &userInfo)
{
    UserNotificationManager::fireLocalNotificationWithBody(body, QString(), date, userInfo);
}

QString LocalNotificationTool::dateCacheNameWithIdString(const QString &identifier)
{
    // Both parts are filled in one pass, so a "%2" inside the identifier stays as text. "walk"
    // gives "walk_localNotificationFireDate".
    return QStringLiteral("%1_%2").arg(identifier, kFireDateSuffix);
}

QString LocalNotificationTool::cachePathForKey(const QString &key)
{
    // Identifiers come from payloads and other subsystems: never let one name another folder.
    if (key.isEmpty() || key.contains(u'/') || key.contains(u'\\') || key.startsWith(u'.') || key.contains(QChar(0)))
        return {};
    const QString documents = LocalFileManager::documentDirectory();
    if (documents.isEmpty())
        return {};
    // The folder is made on first need, for reads as well as writes. Key "walk" ends as
    // localNotification/walk.cache under the documents folder.
    QDir folder(documents);
    if (!folder.exists(kCacheFolderName) && !folder.mkpath(kCacheFolderName))
        return {};
    return folder.filePath(kCacheFolderName + QLatin1Char('/') + key + QStringLiteral(".cache"));
}

std::optional<QVariant> LocalNotificationTool::loadCachedDataWithKey(const QString &key)
{
    const QString path = cachePathForKey(key);
    if (path.isEmpty())
        return std::nullopt;
    return platform::KeyedArchiver::unarchiveObjectWithFile(path);
}

bool LocalNotificationTool::saveCacheData(const QVariant &object, const QString &key)
{
    QMutexLocker locker(&cacheLock());
    const QString path = cachePathForKey(key);
    if (path.isEmpty())
        return false;
    QString error;
    if (!platform::KeyedArchiver::archiveRootObject(object, path, &error)) {
        qCWarning(lcAppShell).noquote() << "local notification cache not written:" << error;
        return false;
    }
    return true;
}

qint64 LocalNotificationTool::showCountOfIdentifyString(const QString &identifier)
{
    // A missing archive, an unknown identifier or a value that is no map all count as 0.
    const std::optional<QVariant> shown = loadCachedDataWithKey(kHasShowedDictKey);
    return shown ? shown->toMap().value(identifier).toLongLong() : 0;
}

void LocalNotificationTool::didShowLocalNotificationWithIdentifyString(const QString &identifier)
{
    if (identifier.isEmpty())
        return;
    const std::optional<QVariant> stored = loadCachedDataWithKey(kHasShowedDictKey);
    // An archive holding anything but a map is treated as empty, and the save below replaces it.
    QVariantMap shown = stored && stored->typeId() == QMetaType::QVariantMap ? stored->toMap() : QVariantMap();
    // The first showing stores 1; a stored 4 becomes 5.
    const qint64 count = shown.contains(identifier) ? shown.value(identifier).toLongLong() + 1 : 1;
    shown.insert(identifier, count);
    saveCacheData(shown, kHasShowedDictKey);
    // No fire date any more: the null object.
    saveCacheData(QVariant::fromValue(nullptr), dateCacheNameWithIdString(identifier));
}

#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>

// The local notifications other subsystems schedule, and the count of how often each one (by
// identifier) was shown, kept in small archive files under Documents/localNotification.
class LocalNotificationTool
{
public:
    static inline const QString kHasShowedDictKey = QStringLiteral("localNotificationHasShowedDict");
    static inline const QString kFireDateSuffix = QStringLiteral("localNotificationFireDate");
    static inline const QString kCacheFolderName = QStringLiteral("localNotification");

    // Without a date the notice shows at once; no sound.
    static void addLocalNotificationWithBody(const QString &body, const std::optional<QDateTime> &date,
                                             const QVariantMap &userInfo);
    // One more showing of the identifier; its stored fire date is cleared.
    static void didShowLocalNotificationWithIdentifyString(const QString &identifier);
    static qint64 showCountOfIdentifyString(const QString &identifier);

    static QString dateCacheNameWithIdString(const QString &identifier);
    // Nothing when the file is missing or cannot be read.
    static std::optional<QVariant> loadCachedDataWithKey(const QString &key);
    static bool saveCacheData(const QVariant &object, const QString &key);
    // Empty for a key that would not stay a plain file name inside the folder.
    static QString cachePathForKey(const QString &key);
};

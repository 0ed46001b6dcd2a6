#pragma once

#include "Platform/Foundation/NotificationCenter.h"

#include <QHash>
#include <QString>
#include <QVariantMap>

#include <functional>

using NotificationHandleBlock = std::function<void(const void *object, const QVariantMap &userInfo)>;

// Observing broadcasts with callbacks instead of methods. An object keeps one of these; it
// holds the callbacks by name and poster and ends every observation when it is destroyed.
// Used on the main thread; callbacks run on the posting thread.
class NotificationExt
{
public:
    NotificationExt() = default;
    ~NotificationExt();
    NotificationExt(const NotificationExt &) = delete;
    NotificationExt &operator=(const NotificationExt &) = delete;

    // Replaces an earlier callback for the same name and poster (object null: any poster).
    void observeForNotification(const QString &name, const void *object, NotificationHandleBlock handleBlock);
    // Runs the callback of the notification's poster and, for a post with a poster, the one of
    // any poster.
    void handleNotification(const platform::Notification &notification);
    // A null object also drops the callbacks of that name for every poster.
    void unobserveForNotification(const QString &name, const void *object);
    void unobserveForAllNotifications();

    const QHash<QString, NotificationHandleBlock> &blockMap() const { return m_blockMap; }
    static QString mapKeyForNotification(const QString &name, const void *object);

private:
    void releaseNameIfUnused(const QString &name);

    QHash<QString, NotificationHandleBlock> m_blockMap;
    // One registration with the centre per name; handleNotification picks the callbacks, so a
    // post reaches each callback once even when both a poster's and the any-poster callback
    // are kept.
    QHash<QString, platform::ObserverToken> m_registrations;
};

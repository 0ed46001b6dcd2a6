#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace platform {

struct Notification
{
    QString name;
    const void *object = nullptr; // the poster, compared by identity
    QVariantMap userInfo;
};

using NotificationBlock = std::function<void(const Notification &)>;
using ObserverToken = quint64;

// Broadcasts by name. Delivery is synchronous, on the posting thread, in the order observers
// were added. An observer removed during a post is not called after its removal.
class NotificationCenter
{
public:
    static NotificationCenter &defaultCenter();

    // name empty: every name; object null: any poster.
    ObserverToken addObserver(const QString &name, const void *object, NotificationBlock block);
    // The observation ends by itself when owner is destroyed; owner also serves removeObserver.
    ObserverToken addObserver(QObject *owner, const QString &name, const void *object, NotificationBlock block);

    void removeObserver(ObserverToken token);
    void removeObserver(const QObject *owner, const QString &name = {}, const void *object = nullptr);

    void post(const QString &name, const void *object = nullptr, const QVariantMap &userInfo = {});
    void post(const Notification &notification);

    int observerCount() const;

private:
    struct Entry
    {
        ObserverToken token;
        QString name;
        const void *object;
        const QObject *ownerKey;
        bool hasOwner;
        QPointer<QObject> owner;
        NotificationBlock block;
        std::atomic<bool> removed{false};
    };
    using EntryPtr = std::shared_ptr<Entry>;

    ObserverToken add(QObject *owner, const QString &name, const void *object, NotificationBlock block);

    mutable std::mutex m_mutex;
    std::vector<EntryPtr> m_entries;
    ObserverToken m_nextToken = 1;
};

} // namespace platform

#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace platform {

struct Notification
{
    QString name;
    // The poster, for filtering and comparison only: a delivery queued to another thread may
    // run after the poster has gone, so observers never read through it.
    const void *object = nullptr;
    QVariantMap userInfo; // everything an observer reads, as owned values
};

// A number, such as the id of the record a note is about, as the note's object: observers of
// that one record pass the same and are called for it alone. Like every object it is for
// comparing only; the number an observer reads travels in the user info too. 0 is no object.
inline const void *numberObject(qint64 number)
{
    return reinterpret_cast<const void *>(static_cast<quintptr>(number));
}

using NotificationBlock = std::function<void(const Notification &)>;
using ObserverToken = quint64;

// Broadcasts by name, in the order observers were added. An observer removed during a post,
// or before a queued delivery runs, is not called after its removal; a removal (or an owner's
// destruction) on one thread waits for a delivery of that observer running on another, so
// whatever the observer's block uses may be freed once it returns. A block that removes
// itself does not wait for itself.
//
// Delivery follows the observer's owner. A post on the owner's own thread, or to an observer
// without an owner, runs synchronously before post returns. A post from another thread to an
// owner living on a thread that runs an event loop (the main thread's screens and services,
// a plain QThread such as the socket session's) is queued to that thread with a copy of the
// name, object and user info; it is dropped when the owner goes first. Owners on threads
// without an event loop (pool workers, adopted threads) are called on the posting thread.
// So a note posted from a worker carries what its observers need in its user info, never as
// a pointer to the poster's stack or to anything the poster may free.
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
        // Cleared under ownerMutex as the owner's destruction begins, so that a post on another
        // thread looks at the owner only while it is whole.
        std::mutex ownerMutex;
        bool ownerAlive = false;
        QMetaObject::Connection ownerWatch;
        NotificationBlock block;
        std::atomic<bool> removed{false};
        // The threads running the block now; a removal waits until none but its own is left.
        std::mutex deliveryMutex;
        std::condition_variable deliveryDone;
        std::vector<const void *> deliveringThreads;
    };
    using EntryPtr = std::shared_ptr<Entry>;

    ObserverToken add(QObject *owner, const QString &name, const void *object, NotificationBlock block);
    static void deliver(const EntryPtr &entry, const Notification &notification);
    // Marks the entry removed and waits for its deliveries on other threads.
    static void retire(const EntryPtr &entry);

    mutable std::mutex m_mutex;
    std::vector<EntryPtr> m_entries;
    ObserverToken m_nextToken = 1;
};

} // namespace platform

#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <atomic>
#include <concepts>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <typeinfo>
#include <vector>

namespace platform {

// A note that carries anything is a type: a struct naming its note and holding its fields,
//
//     inline const QString kTracksLoadedNote = QStringLiteral("tracksLoaded");
//     struct TracksLoadedNote
//     {
//         static const QString &name() { return kTracksLoadedNote; }
//         QList<TrackPtr> tracks;
//     };
//
// posted with post(TracksLoadedNote{...}) and observed with observe<TracksLoadedNote>(...), so
// the listener reads the very fields the poster filled, checked by the compiler.
template <class T>
concept NoteType = std::copy_constructible<T> && requires {
    { T::name() } -> std::convertible_to<const QString &>;
};

struct Notification
{
    QString name;
    // The poster, for filtering and comparison only: a delivery queued to another thread may
    // run after the poster has gone, so observers never read through it.
    const void *object = nullptr;
    // A typed note's own value, shared by every delivery and never changed after the post. A
    // note posted by its bare name carries nothing: what an observer reads is a typed note's.
    std::shared_ptr<const void> note = {};
    const std::type_info *noteType = nullptr;

    // The typed note this carries, or null when it was posted as another type or untyped.
    template <NoteType T>
    const T *as() const
    {
        return note && noteType && *noteType == typeid(T) ? static_cast<const T *>(note.get()) : nullptr;
    }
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
// name, object and typed note; it is dropped when the owner goes first. Owners on threads
// without an event loop (pool workers, adopted threads) are called on the posting thread.
// So a note posted from a worker carries what its observers need as its typed note's fields,
// never as a pointer to the poster's stack or to anything the poster may free.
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

    void post(const QString &name, const void *object = nullptr);
    void post(const Notification &notification);

    // Typed notes. The object filters as above; what an observer reads is the note itself.
    template <NoteType T>
    void post(const T &note, const void *object = nullptr)
    {
        post(Notification{T::name(), object, std::make_shared<const T>(note), &typeid(T)});
    }
    template <NoteType T>
    ObserverToken observe(QObject *owner, const void *object, std::function<void(const T &)> block)
    {
        return addObserver(owner, T::name(), object, typedBlock<T>(std::move(block)));
    }
    template <NoteType T>
    ObserverToken observe(QObject *owner, std::function<void(const T &)> block)
    {
        return observe<T>(owner, nullptr, std::move(block));
    }
    // Ownerless, for services that remove the token themselves.
    template <NoteType T>
    ObserverToken observe(std::function<void(const T &)> block)
    {
        return addObserver(T::name(), nullptr, typedBlock<T>(std::move(block)));
    }

    // The block of a typed observer: a note of the name posted without its type is a
    // programming error, reported once per post and not delivered.
    template <NoteType T>
    static NotificationBlock typedBlock(std::function<void(const T &)> block)
    {
        return [block = std::move(block)](const Notification &n) {
            if (const T *note = n.as<T>())
                block(*note);
            else
                reportUntypedPost(n.name);
        };
    }
    static void reportUntypedPost(const QString &name);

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

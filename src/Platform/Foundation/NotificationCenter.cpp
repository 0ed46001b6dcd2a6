#include "Platform/Foundation/NotificationCenter.h"

#include "Platform/Foundation/Shared.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QThread>

#include <QLoggingCategory>

#include <algorithm>

namespace platform {

Q_LOGGING_CATEGORY(lcNotes, "pendari.notes")

namespace {
// A thread whose queued calls are served: the main thread, or a running plain QThread (its
// run() is exec()). Pool threads are a subclass and adopted threads have no dispatcher.
bool servesQueuedCalls(QThread *thread)
{
    if (!thread)
        return false;
    if (const QCoreApplication *app = QCoreApplication::instance(); app && thread == app->thread())
        return true;
    return thread->metaObject() == &QThread::staticMetaObject && thread->isRunning() && !thread->isFinished()
           && QAbstractEventDispatcher::instance(thread);
}
} // namespace

NotificationCenter &NotificationCenter::defaultCenter()
{
    return Shared<NotificationCenter>::instance();
}

ObserverToken NotificationCenter::addObserver(const QString &name, const void *object, NotificationBlock block)
{
    return add(nullptr, name, object, std::move(block));
}

ObserverToken NotificationCenter::addObserver(QObject *owner, const QString &name, const void *object,
                                              NotificationBlock block)
{
    return add(owner, name, object, std::move(block));
}

ObserverToken NotificationCenter::add(QObject *owner, const QString &name, const void *object, NotificationBlock block)
{
    auto entry = std::make_shared<Entry>();
    entry->name = name;
    entry->object = object;
    entry->ownerKey = owner;
    entry->hasOwner = owner != nullptr;
    entry->owner = owner;
    entry->ownerAlive = owner != nullptr;
    entry->block = std::move(block);
    if (owner) {
        // Direct: runs on whichever thread destroys the owner, before its QObject part goes.
        entry->ownerWatch = QObject::connect(owner, &QObject::destroyed, [weak = std::weak_ptr<Entry>(entry)] {
            if (EntryPtr e = weak.lock()) {
                {
                    std::lock_guard ownerLock(e->ownerMutex);
                    e->ownerAlive = false;
                }
                // A worker may be running the block on an owner of a thread without an event
                // loop: the rest of the owner goes only after it.
                retire(e);
            }
        });
    }
    {
        std::lock_guard lock(m_mutex);
        entry->token = m_nextToken++;
        m_entries.push_back(entry);
    }
    return entry->token;
}

void NotificationCenter::deliver(const EntryPtr &entry, const Notification &notification)
{
    const void *const here = QThread::currentThread();
    {
        std::lock_guard lock(entry->deliveryMutex);
        if (entry->removed)
            return;
        entry->deliveringThreads.push_back(here);
    }
    struct Done
    {
        Entry &entry;
        const void *thread;
        ~Done()
        {
            {
                std::lock_guard lock(entry.deliveryMutex);
                auto &threads = entry.deliveringThreads;
                threads.erase(std::find(threads.begin(), threads.end(), thread));
            }
            entry.deliveryDone.notify_all();
        }
    } done{*entry, here};
    entry->block(notification);
}

void NotificationCenter::retire(const EntryPtr &entry)
{
    const void *const here = QThread::currentThread();
    std::unique_lock lock(entry->deliveryMutex);
    entry->removed = true;
    // Not while m_mutex is held: a block being waited for may post.
    entry->deliveryDone.wait(lock, [&] {
        return std::all_of(entry->deliveringThreads.begin(), entry->deliveringThreads.end(),
                           [here](const void *thread) { return thread == here; });
    });
}

void NotificationCenter::removeObserver(ObserverToken token)
{
    EntryPtr removed;
    {
        std::lock_guard lock(m_mutex);
        auto it = std::find_if(m_entries.begin(), m_entries.end(), [&](const EntryPtr &e) { return e->token == token; });
        if (it == m_entries.end())
            return;
        removed = *it;
        removed->removed = true;
        QObject::disconnect(removed->ownerWatch);
        m_entries.erase(it);
    }
    retire(removed);
}

void NotificationCenter::removeObserver(const QObject *owner, const QString &name, const void *object)
{
    if (!owner)
        return;
    std::vector<EntryPtr> removed;
    {
        std::lock_guard lock(m_mutex);
        std::erase_if(m_entries, [&](const EntryPtr &e) {
            const bool match = e->hasOwner && e->ownerKey == owner && (name.isEmpty() || e->name == name)
                               && (!object || e->object == object);
            if (match) {
                e->removed = true;
                QObject::disconnect(e->ownerWatch);
                removed.push_back(e);
            }
            return match;
        });
    }
    for (const EntryPtr &e : removed)
        retire(e);
}

void NotificationCenter::post(const QString &name, const void *object)
{
    post(Notification{name, object});
}

void NotificationCenter::post(const Notification &notification)
{
    std::vector<EntryPtr> targets;
    {
        std::lock_guard lock(m_mutex);
        // Observers whose owner is gone are dropped here, by the poster, rather than in the
        // owner's destruction, which may run on another thread.
        std::erase_if(m_entries, [](const EntryPtr &e) {
            const bool gone = e->hasOwner && e->owner.isNull();
            if (gone)
                e->removed = true;
            return gone;
        });
        for (const EntryPtr &e : m_entries) {
            if ((e->name.isEmpty() || e->name == notification.name) && (!e->object || e->object == notification.object))
                targets.push_back(e);
        }
    }
    QThread *const here = QThread::currentThread();
    for (const EntryPtr &e : targets) {
        if (e->removed)
            continue;
        if (!e->hasOwner) {
            deliver(e, notification);
            continue;
        }
        bool gone = false;
        bool queued = false;
        {
            // Held while the owner is looked at: its thread cannot finish destroying it meanwhile.
            std::lock_guard ownerLock(e->ownerMutex);
            QObject *owner = e->ownerAlive ? e->owner.data() : nullptr;
            if (!owner) {
                gone = true;
            } else if (QThread *home = owner->thread(); home != here && servesQueuedCalls(home)) {
                // The copy shares the texts and values; the owner as context drops the call with it.
                QMetaObject::invokeMethod(
                    owner,
                    [e, note = notification] {
                        if (!e->owner.isNull())
                            deliver(e, note);
                    },
                    Qt::QueuedConnection);
                queued = true;
            }
        }
        if (!gone && !queued)
            deliver(e, notification);
    }
}

void NotificationCenter::reportUntypedPost(const QString &name)
{
    qCWarning(lcNotes) << "note" << name << "posted without its type; typed observers skip it";
}

int NotificationCenter::observerCount() const
{
    std::lock_guard lock(m_mutex);
    return int(std::count_if(m_entries.begin(), m_entries.end(),
                             [](const EntryPtr &e) { return !(e->hasOwner && e->owner.isNull()); }));
}

} // namespace platform

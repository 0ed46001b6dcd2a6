#include "Platform/Foundation/NotificationCenter.h"

#include "Platform/Foundation/Shared.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QThread>

#include <algorithm>

namespace platform {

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
    entry->block = std::move(block);
    {
        std::lock_guard lock(m_mutex);
        entry->token = m_nextToken++;
        m_entries.push_back(entry);
    }
    return entry->token;
}

void NotificationCenter::removeObserver(ObserverToken token)
{
    std::lock_guard lock(m_mutex);
    auto it = std::find_if(m_entries.begin(), m_entries.end(), [&](const EntryPtr &e) { return e->token == token; });
    if (it == m_entries.end())
        return;
    (*it)->removed = true;
    m_entries.erase(it);
}

void NotificationCenter::removeObserver(const QObject *owner, const QString &name, const void *object)
{
    if (!owner)
        return;
    std::lock_guard lock(m_mutex);
    std::erase_if(m_entries, [&](const EntryPtr &e) {
        const bool match = e->hasOwner && e->ownerKey == owner && (name.isEmpty() || e->name == name)
                           && (!object || e->object == object);
        if (match)
            e->removed = true;
        return match;
    });
}

void NotificationCenter::post(const QString &name, const void *object, const QVariantMap &userInfo)
{
    post(Notification{name, object, userInfo});
}

void NotificationCenter::post(const Notification &notification)
{
    std::vector<EntryPtr> targets;
    {
        std::lock_guard lock(m_mutex);
        // Observers whose owner is gone are dropped here rather than through a signal, so
        // that owners living on other threads need no connection.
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
        QObject *owner = e->owner.data();
        if (e->hasOwner && !owner)
            continue;
        QThread *home = owner ? owner->thread() : nullptr;
        if (!owner || home == here || !servesQueuedCalls(home)) {
            e->block(notification);
            continue;
        }
        // The copy shares the texts and values; the owner as context drops the call with it.
        QMetaObject::invokeMethod(
            owner,
            [e, note = notification] {
                if (!e->removed && !(e->hasOwner && e->owner.isNull()))
                    e->block(note);
            },
            Qt::QueuedConnection);
    }
}

int NotificationCenter::observerCount() const
{
    std::lock_guard lock(m_mutex);
    return int(std::count_if(m_entries.begin(), m_entries.end(),
                             [](const EntryPtr &e) { return !(e->hasOwner && e->owner.isNull()); }));
}

} // namespace platform

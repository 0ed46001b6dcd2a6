#pragma once

#include "Platform/Foundation/NotificationCenter.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

// For a note that carries nothing: the poster, to compare only. A typed note's fields come
// through observe<Note>.
using NotificationHandleBlock = std::function<void(const void *object)>;

// Observing broadcasts with callbacks instead of methods. An object keeps one of these; it
// holds the callbacks by name and poster and ends every observation when it is destroyed.
// Callbacks run on the thread that made it (a post from another thread is queued there) and
// never after it is gone.
class NotificationExt
{
public:
    NotificationExt() = default;
    ~NotificationExt();
    NotificationExt(const NotificationExt &) = delete;
    NotificationExt &operator=(const NotificationExt &) = delete;

    // Replaces an earlier callback for the same name and poster (object null: any poster).
    void observeForNotification(const QString &name, const void *object, NotificationHandleBlock handleBlock);
    // A typed note, under the same rules; the callback reads the note the poster filled.
    template <platform::NoteType T>
    void observe(const void *object, std::function<void(const T &)> block)
    {
        observeNamed(T::name(), object, platform::NotificationCenter::typedBlock<T>(std::move(block)));
    }
    template <platform::NoteType T>
    void observe(std::function<void(const T &)> block)
    {
        observe<T>(nullptr, std::move(block));
    }
    // Runs the callback of the notification's poster and, for a post with a poster, the one of
    // any poster.
    void handleNotification(const platform::Notification &notification);
    // A null object also drops the callbacks of that name for every poster.
    void unobserveForNotification(const QString &name, const void *object);
    void unobserveForAllNotifications();

    const QHash<QString, platform::NotificationBlock> &blockMap() const { return m_blockMap; }
    static QString mapKeyForNotification(const QString &name, const void *object);

private:
    void observeNamed(const QString &name, const void *object, platform::NotificationBlock block);
    void releaseNameIfUnused(const QString &name);

    QHash<QString, platform::NotificationBlock> m_blockMap;
    // One registration with the centre per name; handleNotification picks the callbacks, so a
    // post reaches each callback once even when both a poster's and the any-poster callback
    // are kept.
    QHash<QString, platform::ObserverToken> m_registrations;
    // The owner of the registrations: it lives on the creating thread, which deliveries follow.
    std::unique_ptr<QObject> m_context = std::make_unique<QObject>();
};

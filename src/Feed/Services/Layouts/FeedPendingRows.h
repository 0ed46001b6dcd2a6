#pragma once

#include "Feed/Services/Model/DynamicInfo.h"
#include "Platform/Foundation/Dispatch.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

// The changes a list's rows wait for while the layout queue lays out the posts they bring (a
// page answer, the cached posts). The rows a list shows stay as they are until the changes
// apply, on the main thread and in the order they came, each as soon as it and every change
// before it has its rows. Each change is laid out once: a deletion that meets a change still
// being laid out takes its rows out when they come, so the posts handed to the queue are read
// by that one layout and nobody else until its completion has run (no second layout of the
// same posts may still be reading them once their rows are shown and changed). A completion
// whose change has gone (cleared, or the rows' owner destroyed) is dropped.
//
// Row is DynamicListFrame or DynamicLayout: anything with dynamicInfo().
template <class Row>
class FeedPendingRows
{
public:
    using RowPtr = std::shared_ptr<Row>;
    using Rows = QList<RowPtr>;
    using Done = std::function<void(const Rows &rows)>;
    // Lays the posts out off the main thread and calls done on the main thread with one row per
    // post, in order; nothing once context is gone. Called on the main thread.
    using LayOut = std::function<void(const QList<DynamicInfoPtr> &posts, QObject *context, Done done)>;
    // What the change does to the rows, on the main thread, with the rows of its posts.
    using Apply = std::function<void(const Rows &rows)>;
    // Reads a change's posts off the main thread (the cached posts).
    using Load = std::function<QList<DynamicInfoPtr>()>;
    using Names = std::function<bool(const DynamicInfoPtr &post)>;

    explicit FeedPendingRows(LayOut layOut) : m_layOut(std::move(layOut)), m_life(std::make_shared<char>()) {}
    FeedPendingRows(const FeedPendingRows &) = delete;
    FeedPendingRows &operator=(const FeedPendingRows &) = delete;

    bool isWaiting() const { return !m_changes.isEmpty(); }

    // A change that brings posts: apply(rows) once they are laid out and the changes before it
    // applied. With nothing waiting, a change without posts applies at once. context owns the
    // list: once it is gone nothing more runs.
    void add(const QList<DynamicInfoPtr> &posts, QObject *context, Apply apply)
    {
        if (posts.isEmpty() && m_changes.isEmpty()) {
            apply({});
            return;
        }
        Change &change = append(context, std::move(apply));
        // Nothing to lay out: it only waits for the changes before it.
        if (posts.isEmpty())
            change.rows = Rows();
        else
            layOut(change, posts);
    }

    // A change whose posts load() reads on a global queue first.
    void addLoading(Load load, QObject *context, Apply apply)
    {
        const quint64 id = append(context, std::move(apply)).id;
        QPointer<QObject> guard(context);
        std::weak_ptr<char> life = m_life;
        platform::Dispatch::async(platform::QueuePriority::High, [this, guard, life, id, load = std::move(load)] {
            QList<DynamicInfoPtr> posts = load();
            platform::Dispatch::asyncOnMain([this, guard, life, id, posts = std::move(posts)] {
                if (guard && !life.expired())
                    loaded(id, posts);
            });
        });
    }

    // Takes the posts `names` picks out of the waiting changes, so they never show. A change
    // whose posts are not read or not laid out yet keeps names until they are, so it holds what
    // it compares by value.
    void drop(const Names &names)
    {
        for (Change &change : m_changes) {
            if (change.rows)
                change.rows->removeIf([&names](const RowPtr &row) { return names(row->dynamicInfo()); });
            else
                change.drops.append(names);
        }
    }

    // Forgets every waiting change; the layouts still running find none to complete.
    void clear() { m_changes.clear(); }

private:
    struct Change
    {
        quint64 id = 0;
        QPointer<QObject> context;
        QList<Names> drops; // deletions met before the rows came
        std::optional<Rows> rows;
        Apply apply;
    };

    Change &append(QObject *context, Apply apply)
    {
        Change change;
        change.id = ++m_lastId;
        change.context = context;
        change.apply = std::move(apply);
        m_changes.append(std::move(change));
        return m_changes.last();
    }

    Change *find(quint64 id)
    {
        for (Change &change : m_changes) {
            if (change.id == id)
                return &change;
        }
        return nullptr;
    }

    // The layout alone holds the posts from here on: the change keeps none to read or change.
    void layOut(const Change &change, const QList<DynamicInfoPtr> &posts)
    {
        if (!change.context)
            return;
        const quint64 id = change.id;
        std::weak_ptr<char> life = m_life;
        m_layOut(posts, change.context, [this, life, id](const Rows &rows) {
            if (!life.expired())
                laidOut(id, rows);
        });
    }

    static bool isDropped(const QList<Names> &drops, const DynamicInfoPtr &post)
    {
        return std::any_of(drops.cbegin(), drops.cend(), [&post](const Names &names) { return names(post); });
    }

    void loaded(quint64 id, QList<DynamicInfoPtr> posts)
    {
        Change *change = find(id);
        if (!change)
            return;
        const QList<Names> drops = std::exchange(change->drops, {});
        posts.removeIf([&drops](const DynamicInfoPtr &post) { return isDropped(drops, post); });
        layOut(*change, posts);
    }

    void laidOut(quint64 id, Rows rows)
    {
        Change *change = find(id);
        if (!change)
            return;
        const QList<Names> drops = std::exchange(change->drops, {});
        if (!drops.isEmpty())
            rows.removeIf([&drops](const RowPtr &row) { return isDropped(drops, row->dynamicInfo()); });
        change->rows = std::move(rows);
        // In order: a change whose rows came early waits for those before it.
        while (!m_changes.isEmpty() && m_changes.first().rows) {
            Change ready = m_changes.takeFirst();
            ready.apply(*ready.rows);
        }
    }

    LayOut m_layOut;
    QList<Change> m_changes;
    quint64 m_lastId = 0;
    // Completions check it on the main thread: once the rows' owner is gone, nothing runs.
    std::shared_ptr<char> m_life;
};

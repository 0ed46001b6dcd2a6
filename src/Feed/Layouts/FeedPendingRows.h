#pragma once

#include "Feed/Model/DynamicInfo.h"
#include "Platform/Foundation/Dispatch.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

// The changes a list's rows wait for while the layout queue lays out the posts they bring (a
// page answer, the cached posts). The rows a list shows stay as they are until the changes
// apply, on the main thread and in the order they came, each as soon as it and every change
// before it has its rows. Each layout carries the generation it was started with: a deletion
// that takes posts out of a waiting change lays the rest out again under a new generation, and
// a completion whose generation is not its change's (or whose change has gone) is dropped. So
// no change is lost and none applies twice, and the posts handed to the queue are read by
// nobody else until their completion has run.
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

    explicit FeedPendingRows(LayOut layOut) : m_layOut(std::move(layOut)) {}
    FeedPendingRows(const FeedPendingRows &) = delete;
    FeedPendingRows &operator=(const FeedPendingRows &) = delete;

    bool isWaiting() const { return !m_changes.isEmpty(); }
    // Counts up with every layout started; a completion of an older one is stale.
    quint64 generation() const { return m_generation; }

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
        change.posts = posts;
        change.loaded = true;
        // Nothing to lay out: it only waits for the changes before it.
        if (posts.isEmpty())
            change.rows = Rows();
        else
            layOut(change);
    }

    // A change whose posts load() reads on a global queue first.
    void addLoading(Load load, QObject *context, Apply apply)
    {
        Change &change = append(context, std::move(apply));
        const quint64 id = change.id;
        const quint64 generation = ++m_generation;
        change.generation = generation;
        QPointer<QObject> guard(context);
        platform::Dispatch::async(platform::QueuePriority::High, [this, guard, id, generation, load = std::move(load)] {
            QList<DynamicInfoPtr> posts = load();
            platform::Dispatch::asyncOnMain([this, guard, id, generation, posts = std::move(posts)] {
                if (guard)
                    loaded(id, generation, posts);
            });
        });
    }

    // Takes the posts `names` picks out of the waiting changes, so they never show; a change
    // still being laid out is laid out again without them. For posts not read yet names is kept
    // until they are, so it holds what it compares by value.
    void drop(const Names &names)
    {
        for (Change &change : m_changes) {
            if (!change.loaded) {
                // Its posts are not read yet: they are sorted out when they are.
                change.drops.append(names);
                continue;
            }
            const qsizetype before = change.posts.size();
            change.posts.removeIf(names);
            if (change.posts.size() == before)
                continue;
            if (change.rows) {
                change.rows->removeIf([&names](const RowPtr &row) { return names(row->dynamicInfo()); });
            } else {
                layOut(change);
            }
        }
    }

    // Forgets every waiting change; their layouts still running are stale.
    void clear()
    {
        m_changes.clear();
        ++m_generation;
    }

private:
    struct Change
    {
        quint64 id = 0;
        quint64 generation = 0;
        QPointer<QObject> context;
        bool loaded = false;
        QList<DynamicInfoPtr> posts;
        QList<Names> drops;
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

    void layOut(Change &change)
    {
        if (!change.context)
            return;
        const quint64 id = change.id;
        const quint64 generation = ++m_generation;
        change.generation = generation;
        m_layOut(change.posts, change.context, [this, id, generation](const Rows &rows) { laidOut(id, generation, rows); });
    }

    void loaded(quint64 id, quint64 generation, QList<DynamicInfoPtr> posts)
    {
        Change *change = find(id);
        if (!change || change->generation != generation)
            return;
        for (const Names &names : std::as_const(change->drops))
            posts.removeIf(names);
        change->drops.clear();
        change->posts = std::move(posts);
        change->loaded = true;
        layOut(*change);
    }

    void laidOut(quint64 id, quint64 generation, const Rows &rows)
    {
        Change *change = find(id);
        if (!change || change->generation != generation)
            return;
        change->rows = rows;
        // In order: a change whose rows came early waits for those before it.
        while (!m_changes.isEmpty() && m_changes.first().rows) {
            Change ready = m_changes.takeFirst();
            ready.apply(*ready.rows);
        }
    }

    LayOut m_layOut;
    QList<Change> m_changes;
    quint64 m_generation = 0;
    quint64 m_lastId = 0;
};

#pragma once

#include "Feed/Services/Layouts/DynamicListFrame.h"
#include "Feed/Services/Layouts/FeedPendingRows.h"
#include "Feed/Services/Model/DynamicInfo.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

class QObject;

// The rows of one feed list (0 latest, 1 friends, any other nearby) without its views: the
// seeding from the publishing queue and the per-user cache, the merge of pages, the page
// number and the cache writes. The queue's posts are the queue's own objects, so a row and its
// task share one post; posts without a server id are never cached, so a restart shows a queued
// post once, in its queue row.
//
// A screen lays the rows out off the main thread (the *Later operations): the queue's posts,
// which the publishing queue changes on the main thread, are laid out there; the cached and the
// server's posts, which only the waiting change holds, on the layout queue. The rows shown
// change only when a change applies (FeedPendingRows).
class DynamicListLogic
{
public:
    static constexpr qint64 kPageSize = 15;
    static constexpr qint64 kShowComment = 3;
    // A cache file up to this size is read and laid out at once, so a short list shows with
    // the screen; a longer one on the global queues.
    static constexpr qint64 kSeedAtOnceBytes = 64 * 1024;

    explicit DynamicListLogic(qint64 listType = 0);
    DynamicListLogic(const DynamicListLogic &) = delete;
    DynamicListLogic &operator=(const DynamicListLogic &) = delete;

    // Another kind: no rows, nothing waiting, page 0.
    void reset(qint64 listType);

    qint64 listType() const { return m_listType; }
    // 0, 1 or 2 (anything else counts as nearby).
    qint64 listKind() const;
    static QString cacheKey(qint64 listType);

    const QList<DynamicListFramePtr> &items() const { return m_items; }
    QList<DynamicListFramePtr> &mutableItems() { return m_items; }
    qint64 pageIndex() const { return m_pageIndex; }

    // The queue's posts of the user logged in, the one queued last first, each once, those
    // published already left out.
    static QList<DynamicInfoPtr> queuedPosts();
    // Rows for the queue's posts (every kind), then the cached posts of this kind, skipping a
    // cached post the queue rows already show.
    void seed(const QList<DynamicInfoPtr> &queued, const QList<DynamicInfoPtr> &cached);
    // The posts the cache of this kind holds for the user logged in (empty without).
    QList<DynamicInfoPtr> loadCache() const;
    // Writes the posts of the rows that have a server id (background write). While changes wait
    // for their rows, once they have applied.
    void saveCache();
    // The posts that go into the cache, in row order.
    QList<DynamicInfoPtr> cachedPosts() const;

    // The page to ask for next: 1 for a refresh; after a failed page that page again.
    qint64 refreshPage();
    qint64 loadMorePage();

    struct PageOutcome
    {
        bool changed = false;                  // rows replaced or added
        std::optional<bool> loadedAll;         // the footer's answer; none after a failure
        std::optional<QString> message;        // the text to show after a failure
    };
    // A page answer: page 1 replaces the rows (the queue's posts first for the latest list),
    // every page appends the posts whose id no row has yet. A failure leaves the rows alone
    // and makes the next load-more ask for the failed page again.
    PageOutcome pageReplied(qint32 code, const QString &message, qint64 page, const QList<DynamicInfoPtr> &posts,
                            const QList<DynamicInfoPtr> &queued);

    // A post the compose screen handed the queue: a new row on top unless a row holds it.
    bool postQueued(const DynamicInfoPtr &post);
    // The row that holds the post (identity, else the post's id), -1 for none.
    qsizetype indexOfPost(const DynamicInfoPtr &post) const;
    // Removes that row; true when there was one.
    bool removeRowAt(qsizetype index);
    // The empty-state title for the kind ("网络不给力" while offline).
    static QString emptyTitle(qint64 listType, bool reachable);

    // ---- off the main thread

    // seed for a screen: the queue's rows at once; the cache of this kind, read and laid out at
    // once when small, else on the global queues, its rows added as seed adds them. done runs on
    // the main thread once the cached rows are in (at once for a small cache); nothing runs once
    // context is gone.
    void seedLater(const QList<DynamicInfoPtr> &queued, QObject *context, std::function<void()> done);
    // pageReplied for a screen, the reply's rows laid out on the layout queue, applied after the
    // changes waiting before it (at once when it brings no posts and nothing waits), with the
    // queue's posts as they stand then; done gets the outcome on the main thread.
    void pageRepliedLater(qint32 code, const QString &message, qint64 page, const QList<DynamicInfoPtr> &posts,
                          QObject *context, std::function<void(const PageOutcome &)> done);
    // A deletion: the waiting posts it names never show.
    void dropWaiting(const std::function<bool(const DynamicInfoPtr &post)> &names);
    // Whether changes wait for their rows.
    bool isLayingOut() const { return m_pending.isWaiting(); }

private:
    static DynamicListFramePtr frameFor(const DynamicInfoPtr &post);
    static QList<DynamicInfoPtr> postsFromArchive(const QVariant &archive);
    // The cached rows after those the rows hold: posts with an id no row has, each once.
    void appendCachedRows(const QList<DynamicListFramePtr> &rows);
    // pageReplied over rows laid out already; `replied` posts came.
    PageOutcome pageLaidOut(qint32 code, const QString &message, qint64 page, const QList<DynamicListFramePtr> &rows,
                            qsizetype replied, const QList<DynamicInfoPtr> &queued);
    void writeCache() const;
    void changeApplied();

    qint64 m_listType = 0;
    QList<DynamicListFramePtr> m_items;
    qint64 m_pageIndex = 0;
    qint64 m_failedPage = 0; // a load-more page that failed, asked for again
    FeedPendingRows<DynamicListFrame> m_pending;
    bool m_saveWhenApplied = false;
};

#pragma once

#include "Feed/Layouts/DynamicListFrame.h"
#include "Feed/Model/DynamicInfo.h"

#include <QList>
#include <QString>

#include <optional>

// The rows of one feed list (0 latest, 1 friends, any other nearby) without its views: the
// seeding from the publishing queue and the per-user cache, the merge of pages, the page
// number and the cache writes. The queue's posts are the queue's own objects, so a row and its
// task share one post; posts without a server id are never cached, so a restart shows a queued
// post once, in its queue row.
class DynamicListLogic
{
public:
    static constexpr qint64 kPageSize = 15;
    static constexpr qint64 kShowComment = 3;

    explicit DynamicListLogic(qint64 listType = 0);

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
    // Writes the posts of the rows that have a server id (background write).
    void saveCache() const;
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

private:
    static DynamicListFramePtr frameFor(const DynamicInfoPtr &post);
    bool hasPostWithId(qint64 dynamicId) const;

    qint64 m_listType = 0;
    QList<DynamicListFramePtr> m_items;
    qint64 m_pageIndex = 0;
    qint64 m_failedPage = 0; // a load-more page that failed, asked for again
};

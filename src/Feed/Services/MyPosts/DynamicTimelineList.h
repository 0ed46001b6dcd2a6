#pragma once

#include "Feed/Services/Layouts/DynamicLayout.h"
#include "Feed/Services/Layouts/FeedPendingRows.h"

#include <QDateTime>
#include <QList>

#include <functional>

class QObject;

// The rows of a single-author time line (a user's home page, the own posts) without widgets:
// one DynamicLayout per post, newest first, the day shown on the first row of each day; the
// server's pages of 20, and the publishing queue's posts of the logged-in user among them.
// Rows find their post by the identity of its DynamicInfo, as the queue and the compose
// screen pass one and the same object along. A screen has a page's rows laid out off the main
// thread (pageRepliedLater, FeedPendingRows); the queue's posts, which the publishing queue
// changes on the main thread, are laid out there.
class DynamicTimelineList
{
public:
    static constexpr qint64 kPageSize = 20;
    static constexpr int kNotFound = -1;

    DynamicTimelineList();
    DynamicTimelineList(const DynamicTimelineList &) = delete;
    DynamicTimelineList &operator=(const DynamicTimelineList &) = delete;

    // What the screen does with a reply of the post list.
    struct PageOutcome
    {
        bool reload = false;      // the rows changed
        bool showMessage = false; // the reply's message is shown
        bool loadedAll = false;   // a short page after rows: nothing more to load
        bool empty = false;       // no rows at all
    };

    const QList<DynamicLayoutPtr> &items() const { return m_items; }
    qint64 currentPage() const { return m_currentPage; }
    qint64 nextPage() const { return m_currentPage + 1; }

    // Rows for posts after the last row, each showing its day unless the row before is of the
    // same day; layouts computed.
    QList<DynamicLayoutPtr> dynamicLayoutFromItems(const QList<DynamicInfoPtr> &posts) const;
    // Both posts within a day of each other and on the same day of the month (local calendar).
    static bool compareTimeWithNewDynamicLayout(const DynamicLayoutPtr &layout, const DynamicLayoutPtr &lastestLayout);
    // Newest first; the day column recomputed in the new order.
    void sortItems();
    int indexOfDynamicId(qint64 dynamicId) const;
    int indexOfDynamic(const void *post) const;

    // A reply of page `pageIndex`. Page 1 replaces the rows, the `queued` posts first. A failed
    // page keeps the page number of the last page that came, so the next "more" asks for the
    // failed one again.
    PageOutcome pageReplied(qint32 code, qint64 pageIndex, const QList<DynamicInfoPtr> &posts,
                            const QList<DynamicInfoPtr> &queued = {});
    // A post just handed to the publishing queue; false when a row holds it already.
    bool postQueued(const DynamicInfoPtr &post);
    // A post just published: its row takes the time of now and moves to its place.
    bool postIssued(const void *post, const QDateTime &now);
    // A deleted post, by identity or (published) by id; false when no row matched. A waiting
    // page that brings it leaves it out.
    bool postDeleted(const void *post, qint64 dynamicId);

    // pageReplied for a screen: the reply's rows laid out on the layout queue and applied after
    // the changes waiting before it (at once when it brings no posts and nothing waits), page 1
    // with the queue's posts as they stand then when withQueue. done gets the outcome on the
    // main thread; nothing runs once context is gone.
    void pageRepliedLater(qint32 code, qint64 pageIndex, const QList<DynamicInfoPtr> &posts, bool withQueue,
                          QObject *context, std::function<void(const PageOutcome &)> done);
    // Whether a page waits for its rows.
    bool isLayingOut() const { return m_pending.isWaiting(); }

    // The posts of the logged-in user's publishing queue that a list shows: those not yet
    // published by the one state rule of the rows, in queue order, each once. A post the
    // queue took over from an earlier run is its own object, never a cached copy.
    static QList<DynamicInfoPtr> queuedPosts();
    // The queued post a notification names by its object; null when the queue has none.
    static DynamicInfoPtr queuedPost(const void *post);

private:
    // pageReplied over the posts' layouts made already.
    PageOutcome pageLaidOut(qint32 code, qint64 pageIndex, const QList<DynamicLayoutPtr> &layouts, qsizetype replied,
                            const QList<DynamicInfoPtr> &queued);
    // Newest first, like sortItems, laying out again only the rows whose day column changed.
    void sortLaidOutItems();

    QList<DynamicLayoutPtr> m_items;
    qint64 m_currentPage = 0;
    FeedPendingRows<DynamicLayout> m_pending;
};

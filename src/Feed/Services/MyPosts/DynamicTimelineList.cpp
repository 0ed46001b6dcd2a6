/*
 * Keeps the rows of a post time line newest first and decides which of them show their day. A
 * server page reaches the rows either through pageRepliedLater, which has the layouts made on the
 * layout queue before pageLaidOut takes them in, or through pageReplied, which makes them on the
 * spot. Queueing, publishing and deleting a post change m_items directly. Since a row's day
 * depends on the row before it, each of these changes ends in sortItems or sortLaidOutItems, which
 * put the order and the day flags right together.
 */
#include "Feed/Services/MyPosts/DynamicTimelineList.h"

#include "Feed/Services/Layouts/FeedLayoutQueue.h"
#include "Feed/Services/Publishing/QXDynamicIssueManager.h"

#include <QSet>

#include <algorithm>
#include <cmath>

namespace {

constexpr qint64 kDynamicTimelineSecondsPerDay = 86400;

// A page's layouts with the day shown where the post before it in the page is of another day;
// the first row's day is settled once the page is among the rows.
void dynamicTimelineLayOut(const QList<DynamicInfoPtr> &posts, QObject *context, FeedPendingRows<DynamicLayout>::Done done)
{
    QList<DynamicLayoutPtr> layouts;
    layouts.reserve(posts.size());
    // With no predecessor the comparison fails, so the page's first row starts with its day shown;
    // sortLaidOutItems takes the day away if the row above it turns out to be of the same day.
    DynamicLayoutPtr previous;
    for (const DynamicInfoPtr &post : posts) {
        DynamicLayoutPtr layout = DynamicLayout::initWithDynamicInfo(post);
        layout->setIsShowTime(!DynamicTimelineList::compareTimeWithNewDynamicLayout(layout, previous));
        layouts.append(layout);
        previous = layout;
    }
    FeedLayoutQueue::dynamicLayouts(layouts, context, std::move(done));
}

} // namespace

DynamicTimelineList::DynamicTimelineList()
    : m_pending(dynamicTimelineLayOut)
{
}

QList<DynamicLayoutPtr> DynamicTimelineList::dynamicLayoutFromItems(const QList<DynamicInfoPtr> &posts) const
{
    QList<DynamicLayoutPtr> layouts;
    // Continues from the present last row, so that posts of that row's day do not show the day a
    // second time.
    DynamicLayoutPtr previous = m_items.isEmpty() ? nullptr : m_items.last();
    for (const DynamicInfoPtr &post : posts) {
        if (!post)
            continue;
        DynamicLayoutPtr layout = DynamicLayout::initWithDynamicInfo(post);
        layout->setIsShowTime(!compareTimeWithNewDynamicLayout(layout, previous));
        layout->updateFrames();
        layouts.append(layout);
        previous = layout;
    }
    return layouts;
}

bool DynamicTimelineList::compareTimeWithNewDynamicLayout(const DynamicLayoutPtr &layout,
                                                          const DynamicLayoutPtr &lastestLayout)
{
    // Anything missing counts as another day. A list's first row, compared with null, shows its
    // day for this reason.
    if (!layout || !lastestLayout || !layout->dynamicInfo() || !lastestLayout->dynamicInfo())
        return false;
    const QDateTime a = layout->dynamicInfo()->issueTime;
    const QDateTime b = lastestLayout->dynamicInfo()->issueTime;
    if (!a.isValid() || !b.isValid())
        return false;
    // The day number alone would match 3 May with 3 June; the distance rules that out. Posts at
    // 23:50 and 00:10 are only 1200 seconds apart and pass here, but their day numbers differ
    // below, so the second one shows its own day.
    if (std::llabs(a.secsTo(b)) > kDynamicTimelineSecondsPerDay)
        return false;
    return a.toLocalTime().date().day() == b.toLocalTime().date().day();
}

void DynamicTimelineList::sortItems()
{
    // Stable, so posts of one second keep the order they came in.
    std::stable_sort(m_items.begin(), m_items.end(), [](const DynamicLayoutPtr &a, const DynamicLayoutPtr &b) {
        return a->dynamicInfo()->issueTime > b->dynamicInfo()->issueTime;
    });
    DynamicLayoutPtr previous;
    for (const DynamicLayoutPtr &layout : m_items) {
        layout->setIsShowTime(!compareTimeWithNewDynamicLayout(layout, previous));
        // Lays out every row, whether its flag changed or not: postQueued adds a row whose frames
        // have not been computed yet and relies on this call.
        layout->updateFrames();
        previous = layout;
    }
}

int DynamicTimelineList::indexOfDynamicId(qint64 dynamicId) const
{
    for (int i = 0; i < m_items.size(); ++i) {
        if (m_items.at(i)->dynamicInfo()->dynamicId == dynamicId)
            return i;
    }
    return kNotFound;
}

int DynamicTimelineList::indexOfDynamic(const void *post) const
{
    if (!post)
        return kNotFound;
    for (int i = 0; i < m_items.size(); ++i) {
        // Compares addresses only and does not read through post.
        if (m_items.at(i)->dynamicInfo().get() == post)
            return i;
    }
    return kNotFound;
}

DynamicTimelineList::PageOutcome DynamicTimelineList::pageLaidOut(qint32 code, qint64 pageIndex,
                                                                  const QList<DynamicLayoutPtr> &layouts,
                                                                  qsizetype replied, const QList<DynamicInfoPtr> &queued)
{
    PageOutcome outcome;
    if (code != 0) {
        // Leaves before the page number and the rows are touched: after page 2, a failed page 3
        // keeps m_currentPage at 2 and nextPage at 3.
        outcome.showMessage = true;
        outcome.empty = m_items.isEmpty();
        return outcome;
    }
    m_currentPage = pageIndex;
    if (pageIndex <= 1) {
        // The old rows have to go first, because dynamicLayoutFromItems compares the first queued
        // post with the last entry of m_items.
        m_items.clear();
        m_items.append(dynamicLayoutFromItems(queued));
    }
    // A published post of the queue whose server copy came as well shows once: the server's.
    QSet<qint64> arriving;
    for (const DynamicLayoutPtr &layout : layouts) {
        // Ids of 0 or less stay out of the set. One arriving post with id 0 would otherwise remove
        // every row that has no id yet.
        if (layout && layout->dynamicInfo() && layout->dynamicInfo()->dynamicId > 0)
            arriving.insert(layout->dynamicInfo()->dynamicId);
    }
    // This also drops a row of an earlier page that the server sends again, for instance after
    // newer posts pushed it on to the next page; the arriving layout takes its place.
    m_items.removeIf([&arriving](const DynamicLayoutPtr &row) { return arriving.contains(row->dynamicInfo()->dynamicId); });
    for (const DynamicLayoutPtr &layout : layouts) {
        if (layout && layout->dynamicInfo())
            m_items.append(layout);
    }
    sortLaidOutItems();
    outcome.reload = true;
    // Goes by the records in the reply, null ones included: 20 records with one null add 19 rows
    // and still count as a full page, while 19 records end the list.
    outcome.loadedAll = replied < kPageSize && !m_items.isEmpty();
    outcome.empty = m_items.isEmpty();
    return outcome;
}

void DynamicTimelineList::sortLaidOutItems()
{
    std::stable_sort(m_items.begin(), m_items.end(), [](const DynamicLayoutPtr &a, const DynamicLayoutPtr &b) {
        return a->dynamicInfo()->issueTime > b->dynamicInfo()->issueTime;
    });
    DynamicLayoutPtr previous;
    for (const DynamicLayoutPtr &layout : std::as_const(m_items)) {
        const bool showTime = !compareTimeWithNewDynamicLayout(layout, previous);
        // The arriving frames were computed with the flag they carry, so only a flipped flag needs
        // a new layout. Typically that is the first row of a page, or a row whose neighbour
        // changed.
        if (layout->isShowTime() != showTime) {
            layout->setIsShowTime(showTime);
            layout->updateFrames();
        }
        previous = layout;
    }
}

void DynamicTimelineList::pageRepliedLater(qint32 code, qint64 pageIndex, const QList<DynamicInfoPtr> &posts,
                                           bool withQueue, QObject *context, std::function<void(const PageOutcome &)> done)
{
    QList<DynamicInfoPtr> shown;
    // A failed reply still passes through m_pending, with no posts, so that it keeps its turn
    // among the waiting pages.
    if (code == 0) {
        for (const DynamicInfoPtr &post : posts) {
            if (post)
                shown.append(post);
        }
    }
    // Taken from the unfiltered list, since pageLaidOut recognises a short page by this number.
    const qsizetype replied = posts.size();
    m_pending.add(shown, context,
                  [this, code, pageIndex, replied, withQueue, done = std::move(done)](const QList<DynamicLayoutPtr> &layouts) {
                      // The queue's posts as they stand when the rows change.
                      const QList<DynamicInfoPtr> queued =
                          code == 0 && pageIndex <= 1 && withQueue ? queuedPosts() : QList<DynamicInfoPtr>();
                      const PageOutcome outcome = pageLaidOut(code, pageIndex, layouts, replied, queued);
                      if (done)
                          done(outcome);
                  });
}

DynamicTimelineList::PageOutcome DynamicTimelineList::pageReplied(qint32 code, qint64 pageIndex,
                                                                  const QList<DynamicInfoPtr> &posts,
                                                                  const QList<DynamicInfoPtr> &queued)
{
    QList<DynamicLayoutPtr> layouts;
    if (code == 0) {
        DynamicLayoutPtr previous;
        for (const DynamicInfoPtr &post : posts) {
            if (!post)
                continue;
            DynamicLayoutPtr layout = DynamicLayout::initWithDynamicInfo(post);
            layout->setIsShowTime(!compareTimeWithNewDynamicLayout(layout, previous));
            layout->updateFrames();
            layouts.append(layout);
            previous = layout;
        }
    }
    return pageLaidOut(code, pageIndex, layouts, posts.size(), queued);
}

bool DynamicTimelineList::postQueued(const DynamicInfoPtr &post)
{
    if (!post || indexOfDynamic(post.get()) != kNotFound)
        return false;
    // Put in front so that the stable sort leaves it above rows of the same second.
    m_items.prepend(DynamicLayout::initWithDynamicInfo(post));
    sortItems();
    return true;
}

bool DynamicTimelineList::postIssued(const void *post, const QDateTime &now)
{
    const int index = indexOfDynamic(post);
    if (index == kNotFound)
        return false;
    // The time is written into the shared DynamicInfo, so whoever else holds this post object sees
    // it too.
    m_items.at(index)->dynamicInfo()->issueTime = now;
    sortItems();
    return true;
}

bool DynamicTimelineList::postDeleted(const void *post, qint64 dynamicId)
{
    // Waiting pages are handled first and whether or not a row matches; the return value speaks
    // for the rows alone. The id is compared only when positive, since 0 would match unrelated
    // posts without an id.
    m_pending.drop([post, dynamicId](const DynamicInfoPtr &waiting) {
        return waiting.get() == post || (dynamicId > 0 && waiting->dynamicId == dynamicId);
    });
    int index = indexOfDynamic(post);
    // The row may hold a server copy, which is a different object from the one passed in; the id
    // then finds it.
    if (index == kNotFound && dynamicId > 0)
        index = indexOfDynamicId(dynamicId);
    if (index == kNotFound)
        return false;
    m_items.removeAt(index);
    sortItems();
    return true;
}

QList<DynamicInfoPtr> DynamicTimelineList::queuedPosts()
{
    QList<DynamicInfoPtr> posts;
    for (const QXDynamicIssueTaskPtr &task : QXDynamicIssueManager::shareDynamicIssueManager().allDynamicTask()) {
        const DynamicInfoPtr post = task ? task->dynamicInfo() : nullptr;
        // Tasks that share one post object yield a single entry.
        if (!post || posts.contains(post))
            continue;
        if (QXDynamicIssueManager::shareDynamicIssueManager().issueStateOfDynamic(post) != QXDynamicIssueTask::Published)
            posts.append(post);
    }
    return posts;
}

DynamicInfoPtr DynamicTimelineList::queuedPost(const void *post)
{
    if (!post)
        return nullptr;
    for (const QXDynamicIssueTaskPtr &task : QXDynamicIssueManager::shareDynamicIssueManager().allDynamicTask()) {
        if (task && task->dynamicInfo().get() == post)
            return task->dynamicInfo();
    }
    return nullptr;
}

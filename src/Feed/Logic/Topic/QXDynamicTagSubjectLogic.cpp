/*
 * Holds the rows of one topic's posts, hands out the page numbers to request and merges the
 * answers. The page from refreshPage() or loadMorePage() comes back with its reply to
 * pageReplied(), which builds the frames at once, or to pageRepliedLater(), which gets them
 * through the pending queue. Both end in pageLaidOut(), where repeated posts are skipped and a
 * failed page is noted for the next load-more.
 */
#include "Feed/Logic/Topic/QXDynamicTagSubjectLogic.h"

#include "Feed/Services/Layouts/FeedLayoutQueue.h"
#include "Feed/Services/Posts/DynamicPostActions.h"
#include "Platform/Foundation/Localization.h"

#include <QSet>

#include <algorithm>

namespace {

using platform::keytext::text;

DynamicListFramePtr tagSubjectFrameFor(const DynamicInfoPtr &post)
{
    auto frame = std::make_shared<DynamicListFrame>();
    frame->setDynamicInfo(post);
    return frame;
}

} // namespace

QXDynamicTagSubjectLogic::QXDynamicTagSubjectLogic(qint64 tagId)
    : m_tagId(tagId)
    , m_pending([](const QList<DynamicInfoPtr> &posts, QObject *context, FeedPendingRows<DynamicListFrame>::Done done) {
        FeedLayoutQueue::dynamicListFrames(posts, context, std::move(done));
    })
{
}

qint64 QXDynamicTagSubjectLogic::refreshPage()
{
    // Forgets an earlier failure; otherwise the load-more after this refresh would jump to the old
    // failed page instead of page 2.
    m_failedPage = 0;
    m_pageIndex = 1;
    return m_pageIndex;
}

qint64 QXDynamicTagSubjectLogic::loadMorePage()
{
    // A page that failed is asked for again, so no page of the topic is skipped.
    m_pageIndex = m_failedPage > 0 ? m_failedPage : m_pageIndex + 1;
    // Cleared once handed out; another failure sets it again in pageLaidOut(). If page 3 fails,
    // the next call returns 3, and after its success the one after returns 4.
    m_failedPage = 0;
    return m_pageIndex;
}

QXDynamicTagSubjectLogic::PageOutcome QXDynamicTagSubjectLogic::pageReplied(qint32 code, const QString &message,
                                                                            qint64 page,
                                                                            const QList<DynamicInfoPtr> &posts)
{
    QList<DynamicListFramePtr> rows;
    if (code == 0) {
        for (const DynamicInfoPtr &post : posts) {
            if (post)
                rows.append(tagSubjectFrameFor(post));
        }
    }
    return pageLaidOut(code, message, page, rows, posts.size());
}

QXDynamicTagSubjectLogic::PageOutcome QXDynamicTagSubjectLogic::pageLaidOut(qint32 code, const QString &message,
                                                                            qint64 page,
                                                                            const QList<DynamicListFramePtr> &rows,
                                                                            qsizetype replied)
{
    PageOutcome outcome;
    if (code != 0) {
        if (page > 1)
            m_failedPage = page;
        outcome.message = message.isEmpty() ? text("加载失败") : message;
        return outcome;
    }
    if (page <= 1)
        m_items.clear();
    // Rebuilt from the rows for each answer, because removeRowAt() and mutableItems() can change
    // them in between.
    QSet<qint64> held;
    for (const DynamicListFramePtr &row : std::as_const(m_items)) {
        if (row && row->dynamicInfo())
            held.insert(row->dynamicInfo()->dynamicId);
    }
    for (const DynamicListFramePtr &row : rows) {
        const DynamicInfoPtr &post = row ? row->dynamicInfo() : nullptr;
        // Posts that moved down a page while the user read are not shown twice.
        if (!post || held.contains(post->dynamicId))
            continue;
        // Noted inside the loop, so an id that occurs twice in one answer is also shown once.
        held.insert(post->dynamicId);
        m_items.append(row);
    }
    outcome.changed = true;
    // Judged by the posts the server sent, not the rows added: ten posts that were all repeats
    // still mean there may be more.
    outcome.loadedAll = replied < kPageSize;
    return outcome;
}

void QXDynamicTagSubjectLogic::pageRepliedLater(qint32 code, const QString &message, qint64 page,
                                                const QList<DynamicInfoPtr> &posts, QObject *context,
                                                std::function<void(const PageOutcome &)> done)
{
    // A failed reply is queued too, with no posts, so its outcome is applied after the replies
    // waiting before it.
    QList<DynamicInfoPtr> shown;
    if (code == 0) {
        for (const DynamicInfoPtr &post : posts) {
            if (post)
                shown.append(post);
        }
    }
    // Counted before layout, since posts removed by dropWaiting() must not make a full page look
    // like the last one.
    const qsizetype replied = posts.size();
    // The callback holds a plain this, so the object must still exist when it runs.
    m_pending.add(shown, context,
                  [this, code, message, page, replied, done = std::move(done)](const QList<DynamicListFramePtr> &rows) {
                      const PageOutcome outcome = pageLaidOut(code, message, page, rows, replied);
                      if (done)
                          done(outcome);
                  });
}

qsizetype QXDynamicTagSubjectLogic::indexOfPost(const DynamicInfoPtr &post) const
{
    return DynamicPostActions::indexOfPost(m_items, post);
}

bool QXDynamicTagSubjectLogic::removeRowAt(qsizetype index)
{
    // Accepts the -1 of indexOfPost(), so its result can be passed on unchecked.
    if (index < 0 || index >= m_items.size())
        return false;
    m_items.removeAt(index);
    return true;
}

std::optional<QString> QXDynamicTagSubjectLogic::titleFromSubject(const TagSubjectPtr &subject)
{
    if (!subject || subject->title.isEmpty())
        return std::nullopt;
    return subject->title;
}

bool QXDynamicTagSubjectLogic::showsHeader(const TagSubjectPtr &subject)
{
    return subject && subject->picId > 0 && !subject->content.isEmpty();
}

TagInfoPtr QXDynamicTagSubjectLogic::tagForTopicLink(const DynamicInfoPtr &post) const
{
    if (!post || !post->tagInfo || post->tagInfo->tagId <= 0 || post->tagInfo->tagId == m_tagId)
        return nullptr;
    return post->tagInfo;
}

bool QXDynamicTagSubjectLogic::refreshesAfterIssue(const DynamicInfo *published) const
{
    // Without the check on m_tagId, a screen whose id is still 0 would match a post whose tag has
    // the id 0.
    return published && published->tagInfo && m_tagId > 0 && published->tagInfo->tagId == m_tagId;
}

QString QXDynamicTagSubjectLogic::emptyTitle(bool reachable)
{
    return text(reachable ? "该专题暂无动态" : "网络不给力");
}

/*
 * Keeps the paged posts of one topic and decides what its screen shows around them. A caller takes
 * a page number from refreshPage() or loadMorePage(), then gives the reply and that number to
 * pageReplied(), which either merges the posts into m_items or notes the page in m_failedPage for
 * the next loadMorePage(). The other methods look up or remove rows and settle the title, header,
 * topic link and empty text.
 */
#include "Feed/TopicPage/QXDynamicTagSubjectLogic.h"

#include "Feed/ListActions/DynamicPostActions.h"
#include "Platform/Foundation/Localization.h"

#include <algorithm>

namespace {

QString tagSubjectLogicText(const char *key)
{
    return KRLocalizedString(QString::fromUtf8(key));
}

DynamicListFramePtr tagSubjectFrameFor(const DynamicInfoPtr &post)
{
    auto frame = std::make_shared<DynamicListFrame>();
    frame->setDynamicInfo(post);
    return frame;
}

} // namespace

qint64 QXDynamicTagSubjectLogic::refreshPage()
{
    m_failedPage = 0;
    m_pageIndex = 1;
    return m_pageIndex;
}

qint64 QXDynamicTagSubjectLogic::loadMorePage()
{
    // A page that failed is asked for again, so no page of the topic is skipped.
    m_pageIndex = m_failedPage > 0 ? m_failedPage : m_pageIndex + 1;
    m_failedPage = 0;
    return m_pageIndex;
}

bool QXDynamicTagSubjectLogic::hasPostWithId(qint64 dynamicId) const
{
    return std::any_of(m_items.cbegin(), m_items.cend(), [dynamicId](const DynamicListFramePtr &row) {
        return row && row->dynamicInfo() && row->dynamicInfo()->dynamicId == dynamicId;
    });
}

QXDynamicTagSubjectLogic::PageOutcome QXDynamicTagSubjectLogic::pageReplied(qint32 code, const QString &message,
                                                                            qint64 page,
                                                                            const QList<DynamicInfoPtr> &posts)
{
    PageOutcome outcome;
    // A failure returns before m_items is touched, so a failed refresh leaves the rows already on
    // screen.
    if (code != 0) {
        if (page > 1)
            m_failedPage = page;
        outcome.message = message.isEmpty() ? tagSubjectLogicText("加载失败") : message;
        return outcome;
    }
    if (page <= 1)
        m_items.clear();
    // Each row is appended before the next post is checked, so a post repeated within one reply is
    // dropped too.
    for (const DynamicInfoPtr &post : posts) {
        // Posts that moved down a page while the user read are not shown twice.
        if (!post || hasPostWithId(post->dynamicId))
            continue;
        m_items.append(tagSubjectFrameFor(post));
    }
    outcome.changed = true;
    // This counts the posts received, not the rows added: a full page of duplicates does not end
    // the list.
    outcome.loadedAll = posts.size() < kPageSize;
    return outcome;
}

qsizetype QXDynamicTagSubjectLogic::indexOfPost(const DynamicInfoPtr &post) const
{
    return DynamicPostActions::indexOfPost(m_items, post);
}

bool QXDynamicTagSubjectLogic::removeRowAt(qsizetype index)
{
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
    // A post of the topic already open gets no link, which would lead back to the same page.
    if (!post || !post->tagInfo || post->tagInfo->tagId <= 0 || post->tagInfo->tagId == m_tagId)
        return nullptr;
    return post->tagInfo;
}

bool QXDynamicTagSubjectLogic::refreshesAfterIssue(const DynamicInfo *published) const
{
    // Without the m_tagId > 0 test, an unset topic id of 0 would match a post whose tag id is also
    // 0.
    return published && published->tagInfo && m_tagId > 0 && published->tagInfo->tagId == m_tagId;
}

QString QXDynamicTagSubjectLogic::emptyTitle(bool reachable)
{
    return tagSubjectLogicText(reachable ? "该专题暂无动态" : "网络不给力");
}

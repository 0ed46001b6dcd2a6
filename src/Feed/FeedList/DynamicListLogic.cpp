/*
 * Builds and maintains the rows of a feed list from three sources: the publishing queue, the
 * archived cache and page replies. A caller typically seeds the rows from the queue and
 * loadCache(), asks for a page number, then passes the reply to pageReplied(), which merges it and
 * reports what the view should do. Queue posts go in before the others, so the check by server id
 * drops later copies and keeps the queue's row. m_items, m_pageIndex and m_failedPage carry the
 * state between calls.
 */
#include "Feed/FeedList/DynamicListLogic.h"

#include "Feed/ListActions/DynamicPostActions.h"
#include "Feed/MyPosts/DynamicTimelineList.h"
#include "Platform/Foundation/Localization.h"
#include "Tools/File/ArchiverHelper.h"

#include <algorithm>

namespace {

QString dynamicListLogicText(const char *key)
{
    return KRLocalizedString(QString::fromUtf8(key));
}

} // namespace

DynamicListLogic::DynamicListLogic(qint64 listType)
    : m_listType(listType)
{
}

qint64 DynamicListLogic::listKind() const
{
    // Types 0 and 1 stay as they are; 2, 7 and -1 all give 2.
    return m_listType == 0 || m_listType == 1 ? m_listType : 2;
}

QString DynamicListLogic::cacheKey(qint64 listType)
{
    // Uses the raw type, not listKind(): types 2 and 7 behave alike but have separate caches.
    return QStringLiteral("DynamicListCachWithDynamicListType%1").arg(listType);
}

QList<DynamicInfoPtr> DynamicListLogic::queuedPosts()
{
    QList<DynamicInfoPtr> posts = DynamicTimelineList::queuedPosts();
    // Reverses a local copy, so the queue's own order is untouched.
    std::reverse(posts.begin(), posts.end());
    return posts;
}

DynamicListFramePtr DynamicListLogic::frameFor(const DynamicInfoPtr &post)
{
    auto frame = std::make_shared<DynamicListFrame>();
    frame->setDynamicInfo(post);
    return frame;
}

bool DynamicListLogic::hasPostWithId(qint64 dynamicId) const
{
    return std::any_of(m_items.cbegin(), m_items.cend(), [dynamicId](const DynamicListFramePtr &row) {
        return row && row->dynamicInfo() && row->dynamicInfo()->dynamicId == dynamicId;
    });
}

void DynamicListLogic::seed(const QList<DynamicInfoPtr> &queued, const QList<DynamicInfoPtr> &cached)
{
    m_items.clear();
    // Queue rows must be added first, because the duplicate check below only sees rows already in
    // m_items. It also catches an id that occurs twice in the cache.
    for (const DynamicInfoPtr &post : queued) {
        if (post)
            m_items.append(frameFor(post));
    }
    for (const DynamicInfoPtr &post : cached) {
        // A cache written by an older build may still hold an unpublished copy: the queue's
        // row is the one that follows the upload.
        if (!post || post->dynamicId <= 0 || hasPostWithId(post->dynamicId))
            continue;
        m_items.append(frameFor(post));
    }
}

QList<DynamicInfoPtr> DynamicListLogic::loadCache() const
{
    QList<DynamicInfoPtr> posts;
    const QVariantList archived = ArchiverHelper::loadCachedDataWithKey(cacheKey(m_listType), true).toList();
    for (const QVariant &entry : archived) {
        // Entries of another type are skipped one by one, so a bad entry does not cost the rest of
        // the cache.
        if (entry.typeId() != QMetaType::QVariantMap)
            continue;
        if (const DynamicInfoPtr post = DynamicInfo::initWithCoder(entry.toMap()))
            posts.append(post);
    }
    return posts;
}

QList<DynamicInfoPtr> DynamicListLogic::cachedPosts() const
{
    QList<DynamicInfoPtr> posts;
    for (const DynamicListFramePtr &row : m_items) {
        // A post without an id belongs to the queue, which keeps it across a restart itself.
        if (row && row->dynamicInfo() && row->dynamicInfo()->dynamicId > 0)
            posts.append(row->dynamicInfo());
    }
    return posts;
}

void DynamicListLogic::saveCache() const
{
    QVariantList archive;
    for (const DynamicInfoPtr &post : cachedPosts())
        archive.append(post->encodeWithCoder());
    ArchiverHelper::saveCacheData(archive, cacheKey(m_listType), true);
}

qint64 DynamicListLogic::refreshPage()
{
    m_failedPage = 0;
    m_pageIndex = 1;
    return m_pageIndex;
}

// Moves the page number when the request is made, not when the reply arrives, so call it once per
// request. If page 3 fails, the next call returns 3 again, and after a success the one after that
// returns 4.
qint64 DynamicListLogic::loadMorePage()
{
    // A page that failed is asked for again, so no page is skipped.
    m_pageIndex = m_failedPage > 0 ? m_failedPage : m_pageIndex + 1;
    // Cleared once the retry is handed out; if that fails too, pageReplied() records the page
    // again.
    m_failedPage = 0;
    return m_pageIndex;
}

DynamicListLogic::PageOutcome DynamicListLogic::pageReplied(qint32 code, const QString &message, qint64 page,
                                                           const QList<DynamicInfoPtr> &posts,
                                                           const QList<DynamicInfoPtr> &queued)
{
    PageOutcome outcome;
    if (code != 0) {
        if (page > 1)
            m_failedPage = page;
        outcome.message = message.isEmpty() ? dynamicListLogicText("加载失败") : message;
        return outcome;
    }
    if (page <= 1) {
        m_items.clear();
        if (listKind() == 0) {
            for (const DynamicInfoPtr &post : queued) {
                if (post)
                    m_items.append(frameFor(post));
            }
        }
    }
    // Posts without a positive id skip the duplicate check, since they have no server id to
    // compare.
    for (const DynamicInfoPtr &post : posts) {
        // Posts that moved down a page while the user read are not shown twice.
        if (!post || (post->dynamicId > 0 && hasPostWithId(post->dynamicId)))
            continue;
        m_items.append(frameFor(post));
    }
    outcome.changed = true;
    // Counts the posts in the reply, not the rows added. With 15 posts of which 2 are duplicates,
    // 13 rows are added and more pages are still expected; a reply of 14 ends the list.
    outcome.loadedAll = posts.size() < kPageSize;
    return outcome;
}

bool DynamicListLogic::postQueued(const DynamicInfoPtr &post)
{
    if (!post)
        return false;
    // Compares the shared pointer, not the id, because posts still waiting in the queue may have
    // no server id to tell them apart.
    const bool held = std::any_of(m_items.cbegin(), m_items.cend(),
                                  [&post](const DynamicListFramePtr &row) { return row && row->dynamicInfo() == post; });
    if (held)
        return false;
    m_items.prepend(frameFor(post));
    return true;
}

qsizetype DynamicListLogic::indexOfPost(const DynamicInfoPtr &post) const
{
    return DynamicPostActions::indexOfPost(m_items, post);
}

bool DynamicListLogic::removeRowAt(qsizetype index)
{
    // Accepts the -1 that indexOfPost() gives for no match, so its result can be passed straight
    // in.
    if (index < 0 || index >= m_items.size())
        return false;
    m_items.removeAt(index);
    return true;
}

QString DynamicListLogic::emptyTitle(qint64 listType, bool reachable)
{
    // Being offline is tested first, so an empty list is not presented as having no posts when the
    // network is the cause.
    if (!reachable)
        return dynamicListLogicText("网络不给力");
    if (listType == 0)
        return dynamicListLogicText("暂无最新动态");
    if (listType == 1)
        return dynamicListLogicText("暂无好友动态");
    return dynamicListLogicText("附近暂无动态");
}

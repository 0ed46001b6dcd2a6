/*
 * Keeps the rows of one feed list in step with the publishing queue, the cache and the server's
 * pages. A screen seeds the rows first, then asks refreshPage or loadMorePage for a number, sends
 * the request and hands the answer to pageReplied or pageRepliedLater. The direct and the later
 * variants meet in the same merge steps, appendCachedRows and pageLaidOut, so both give the same
 * rows. Changes that wait for layout sit in m_pending, and a cache write asked for meanwhile is
 * held back by m_saveWhenApplied until changeApplied finds nothing waiting.
 */
#include "Feed/Logic/FeedList/DynamicListLogic.h"

#include "Feed/Services/Layouts/FeedLayoutQueue.h"
#include "Feed/Services/Posts/DynamicPostActions.h"
#include "Feed/Services/MyPosts/DynamicTimelineList.h"
#include "Platform/Foundation/KeyedArchiver.h"
#include "Platform/Foundation/Localization.h"
#include "Core/Files/ArchiverHelper.h"

#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace {

using platform::keytext::text;

} // namespace

DynamicListLogic::DynamicListLogic(qint64 listType)
    : m_listType(listType)
    , m_pending([](const QList<DynamicInfoPtr> &posts, QObject *context, FeedPendingRows<DynamicListFrame>::Done done) {
        FeedLayoutQueue::dynamicListFrames(posts, context, std::move(done));
    })
{
}

void DynamicListLogic::reset(qint64 listType)
{
    m_listType = listType;
    m_items.clear();
    m_pageIndex = 0;
    m_failedPage = 0;
    m_pending.clear();
    // A save still owed belongs to the former type; kept, it would write under the new type's key,
    // since the key is built at write time.
    m_saveWhenApplied = false;
}

qint64 DynamicListLogic::listKind() const
{
    // Folds other types into 2 for the rules only. The cache key uses the raw type, so types 2 and
    // 7 behave alike but have separate caches.
    return m_listType == 0 || m_listType == 1 ? m_listType : 2;
}

QString DynamicListLogic::cacheKey(qint64 listType)
{
    return QStringLiteral("DynamicListCachWithDynamicListType%1").arg(listType);
}

QList<DynamicInfoPtr> DynamicListLogic::queuedPosts()
{
    QList<DynamicInfoPtr> posts = DynamicTimelineList::queuedPosts();
    // Turns the copy round, so the post queued last comes first; the queue's own order is
    // untouched.
    std::reverse(posts.begin(), posts.end());
    return posts;
}

DynamicListFramePtr DynamicListLogic::frameFor(const DynamicInfoPtr &post)
{
    auto frame = std::make_shared<DynamicListFrame>();
    frame->setDynamicInfo(post);
    return frame;
}

void DynamicListLogic::seed(const QList<DynamicInfoPtr> &queued, const QList<DynamicInfoPtr> &cached)
{
    // Waiting changes go first, or one of them could later add its rows to the freshly seeded
    // list.
    m_pending.clear();
    m_items.clear();
    for (const DynamicInfoPtr &post : queued) {
        if (post)
            m_items.append(frameFor(post));
    }
    QList<DynamicListFramePtr> rows;
    rows.reserve(cached.size());
    for (const DynamicInfoPtr &post : cached) {
        if (post && post->dynamicId > 0)
            rows.append(frameFor(post));
    }
    appendCachedRows(rows);
}

void DynamicListLogic::appendCachedRows(const QList<DynamicListFramePtr> &rows)
{
    QSet<qint64> held;
    for (const DynamicListFramePtr &row : std::as_const(m_items)) {
        if (row && row->dynamicInfo())
            held.insert(row->dynamicInfo()->dynamicId);
    }
    for (const DynamicListFramePtr &row : rows) {
        // The conditional yields a temporary pointer, and binding it to the const reference keeps
        // it alive for the whole loop body.
        const DynamicInfoPtr &post = row ? row->dynamicInfo() : nullptr;
        // A cache written by an older build may still hold an unpublished copy: the queue's
        // row is the one that follows the upload.
        if (!post || post->dynamicId <= 0 || held.contains(post->dynamicId))
            continue;
        // Recording each id as it is added also drops a post that the cache itself holds twice.
        held.insert(post->dynamicId);
        m_items.append(row);
    }
}

// Tolerates a damaged or absent archive: a value that is no list gives no posts, and an entry that
// is no map or does not decode is skipped while the rest are kept.
QList<DynamicInfoPtr> DynamicListLogic::postsFromArchive(const QVariant &archive)
{
    QList<DynamicInfoPtr> posts;
    const QVariantList archived = archive.toList();
    posts.reserve(archived.size());
    for (const QVariant &entry : archived) {
        if (entry.typeId() != QMetaType::QVariantMap)
            continue;
        if (const DynamicInfoPtr post = DynamicInfo::initWithCoder(entry.toMap()))
            posts.append(post);
    }
    return posts;
}

QList<DynamicInfoPtr> DynamicListLogic::loadCache() const
{
    return postsFromArchive(ArchiverHelper::loadCachedDataWithKey(cacheKey(m_listType), true));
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

void DynamicListLogic::saveCache()
{
    // The rows shown now may lack the waiting ones (the cached posts while they are laid out).
    if (m_pending.isWaiting()) {
        m_saveWhenApplied = true;
        return;
    }
    writeCache();
}

// Has to run after a change has put its rows in, so the write includes them. While further changes
// wait the flag stays set, so several saves asked for in that time end in one write.
void DynamicListLogic::changeApplied()
{
    if (m_saveWhenApplied && !m_pending.isWaiting()) {
        m_saveWhenApplied = false;
        writeCache();
    }
}

void DynamicListLogic::writeCache() const
{
    QVariantList archive;
    for (const DynamicInfoPtr &post : cachedPosts())
        archive.append(post->encodeWithCoder());
    ArchiverHelper::saveCacheData(archive, cacheKey(m_listType), true);
}

qint64 DynamicListLogic::refreshPage()
{
    m_failedPage = 0;
    // The page number moves when a page is asked for, not when its answer arrives.
    m_pageIndex = 1;
    return m_pageIndex;
}

// If page 3 fails, pageLaidOut notes 3 and the next call returns 3 again instead of 4. The note is
// cleared on asking, and another failure sets it anew.
qint64 DynamicListLogic::loadMorePage()
{
    // A page that failed is asked for again, so no page is skipped.
    m_pageIndex = m_failedPage > 0 ? m_failedPage : m_pageIndex + 1;
    m_failedPage = 0;
    return m_pageIndex;
}

DynamicListLogic::PageOutcome DynamicListLogic::pageReplied(qint32 code, const QString &message, qint64 page,
                                                           const QList<DynamicInfoPtr> &posts,
                                                           const QList<DynamicInfoPtr> &queued)
{
    QList<DynamicListFramePtr> rows;
    if (code == 0) {
        for (const DynamicInfoPtr &post : posts) {
            if (post)
                rows.append(frameFor(post));
        }
    }
    // Passes the size of the reply as it came, null entries included, because the end of the list
    // is judged by it.
    return pageLaidOut(code, message, page, rows, posts.size(), queued);
}

DynamicListLogic::PageOutcome DynamicListLogic::pageLaidOut(qint32 code, const QString &message, qint64 page,
                                                           const QList<DynamicListFramePtr> &rows,
                                                           qsizetype replied, const QList<DynamicInfoPtr> &queued)
{
    PageOutcome outcome;
    if (code != 0) {
        // A failed refresh needs no note, since refreshPage asks for page 1 anyway.
        if (page > 1)
            m_failedPage = page;
        outcome.message = message.isEmpty() ? text("加载失败") : message;
        return outcome;
    }
    if (page <= 1) {
        m_items.clear();
        // Only the latest list puts the queue's posts back on top after a refresh; the other kinds
        // start from the server's posts alone.
        if (listKind() == 0) {
            for (const DynamicInfoPtr &post : queued) {
                if (post)
                    m_items.append(frameFor(post));
            }
        }
    }
    QSet<qint64> held;
    for (const DynamicListFramePtr &row : std::as_const(m_items)) {
        if (row && row->dynamicInfo())
            held.insert(row->dynamicInfo()->dynamicId);
    }
    for (const DynamicListFramePtr &row : rows) {
        const DynamicInfoPtr &post = row ? row->dynamicInfo() : nullptr;
        // Posts that moved down a page while the user read are not shown twice.
        if (!post || (post->dynamicId > 0 && held.contains(post->dynamicId)))
            continue;
        held.insert(post->dynamicId);
        m_items.append(row);
    }
    outcome.changed = true;
    // Judged by what the server sent, not by what was added: 15 posts with 3 duplicates add 12
    // rows and more may follow, while a reply of 14 ends the list.
    outcome.loadedAll = replied < kPageSize;
    return outcome;
}

void DynamicListLogic::seedLater(const QList<DynamicInfoPtr> &queued, QObject *context, std::function<void()> done)
{
    // The file is found on the main thread, for the user logged in now.
    const QString path = ArchiverHelper::cachePathForKey(cacheKey(m_listType), true);
    const QFileInfo file(path);
    if (path.isEmpty() || !file.exists() || file.size() <= kSeedAtOnceBytes) {
        // Small, absent or unlocatable caches take the direct way, so done has already run when
        // this returns.
        seed(queued, loadCache());
        if (done)
            done();
        return;
    }
    m_pending.clear();
    m_items.clear();
    for (const DynamicInfoPtr &post : queued) {
        if (post)
            m_items.append(frameFor(post));
    }
    // The loader captures the path alone and so touches no member while it runs on another queue.
    // Afterwards the order matters: rows in, then the owed save, then done, which sees the
    // finished list.
    m_pending.addLoading(
        [path] { return postsFromArchive(platform::KeyedArchiver::unarchiveObjectWithFile(path).value_or(QVariant())); },
        context, [this, done = std::move(done)](const QList<DynamicListFramePtr> &rows) {
            appendCachedRows(rows);
            changeApplied();
            if (done)
                done();
        });
}

void DynamicListLogic::pageRepliedLater(qint32 code, const QString &message, qint64 page,
                                        const QList<DynamicInfoPtr> &posts, QObject *context,
                                        std::function<void(const PageOutcome &)> done)
{
    // Stays empty after a failure, yet the change is still added below, so a failed page keeps its
    // turn behind those waiting before it.
    QList<DynamicInfoPtr> shown;
    if (code == 0) {
        for (const DynamicInfoPtr &post : posts) {
            if (post)
                shown.append(post);
        }
    }
    const qsizetype count = posts.size();
    auto apply = [this, code, message, page, count, done = std::move(done)](const QList<DynamicListFramePtr> &rows) {
        // The queue's posts as they stand when the rows change, laid out here: the queue
        // changes them on this thread.
        const QList<DynamicInfoPtr> queued =
            code == 0 && page <= 1 && listKind() == 0 ? queuedPosts() : QList<DynamicInfoPtr>();
        const PageOutcome outcome = pageLaidOut(code, message, page, rows, count, queued);
        changeApplied();
        if (done)
            done(outcome);
    };
    m_pending.add(shown, context, std::move(apply));
}

void DynamicListLogic::dropWaiting(const std::function<bool(const DynamicInfoPtr &post)> &names)
{
    m_pending.drop(names);
}

bool DynamicListLogic::postQueued(const DynamicInfoPtr &post)
{
    if (!post)
        return false;
    // Compares the post object, not its id: posts still in the queue have no server id to tell
    // them apart.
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
    // Accepts the -1 of indexOfPost, so its result can be passed on unchecked.
    if (index < 0 || index >= m_items.size())
        return false;
    m_items.removeAt(index);
    return true;
}

QString DynamicListLogic::emptyTitle(qint64 listType, bool reachable)
{
    // Being offline outranks the kind, because an empty list then says nothing about whether posts
    // exist.
    if (!reachable)
        return text("网络不给力");
    if (listType == 0)
        return text("暂无最新动态");
    if (listType == 1)
        return text("暂无好友动态");
    return text("附近暂无动态");
}

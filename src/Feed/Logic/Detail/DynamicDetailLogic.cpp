/*
 * Holds the post and comment rows of one detail view and changes them as replies to its requests
 * come in. Loads go out through DynamicHttpHelper, praises and comments through
 * DynamicSocketHelper, and their replies land in private handlers that update m_dynamic or
 * m_comments before a signal is emitted. The table methods read those same two members, so a
 * receiver of dynamicChanged or commentPageFinished finds the new row counts. praise and
 * sendComment ask the refusal methods themselves, so a caller that skipped the question still
 * sends nothing. Reply callbacks hold a QPointer, because the object may be destroyed before they
 * run.
 */
#include "Feed/Logic/Detail/DynamicDetailLogic.h"

#include "Account/Services/AccountManager.h"
#include "Feed/Services/Posts/DynamicPostActions.h"
#include "Feed/Services/Model/FeedCommentInfo.h"
#include "Feed/Services/Network/DynamicHttpHelper.h"
#include "Feed/Services/Network/DynamicSocketHelper.h"
#include "Feed/Services/Store/DynamicDataManager.h"
#include "Messaging/Services/Messages/TextMessageFormat.h"
#include "Messaging/Services/Users/KorvaIMPositionUserInfo.h"
#include "Messaging/Services/Users/KorvaIMUserInfo.h"
#include "Platform/Foundation/Localization.h"

#include <tuple>
#include <QDateTime>

namespace {

// Only spaces count as blank: a tab or a line break is content.
bool detailIsBlank(const QString &text)
{
    for (const QChar c : text) {
        if (c != u' ')
            return false;
    }
    // Empty text runs through the loop without a hit and so counts as blank too.
    return true;
}

} // namespace

DynamicDetailLogic::Context DynamicDetailLogic::Context::standard()
{
    // Both members are functions, not values: the account is asked anew at each check, so a login
    // or logout while the screen is open counts from the next praise or comment on.
    Context context;
    context.store = [] { return DynamicDataManager::manager(); };
    context.loggedInUser = []() -> KorvaIMBaseUserInfoPtr {
        if (!AccountManager::hasLoggedIn())
            return nullptr;
        const KorvaIMPositionUserInfoPtr me = AccountManager::currentLoginUserInfo();
        return me ? KorvaIMUserInfo::fromPositionUserInfo(*me) : nullptr;
    };
    return context;
}

// The comments a post brings along are shown at once, but m_currentPage stays 0. The first
// loadMore therefore asks for page 1, whose success replaces these rows instead of adding to them.
// No signal is emitted here, since nobody can be connected yet.
DynamicDetailLogic::DynamicDetailLogic(qint64 dynamicId, const DynamicInfoPtr &post, Context context, QObject *parent)
    : QObject(parent)
    , m_context(std::move(context))
    , m_dynamicId(dynamicId)
{
    if (post) {
        m_dynamic = post;
        addMoreComments(post->comments);
    }
}

DynamicDetailLogic::~DynamicDetailLogic() = default;

// Ids of 0 or less belong to posts that are not published, so they are answered with null before
// the store is even fetched.
DynamicInfoPtr DynamicDetailLogic::storedDynamic(const Context &context, qint64 dynamicId)
{
    if (dynamicId <= 0 || !context.store)
        return nullptr;
    const auto store = context.store();
    return store ? store->dynamicInfoWithId(dynamicId) : nullptr;
}

// The stored post is preferred and returned as the store's own pointer; a new post is built from
// the base fields only when the lookup finds nothing. Null comes back for a null base.
DynamicInfoPtr DynamicDetailLogic::dynamicForBaseInfo(const Context &context, const DynamicBaseInfoPtr &base)
{
    if (!base)
        return nullptr;
    if (DynamicInfoPtr stored = storedDynamic(context, base->dynamicId))
        return stored;
    return DynamicInfo::initWithBaseInfo(*base);
}

// The id given at construction wins even when setDynamic has since shown a post with another id.
// The shown post's id serves only when the given one is 0 or less.
qint64 DynamicDetailLogic::requestId() const
{
    if (m_dynamicId > 0)
        return m_dynamicId;
    return m_dynamic ? m_dynamic->dynamicId : 0;
}

void DynamicDetailLogic::setDynamic(const DynamicInfoPtr &post)
{
    m_dynamic = post;
    Q_EMIT dynamicChanged();
}

void DynamicDetailLogic::addMoreComments(const QList<FeedCommentInfoPtr> &comments)
{
    for (const FeedCommentInfoPtr &comment : comments) {
        if (!comment)
            continue;
        // A comment that yields no model gets no row, so m_comments can be shorter than the list
        // passed in.
        if (KRCommentModelPtr model = KRCommentModel::initWithDynamicComment(*comment))
            m_comments.append(model);
    }
}

int DynamicDetailLogic::numberOfSections() const
{
    // Nothing shows before the post does: comments alone would hang under an empty head.
    if (!m_dynamic)
        return 0;
    // The likers section is counted even without likers and then has 0 rows, which keeps the
    // comment section at index 2.
    return m_comments.isEmpty() ? 2 : 3;
}

// The section check also guards the pointer: without a post numberOfSections is 0, so every index
// is turned away before m_dynamic is read. With three comments the last section has 4 rows, the
// title and one for each comment.
int DynamicDetailLogic::numberOfRows(int section) const
{
    if (section < 0 || section >= numberOfSections())
        return 0;
    switch (section) {
    // A published post has its counts bar under the head.
    case kHeadSection: return m_dynamic->dynamicId > 0 ? 2 : 1;
    case kZanSection: return m_dynamic->zanUsers.isEmpty() ? 0 : 1;
    default: return int(m_comments.size()) + 1;
    }
}

// Row 0 is the title, so rows are shifted by one against m_comments. With three comments, row 1
// gives index 0, row 3 gives index 2, and rows 0 and 4 give null.
KRCommentModelPtr DynamicDetailLogic::commentForRow(int row) const
{
    if (row < 1 || row > m_comments.size())
        return nullptr;
    return m_comments.at(row - 1);
}

// The number is the post's own comment count, not the number of rows, because only some pages may
// be loaded. The placeholder is replaced by hand, as QString::arg does not understand %ld.
QString DynamicDetailLogic::commentTitle() const
{
    const qint64 count = m_dynamic && m_dynamic->extInfo ? m_dynamic->extInfo->commentNum : 0;
    return KRLocalizedString(QStringLiteral("评论（%ld）")).replace(QStringLiteral("%ld"), QString::number(count));
}

qint64 DynamicDetailLogic::createrUid() const
{
    if (!m_dynamic || !m_dynamic->extInfo || !m_dynamic->extInfo->creater)
        return 0;
    const qint64 uid = m_dynamic->extInfo->creater->uid;
    return uid > 0 ? uid : 0;
}

// The two requests are independent and may answer in either order. The old rows stay until page 1
// succeeds, so a failed refresh leaves the list as it was.
void DynamicDetailLogic::refresh()
{
    loadDynamicInfo();
    loadCommentsDatePageIndex(1);
}

void DynamicDetailLogic::loadMore()
{
    loadCommentsDatePageIndex(m_currentPage + 1);
}

void DynamicDetailLogic::loadDynamicInfo()
{
    const qint64 id = requestId();
    if (id <= 0)
        return;
    m_loadingDynamic = true;
    QPointer<DynamicDetailLogic> self(this);
    DynamicHttpHelper::dynamic_reqDynamicDetailInfoByid(id, [self](qint32 code, const QString &message,
                                                                   const DynamicInfoPtr &post) {
        if (self)
            self->dynamicReplied(code, message, post);
    });
}

// Handles both outcomes of the detail request. Code 0 without a post is a failure as well, and an
// empty message is replaced by the general transport text so that the signal carries a reason.
void DynamicDetailLogic::dynamicReplied(qint32 code, const QString &message, const DynamicInfoPtr &post)
{
    m_loadingDynamic = false;
    if (code != 0 || !post) {
        const QString text = message.isEmpty() ? DynamicHttpHelper::transportFailureText() : message;
        // A post read from the cache stays readable; only an empty screen closes.
        Q_EMIT dynamicLoadFailed(text, !m_dynamic);
        return;
    }
    // The comparison has to come before setDynamic, after which the shown post would be the loaded
    // one and nothing could differ. A missing extInfo is compared as a default one.
    // DynamicPostActions is told only when the praise flag, the praise count or the comment count
    // changed.
    if (m_dynamic) {
        const DynamicExtInfo shown = m_dynamic->extInfo ? *m_dynamic->extInfo : DynamicExtInfo();
        const DynamicExtInfo loaded = post->extInfo ? *post->extInfo : DynamicExtInfo();
        if (shown.isZan != loaded.isZan || shown.zanNum != loaded.zanNum || shown.commentNum != loaded.commentNum)
            DynamicPostActions::postPraised(post, nullptr);
    }
    setDynamic(post);
}

void DynamicDetailLogic::loadCommentsDatePageIndex(qint64 page)
{
    const qint64 id = requestId();
    if (id <= 0 || page < 1)
        return;
    // The page is recorded before the request goes out, because commentsReplied compares each
    // reply with it to spot an outdated one.
    m_currentPage = page;
    m_loadingComments = true;
    QPointer<DynamicDetailLogic> self(this);
    DynamicHttpHelper::dynamic_reqDynamicCommentlistByid(
        id, page, kCommentPageSize,
        [self, page](qint32 code, const QString &message, qint64, const QList<FeedCommentInfoPtr> &comments) {
            if (self)
                self->commentsReplied(page, code, message, comments);
        });
}

// Applies a page reply, or drops it when another page has been asked for since. A dropped reply
// leaves m_loadingComments set, as the newer request has yet to answer.
void DynamicDetailLogic::commentsReplied(qint64 page, qint32 code, const QString &message,
                                         const QList<FeedCommentInfoPtr> &comments)
{
    // A reply to a page asked for before the latest request is of no use any more.
    if (page != m_currentPage)
        return;
    m_loadingComments = false;
    // If page 3 fails after page 2 succeeded, m_currentPage returns to 2 and loadMore asks for 3.
    // If a refresh fails with three pages loaded, it returns to 3, so loadMore goes on with page 4
    // behind the rows still shown.
    if (code != 0) {
        // The next load-more asks for this page again.
        m_currentPage = m_lastGoodPage < page ? page - 1 : m_lastGoodPage;
        Q_EMIT commentPageFinished(page, false, m_allLoaded, message);
        return;
    }
    // Page 1 starts the list afresh, and later pages are added behind it. Clearing only now, after
    // success, keeps the old rows readable while the request runs.
    if (page == 1)
        m_comments.clear();
    addMoreComments(comments);
    m_lastGoodPage = page;
    // The raw reply is counted, not the rows made from it: 10 comments mean more may follow, 9 or
    // none mean the end. A total that is an exact multiple of 10 is recognised only by the next,
    // empty page.
    m_allLoaded = comments.size() < kCommentPageSize;
    Q_EMIT commentPageFinished(page, true, m_allLoaded, QString());
}

// The order of the checks decides which answer the user gets: an unpublished post is reported
// before a missing login. No post, or a praise still waiting for its reply, is answered like one
// already praised.
DynamicDetailLogic::Refusal DynamicDetailLogic::praiseRefusal() const
{
    if (!m_dynamic || m_praising || (m_dynamic->extInfo && m_dynamic->extInfo->isZan))
        return Refusal::AlreadyPraised;
    if (m_dynamic->dynamicId <= 0)
        return Refusal::Unpublished;
    if (!m_context.loggedInUser || !m_context.loggedInUser())
        return Refusal::NeedsLogin;
    return Refusal::None;
}

void DynamicDetailLogic::praise()
{
    if (praiseRefusal() != Refusal::None)
        return;
    auto comment = std::make_shared<CCommentInfo>();
    // The detail praises the post itself: the comment id is the post's.
    comment->commentId = m_dynamic->dynamicId;
    // Type 1 marks a praise; sendComment uses 0 for a written comment on the same call.
    comment->commentType = 1;
    comment->commentTime = QDateTime::currentDateTimeUtc();
    // Set before the request, so that praiseRefusal turns away a second tap until the reply clears
    // it.
    m_praising = true;
    QPointer<DynamicDetailLogic> self(this);
    const DynamicInfoPtr post = m_dynamic;
    DynamicSocketHelper::dynamic_createNewComment(
        comment, post->dynamicId, post->text, 0,
        [self, post](qint32 code, const QString &message, qint32, const FeedCommentInfoPtr &sent) {
            if (!self)
                return;
            self->m_praising = false;
            // A reload may have replaced the object meanwhile: the praise goes to the post now
            // shown when it is still the same post.
            if (!self->m_dynamic || self->m_dynamic->dynamicId != post->dynamicId) {
                Q_EMIT self->praiseFinished(code, message);
                return;
            }
            self->praiseSent(code, message, sent);
        });
}

// Needs m_dynamic to be set, which the callback in praise has checked. The flag is read before
// applyPraiseReply changes the post, so the liker is added and others are told only when the post
// turns from not praised to praised. praiseFinished is emitted in either case.
void DynamicDetailLogic::praiseSent(qint32 code, const QString &message, const FeedCommentInfoPtr &comment)
{
    const bool wasPraised = m_dynamic->extInfo && m_dynamic->extInfo->isZan;
    // applyPraiseReply gets the post itself, and isZan is read from extInfo right after it, so the
    // record has to exist first.
    if (!m_dynamic->extInfo)
        m_dynamic->extInfo = std::make_shared<DynamicExtInfo>();
    const std::optional<QString> shown = DynamicPostActions::applyPraiseReply(*m_dynamic, code, message);
    const bool praisedNow = !wasPraised && m_dynamic->extInfo->isZan;
    if (praisedNow) {
        // The comment's own user record when it has one: lists sharing this post object
        // recognise it and do not add the praise a second time.
        KorvaIMBaseUserInfoPtr me = comment && code == 0 ? comment->commentUser : nullptr;
        if (!me && m_context.loggedInUser)
            me = m_context.loggedInUser();
        if (me) {
            QList<KorvaIMBaseUserInfoPtr> likers = m_dynamic->zanUsers;
            const bool listed = std::any_of(likers.cbegin(), likers.cend(), [&me](const KorvaIMBaseUserInfoPtr &user) {
                return user && user->uid == me->uid;
            });
            // Compared by uid, since a reload may already have brought the same user in a
            // different object.
            if (!listed) {
                likers.append(me);
                m_dynamic->zanUsers = likers;
            }
        }
        DynamicPostActions::postPraised(m_dynamic, code == 0 ? comment : nullptr);
        Q_EMIT dynamicChanged();
    }
    Q_EMIT praiseFinished(code, shown.value_or(QString()));
}

// Only the text behind the range found by the parser counts as content. If the parsed text is
// "@abc" and two spaces, with the range at 0 and length 4, what is left is blank and the comment
// is refused.
DynamicDetailLogic::Refusal DynamicDetailLogic::commentRefusal(const QString &text) const
{
    if (!m_dynamic || m_dynamic->dynamicId <= 0)
        return Refusal::Unpublished;
    TextHighlightRange range;
    QString atUid;
    QString name;
    const QString parsed = TextMessageFormat::parseMessageWithHiglightRange(text, &range, &atUid, &name);
    const QString behind = parsed.mid(range.location + range.length);
    if (behind.isEmpty() || detailIsBlank(behind))
        return Refusal::BlankText;
    if (!m_context.loggedInUser || !m_context.loggedInUser())
        return Refusal::NeedsLogin;
    return Refusal::None;
}

void DynamicDetailLogic::sendComment(const QString &text, qint64 respondId)
{
    if (m_sendingComment || commentRefusal(text) != Refusal::None)
        return;
    auto comment = std::make_shared<CCommentInfo>();
    comment->commentId = respondId;
    comment->commentType = 0;
    comment->commentContent = text;
    comment->commentTime = QDateTime::currentDateTimeUtc();
    m_sendingComment = true;
    QPointer<DynamicDetailLogic> self(this);
    const DynamicInfoPtr post = m_dynamic;
    DynamicSocketHelper::dynamic_createNewComment(
        comment, post->dynamicId, post->text, 0,
        [self, text](qint32 code, const QString &message, qint32, const FeedCommentInfoPtr &sent) {
            if (self)
                self->commentSent(code, message, sent, text);
        });
}

// On success the count goes up even if the server sent no comment record back; only the rows
// depend on the record. The text returns to the caller on success and failure alike.
void DynamicDetailLogic::commentSent(qint32 code, const QString &message, const FeedCommentInfoPtr &comment,
                                     const QString &text)
{
    m_sendingComment = false;
    if (code == 0 && m_dynamic) {
        if (!m_dynamic->extInfo)
            m_dynamic->extInfo = std::make_shared<DynamicExtInfo>();
        m_dynamic->extInfo->commentNum += 1;
        if (comment) {
            // The new comment goes first in the post's own list and first among the rows, so both
            // keep the same order.
            QList<FeedCommentInfoPtr> comments{comment};
            comments.append(m_dynamic->comments);
            m_dynamic->comments = comments;
            if (KRCommentModelPtr model = KRCommentModel::initWithDynamicComment(*comment))
                m_comments.prepend(model);
        }
        // Saved after the count and list have changed, so that the stored copy includes them.
        if (m_context.store) {
            if (const auto store = m_context.store())
                std::ignore = store->saveDynamicInfo(m_dynamic); // a cached copy; the server holds the praise
        }
        DynamicPostActions::postPraised(m_dynamic, comment);
        Q_EMIT dynamicChanged();
    }
    Q_EMIT commentFinished(code, message, text);
}

// Delete is added when the post's creator is the logged-in user, and also when no creator uid
// above 0 is known.
QList<DynamicDetailLogic::MenuItem> DynamicDetailLogic::floatingMenuItems() const
{
    QList<MenuItem> items{{MenuShare, QStringLiteral("分享"), QStringLiteral("sport_share_nor")},
                          {MenuReport, QStringLiteral("举报"), QStringLiteral("report")}};
    const qint64 creater = m_dynamic && m_dynamic->extInfo && m_dynamic->extInfo->creater
                               ? m_dynamic->extInfo->creater->uid
                               : 0;
    const KorvaIMBaseUserInfoPtr me = m_context.loggedInUser ? m_context.loggedInUser() : nullptr;
    if (creater <= 0 || (me && me->uid == creater))
        items.append({MenuDelete, QStringLiteral("删除"), QStringLiteral("delete-user")});
    return items;
}

void DynamicDetailLogic::deleteDynamic()
{
    if (!m_dynamic)
        return;
    // A queued post the queue could not let go of would still be published: its refusal is
    // reported like the server's.
    QPointer<DynamicDetailLogic> self(this);
    DynamicPostActions::deleteDynamic(m_dynamic, [self](bool deleted, const QString &message) {
        if (self)
            Q_EMIT self->deleteFinished(deleted, message);
    });
}

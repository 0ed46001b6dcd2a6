/*
 * Loads comment pages through one request object per call and posts comments over the message
 * socket without posting one twice after a lost answer. Each post is noted under a key before it
 * goes; a definite answer drops the note, while a timeout or missing connection leaves it. When a
 * note for the same comment exists, the first comment page is fetched through the ordinary list
 * path and searched before anything is sent. Socket answers are handed to the main thread, and
 * callbacks that outlive the helper see that through the weak copy of m_alive.
 */
#include "Tracks/Services/Cloud/TrackCommentHelper.h"

#include "Core/Files/BinaryPackage.h"
#include "Core/Network/RetryRecords.h"
#include "Messaging/Services/Socket/KorvaneIMSocketHandle.h"
#include "Messaging/Services/Users/MessagingAccount.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"

#include <QCryptographicHash>

#include <algorithm>

namespace {

// One record is shared by all helpers, so a comment left unanswered by one helper is still
// recognised when another sends it again. It is created on first use.
UnansweredPosts &unansweredComments()
{
    static UnansweredPosts posts(QStringLiteral("trackCommentsAwaitingAnswerSince"));
    return posts;
}

// The user, the track, the answered comment and what the text says (not the words: the key is
// kept in the defaults).
QString commentKey(qint64 uid, qint64 trackId, const QString &comment, qint64 repliedCommentId)
{
    // The digest gives the key a fixed length whatever the text: user 7 commenting on track 42
    // without answering anyone gives "7:42:0:" and 64 hex digits. Changing the format would orphan
    // the notes already kept.
    const QByteArray digest = QCryptographicHash::hash(comment.toUtf8(), QCryptographicHash::Sha256).toHex();
    return QStringLiteral("%1:%2:%3:%4").arg(uid).arg(trackId).arg(repliedCommentId).arg(QString::fromLatin1(digest));
}

// An answer that says the comment may have arrived all the same.
bool mayHaveArrived(qint32 code)
{
    // Every other code, a refusal by the server included, counts as a definite answer and lets the
    // note be dropped.
    return code == KorvaneIMSocketHandle::kTimedOutCode || code == KorvaneIMSocketHandle::kNoConnectionCode;
}

} // namespace

TrackCommentHelper::TrackCommentHelper() = default;
TrackCommentHelper::~TrackCommentHelper() = default;

void TrackCommentHelper::startRequestCommentListWithTrackID(qint64 trackId, quint64 pageIndex,
                                                           ListCompletion completionBlock)
{
    // The entry is stored before the request starts, so the reply can find it however early it
    // comes. The raw pointer stays valid because moving a unique_ptr does not move the object it
    // owns.
    PendingList pending;
    pending.request = std::make_unique<TrackAssistObject>(this);
    pending.completion = std::move(completionBlock);
    TrackAssistObject *request = pending.request.get();
    m_pending.push_back(std::move(pending));
    // Both page values are narrowed to 16 signed bits, so they have to stay at or below 32767.
    request->getTrackCommentWithTrackId(trackId, pageinfoWithPageIndex(qint16(pageIndex), qint16(m_pageSize)));
}

void TrackCommentHelper::getTrackComment(TrackAssistObject &object, const std::optional<QList<NSCommentModelPtr>> &comments,
                                         const NetworkAssistResponse &response)
{
    // The reply is matched by the address of its request object. One that is no longer listed has
    // already been answered and is ignored.
    const auto it = std::find_if(m_pending.begin(), m_pending.end(),
                                 [&object](const PendingList &p) { return p.request.get() == &object; });
    if (it == m_pending.end())
        return;
    // Completion and request are moved out and the entry erased before the completion runs, since
    // it may start another list request and change m_pending, which would invalidate the iterator.
    ListCompletion completion = std::move(it->completion);
    // The request object is on the stack of its own reply: release it after the call.
    std::unique_ptr<TrackAssistObject> finished = std::move(it->request);
    m_pending.erase(it);
    // The empty block exists only to own the request until the main thread gets to it. The
    // shared_ptr makes the lambda copyable, which a captured unique_ptr would not.
    platform::Dispatch::asyncOnMain([done = std::shared_ptr<TrackAssistObject>(std::move(finished))] {});

    QList<NSCommentModelPtr> rows;
    if (comments) {
        rows.reserve(comments->size());
        for (const NSCommentModelPtr &comment : *comments) {
            if (comment)
                rows.append(comment);
        }
    }
    // Success depends on the error code alone: a reply without an error but also without comments
    // completes as a successful empty page.
    const qint64 code = response.error() ? response.error()->code() : 0;
    const QString message = response.error() ? response.error()->message() : QString();
    if (completion)
        completion(message, rows, code == 0);
}

QByteArray TrackCommentHelper::commentPayload(qint64 trackId, const QString &comment, qint64 repliedCommentId)
{
    // The order of the fields is the message format: track, text, answered comment. The last is
    // written even when it is 0.
    QByteArray payload;
    BinaryPackage::addLongData(payload, trackId);
    BinaryPackage::addStringData(payload, comment);
    BinaryPackage::addLongData(payload, repliedCommentId);
    return payload;
}

void TrackCommentHelper::commentTrackBySocketWithTrackId(qint64 trackId, const QString &comment, qint64 repliedCommentId,
                                                         CommentCompletion completionBlock)
{
    // The text's length field is 16 bits: a longer text cannot be sent whole.
    if (comment.toUtf8().size() > 0xFFFF) {
        // The limit counts UTF-8 bytes, not characters: 21845 Chinese characters of three bytes
        // each make 65535 and still pass.
        if (completionBlock)
            completionBlock(-1, QStringLiteral("评论内容过长"), 0);
        return;
    }
    const qint64 uid = MessagingAccount::myUid();
    const QString key = commentKey(uid, trackId, comment, repliedCommentId);
    if (!unansweredComments().firstSent(key)) {
        postComment(trackId, comment, repliedCommentId, key, std::move(completionBlock));
        return;
    }
    // An earlier send went unanswered: the server's page decides before it goes again.
    std::weak_ptr<int> alive = m_alive;
    // The check goes through the same pending list as a page asked for by a screen. Page 1 is read
    // with the current page size, which sets how many comments are searched.
    startRequestCommentListWithTrackID(
        trackId, 1,
        [this, alive, uid, trackId, comment, repliedCommentId, key, completionBlock](
            const QString &, const QList<NSCommentModelPtr> &comments, bool success) {
            if (alive.expired())
                return;
            if (!success) {
                if (completionBlock)
                    completionBlock(kNotSentCode, KRLocalizedString(QStringLiteral("评论失败")), 0);
                return;
            }
            for (const NSCommentModelPtr &listed : comments) {
                // The earlier send did arrive. Dropping the note lets a later identical comment be
                // posted directly, and the caller gets the listed comment's id as if this send had
                // succeeded.
                if (listed && listed->commentUserId() == uid && listed->commentContent() == comment) {
                    unansweredComments().answered(key);
                    if (completionBlock)
                        completionBlock(0, QString(), listed->trackCommentId());
                    return;
                }
            }
            postComment(trackId, comment, repliedCommentId, key, completionBlock);
        });
}

void TrackCommentHelper::postComment(qint64 trackId, const QString &comment, qint64 repliedCommentId, const QString &key,
                                     CommentCompletion completionBlock)
{
    // Noted before it goes, so that a lost answer is looked for before a second send.
    if (!unansweredComments().sent(key)) {
        // Without a stored note a lost answer could not be recognised later, so nothing is sent.
        // The failure is reported asynchronously, after the caller's own call has returned.
        if (completionBlock)
            platform::Dispatch::asyncOnMain([completionBlock] {
                completionBlock(kNotSentCode, KRLocalizedString(QStringLiteral("评论失败")), 0);
            });
        return;
    }
    std::weak_ptr<int> alive = m_alive;
    KorvaneIMSocketHandle::defaultHandler().sendData(
        commentPayload(trackId, comment, repliedCommentId), kCommentCommand,
        [alive, completionBlock, key](qint32 code, const QString &text, const QByteArray &data) {
            // The note is settled before the check on the helper, so the outcome is recorded even
            // when the screen that sent the comment is gone.
            if (!mayHaveArrived(code))
                unansweredComments().answered(key);
            platform::Dispatch::runOnMain([alive, completionBlock, code, text, data] {
                if (alive.expired() || !completionBlock)
                    return;
                // Extraction consumes the bytes it reads, and the captured array is const here,
                // hence the copy. The id is read only from a successful answer; otherwise it is 0.
                QByteArray reply = data;
                const qint64 commentId = code == 0 ? BinaryPackage::extractLonglong(reply) : 0;
                completionBlock(code, text, commentId);
            });
        });
}

/*
 * Sends comments, replies and praise for an outing over the message socket and fetches comment
 * pages through the business handle. Both paths capture a weak reference to a token that the
 * helper alone owns, and check it before calling back, so an answer that comes after the helper's
 * end is dropped.
 */
#include "Outings/Services/Business/ActivityCommentHelper.h"

#include "Messaging/Services/Socket/KorvaneIMPackageData.h"
#include "Messaging/Services/Socket/KorvaneIMSocketHandle.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Dispatch.h"
#include "Outings/Services/Business/KRActivityBusinessHandle.h"

ActivityCommentHelper::ActivityCommentHelper() = default;
ActivityCommentHelper::~ActivityCommentHelper() = default;

// The order is fixed: the outing id comes first, and the comment's bytes follow directly behind
// it.
QByteArray ActivityCommentHelper::commentPayload(qint64 activityId, qint64 commentId, qint8 commentType,
                                                 const QString &text)
{
    CCommentInfo comment;
    comment.commentType = commentType;
    comment.commentContent = text;
    comment.commentId = commentId;
    comment.commentTime = platform::Clock::now();
    KorvaneIMPackageData data;
    data.addLongData(activityId);
    QByteArray payload = data.data();
    payload.append(comment.makeData());
    return payload;
}

void ActivityCommentHelper::sendSocketMessageToCommentActivityWithActivityID(qint64 activityId, qint64 commentId,
                                                                             qint8 commentType, const QString &text,
                                                                             CommentCompletion completionBlock)
{
    std::weak_ptr<int> alive = m_alive;
    // The limit counts UTF-8 bytes, not characters: 21,845 Chinese characters of three bytes each
    // make 65,535 and pass, one more is refused. The refusal is posted to the main queue, so the
    // caller is not called back from inside its own call.
    if (text.toUtf8().size() > 0xFFFF) {
        platform::Dispatch::asyncOnMain([alive, completionBlock] {
            if (!alive.expired() && completionBlock)
                completionBlock(kTextTooLongCode, QStringLiteral("评论内容过长"));
        });
        return;
    }
    KorvaneIMSocketHandle::defaultHandler().sendData(
        commentPayload(activityId, commentId, commentType, text), kCommentCommand,
        [alive, completionBlock](qint32 code, const QString &message, const QByteArray &) {
            // The token is tested on the main thread, right before the callback, as the helper may
            // go away while the answer is on its way there.
            platform::Dispatch::runOnMain([alive, completionBlock, code, message] {
                if (!alive.expired() && completionBlock)
                    completionBlock(code, message);
            });
        });
}

void ActivityCommentHelper::startRequestCommentListWithActivityID(qint64 activityId, qint8 activitySource,
                                                                  qint64 pageIndex, ListCompletion completionBlock)
{
    // The page size of this call: a later change affects only the pages asked after it.
    const PageInfo page{qint16(pageIndex), qint16(m_pageSize)};
    std::weak_ptr<int> alive = m_alive;
    KRActivityBusinessHandle::getActivityCommentWithActivityID(
        activityId, activitySource, page,
        // A page another read replaced fails with no text: the list says nothing and asks for
        // that page again next time.
        [alive, completionBlock, page](const QString &message, const std::optional<QList<KRActivityCommentInfoPtr>> &comments,
                                       bool success, bool) {
            if (alive.expired() || !completionBlock)
                return;
            QList<KRActivityCommentInfoPtr> rows;
            // Null records are left out, so a screen can use each row without a check.
            if (success && comments) {
                for (const KRActivityCommentInfoPtr &comment : *comments) {
                    if (comment)
                        rows.append(comment);
                }
            }
            completionBlock(message, rows, success, page);
        });
}

/*
 * Sends a comment or praise over the message socket and, once the server accepts it, hands back a
 * finished local comment. That comment is copied from the caller's record before sending and
 * completed from the reply, the logged-in user and the post's text.
 */
#include "Feed/Services/Network/DynamicSocketHelper.h"

#include "Account/Services/AccountManager.h"
#include "Feed/Services/Model/FeedCommentInfo.h"
#include "Messaging/Services/Socket/KorvaneIMPackageData.h"
#include "Messaging/Services/Users/KorvaIMPositionUserInfo.h"
#include "Messaging/Services/Users/KorvaIMUserInfo.h"
#include "Messaging/Services/Socket/KorvaneIMSocketHandle.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"

// The post id has to precede the record. An empty result means that the comment could not be
// encoded.
QByteArray DynamicSocketHelper::commentPayload(qint64 postId, const CCommentInfo &comment)
{
    const QByteArray record = comment.makeData();
    if (record.isEmpty())
        return {};
    KorvaneIMPackageData data;
    data.addLongData(postId, KorvaneIMPackageData::kLittleEndian);
    data.addRawData(record);
    return data.data();
}

void DynamicSocketHelper::dynamic_createNewComment(const CCommentInfoPtr &comment, qint64 postId, const QString &postText,
                                                   qint8 businessType, CommentBlock completion)
{
    const auto finish = [completion](qint32 code, const QString &text, qint32 value, const FeedCommentInfoPtr &made) {
        if (completion)
            completion(code, text, value, made);
    };
    // Has to happen before the payload and the copy are made, so that both carry the type.
    if (comment)
        comment->businessType = businessType;
    const QByteArray payload = comment ? commentPayload(postId, *comment) : QByteArray();
    // Covers a missing comment as well as one that encodes to nothing; the failure is reported
    // before this call returns.
    if (payload.isEmpty()) {
        finish(kEmptyCommentCode, KRLocalizedString(QStringLiteral("评论失败")), 0, nullptr);
        return;
    }
    // The comment as sent; the caller may change its own record meanwhile.
    const FeedCommentInfoPtr sent = FeedCommentInfo::initWithCCommentInfo(*comment);
    KorvaneIMSocketHandle::defaultHandler().sendData(
        payload, kCommentCommand, [finish, sent, postText](qint32 code, const QString &text, const QByteArray &data) {
            platform::Dispatch::runOnMain([finish, sent, postText, code, text, data] {
                if (code != 0) {
                    finish(code, text, 0, nullptr);
                    return;
                }
                KorvaneIMPackageData reply(data);
                // The reads consume the reply in order: the 32-bit value comes first, then the
                // comment id.
                const qint32 value = reply.extractInt();
                sent->commentId = reply.extractLonglong();
                // Without a logged-in user the comment keeps the user it was copied with.
                if (const auto me = AccountManager::loggedInUserInfo())
                    sent->commentUser = KorvaIMUserInfo::fromPositionUserInfo(*me);
                sent->title = postText;
                finish(0, text, value, sent);
            });
        });
}

#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

class CCommentInfo;
class FeedCommentInfo;
using CCommentInfoPtr = std::shared_ptr<CCommentInfo>;
using FeedCommentInfoPtr = std::shared_ptr<FeedCommentInfo>;

// Comments and praises on feed and community posts over the message socket (command 2884).
class DynamicSocketHelper
{
public:
    static constexpr quint16 kCommentCommand = 2884; // module D, operation 11
    static constexpr qint32 kEmptyCommentCode = -1;

    // (code, text, the reply's 32-bit value, the new comment or null); main thread, once.
    using CommentBlock = std::function<void(qint32 code, const QString &text, qint32 value,
                                            const FeedCommentInfoPtr &comment)>;

    // businessType: 0 feed post, 1 community post; it is written into comment.
    static void dynamic_createNewComment(const CCommentInfoPtr &comment, qint64 postId, const QString &postText,
                                         qint8 businessType, CommentBlock completion);
    // The request payload: the post id, then the comment's binary form; empty without one.
    static QByteArray commentPayload(qint64 postId, const CCommentInfo &comment);
};

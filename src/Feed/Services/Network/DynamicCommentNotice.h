#pragma once

#include "Messaging/Services/Messages/KorvaIMMessage.h"
#include "Messaging/Services/Users/KorvaIMBaseUserInfo.h"

#include <QDateTime>
#include <QString>

class FeedCommentInfo;

// What a feed-comment notice (message type 69) shows of a feed or community comment.
struct DynamicCommentNoticeFields
{
    qint64 postId = 0;
    qint8 businessType = 0; // 0 feed post, 1 community post
    qint8 commentType = 0;  // 0 comment, 1 praise, 2 the post was closed
    qint64 commentId = 0;
    // The outing a community post is linked to, and its source (-1 none).
    qint64 dataId = 0;
    qint8 subType = -1;
    QString commentContent;
    KorvaIMBaseUserInfoPtr commentUser;
    QString title;
    QDateTime commentTime;
};

// The notice for the message dispatcher; null for a post id of 0.
KorvaIMMessagePtr makeDynamicCommentNotice(const DynamicCommentNoticeFields &fields);
// The fields of a comment or praise as the wire record carries it, without the post id.
DynamicCommentNoticeFields dynamicCommentNoticeFieldsOf(const FeedCommentInfo &comment);

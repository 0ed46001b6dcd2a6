/*
 * Turns a feed comment into a chat message in two steps: dynamicCommentNoticeFieldsOf copies the
 * comment's values, and makeDynamicCommentNotice wraps them in a message body. Between the two the
 * caller has to fill in postId, which the first step leaves alone.
 */
#include "Feed/Services/Network/DynamicCommentNotice.h"

#include "Feed/Services/Model/FeedCommentInfo.h"
#include "Messaging/Services/Messages/MessageSubBodies.h"

KorvaIMMessagePtr makeDynamicCommentNotice(const DynamicCommentNoticeFields &fields)
{
    // The message is made under the post's id, so without one there is no notice and callers must
    // expect null.
    if (fields.postId == 0)
        return nullptr;
    auto body = std::make_shared<DynamicCommentInfo>();
    body->businessType = fields.businessType;
    body->commentType = fields.commentType;
    body->commentId = fields.commentId;
    body->dataId = fields.dataId;
    body->subType = fields.subType;
    body->commentContent = fields.commentContent;
    body->commentUser = fields.commentUser;
    body->title = fields.title;
    body->commentTime = fields.commentTime;
    return KorvaIMMessage::initDynamicCommentMessageWithId(fields.postId, body);
}

DynamicCommentNoticeFields dynamicCommentNoticeFieldsOf(const FeedCommentInfo &comment)
{
    DynamicCommentNoticeFields fields;
    fields.businessType = comment.businessType;
    fields.commentType = comment.commentType;
    fields.commentId = comment.commentId;
    fields.dataId = comment.dataId;
    fields.subType = comment.subType;
    fields.commentContent = comment.commentContent;
    fields.commentUser = comment.commentUser;
    fields.title = comment.title;
    fields.commentTime = comment.commentTime;
    return fields;
}

#include "Feed/Services/Network/DynamicCommentNotice.h"

#include "Messaging/Services/Messages/MessageSubBodies.h"

KorvaIMMessagePtr makeDynamicCommentNotice(const DynamicCommentNoticeFields &fields)
{
    if (fields.postId == 0)
        return nullptr;
    auto body = std::make_shared<DynamicCommentInfo>();
    body->businessType = fields.businessType;
    body->commentType = fields.commentType;
    body->commentContent = fields.commentContent;
    body->commentUser = fields.commentUser;
    body->title = fields.title;
    body->commentTime = fields.commentTime;
    return KorvaIMMessage::initDynamicCommentMessageWithId(fields.postId, body);
}

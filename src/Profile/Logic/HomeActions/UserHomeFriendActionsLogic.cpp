/*
 * Decides the friend actions of a user's home from plain values and returns the result for the
 * page to carry out. Nothing is stored, sent or shown here, and the same arguments give the same
 * answer.
 */
#include "Profile/Logic/HomeActions/UserHomeFriendActionsLogic.h"

#include "Messaging/Services/Users/FriendBusinessHandler.h"

// A friend gets four rows and anybody else two, so a row's position varies; tell the rows apart by
// menuId. Titles stay string-table keys.
QList<UserHomeFriendActionsLogic::MenuRow> UserHomeFriendActionsLogic::menuRows(bool isFriend, bool masked)
{
    QList<MenuRow> rows;
    if (isFriend) {
        rows.append({RemarkName, QStringLiteral("设置备注名"), QStringLiteral("set-backup")});
        rows.append({DeleteFriend, QStringLiteral("删除好友"), QStringLiteral("delete-user")});
    }
    rows.append({MaskMessages, masked ? QStringLiteral("取消屏蔽") : QStringLiteral("屏蔽消息"), QStringLiteral("add_blacklist")});
    rows.append({ReportUser, QStringLiteral("举报"), QStringLiteral("report")});
    return rows;
}

bool UserHomeFriendActionsLogic::wantsMoreButton(qint64 myUid, qint64 recordUid, bool partnerPage)
{
    return !partnerPage && myUid != recordUid;
}

bool UserHomeFriendActionsLogic::wantsBottomBar(bool loggedIn, bool isMine, qint64 recordUid, bool hidden, bool partnerPage)
{
    return loggedIn && !isMine && recordUid != 0 && !hidden && !partnerPage;
}

UserHomeFriendActionsLogic::ApplyReaction UserHomeFriendActionsLogic::applyReaction(qint32 code, const QString &replyText)
{
    ApplyReaction reaction;
    // The server's text is the starting point; the branches that replace it with a key must also
    // set messageIsKey.
    reaction.message = replyText;
    switch (code) {
    case FriendBusinessHandler::kApplyFriendsCode:
        reaction.deliverAcceptedNotice = true;
        reaction.message = QStringLiteral("添加好友成功");
        reaction.messageIsKey = true;
        [[fallthrough]];
    // Reached directly, this keeps the server's text and delivers no notice. barStatus stays
    // negative, and the page is asked to reload the user info instead.
    case FriendBusinessHandler::kApplyAlreadyFriendsCode:
        reaction.saveAsFriend = true;
        reaction.postNewFriend = true;
        reaction.reloadUserInfo = true;
        break;
    case FriendBusinessHandler::kApplyWaitingCode:
        reaction.barStatus = RequestSent;
        reaction.message = QStringLiteral("已发送好友请求，请耐心等待");
        reaction.messageIsKey = true;
        break;
    case FriendBusinessHandler::kApplyMutualCode:
        // Friends now as well: the store and the other screens learn it as for 705, so the
        // bar does not fall back to "加好友" the next time it is looked at.
        reaction.saveAsFriend = true;
        reaction.postNewFriend = true;
        reaction.barStatus = Friend;
        break;
    // An unknown code only shows the server's text and leaves friendship and bar as they are.
    default: break;
    }
    return reaction;
}

// Both bounds are exclusive: 31 slides the bar out, -31 brings it in, and 30 or -30 does nothing.
UserHomeFriendActionsLogic::Slide UserHomeFriendActionsLogic::slideFor(float dy)
{
    if (dy > float(kSlideDistance))
        return Slide::Out;
    if (dy < -float(kSlideDistance))
        return Slide::In;
    return Slide::None;
}

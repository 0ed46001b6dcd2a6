#pragma once

#include "Messaging/Services/Users/KorvaIMBaseUserInfo.h"

#include <QString>

class MessageHandler;
namespace platform {
class NotificationCenter;
}

// What a user row shows and what a friend application's answer changes, without widgets.
class QXUserTableViewCellLogic
{
public:
    // A base record is swapped for the contacts store's record of its uid when there is one,
    // which carries the remark, signature and verification flag.
    static KorvaIMBaseUserInfoPtr shownUser(const KorvaIMBaseUserInfoPtr &user);
    // The remark of a full record, else the nick name, else the user name.
    static QString nameOf(const KorvaIMBaseUserInfoPtr &user);
    // Only a full record has one.
    static QString signatureOf(const KorvaIMBaseUserInfoPtr &user);
    // Hidden while logged out, for oneself and for friends (by the record or the store).
    static bool showsAddButton(const KorvaIMBaseUserInfoPtr &user);
    // A user who may refuse strangers: a base record tells nothing, so it is asked too.
    static bool needsApplyText(const KorvaIMBaseUserInfoPtr &user);
    // "我是" and the logged-in user's display name.
    static QString applyPreText();
    // An accepted application: the user stored as a friend, the accepted-friendship notice
    // given to messages, and "didAddNewFriendNoteName" posted for the friend lists.
    static void applyAccepted(const KorvaIMBaseUserInfoPtr &user, MessageHandler &messages,
                              platform::NotificationCenter &center);
};

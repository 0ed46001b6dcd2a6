/*
 * Decides what a user row shows and carries out an accepted friend application. Users come as full
 * records or as base records with less in them; qxUserFullRecord() tells them apart, and its
 * callers give null, meaning a base record or no user, an answer of its own. The methods up to
 * applyPreText() only read, while applyAccepted() changes the contacts store and informs the rest
 * of the program.
 */
#include "Profile/Logic/AddFriends/QXUserTableViewCellLogic.h"

#include "Account/Services/AccountManager.h"
#include "Messaging/Services/Messages/KorvaIMMessage.h"
#include "Messaging/Services/Messages/MessageHandler.h"
#include "Messaging/Services/Messages/MessageSubBodies.h"
#include "Messaging/Services/Store/ContactMananger.h"
#include "Messaging/Services/Users/FriendBusinessHandler.h"
#include "Messaging/Services/Users/KorvaIMPositionUserInfo.h"
#include "Messaging/Services/Users/KorvaIMUserInfo.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"

namespace {

// The cast rests on kind() alone. The result is a borrowed pointer, valid only while the user
// passed in is kept alive.
const KorvaIMUserInfo *qxUserFullRecord(const KorvaIMBaseUserInfoPtr &user)
{
    return user && user->kind() == KorvaIMBaseUserInfo::Kind::User ? static_cast<const KorvaIMUserInfo *>(user.get())
                                                                   : nullptr;
}

} // namespace

KorvaIMBaseUserInfoPtr QXUserTableViewCellLogic::shownUser(const KorvaIMBaseUserInfoPtr &user)
{
    if (!user || qxUserFullRecord(user))
        return user;
    if (const auto contacts = ContactMananger::manager()) {
        if (KorvaIMBaseUserInfoPtr stored = contacts->userInfoByUserId(user->uid))
            return stored;
    }
    return user;
}

QString QXUserTableViewCellLogic::nameOf(const KorvaIMBaseUserInfoPtr &user)
{
    if (!user)
        return {};
    if (const KorvaIMUserInfo *full = qxUserFullRecord(user); full && !full->remark.isEmpty())
        return full->remark;
    return !user->nickName.isEmpty() ? user->nickName : user->userName;
}

QString QXUserTableViewCellLogic::signatureOf(const KorvaIMBaseUserInfoPtr &user)
{
    const KorvaIMUserInfo *full = qxUserFullRecord(user);
    return full ? full->signature() : QString();
}

bool QXUserTableViewCellLogic::showsAddButton(const KorvaIMBaseUserInfoPtr &user)
{
    if (!user || !AccountManager::hasLoggedIn() || user->isMyFriend)
        return false;
    const KorvaIMPositionUserInfoPtr me = AccountManager::currentLoginUserInfo();
    if (me && me->uid == user->uid)
        return false;
    const auto contacts = ContactMananger::manager();
    // The record's own flag may say false for someone the store knows as a friend, so either
    // source is enough to hide the button. Without a store the record decides.
    return !(contacts && contacts->isUserOfIdMyFriend(user->uid));
}

bool QXUserTableViewCellLogic::needsApplyText(const KorvaIMBaseUserInfoPtr &user)
{
    const KorvaIMUserInfo *full = qxUserFullRecord(user);
    // No user at all also gives true here, as qxUserFullRecord() returns null for it.
    return !full || full->needVerify();
}

QString QXUserTableViewCellLogic::applyPreText()
{
    const KorvaIMPositionUserInfoPtr me = AccountManager::currentLoginUserInfo();
    return KRLocalizedString(QStringLiteral("我是%@")).replace(QLatin1String("%@"), me ? me->displayName() : QString());
}

void QXUserTableViewCellLogic::applyAccepted(const KorvaIMBaseUserInfoPtr &user, MessageHandler &messages,
                                             platform::NotificationCenter &center)
{
    if (!user)
        return;
    // The store is called before the message and the note go out, so whoever reacts to them by
    // looking up contacts comes after the save.
    if (const auto contacts = ContactMananger::manager())
        contacts->saveUserInfo(user, true);
    auto answer = std::make_shared<MessageSubFriendApplyResponse>();
    answer->applyFriend = user;
    answer->handleState = 1;
    // If no message can be made from the answer, only that step is skipped; the note is still
    // posted.
    if (const KorvaIMMessagePtr message = KorvaIMMessage::initWithFriendApplyResponseMessage(answer))
        messages.receiveMessage(message);
    center.post(DidAddNewFriendNote{user});
}

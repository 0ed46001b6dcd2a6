/*
 * Filters and searches lists of friends and carries out the removal of one. The two list methods
 * copy the matching pointers into a new list and leave their input alone. Removal asks the server
 * first; local storage, the chat and observers are touched only after it confirms.
 */
#include "Profile/Logic/Friends/FriendListLogic.h"

#include "Core/Network/HttpClientEngine.h"
#include "Core/Network/MutableDictionaryHttp.h"
#include "Messaging/Services/Messages/KorvaIMMessage.h"
#include "Messaging/Services/Store/ContactMananger.h"
#include "Messaging/Services/Store/LocalMessageManager.h"
#include "Messaging/Services/Users/FriendBusinessHandler.h"
#include "Messaging/Services/Users/KorvaIMUserInfo.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NotificationCenter.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcFriendList, "pendari.profile.friendlist")

QList<KorvaIMBaseUserInfoPtr> FriendListLogic::visibleFriends(const QList<KorvaIMBaseUserInfoPtr> &source,
                                                              const QList<qint64> &notShown)
{
    // Built once, so each friend costs one hash lookup instead of a walk through the hidden ids.
    const QSet<qint64> hidden(notShown.begin(), notShown.end());
    QList<KorvaIMBaseUserInfoPtr> friends;
    friends.reserve(source.size());
    for (const KorvaIMBaseUserInfoPtr &user : source) {
        if (user && !hidden.contains(user->uid))
            friends.append(user);
    }
    return friends;
}

// Expects text that is already lower case, since only the fields are lowered here; text with
// capitals would never match.
bool FriendListLogic::fieldsContain(const KorvaIMBaseUserInfo &user, const QString &lowerText)
{
    // Any of the three: every friend has a user name, and the remark is often the name the
    // user knows the friend by. Only full users carry a remark.
    const auto *full = dynamic_cast<const KorvaIMUserInfo *>(&user);
    // A local copy, so that its address can stand in the list beside the other two fields. For a
    // user without a remark it is empty and the loop skips it.
    const QString remark = full ? full->remark : QString();
    for (const QString *field : {&user.nickName, &user.userName, &remark}) {
        if (!field->isEmpty() && field->toLower().contains(lowerText))
            return true;
    }
    return false;
}

QList<KorvaIMBaseUserInfoPtr> FriendListLogic::searchFriends(const QList<KorvaIMBaseUserInfoPtr> &friends,
                                                             const QString &text, const QSet<qint64> &pinyinMatches)
{
    const QString lower = text.toLower();
    // An empty text is contained in every string, so without this return each friend with a name
    // would be found.
    if (lower.isEmpty())
        return {};
    QList<KorvaIMBaseUserInfoPtr> found;
    for (const KorvaIMBaseUserInfoPtr &user : friends) {
        // One condition for both kinds of match, so a friend found by reading and by field is
        // still listed once.
        if (user && (pinyinMatches.contains(user->uid) || fieldsContain(*user, lower)))
            found.append(user);
    }
    return found;
}

// The center is captured by reference and has to outlive the request; user and done are captured
// by copy and may go out of scope at the caller.
void FriendListLogic::deleteFriend(HttpClientEngine &engine, platform::NotificationCenter &center,
                                   const KorvaIMBaseUserInfoPtr &user, std::function<void(bool deleted)> done)
{
    // Nothing is sent for a missing record or id 0. In this case done runs before the method
    // returns.
    if (!user || user->uid == 0) {
        if (done)
            done(false);
        return;
    }
    QVariantMap parameters;
    MutableDictionaryHttp::addAuthParameters(parameters);
    parameters.insert(QStringLiteral("friendId"), user->uid);
    engine.sessionRequest(
        "GET", QStringLiteral("friend/deleteFriend"), parameters, true,
        [&center, user, done](const QVariant &, const QVariant &response, bool success) {
            // A missing "errCode" would read as 0 and pass for success, hence the separate check
            // that the key exists. A reply of {"errCode": 0} counts as deleted, an empty map
            // doesn't.
            const bool deleted = success && response.typeId() == QMetaType::QVariantMap
                                 && response.toMap().value(QStringLiteral("errCode")).toInt() == 0
                                 && response.toMap().contains(QStringLiteral("errCode"));
            platform::Dispatch::runOnMain([&center, user, done, deleted] {
                if (deleted) {
                    ContactMananger::manager()->saveUserInfo(user, false);
                    // The friend is gone on the server either way; a refused deletion keeps the chat.
                    if (!LocalMessageManager::manager()->deleteAllMessagesWithChatter(user->uid, KorvaIMMessage::UserReceiver))
                        qCWarning(lcFriendList) << "the chat of a removed friend could not be deleted";
                    // Posted after the stores were updated, so observers that read them again find
                    // the friend already removed.
                    center.post(DidRemoveFriendNote{user});
                }
                if (done)
                    done(deleted);
            });
        });
}

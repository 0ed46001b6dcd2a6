#pragma once

#include "Messaging/Services/Users/KorvaIMBaseUserInfo.h"
#include "Profile/Services/Me/ProfileNotes.h"

#include <QList>
#include <QSet>
#include <QString>

#include <functional>

class HttpClientEngine;
namespace platform {
class NotificationCenter;
}

// What the friends list shows, without widgets: the friends of a source less the hidden ids,
// and the friends a search text finds.
class FriendListLogic
{
public:
    // The source in its order, without empty records and the ids of `notShown`.
    static QList<KorvaIMBaseUserInfoPtr> visibleFriends(const QList<KorvaIMBaseUserInfoPtr> &source,
                                                        const QList<qint64> &notShown);
    // Friends whose nick name, user name or remark contains the text (case-insensitive),
    // or whose id is in `pinyinMatches` (the display name's reading or initials begin with it);
    // in list order. Nothing for an empty text.
    static QList<KorvaIMBaseUserInfoPtr> searchFriends(const QList<KorvaIMBaseUserInfoPtr> &friends, const QString &text,
                                                       const QSet<qint64> &pinyinMatches = {});
    static bool fieldsContain(const KorvaIMBaseUserInfo &user, const QString &lowerText);

    // Asks the server through engine to end the friendship ("friend/deleteFriend", the session
    // in a header; a still pending earlier delete is cancelled). On success, on the main thread,
    // the user is stored as no friend, the chat with them is deleted and DidRemoveFriendNote is
    // posted to center, all before `done`, which is called with whether it worked.
    static void deleteFriend(HttpClientEngine &engine, platform::NotificationCenter &center,
                             const KorvaIMBaseUserInfoPtr &user, std::function<void(bool deleted)> done);
};

#pragma once

#include "Messaging/Services/Users/KorvaIMBaseUserInfo.h"

#include <QString>

namespace platform {
class ViewController;
}

class UserHomeViewController;

// Opening a user's home page from any screen, and the common log-in prompt. The openers bring
// back a home page of the same user already on the stack of `from` (null: the top-most
// screen) instead of stacking a second one; otherwise they push a new page without the tab bar.
class UserScreens
{
public:
    // The page shown (found or new); null when there was no stack to push it onto.
    static UserHomeViewController *displayFriendViewController(platform::ViewController *from, qint64 userId);
    static UserHomeViewController *showUserProfileViewControllerForUser(platform::ViewController *from,
                                                                        const KorvaIMBaseUserInfoPtr &user);
    static UserHomeViewController *displayQuilboFriendViewController(platform::ViewController *from,
                                                                     const QString &quilboUserId);
    // The yes/no question with its default text; "yes" presents the log-in screen.
    static void sholwLogTipsAlert();
};

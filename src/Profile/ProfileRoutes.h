#pragma once

#include "Base/Navigation/Route.h"

#include <QString>

#include <functional>
#include <memory>

class QXPopupView;
struct LevelUpModel;
class QWidget;
class KorvaIMBaseUserInfo;
using KorvaIMBaseUserInfoPtr = std::shared_ptr<KorvaIMBaseUserInfo>;

namespace platform {
class ViewController;
}

// The routes to the profile screens: user homes, friends, levels, medals and the profile
// editor. `from` is the screen the user is on: a route pushes onto its stack (or presents over
// it); null means the top-most screen.
class ProfileRoutes : public RouteGroup
{
public:
    static ProfileRoutes &shared();
    // Installs these routes into the screens; start-up does it, and screen tests that follow them.
    static void install();

    // A user's home page known only by the id: its header waits for the lookup.
    Route<void(platform::ViewController *from, qint64 uid)> openUserHome{this, "a user's home page"};
    // A user's home page, for a caller that holds the user's record (any kind of user record
    // with its uid): the page shows the record's name and avatar at once, also offline, and the
    // lookup only refreshes them. A home page of the same user already on the stack comes back
    // instead, as it was. Nothing for a null record.
    Route<void(platform::ViewController *from, const KorvaIMBaseUserInfoPtr &user)> openUserHomeWithUser{
        this, "a user's home page, shown with the user's record"};
    // The logged-in user's body data steps (sex 1 male 2 female, height in cm, weight in kg as
    // first shown), pushed.
    Route<void(platform::ViewController *from, int sex, int height, double weight)> openBodyDataSetup{
        this, "the body data setup"};
    // The logged-in user's friends ("我的好友"), pushed on `from`'s stack without the tab bar.
    Route<void(platform::ViewController *from)> openFriendsList{this, "the friends list"};
    // The users a search word finds, as a page made inside `parent`; its rows open user homes
    // on `host`. `search` starts a search for a word (the caller trims it), `cancel` stops one.
    struct UserSearchPage
    {
        QWidget *view = nullptr;
        std::function<void(const QString &keyword)> search;
        std::function<void()> cancel;
    };
    Route<UserSearchPage(platform::ViewController *host, QWidget *parent)> makeUserSearchPage{this,
                                                                                              "the user search"};
    // The home page of a partner-community member known by the partner's id.
    Route<void(platform::ViewController *from, const QString &partnerId)> openPartnerUserHome{
        this, "a partner member's home page"};
    // The level explanation ("等级说明") of the logged-in user, pushed without the tab bar.
    Route<void(platform::ViewController *from)> openLevelExplanation{this, "the level explanation"};
    // A user's medal pavilion, pushed without the tab bar.
    Route<void(platform::ViewController *from, qint64 uid)> openMedalPavilion{this, "a medal pavilion"};
    // The logged-in user's profile editor, pushed without the tab bar.
    Route<void(platform::ViewController *from)> openProfileEditor{this, "the profile editor"};
    // The level-up popup ("升级奖励") over a screen, shown at once: the new level, the user's
    // statistics and the coupon and change awards. Its button hides it; a tapped award hides it
    // and hands the award's page address to awardClick. Answers the popup (hold it by QPointer:
    // it deletes itself once hidden) for the caller to hide when its screen goes.
    Route<QXPopupView *(platform::ViewController *from, const LevelUpModel &model,
                        std::function<void(const QString &awardUrl)> awardClick)>
        showLevelUpPopup{this, "the level-up popup"};
    // What one user shared, paged from the server, pushed: page type 0 the user's cloud tracks,
    // 1 the user's track albums (2 and 3, the outings, are pages of the outings screen).
    Route<void(platform::ViewController *from, qint64 uid, int pageType)> openUserSharedList{
        this, "a user's shared list"};
    Route<void(platform::ViewController *from)> openAddFriends{this, "the add friends screen"};
    Route<void(platform::ViewController *from)> openPhoneFriends{this, "the phone contact friends"};
    // A user's home page without its bottom operation bar (add friend, chat), for a request
    // the verification list answers itself, pushed without the tab bar.
    Route<void(platform::ViewController *from, qint64 uid)> openUserHomeWithoutActions{
        this, "a user's home page without its actions"};
};

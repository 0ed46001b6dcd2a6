/*
 * Opens the profile editor for the logged-in user. Screens of other subsystems reach the editor as
 * callbacks in ProfileEditorLinks, so it can open them without including them. It is filled from
 * the session first, then pushed, then asked to refresh.
 */
#include "Routes/RouteGroups.h"

#include "Base/Navigation/AppRoutes.h"
#include "Core/Account/AccountManager.h"
#include "Core/Account/LoginManager.h"
#include "Messaging/Users/KorvaIMUserInfo.h"
#include "Profile/Editor/UserInfoProfieTableViewController.h"
#include "Routes/RouteSupport.h"
#include "Sport/Screens/SportTargetViewController.h"
#include "ViewControllers/Outing/Certification/ActivityGuideAuthenticationView.h"

#include <QPointer>

void installProfileEditorRoutes(AppRoutes &routes)
{
    routes.openProfileEditor.install([](platform::ViewController *from) {
        if (!LoginManager::checkLoggedInOrAsk())
            return;
        // Passing the login check does not prove that user info is there, and the account is
        // dereferenced below.
        const auto account = AccountManager::loggedInUserInfo();
        if (!account)
            return;
        auto *editor = new UserInfoProfieTableViewController;
        ProfileEditorLinks links;
        links.openSportTarget = [](platform::ViewController *screen, const QString &title) {
            auto *target = new SportTargetViewController;
            target->setTitle(title);
            routes::push(screen, target);
        };
        links.showCertificationPopup = [](platform::ViewController *, std::function<void()> apply) {
            auto *popup = new GuideAuthStatePopupView;
            // The block can run after this callback has returned, so it holds its own copy of
            // apply, which may be empty.
            popup->setAppleBlock([apply](GuideAuthStatePopupView *) {
                if (apply)
                    apply();
            });
            popup->show();
        };
        editor->setLinks(std::move(links));
        // The session keeps only part of the profile; the server's record fills in the rest.
        editor->setUserInfo(KorvaIMUserInfo::fromPositionUserInfo(*account));
        // The guard is taken before the push. If the editor is destroyed while being pushed, it
        // turns null and the refresh is skipped.
        QPointer<UserInfoProfieTableViewController> shown(editor);
        routes::pushWithoutTabBar(from, editor);
        if (shown)
            shown->refreshUserInfo();
    });
}

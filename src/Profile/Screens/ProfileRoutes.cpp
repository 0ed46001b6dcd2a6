#include "Profile/ProfileRoutes.h"

#include "Controls/Popups/QXPopupView.h"
#include "Controls/Screens/RouteSupport.h"
#include "Account/Services/AccountManager.h"
#include "Account/Services/LoginManager.h"
#include "Messaging/Services/Users/KorvaIMUserInfo.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/Shared.h"
#include "Platform/UI/ViewController.h"
#include "Profile/Screens/AddFriends/AddFriendSearchViewController.h"
#include "Profile/Screens/Body/SexySettingViewController.h"
#include "Profile/Screens/Editor/UserInfoProfieTableViewController.h"
#include "Profile/Kit/Friends/FriendListViewController.h"
#include "Profile/Screens/Home/UserHomeViewController.h"
#include "Profile/Screens/Home/UserScreens.h"
#include "Profile/Screens/Level/LevelAboutViewController.h"
#include "Profile/Services/Level/LevelUpModel.h"
#include "Profile/Screens/Level/LevelUpgradeView.h"
#include "Profile/Screens/Medals/ArchivementPavilionViewController.h"
#include "Profile/Screens/PhoneFriends/PhoneFriendViewController.h"
#include "Profile/Screens/Search/UserSearchView.h"
#include "Profile/Kit/UserLists/QXCustomerSamplelistViewController.h"
#include "Account/AccountRoutes.h"
#include "Sport/Kit/Figures/SportTargetViewController.h"
#include "Outings/Kit/Certification/ActivityGuideAuthenticationView.h"

#include <QPointer>
#include <cmath>

// A user's home page without its actions, for the verification requests.
static void installUserHomeWithoutActionsRoutes(ProfileRoutes &routes)
{
    routes.openUserHomeWithoutActions.install([](platform::ViewController *from, qint64 uid) {
        if (UserHomeViewController *home = UserScreens::displayFriendViewController(from, uid))
            home->setHideBottomOperationBar(true);
    });
}

// Adding friends: the add friends screen.
static void installProfileAddFriendRoutes(ProfileRoutes &routes)
{
    routes.openAddFriends.install(
        [](platform::ViewController *from) { routes::pushWithoutTabBar(from, new AddFriendSearchViewController); });
}

// The body data steps (sex, height, weight), from the sport main page; they end back on the
// screen they were opened from.
static void installProfileBodyRoutes(ProfileRoutes &routes)
{
    routes.openBodyDataSetup.install([](platform::ViewController *from, int sex, int height, double weight) {
        auto *screen = new SexySettingViewController;
        screen->setTitle(KRLocalizedString(QStringLiteral("个人资料")));
        screen->setUserInfo(body_data::make(sex, height, int(std::lround(weight))));
        screen->setOriginVC(routes::origin(from));
        routes::pushWithoutTabBar(from, screen);
    });
}

static void installProfileEditorRoutes(ProfileRoutes &routes)
{
    routes.openProfileEditor.install([](platform::ViewController *from) {
        if (!LoginManager::checkLoggedInOrAsk())
            return;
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
            popup->setAppleBlock([apply](GuideAuthStatePopupView *) {
                if (apply)
                    apply();
            });
            popup->show();
        };
        editor->setLinks(std::move(links));
        // The session keeps only part of the profile; the server's record fills in the rest.
        editor->setUserInfo(KorvaIMUserInfo::fromPositionUserInfo(*account));
        QPointer<UserInfoProfieTableViewController> shown(editor);
        routes::pushWithoutTabBar(from, editor);
        if (shown)
            shown->refreshUserInfo();
    });
}

// User home pages, by id and by partner id; a home of the same user already on the stack
// comes back instead of a second one.
static void installProfileHomeRoutes(ProfileRoutes &routes)
{
    routes.openUserHome.install(
        [](platform::ViewController *from, qint64 uid) { UserScreens::displayFriendViewController(from, uid); });
    routes.openUserHomeWithUser.install([](platform::ViewController *from, const KorvaIMBaseUserInfoPtr &user) {
        UserScreens::showUserProfileViewControllerForUser(from, user);
    });
    routes.openPartnerUserHome.install([](platform::ViewController *from, const QString &partnerId) {
        UserScreens::displayQuilboFriendViewController(from, partnerId);
    });
}

// The level explanation and the level-up popup.
static void installProfileLevelRoutes(ProfileRoutes &routes)
{
    routes.openLevelExplanation.install([](platform::ViewController *from) {
        platform::ViewController *screen = routes::origin(from);
        if (!screen)
            return;
        // The screen is about the logged-in user: without one, the login comes instead.
        if (!AccountManager::hasLoggedIn() || !AccountManager::currentLoginUserInfo()) {
            AccountRoutes::shared().openLogin();
            return;
        }
        routes::pushWithoutTabBar(screen, new LevelAboutViewController);
    });

    routes.showLevelUpPopup.install([](platform::ViewController *, const LevelUpModel &model,
                                       std::function<void(const QString &awardUrl)> awardClick) -> QXPopupView * {
        auto *popup = new QXPopupView;
        auto *content = new LevelUpgradeView;
        content->resize(QSizeF(LevelUpgradeView::kWidth, LevelUpgradeView::heightForModel(model)).toSize());
        content->setLevleModel(model);
        const QPointer<QXPopupView> held(popup);
        content->confirmBlock = [held] {
            if (held)
                held->hideWithAnimated(true);
        };
        content->awardClick = [held, awardClick](const AwardPtr &award) {
            if (held)
                held->hideWithAnimated(true);
            if (award && awardClick)
                awardClick(award->urlString);
        };
        popup->setBackgroundType(QXPopupView::Dimmed);
        popup->setContentView(content);
        popup->showWithAnimated(true, QXPopupView::Drop);
        // No window to show it in: nothing is left behind.
        if (!popup->parentWidget()) {
            delete popup;
            return nullptr;
        }
        return popup;
    });
}

// The lists of what another user shared.
static void installProfileListRoutes(ProfileRoutes &routes)
{
    routes.openUserSharedList.install([](platform::ViewController *from, qint64 uid, int pageType) {
        // The outing pages belong to the outings screen, which makes them itself.
        if (pageType != QXCustomerSamplelistLogic::Tracks && pageType != QXCustomerSamplelistLogic::Albums)
            return;
        routes::pushWithoutTabBar(from, new QXCustomerSamplelistViewController(uid, pageType));
    });
}

// A user's medal pavilion, from the me page (one's own) and from user homes.
static void installProfileMedalRoutes(ProfileRoutes &routes)
{
    routes.openMedalPavilion.install([](platform::ViewController *from, qint64 uid) {
        if (uid <= 0)
            return;
        routes::pushWithoutTabBar(from, new ArchivementPavilionViewController(uid));
    });
}

// The phone contacts that are or may become friends, from the add friends screen.
static void installProfilePhoneRoutes(ProfileRoutes &routes)
{
    routes.openPhoneFriends.install(
        [](platform::ViewController *from) { routes::pushWithoutTabBar(from, new PhoneFriendViewController); });
}

// The friends list, from the me page's counters.
static void installProfileRoutes(ProfileRoutes &routes)
{
    routes.openFriendsList.install(
        [](platform::ViewController *from) { routes::pushWithoutTabBar(from, new FriendListViewController); });
}

// The users tab of the global search.
static void installProfileSearchRoutes(ProfileRoutes &routes)
{
    routes.makeUserSearchPage.install([](platform::ViewController *host, QWidget *parent) {
        auto *view = new UserSearchView(parent ? parent->rect() : QRect(), platform::TableView::Style::Grouped, parent);
        view->setBaseViewController(host);
        QPointer<UserSearchView> page(view);
        ProfileRoutes::UserSearchPage made;
        made.view = view;
        made.search = [page](const QString &keyword) {
            if (page)
                page->startToSearchKey(keyword);
        };
        made.cancel = [page] {
            if (page)
                page->cancelSearch();
        };
        return made;
    });
}

ProfileRoutes &ProfileRoutes::shared()
{
    return platform::Shared<ProfileRoutes>::instance();
}

void ProfileRoutes::install()
{
    ProfileRoutes &routes = shared();
    installUserHomeWithoutActionsRoutes(routes);
    installProfileAddFriendRoutes(routes);
    installProfileBodyRoutes(routes);
    installProfileEditorRoutes(routes);
    installProfileHomeRoutes(routes);
    installProfileLevelRoutes(routes);
    installProfileListRoutes(routes);
    installProfileMedalRoutes(routes);
    installProfilePhoneRoutes(routes);
    installProfileRoutes(routes);
    installProfileSearchRoutes(routes);
}

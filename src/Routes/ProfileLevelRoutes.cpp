/*
 * Serves two level requests: one pushes the explanation screen after checking the session, the
 * other builds a level-up popup, connects its content's callbacks to it and returns it once shown.
 */
#include "Routes/RouteGroups.h"

#include "Base/Navigation/AppRoutes.h"
#include "Controls/Popups/QXPopupView.h"
#include "Core/Account/AccountManager.h"
#include "Platform/UI/ViewController.h"
#include "Profile/Level/LevelAboutViewController.h"
#include "Profile/Level/LevelUpModel.h"
#include "Profile/Level/LevelUpgradeView.h"
#include "Routes/RouteSupport.h"

#include <QPointer>

// The level explanation and the level-up popup.
void installProfileLevelRoutes(AppRoutes &routes)
{
    // The AppRoutes is captured by reference and so must outlive this handler. openLogin is looked
    // up when the route is called, so it may be installed later than this group. Before "::" the
    // name routes means the namespace, elsewhere the parameter.
    routes.openLevelExplanation.install([&routes](platform::ViewController *from) {
        platform::ViewController *screen = routes::origin(from);
        if (!screen)
            return;
        // The screen is about the logged-in user: without one, the login comes instead.
        if (!AccountManager::hasLoggedIn() || !AccountManager::currentLoginUserInfo()) {
            routes.openLogin();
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
        // The content's callbacks hold a guarded pointer, so a click that arrives after the popup
        // is destroyed leaves it alone.
        const QPointer<QXPopupView> held(popup);
        content->confirmBlock = [held] {
            if (held)
                held->hideWithAnimated(true);
        };
        // Hiding comes first, then the report to the caller. A null award or an empty callback
        // still closes the popup but reports nothing.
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

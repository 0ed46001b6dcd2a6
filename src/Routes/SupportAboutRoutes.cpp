/*
 * Pushes the about page and, by a second route, builds the recommended-apps page without showing
 * it. The about page receives factories for its developer screens, so none of them is constructed
 * here.
 */
#include "Routes/SupportRouteGroups.h"

#include "Base/Navigation/AppRoutes.h"
#include "Platform/Foundation/Localization.h"
#include "Routes/RouteSupport.h"
#include "Support/About/AboutAppViewController.h"
#include "Support/About/ConsoleViewController.h"
#include "Support/About/GoodAppsViewController.h"
#include "Tracks/Recording/RecordingDraftViewController.h"

void installSupportAboutRoutes(AppRoutes &routes)
{
    routes.openAboutPage.install([](platform::ViewController *from) {
        auto *about = new AboutAppViewController;
        about->setStyle(platform::TableView::Style::Grouped);
        about->setTitle(KRLocalizedString(QStringLiteral("关于岚宝与帮助")));
        // Outside a template the branch not taken is still compiled, so setDeveloperScreens must
        // accept this list in either configuration. The third entry stays in place as an empty one
        // when PENDARI_DEVELOPER_SCREENS is not defined.
        if constexpr (AboutAppViewController::hasDeveloperMenu())
            about->setDeveloperScreens({[] { return new RecordingDraftViewController; },
                                        [] { return new ConsoleViewController; },
#ifdef PENDARI_DEVELOPER_SCREENS
                                        [] { return AppRoutes::shared().makeEventTestScreen(); }
#else
                                        {}
#endif
                                        });
        routes::pushWithoutTabBar(from, about);
    });
    // The page is returned neither pushed nor presented; showing it is up to the caller.
    routes.makeRecommendedApps.install([]() -> platform::ViewController * {
        auto *apps = new GoodAppsViewController;
        apps->setStyle(platform::TableView::Style::Grouped);
        return apps;
    });
}

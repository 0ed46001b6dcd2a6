#include "Routes/RouteGroups.h"

#include "Base/Navigation/AppRoutes.h"
#include "Platform/Foundation/Localization.h"
#include "Profile/Body/SexySettingViewController.h"
#include "Routes/RouteSupport.h"

#include <cmath>

// The body data steps (sex, height, weight), from the sport main page; they end back on the
// screen they were opened from.
void installProfileBodyRoutes(AppRoutes &routes)
{
    routes.openBodyDataSetup.install([](platform::ViewController *from, int sex, int height, double weight) {
        auto *screen = new SexySettingViewController;
        screen->setTitle(KRLocalizedString(QStringLiteral("个人资料")));
        screen->setUserInfo(body_data::make(sex, height, int(std::lround(weight))));
        screen->setOriginVC(routes::origin(from));
        routes::pushWithoutTabBar(from, screen);
    });
}

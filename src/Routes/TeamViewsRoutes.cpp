#include "Routes/RouteGroups.h"

#include "Base/Navigation/AppRoutes.h"
#include "Messaging/TeamViews/ApplyTextEditViewController.h"
#include "Routes/RouteSupport.h"

// The application text screen of team and friend applications.
void installTeamViewsRoutes(AppRoutes &routes)
{
    routes.openApplyTextEditor.install([](platform::ViewController *from, const AppRoutes::ApplyTextRequest &request) {
        auto *screen = new ApplyTextEditViewController;
        // An empty title leaves the screen its own.
        if (!request.title.isEmpty())
            screen->setTitle(request.title);
        screen->setTipsString(request.tips);
        screen->setPreText(request.preText);
        screen->setConfirmedHandler(request.confirmed);
        routes::pushWithoutTabBar(from, screen);
    });
}

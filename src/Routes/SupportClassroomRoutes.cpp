/*
 * Pushes the outdoor classroom under the caller's title, or under a localized default when that
 * title is empty.
 */
#include "Routes/SupportRouteGroups.h"

#include "Base/Navigation/AppRoutes.h"
#include "Platform/Foundation/Localization.h"
#include "Routes/RouteSupport.h"
#include "Support/Classroom/OutdoorStudyViewController.h"

void installSupportClassroomRoutes(AppRoutes &routes)
{
    routes.openOutdoorClassroom.install([](platform::ViewController *from, const QString &title) {
        // Checked before the screen is allocated, so no controller without an owner is left
        // behind.
        if (!routes::origin(from))
            return;
        auto *classroom = new OutdoorStudyViewController;
        classroom->setTitle(title.isEmpty() ? KRLocalizedString(QStringLiteral("户外课堂")) : title);
        routes::pushWithoutTabBar(from, classroom);
    });
}

/*
 * Supports the typed routes: each registers itself with its owner on construction, and one called
 * without a handler ends in answerNotAvailable, which logs the destination and tells the user.
 * missing() walks the registered routes so that the launch check can name those left uninstalled.
 */
#include "Base/Navigation/AppRoutes.h"

#include "Base/BaseLogging.h"
#include "Base/Lifecycle/DeclaredLinks.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/Shared.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/ViewController.h"
#include "Platform/UI/Window.h"

RouteBase::RouteBase(AppRoutes *owner, const char *destination, bool pending)
    : m_destination(destination), m_pending(pending)
{
    owner->m_routes.push_back(this);
}

void RouteBase::answerNotAvailable() const
{
    AppRoutes::answerNotAvailable(m_destination);
}

AppRoutes &AppRoutes::shared()
{
    return platform::Shared<AppRoutes>::instance();
}

QString AppRoutes::notAvailableMessage()
{
    return KRLocalizedString(QStringLiteral("该页面暂未开放"));
}

void AppRoutes::answerNotAvailable(const char *destination)
{
    qCInfo(lcBase).noquote() << "no screen here for" << destination;
    platform::Window *window = platform::Window::keyWindow();
    platform::ViewController *top = window ? window->rootViewController() : nullptr;
    // Climbs to the last presented controller, so the alert is presented from the screen on top
    // and not from one already covered.
    while (top && top->presentedViewController())
        top = top->presentedViewController();
    if (!top)
        return;
    auto *alert = new platform::AlertController(KRLocalizedString(QStringLiteral("提示")), notAvailableMessage(),
                                                platform::AlertController::Style::Alert);
    alert->addAction({KRLocalizedString(QStringLiteral("确定")), platform::AlertAction::Style::Cancel, {}});
    top->presentViewController(alert, true);
}

QStringList AppRoutes::missing() const
{
    QStringList names;
    for (const RouteBase *route : m_routes) {
        // Pending routes are passed over, as their lack of a handler is expected.
        if (!route->isPending() && !route->isInstalled())
            names << QString::fromUtf8(route->destination());
    }
    return names;
}

// Start-up installs every route whose screen exists; the launch test checks that it did.
namespace {
// exists() comes first so that the check does not create the routes itself; without an instance
// the link counts as unfilled.
const DeclaredLink kRoutesLink("AppRoutes.screens", [] {
    return platform::Shared<AppRoutes>::exists() && AppRoutes::shared().missing().isEmpty();
});
} // namespace

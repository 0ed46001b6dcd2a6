/*
 * Keeps one process-wide link router and passes link text to it, returning the router's own
 * result; a separate helper turns address text into a URL.
 */
#include "Base/Navigation/InAppLinks.h"

#include "Base/BaseLogging.h"
#include "Base/Lifecycle/DeclaredLinks.h"
#include "Platform/Foundation/Shared.h"

namespace {
struct RouterSlot
{
    InAppLinks::Router router;
};
} // namespace

bool InAppLinks::presentViewControllerForUrl(const QString &link)
{
    // Calls a copy, so a router that installs another one while it runs does not replace the
    // function being executed.
    const Router router = platform::Shared<RouterSlot>::instance().router;
    if (!router) {
        qCWarning(lcBase).noquote() << "no link router for a" << link.section(u':', 0, 0).left(40) << "link";
        return false;
    }
    return router(link);
}

void InAppLinks::installRouter(Router router)
{
    platform::Shared<RouterSlot>::instance().router = std::move(router);
}

bool InAppLinks::hasRouter()
{
    // The slot is looked into only once it exists; a default-constructed router in it still counts
    // as none.
    return platform::Shared<RouterSlot>::exists() && bool(platform::Shared<RouterSlot>::instance().router);
}

// Start-up installs the shell's router; the launch test checks that it did.
namespace {
const DeclaredLink kRouterLink("InAppLinks.router", [] { return InAppLinks::hasRouter(); });
} // namespace

QUrl InAppLinks::urlFromAddress(const QString &address)
{
    // Paths are taken out first, since "/tmp/a" has no scheme either and would otherwise get the
    // https prefix.
    if (address.startsWith(u'/'))
        return QUrl::fromLocalFile(address);
    QUrl url(address);
    if (url.scheme().isEmpty())
        url = QUrl(QStringLiteral("https://") + address);
    return url;
}

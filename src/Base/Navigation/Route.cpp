/*
 * Keeps a locked list of the live route groups and answers for routes that have no handler. A
 * route enters its owner's list as it is constructed, and the group enters the registry in its
 * constructor and leaves it in its destructor. The start-up check walks groups and then routes,
 * comparing each pending mark with whether a handler is installed.
 */
#include "Base/Navigation/Route.h"

#include "Base/BaseLogging.h"
#include "Base/Lifecycle/DeclaredLinks.h"
#include "Base/Lifecycle/ServiceAlerts.h"
#include "Platform/Foundation/Localization.h"

#include <algorithm>
#include <mutex>

namespace {

struct Groups
{
    std::mutex mutex;
    std::vector<const RouteGroup *> list;
};

// Not a shared instance: the groups come and go with the tests' resets, and remove
// themselves, in whatever order they are destroyed.
Groups &groups()
{
    // Built at the first call, so a group constructed during static initialization already finds
    // the list and its mutex.
    static Groups all;
    return all;
}

} // namespace

// The destination pointer is kept, not copied, so its text must outlive the route, as a string
// literal does.
RouteBase::RouteBase(RouteGroup *owner, const char *destination, bool pending)
    : m_destination(destination), m_pending(pending)
{
    // The group stores this address, which is why Route forbids copying. The owner must be
    // constructed before its routes, as a base class is before the members of the derived one.
    owner->m_routes.push_back(this);
}

void RouteBase::answerNotAvailable() const
{
    RouteRegistry::answerNotAvailable(m_destination);
}

RouteGroup::RouteGroup()
{
    RouteRegistry::add(this);
}

RouteGroup::~RouteGroup()
{
    RouteRegistry::remove(this);
}

void RouteRegistry::add(const RouteGroup *group)
{
    std::lock_guard lock(groups().mutex);
    groups().list.push_back(group);
}

void RouteRegistry::remove(const RouteGroup *group)
{
    std::lock_guard lock(groups().mutex);
    auto &list = groups().list;
    list.erase(std::remove(list.begin(), list.end(), group), list.end());
}

QString RouteRegistry::notAvailableMessage()
{
    return KRLocalizedString(QStringLiteral("该页面暂未开放"));
}

void RouteRegistry::answerNotAvailable(const char *destination)
{
    qCInfo(lcBase).noquote() << "no screen here for" << destination;
    ServiceAlerts::showMessage(KRLocalizedString(QStringLiteral("提示")), notAvailableMessage());
}

bool RouteRegistry::isEmpty()
{
    std::lock_guard lock(groups().mutex);
    return groups().list.empty();
}

QStringList RouteRegistry::missing()
{
    std::lock_guard lock(groups().mutex);
    QStringList names;
    for (const RouteGroup *group : groups().list) {
        for (const RouteBase *route : group->m_routes) {
            // A pending route without a handler is the expected state and is reported by neither
            // this check nor installedPending().
            if (!route->isPending() && !route->isInstalled())
                names << QString::fromUtf8(route->destination());
        }
    }
    return names;
}

QStringList RouteRegistry::installedPending()
{
    std::lock_guard lock(groups().mutex);
    QStringList names;
    for (const RouteGroup *group : groups().list) {
        for (const RouteBase *route : group->m_routes) {
            if (route->isPending() && route->isInstalled())
                names << QString::fromUtf8(route->destination());
        }
    }
    return names;
}

// Start-up installs every route whose screen exists, and only those; the launch test checks it.
namespace {
const DeclaredLink kRoutesLink("Routes.screens", [] {
    // With no groups both lists would be empty and the check would pass without having looked at a
    // single route, hence the first condition. Each call takes the registry's lock for itself.
    return !RouteRegistry::isEmpty() && RouteRegistry::missing().isEmpty() && RouteRegistry::installedPending().isEmpty();
});
} // namespace

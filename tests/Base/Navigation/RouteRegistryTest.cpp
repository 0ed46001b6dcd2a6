/*
 * A toy group of routes is used to check how routes report themselves to the registry and how they
 * call their handlers. Each route enters the registry through its group when the group is
 * constructed and leaves when the group is destroyed. In between, installing a handler or an empty
 * one moves it in or out of the missing and installed-pending lists.
 */
#include "support/PendariTest.h"

#include "Base/Navigation/Route.h"

#include <memory>

namespace {

class ToyRoutes : public RouteGroup
{
public:
    // Passing this ties the route to its group, and the text is what the registry lists it by. A
    // third argument of true, as on openLater, marks a route as pending.
    Route<void()> openShown{this, "a screen that exists"};
    Route<int(int value)> makeDoubled{this, "a doubler"};
    Route<void()> openLater{this, "a screen not built yet", true};
};

} // namespace

using RouteRegistryTest = PendariTest;

// Start-up's check: what is not pending must be installed, and what is pending must not be.
TEST_F(RouteRegistryTest, MissingAndInstalledPendingFollowTheInstalls)
{
    EXPECT_TRUE(RouteRegistry::isEmpty());
    {
        // The inner block ends the life of both groups, so the checks after it see a registry that
        // has lost them.
        ToyRoutes routes;
        ToyRoutes other;
        EXPECT_FALSE(RouteRegistry::isEmpty());
        const QStringList both{QStringLiteral("a screen that exists"), QStringLiteral("a doubler")};
        // Two groups with two non-pending routes each give four entries. Equal descriptions are
        // not merged, and the order follows the groups' construction.
        EXPECT_EQ(RouteRegistry::missing(), both + both) << "every group's routes count, pending ones not";

        routes.openShown.install([] {});
        routes.makeDoubled.install([](int value) { return 2 * value; });
        EXPECT_EQ(RouteRegistry::missing(), both) << "only the other group's are left";
        other.openShown.install([] {});
        other.makeDoubled.install([](int value) { return value; });
        EXPECT_TRUE(RouteRegistry::missing().isEmpty());
        EXPECT_TRUE(RouteRegistry::installedPending().isEmpty());

        // A pending route was never counted as missing, so installing it changes only the
        // installed-pending list.
        other.openLater.install([] {});
        EXPECT_EQ(RouteRegistry::installedPending(), QStringList{QStringLiteral("a screen not built yet")});
        other.openLater.install({});
        EXPECT_TRUE(RouteRegistry::installedPending().isEmpty()) << "an empty handler uninstalls";
    }
    EXPECT_TRUE(RouteRegistry::isEmpty()) << "a destroyed group leaves the registry";
    EXPECT_TRUE(RouteRegistry::missing().isEmpty());
}

// A route hands its arguments to the handler, and without one answers the default value.
TEST_F(RouteRegistryTest, ARouteCallsItsHandlerOrAnswersNothing)
{
    auto routes = std::make_unique<ToyRoutes>();
    // Calling a route without a handler is allowed: the int result is value-initialised to 0,
    // where the installed doubler turns 21 into 42.
    EXPECT_EQ(routes->makeDoubled(21), 0) << "not installed: the not-available answer and a zero";
    routes->makeDoubled.install([](int value) { return 2 * value; });
    EXPECT_EQ(routes->makeDoubled(21), 42);
    int shown = 0;
    routes->openShown.install([&shown] { ++shown; });
    routes->openShown();
    routes->openShown();
    EXPECT_EQ(shown, 2);
}

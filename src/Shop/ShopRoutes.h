#pragma once

#include "Base/Navigation/Route.h"

#include <QList>

#include <memory>

class QXProductInfo;
class QUrl;

namespace platform {
class ViewController;
}

// The routes to the shop screens. `from` is the screen the user is on: a route pushes onto its
// stack (or presents over it); null means the top-most screen.
class ShopRoutes : public RouteGroup
{
public:
    static ShopRoutes &shared();
    // Installs these routes into the screens; start-up does it, and screen tests that follow them.
    static void install();

    // A pay link of a web-store page ("Trevanos.Alipays…", "trevanos.korvapays…"), from the page
    // that asked; answers whether the link was taken (a refused link shows its message).
    Route<bool(platform::ViewController *from, const QUrl &payLink, const QUrl &pageUrl)> payWebStoreOrder{
        this, "paying a web-store order"};
    // The card of products recommended after joining an outing, shown over the screen.
    Route<void(platform::ViewController *from, const QList<std::shared_ptr<QXProductInfo>> &products)>
        showRecommendedProducts{this, "the recommended products"};
};

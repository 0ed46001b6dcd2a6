#include "Shop/ShopRoutes.h"

#include "Controls/Screens/RouteSupport.h"
#include "Controls/WebPage/QWebViewController.h"
#include "Core/Network/ServerEnvironment.h"
#include "Platform/Foundation/Shared.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ViewController.h"
#include "Shop/Screens/Payment/WebStorePayment.h"
#include "Shop/Screens/Recommend/QXRecommendProductView.h"

#include <QPointer>

namespace {

// The card over the screen's navigation view (its own view without one). A chosen product
// opens its page and the more button the shop's web home, both from that screen and with the
// user's identity.
void showRecommendedProducts(platform::ViewController *from, const QList<QXProductInfoPtr> &products)
{
    platform::ViewController *origin = routes::origin(from);
    if (!origin)
        return;
    platform::NavigationController *navigation = origin->navigationController();
    QWidget *host = navigation ? navigation->view() : origin->view();
    QPointer<platform::ViewController> screen(origin);
    QXRecommendProductView::showProductRecommendViewInView(
        host, products,
        [screen, products](int index) {
            if (screen && index >= 0 && index < products.size() && products.at(index))
                QWebViewController::showWebViewControllerWithUrl(screen, products.at(index)->productUrl);
        },
        [screen] {
            if (screen)
                QWebViewController::showWebViewControllerWithUrl(
                    screen, ServerEnvironment::webBaseUrl() + QStringLiteral("store/mall.htm?newVersionFlag=1"));
        });
}

} // namespace

static void installShopRoutes(ShopRoutes &routes)
{
    routes.payWebStoreOrder.install(&WebStorePayment::payWebStoreOrder);
    routes.showRecommendedProducts.install(&showRecommendedProducts);
}

ShopRoutes &ShopRoutes::shared()
{
    return platform::Shared<ShopRoutes>::instance();
}

void ShopRoutes::install()
{
    ShopRoutes &routes = shared();
    installShopRoutes(routes);
}

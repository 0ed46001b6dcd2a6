/*
 * Points the web-store payment route straight at WebStorePayment's own function, with no adapter
 * between.
 */
#include "Routes/RouteGroups.h"

#include "Base/Navigation/AppRoutes.h"
#include "Shop/Payment/WebStorePayment.h"

void installShopRoutes(AppRoutes &routes)
{
    routes.payWebStoreOrder.install(&WebStorePayment::payWebStoreOrder);
}

/*
 * Installs two handlers: one pushes the screen for signing in others at an event, the other starts
 * a QR scan and returns its raw text to the caller. The text comes back through a block set on the
 * scan helper once the scanner has been requested.
 */
#include "Routes/RouteGroups.h"

#include "Base/Navigation/AppRoutes.h"
#include "Routes/RouteSupport.h"
#include "Toolbox/QR/QRCodeHelper.h"
#include "ViewControllers/Outing/EventProxy/SignInForOthersViewController.h"

void installOutingEventProxyRoutes(AppRoutes &routes)
{
    routes.openSignInForOthers.install([](platform::ViewController *from, const KROutdoorActivityInfoPtr &event) {
        if (!event)
            return;
        auto *screen = new SignInForOthersViewController;
        screen->setActivityInfo(event);
        routes::pushWithoutTabBar(from, screen);
    });
    routes.scanQRCodeText.install([](platform::ViewController *from, std::function<void(const QString &)> scanned) {
        // Not opened: the caller decides what the text is worth.
        QRCodeHelper *helper = QRCodeHelper::showScanQRCodeVCWithFatherViewController(routes::origin(from), false);
        // Without a helper the request ends here, and the caller's callback is never called.
        if (!helper)
            return;
        helper->setActionBlock([scanned = std::move(scanned)](const QRCodeDecodeObj &result) {
            if (scanned)
                scanned(result.originalQrString);
        });
    });
}

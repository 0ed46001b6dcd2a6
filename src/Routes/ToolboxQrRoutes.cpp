/*
 * Opens the QR scanner and shows the QR card of a team or a user. Each card route fills its popup
 * and leaves the share action and the display to showPopup. The caller gets the card's widget, or
 * null when the team, the user or the key window is missing.
 */
#include "Routes/RouteGroups.h"

#include "Base/Navigation/AppRoutes.h"
#include "Platform/UI/Window.h"
#include "Routes/RouteSupport.h"
#include "Toolbox/QR/QRCodeHelper.h"
#include "Toolbox/QR/QRCodePopupView.h"

#include <QImage>

namespace {

// Over the key window, as every caller shows the card.
QWidget *showPopup(QRCodePopupView *popup, std::function<void()> share)
{
    // Wrapped so that a card opened without a share function ignores the action; calling an empty
    // std::function would throw.
    popup->setShareHandler([share = std::move(share)](QRCodePopupView *) {
        if (share)
            share();
    });
    platform::Window *window = platform::Window::keyWindow();
    if (!window) {
        // The popup was created without a parent and is not shown yet, so it must be freed here.
        delete popup;
        return nullptr;
    }
    popup->showInView(window);
    return popup;
}

} // namespace

void installToolboxQrRoutes(AppRoutes &routes)
{
    routes.scanQRCode.install([](platform::ViewController *from) {
        QRCodeHelper::showScanQRCodeVCWithFatherViewController(routes::origin(from), true);
    });
    routes.showTeamQRCode.install([](const KorvaIMTeamInfoPtr &team, const QImage &teamQRCode, std::function<void()> share) -> QWidget * {
        if (!team)
            return nullptr;
        auto *popup = new QRCodePopupView;
        // Type 1 is used for a team's card, type 0 for a user's.
        popup->setType(1);
        // A null image means the caller has no code picture, and the popup is not given one.
        if (!teamQRCode.isNull())
            popup->setQRCodeImage(teamQRCode);
        popup->setTeamInfo(team);
        return showPopup(popup, std::move(share));
    });
    routes.showUserQRCode.install([](const KorvaIMUserInfoPtr &user, std::function<void()> share) -> QWidget * {
        if (!user)
            return nullptr;
        auto *popup = new QRCodePopupView;
        popup->setType(0);
        popup->setUserInfo(user);
        return showPopup(popup, std::move(share));
    });
}

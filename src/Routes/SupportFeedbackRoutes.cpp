/*
 * Opens the feedback form on a navigation stack and builds the image grid for a compose screen.
 * The grid is handed out as a view with functions around it, so its owner can read and set
 * pictures through the handle and hears the new height when they change.
 */
#include "Routes/SupportRouteGroups.h"

#include "Base/Navigation/AppRoutes.h"
#include "Feed/Compose/DynamicComposeImageView.h"
#include "Platform/UI/NavigationController.h"
#include "Support/FeedbackViews/FeedBackViewController.h"

#include <QPointer>

void installSupportFeedbackRoutes(AppRoutes &routes)
{
    routes.openFeedbackForm.install([](platform::ViewController *from) {
        if (!from)
            return;
        // The opener may be the navigation controller itself or a screen inside one; with neither,
        // nothing opens.
        platform::NavigationController *stack = qobject_cast<platform::NavigationController *>(from);
        if (!stack)
            stack = from->navigationController();
        if (!stack)
            return;
        stack->pushViewController(new FeedBackViewController, true);
    });
    routes.makeComposeImageGrid.install([](const AppRoutes::ComposeImageGridRequest &request) {
        auto *grid = new DynamicComposeImageView(request.parent);
        grid->setLimitCount(request.limit);
        grid->setShieldAddVedio(request.photosOnly);
        grid->setNoImgMark(request.noWatermark);
        grid->setShowAddBtn(true);
        grid->setParentVC(request.host);
        // Turns null when the widget is deleted, so the functions below may be kept longer than
        // the grid.
        QPointer<DynamicComposeImageView> weak(grid);
        // Copied, because the request is a reference that need not outlive this call.
        const std::function<void(double)> resized = request.resized;
        auto report = [weak, resized](const QRect &) {
            if (weak && resized)
                resized(weak->gridHeight());
        };
        grid->setDidAddImage(report);
        grid->setDidDeleteImage(report);
        AppRoutes::ComposeImageGrid handle;
        handle.view = grid;
        handle.originalImages = [weak] { return weak ? weak->oringinalImages() : QList<QImage>(); };
        // Pictures given from code resize the grid too, so its owner follows as after a pick.
        handle.setImages = [weak, resized](const QList<QImage> &images) {
            if (!weak)
                return;
            // The height is read last, after the pictures are set and the frame is refreshed.
            weak->setImages(images);
            weak->refreshFrame();
            if (resized)
                resized(weak->gridHeight());
        };
        return handle;
    });
}

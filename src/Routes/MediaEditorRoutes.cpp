/*
 * Installs the routes for the plain image viewer and the photo editor. The viewer always goes
 * through a push, while the editor is pushed or presented depending on where it was opened from.
 */
#include "Routes/MediaRouteGroups.h"

#include "Base/Navigation/AppRoutes.h"
#include "Media/Editor/ImageEditorBaseViewController.h"
#include "Media/Editor/QXImageEditMaskViewController.h"
#include "Platform/UI/NavigationController.h"
#include "Routes/RouteSupport.h"

#include <QImage>

void installMediaEditorRoutes(AppRoutes &routes)
{
    routes.openImageViewer.install([](platform::ViewController *from, const QImage &image, const QString &title) {
        auto *viewer = new ImageEditorBaseViewController;
        viewer->setTitle(title);
        viewer->setOriginalImage(image);
        routes::pushWithoutTabBar(from, viewer);
    });
    routes.openPhotoEditor.install([](platform::ViewController *from, const AppRoutes::PhotoEditorRequest &request) {
        auto *editor = new QXImageEditMaskViewController(request.image, unsigned(request.overlay));
        editor->setTrackData(request.trackData);
        editor->setTrackPoint(request.trackPoint);
        editor->setEditCompletion(request.completion);
        // A missing starting screen counts as having a stack, so the choice of where to push is
        // left to the routes helper. A screen with no navigation controller, and which is not one
        // itself, gets the editor presented instead.
        const bool hasStack = !from || from->navigationController() || qobject_cast<platform::NavigationController *>(from);
        if (hasStack)
            routes::pushWithoutTabBar(from, editor);
        else
            routes::present(from, editor);
    });
}

#include "Routes/MediaRouteGroups.h"

#include "Base/Navigation/AppRoutes.h"
#include "Media/Editor/ImageEditorBaseViewController.h"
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
}

/*
 * Installs the gallery route, which presents a paged view over a list of image ids.
 */
#include "Routes/MediaRouteGroups.h"

#include "Base/Navigation/AppRoutes.h"
#include "Routes/RouteSupport.h"
#include "ViewControllers/PZGalleryView/PZViewController.h"

void installMediaGalleryRoutes(AppRoutes &routes)
{
    routes.openGallery.install([](platform::ViewController *from, const QVariantList &imageIds,
                                  int initialPage) -> platform::ViewController * {
        platform::ViewController *origin = routes::origin(from);
        // Without a screen to present from or any ids, no gallery is created, and the null result
        // tells the caller so.
        if (!origin || imageIds.isEmpty())
            return nullptr;
        auto *gallery = new PZViewController(imageIds);
        gallery->setInitialPageIndex(initialPage);
        origin->presentViewController(gallery, true);
        return gallery;
    });
}

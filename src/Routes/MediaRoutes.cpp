/*
 * Installs the media routes by passing the same table to each group's installer in turn. The
 * groups fill different slots, so none relies on another having run first.
 */
#include "Routes/RouteGroups.h"

#include "Routes/MediaRouteGroups.h"

void installMediaRoutes(AppRoutes &routes)
{
    installMediaVoiceRoutes(routes);
    installMediaCameraRoutes(routes);
    installMediaPickerRoutes(routes);
    installMediaVideoRoutes(routes);
    installMediaTrackPhotosRoutes(routes);
    installMediaPickerSheetsRoutes(routes);
    installMediaPhotoBrowserRoutes(routes);
    installMediaGalleryRoutes(routes);
    installMediaEditorRoutes(routes);
    installMediaPointNameRoutes(routes);
    installMediaBrowserRoutes(routes);
}

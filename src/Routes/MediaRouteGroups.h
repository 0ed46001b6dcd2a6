/*
 * Declares the installers of the media routes, which the media installer calls one after another.
 * A forward declaration of AppRoutes is enough because they take it by reference; the implementing
 * files include the full type.
 */
#pragma once

class AppRoutes;

// The media subsystem's screens, one group per kind of media.
void installMediaVoiceRoutes(AppRoutes &routes);
void installMediaCameraRoutes(AppRoutes &routes);
void installMediaPickerRoutes(AppRoutes &routes);
void installMediaVideoRoutes(AppRoutes &routes);
void installMediaTrackPhotosRoutes(AppRoutes &routes);
void installMediaPickerSheetsRoutes(AppRoutes &routes);
void installMediaPhotoBrowserRoutes(AppRoutes &routes);
void installMediaEditorRoutes(AppRoutes &routes);
void installMediaGalleryRoutes(AppRoutes &routes);
void installMediaPointNameRoutes(AppRoutes &routes);
void installMediaBrowserRoutes(AppRoutes &routes);

#pragma once

class AppRoutes;

// The sharing subsystem's screens: the share screen and its popups, then the track and
// location shares built on it.
void installShareScreenRoutes(AppRoutes &routes);
void installShareTrackRoutes(AppRoutes &routes);
void installSharePictureRoutes(AppRoutes &routes);
void installSharePostRoutes(AppRoutes &routes);

#pragma once

class AppRoutes;

// Each group installs the routes into the screens of one subsystem.
void installTrackRoutes(AppRoutes &routes);
void installPointRoutes(AppRoutes &routes);
void installNavigationRoutes(AppRoutes &routes);
void installMapRoutes(AppRoutes &routes);
void installSettingsRoutes(AppRoutes &routes);
void installAccountRoutes(AppRoutes &routes);
void installToolboxRoutes(AppRoutes &routes);
void installSportRoutes(AppRoutes &routes);

// The main map's navigation tools and place search, which open the navigation screens.
void installMainMapNavigationTools();
void installMainMapPlaceSearch();

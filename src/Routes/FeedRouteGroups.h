#pragma once

class AppRoutes;

// The feed's screens: composing a post with its media, and the tag screens.
void installFeedComposeRoutes(AppRoutes &routes);
void installFeedTagRoutes(AppRoutes &routes);

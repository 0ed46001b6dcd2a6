#pragma once

#include "Platform/Device/Location.h"

class PaintPlanTrackViewController;
class SetDestinationViewController;
class TrackMainViewController;
namespace platform {
class ViewController;
}

// Connects the screens that start a navigation to the screens that open them: the track
// starter's destination screen, "go here" of the place results, and the main map's tools for
// setting a destination and drawing a route. Called once by the launch.
class NavigationScreensInstaller
{
public:
    static void install();

    // The navigation mode chooser for a WGS-84 target, as place screens push it.
    static platform::ViewController *makeNavigationModeChooser(const platform::LocationCoordinate2D &target);
    // The destination screen as the main map's tools open it: on the map's centre and visible
    // area, the main map as delegate, pushed without the tab bar.
    static SetDestinationViewController *showSetDestination(TrackMainViewController *main);
    // The route drawing screen as the main map's tools open it.
    static PaintPlanTrackViewController *showPaintPlanTrack(TrackMainViewController *main);
    // The tools this build offers on the main map, as a sheet.
    static void showNavigationTools(TrackMainViewController *main);
};

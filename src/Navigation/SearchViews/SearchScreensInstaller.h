#pragma once

class LocationSearchViewController;
namespace platform {
class ViewController;
}

// Connects the place search screens to the screens that open them: the main map's place
// search button opens the location search, whose picks open the place results map, whose
// cards search the cloud tracks around a place. Called
// once by the launch.
class SearchScreensInstaller
{
public:
    static void install();
    // The location search as the main map opens it: its own history, and a pick pushes the
    // results map onto the same stack.
    static LocationSearchViewController *makeMainMapLocationSearch();
};

#pragma once

class QXMapView;
namespace platform {
class ViewController;
}

// The one main map of the process, for screens of other subsystems that draw on it, centre it
// or ask whether they sit on it, without knowing the main map's screen class.
namespace MainMapAccess {
// The map of the map tab; null before the tab made its screen or after it went away.
QXMapView *mainMapView();
// The screen of the map tab; null likewise.
platform::ViewController *mainMapScreen();
// Whether `screen` is the screen of the map tab (false for null).
bool isMainMap(const platform::ViewController *screen);
} // namespace MainMapAccess

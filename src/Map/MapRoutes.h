#pragma once

#include "Base/Navigation/Route.h"

#include <memory>

class KorvaTrackData;
class KRMapSource;
class QWidget;
using KorvaTrackDataPtr = std::shared_ptr<KorvaTrackData>;
using KRMapSourcePtr = std::shared_ptr<KRMapSource>;

namespace platform {
class ViewController;
}

// The routes to the map screens: map sources, terrain and recording settings, offline maps and
// the recording panel. `from` is the screen the user is on: a route pushes onto its stack (or
// presents over it); null means the top-most screen.
class MapRoutes : public RouteGroup
{
public:
    static MapRoutes &shared();
    // Installs these routes into the screens; start-up does it, and screen tests that follow them.
    static void install();

    // The map's tool item that switches the map source and layers, for a map's tool column.
    Route<QWidget *()> makeMapTypeSwitchItem{this, "the map type switch"};
    Route<void(platform::ViewController *from, const KorvaTrackDataPtr &track, const KRMapSourcePtr &source)>
        offerOfflineDownloadAlongTrack{this, "offline maps along a track"};
    // The panel of the running recording, presented over `from` with the top-down animation.
    Route<void(platform::ViewController *from)> openRecordingPanel{this, "the recording panel"};
    Route<platform::ViewController *()> makeMapSourceSettings{this, "the map sources"};
    // The colours of the contour lines, or of the road net.
    Route<platform::ViewController *(bool roadNet)> makeContourColorSettings{this, "the contour colours"};
    Route<platform::ViewController *()> makeRecordingSettings{this, "the recording settings"};
    // The rows of the me page that open other subsystems' screens, each pushed without the tab
    // bar: the offline maps, the settings ("设置"), the account binding ("账号绑定", `changed`
    // after a binding was added or removed), the user's tracks and interest points and the
    // sport history, titled `title` where one is given.
    Route<void(platform::ViewController *from)> openOfflineMaps{this, "the offline maps"};
};

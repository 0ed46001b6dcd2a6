#pragma once

#include <functional>
#include <memory>

class KorvaTrackData;
using KorvaTrackDataPtr = std::shared_ptr<KorvaTrackData>;

namespace platform {
class TabBarController;
class ViewController;
class Window;
}

// The track information editor's completion: the track data and whether it was saved.
using TrackInfoEditCompletion = std::function<void(const KorvaTrackDataPtr &trackData, bool saved)>;

// The navigation operations every subsystem's screens call: the top-most screen, the root tab
// bar, back to the main map, showing a screen from wherever the user is. The application
// shell implements them and installs itself at start-up.
class AppNavigation
{
public:
    virtual ~AppNavigation();

    // The installed navigation; null before start-up (a programming error when a screen asks).
    static AppNavigation *current();
    static void install(AppNavigation *navigation);
    // Only the installed one is removed.
    static void uninstall(AppNavigation *navigation);

    virtual platform::Window *window() const = 0;
    virtual platform::ViewController *currentTopPresentedViewController() const = 0;
    virtual platform::TabBarController *homeTabBarViewController() const = 0;
    virtual platform::ViewController *backToMainMapView() = 0;
    virtual void showMyTracklistViewController() = 0;
    virtual void showViewController(platform::ViewController *controller) = 0;
    virtual void presentTrackInfoEditViewControllerWithTrackData(const KorvaTrackDataPtr &trackData,
                                                                 TrackInfoEditCompletion completion) = 0;
};

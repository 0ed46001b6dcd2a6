#pragma once

#include "Map/Kit/Screens/MapScreenTestSupport.h"

#include "Map/Kit/MainMap/TrackMainViewController.h"
#include "Platform/Device/Location.h"
#include "Platform/UI/TabBarController.h"

#include <QStringList>

namespace main_map_testing {

// The main map screen in its own tab, in a 375 x 667 window, over the loopback tiles, with a
// fresh recorder whose links the test answers: alerts get alertAnswer, the editor stores the
// track at once, messages are kept. Fixes go through the location service one a second.
class MainMapTest : public map_screen_testing::MapScreenTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    TrackMainViewController *openMainMap();
    // A fix secondsAfter the start, metres north of the origin, through the location service.
    void feed(double secondsAfter, double northMetres, double altitude = 100);
    // One heartbeat tick: the clock moves a second.
    static void tick(int times = 1);
    // Records count fixes 10 m apart from where the last left off, a tick before each.
    void walk(int count);
    // Taps the type menu's entry of the type (0 track, 1 sport) and id.
    bool tapMenuEntry(int type, qint64 typeId);
    static TrackRecordingManager &recorder() { return TrackRecordingManager::sharedManager(); }

    TrackMainViewController *screen = nullptr;
    platform::TabBarController *tabs = nullptr;
    QDateTime t0;
    int seconds = 0;
    double northMetres = 0;
    int alertAnswer = 1;
    QStringList alerts;
    QStringList messages;
    int editorsShown = 0;
    KorvaTrackDataPtr savedTrack;
    std::optional<RecordingUser> loggedInUser;
};

} // namespace main_map_testing

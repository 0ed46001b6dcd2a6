#pragma once

#include "Tracks/Services/Model/KorvaTrackData.h"
#include "Tracks/Services/Model/KorvaTrackInfo.h"

#include <QList>
#include <QRect>

#include <functional>

class ImportTrackViewControllerDelegate;
class KorvaMapViewController;
namespace platform {
class NavigationController;
class ViewController;
}

// Where the local track lists meet the rest of the application, and the calls other screens
// make to open them.
class TrackListLinks
{
public:
    using DetailMaker = std::function<platform::ViewController *(const KorvaTrackDataPtr &)>;
    // The screen a tap on a stored track opens. Until the track detail screens take this
    // over, a summary of the track shows.
    static DetailMaker &makeTrackDetail();

    // The my-tracks screen, pushed with the bottom bar hidden on from's navigation stack.
    static platform::ViewController *makeMyTrackList();
    static void openMyTracks(platform::ViewController *from);
    // The tracks loaded on the map, presented over from in their own navigation controller.
    // The map screen (may be null) is asked whether kilometre posts can be shown.
    static void presentTracksOnMap(platform::ViewController *from, ImportTrackViewControllerDelegate *delegate,
                                   KorvaMapViewController *mapScreen);

    // After delay seconds: the main map tab in front, zoomed to the tracks' lines.
    static void showTracksOnMainMap(const QList<KorvaTrackInfoPtr> &tracks, double delay);
};

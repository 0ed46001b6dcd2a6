/*
 * The two getters forward to static functions of TrackMainViewController; isMainMap tests by
 * dynamic_cast, so a screen of a derived class counts as well.
 */
#include "Map/Kit/MapScreen/MainMapAccess.h"

#include "Map/Kit/MainMap/TrackMainViewController.h"

namespace MainMapAccess {

QXMapView *mainMapView()
{
    return TrackMainViewController::mainMapView();
}

platform::ViewController *mainMapScreen()
{
    return TrackMainViewController::shardTrackMainViewController();
}

bool isMainMap(const platform::ViewController *screen)
{
    return dynamic_cast<const TrackMainViewController *>(screen) != nullptr;
}

} // namespace MainMapAccess

#pragma once

#include "Map/Services/Data/KRMapViewData.h"
#include "Platform/Map/MapCamera.h"
#include "Tracks/Services/Helpers/TrackHelper.h"
#include "Tracks/Services/Model/KorvaTrackData.h"

#include <optional>

class FullScreenToggleItem;
class KorvaMapViewController;
class KRMapView;
class QWidget;
class QXMapView;

// What the screens that change a stored track on a map share: their map, the track's lines
// and marks on it, and its points by a running index over all segments.
namespace TrackEditMap {

// Gives screen a map of its own with the usual tool items; toggle, when given, comes last on
// the right.
QXMapView *installMapView(KorvaMapViewController *screen, FullScreenToggleItem *toggle = nullptr);
// The map above a panel of panelHeight at the bottom of screen's view; an enlarged toggle
// hides the panel and gives the map the whole view.
void placeMapAbovePanel(KorvaMapViewController *screen, QWidget *panel, const FullScreenToggleItem *toggle,
                        int panelHeight);
// The coordinate system of the map's source; 0 without a map or a source.
quint32 coordinateSystem(const KRMapView *map);
// The track's marks in the map's coordinates, added to the track mark group; the annotations
// added, so that the screen can take them off again.
KRAnnotationList addPlaceMarks(KRMapView *map, const KorvaTrackData &track);
// The track's lines as overlays, with the map fitted to them when there are any, keeping
// padding clear of them (for bars drawn over the map and the pins standing on the lines).
// The fit is made again whenever the map changes size.
void addTrackLines(KRMapView *map, const KorvaTrackDataPtr &track, const platform::EdgeInsets &padding = {});
// Fits the map to a region (degrees), again whenever the map changes size.
void fitRegion(KRMapView *map, const TrackMapRegion &region, const platform::EdgeInsets &padding = {});
// Room to keep clear around a fitted track: what covers the top coveredTop points of the map,
// then space for the pins and bubbles standing on the line, and the tool items at the sides.
platform::EdgeInsets trackPadding(int coveredTop);
// The point at a running index over all segments; none past the end or without a track.
std::optional<TrackPointRecord> recordAt(const KorvaTrackDataPtr &track, quint64 index);

} // namespace TrackEditMap

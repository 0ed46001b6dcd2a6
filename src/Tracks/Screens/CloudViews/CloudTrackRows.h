#pragma once

#include "Platform/UI/TableView.h"
#include "Tracks/Services/Model/KorvaTrackInfo.h"

class CloudTrackDetailTransitionViewController;
class QObject;

// How the lists of the user's own cloud tracks (the cloud tab and its search) show a track:
// one track row each, and the cloud detail a row opens.
namespace CloudTrackRows {

platform::TableViewCell *cell(platform::TableView *table, const KorvaTrackInfoPtr &track);
// As tall as the track's layout, 44 without a track.
double height(const KorvaTrackInfoPtr &track);
// The detail of track, reporting deletions and changes to delegate; the caller pushes it.
CloudTrackDetailTransitionViewController *makeDetail(const KorvaTrackInfoPtr &track, QObject *delegate);

} // namespace CloudTrackRows

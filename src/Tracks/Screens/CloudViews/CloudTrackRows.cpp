/*
 * Makes the table cell, the row height and the detail screen for one cloud track, so that lists
 * using these functions agree. The functions keep no state; cells are recycled through the table
 * they are given.
 */
#include "Tracks/Screens/CloudViews/CloudTrackRows.h"

#include "Tracks/Screens/CloudViews/CloudTrackDetailTransitionViewController.h"
#include "Tracks/Screens/List/NewTrackCell.h"
#include "Tracks/Services/Model/TrackInfoLayout.h"

namespace {

const QString kCellId = QStringLiteral("cellIdentifier");

} // namespace

namespace CloudTrackRows {

platform::TableViewCell *cell(platform::TableView *table, const KorvaTrackInfoPtr &track)
{
    // The cast is unchecked, so in these tables the identifier must belong to NewTrackCell alone.
    auto *cell = static_cast<NewTrackCell *>(table->dequeueReusableCellWithIdentifier(kCellId));
    if (!cell) {
        cell = new NewTrackCell(kCellId);
        cell->setTrackCellType(1);
    }
    // Set on recycled cells too, which still hold their previous track.
    cell->setTrackInfo(track);
    return cell;
}

double height(const KorvaTrackInfoPtr &track)
{
    return track ? track->trackLayout()->cellHeight2() : 44;
}

CloudTrackDetailTransitionViewController *makeDetail(const KorvaTrackInfoPtr &track, QObject *delegate)
{
    auto *detail = new CloudTrackDetailTransitionViewController;
    NewCloudTrackDetailViewController *map = detail->trackDetailVC();
    map->setDelegate(delegate);
    // The track is dereferenced here, so it must not be null.
    map->setTrackId(track->trackId());
    map->setPrivacy(track->privacy());
    return detail;
}

} // namespace CloudTrackRows

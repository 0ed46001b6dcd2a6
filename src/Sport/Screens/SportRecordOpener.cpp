/*
 * Chooses between the two detail screens for a record and pushes the chosen one, fully set up
 * beforehand because a push may load its view.
 */
#include "Sport/Screens/SportRecordOpener.h"

#include "Controls/Screens/KorvaViewController.h"
#include "Sport/Screens/SimulateSportDetailViewController.h"
#include "Sport/Screens/SportDetailViewController.h"
#include "Tracks/Services/Store/TrackDataManager.h"

void SportRecordOpener::open(KorvaViewController *from, const KorvaTrackInfoPtr &record, std::function<void()> didDelete,
                             SportRecordDeleteListener *listener)
{
    if (!from || !record)
        return;
    const TrackSegmentListPtr segments = record->trackSegments();
    auto store = TrackDataManager::manager();
    // The store is asked only if the record lists segments. What it returns is checked again, as a
    // record that loads without segments also gets the card.
    KorvaTrackDataPtr data = segments && !segments->isEmpty() && store ? store->trackDataForTrack(record) : nullptr;
    if (data && !data->trackSegments().isEmpty()) {
        auto *detail = new SportDetailTransitionController;
        detail->sportDetailVC()->setTrackData(data);
        // Moving the callback is fine here: this branch returns, so the card's branch never sees
        // it emptied.
        detail->sportDetailVC()->DidDeleteTrackBlock = std::move(didDelete);
        detail->sportDetailVC()->delegate = listener;
        from->pushViewController(detail);
        return;
    }
    auto *card = new SimulateSportDetailViewController;
    card->setTrackInfo(record);
    card->didDeleteTrackInfo = std::move(didDelete);
    card->delegate = listener;
    from->pushViewController(card);
}

/*
 * Declares a paged track list that also acts as the delegate of its own type selector: a choice
 * made there comes back to this class, changes m_trackType and leads to a new search.
 */
#pragma once

#include "Tracks/Screens/Discover/BasicTracksViewController.h"
#include "Tracks/Screens/Discover/TrackTypeFilter.h"

#include <QPointer>

namespace platform { class BarButtonItem; }

// The recommended cloud tracks, ten a page, with a track type filter in the bar.
class RecommendTrackViewController : public BasicTracksViewController, public TrackTypeSelectorViewDelegate
{
    Q_OBJECT
public:
    explicit RecommendTrackViewController(QObject *parent = nullptr);
    ~RecommendTrackViewController() override;

    qint8 trackType() const { return m_trackType; }
    TrackTypeSelectorView *trackTypeSelectorView() const { return m_typeFilter.selectorView(); }
    platform::BarButtonItem *typeButton() const { return m_typeFilter.button(); }

    void startSearchAtPageIndex(qint64 page) override;
    void typeButtonTapped();
    // An empty optional counts as a failed load even when the response reports success.
    void getRecommendTracks(TrackAssistObject &, const std::optional<CloudTrackList> &tracks,
                            const NetworkAssistResponse &response) override;
    void trackTypeSelectorViewDidSelectTrackType(TrackTypeSelectorView *view, qint8 trackType) override;

protected:
    void viewDidLoad() override;
    void configureCell(TrackCell *cell, const KorvaTrackInfoPtr &track) override;

private:
    // Sent with each page request; 0 until the user picks another type.
    qint8 m_trackType = 0;
    TrackTypeFilter m_typeFilter;
};

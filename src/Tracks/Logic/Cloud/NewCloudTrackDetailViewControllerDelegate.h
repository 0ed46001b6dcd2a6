#pragma once

#include "Tracks/Services/Model/KorvaTrackInfo.h"

class NewCloudTrackDetailViewController;

// What the detail of a cloud track tells the screen that opened it; both optional.
class NewCloudTrackDetailViewControllerDelegate
{
public:
    virtual ~NewCloudTrackDetailViewControllerDelegate() = default;
    // The server took a privacy change; the track carries the new privacy.
    virtual void cloudTrackDetailViewControllerUpdateTrackData(NewCloudTrackDetailViewController *detail,
                                                               const KorvaTrackInfoPtr &track)
    {
        Q_UNUSED(detail);
        Q_UNUSED(track);
    }
    // The server deleted the track.
    virtual void cloudTrackDetailViewControllerDidDeleteTrack(NewCloudTrackDetailViewController *detail,
                                                              const KorvaTrackInfoPtr &track)
    {
        Q_UNUSED(detail);
        Q_UNUSED(track);
    }
};

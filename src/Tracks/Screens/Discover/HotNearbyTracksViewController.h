#pragma once

#include "Tracks/Screens/Discover/BasicTracksViewController.h"

// Popular cloud tracks around the user, ten a page; each row shows its distance from the user.
class HotNearbyTracksViewController : public BasicTracksViewController
{
    Q_OBJECT
public:
    static constexpr qint32 kRange = 200; // the unit is the server's

    explicit HotNearbyTracksViewController(QObject *parent = nullptr);

    qint8 trackType() const { return m_trackType; }
    void setTrackType(qint8 trackType);

    void startSearchAtPageIndex(qint64 page) override;
    void searchAroundHotTracks(TrackAssistObject &, const std::optional<CloudTrackList> &tracks,
                               const NetworkAssistResponse &response) override;

protected:
    void viewDidLoad() override;
    void configureCell(TrackCell *cell, const KorvaTrackInfoPtr &track) override;

private:
    qint8 m_trackType = 0;
};

#pragma once

#include "Platform/Device/Location.h"
#include "Tracks/Screens/Discover/BasicTracksViewController.h"

#include <optional>

// The cloud tracks nearest to a place (the user's position unless a target is set), ten a
// page, filtered by track type; each row shows its distance from the user.
class NearestTracksViewController : public BasicTracksViewController
{
    Q_OBJECT
public:
    explicit NearestTracksViewController(QObject *parent = nullptr);

    std::optional<platform::LocationCoordinate2D> targetLocation() const { return m_targetLocation; }
    void setTargetLocation(const std::optional<platform::LocationCoordinate2D> &location) { m_targetLocation = location; }
    qint8 trackType() const { return m_trackType; }
    void setTrackType(qint8 trackType);

    void startSearchAtPageIndex(qint64 page) override;
    void searchTracks(TrackAssistObject &, const std::optional<CloudTrackList> &tracks,
                      const NetworkAssistResponse &response) override;

protected:
    void viewDidLoad() override;
    void configureCell(TrackCell *cell, const KorvaTrackInfoPtr &track) override;

private:
    std::optional<platform::LocationCoordinate2D> m_targetLocation;
    qint8 m_trackType = 0;
};

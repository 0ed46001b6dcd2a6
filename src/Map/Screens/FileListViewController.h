#pragma once

#include "Controls/Screens/KorvaViewController.h"
#include "Tracks/Model/TrackPointData.h"

#include <memory>

class QLabel;

// The browser of a track's mark points and their attachments, opened from a tapped mark
// point. It starts at defaultPoint when one is given, else at currentIndex; a cloud track is
// shown without editing.
class FileListViewController : public KorvaViewController
{
    Q_OBJECT
public:
    explicit FileListViewController(QObject *parent = nullptr);

    KorvaTrackDataPtr trackData() const { return m_trackData; }
    void setTrackData(const KorvaTrackDataPtr &trackData);
    qint64 currentIndex() const { return m_currentIndex; }
    void setCurrentIndex(qint64 index);
    std::shared_ptr<TrackPointData> defaultPoint() const { return m_defaultPoint; }
    void setDefaultPoint(const std::shared_ptr<TrackPointData> &point);
    bool isCloudTrack() const { return m_isCloudTrack; }
    void setIsCloudTrack(bool cloud) { m_isCloudTrack = cloud; }

    // The mark point shown now, or null when the track has none at that place.
    std::shared_ptr<TrackPointData> shownPoint() const;
    QLabel *titleLabel() const { return m_title; }
    QLabel *detailLabel() const { return m_detail; }

protected:
    void viewDidLoad() override;

private:
    void refresh();

    KorvaTrackDataPtr m_trackData;
    qint64 m_currentIndex = 0;
    std::shared_ptr<TrackPointData> m_defaultPoint;
    bool m_isCloudTrack = false;
    QLabel *m_title = nullptr;
    QLabel *m_detail = nullptr;
};

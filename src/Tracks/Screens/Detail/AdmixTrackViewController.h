#pragma once

#include "Map/Services/Data/KRMapViewData.h"
#include "Map/Kit/MapScreen/KorvaMapViewController.h"
#include "Tracks/Services/Helpers/TrackHelper.h"
#include "Tracks/Services/Model/KorvaTrackData.h"

class FullScreenToggleItem;
class QLabel;
class QPushButton;

// Joins two single-segment tracks end to start: both on a map with the joint line between
// the tail of the first and the head of the second; the user swaps their order or reverses
// either one, then confirms to store the joined track in the first track's folder.
class AdmixTrackViewController : public KorvaMapViewController
{
    Q_OBJECT
public:
    explicit AdmixTrackViewController(QObject *parent = nullptr);

    KorvaTrackDataPtr trackData() const { return m_trackData; }
    void setTrackData(const KorvaTrackDataPtr &data) { m_trackData = data; }
    KorvaTrackDataPtr trackData2() const { return m_trackData2; }
    void setTrackData2(const KorvaTrackDataPtr &data) { m_trackData2 = data; }

    bool changeTrack() const { return m_changeTrack; }
    bool startEndChange1() const { return m_startEndChange1; }
    bool startEndChange2() const { return m_startEndChange2; }
    // Joint kinds: 1 end of 1 to start of 2, 2 end of 1 to end of 2, 3 start of 1 to start
    // of 2, 4 start of 1 to end of 2.
    static int jointKind(bool changeTrack, bool reversed1, bool reversed2);
    int currentJointKind() const { return jointKind(m_changeTrack, m_startEndChange1, m_startEndChange2); }
    // The joint's two ends (GPS), as drawn.
    std::pair<QGeoCoordinate, QGeoCoordinate> jointEnds(int kind) const;

    void changeTheTwoTrack();
    void changeTheStartPointAndEndPoint(int tag);
    void changeTheTrackAndStartEndMethodExample(int kind);
    void confirmToSaveTheTrackData();
    void fullScreenToggle();
    // Each track's start and end pins carry the track's number in a badge.
    platform::AnnotationView *viewForAnnotation(KRMapView *mapView, const platform::AnnotationPtr &annotation) override;

    QLabel *aStartLab() const { return m_aStartLab; }
    QLabel *aEndLab() const { return m_aEndLab; }
    QLabel *bStartLab() const { return m_bStartLab; }
    QLabel *bEndLab() const { return m_bEndLab; }
    QWidget *aTrackView() const { return m_aTrackView; }
    QWidget *bTrackView() const { return m_bTrackView; }
    KROverlayPtr centerLines() const { return m_centerLines; }

    // Builds and stores the joined track; the stored track, or null when storing failed.
    KorvaTrackDataPtr connectTracks() const;
    static KorvaTrackDataPtr connectTracks(const KorvaTrackDataPtr &track1, const KorvaTrackDataPtr &track2,
                                           bool changeTrack, bool reversed1, bool reversed2);

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    std::optional<TrackMapRegion> drawRouteOnMap(const KorvaTrackDataPtr &data, const QString &name, qint64 tag,
                                                 const std::optional<QColor> &color);
    void refreshLabels();
    void gotoTrackListVCWithNewTrackId(const QString &message);
    QWidget *makeRow(const QString &title, QLabel **start, QLabel **end, int tag);

    KorvaTrackDataPtr m_trackData, m_trackData2;
    bool m_changeTrack = false, m_startEndChange1 = false, m_startEndChange2 = false;
    KROverlayPtr m_centerLines;
    QWidget *m_changeView = nullptr;
    QWidget *m_aTrackView = nullptr, *m_bTrackView = nullptr;
    QLabel *m_aStartLab = nullptr, *m_aEndLab = nullptr, *m_bStartLab = nullptr, *m_bEndLab = nullptr;
    QLabel *m_warnLab = nullptr;
    FullScreenToggleItem *m_fullScreenItem = nullptr;
    bool m_saving = false;
};

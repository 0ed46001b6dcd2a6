#pragma once

#include "Base/Tasks/LongTask.h"
#include "Map/Kit/MapScreen/KorvaMapViewController.h"
#include "Tracks/Screens/Detail/ChartLine.h"
#include "Tracks/Services/Model/KorvaTrackData.h"

#include <QPointer>
#include <QVariantList>

class AltitudeCorrectView;
class LocationAnnotation;
class LocationView;

// Asks the server for the altitude of every point of a track, shows the profile before and
// after, and on confirmation replaces the altitudes and saves the track. The coordinates leave
// the device only after the user agreed; the track itself changes only on confirmation.
class AltitudeCorrectViewController : public KorvaMapViewController
{
    Q_OBJECT
public:
    static constexpr int kMaxPointsPerRequest = 1000;
    static constexpr int kPanelHeight = 160;

    explicit AltitudeCorrectViewController(QObject *parent = nullptr);
    ~AltitudeCorrectViewController() override;

    KorvaTrackDataPtr trackData() const { return m_trackData; }
    void setTrackData(const KorvaTrackDataPtr &data) { m_trackData = data; }

    AltitudeCorrectView *correctView() const { return m_correctView; }
    QList<double> correctAltitudeArr() const { return m_correctAltitudeArr; }
    qsizetype coordinateCount() const { return m_coordinateArr.size(); }
    bool isConfirmEnabled();
    std::shared_ptr<LocationAnnotation> locationAnnotation() const { return m_locationAnnotation; }
    bool isLocationShown() const { return m_locationShown; }

    // The user agreed to send the track's positions: the requests start, as a task with the
    // share of points answered and a cancel (nothing changes before the user saves).
    void correctAltitude();
    LongTaskPtr altitudeTask() const { return m_altitudeTask; }
    void confirmBtnClick();
    void confirmCorrectAltitude();
    void touchLine(const ChartLinePtr &line);
    // The points with the given altitudes, in track order; the rest of each record unchanged.
    static TrackSegmentList segmentsWithAltitudes(const TrackSegmentList &segments, const QList<double> &altitudes);

    platform::AnnotationView *viewForAnnotation(KRMapView *mapView, const platform::AnnotationPtr &annotation) override;

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    void askToSend();
    void drawRouteOnMap();
    void getAltitude();
    void getAltitudeSuccessWithAltitudes(const QVariant &altitudes, int asked);
    void fail(const QString &message);

    KorvaTrackDataPtr m_trackData;
    QVariantList m_coordinateArr;
    QList<double> m_altitudeArr;
    QList<double> m_correctAltitudeArr;
    AltitudeCorrectView *m_correctView = nullptr;
    std::shared_ptr<LocationAnnotation> m_locationAnnotation;
    QPointer<LocationView> m_locationView;
    bool m_locationShown = false;
    bool m_ready = false;
    LongTaskPtr m_altitudeTask;
};

#pragma once

#include <QAbstractButton>

#include "Map/Kit/AnnotationViews/MarkPointAnnotationView.h"

#include <QPointer>

class KRMapView;

// The marker of a location alarm, over a translucent disc whose radius on screen is the
// alarm's reminder distance at the map's current zoom. It follows its map's zoom level:
// zoomed far out the alarm shows its icon only, so that alarm names do not cover the whole
// map. Widgets cannot paint beyond their parent, so the disc is a sibling kept under the
// marker and centred on it.
class AlarmClockAnnotationView : public MarkPointAnnotationView
{
    Q_OBJECT
public:
    // From this whole zoom level on the name shows beside the icon.
    static constexpr double kTitleZoomLevel = 10;

    AlarmClockAnnotationView(const platform::AnnotationPtr &annotation, const QString &reuseIdentifier,
                             KRMapView *mapView, QWidget *parent = nullptr);
    ~AlarmClockAnnotationView() override;

    KRMapView *mapView() const { return m_mapView; }
    void setMapView(KRMapView *mapView);
    void setAnnotation(const platform::AnnotationPtr &annotation) override;

    QWidget *distanceImageView() const { return m_distanceImageView; }
    // The disc's diameter in points for the annotation's distance at the map's zoom.
    double distanceDiameter() const;
    void layoutDistanceDisc();

protected:
    bool event(QEvent *event) override;

private:
    void followZoomLevel();

    QPointer<KRMapView> m_mapView;
    QMetaObject::Connection m_zoomConnection;
    QMetaObject::Connection m_regionConnection;
    QPointer<QWidget> m_distanceImageView;
};

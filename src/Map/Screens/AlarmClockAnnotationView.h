#pragma once

#include <QAbstractButton>

#include "Map/AnnotationViews/MarkPointAnnotationView.h"

#include <QPointer>

class KRMapView;

// The marker of a location alarm. It follows its map's zoom level: zoomed far out the alarm
// shows its icon only, so that alarm names do not cover the whole map.
class AlarmClockAnnotationView : public MarkPointAnnotationView
{
    Q_OBJECT
public:
    // From this whole zoom level on the name shows beside the icon.
    static constexpr double kTitleZoomLevel = 10;

    AlarmClockAnnotationView(const platform::AnnotationPtr &annotation, const QString &reuseIdentifier,
                             KRMapView *mapView, QWidget *parent = nullptr);

    KRMapView *mapView() const { return m_mapView; }

private:
    void followZoomLevel();

    QPointer<KRMapView> m_mapView;
};

#include "Map/Screens/AlarmClockAnnotationView.h"

#include "Map/View/KRMapView.h"

AlarmClockAnnotationView::AlarmClockAnnotationView(const platform::AnnotationPtr &annotation,
                                                   const QString &reuseIdentifier, KRMapView *mapView,
                                                   QWidget *parent)
    : MarkPointAnnotationView(annotation, reuseIdentifier, parent)
    , m_mapView(mapView)
{
    if (mapView)
        connect(mapView, &KRMapView::zoomLevelChanged, this, &AlarmClockAnnotationView::followZoomLevel);
    followZoomLevel();
}

void AlarmClockAnnotationView::followZoomLevel()
{
    if (m_mapView)
        setTitleBubbleHidden(m_mapView->zoomLevel() < kTitleZoomLevel);
}

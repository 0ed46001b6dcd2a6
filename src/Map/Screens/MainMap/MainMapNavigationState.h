#pragma once

#include "Map/Services/Data/KRMapViewData.h"
#include "Map/Services/Data/KRPointAnnotation.h"
#include "Map/Services/Overlays/KRPolyline.h"
#include "Map/Services/Overlays/KRPolylineWrapper.h"
#include "Map/Services/Overlays/TrackPolyline.h"
#include "Tracks/Services/Model/TrackPointData.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

#include <memory>

// The arrival banner: a line of text and a "确认" button that takes the banner away.
class NavigationArrivalBanner : public QWidget
{
    Q_OBJECT
public:
    explicit NavigationArrivalBanner(const QRect &frame, QWidget *parent = nullptr);
    QLabel *noteLab() const { return m_noteLab; }
    QPushButton *okButton() const { return m_okButton; }

private:
    QLabel *m_noteLab = nullptr;
    QPushButton *m_okButton = nullptr;
};

// What the main map draws for a navigation, kept by the screen's navigation module.
struct MainMapNavigationState
{
    TrackPointDataPtr targetAnnotation;
    KRPointAnnotationPtr targetMark;
    std::shared_ptr<KRPolyline> targetPolyline;
    QList<std::shared_ptr<KRArrowPolylineWrapper>> guideLines;
    std::shared_ptr<TrackPolyline> routeLines;
    TrackPointDataList guideMarkPointArray;
    KRAnnotationList guideMarkAnnotations;
    TrackPointDataPtr nearestPointAnnotation;
    KRPointAnnotationPtr nearestPointMark;
    QPointer<QLabel> navigationWarningLab;
    QPointer<NavigationArrivalBanner> navigationNotView;
    bool resumed = false;
    quint64 observer = 0;
};

#pragma once

#include "Map/Kit/MapScreen/KorvaMapViewController.h"
#include "Points/Services/Model/InterestPointData.h"

#include <QPointer>

#include <functional>
#include <optional>

// One interest point on a map with everything loaded on every map; its bubble offers to
// navigate there. The point comes in WGS-84 and is shown converted to the map's system; a
// point already loaded on every map is shown once, with the bubble.
class MapViewController : public KorvaMapViewController
{
    Q_OBJECT
public:
    static inline const QString kPosInfoAnnotationIdentifier = QStringLiteral("PosInfoAnnotationIdentifier");

    explicit MapViewController(QObject *parent = nullptr);

    InterestPointDataPtr pointData() const { return m_pointData; }
    void setPointData(const InterestPointDataPtr &point) { m_pointData = point; }
    InterestPointDataPtr mapPoint() const { return m_mapPoint; }
    platform::AnnotationPtr pointAnnotation() const { return m_annotation; }

    void gotoSetDestancePoint();
    void goBack();
    void updateMap();
    // Where navigation was last asked to go (WGS-84); tests read it.
    std::optional<platform::LocationCoordinate2D> lastNavigationTarget() const { return m_navigationTarget; }
    // Starts navigating to a WGS-84 target; replaced by tests.
    static std::function<void(const platform::LocationCoordinate2D &)> &navigator();

    platform::AnnotationView *viewForAnnotation(KRMapView *mapView, const platform::AnnotationPtr &annotation) override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    InterestPointDataPtr m_pointData;
    InterestPointDataPtr m_mapPoint;
    platform::AnnotationPtr m_annotation;
    std::optional<platform::LocationCoordinate2D> m_navigationTarget;
};

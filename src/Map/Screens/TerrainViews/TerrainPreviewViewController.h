#pragma once

#include "Map/Kit/MapScreen/KorvaMapViewController.h"
#include "Map/Services/Terrain/TerrainDownloadProvider.h"

#include <QList>

class QLabel;
namespace platform {
class Polygon;
class Polyline;
}

// A box of terrain data in WGS-84 degrees.
struct TerrainPreviewBox
{
    double yMin = 0, yMax = 0; // latitudes
    double xMin = 0, xMax = 0; // longitudes
};

// What the two terrain previews share: the map zoomed to the previewed box, the box tinted,
// the drawn area of an area download outlined with white dots, and the hint that the layer is
// drawn from zoom level 11 only.
class TerrainPreviewViewController : public KorvaMapViewController
{
    Q_OBJECT
public:
    static constexpr int kLayerMinZoomLevel = 11;

    explicit TerrainPreviewViewController(QObject *parent = nullptr);
    ~TerrainPreviewViewController() override;

    virtual TerrainPreviewBox previewBox() const = 0;
    QLabel *remindLabel() const { return m_remind; }
    qsizetype outlineSegmentCount() const { return m_lines.size(); }
    qsizetype cornerCount() const { return m_corners.size(); }
    std::vector<platform::LocationCoordinate2D> boxCorners() const;

    void setMapRegion();
    void setUpRemindView();
    void DrawBound();
    void addMapLineWithP1(const platform::LocationCoordinate2D &p1, const platform::LocationCoordinate2D &p2);

    platform::AnnotationView *viewForAnnotation(KRMapView *mapView, const platform::AnnotationPtr &annotation) override;
    std::shared_ptr<platform::OverlayRenderer> rendererForOverlay(KRMapView *mapView, platform::Overlay *overlay) override;

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewDidAppear(bool animated) override;
    // The screen's own layer set-up, on the new map before it is shown.
    virtual void configureLayer(QXMapView *map) = 0;
    virtual QString titleText() const = 0;
    virtual QList<platform::LocationCoordinate2D> drawnArea() const = 0;
    virtual QString annotationIdentifier() const = 0;
    platform::LocationCoordinate2D toMap(const platform::LocationCoordinate2D &gps) const;

    static QList<platform::LocationCoordinate2D> pointsOf(const TerrainDownloadProvider &provider);

private:
    // The region fits the map's real size, which it first has once it is on screen.
    void fitRegionOnceShown();

    QLabel *m_remind = nullptr;
    bool m_regionFitted = false;
    QList<std::shared_ptr<platform::Polyline>> m_lines;
    QList<platform::AnnotationPtr> m_corners;
    std::shared_ptr<platform::Polygon> m_box;
};

#pragma once

#include "Base/Extensions/NotificationExt.h"
#include "Controls/Extensions/ViewGeometry.h"
#include "Navigation/Kit/PlaceViews/CoordinatePickerViewController.h"
#include "Navigation/Kit/RoutePlanning/DrawPlanRoutManager.h"

#include <QPointer>

#include <memory>
#include <optional>

class QLabel;
class QPushButton;
namespace platform {
class ImageView;
class Polygon;
class Timer;
}

// "面积计算": the user lays a polygon on the map corner by corner under a fixed centre marker;
// the screen refuses a corner whose new edge would cross an earlier one, fills the polygon
// from three corners on and shows its area on the ellipsoid, in a chosen unit or one picked
// by size. A tap on the result line lists the area in every unit and sets the unit.
class AreaCalculateViewController : public CoordinatePickerViewController
{
    Q_OBJECT
public:
    static constexpr int kCenterLabelTag = 1000;
    static constexpr int kCenterImageTag = 1001;
    // The marker follows the map every second frame, at most 30 times a second.
    static constexpr int kFollowIntervalMs = 33;

    explicit AreaCalculateViewController(QObject *parent = nullptr);
    ~AreaCalculateViewController() override;

    DrawPlanRoutManager &drawRouteController() { return m_drawRouteController; }
    // Square metres; 0 while there is no valid polygon.
    double area() const { return m_area; }
    // Square metres per unit of the chosen unit; 0 picks the unit by size.
    double unit() const { return m_unit; }
    QString unitString() const { return m_unitString; }
    // Metres from the last corner to the map centre.
    double distance() const { return m_distance; }
    QLabel *remindLab() const { return m_remindLab; }
    QWidget *centerView() const { return m_centerView; }
    QLabel *centerLabel() const { return m_centerLabel; }
    QPushButton *addButton() const { return m_addButton; }
    QPushButton *undoButton() const { return m_undoButton; }
    platform::Polygon *mapAreaOverlay() const { return m_mapAreaOverlay.get(); }
    ShapeLayer *centerline() const { return m_centerline; }
    bool isFollowingMap() const;

    // "添 加" or a tap on the centre marker: the map centre becomes the next corner.
    void addBtnAction();
    // The undo button: the newest corner goes.
    void deleteTheLastPoint();
    // A tap on the result line: the unit screen, once there is an area.
    void remindLabTap();

    void loadCenterAndLineInfo();
    void setUpCenterView();
    void layoutCneterView();
    void refreshTargetLine();
    void refreshMapOVerlay();
    void areaCalculate();
    void resetAreaCalculate();
    void timeRefreshCenterAndLine();
    void completeAnimation();

    platform::AnnotationView *viewForAnnotation(KRMapView *mapView, const platform::AnnotationPtr &annotation) override;
    std::shared_ptr<platform::OverlayRenderer> rendererForOverlay(KRMapView *mapView, platform::Overlay *overlay) override;
    void regionWillChangeAnimated(KRMapView *mapView, bool animated) override;
    void regionDidChangeAnimated(KRMapView *mapView, bool animated) override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    void buildBottomBar();
    void buildRemindLab();
    void followMap();
    void showResult(const QString &text);
    platform::LocationCoordinate2D centerMapCoordinate() const;
    QList<platform::LocationCoordinate2D> cornerCoordinates() const;

    DrawPlanRoutManager m_drawRouteController;
    double m_area = 0;
    double m_unit = 0;
    QString m_unitString;
    double m_distance = 0;
    std::optional<platform::LocationCoordinate2D> m_lastCenterCoord;
    std::shared_ptr<platform::Polygon> m_mapAreaOverlay;
    QPointer<QLabel> m_remindLab;
    QPointer<QWidget> m_centerView;
    QPointer<QLabel> m_centerLabel;
    QPointer<platform::ImageView> m_centerImage;
    QPointer<QWidget> m_bottomBar;
    QPointer<QPushButton> m_addButton;
    QPointer<QPushButton> m_undoButton;
    QPointer<ShapeLayer> m_centerline;
    QPointer<platform::Timer> m_shouhuiDisplaylink;
    NotificationExt m_observers;
};

#pragma once

#include "Base/Extensions/NotificationExt.h"
#include "Controls/Extensions/ViewGeometry.h"
#include "Navigation/Kit/PlaceViews/CoordinatePickerViewController.h"
#include "Navigation/Kit/RoutePlanning/DrawPlanRoutManager.h"

#include <QPointer>

#include <memory>

class LYTActionSheet;
class QLabel;
class QPushButton;
namespace platform {
class Timer;
class ImageView;
}

// "手绘&规划": the user builds a route point by point under a fixed centre pin, each point joined
// to the route's end by a straight line (hand-drawn) or by a walking or driving leg the route
// service plans, and saves it as a track. The pin shows the distance and bearing from the
// route's end; a dashed line joins them.
class PaintPlanTrackViewController : public CoordinatePickerViewController
{
    Q_OBJECT
public:
    enum Mode : quint64 { HandDrawn = 0, Planned = 1 };
    static constexpr int kPinLabelTag = 1000;
    static constexpr int kPinImageTag = 1001;
    // The pin follows the map at 30 frames a second while the map moves.
    static constexpr int kFollowIntervalMs = 33;

    explicit PaintPlanTrackViewController(QObject *parent = nullptr);
    ~PaintPlanTrackViewController() override;

    quint64 type() const { return m_type; }
    quint64 walkOrDrive() const { return m_walkOrDrive; }
    void setWalkOrDrive(quint64 value) { m_walkOrDrive = value; }
    DrawPlanRoutManager &drawRouteController() { return m_drawRouteController; }
    double distance() const { return m_distance; }
    QWidget *centerView() const { return m_centerView; }
    QLabel *centerLabel() const { return m_centerLabel; }
    QLabel *remindLab() const { return m_remindLab; }
    QPushButton *addButton() const { return m_addButton; }
    QPushButton *undoButton() const { return m_undoButton; }
    QPushButton *saveButton() const { return m_saveButton; }
    QPushButton *shouhuiBtn() const { return m_shouhuiBtn; }
    QPushButton *guihuaBtn() const { return m_guihuaBtn; }
    QPushButton *selectBtn() const { return m_selectBtn; }
    ShapeLayer *centerline() const { return m_centerline; }
    bool isFollowingMap() const;
    // The pin's read-out: distance, then the bearing in whole degrees.
    QString centerText() const;

    void addBtnAction();
    void deleteTheLastPoint();
    void saveTheTrack();
    void shouhuiAction();
    void guihuaAction();
    void shaixuanAction();
    void setShaixuanTitle();

    void loadCenterAndLineInfo();
    void setUpCenterViewWithType(quint64 mode);
    void layoutCneterView();
    void refreshTargetLine();
    void refreshRemindLabText();
    void timeRefreshCenterAndLine();
    void completeAnimation();
    static QString meterString(double metres);
    // Degrees clockwise from the top of the screen from one view point to another.
    static int bearingOnScreen(const QPointF &from, const QPointF &to);

    platform::AnnotationView *viewForAnnotation(KRMapView *mapView, const platform::AnnotationPtr &annotation) override;
    void regionWillChangeAnimated(KRMapView *mapView, bool animated) override;
    void regionDidChangeAnimated(KRMapView *mapView, bool animated) override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    void buildBottomBar();
    void buildModeSwitch();
    void showMode(quint64 mode);
    void followMap();
    platform::LocationCoordinate2D centerMapCoordinate() const;

    quint64 m_type = HandDrawn;
    quint64 m_walkOrDrive = 0;
    DrawPlanRoutManager m_drawRouteController;
    bool m_guiHuaFirstPoi = false;
    double m_distance = 0;
    std::optional<platform::LocationCoordinate2D> m_lastCenterCoord;
    QPointer<QWidget> m_centerView;
    QPointer<QLabel> m_centerLabel;
    QPointer<platform::ImageView> m_centerImage;
    QPointer<QLabel> m_remindLab;
    QPointer<QWidget> m_bottomBar;
    QPointer<QPushButton> m_addButton;
    QPointer<QPushButton> m_undoButton;
    QPointer<QPushButton> m_saveButton;
    QPointer<platform::ImageView> m_modeSwitch;
    QPointer<platform::ImageView> m_modeSelection;
    QPointer<QPushButton> m_shouhuiBtn;
    QPointer<QPushButton> m_guihuaBtn;
    QPointer<QPushButton> m_selectBtn;
    QPointer<LYTActionSheet> m_actionSheet;
    QPointer<ShapeLayer> m_centerline;
    QPointer<platform::Timer> m_shouhuiDisplaylink;
    bool m_regionSettled = true;
    NotificationExt m_observers;
};

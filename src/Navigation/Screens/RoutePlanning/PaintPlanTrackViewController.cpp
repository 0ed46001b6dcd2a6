/*
 * Lets the user draw a track by moving the map under a fixed pin and adding the point below it,
 * either joined by straight lines or by planned walking and driving legs. m_drawRouteController
 * holds the points, the last coordinate and the length; this screen reads them to refresh the
 * pin's label, the dashed line and the hint. Refreshes come from added or removed points, from
 * route notifications, and from a timer that runs while the map moves. Positions handed to the
 * controller as last point or next leg are GPS, those on the map are in the map's own system.
 * Saving passes the finished track to the track editor.
 */
#include "Navigation/Screens/RoutePlanning/PaintPlanTrackViewController.h"

#include "Base/Text/ValueFormatting.h"
#include "Controls/Extensions/ViewGeometry.h"
#include "Controls/Gradients/AKGradientButton.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Menus/LYTActionSheet.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Account/Services/AccountManager.h"
#include "Map/Kit/MapScreen/QXMapView.h"
#include "Map/Services/BaseMap/RouteAnnotation.h"
#include "Messaging/Services/Users/KorvaIMPositionUserInfo.h"
#include "Navigation/Screens/Guidance/GuidanceDrawings.h"
#include "Navigation/Screens/Guidance/GuidanceSupport.h"
#include "Navigation/Screens/PlaceViews/PlaceTexts.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/Timer.h"
#include "Platform/Map/MapGeometry.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/NavigationController.h"
#include "Tracks/TracksRoutes.h"
#include "Tracks/Services/Model/KorvaTrackInfo.h"
#include "Navigation/Screens/NavigationStyle.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

#include <cmath>

namespace {

const QColor kGreen = Palette::color(PaletteRole::Brand);

using platform::keytext::text;

// The pair 0, 0 stands for no point; a coordinate on the equator or the prime meridian alone still
// counts as set.
bool isSet(const platform::LocationCoordinate2D &c)
{
    return c.latitude != 0 || c.longitude != 0;
}

// The centre pin: a tap on it adds a point like the add button.
class CenterPinView : public QWidget
{
public:
    CenterPinView(std::function<void()> tapped, QWidget *parent) : QWidget(parent), m_tapped(std::move(tapped)) {}

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // A release outside the pin is ignored, so a press can be called off by sliding away from
        // it.
        if (rect().contains(event->position().toPoint()) && m_tapped)
            m_tapped();
    }

private:
    std::function<void()> m_tapped;
};

QString modeButtonStyle()
{
    return QStringLiteral("QPushButton { border: none; background: transparent; color: white; }");
}

} // namespace

PaintPlanTrackViewController::PaintPlanTrackViewController(QObject *parent) : CoordinatePickerViewController(parent)
{
}

// Ends everything that could still call back into this screen: the observers, the follow timer and
// the controller's pointer to it.
PaintPlanTrackViewController::~PaintPlanTrackViewController()
{
    m_observers.unobserveForAllNotifications();
    completeAnimation();
    m_drawRouteController.setViewCTr(nullptr);
}

// Takes over the coordinate picker's screen, replaces its pin and confirm button by its own
// controls and connects the drawing controller to the map.
void PaintPlanTrackViewController::viewDidLoad()
{
    CoordinatePickerViewController::viewDidLoad();
    QXMapView *map = mapView();
    map->setShowsCompass(false);
    map->setMapToolsMargin({10, 10, 54, 10});
    // The picker's pin would lie under the one made by setUpCenterViewWithType.
    if (centerImageView())
        centerImageView()->hide();
    delete confirmButton();

    m_remindLab = new QLabel(text("拖动地图设置位置，点击图标确定点"), view());
    m_remindLab->setAlignment(Qt::AlignCenter);
    m_remindLab->setFont(KitStyle::font(FontRole::Body, QFont::Normal));
    m_remindLab->setStyleSheet(QStringLiteral("color: white; background: %1;").arg(Palette::css(PaletteRole::DimmingAlert)));
    // The hint lies on the map, so touches must pass through it for the map to be dragged there.
    m_remindLab->setAttribute(Qt::WA_TransparentForMouseEvents);

    buildBottomBar();
    buildModeSwitch();
    setUpCenterViewWithType(HandDrawn);

    m_drawRouteController.setMapView(map);
    m_drawRouteController.setViewCTr(this);
    QPointer<PaintPlanTrackViewController> self(this);
    // Planned legs are fetched in the background and reported by these notifications; one handler
    // suits all three because it reads the new state from the controller.
    for (const QString &name : {kShouhuiRouteSearchSuccessNotification, kWalkingRouteSearchSuccessNotification,
                                kDrivingRouteSearchSuccessNotification}) {
        m_observers.observeForNotification(name, nullptr, [self](const void *) {
            if (self)
                self->loadCenterAndLineInfo();
        });
    }
    // The controls were created without positions, and the layout does nothing until they exist,
    // so it is run once here.
    viewDidLayoutSubviews();
}

// Creates the bar and its buttons without placing them; viewDidLayoutSubviews does that, as the
// positions depend on the view's size.
void PaintPlanTrackViewController::buildBottomBar()
{
    m_bottomBar = new QWidget(view());
    m_bottomBar->setAttribute(Qt::WA_StyledBackground);
    m_bottomBar->setStyleSheet(QStringLiteral("background: %1;").arg(Palette::css(PaletteRole::DarkBar)));

    m_addButton = new QPushButton(text("添 加"), m_bottomBar);
    m_addButton->setFont(KitStyle::font(FontRole::Body, QFont::Normal));
    m_addButton->setStyleSheet(QStringLiteral("QPushButton { color: white; background: transparent; border: 0.5px solid %1;"
                                              " border-radius: 15px; }").arg(Palette::css(PaletteRole::Brand)));
    connect(m_addButton, &QPushButton::clicked, this, [this] { addBtnAction(); });

    m_undoButton = new QPushButton(m_bottomBar);
    m_undoButton->setIcon(QIcon(QPixmap::fromImage(Icons::image(IconId::Undo, 30, PaletteRole::OnBrand))));
    m_undoButton->setIconSize(QSize(30, 30));
    m_undoButton->setStyleSheet(QStringLiteral("border: none; background: transparent;"));
    connect(m_undoButton, &QPushButton::clicked, this, [this] { deleteTheLastPoint(); });

    m_saveButton = new QPushButton(text("确定"), m_bottomBar);
    m_saveButton->setFont(KitStyle::font(FontRole::Body, QFont::Normal));
    m_saveButton->setStyleSheet(QStringLiteral("QPushButton { color: white; background: %1; border: none; }").arg(Palette::css(PaletteRole::Brand)));
    connect(m_saveButton, &QPushButton::clicked, this, [this] { saveTheTrack(); });
}

void PaintPlanTrackViewController::buildModeSwitch()
{
    // Comes before the switch's drawings are asked for on the next lines.
    GuidanceDrawings::ensureRegistered();
    m_modeSwitch = new platform::ImageView(Icons::image(IconId::DrawRouteBack, QSize(100, 30), PaletteRole::Dimming), view());
    m_modeSelection = new platform::ImageView(Icons::image(IconId::DrawRoute, QSize(48, 28), PaletteRole::Brand), m_modeSwitch);
    m_modeSelection->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_shouhuiBtn = new QPushButton(text("手绘"), m_modeSwitch);
    m_guihuaBtn = new QPushButton(text("规划"), m_modeSwitch);
    for (QPushButton *button : {m_shouhuiBtn.data(), m_guihuaBtn.data()}) {
        button->setFont(KitStyle::font(FontRole::Body, QFont::Normal));
        button->setStyleSheet(modeButtonStyle());
    }
    // The halves fill the 100 by 30 background with a small rim: 2 + 48 = 50 is where the second
    // begins, and 50 + 48 = 98 leaves 2 at the right; 1 + 28 leaves 1 below.
    m_shouhuiBtn->setGeometry(2, 1, 48, 28);
    m_guihuaBtn->setGeometry(50, 1, 48, 28);
    connect(m_shouhuiBtn, &QPushButton::clicked, this, [this] { shouhuiAction(); });
    connect(m_guihuaBtn, &QPushButton::clicked, this, [this] { guihuaAction(); });
    showMode(HandDrawn);
}

void PaintPlanTrackViewController::viewDidLayoutSubviews()
{
    CoordinatePickerViewController::viewDidLayoutSubviews();
    // The bar stands for all the controls: while it is missing, the others used below may be
    // missing too.
    if (!m_bottomBar || !mapView())
        return;
    const QRect bounds = view()->rect();
    const int top = mapView()->geometry().top();
    const int width = bounds.width();
    // On the phone the bar's 105 points from the screen's foot, in a view that starts under
    // the bars, put it on the view's bottom edge; this view spans the whole window.
    m_bottomBar->setGeometry(0, bounds.height() - 44, width, 44);
    // A third of the width, centred: at 360 the button starts at 180 - 60 = 120 and is 120 wide.
    // Its top is 22 - 15 = 7 in the bar of 44.
    m_addButton->setGeometry(width / 2 - width / 6, 22 - 15, width / 3, 30);
    m_undoButton->setGeometry(20, 7, 30, 30);
    m_saveButton->setGeometry(width - 80, 0, 80, 44);
    m_bottomBar->raise();
    m_remindLab->setGeometry(0, top, width, 30);
    m_remindLab->raise();
    m_modeSwitch->setGeometry(10, top + 40, 100, 30);
    m_modeSwitch->raise();
    // This button exists only after the planned mode has been chosen for the first time.
    if (m_selectBtn) {
        m_selectBtn->setGeometry(width - 60, top + 40, 50, 30);
        m_selectBtn->raise();
    }
    // The pin is placed from the map's geometry and raised above it, so it comes last.
    layoutCneterView();
}

platform::LocationCoordinate2D PaintPlanTrackViewController::centerMapCoordinate() const
{
    return mapView() ? mapView()->centerCoordinate() : platform::LocationCoordinate2D{0, 0};
}

// ---- adding and undoing ----------------------------------------------------------------------

void PaintPlanTrackViewController::addBtnAction()
{
    if (!mapView())
        return;
    const platform::LocationCoordinate2D centre = centerMapCoordinate();
    // The centre is kept in both systems: the drawn point goes onto the map as it is, the last
    // coordinate and the planned legs take GPS.
    const platform::LocationCoordinate2D gps = guidance::toGps(centre, mapCoordinateSystem());
    // A planned leg needs a point to begin from, so the first point is set directly in both modes.
    if (m_type == HandDrawn || m_drawRouteController.segPointArray().isEmpty()) {
        if (m_type == Planned)
            m_guiHuaFirstPoi = true;
        m_drawRouteController.addShouhuiPointWithCoordinate(centre);
        m_drawRouteController.setLastCoordinate(gps);
        // A directly set point is refreshed here, while a planned leg waits for its notification.
        loadCenterAndLineInfo();
        return;
    }
    if (m_type != Planned)
        return;
    // The screen refreshes when the planned leg is reported.
    if (m_walkOrDrive == 1)
        m_drawRouteController.addDrivingGuihuaRoutWithnextCoordinate(gps);
    else if (m_walkOrDrive == 0)
        m_drawRouteController.addWalkingGuihuaRoutWithnextCoordinate(gps);
}

void PaintPlanTrackViewController::deleteTheLastPoint()
{
    m_drawRouteController.deleteLastPoint();
    // The last coordinate and the length may both have changed, so the pin, the line and the hint
    // are all renewed.
    loadCenterAndLineInfo();
}

// ---- the pin, the dashed line and the hint ----------------------------------------------------

void PaintPlanTrackViewController::loadCenterAndLineInfo()
{
    // The three parts read the controller afresh each time, so this may be called at any moment;
    // the follow timer does so for each move of the map.
    setUpCenterViewWithType(m_type);
    refreshTargetLine();
    refreshRemindLabText();
}

// One decimal from 1000 metres on, whole metres below: 1530 gives "1.5km" and 640.4 gives "640m".
QString PaintPlanTrackViewController::meterString(double metres)
{
    if (metres >= 1000)
        return QString::asprintf("%.1fkm", metres / 1000);
    return QString::asprintf("%.0fm", metres);
}

// Direction from one screen point to another in degrees, clockwise from the top of the screen. It
// is a direction on the view, so on a turned map it is not a compass bearing.
int PaintPlanTrackViewController::bearingOnScreen(const QPointF &from, const QPointF &to)
{
    const double dx = to.x() - from.x();
    const double dy = to.y() - from.y();
    double degrees = 0;
    // Screen y grows downwards, so adding the arc tangent turns clockwise. With dx = 10 and dy =
    // 10 it is 90 + 45 = 135, to the lower right; with dx = -10 and dy = -10 it is 270 + 45 = 315,
    // to the upper left. The vertical case is kept apart to avoid dividing by zero.
    if (dx > 0)
        degrees = 90 + std::atan(dy / dx) * 180 / M_PI;
    else if (dx < 0)
        degrees = 270 + std::atan(dy / dx) * 180 / M_PI;
    else if (dy > 0)
        degrees = 180; // straight below; above and the same point read 0
    // Cuts off the fraction: 135.9 reads 135.
    return int(degrees);
}

QString PaintPlanTrackViewController::centerText() const
{
    return m_centerLabel ? m_centerLabel->text() : QString();
}

// Makes the pin at the first call and afterwards only renews it: the label with distance and
// direction from the last point, and the image for the mode.
void PaintPlanTrackViewController::setUpCenterViewWithType(quint64 mode)
{
    if (!m_centerView) {
        QPointer<PaintPlanTrackViewController> self(this);
        m_centerView = new CenterPinView([self] {
            if (self)
                self->addBtnAction();
        }, view());
        m_centerLabel = new QLabel(m_centerView);
        m_centerLabel->setProperty("tag", kPinLabelTag);
        m_centerLabel->setAlignment(Qt::AlignCenter);
        m_centerLabel->setFont(KitStyle::font(FontRole::Caption, QFont::Normal));
        m_centerLabel->setStyleSheet(QStringLiteral("color: black; background: %1;").arg(Palette::css(PaletteRole::FillLight)));
        // The label and the image let touches through, so that the pin beneath them gets the tap.
        m_centerLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_centerImage = new platform::ImageView(m_centerView);
        m_centerImage->setProperty("tag", kPinImageTag);
        m_centerImage->setContentMode(platform::ImageView::ContentMode::ScaleAspectFit);
        m_centerImage->setAttribute(Qt::WA_TransparentForMouseEvents);
        // A child added to a view already on screen stays hidden until it is shown.
        m_centerView->show();
    }
    const platform::LocationCoordinate2D last = m_drawRouteController.lastCoordinate();
    QXMapView *map = mapView();
    if (isSet(last) && map) {
        const quint32 system = mapCoordinateSystem();
        const platform::LocationCoordinate2D centre = centerMapCoordinate();
        // The last point is kept in GPS, so the centre is turned to GPS as well before the
        // distance is measured.
        const platform::LocationCoordinate2D centreGps = guidance::toGps(centre, system);
        m_distance = platform::MetersBetweenMapPoints(platform::MapPointForCoordinate(last),
                                                      platform::MapPointForCoordinate(centreGps));
        // For the screen the last point goes the other way, from GPS to the map's system. Here end
        // is the last point and here is the pin, so the label tells the direction from the last
        // point to the pin.
        const QPointF end = map->convertCoordinateToPointToView(guidance::toMap(last, system), view());
        const QPointF here = map->convertCoordinateToPointToView(centre, view());
        m_centerLabel->setText(QStringLiteral("%1(%2)").arg(meterString(m_distance),
                                                            QString::asprintf("%d\u00BA", bearingOnScreen(end, here))));
        m_centerLabel->show();
    } else {
        // Without a last point there is nothing to measure from, and the layout then leaves no
        // room for the label.
        m_centerLabel->hide();
    }
    if (mode == HandDrawn)
        m_centerImage->setImage(Icons::image(IconId::RouteCentre, QSize(25, 35), PaletteRole::RouteEnd));
    else if (mode == Planned)
        m_centerImage->setImage(Icons::image(IconId::RouteCentre, QSize(25, 35), NavigationStyle::otherAppBlue()));
    // The text may have grown or shrunk, and the pin's size depends on it.
    layoutCneterView();
}

// Puts the label above the image and sets both so that the image's lower edge lies at the map's
// centre, the spot where a point is added.
void PaintPlanTrackViewController::layoutCneterView()
{
    if (!m_centerView || !mapView())
        return;
    QSize fitting(0, 0);
    // Asks whether the label is shown within the pin, which also works while the screen itself is
    // not visible yet.
    if (m_centerLabel->isVisibleTo(m_centerView) && !m_centerLabel->text().isEmpty()) {
        const QRect r = m_centerLabel->fontMetrics().boundingRect(QRect(0, 0, 200, 1000), Qt::TextWordWrap, m_centerLabel->text());
        fitting = QSize(r.width() + 4, r.height() + 2);
    }
    // With a text of 76 by 14 the label takes 80 by 16, so the pin is 80 wide and 16 + 35 = 51
    // high. For a map centre of 180, 300 it goes to x = 140 and y = 249, ending at 300, with the
    // image at x = 27. Without a label the pin is just the image, 25 by 35.
    const int w = std::max(fitting.width(), 25);
    const int h = fitting.height() + 35;
    const QPoint centre = mapView()->geometry().center();
    m_centerView->setGeometry(centre.x() - w / 2, centre.y() - h, w, h);
    m_centerLabel->setGeometry(0, 0, w, fitting.height());
    m_centerImage->setGeometry(fitting.width() > 25 ? (w - 25) / 2 : 0, fitting.height(), 25, 35);
    m_centerView->raise();
}

// Redraws the dashed line from the last point to the map's centre.
void PaintPlanTrackViewController::refreshTargetLine()
{
    QXMapView *map = mapView();
    const platform::LocationCoordinate2D last = m_drawRouteController.lastCoordinate();
    // The old line goes before the check, so it also disappears once there is no last point. The
    // guarded pointer turns null by itself, and deleting null does nothing.
    delete m_centerline.data();
    if (!isSet(last) || !map)
        return;
    const platform::LocationCoordinate2D centre = centerMapCoordinate();
    // These points are relative to the map, in which the line is drawn, while the pin's label
    // works with points in the screen's view.
    const QPointF from = map->convertCoordinateToPointToView(guidance::toMap(last, mapCoordinateSystem()));
    const QPointF to = map->convertCoordinateToPointToView(centre);
    m_centerline = ViewDrawing::dashLineFromPoint(map, from, to, 7, 7, Qt::red, 3);
    m_lastCenterCoord = centre;
}

void PaintPlanTrackViewController::refreshRemindLabText()
{
    if (!m_remindLab)
        return;
    // Shows the length of the whole drawn route, not the distance from the last point to the pin.
    if (isSet(m_drawRouteController.lastCoordinate()))
        m_remindLab->setText(StringUtility::formatedStringFromDistance(float(m_drawRouteController.distance())));
    else
        m_remindLab->setText(text("拖动地图，点击图标或“添加”确定点"));
}

// ---- following the map -----------------------------------------------------------------------

bool PaintPlanTrackViewController::isFollowingMap() const
{
    return m_shouhuiDisplaylink && m_shouhuiDisplaylink->isValid();
}

// Called at the start and at the end of each map movement, so a running timer is left as it is and
// not started twice.
void PaintPlanTrackViewController::followMap()
{
    if (!m_shouhuiDisplaylink)
        m_shouhuiDisplaylink = new platform::Timer(this);
    // Common mode: the pin must follow while the map is being dragged.
    if (!m_shouhuiDisplaylink->isValid())
        m_shouhuiDisplaylink->start(kFollowIntervalMs / 1000.0, true, [this] { timeRefreshCenterAndLine(); },
                                    platform::RunLoopMode::Common);
}

void PaintPlanTrackViewController::timeRefreshCenterAndLine()
{
    const platform::LocationCoordinate2D centre = centerMapCoordinate();
    // Exact comparison is enough, as a resting map keeps reporting the same centre. Without a
    // remembered centre the map counts as moved, so the first tick refreshes.
    const bool moved = !m_lastCenterCoord || m_lastCenterCoord->latitude != centre.latitude
                       || m_lastCenterCoord->longitude != centre.longitude;
    if (moved) {
        // Needed although refreshTargetLine stores the centre too: that method returns early while
        // no point is set, and each tick would then count as a move.
        m_lastCenterCoord = centre;
        loadCenterAndLineInfo();
    } else if (m_regionSettled && m_shouhuiDisplaylink) {
        // The map has come to rest: nothing to follow until it moves again.
        m_shouhuiDisplaylink->invalidate();
    }
}

// Stops and drops the timer. A second call finds none and does nothing, and followMap makes a new
// one at the next map movement.
void PaintPlanTrackViewController::completeAnimation()
{
    if (m_shouhuiDisplaylink) {
        m_shouhuiDisplaylink->invalidate();
        m_shouhuiDisplaylink->deleteLater();
    }
    m_shouhuiDisplaylink = nullptr;
}

void PaintPlanTrackViewController::regionWillChangeAnimated(KRMapView *map, bool animated)
{
    KorvaMapViewController::regionWillChangeAnimated(map, animated);
    // While this is false a pause in the middle of a drag does not stop the timer, although the
    // centre stands still.
    m_regionSettled = false;
    followMap();
}

void PaintPlanTrackViewController::regionDidChangeAnimated(KRMapView *map, bool animated)
{
    // Neither the picker's panel nor its reverse geocoding runs on this screen.
    KorvaMapViewController::regionDidChangeAnimated(map, animated);
    // The timer may now stop, but does so only at a tick that finds the centre unchanged, so the
    // final position is still drawn.
    m_regionSettled = true;
    followMap();
}

void PaintPlanTrackViewController::viewWillAppear(bool animated)
{
    CoordinatePickerViewController::viewWillAppear(animated);
    // The map reports its movements and asks for marker views through the delegate, and both the
    // pin and the markers depend on that.
    if (mapView())
        mapView()->setDelegate(this);
}

void PaintPlanTrackViewController::viewWillDisappear(bool animated)
{
    CoordinatePickerViewController::viewWillDisappear(animated);
    // The timer must not go on redrawing a screen that is out of sight.
    completeAnimation();
}

// ---- modes -----------------------------------------------------------------------------------

void PaintPlanTrackViewController::showMode(quint64 mode)
{
    // The button of the other mode is the one enabled, so a tap can only change the mode. Both
    // buttons and the selection must exist by now.
    const bool planned = mode == Planned;
    m_shouhuiBtn->setEnabled(planned);
    m_guihuaBtn->setEnabled(!planned);
    // Disabled buttons keep the white title: the selected mode simply takes no touches.
    m_shouhuiBtn->setStyleSheet(modeButtonStyle() + QStringLiteral("QPushButton:disabled { color: white; }"));
    m_guihuaBtn->setStyleSheet(modeButtonStyle() + QStringLiteral("QPushButton:disabled { color: white; }"));
    m_modeSelection->setGeometry(planned ? m_guihuaBtn->geometry() : m_shouhuiBtn->geometry());
    // The coloured field lies under the buttons, or it would cover their titles.
    m_modeSelection->lower();
}

// Changes how the next point is joined; the points already drawn stay. The choice between walking
// and driving is hidden, as it has no part in this mode.
void PaintPlanTrackViewController::shouhuiAction()
{
    m_type = HandDrawn;
    showMode(HandDrawn);
    if (m_selectBtn)
        m_selectBtn->hide();
    setUpCenterViewWithType(HandDrawn);
}

void PaintPlanTrackViewController::guihuaAction()
{
    m_type = Planned;
    showMode(Planned);
    setUpCenterViewWithType(Planned);
    // Made at the first change to this mode. The layout places the button only if it exists, so it
    // is run again here.
    if (!m_selectBtn) {
        m_selectBtn = new QPushButton(view());
        m_selectBtn->setFont(KitStyle::font(FontRole::Body, QFont::Normal));
        m_selectBtn->setIcon(QIcon(QPixmap::fromImage(Icons::image(IconId::ChevronDown, 12, PaletteRole::OnBrand))));
        m_selectBtn->setLayoutDirection(Qt::RightToLeft);
        m_selectBtn->setStyleSheet(QStringLiteral("QPushButton { color: white; background: %1; border: none;"
                                                  " border-radius: 3px; }").arg(Palette::css(PaletteRole::Dimming)));
        connect(m_selectBtn, &QPushButton::clicked, this, [this] { shaixuanAction(); });
        setShaixuanTitle();
        viewDidLayoutSubviews();
    }
    m_selectBtn->show();
    m_selectBtn->raise();
}

void PaintPlanTrackViewController::setShaixuanTitle()
{
    // Each value but 0 reads as driving.
    if (m_selectBtn)
        m_selectBtn->setText(m_walkOrDrive != 0 ? text("驾车") : text("步行"));
}

// The rows stand in the order of m_walkOrDrive, 0 walking and 1 driving, so the index can be
// stored directly. The choice applies to legs added from now on.
void PaintPlanTrackViewController::shaixuanAction()
{
    const QList<ActionSheetItem> items{ActionSheetItem(text("步行")), ActionSheetItem(text("驾车"))};
    m_actionSheet = new LYTActionSheet(QString(), text("取消"), items);
    m_actionSheet->setSelectedIndex(qint64(m_walkOrDrive));
    QPointer<PaintPlanTrackViewController> self(this);
    m_actionSheet->showInView(view(), [self](qint64 index) {
        if (!self)
            return;
        // Another index leaves the earlier choice as it was.
        if (index == 0 || index == 1)
            self->m_walkOrDrive = quint64(index);
        self->setShaixuanTitle();
    });
}

// ---- markers ---------------------------------------------------------------------------------

platform::AnnotationView *PaintPlanTrackViewController::viewForAnnotation(KRMapView *map, const platform::AnnotationPtr &annotation)
{
    if (std::dynamic_pointer_cast<LinePointAnnotation>(annotation)) {
        quint64 pointType = 0;
        // The mark set by addBtnAction holds for one point: the first view asked for afterwards
        // uses it up, and later points get type 0 again.
        if (m_guiHuaFirstPoi) {
            m_guiHuaFirstPoi = false;
            pointType = 1;
        }
        return DrawPlanRoutManager::mapView(map, annotation, pointType);
    }
    if (std::dynamic_pointer_cast<RouteAnnotation>(annotation))
        return DrawPlanRoutManager::mapView(map, annotation, 1);
    return CoordinatePickerViewController::viewForAnnotation(map, annotation);
}

// ---- saving ----------------------------------------------------------------------------------

void PaintPlanTrackViewController::saveTheTrack()
{
    // A track needs at least two points to form a line.
    if (m_drawRouteController.points().size() < 2) {
        ViewProgress::showMessage(view(), text("请先绘制轨迹"));
        return;
    }
    const KorvaTrackDataPtr data = m_drawRouteController.drawedTrackData();
    // This is the information object of the track itself, so the values set on it below go along
    // to the editor.
    const KorvaTrackInfoPtr info = data->trackInfo();
    // The statistics of a drawn line know nothing of the planned legs: keep the route length.
    const double mileage = info->totalMileage();
    // Recalculates the information from the points and may overwrite the length, so the length is
    // read before this call and put back after it.
    data->updateTrackInfoWithDataStatistics();
    info->setTotalMileage(mileage);
    // The user can be null even when logged in; the creator is then left unset and the track can
    // still be saved.
    if (const auto user = AccountManager::hasLoggedIn() ? AccountManager::loggedInUserInfo() : nullptr) {
        info->setCreaterId(user->uid);
        info->setCreaterName(user->displayName());
    }
    info->setSportType(-1);

    // Once stored, the user's track list takes this screen's place.
    QPointer<PaintPlanTrackViewController> self(this);
    TracksRoutes::shared().openTrackInfoEditor(this, data, text("保存轨迹"), [self](const KorvaTrackInfoPtr &) {
        if (self)
            TracksRoutes::shared().showMyTracksReplacing(self);
    });
}

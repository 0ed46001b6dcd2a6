/*
 * Lets the user mark the corners of a polygon by moving the map under a fixed centre marker, and
 * shows the enclosed area. The draw controller holds the corners; after an add or an undo, the
 * marker, the guide line, the polygon and the area are all derived from it again. Corners are kept
 * in the map's coordinate system, while the last coordinate is kept in WGS-84 and converted
 * whenever it is drawn. While the map moves, a repeating timer refreshes the marker label and the
 * dashed line. The chosen unit affects only the result text, not m_area.
 */
#include "Toolbox/Screens/Area/AreaCalculateViewController.h"

#include "Controls/Style/KitFonts.h"
#include "Toolbox/Logic/Area/AreaCalculateLogic.h"
#include "Toolbox/Screens/Area/AreaCalculateUnitViewController.h"

#include "Controls/Extensions/ViewGeometry.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Style/Palette.h"
#include "Map/Services/Location/KRLocationConverter.h"
#include "Map/Kit/MapScreen/QXMapView.h"
#include "Map/Services/BaseMap/RouteAnnotation.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/Timer.h"
#include "Platform/Map/MapGeometry.h"
#include "Platform/Map/Overlay.h"
#include "Platform/Map/PolygonRenderer.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/NavigationController.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

#include <vector>

namespace {

using Coordinate = platform::LocationCoordinate2D;

// Latitude and longitude both at 0 stand for "no corner yet". A point with just one of them at 0
// still counts as set.
bool isCornerSet(const Coordinate &c)
{
    return c.latitude != 0 || c.longitude != 0;
}

// Runs `tapped` when a press is released inside the widget: the centre marker and the result
// line take taps.
class AreaTapFilter : public QObject
{
public:
    // The filter is a child of its target and is deleted with it, so callers create it without
    // keeping a pointer.
    AreaTapFilter(QWidget *target, std::function<void()> tapped) : QObject(target), m_tapped(std::move(tapped))
    {
        target->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonRelease) {
            auto *widget = static_cast<QWidget *>(watched);
            // Qt sends the release to the widget that took the press even when the pointer has
            // left it, so a press dragged outside must not count as a tap.
            if (widget->rect().contains(static_cast<QMouseEvent *>(event)->position().toPoint()) && m_tapped)
                m_tapped();
            // The release is swallowed whether or not it counted as a tap.
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_tapped;
};

} // namespace

AreaCalculateViewController::AreaCalculateViewController(QObject *parent) : CoordinatePickerViewController(parent)
{
}

AreaCalculateViewController::~AreaCalculateViewController()
{
    // Notifications and the timer are stopped first and the controller's pointer back to this
    // screen is cleared, so that none of them calls into an object being destroyed.
    m_observers.unobserveForAllNotifications();
    completeAnimation();
    m_drawRouteController.setViewCTr(nullptr);
}

void AreaCalculateViewController::viewDidLoad()
{
    CoordinatePickerViewController::viewDidLoad();
    setTitle(KRLocalizedString(QStringLiteral("面积计算")));
    QPointer<AreaCalculateViewController> self(this);
    m_observers.observeForNotification(kShouhuiRouteSearchSuccessNotification, nullptr, [self](const void *) {
        if (self)
            self->loadCenterAndLineInfo();
    });

    QXMapView *map = mapView();
    map->setShowsCompass(false);
    map->setMapToolsMargin({10, 10, 54, 10});
    // The picker's own marker gives way to the one built by setUpCenterView, which takes taps and
    // carries a label.
    if (centerImageView())
        centerImageView()->hide();
    setUpCenterView();
    delete confirmButton();

    buildBottomBar();
    buildRemindLab();

    m_drawRouteController.setMapView(map);
    m_drawRouteController.setViewCTr(this);
    // Earlier layout passes return at once while the bottom bar is missing, so the finished set of
    // widgets is laid out here.
    viewDidLayoutSubviews();
}

void AreaCalculateViewController::buildBottomBar()
{
    m_bottomBar = new QWidget(view());
    m_bottomBar->setAttribute(Qt::WA_StyledBackground);
    m_bottomBar->setStyleSheet(QStringLiteral("background: %1;").arg(Palette::css(PaletteRole::DarkBar)));

    m_addButton = new QPushButton(KRLocalizedString(QStringLiteral("添 加")), m_bottomBar);
    m_addButton->setFont(KitStyle::font(FontRole::Body));
    m_addButton->setStyleSheet(QStringLiteral("QPushButton { color: white; background: transparent; border: 0.5px solid %1;"
                                              " border-radius: 15px; }").arg(Palette::css(PaletteRole::Brand)));
    connect(m_addButton, &QPushButton::clicked, this, [this] { addBtnAction(); });

    m_undoButton = new QPushButton(m_bottomBar);
    m_undoButton->setIcon(QIcon(QPixmap::fromImage(Icons::image(IconId::Undo, 30, PaletteRole::OnBrand))));
    m_undoButton->setIconSize(QSize(30, 30));
    m_undoButton->setStyleSheet(QStringLiteral("border: none; background: transparent;"));
    connect(m_undoButton, &QPushButton::clicked, this, [this] { deleteTheLastPoint(); });
}

void AreaCalculateViewController::buildRemindLab()
{
    m_remindLab = new QLabel(AreaCalculateLogic::getPromptLabNomalText(), view());
    m_remindLab->setAlignment(Qt::AlignCenter);
    m_remindLab->setStyleSheet(QStringLiteral("color: white; background: %1;").arg(Palette::css(PaletteRole::DimmingAlert)));
    QPointer<AreaCalculateViewController> self(this);
    new AreaTapFilter(m_remindLab, [self] {
        if (self)
            self->remindLabTap();
    });
}

void AreaCalculateViewController::viewDidLayoutSubviews()
{
    CoordinatePickerViewController::viewDidLayoutSubviews();
    // A layout pass can arrive before viewDidLoad has built the bar. The bar then stands for the
    // other widgets too, as they are all made in the same run.
    if (!m_bottomBar || !mapView())
        return;
    const QRect bounds = view()->rect();
    const int top = mapView()->geometry().top();
    const int width = bounds.width();
    // On the phone the bar's 105 points from the screen's foot, in a view that starts under
    // the bars, put it on the view's bottom edge; this view spans the whole window.
    m_bottomBar->setGeometry(0, bounds.height() - 44, width, 44);
    // Takes the middle third of the bar: at a width of 360 it starts at 180 - 60 = 120 and is 120
    // wide. The top at 7 leaves 7 pixels above and below in the bar's 44.
    m_addButton->setGeometry(width / 2 - width / 6, 22 - 15, width / 3, 30);
    m_undoButton->setGeometry(20, 7, 30, 30);
    m_bottomBar->raise();
    m_remindLab->setGeometry(0, top, width, 30);
    m_remindLab->setFont(KitStyle::font(width > 330 ? FontRole::Body : FontRole::Detail));
    m_remindLab->raise();
    // The marker is placed from the map's geometry, so it has to follow each layout pass.
    layoutCneterView();
}

Coordinate AreaCalculateViewController::centerMapCoordinate() const
{
    return mapView() ? mapView()->centerCoordinate() : Coordinate{0, 0};
}

// The order is that of the controller's points. It matters, because the crossing test, the area
// and the polygon all read neighbours in this list as edges.
QList<Coordinate> AreaCalculateViewController::cornerCoordinates() const
{
    QList<Coordinate> corners;
    for (const LinePointAnnotationPtr &point : m_drawRouteController.points())
        corners.append(point->coordinate());
    return corners;
}

// ---- corners -----------------------------------------------------------------------------------

void AreaCalculateViewController::addBtnAction()
{
    if (!mapView())
        return;
    const Coordinate candidate = centerMapCoordinate();
    // Tested before anything is stored, so a refused corner leaves the chain, the polygon and the
    // area untouched. Only a crossing by the new edge is refused here.
    const AreaCalculateLogic::CrossResult crossing = AreaCalculateLogic::hasCrossLineWithNewPoint(cornerCoordinates(), candidate);
    if (crossing == AreaCalculateLogic::NewEdgeCrosses) {
        ViewProgress::showMessage(view(), AreaCalculateLogic::crossingRefusedText());
        return;
    }
    m_drawRouteController.addShouhuiPointWithCoordinate(candidate);
    // The corner itself was stored in the map's system, but the last coordinate is kept in WGS-84.
    // It must be set before loadCenterAndLineInfo, which measures and draws from it.
    m_drawRouteController.setLastCoordinate(KRLocationConverter::gpsCoordinateFromMapCoordinate(candidate, mapCoordinateSystem()));
    loadCenterAndLineInfo();
    refreshMapOVerlay();
    // A closing edge across the chain shows the continue prompt instead of an area.
    areaCalculate();
}

void AreaCalculateViewController::deleteTheLastPoint()
{
    // The remaining steps read the controller's state, so the point has to go first. With fewer
    // than three corners left the polygon disappears and the prompt returns.
    m_drawRouteController.deleteLastPoint();
    loadCenterAndLineInfo();
    refreshMapOVerlay();
    areaCalculate();
}

void AreaCalculateViewController::areaCalculate()
{
    const QList<Coordinate> corners = cornerCoordinates();
    if (corners.size() < 3) {
        resetAreaCalculate();
        return;
    }
    // The ring is checked again as it stands: an undo can leave a corner whose closing edge
    // crosses the chain, and that ring has no area.
    const QList<Coordinate> chain = corners.mid(0, corners.size() - 1);
    // The last corner is played as the new point against the others: with corners A, B, C and D,
    // the chain is A, B, C and D is tested. Unlike in addBtnAction, a result other than NoCrossing
    // counts here, the closing edge included.
    if (AreaCalculateLogic::hasCrossLineWithNewPoint(chain, corners.last()) != AreaCalculateLogic::NoCrossing) {
        // An area of 0 also makes remindLabTap ignore taps, so no units are offered for a ring
        // without an area.
        m_area = 0;
        showResult(AreaCalculateLogic::continuePromptText());
        return;
    }
    // The corners are in the map's system; the area is measured on the ellipsoid in WGS-84.
    const quint32 system = mapCoordinateSystem();
    // The converted corners go into a separate list; the controller's points stay in the map's
    // system for drawing.
    QList<Coordinate> gps;
    for (const Coordinate &corner : corners)
        gps.append(KRLocationConverter::gpsCoordinateFromMapCoordinate(corner, system));
    // The area stays in square metres, and the unit is applied only when the text is made. That
    // lets the unit screen start from m_area whichever unit is on show.
    m_area = AreaCalculateLogic::getAreaWithPoints(gps);
    showResult(AreaCalculateLogic::resultText(m_area, m_unit, m_unitString));
}

void AreaCalculateViewController::resetAreaCalculate()
{
    m_area = 0;
    showResult(AreaCalculateLogic::getPromptLabNomalText());
}

void AreaCalculateViewController::showResult(const QString &text)
{
    if (m_remindLab)
        m_remindLab->setText(text);
}

void AreaCalculateViewController::remindLabTap()
{
    // Zero means there is no result yet, so the line acts as plain text until an area exists.
    if (m_area == 0)
        return;
    auto *units = new AreaCalculateUnitViewController(m_area);
    QPointer<AreaCalculateViewController> self(this);
    // The unit screen calls this before it pops, so the result line already shows the new unit
    // when this screen returns. The QPointer covers the case that this screen has gone by then.
    units->setDidSelectedUnitBlock([self](AreaCalculateUnitViewController *, const QString &unitString, double unit) {
        if (!self)
            return;
        self->m_unit = unit;
        self->m_unitString = unitString;
        self->areaCalculate();
    });
    // The unit screen is created without a parent, so it is deleted here when there is no
    // navigation controller to push it on.
    if (navigationController())
        navigationController()->pushViewController(units, true);
    else
        delete units;
}

// ---- the polygon -------------------------------------------------------------------------------

void AreaCalculateViewController::refreshMapOVerlay()
{
    QXMapView *map = mapView();
    // The old polygon is taken off the map while the pointer to it is still held; after the reset
    // there would be nothing left to name it by.
    if (m_mapAreaOverlay && map)
        map->removeOverlay(m_mapAreaOverlay);
    m_mapAreaOverlay.reset();
    const QList<Coordinate> corners = cornerCoordinates();
    if (corners.size() < 3 || !map)
        return;
    // The member is set before the overlay is added, because rendererForOverlay recognises the
    // polygon by comparing against it.
    m_mapAreaOverlay = std::shared_ptr<platform::Polygon>(
        platform::Polygon::polygonWithCoordinates(std::vector<Coordinate>(corners.begin(), corners.end())));
    map->addOverlay(m_mapAreaOverlay);
}

std::shared_ptr<platform::OverlayRenderer> AreaCalculateViewController::rendererForOverlay(KRMapView *map, platform::Overlay *overlay)
{
    // Matched by identity, so other overlays on the map keep the rendering of the base class.
    if (m_mapAreaOverlay && overlay == m_mapAreaOverlay.get()) {
        auto renderer = std::make_shared<platform::PolygonRenderer>(m_mapAreaOverlay.get());
        renderer->setFillColor(Palette::color(PaletteRole::SignalRedVeil));
        renderer->setStrokeColor(Palette::color(PaletteRole::SignalRedVeil));
        renderer->setLineWidth(2);
        return renderer;
    }
    return CoordinatePickerViewController::rendererForOverlay(map, overlay);
}

platform::AnnotationView *AreaCalculateViewController::viewForAnnotation(KRMapView *map, const platform::AnnotationPtr &annotation)
{
    // The casts serve only as type tests. The last argument tells the drawing helper which case it
    // has: 0 for a line point, 1 for a route annotation. Other annotations go to the base class.
    if (std::dynamic_pointer_cast<LinePointAnnotation>(annotation))
        return DrawPlanRoutManager::mapView(map, annotation, 0);
    if (std::dynamic_pointer_cast<RouteAnnotation>(annotation))
        return DrawPlanRoutManager::mapView(map, annotation, 1);
    return CoordinatePickerViewController::viewForAnnotation(map, annotation);
}

// ---- the centre marker and the guide line ------------------------------------------------------

void AreaCalculateViewController::loadCenterAndLineInfo()
{
    setUpCenterView();
    refreshTargetLine();
}

void AreaCalculateViewController::setUpCenterView()
{
    // The widgets are made on the first call, and later calls only refresh the label and the
    // layout. That is why loadCenterAndLineInfo can call this on each map move.
    if (!m_centerView) {
        m_centerView = new QWidget(view());
        QPointer<AreaCalculateViewController> self(this);
        new AreaTapFilter(m_centerView, [self] {
            if (self)
                self->addBtnAction();
        });
        m_centerLabel = new QLabel(m_centerView);
        m_centerLabel->setProperty("tag", kCenterLabelTag);
        m_centerLabel->setAlignment(Qt::AlignCenter);
        m_centerLabel->setFont(KitStyle::font(FontRole::Caption));
        m_centerLabel->setStyleSheet(QStringLiteral("color: black; background: %1;").arg(Palette::css(PaletteRole::FillLight)));
        // The label and the picture let mouse events through to m_centerView, where the tap filter
        // sits. Otherwise a tap on them would not reach the filter on their parent.
        m_centerLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_centerImage = new platform::ImageView(Icons::image(IconId::RouteCentre, QSize(25, 35), PaletteRole::RouteEnd), m_centerView);
        m_centerImage->setProperty("tag", kCenterImageTag);
        m_centerImage->setContentMode(platform::ImageView::ContentMode::ScaleAspectFit);
        m_centerImage->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_centerView->show();
    }
    const Coordinate last = m_drawRouteController.lastCoordinate();
    QXMapView *map = mapView();
    if (isCornerSet(last) && map) {
        const quint32 system = mapCoordinateSystem();
        const Coordinate centre = centerMapCoordinate();
        // The last corner is in WGS-84, so the centre is converted as well before the distance is
        // taken. Mixing the two systems would add their offset to the result.
        const Coordinate centreGps = KRLocationConverter::gpsCoordinateFromMapCoordinate(centre, system);
        m_distance = platform::MetersBetweenMapPoints(platform::MapPointForCoordinate(last),
                                                      platform::MapPointForCoordinate(centreGps));
        // The angle is taken between screen points, so both ends are converted into the same view.
        // The corner first goes back to the map's system, as the centre is already in it.
        const QPointF corner =
            map->convertCoordinateToPointToView(KRLocationConverter::mapCoordinateFromGpsCoordinate(last, system), view());
        const QPointF here = map->convertCoordinateToPointToView(centre, view());
        m_centerLabel->setText(QStringLiteral("%1(%2)").arg(
            AreaCalculateLogic::meterString(m_distance),
            QString::asprintf("%d\u00BA", AreaCalculateLogic::bearingOnScreen(corner, here))));
        m_centerLabel->show();
    } else {
        // With no last corner there is no distance to show, and layoutCneterView then shrinks the
        // marker to its picture alone.
        m_centerLabel->hide();
    }
    layoutCneterView();
}

void AreaCalculateViewController::layoutCneterView()
{
    if (!m_centerView || !mapView())
        return;
    QSize fitting(0, 0);
    // isVisibleTo asks whether the label would show once its parent does, so the measurement also
    // works before the screen is on display.
    if (m_centerLabel->isVisibleTo(m_centerView) && !m_centerLabel->text().isEmpty()) {
        const QRect r = m_centerLabel->fontMetrics().boundingRect(QRect(0, 0, 200, 1000), Qt::TextWordWrap, m_centerLabel->text());
        fitting = QSize(r.width() + 4, r.height() + 2);
    }
    // The marker's lower edge rests on the map's centre. For a label measured at 80 by 14, the
    // fitting size is 84 by 16, so the marker is 84 wide and 16 + 35 = 51 high. With the map's
    // centre at (200, 300) it starts at (158, 249), and the picture sits at x (84 - 25) / 2 = 29
    // below the label.
    const int w = std::max(fitting.width(), 25);
    const int h = fitting.height() + 35;
    const QPoint centre = mapView()->geometry().center();
    m_centerView->setGeometry(centre.x() - w / 2, centre.y() - h, w, h);
    m_centerLabel->setGeometry(0, 0, w, fitting.height());
    m_centerImage->setGeometry((w - 25) / 2, fitting.height(), 25, 35);
    m_centerView->raise();
}

void AreaCalculateViewController::refreshTargetLine()
{
    QXMapView *map = mapView();
    const Coordinate last = m_drawRouteController.lastCoordinate();
    // The old line goes before the checks, so none is left on the map when there is no last
    // corner. Deleting a null pointer does nothing.
    delete m_centerline.data();
    if (!isCornerSet(last) || !map)
        return;
    const Coordinate centre = centerMapCoordinate();
    // The line is drawn on the map, so no other view is named for the conversion, unlike in
    // setUpCenterView, where the points are wanted in the screen's view.
    const QPointF from =
        map->convertCoordinateToPointToView(KRLocationConverter::mapCoordinateFromGpsCoordinate(last, mapCoordinateSystem()));
    const QPointF to = map->convertCoordinateToPointToView(centre);
    m_centerline = ViewDrawing::dashLineFromPoint(map, from, to, 7, 7, Palette::color(PaletteRole::SignalRed), 3);
    // Recording the centre keeps the next timer tick from drawing the same line again.
    m_lastCenterCoord = centre;
}

// ---- following the map -------------------------------------------------------------------------

bool AreaCalculateViewController::isFollowingMap() const
{
    // A timer that exists but has been invalidated does not count as following.
    return m_shouhuiDisplaylink && m_shouhuiDisplaylink->isValid();
}

void AreaCalculateViewController::followMap()
{
    // Made on first use; once running it follows the map until the screen goes.
    if (!m_shouhuiDisplaylink)
        m_shouhuiDisplaylink = new platform::Timer(this);
    // Both region callbacks come through here, often in quick succession, and a running timer must
    // not be restarted. Dividing by 1000.0 keeps the fraction: 20 ms would become 0.02 s, where
    // whole-number division would give 0.
    if (!m_shouhuiDisplaylink->isValid())
        m_shouhuiDisplaylink->start(kFollowIntervalMs / 1000.0, true, [this] { timeRefreshCenterAndLine(); },
                                    platform::RunLoopMode::Common);
}

void AreaCalculateViewController::timeRefreshCenterAndLine()
{
    const Coordinate centre = centerMapCoordinate();
    // Ticks with an unchanged centre do no work. The centre is stored here as well as in
    // refreshTargetLine, since that returns early while there is no corner and would leave each
    // tick looking like a move.
    if (!m_lastCenterCoord || m_lastCenterCoord->latitude != centre.latitude || m_lastCenterCoord->longitude != centre.longitude) {
        m_lastCenterCoord = centre;
        loadCenterAndLineInfo();
    }
}

void AreaCalculateViewController::completeAnimation()
{
    // Safe to repeat: it runs when the screen disappears and again from the destructor. Clearing
    // the pointer makes followMap create a new timer if the map moves later.
    if (m_shouhuiDisplaylink) {
        m_shouhuiDisplaylink->invalidate();
        m_shouhuiDisplaylink->deleteLater();
    }
    m_shouhuiDisplaylink = nullptr;
}

void AreaCalculateViewController::regionWillChangeAnimated(KRMapView *map, bool animated)
{
    // Names KorvaMapViewController directly and so passes over the handling in
    // CoordinatePickerViewController.
    KorvaMapViewController::regionWillChangeAnimated(map, animated);
    followMap();
}

void AreaCalculateViewController::regionDidChangeAnimated(KRMapView *map, bool animated)
{
    // Neither the picker's panel nor its reverse geocoding runs on this screen.
    KorvaMapViewController::regionDidChangeAnimated(map, animated);
    followMap();
}

void AreaCalculateViewController::viewWillAppear(bool animated)
{
    CoordinatePickerViewController::viewWillAppear(animated);
    // The delegate is set again on each appearance, so map callbacks come to this screen after it
    // returns from the unit list.
    if (mapView())
        mapView()->setDelegate(this);
}

void AreaCalculateViewController::viewWillDisappear(bool animated)
{
    CoordinatePickerViewController::viewWillDisappear(animated);
    // No ticks are needed while the screen is away; the next region change starts the timer again.
    completeAnimation();
}

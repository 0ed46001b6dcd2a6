// Map taps on the main map: long press marks a point with a line and a bearing sector from
// the user and opens the location panel; a tap on the user opens it for the own position; a
// blank tap closes it, clears the mark or toggles full screen. Also distance measuring.
#include "Controls/Style/Palette.h"
#include "Map/Kit/MainMap/TrackMainViewController.h"

#include "Base/Text/ValueFormatting.h"
#include "Map/Services/Annotation/NorthCornorAnnotation.h"
#include "Map/Services/Location/KRLocationConverter.h"
#include "Map/Screens/MainMap/TrackRecordingControlView.h"
#include "Map/Services/Overlays/KRPolyline.h"
#include "Map/Services/Overlays/PolylineTag.h"
#include "Map/Screens/ToolItems/MapStatusView.h"
#include "Navigation/Services/Engine/NavigationManager.h"
#include "Navigation/Kit/RoutePlanning/DrawRouteController.h"
#include "Navigation/Kit/RoutePlanning/RoutePointControlView.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Map/AnnotationView.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ViewUtilities.h"
#include "Points/Services/Model/InterestPointData.h"
#include "Navigation/NavigationRoutes.h"
#include "Points/PointsRoutes.h"
#include "Share/ShareRoutes.h"
#include "Tracks/TracksRoutes.h"
#include "Sport/Kit/Views/QXSportActivity.h"

#include <QGuiApplication>
#include <QPointer>

#include <algorithm>
#include <cmath>

// One tap does one thing, in a fixed order: add a measuring point, else close the location panel,
// else clear a mark left on the map, else toggle full screen. A user with both the panel and
// normal bars showing therefore needs one tap to close the panel and another to enter full screen.
void TrackMainViewController::onClickedMapBlank(KRMapView *, const platform::LocationCoordinate2D &coordinate)
{
    if (isDistanceMeasuring()) {
        // The controller is dropped as soon as measuring is being left, while the bar is still
        // sliding away. A tap in that time adds no point and is still swallowed.
        if (m_drawRouteController) {
            m_drawRouteController->addPointWithCoordinate(coordinate);
            updateDrawRouteControlView();
        }
        return;
    }
    // Cancels a mark that is still pending: the panel adds it 0.2 seconds after opening, and only
    // if this flag is still set.
    m_showAnyPoint = false;
    if (m_locationInfoView) {
        hideLocationInfo();
        return;
    }
    // The pointer is kept after the mark is taken off the map, so the map's own list has to tell
    // whether it is showing.
    if (m_anyPoint && mapView()->annotations().contains(m_anyPoint)) {
        mapView()->removeAnnotation(m_anyPoint);
        if (m_cornerAnnotation)
            mapView()->removeAnnotation(m_cornerAnnotation);
        if (m_distanceLines)
            mapView()->removeOverlay(m_distanceLines);
        return;
    }
    setMapFullScreen(!m_mapFullScreen, true);
}

// Expects a coordinate in the map's own system, not GPS. It is also called by gotoCoordinate and
// openLocationInfoPage, which convert first and then replay a long press at the place. The old
// mark, line and sector go first, even when measuring stops the rest.
void TrackMainViewController::onLongClick(KRMapView *, const platform::LocationCoordinate2D &coordinate)
{
    if (m_anyPoint)
        mapView()->removeAnnotation(m_anyPoint);
    if (m_distanceLines)
        mapView()->removeOverlay(m_distanceLines);
    if (m_cornerAnnotation)
        mapView()->removeAnnotation(m_cornerAnnotation);
    if (isDistanceMeasuring())
        return;
    // Must be set before the panel is shown, as the delayed step there checks it before placing
    // the mark.
    m_showAnyPoint = true;
    showLocationInfoViewByCoordinate(coordinate, false);
}

// Sorts a tapped annotation into three cases: the mark itself with the panel open leads to the
// detail page, the user's position toggles the panel or the mark, and everything else, a null view
// included, goes to the base class.
void TrackMainViewController::didSelectAnnotationView(KRMapView *map, platform::AnnotationView *view)
{
    const platform::AnnotationPtr annotation = view ? view->annotation() : nullptr;
    // Deselected at once so that the same annotation can be tapped again; the pointer taken above
    // stays usable for the checks below.
    if (annotation)
        map->deselectAnnotation(annotation, true);
    // The bearing sector is centred on the user, so a tap that lands on it counts as a tap on the
    // user.
    const bool own = annotation && (annotation == map->userLocationAnnotation() || annotation == m_cornerAnnotation);
    if (annotation && annotation == m_anyPoint && m_locationInfoView) {
        openLocationInfoPage();
        return;
    }
    if (!own) {
        KorvaMapViewController::didSelectAnnotationView(map, view);
        return;
    }
    if (m_locationInfoView) {
        hideLocationInfo();
    } else if (m_anyPoint && map->annotations().contains(m_anyPoint)) {
        map->removeAnnotation(m_anyPoint);
        if (m_cornerAnnotation)
            map->removeAnnotation(m_cornerAnnotation);
    } else {
        m_showAnyPoint = true;
        showLocationInfoViewByCoordinate(annotation->coordinate(), true);
    }
}

// Opens the panel, or refills the one already open, and 0.2 seconds later shrinks the map above it
// and places the mark. The coordinate is in the map's system.
void TrackMainViewController::showLocationInfoViewByCoordinate(const platform::LocationCoordinate2D &coordinate, bool isUserLocation)
{
    if (!m_locationInfoView) {
        // The panel's callback may come after this controller is gone, so it holds a guarded
        // pointer instead of this.
        QPointer<TrackMainViewController> self(this);
        LocationInfoPanel *panel = NavigationRoutes::shared().makeLocationInfoPanel(
            view(), [self](int type, const platform::LocationCoordinate2D &gps, const QString &address) {
                if (self)
                    self->locationInfoViewDidClickButton(type, gps, address);
            });
        if (!panel)
            return;
        // Both members refer to the same panel, one as its interface and one as its widget. They
        // are set together here and cleared together in hideLocationInfo.
        m_locationPanel = panel;
        m_locationInfoView = panel->panelWidget();
    }
    m_locationPanel->setupViewForCoordinate(coordinate, mapView());
    m_locationPanel->setIsUserLocation(isUserLocation);
    const int height = m_logic.locationPanelHeight();
    m_locationInfoView->setGeometry(0, view()->height() - height, view()->width(), height);
    m_locationInfoView->show();
    m_locationInfoView->raise();
    QPointer<TrackMainViewController> self(this);
    platform::RunLoop::main().schedule(0.2, [self, coordinate, isUserLocation, height] {
        // The panel may have been closed during the delay; the map must then keep its full height.
        if (!self || !self->m_locationInfoView)
            return;
        QXMapView *map = self->mapView();
        const int top = self->m_mapFullScreen ? map->y() : 44;
        // The 44 is the status bar's share, taken off outside full screen. With a view of 800 and
        // a panel of 200 the map gets 556 from y 44, or 600 in full screen.
        map->setGeometry(0, top, map->width(), self->view()->height() - height - (self->m_mapFullScreen ? 0 : 44));
        if (self->m_showAnyPoint)
            self->addLocationAnnotationForMapCoordinate(coordinate, isUserLocation);
    }, platform::RunLoopMode::Default, this);
}

// Replaces any earlier mark, so at most one point, line and sector made here are on the map. The
// own position gets the point alone; another place also gets a line from the user and a sector at
// the user.
void TrackMainViewController::addLocationAnnotationForMapCoordinate(const platform::LocationCoordinate2D &coordinate, bool isUserLocation)
{
    if (m_anyPoint)
        mapView()->removeAnnotation(m_anyPoint);
    if (m_distanceLines)
        mapView()->removeOverlay(m_distanceLines);
    if (m_cornerAnnotation)
        mapView()->removeAnnotation(m_cornerAnnotation);
    const platform::LocationCoordinate2D user = mapView()->userLocationForCurrentMapType();
    m_anyPoint = std::make_shared<platform::PointAnnotation>(coordinate);
    // Kept for openLocationInfoPage, which passes it on with the mark's coordinate.
    m_anyPointIsUser = isUserLocation;
    mapView()->addAnnotation(m_anyPoint);
    // A line and an angle from the user to the user would have no length and no direction.
    if (isUserLocation)
        return;
    m_distanceLines = std::make_shared<KRPolyline>(
        std::vector<platform::MapPoint>{platform::MapPointForCoordinate(user), platform::MapPointForCoordinate(coordinate)});
    setPolylineTag(*m_distanceLines, LongPressLine);
    mapView()->addOverlay(m_distanceLines);
    m_cornerAnnotation = std::make_shared<NorthCornorAnnotation>(user);
    m_cornerAnnotation->setTitle(KRLocalizedString(QStringLiteral("夹角")));
    m_cornerAnnotation->setBorderColor(Palette::color(PaletteRole::CornerRim));
    m_cornerAnnotation->setFillColor(Palette::color(PaletteRole::CornerFill));
    m_cornerAnnotation->setRadius(50);
    m_cornerAnnotation->setClockWise(true);
    // The angle is taken between the two positions as points in the map view, not from latitude
    // and longitude, so it fits the map as it is drawn at this moment.
    m_cornerAnnotation->setAngle(cornerAngle(mapView()->convertCoordinateToPointToView(user, mapView()),
                                             mapView()->convertCoordinateToPointToView(coordinate, mapView())));
    mapView()->addAnnotation(m_cornerAnnotation);
}

// The mark and line go at once, the map grows back over 0.3 seconds, and the panel and the sector
// go when that ends. Until then m_locationInfoView is still set, so other methods treat the panel
// as open.
void TrackMainViewController::hideLocationInfo()
{
    if (!m_locationInfoView)
        return;
    if (m_anyPoint)
        mapView()->removeAnnotation(m_anyPoint);
    if (m_distanceLines)
        mapView()->removeOverlay(m_distanceLines);
    QXMapView *map = mapView();
    // The map takes back the panel's height and keeps its y. With a view of 800 it ends at 756
    // high, or 800 in full screen.
    const QRect target(0, map->y(), map->width(), view()->height() - (m_mapFullScreen ? 0 : 44));
    QPointer<TrackMainViewController> self(this);
    platform::Animation::animate(map, "geometry", target, 0.3, platform::Animation::Curve::EaseInOut, [self](bool) {
        if (!self)
            return;
        // Two overlapping calls each reach this point; the check lets the first one remove the
        // panel and the second one pass.
        if (self->m_locationInfoView) {
            self->m_locationInfoView->hide();
            // Deletion waits for the event loop, which is why the widget is hidden first and the
            // members are cleared right away.
            self->m_locationInfoView->deleteLater();
            self->m_locationInfoView = nullptr;
            self->m_locationPanel = nullptr;
        }
        if (self->m_cornerAnnotation)
            self->mapView()->removeAnnotation(self->m_cornerAnnotation);
    });
}

void TrackMainViewController::locationInfoViewDidClickButtonWithType(int type, const platform::LocationCoordinate2D &gps,
                                                                     const QString &address)
{
    using Action = MainMapLogic::LocationAction;
    // The logic object turns the button, place and address into one answer; the switch below just
    // carries it out. Without a panel the place counts as not the user's own.
    const MainMapLogic::LocationAnswer answer =
        m_logic.locationButton(type, gps, address, locationPanel() && locationPanel()->isUserLocation());
    switch (answer.action) {
    case Action::ShowMessage: showMessage(answer.message); break;
    case Action::Share: ShareRoutes::shared().openLocationShare(this, gps, answer.shareName); break;
    case Action::CheckContours:
        // A state message means there is something to tell about this place, and it is shown
        // instead of the download check. No value means the check goes ahead. The road network
        // case works the same way.
        if (const std::optional<QString> state = contourStateMessageWithGpsCoordinate(gps))
            showMessage(*state);
        else
            checkToShouDongDownloadContourWithCoordinate(gps);
        break;
    case Action::CheckRoadNetwork:
        if (const std::optional<QString> state = roadNetworkStateMessageWithGpsCoordinate(gps))
            showMessage(*state);
        else
            checkToShouDongDownloadRoadNetworkWithCoordinate(gps);
        break;
    case Action::ChooseNavigation:
        // The chooser and the search below are skipped when there is no navigation controller.
        if (navigationController())
            NavigationRoutes::shared().openNavigationChooser(this, gps);
        break;
    case Action::SearchAround:
        if (navigationController())
            TracksRoutes::shared().openTracksAround(this, gps);
        break;
    case Action::None: break;
    }
}

// Receives the panel's button presses. Adding an interest point is handled here, because it needs
// the editor and a way back; all other types are passed on to
// locationInfoViewDidClickButtonWithType.
void TrackMainViewController::locationInfoViewDidClickButton(int type, const platform::LocationCoordinate2D &gps, const QString &address)
{
    if (type != LocationInfoPanel::InterestPoint) {
        locationInfoViewDidClickButtonWithType(type, gps, address);
        return;
    }
    if (!navigationController())
        return;
    // A new point at the coordinate, carrying the address when one came.
    auto point = InterestPointData::create();
    point->setCoordinate(gps.latitude, gps.longitude);
    point->setRecordTime(platform::Clock::now());
    // Without an address the point goes to the editor with neither name nor location text set
    // here.
    if (!address.isEmpty()) {
        point->setName(address);
        point->setLocationInfo(address);
    }
    // Saving comes back to the map with the place done: the panel, its pin and line go.
    QPointer<TrackMainViewController> self(this);
    PointsRoutes::shared().openPointEditor(this, point, KRLocalizedString(QStringLiteral("添加兴趣点")), [self](const InterestPointDataPtr &) {
        if (!self)
            return;
        self->hideLocationInfo();
        // Pops to this controller rather than one step, so any screens opened above it are closed
        // as well.
        if (platform::NavigationController *navigation = self->navigationController())
            navigation->popToViewController(self, true);
    });
}

void TrackMainViewController::openLocationInfoPage()
{
    if (!m_anyPoint || !navigationController())
        return;
    // The mark holds a map coordinate while the page works in GPS, so the place is converted on
    // the way out and back again in the callback. Skipping either step would shift the mark
    // wherever the two systems differ.
    const platform::LocationCoordinate2D gps =
        KRLocationConverter::gpsCoordinateFromMapCoordinate(m_anyPoint->coordinate(), coordinateSystem());
    QPointer<TrackMainViewController> self(this);
    NavigationRoutes::shared().openLocationInfoPage(this, gps, m_anyPointIsUser, [self](const platform::LocationCoordinate2D &place) {
        if (!self)
            return;
        const platform::LocationCoordinate2D c = KRLocationConverter::mapCoordinateFromGpsCoordinate(place, self->coordinateSystem());
        if (platform::NavigationController *navigation = self->navigationController())
            navigation->popToRootViewController(true);
        self->mapView()->setCenterCoordinate(c, false);
        // Acting as a long press reuses the whole path: old mark cleared, panel opened, new mark
        // placed.
        self->onLongClick(self->mapView(), c);
    });
}

void TrackMainViewController::gotoCoordinate(const platform::LocationCoordinate2D &gps)
{
    // An unusable position is ignored and the map stays where it is.
    if (!MainMapLogic::isUsableGps(gps))
        return;
    const platform::LocationCoordinate2D c = KRLocationConverter::mapCoordinateFromGpsCoordinate(gps, coordinateSystem());
    mapView()->setCenterCoordinate(c, false);
    onLongClick(mapView(), c);
}

// ---- distance measuring ----------------------------------------------------------------------

double TrackMainViewController::measuredDistance() const
{
    // Without a controller nothing is being measured, and the distance is 0.
    return m_drawRouteController ? m_drawRouteController->distance() : 0;
}

void TrackMainViewController::updateDrawRouteControlView()
{
    if (m_drawPointControlView)
        m_drawPointControlView->distanceLabel()->setText(StringUtility::formatedStringFromDistance(float(measuredDistance())));
}

void TrackMainViewController::deleteTheLastPoint()
{
    if (m_drawRouteController)
        m_drawRouteController->deleteLastPoint();
    // The label does not follow the controller by itself, so each change of the points is followed
    // by this update.
    updateDrawRouteControlView();
}

// Removes the points but stays in measuring mode, with the label updated to the distance that is
// left.
void TrackMainViewController::cleanMapClick()
{
    if (m_drawRouteController)
        m_drawRouteController->clearPoints();
    updateDrawRouteControlView();
}

// Enters or leaves measuring, depending on whether the bar exists. Entering slides the normal bars
// and buttons off the screen and the measuring bar in; leaving slides them back to the places the
// normal layout gives them.
void TrackMainViewController::toggleDistanceMeasuringMode()
{
    QWidget *root = view();
    // Animates the position alone, so sizes stay as they were; a missing widget is skipped.
    auto slide = [](QWidget *widget, const QPoint &to) {
        if (widget)
            platform::Animation::animate(widget, "pos", to, 0.3);
    };
    if (!m_topRangView) {
        mapView()->setIgoreAnnotationTouchEvent(true);
        // The green bar in the place of the status bar, the tool's controls below the status line.
        auto *bar = new QWidget(root);
        bar->setGeometry(0, 0, root->width(), 64);
        platform::setBackgroundColor(bar, MapStatusView::kBackground);
        auto *controls = new RoutePointControlView(QRect(0, platform::kStatusBarHeight + 5, root->width(), 30), bar);
        QObject::connect(controls->deleteButton(), &QPushButton::clicked, this, [this] { deleteTheLastPoint(); });
        QObject::connect(controls->clearButton(), &QPushButton::clicked, this, [this] { cleanMapClick(); });
        QObject::connect(controls->cancelButton(), &QPushButton::clicked, this, [this] { toggleDistanceMeasuringMode(); });
        m_topRangView = bar;
        m_drawPointControlView = controls;
        if (!m_drawRouteController) {
            m_drawRouteController = std::make_unique<DrawRouteController>();
            m_drawRouteController->setMapView(mapView());
        }
        // Starts just above the top edge, at -64 for a bar of 64, so that it slides into view.
        bar->move(0, -bar->height());
        bar->show();
        bar->raise();
        slide(bar, QPoint(0, 0));
        if (m_mapStatusView)
            slide(m_mapStatusView, QPoint(0, -m_mapStatusView->height()));
        if (m_trackRecordingControlView)
            slide(m_trackRecordingControlView, QPoint(m_trackRecordingControlView->x(), root->height()));
        if (m_movingStatusView)
            slide(m_movingStatusView, QPoint(m_movingStatusView->x(), -m_movingStatusView->height()));
        // An x equal to the root's width is just past the right edge; y is kept so the buttons
        // return on the same row.
        for (QWidget *tool : {static_cast<QWidget *>(m_toolBoxBtn), static_cast<QWidget *>(m_locationSearchBtn)})
            if (tool)
                slide(tool, QPoint(root->width(), tool->y()));
        if (m_sportActivity)
            slide(m_sportActivity, QPoint(root->width(), m_sportActivity->y()));
        // The bar is taller than the status bar it replaces; the compass steps below it.
        if (QWidget *compass = mapView()->compassButton()) {
            const int top = compass->mapTo(root, QPoint()).y();
            // The distance is remembered so that leaving can undo exactly this shift. With the bar
            // at 64 and the compass at 50 the drop is 64 + 5 - 50 = 19; a compass already at 80
            // stays put.
            m_compassDrop = std::max(0, bar->height() + 5 - top);
            if (m_compassDrop)
                slide(compass, compass->pos() + QPoint(0, m_compassDrop));
        }
        updateDrawRouteControlView();
        return;
    }
    mapView()->setIgoreAnnotationTouchEvent(false);
    // The points are given up at once, before the bar has gone, and measuredDistance returns 0
    // from here on.
    m_drawRouteController.reset();
    QPointer<QWidget> bar = m_topRangView;
    QPointer<TrackMainViewController> self(this);
    // The mode ends when the bar has slid away.
    platform::Animation::animate(bar, "pos", QPoint(0, -bar->height()), 0.3, platform::Animation::Curve::EaseInOut, [self, bar](bool) {
        // Cleared only if the member still refers to the bar that this animation moved.
        if (self && self->m_topRangView == bar)
            self->m_topRangView = nullptr;
        if (bar) {
            bar->hide();
            bar->deleteLater();
        }
    });
    // In full screen the status bar stays above the top edge, as the full screen layout has it.
    if (m_mapStatusView)
        slide(m_mapStatusView, QPoint(0, m_mapFullScreen ? -m_mapStatusView->height() : 0));
    if (m_trackRecordingControlView)
        slide(m_trackRecordingControlView, QPoint(m_trackRecordingControlView->x(), root->height() - 70));
    // 49 is the status bar's 44 plus a gap of 5; in full screen just the gap remains.
    if (m_movingStatusView)
        slide(m_movingStatusView, QPoint(m_movingStatusView->x(), m_mapFullScreen ? 5 : 49));
    for (QWidget *tool : {static_cast<QWidget *>(m_toolBoxBtn), static_cast<QWidget *>(m_locationSearchBtn)})
        if (tool)
            slide(tool, QPoint(root->width() - 50, tool->y()));
    // Same place as in the normal layout: 10 below the search button, with 1 added because
    // bottom() is the last row inside the frame.
    if (m_sportActivity)
        slide(m_sportActivity, QPoint(root->width() - m_sportActivity->width(), locationSearchButtonFrame().bottom() + 1 + 10));
    if (QWidget *compass = mapView()->compassButton(); compass && m_compassDrop)
        slide(compass, compass->pos() - QPoint(0, m_compassDrop));
    // Reset so that a second press while the bar is still sliding away does not move the compass
    // up twice.
    m_compassDrop = 0;
}

// The navigation module of the main map: resumes a stored navigation, draws the guide lines,
// the route, the track's mark points, the destination and the straight line to it, shows the
// off-route label and the reached mark point, speaks the start and the end, and clears it all
// when the engine stops.
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Map/Kit/MainMap/TrackMainViewController.h"

#include "Controls/Alerts/AlertUtility.h"
#include "Base/Text/ValueFormatting.h"
#include "Map/Services/Data/KRMapViewData.h"
#include "Map/Services/Location/KRLocationConverter.h"
#include "Map/Services/Location/KRLocationService.h"
#include "Map/Screens/MainMap/MainMapNavigationState.h"
#include "Map/Services/Overlays/PolylineTag.h"
#include "Navigation/Services/Records/KDTrackNavigation.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Map/MapGeometry.h"
#include "Tracks/Services/Helpers/TrackHelper.h"
#include "Tracks/Services/Recording/TrackRecordingManager.h"
#include "Tracks/Services/Store/TrackDataManager.h"

#include <tuple>
#include <utility>
#include <QHBoxLayout>
#include <QPropertyAnimation>
#include <QGraphicsOpacityEffect>

namespace {

using platform::keytext::text;

constexpr quint64 kDestinationPointType = MainMapLogic::kDestinationPointType;
// Time a reached mark point stays on the map before addBoardCastPoint's timer removes it.
constexpr double kReachedPointSeconds = 5.0;

// Does no conversion: the coordinate must already be in the map's own system, and both callers
// convert from GPS first.
TrackPointDataPtr destinationAt(const platform::LocationCoordinate2D &mapCoordinate)
{
    auto point = std::make_shared<TrackPointData>();
    point->setName(text("目的地"));
    point->setPointType(kDestinationPointType);
    point->setCoordinate(mapCoordinate.latitude, mapCoordinate.longitude);
    return point;
}

// A blinking opacity: 1 to 0 and back, for ever.
QPropertyAnimation *opacityForever_Animation(QWidget *target, double seconds)
{
    // The effect and the animation are children of the target, so they are destroyed with it and
    // the caller need not keep the returned pointer.
    auto *effect = new QGraphicsOpacityEffect(target);
    target->setGraphicsEffect(effect);
    auto *animation = new QPropertyAnimation(effect, "opacity", target);
    animation->setDuration(int(seconds * 1000));
    animation->setKeyValueAt(0, 1.0);
    animation->setKeyValueAt(0.5, 0.0);
    animation->setKeyValueAt(1, 1.0);
    // The easing bends time across all three key values, so the two halves are uneven. With 0.5
    // seconds the opacity reaches 0 at about 354 ms, where the square of the elapsed share is 0.5,
    // and is back at 1 in the remaining 146 ms or so.
    animation->setEasingCurve(QEasingCurve::InQuad);
    animation->setLoopCount(-1);
    animation->start();
    return animation;
}

} // namespace

// Lays out a wrapping note beside a fixed confirm button. The text is left empty for the owner to
// set, and the banner removes itself once the button is clicked.
NavigationArrivalBanner::NavigationArrivalBanner(const QRect &frame, QWidget *parent)
    : QWidget(parent)
{
    setGeometry(frame);
    // A plain QWidget subclass does not paint a style sheet background without this attribute. The
    // selector names the class, so the label and button do not take the background over.
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("NavigationArrivalBanner { background: %1; border-radius: 4px; }").arg(Palette::css(PaletteRole::DimmingDeep)));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 4, 8, 4);
    m_noteLab = new QLabel(this);
    m_noteLab->setWordWrap(true);
    m_noteLab->setStyleSheet(QStringLiteral("color: white; font-size: %1;").arg(KitStyle::cssFontSize(FontRole::Detail)));
    m_okButton = new QPushButton(text("确认"), this);
    m_okButton->setFixedSize(50, 30);
    m_okButton->setStyleSheet(QStringLiteral("color: white; background: %1; border: none;").arg(Palette::css(PaletteRole::Brand)));
    layout->addWidget(m_noteLab, 1);
    layout->addWidget(m_okButton);
    // The deletion is put off to the event loop, so a handler that the owner connects later to the
    // same button still runs for that click.
    QObject::connect(m_okButton, &QPushButton::clicked, this, &QObject::deleteLater);
}

void TrackMainViewController::setupNavigationModule()
{
    // The state may exist already, because statusDidChange also makes it on demand. That is why
    // the resumed flag, and not the state's existence, tells whether the setup was done.
    if (!m_navigation)
        m_navigation = std::make_shared<MainMapNavigationState>();
    // Further calls stop here; without this the map source observer would be added again and the
    // lines redrawn several times for one change.
    if (m_navigation->resumed)
        return;
    m_navigation->resumed = true;
    // A new map source has its own coordinates: the lines are made again in it.
    platform::NotificationCenter::defaultCenter().addObserver(this, kKRCommonMapSourceDidChangeNotification, nullptr,
                                                              [this](const platform::Notification &) { redrawNavigationLines(); });
    resumeNavigation();
}

void TrackMainViewController::resumeNavigation()
{
    NavigationManager::sharedManager().resumeNavigation();
}

// Status 1 is taken as navigating and draws the trip; any other value clears the map. The view
// that shows the moving status is shared with recording, so both cases first bring it up to date.
void TrackMainViewController::statusDidChange(NavigationManager *manager, quint32 status)
{
    if (!m_navigation)
        m_navigation = std::make_shared<MainMapNavigationState>();
    prepareMovingStatusView();
    if (m_movingStatusView) {
        m_movingStatusView->setIsNavigating(status == 1);
        // The view goes only when neither navigation nor recording needs it; ending a trip during
        // a recording leaves it in place. The pointer is cleared at once because deletion comes
        // later and other methods test it.
        if (!m_movingStatusView->isNavigating() && !m_movingStatusView->isRecording()) {
            m_movingStatusView->hide();
            m_movingStatusView->deleteLater();
            m_movingStatusView = nullptr;
        }
    }
    // Clearing covers the destination mark as well as the lines, and the start announcement below
    // must not be reached for an ended trip.
    if (status != 1) {
        clearTargetPoint();
        updateBroadcastButtonVisibility();
        return;
    }
    if (m_movingStatusView)
        m_movingStatusView->refreshData();
    updateBroadcastButtonVisibility();
    drawNavigation(*manager);
    m_logic.announceNavigationStart();
    hideLocationInfo();
}

// Draws three independent things, each only if the engine has it: the followed track with its mark
// points, the generated route, and the destination. Positions start as GPS and are converted to
// the system of the current map. The route and destination replace their earlier drawings
// themselves, but guide lines are only appended, so redrawNavigationLines has to remove the old
// ones before calling this again.
void TrackMainViewController::drawNavigation(NavigationManager &engine)
{
    QXMapView *map = mapView();
    if (!map || !m_navigation)
        return;
    MainMapNavigationState &state = *m_navigation;
    const quint32 system = coordinateSystem();
    const auto store = TrackDataManager::manager();

    if (const KorvaTrackInfoPtr local = engine.localNavigationTrack()) {
        TrackNavigationDataPtr options = engine.navSetting();
        // A trip without a stored setting runs on the default values, and the direction of the
        // arrows below is read from them too.
        if (!options) {
            options = std::make_shared<TrackNavigationData>();
            std::ignore = KDTrackNavigation::addTrackNavigationData(options); // the defaults, stored again next trip
        }
        QList<BasicPointDataPtr> marks;
        if (const TrackMarkListPtr placeMarks = store ? store->placeMarksForTrack(local) : nullptr)
            for (const TrackPointDataPtr &mark : *placeMarks)
                marks.append(mark);
        // This only empties the lists and takes nothing off the map, so a caller that redraws must
        // remove the old annotations first, while the list still names them.
        state.guideMarkPointArray.clear();
        state.guideMarkAnnotations.clear();
        for (const BasicPointDataPtr &copy : TrackHelper::convertGpsAnnotations(marks, system)) {
            // The conversion returns points of the base type; those that are not track points are
            // left out.
            const auto point = std::dynamic_pointer_cast<TrackPointData>(copy);
            if (!point)
                continue;
            point->setIsNavPoint(true);
            state.guideMarkPointArray.append(point);
            state.guideMarkAnnotations.append(KRPointAnnotation::annotationWithPoint(point));
        }
        if (!state.guideMarkAnnotations.isEmpty())
            map->addAnnotationsToGroup(state.guideMarkAnnotations, kMarkPointGroup);
        const bool reverse = options->reverseNavigation() == 1;
        if (const TrackSegmentListPtr segments = store ? store->coordinatesDataForTrack(local) : nullptr) {
            // Each segment becomes a line of its own, so a gap between two segments, such as a
            // pause, is not bridged by a straight stroke.
            for (const TrackSegment &segment : *segments) {
                const TrackPointsSegment points = segment.pointsSegment();
                std::vector<platform::MapPoint> mapPoints;
                mapPoints.reserve(points.count);
                for (qint64 i = 0; i < qint64(points.count); ++i)
                    mapPoints.push_back(mapPointOfGps(points.points[i].latitude, points.points[i].longitude));
                auto wrapper = std::shared_ptr<KRArrowPolylineWrapper>(KRArrowPolylineWrapper::polylineWithPoints(mapPoints));
                wrapper->setTag(NavigationRouteLine);
                wrapper->setReverse(reverse);
                // The wrapper is kept because removing the overlay later goes through its
                // sharedPolyline().
                state.guideLines.append(wrapper);
                map->addOverlay(wrapper->sharedPolyline());
            }
        }
    }
    if (const KorvaTrackInfoPtr generated = engine.generatedNavigationTrack()) {
        // The old route goes before the new data is looked at, so a generated track without usable
        // lines leaves no outdated route on the map.
        if (state.routeLines)
            map->removeOverlay(state.routeLines);
        state.routeLines.reset();
        const KorvaTrackDataPtr data = store ? store->trackDataForTrack(generated) : nullptr;
        const QList<TrackPolylinePtr> lines = data ? TrackHelper::getTrackPolylinesFromTrack(data, system, nullptr) : QList<TrackPolylinePtr>();
        // Only the first polyline is drawn. Its points were made for the map's system, so they are
        // copied without another conversion.
        if (!lines.isEmpty() && lines.first()) {
            std::vector<platform::MapPoint> points;
            for (const QPointF &p : lines.first()->mapPoints)
                points.push_back({p.x(), p.y()});
            state.routeLines = std::make_shared<TrackPolyline>(std::move(points));
            state.routeLines->setTag(NavigationRouteLine);
            map->addOverlay(state.routeLines);
        }
    }
    if (const std::optional<platform::Location> target = engine.targetPoint()) {
        const KRLocationConverter::Coordinate c = KRLocationConverter::mapCoordinateFromGpsCoordinate(
            {target->coordinate().latitude, target->coordinate().longitude}, system);
        // The earlier mark is removed before its pointer is replaced; afterwards nothing would
        // refer to it and it would stay on the map.
        if (state.targetMark)
            map->removeAnnotation(state.targetMark);
        state.targetAnnotation = destinationAt({c.latitude, c.longitude});
        state.targetMark = KRPointAnnotation::annotationWithPoint(state.targetAnnotation);
        map->addAnnotation(state.targetMark);
    }
    // Called even without a destination, so that a line from an earlier drawing is taken away.
    refreshTargetLine();
}

void TrackMainViewController::didReachTargetPoint(NavigationManager *manager, const platform::Location &target)
{
    // Said while the trip still runs: a trip that speaks with the global voice switch off has
    // its voice only until the engine stops.
    m_logic.announceArrival();
    // Stopping comes before the destination is drawn: the change of status leads to
    // clearTargetPoint, which would take a mark added earlier off the map again.
    manager->stopNavigation();
    QXMapView *map = mapView();
    if (map && m_navigation) {
        const KRLocationConverter::Coordinate c = KRLocationConverter::mapCoordinateFromGpsCoordinate(
            {target.coordinate().latitude, target.coordinate().longitude}, coordinateSystem());
        // The destination is put back at the reached position, so the user still sees it until the
        // arrival is confirmed.
        if (m_navigation->targetMark)
            map->removeAnnotation(m_navigation->targetMark);
        m_navigation->targetAnnotation = destinationAt({c.latitude, c.longitude});
        m_navigation->targetMark = KRPointAnnotation::annotationWithPoint(m_navigation->targetAnnotation);
        map->addAnnotation(m_navigation->targetMark);
    }
    reachTarget();
}

// Shows the arrival banner, but only while the destination mark is really on the map. Testing the
// pointer is not enough, because clearTargetPoint removes the mark from the map and leaves the
// pointer set. The caller must therefore add the mark first.
void TrackMainViewController::reachTarget()
{
    removeBoardCastPoint();
    if (!m_navigation || !mapView() || !m_navigation->targetMark
        || !mapView()->annotations().contains(m_navigation->targetMark))
        return;
    // A banner left from an earlier arrival is replaced, so two never lie on each other.
    if (m_navigation->navigationNotView)
        m_navigation->navigationNotView->deleteLater();
    // Both banners sit at the same place while recording: the arrival's goes on top alone,
    // and every alarm's banner it hid comes back once the arrival is confirmed.
    for (QWidget *alarm : alarmNoteViews()) {
        // Only alarms that can be seen now are noted. One that was hidden already must not appear
        // on confirmation, and one noted by an earlier arrival is not noted twice.
        if (alarm->isHidden())
            continue;
        alarm->hide();
        m_alarmNotesHiddenByArrival.append(alarm);
    }
    // The banner keeps 10 pixels free on each side: in a view 360 wide it starts at 10 and is 340
    // wide.
    auto *banner = new NavigationArrivalBanner(QRect(10, m_logic.arrivalBannerTop(), view()->width() - 20, 50), view());
    banner->noteLab()->setText(MainMapLogic::arrivalBannerText());
    banner->setProperty("tag", 1001);
    // This runs beside the banner's own connection, which deletes it, so the handler only has to
    // deal with the map and the alarms.
    QObject::connect(banner->okButton(), &QPushButton::clicked, this, [this] { reachConfirmButtonClicked(); });
    banner->show();
    banner->raise();
    m_navigation->navigationNotView = banner;
}

QWidget *TrackMainViewController::navigationNotView() const
{
    return m_navigation ? m_navigation->navigationNotView.data() : nullptr;
}

void TrackMainViewController::reachConfirmButtonClicked()
{
    // Confirming ends the display of the destination, which didReachTargetPoint had put back after
    // the trip stopped.
    if (m_navigation && m_navigation->targetMark && mapView())
        mapView()->removeAnnotation(m_navigation->targetMark);
    // In the order they rang, so the latest is on top again.
    for (const QPointer<QWidget> &alarm : std::exchange(m_alarmNotesHiddenByArrival, {})) {
        // An alarm's banner may have been deleted while the arrival was showing; its guarded
        // pointer is then null. The list was emptied as the loop began, so the next arrival starts
        // a new one.
        if (!alarm)
            continue;
        alarm->show();
        alarm->raise();
    }
}

// Hides the off-route label while the user is on the line and shows it when they leave it. The
// label is made on the first departure and then reused, with its blinking, for later ones.
void TrackMainViewController::underNavigationStatusChanged(NavigationManager *, bool underLine)
{
    if (!m_navigation)
        return;
    // The engine speaks the rejoin itself, only after it warned on this trip.
    if (underLine) {
        if (m_navigation->navigationWarningLab)
            m_navigation->navigationWarningLab->hide();
        return;
    }
    if (!m_navigation->navigationWarningLab) {
        auto *label = new QLabel(text("偏离航线!"), view());
        label->setAlignment(Qt::AlignCenter);
        // Chained arg calls fill the lowest number first, so the font size goes to %1 and the
        // colour to %2, although %2 stands earlier in the text.
        label->setStyleSheet(QStringLiteral("background: %2; color: red; font-size: %1;").arg(KitStyle::cssFontSize(FontRole::Body)).arg(Palette::css(PaletteRole::DimmingDeep)));
        label->hide();
        opacityForever_Animation(label, 0.5);
        m_navigation->navigationWarningLab = label;
    }
    QLabel *label = m_navigation->navigationWarningLab;
    // QRect::bottom() is one less than the real lower edge, hence the 1, and the 10 is the gap. A
    // status view at the top with height 60 has its bottom at 59, so the label starts at 70.
    // Without that view it starts at 10.
    const int top = m_movingStatusView ? m_movingStatusView->geometry().bottom() + 1 + 10 : 10;
    // Worked out at each showing, as the view's width and the status view may have changed: a
    // width of 360 puts the label at 130.
    label->setGeometry((view()->width() - 100) / 2, top, 100, 42);
    label->show();
    label->raise();
}

void TrackMainViewController::willBroadcastMarkPoint(NavigationManager *, const TrackPointDataPtr &point, double)
{
    addBoardCastPoint(point);
}

// Shows one reached mark point at a time and removes it after five seconds. A new point replaces
// the one before it at once.
void TrackMainViewController::addBoardCastPoint(const TrackPointDataPtr &point)
{
    if (!point || !mapView() || !m_navigation)
        return;
    if (m_navigation->nearestPointMark)
        mapView()->removeAnnotation(m_navigation->nearestPointMark);
    // The position is converted on a copy, so the point handed in keeps its GPS coordinate.
    auto copy = std::make_shared<TrackPointData>(*point);
    const QGeoCoordinate gps = point->coordinate();
    const KRLocationConverter::Coordinate c =
        KRLocationConverter::mapCoordinateFromGpsCoordinate({gps.latitude(), gps.longitude()}, coordinateSystem());
    copy->setCoordinate(c.latitude, c.longitude);
    m_navigation->nearestPointAnnotation = copy;
    m_navigation->nearestPointMark = KRPointAnnotation::annotationWithPoint(copy);
    mapView()->addAnnotation(m_navigation->nearestPointMark);
    const KRPointAnnotationPtr shown = m_navigation->nearestPointMark;
    // If one point comes at 0 seconds and another at 3, the first timer fires at 5, finds the
    // second mark in place and leaves it; that one goes at 8.
    platform::RunLoop::main().schedule(kReachedPointSeconds, [this, shown] {
        // A later point has its own five seconds.
        if (m_navigation && m_navigation->nearestPointMark == shown)
            removeBoardCastPoint();
    }, platform::RunLoopMode::Default, this);
}

// Takes the mark off the map but keeps the pointer, which clearNavigationTrack resets or the next
// point replaces.
void TrackMainViewController::removeBoardCastPoint()
{
    if (m_navigation && m_navigation->nearestPointMark && mapView())
        mapView()->removeAnnotation(m_navigation->nearestPointMark);
}

// Removes the trip's lines, mark points and warning, but leaves the destination mark to
// clearTargetPoint. The state object is kept, so the next trip can use it. Without a map the lists
// and pointers are still reset.
void TrackMainViewController::clearNavigationTrack()
{
    if (!m_navigation)
        return;
    MainMapNavigationState &state = *m_navigation;
    QXMapView *map = mapView();
    if (map && state.targetPolyline)
        map->removeOverlay(state.targetPolyline);
    state.targetPolyline.reset();
    m_logic.forgetPlannedRouteStart();
    if (map) {
        // The overlays must go before the lists are cleared further down, as the wrappers are the
        // way to them.
        for (const auto &wrapper : std::as_const(state.guideLines))
            map->removeOverlay(wrapper->sharedPolyline());
        if (state.routeLines)
            map->removeOverlay(state.routeLines);
    }
    // The mileposts are hidden only if the logic answers that it dropped those of the navigation;
    // otherwise the ones on the map stay.
    if (m_logic.forgetMilestoneOfNavigation())
        hideAllMilepost();
    if (map && !state.guideMarkAnnotations.isEmpty()) {
        map->removeAnnotations(state.guideMarkAnnotations, true);
        map->removeAnnotations(state.guideMarkAnnotations);
    }
    state.guideMarkAnnotations.clear();
    state.guideMarkPointArray.clear();
    m_logic.clearNavigationData();
    if (map && state.nearestPointMark)
        map->removeAnnotation(state.nearestPointMark);
    state.nearestPointMark.reset();
    state.nearestPointAnnotation.reset();
    state.guideLines.clear();
    state.routeLines.reset();
    // Hidden, not deleted, so that the next departure from the route finds the label ready.
    if (state.navigationWarningLab)
        state.navigationWarningLab->hide();
}

// The full clearing for an ended trip: the track drawings first, then the destination mark, then
// the destination held by the logic, from which a later refreshTargetLine would otherwise draw the
// line again.
void TrackMainViewController::clearTargetPoint()
{
    clearNavigationTrack();
    if (m_navigation && m_navigation->targetMark && mapView())
        mapView()->removeAnnotation(m_navigation->targetMark);
    m_logic.forgetDestination();
}

void TrackMainViewController::redrawNavigationLines()
{
    NavigationManager &engine = NavigationManager::sharedManager();
    // A change of map source without a running trip has nothing to redraw; the next start draws in
    // the new system anyway.
    if (engine.status() != NavigationManager::Running || !m_navigation || !mapView())
        return;
    MainMapNavigationState &state = *m_navigation;
    for (const auto &wrapper : std::as_const(state.guideLines))
        mapView()->removeOverlay(wrapper->sharedPolyline());
    state.guideLines.clear();
    // This has to come before drawNavigation, which empties the list and would leave the old mark
    // points on the map with nothing to remove them by.
    if (!state.guideMarkAnnotations.isEmpty())
        mapView()->removeAnnotations(state.guideMarkAnnotations, true);
    drawNavigation(engine);
}

// Draws the straight line from the destination to the user. The old line is removed before the
// positions are tested, so losing either of them leaves no line instead of an outdated one.
void TrackMainViewController::refreshTargetLine()
{
    const std::optional<platform::Location> target = m_logic.navigationTarget();
    const std::optional<platform::Location> here = m_logic.userLocation();
    QXMapView *map = mapView();
    if (!map || !m_navigation)
        return;
    if (m_navigation->targetPolyline)
        map->removeOverlay(m_navigation->targetPolyline);
    m_navigation->targetPolyline.reset();
    if (!target || !here)
        return;
    // Both ends are converted from GPS to map points here, so the line fits the map source in use
    // at the time of the call.
    m_navigation->targetPolyline = std::make_shared<KRPolyline>(std::vector<platform::MapPoint>{
        mapPointOfGps(target->coordinate().latitude, target->coordinate().longitude),
        mapPointOfGps(here->coordinate().latitude, here->coordinate().longitude)});
    setPolylineTag(*m_navigation->targetPolyline, NavigationTargetLine);
    map->addOverlay(m_navigation->targetPolyline);
}

void TrackMainViewController::stopNavigationButtonTapped()
{
    QPointer<TrackMainViewController> self(this);
    const MainMapLogic::Question question = MainMapLogic::stopNavigationQuestion();
    UIAlertViewUtility::showAlert(text("提示"), question.message, question.cancel, question.confirm, [self](int index) {
        // Index 1 is the confirm button; any other answer lets the trip go on. The question can
        // stay open longer than the controller lives, hence the guarded pointer.
        if (!self || index != 1)
            return;
        self->m_logic.stopNavigation();
        self->clearTargetPoint();
    });
}

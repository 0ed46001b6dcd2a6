/*
 * Plans a route to a target, draws it and starts navigation along it. Loading the view sends the
 * first search; the answer comes back through the search delegate, is checked for enough points
 * and becomes both a track and a set of map markers. The kind of travel lives in the user
 * defaults, not in a member, so choosing another one stores it first and then searches again. The
 * planned track is a temporary entry in the track store: this screen removes it when it is
 * replaced or when the screen goes, unless navigation has taken it over.
 */
#include "Navigation/Screens/RoutePlanning/LineSearchViewController.h"

#include "Controls/Choices/SearchOptionPopupView.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Map/Services/Overlays/TrackPolyline.h"
#include "Map/Kit/MapScreen/AnnotationUtility.h"
#include "Map/Kit/MapScreen/QXMapView.h"
#include "Navigation/Services/Engine/NavigationManager.h"
#include "Navigation/Screens/Guidance/GuidanceSupport.h"
#include "Controls/Icons/Icons.h"
#include "Navigation/Services/RoutePoints/KDRoutePointManager.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/BarItems.h"
#include "Tracks/Services/Store/TrackDataManager.h"

#include <QIcon>
#include <QPixmap>

#include <tuple>

namespace {

using platform::keytext::text;

const QColor kRouteGreen = Palette::color(PaletteRole::Brand);

// The pair 0, 0 stands for an unknown position, and showErrorMsg tests for just that pair to
// choose its message.
platform::LocationCoordinate2D userCoordinate()
{
    const std::optional<platform::Location> here = guidance::userLocation();
    return here ? here->coordinate() : platform::LocationCoordinate2D{0, 0};
}

// Adds up the points of the first route's steps, a null step counting as none. A missing result,
// an empty route list and a null first route give 0, so a count of 2 or more also proves that
// showResult may use the first route without checking it again.
quint64 routePointCount(const KRRouteSearchResultPtr &result)
{
    if (!result || result->routes.isEmpty() || !result->routes.first())
        return 0;
    quint64 count = 0;
    for (const KRRouteStepPtr &step : result->routes.first()->steps)
        count += step ? step->pointsCount() : 0;
    return count;
}

} // namespace

// Makes sure the stored kind is one this screen can plan: a stored 5, for instance, is replaced by
// 8, walking. The title button relies on this, as it has a text for these two kinds alone.
LineSearchViewController::LineSearchViewController(QObject *parent)
    : KorvaMapViewController(parent)
{
    const qint8 kind = naviTrackSelectType();
    if (kind != kDriving && kind != kWalking)
        setNaviTrackSelectType(kWalking);
}

LineSearchViewController::~LineSearchViewController()
{
    // The search holds a plain pointer to this screen, so it is cleared before the members go.
    if (m_routesearch)
        m_routesearch->setDelegate(nullptr);
    if (isViewLoaded())
        ViewProgress::stopLoadingAnimated(view(), false);
    // The route handed to navigation belongs to the engine now; any other is ours to delete.
    if (!m_naviTrackHandedOver)
        discardRouteTrack(m_naviTrack);
}

qint8 LineSearchViewController::naviTrackSelectType()
{
    return qint8(platform::UserDefaults::standardUserDefaults().integerForKey(kSelectedTypeKey));
}

void LineSearchViewController::setNaviTrackSelectType(qint8 type)
{
    auto &defaults = platform::UserDefaults::standardUserDefaults();
    defaults.setInteger(type, kSelectedTypeKey);
    defaults.synchronize();
}

// Builds the screen from the bottom up. The map comes before the search, so that an answer has
// something to be drawn on, and the start button comes after the map, so that it lies above it.
void LineSearchViewController::viewDidLoad()
{
    KorvaMapViewController::viewDidLoad();
    QWidget *root = view();
    root->setStyleSheet(QString());
    root->setAutoFillBackground(true);
    QPalette palette = root->palette();
    palette.setColor(QPalette::Window, Palette::color(PaletteRole::Background));
    root->setPalette(palette);
    setTitle(text("规划线路"));

    m_cusBtn = new QPushButton;
    m_cusBtn->setFixedSize(70, 40);
    QFont small = m_cusBtn->font();
    small.setPixelSize(KitStyle::fontSize(FontRole::Body));
    m_cusBtn->setFont(small);
    m_cusBtn->setIcon(QIcon(QPixmap::fromImage(Icons::image(IconId::ChevronDown, 12, PaletteRole::SecondaryTextDark))));
    m_cusBtn->setLayoutDirection(Qt::RightToLeft); // the title left of the arrow
    m_cusBtn->setFlat(true);
    QObject::connect(m_cusBtn, &QPushButton::clicked, this, [this] { selectType(); });
    // Needs m_cusBtn, so it follows the button's creation; the title shows the kind the first
    // request will use.
    setRightButtonTitle();
    navigationItem()->setRightBarButtonItem(new platform::BarButtonItem(m_cusBtn, this));

    auto *map = new QXMapView(root);
    map->setGeometry(root->rect());
    setMapView(map);
    map->setDelegate(this);
    map->setLeftToolItems(defaultLeftItems());
    map->setRightToolItems(defaultRightItems());

    m_routesearch = std::make_unique<KRRouteSearch>();
    // Must precede requestRoute, because the answer is delivered to the delegate.
    m_routesearch->setDelegate(this);
    requestRoute(true);

    m_startButton = new QPushButton(text("开始导航"), root);
    m_startButton->setFixedSize(140, 40);
    m_startButton->setFont(small);
    m_startButton->setStyleSheet(QStringLiteral("QPushButton { color: white; background: %1; border: none; }"
                                                "QPushButton:disabled { background: lightgray; }").arg(Palette::css(PaletteRole::Brand)));
    QObject::connect(m_startButton, &QPushButton::clicked, this, [this] { startNavBtnClick(); });
    // The start button has a size but no place yet; this call gives it one.
    viewDidLayoutSubviews();
}

void LineSearchViewController::viewDidLayoutSubviews()
{
    QWidget *root = view();
    if (mapView())
        mapView()->setGeometry(root->rect());
    // The layout may run before viewDidLoad has made the button. In a view of 360 by 640 the
    // button of 140 by 40 goes to x = (360 - 140) / 2 = 110 and y = 640 - 10 - 40 = 590.
    if (m_startButton) {
        m_startButton->move((root->width() - m_startButton->width()) / 2, root->height() - 10 - m_startButton->height());
        m_startButton->raise();
    }
    // The popup fills the view below its top 64 pixels; a view lower than that gives a height of
    // 0, not a negative one.
    if (m_popupView)
        m_popupView->setGeometry(0, 64, root->width(), std::max(0, root->height() - 64));
}

void LineSearchViewController::viewWillAppear(bool animated)
{
    KorvaMapViewController::viewWillAppear(animated);
    if (mapView())
        mapView()->setDelegate(this);
    // Undoes the clearing in viewWillDisappear; without it no answer would reach the screen after
    // it has been covered once.
    if (m_routesearch)
        m_routesearch->setDelegate(this);
}

void LineSearchViewController::viewWillDisappear(bool animated)
{
    KorvaMapViewController::viewWillDisappear(animated);
    // Answers that arrive while the screen is covered are dropped.
    if (m_routesearch)
        m_routesearch->setDelegate(nullptr);
}

// The node is made at the first request and then kept, so a change between walking and driving
// plans from the same point.
KRPlanNode &LineSearchViewController::start()
{
    if (!m_start) {
        m_start = KRPlanNode();
        m_start->pt = userCoordinate();
    }
    return *m_start;
}

// Takes over the target at the first request and keeps it, which is why the target has to be set
// before the view loads.
KRPlanNode &LineSearchViewController::end()
{
    if (!m_end) {
        m_end = KRPlanNode();
        m_end->pt = m_targetPt;
    }
    return *m_end;
}

// Returns whether the service took the request, not whether a route was found; the route or the
// error arrives later in onGetWalkingRouteResult. Without a search object the answer is false.
bool LineSearchViewController::walkingRoutePlan()
{
    KRWalkingRoutePlanOption option;
    option.from = start();
    option.to = end();
    return m_routesearch && m_routesearch->walkingSearch(option);
}

// The driving counterpart of walkingRoutePlan, with the same meaning of the returned value; its
// answer arrives in onGetDrivingRouteResult.
bool LineSearchViewController::drivingRoutePlan()
{
    KRDrivingRoutePlanOption option;
    option.from = start();
    option.to = end();
    return m_routesearch && m_routesearch->drivingSearch(option);
}

// Reads the kind from the settings at the time of the call, so a new choice must be stored
// beforehand. Every kind other than driving is planned as walking.
void LineSearchViewController::requestRoute(bool withLoading)
{
    if (withLoading)
        ViewProgress::startLoadingWithText(view(), text("正在规划..."));
    const bool accepted = naviTrackSelectType() == kDriving ? drivingRoutePlan() : walkingRoutePlan();
    // The loading sign is otherwise taken down when an answer arrives, and a refused request is
    // not expected to bring one.
    if (withLoading && !accepted)
        ViewProgress::stopLoading(view());
}

void LineSearchViewController::onGetWalkingRouteResult(KRRouteSearch *, const KRRouteSearchResultPtr &result,
                                                       const std::optional<KRError> &error)
{
    ViewProgress::stopLoading(view());
    // A line needs two points, so a route with fewer is treated like an error from the service.
    if (error || routePointCount(result) < 2) {
        showErrorMsg();
        return;
    }
    showResult(result);
}

// Both kinds are checked and shown alike; showResult tells them apart where it has to by the type
// of each step.
void LineSearchViewController::onGetDrivingRouteResult(KRRouteSearch *search, const KRRouteSearchResultPtr &result,
                                                       const std::optional<KRError> &error)
{
    onGetWalkingRouteResult(search, result, error);
}

// Removes a planned route from the store's temporary tracks. A null track is accepted, so callers
// need not check whether a route was ever planned.
void LineSearchViewController::discardRouteTrack(const KorvaTrackInfoPtr &track)
{
    if (!track)
        return;
    if (const auto store = TrackDataManager::manager())
        // A temporary route the store keeps goes with the next discard or the next start.
        std::ignore = store->removeTrack(track, KorvaTrackInfo::StoreMarkTemporary);
}

// Makes the answer the current route: first the track, then the markers, then the line. The result
// must have passed the point count in onGetWalkingRouteResult, as its first route is used
// unchecked here.
void LineSearchViewController::showResult(const KRRouteSearchResultPtr &result)
{
    QXMapView *map = mapView();
    const KorvaTrackInfoPtr track =
        TrackHelper::createTrackInfoWithRouteResult(m_routesearch.get(), result, userCoordinate(), m_targetPt, naviTrackSelectType());
    if (track) {
        // The replaced route is nobody's: it is not left behind in the track store.
        if (m_naviTrack != track)
            discardRouteTrack(m_naviTrack);
        m_naviTrack = track;
    }
    // The track is kept even without a map, so navigation can still start from it.
    if (!map)
        return;
    // The route's locations are turned from GPS into this system before they are placed on the
    // map.
    const quint32 system = guidance::coordinateSystemOf(map);
    // The old step markers go first; the start and end markers are replaced one by one in the
    // loop.
    for (const RouteAnnotationPtr &old : std::as_const(m_entraceAnnotationArray))
        map->removeAnnotation(old);
    m_entraceAnnotationArray.clear();

    const auto route = result->routes.first();
    const qsizetype steps = route->steps.size();
    for (qsizetype i = 0; i < steps; ++i) {
        // With four steps the start marker is set at i = 0 and the end marker at i = 3; a route of
        // a single step sets both in the same pass.
        if (i == 0) {
            if (m_startPointAnn)
                map->removeAnnotation(m_startPointAnn);
            m_startPointAnn = std::make_shared<RouteAnnotation>(guidance::toMap(route->starting.location, system), RouteAnnotation::Start);
            m_startPointAnn->setTitle(text("起点"));
            map->addAnnotation(m_startPointAnn);
        }
        if (i == steps - 1) {
            if (m_endPointAnn)
                map->removeAnnotation(m_endPointAnn);
            m_endPointAnn = std::make_shared<RouteAnnotation>(guidance::toMap(route->terminal.location, system), RouteAnnotation::End);
            m_endPointAnn->setTitle(text("终点"));
            map->addAnnotation(m_endPointAnn);
        }
        // Steps of another type get no marker of their own, so a route without walking steps shows
        // just its start and end.
        const auto walking = std::dynamic_pointer_cast<KRWalkingStep>(route->steps.at(i));
        if (!walking)
            continue;
        auto step = std::make_shared<RouteAnnotation>(guidance::toMap(walking->entrace.location, system), RouteAnnotation::Rail);
        step->setTitle(walking->instruction);
        map->addAnnotation(step);
        m_entraceAnnotationArray.append(step);
    }

    TrackMapRegion region;
    const TrackSegmentListPtr segments = m_naviTrack ? m_naviTrack->trackSegments() : nullptr;
    TrackPolylinePtr lineData;
    // Besides the line, this call fills region with the area the line covers, which is used below
    // to frame the map.
    if (segments && !segments->isEmpty())
        lineData = TrackHelper::trackPolylineFromSegment(segments->first(), system, &region);
    const std::shared_ptr<TrackPolyline> line = guidance::overlayOf(lineData);
    // The old line goes even when there is no new one, so a line of an earlier route is not left
    // on the map.
    if (m_polyLine)
        map->removeOverlay(m_polyLine);
    m_polyLine = line;
    if (line) {
        line->setLineColor(kRouteGreen);
        map->addOverlay(line);
        // The area is widened by a fifth to keep the line off the map's edges: a span of 0.05
        // degrees becomes 0.06.
        map->setRegion(map->regionThatFits({{region.centerLatitude, region.centerLongitude},
                                            {region.latitudeDelta * 1.2, region.longitudeDelta * 1.2}}),
                       false);
    }
}

// Picks the most specific reason it can find: an unknown position comes first, then a working
// connection, which points to the target or the kind of travel, and last the network.
void LineSearchViewController::showErrorMsg()
{
    const platform::LocationCoordinate2D here = userCoordinate();
    QString message;
    if (here.latitude == 0 && here.longitude == 0)
        message = text("线路规划失败，无法获取您的位置");
    else if (NavigationManager::sharedManager().environment().isInternetReachable
             && NavigationManager::sharedManager().environment().isInternetReachable())
        message = text("线路规划失败，请尝试其他交通类型或重新选择目的地");
    else
        message = text("线路规划失败，请检查网络连接是否正常");
    // The screen may be closed within the half second, so the delayed call checks that it still
    // exists.
    QPointer<LineSearchViewController> self(this);
    platform::Dispatch::after(0.5, [self, message] {
        if (self)
            ViewProgress::showMessage(self->view(), message, 3.0);
    }, this);
}

// Checks the target, stores the start point, hands the track to the navigation engine and leaves
// for the main map. Without a planned track a click does nothing.
void LineSearchViewController::startNavBtnClick()
{
    if (!m_naviTrack)
        return;
    const platform::LocationCoordinate2D here = userCoordinate();
    // A target at exactly the minimum distance is still refused, as is one that isn't a valid
    // coordinate.
    if (!guidance::isValidTarget(m_targetPt) || guidance::mapDistance(here, m_targetPt) <= guidance::kMinimumTargetDistance) {
        ViewProgress::showMessage(view(), text("目的地距离当前位置太近，无法导航"));
        return;
    }
    // The start of the planned route is kept only for a navigation that really starts.
    KDRoutePointManager &points = KDRoutePointManager::sharedManager();
    // An existing point of this type is moved to the new start, so that repeated navigations do
    // not pile up points.
    if (TrackPointDataPtr stored = points.getPointDataByTrackPointType(7)) {
        stored->setCoordinate(here.latitude, here.longitude);
        // The start is kept for the next launch's resume only; the navigation runs without it.
        std::ignore = points.updatePointData(stored);
    } else {
        auto point = std::make_shared<TrackPointData>();
        point->setCoordinate(here.latitude, here.longitude);
        point->setPointType(7);
        std::ignore = points.addRoutePoint(point); // as above
    }
    const KorvaTrackInfoPtr track = m_naviTrack;
    // From here on the destructor must leave the track alone, or it would remove the route being
    // navigated from the store.
    m_naviTrackHandedOver = true;
    NavigationManager::sharedManager().startNavigationTo(platform::Location(m_targetPt.latitude, m_targetPt.longitude), nullptr,
                                                         nullptr, track);
    // The delegate is copied and the screen guarded because returning to the main map may destroy
    // this object. After that call no member may be touched, and the delegate gets a null screen
    // if it is gone.
    LineSearchViewControllerDelegate *delegate = m_delegate;
    QPointer<LineSearchViewController> self(this);
    guidance::backToMainMap();
    if (delegate)
        delegate->startNaviWithTrack(self.data(), track);
}

void LineSearchViewController::setRightButtonTitle()
{
    if (!m_cusBtn)
        return;
    const qint8 kind = naviTrackSelectType();
    if (kind == kDriving)
        m_cusBtn->setText(text("驾车"));
    else if (kind == kWalking)
        m_cusBtn->setText(text("步行"));
}

SearchOptionPopupView *LineSearchViewController::popupView()
{
    // Built at the first use and again should the view have been deleted, since the guarded
    // pointer is then null. The option list starts with the stored kind selected.
    if (!m_popupView) {
        QWidget *root = view();
        m_popupView = new SearchOptionPopupView(QRect(0, 64, root->width(), std::max(0, root->height() - 64)), root);
        m_optionView = new SearchOptionView;
        m_optionView->setDataSource(this);
        m_optionView->setDelegate(this);
        m_optionView->setSelectedTrackType(naviTrackSelectType());
        m_popupView->setOptionView(m_optionView);
    }
    return m_popupView;
}

// The title button works as a switch: one click opens the list, the next closes it.
void LineSearchViewController::selectType()
{
    SearchOptionPopupView *popup = popupView();
    if (popup->isHidden()) {
        popup->showWithAnimated(true);
        popup->raise();
        if (m_optionView)
            m_optionView->setOptionType(SearchOptionView::TrackType);
    } else {
        popup->hideWithAnimated(true);
    }
}

// The kinds themselves serve as items, so the value that comes back in searchOptionViewDidChoose
// can be stored as it is.
QVariantList LineSearchViewController::itemsWithType(SearchOptionView *, qint8)
{
    return {QVariant(int(kWalking)), QVariant(int(kDriving))};
}

void LineSearchViewController::searchOptionViewDidChoose(SearchOptionView *, qint8 optionType, const QVariant &item,
                                                         const QString &)
{
    if (optionType == SearchOptionView::TrackType) {
        // Stored before the two calls below, because both read the kind from the settings.
        setNaviTrackSelectType(qint8(item.toInt()));
        requestRoute(false);
        setRightButtonTitle();
    }
    // Closes for every kind of option, even one that changes nothing here.
    if (m_popupView)
        m_popupView->hideWithAnimated(true);
}

// Route markers get their own view; all other annotations are left to the base screen.
platform::AnnotationView *LineSearchViewController::viewForAnnotation(KRMapView *map, const platform::AnnotationPtr &annotation)
{
    if (const auto route = std::dynamic_pointer_cast<RouteAnnotation>(annotation))
        return AnnotationUtility::getRouteAnnotationView(map, route);
    return KorvaMapViewController::viewForAnnotation(map, annotation);
}

/*
 * Lets the user pick a place by moving a map beneath a fixed pin. The map's centre is the chosen
 * point: searches, saved points and typed coordinates all move the map, and confirming reads its
 * centre back in GPS coordinates. Values set before the view loads are stored and applied once the
 * map exists. Depending on the style, an info panel or a plain button confirms. Each move can
 * start a reverse geocode whose answer fills the address, and the choice goes to the delegate and
 * then to a callback.
 */
#include "Navigation/Kit/PlaceViews/CoordinatePickerViewController.h"

#include "Base/Text/ValueFormatting.h"
#include "Controls/Gradients/AKGradientButton.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Navigation/AKBarButtonItem.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Map/Services/Location/KRLocationConverter.h"
#include "Map/Services/Location/LocationHelper.h"
#include "Map/Kit/MapScreen/MainMapAccess.h"
#include "Map/Kit/MapScreen/QXMapView.h"
#include "Navigation/Screens/PlaceViews/CoordinateInfoView.h"
#include "Navigation/Screens/PlaceViews/PlaceTexts.h"
#include "Navigation/Screens/SearchViews/LocationSearchViewController.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/NavigationBar.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ViewUtilities.h"
#include "Points/Services/Model/InterestPointData.h"
#include "Points/PointsRoutes.h"
#include "Toolbox/ToolboxRoutes.h"

namespace {

constexpr int kConfirmWidth = 140;
constexpr int kConfirmHeight = 40;

using platform::keytext::text;

// Exactly 0, 0 stands for "nothing given"; a point such as 0, 0.001 already counts as real.
bool isUnset(const platform::LocationCoordinate2D &c)
{
    return c.latitude == 0 && c.longitude == 0;
}

QString fourDecimals(double latitude, double longitude)
{
    return StringMap::formatedStringFromCoordinate(latitude, longitude, 3).value_or(QString());
}

} // namespace

CoordinatePickerViewController::CoordinatePickerViewController(QObject *parent) : KorvaMapViewController(parent)
{
    setTitle(text("选择位置"));
}

// The geocoders and the search list hold this object as their delegate, so it is taken out before
// the members go; a late answer would otherwise call into a destroyed picker.
CoordinatePickerViewController::~CoordinatePickerViewController()
{
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    if (m_geoCodeSearch)
        m_geoCodeSearch->setDelegate(nullptr);
    if (m_geocoder)
        m_geocoder->setDelegate(nullptr);
    setSearchDisplayController(nullptr);
}

// Created on first use, which is why the destructor checks for it.
KorvGeocoder *CoordinatePickerViewController::geocoder()
{
    if (!m_geocoder) {
        m_geocoder = std::make_unique<KorvGeocoder>();
        m_geocoder->setDelegate(this);
    }
    return m_geocoder.get();
}

// Works before and after loading: the stored title is used when the button is built, and an
// existing button is changed at once. In the info panel style there is no such button.
void CoordinatePickerViewController::setConfirmTitle(const QString &title)
{
    m_confirmTitle = title;
    if (m_confirmButton)
        m_confirmButton->setTitle(title, KRButton::Normal);
}

// Gives null outside the info panel style, so callers must check. If asked for before the view is
// loaded, the panel is made without a parent and viewDidLoad attaches it later.
CoordinateInfoView *CoordinatePickerViewController::coorInfoView()
{
    if (!m_coorInfoView && m_activityPointSelectStyle)
        m_coorInfoView = new CoordinateInfoView(isViewLoaded() ? view() : nullptr);
    return m_coorInfoView;
}

// Can be called before the screen is shown: the point given here becomes the starting centre if no
// coordinate was set.
void CoordinatePickerViewController::primeInfoPanel(const QString &placeName, const platform::LocationCoordinate2D &lastCoor)
{
    if (CoordinateInfoView *panel = coorInfoView()) {
        panel->setPlaceName(placeName);
        panel->setLastCoor(lastCoor);
    }
}

QString CoordinatePickerViewController::infoPanelPlaceName() const
{
    return m_coorInfoView ? m_coorInfoView->placeName() : QString();
}

// 0 also stands for a missing map or map source.
quint32 CoordinatePickerViewController::mapCoordinateSystem() const
{
    QXMapView *map = mapView();
    return map && map->mapSource() ? map->mapSource()->coordinateSystem() : 0;
}

// Before the map exists this is the stored coordinate. Afterwards the map decides, as user moves
// aren't written back to m_coordiante here.
platform::LocationCoordinate2D CoordinatePickerViewController::centerGpsCoordinate() const
{
    if (!mapView())
        return m_coordiante;
    return KRLocationConverter::gpsCoordinateFromMapCoordinate(mapView()->centerCoordinate(), mapCoordinateSystem());
}

void CoordinatePickerViewController::viewDidLoad()
{
    KorvaMapViewController::viewDidLoad();
    // At this point the picker may not yet know that it is presented, so viewWillAppear tries
    // again.
    installCloseButtonIfPresented();
    // A title set before loading wins over this default.
    if (m_confirmTitle.isEmpty())
        m_confirmTitle = text("完成");

    m_menuBarItem = new platform::BarButtonItem(Icons::image(IconId::More, 24, PaletteRole::IconInkDark),
                                                platform::BarButtonItem::Style::Plain,
                                                [this](platform::BarButtonItem *) { sortButtonClick(); }, navigationItem());
    m_menuBarItem->setImageRenderingMode(platform::BarButtonItem::ImageRenderingMode::AlwaysOriginal);
    if (m_hideSearchBar) {
        navigationItem()->setRightBarButtonItems({m_menuBarItem});
    } else {
        m_searchBarItem = new platform::BarButtonItem(Icons::image(IconId::Search, 24),
                                                      platform::BarButtonItem::Style::Plain,
                                                      [this](platform::BarButtonItem *) { searchBtnClick(); }, navigationItem());
        navigationItem()->setRightBarButtonItems({m_menuBarItem, m_searchBarItem});
    }

    // The region callback asks this search for the address, so it is ready before the map gets its
    // delegate.
    m_geoCodeSearch = std::make_unique<KRGeoCodeSearch>();
    m_geoCodeSearch->setDelegate(this);

    const QRect bounds = view()->rect();
    if (m_activityPointSelectStyle) {
        CoordinateInfoView *panel = coorInfoView();
        // The panel may have been created early without a parent. Setting a parent hides a widget,
        // hence the show() below.
        panel->setParent(view());
        QPointer<CoordinatePickerViewController> self(this);
        panel->setDoneButtonDidPressed([self] {
            if (self)
                self->confirmButtonTapped();
        });
        panel->show();
    }

    auto *map = new QXMapView(view());
    // A first size only; viewDidLayoutSubviews below corrects it for the navigation bar.
    map->setGeometry(0, 0, bounds.width(), bounds.height() - (m_activityPointSelectStyle ? CoordinateInfoView::kHeight : 0));
    setMapView(map);
    map->setDelegate(this);
    map->setLeftToolItems(defaultLeftItems());
    map->setRightToolItems(defaultRightItems());
    map->setZoomLevel(15);
    // The map is created after the panel and would cover it as the later sibling, so it goes to
    // the bottom.
    map->lower();

    m_centerImageView = new platform::ImageView(Icons::image(IconId::InterestPin, QSize(25, 35), PaletteRole::Danger), view());
    m_centerImageView->setContentMode(platform::ImageView::ContentMode::ScaleAspectFit);
    // The pin lies over the middle of the map; without this, drags that begin on it wouldn't reach
    // the map.
    m_centerImageView->setAttribute(Qt::WA_TransparentForMouseEvents);

    if (!m_activityPointSelectStyle) {
        m_confirmButton = AKGradientButton::buttonWithPreset(3, view());
        m_confirmButton->setTitle(m_confirmTitle, KRButton::Normal);
        m_confirmButton->setTitleColor(Qt::white, KRButton::Normal);
        m_confirmButton->setProperty("tag", kConfirmButtonTag);
        connect(m_confirmButton, &QAbstractButton::clicked, this, [this] { confirmButtonTapped(); });
    }
    // Gives the map its real size before the centre and the visible area are applied to it.
    viewDidLayoutSubviews();

    // A coordinate set before loading was just stored, so it is set again now that there is a map
    // to move.
    if (!isUnset(m_coordiante))
        setCoordiante(m_coordiante);
    else
        initMapRectAndCenterCoordinate();
}

void CoordinatePickerViewController::viewDidLayoutSubviews()
{
    QXMapView *map = mapView();
    if (!map)
        return;
    // The screen's content starts below a translucent navigation bar.
    platform::NavigationController *navigation = navigationController();
    const bool underBar = navigation && !navigation->isNavigationBarHidden() && navigation->navigationBar()->isTranslucent();
    const int top = underBar ? platform::kStatusBarHeight + platform::kNavigationBarHeight : 0;
    const QRect bounds = view()->rect();
    const int panel = m_activityPointSelectStyle ? CoordinateInfoView::kHeight : 0;
    // Top and panel heights both come off the map's height, so its centre is the middle of the
    // part the user can see, and the pin is placed from that.
    map->setGeometry(0, top, bounds.width(), bounds.height() - panel - top);
    if (m_coorInfoView)
        m_coorInfoView->setGeometry(0, bounds.height() - panel, bounds.width(), panel);
    if (m_centerImageView) {
        const QPoint centre = map->geometry().center();
        // With the map's centre at (200, 300) the picture starts at (188, 273): it reaches 27
        // pixels above the centre and 8 below.
        m_centerImageView->setGeometry(centre.x() - 12, centre.y() - 10 - 17, 25, 35);
        m_centerImageView->raise();
    }
    if (m_confirmButton) {
        // In a view 375 wide and 800 high the button starts at x 117 and y 750, which leaves 10
        // pixels beneath its height of 40.
        m_confirmButton->setGeometry((bounds.width() - kConfirmWidth) / 2, bounds.height() - 50, kConfirmWidth, kConfirmHeight);
        m_confirmButton->raise();
    }
}

void CoordinatePickerViewController::viewWillAppear(bool animated)
{
    KorvaMapViewController::viewWillAppear(animated);
    installCloseButtonIfPresented();
    if (mapView())
        mapView()->viewWillAppear();
}

void CoordinatePickerViewController::viewWillDisappear(bool animated)
{
    KorvaMapViewController::viewWillDisappear(animated);
    if (mapView())
        mapView()->viewWillDisappear();
}

// Adds the close button once, and just for a picker that was presented, either directly or as the
// first screen of a presented navigation controller. One that lies deeper in the stack gets none.
// Both viewDidLoad and viewWillAppear call this, so the flag keeps a second call from installing
// it again.
void CoordinatePickerViewController::installCloseButtonIfPresented()
{
    if (m_closeButtonInstalled || m_isPush)
        return;
    platform::NavigationController *navigation = navigationController();
    const bool presented = presentingViewController() || (navigation && navigation->presentingViewController()
                                                          && navigation->viewControllers().value(0) == this);
    if (!presented)
        return;
    m_closeButtonInstalled = true;
    navigationItem()->setLeftBarButtonItem(AKBarButtonItem::backButtonItemWithTarget(this, [this] { cancelButtonTapped(); }));
}

// Takes GPS coordinates and converts them to the map's own system. Without a map the value is
// kept, and viewDidLoad calls this again. The panel is refreshed after the move, as it reads the
// map's new centre.
void CoordinatePickerViewController::setCoordiante(const platform::LocationCoordinate2D &coordinate)
{
    m_coordiante = coordinate;
    QXMapView *map = mapView();
    if (!map)
        return;
    map->setCenterCoordinate(KRLocationConverter::mapCoordinateFromGpsCoordinate(coordinate, mapCoordinateSystem()), false);
    refreshPanelWithMapCenter();
}

void CoordinatePickerViewController::setSearchDisplayController(SearchPoiController *list)
{
    // The old list is released only if it still reports here; another owner may have taken it over
    // meanwhile.
    if (m_searchDisplayController && m_searchDisplayController->searchPoiDelegate() == this)
        m_searchDisplayController->setSearchPoiDelegate(nullptr);
    m_searchDisplayController = list;
    if (list)
        list->setSearchPoiDelegate(this);
}

void CoordinatePickerViewController::didSelectPoi(SearchPoiController *list, const KRPoiInfoPtr &poi)
{
    // The list closes even when the chosen entry is null; the map then stays where it is.
    if (list)
        list->setActive(false, true);
    if (poi)
        setCoordiante(poi->pt());
}

// An empty rectangle is stored but not applied. Before loading, the value waits for
// initMapRectAndCenterCoordinate.
void CoordinatePickerViewController::setParentMapRect(const platform::MapRect &rect)
{
    m_parentMapRect = rect;
    if (mapView() && !rect.isEmpty())
        mapView()->setVisibleMapRect(rect);
}

void CoordinatePickerViewController::refreshPanelWithMapCenter()
{
    if (m_coorInfoView && mapView())
        m_coorInfoView->refreshCoordinateViewByCoordinate(mapView()->centerCoordinate(), mapView()->mapSource(), true);
}

// Starting position when no coordinate was given. The centre is the panel's last point or else the
// main map's centre; the area is the parent's rectangle or else what the main map shows. With
// neither a main map nor a rectangle, the map keeps its own start at the zoom level set in
// viewDidLoad.
void CoordinatePickerViewController::initMapRectAndCenterCoordinate()
{
    if (m_mapInitUserLocationCenter)
        return;
    QXMapView *main = MainMapAccess::mainMapView();
    if (main) {
        const platform::LocationCoordinate2D lastCoor = m_coorInfoView ? m_coorInfoView->lastCoor() : platform::LocationCoordinate2D{0, 0};
        if (isUnset(lastCoor)) {
            // The main map may use another source than this one, so its centre is converted with
            // its own system and setCoordiante converts it back for this map.
            const quint32 mainSystem = main->mapSource() ? main->mapSource()->coordinateSystem() : 0;
            setCoordiante(KRLocationConverter::gpsCoordinateFromMapCoordinate(main->centerCoordinate(), mainSystem));
        } else {
            setCoordiante(lastCoor);
        }
    }
    if (!m_parentMapRect.isEmpty())
        mapView()->setVisibleMapRect(m_parentMapRect);
    else if (main)
        mapView()->setVisibleMapRect(main->visibleMapRect());
}

void CoordinatePickerViewController::regionDidChangeAnimated(KRMapView *map, bool animated)
{
    if (m_coorInfoView && mapView())
        m_coorInfoView->refreshCoordinateViewByCoordinate(mapView()->centerCoordinate(), mapView()->mapSource(), true);
    KorvaMapViewController::regionDidChangeAnimated(map, animated);
    if (m_geoCodeReverseEnabled && m_geoCodeSearch) {
        // The old address belongs to the previous centre, so it is cleared before the new request
        // instead of staying until the answer arrives.
        m_address.clear();
        m_addressDetail.reset();
        // Overwriting the id makes answers to earlier moves worthless.
        m_awaitedGeocode = m_geoCodeSearch->reverseGeoCode({centerGpsCoordinate()});
    }
}

void CoordinatePickerViewController::onGetReverseGeoCodeResult(KRGeoCodeSearch *search, const KRReverseGeoCodeResultPtr &result,
                                                               const std::optional<KRError> &error)
{
    // Only the answer to the request of the latest move counts.
    if (!search || search->answeringRequestId() != m_awaitedGeocode)
        return;
    // An answer that lies too far from the present centre is ignored; the address stays empty, as
    // the move left it.
    if (result && !PlaceTexts::sameWholeDegrees(result->location, centerGpsCoordinate()))
        return;
    if (error || !result) {
        m_address.clear();
        m_addressDetail.reset();
        return;
    }
    // The nearest name wins: the first place of the list if it exists and has a name, else the
    // address. With both empty nothing is stored.
    QString name = result->poiList.isEmpty() || !result->poiList.first() ? QString() : result->poiList.first()->name();
    if (name.isEmpty())
        name = result->address;
    if (name.isEmpty())
        return;
    m_address = name;
    m_addressDetail = result->addressDetail;
}

// Reports the choice in a fixed order: the delegate gets the searched place or the bare
// coordinate, a delegate that wants a full location gets it later with its altitude, and the
// callback comes last. The centre is read once at the start, so moving the map while the altitude
// loads doesn't change the answer.
void CoordinatePickerViewController::confirmButtonTapped()
{
    const platform::LocationCoordinate2D chosen = centerGpsCoordinate();
    CoordinatePickerViewControllerDelegate *receiver = m_delegate;
    // The last search result is kept after the user moves on, so it counts only while the centre
    // still matches it. The centre has been through the map's system and back, so formatted texts
    // are compared instead of raw numbers.
    const bool onSearchedPlace = m_selectedSearchReasult
                                 && fourDecimals(chosen.latitude, chosen.longitude)
                                        == fourDecimals(m_selectedSearchReasult->latitude, m_selectedSearchReasult->longitude);
    // The delegate may close and delete the picker during its callback. From then on self must be
    // tested before any member is used.
    QPointer<CoordinatePickerViewController> self(this);
    if (receiver) {
        if (onSearchedPlace && receiver->answersSelectWithPlaceInfo())
            receiver->didSelectWithPlaceInfo(this, *m_selectedSearchReasult);
        else
            receiver->didSelectCoordinate(this, chosen);
    }
    // The delegate is read again, because the call above may have replaced it.
    if (self && m_delegate && m_delegate->answersSelectLocation()) {
        ViewProgress::startLoading(view());
        LocationHelper::elevationCorrectionGetBatchAltitudeByCoordinate(
            chosen, [self, chosen](qint32 code, const QString &, const QVariant &altitudes) {
                if (!self)
                    return;
                // Comes before the code is looked at, so a failed request ends the progress
                // display too.
                ViewProgress::stopLoadingAnimated(self->view(), false);
                // On failure the delegate still gets this location, with the coordinates but no
                // altitude from the service.
                platform::Location location(chosen.latitude, chosen.longitude);
                if (code == 0) {
                    // A broken or missing altitude counts as 0 rather than a wild height.
                    const qint64 metres = PlaceTexts::altitudeFromReply(code, altitudes).value_or(0);
                    location = platform::Location(chosen, double(metres), 0, 0, -1, -1, platform::Clock::now());
                }
                // The delegate may have changed or been removed during the request, so it is
                // looked up and asked again.
                if (CoordinatePickerViewControllerDelegate *d = self->m_delegate; d && d->answersSelectLocation())
                    d->didSelectLocation(self, location);
            });
    }
    // Doesn't wait for the altitude, so it can run before didSelectLocation.
    if (self && m_didSelectCoordinateBlock)
        m_didSelectCoordinateBlock(this, chosen);
}

// Inside a presented navigation controller the whole controller is dismissed; otherwise the picker
// dismisses itself.
void CoordinatePickerViewController::cancelButtonTapped()
{
    platform::NavigationController *navigation = navigationController();
    platform::ViewController *presented = navigation && navigation->presentingViewController()
                                              ? static_cast<platform::ViewController *>(navigation)
                                              : this;
    presented->dismissViewController(true);
}

void CoordinatePickerViewController::sortButtonClick()
{
    auto *sheet = new platform::AlertController(QString(), QString(), platform::AlertController::Style::ActionSheet);
    QPointer<CoordinatePickerViewController> self(this);
    // The chosen screen opens once the sheet has gone.
    sheet->addAction({text("输入经纬度"), platform::AlertAction::Style::Default, [self](const platform::AlertAction &) {
                          platform::Dispatch::asyncOnMain([self] {
                              // Tested inside the queued call, since the picker may disappear
                              // between the tap and the moment it runs.
                              if (self)
                                  self->displayCoordinatesTransformVC();
                          });
                      }});
    sheet->addAction({text("选择兴趣点"), platform::AlertAction::Style::Default, [self](const platform::AlertAction &) {
                          platform::Dispatch::asyncOnMain([self] {
                              if (self)
                                  self->displayLocalInterestPoint();
                          });
                      }});
    sheet->addAction({text("取消"), platform::AlertAction::Style::Cancel, {}});
    presentViewController(sheet, true);
}

// Opens the entry screen with the present centre as its starting value; the entered point moves
// the map like any other choice. Needs a navigation controller and otherwise does nothing.
void CoordinatePickerViewController::displayCoordinatesTransformVC()
{
    if (!navigationController())
        return;
    QPointer<CoordinatePickerViewController> self(this);
    ToolboxRoutes::shared().enterCoordinate(this, centerGpsCoordinate(), [self](const platform::LocationCoordinate2D &entered) {
        if (self)
            self->setCoordiante(entered);
    });
}

void CoordinatePickerViewController::displayLocalInterestPoint()
{
    // One point, from a grouped list.
    PointChoiceRequest request;
    request.grouped = true;
    QPointer<CoordinatePickerViewController> self(this);
    // A missing or empty answer leaves the map as it is; from a longer list the first point is
    // taken.
    PointsRoutes::shared().choosePoints(this, request, [self](const std::optional<InterestPointList> &points) {
        if (self && points && !points->isEmpty())
            self->didSelectPoint(points->first());
    });
}

// The history is saved under the class name found at run time, so a subclass that declares
// Q_OBJECT gets its own. Renaming such a class changes the key, and histories saved under the old
// name are no longer found.
void CoordinatePickerViewController::searchBtnClick()
{
    platform::NavigationController *navigation = navigationController();
    if (!navigation)
        return;
    auto *search = new LocationSearchViewController;
    // Each kind of picker keeps its own search history.
    search->setLocalSaveName(QString::fromLatin1(metaObject()->className()));
    QPointer<CoordinatePickerViewController> self(this);
    QPointer<LocationSearchViewController> searchGuard(search);
    // An empty result leaves the search screen open for another try; otherwise it is popped before
    // the map moves.
    search->setSearchBlock([self, searchGuard](const QList<PlaceInfo> &places, const QString &) {
        if (places.isEmpty())
            return;
        if (searchGuard && searchGuard->navigationController())
            searchGuard->navigationController()->popViewController(true);
        if (self)
            self->didSearchPlaces(places);
    });
    navigation->pushViewController(search, true);
}

// Uses the first place only. The panel gets its name and point before the map moves, because the
// move refreshes the panel. The place is remembered so that confirming without moving away can
// hand over all its details.
void CoordinatePickerViewController::didSearchPlaces(const QList<PlaceInfo> &places)
{
    if (places.isEmpty())
        return;
    const PlaceInfo &first = places.first();
    if (m_activityPointSelectStyle && coorInfoView()) {
        m_coorInfoView->setLastCoor({first.latitude, first.longitude});
        m_coorInfoView->setPlaceName(first.name);
    }
    setCoordiante({first.latitude, first.longitude});
    m_selectedSearchReasult = first;
}

// Moves the map to a saved point without touching the remembered search result. Confirming then
// reports a plain coordinate, unless the point matches the last searched place.
void CoordinatePickerViewController::didSelectPoint(const InterestPointDataPtr &point)
{
    if (!point)
        return;
    const platform::LocationCoordinate2D c{point->latitude(), point->longitude()};
    if (m_activityPointSelectStyle && coorInfoView()) {
        m_coorInfoView->setLastCoor(c);
        m_coorInfoView->setPlaceName(point->name());
    }
    setCoordiante(c);
}


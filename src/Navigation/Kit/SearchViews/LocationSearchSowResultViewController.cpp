/*
 * Shows a list of found places twice, as pins on a map and as a strip of cards paged sideways, and
 * keeps both on the same selected index. viewDidLoad builds the map first, because that step also
 * converts the coordinates that the region and the pins use. A tapped pin goes through
 * selectAnnotation and then scrolls the strip; a swiped strip goes through pageChanged into
 * selectAnnotation. The card buttons open further screens, mostly built by the factories in
 * links() and handed to push().
 */
#include "Navigation/Kit/SearchViews/LocationSearchSowResultViewController.h"

#include "Controls/Icons/Icons.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Map/Services/Location/KRLocationConverter.h"
#include "Map/Services/Location/KRLocationService.h"
#include "Map/Kit/MapScreen/MainMapAccess.h"
#include "Map/Kit/Terrain/ContourTaskRemindView.h"
#include "Navigation/Screens/SearchViews/LocationSearchViewController.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Map/AnnotationView.h"
#include "Platform/Map/MapGeometry.h"
#include "Platform/UI/NavigationController.h"
#include "Points/Services/Model/InterestPointData.h"
#include "Points/PointsRoutes.h"

#include <algorithm>

namespace {

constexpr double kBarX = 10;
constexpr double kBarHeight = 35;
constexpr double kBarTop = 23;
constexpr double kBarTopUnderTwoBanners = 43;

using platform::keytext::text;

// These are the place's GPS coordinates. The map gets converted copies from m_mapCoordinates,
// while the card actions pass these on unchanged.
platform::LocationCoordinate2D coordinateOf(const PlaceInfo &place)
{
    return {place.latitude, place.longitude};
}

} // namespace

LocationSearchSowResultViewController::Links &LocationSearchSowResultViewController::links()
{
    // One set of factories is shared by all instances and created on first use. An empty factory
    // gives the cards an empty action, and the matching handler returns early.
    static Links links;
    return links;
}

LocationSearchSowResultViewController::LocationSearchSowResultViewController(QObject *parent)
    : KorvaMapViewController(parent)
{
}

LocationSearchSowResultViewController::~LocationSearchSowResultViewController()
{
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    // The strip and the map were given this object as data source and delegate. The pointers are
    // cleared here, while the object is still whole, because base class destruction follows and a
    // late callback would reach a partly destroyed controller.
    if (m_collectionView) {
        m_collectionView->setDataSource(nullptr);
        m_collectionView->setCollectionDelegate(nullptr);
    }
    if (QXMapView *map = mapView())
        map->setDelegate(nullptr);
}

void LocationSearchSowResultViewController::viewDidLoad()
{
    KorvaMapViewController::viewDidLoad();
    // The order matters: setupMapView fills m_mapCoordinates, which setRegion and addAnnations
    // read, and addAnnations also needs the map to exist.
    setupMapView();
    setRegion();
    setupSearchView();
    setupCollectionInfoView();
    addAnnations();
    QPointer<LocationSearchSowResultViewController> self(this);
    platform::NotificationCenter::defaultCenter().observe<TerrainBannerRowsNote>(this, [self](const TerrainBannerRowsNote &note) {
        if (self)
            self->changeSearchViewFrame(note.showNum);
    });
}

void LocationSearchSowResultViewController::viewDidLayoutSubviews()
{
    KorvaMapViewController::viewDidLayoutSubviews();
    QWidget *root = view();
    const int stripTop = int(root->height() - kCardStripHeight);
    if (QXMapView *map = mapView())
        map->setGeometry(0, 0, root->width(), stripTop);
    // The current y is kept, since changeSearchViewFrame may have moved the bar down for the
    // banners.
    if (m_searchView)
        m_searchView->setGeometry(int(kBarX), m_searchView->y(), root->width() - 20, int(kBarHeight));
    if (m_collectionView) {
        platform::CollectionViewFlowLayout layout = m_collectionView->layout();
        // A page must stay as wide as the view, so the layout is replaced when the width has
        // changed and left alone otherwise.
        if (layout.itemSize.width() != root->width()) {
            layout.itemSize = QSizeF(root->width(), kCardHeight);
            m_collectionView->setLayout(layout);
        }
        m_collectionView->setGeometry(0, stripTop, root->width(), int(kCardStripHeight));
        // The offset is in pixels and goes stale when the width changes. Index 2 sits at 800 with
        // a width of 400, but at 1200 with a width of 600.
        m_collectionView->setContentOffset(QPointF(double(m_selIndex) * root->width(), 0));
    }
}

void LocationSearchSowResultViewController::setupMapView()
{
    QWidget *root = view();
    auto *map = new QXMapView(root);
    map->setGeometry(0, 0, root->width(), int(root->height() - kCardStripHeight));
    setMapView(map);
    map->setIgnoreCommonAnnotation(false);
    map->setIgnoreCommonOverlay(false);
    map->setDelegate(this);
    map->setAutoFillBackground(false);
    map->setLeftToolItems(defaultLeftItems());
    map->setRightToolItems(defaultRightItems());
    map->setShowsCompass(false);
    // A map without a source is treated as WGS-84.
    const quint32 system = map->mapSource() ? map->mapSource()->coordinateSystem() : KRCoordinateSystemWGS84;
    m_mapCoordinates.clear();
    // Filled in the order of m_placeInfos, so one index serves the places, the coordinates, the
    // pins and the cards.
    for (const PlaceInfo &place : m_placeInfos)
        m_mapCoordinates << KRLocationConverter::mapCoordinateFromGpsCoordinate(coordinateOf(place), system);
}

void LocationSearchSowResultViewController::setRegion()
{
    QXMapView *map = mapView();
    if (m_mapCoordinates.isEmpty() || !map)
        return;
    // A single place would give a region with zero span, so it is centred at a fixed zoom level
    // instead.
    if (m_mapCoordinates.size() == 1) {
        map->setCenterCoordinate(m_mapCoordinates.first());
        map->setZoomLevel(kSinglePlaceZoomLevel);
        return;
    }
    // Each bound starts at the opposite extreme, so the first place replaces all four.
    double north = -90, south = 90, east = -180, west = 180;
    for (const platform::LocationCoordinate2D &c : m_mapCoordinates) {
        north = std::max(north, c.latitude);
        south = std::min(south, c.latitude);
        east = std::max(east, c.longitude);
        west = std::min(west, c.longitude);
    }
    platform::CoordinateRegion region;
    region.center = {(north + south) / 2, (east + west) / 2};
    // Half as much again leaves a margin around the outer pins. Latitudes 30 and 32 give a span of
    // 3, so the region runs from 29.5 to 32.5.
    region.span = {(north - south) * 1.5, (east - west) * 1.5};
    map->setRegion(region);
}

void LocationSearchSowResultViewController::setupSearchView()
{
    m_searchView = new CustomSearchView(view());
    m_searchView->setGeometry(int(kBarX), int(kBarTop), view()->width() - 20, int(kBarHeight));
    m_searchView->setRightBtnTitle(text("关闭"));
    m_searchView->setSearchTitle(QStringLiteral("    %1").arg(title()));
    QPointer<LocationSearchSowResultViewController> self(this);
    m_searchView->setLeftBtnActionBlock([self] {
        // The notification goes out while this screen is still in the stack. Observers run before
        // the pop, so self is tested after the post.
        platform::NotificationCenter::defaultCenter().post(kSearchSowResultBackNotification);
        if (self)
            self->back();
    });
    // Back to the same results: the search screen keeps its list.
    m_searchView->setSearchTileActionBlock([self] {
        if (self)
            self->back();
    });
    m_searchView->setRightBtnActionBlock([self] {
        if (!self || !self->navigationController())
            return;
        platform::NavigationController *navigation = self->navigationController();
        // Pops to the first main map found in the stack; if there is none, the button does
        // nothing. The return also ends the loop over a stack that has just changed.
        for (platform::ViewController *screen : navigation->viewControllers()) {
            if (MainMapAccess::isMainMap(screen)) {
                navigation->popToViewController(screen, true);
                return;
            }
        }
    });
    m_searchView->raise();
}

void LocationSearchSowResultViewController::setupCollectionInfoView()
{
    platform::CollectionViewFlowLayout layout;
    layout.scrollDirection = platform::CollectionViewFlowLayout::ScrollDirection::Horizontal;
    // With no spacing or insets and items as wide as the view, card i starts at exactly i times
    // the width. The offset sums in viewDidLayoutSubviews, didSelectAnnotationView and pageChanged
    // rely on that.
    layout.minimumLineSpacing = 0;
    layout.minimumInteritemSpacing = 0;
    layout.sectionInset = {};
    layout.itemSize = QSizeF(view()->width(), kCardHeight);
    m_collectionView = new platform::CollectionView(layout, view());
    m_collectionView->setPagingEnabled(true);
    m_collectionView->setShowsHorizontalScrollIndicator(false);
    // A palette, not a style sheet: a sheet would override the cards' own text colours.
    QPalette palette = m_collectionView->palette();
    palette.setColor(QPalette::Window, Qt::white);
    m_collectionView->setPalette(palette);
    m_collectionView->setAutoFillBackground(true);
    m_collectionView->registerClass(kCellIdentifier, [] { return new SearchLocationInfoCell; });
    m_collectionView->setDataSource(this);
    m_collectionView->setCollectionDelegate(this);
    m_collectionView->setGeometry(0, int(view()->height() - kCardStripHeight), view()->width(), int(kCardStripHeight));
}

void LocationSearchSowResultViewController::addAnnations()
{
    QXMapView *map = mapView();
    if (!map || m_mapCoordinates.isEmpty())
        return;
    m_annotationArray.clear();
    for (qsizetype i = 0; i < m_mapCoordinates.size(); ++i) {
        auto annotation = std::make_shared<SearchResultAnnotation>(m_mapCoordinates[i], m_placeInfos[i].name);
        annotation->setNum(i);
        m_annotationArray << annotation;
        // The first place starts out selected, so its ordinary pin is kept in the array but not
        // put on the map. From here on the pin at m_selIndex is the one left off, with
        // m_selSearchAnn standing in its place.
        if (i != 0)
            map->addAnnotation(annotation);
    }
    m_selSearchAnn = std::make_shared<SearchResultAnnotation>(m_mapCoordinates.first(), m_placeInfos.first().name);
    m_selSearchAnn->setIsSelect(true);
    map->addAnnotation(m_selSearchAnn);
    m_selIndex = 0;
}

// Moves the one selected marker to another place. Going from 0 to 3 puts pin 0 back, moves the
// marker to place 3, takes pin 3 off and sets m_selIndex to 3. The strip is not touched; a caller
// that did not start from the strip must scroll it.
void LocationSearchSowResultViewController::selectAnnotation(const SearchResultAnnotationPtr &annotation)
{
    QXMapView *map = mapView();
    if (!map || !annotation || !m_selSearchAnn)
        return;
    // This reads the old index, so it has to run before m_selIndex is changed below. value() gives
    // null for an index outside the array, and nothing is put back then.
    if (const SearchResultAnnotationPtr current = m_annotationArray.value(m_selIndex))
        map->addAnnotation(current);
    // The marker is put back so the map redraws it at its new place.
    map->removeAnnotation(m_selSearchAnn);
    m_selSearchAnn->setCoordinate(annotation->coordinate());
    m_selSearchAnn->setNum(annotation->num());
    map->removeAnnotation(annotation);
    map->addAnnotation(m_selSearchAnn);
    // The annotation's number is its index in m_placeInfos, as set in addAnnations.
    m_selIndex = annotation->num();
    map->setCenterCoordinate(annotation->coordinate());
    if (m_searchView)
        m_searchView->setSearchTitle(m_placeInfos.value(m_selIndex).name);
}

void LocationSearchSowResultViewController::back()
{
    if (platform::NavigationController *navigation = navigationController())
        navigation->popViewController(true);
}

void LocationSearchSowResultViewController::changeSearchViewFrame(int lines)
{
    if (!m_searchView)
        return;
    // Row counts outside 0 to 2 leave the bar where it is; 0 and 1 share the upper position.
    if (lines < 0 || lines > 2)
        return;
    const double top = lines == 2 ? kBarTopUnderTwoBanners : kBarTop;
    m_searchView->setGeometry(int(kBarX), int(top), view()->width() - 20, int(kBarHeight));
}

// ---- map

platform::AnnotationView *LocationSearchSowResultViewController::viewForAnnotation(KRMapView *mapView,
                                                                                    const platform::AnnotationPtr &annotation)
{
    auto *place = dynamic_cast<SearchResultAnnotation *>(annotation.get());
    // Annotations that are not search results get their view from the base class.
    if (!place)
        return KorvaMapViewController::viewForAnnotation(mapView, annotation);
    platform::AnnotationView *view = mapView->dequeueReusableAnnotationViewWithIdentifier(kAnnotationReuseIdentifier);
    if (view)
        view->setAnnotation(annotation);
    else
        view = new platform::AnnotationView(annotation, kAnnotationReuseIdentifier);
    // A reused view may last have shown the other size, so both the picture and the offset are set
    // again in either branch below.
    const QImage pin = Icons::image(IconId::Location, QSize(24, 31), PaletteRole::DangerIcon, 1);
    if (place->isSelect()) {
        view->setImage(pin);
        // Shifting up by about half the picture's height, 15 of 31 here and 10 of 21 below, brings
        // the bottom of the pin to the coordinate rather than its middle.
        view->setCenterOffset(QPointF(0, -15));
    } else {
        view->setImage(pin.scaled(16, 21, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        view->setCenterOffset(QPointF(0, -10));
    }
    return view;
}

void LocationSearchSowResultViewController::didSelectAnnotationView(KRMapView *mapView, platform::AnnotationView *view)
{
    const platform::AnnotationPtr annotation = view ? view->annotation() : nullptr;
    if (!annotation)
        return;
    // The map's own selection is dropped at once; which place is selected is tracked by m_selIndex
    // and m_selSearchAnn.
    mapView->deselectAnnotation(annotation, true);
    const auto place = std::dynamic_pointer_cast<SearchResultAnnotation>(annotation);
    if (!place) {
        KorvaMapViewController::didSelectAnnotationView(mapView, view);
        return;
    }
    // The selected marker already stands at its place, so a tap on it changes nothing.
    if (place->isSelect())
        return;
    // This updates m_selIndex, which the offset below is computed from. Once the strip is there,
    // pageChanged finds the same page and does not select again.
    selectAnnotation(place);
    if (m_collectionView)
        m_collectionView->setContentOffset(QPointF(double(m_selIndex) * this->view()->width(), 0), false);
}

// ---- cards

int LocationSearchSowResultViewController::numberOfSectionsInCollectionView(platform::CollectionView *)
{
    // Each place is a section with a single item, which is why the cell below is looked up by
    // section and not by item.
    return int(m_placeInfos.size());
}

int LocationSearchSowResultViewController::numberOfItemsInSection(platform::CollectionView *, int)
{
    return 1;
}

platform::CollectionViewCell *LocationSearchSowResultViewController::cellForItemAtIndexPath(
    platform::CollectionView *collectionView, const platform::IndexPath &indexPath)
{
    // The cast holds because setupCollectionInfoView registered this identifier with a factory
    // that makes SearchLocationInfoCell.
    auto *cell = static_cast<SearchLocationInfoCell *>(
        collectionView->dequeueReusableCellWithReuseIdentifier(kCellIdentifier, indexPath));
    cell->setPlaceInfo(m_placeInfos.value(indexPath.section));
    QPointer<LocationSearchSowResultViewController> self(this);
    const Links &available = links();
    // Cells are reused, so all four actions are set every time, with an empty one where the
    // factory is missing. refreshActions comes last, after the full set is in place.
    cell->setShareBlock(available.makeCoordinateShare ? SearchLocationInfoCell::PlaceAction([self](const PlaceInfo &p) {
        if (self)
            self->shareAction(p);
    })
                                                      : SearchLocationInfoCell::PlaceAction());
    cell->setGotoBlock(available.makeNavigationModeChooser ? SearchLocationInfoCell::PlaceAction([self](const PlaceInfo &p) {
        if (self)
            self->gotoAction(p);
    })
                                                           : SearchLocationInfoCell::PlaceAction());
    // This action needs no factory from links(), so it is set unconditionally.
    cell->setInterestBlock([self](const PlaceInfo &p) {
        if (self)
            self->interestAction(p);
    });
    cell->setSearchArroundBlock(available.makeTracksAround ? SearchLocationInfoCell::PlaceAction([self](const PlaceInfo &p) {
        if (self)
            self->searchArroundAction(p);
    })
                                                           : SearchLocationInfoCell::PlaceAction());
    cell->refreshActions();
    return cell;
}

QSizeF LocationSearchSowResultViewController::sizeForItemAtIndexPath(platform::CollectionView *, const platform::IndexPath &)
{
    return QSizeF(view()->width(), kCardHeight);
}

// The end of a drag and the end of the glide after it both lead to pageChanged, which ignores a
// page that is already selected.
void LocationSearchSowResultViewController::scrollViewDidEndDragging(platform::ScrollView *, bool)
{
    pageChanged();
}

void LocationSearchSowResultViewController::scrollViewDidEndDecelerating(platform::ScrollView *)
{
    pageChanged();
}

void LocationSearchSowResultViewController::pageChanged()
{
    if (!m_collectionView || view()->width() <= 0)
        return;
    // The division is cut to a whole page: at width 400 an offset of 800 is page 2, while 790
    // still counts as page 1. The checks below drop pages outside the list, as when the strip is
    // pulled past an end.
    const qint64 page = qint64(m_collectionView->contentOffset().x() / view()->width());
    if (page != m_selIndex && page >= 0 && page < m_annotationArray.size())
        selectAnnotation(m_annotationArray[page]);
}

// ---- card actions

void LocationSearchSowResultViewController::shareAction(const PlaceInfo &place)
{
    if (!links().makeCoordinateShare)
        return;
    // A place without a name is shared under its coordinates as text.
    const QString name = place.name.isEmpty() ? SearchLocationInfoCell::coordinateText(place) : place.name;
    push(links().makeCoordinateShare(coordinateOf(place), name));
}

void LocationSearchSowResultViewController::gotoAction(const PlaceInfo &place)
{
    if (!links().makeNavigationModeChooser)
        return;
    KRLocationService &service = KRLocationService::sharedService();
    std::optional<platform::Location> fix = service.latestLocation();
    // The user location is a fallback for when the service has no latest location.
    if (!fix)
        fix = service.latestUserLocation();
    // With no position known at all the distance check is skipped and the chooser opens anyway.
    if (fix) {
        const double metres = platform::MetersBetweenMapPoints(platform::MapPointForCoordinate(coordinateOf(place)),
                                                               platform::MapPointForCoordinate(fix->coordinate()));
        if (metres < kMinimumTargetDistance) {
            showToast(text("距离当前位置太近,设置目的地无效"));
            return;
        }
    }
    push(links().makeNavigationModeChooser(coordinateOf(place)));
}

void LocationSearchSowResultViewController::interestAction(const PlaceInfo &place)
{
    // Checked first, because saving returns here through the navigation controller.
    if (!navigationController())
        return;
    InterestPointDataPtr point = InterestPointData::create();
    point->setName(place.name);
    point->setRecordTime(platform::Clock::now());
    point->setCoordinate(place.latitude, place.longitude);
    point->setLocationInfo(place.city + place.district + place.name);
    // Saving comes back to the results.
    QPointer<LocationSearchSowResultViewController> self(this);
    // The editor calls back later, when this screen may be gone, so the callback holds a QPointer
    // and tests it. Popping to this screen removes whatever was opened above it.
    PointsRoutes::shared().openPointEditor(this, point, text("添加兴趣点"), [self](const InterestPointDataPtr &) {
        if (!self)
            return;
        if (platform::NavigationController *navigation = self->navigationController())
            navigation->popToViewController(self, true);
    });
}

void LocationSearchSowResultViewController::searchArroundAction(const PlaceInfo &place)
{
    if (links().makeTracksAround)
        push(links().makeTracksAround(coordinateOf(place)));
}

void LocationSearchSowResultViewController::showToast(const QString &text)
{
    ViewProgress::showMessage(view(), text);
}

// Takes over the raw pointer from the factories. Null is ignored, and with no navigation
// controller to receive the screen it is deleted here, or it would leak.
void LocationSearchSowResultViewController::push(platform::ViewController *screen)
{
    platform::NavigationController *navigation = navigationController();
    if (!screen)
        return;
    if (!navigation) {
        delete screen;
        return;
    }
    navigation->pushViewController(screen, true);
}

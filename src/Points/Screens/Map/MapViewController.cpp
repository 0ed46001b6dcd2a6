/*
 * Shows one interest point on its own map, with a bubble that starts navigation to it. Loading the
 * view converts the point's WGS-84 position to the map's coordinate system, puts the result in a
 * copy, and centres and annotates the map with that copy. The annotations shared by all maps are
 * added around it. When the map asks for views, the bubble is built for this one annotation and
 * the base class answers for the rest. Taps on the bubble go back to the unconverted point, so the
 * point has to be set before the view loads.
 */
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/UI/ViewUtilities.h"
#include "Points/Screens/Map/MapViewController.h"

#include "Base/Navigation/AppNavigation.h"
#include "Controls/Icons/Icons.h"
#include "Map/Services/Data/KRMapViewData.h"
#include "Map/Services/Data/KRPointAnnotation.h"
#include "Map/Services/Location/KRLocationConverter.h"
#include "Map/Kit/MapScreen/QXMapView.h"
#include "Navigation/Services/Engine/NavigationManager.h"
#include "Platform/Device/Location.h"
#include "Platform/UI/NavigationController.h"
#include "Points/Screens/Common/PointDrawings.h"
#include "Navigation/NavigationRoutes.h"
#include "Tracks/Services/Store/TrackDataManager.h"

#include <QLabel>
#include <QPushButton>

namespace {

// The limits themselves count as valid, so 90, 180 passes and 90.1, 0 does not. NaN fails too,
// because every comparison with it is false.
bool isValidGps(double latitude, double longitude)
{
    return latitude >= -90 && latitude <= 90 && longitude >= -180 && longitude <= 180;
}

// A missing map or a map without a source gives 0, so callers need no null check of their own.
quint32 systemOf(const KRMapView *map)
{
    return map && map->mapSource() ? map->mapSource()->coordinateSystem() : 0;
}

// The point a common annotation stands for, when it is an interest point.
InterestPointDataPtr interestPointOfAnnotation(const platform::AnnotationPtr &annotation)
{
    // The cast yields null both for a null annotation and for one of another class, so either ends
    // as "no interest point".
    auto *point = qobject_cast<KRPointAnnotation *>(annotation.get());
    return point ? point->interestPoint() : nullptr;
}

} // namespace

// Returns a reference to the one function object shared by all instances, so assigning to the
// result replaces the action for the whole process.
std::function<void(const platform::LocationCoordinate2D &)> &MapViewController::navigator()
{
    // The user chooses how to get there: straight line, a track, a route or another app.
    static std::function<void(const platform::LocationCoordinate2D &)> start = [](const platform::LocationCoordinate2D &target) {
        NavigationRoutes::shared().openNavigationChooser(nullptr, target);
    };
    return start;
}

MapViewController::MapViewController(QObject *parent) : KorvaMapViewController(parent) {}

void MapViewController::viewDidLoad()
{
    KorvaMapViewController::viewDidLoad();
    platform::setBackgroundColor(view(), Palette::color(PaletteRole::Background));
    auto *map = new QXMapView(view());
    setMapView(map);
    map->setIgnoreCommonOverlay(false);
    map->setIgnoreCommonAnnotation(false);
    map->setDelegate(this);
    map->setLeftToolItems(defaultLeftItems());
    map->setRightToolItems(defaultRightItems());
    map->setZoomLevel(13);
    // Without a point, or with one out of range, the map keeps its default centre and m_mapPoint
    // and m_annotation stay null. No bubble is made then.
    if (m_pointData && isValidGps(m_pointData->latitude(), m_pointData->longitude())) {
        const platform::LocationCoordinate2D shown = KRLocationConverter::mapCoordinateFromGpsCoordinate(
            {m_pointData->latitude(), m_pointData->longitude()}, systemOf(map));
        // setPointData shares the caller's object, so the converted coordinate goes into a copy.
        // Writing it to m_pointData would move the caller's point and send navigation to the
        // shifted position.
        m_mapPoint = m_pointData->copy();
        m_mapPoint->setCoordinate(shown.latitude, shown.longitude);
        map->setCenterCoordinate(shown, false);
        m_annotation = KRPointAnnotation::annotationWithPoint(m_mapPoint);
        map->addAnnotation(m_annotation);
    }
    KRAnnotationList others;
    for (const platform::AnnotationPtr &annotation : KRMapViewData::sharedInstance().annotations()) {
        const InterestPointDataPtr shared = interestPointOfAnnotation(annotation);
        // The point may already be among the shared annotations. Leaving that one out keeps a
        // plain marker from lying under the bubble.
        if (m_mapPoint && shared && shared->isEqual(m_mapPoint.get()))
            continue;
        others.append(annotation);
    }
    if (!others.isEmpty())
        map->addAnnotations(others);
    // The map was created in this method, so it is given the view's size here without waiting for
    // the next layout pass.
    viewDidLayoutSubviews();
}

void MapViewController::viewDidLayoutSubviews()
{
    KorvaMapViewController::viewDidLayoutSubviews();
    if (mapView())
        mapView()->setGeometry(view()->rect());
}

void MapViewController::viewWillAppear(bool animated)
{
    KorvaMapViewController::viewWillAppear(animated);
    if (mapView()) {
        mapView()->viewWillAppear();
        mapView()->setDelegate(this);
    }
    updateMap();
}

void MapViewController::viewWillDisappear(bool animated)
{
    KorvaMapViewController::viewWillDisappear(animated);
    if (mapView())
        mapView()->viewWillDisappear();
    updateMap();
}

// Runs both when the screen appears and when it goes. The shared overlays are reloaded first
// because this map shows them too, and its own reload should find them up to date.
void MapViewController::updateMap()
{
    if (auto tracks = TrackDataManager::manager())
        tracks->countOfTrakcWithLoadStatus(1);
    KRMapViewData::reloadAllCommonOverlays();
    if (mapView())
        mapView()->reloadOverlays();
}

platform::AnnotationView *MapViewController::viewForAnnotation(KRMapView *map, const platform::AnnotationPtr &annotation)
{
    // The annotation is matched by pointer, so even an equal point under another annotation gets
    // the base class's view.
    if (!annotation || annotation != m_annotation || !m_mapPoint)
        return KorvaMapViewController::viewForAnnotation(map, annotation);
    // A reused view keeps its label and button connections. That works because this controller
    // makes such views for a single annotation.
    if (platform::AnnotationView *reused = map->dequeueReusableAnnotationViewWithIdentifier(kPosInfoAnnotationIdentifier)) {
        reused->setAnnotation(annotation);
        return reused;
    }
    auto *bubbleView = new platform::AnnotationView(annotation, kPosInfoAnnotationIdentifier);
    bubbleView->setCanShowCallout(false);
    bubbleView->setAttribute(Qt::WA_TranslucentBackground);
    bubbleView->resize(117, 80);
    // The view is 80 high: 45 for the bubble and 35 for the pin under it. Moving the centre up by
    // half of that, 40, puts the pin's tip on the coordinate. The pin is centred as well: 46 + 25
    // / 2 = 58.5, half of 117. Change these numbers together.
    bubbleView->setCenterOffset(QPointF(0, -40));
    auto *bubble = new QLabel(bubbleView);
    bubble->setGeometry(0, 0, 117, 45);
    PointDrawings::ensureRegistered();
    bubble->setPixmap(QPixmap::fromImage(Icons::image(IconId::PlaceBubble, QSize(117, 45), PaletteRole::Brand)).scaled(117, 45));
    auto *type = new QLabel(m_mapPoint->typeName(), bubble);
    type->setGeometry(26, 3, 50, 30);
    type->setStyleSheet(QStringLiteral("color: black; font-size: %1; background: transparent;").arg(KitStyle::cssFontSize(FontRole::Caption)));
    // Both buttons are invisible tap areas over the drawn bubble: x 0 to 40 navigates and x 43 to
    // 103 goes back.
    auto *navigate = new QPushButton(bubble);
    navigate->setObjectName(QStringLiteral("navigateButton"));
    navigate->setGeometry(0, 0, 40, 35);
    navigate->setFlat(true);
    navigate->setStyleSheet(QStringLiteral("background: transparent; border: none;"));
    auto *back = new QPushButton(bubble);
    back->setObjectName(QStringLiteral("backButton"));
    back->setGeometry(43, 0, 60, 35);
    back->setFlat(true);
    back->setStyleSheet(QStringLiteral("background: transparent; border: none;"));
    auto *pin = new QLabel(bubbleView);
    pin->setGeometry(46, 45, 25, 35);
    pin->setPixmap(QPixmap::fromImage(Icons::image(IconId::InterestPin, QSize(25, 35), PaletteRole::Danger)).scaled(25, 35));
    QPointer<MapViewController> self(this);
    connect(navigate, &QPushButton::clicked, this, [self] {
        if (self)
            self->gotoSetDestancePoint();
    });
    connect(back, &QPushButton::clicked, this, [self] {
        if (self)
            self->goBack();
    });
    return bubbleView;
}

void MapViewController::gotoSetDestancePoint()
{
    if (!m_pointData)
        return;
    // Navigation always gets the point's own WGS-84 position, whatever the map shows.
    m_navigationTarget = platform::LocationCoordinate2D{m_pointData->latitude(), m_pointData->longitude()};
    // The function can be replaced by an empty one, and calling an empty std::function throws. The
    // target is recorded before this check, so it can be read either way.
    if (navigator())
        navigator()(*m_navigationTarget);
}

void MapViewController::goBack()
{
    // With the point gone, a tap on the navigate area while the screen is being popped does
    // nothing.
    m_pointData.reset();
    if (platform::NavigationController *navigation = navigationController())
        navigation->popViewController(true);
}

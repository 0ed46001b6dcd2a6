/*
 * Lets the user tap out a polygon on a map and hands it on for a download of tiles, contours or
 * road network data. An accepted tap adds a corner, an edge and a fresh closing edge, then
 * rebuilds the filled polygon; undo takes the same state back one step. The corner, marker and
 * line lists and the closing edge must change together, since undo and drawing depend on their
 * sizes and identities. The next button checks the closing edge, then pushes either the tile form,
 * whose answer returns here for the delegate, or the terrain confirmation screen.
 */
#include "Map/Screens/OfflineViews/MapAreaSelectionViewController.h"

#include "Controls/Icons/Icons.h"

#include "Controls/Alerts/AlertUtility.h"
#include "Controls/Navigation/AKBarButtonItem.h"
#include "Controls/Overlays/ProgressHUD.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Map/Services/Data/KRMapViewData.h"
#include "Map/Services/Location/KRLocationConverter.h"
#include "Map/Services/Data/KRPointAnnotation.h"
#include "Map/Services/Sources/KRMapSourceManager.h"
#include "Map/Services/Terrain/ContourConfigDataManager.h"
#include "Map/Services/Terrain/RoadNetworkConfigDataManager.h"
#include "Map/Screens/TerrainViews/ConfirmDownloadContourVc.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Map/AnnotationView.h"
#include "Platform/Map/Overlay.h"
#include "Platform/Map/PolygonRenderer.h"
#include "Platform/Map/PolylineRenderer.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/NavigationController.h"
#include "Tracks/Services/Helpers/TrackHelper.h"
#include "Tracks/Services/Model/KorvaTrackData.h"
#include "Map/Screens/MapStyle.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

namespace {
using Coordinate = platform::LocationCoordinate2D;
const QString kCornerReuseIdentifier = QStringLiteral("drawSelectedArray");
// Shared by the prompt bar, the button row and the map height, so the map ends exactly where the
// buttons begin.
constexpr double kBarHeight = 40;

std::shared_ptr<platform::Polyline> segment(const Coordinate &a, const Coordinate &b)
{
    return std::shared_ptr<platform::Polyline>(platform::Polyline::polylineWithCoordinates({a, b}));
}

QImage cornerDot()
{
    QImage image(6, 6, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so without this fill the area around the circle
    // would show garbage.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(0, 0, 6, 6));
    return image;
}

// A tap on the prompt bar adds no corner.
class PromptLabel : public QLabel
{
public:
    using QLabel::QLabel;

protected:
    // Qt hands an ignored mouse event to the parent widget; accepting both press and release ends
    // the tap at the label.
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent *event) override { event->accept(); }
};

// Cross product of p0→p1 and p0→p2, with longitude as x and latitude as y. Its sign tells on which
// side of the first vector p2 lies, and zero means the three points are on one line.
double cross(const Coordinate &p1, const Coordinate &p2, const Coordinate &p0)
{
    return (p1.longitude - p0.longitude) * (p2.latitude - p0.latitude)
           - (p2.longitude - p0.longitude) * (p1.latitude - p0.latitude);
}

// Turns degrees into millionths of a degree, so the products of small differences are not tiny
// fractions. Both axes get the same positive factor, which leaves the signs of the cross products
// as they were.
Coordinate scaled(const Coordinate &c)
{
    return {c.latitude * 1'000'000, c.longitude * 1'000'000};
}
} // namespace

MapAreaSelectionViewController::MapAreaSelectionViewController(QObject *parent) : CoordinatePickerViewController(parent)
{
    // The back button is the screen's own, whether pushed or presented.
    setIsPush(true);
}

MapAreaSelectionViewController::~MapAreaSelectionViewController()
{
    // The map reports taps and asks for views and renderers through its delegate, so it must stop
    // pointing here before this object is gone.
    if (mapView())
        mapView()->setDelegate(nullptr);
}

void MapAreaSelectionViewController::setDelegate(MapAreaSelectionDelegate *delegate)
{
    m_delegate = delegate;
    // The cross-cast finds the QObject side of the delegate, if it has one, and gives null for a
    // plain delegate or for null. The flag on the next line keeps that answer, because the
    // QPointer also turns null when the object is destroyed.
    m_delegateObject = dynamic_cast<QObject *>(delegate);
    m_delegateIsObject = m_delegateObject != nullptr;
}

MapAreaSelectionDelegate *MapAreaSelectionViewController::delegate() const
{
    // Null here means the delegate was a QObject and has been destroyed, so m_delegate dangles and
    // must not be returned. A delegate that is no QObject can't be tracked and has to outlive its
    // use here.
    if (m_delegateIsObject && !m_delegateObject)
        return nullptr;
    return m_delegate;
}

QString MapAreaSelectionViewController::getPromptLabNomalText()
{
    return KRLocalizedString(QStringLiteral("点击地图，确定区域（至少选择3个点）"));
}

void MapAreaSelectionViewController::viewDidLoad()
{
    // The picker makes its map from the shared source, and centres it where the main map is.
    setupMapSource();
    CoordinatePickerViewController::viewDidLoad();
    setTitle(KRLocalizedString(QStringLiteral("选择下载区域")));
    view()->setAutoFillBackground(true);
    navigationItem()->setLeftBarButtonItem(
        AKBarButtonItem::backButtonItemWithTarget(this, [this] { areaSelectionBackButtonTapped(); }));
    // The picker's more menu and place search stay; its centre mark and confirm button go.
    if (centerImageView())
        centerImageView()->hide();
    delete confirmButton();
    setupMapView();
    setupBottomView();
    m_prompt = new PromptLabel(getPromptLabNomalText(), view());
    m_prompt->setAlignment(Qt::AlignCenter);
    m_prompt->setAutoFillBackground(true);
    // The first arg call fills %1, the lowest marker, with the font size; the second fills %2 and
    // %3 together, background then text colour. The order of the calls matters, not the order of
    // the markers in the text.
    m_prompt->setStyleSheet(QStringLiteral("background: %2; color: %3; font-size: %1;").arg(KitStyle::cssFontSize(FontRole::Body)).arg(Palette::css(MapStyle::downloadAreaVeil()), Palette::css(PaletteRole::FrostHint)));
    m_built = true;
    // Layout passes before m_built was set stopped early, so this call places the buttons and
    // prompt for the first time and draws the guide track if there is one.
    viewDidLayoutSubviews();
}

void MapAreaSelectionViewController::setupMapSource()
{
    // A source without a tile template can't supply tiles, so the default source takes its place.
    // The result is written to the shared map data, so it also reaches other code that reads the
    // shared source.
    if (!m_mapType || m_mapType->tileUrlTemplate().isEmpty())
        m_mapType = KRMapSourceManager::defaultManager().getMapSourceWithId(KRMapSourceManager::kDefaultMapSourceId);
    if (m_mapType)
        KRMapViewData::sharedInstance().setMapSource(m_mapType);
}

void MapAreaSelectionViewController::setupMapView()
{
    QXMapView *map = mapView();
    if (!map)
        return;
    map->setRotateEnabled(false);
    map->setShowContourLines(false);
    map->setIgnoreRemindDownload(true);
    map->setShowsUserLocation(true);
    map->setIsJustShowCanDownloadMapType(m_areaType == Tiles);
    // The map stays north up, and its compass button would sit under the prompt bar.
    map->setShowsCompass(false);
    // Puts the map beneath its sibling widgets, so that it doesn't cover the controls laid over
    // it.
    map->lower();
}

void MapAreaSelectionViewController::setupBottomView()
{
    const auto makeButton = [this](const QString &title, Qt::Alignment alignment) {
        auto *button = new QPushButton(KRLocalizedString(title), view());
        button->setFlat(true);
        const QString align = alignment == Qt::AlignLeft ? QStringLiteral("left")
                              : alignment == Qt::AlignRight ? QStringLiteral("right") : QStringLiteral("center");
        button->setStyleSheet(QStringLiteral("QPushButton { color: %3; border: none; text-align: %2; font-size: %1; }").arg(KitStyle::cssFontSize(FontRole::Title)).arg(align, Palette::css(PaletteRole::BrandAccent)));
        return button;
    };
    m_undo = makeButton(QStringLiteral("撤销"), Qt::AlignLeft);
    m_next = makeButton(QStringLiteral("下一步"), Qt::AlignCenter);
    m_reset = makeButton(QStringLiteral("重置"), Qt::AlignRight);
    connect(m_undo, &QPushButton::clicked, this, [this] { deleteLastPoint(); });
    connect(m_next, &QPushButton::clicked, this, [this] { okButtonTapped(); });
    connect(m_reset, &QPushButton::clicked, this, [this] { cancelButtonTapped(); });
}

void MapAreaSelectionViewController::viewDidLayoutSubviews()
{
    CoordinatePickerViewController::viewDidLayoutSubviews();
    // The picker lays itself out while it is still being built.
    if (!m_built || !mapView())
        return;
    const QRect bounds = view()->rect();
    const int top = mapView()->geometry().top();
    // The height is the distance from the map's top to the button row. With a view 800 high and a
    // top of 64, it is 760 - 64 = 696, and the map ends at 760.
    mapView()->setGeometry(0, top, bounds.width(), int(bounds.height() - kBarHeight) - top);
    // The 50 is two side margins of 15 and two gaps of 10. A view 350 wide gives buttons 100 wide
    // at x = 15, 125 and 235, which leaves 15 free on the right.
    const double width = (bounds.width() - 50) / 3.0;
    double x = 15;
    for (QPushButton *button : {m_undo, m_next, m_reset}) {
        button->setGeometry(int(x), int(bounds.height() - kBarHeight), int(width), int(kBarHeight));
        x += width + 10;
    }
    if (m_prompt) {
        m_prompt->setGeometry(0, top, bounds.width(), int(kBarHeight));
        m_prompt->raise();
    }
    // Runs on each layout pass, but m_guideShown lets the track be drawn once. A track set before
    // any was drawn appears at the next layout; one set later does not replace it.
    showGuideTrack();
}

void MapAreaSelectionViewController::placeMapAtStart()
{
    // Fitting a region depends on the map's real size, so nothing is placed while the width or
    // height is still zero.
    if (!mapView() || mapView()->width() <= 0 || mapView()->height() <= 0)
        return;
    if (m_guideRegion)
        mapView()->setRegion(mapView()->regionThatFits(*m_guideRegion));
    else
        initMapRectAndCenterCoordinate();
}

void MapAreaSelectionViewController::viewDidAppear(bool animated)
{
    CoordinatePickerViewController::viewDidAppear(animated);
    // A hidden map learns its size only once shown, so the first view (the main map's place
    // and scale, or the whole guide track) is taken when the screen first shows.
    if (!m_appeared)
        placeMapAtStart();
    m_appeared = true;
    // The user may have another source on the map by now, so m_mapType follows the one actually
    // shown; the tile form is given m_mapType.
    if (mapView() && mapView()->mapSource())
        m_mapType = mapView()->mapSource();
}

void MapAreaSelectionViewController::showGuideTrack()
{
    if (m_guideShown || !m_trackData || !mapView())
        return;
    m_guideShown = true;
    TrackMapRegion region;
    // The marks and lines must be converted to the coordinate system of the source on the map, or
    // the track would be drawn displaced from the tiles. Without a source, 0 is passed.
    const quint32 system = mapView()->mapSource() ? mapView()->mapSource()->coordinateSystem() : 0;
    // Copies in the map's system: the track's own marks keep their GPS positions.
    QList<BasicPointDataPtr> marks;
    for (const TrackPointDataPtr &mark : m_trackData->placeMarks())
        marks.append(mark);
    for (const BasicPointDataPtr &copy : TrackHelper::convertGpsAnnotations(marks, system))
        m_guideMarks.append(KRPointAnnotation::annotationWithPoint(copy));
    if (!m_guideMarks.isEmpty())
        mapView()->addAnnotationsToGroup(m_guideMarks, kGuideMarkGroup);
    // The helper also fills region with the track's extent while it builds the lines. Their points
    // are already map points, so they are copied across without another conversion.
    for (const TrackPolylinePtr &line : TrackHelper::getTrackPolylinesFromTrack(m_trackData, system, &region)) {
        std::vector<platform::MapPoint> points;
        for (const QPointF &p : line->mapPoints)
            points.push_back({p.x(), p.y()});
        auto overlay = std::make_shared<platform::Polyline>(std::move(points));
        m_guideOverlays.append(overlay);
        mapView()->addOverlay(overlay);
    }
    // A region with no extent in either direction is not kept, and placeMapAtStart then falls back
    // to the picker's own starting position.
    if (region.latitudeDelta > 0 || region.longitudeDelta > 0)
        m_guideRegion = platform::CoordinateRegion{{region.centerLatitude, region.centerLongitude},
                                                   {region.latitudeDelta, region.longitudeDelta}};
}

void MapAreaSelectionViewController::areaSelectionBackButtonTapped()
{
    platform::NavigationController *navigation = navigationController();
    // There are three ways out: pop when another screen lies below this one on the stack, dismiss
    // the whole navigation controller when this screen is its root and it was presented, and
    // otherwise dismiss this screen itself.
    if (navigation && navigation->viewControllers().size() > 1 && navigation->viewControllers().first() != this)
        navigation->popViewController(true);
    else if (navigation && navigation->presentingViewController())
        navigation->presentingViewController()->dismissViewController(true);
    else
        dismissViewController(true);
}

void MapAreaSelectionViewController::showMessage(const QString &text, double seconds)
{
    if (isViewLoaded())
        ViewProgress::showMessage(view(), text, seconds);
}

void MapAreaSelectionViewController::onClickedMapBlank(KRMapView *, const platform::LocationCoordinate2D &coordinate)
{
    addRedPoint(coordinate);
}

void MapAreaSelectionViewController::addRedPoint(const Coordinate &coordinate)
{
    if (!m_points.isEmpty() && isLineIntersectWithNewPoint(coordinate)) {
        // The pointer clears itself when the message widget is destroyed. Until then, further
        // refused taps bring the same message forward instead of stacking new ones.
        if (m_crossingMessage) {
            m_crossingMessage->show();
            m_crossingMessage->raise();
        } else if (isViewLoaded()) {
            m_crossingMessage = ViewProgress::showMessage(view(), KRLocalizedString(QStringLiteral("不可绘制相交的线段")),
                                                          kCrossingMessageDuration);
        }
        return;
    }
    creatPointViewWith(coordinate);
}

void MapAreaSelectionViewController::creatPointViewWith(const Coordinate &coordinate)
{
    auto corner = std::make_shared<platform::PointAnnotation>(coordinate);
    // viewForAnnotation recognises a corner by its presence in this list, so it is listed before
    // the map receives it.
    m_pointAnnotations.append(corner);
    m_points.append(coordinate);
    if (mapView())
        mapView()->addAnnotation(corner);
    const qsizetype n = m_points.size();
    if (n < 2)
        return;
    // From three corners on, the last line is the closing edge, which must go before the next edge
    // is added. Lines per corner count run 0, 1, 3, 4, 5: the fourth corner finds three lines,
    // drops one to leave two, then adds an edge and a new closing edge to make four.
    if (m_lines.size() >= 3)
        removeLine(int(m_lines.size() - 1));
    addMapLineWithA(m_points.at(n - 2), m_points.at(n - 1), false);
    if (n >= 3)
        addMapLineWithA(m_points.first(), m_points.at(n - 1), true);
    addMapOVerlay();
}

void MapAreaSelectionViewController::addMapLineWithA(const Coordinate &a, const Coordinate &b, bool isEnd)
{
    auto line = segment(a, b);
    m_lines.append(line);
    if (mapView())
        mapView()->addOverlay(line);
    if (isEnd)
        m_endMapLine = line;
}

void MapAreaSelectionViewController::removeLine(int index)
{
    // The index must be valid, since takeAt doesn't check it in release builds. Taking out the
    // closing edge also clears m_endMapLine, so hasClosingEdge and the renderer don't go on using
    // a removed line.
    const auto line = m_lines.takeAt(index);
    if (mapView())
        mapView()->removeOverlay(line);
    if (line == m_endMapLine)
        m_endMapLine.reset();
}

// Replaces the whole polygon instead of editing it, so it must run after m_points has its new
// content. With fewer than three corners the old fill is just removed.
void MapAreaSelectionViewController::addMapOVerlay()
{
    if (m_polygon && mapView())
        mapView()->removeOverlay(m_polygon);
    m_polygon.reset();
    if (m_points.size() < 3)
        return;
    m_polygon = std::shared_ptr<platform::Polygon>(
        platform::Polygon::polygonWithCoordinates(std::vector<Coordinate>(m_points.begin(), m_points.end())));
    if (mapView())
        mapView()->addOverlay(m_polygon);
}

std::optional<std::pair<Coordinate, Coordinate>> MapAreaSelectionViewController::closingEdge() const
{
    if (!m_endMapLine)
        return std::nullopt;
    // The order of the ends varies: after a tap the line runs from the first corner to the last,
    // after an undo from the last to the first.
    const auto ends = m_endMapLine->coordinates();
    return std::make_pair(ends.front(), ends.back());
}

bool MapAreaSelectionViewController::isIntersectWithaaPoint(const Coordinate &a0, const Coordinate &b0,
                                                            const Coordinate &c0, const Coordinate &d0)
{
    const Coordinate a = scaled(a0), b = scaled(b0), c = scaled(c0), d = scaled(d0);
    // Segments whose bounding boxes are apart can't meet. This also settles segments on one line,
    // for which the cross products below are all zero and would count as crossing.
    if (std::max(a.longitude, b.longitude) < std::min(c.longitude, d.longitude)
        || std::max(a.latitude, b.latitude) < std::min(c.latitude, d.latitude)
        || std::max(c.longitude, d.longitude) < std::min(a.longitude, b.longitude)
        || std::max(c.latitude, d.latitude) < std::min(a.latitude, b.latitude))
        return false;
    // The product is negative when c and d lie strictly on the same side of a-b. With (longitude,
    // latitude) a (0,0), b (2,2), c (0,2), d (2,0), the unscaled factors are -4 and -4, so 16
    // passes; the last test gives 4 × 4 = 16, and the segments cross.
    if (cross(c, b, a) * cross(b, d, a) < 0)
        return false;
    return cross(a, d, c) * cross(d, b, c) >= 0;
}

bool MapAreaSelectionViewController::isLineIntersectWithNewPoint(const Coordinate &point) const
{
    const qsizetype n = m_points.size();
    if (n < 3)
        return false;
    // Tests the new edge, from the last corner to the tap, against the earlier edges except the
    // last one, which shares a corner with it and would always count as touching. With four
    // corners, edges 0-1 and 1-2 are tested. The closing edge is left to
    // MakeSureNoLineIntersectWhenEnd.
    for (qsizetype i = 1; i <= n - 2; ++i) {
        if (isIntersectWithaaPoint(m_points.at(i - 1), m_points.at(i), m_points.at(n - 1), point))
            return true;
    }
    return false;
}

bool MapAreaSelectionViewController::MakeSureNoLineIntersectWhenEnd() const
{
    const qsizetype n = m_points.size();
    if (n < 4)
        return false;
    // Tests the closing edge against the edges that share no corner with it, leaving out the first
    // and the last. With four corners that is just 1-2 against 3-0; a triangle has no such pair,
    // hence the early return.
    for (qsizetype i = 1; i <= n - 3; ++i) {
        if (isIntersectWithaaPoint(m_points.at(i), m_points.at(i + 1), m_points.at(n - 1), m_points.first()))
            return true;
    }
    return false;
}

void MapAreaSelectionViewController::deleteLastPoint()
{
    if (m_points.isEmpty())
        return;
    const qsizetype lines = m_lines.size();
    const qsizetype n = m_points.size();
    // Takes off the closing edge and the last edge, then closes the shape from the corner before.
    // Four corners go from four lines to three. The removed corner is still in m_points here,
    // which is why the new last one is at n - 2.
    if (lines >= 4) {
        removeLine(int(m_lines.size() - 1));
        removeLine(int(m_lines.size() - 1));
        addMapLineWithA(m_points.at(n - 2), m_points.first(), true);
    } else if (lines == 3) {
        // Going from three corners to two leaves just the first edge. Index 2 goes before index 1,
        // because removing the lower one first would shift the other.
        removeLine(2);
        removeLine(1);
    } else {
        while (!m_lines.isEmpty())
            removeLine(0);
    }
    const auto corner = m_pointAnnotations.takeLast();
    if (mapView())
        mapView()->removeAnnotation(corner);
    m_points.removeLast();
    addMapOVerlay();
}

void MapAreaSelectionViewController::cancelButtonTapped()
{
    if (m_points.isEmpty()) {
        showMessage(KRLocalizedString(QStringLiteral("您尚未添加任何点")));
        return;
    }
    // The alert can be answered after this screen has been destroyed, so the callback holds it
    // weakly. Index 1 resets the area; another index leaves it as it was.
    QPointer<MapAreaSelectionViewController> self(this);
    UIAlertViewUtility::showYesOrNoWithMsg(KRLocalizedString(QStringLiteral("是否重置所选区域")), [self](int index) {
        if (self && index == 1)
            self->cleanMapView();
    });
}

void MapAreaSelectionViewController::cleanMapView()
{
    // Clears what the user has drawn and leaves the guide track's lines and marks on the map.
    while (!m_lines.isEmpty())
        removeLine(0);
    if (mapView()) {
        for (const auto &corner : m_pointAnnotations)
            mapView()->removeAnnotation(corner);
        if (m_polygon)
            mapView()->removeOverlay(m_polygon);
    }
    m_pointAnnotations.clear();
    m_points.clear();
    m_polygon.reset();
    m_endMapLine.reset();
}

QVariantMap MapAreaSelectionViewController::getMaxMinCoordinate() const
{
    // Each bound starts at the opposite extreme, so the first corner replaces all four. With no
    // corners these inverted values would be returned; okButtonTapped asks for three corners
    // before it calls this.
    double maxLat = -90, minLat = 90, maxLon = -180, minLon = 180;
    for (const Coordinate &c : m_points) {
        maxLat = std::max(maxLat, c.latitude);
        minLat = std::min(minLat, c.latitude);
        maxLon = std::max(maxLon, c.longitude);
        minLon = std::min(minLon, c.longitude);
    }
    return {{QStringLiteral("maxLat"), maxLat},
            {QStringLiteral("minLat"), minLat},
            {QStringLiteral("maxLon"), maxLon},
            {QStringLiteral("minLon"), minLon}};
}

void MapAreaSelectionViewController::okButtonTapped()
{
    if (m_points.size() < 3) {
        showMessage(KRLocalizedString(QStringLiteral("请至少选择3个点")));
        return;
    }
    if (MakeSureNoLineIntersectWhenEnd()) {
        showMessage(KRLocalizedString(QStringLiteral("不可绘制相交的线段")));
        return;
    }
    if (m_areaType == Tiles) {
        auto *create = new CreatedProviderViewController;
        create->setPointArrayOfMap(m_points);
        create->setMapType(m_mapType);
        create->setDelegate(this);
        // Ownership passes on only through the push, so without a navigation controller the new
        // screen is deleted here. The same holds for the confirmation screen below.
        if (navigationController())
            navigationController()->pushViewController(create, true);
        else
            delete create;
        return;
    }
    const QVariantMap box = getMaxMinCoordinate();
    const Coordinate northWest{box.value(QStringLiteral("maxLat")).toDouble(), box.value(QStringLiteral("minLon")).toDouble()};
    const Coordinate southEast{box.value(QStringLiteral("minLat")).toDouble(), box.value(QStringLiteral("maxLon")).toDouble()};
    const KRMapSourcePtr shown = mapView() && mapView()->mapSource() ? mapView()->mapSource() : m_mapType;
    const quint32 system = shown ? shown->coordinateSystem() : 0;
    // Tiles were dealt with above, so an area type other than RoadNetwork is treated as contours.
    const bool road = m_areaType == RoadNetwork;
    QList<qint64> ids;
    if (road) {
        if (auto roads = RoadNetworkConfigDataManager::manager())
            ids = roads->idsWithNorthWestCoord(northWest, southEast, system);
    } else if (auto contours = ContourConfigDataManager::manager()) {
        ids = contours->idsWithNorthWestCoord(northWest, southEast, system);
    }
    // An area without data and a missing data manager both leave the list empty and end in the
    // same message.
    if (ids.isEmpty()) {
        showMessage(KRLocalizedString(QStringLiteral("请选择国内地图区域")));
        return;
    }
    QList<Coordinate> gpsCorners;
    // The confirmation screen gets the corners as GPS positions, while the box stays in the map's
    // coordinate system, the one the id lookup was given.
    for (const Coordinate &corner : m_points)
        gpsCorners.append(KRLocationConverter::gpsCoordinateFromMapCoordinate(corner, system));
    auto *confirm = new ConfirmDownloadContourVc;
    confirm->setTitle(KRLocalizedString(road ? QStringLiteral("路网叠加数据下载") : QStringLiteral("等高线叠加数据下载")));
    confirm->setFileIDs(ids);
    confirm->setContourOrRoad(road);
    confirm->setMaxMinCoordinate(box);
    confirm->setPointArray(gpsCorners);
    if (navigationController())
        navigationController()->pushViewController(confirm, true);
    else
        delete confirm;
}

void MapAreaSelectionViewController::didSelectedAreaPointArray(CreatedProviderViewController *, const QList<Coordinate> &points,
                                                               const QString &name, const KRMapSourcePtr &mapType,
                                                               const QList<int> &zoomLevels)
{
    MapAreaSelectionDelegate *receiver = delegate();
    // If the delegate is gone or doesn't take area answers, the drawn corners stay on the map.
    if (!receiver || !receiver->answersAreaSelection())
        return;
    receiver->didSelectedAreaPointArray(this, points, name, mapType, zoomLevels);
    cleanMapView();
    const QString uuid = m_mapType ? m_mapType->uuid() : QString();
    // The hint is shown on the receiver's screen, so a delegate that is not a view controller gets
    // none, and two source ids are exempt.
    if (auto *screen = dynamic_cast<platform::ViewController *>(receiver);
        screen && uuid != QLatin1String("10000") && uuid != QLatin1String("10001"))
        ViewControllerProgress::showMessage(
            screen, KRLocalizedString(QStringLiteral("后台运行可能会导致暂停下载地图，请保持维克萨途岚宝在前台运行。")), 5.0);
}

void MapAreaSelectionViewController::mapSourceDidChanged(KRMapView *, const KRMapSourcePtr &source)
{
    // The new source is adopted even when it has no tile template; the user is then told that it
    // can't be downloaded.
    m_mapType = source;
    if (m_areaType == Tiles && (!source || source->tileUrlTemplate().isEmpty()))
        showMessage(KRLocalizedString(QStringLiteral("本图源不支持下载，请切换到其他图源")));
    addMapOVerlay();
}

platform::AnnotationView *MapAreaSelectionViewController::viewForAnnotation(KRMapView *mapView,
                                                                            const platform::AnnotationPtr &annotation)
{
    if (m_pointAnnotations.contains(annotation)) {
        auto *view = new platform::AnnotationView(annotation, kCornerReuseIdentifier);
        view->setImage(cornerDot());
        return view;
    }
    return CoordinatePickerViewController::viewForAnnotation(mapView, annotation);
}

std::shared_ptr<platform::OverlayRenderer> MapAreaSelectionViewController::rendererForOverlay(KRMapView *mapView,
                                                                                             platform::Overlay *overlay)
{
    // Overlays are matched by address against the current polygon and closing edge. Others, such
    // as the ordinary edges and the guide track, get the picker's renderer.
    if (m_polygon && overlay == m_polygon.get()) {
        auto renderer = std::make_shared<platform::PolygonRenderer>(m_polygon.get());
        renderer->setFillColor(Palette::color(PaletteRole::SignalRedVeil));
        renderer->setStrokeColor(Palette::color(PaletteRole::SignalRedVeil));
        renderer->setLineWidth(2);
        return renderer;
    }
    if (m_endMapLine && overlay == m_endMapLine.get()) {
        auto renderer = std::make_shared<platform::PolylineRenderer>(m_endMapLine.get());
        renderer->setStrokeColor(Palette::color(PaletteRole::SignalRed));
        renderer->setLineWidth(3);
        renderer->setLineDashPattern({5, 5});
        return renderer;
    }
    return CoordinatePickerViewController::rendererForOverlay(mapView, overlay);
}

void MapAreaSelectionViewController::moreButtonTapped()
{
    // The picker's menu: the typed coordinate opens the coordinate screen in picking mode on
    // the map centre, the interest point the chooser; each answer only centres the map.
    sortButtonClick();
}

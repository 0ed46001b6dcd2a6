/*
 * Turns a subclass's box and drawn points into overlays on a map. viewDidLoad builds the map, then
 * frames the box, adds the hint label and draws the shapes. Coordinates from the subclass are GPS
 * degrees and pass through toMap before they reach the map. DrawBound keeps the corners and the
 * box polygon in members, and the two delegate methods look there to recognise them, leaving other
 * annotations and overlays to the base class. The region is set again once, when the map is
 * visible with a real size.
 */
#include "Map/Screens/TerrainViews/TerrainPreviewViewController.h"

#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Map/Services/Location/KRLocationConverter.h"
#include "Map/Screens/OfflineViews/OfflineTexts.h"
#include "Platform/Map/AnnotationView.h"
#include "Platform/Map/Overlay.h"
#include "Platform/Map/PolygonRenderer.h"
#include "Map/Screens/MapStyle.h"

#include <QLabel>
#include <QPainter>

TerrainPreviewViewController::TerrainPreviewViewController(QObject *parent) : KorvaMapViewController(parent) {}

TerrainPreviewViewController::~TerrainPreviewViewController()
{
    // The map holds this screen as its delegate, so the link is cut before the screen goes. There
    // is no map if the view never loaded.
    if (mapView())
        mapView()->setDelegate(nullptr);
}

QList<platform::LocationCoordinate2D> TerrainPreviewViewController::pointsOf(const TerrainDownloadProvider &provider)
{
    // Order is kept, since DrawBound joins neighbouring points. A missing key reads as 0 degrees.
    QList<platform::LocationCoordinate2D> points;
    for (const QVariant &point : provider.pointArray) {
        const QVariantMap map = point.toMap();
        points.append({map.value(QStringLiteral("latitude")).toDouble(), map.value(QStringLiteral("longitude")).toDouble()});
    }
    return points;
}

platform::LocationCoordinate2D TerrainPreviewViewController::toMap(const platform::LocationCoordinate2D &gps) const
{
    // The source is read on each call, with system 0 when there is no map or source. Shapes
    // already drawn are not converted again if the source changes later.
    const quint32 system = mapView() && mapView()->mapSource() ? mapView()->mapSource()->coordinateSystem() : 0;
    return KRLocationConverter::mapCoordinateFromGpsCoordinate(gps, system);
}

void TerrainPreviewViewController::viewDidLoad()
{
    KorvaMapViewController::viewDidLoad();
    setTitle(titleText());
    auto *map = new QXMapView(view());
    map->setIgnoreCommonOverlay(false);
    map->setIgnoreCommonAnnotation(false);
    map->setIgnoreRemindDownload(true);
    // This comes before setMapRegion and DrawBound, which use mapView() without a null check.
    setMapView(map);
    map->setDelegate(this);
    configureLayer(map);
    map->setLeftToolItems(defaultLeftItems());
    map->setRightToolItems(defaultRightItems());
    map->setGeometry(view()->rect());
    setMapRegion();
    setUpRemindView();
    DrawBound();
}

void TerrainPreviewViewController::viewDidLayoutSubviews()
{
    // Layout may run before viewDidLoad has made the map and the label, hence both checks.
    if (mapView())
        mapView()->setGeometry(view()->rect());
    if (m_remind)
        m_remind->setGeometry(0, topInsetBelowNavigationBar(), view()->width(), 20);
    fitRegionOnceShown();
}

void TerrainPreviewViewController::viewDidAppear(bool animated)
{
    KorvaMapViewController::viewDidAppear(animated);
    fitRegionOnceShown();
}

void TerrainPreviewViewController::fitRegionOnceShown()
{
    // A call made too early returns without setting the flag, so a later layout or appearance
    // tries again. Once the flag is set, further layouts leave the region the user has moved to
    // alone.
    if (m_regionFitted || !mapView() || !mapView()->isVisible() || mapView()->size().isEmpty())
        return;
    m_regionFitted = true;
    setMapRegion();
}

void TerrainPreviewViewController::setMapRegion()
{
    const TerrainPreviewBox box = previewBox();
    const platform::LocationCoordinate2D centre =
        toMap({box.yMin + (box.yMax - box.yMin) * 0.5, box.xMin + (box.xMax - box.xMin) * 0.5});
    // The span is 1.3 times the box, a margin of 15% on each side. Latitudes 30 to 31 and
    // longitudes 120 to 122 give the centre 30.5, 121 and a span of 1.3 by 2.6 degrees.
    const platform::CoordinateRegion region{centre, {(box.yMax - box.yMin) * 1.3, (box.xMax - box.xMin) * 1.3}};
    mapView()->setRegion(mapView()->regionThatFits(region), false);
}

void TerrainPreviewViewController::setUpRemindView()
{
    m_remind = new QLabel(OfflineTexts::format(QStringLiteral("请放大地图到%d及以上层级查看"), {kLayerMinZoomLevel}), view());
    m_remind->setAlignment(Qt::AlignCenter);
    m_remind->setAutoFillBackground(true);
    // Arguments fill by number, not position: the font size goes to %1 and the colour to %2,
    // though %2 stands first.
    m_remind->setStyleSheet(QStringLiteral("background: %2; color: white; font-size: %1;").arg(KitStyle::cssFontSize(FontRole::Caption)).arg(Palette::css(PaletteRole::Dimming)));
    m_remind->setGeometry(0, topInsetBelowNavigationBar(), view()->width(), 20);
    m_remind->raise();
}

void TerrainPreviewViewController::addMapLineWithP1(const platform::LocationCoordinate2D &p1,
                                                    const platform::LocationCoordinate2D &p2)
{
    // Both ends must already be in map coordinates.
    auto line = std::shared_ptr<platform::Polyline>(platform::Polyline::polylineWithCoordinates({p1, p2}));
    m_lines.append(line);
    mapView()->addOverlay(line);
}

std::vector<platform::LocationCoordinate2D> TerrainPreviewViewController::boxCorners() const
{
    // Empty until DrawBound has run; the corners are in map coordinates.
    return m_box ? m_box->coordinates() : std::vector<platform::LocationCoordinate2D>{};
}

void TerrainPreviewViewController::DrawBound()
{
    const QList<platform::LocationCoordinate2D> area = drawnArea();
    for (int i = 0; i < area.size(); ++i) {
        const platform::LocationCoordinate2D point = toMap(area.at(i));
        auto corner = std::make_shared<platform::PointAnnotation>(point);
        // Stored before it is added, so viewForAnnotation can find it however soon the map asks.
        m_corners.append(corner);
        mapView()->addAnnotation(corner);
        if (i > 0)
            addMapLineWithP1(toMap(area.at(i - 1)), point);
        // The last point is also joined to the first: four points give three segments from the
        // step above and a fourth that closes the outline. An empty area never enters the loop,
        // and only the box is drawn.
        if (i == area.size() - 1)
            addMapLineWithP1(point, toMap(area.first()));
    }
    const TerrainPreviewBox box = previewBox();
    // The corners run round the rim from north-west to north-east, south-east and south-west;
    // another order could make the sides cross.
    m_box = std::shared_ptr<platform::Polygon>(platform::Polygon::polygonWithCoordinates(
        {toMap({box.yMax, box.xMin}), toMap({box.yMax, box.xMax}), toMap({box.yMin, box.xMax}), toMap({box.yMin, box.xMin})}));
    mapView()->addOverlay(m_box);
}

platform::AnnotationView *TerrainPreviewViewController::viewForAnnotation(KRMapView *mapView,
                                                                          const platform::AnnotationPtr &annotation)
{
    if (m_corners.contains(annotation)) {
        auto *view = new platform::AnnotationView(annotation, annotationIdentifier());
        QImage dot(6, 6, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds uninitialised pixels, so it is cleared before the dot is painted.
        dot.fill(Qt::transparent);
        QPainter p(&dot);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(0, 0, 6, 6));
        // Painting must end before the image is handed on, while nothing is still drawing into it.
        p.end();
        view->setImage(dot);
        return view;
    }
    return KorvaMapViewController::viewForAnnotation(mapView, annotation);
}

std::shared_ptr<platform::OverlayRenderer> TerrainPreviewViewController::rendererForOverlay(KRMapView *mapView,
                                                                                           platform::Overlay *overlay)
{
    // Without the m_box check, a null overlay would match before the box exists. The outline's
    // polylines do not match and get the base class's renderer.
    if (m_box && overlay == m_box.get()) {
        auto renderer = std::make_shared<platform::PolygonRenderer>(m_box.get());
        renderer->setFillColor(MapStyle::terrainArea());
        renderer->setStrokeColor(MapStyle::terrainArea());
        renderer->setLineWidth(2);
        return renderer;
    }
    return KorvaMapViewController::rendererForOverlay(mapView, overlay);
}

/*
 * Shows the details of one map position and keeps a measured polyline on the map. The panel turns
 * a map coordinate back into GPS, prints it with the names of the terrain layers that are on, and
 * hands the stored GPS position to one handler when a button is clicked. The route keeps its
 * markers, its line and a running length in step: adding or deleting a point first corrects the
 * length and then redraws, and redrawing brings the markers and the line on the map in line with
 * the point list. Without a map view the route still counts points and metres but draws nothing.
 */
#include "Map/Kit/MainMap/MainMapLocationInfoView.h"

#include "Base/Text/ValueFormatting.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Core/Setting/SettingManager.h"
#include "Map/Services/Location/KRLocationConverter.h"
#include "Map/Services/Overlays/KRPolyline.h"
#include "Map/Services/Overlays/PolylineTag.h"
#include "Map/Kit/View/KRMapView.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Map/Annotation.h"

#include <QPainter>

namespace {

constexpr qint32 kMeasureLineTag = 3002;

} // namespace

// ---- location info ---------------------------------------------------------------------------

MainMapLocationInfoView::MainMapLocationInfoView(QWidget *parent)
    : QWidget(parent)
{
    m_titleLabel = new QLabel(this);
    // QString::arg fills the lowest place marker first, so the font size goes to %1 and the colour
    // to %2 although %2 stands first in the text.
    m_titleLabel->setStyleSheet(QStringLiteral("color: %2; font-size: %1; font-weight: bold;").arg(KitStyle::cssFontSize(FontRole::Text)).arg(Palette::css(PaletteRole::TextTitleDark)));
    m_coordinateLabel = new QLabel(this);
    m_coordinateLabel->setStyleSheet(QStringLiteral("color: %2; font-size: %1;").arg(KitStyle::cssFontSize(FontRole::Detail)).arg(Palette::css(PaletteRole::TextDeep)));
    m_layerLabel = new QLabel(this);
    m_layerLabel->setStyleSheet(QStringLiteral("color: %2; font-size: %1;").arg(KitStyle::cssFontSize(FontRole::Caption)).arg(Palette::css(PaletteRole::SecondaryTextMid)));
    const char *const titles[] = {"分享", "等高线", "路网", "到这去"};
    for (int i = 0; i < 4; ++i) {
        auto *button = new QPushButton(KRLocalizedString(QString::fromUtf8(titles[i])), this);
        button->setStyleSheet(QStringLiteral("QPushButton { color: white; background: %2; border: none; "
                                             "border-radius: 4px; font-size: %1; }").arg(KitStyle::cssFontSize(FontRole::Detail)).arg(Palette::css(PaletteRole::Brand)));
        // The index is captured by value as the action number, while m_gps is read at the click,
        // so a reused panel reports its latest position.
        connect(button, &QPushButton::clicked, this, [this, i] {
            if (m_handler)
                m_handler(i, m_gps);
        });
        m_buttons.append(button);
    }
}

int MainMapLocationInfoView::heightForLayers(bool contours, bool roadNetwork)
{
    // Both layers give 110 + 25 + 25 = 160. resizeEvent gives the layer label height() - 110, here
    // 50, which is 25 for each line.
    return 110 + (contours ? 25 : 0) + (roadNetwork ? 25 : 0);
}

QPushButton *MainMapLocationInfoView::actionButton(int action) const
{
    return action >= 0 && action < m_buttons.size() ? m_buttons.at(action) : nullptr;
}

void MainMapLocationInfoView::setupViewForCoordinate(const platform::LocationCoordinate2D &mapCoordinate, quint32 system)
{
    m_gps = KRLocationConverter::gpsCoordinateFromMapCoordinate(mapCoordinate, system);
    m_coordinateLabel->setText(StringMap::formatedStringFromCoordinate(m_gps.latitude, m_gps.longitude, 0).value_or(QString()));
    // The settings are read only here, so an open panel keeps its old layer lines until it is set
    // up again.
    SettingManager &settings = SettingManager::defaultManager();
    QStringList layers;
    if (settings.shouldDisplayContours())
        layers << KRLocalizedString(QStringLiteral("等高线图层已打开"));
    if (settings.shouldDisplayRoadNetwork())
        layers << KRLocalizedString(QStringLiteral("路网图层已打开"));
    m_layerLabel->setText(layers.join(QLatin1Char('\n')));
    m_layerLabel->setVisible(!layers.isEmpty());
}

void MainMapLocationInfoView::setIsUserLocation(bool user)
{
    m_isUserLocation = user;
    m_titleLabel->setText(KRLocalizedString(user ? QStringLiteral("我的位置") : QStringLiteral("位置")));
}

void MainMapLocationInfoView::resizeEvent(QResizeEvent *)
{
    const int w = width();
    m_titleLabel->setGeometry(15, 8, w - 30, 22);
    m_coordinateLabel->setGeometry(15, 30, w - 30, 20);
    m_layerLabel->setGeometry(15, 52, w - 30, height() - 110);
    // Four buttons have five gaps of 15: at a width of 375 each is (375 - 75) / 4 = 75 wide, and
    // they start at 15, 105, 195 and 285.
    const int buttonWidth = (w - 15 * 5) / 4;
    for (int i = 0; i < m_buttons.size(); ++i)
        m_buttons[i]->setGeometry(15 + i * (buttonWidth + 15), height() - 46, buttonWidth, 32);
}

void MainMapLocationInfoView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.setPen(Palette::color(PaletteRole::SeparatorLight));
    p.drawLine(0, 0, width(), 0);
}

// ---- measured polyline -----------------------------------------------------------------------

MainMapDistanceRoute::MainMapDistanceRoute(KRMapView *mapView)
    : m_mapView(mapView)
{
}

MainMapDistanceRoute::~MainMapDistanceRoute()
{
    clearPoints();
}

QStringList MainMapDistanceRoute::pointKinds() const
{
    // The kinds are the subtitles redraw() gave the markers, so they are current only after it has
    // run with a map view.
    QStringList kinds;
    for (const auto &point : m_points)
        kinds << point->subtitle();
    return kinds;
}

void MainMapDistanceRoute::addPointWithCoordinate(const platform::LocationCoordinate2D &mapCoordinate)
{
    // The new leg is measured before the append, while last() is still the previous point; a first
    // point adds no length.
    if (!m_points.isEmpty())
        m_distance += platform::MetersBetweenMapPoints(platform::MapPointForCoordinate(m_points.last()->coordinate()),
                                                       platform::MapPointForCoordinate(mapCoordinate));
    m_points.append(std::make_shared<platform::PointAnnotation>(mapCoordinate));
    redraw();
}

void MainMapDistanceRoute::deleteLastPoint()
{
    if (m_points.size() <= 1) {
        clearPoints();
        return;
    }
    const auto last = m_points.takeLast();
    // After takeLast() the list's last point is the other end of the removed leg, the same pair
    // that was added for it.
    m_distance -= platform::MetersBetweenMapPoints(platform::MapPointForCoordinate(m_points.last()->coordinate()),
                                                   platform::MapPointForCoordinate(last->coordinate()));
    // Adding and subtracting doubles can leave a tiny negative rest, which must not show as a
    // length.
    m_distance = std::max(0.0, m_distance);
    // redraw() only visits points still in the list, so the removed marker has to leave the map
    // here.
    if (m_mapView)
        m_mapView->removeAnnotation(last);
    redraw();
}

void MainMapDistanceRoute::clearPoints()
{
    if (m_mapView) {
        KRAnnotationList all;
        for (const auto &point : std::as_const(m_points))
            all.append(point);
        // The markers and the line leave the map before the lists are emptied, since afterwards
        // nothing here refers to them.
        m_mapView->removeAnnotations(all);
        if (m_line)
            m_mapView->removeOverlay(m_line);
    }
    m_points.clear();
    m_line.reset();
    m_distance = 0;
}

void MainMapDistanceRoute::redraw()
{
    if (!m_mapView)
        return;
    std::vector<platform::MapPoint> mapPoints;
    for (qsizetype i = 0; i < m_points.size(); ++i) {
        const auto &point = m_points[i];
        // A single point is the start. When a third point comes, the second changes from end to
        // middle, and deleting the third turns it back into the end.
        const QString kind = i == 0 ? QStringLiteral("anno_start.png")
                             : i == m_points.size() - 1 ? QStringLiteral("anno_end.png")
                                                        : QStringLiteral("anno_middle.png");
        // A marker whose kind changes is taken off first, and the check below adds it again with
        // its new subtitle; unchanged markers stay on the map.
        if (point->subtitle() != kind) {
            m_mapView->removeAnnotation(point);
            point->setSubtitle(kind);
        }
        if (!m_mapView->annotations().contains(point))
            m_mapView->addAnnotation(point);
        mapPoints.push_back(platform::MapPointForCoordinate(point->coordinate()));
    }
    if (m_line)
        m_mapView->removeOverlay(m_line);
    m_line.reset();
    // The line is rebuilt whole on each change, and below two points there is none.
    if (mapPoints.size() >= 2) {
        m_line = std::make_shared<KRPolyline>(std::move(mapPoints));
        setPolylineTag(*m_line, kMeasureLineTag);
        m_mapView->addOverlay(m_line);
    }
}

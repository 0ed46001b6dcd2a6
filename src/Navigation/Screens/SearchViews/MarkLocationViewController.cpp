#include "Navigation/Screens/SearchViews/MarkLocationViewController.h"

#include "Base/Images/ColorHSB.h"
#include "Controls/Screens/NavigationBarConfit.h"
#include "Controls/Style/Palette.h"
#include "Map/Services/Location/KRLocationConverter.h"
#include "Map/Services/Sources/KRMapSource.h"
#include "Map/Kit/UserLocation/UserLocationItem.h"
#include "Platform/Foundation/Localization.h"
#include "Map/MapRoutes.h"
#include "Points/PointsRoutes.h"

MarkLocationViewController::MarkLocationViewController(QObject *parent) : KorvaMapViewController(parent) {}

MarkLocationViewController::~MarkLocationViewController()
{
    if (QXMapView *map = mapView())
        map->setDelegate(nullptr);
}

void MarkLocationViewController::setLocation(const platform::Location &location)
{
    m_location = location;
    if (m_bottomView)
        m_bottomPanel->setTargetPoint(location);
    refreshAnnotation();
}

void MarkLocationViewController::viewDidLoad()
{
    KorvaMapViewController::viewDidLoad();
    setTitle(KRLocalizedString(QStringLiteral("位置信息")));
    const QColor background = Palette::color(PaletteRole::Background);
    // The palette, not a style sheet: a sheet would paint every label of the panel too.
    QPalette palette = view()->palette();
    palette.setColor(QPalette::Window, background);
    view()->setPalette(palette);
    view()->setAutoFillBackground(true);
    setupBottomView();
    setupTheMapView();
    refreshAnnotation();
}

void MarkLocationViewController::setupBottomView()
{
    LocationBottomPanel *panel = PointsRoutes::shared().makeLocationBottomPanel(this);
    if (!panel)
        return;
    m_bottomPanel = panel;
    m_bottomView = panel->panelWidget();
    panel->setTargetPoint(m_location);
    m_bottomView->show();
}

// The map ends at the panel's top edge rather than running under it.
QRect MarkLocationViewController::mapFrame()
{
    const int top = NavigationBarConfit::contentRect(this).top();
    const int panel = m_bottomView ? m_bottomView->height() : LocationBottomPanel::kHeight;
    return QRect(0, top, view()->width(), qMax(0, view()->height() - top - panel));
}

void MarkLocationViewController::setupTheMapView()
{
    auto *map = new QXMapView(view());
    map->setGeometry(mapFrame());
    map->setIgnoreCommonOverlay(false);
    map->setDelegate(this);
    QList<QWidget *> left;
    if (QWidget *switcher = MapRoutes::shared().makeMapTypeSwitchItem())
        left << switcher;
    left << new UserLocationItem;
    map->setLeftToolItems(left);
    map->setRightToolItems(defaultRightItems());
    map->setZoomLevel(kZoomLevel);
    setMapView(map);
    map->show();
}

void MarkLocationViewController::viewDidLayoutSubviews()
{
    KorvaMapViewController::viewDidLayoutSubviews();
    if (m_bottomView)
        m_bottomView->setGeometry(0, view()->height() - LocationBottomPanel::kHeight, view()->width(), LocationBottomPanel::kHeight);
    if (QXMapView *map = mapView())
        map->setGeometry(mapFrame());
}

void MarkLocationViewController::refreshAnnotation()
{
    QXMapView *map = mapView();
    if (!map)
        return;
    if (const auto previous = m_annotation.lock())
        map->removeAnnotation(previous);
    m_annotation.reset();
    const quint32 system = map->mapSource() ? map->mapSource()->coordinateSystem() : KRCoordinateSystemWGS84;
    const platform::LocationCoordinate2D coordinate =
        KRLocationConverter::mapCoordinateFromGpsCoordinate(m_location.coordinate(), system);
    if (!coordinate.isValid())
        return;
    auto pin = std::make_shared<platform::PointAnnotation>(coordinate);
    m_annotation = pin;
    map->setCenterCoordinate(coordinate, false);
    map->addAnnotation(pin);
}

void MarkLocationViewController::viewWillDisappear(bool animated)
{
    KorvaMapViewController::viewWillDisappear(animated);
    if (QXMapView *map = mapView())
        map->viewWillDisappear();
}

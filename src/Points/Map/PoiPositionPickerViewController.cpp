/*
 * Shows a map under a fixed pin and reports the coordinate beneath the pin when the user confirms.
 * The user moves the map, not the pin, or types a coordinate that recentres the map. The map works
 * in the coordinate system of its source while callers deal in GPS coordinates, so values are
 * converted on the way in by moveToGpsCoordinate and on the way out by centerGpsCoordinate. The
 * map has to be created before either conversion does anything useful.
 */
#include "Points/Map/PoiPositionPickerViewController.h"

#include "Controls/Alerts/QXAlertView.h"
#include "Controls/Navigation/AKBarButtonItem.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Map/Data/KRMapViewData.h"
#include "Map/Location/KRLocationConverter.h"
#include "Map/Screens/MainMapAccess.h"
#include "Map/Screens/QXMapView.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/NavigationController.h"
#include "Points/Common/PointScreenImages.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {

constexpr int kConfirmHeight = 44;

// A map without a source counts as system 0.
quint32 systemOf(const KRMapView *map)
{
    return map && map->mapSource() ? map->mapSource()->coordinateSystem() : 0;
}

} // namespace

PoiPositionPickerViewController::PoiPositionPickerViewController(QObject *parent) : KorvaMapViewController(parent)
{
    m_confirmTitle = KRLocalizedString(QStringLiteral("确定"));
}

PoiPositionPickerViewController::~PoiPositionPickerViewController() = default;

void PoiPositionPickerViewController::setConfirmTitle(const QString &title)
{
    // The title is kept because it can be set before the view loads; the button then takes it when
    // it is created.
    m_confirmTitle = title;
    if (m_confirmButton)
        m_confirmButton->setText(title);
}

void PoiPositionPickerViewController::viewDidLoad()
{
    KorvaMapViewController::viewDidLoad();
    auto *map = new QXMapView(view());
    map->setRotateEnabled(false);
    // The map is registered before the start position is applied, since moveToGpsCoordinate does
    // nothing while mapView() is null.
    setMapView(map);
    map->setDelegate(this);
    map->setLeftToolItems(defaultLeftItems());
    map->setRightToolItems(defaultRightItems());
    // This zoom level holds only for a given start coordinate, or when there is no main map to
    // copy from.
    map->setZoomLevel(13);
    if (m_coordiante) {
        moveToGpsCoordinate(*m_coordiante);
    } else if (QXMapView *main = MainMapAccess::mainMapView()) {
        // Without a start, the picker opens where the main map is.
        map->setCenterCoordinate(main->centerCoordinate(), false);
        map->setZoomLevel(main->zoomLevel());
    }
    // Applied last, so a given rectangle overrides both the centre and the zoom level chosen
    // above.
    if (m_parentMapRect)
        map->setVisibleMapRect(*m_parentMapRect);
    m_pin = new platform::ImageView(PointScreenImages::imageNamed(QStringLiteral("point_interest")), view());
    // Mouse events pass through the pin, so a drag that begins on it still moves the map.
    m_pin->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_confirmButton = new QPushButton(m_confirmTitle, view());
    m_confirmButton->setStyleSheet(QStringLiteral("QPushButton { background: rgb(54,166,108); color: white; border: none;"
                                                  " border-radius: 4px; font-size: 16px; }"));
    connect(m_confirmButton, &QPushButton::clicked, this, [this] { confirmButtonTapped(); });
    navigationItem()->setLeftBarButtonItem(AKBarButtonItem::backButtonItemWithTarget(this, [this] { backButtonTapped(); }));
    navigationItem()->setRightBarButtonItem(new platform::BarButtonItem(
        PointScreenImages::imageNamed(QStringLiteral("nav_latlon")), platform::BarButtonItem::Style::Plain,
        [this](platform::BarButtonItem *) { displayCoordinatesTransformVC(); }, navigationItem()));
    // Laid out once by hand, now that the map, the pin and the button all exist.
    viewDidLayoutSubviews();
}

void PoiPositionPickerViewController::viewDidLayoutSubviews()
{
    if (!mapView())
        return;
    // The pin is 25 by 35 with its bottom edge at half the height: in a 320 by 480 view it starts
    // at x 148, y 205 and ends at y 240, the centre. The map is lowered and the other two raised
    // so that it cannot cover them.
    const QRect bounds = view()->rect();
    mapView()->setGeometry(bounds);
    mapView()->lower();
    // The pin's point stands on the map centre.
    m_pin->setGeometry(bounds.width() / 2 - 12, bounds.height() / 2 - 35, 25, 35);
    m_pin->raise();
    // The button keeps 40 at each side and 30 below: in a view 480 high it runs from 406 to 450.
    m_confirmButton->setGeometry(40, bounds.height() - kConfirmHeight - 30, bounds.width() - 80, kConfirmHeight);
    m_confirmButton->raise();
}

void PoiPositionPickerViewController::viewWillAppear(bool animated)
{
    KorvaMapViewController::viewWillAppear(animated);
    // The map is a plain child view here, so appearing and disappearing are passed on to it by
    // hand.
    if (mapView())
        mapView()->viewWillAppear();
}

void PoiPositionPickerViewController::viewWillDisappear(bool animated)
{
    KorvaMapViewController::viewWillDisappear(animated);
    if (mapView())
        mapView()->viewWillDisappear();
}

QGeoCoordinate PoiPositionPickerViewController::centerGpsCoordinate() const
{
    // Before the view loads the answer is the start coordinate, or an invalid coordinate when none
    // was given.
    if (!mapView())
        return m_coordiante.value_or(QGeoCoordinate());
    const platform::LocationCoordinate2D center = mapView()->centerCoordinate();
    const auto gps = KRLocationConverter::gpsCoordinateFromMapCoordinate(center, systemOf(mapView()));
    return QGeoCoordinate(gps.latitude, gps.longitude);
}

void PoiPositionPickerViewController::moveToGpsCoordinate(const QGeoCoordinate &wgs84)
{
    // An invalid coordinate leaves the map where it is.
    if (!mapView() || !wgs84.isValid())
        return;
    const auto shown = KRLocationConverter::mapCoordinateFromGpsCoordinate({wgs84.latitude(), wgs84.longitude()}, systemOf(mapView()));
    mapView()->setCenterCoordinate(shown, false);
}

void PoiPositionPickerViewController::confirmButtonTapped()
{
    // The centre is read once, so the delegate and the block receive the same value. Neither call
    // closes the picker here.
    const QGeoCoordinate chosen = centerGpsCoordinate();
    if (m_delegate)
        m_delegate->didSelectCoordinate(this, chosen);
    if (m_didSelect)
        m_didSelect(chosen);
}

bool PoiPositionPickerViewController::applyTypedCoordinate(const QString &text)
{
    // Accepts latitude, then longitude, split by a normal or full-width comma with optional
    // spaces, such as "39.9, 116.4". A leading plus sign or a number like ".5" does not match.
    static const QRegularExpression pair(QStringLiteral("^\\s*(-?\\d+(?:\\.\\d+)?)\\s*[,，]\\s*(-?\\d+(?:\\.\\d+)?)\\s*$"));
    const QRegularExpressionMatch match = pair.match(text);
    const double latitude = match.captured(1).toDouble();
    const double longitude = match.captured(2).toDouble();
    // The match has to be tested as well as the ranges, because a failed match converts to 0 and
    // 0, which lie within them. The limits themselves are allowed: "90,180" passes and "91,10" is
    // refused with a message.
    if (!match.hasMatch() || qAbs(latitude) > 90 || qAbs(longitude) > 180) {
        ViewProgress::showMessage(view(), KRLocalizedString(QStringLiteral("坐标格式不正确")));
        return false;
    }
    moveToGpsCoordinate(QGeoCoordinate(latitude, longitude));
    return true;
}

void PoiPositionPickerViewController::displayCoordinatesTransformVC()
{
    auto *alert = new QXAlertView(KRLocalizedString(QStringLiteral("输入坐标")), KRLocalizedString(QStringLiteral("纬度,经度 (WGS-84)")),
                                  KRLocalizedString(QStringLiteral("取消")), KRLocalizedString(QStringLiteral("确定")));
    auto *field = new QLineEdit;
    const QGeoCoordinate center = centerGpsCoordinate();
    // The field starts with the current centre in the form applyTypedCoordinate reads, so
    // confirming it unedited is accepted. Six decimals keep the latitude to about a tenth of a
    // metre.
    field->setText(QStringLiteral("%1,%2").arg(center.latitude(), 0, 'f', 6).arg(center.longitude(), 0, 'f', 6));
    field->setFixedHeight(32);
    alert->setContentView(field);
    // The alert may outlive this screen or the field, so its action holds both weakly and does
    // nothing once either is gone.
    QPointer<PoiPositionPickerViewController> self(this);
    QPointer<QLineEdit> input(field);
    alert->setOtherButtonAction([self, input](AlertView *) {
        if (self && input)
            self->applyTypedCoordinate(input->text());
    });
    alert->show();
}

void PoiPositionPickerViewController::backButtonTapped()
{
    platform::NavigationController *navigation = navigationController();
    // A pushed picker goes back one screen. Otherwise it was presented, and the navigation
    // controller around it is dismissed, or the picker itself when there is none.
    if (m_isPush && navigation) {
        navigation->popViewController(true);
        return;
    }
    platform::ViewController *presented = navigation ? static_cast<platform::ViewController *>(navigation) : this;
    presented->dismissViewController(true);
}

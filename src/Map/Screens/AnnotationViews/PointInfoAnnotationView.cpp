/*
 * Shows a map point as a clickable callout over a pin, with coordinates, distance and address. The
 * content arrives in two steps: setupViewForAnnotation fills in coordinates and distance at once,
 * and onGetReverseGeoCodeResult adds the address when the answer comes. Both call
 * updateDetailTextView, which rebuilds the second line from m_coordinate, m_showDistance and
 * m_address. The view stays centred over its point while placeCallout moves the callout inside it
 * by m_shift. Clicks go to the delegate.
 */
#include "Map/Screens/AnnotationViews/PointInfoAnnotationView.h"

#include "Base/Text/ValueFormatting.h"
#include "Controls/Images/ImageCategory.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/KitText.h"
#include "Core/Setting/SettingManager.h"
#include "Map/Services/Location/KRLocationConverter.h"
#include "Map/Services/Location/KRLocationService.h"
#include "Map/Services/Location/KRUserLocation.h"
#include "Controls/Icons/Icons.h"
#include "Map/Screens/AnnotationViews/AnnotationDrawings.h"
#include "Map/Kit/View/KRMapView.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/ImageView.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPainter>
#include <QRegion>

#include <algorithm>

namespace {

// The callout may move this far either way, so the view keeps that much room on each side
// and lets touches outside its drawn parts through.
constexpr double kMaxShift = PointInfoAnnotationView::kWidth / 2 - 20;
// With kWidth 260 this is 110 on each side, so the view is 480 wide.
constexpr double kRoom = kMaxShift;

// The box of the callout: the stretched "anno_rect" with the arrow in its rightmost 20 points.
class CalloutControl : public QAbstractButton
{
public:
    explicit CalloutControl(QWidget *parent) : QAbstractButton(parent) { setCursor(Qt::PointingHandCursor); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        ResizableImage background{Icons::image(IconId::AnnotationFrame, 12), QMarginsF(3, 3, 3, 3),
                                  ResizableImage::Stretch};
        background.draw(p, rect());
        const QImage arrow = Icons::image(IconId::Forward, 16);
        // Sizes in points keep the arrow right on dense screens: 32 pixels at a ratio of 2 draw as
        // 16.
        const QSizeF size = arrow.deviceIndependentSize();
        const QRectF slot(width() - 20, 0, 20, height());
        p.drawImage(QRectF(slot.center() - QPointF(size.width() / 2, size.height() / 2), size), arrow);
    }
};

} // namespace

PointInfoAnnotationView::PointInfoAnnotationView(const platform::AnnotationPtr &annotation,
                                                 const QString &reuseIdentifier, QWidget *parent)
    : platform::AnnotationView(annotation, reuseIdentifier, parent), m_search(std::make_unique<KRGeoCodeSearch>())
{
    AnnotationDrawings::ensureRegistered();
    setCanShowCallout(false);
    setAttribute(Qt::WA_TranslucentBackground);
    resize(int(kWidth + 2 * kRoom), int(kHeight));
    // The pin's foot is the point: 4 points above the bottom.
    setCenterOffset(QPointF(0, 4 - kHeight / 2));

    m_callout = new CalloutControl(this);
    KitText::LabelStyle style{.font = KitStyle::font(FontRole::Body),
                              .color = Qt::black,
                              .colouring = KitText::Colouring::ClearStyleSheet,
                              .alignment = Qt::AlignLeft | Qt::AlignVCenter,
                              .passesTouches = true};
    m_longitudeLabel = KitText::makeLabel(m_callout, QRect(5, 5, 250, 20), style);
    style.font = KitStyle::font(FontRole::Badge);
    m_distanceLabel = KitText::makeLabel(m_callout, QRect(5, 26, 250, 14), style);
    m_latitudeLabel = KitText::makeLabel(m_callout, QRect(5, 26, 250, 14), style);
    // The longitude label takes latitude and longitude in one string, so this label, which lies on
    // the distance label's place, is hidden.
    m_latitudeLabel->hide();
    connect(m_callout, &QAbstractButton::clicked, this, &PointInfoAnnotationView::calloutViewTapped);

    auto *pointer = new platform::ImageView(this);
    pointer->setImage(Icons::image(IconId::AnnotationArrow, QSize(16, 9), PaletteRole::Divider));
    m_pointer = pointer;
    auto *pin = new platform::ImageView(this);
    pin->setImage(Icons::image(IconId::InterestPin, QSize(25, 35), PaletteRole::Danger));
    m_pin = pin;

    m_search->setDelegate(this);
    placeCallout();
}

PointInfoAnnotationView::~PointInfoAnnotationView()
{
    // The search is a member and outlives this body, so it is told to forget the view before the
    // view comes apart.
    m_search->setDelegate(nullptr);
}

double PointInfoAnnotationView::calloutShiftFor(double x, double mapWidth)
{
    const double half = kWidth / 2;
    // The limit leaves the callout's edge at least 20 points past the view's middle, so the 16
    // point wide pointer stays beneath it.
    const double m = half - 20;
    // The shift aims at a 20 point gap to the map's edge. At x = 100 it is 50, which puts the left
    // edge at 100 - 130 + 50 = 20; at x = 10 it would be 140 and is cut to 110. On a map 400 wide,
    // x = 350 gives -100 and a right edge at 380. The left side is tested first and wins on a map
    // too narrow for both.
    if (x < half)
        return std::min(m, half - x + 20);
    if (mapWidth - x < half)
        return std::max(-20 - (x + half - mapWidth), -m);
    return 0;
}

void PointInfoAnnotationView::placeCallout()
{
    const double middle = width() / 2.0;
    const QRect callout = QRectF(middle - kWidth / 2 + m_shift, 0, kWidth, kCalloutHeight).toRect();
    m_callout->setGeometry(callout);
    const QRect pointer = QRectF(middle - 8, kCalloutHeight - 1, 16, 9).toRect();
    m_pointer->setGeometry(pointer);
    const QRect pin = QRectF(middle - 12.5, kHeight - 35, 25, 35).toRect();
    m_pin->setGeometry(pin);
    QRegion shape(callout);
    shape += pointer;
    shape += pin;
    // The region is built from the same rounded rectangles as the children, so none of them is cut
    // off. It must be set again after each change of m_shift.
    setMask(shape);
}

void PointInfoAnnotationView::setupViewForAnnotation(const platform::AnnotationPtr &annotation, KRMapView *mapView)
{
    setAnnotation(annotation);
    if (!annotation)
        return;
    const KRMapSourcePtr source = mapView ? mapView->mapSource() : nullptr;
    const quint32 system = source ? source->coordinateSystem() : 0;
    // The GPS position serves the text, the distance and the address request; the map's own
    // coordinate is kept for the screen position below.
    m_coordinate = KRLocationConverter::gpsCoordinateFromMapCoordinate(annotation->coordinate(), system);
    const int style = int(SettingManager::defaultManager().jingweduFormat());
    m_longitudeLabel->setText(
        StringMap::formatedStringFromCoordinate(m_coordinate.latitude, m_coordinate.longitude, style).value_or(QString()));
    auto *info = qobject_cast<PointInfoAnnotation *>(annotation.get());
    m_showDistance = info && info->type() == PointInfoAnnotation::kPickedPlaceType;
    // The old address goes before the first update, or a reused view would show it beside the new
    // place's coordinates until the answer came.
    m_address.clear();
    updateDetailTextView();
    // Only the answer to this request may fill the callout.
    m_pendingRequest = m_search->reverseGeoCode(KRReverseGeoCodeOption{m_coordinate});

    m_shift = 0;
    if (mapView) {
        const double x = mapView->convertCoordinateToPointToView(annotation->coordinate()).x();
        m_shift = calloutShiftFor(x, mapView->width());
    }
    placeCallout();
}

void PointInfoAnnotationView::updateDetailTextView()
{
    // Distance comes first, then the address, with a space between; a part that is not known is
    // left out, and with neither the line is empty.
    QStringList parts;
    KRUserLocation *user = KRLocationService::sharedService().userLocation();
    const std::optional<platform::Location> location = user ? user->location() : std::nullopt;
    if (m_showDistance && location) {
        const double metres = location->distanceFromLocation(platform::Location(m_coordinate.latitude,
                                                                                m_coordinate.longitude));
        parts << KRLocalizedString(QStringLiteral("距我%@"))
                     .replace(QStringLiteral("%@"), StringUtility::formatedStringFromDistance(float(metres)));
    }
    if (!m_address.isEmpty())
        parts << m_address;
    m_distanceLabel->setText(parts.join(QLatin1Char(' ')));
}

void PointInfoAnnotationView::calloutViewTapped()
{
    if (m_delegate)
        m_delegate->didClickedButtonAtIndex(this, 0);
}

void PointInfoAnnotationView::buttonTapped(QAbstractButton *sender)
{
    // A sender without a tag property reports 0, the same index as the callout itself.
    if (m_delegate && sender)
        m_delegate->didClickedButtonAtIndex(this, sender->property("tag").toUInt());
}

void PointInfoAnnotationView::onGetReverseGeoCodeResult(KRGeoCodeSearch *searcher,
                                                        const KRReverseGeoCodeResultPtr &result,
                                                        const std::optional<KRError> &error)
{
    // An answer to an earlier request belongs to an earlier place, however near.
    if (!searcher || searcher->answeringRequestId() != m_pendingRequest)
        return;
    m_pendingRequest = 0;
    // A failed lookup gets a fixed text, which tells it from a lookup still under way, where the
    // address is left out.
    if (error || !result)
        m_address = KRLocalizedString(QStringLiteral("未知"));
    else
        m_address = result->address;
    updateDetailTextView();
}

void PointInfoAnnotationView::paintEvent(QPaintEvent *)
{
}

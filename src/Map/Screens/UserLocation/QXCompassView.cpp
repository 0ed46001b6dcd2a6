/*
 * Builds the compass overlay from two child widgets, the turning disc and the heading label, and
 * paints the hairlines itself. A resize runs layoutViews, which centres the ring and places the
 * label from the ring's top. The label's text and the disc's turn are set by separate calls, so a
 * new heading needs both to keep them in step.
 */
#include "Map/Screens/UserLocation/QXCompassView.h"

#include "Controls/Style/Palette.h"
#include "Map/Screens/MapStyle.h"
#include "Map/Services/Location/KRLocationService.h"
#include "Map/Services/Location/KRUserLocation.h"

#include <QLabel>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr QSize kLabelSize{80, 26};

} // namespace

QXCompassView::QXCompassView(QWidget *parent) : QWidget(parent)
{
    initViews();
}

QXCompassView::QXCompassView(const QRectF &frame, QWidget *parent) : QWidget(parent)
{
    setGeometry(frame.toRect());
    initViews();
}

QXCompassView::~QXCompassView() = default;

void QXCompassView::initViews()
{
    // An overlay to look at: the map under it keeps every touch.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_disc = new QXCompassDisc(this);
    m_label = new QLabel(this);
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setFixedSize(kLabelSize);
    // White on a dark grey of level 0.2, the whole label at alpha 0.85.
    m_label->setStyleSheet(QStringLiteral("QLabel { color: %1; "
                                          "background-color: %2; border-radius: 3px; }").arg(Palette::css(MapStyle::compassPlate()), Palette::css(PaletteRole::CompassPlateNight)));
    // Both children must exist by now: layoutViews checks only the disc before it uses the label,
    // and setAngelString writes into the label.
    layoutViews();
    setAngelString();
}

void QXCompassView::layoutViews()
{
    if (!m_disc)
        return;
    // A 375 by 667 view gives a side of 275 and a ring top of 196, so the label's top is at 120. A
    // shorter side under 100 gives an empty ring, not a negative one.
    const double side = std::max(0.0, double(std::min(width(), height())) - kDiscInset);
    const QRectF ring(QPointF(width() / 2.0 - side / 2, height() / 2.0 - side / 2), QSizeF(side, side));
    m_disc->setRingFrame(ring);
    // In a wide, low view the ring comes near the top; the heading stays in the view rather
    // than go above it.
    m_label->move(int(std::lround(ring.center().x() - kLabelSize.width() / 2.0)),
                  int(std::lround(std::max(0.0, ring.top() - kLabelRaise))));
    m_label->raise();
}

QString QXCompassView::angleStringForHeading(double degrees)
{
    if (!std::isfinite(degrees))
        degrees = 0;
    // The fraction is cut toward zero and the remainder keeps its sign: 725.9 gives 5, while -90.7
    // gives -90 and then 270.
    long whole = long(std::trunc(degrees)) % 360;
    if (whole < 0)
        whole += 360;
    return QString::asprintf("%ld°", whole);
}

void QXCompassView::setAngelString()
{
    // Without a user location or a known heading the label reads 0°, just as it does for magnetic
    // north.
    double heading = 0;
    if (KRUserLocation *user = KRLocationService::sharedService().userLocation()) {
        if (const auto known = user->heading())
            heading = known->magneticHeading;
    }
    setAngleString(angleStringForHeading(heading));
}

void QXCompassView::setAngleString(const QString &text)
{
    m_angleString = text;
    m_label->setText(text);
}

void QXCompassView::setDiscTransform(const QTransform &transform)
{
    m_discTransform = transform;
    m_disc->setTransform(transform);
}

QLineF QXCompassView::verticalHairline() const
{
    return QLineF(width() / 2.0, 0, width() / 2.0, height());
}

QLineF QXCompassView::horizontalHairline() const
{
    return QLineF(0, height() / 2.0, width(), height() / 2.0);
}

void QXCompassView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutViews();
}

// Child widgets paint after their parent, so the hairlines run under the ring and the label.
void QXCompassView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QXCompassDisc::kTickColor, kHairlineWidth));
    painter.drawLine(verticalHairline());
    painter.drawLine(horizontalHairline());
}

/*
 * Draws a compass ring with ticks, four markers inside it and four letters outside. setupKedu
 * works out all the geometry in advance, in coordinates whose origin is the ring's centre.
 * paintEvent moves the painter to that centre, applies the transform and draws the stored shapes,
 * so turning the ring needs a repaint but no new geometry. The widget is larger than the ring by
 * kOverhang on each side, which leaves room for the letters.
 */
#include "Map/Screens/UserLocation/QXCompassDisc.h"

#include "Controls/Icons/Icons.h"
#include "Controls/Style/KitFonts.h"
#include "Map/Services/UserLocation/UserLocationDrawings.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>
#include <numbers>

namespace {

constexpr double kLabelFontSize = KitStyle::fontSize(FontRole::Heading);
constexpr double kMarkerGap = 4;      // a marker's distance from the tick end across the rim
constexpr double kSideLabelGap = 4;   // the left and right letters from the ring
constexpr double kTopLabelGap = 2;    // the top and bottom letters from the ring

// Serves both to measure the letters in markLableAtIndex and to paint them, so the frames fit the
// text. The pixel size is set last and replaces the point size.
QFont labelFont()
{
    QFont font;
    font.setPointSizeF(kLabelFontSize);
    font.setPixelSize(int(kLabelFontSize));
    font.setBold(true);
    return font;
}

// Draws content into frame turned by rotation about the frame's centre.
template <class Draw>
void drawTurned(QPainter &painter, const QRectF &frame, double rotation, Draw draw)
{
    // The content gets a frame centred on the origin, so the rotation turns it about its own
    // middle. The rotation is in radians and clockwise on screen: half of pi becomes 90 degrees.
    painter.save();
    painter.translate(frame.center());
    painter.rotate(rotation * 180 / std::numbers::pi);
    draw(QRectF(-frame.width() / 2, -frame.height() / 2, frame.width(), frame.height()));
    painter.restore();
}

} // namespace

QXCompassDisc::QXCompassDisc(QWidget *parent) : QWidget(parent)
{
    commonInit();
}

QXCompassDisc::QXCompassDisc(const QRectF &frame, QWidget *parent) : QWidget(parent)
{
    commonInit();
    setRingFrame(frame);
}

QXCompassDisc::~QXCompassDisc() = default;

void QXCompassDisc::commonInit()
{
    UserLocationDrawings::ensureRegistered();
    // The angles run from 3/2 pi to 7/2 pi, one full turn, so the 24 ticks stand 15 degrees apart.
    m_startAngle = 4.712389f;
    m_endAngle = 10.995574f;
    m_keduCount = 24;
    m_isReady = false;
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void QXCompassDisc::setRingFrame(const QRectF &frame)
{
    setGeometry(frame.adjusted(-kOverhang, -kOverhang, kOverhang, kOverhang).toRect());
    // A hidden widget hears of its new size only when shown; the ticks are wanted now.
    setupKedu();
}

// In the parent's coordinates, as setRingFrame takes it, but rounded to whole points; ringRect
// gives the same ring in the widget's own coordinates.
QRectF QXCompassDisc::ringFrame() const
{
    return QRectF(geometry()).adjusted(kOverhang, kOverhang, -kOverhang, -kOverhang);
}

QRectF QXCompassDisc::ringRect() const
{
    return QRectF(rect()).adjusted(kOverhang, kOverhang, -kOverhang, -kOverhang);
}

void QXCompassDisc::setTransform(const QTransform &transform)
{
    m_transform = transform;
    update();
}

double QXCompassDisc::angleBetweenKedu() const
{
    return m_keduCount > 0 ? std::abs(double(m_endAngle) - double(m_startAngle)) / m_keduCount : 0;
}

QXCompassDisc::Kedu &QXCompassDisc::keduAtIndex(int index)
{
    // The list grows until the index exists. The returned reference holds only until the next
    // growth, so use it before asking for another tick.
    while (m_kedus.size() <= index)
        m_kedus.append(Kedu());
    return m_kedus[index];
}

void QXCompassDisc::setupKedu()
{
    const QRectF ring = ringRect();
    // A ring without area keeps the previous shapes, and a disc that never had any stays unready
    // and paints nothing.
    if (ring.width() <= 0 || ring.height() <= 0)
        return;
    m_kedus.clear();
    m_markers.clear();
    m_labels.clear();
    m_radiu = ring.width() / 2;
    const double step = angleBetweenKedu();
    // At least 1, since a count below 4 would otherwise lead to a modulo by zero.
    const int perQuarter = std::max(1, m_keduCount / 4);
    for (int i = 0; i < m_keduCount; ++i) {
        // The angle falls with the index, and with y pointing down this runs clockwise from the
        // left: tick 0 points to (-1, 0), tick 6 to (0, -1) at the top, tick 12 to the right and
        // tick 18 to the bottom.
        const double theta = double(m_startAngle) - i * step;
        const QPointF direction(std::sin(theta), std::cos(theta));
        Kedu &kedu = keduAtIndex(i);
        kedu.line = QLineF((m_radiu - kTickLength) * direction, m_radiu * direction);
        // With 24 ticks every third one is thick, which is one per 45 degrees.
        kedu.width = i % 3 == 0 ? 3 : 1;
        // The second test matters for counts that 4 does not divide: 26 ticks give a quarter of 6,
        // and tick 24 would start a fifth quarter.
        if (i % perQuarter == 0 && i / perQuarter < 4) {
            const int quarter = i / perQuarter;
            m_markers.append(compassOrientationViewAtIndex(quarter, kedu.line.p2()));
            m_labels.append(markLableAtIndex(quarter, quarter == 1 ? QColor(Qt::red) : kTickColor));
        }
    }
    m_isReady = true;
    update();
}

// Places a marker just inside the rim, given the outer end of its quarter's tick. Quarters count
// clockwise from the left, so 1 is the top, in red. The rotations of 180, -90 and 90 degrees at
// the left, top and bottom turn the same side of the picture outward.
QXCompassDisc::QuarterMark QXCompassDisc::compassOrientationViewAtIndex(int quarter, const QPointF &pos) const
{
    const QSizeF size = Icons::image(IconId::CompassOrientation, 12).deviceIndependentSize();
    const double w = size.width(), h = size.height();
    QuarterMark mark;
    mark.color = quarter == 1 ? QColor(Qt::red) : kTickColor;
    switch (quarter) {
    case 0:
        mark.frame = QRectF(pos.x(), pos.y() - h / 2, w, h);
        mark.rotation = std::numbers::pi;
        break;
    case 1:
        mark.frame = QRectF(pos.x() - w / 2, pos.y() + kMarkerGap, w, h);
        mark.rotation = -std::numbers::pi / 2;
        break;
    case 2:
        mark.frame = QRectF(pos.x() - w, pos.y() - h / 2, w, h);
        break;
    default:
        mark.frame = QRectF(pos.x() - w / 2, pos.y() - h - kMarkerGap, w, h);
        mark.rotation = std::numbers::pi / 2;
        break;
    }
    return mark;
}

// Places a letter outside the ring, centred on its axis. With a radius of 100 the left letter's
// frame ends at x = -104 and the top one's at y = -102. It reads m_radiu, so setupKedu must set
// that first.
QXCompassDisc::QuarterMark QXCompassDisc::markLableAtIndex(int quarter, const QColor &textColor) const
{
    static const char *const kLetters[] = {"M", "N", "E", "S"};
    QuarterMark label;
    label.text = QString::fromLatin1(kLetters[std::clamp(quarter, 0, 3)]);
    label.color = textColor;
    const QSizeF size = QFontMetricsF(labelFont()).size(Qt::TextSingleLine, label.text);
    const double r = m_radiu, w = size.width(), h = size.height();
    switch (quarter) {
    case 0:
        label.frame = QRectF(-r - kSideLabelGap - w, -h / 2, w, h);
        label.rotation = std::numbers::pi / 2;
        break;
    case 1:
        label.frame = QRectF(-w / 2, -r - kTopLabelGap - h, w, h);
        break;
    case 2:
        label.frame = QRectF(r + kSideLabelGap, -h / 2, w, h);
        label.rotation = std::numbers::pi / 2;
        break;
    default:
        label.frame = QRectF(-w / 2, r + kTopLabelGap, w, h);
        break;
    }
    return label;
}

void QXCompassDisc::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // setupKedu starts from empty lists, so running it again after setRingFrame on a visible
    // widget adds no duplicates.
    setupKedu();
}

void QXCompassDisc::paintEvent(QPaintEvent *)
{
    if (!m_isReady)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The transform set next is combined with this translation instead of replacing it, so the
    // order matters: swapped, the ring would swing around the widget's corner.
    painter.translate(ringRect().center());
    // The heading turns the ring about its centre.
    painter.setTransform(m_transform, true);

    painter.setPen(QPen(kTickColor, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QPointF(0, 0), m_radiu, m_radiu);
    for (const Kedu &kedu : std::as_const(m_kedus)) {
        // Flat caps end a tick exactly on the ring; square or round ones would stick out by half
        // the pen's width.
        painter.setPen(QPen(kTickColor, kedu.width, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(kedu.line);
    }
    const QImage marker = Icons::image(IconId::CompassOrientation, 12);
    for (const QuarterMark &mark : std::as_const(m_markers)) {
        // The picture is used as it is for the tick colour and tinted for any other, here the red
        // one at the top.
        const QImage image = mark.color == kTickColor ? marker : Icons::tinted(marker, mark.color);
        drawTurned(painter, mark.frame, mark.rotation, [&](const QRectF &frame) { painter.drawImage(frame, image); });
    }
    painter.setFont(labelFont());
    for (const QuarterMark &label : std::as_const(m_labels)) {
        painter.setPen(label.color);
        drawTurned(painter, label.frame, label.rotation,
                   [&](const QRectF &frame) { painter.drawText(frame, Qt::AlignCenter, label.text); });
    }
}

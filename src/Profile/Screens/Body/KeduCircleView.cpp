/*
 * Records a half-circle scale once as a picture and turns that picture under a fixed needle to
 * pick a whole number. Angle and value describe the same state: a drag changes the angle and
 * derives the value from it, while setup and the end of a drag derive the angle from the value.
 * Setup reads the range and the width, so both must be in place before it runs. The delegate hears
 * about drags, not about setup.
 */
#include "Profile/Screens/Body/KeduCircleView.h"

#include "Controls/Cells/CellStyle.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/UI/GestureRecognizer.h"
#include "Platform/UI/ViewUtilities.h"
#include "Profile/Screens/ProfileStyle.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kDialPi = std::numbers::pi;

// Where the direction θ meets radius r, in the scale's own square of side 2R.
QPointF dialPointAt(double R, double r, double theta)
{
    // θ is measured from straight down and y grows downwards, so 3π/2 is the left end, π the top
    // and π/2 the right end.
    return QPointF(R + r * std::sin(theta), R + r * std::cos(theta));
}

double dialAngleBetween(const QPointF &from, const QPointF &to)
{
    return std::atan2(to.y() - from.y(), to.x() - from.x());
}

} // namespace

KeduCircleView::KeduCircleView(QWidget *parent) : QWidget(parent) {}

void KeduCircleView::setup()
{
    setupKedu();
    setupRedLine();
    adjustAngle();
}

void KeduCircleView::setupKedu()
{
    const double R = radius();
    const quint64 N = span();
    // The scale spans π, so a range of 200 gives about 0.0157 radian a unit.
    m_minAngle = float(kDialPi / double(N));
    QPainterPath ticks;
    QPicture picture;
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const QFont font = KitStyle::font(FontRole::Text);
    const QFontMetricsF metrics(font);
    m_tickCount = m_labelCount = 0;
    for (quint64 i = 0; i <= N; ++i) {
        // The minimum sits at the left end and values rise clockwise over the top to the right
        // end.
        const double theta = 3 * kDialPi / 2 - double(i) * double(m_minAngle);
        // Length goes by the distance from the minimum, not by the value itself: a minimum of 35
        // gets long, labelled ticks at 35, 45 and 55.
        const double inner = i % 10 == 0 ? 0.84 : i % 5 == 0 ? 0.88 : 0.92;
        const QPointF outer = dialPointAt(R, R, theta);
        ticks.moveTo(outer);
        ticks.lineTo(dialPointAt(R, inner * R, theta));
        ++m_tickCount;
        if (i % 10 != 0)
            continue;
        const QString text = QString::number(m_minValue + i);
        const QSizeF size = metrics.boundingRect(QRectF(0, 0, 200, 100), Qt::AlignCenter, text).size();
        const QPointF centre = dialPointAt(R, 0.8 * R, theta);
        // Every label's top points away from the centre.
        const double turn = dialAngleBetween(outer, QPointF(R, R)) - kDialPi / 2;
        // At the top tick the centre lies in direction π/2, so the turn is 0; at the left end it
        // lies in direction 0, so the label turns by −π/2. Saving and restoring keeps this shift
        // and turn away from the next label.
        painter.save();
        painter.translate(centre);
        painter.rotate(turn * 180 / kDialPi);
        painter.setFont(font);
        painter.setPen(Palette::color(PaletteRole::Black));
        painter.drawText(QRectF(QPointF(-size.width() / 2, -size.height() / 2), size), Qt::AlignCenter, text);
        painter.restore();
        ++m_labelCount;
    }
    painter.setPen(QPen(Palette::color(PaletteRole::Black), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(ticks);
    // The recording has to be finished before the picture is copied.
    painter.end();
    m_kedu = picture;

    // One recogniser, however often the dial is set up.
    if (!m_pan) {
        m_pan = new platform::PanGestureRecognizer(this);
        m_pan->setShouldBegin([this](platform::GestureRecognizer &recognizer) {
            return takesTouchAt(recognizer.locationInView(this));
        });
        m_pan->setAction([this](platform::GestureRecognizer &recognizer) {
            const QPointF point = recognizer.locationInView(this);
            switch (recognizer.state()) {
            case platform::GestureRecognizer::State::Began: panBegan(point); break;
            case platform::GestureRecognizer::State::Changed: panChanged(point); break;
            // A cancelled drag settles like a finished one, so the dial does not stay between two
            // units.
            case platform::GestureRecognizer::State::Ended:
            case platform::GestureRecognizer::State::Cancelled: panEnded(); break;
            default: break;
            }
        });
    }
    update();
}

void KeduCircleView::setupRedLine()
{
    // Removing the old widgets first keeps a repeated setup from stacking a second needle and
    // label; on the first run both are null and delete does nothing.
    delete m_redLineView;
    delete m_unitLabel;
    const double W = width(), H = height();
    m_redLineView = new QWidget(this);
    m_redLineView->setObjectName(QStringLiteral("redLine"));
    m_redLineView->setAttribute(Qt::WA_TransparentForMouseEvents);
    platform::setBackgroundColor(m_redLineView, ProfileStyle::pictureMark());
    // Widened to whole pixels: at a width of 300 the span 149.5 to 150.5 becomes 149 to 151.
    m_redLineView->setGeometry(QRectF(W / 2 - 0.5, 0, 1, H / 2 + 5).toAlignedRect());
    // A child added to a parent that is already on screen stays hidden until it is shown.
    m_redLineView->show();
    m_unitLabel = new QLabel(QStringLiteral("kg"), this);
    m_unitLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_unitLabel->setFont(KitStyle::font(FontRole::Headline));
    m_unitLabel->setAlignment(Qt::AlignCenter);
    CellStyle::setTextColor(m_unitLabel, Palette::color(PaletteRole::TertiaryText));
    m_unitLabel->setGeometry(QRectF(W / 2 - 20, H / 2 - 25, 40, 20).toRect());
    m_unitLabel->show();
}

quint64 KeduCircleView::clampedValue(qint64 value) const
{
    // The signed argument lets a result below zero land on the minimum instead of wrapping round.
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // requires.
    return quint64(std::clamp(value, qint64(m_minValue), qint64(std::max(m_minValue, m_maxValue))));
}

quint64 KeduCircleView::valueForAngle(double angle) const
{
    const quint64 N = span();
    double units = angle / (kDialPi / double(N));
    // A turn computed from a whole number of units stays that number despite rounding.
    if (std::abs(units - std::round(units)) < 1e-4)
        units = std::round(units);
    // Truncation picks the unit nearer the middle. On a scale of 0 to 200, a turn of 0.04 is 2.5
    // units and gives 98, and −0.04 gives 102.
    return clampedValue(qint64(m_minValue + N / 2) - qint64(std::trunc(units)));
}

double KeduCircleView::angleForValue(quint64 value) const
{
    const quint64 N = span();
    const qint64 offset = qint64(clampedValue(qint64(value))) - qint64(m_minValue);
    // The minimum gives +π/2, which brings the left end up to the needle; on 0 to 200, the value
    // 150 gives −50 units, or −π/4.
    return kDialPi / double(N) * double(qint64(N / 2) - offset);
}

void KeduCircleView::adjustAngle()
{
    m_curAngle = float(angleForValue(m_curValue));
    update();
}

void KeduCircleView::computWeight(double angle)
{
    m_curValue = valueForAngle(angle);
    update();
    if (m_delegate)
        m_delegate->keduCircleViewChangedWithValue(this, m_curValue);
}

void KeduCircleView::panBegan(const QPointF &point)
{
    m_touchPoint = point;
}

void KeduCircleView::panChanged(const QPointF &point)
{
    const double delta = (point.x() - m_touchPoint.x()) * kRadiansPerPoint;
    // The excess past an end is dropped, so dragging back moves the dial at once.
    const double angle = std::clamp(double(m_curAngle) + delta, -kDialPi / 2, kDialPi / 2);
    m_curAngle = float(angle);
    computWeight(angle);
    // Each move is measured from the previous point, not from where the drag began.
    m_touchPoint = point;
}

void KeduCircleView::panEnded()
{
    adjustAngle();
}

void KeduCircleView::paintEvent(QPaintEvent *)
{
    if (m_kedu.isNull())
        return;
    const double R = radius();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The circle's top touches the view's top on the centre line; it turns about its centre.
    painter.translate(width() / 2.0, R);
    painter.rotate(double(m_curAngle) * 180 / kDialPi);
    // Transforms reach the picture in reverse order: this shift first puts the circle's centre on
    // the origin, so the rotation turns it in place.
    painter.translate(-R, -R);
    painter.drawPicture(0, 0, m_kedu);
}

/*
 * Holds the user's last fix and heading as an annotation and paints them as a dot, an accuracy
 * circle and a heading beam. The view does not read the annotation's heading or accuracy itself:
 * its setters receive values already converted to screen points and degrees, then resize or
 * repaint.
 */
#include "Platform/Map/UserLocation.h"

#include "Platform/UI/SystemColors.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
constexpr double kBeamLength = 26;
} // namespace

UserLocation::UserLocation(QObject *parent) : Annotation(parent) {}

LocationCoordinate2D UserLocation::coordinate() const
{
    // Before the first fix the coordinate is the invalid one, so callers must be ready for it.
    return m_location ? m_location->coordinate() : kLocationCoordinate2DInvalid;
}

void UserLocation::setLocation(const Location &location)
{
    m_location = location;
    emit coordinateChanged();
}

void UserLocation::setHeading(const Heading &heading)
{
    m_heading = heading;
}

UserLocationView::UserLocationView(const AnnotationPtr &annotation, const QString &reuseIdentifier, QWidget *parent)
    : AnnotationView(annotation, reuseIdentifier, parent)
{
    const int side = int(std::ceil(2 * kBeamLength + 4));
    resize(side, side);
}

void UserLocationView::setAccuracyRadius(double points)
{
    // NaN and infinity become 0, which hides the circle, while large finite values stop at the
    // maximum. Going from 500 to 900 therefore changes nothing and emits nothing.
    const double radius = std::clamp(std::isfinite(points) ? points : 0.0, 0.0, kMaxAccuracyRadius);
    if (radius == m_accuracyRadius)
        return;
    m_accuracyRadius = radius;
    // The beam sets the smallest size: radius 10 gives 2 * 26 + 4 = 56, radius 100 gives 204.
    const int side = int(std::ceil(2 * std::max(radius, kBeamLength) + 4));
    resize(side, side);
    update();
    emit placementChanged();
}

void UserLocationView::setHeadingOnScreen(std::optional<double> degrees)
{
    if (degrees == m_headingOnScreen)
        return;
    m_headingOnScreen = degrees;
    update();
}

void UserLocationView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(width() / 2.0, height() / 2.0);
    const QColor blue = platform::systemColor(platform::SystemColor::Blue);
    // A circle no larger than the dot would be hidden beneath it.
    if (m_accuracyRadius > kDotDiameter / 2) {
        QColor fill = blue;
        fill.setAlphaF(0.15);
        painter.setPen(QPen(platform::systemColor(platform::SystemColor::BlueHalo), 1));
        painter.setBrush(fill);
        painter.drawEllipse(centre, m_accuracyRadius, m_accuracyRadius);
    }
    if (m_headingOnScreen) {
        painter.save();
        painter.translate(centre);
        painter.rotate(*m_headingOnScreen);
        QPainterPath beam;
        beam.moveTo(0, 0);
        // Qt counts arc angles counterclockwise from three o'clock, so 60 to 120 is centred on
        // straight up, and a heading of 90 turns the beam to the right.
        beam.arcTo(QRectF(-kBeamLength, -kBeamLength, 2 * kBeamLength, 2 * kBeamLength), 60, 60);
        beam.closeSubpath();
        QColor beamColour = blue;
        beamColour.setAlphaF(0.45);
        painter.setPen(Qt::NoPen);
        painter.setBrush(beamColour);
        painter.drawPath(beam);
        painter.restore();
    }
    painter.setPen(QPen(Qt::white, 3));
    painter.setBrush(blue);
    // Half of the 3-point outline falls outside the ellipse: 7.5 + 1.5 gives the full radius of 9.
    // Drawn last, the dot covers the beam's tip.
    painter.drawEllipse(centre, kDotDiameter / 2 - 1.5, kDotDiameter / 2 - 1.5);
}

} // namespace platform

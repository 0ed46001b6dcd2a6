/*
 * Strokes a dashed line and lays a text box over it, anchored at an end of the line or at its
 * middle. Setters write the settings under a mutex, and drawMapRect works from a copy. Screen
 * lengths are divided by zoomScale to become drawing units; the dashes are drawn in those units,
 * while the label is measured and painted in device pixels. labelCenterAtZoomScale decides whether
 * there is a label and where it goes.
 */
#include "Map/Services/Overlays/LabelPolylineRenderer.h"

#include "Platform/Map/Overlay.h"

#include <QFont>
#include <QFontMetricsF>
#include <QMutexLocker>
#include <QPainter>

#include <cmath>

using platform::MapRect;

namespace {

// Screen points of each dash and of each gap.
constexpr double kDash = 15;
// Screen points the box reaches beyond the text on each side.
constexpr double kBoxMarginX = 10;
constexpr double kBoxMarginY = 5;

// Edges that merely touch count as meeting, and so do rects without width or height, which
// QRectF::intersects rejects.
bool meets(const QRectF &a, const QRectF &b)
{
    return a.left() <= b.right() && b.left() <= a.right() && a.top() <= b.bottom() && b.top() <= a.bottom();
}

} // namespace

LabelPolylineRenderer::LabelPolylineRenderer(platform::Polyline *polyline, QObject *parent)
    : platform::PolylineRenderer(polyline, parent)
{
    // The ends are converted once, here, so the label does not follow points changed later.
    // Without points both ends stay at the origin, the length is 0 and no label appears.
    if (polyline && !polyline->points().empty()) {
        m_firstPoint = pointForMapPoint(polyline->points().front());
        m_lastPoint = pointForMapPoint(polyline->points().back());
    }
    path();
}

LabelPolylineRenderer::~LabelPolylineRenderer() = default;

LabelPolylineRenderer::Settings LabelPolylineRenderer::settings() const
{
    // The copy is taken under the lock, so its fields belong together; separate getter calls may
    // straddle a change.
    QMutexLocker locker(&m_settingsMutex);
    return m_settings;
}

quint32 LabelPolylineRenderer::labelPosition() const { return settings().labelPosition; }
double LabelPolylineRenderer::drift() const { return settings().drift; }
double LabelPolylineRenderer::minimalDistance() const { return settings().minimalDistance; }
double LabelPolylineRenderer::fontSize() const { return settings().fontSize; }
QString LabelPolylineRenderer::text() const { return settings().text; }
double LabelPolylineRenderer::cornerRadius() const { return settings().cornerRadius; }

void LabelPolylineRenderer::setLabelPosition(quint32 position)
{
    QMutexLocker locker(&m_settingsMutex);
    m_settings.labelPosition = position;
}

void LabelPolylineRenderer::setDrift(double drift)
{
    QMutexLocker locker(&m_settingsMutex);
    m_settings.drift = drift;
}

void LabelPolylineRenderer::setMinimalDistance(double distance)
{
    QMutexLocker locker(&m_settingsMutex);
    m_settings.minimalDistance = distance;
}

void LabelPolylineRenderer::setFontSize(double size)
{
    QMutexLocker locker(&m_settingsMutex);
    m_settings.fontSize = size;
}

void LabelPolylineRenderer::setText(const QString &text)
{
    QMutexLocker locker(&m_settingsMutex);
    m_settings.text = text;
}

void LabelPolylineRenderer::setCornerRadius(double radius)
{
    QMutexLocker locker(&m_settingsMutex);
    m_settings.cornerRadius = radius;
}

std::optional<QPointF> LabelPolylineRenderer::labelCenterAtZoomScale(double zoomScale) const
{
    // Written as a negation so that NaN is turned away along with zero and negative scales.
    if (!(zoomScale > 0))
        return std::nullopt;
    const Settings s = settings();
    const QPointF v = m_lastPoint - m_firstPoint;
    const double length = std::hypot(v.x(), v.y());
    // A minimalDistance of 200 at scale 0.5 asks for 400 drawing units. The test against 0
    // protects the division below when minimalDistance is 0.
    if (length < s.minimalDistance / zoomScale || length <= 0)
        return std::nullopt;
    // Values other than 0 and 2 all give the midpoint.
    const QPointF anchor = s.labelPosition == 0 ? m_firstPoint
        : s.labelPosition == 2                  ? m_lastPoint
                                                : (m_firstPoint + m_lastPoint) / 2;
    // The drift as a fraction of the whole line: 10 screen points on a length of 400 at scale 0.5
    // give 10 / 200 = 0.05, which moves the centre 20 units, or 10 screen points.
    const float along = float(s.drift / (length * zoomScale));
    return anchor + v * along;
}

void LabelPolylineRenderer::drawMapRect(const MapRect &mapRect, double zoomScale, QPainter &context)
{
    if (!(zoomScale > 0))
        return;
    const Settings s = settings();
    const QRectF tile = rectForMapRect(mapRect);
    const QPainterPath line = pathForDrawing();
    // The stroke is twice lineWidth(): 3 at scale 0.5 gives 12 units, 6 points on screen.
    const double width = 2 * lineWidth() / zoomScale;
    // A stroke reaches half its width beyond the path; a full width on each side leaves room for
    // caps too.
    const QRectF lineBox = line.boundingRect().adjusted(-width, -width, width, width);

    context.save();
    context.setRenderHint(QPainter::Antialiasing);
    if (!line.isEmpty() && meets(lineBox, tile)) {
        QPen pen(strokeColor(), width, Qt::SolidLine, lineCap(), lineJoin());
        // Qt counts dashes in pen widths.
        const double unit = width > 0 ? width : 1;
        // With a width of 12 at scale 0.5 a dash is 30 units, hence 2.5 pen widths.
        pen.setDashPattern({kDash / zoomScale / unit, kDash / zoomScale / unit});
        pen.setDashOffset(0);
        context.strokePath(line, pen);
    }

    const std::optional<QPointF> center = labelCenterAtZoomScale(zoomScale);
    if (center && !s.text.isEmpty()) {
        // The label is laid out in device pixels, so the text is hinted at the size it shows.
        const QTransform toDevice = context.transform();
        // The determinant is the area factor, so its root is the length factor: doubling both axes
        // gives 4, then 2. A mirrored axis makes it negative, hence the abs.
        const double deviceScale = std::sqrt(std::abs(toDevice.determinant()));
        QFont font;
        // QFont takes no pixel size below 1, which a far zoom could round to.
        font.setPixelSize(std::max(1, int(std::lround(s.fontSize / zoomScale * deviceScale))));
        const QFontMetricsF metrics(font);
        const QSizeF textSize(metrics.horizontalAdvance(s.text), metrics.height());
        const QPointF at = toDevice.map(*center);
        const QRectF textRect(at.x() - textSize.width() / 2, at.y() - textSize.height() / 2, textSize.width(),
                              textSize.height());
        const double marginX = kBoxMarginX / zoomScale * deviceScale, marginY = kBoxMarginY / zoomScale * deviceScale;
        const QRectF box = textRect.adjusted(-marginX, -marginY, marginX, marginY);
        // The box is in device pixels and the tile in drawing units, so the box is mapped back
        // before they are compared.
        if (meets(toDevice.inverted().mapRect(box), tile)) {
            // From here the painter takes device pixels, matching box and textRect; the final
            // restore brings the caller's transform back.
            context.resetTransform();
            context.setPen(Qt::NoPen);
            context.setBrush(strokeColor());
            const double radius = s.cornerRadius / zoomScale * deviceScale;
            if (s.cornerRadius > 0)
                context.drawRoundedRect(box, radius, radius);
            else
                context.drawRect(box);
            context.setFont(font);
            // The box was filled with no pen, and text is drawn with the pen, so one has to be set
            // again.
            context.setPen(Qt::black);
            context.drawText(textRect, Qt::AlignCenter, s.text);
        }
    }
    context.restore();
}

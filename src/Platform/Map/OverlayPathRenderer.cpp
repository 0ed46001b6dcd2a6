/*
 * Keeps a path and a style and paints them into tiles. Setters change the style under m_styleMutex
 * while tile workers read copies of it; the path has its own mutex, so a slow build does not block
 * access to the style. drawMapRect takes a private copy of the path, leaves early when the tile is
 * out of reach, then applies fill or stroke properties to the painter before the matching draw
 * call. Subclasses supply the shape through createPath, and setPath replaces it from outside.
 */
#include "Platform/Map/OverlayPathRenderer.h"

#include <QMutexLocker>
#include <QPainter>

#include <algorithm>

namespace platform {

OverlayPathRenderer::OverlayPathRenderer(Overlay *overlay, QObject *parent) : OverlayRenderer(overlay, parent) {}

OverlayPathRenderer::~OverlayPathRenderer() = default;

// Copies the fields under one lock, so that strokePen builds a pen from one moment's settings;
// separate getter calls could mix values from before and after a change.
OverlayPathRenderer::Style OverlayPathRenderer::style() const
{
    QMutexLocker locker(&m_styleMutex);
    return m_style;
}

QColor OverlayPathRenderer::fillColor() const
{
    QMutexLocker locker(&m_styleMutex);
    return m_style.fillColor;
}

// Like the other style setters, stores the value without emitting needsDisplay; call
// setNeedsDisplay to have tiles already drawn follow the change.
void OverlayPathRenderer::setFillColor(const QColor &color)
{
    QMutexLocker locker(&m_styleMutex);
    m_style.fillColor = color;
}

QColor OverlayPathRenderer::strokeColor() const
{
    QMutexLocker locker(&m_styleMutex);
    return m_style.strokeColor;
}

void OverlayPathRenderer::setStrokeColor(const QColor &color)
{
    QMutexLocker locker(&m_styleMutex);
    m_style.strokeColor = color;
}

double OverlayPathRenderer::lineWidth() const
{
    QMutexLocker locker(&m_styleMutex);
    return m_style.lineWidth;
}

void OverlayPathRenderer::setLineWidth(double width)
{
    QMutexLocker locker(&m_styleMutex);
    // A negative width becomes 0, which Qt draws as a one-pixel hairline, not as nothing.
    m_style.lineWidth = std::max(0.0, width);
}

Qt::PenJoinStyle OverlayPathRenderer::lineJoin() const
{
    QMutexLocker locker(&m_styleMutex);
    return m_style.lineJoin;
}

void OverlayPathRenderer::setLineJoin(Qt::PenJoinStyle join)
{
    QMutexLocker locker(&m_styleMutex);
    m_style.lineJoin = join;
}

Qt::PenCapStyle OverlayPathRenderer::lineCap() const
{
    QMutexLocker locker(&m_styleMutex);
    return m_style.lineCap;
}

void OverlayPathRenderer::setLineCap(Qt::PenCapStyle cap)
{
    QMutexLocker locker(&m_styleMutex);
    m_style.lineCap = cap;
}

double OverlayPathRenderer::miterLimit() const
{
    QMutexLocker locker(&m_styleMutex);
    return m_style.miterLimit;
}

void OverlayPathRenderer::setMiterLimit(double limit)
{
    QMutexLocker locker(&m_styleMutex);
    m_style.miterLimit = limit;
}

double OverlayPathRenderer::lineDashPhase() const
{
    QMutexLocker locker(&m_styleMutex);
    return m_style.lineDashPhase;
}

void OverlayPathRenderer::setLineDashPhase(double phase)
{
    QMutexLocker locker(&m_styleMutex);
    m_style.lineDashPhase = phase;
}

QList<double> OverlayPathRenderer::lineDashPattern() const
{
    QMutexLocker locker(&m_styleMutex);
    return m_style.lineDashPattern;
}

void OverlayPathRenderer::setLineDashPattern(const QList<double> &pattern)
{
    QMutexLocker locker(&m_styleMutex);
    m_style.lineDashPattern = pattern;
}

QPainterPath OverlayPathRenderer::path() const
{
    QMutexLocker locker(&m_pathMutex);
    // The flag, not an empty path, marks the build as done: a shape without points would otherwise
    // be rebuilt for each tile. The lock stays held across createPath, and QMutex is not recursive
    // by default, so a createPath that called path() would deadlock.
    if (!m_pathBuilt) {
        m_path = createPath();
        m_pathBuilt = true;
    }
    return m_path;
}

QPainterPath OverlayPathRenderer::pathForDrawing() const
{
    const QPainterPath shared = path();
    QPainterPath own;
    own.setFillRule(shared.fillRule());
    own.reserve(shared.elementCount());
    // A subpath ending where it started is closed, so moves and lines copy it whole.
    const int count = shared.elementCount();
    for (int i = 0; i < count; ++i) {
        const QPainterPath::Element element = shared.elementAt(i);
        switch (element.type) {
        case QPainterPath::MoveToElement:
            own.moveTo(element);
            break;
        case QPainterPath::LineToElement:
            own.lineTo(element);
            break;
        case QPainterPath::CurveToElement:
            // A cubic is stored as three elements, the curve and two data elements: after a move
            // at 0, i = 1 reads elements 1 to 3 and the skip steps past them.
            if (i + 2 < count) {
                own.cubicTo(element, shared.elementAt(i + 1), shared.elementAt(i + 2));
                i += 2;
            }
            break;
        case QPainterPath::CurveToDataElement:
            break;
        }
    }
    return own;
}

void OverlayPathRenderer::setPath(const QPainterPath &path)
{
    QMutexLocker locker(&m_pathMutex);
    m_path = path;
    m_pathBuilt = true;
}

void OverlayPathRenderer::invalidatePath()
{
    QMutexLocker locker(&m_pathMutex);
    m_path = QPainterPath();
    m_pathBuilt = false;
}

QPainterPath OverlayPathRenderer::createPath() const
{
    return {};
}

QPen OverlayPathRenderer::strokePen(double zoomScale) const
{
    const Style s = style();
    // At zoomScale 0.25 one screen point is 4 drawing units, so a width of 2 becomes 8 and a dash
    // of 6 becomes 24 units, or 3 pen widths.
    const double unitsPerPoint = zoomScale > 0 ? 1 / zoomScale : 1;
    const double width = s.lineWidth * unitsPerPoint;
    QPen pen(s.strokeColor.isValid() ? s.strokeColor : QColor(Qt::transparent), width, Qt::SolidLine, s.lineCap,
             s.lineJoin);
    pen.setMiterLimit(s.miterLimit);
    if (!s.lineDashPattern.isEmpty()) {
        // Qt counts dashes in pen widths; a hairline counts them in device pixels.
        const double unit = width > 0 ? width : 1;
        QList<qreal> dashes;
        // Qt wants positive dash lengths, hence the small floor for zero or negative entries.
        for (double length : s.lineDashPattern)
            dashes.append(std::max(length * unitsPerPoint / unit, 1e-3));
        // Qt needs an even count of entries, so 4, 2, 1 becomes 4, 2, 1, 1.
        if (dashes.size() % 2)
            dashes.append(dashes.last());
        // Also turns the pen's style from SolidLine to CustomDashLine, which
        // PolylineRenderer::strokeNear checks before it clips.
        pen.setDashPattern(dashes);
        pen.setDashOffset(s.lineDashPhase * unitsPerPoint / unit);
    }
    return pen;
}

void OverlayPathRenderer::applyStrokeProperties(QPainter &context, double zoomScale) const
{
    context.setPen(strokePen(zoomScale));
    context.setBrush(Qt::NoBrush);
}

void OverlayPathRenderer::applyFillProperties(QPainter &context, double) const
{
    const QColor fill = fillColor();
    context.setPen(Qt::NoPen);
    context.setBrush(fill.isValid() ? QBrush(fill) : QBrush(Qt::NoBrush));
}

void OverlayPathRenderer::strokePath(const QPainterPath &path, QPainter &context) const
{
    if (context.pen().style() != Qt::NoPen)
        context.strokePath(path, context.pen());
}

void OverlayPathRenderer::fillPath(const QPainterPath &path, QPainter &context) const
{
    if (context.brush().style() != Qt::NoBrush)
        context.fillPath(path, context.brush());
}

void OverlayPathRenderer::drawMapRect(const MapRect &mapRect, double zoomScale, QPainter &context)
{
    const QPainterPath shape = pathForDrawing();
    if (shape.isEmpty())
        return;
    const Style s = style();
    // The stroke reaches half its width beyond the path.
    const double reach = zoomScale > 0 ? s.lineWidth / zoomScale : 0;
    const QRectF tile = rectForMapRect(mapRect).adjusted(-reach, -reach, reach, reach);
    const QRectF bounds = shape.boundingRect();
    // Edges are compared by hand because QRectF::intersects is false for a rect of no height or
    // width, and a level line has such bounds.
    if (bounds.right() < tile.left() || bounds.left() > tile.right() || bounds.bottom() < tile.top()
        || bounds.top() > tile.bottom())
        return;
    context.save();
    context.setRenderHint(QPainter::Antialiasing);
    if (s.fillColor.isValid()) {
        applyFillProperties(context, zoomScale);
        fillPath(shape, context);
    }
    // The stroke comes after the fill, which would otherwise cover the inner half of the line.
    if (s.strokeColor.isValid()) {
        applyStrokeProperties(context, zoomScale);
        strokePath(shape, context);
    }
    context.restore();
}

} // namespace platform

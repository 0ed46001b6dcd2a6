/*
 * Collects pointer input into vector strokes and paints them. Mouse events become phases in
 * handleTouch, which grows m_currentPath and, at the end, moves it to m_paths together with the
 * pen it was drawn with. Painting goes through the finished strokes from oldest to newest and then
 * the current one, so newer lines cover older ones. The delegate hears of the start and end of
 * drawing, and canRevertChanged tells when undo becomes possible or stops being so.
 */
#include "Media/Screens/Overlays/QXCanvasView.h"

#include "Base/Images/ColorHSB.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <cmath>

QColor QXCanvasView::defaultLineColor()
{
    return ColorHSB::colorFromHexRGB(QStringLiteral("f1191a")).value_or(QColor(Qt::red));
}

QXCanvasView::QXCanvasView(QWidget *parent) : QWidget(parent)
{
    // Qt must not fill the background, or the photo beneath would be hidden.
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);
}

double QXCanvasView::effectiveWidth() const
{
    return m_lineWidth == 0 ? kDefaultLineWidth : m_lineWidth;
}

QColor QXCanvasView::effectiveColor() const
{
    return m_lineColor.isValid() ? m_lineColor : defaultLineColor();
}

// Rounds outwards to whole pixels. A single point at (100, 100) with width 10 has a margin of 7
// and gives a square of 14 from (93, 93).
QRect QXCanvasView::dirtyRect(const QRectF &bounds, double width) const
{
    // Half the pen on each side, and a point for the antialiased rim.
    const double margin = std::abs(width) / 2 + 2;
    return bounds.adjusted(-margin, -margin, margin, margin).toAlignedRect();
}

// Leaves canRevert as it is: undo has no effect on the new strokes until setCanRevert(true). The
// limit is not applied here but when the next stroke ends.
void QXCanvasView::setPaths(const QList<QXPathAppense> &paths)
{
    m_paths = paths;
    update();
}

void QXCanvasView::setCurrentPath(const std::optional<QPainterPath> &path)
{
    m_currentPath = path;
    update();
}

void QXCanvasView::setCanRevert(bool canRevert)
{
    if (m_canRevert == canRevert)
        return;
    m_canRevert = canRevert;
    emit canRevertChanged(canRevert);
}

void QXCanvasView::handleTouch(TouchPhase phase, const QPointF &point)
{
    switch (phase) {
    case TouchPhase::Began: {
        if (m_delegate)
            m_delegate->canvasViewDrawingWillStart(this);
        QPainterPath path;
        path.moveTo(point);
        m_currentPath = path;
        update(dirtyRect(QRectF(point, QSizeF()), effectiveWidth()));
        return;
    }
    case TouchPhase::Moved: {
        if (!m_currentPath)
            return;
        // Only the new segment needs repainting. Moving left or up gives a rectangle of negative
        // size, hence normalized().
        const QPointF last = m_currentPath->currentPosition();
        m_currentPath->lineTo(point);
        update(dirtyRect(QRectF(last, point).normalized(), effectiveWidth()));
        return;
    }
    case TouchPhase::Stationary:
    case TouchPhase::Ended:
    case TouchPhase::Cancelled:
        break;
    }

    // The delegate is told before the stroke is stored, so paths() does not hold it yet, and it is
    // told even when no stroke was begun.
    if (m_delegate)
        m_delegate->canvasViewDrawingDidEnd(this);
    if (!m_currentPath)
        return;
    // A cancelled touch keeps what was drawn, as an ended one does.
    const QPointF last = m_currentPath->currentPosition();
    m_currentPath->lineTo(point);
    QRect dirty = dirtyRect(QRectF(last, point).normalized(), effectiveWidth());
    // Fixes the pen now, so later changes to width or colour leave this stroke alone.
    const QXPathAppense stroke{*m_currentPath, effectiveWidth(), effectiveColor()};
    // The oldest strokes go for good, so no more than the limit is held or undone.
    while (m_paths.size() >= kMaxPaths) {
        const QXPathAppense gone = m_paths.takeFirst();
        dirty = dirty.united(dirtyRect(gone.path.boundingRect(), gone.lineWidth));
    }
    m_paths.append(stroke);
    m_currentPath.reset();
    setCanRevert(true);
    update(dirty);
}

// Works on finished strokes only; one still being drawn stays. Removing the last one turns undo
// off.
void QXCanvasView::revertToPreStep()
{
    if (!m_canRevert || m_paths.isEmpty())
        return;
    const QXPathAppense gone = m_paths.takeLast();
    update(dirtyRect(gone.path.boundingRect(), gone.lineWidth));
    setCanRevert(!m_paths.isEmpty());
}

void QXCanvasView::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect area = event->rect();
    auto stroke = [&](const QPainterPath &path, double width, const QColor &color) {
        // Skips strokes that lie wholly outside the area to repaint.
        if (!dirtyRect(path.boundingRect(), width).intersects(area))
            return;
        painter.save();
        painter.setPen(QPen(color, width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
        painter.restore();
    };
    for (const QXPathAppense &path : std::as_const(m_paths))
        stroke(path.path, path.lineWidth, path.lineColor);
    if (m_currentPath)
        stroke(*m_currentPath, effectiveWidth(), effectiveColor());
}

void QXCanvasView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    handleTouch(TouchPhase::Began, event->position());
}

void QXCanvasView::mouseMoveEvent(QMouseEvent *event)
{
    // A move event names no single button, so the held ones are tested.
    if (!(event->buttons() & Qt::LeftButton))
        return QWidget::mouseMoveEvent(event);
    handleTouch(TouchPhase::Moved, event->position());
}

void QXCanvasView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    handleTouch(TouchPhase::Ended, event->position());
}

bool QXCanvasView::event(QEvent *event)
{
    // Losing the mouse mid-stroke (a window or alert taking it) ends the stroke as cancelled.
    if (event->type() == QEvent::UngrabMouse && m_currentPath)
        handleTouch(TouchPhase::Cancelled, m_currentPath->currentPosition());
    return QWidget::event(event);
}

#pragma once

#include "Platform/Map/OverlayRenderer.h"

#include <QColor>
#include <QList>
#include <QMutex>
#include <QPainterPath>
#include <QPen>

namespace platform {

// A renderer that draws one path, filled and stroked. The path is in drawing coordinates
// and is built by createPath the first time a tile needs it, under a lock, so that several
// tile workers share one build. Widths, dash lengths and the dash phase are in screen
// points: at a zoom scale z they become value / z drawing units.
class OverlayPathRenderer : public OverlayRenderer
{
    Q_OBJECT
public:
    explicit OverlayPathRenderer(Overlay *overlay, QObject *parent = nullptr);
    ~OverlayPathRenderer() override;

    // An invalid colour draws nothing of that kind.
    QColor fillColor() const;
    void setFillColor(const QColor &color);
    QColor strokeColor() const;
    void setStrokeColor(const QColor &color);
    double lineWidth() const;
    void setLineWidth(double width);
    Qt::PenJoinStyle lineJoin() const;
    void setLineJoin(Qt::PenJoinStyle join);
    Qt::PenCapStyle lineCap() const;
    void setLineCap(Qt::PenCapStyle cap);
    double miterLimit() const;
    void setMiterLimit(double limit);
    double lineDashPhase() const;
    void setLineDashPhase(double phase);
    // Alternating on and off lengths; empty for a solid line.
    QList<double> lineDashPattern() const;
    void setLineDashPattern(const QList<double> &pattern);

    // Any thread: the path, built on first use.
    QPainterPath path() const;
    // Any thread: a copy of the path of the caller's own. A path keeps caches it makes while
    // drawn in the data its copies share, so tiles drawn at once each draw their own copy.
    QPainterPath pathForDrawing() const;
    void setPath(const QPainterPath &path);
    // The next use builds the path again (the overlay's points changed).
    virtual void invalidatePath();

    // The pen of the stroke at zoomScale: width, dashes and phase in drawing units.
    QPen strokePen(double zoomScale) const;
    void applyStrokeProperties(QPainter &context, double zoomScale) const;
    void applyFillProperties(QPainter &context, double zoomScale) const;
    // With the properties applied before.
    void strokePath(const QPainterPath &path, QPainter &context) const;
    void fillPath(const QPainterPath &path, QPainter &context) const;

    // Fills, then strokes the path when it comes near the tile.
    void drawMapRect(const MapRect &mapRect, double zoomScale, QPainter &context) override;

protected:
    // Called at most once per build, with the build lock held; must not call path().
    virtual QPainterPath createPath() const;

private:
    struct Style
    {
        QColor fillColor;
        QColor strokeColor;
        double lineWidth = 1;
        Qt::PenJoinStyle lineJoin = Qt::RoundJoin;
        Qt::PenCapStyle lineCap = Qt::RoundCap;
        double miterLimit = 10;
        double lineDashPhase = 0;
        QList<double> lineDashPattern;
    };
    Style style() const;

    mutable QMutex m_styleMutex;
    Style m_style;

    mutable QMutex m_pathMutex;
    mutable QPainterPath m_path;
    mutable bool m_pathBuilt = false;
};

} // namespace platform

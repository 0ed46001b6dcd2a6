#pragma once

#include "Platform/Device/Location.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QVariantList>
#include <QWidget>

class QPainter;

// Frame access by edge, centre and size, in the superview's coordinates. Every setter keeps
// the other parts of the frame.
class ViewGeometry
{
public:
    static double left(const QWidget *view) { return view->geometry().x(); }
    static double x(const QWidget *view) { return left(view); }
    static double top(const QWidget *view) { return view->geometry().y(); }
    static double y(const QWidget *view) { return top(view); }
    static double right(const QWidget *view) { return left(view) + width(view); }
    static double bottom(const QWidget *view) { return top(view) + height(view); }
    static double width(const QWidget *view) { return view->width(); }
    static double height(const QWidget *view) { return view->height(); }
    static double centerX(const QWidget *view) { return left(view) + width(view) / 2; }
    static double centerY(const QWidget *view) { return top(view) + height(view) / 2; }
    static QPointF origin(const QWidget *view) { return view->geometry().topLeft(); }
    static QSizeF size(const QWidget *view) { return view->size(); }
    static QRectF frame(const QWidget *view) { return view->geometry(); }

    static void setFrame(QWidget *view, const QRectF &frame);
    static void setLeft(QWidget *view, double value);
    static void setX(QWidget *view, double value) { setLeft(view, value); }
    static void setTop(QWidget *view, double value);
    static void setY(QWidget *view, double value) { setTop(view, value); }
    static void setRight(QWidget *view, double value);
    static void setBottom(QWidget *view, double value);
    static void setWidth(QWidget *view, double value);
    static void setHeight(QWidget *view, double value);
    static void setCenterX(QWidget *view, double value);
    static void setCenterY(QWidget *view, double value);
    static void setCenter(QWidget *view, const QPointF &center);
    static void setOrigin(QWidget *view, const QPointF &origin);
    static void setSize(QWidget *view, const QSizeF &size);

    // The option word of an animation curve (0 ease-in-out, 1 ease-in, 2 ease-out, 3 linear).
    static unsigned animationOptionsWithCurve(int curve) { return unsigned(curve) << 16; }

    // The white strip with a spinner and a text that covers a view while it loads.
    static void addLoadingView(QWidget *view);
    static void addLoadingViewWithText(QWidget *view, const QString &text);
    static void removeLoadingView(QWidget *view);
    static QWidget *loadingView(const QWidget *view);
};

// Keeps a child sized or placed as its parent changes size (what autoresizing masks do).
class Autoresizing
{
public:
    static void fillParent(QWidget *child);
    static void keepCentered(QWidget *child);
};

// A drawn line, dash or circle over a view; it takes no touches.
class ShapeLayer : public QWidget
{
    Q_OBJECT
public:
    explicit ShapeLayer(QWidget *host);
    QPainterPath path() const { return m_path; }
    void setPath(const QPainterPath &path);
    QColor strokeColor() const { return m_stroke; }
    void setStrokeColor(const QColor &color);
    QColor fillColor() const { return m_fill; }
    void setFillColor(const QColor &color);
    double lineWidth() const { return m_lineWidth; }
    void setLineWidth(double width);
    QList<double> lineDashPattern() const { return m_dash; }
    void setLineDashPattern(const QList<double> &pattern);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPainterPath m_path;
    QColor m_stroke = Qt::black;
    QColor m_fill = Qt::transparent;
    double m_lineWidth = 1;
    QList<double> m_dash;
};

// The layer look of a view: rounded corners (clipping to them), border width and colour.
class ViewDrawing
{
public:
    static ShapeLayer *drawLineFromPoint(QWidget *view, const QPointF &from, const QPointF &to, double width,
                                         const QColor &color);
    static ShapeLayer *dashLineFromPoint(QWidget *view, const QPointF &from, const QPointF &to, double dash,
                                         double gap, const QColor &color, double lineWidth);
    static ShapeLayer *addCircleWithRadius(QWidget *view, double radius, double width, const QColor &color);
    static void roundCornerWithRadius(QWidget *view, double radius);
    static void roundCornerRadius(QWidget *view, double radius, double borderWidth,
                                  const std::optional<QColor> &borderColor);
    static void addBorderWidth(QWidget *view, double width, const QColor &color);
    static void removeBorder(QWidget *view);
    static QImage getScreenShotWithSize(QWidget *view, const QSizeF &size);

    static double cornerRadius(const QWidget *view);
    static double borderWidth(const QWidget *view);
    static QColor borderColor(const QWidget *view);
};

// Stroke helpers of the charts.
class ContextTools
{
public:
    void drawRectLine(QPainter &context, const QRectF &rect);
    // Negative coordinates mark missing values; the line passes over them.
    void drawLines(QPainter &context, const QVariantList &points);
    void drawLines(QPainter &context, int lineCap, float lineWidth, const QPointF &start, const QPointF &end);
    // The path drawLines(context, points) strokes.
    static QPainterPath polylinePath(const QVariantList &points);
};

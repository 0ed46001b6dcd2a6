#include "Controls/Extensions/ViewGeometry.h"

#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/Foundation/ObjectChildren.h"
#include "Platform/UI/ActivityIndicatorView.h"
#include "Platform/UI/ViewUtilities.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <cmath>

namespace {

const char *const kLoadingViewKey = "LoadingViewKey";
const char *const kCornerRadius = "kr_cornerRadius";
const char *const kBorderWidth = "kr_borderWidth";
const char *const kBorderColor = "kr_borderColor";

QRect toRect(const QRectF &frame)
{
    return QRect(int(std::lround(frame.x())), int(std::lround(frame.y())), int(std::lround(frame.width())),
                 int(std::lround(frame.height())));
}

class ResizeFollower : public QObject
{
public:
    enum class Mode { Fill, Center };
    ResizeFollower(QWidget *child, Mode mode) : QObject(child), m_child(child), m_mode(mode)
    {
        child->parentWidget()->installEventFilter(this);
        apply();
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize && m_child && watched == m_child->parentWidget())
            apply();
        return false;
    }

private:
    void apply()
    {
        QWidget *parent = m_child->parentWidget();
        if (!parent)
            return;
        if (m_mode == Mode::Fill)
            m_child->setGeometry(parent->rect());
        else
            m_child->move(parent->width() / 2 - m_child->width() / 2, parent->height() / 2 - m_child->height() / 2);
    }

    QPointer<QWidget> m_child;
    Mode m_mode;
};

// Draws the border over the view's content and keeps the rounded clip in step with its size.
class LayerStyle : public QWidget
{
public:
    explicit LayerStyle(QWidget *host) : QWidget(host)
    {
        setObjectName(QStringLiteral("kr_layerStyle"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        host->installEventFilter(this);
        Autoresizing::fillParent(this);
        show();
    }

    void refresh()
    {
        QWidget *host = parentWidget();
        const double radius = ViewDrawing::cornerRadius(host);
        if (radius > 0) {
            QPainterPath path;
            path.addRoundedRect(QRectF(host->rect()), radius, radius);
            host->setMask(QRegion(path.toFillPolygon().toPolygon()));
        } else {
            host->clearMask();
        }
        raise();
        update();
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == parentWidget() && event->type() == QEvent::Resize)
            refresh();
        if (watched == parentWidget() && event->type() == QEvent::ChildAdded)
            raise();
        return false;
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QWidget *host = parentWidget();
        const double width = ViewDrawing::borderWidth(host);
        if (width <= 0)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(ViewDrawing::borderColor(host), width));
        painter.setBrush(Qt::NoBrush);
        const double r = ViewDrawing::cornerRadius(host);
        const QRectF box = QRectF(rect()).adjusted(width / 2, width / 2, -width / 2, -width / 2);
        painter.drawRoundedRect(box, r, r);
    }
};

LayerStyle *layerStyle(QWidget *view)
{
    if (auto *style = platform::directChildOfType<LayerStyle>(view, QStringLiteral("kr_layerStyle")))
        return style;
    return new LayerStyle(view);
}

} // namespace

void ViewGeometry::setFrame(QWidget *view, const QRectF &frame)
{
    view->setGeometry(toRect(frame));
}

void ViewGeometry::setLeft(QWidget *view, double value)
{
    QRectF f = frame(view);
    f.moveLeft(value);
    setFrame(view, f);
}

void ViewGeometry::setTop(QWidget *view, double value)
{
    QRectF f = frame(view);
    f.moveTop(value);
    setFrame(view, f);
}

void ViewGeometry::setRight(QWidget *view, double value)
{
    setLeft(view, value - width(view));
}

void ViewGeometry::setBottom(QWidget *view, double value)
{
    setTop(view, value - height(view));
}

void ViewGeometry::setWidth(QWidget *view, double value)
{
    QRectF f = frame(view);
    f.setWidth(value);
    setFrame(view, f);
}

void ViewGeometry::setHeight(QWidget *view, double value)
{
    QRectF f = frame(view);
    f.setHeight(value);
    setFrame(view, f);
}

void ViewGeometry::setCenterX(QWidget *view, double value)
{
    setLeft(view, value - width(view) / 2);
}

void ViewGeometry::setCenterY(QWidget *view, double value)
{
    setTop(view, value - height(view) / 2);
}

void ViewGeometry::setCenter(QWidget *view, const QPointF &center)
{
    QRectF f = frame(view);
    f.moveCenter(center);
    setFrame(view, f);
}

void ViewGeometry::setOrigin(QWidget *view, const QPointF &origin)
{
    QRectF f = frame(view);
    f.moveTopLeft(origin);
    setFrame(view, f);
}

void ViewGeometry::setSize(QWidget *view, const QSizeF &size)
{
    QRectF f = frame(view);
    f.setSize(size);
    setFrame(view, f);
}

QWidget *ViewGeometry::loadingView(const QWidget *view)
{
    return qobject_cast<QWidget *>(view->property(kLoadingViewKey).value<QObject *>());
}

void ViewGeometry::addLoadingView(QWidget *view)
{
    addLoadingViewWithText(view, QStringLiteral("Loading..."));
}

void ViewGeometry::addLoadingViewWithText(QWidget *view, const QString &text)
{
    removeLoadingView(view);
    auto *container = new QWidget(view);
    container->setGeometry(view->rect());
    Autoresizing::fillParent(container);
    container->setAutoFillBackground(true);
    platform::setBackgroundColor(container, Palette::color(PaletteRole::FillLight));
    view->setProperty(kLoadingViewKey, QVariant::fromValue<QObject *>(container));

    auto *label = new QLabel(text, container);
    label->setFont(KitStyle::font(FontRole::Text));
    label->setStyleSheet(QStringLiteral("color: black; background: transparent;"));
    label->adjustSize();
    auto *indicator = new platform::ActivityIndicatorView(platform::ActivityIndicatorView::Style::Gray, container);
    indicator->resize(indicator->sizeHint());
    indicator->startAnimating();

    const double free = view->width() - indicator->width() - label->width() - 5;
    const double midY = view->height() / 2.0;
    ViewGeometry::setFrame(indicator, QRectF(free / 2, midY - indicator->height() / 2.0, indicator->width(),
                                             indicator->height()));
    ViewGeometry::setFrame(label, QRectF(indicator->width() + free / 2 + 5, midY - label->height() / 2.0,
                                         label->width(), label->height()));
    container->show();
}

void ViewGeometry::removeLoadingView(QWidget *view)
{
    if (QWidget *strip = loadingView(view)) {
        strip->hide();
        strip->setParent(nullptr);
        strip->deleteLater();
    }
    view->setProperty(kLoadingViewKey, QVariant());
}

void Autoresizing::fillParent(QWidget *child)
{
    new ResizeFollower(child, ResizeFollower::Mode::Fill);
}

void Autoresizing::keepCentered(QWidget *child)
{
    new ResizeFollower(child, ResizeFollower::Mode::Center);
}

ShapeLayer::ShapeLayer(QWidget *host) : QWidget(host)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    Autoresizing::fillParent(this);
    show();
}

void ShapeLayer::setPath(const QPainterPath &path)
{
    m_path = path;
    update();
}

void ShapeLayer::setStrokeColor(const QColor &color)
{
    m_stroke = color;
    update();
}

void ShapeLayer::setFillColor(const QColor &color)
{
    m_fill = color;
    update();
}

void ShapeLayer::setLineWidth(double width)
{
    m_lineWidth = width;
    update();
}

void ShapeLayer::setLineDashPattern(const QList<double> &pattern)
{
    m_dash = pattern;
    update();
}

void ShapeLayer::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(m_stroke, m_lineWidth);
    if (m_dash.size() >= 2 && m_lineWidth > 0) {
        QList<qreal> pattern;
        for (double length : m_dash)
            pattern.append(qMax(0.01, length / m_lineWidth)); // Qt counts dashes in line widths
        pen.setDashPattern(pattern);
    }
    painter.setPen(pen);
    painter.setBrush(m_fill);
    painter.drawPath(m_path);
}

ShapeLayer *ViewDrawing::drawLineFromPoint(QWidget *view, const QPointF &from, const QPointF &to, double width,
                                           const QColor &color)
{
    auto *layer = new ShapeLayer(view);
    QPainterPath path(from);
    path.lineTo(to);
    layer->setPath(path);
    layer->setStrokeColor(color);
    layer->setLineWidth(width);
    return layer;
}

ShapeLayer *ViewDrawing::dashLineFromPoint(QWidget *view, const QPointF &from, const QPointF &to, double dash,
                                           double gap, const QColor &color, double lineWidth)
{
    ShapeLayer *layer = drawLineFromPoint(view, from, to, lineWidth, color);
    layer->setLineDashPattern({double(int(dash)), double(int(gap))});
    return layer;
}

ShapeLayer *ViewDrawing::addCircleWithRadius(QWidget *view, double radius, double width, const QColor &color)
{
    auto *layer = new ShapeLayer(view);
    QPainterPath path;
    path.addEllipse(QPointF(view->width() / 2.0, view->height() / 2.0), radius, radius);
    layer->setPath(path);
    layer->setStrokeColor(color);
    layer->setFillColor(Qt::transparent);
    layer->setLineWidth(width);
    return layer;
}

void ViewDrawing::roundCornerWithRadius(QWidget *view, double radius)
{
    roundCornerRadius(view, radius, 0, std::nullopt);
}

void ViewDrawing::roundCornerRadius(QWidget *view, double radius, double borderWidth,
                                    const std::optional<QColor> &borderColor)
{
    view->setProperty(kCornerRadius, radius);
    view->setProperty(kBorderWidth, borderWidth);
    if (borderColor)
        view->setProperty(kBorderColor, *borderColor);
    layerStyle(view)->refresh();
}

void ViewDrawing::addBorderWidth(QWidget *view, double width, const QColor &color)
{
    view->setProperty(kBorderWidth, width);
    view->setProperty(kBorderColor, color);
    layerStyle(view)->refresh();
}

void ViewDrawing::removeBorder(QWidget *view)
{
    view->setProperty(kBorderWidth, 0.0);
    layerStyle(view)->refresh();
}

double ViewDrawing::cornerRadius(const QWidget *view)
{
    return view->property(kCornerRadius).toDouble();
}

double ViewDrawing::borderWidth(const QWidget *view)
{
    return view->property(kBorderWidth).toDouble();
}

QColor ViewDrawing::borderColor(const QWidget *view)
{
    const QVariant color = view->property(kBorderColor);
    return color.isValid() ? color.value<QColor>() : QColor(Qt::black);
}

QImage ViewDrawing::getScreenShotWithSize(QWidget *view, const QSizeF &size)
{
    QImage image(size.toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    view->render(&painter, QPoint(), QRegion(0, 0, int(size.width()), int(size.height())),
                 QWidget::DrawChildren | QWidget::DrawWindowBackground);
    return image;
}

void ContextTools::drawRectLine(QPainter &context, const QRectF &rect)
{
    context.save();
    context.setPen(QPen(Qt::black, 4));
    context.setBrush(Qt::NoBrush);
    context.drawRect(rect);
    context.restore();
}

QPainterPath ContextTools::polylinePath(const QVariantList &points)
{
    QPainterPath path;
    bool started = false;
    for (const QVariant &value : points) {
        const QPointF point = value.toPointF();
        if (point.x() < 0 || point.y() < 0)
            continue;
        // The first kept point starts the line, also when the first point was left out.
        if (!started) {
            path.moveTo(point);
            started = true;
        } else {
            path.lineTo(point);
        }
    }
    return path;
}

void ContextTools::drawLines(QPainter &context, const QVariantList &points)
{
    QPen pen = context.pen();
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setWidthF(1);
    context.setPen(pen);
    context.setRenderHint(QPainter::Antialiasing, true);
    const QPainterPath path = polylinePath(points);
    if (path.elementCount() > 1)
        context.strokePath(path, pen);
}

void ContextTools::drawLines(QPainter &context, int lineCap, float lineWidth, const QPointF &start,
                             const QPointF &end)
{
    QPen pen = context.pen();
    pen.setCapStyle(lineCap == 1 ? Qt::RoundCap : lineCap == 2 ? Qt::SquareCap : Qt::FlatCap);
    pen.setWidthF(lineWidth);
    context.setPen(pen);
    context.drawLine(start, end);
}

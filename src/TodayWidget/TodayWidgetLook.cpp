/*
 * Supplies the widget's colours, its font and its pictures, which are painted in code. image()
 * picks a draw function by name, gives it a transparent pixmap made for the screen's pixel ratio
 * and returns the result. The draw functions share one contract: each gets a box in logical units,
 * sets its own pen and brush, and takes its colours from colours(). No picture is cached, so each
 * successful call paints a new one.
 */
#include "TodayWidget/TodayWidgetLook.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cmath>

namespace todaylook {

const Colours &colours()
{
    // Built on the first call and shared from then on. The entries are positional, so their order
    // must stay that of the fields of Colours.
    static const Colours table{
        QColor(0x2b, 0x30, 0x36), // background
        QColor(Qt::white),        // text
        QColor::fromRgbF(0.9f, 0.9f, 0.9f, 0.3f),
        QColor(Qt::white),        // button border
        QColor(255, 255, 255, 40),
        QColor(0xf0, 0x4e, 0x3e), // north half of the rose
        QColor(Qt::white),        // south half
    };
    return table;
}

QFont systemFont(int points)
{
    QFont font = QGuiApplication::font();
    // A pixel size does not scale with the screen's logical DPI, as a point size would.
    font.setPixelSize(points);
    return font;
}

namespace {

QPixmap canvas(const QSize &size, qreal ratio)
{
    // The pixmap holds device pixels, but painters keep to logical units: 40x40 at ratio 2 stores
    // 80x80 pixels and is still drawn on as 40x40.
    QPixmap pixmap(size * ratio);
    pixmap.setDevicePixelRatio(ratio);
    // A new pixmap's content is undefined, so it has to be cleared before shapes that leave gaps
    // are drawn.
    pixmap.fill(Qt::transparent);
    return pixmap;
}

void drawCamera(QPainter &p, const QRectF &box)
{
    // A camera body with its lens and viewfinder bump, in outline.
    const qreal w = box.width() * 0.5;
    const qreal h = w * 0.72;
    const QRectF body(box.center().x() - w / 2, box.center().y() - h / 2 + h * 0.08, w, h);
    // The stroke grows with the body but stays at least 1.5 wide: a box 56 wide gives w = 28 and a
    // stroke of 2.
    p.setPen(QPen(colours().text, std::max<qreal>(1.5, w / 14)));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(body, w / 8, w / 8);
    const QRectF bump(body.center().x() - w / 5, body.top() - h / 6, w / 2.5, h / 6);
    p.drawRect(bump);
    p.drawEllipse(body.center(), h / 3.6, h / 3.6);
}

void drawPause(QPainter &p, const QRectF &box)
{
    const qreal h = box.height() * 0.42;
    const qreal bar = h * 0.28;
    const qreal gap = h * 0.26;
    p.setPen(Qt::NoPen);
    p.setBrush(colours().text);
    const qreal top = box.center().y() - h / 2;
    p.drawRoundedRect(QRectF(box.center().x() - gap / 2 - bar, top, bar, h), bar / 4, bar / 4);
    p.drawRoundedRect(QRectF(box.center().x() + gap / 2, top, bar, h), bar / 4, bar / 4);
}

void drawStopped(QPainter &p, const QRectF &box)
{
    // The recording is halted: a play mark, pressing it resumes.
    const qreal h = box.height() * 0.42;
    const QPointF c = box.center();
    // The tip lies 0.5 h right of the centre and the flat side 0.35 h left, which offsets the
    // weight of the wide side.
    const QPolygonF triangle{QPointF(c.x() - h * 0.35, c.y() - h / 2), QPointF(c.x() - h * 0.35, c.y() + h / 2),
                             QPointF(c.x() + h * 0.5, c.y())};
    p.setPen(Qt::NoPen);
    p.setBrush(colours().text);
    p.drawPolygon(triangle);
}

void drawRoseBackground(QPainter &p, const QRectF &box)
{
    const QPointF c = box.center();
    // The inset of 1 keeps the ring's stroke inside the pixmap.
    const qreal r = std::min(box.width(), box.height()) / 2 - 1;
    QColor ring = colours().text;
    ring.setAlphaF(0.5f);
    p.setPen(QPen(ring, 1));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, r, r);
    // Sixteen ticks, 22.5 degrees apart and clockwise from the top; every fourth one (0, 90, 180,
    // 270) is 5 long, the others 3.
    for (int i = 0; i < 16; ++i) {
        const qreal a = i * M_PI / 8;
        const qreal inner = r - (i % 4 == 0 ? 5 : 3);
        p.drawLine(QPointF(c.x() + inner * std::sin(a), c.y() - inner * std::cos(a)),
                   QPointF(c.x() + r * std::sin(a), c.y() - r * std::cos(a)));
    }
}

void drawRose(QPainter &p, const QRectF &box)
{
    // The needle: north up in red, south in white.
    const QPointF c = box.center();
    // In a box of the same size the long ticks end 6 inside the edge, so an inset of 7 stops the
    // needle just short of them.
    const qreal r = std::min(box.width(), box.height()) / 2 - 7;
    const qreal half = r * 0.28;
    p.setPen(Qt::NoPen);
    p.setBrush(colours().roseNorth);
    p.drawPolygon(QPolygonF{QPointF(c.x(), c.y() - r), QPointF(c.x() - half, c.y()), QPointF(c.x() + half, c.y())});
    p.setBrush(colours().roseSouth);
    p.drawPolygon(QPolygonF{QPointF(c.x(), c.y() + r), QPointF(c.x() - half, c.y()), QPointF(c.x() + half, c.y())});
}

} // namespace

QPixmap image(const QString &name, const QSize &size)
{
    QString base = name;
    if (base.endsWith(QLatin1String(".png")))
        base.chop(4);
    using Draw = void (*)(QPainter &, const QRectF &);
    Draw draw = nullptr;
    if (base == u"icon_today_camera")
        draw = drawCamera;
    else if (base == u"icon_today_pause")
        draw = drawPause;
    else if (base == u"icon_today_stop")
        draw = drawStopped;
    else if (base == u"icon_today_direction_bg")
        draw = drawRoseBackground;
    else if (base == u"icon_today_direction")
        draw = drawRose;
    // An empty size leaves here too, since a painter cannot begin on a null pixmap.
    if (!draw || size.isEmpty())
        return {};
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    QPixmap pixmap = canvas(size, ratio);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // The box is in logical size, not multiplied by the ratio, because the pixmap already carries
    // the ratio.
    draw(painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return pixmap;
}

} // namespace todaylook

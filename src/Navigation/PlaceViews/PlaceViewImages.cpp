/*
 * Paints small icons in code and hands them out by name. imageNamed looks the name up in a table
 * of functions that is built on the first call, then runs the function it finds, so an icon is
 * painted afresh at each lookup and no finished image is kept here. The painting functions each
 * give draw a lambda with their strokes, in a box of 24 or 14 units, while two of the names are
 * passed on to PointScreenImages.
 */
#include "Navigation/PlaceViews/PlaceViewImages.h"

#include "Controls/Images/ImageCanvas.h"
#include "Points/Common/PointScreenImages.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>

#include <functional>

namespace {

constexpr int kScale = 2;
const QColor kGreen(54, 166, 108);
const QColor kGrey(110, 110, 110);

QImage canvas(double w, double h)
{
    return image_canvas::canvas(QSizeF(w, h), kScale);
}

QImage draw(double w, double h, const std::function<void(QPainter &)> &paint)
{
    QImage image = canvas(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    paint(p);
    return image;
}

QImage moreDots()
{
    return draw(24, 24, [](QPainter &p) {
        p.setPen(QPen(Qt::white, 0.8));
        p.setBrush(QColor(96, 96, 96));
        // The centres fall at x = 5, 12 and 19, so the row is symmetric about the middle of the
        // 24-unit box.
        for (int i = 0; i < 3; ++i)
            p.drawEllipse(QPointF(5 + i * 7, 12), 2.2, 2.2);
    });
}

QImage pencil(const QColor &color)
{
    return draw(14, 14, [color](QPainter &p) {
        p.setPen(QPen(color, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        QPainterPath body;
        body.moveTo(3, 11);
        body.lineTo(3.5, 8.5);
        body.lineTo(9.5, 2.5);
        body.lineTo(11.5, 4.5);
        body.lineTo(5.5, 10.5);
        body.closeSubpath();
        // No brush was set, so the closed body is stroked as an outline and stays hollow.
        p.drawPath(body);
        p.drawLine(QPointF(2, 12.5), QPointF(12, 12.5));
    });
}

QImage share(const QColor &color)
{
    return draw(24, 24, [color](QPainter &p) {
        p.setPen(QPen(color, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        // An open polyline, not a polygon, leaves the top edge free between x = 8 and x = 16,
        // where the arrow's shaft passes through.
        p.drawPolyline(QPolygonF({QPointF(8, 10), QPointF(5, 10), QPointF(5, 20), QPointF(19, 20), QPointF(19, 10), QPointF(16, 10)}));
        p.drawLine(QPointF(12, 15), QPointF(12, 3));
        p.drawPolyline(QPolygonF({QPointF(8, 7), QPointF(12, 3), QPointF(16, 7)}));
    });
}

QImage navigate()
{
    return draw(24, 24, [](QPainter &p) {
        p.setPen(Qt::NoPen);
        p.setBrush(kGreen);
        p.drawPolygon(QPolygonF({QPointF(20, 4), QPointF(4, 11), QPointF(11, 13), QPointF(13, 20)}));
    });
}

QImage flag()
{
    return draw(24, 24, [](QPainter &p) {
        p.setPen(QPen(kGreen, 1.8, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(6, 3), QPointF(6, 21));
        // The pen goes off before the cloth is filled, so the triangle keeps its exact corners and
        // starts at x = 7, just right of the pole's edge at 6.9.
        p.setPen(Qt::NoPen);
        p.setBrush(kGreen);
        p.drawPolygon(QPolygonF({QPointF(7, 4), QPointF(19, 7.5), QPointF(7, 11)}));
    });
}

QImage searchTracks()
{
    return draw(24, 24, [](QPainter &p) {
        p.setPen(QPen(kGreen, 1.8, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(10.5, 10.5), 6, 6);
        p.drawLine(QPointF(15, 15), QPointF(20, 20));
        p.drawPolyline(QPolygonF({QPointF(7, 12), QPointF(9.5, 9), QPointF(11.5, 11), QPointF(14, 8)}));
    });
}

QImage locateLogo()
{
    return draw(14, 14, [](QPainter &p) {
        p.setPen(QPen(kGreen, 1.4));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(7, 7), 4.5, 4.5);
        p.setBrush(kGreen);
        p.drawEllipse(QPointF(7, 7), 1.6, 1.6);
        // Naming std::pair in the first entry lets the list's type be deduced for the others. Each
        // tick is 2 units long and ends on the ring: 7 - 4.5 = 2.5 on the near sides, 7 + 4.5 =
        // 11.5 on the far ones.
        for (const auto &[a, b] : {std::pair{QPointF(7, 0.5), QPointF(7, 2.5)}, {QPointF(7, 11.5), QPointF(7, 13.5)},
                                   {QPointF(0.5, 7), QPointF(2.5, 7)}, {QPointF(11.5, 7), QPointF(13.5, 7)}})
            p.drawLine(a, b);
    });
}

} // namespace

QImage PlaceViewImages::imageNamed(const QString &name)
{
    // Names must match in full, suffix included: "location_btn.png" is found, "location_btn" is
    // not.
    static const QHash<QString, std::function<QImage()>> table = {
        {QStringLiteral("getmore_img"), [] { return moreDots(); }},
        {QStringLiteral("nav_search"), [] { return PointScreenImages::imageNamed(QStringLiteral("nav_search")); }},
        {QStringLiteral("point_interest.png"), [] { return PointScreenImages::imageNamed(QStringLiteral("point_interest")); }},
        {QStringLiteral("icon_name_edit"), [] { return pencil(QColor(80, 80, 80)); }},
        {QStringLiteral("icon_name_edit_pre"), [] { return pencil(QColor(190, 190, 190)); }},
        {QStringLiteral("share_vexa_img"), [] { return share(kGrey); }},
        {QStringLiteral("share_img"), [] { return share(Qt::white); }},
        {QStringLiteral("icon_nav"), [] { return navigate(); }},
        {QStringLiteral("icon_set_poi"), [] { return flag(); }},
        {QStringLiteral("icon_search_track"), [] { return searchTracks(); }},
        {QStringLiteral("location_btn.png"), [] { return locateLogo(); }},
    };
    const auto it = table.constFind(name);
    // The second pair of parentheses runs the stored function; an unknown name paints nothing.
    return it == table.constEnd() ? QImage() : it.value()();
}

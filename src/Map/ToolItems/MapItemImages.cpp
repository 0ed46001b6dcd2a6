/*
 * Supplies small pictures by name, drawing in code those that are not bundled as resources. Each
 * drawing function starts from a transparent canvas or a rounded plate, paints on it and returns
 * the image. A table maps names to these functions, and imageNamed looks for a bundled file first,
 * then in its cache, then in the table, so a picture is drawn once, on its first request. Some
 * drawings paint text and so need a running QGuiApplication, and the cache has no lock, so calls
 * belong on one thread.
 */
#include "Map/ToolItems/MapItemImages.h"

#include <QFile>
#include <QHash>
#include <QPainter>
#include <QPainterPath>

#include <functional>

namespace {

const QColor kGreen(54, 166, 108);
const QColor kDarkGrey(80, 80, 80);
const QColor kGrey(150, 150, 150);
const QColor kLightGrey(200, 200, 200);

QImage canvas(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels; this fill is what makes the unpainted parts
    // see-through.
    image.fill(Qt::transparent);
    return image;
}

struct Painter : QPainter
{
    explicit Painter(QImage &image) : QPainter(&image) { setRenderHint(QPainter::Antialiasing); }
    // Outlines only: dropping the brush keeps curves and ellipses drawn afterwards from being
    // filled. It hides QPainter's own pen() getter.
    void pen(const QColor &color, double width)
    {
        setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        setBrush(Qt::NoBrush);
    }
    // The counterpart of pen(): shapes without an outline. Drawings that need both at once call
    // setPen and setBrush themselves.
    void fill(const QColor &color)
    {
        setPen(Qt::NoPen);
        setBrush(color);
    }
};

// A round zoom button: a white disc with a plus or a minus, darker while pressed.
QImage zoomButton(bool plus, bool pressed)
{
    QImage image = canvas(35, 35);
    Painter p(image);
    p.fill(pressed ? QColor(225, 225, 225) : Qt::white);
    // The half-pixel offset leaves room for the edge: a pen of 0.5 along 0.5 to 34.5 reaches from
    // 0.25 to 34.75, inside the 35 pixels.
    p.drawRoundedRect(QRectF(0.5, 0.5, 34, 34), 3, 3);
    p.pen(kLightGrey, 0.5);
    p.drawRoundedRect(QRectF(0.5, 0.5, 34, 34), 3, 3);
    p.pen(pressed ? kGreen : kDarkGrey, 2.5);
    p.drawLine(QPointF(10, 17.5), QPointF(25, 17.5));
    if (plus)
        p.drawLine(QPointF(17.5, 10), QPointF(17.5, 25));
    return image;
}

// Mark point display styles: a flag with a title line (0), the flag alone (1), struck out (2).
QImage markPointDisplay(int style)
{
    QImage image = canvas(35, 35);
    Painter p(image);
    p.pen(kDarkGrey, 1.8);
    p.drawLine(QPointF(12, 8), QPointF(12, 27));
    p.fill(style == 2 ? kGrey : QColor(230, 70, 60));
    QPainterPath flag(QPointF(12.5, 8));
    flag.lineTo(23, 11.5);
    flag.lineTo(12.5, 15);
    flag.closeSubpath();
    p.drawPath(flag);
    // Styles other than 0 and 2 match neither test and keep the plain flag.
    if (style == 0) {
        p.pen(kGreen, 2);
        p.drawLine(QPointF(17, 21), QPointF(27, 21));
        p.drawLine(QPointF(17, 25), QPointF(24, 25));
    }
    if (style == 2) {
        p.pen(QColor(230, 70, 60), 2);
        p.drawLine(QPointF(7, 28), QPointF(28, 7));
    }
    return image;
}

// Stacked track lines (the tracks shown on every map).
QImage loadTracks()
{
    QImage image = canvas(35, 35);
    Painter p(image);
    QPainterPath line(QPointF(8, 24));
    line.cubicTo(QPointF(13, 12), QPointF(19, 28), QPointF(27, 11));
    p.pen(kGreen, 2.2);
    p.drawPath(line);
    p.fill(kGreen);
    // The dots take the curve's two end points, so move them together with the path.
    p.drawEllipse(QPointF(8, 24), 2.5, 2.5);
    p.fill(QColor(230, 70, 60));
    p.drawEllipse(QPointF(27, 11), 2.5, 2.5);
    return image;
}

// Layers: three stacked diamonds.
QImage layers(const QColor &color, int side)
{
    QImage image = canvas(side, side);
    Painter p(image);
    // The coordinates are laid out for a side of 35 and scaled from there: a side of 70 gives s =
    // 2 and doubles them.
    const double s = side / 35.0;
    // From the bottom up, so that each diamond covers part of the one below. At side 35 the
    // centres are at y = 20, 15 and 10, and the half height of 6 exceeds the step of 5, which
    // makes them overlap.
    for (int i = 2; i >= 0; --i) {
        const double y = (10 + i * 5) * s;
        QPainterPath d(QPointF(17.5 * s, y - 6 * s));
        d.lineTo(29 * s, y);
        d.lineTo(17.5 * s, y + 6 * s);
        d.lineTo(6 * s, y);
        d.closeSubpath();
        p.setPen(QPen(Qt::white, 1.2 * s));
        // darker() takes a percentage: 120 for the middle diamond and 140 for the bottom one,
        // while the top one keeps the plain colour.
        p.setBrush(i == 0 ? color : color.darker(100 + 20 * i));
        p.drawPath(d);
    }
    return image;
}

// The plate under the square buttons. Its painter ends with the function, so callers can open
// their own on the result; a QImage takes one active painter at a time.
QImage roundedBackground(const QColor &fill, int side = 35)
{
    QImage image = canvas(side, side);
    Painter p(image);
    p.fill(fill);
    p.drawRoundedRect(QRectF(0, 0, side, side), 3, 3);
    return image;
}

// Four corner brackets pointing out (enlarge) or in (shrink).
QImage fullScreen(bool out)
{
    QImage image = roundedBackground(QColor(255, 255, 255, 235));
    Painter p(image);
    p.pen(kDarkGrey, 2);
    const double a = 9, b = 26, l = 5;
    // Draws one bracket at corner c, with dx and dy pointing from it towards the middle. For
    // enlarging, the tip is c itself and the arms run inwards: from (9, 9) to (14, 9) and (9, 14).
    // For shrinking, the tip moves in by l to (14, 14), and k = -1 turns the arms back out, to (9,
    // 14) and (14, 9).
    auto corner = [&](QPointF c, double dx, double dy) {
        const double k = out ? 1 : -1;
        QPointF tip = out ? c : c + QPointF(dx * l, dy * l);
        p.drawLine(tip, tip + QPointF(dx * l * k, 0));
        p.drawLine(tip, tip + QPointF(0, dy * l * k));
    };
    corner(QPointF(a, a), 1, 1);
    corner(QPointF(b, a), -1, 1);
    corner(QPointF(a, b), 1, -1);
    corner(QPointF(b, b), -1, -1);
    return image;
}

// Two heads and shoulders; green when selected, with a red message dot when asked.
QImage teamLoad(bool selected, bool message)
{
    QImage image = canvas(35, 35);
    Painter p(image);
    const QColor c = selected ? kGreen : kDarkGrey;
    p.fill(c);
    p.drawEllipse(QPointF(14, 13), 4, 4);
    // Qt counts pie angles in sixteenths of a degree, anticlockwise from three o'clock, so 0 to
    // 180 * 16 is the upper half of the ellipse, which makes the shoulders.
    p.drawPie(QRectF(6, 18, 16, 14), 0, 180 * 16);
    // The second figure is painted over the first, in a lighter shade that keeps the two apart.
    p.fill(c.lighter(130));
    p.drawEllipse(QPointF(23, 14), 3.2, 3.2);
    p.drawPie(QRectF(17, 19, 13, 11), 0, 180 * 16);
    if (message) {
        p.fill(Qt::red);
        p.drawEllipse(QPointF(28, 7), 4, 4);
    }
    return image;
}

// A kilometre stone with "km".
QImage kilometre(bool selected)
{
    QImage image = roundedBackground(selected ? kGreen : QColor(255, 255, 255, 235));
    Painter p(image);
    QFont font;
    font.setPointSizeF(11);
    font.setBold(true);
    p.setFont(font);
    // Text takes its colour from the pen, so fill() would leave it invisible.
    p.setPen(selected ? Qt::white : kDarkGrey);
    p.drawText(QRectF(0, 0, 35, 35), Qt::AlignCenter, QStringLiteral("km"));
    return image;
}

// A small bar chart.
QImage analysis(bool selected)
{
    QImage image = roundedBackground(selected ? kGreen : QColor(255, 255, 255, 235));
    Painter p(image);
    p.fill(selected ? Qt::white : kGreen);
    const double heights[] = {8, 14, 11, 18};
    // y grows downwards, so a bar of height 14 starts at 12 and each bar ends at 26. The step of
    // 5.5 leaves 1.5 between bars of width 4; the last one ends at 28.5, within the base line.
    for (int i = 0; i < 4; ++i)
        p.drawRect(QRectF(8 + i * 5.5, 26 - heights[i], 4, heights[i]));
    p.pen(selected ? Qt::white : kDarkGrey, 1);
    p.drawLine(QPointF(6, 26.5), QPointF(29, 26.5));
    return image;
}

// The bubble halves behind a track position's distance: dark green, the tail at the inner
// bottom corner of each half.
QImage bubbleHalf(bool left)
{
    QImage image = canvas(50, 46);
    Painter p(image);
    p.fill(QColor(40, 130, 85, 230));
    QPainterPath path;
    path.addRoundedRect(QRectF(0, 0, 50, 40), 6, 6);
    // The tail starts at 39, a pixel inside the body of height 40, so that the two unite into one
    // outline. Its tip is at (50, 46) on the left half and at (0, 46) on the right one, so the
    // tips meet when the halves stand side by side.
    QPainterPath tail(QPointF(left ? 42 : 0, 39));
    tail.lineTo(left ? 50 : 8, 39);
    tail.lineTo(left ? 50 : 0, 46);
    tail.closeSubpath();
    p.drawPath(path.united(tail));
    // The inner edge is straight so the halves join without a seam.
    p.drawRect(left ? QRectF(40, 0, 10, 40) : QRectF(0, 0, 10, 40));
    return image;
}

// A red map pin, 25 × 35, its tip at the bottom centre.
QImage pin()
{
    QImage image = canvas(25, 35);
    Painter p(image);
    QPainterPath path(QPointF(12.5, 34));
    path.cubicTo(QPointF(5, 22), QPointF(1, 18), QPointF(1, 12));
    // The negative sweep runs clockwise, from (1, 12) over the top to (24, 12), where the next
    // curve sets off. The circle's centre, (12.5, 12), is also that of the white hole.
    path.arcTo(QRectF(1, 0.5, 23, 23), 180, -180);
    path.cubicTo(QPointF(24, 18), QPointF(20, 22), QPointF(12.5, 34));
    p.setPen(QPen(QColor(170, 30, 30), 1));
    p.setBrush(QColor(230, 60, 50));
    p.drawPath(path);
    p.fill(Qt::white);
    p.drawEllipse(QPointF(12.5, 12), 4.5, 4.5);
    return image;
}

// The callout's box: white with a thin grey edge, stretched by its caps.
QImage annoRect()
{
    QImage image = canvas(12, 12);
    Painter p(image);
    p.setPen(QPen(kLightGrey, 1));
    p.setBrush(Qt::white);
    // With a radius of 3 the rounding ends 3.5 from each side, so caps of 4 pixels hold whole
    // corners and leave an even middle of 4 to stretch.
    p.drawRoundedRect(QRectF(0.5, 0.5, 11, 11), 3, 3);
    return image;
}

QImage annoArrow()
{
    QImage image = canvas(16, 9);
    Painter p(image);
    p.setPen(QPen(kLightGrey, 1));
    p.setBrush(Qt::white);
    // The path stays open on purpose of its shape: the brush fills it all the same, but no grey
    // line is drawn along the top edge.
    QPainterPath path(QPointF(0, 0));
    path.lineTo(8, 8.5);
    path.lineTo(16, 0);
    p.drawPath(path);
    return image;
}

QImage chevronRight()
{
    QImage image = canvas(10, 16);
    Painter p(image);
    p.pen(kGrey, 1.8);
    p.drawLine(QPointF(2, 2), QPointF(8, 8));
    p.drawLine(QPointF(8, 8), QPointF(2, 14));
    return image;
}

// The corner gear of the source grid.
QImage gear()
{
    QImage image = canvas(40, 40);
    Painter p(image);
    p.translate(20, 20);
    p.fill(kGrey);
    // With the origin in the middle, one tooth drawn eight times at steps of 45 degrees goes full
    // circle.
    for (int i = 0; i < 8; ++i) {
        p.drawRoundedRect(QRectF(-2.2, -11, 4.4, 6), 1, 1);
        p.rotate(45);
    }
    // Covers the inner ends of the teeth, which run from 5 to 11 from the centre, so 3.5 of each
    // stands out.
    p.drawEllipse(QPointF(0, 0), 7.5, 7.5);
    p.fill(Qt::white);
    p.drawEllipse(QPointF(0, 0), 3.2, 3.2);
    return image;
}

// Thumbnails of base maps, by kind; the selected one in a green frame.
QImage thumbnail(const QString &kind, bool selected)
{
    QImage image = canvas(100, 80);
    Painter p(image);
    QRectF r(0, 0, 100, 80);
    if (kind == QStringLiteral("satellite") || kind == QStringLiteral("hybrid")) {
        QLinearGradient g(0, 0, 100, 80);
        g.setColorAt(0, QColor(52, 82, 48));
        g.setColorAt(0.5, QColor(95, 110, 70));
        g.setColorAt(1, QColor(60, 70, 50));
        p.fillRect(r, g);
        p.fill(QColor(120, 115, 90, 160));
        p.drawEllipse(QRectF(55, 10, 35, 25));
        p.drawEllipse(QRectF(8, 45, 30, 22));
        if (kind == QStringLiteral("hybrid")) {
            p.pen(QColor(250, 220, 120), 2);
            p.drawLine(QPointF(0, 60), QPointF(100, 25));
            p.pen(Qt::white, 1.2);
            p.drawLine(QPointF(30, 0), QPointF(45, 80));
        }
    } else if (kind == QStringLiteral("terrain") || kind == QStringLiteral("contour")) {
        p.fillRect(r, QColor(236, 232, 214));
        p.pen(QColor(180, 150, 110), 1);
        // Rings around one centre, growing by 9 across and 7 down: the radii go from 8 by 6 to 44
        // by 34. The largest would reach x = 104 and is cut at the right edge.
        for (int i = 0; i < 5; ++i)
            p.drawEllipse(QPointF(60, 38), 8 + i * 9, 6 + i * 7);
        p.pen(QColor(120, 170, 220), 2);
        p.drawLine(QPointF(0, 70), QPointF(40, 50));
    } else {
        // Kinds without a branch of their own end here, such as "street" or the empty kind of the
        // default picture, and so look the same.
        p.fillRect(r, QColor(242, 239, 233));
        p.fill(QColor(200, 225, 190));
        p.drawRect(QRectF(60, 45, 35, 30));
        p.fill(QColor(170, 210, 240));
        p.drawEllipse(QRectF(5, 5, 30, 20));
        const QColor road = kind == QStringLiteral("traffic") ? QColor(240, 150, 60) : Qt::white;
        p.pen(road, 4);
        p.drawLine(QPointF(0, 40), QPointF(100, 35));
        p.drawLine(QPointF(45, 0), QPointF(50, 80));
        if (kind == QStringLiteral("cycle")) {
            p.pen(QColor(60, 110, 220), 2);
            p.drawLine(QPointF(0, 75), QPointF(100, 55));
        }
    }
    // Not part of the chain above: the plain map is already drawn by now, and this opaque fill
    // covers it.
    if (kind == QStringLiteral("more")) {
        p.fillRect(r, QColor(245, 245, 245));
        p.fill(kGrey);
        for (int i = 0; i < 3; ++i)
            p.drawEllipse(QPointF(35 + i * 15, 40), 4, 4);
    }
    if (selected) {
        p.pen(kGreen, 4);
        // Inset by half the pen's 4, so the frame takes the outer 4 pixels and is not cut by the
        // image's edge.
        p.drawRect(r.adjusted(2, 2, -2, -2));
    }
    return image;
}

// A green or grey disc holding a data symbol.
QImage layerSymbol(const QString &what, bool on, int w, int h)
{
    QImage image = canvas(w, h);
    Painter p(image);
    // A value of what that matches no branch below gives a fully transparent image, not a null
    // one.
    const QColor c = on ? kGreen : kLightGrey;
    if (what == QStringLiteral("interest")) {
        // A location drop.
        QPainterPath drop(QPointF(w / 2.0, h - 1));
        drop.cubicTo(QPointF(w * 0.15, h * 0.6), QPointF(1, h * 0.45), QPointF(1, h * 0.38));
        // The head's box uses w for both sides to stay a circle. For 27 by 30 the radius is 12.5
        // and the centre (13.5, 13.5), where the white hole goes.
        drop.arcTo(QRectF(1, 1, w - 2, w - 2), 180, -180);
        drop.cubicTo(QPointF(w - 1, h * 0.45), QPointF(w * 0.85, h * 0.6), QPointF(w / 2.0, h - 1));
        p.fill(c);
        p.drawPath(drop);
        p.fill(Qt::white);
        p.drawEllipse(QPointF(w / 2.0, (w - 2) / 2.0 + 1), w * 0.17, w * 0.17);
    } else if (what == QStringLiteral("contour")) {
        p.pen(c, 1.8);
        for (int i = 0; i < 3; ++i)
            p.drawEllipse(QPointF(w / 2.0, h / 2.0), 3 + i * (w / 7.0), 2.5 + i * (h / 8.0));
    } else if (what == QStringLiteral("road")) {
        p.pen(c, 2.4);
        QPainterPath a(QPointF(2, h - 3));
        a.cubicTo(QPointF(w * 0.3, h * 0.2), QPointF(w * 0.6, h * 0.9), QPointF(w - 2, 3));
        p.drawPath(a);
        p.pen(c, 1.4);
        p.drawLine(QPointF(w * 0.2, 3), QPointF(w * 0.8, h - 3));
    } else if (what == QStringLiteral("radar")) {
        p.pen(c, 1.6);
        // For 30 by 30 the radii are about 4.3, 8.6 and 12.9, inside the half side of 15.
        for (int i = 1; i <= 3; ++i)
            p.drawEllipse(QPointF(w / 2.0, h / 2.0), i * w / 7.0, i * h / 7.0);
        p.fill(c);
        p.drawEllipse(QPointF(w / 2.0, h / 2.0), 2, 2);
    }
    return image;
}

QImage checkBox(bool selected)
{
    QImage image = canvas(25, 25);
    Painter p(image);
    if (selected) {
        p.fill(kGreen);
        p.drawEllipse(QRectF(2, 2, 21, 21));
        p.pen(Qt::white, 2.2);
        QPainterPath tick(QPointF(7.5, 13));
        tick.lineTo(11, 16.5);
        tick.lineTo(17.5, 9);
        p.drawPath(tick);
    } else {
        // An outline of 1.5 along 2.5 to 22.5 reaches about as far as the filled disc, so the
        // circle keeps its size when toggled.
        p.pen(kLightGrey, 1.5);
        p.drawEllipse(QRectF(2.5, 2.5, 20, 20));
    }
    return image;
}

QImage tips()
{
    QImage image = canvas(20, 20);
    Painter p(image);
    p.pen(kGrey, 1.4);
    p.drawEllipse(QRectF(1.5, 1.5, 17, 17));
    QFont font;
    font.setPointSizeF(10);
    font.setBold(true);
    p.setFont(font);
    p.setPen(kGrey);
    p.drawText(QRectF(0, 0, 20, 20), Qt::AlignCenter, QStringLiteral("?"));
    return image;
}

using Maker = std::function<QImage()>;

// Maps names to drawing functions, built on the first call and kept. Building it draws nothing: a
// function runs only when imageNamed calls it. Keys carry no ".png", which imageNamed cuts off
// before the lookup, and must match the callers' spelling letter for letter.
const QHash<QString, Maker> &makers()
{
    static const QHash<QString, Maker> table = [] {
        QHash<QString, Maker> t;
        // i is captured by value, since the stored function outlives the loop.
        for (int i = 0; i < 3; ++i)
            t.insert(QStringLiteral("mark_point_display_%1").arg(i), [i] { return markPointDisplay(i); });
        t.insert(QStringLiteral("map_add"), [] { return zoomButton(true, false); });
        t.insert(QStringLiteral("map_add_sel"), [] { return zoomButton(true, true); });
        t.insert(QStringLiteral("map_reduce"), [] { return zoomButton(false, false); });
        t.insert(QStringLiteral("map_reduce_sel"), [] { return zoomButton(false, true); });
        t.insert(QStringLiteral("btn_load_tracks_on"), [] { return loadTracks(); });
        t.insert(QStringLiteral("map_model_custom"), [] {
            QImage image = roundedBackground(QColor(255, 255, 255, 235));
            // The temporary painter ends with this statement, before the image is returned.
            QPainter(&image).drawImage(0, 0, layers(kGreen, 35));
            return image;
        });
        t.insert(QStringLiteral("btn_full_screen_nor"), [] { return fullScreen(true); });
        t.insert(QStringLiteral("btn_out_full_screen_nor"), [] { return fullScreen(false); });
        t.insert(QStringLiteral("icon_team_load"), [] { return teamLoad(false, false); });
        t.insert(QStringLiteral("icon_team_load_sle"), [] { return teamLoad(true, false); });
        t.insert(QStringLiteral("icon_team_load_sle_msg"), [] { return teamLoad(true, true); });
        t.insert(QStringLiteral("icon_km"), [] { return kilometre(false); });
        t.insert(QStringLiteral("icon_km_select"), [] { return kilometre(true); });
        t.insert(QStringLiteral("new_TrackAnalysis_nor"), [] { return analysis(false); });
        t.insert(QStringLiteral("new_TrackAnalysis_sel"), [] { return analysis(true); });
        t.insert(QStringLiteral("point_title_left"), [] { return bubbleHalf(true); });
        t.insert(QStringLiteral("point_title_right"), [] { return bubbleHalf(false); });
        t.insert(QStringLiteral("point_interest"), [] { return pin(); });
        t.insert(QStringLiteral("anno_rect"), [] { return annoRect(); });
        t.insert(QStringLiteral("anno_arrow"), [] { return annoArrow(); });
        t.insert(QStringLiteral("icon_nav__arrow_right"), [] { return chevronRight(); });
        t.insert(QStringLiteral("setMapLayerIcon"), [] { return gear(); });
        t.insert(QStringLiteral("DefaulttMapImgNor"), [] { return thumbnail({}, false); });
        t.insert(QStringLiteral("DefaulttMapImgSel"), [] { return thumbnail({}, true); });
        t.insert(QStringLiteral("moreMapImgNor"), [] { return thumbnail(QStringLiteral("more"), false); });
        // Two names for each kind, such as "mapImg_hybrid_nor" and "mapImg_hybrid_sel"; k is
        // copied into both functions.
        for (const char *kind : {"satellite", "hybrid", "terrain", "contour", "street", "traffic", "cycle"}) {
            const QString k = QString::fromLatin1(kind);
            t.insert(QStringLiteral("mapImg_%1_nor").arg(k), [k] { return thumbnail(k, false); });
            t.insert(QStringLiteral("mapImg_%1_sel").arg(k), [k] { return thumbnail(k, true); });
        }
        const struct
        {
            const char *name, *what;
            int w, h;
        } symbols[] = {{"add_interest_icon", "interest", 27, 30},
                       {"add_contour_icon", "contour", 30, 30},
                       {"add_road_icon", "road", 30, 28},
                       {"setMapLayer_radar", "radar", 30, 30}};
        for (const auto &s : symbols) {
            // Copied out of s because the functions live on in the static table, while the array
            // ends with this lambda.
            const QString base = QString::fromLatin1(s.name), what = QString::fromLatin1(s.what);
            const int w = s.w, h = s.h;
            // The ending for the on state is not uniform: "setMapLayer_radar_sel", but
            // "add_road_icon_sle". The off state ends in "_nor" for all four.
            const QString onSuffix = base == QStringLiteral("setMapLayer_radar") ? QStringLiteral("_sel")
                                                                                 : QStringLiteral("_sle");
            t.insert(base + onSuffix, [what, w, h] { return layerSymbol(what, true, w, h); });
            t.insert(base + QStringLiteral("_nor"), [what, w, h] { return layerSymbol(what, false, w, h); });
        }
        t.insert(QStringLiteral("gouxuan_icon_sel"), [] { return checkBox(true); });
        t.insert(QStringLiteral("gouxuan_icon_nor"), [] { return checkBox(false); });
        t.insert(QStringLiteral("road_Net_tips"), [] { return tips(); });
        return t;
    }();
    return table;
}

} // namespace

QImage MapItemImages::imageNamed(const QString &name)
{
    QString base = name;
    // Lets "icon_km.png" and "icon_km" share one table entry and one cached image.
    if (base.endsWith(QStringLiteral(".png")))
        base.chop(4);
    if (base.isEmpty())
        return {};
    const QString bundled = QStringLiteral(":/images/%1.png").arg(base);
    // Checked on each call and ahead of the cache, so a bundled picture wins over a drawing. It is
    // loaded anew each time and not kept in the cache.
    if (QFile::exists(bundled))
        return QImage(bundled);
    // Holds drawings only, so it grows to the number of names in makers() at most. QImage shares
    // its pixels until written to, so handing out copies is cheap and a caller painting on one
    // leaves the cached image as it was.
    static QHash<QString, QImage> cache;
    const auto cached = cache.constFind(base);
    if (cached != cache.cend())
        return *cached;
    const auto maker = makers().constFind(base);
    if (maker == makers().cend())
        return {};
    return *cache.insert(base, (*maker)());
}

/*
 * Draws the small pictures of the point screens in code and hands them out by name. imageNamed
 * strips a .png ending, looks in a cache, then matches type icons by pattern and other pictures by
 * exact name; names it does not know go to TrackListImages. The result is stored under the
 * stripped name, so later requests skip the drawing. voicePlayingFrame stands outside the cache
 * and paints anew at each call.
 */
#include "Points/Common/PointScreenImages.h"

#include "Controls/Images/ImageCanvas.h"
#include "Points/Model/InterestPointData.h"
#include "Tracks/List/TrackListImages.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>

namespace {

// Pixels to a point; the drawing helpers give their coordinates in points.
constexpr int kScale = 2;
const QColor kGreen(54, 166, 108);

QImage canvas(int w, int h)
{
    return image_canvas::canvas(QSizeF(w, h), kScale);
}

// A type's colour, stable per type so rows of one type look alike.
QColor typeColor(qint64 type)
{
    static const QColor colors[] = {QColor(120, 130, 140), QColor(92, 124, 220), QColor(236, 120, 60),
                                    QColor(214, 88, 140),  QColor(54, 166, 108), QColor(150, 100, 210),
                                    QColor(80, 150, 200),  QColor(200, 160, 40), QColor(60, 170, 170),
                                    QColor(190, 70, 70),   QColor(230, 90, 90),  QColor(140, 120, 90),
                                    QColor(70, 110, 170)};
    // The table holds 13 colours, for types 0 to 12. A negative type or one from 13 up takes the
    // green, which keeps the index inside the table.
    if (type < 0 || type > 12)
        return kGreen;
    return colors[type];
}

QImage typeIcon(qint64 type)
{
    QImage image = canvas(36, 36);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(typeColor(type));
    QPainterPath pin;
    pin.addEllipse(QRectF(3, 2, 30, 30));
    p.drawPath(pin);
    QFont font;
    font.setPixelSize(15);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    // Negative types, such as the -1 used for poi_all, get the sign for "all", and a type without
    // a name gets a question mark. Only the first character is drawn, as the disc has room for
    // one.
    const QString name = type < 0 ? QStringLiteral("全") : InterestPointData::nameOfPointType(type).value_or(QStringLiteral("?"));
    p.drawText(QRectF(3, 2, 30, 30), Qt::AlignCenter, name.left(1));
    return image;
}

QImage addTile()
{
    QImage image = canvas(70, 70);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(200, 200, 200), 1.5, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    // Inset by 1, so the outer half of the 1.5 wide pen, 0.75, stays within the canvas.
    p.drawRoundedRect(QRectF(1, 1, 68, 68), 4, 4);
    p.setPen(QPen(QColor(170, 170, 170), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(35, 22), QPointF(35, 48));
    p.drawLine(QPointF(22, 35), QPointF(48, 35));
    return image;
}

QImage deleteBadge()
{
    QImage image = canvas(20, 20);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(230, 70, 60));
    p.drawEllipse(QRectF(1, 1, 18, 18));
    p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
    // Both strokes run from 6.5 to 13.5, which centres the cross on the disc's middle at 10.
    p.drawLine(QPointF(6.5, 6.5), QPointF(13.5, 13.5));
    p.drawLine(QPointF(13.5, 6.5), QPointF(6.5, 13.5));
    return image;
}

// Draws a dot and, to its right, as many arcs as waves asks for. They share the origin as their
// centre, so the caller has to leave room on that side.
void drawWaves(QPainter &p, const QPointF &origin, int waves, const QColor &color)
{
    p.setPen(QPen(color, 2.2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(color);
    p.drawEllipse(QRectF(origin.x() - 3, origin.y() - 3, 6, 6));
    p.setBrush(Qt::NoBrush);
    for (int i = 1; i <= waves; ++i) {
        // Three waves get the radii 8, 14 and 20; the first clears the dot's radius of 3.
        const double r = 6.0 * i + 2;
        // Qt counts arc angles in sixteenths of a degree from three o'clock, so each arc runs from
        // 45 degrees below the horizontal to 45 above it.
        p.drawArc(QRectF(origin.x() - r, origin.y() - r, 2 * r, 2 * r), -45 * 16, 90 * 16);
    }
}

QImage sound(const QColor &color, int size)
{
    QImage image = canvas(size, size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // At size 40 the origin is 14, 20 and the widest arc reaches 14 + 20 = 34. The radii do not
    // grow or shrink with the size, so a much smaller canvas would cut the arcs.
    drawWaves(p, QPointF(size * 0.35, size * 0.5), 3, color);
    return image;
}

QImage play(int size, bool disc)
{
    QImage image = canvas(size, size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    if (disc) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 110));
        p.drawEllipse(QRectF(1, 1, size - 2, size - 2));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    QPainterPath tri;
    // The corners average to half the size, across as (0.38 + 0.38 + 0.74) / 3 = 0.5, so the
    // triangle balances on the disc's centre although its box lies further right.
    tri.moveTo(size * 0.38, size * 0.28);
    tri.lineTo(size * 0.74, size * 0.5);
    tri.lineTo(size * 0.38, size * 0.72);
    tri.closeSubpath();
    p.drawPath(tri);
    return image;
}

QImage videoCamera(const QColor &color, int size)
{
    QImage image = canvas(size, size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawRoundedRect(QRectF(size * 0.12, size * 0.3, size * 0.5, size * 0.4), 3, 3);
    QPainterPath lens;
    // The lens starts on the body's right edge, at 0.12 + 0.5 = 0.62 of the size, and widens from
    // there.
    lens.moveTo(size * 0.62, size * 0.45);
    lens.lineTo(size * 0.86, size * 0.32);
    lens.lineTo(size * 0.86, size * 0.68);
    lens.lineTo(size * 0.62, size * 0.55);
    lens.closeSubpath();
    p.drawPath(lens);
    return image;
}

QImage placeholder(const QString &glyph)
{
    QImage image = canvas(60, 60);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(225, 225, 225));
    p.drawRoundedRect(QRectF(0, 0, 60, 60), 4, 4);
    QFont font;
    font.setPixelSize(24);
    p.setFont(font);
    p.setPen(QColor(150, 150, 150));
    p.drawText(QRectF(0, 0, 60, 60), Qt::AlignCenter, glyph);
    return image;
}

// The empty mark list's picture: a photo with a plus, inviting an import.
QImage importPhotos()
{
    QImage image = canvas(80, 70);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor grey(190, 190, 190);
    p.setPen(QPen(grey, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // No brush is set yet, so the frame stays an outline while the shapes after it are filled.
    p.drawRoundedRect(QRectF(4, 10, 58, 46), 5, 5);
    p.setPen(Qt::NoPen);
    p.setBrush(grey);
    p.drawEllipse(QRectF(14, 19, 10, 10));
    p.drawPolygon(QPolygonF({QPointF(10, 50), QPointF(26, 34), QPointF(36, 43), QPointF(44, 36), QPointF(56, 50)}));
    // Drawn after the frame and filled white, so the disc hides the frame's lower right corner and
    // the plus stands on a clear ground.
    p.setBrush(Qt::white);
    p.setPen(QPen(grey, 3));
    p.drawEllipse(QRectF(52, 40, 24, 24));
    p.setPen(QPen(grey, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(64, 46), QPointF(64, 58));
    p.drawLine(QPointF(58, 52), QPointF(70, 52));
    return image;
}

QImage bubble()
{
    QImage image = canvas(117, 45);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(1, 1, 115, 36), 6, 6);
    path.moveTo(50, 37);
    // 58.5 is half of 117, so the tip hangs below the bubble's middle.
    path.lineTo(58.5, 44);
    path.lineTo(67, 37);
    p.setPen(QPen(QColor(200, 200, 200), 1));
    p.setBrush(Qt::white);
    // Box and tail meet along the line at y 37. Merging them into one outline drops that line,
    // which would otherwise be stroked across the top of the tail.
    p.drawPath(path.simplified());
    // The navigate half on the left, in the accent colour.
    p.setPen(Qt::NoPen);
    p.setBrush(kGreen);
    p.drawRoundedRect(QRectF(4, 4, 34, 30), 4, 4);
    p.setBrush(Qt::white);
    QPainterPath arrow;
    arrow.moveTo(12, 19);
    arrow.lineTo(30, 11);
    arrow.lineTo(22, 29);
    arrow.lineTo(20, 21);
    arrow.closeSubpath();
    p.drawPath(arrow);
    p.setPen(QPen(QColor(160, 160, 160), 1.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(105, 13), QPointF(110, 19));
    p.drawLine(QPointF(110, 19), QPointF(105, 25));
    return image;
}

QImage pin(const QColor &color)
{
    QImage image = canvas(25, 35);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.moveTo(12.5, 34);
    path.cubicTo(4, 22, 1, 17, 1, 12);
    // Qt's angles grow counterclockwise, so -180 from the left side goes over the top to the
    // right; +180 would run through the bottom.
    path.arcTo(QRectF(1, 1, 23, 23), 180, -180);
    path.cubicTo(24, 17, 21, 22, 12.5, 34);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawPath(path);
    p.setBrush(Qt::white);
    // The middle is painted white and not cut out, so what lies behind the pin does not show
    // through.
    p.drawEllipse(QRectF(8, 7.5, 9, 9));
    return image;
}

QImage barGlyph(const QString &glyph)
{
    QImage image = canvas(24, 24);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QFont font;
    font.setPixelSize(16);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(90, 90, 90));
    p.drawText(QRectF(0, 0, 24, 24), Qt::AlignCenter, glyph);
    return image;
}

QImage countBack()
{
    QImage image = canvas(70, 30);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 140));
    // A radius of 15 is half the height of 30, which makes both ends full half circles.
    p.drawRoundedRect(QRectF(0, 0, 70, 30), 15, 15);
    return image;
}

QImage countIcon()
{
    QImage image = canvas(40, 20);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 1.5));
    p.setBrush(Qt::NoBrush);
    // Frame and lens share the centre 21, 10, so moving one means moving the other.
    p.drawRoundedRect(QRectF(12, 3, 18, 14), 2, 2);
    p.drawEllipse(QRectF(17, 6, 8, 8));
    return image;
}

QImage moreDots()
{
    QImage image = canvas(24, 24);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(90, 90, 90));
    // The dots start at 4, 10.5 and 17, so the last one ends at 21 of 24.
    for (int i = 0; i < 3; ++i)
        p.drawEllipse(QRectF(4 + 6.5 * i, 10, 4, 4));
    return image;
}

QImage addPoint()
{
    // The badge is painted over a finished pin, in the pin's own coordinates; it ends at 14 + 11 =
    // 25, flush with the right edge.
    QImage image = pin(QColor(90, 90, 90));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(kGreen);
    p.drawEllipse(QRectF(14, 0, 11, 11));
    p.setPen(QPen(Qt::white, 1.5));
    p.drawLine(QPointF(19.5, 2.5), QPointF(19.5, 8.5));
    p.drawLine(QPointF(16.5, 5.5), QPointF(22.5, 5.5));
    return image;
}

} // namespace

QImage PointScreenImages::voicePlayingFrame(int frame)
{
    QImage image = canvas(80, 80);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Frames 0, 1 and 2 show one, two and three waves. Values outside are clamped: -1 draws as 0
    // and 7 draws as 2.
    drawWaves(p, QPointF(30, 40), qBound(0, frame, 2) + 1, Qt::white);
    return image;
}

QImage PointScreenImages::imageNamed(const QString &raw)
{
    QString name = raw;
    // Stripped before the lookup, so info.png and info share one cache entry.
    name.remove(QRegularExpression(QStringLiteral("\\.png$")));
    static QHash<QString, QImage> cache;
    const auto found = cache.constFind(name);
    if (found != cache.constEnd())
        return *found;
    QImage image;
    // The number may carry a minus, so interestPoint--1 gives type -1. poi_all has no digits and
    // falls through to the comparisons below. A number too large for 64 bits converts to 0.
    static const QRegularExpression typeName(QStringLiteral("^(?:interestPoint-|poi_)(-?\\d+)$"));
    if (const QRegularExpressionMatch match = typeName.match(name); match.hasMatch())
        image = typeIcon(match.captured(1).toLongLong());
    else if (name == QLatin1String("poi_all"))
        image = typeIcon(-1);
    else if (name == QLatin1String("interest_poi_add_nor"))
        image = addTile();
    else if (name == QLatin1String("interest_poi_del_nor"))
        image = deleteBadge();
    else if (name == QLatin1String("btn_bg_sound5"))
        image = sound(kGreen, 40);
    else if (name == QLatin1String("interest_poi_sound_nor"))
        image = sound(Qt::white, 80);
    else if (name == QLatin1String("interest_audio_pause"))
        image = sound(QColor(90, 90, 90), 40);
    else if (name == QLatin1String("src_video_play"))
        image = play(36, true);
    else if (name == QLatin1String("markPoint_vedio_img"))
        image = play(36, true);
    else if (name == QLatin1String("interest_poi_video_nor"))
        image = videoCamera(QColor(90, 90, 90), 40);
    else if (name == QLatin1String("interest_count_back"))
        image = countBack();
    else if (name == QLatin1String("interest_count_icon"))
        image = countIcon();
    else if (name == QLatin1String("his_point_index_text"))
        image = placeholder(QStringLiteral("T"));
    else if (name == QLatin1String("his_point_index_pic"))
        image = placeholder(QStringLiteral("▣"));
    else if (name == QLatin1String("map_title_back_img"))
        image = bubble();
    else if (name == QLatin1String("point_interest"))
        image = pin(QColor(230, 70, 60));
    else if (name == QLatin1String("interest_poi_gothere_nor"))
        image = barGlyph(QStringLiteral("➤"));
    else if (name == QLatin1String("icon-location"))
        image = pin(QColor(90, 90, 90)).scaled(16 * kScale, 22 * kScale, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    else if (name == QLatin1String("toolBox.bundle/icon_toolbox_add_interest_point_normal") || name == QLatin1String("addPoint"))
        image = addPoint();
    else if (name == QLatin1String("nav_latlon"))
        image = barGlyph(QStringLiteral("°"));
    else if (name == QLatin1String("nav_search"))
        image = barGlyph(QStringLiteral("⌕"));
    else if (name == QLatin1String("more_operation"))
        image = moreDots();
    else if (name == QLatin1String("downLoad_img"))
        image = barGlyph(QStringLiteral("⇩"));
    else if (name == QLatin1String("info"))
        image = barGlyph(QStringLiteral("ⓘ"));
    else if (name == QLatin1String("interest_detail_map_nor"))
        image = barGlyph(QStringLiteral("▦"));
    else if (name == QLatin1String("interest_detail_edit_nor"))
        image = barGlyph(QStringLiteral("✎"));
    else if (name == QLatin1String("interest_detail_dl_nor") || name == QLatin1String("have_interest_detail_dl"))
        image = barGlyph(QStringLiteral("⇩"));
    else if (name == QLatin1String("interest_detail_dest_nor"))
        image = barGlyph(QStringLiteral("⚑"));
    else if (name == QLatin1String("interest_detail_alarmClock"))
        image = barGlyph(QStringLiteral("◎"));
    else if (name == QLatin1String("interest_detail_delete"))
        image = barGlyph(QStringLiteral("✕"));
    else if (name == QLatin1String("icon_import"))
        image = importPhotos();
    else if (name == QLatin1String("interest_poi_time"))
        image = barGlyph(QStringLiteral("◷"));
    else if (name == QLatin1String("interest_poi_phone"))
        image = barGlyph(QStringLiteral("☎"));
    else if (name == QLatin1String("interest_poi_address_nor")) {
        // A pin of 25 by 35 fitted into 32 by 44 keeps its shape, so the height decides: 44 * 25 /
        // 35 makes it about 31 wide.
        image = pin(QColor(90, 90, 90)).scaled(16 * kScale, 22 * kScale, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        // With a ratio of 2 the 44 pixels of height count as 22 points.
        image.setDevicePixelRatio(kScale);
    }
    else
        image = TrackListImages::imageNamed(name);
    // Tool box pictures that arrive with a ratio of 1 are treated as double density, so 48 pixels
    // show as 24 points. A null image has no width and is left alone.
    if (image.devicePixelRatio() == 1 && image.width() > 0 && name.startsWith(QLatin1String("toolBox")))
        image.setDevicePixelRatio(kScale);
    // Null results are stored as well, so a name without a picture is not looked up again.
    cache.insert(name, image);
    return image;
}

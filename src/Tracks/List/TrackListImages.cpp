/*
 * Paints list pictures with QPainter instead of loading image files. The public lookup drops a
 * ".png" ending, then tries exact names, then a prefix and a number pattern; the line icons come
 * last because that routine answers whatever name is left. The routines draw in points on a
 * transparent image that holds two pixels per point. No finished picture is kept here, so asking
 * again for one of these paints it again. Recolouring is a separate step that works on a finished
 * picture through its alpha.
 */
#include "Tracks/List/TrackListImages.h"

#include "Controls/Cells/CellImages.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>

#include <cmath>
#include <iterator>

namespace {

constexpr int kScale = 2; // drawn at twice the point size

// Takes a size in points and returns four times as many pixels: 40 by 18 gives an image of 80 by
// 36. The fill is needed because a new QImage starts with undefined pixels. The pixel ratio has to
// be set before a QPainter opens on the image, since that is what lets the callers draw in points
// without scaling anything themselves.
QImage canvas(int w, int h)
{
    QImage image(w * kScale, h * kScale, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    image.setDevicePixelRatio(kScale);
    return image;
}

// A rounded badge picture that the badge's title is drawn over.
QImage badge(const QColor &border)
{
    QImage image = canvas(40, 18);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(border, 1));
    p.setBrush(Qt::white);
    // The half-point inset keeps the one-point pen whole. The pen is centred on the outline, so a
    // rectangle from 0.5 to 39.5 paints from 0 to 40, the full canvas width; starting at 0 would
    // cut half the border off.
    p.drawRoundedRect(QRectF(0.5, 0.5, 39, 17), 3, 3);
    return image;
}

// The type pictures named by track type number. Code 0 reads as "every type" in the type
// lists (the big pictures) and as an unknown type on a track's own row.
QImage numberedTypeIcon(int code, bool big, bool outline)
{
    // Indexed by type code, so the order is part of the meaning: a new type goes at the end and
    // inserting one shifts those after it.
    static const char *const glyphs[] = {"?", "驾", "骑", "水", "飞", "滑", "雪", "其", "步"};
    // The big test comes first so that code 0 can mean two things: big gives "全", small falls
    // through to the table and gives "?". Codes outside the table share the glyph of code 7: with
    // nine entries, 8 gives "步", while 9 and -1 both give "其". The cast to int keeps the
    // comparison signed.
    const QString glyph = big && code == 0 ? QStringLiteral("全")
                          : code >= 0 && code < int(std::size(glyphs)) ? QString::fromUtf8(glyphs[code])
                                                                      : QStringLiteral("其");
    const int side = big ? 36 : 18;
    QImage image = canvas(side, side);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF disc(1, 1, side - 2, side - 2);
    if (outline) {
        p.setPen(QPen(TrackListImages::kThemeGreen, 1.5));
        // Shrinking by 0.75, half the pen width, puts the outer edge of the ring exactly where the
        // filled disc ends, so both styles have the same size. No brush has been set at this
        // point, which leaves the inside transparent.
        p.drawEllipse(disc.adjusted(0.75, 0.75, -0.75, -0.75));
        p.setPen(TrackListImages::kThemeGreen);
    } else {
        p.setPen(Qt::NoPen);
        p.setBrush(TrackListImages::kThemeGreen);
        p.drawEllipse(disc);
        p.setPen(Qt::white);
    }
    QFont font = p.font();
    // The font size is in points like the other coordinates, so 16 covers 32 pixels of the image.
    font.setPixelSize(big ? 16 : 10);
    p.setFont(font);
    p.drawText(disc, Qt::AlignCenter, glyph);
    return image;
}

// Looks the full name up, prefix included, and draws the same disc and font size as the big filled
// numbered icon. A kind that is not in the table still gets its green disc, with a dot in place of
// the character.
QImage typeIcon(const QString &name)
{
    static const QHash<QString, QString> glyphs = {
        {QStringLiteral("track_type_unknown"), QStringLiteral("?")}, {QStringLiteral("track_type_drive"), QStringLiteral("驾")},
        {QStringLiteral("track_type_ride"), QStringLiteral("骑")},   {QStringLiteral("track_type_water"), QStringLiteral("水")},
        {QStringLiteral("track_type_flight"), QStringLiteral("飞")}, {QStringLiteral("track_type_skate"), QStringLiteral("滑")},
        {QStringLiteral("track_type_ski"), QStringLiteral("雪")},    {QStringLiteral("track_type_other"), QStringLiteral("其")},
        {QStringLiteral("track_type_walk"), QStringLiteral("步")},   {QStringLiteral("track_type_all"), QStringLiteral("全")},
    };
    QImage image = canvas(36, 36);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(TrackListImages::kThemeGreen);
    p.drawEllipse(QRectF(1, 1, 34, 34));
    p.setPen(Qt::white);
    QFont font = p.font();
    font.setPixelSize(16);
    p.setFont(font);
    p.drawText(QRectF(1, 1, 34, 34), Qt::AlignCenter, glyphs.value(name, QStringLiteral("·")));
    return image;
}

// The bar and menu icons: simple line drawings on a 24-point square, in dark grey; the bars
// tint them.
QImage lineIcon(const QString &name)
{
    QImage image = canvas(24, 24);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Shared starting pen for the branches below. A branch that wants another colour or a filled
    // shape sets its own pen or brush, which lasts only as long as this painter.
    p.setPen(QPen(QColor(110, 110, 110), 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    if (name == QLatin1String("manager")) {
        for (int i = 0; i < 3; ++i) {
            // Each bullet is 3 points high and starts 1.5 above its line, so the centres at 6, 12
            // and 18 match the lines.
            p.drawEllipse(QRectF(3, 4.5 + i * 6, 3, 3));
            p.drawLine(QPointF(9, 6 + i * 6), QPointF(21, 6 + i * 6));
        }
    } else if (name == QLatin1String("create-album")) {
        p.drawRoundedRect(QRectF(3, 5, 16, 16), 2, 2);
        p.drawLine(QPointF(6, 2.5), QPointF(21.5, 2.5));
        p.drawLine(QPointF(21.5, 2.5), QPointF(21.5, 18));
        p.drawLine(QPointF(11, 9), QPointF(11, 17));
        p.drawLine(QPointF(7, 13), QPointF(15, 13));
    } else if (name == QLatin1String("create-folder")) {
        p.drawRoundedRect(QRectF(2, 6, 20, 14), 2, 2);
        p.drawLine(QPointF(12, 9), QPointF(12, 17));
        p.drawLine(QPointF(8, 13), QPointF(16, 13));
    } else if (name == QLatin1String("icon_sort") || name == QLatin1String("icon_sort_reverse")) {
        // Both names share the stem and the three shortening bars; only the arrow head moves, to
        // the bottom for the reverse order and to the top otherwise.
        const bool reverse = name.endsWith(QLatin1String("reverse"));
        p.drawLine(QPointF(8, 3), QPointF(8, 21));
        if (reverse) {
            p.drawLine(QPointF(8, 21), QPointF(4, 17));
            p.drawLine(QPointF(8, 21), QPointF(12, 17));
        } else {
            p.drawLine(QPointF(8, 3), QPointF(4, 7));
            p.drawLine(QPointF(8, 3), QPointF(12, 7));
        }
        p.drawLine(QPointF(14, 7), QPointF(21, 7));
        p.drawLine(QPointF(14, 12), QPointF(19, 12));
        p.drawLine(QPointF(14, 17), QPointF(17, 17));
    } else if (name == QLatin1String("icon_import_track")) {
        p.drawLine(QPointF(12, 3), QPointF(12, 15));
        p.drawLine(QPointF(12, 15), QPointF(7, 10));
        p.drawLine(QPointF(12, 15), QPointF(17, 10));
        p.drawLine(QPointF(4, 20), QPointF(20, 20));
    } else if (name == QLatin1String("icon_add_to_map_nor") || name == QLatin1String("unload")) {
        QPainterPath pin;
        pin.moveTo(12, 21);
        // One curve climbs from the tip at (12, 21) to the top at (12, 4), and its mirror image
        // about x = 12 returns to the tip, which closes the outline.
        pin.cubicTo(5, 13, 5, 4, 12, 4);
        pin.cubicTo(19, 4, 19, 13, 12, 21);
        p.drawPath(pin);
        if (name == QLatin1String("unload"))
            p.drawLine(QPointF(4, 4), QPointF(20, 20));
        else
            p.drawEllipse(QRectF(10, 8, 4, 4));
    } else if (name == QLatin1String("downLoad_img")) {
        p.drawLine(QPointF(12, 3), QPointF(12, 14));
        p.drawLine(QPointF(12, 14), QPointF(7.5, 9.5));
        p.drawLine(QPointF(12, 14), QPointF(16.5, 9.5));
        QPainterPath tray(QPointF(4, 14));
        tray.lineTo(4, 20);
        tray.lineTo(20, 20);
        tray.lineTo(20, 14);
        p.drawPath(tray);
    } else if (name == QLatin1String("collect_btn_img")) {
        QPolygonF star;
        for (int i = 0; i < 10; ++i) {
            // Ten corners, 36 degrees apart, alternate between the outer radius 9.5 and the inner
            // 4.2, starting straight up at -90 degrees. Corner 0 lands at (12, 3.3) and corner 5
            // at (12, 17). The centre sits at 12.8 rather than 12 because a five-pointed star
            // reaches less far down than up; the shift makes it span about 3.3 to 20.5.
            const double r = i % 2 ? 4.2 : 9.5;
            const double a = (-90 + i * 36) * M_PI / 180;
            star << QPointF(12 + r * std::cos(a), 12.8 + r * std::sin(a));
        }
        p.drawPolygon(star);
    } else if (name == QLatin1String("track_praise")) {
        QPainterPath heart(QPointF(12, 20));
        heart.cubicTo(1, 12, 5, 3, 12, 8);
        heart.cubicTo(19, 3, 23, 12, 12, 20);
        p.drawPath(heart);
    } else if (name == QLatin1String("icon-action")) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(110, 110, 110));
        for (int i = 0; i < 3; ++i)
            p.drawEllipse(QPointF(5 + i * 7, 12), 2, 2);
    } else if (name == QLatin1String("icon_move_to_folder_nor")) {
        p.drawRoundedRect(QRectF(2, 6, 20, 14), 2, 2);
        p.drawLine(QPointF(7, 13), QPointF(17, 13));
        p.drawLine(QPointF(17, 13), QPointF(13, 9));
        p.drawLine(QPointF(17, 13), QPointF(13, 17));
    } else if (name == QLatin1String("interest_detail_saveTo_cloud")) {
        QPainterPath cloud;
        cloud.moveTo(6, 18);
        cloud.cubicTo(1, 18, 1, 11, 6, 11);
        cloud.cubicTo(7, 5, 16, 5, 17, 10);
        cloud.cubicTo(22, 10, 22, 18, 17, 18);
        cloud.closeSubpath();
        p.drawPath(cloud);
        p.drawLine(QPointF(12, 16), QPointF(12, 11));
    } else if (name == QLatin1String("interest_detail_delete")) {
        p.drawLine(QPointF(4, 6), QPointF(20, 6));
        p.drawLine(QPointF(9, 6), QPointF(10, 3));
        p.drawLine(QPointF(10, 3), QPointF(14, 3));
        p.drawLine(QPointF(14, 3), QPointF(15, 6));
        p.drawRect(QRectF(6, 6, 12, 15));
    } else if (name == QLatin1String("ic_screen_drop_down") || name == QLatin1String("ic_screen_up")) {
        // White replaces the grey here, so these arrows only show on a darker background.
        p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        if (name.endsWith(QLatin1String("up"))) {
            p.drawLine(QPointF(6, 15), QPointF(12, 9));
            p.drawLine(QPointF(12, 9), QPointF(18, 15));
        } else {
            p.drawLine(QPointF(6, 9), QPointF(12, 15));
            p.drawLine(QPointF(12, 15), QPointF(18, 9));
        }
    } else if (name == QLatin1String("button-Return")) {
        p.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawLine(QPointF(15, 4), QPointF(7, 12));
        p.drawLine(QPointF(7, 12), QPointF(15, 20));
    } else if (name == QLatin1String("milestone") || name == QLatin1String("hide-milestone")) {
        p.setPen(QPen(TrackListImages::kThemeGreen, 1.8));
        p.drawLine(QPointF(7, 3), QPointF(7, 21));
        // The brush is set after the pole and fills just the flag. The hidden variant is the same
        // picture with a red slash over it; tinting would turn flag and slash into one colour.
        p.setBrush(TrackListImages::kThemeGreen);
        p.drawRect(QRectF(7, 4, 11, 7));
        if (name.startsWith(QLatin1String("hide"))) {
            p.setPen(QPen(QColor(212, 111, 99), 1.8));
            p.drawLine(QPointF(3, 21), QPointF(21, 3));
        }
    } else if (name.startsWith(QLatin1String("import-")) || name.startsWith(QLatin1String("hide-track"))) {
        // The ring is common to this whole family and the exact name picks the mark inside it. A
        // name with a matching prefix but no mark of its own keeps the plain ring and does not
        // reach the grey disc below.
        p.drawEllipse(QRectF(4, 4, 16, 16));
        if (name == QLatin1String("hide-track"))
            p.drawLine(QPointF(4, 20), QPointF(20, 4));
        else if (name == QLatin1String("import-locate"))
            p.drawEllipse(QRectF(10, 10, 4, 4));
        else if (name == QLatin1String("import-color"))
            p.fillRect(QRectF(9, 9, 6, 6), QColor(212, 111, 99));
        else if (name == QLatin1String("import-navigate") || name == QLatin1String("import-navigating"))
            p.drawLine(QPointF(9, 15), QPointF(15, 9));
        else if (name == QLatin1String("import-show"))
            p.drawEllipse(QRectF(8, 10, 8, 4));
        else if (name == QLatin1String("import-remove"))
            p.drawLine(QPointF(8, 12), QPointF(16, 12));
    } else {
        // Fallback for names that no branch knows: a visible picture of the usual 24-point size.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(190, 190, 190));
        p.drawEllipse(QRectF(6, 6, 12, 12));
    }
    return image;
}

QImage sad()
{
    QImage image = canvas(80, 80);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(190, 190, 190), 3));
    p.drawEllipse(QRectF(6, 6, 68, 68));
    // Set only after the face outline is drawn, so the face stays hollow and the two eyes are
    // filled.
    p.setBrush(QColor(190, 190, 190));
    p.drawEllipse(QRectF(26, 28, 6, 6));
    p.drawEllipse(QRectF(48, 28, 6, 6));
    p.setBrush(Qt::NoBrush);
    // QPainter counts angles in sixteenths of a degree, anticlockwise from three o'clock. The arc
    // runs from 30 to 150 degrees, over the top of its ellipse, so the middle of the mouth is at y
    // = 48 and its ends hang down to y = 53.
    p.drawArc(QRectF(24, 48, 32, 20), 30 * 16, 120 * 16);
    return image;
}

} // namespace

// Two mirrored curves meet at the bottom tip (8, 13) and the notch (8, 3). Control points such as
// x = -4 and x = 20 lie outside the canvas on purpose: the curve is only pulled towards them and
// gets no further left than about x = 1.7.
static QImage heart()
{
    QImage image = canvas(16, 14);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    QPainterPath path(QPointF(8, 13));
    path.cubicTo(-4, 4, 4, -3, 8, 3);
    path.cubicTo(12, -3, 20, 4, 8, 13);
    p.drawPath(path);
    return image;
}

// A rounded tag: filled grey for a private album, outlined green for a public one.
static QImage privacyTag(bool isPrivate)
{
    QImage image = canvas(14, 14);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor color = isPrivate ? QColor(153, 153, 153) : TrackListImages::kThemeGreen;
    p.setPen(QPen(color, 1.5));
    p.setBrush(isPrivate ? color : QColor(Qt::transparent));
    p.drawRoundedRect(QRectF(1.5, 5.5, 11, 7.5), 1.5, 1.5);
    p.setBrush(Qt::NoBrush);
    QPainterPath shackle(QPointF(4, 5.5));
    // A negative sweep runs clockwise, so this goes from the left side over the top and down to
    // the right side at (10, 5), where it meets the body: a closed lock.
    shackle.arcTo(QRectF(4, 1, 6, 8), 180, -180);
    // The open lock rebuilds the path from its start, because arcTo would otherwise add to the
    // closed one. Sweeping 150 degrees instead of 180 ends near (9.6, 3), clear of the body.
    if (!isPrivate)
        shackle = QPainterPath(QPointF(4, 5.5)), shackle.arcTo(QRectF(4, 1, 6, 8), 180, -150);
    p.drawPath(shackle);
    return image;
}

static QImage smallTrack()
{
    QImage image = canvas(12, 12);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(150, 150, 150), 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath path(QPointF(1.5, 10));
    path.cubicTo(4, 2, 7, 12, 10.5, 2);
    p.drawPath(path);
    // Comes after the path is drawn: drawPath fills with the current brush, so an earlier brush
    // would turn the curve into a solid shape.
    p.setBrush(QColor(150, 150, 150));
    p.drawEllipse(QPointF(10.5, 2), 1.2, 1.2);
    return image;
}

static QImage addAlbum()
{
    QImage image = canvas(20, 20);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(TrackListImages::kThemeGreen, 1.5, Qt::SolidLine, Qt::RoundCap));
    p.drawEllipse(QRectF(1.5, 1.5, 17, 17));
    p.drawLine(QPointF(10, 6), QPointF(10, 14));
    p.drawLine(QPointF(6, 10), QPointF(14, 10));
    return image;
}

// Maps a name to its picture. The ending is removed once, up front, so "sad" and "sad.png" are the
// same picture and the comparisons below use bare names.
QImage TrackListImages::imageNamed(const QString &raw)
{
    QString name = raw;
    if (name.endsWith(QLatin1String(".png")))
        name.chop(4);
    if (name == QLatin1String("icon_trackImg"))
        return smallTrack();
    if (name == QLatin1String("addAlbum_btn_img"))
        return addAlbum();
    if (name == QLatin1String("icon-heart-normal"))
        return heart();
    if (name == QLatin1String("album-private") || name == QLatin1String("album-public"))
        return privacyTag(name == QLatin1String("album-private"));
    // These are drawn by CellImages under a "list_" prefix, so "folder" is asked for there as
    // "list_folder".
    if (name == QLatin1String("checkmark_on") || name == QLatin1String("checkmark_off") || name == QLatin1String("folder"))
        return CellImages::imageNamed(QStringLiteral("list_") + name);
    if (name == QLatin1String("backups"))
        return badge(QColor(244, 175, 97));
    // The three privacy names share one grey badge; the picture itself does not tell them apart.
    if (name == QLatin1String("track-secret") || name == QLatin1String("track-private") || name == QLatin1String("track-public"))
        return badge(QColor(153, 153, 153));
    if (name == QLatin1String("bk-loaded"))
        return badge(kThemeGreen);
    if (name == QLatin1String("btn_track_navigation_sel")) {
        QImage image = canvas(18, 18);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(70, 140, 230));
        QPainterPath arrow(QPointF(9, 1));
        arrow.lineTo(17, 17);
        arrow.lineTo(9, 13);
        arrow.lineTo(1, 17);
        arrow.closeSubpath();
        p.drawPath(arrow);
        return image;
    }
    if (name == QLatin1String("sad"))
        return sad();
    if (name.startsWith(QLatin1String("track_type_")))
        return typeIcon(name);
    // Group 1 is the big part, group 2 the outline inside it, group 3 the number.
    // "icon-track-type-big-outline-3" gives a big ring for code 3 and "icon-track-type--1" a small
    // disc for code -1. Outline exists only together with big, so "icon-track-type-outline-3" does
    // not match and ends as the grey disc.
    static const QRegularExpression numberedType(QStringLiteral("^icon-track-type-(big-(outline-)?)?(-?\\d+)$"));
    if (const QRegularExpressionMatch m = numberedType.match(name); m.hasMatch())
        return numberedTypeIcon(m.captured(3).toInt(), m.capturedLength(1) > 0, m.capturedLength(2) > 0);
    return lineIcon(name);
}

// SourceIn keeps the alpha of the picture and takes the colour from the fill, so a
// half-transparent edge pixel stays half transparent in the new colour. The conversion guarantees
// an alpha channel to work with. The caller's image is not changed, since painting detaches the
// copy from shared pixels.
QImage TrackListImages::tinted(const QImage &image, const QColor &color)
{
    QImage out = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter p(&out);
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    // rect() counts pixels while the painter counts points, so at ratio 2 this covers twice the
    // needed width and height. The surplus is clipped.
    p.fillRect(out.rect(), color);
    return out;
}

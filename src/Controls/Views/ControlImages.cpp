/*
 * Supplies small pictures by name, taking the bundled resource when it loads and otherwise
 * painting a substitute with QPainter. The drawing code is a chain of name tests, where each match
 * fills a transparent canvas of fixed size and returns it, and a name that matches nothing falls
 * through to a null image. Nothing is kept between calls, so each request loads or paints again.
 * Tinting is a separate step on a finished image and uses its alpha alone.
 */
#include "Controls/Views/ControlImages.h"

#include <QFile>
#include <QPainter>
#include <QPainterPath>

namespace {

QImage canvas(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so without this fill the parts a drawing leaves
    // bare would show garbage.
    image.fill(Qt::transparent);
    return image;
}

// Any circled name other than the checkmark and the error gets the exclamation mark of the last
// branch.
QImage statusIcon(const QString &name)
{
    QImage image = canvas(37, 37);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 2.5));
    // The pen adds 1.25 on each side, so the ring spans 0.75 to 36.25 and stays inside the 37
    // pixel canvas.
    p.drawEllipse(QRectF(2, 2, 33, 33));
    if (name == QStringLiteral("icon-checkmark-circled")) {
        QPainterPath tick(QPointF(11, 19));
        tick.lineTo(16.5, 24.5);
        tick.lineTo(26.5, 13);
        p.drawPath(tick);
    } else if (name == QStringLiteral("icon-error-circled")) {
        p.drawLine(QPointF(13, 13), QPointF(24, 24));
        p.drawLine(QPointF(24, 13), QPointF(13, 24));
    } else {
        p.drawLine(QPointF(18.5, 10), QPointF(18.5, 21));
        p.drawPoint(QPointF(18.5, 26.5));
    }
    return image;
}

QImage drawn(const QString &name)
{
    if (name.startsWith(QStringLiteral("icon-")) && name.endsWith(QStringLiteral("-circled")))
        return statusIcon(name);
    // Only two of the four names count as selected. The "No_" test is needed because
    // icon_My_activity_No_Selected also ends in "_Selected", while checkbox_unSelected.png passes
    // neither test and so gets the grey ring.
    if (name == QStringLiteral("icon_My_activity_No_Selected") || name == QStringLiteral("icon_My_activity_Selected")
        || name == QStringLiteral("checkbox_unSelected.png") || name == QStringLiteral("checkbox_selected.png")) {
        // A radio mark: an empty grey ring, or a green ring around a green dot.
        const bool selected = name == QStringLiteral("checkbox_selected.png")
                              || (name.endsWith(QStringLiteral("_Selected")) && !name.contains(QStringLiteral("No_")));
        QImage image = canvas(18, 18);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor color = selected ? QColor(54, 166, 108) : QColor(190, 190, 190);
        p.setPen(QPen(color, 1.5));
        p.drawEllipse(QRectF(1.5, 1.5, 15, 15));
        if (selected) {
            // Without a pen the dot is exactly 8 wide, from 5 to 13, and shares its centre at 9
            // with the ring.
            p.setPen(Qt::NoPen);
            p.setBrush(color);
            p.drawEllipse(QRectF(5, 5, 8, 8));
        }
        return image;
    }
    if (name == QStringLiteral("sport_item_select_yes") || name == QStringLiteral("sport_item_select_no")) {
        // A check box: a grey rounded square, or a green one with a white tick.
        const bool selected = name.endsWith(QStringLiteral("_yes"));
        QImage image = canvas(22, 22);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        if (selected) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(54, 166, 108));
            p.drawRoundedRect(QRectF(1, 1, 20, 20), 4, 4);
            QPainterPath tick(QPointF(6, 11.5));
            tick.lineTo(9.5, 15);
            tick.lineTo(16, 7.5);
            p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            // The green brush must go first: drawPath would close the open tick and fill it as a
            // triangle.
            p.setBrush(Qt::NoBrush);
            p.drawPath(tick);
        } else {
            p.setPen(QPen(QColor(190, 190, 190), 1.5));
            // With its 1.5 pen this outline reaches from 0.75 to 21.25, close to the green
            // square's 1 to 21, so the box hardly changes size when toggled.
            p.drawRoundedRect(QRectF(1.5, 1.5, 19, 19), 4, 4);
        }
        return image;
    }
    if (name == QStringLiteral("spinner")) {
        // The drop-down arrow of a filter segment, drawn to be tinted.
        QImage image = canvas(7, 7);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        // Half of the 7 by 7 square, with the right angle at the bottom right. Black serves only
        // as full alpha, since tinted() replaces the colour.
        p.drawPolygon(QPolygonF({QPointF(7, 0), QPointF(7, 7), QPointF(0, 7)}));
        return image;
    }
    if (name == QStringLiteral("icon-default")) {
        QImage image = canvas(60, 60);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(200, 200, 205));
        p.drawRoundedRect(QRectF(4, 10, 52, 40), 4, 4);
        p.setBrush(QColor(235, 235, 240));
        p.drawEllipse(QRectF(14, 17, 10, 10));
        QPainterPath hill(QPointF(8, 46));
        hill.lineTo(24, 30);
        hill.lineTo(34, 40);
        hill.lineTo(42, 33);
        hill.lineTo(52, 46);
        // The path is left open, as filling joins (52, 46) back to (8, 46) and so makes the base.
        // The light brush is still the one set for the circle.
        p.drawPath(hill);
        return image;
    }
    if (name == QStringLiteral("src_video_play")) {
        QImage image = canvas(60, 60);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Qt::white, 3));
        p.setBrush(QColor(0, 0, 0, 90));
        p.drawEllipse(QRectF(3, 3, 54, 54));
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        // The corners average to about (30.7, 30), which puts the triangle's weight near the
        // circle's centre at (30, 30).
        p.drawPolygon(QPolygonF({QPointF(24, 17), QPointF(44, 30), QPointF(24, 43)}));
        return image;
    }
    if (name == QStringLiteral("icon_sun")) {
        QImage image = canvas(40, 40);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(255, 170, 30), 2.5, Qt::SolidLine, Qt::RoundCap));
        for (int i = 0; i < 8; ++i) {
            // Each ray starts from the saved transform, otherwise the moves and turns would add
            // up. Moving before rotating makes (20, 20) the pivot: with i = 2 the turn is 90
            // degrees and the ray runs from (33, 20) to (38, 20).
            p.save();
            p.translate(20, 20);
            p.rotate(i * 45);
            p.drawLine(QPointF(0, -13), QPointF(0, -18));
            p.restore();
        }
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 190, 40));
        p.drawEllipse(QRectF(10, 10, 20, 20));
        return image;
    }
    if (name == QStringLiteral("icon_mountain")) {
        QImage image = canvas(120, 36);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(54, 166, 108));
        p.drawPolygon(QPolygonF({QPointF(0, 36), QPointF(38, 6), QPointF(62, 24), QPointF(82, 10),
                                 QPointF(120, 36)}));
        return image;
    }
    if (name == QStringLiteral("logo.png") || name == QStringLiteral("logo")) {
        QImage image = canvas(30, 30);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(54, 166, 108));
        p.drawEllipse(QRectF(0, 0, 30, 30));
        p.setBrush(Qt::white);
        p.drawPolygon(QPolygonF({QPointF(6, 22), QPointF(13, 10), QPointF(17, 16), QPointF(20, 12), QPointF(25, 22)}));
        return image;
    }
    if (name == QStringLiteral("qx_alert_bg")) {
        QImage image = canvas(60, 60);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(0, 0, 60, 60), 7, 7);
        p.setBrush(QColor(54, 166, 108));
        // The header band: rounded at the top, square where it meets the body.
        p.drawRoundedRect(QRectF(0, 0, 60, 34), 7, 7);
        // Covers the band from 17 to 34, where its lower rounded corners lie (27 to 34), and
        // leaves the upper ones (0 to 7) round.
        p.drawRect(QRectF(0, 17, 60, 17));
        return image;
    }
    return {};
}

} // namespace

QImage ControlImages::imageNamed(const QString &name)
{
    const QString path = QStringLiteral(":/images/%1.png").arg(name);
    if (QFile::exists(path)) {
        QImage image(path);
        // A resource that exists but can't be decoded also falls back to the drawing.
        if (!image.isNull())
            return image;
    }
    return drawn(name);
}

QImage ControlImages::tinted(const QImage &image, const QColor &color)
{
    QImage result = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter p(&result);
    // SourceIn keeps the colour only in proportion to the alpha already there: a half-transparent
    // pixel becomes the half-transparent tint, and a clear one stays clear. An image that is
    // opaque throughout therefore turns into a plain filled rectangle.
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(result.rect(), color);
    return result;
}

/*
 * Supplies map images by name, taking a bundled picture where there is one and otherwise painting
 * a substitute. imageNamed() asks ControlImages first and then drawn(), whose table maps exact
 * names to painting functions. Those are built from a few shared pieces: canvas() makes a
 * transparent high-density image, drawPin() and drawGlyph() compose the markers, and dot(), flag()
 * and bell() cover the rest. Painted images are not cached, so each request for one paints it
 * again. A name known to neither source gives a null image.
 */
#include "Map/Screens/MapScreenImages.h"

#include "Controls/Views/ControlImages.h"

#include <QHash>

#include <algorithm>
#include <functional>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int kScale = 2;

const QColor kGreen(54, 166, 108);
const QColor kRed(226, 72, 60);
const QColor kOrange(245, 144, 30);
const QColor kBlue(46, 132, 230);

QImage canvas(double w, double h)
{
    // Sizes are in logical units: 34 by 31 becomes 68 by 62 pixels, and 31.5 high becomes 63. With
    // the device pixel ratio set before a painter is opened, drawing code can keep using logical
    // coordinates.
    QImage image(int(w * kScale), int(h * kScale), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised memory, so it must be cleared before anything is painted
    // over it.
    image.fill(Qt::transparent);
    image.setDevicePixelRatio(kScale);
    return image;
}

// A drop pin filling the image, its tip at the bottom centre, with a white disc in its head.
QRectF drawPin(QPainter &p, double w, double h, const QColor &color)
{
    // The head may take at most the full width or 80% of the height, less 1 so the white outline
    // fits. For 34 by 31 that is min(34, 24.8) / 2 - 1 = 11.4, with the head centred at (17,
    // 12.4).
    const double r = std::min(w, h * 0.8) / 2 - 1;
    const QPointF head(w / 2, r + 1);
    QPainterPath pin;
    pin.moveTo(w / 2, h - 0.5);
    pin.cubicTo(QPointF(w / 2 - r * 0.35, h - r * 0.9), QPointF(head.x() - r, head.y() + r * 0.8),
                QPointF(head.x() - r, head.y()));
    // Starts at 180 degrees, the left end where the curve before it stopped, and turns clockwise
    // over the top to the right end, so the outline stays in one piece.
    pin.arcTo(QRectF(head.x() - r, head.y() - r, 2 * r, 2 * r), 180, -180);
    pin.cubicTo(QPointF(head.x() + r, head.y() + r * 0.8), QPointF(w / 2 + r * 0.35, h - r * 0.9),
                QPointF(w / 2, h - 0.5));
    p.setPen(QPen(Qt::white, 1.5));
    p.setBrush(color);
    p.drawPath(pin);
    const double inner = r * 0.62;
    // Returns the area for the white disc without painting it; drawGlyph() does that. In the 34 by
    // 31 pin its radius is 11.4 * 0.62, about 7.
    return QRectF(head.x() - inner, head.y() - inner, 2 * inner, 2 * inner);
}

// The words photo, voice and video select drawn symbols; other strings are written out as text. An
// empty one therefore leaves just the white disc, which bell() relies on.
void drawGlyph(QPainter &p, const QRectF &disc, const QColor &color, const QString &glyph)
{
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(disc);
    p.setPen(color);
    const QRectF box = disc.adjusted(1.5, 1.5, -1.5, -1.5);
    if (glyph == QLatin1String("photo")) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(color, 1.2));
        const QRectF frame = box.adjusted(1, 2, -1, -2);
        p.drawRect(frame);
        p.drawEllipse(frame.center(), frame.height() / 4, frame.height() / 4);
    } else if (glyph == QLatin1String("voice")) {
        p.setPen(QPen(color, 1.2));
        p.setBrush(color);
        const QRectF mic(box.center().x() - 1.6, box.top() + 1, 3.2, box.height() * 0.55);
        p.drawRoundedRect(mic, 1.6, 1.6);
        p.setBrush(Qt::NoBrush);
        // QPainter counts arcs in sixteenths of a degree. Starting at 180 and running 180 further
        // gives the lower half, the holder under the microphone.
        p.drawArc(QRectF(mic.left() - 2, mic.top() + 1, mic.width() + 4, mic.height() + 1), 180 * 16, 180 * 16);
        p.drawLine(QPointF(mic.center().x(), mic.bottom() + 2), QPointF(mic.center().x(), box.bottom()));
    } else if (glyph == QLatin1String("video")) {
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        QPainterPath play;
        play.moveTo(box.left() + box.width() * 0.3, box.top() + box.height() * 0.2);
        play.lineTo(box.right() - box.width() * 0.15, box.center().y());
        play.lineTo(box.left() + box.width() * 0.3, box.bottom() - box.height() * 0.2);
        play.closeSubpath();
        p.drawPath(play);
    } else {
        QFont font = p.font();
        // The text height follows the disc: in a 34 by 31 pin the box is about 11.1 high, which
        // gives a font of 8 pixels.
        font.setPixelSize(int(box.height() * 0.8));
        font.setBold(true);
        p.setFont(font);
        p.drawText(box, Qt::AlignCenter, glyph);
    }
}

QImage pin(double w, double h, const QColor &color, const QString &glyph)
{
    QImage image = canvas(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // drawPin() is an argument here, so the pin is painted first and the disc with its glyph lands
    // on top of it.
    drawGlyph(p, drawPin(p, w, h, color), color, glyph);
    return image;
}

QImage flag()
{
    QImage image = canvas(34, 31);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(90, 90, 90), 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(11, 4), QPointF(11, 30));
    // The pole is 2 wide around x = 11, so the cloth begins at its right edge, 12. The lower edge
    // repeats the upper curve 11 further down; change both together to keep the cloth evenly high.
    QPainterPath cloth(QPointF(12, 4));
    cloth.cubicTo(QPointF(18, 1), QPointF(22, 8), QPointF(29, 5));
    cloth.lineTo(QPointF(29, 16));
    cloth.cubicTo(QPointF(22, 19), QPointF(18, 12), QPointF(12, 15));
    cloth.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(kRed);
    p.drawPath(cloth);
    return image;
}

QImage dot(double side, const QColor &ring, const QString &text)
{
    QImage image = canvas(side, side);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 2));
    p.setBrush(ring);
    const QRectF outer(side * 0.2, side * 0.2, side * 0.6, side * 0.6);
    // Without a text the circle takes the middle 60%, 18 of 30. With one it fills the image up to
    // an inset of 1, half the pen width, so the white outline is not cut off.
    p.drawEllipse(text.isEmpty() ? outer : QRectF(1, 1, side - 2, side - 2));
    if (!text.isEmpty()) {
        QFont font = p.font();
        font.setPixelSize(int(side * 0.5));
        font.setBold(true);
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(QRectF(0, 0, side, side), Qt::AlignCenter, text);
    }
    return image;
}

QImage bell()
{
    // The finished pin is painted on again with a second painter. The image carries its pixel
    // ratio along, so the coordinates below are logical too, with 17 as the middle of the width of
    // 34.
    QImage image = pin(34, 31.5, kOrange, {});
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(kOrange);
    const double cx = 17, top = 6;
    QPainterPath body(QPointF(cx - 5, top + 9));
    body.cubicTo(QPointF(cx - 5, top), QPointF(cx + 5, top), QPointF(cx + 5, top + 9));
    body.lineTo(cx + 6.5, top + 10.5);
    body.lineTo(cx - 6.5, top + 10.5);
    body.closeSubpath();
    p.drawPath(body);
    p.drawEllipse(QPointF(cx, top + 12), 1.6, 1.6);
    return image;
}

QImage drawn(const QString &name)
{
    // Built once, on the first call, and it holds functions rather than images. Names are matched
    // exactly, including case, spelling and whether they end in .png, so a key must stay as
    // callers write it.
    static const QHash<QString, std::function<QImage()>> table{
        {QStringLiteral("anno_middle.png"), [] { return dot(30, kGreen, {}); }},
        {QStringLiteral("anno_start.png"), [] { return dot(30, kGreen, QStringLiteral("起")); }},
        {QStringLiteral("map_flag_img.png"), flag},
        {QStringLiteral("map_start_img.png"), [] { return pin(34, 31, kGreen, QStringLiteral("起")); }},
        {QStringLiteral("map_end_img.png"), [] { return pin(34, 31, kRed, QStringLiteral("终")); }},
        {QStringLiteral("trackAnnotation_text_IconNor"), [] { return pin(34, 31, kGreen, QStringLiteral("T")); }},
        {QStringLiteral("trackAnnotation_pic_IconNor"), [] { return pin(34, 31, kGreen, QStringLiteral("photo")); }},
        {QStringLiteral("trackAnnotation_voice_IconNor"), [] { return pin(34, 31, kGreen, QStringLiteral("voice")); }},
        {QStringLiteral("trackAnnotation_vedio_IconNor"), [] { return pin(34, 31, kGreen, QStringLiteral("video")); }},
        {QStringLiteral("point_navigation_dadian_text.png"), [] { return pin(34, 31, kOrange, QStringLiteral("T")); }},
        {QStringLiteral("point_navigation_dadian_pic.png"), [] { return pin(34, 31, kOrange, QStringLiteral("photo")); }},
        {QStringLiteral("point_navigation_dadian_sound.png"), [] { return pin(34, 31, kOrange, QStringLiteral("voice")); }},
        {QStringLiteral("point_navigation_dadian_video.png"), [] { return pin(34, 31, kOrange, QStringLiteral("video")); }},
        {QStringLiteral("point_interest.png"), [] { return pin(25, 35, kBlue, QStringLiteral("★")); }},
        {QStringLiteral("map_alarmpointimg.png"), bell},
        {QStringLiteral("route_bus.png"), [] { return dot(24, kBlue, QStringLiteral("B")); }},
        {QStringLiteral("route_rail.png"), [] { return dot(24, kBlue, QStringLiteral("R")); }},
    };
    const auto found = table.constFind(name);
    return found == table.constEnd() ? QImage() : found.value()();
}

} // namespace

QImage MapScreenImages::imageNamed(const QString &name)
{
    // Tried first, so adding a bundled picture under one of the names replaces the painted one
    // without a change here.
    const QImage bundled = ControlImages::imageNamed(name);
    if (!bundled.isNull())
        return bundled;
    return drawn(name);
}

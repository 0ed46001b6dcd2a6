/*
 * Paints the icons in code: a table maps resource names to drawing functions, and imageNamed looks
 * a name up and runs its function on a transparent double-resolution canvas. Names missing from
 * the table but carrying a sport or track prefix are passed to SportImages; the rest give a null
 * image. The drawing functions receive the side length and place their shapes mainly as fractions
 * of it, so they work at more than one size. Apart from the pictures, two helpers fade widgets
 * through an opacity effect and read that opacity back.
 */
#include "Map/MainMap/MainMapImages.h"

#include "Sport/Views/SportImages.h"

#include <QGraphicsOpacityEffect>
#include <QHash>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <functional>

namespace {

constexpr int kScale = 2;
constexpr double kSide = 30;

using Drawing = std::function<void(QPainter &, double side)>;

QImage drawn(const Drawing &draw, double side = kSide)
{
    QImage image(int(side * kScale), int(side * kScale), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // Set before the painter opens, so the drawing functions work in logical points: at side 30
    // their coordinates run from 0 to 30 while the canvas is 60 pixels wide.
    image.setDevicePixelRatio(kScale);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The starting state for each drawing is a white fill without outline; functions that stroke
    // lines set their own pen.
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    draw(p, side);
    return image;
}

void play(QPainter &p, double s)
{
    QPainterPath path;
    // The corners' mean x is (0.34 + 0.80 + 0.34) / 3, about 0.49 of the side, so the triangle
    // looks centred although its box lies to the right.
    path.moveTo(s * 0.34, s * 0.22);
    path.lineTo(s * 0.80, s * 0.5);
    path.lineTo(s * 0.34, s * 0.78);
    path.closeSubpath();
    p.drawPath(path);
}

// A magnifier: the place search.
void magnifier(QPainter &p, double s)
{
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::white, s * 0.09, Qt::SolidLine, Qt::RoundCap));
    p.drawEllipse(QPointF(s * 0.44, s * 0.44), s * 0.2, s * 0.2);
    // The handle starts just outside the lens: on the diagonal the circle ends at 0.44 + 0.2 ×
    // 0.707, about 0.58 of the side.
    p.drawLine(QPointF(s * 0.59, s * 0.59), QPointF(s * 0.78, s * 0.78));
}

// The toolbox: a grid of nine tools on a dark disc.
void toolbox(QPainter &p, double s)
{
    p.setBrush(QColor(0, 0, 0, 128));
    p.drawRoundedRect(QRectF(0, 0, s, s), 5, 5);
    p.setBrush(Qt::white);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            p.drawRoundedRect(QRectF(s * (0.24 + column * 0.2), s * (0.24 + row * 0.2), s * 0.13, s * 0.13), 1, 1);
}

void pause(QPainter &p, double s)
{
    p.drawRoundedRect(QRectF(s * 0.28, s * 0.22, s * 0.15, s * 0.56), 1.5, 1.5);
    p.drawRoundedRect(QRectF(s * 0.57, s * 0.22, s * 0.15, s * 0.56), 1.5, 1.5);
}

void stop(QPainter &p, double s)
{
    p.drawRoundedRect(QRectF(s * 0.27, s * 0.27, s * 0.46, s * 0.46), 2, 2);
}

void camera(QPainter &p, double s)
{
    QPainterPath body;
    body.addRoundedRect(QRectF(s * 0.14, s * 0.3, s * 0.72, s * 0.5), 3, 3);
    body.addRect(QRectF(s * 0.36, s * 0.2, s * 0.28, s * 0.12));
    QPainterPath lens;
    lens.addEllipse(QPointF(s * 0.5, s * 0.55), s * 0.15, s * 0.15);
    // Cutting the lens out leaves a hole through which the button's background shows; the smaller
    // white dot is then painted inside it, so a ring stays transparent.
    p.drawPath(body.subtracted(lens));
    p.drawEllipse(QPointF(s * 0.5, s * 0.55), s * 0.08, s * 0.08);
}

void chevronDown(QPainter &p, double s)
{
    p.setPen(QPen(Qt::white, s * 0.08, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({QPointF(s * 0.3, s * 0.4), QPointF(s * 0.5, s * 0.6), QPointF(s * 0.7, s * 0.4)}));
}

void chevronUp(QPainter &p, double s)
{
    p.setPen(QPen(Qt::white, s * 0.08, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({QPointF(s * 0.3, s * 0.6), QPointF(s * 0.5, s * 0.4), QPointF(s * 0.7, s * 0.6)}));
}

void close(QPainter &p, double s)
{
    p.setBrush(QColor(54, 166, 108));
    p.drawEllipse(QRectF(1, 1, s - 2, s - 2));
    p.setPen(QPen(Qt::white, s * 0.07, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(s * 0.35, s * 0.35), QPointF(s * 0.65, s * 0.65));
    p.drawLine(QPointF(s * 0.65, s * 0.35), QPointF(s * 0.35, s * 0.65));
}

void speaker(QPainter &p, double s, bool on, const QColor &ink = Qt::white)
{
    p.setBrush(ink);
    QPainterPath cone;
    cone.moveTo(s * 0.18, s * 0.4);
    cone.lineTo(s * 0.32, s * 0.4);
    cone.lineTo(s * 0.5, s * 0.24);
    cone.lineTo(s * 0.5, s * 0.76);
    cone.lineTo(s * 0.32, s * 0.6);
    cone.lineTo(s * 0.18, s * 0.6);
    cone.closeSubpath();
    p.drawPath(cone);
    p.setPen(QPen(ink, s * 0.06, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    if (on) {
        // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. From
        // -60 over 120 degrees gives a wave bulging to the right, even above and below the cone's
        // axis at half the side.
        p.drawArc(QRectF(s * 0.42, s * 0.34, s * 0.24, s * 0.32), -60 * 16, 120 * 16);
        p.drawArc(QRectF(s * 0.4, s * 0.22, s * 0.4, s * 0.56), -60 * 16, 120 * 16);
    } else {
        p.drawLine(QPointF(s * 0.6, s * 0.4), QPointF(s * 0.8, s * 0.6));
        p.drawLine(QPointF(s * 0.8, s * 0.4), QPointF(s * 0.6, s * 0.6));
    }
}

void bulb(QPainter &p, double s, bool on)
{
    p.setBrush(on ? Qt::white : QColor(255, 255, 255, 110));
    p.drawEllipse(QPointF(s * 0.5, s * 0.42), s * 0.2, s * 0.2);
    p.drawRect(QRectF(s * 0.42, s * 0.6, s * 0.16, s * 0.16));
}

// The map's keep-awake toggle has no background of its own, so its picture brings a plate.
void platedBulb(QPainter &p, double s, bool on)
{
    p.setBrush(QColor(54, 166, 108, 220));
    // The plate has to be painted first; bulb then sets its own brush and draws on top of it.
    p.drawRoundedRect(QRectF(0, 0, s, s), 3, 3);
    bulb(p, s, on);
}

void chart(QPainter &p, double s)
{
    p.drawRect(QRectF(s * 0.2, s * 0.5, s * 0.12, s * 0.3));
    p.drawRect(QRectF(s * 0.44, s * 0.3, s * 0.12, s * 0.5));
    p.drawRect(QRectF(s * 0.68, s * 0.4, s * 0.12, s * 0.4));
}

void tapHand(QPainter &p, double s)
{
    p.drawEllipse(QPointF(s * 0.5, s * 0.5), s * 0.3, s * 0.3);
    p.setBrush(QColor(54, 166, 108));
    p.drawEllipse(QPointF(s * 0.5, s * 0.5), s * 0.14, s * 0.14);
}

const QHash<QString, Drawing> &drawings()
{
    // Built on first use and kept. Keys must match exactly, including the .png that some of them
    // carry. The lambdas fix the on or off state, and for some the ink, of functions that take
    // more than a painter and a side.
    static const QHash<QString, Drawing> table = {
        {QStringLiteral("start_record_btn_img.png"), play},
        {QStringLiteral("reStart_record_btn_img.png"), play},
        {QStringLiteral("sport_pannel_continue"), play},
        {QStringLiteral("pause_record_btn_img.png"), pause},
        {QStringLiteral("icon_pannel_stop"), pause},
        {QStringLiteral("end_record_btn_img.png"), stop},
        {QStringLiteral("sport_pannel_stop"), stop},
        {QStringLiteral("btn_addmark_media"), camera},
        {QStringLiteral("nav_tack_pic"), camera},
        {QStringLiteral("nav_analysis"), chart},
        {QStringLiteral("icon_dragdown"), chevronDown},
        {QStringLiteral("sport_popViewDisappearIcon"), chevronUp},
        {QStringLiteral("sport-style-close"), close},
        {QStringLiteral("btn_out_full_screen_nor"), close},
        {QStringLiteral("btn_out_full_screen_pre"), close},
        {QStringLiteral("sport_speech_open"), [](QPainter &p, double s) { speaker(p, s, true); }},
        {QStringLiteral("sport_speech_close"), [](QPainter &p, double s) { speaker(p, s, false); }},
        // The map's voice toggle is white.
        {QStringLiteral("setting_audio_on"), [](QPainter &p, double s) { speaker(p, s, true, QColor(54, 166, 108)); }},
        {QStringLiteral("setting_audio_off"), [](QPainter &p, double s) { speaker(p, s, false, QColor(150, 150, 150)); }},
        {QStringLiteral("sport_screen_longlight_open"), [](QPainter &p, double s) { bulb(p, s, true); }},
        {QStringLiteral("sport_screen_longlight_close"), [](QPainter &p, double s) { bulb(p, s, false); }},
        {QStringLiteral("set_phoneBright_on.png"), [](QPainter &p, double s) { platedBulb(p, s, true); }},
        {QStringLiteral("set_phoneBright_off.png"), [](QPainter &p, double s) { platedBulb(p, s, false); }},
        {QStringLiteral("icon_help_showsportdata"), tapHand},
        {QStringLiteral("TrackMainViewSearchBtn"), magnifier},
        {QStringLiteral("btn_toolbox_normal"), toolbox},
    };
    return table;
}

} // namespace

QImage MainMapImages::imageNamed(const QString &name)
{
    // The table is asked before the prefixes, because names such as sport_speech_open also begin
    // with sport_ and would otherwise go to SportImages.
    const auto found = drawings().constFind(name);
    if (found != drawings().constEnd())
        return drawn(*found, name == QStringLiteral("sport-style-close") ? 44 : kSide);
    // Track and sport type icons are the sport screens' own.
    if (name.startsWith(QStringLiteral("sport_")) || name.startsWith(QStringLiteral("track_")))
        return SportImages::imageNamed(name);
    return {};
}

void setViewAlpha(QWidget *view, double alpha)
{
    if (!view)
        return;
    alpha = std::clamp(alpha, 0.0, 1.0);
    auto *effect = qobject_cast<QGraphicsOpacityEffect *>(view->graphicsEffect());
    // An opaque widget without an effect needs none. An existing effect still has to be updated,
    // also so that a widget that was invisible takes the mouse again.
    if (alpha >= 1.0 && !effect)
        return;
    if (!effect) {
        effect = new QGraphicsOpacityEffect(view);
        // The widget owns the effect from here on. It can hold one graphics effect at a time, so
        // one of another kind is replaced.
        view->setGraphicsEffect(effect);
    }
    effect->setOpacity(alpha);
    // At 0.005 clicks pass through to whatever lies beneath; from 0.01 on the widget takes them.
    view->setAttribute(Qt::WA_TransparentForMouseEvents, alpha < 0.01);
}

double viewAlpha(const QWidget *view)
{
    // No view, or a view without an opacity effect, reads as 1, which matches setViewAlpha leaving
    // opaque widgets without one.
    const auto *effect = view ? qobject_cast<QGraphicsOpacityEffect *>(view->graphicsEffect()) : nullptr;
    return effect ? effect->opacity() : 1.0;
}

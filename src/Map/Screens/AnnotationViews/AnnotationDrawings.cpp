#include "Map/Screens/AnnotationViews/AnnotationDrawings.h"

#include "Controls/Icons/Icons.h"
#include "Controls/Style/Palette.h"

#include <QPainter>
#include <QPainterPath>

#include <functional>

namespace {

// Draws a picture laid out on a `side` box in points, scaled into the pixels asked for.
QImage drawnInto(QSize pixels, qreal dpr, QSizeF side, const std::function<void(QPainter &)> &draw)
{
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(pixels.width() / side.width(), pixels.height() / side.height());
    draw(p);
    p.end();
    image.setDevicePixelRatio(dpr);
    return image;
}

// One half of the title bubble over a point: the halves stretch apart with the title, so the
// inner edge is straight and they join without a seam.
QImage bubbleHalf(QSize pixels, qreal dpr, bool left)
{
    return drawnInto(pixels, dpr, QSizeF(50, 46), [left](QPainter &p) {
        p.setPen(Qt::NoPen);
        p.setBrush(Palette::color(PaletteRole::BrandDeep));
        QPainterPath path;
        path.addRoundedRect(QRectF(0, 0, 50, 40), 6, 6);
        QPainterPath tail(QPointF(left ? 42 : 0, 39));
        tail.lineTo(left ? 50 : 8, 39);
        tail.lineTo(left ? 50 : 0, 46);
        tail.closeSubpath();
        p.drawPath(path.united(tail));
        p.drawRect(left ? QRectF(40, 0, 10, 40) : QRectF(0, 0, 10, 40));
    });
}

// The callout's white frame, stretched around its text.
QImage frame(QSize pixels, qreal dpr)
{
    return drawnInto(pixels, dpr, QSizeF(12, 12), [](QPainter &p) {
        p.setPen(QPen(Palette::color(PaletteRole::Divider), 1));
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(0.5, 0.5, 11, 11), 3, 3);
    });
}

// The callout's pointer, continuing the frame's edge down to the point.
QImage pointer(QSize pixels, qreal dpr)
{
    return drawnInto(pixels, dpr, QSizeF(16, 9), [](QPainter &p) {
        p.setPen(QPen(Palette::color(PaletteRole::Divider), 1));
        p.setBrush(Qt::white);
        QPainterPath path(QPointF(0, 0));
        path.lineTo(8, 8.5);
        path.lineTo(16, 0);
        p.drawPath(path);
    });
}

const Icons::Registrar kAnnotationFrameDrawing(IconId::AnnotationFrame,
                                               [](QSize pixels, const QColor &, qreal dpr) { return frame(pixels, dpr); });
const Icons::Registrar kAnnotationArrowDrawing(IconId::AnnotationArrow,
                                               [](QSize pixels, const QColor &, qreal dpr) { return pointer(pixels, dpr); });
const Icons::Registrar kPointTitleLeftDrawing(IconId::PointTitleLeft, [](QSize pixels, const QColor &, qreal dpr) {
    return bubbleHalf(pixels, dpr, true);
});
const Icons::Registrar kPointTitleRightDrawing(IconId::PointTitleRight, [](QSize pixels, const QColor &, qreal dpr) {
    return bubbleHalf(pixels, dpr, false);
});

} // namespace

void AnnotationDrawings::ensureRegistered()
{
    // The registrations above run when this file is linked; calling here makes sure it is.
}

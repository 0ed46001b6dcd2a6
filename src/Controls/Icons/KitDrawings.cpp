#include "Controls/Icons/KitDrawings.h"

#include "Controls/Icons/Icons.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// A transparent image of `pixels` whose painter draws in the design's own units (`units`
// wide and high), so each drawing keeps its proportions at any size.
struct Sketch {
    QImage image;
    QPainter painter;
    Sketch(QSize pixels, QSizeF units, qreal dpr)
        : image(pixels, QImage::Format_ARGB32_Premultiplied)
    {
        image.fill(Qt::transparent);
        painter.begin(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(pixels.width() / units.width(), pixels.height() / units.height());
        m_dpr = dpr;
    }
    QImage done()
    {
        painter.end();
        image.setDevicePixelRatio(m_dpr);
        return image;
    }
    qreal m_dpr = 1;
};

// The alert's frame, stretched between its caps: a white body under a header band.
QImage alertBackground(QSize pixels, const QColor &tint, qreal dpr)
{
    Sketch s(pixels, QSizeF(pixels) / dpr, dpr);
    const QSizeF size = QSizeF(pixels) / dpr;
    s.painter.setPen(Qt::NoPen);
    s.painter.setBrush(Palette::color(PaletteRole::OnBrand));
    s.painter.drawRoundedRect(QRectF(QPointF(0, 0), size), 7, 7);
    s.painter.setBrush(tint);
    // Rounded at the top, square where it meets the body.
    s.painter.drawRoundedRect(QRectF(0, 0, size.width(), 34), 7, 7);
    s.painter.drawRect(QRectF(0, 17, size.width(), 17));
    return s.done();
}

// The step bar's arrows, designed at 20 × 44.
QImage stepArrow(QSize pixels, const QColor &tint, qreal dpr, IconId id)
{
    Sketch s(pixels, QSizeF(20, 44), dpr);
    QPainter &p = s.painter;
    if (id == IconId::StepHeadSolid) {
        // The current step's point, following its filled button.
        p.setPen(Qt::NoPen);
        p.setBrush(tint);
        p.drawPolygon(QPolygonF({QPointF(0, 0), QPointF(18, 22), QPointF(0, 44)}));
    } else if (id == IconId::StepTailSolid) {
        // Before the current step: the filled button begins behind a notch.
        p.setPen(Qt::NoPen);
        p.setBrush(tint);
        p.drawPolygon(QPolygonF({QPointF(2, 0), QPointF(20, 0), QPointF(20, 44), QPointF(2, 44), QPointF(18, 22)}));
    } else {
        p.setPen(QPen(tint, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        QPainterPath path(QPointF(4, 6));
        path.lineTo(16, 22);
        path.lineTo(4, 38);
        p.drawPath(path);
    }
    return s.done();
}

// The pull-to-refresh illustration's ridge, designed at 120 × 36.
QImage mountain(QSize pixels, const QColor &tint, qreal dpr)
{
    Sketch s(pixels, QSizeF(120, 36), dpr);
    s.painter.setPen(Qt::NoPen);
    s.painter.setBrush(tint);
    s.painter.drawPolygon(
        QPolygonF({QPointF(0, 36), QPointF(38, 6), QPointF(62, 24), QPointF(82, 10), QPointF(120, 36)}));
    return s.done();
}

// The application's mark: a white ridge on a disc of the brand colour.
QImage logo(QSize pixels, const QColor &tint, qreal dpr)
{
    Sketch s(pixels, QSizeF(30, 30), dpr);
    s.painter.setPen(Qt::NoPen);
    s.painter.setBrush(tint);
    s.painter.drawEllipse(QRectF(0, 0, 30, 30));
    s.painter.setBrush(Palette::color(PaletteRole::OnBrand));
    s.painter.drawPolygon(
        QPolygonF({QPointF(6, 22), QPointF(13, 10), QPointF(17, 16), QPointF(20, 12), QPointF(25, 22)}));
    return s.done();
}

} // namespace

namespace icons_internal {

QList<std::pair<IconId, Icons::Drawing>> kitDrawings()
{
    QList<std::pair<IconId, Icons::Drawing>> drawings{
        {IconId::AlertBackground, alertBackground},
        {IconId::RefreshMountain, mountain},
        {IconId::AppLogo, logo},
    };
    for (IconId id : {IconId::StepHeadSolid, IconId::StepTailSolid, IconId::StepHeadEmpty})
        drawings.append({id, [id](QSize pixels, const QColor &tint, qreal dpr) {
                             return stepArrow(pixels, tint, dpr, id);
                         }});
    return drawings;
}

} // namespace icons_internal

#include "Account/Screens/Views/AccountDrawings.h"

#include "Controls/Icons/Icons.h"
#include "Controls/Style/Palette.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

// The login page's background: hills under an evening sky, an illustration no icon fits.
QImage landscape(QSize pixels, qreal dpr)
{
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Laid out on the 375 × 667 screen, scaled to the size asked for.
    p.scale(pixels.width() / 375.0, pixels.height() / 667.0);
    const QRectF r(0, 0, 375, 667);
    {
        QLinearGradient sky(r.topLeft(), r.bottomLeft());
        sky.setColorAt(0, Palette::color(PaletteRole::IllustrationSkyTop));
        sky.setColorAt(0.6, Palette::color(PaletteRole::IllustrationSkyMiddle));
        sky.setColorAt(1, Palette::color(PaletteRole::IllustrationSkyBottom));
        p.fillRect(r, sky);
        p.setPen(Qt::NoPen);
        QPainterPath far(QPointF(0, 470));
        far.lineTo(90, 400);
        far.lineTo(170, 450);
        far.lineTo(260, 380);
        far.lineTo(375, 440);
        far.lineTo(375, 667);
        far.lineTo(0, 667);
        p.setBrush(Palette::color(PaletteRole::IllustrationHillFar));
        p.drawPath(far);
        QPainterPath near(QPointF(0, 560));
        near.lineTo(120, 500);
        near.lineTo(230, 560);
        near.lineTo(375, 520);
        near.lineTo(375, 667);
        near.lineTo(0, 667);
        p.setBrush(Palette::color(PaletteRole::IllustrationHillNear));
        p.drawPath(near);
    }
    p.end();
    image.setDevicePixelRatio(dpr);
    return image;
}

const Icons::Registrar kLoginBackgroundDrawing(IconId::LoginBackground,
                                               [](QSize pixels, const QColor &, qreal dpr) { return landscape(pixels, dpr); });

} // namespace

void AccountDrawings::ensureRegistered()
{
    // The registration above runs when this file is linked; calling here makes sure it is.
}

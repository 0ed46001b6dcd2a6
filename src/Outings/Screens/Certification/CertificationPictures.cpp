/*
 * Paints the certification screens' pictures in code instead of loading image files. Each public
 * function takes a fresh canvas at double pixel density, draws on it in logical units and returns
 * the image. The card drawing is shared by the placeholders and the example strip, and scales
 * mostly with the rectangle it is given. Colours come from the palette at the moment of painting,
 * so an image already made does not follow a later palette change.
 */
#include "Outings/Screens/Certification/CertificationPictures.h"

#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Localization.h"

#include <QPainter>
#include <QPainterPath>

namespace {
using platform::keytext::text;

constexpr qreal kDpr = 2;

// Sizes are in logical units: 175 × 105 becomes 350 × 210 pixels. The ratio must be set before a
// painter opens on the image, or the drawing would cover only a quarter of it. The fill is needed
// because a new QImage holds uninitialised pixels.
QImage canvas(int width, int height, const QColor &fill = Qt::transparent)
{
    QImage image(int(width * kDpr), int(height * kDpr), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(kDpr);
    image.fill(fill);
    return image;
}

// Leaves the painter with no pen and the ink brush, so callers set their own again before drawing
// anything else.
void drawCard(QPainter &p, const QRectF &card, bool front)
{
    const QColor ink = Palette::color(PaletteRole::IconInkLight);
    p.setPen(QPen(ink, 1.5));
    p.setBrush(Palette::color(PaletteRole::PaperBar));
    p.drawRoundedRect(card, 6, 6);
    p.setBrush(ink);
    p.setPen(Qt::NoPen);
    if (front) {
        // The portrait area starts 32% of the width in from the right edge and is 22% wide,
        // leaving a 10% margin. On a card 135 wide that is about 30 units with 13.5 to spare.
        const QRectF face(card.right() - card.width() * 0.32, card.top() + card.height() * 0.2, card.width() * 0.22,
                          card.height() * 0.55);
        p.drawEllipse(QRectF(face.left() + face.width() * 0.2, face.top(), face.width() * 0.6, face.width() * 0.6));
        p.drawRoundedRect(QRectF(face.left(), face.top() + face.width() * 0.65, face.width(), face.height() * 0.45), 4, 4);
        // Four text bars, the last one longer. On the 135 × 89 card they lie 16 units apart, and
        // the last ends near x 106, just short of the portrait at 112.
        for (int i = 0; i < 4; ++i)
            p.drawRoundedRect(QRectF(card.left() + 12, card.top() + 14 + i * card.height() * 0.18,
                                     card.width() * (i == 3 ? 0.55 : 0.4), 5), 2, 2);
    } else {
        // The back has a round emblem at the top left and two bars at 62% and 78% of the height.
        p.drawEllipse(QRectF(card.left() + 12, card.top() + 12, card.height() * 0.3, card.height() * 0.3));
        for (int i = 0; i < 2; ++i)
            p.drawRoundedRect(QRectF(card.left() + card.width() * 0.3, card.top() + card.height() * (0.62 + i * 0.16),
                                     card.width() * 0.6, 5), 2, 2);
    }
}
} // namespace

namespace CertificationPictures {

QImage placeholder(Placeholder kind)
{
    QImage image = canvas(175, 105);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    if (kind == HandlePhoto) {
        const QColor ink = Palette::color(PaletteRole::IconInkLight);
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawEllipse(QRectF(62, 8, 36, 36));
        p.drawRoundedRect(QRectF(48, 48, 64, 57), 14, 14);
        // Drawn last so that the card's paper fill covers the figure's side: the body reaches x
        // 112 and the card begins at 92, which makes it look held in front.
        drawCard(p, QRectF(92, 52, 70, 44), true);
    } else {
        drawCard(p, QRectF(20, 8, 135, 89), kind == FrontPhoto);
    }
    return image;
}

QImage photoExample()
{
    QImage image = canvas(300, 75);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    drawCard(p, QRectF(4, 8, 88, 58), true);
    drawCard(p, QRectF(106, 8, 88, 58), false);
    // Set after the two cards, since drawCard changes pen and brush. The strip reads front, back,
    // then a person holding the card, whose right edge at 296 just fits the 300 width.
    const QColor ink = Palette::color(PaletteRole::IconInkLight);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawEllipse(QRectF(228, 6, 26, 26));
    p.drawRoundedRect(QRectF(218, 34, 46, 38), 10, 10);
    drawCard(p, QRectF(248, 38, 48, 32), true);
    return image;
}

// Unlike the other pictures this one has an opaque white ground, with a brand-coloured header over
// the top 110 units.
QImage guideAuthState()
{
    const int width = 300;
    const int height = 420;
    QImage image = canvas(width, height, Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor brand = Palette::color(PaletteRole::Brand);
    p.fillRect(QRectF(0, 0, width, 110), brand);
    p.setPen(Qt::white);
    p.setFont(KitStyle::font(FontRole::LargeFigure));
    p.drawText(QRectF(0, 28, width, 34), Qt::AlignCenter, text("领队认证"));
    p.setFont(KitStyle::font(FontRole::Detail));
    p.drawText(QRectF(0, 66, width, 22), Qt::AlignCenter, text("认证后享有4大特权"));
    // The strings are localisation keys, translated as each row is drawn; title first, description
    // second.
    const char *const kPrivileges[4][2] = {{"专属标识", "昵称旁显示认证领队标识"},
                                           {"收费活动", "可以发布收费的户外活动"},
                                           {"优先推荐", "活动优先展示在推荐位"},
                                           {"免费保险", "领取平台赠送的活动保险"}};
    for (int i = 0; i < 4; ++i) {
        // Rows start at 128, 180, 232 and 284, so the last circle ends at 320 of the 420 height. A
        // new privilege needs the array size and the loop bound raised together.
        const double top = 128 + i * 52;
        p.setPen(Qt::NoPen);
        p.setBrush(brand.lighter(170));
        p.drawEllipse(QRectF(24, top, 36, 36));
        p.setPen(brand);
        p.setFont(KitStyle::font(FontRole::Title));
        p.drawText(QRectF(24, top, 36, 36), Qt::AlignCenter, QString::number(i + 1));
        p.setPen(Palette::color(PaletteRole::Text));
        p.setFont(KitStyle::font(FontRole::Text));
        p.drawText(QRectF(72, top, width - 90, 18), Qt::AlignLeft | Qt::AlignVCenter, text(kPrivileges[i][0]));
        p.setPen(Palette::color(PaletteRole::SecondaryText));
        p.setFont(KitStyle::font(FontRole::Caption));
        p.drawText(QRectF(72, top + 20, width - 90, 16), Qt::AlignLeft | Qt::AlignVCenter, text(kPrivileges[i][1]));
    }
    return image;
}

QImage submitSuccess()
{
    QImage image = canvas(80, 80);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Palette::color(PaletteRole::Brand));
    p.drawEllipse(QRectF(2, 2, 76, 76));
    QPainterPath tick;
    tick.moveTo(22, 41);
    tick.lineTo(35, 54);
    tick.lineTo(59, 28);
    p.setPen(QPen(Qt::white, 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // Without this the brand brush would stay active and drawPath would fill the open tick as if
    // its ends were joined.
    p.setBrush(Qt::NoBrush);
    p.drawPath(tick);
    return image;
}

} // namespace CertificationPictures

#include "Messaging/Screens/Chat/Cells/ChatCellDrawings.h"

#include "Controls/Icons/Icons.h"
#include "Base/Images/ImageCanvas.h"
#include "Messaging/Screens/MessagingStyle.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

constexpr QSizeF kBubbleSize(40, 44); // points; the stretch point sits inside both caps
constexpr double kArrowWidth = 8;
constexpr qreal kBubbleScale = 1;

// A rounded body with the pointer on one side, its tip level with the middle of an avatar
// whose top is 8 points above the bubble's. Drawn in the bubble's points, scaled to `pixels`.
QImage bubble(QSize pixels, qreal dpr, bool arrowOnRight, const QColor &fill, const QColor &border)
{
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(pixels.width() / kBubbleSize.width(), pixels.height() / kBubbleSize.height());
    const double w = kBubbleSize.width(), h = kBubbleSize.height();
    const QRectF body = arrowOnRight ? QRectF(0.5, 0.5, w - kArrowWidth - 1, h - 1)
                                     : QRectF(kArrowWidth + 0.5, 0.5, w - kArrowWidth - 1, h - 1);
    QPainterPath path;
    path.addRoundedRect(body, 6, 6);
    QPainterPath arrow;
    if (arrowOnRight) {
        arrow.moveTo(body.right() - 1, 7);
        arrow.lineTo(w - 0.5, 12);
        arrow.lineTo(body.right() - 1, 18);
    } else {
        arrow.moveTo(body.left() + 1, 7);
        arrow.lineTo(0.5, 12);
        arrow.lineTo(body.left() + 1, 18);
    }
    arrow.closeSubpath();
    path = path.united(arrow);
    p.setPen(border.alpha() ? QPen(border, 0.8) : Qt::NoPen);
    p.setBrush(fill);
    p.drawPath(path);
    p.end();
    image.setDevicePixelRatio(dpr);
    return image;
}

// The bubbles stretch, so they are drawings, not icons; the own bubble takes the tint asked for.
const Icons::Registrar kChatBubbleMineDrawing(IconId::ChatBubbleMine, [](QSize pixels, const QColor &tint, qreal dpr) {
    return bubble(pixels, dpr, true, tint, Qt::transparent);
});
const Icons::Registrar kChatBubbleOthersDrawing(IconId::ChatBubbleOthers, [](QSize pixels, const QColor &, qreal dpr) {
    return bubble(pixels, dpr, false, Qt::white, MessagingStyle::otherBubbleRim());
});
const Icons::Registrar kChatBubbleAtMeDrawing(IconId::ChatBubbleAtMe, [](QSize pixels, const QColor &, qreal dpr) {
    return bubble(pixels, dpr, false, MessagingStyle::systemBubble(), MessagingStyle::systemBubbleRim());
});

} // namespace

namespace chat_cell_drawings {

ResizableImage stretchableBubble(IconId bubbleId, double leftCap, double topCap)
{
    ResizableImage resizable;
    resizable.resizingMode = ResizableImage::Stretch;
    if (bubbleId != IconId::ChatBubbleMine && bubbleId != IconId::ChatBubbleOthers && bubbleId != IconId::ChatBubbleAtMe)
        return resizable;
    resizable.image = Icons::image(bubbleId, kBubbleSize.toSize(), Icons::defaultRole(bubbleId), kBubbleScale);
    if (resizable.isNull())
        return resizable;
    const QSizeF size = image_canvas::pointSize(resizable.image);
    // One point after each cap is what stretches; everything else keeps its size.
    resizable.capInsets = QMarginsF(leftCap, topCap, std::max(0.0, size.width() - leftCap - 1),
                                    std::max(0.0, size.height() - topCap - 1));
    return resizable;
}

} // namespace chat_cell_drawings

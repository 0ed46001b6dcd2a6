/*
 * Paints the chat pictures with QPainter on first request and hands out the cached copy
 * afterwards. imageNamed maps a name to one of three drawing helpers, under a lock that guards the
 * cache, and stretchableImageNamed adds cap insets to its result. The helpers work in points,
 * which the painter scales by kScale.
 */
#include "Messaging/Chat/Cells/ChatCellImages.h"

#include "Controls/Images/ImageCanvas.h"

#include <QHash>
#include <QMutex>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr qreal kScale = 1;
constexpr QSizeF kBubbleSize(40, 44);  // points; the stretch pixel sits inside both caps
constexpr double kArrowWidth = 8;

// A rounded body with the pointer on one side, its tip level with the middle of an avatar
// whose top is 8 points above the bubble's.
QImage bubble(bool arrowOnRight, const QColor &fill, const QColor &border)
{
    QImage image = image_canvas::canvas(kBubbleSize, kScale);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(kScale, kScale);
    const double w = kBubbleSize.width(), h = kBubbleSize.height();
    // The half-point inset leaves room for the border stroke. With the pointer on the right the
    // body spans x 0.5 to 31.5 of 40, with it on the left 8.5 to 39.5.
    const QRectF body = arrowOnRight ? QRectF(0.5, 0.5, w - kArrowWidth - 1, h - 1)
                                     : QRectF(kArrowWidth + 0.5, 0.5, w - kArrowWidth - 1, h - 1);
    QPainterPath path;
    path.addRoundedRect(body, 6, 6);
    // The pointer's base lies one point inside the body, so the union below forms one outline with
    // no border line between the two.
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
    // A fully transparent border means no pen at all, so the shape is filled without an edge.
    p.setPen(border.alpha() ? QPen(border, 0.8) : Qt::NoPen);
    p.setBrush(fill);
    p.drawPath(path);
    return image;
}

QImage failedMark()
{
    QImage image = image_canvas::canvas(QSizeF(22, 22), kScale);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(kScale, kScale);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(232, 64, 54));
    p.drawEllipse(QRectF(1, 1, 20, 20));
    p.setBrush(Qt::white);
    // Bar and dot are both centred on x = 11, the middle of the disc: 9.75 + 2.5 / 2.
    p.drawRoundedRect(QRectF(9.75, 5, 2.5, 8.5), 1.2, 1.2);
    p.drawEllipse(QRectF(9.75, 14.8, 2.5, 2.5));
    return image;
}

// A small round badge with the sign of the gender.
QImage genderMark(bool male)
{
    QImage image = image_canvas::canvas(QSizeF(13, 13), kScale);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(kScale, kScale);
    p.setPen(QPen(Qt::white, 1));
    p.setBrush(male ? QColor(64, 148, 240) : QColor(244, 110, 160));
    p.drawEllipse(QRectF(0.5, 0.5, 12, 12));
    p.setPen(QPen(Qt::white, 1.2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    if (male) {
        p.drawEllipse(QRectF(3, 4.6, 4.6, 4.6));
        // The shaft runs up and right from the ring to (9.6, 2.9), where both strokes of the
        // arrowhead meet.
        p.drawLine(QPointF(6.9, 5.3), QPointF(9.6, 2.9));
        p.drawLine(QPointF(7.4, 2.9), QPointF(9.6, 2.9));
        p.drawLine(QPointF(9.6, 2.9), QPointF(9.6, 5.1));
    } else {
        p.drawEllipse(QRectF(4.2, 2.4, 4.6, 4.6));
        p.drawLine(QPointF(6.5, 7), QPointF(6.5, 10.6));
        p.drawLine(QPointF(5, 9), QPointF(8, 9));
    }
    return image;
}

} // namespace

QImage ChatCellImages::imageNamed(const QString &name)
{
    static QMutex mutex;
    static QHash<QString, QImage> drawn;
    // Held while drawing too, so two threads asking for the same name cannot both draw it.
    QMutexLocker lock(&mutex);
    if (const auto found = drawn.constFind(name); found != drawn.constEnd())
        return *found;
    QImage image;
    if (name == u"Message_bubble_mine.png")
        image = bubble(true, QColor(54, 166, 108), Qt::transparent);
    else if (name == u"Message_bubble_others.png")
        image = bubble(false, Qt::white, QColor(214, 214, 214));
    else if (name == u"Message_bubble_atMe.png")
        image = bubble(false, QColor(255, 244, 205), QColor(236, 200, 110));
    else if (name == u"msg_state_failed.png")
        image = failedMark();
    else if (name == u"userGender_man_img")
        image = genderMark(true);
    else if (name == u"userGender_woman_img")
        image = genderMark(false);
    // Unknown names are not stored, so they cannot grow the cache.
    if (!image.isNull())
        drawn.insert(name, image);
    return image;
}

ResizableImage ChatCellImages::stretchableImageNamed(const QString &name, double leftCap, double topCap)
{
    ResizableImage resizable;
    resizable.image = imageNamed(name);
    resizable.resizingMode = ResizableImage::Stretch;
    if (resizable.isNull())
        return resizable;
    // With caps 20 and 22 on a 40 by 44 point bubble, the right inset is 40 - 20 - 1 = 19 and the
    // bottom one 44 - 22 - 1 = 21. A cap past the far edge gives 0 there rather than a negative
    // inset.
    const QSizeF size = image_canvas::pointSize(resizable.image);
    // One point after each cap is what stretches; everything else keeps its size.
    resizable.capInsets = QMarginsF(leftCap, topCap, std::max(0.0, size.width() - leftCap - 1),
                                    std::max(0.0, size.height() - topCap - 1));
    return resizable;
}

#include "Sport/Views/SportImages.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// The coach mark's picture: a white ring where the finger goes, with a pointer up to it.
QImage tapHint()
{
    constexpr int kSide = 120;
    QImage image(kSide, kSide, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 5, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(10, 10, 60, 60));
    QPainterPath pointer;
    pointer.moveTo(40, 78);
    pointer.lineTo(28, 100);
    pointer.lineTo(36, 100);
    pointer.lineTo(36, 116);
    pointer.lineTo(44, 116);
    pointer.lineTo(44, 100);
    pointer.lineTo(52, 100);
    pointer.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPath(pointer);
    return image;
}

} // namespace

QImage SportImages::imageNamed(const QString &name, const QString &title)
{
    if (name == QLatin1String("icon_help_showsportdata"))
        return tapHint();
    if (!name.startsWith(QLatin1String("sport_")))
        return {};
    constexpr int kSide = 100; // drawn at twice the 50-point cell image
    QImage image(kSide, kSide, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(54, 166, 108));
    p.drawEllipse(QRectF(2, 2, kSide - 4, kSide - 4));
    QFont font = p.font();
    font.setPixelSize(46);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 0, kSide, kSide), Qt::AlignCenter, title.left(1));
    return image;
}

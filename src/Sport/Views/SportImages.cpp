#include "Sport/Views/SportImages.h"

#include <QPainter>

QImage SportImages::imageNamed(const QString &name, const QString &title)
{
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

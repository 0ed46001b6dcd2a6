/*
 * Paints round placeholder pictures with a centred letter and keeps each finished one by name, so
 * a later request gets the stored image instead of a new drawing.
 */
#include "Messaging/Users/MessagingImages.h"

#include <QHash>
#include <QMutex>
#include <QPainter>

namespace {

QImage roundIcon(const QColor &fill, const QString &mark)
{
    QImage image(80, 80, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawEllipse(QRectF(0, 0, 80, 80));
    p.setPen(Qt::white);
    QFont font = p.font();
    font.setPixelSize(34);
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRectF(0, 0, 80, 80), Qt::AlignCenter, mark);
    return image;
}

} // namespace

QImage MessagingImages::imageNamed(const QString &name)
{
    static QMutex mutex;
    static QHash<QString, QImage> drawn;
    // Held over lookup, drawing and insertion, so two threads asking for the same new name draw it
    // once and the table isn't changed during a lookup.
    QMutexLocker lock(&mutex);
    if (const auto found = drawn.constFind(name); found != drawn.constEnd())
        return *found;
    QImage image;
    if (name == u"ic_default_avatar")
        image = roundIcon(QColor(0xB0, 0xB8, 0xC0), QStringLiteral("?"));
    else if (name == u"icon_team_default")
        image = roundIcon(QColor(0x2E, 0x9B, 0x5F), QStringLiteral("T"));
    else if (name == u"icon_temp_team")
        image = roundIcon(QColor(0xE0, 0x8A, 0x1E), QStringLiteral("R"));
    // An unknown name is still null here and isn't stored, so stray names don't grow the table.
    if (!image.isNull())
        drawn.insert(name, image);
    return image;
}

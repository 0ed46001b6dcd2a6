#include "Controls/Navigation/NavigationImages.h"

#include "Controls/Views/ControlImages.h"

#include <QFile>
#include <QPainter>
#include <QPainterPath>

namespace {

QImage canvas(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// A left-pointing chevron, the back mark of every bar.
QImage chevron(const QColor &color, int width, int height, double pen)
{
    QImage image = canvas(width, height);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, pen, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath path(QPointF(width - pen, pen));
    path.lineTo(pen + 0.5, height / 2.0);
    path.lineTo(width - pen, height - pen);
    painter.drawPath(path);
    return image;
}

// The step bar's arrows, 20 × 44, drawn in black: they are tinted before use.
QImage stepArrow(const QString &name)
{
    QImage image = canvas(20, 44);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    if (name == QLatin1String("solid_head")) {
        // The current step's point, following its filled button.
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        painter.drawPolygon(QPolygonF({QPointF(0, 0), QPointF(18, 22), QPointF(0, 44)}));
    } else if (name == QLatin1String("solid_tail")) {
        // Before the current step: the filled button begins behind a notch.
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        painter.drawPolygon(QPolygonF({QPointF(2, 0), QPointF(20, 0), QPointF(20, 44), QPointF(2, 44),
                                       QPointF(18, 22)}));
    } else {
        painter.setPen(QPen(Qt::black, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        QPainterPath path(QPointF(4, 6));
        path.lineTo(16, 22);
        path.lineTo(4, 38);
        painter.drawPath(path);
    }
    return image;
}

} // namespace

QImage NavigationImages::imageNamed(const QString &name)
{
    const QString path = QStringLiteral(":/images/%1.png").arg(name);
    if (QFile::exists(path)) {
        QImage image(path);
        if (!image.isNull())
            return image;
    }
    // The plain back button shows in its own colours; the others are shapes that the bar tints.
    if (name == QLatin1String("navigation_left_btn"))
        return chevron(Qt::white, 13, 21, 2.5);
    if (name == QLatin1String("navBack_img") || name == QLatin1String("button-Return"))
        return chevron(Qt::black, 13, 21, 3);
    if (name == QLatin1String("solid_head") || name == QLatin1String("solid_tail")
        || name == QLatin1String("empty_head"))
        return stepArrow(name);
    return ControlImages::imageNamed(name);
}

#include "Controls/RichText/EmoticonImages.h"

#include "Controls/Style/Palette.h"

#include <QFile>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>

namespace {

constexpr int kSize = 48;

void drawEyes(QPainter &p, int style)
{
    const QPointF left(17, 19), right(31, 19);
    p.setPen(QPen(Palette::color(PaletteRole::IconBrown), 2.6, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Palette::color(PaletteRole::IconBrown));
    switch (style) {
    case 0: // dots
        p.drawEllipse(left, 2.6, 3.2);
        p.drawEllipse(right, 2.6, 3.2);
        break;
    case 1: // happy arcs
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(left.x() - 4, left.y() - 2, 8, 6), 0, 180 * 16);
        p.drawArc(QRectF(right.x() - 4, right.y() - 2, 8, 6), 0, 180 * 16);
        break;
    case 2: // closed
        p.drawLine(left - QPointF(4, 0), left + QPointF(4, 0));
        p.drawLine(right - QPointF(4, 0), right + QPointF(4, 0));
        break;
    default: // wide open
        p.setBrush(Qt::white);
        p.setPen(QPen(Palette::color(PaletteRole::IconBrown), 1.6));
        p.drawEllipse(left, 4.5, 5);
        p.drawEllipse(right, 4.5, 5);
        p.setBrush(Palette::color(PaletteRole::IconBrown));
        p.drawEllipse(left + QPointF(0, 1), 2, 2);
        p.drawEllipse(right + QPointF(0, 1), 2, 2);
        break;
    }
}

void drawMouth(QPainter &p, int style)
{
    const QColor ink = Palette::color(PaletteRole::IconBrown);
    p.setPen(QPen(ink, 2.6, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    switch (style) {
    case 0: // smile
        p.drawArc(QRectF(14, 22, 20, 14), 200 * 16, 140 * 16);
        break;
    case 1: // frown
        p.drawArc(QRectF(15, 31, 18, 10), 20 * 16, 140 * 16);
        break;
    case 2: // surprised
        p.setBrush(ink);
        p.drawEllipse(QPointF(24, 34), 3.5, 4.5);
        break;
    case 3: // flat
        p.drawLine(QPointF(17, 34), QPointF(31, 34));
        break;
    case 4: { // grin with teeth
        QPainterPath grin(QPointF(14, 29));
        grin.cubicTo(QPointF(16, 41), QPointF(32, 41), QPointF(34, 29));
        grin.closeSubpath();
        p.setBrush(Qt::white);
        p.setPen(QPen(ink, 2));
        p.drawPath(grin);
        p.drawLine(QPointF(14.5, 31), QPointF(33.5, 31));
        break;
    }
    default: // tongue out
        p.drawLine(QPointF(16, 31), QPointF(32, 31));
        p.setPen(Qt::NoPen);
        p.setBrush(Palette::color(PaletteRole::IconRose));
        p.drawRoundedRect(QRectF(20, 31, 8, 8), 4, 4);
        break;
    }
}

} // namespace

QImage EmoticonImages::imageNamed(const QString &fileName)
{
    const QString path = QStringLiteral(":/smily_emotion.bundle/") + fileName;
    if (QFile::exists(path)) {
        QImage image(path);
        if (!image.isNull())
            return image;
    }
    static const QRegularExpression smiley(QStringLiteral("^smiley_(\\d{1,4})\\.png$"));
    const auto match = smiley.match(fileName);
    return match.hasMatch() ? drawnFace(match.captured(1).toInt()) : QImage();
}

QImage EmoticonImages::drawnFace(int index)
{
    QImage image(kSize, kSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Yellow to orange faces, every fourth one tinted further round the wheel.
    const int hue = (40 + (index % 5) * 8 + (index / 24) * 97) % 360;
    p.setPen(QPen(QColor::fromHsv(hue, 200, 170), 1.5));
    p.setBrush(QColor::fromHsv(hue, 170, 255));
    p.drawEllipse(QRectF(2, 2, kSize - 4, kSize - 4));
    drawEyes(p, index % 4);
    drawMouth(p, (index / 4) % 6);
    return image;
}

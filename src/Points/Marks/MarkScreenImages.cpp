/*
 * Paints the icons of the mark screens in code and hands them out by file name. imageNamed strips
 * the extension, looks in a cache, and on a miss draws a disc, a bar glyph or a tile, or passes an
 * unlisted name on to PointScreenImages.
 */
#include "Points/Marks/MarkScreenImages.h"

#include "Points/Common/PointScreenImages.h"

#include <QHash>
#include <QPainter>
#include <QRegularExpression>

namespace {

// Two pixels for each logical unit, so the glyphs stay sharp on dense screens.
constexpr double kScale = 2.0;

// The side is in logical units: canvas(56) has 112 by 112 pixels. With the ratio set, painters
// work in 0 to 56, which is why the callers use unscaled rectangles.
QImage canvas(int side)
{
    QImage image(int(side * kScale), int(side * kScale), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    image.setDevicePixelRatio(kScale);
    return image;
}

// A coloured disc with a white glyph: the add-mark entries.
QImage entry(const QColor &colour, const QString &glyph)
{
    QImage image = canvas(56);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // No outline for the disc; the pen is set again below, as text is drawn with it.
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(QRectF(0, 0, 56, 56));
    QFont font;
    font.setPixelSize(26);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 0, 56, 56), Qt::AlignCenter, glyph);
    return image;
}

// Only the glyph is painted, so the bar's own colour shows through around it.
QImage barGlyph(const QString &glyph, const QColor &colour = Qt::white)
{
    QImage image = canvas(28);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QFont font;
    font.setPixelSize(22);
    p.setFont(font);
    p.setPen(colour);
    p.drawText(QRectF(0, 0, 28, 28), Qt::AlignCenter, glyph);
    return image;
}

// Unlike the other two kinds, a tile is opaque right to its corners.
QImage tile(const QString &glyph)
{
    QImage image = canvas(60);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(QRectF(0, 0, 60, 60), QColor(70, 70, 70));
    QFont font;
    font.setPixelSize(28);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 0, 60, 60), Qt::AlignCenter, glyph);
    return image;
}

} // namespace

QImage MarkScreenImages::imageNamed(const QString &raw)
{
    QString name = raw;
    // "share_img.png" and "share_img" thus share one cache entry and one branch below.
    name.remove(QRegularExpression(QStringLiteral("\\.png$")));
    // Lives as long as the process and has no lock, so calls must not overlap on different
    // threads.
    static QHash<QString, QImage> cache;
    if (const auto found = cache.constFind(name); found != cache.constEnd())
        return *found;
    QImage image;
    if (name == QLatin1String("btn_addImage"))
        image = entry(QColor(54, 166, 108), QStringLiteral("◉"));
    else if (name == QLatin1String("btn_addText"))
        image = entry(QColor(66, 133, 214), QStringLiteral("T"));
    else if (name == QLatin1String("btn_addVoice"))
        image = entry(QColor(236, 146, 38), QStringLiteral("♪"));
    else if (name == QLatin1String("btn_addVideo"))
        image = entry(QColor(214, 76, 76), QStringLiteral("▶"));
    else if (name == QLatin1String("button-Return"))
        image = barGlyph(QStringLiteral("‹"));
    else if (name == QLatin1String("icon_setting_white"))
        image = barGlyph(QStringLiteral("⚙"));
    else if (name == QLatin1String("getmore_img"))
        image = barGlyph(QStringLiteral("⋯"));
    else if (name == QLatin1String("share_img"))
        image = barGlyph(QStringLiteral("⇪"));
    else if (name == QLatin1String("his_point_index_sound"))
        image = tile(QStringLiteral("♪"));
    else if (name == QLatin1String("his_point_index_video"))
        image = tile(QStringLiteral("▶"));
    else
        image = PointScreenImages::imageNamed(name);
    // Fallback results are kept as well, so a name is resolved just once, even when the result is
    // a null image.
    cache.insert(name, image);
    return image;
}

/*
 * Paints the settings images in code instead of loading picture files. imageNamed() maps a name to
 * either a location arrow or a lettered menu icon and draws it afresh on each call, without a
 * cache. The names from arrowImageNames() must stay in step with the comparisons in imageNamed(),
 * as the two are linked by the text alone.
 */
#include "Settings/SettingsImages.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QStringList>

namespace {

QImage canvas(int side)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has uninitialised pixels, so it is cleared before painting; what is not painted
    // over stays transparent.
    image.fill(Qt::transparent);
    return image;
}

// A location arrow: a filled dart, in a ring for the static kinds, with a tail for moving ones.
QImage arrow(const QColor &color, bool ring, bool moving)
{
    QImage image = canvas(60);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // ring and moving are independent: user-notfollow-move has both and user-default-two neither.
    // The fill is the arrow's own colour at alpha 40 of 255, so the dart stands out on it.
    if (ring) {
        p.setPen(QPen(color, 2));
        p.setBrush(QColor(color.red(), color.green(), color.blue(), 40));
        p.drawEllipse(QRectF(6, 6, 48, 48));
    }
    QPainterPath dart(QPointF(30, 10));
    dart.lineTo(44, 48);
    // This point lies 8 above the two lower corners and cuts the notch into the dart's base; the
    // dotted tail starts just below it, at y 44.
    dart.lineTo(30, 40);
    dart.lineTo(16, 48);
    dart.closeSubpath();
    p.setPen(QPen(Qt::white, 2));
    p.setBrush(color);
    p.drawPath(dart);
    if (moving) {
        p.setPen(QPen(color, 3, Qt::DotLine, Qt::RoundCap));
        p.drawLine(QPointF(30, 44), QPointF(30, 58));
    }
    return image;
}

// A menu icon: a rounded square in the row's colour with a white letter.
QImage menuIcon(const QColor &color, const QString &letter)
{
    QImage image = canvas(29);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawRoundedRect(QRectF(0, 0, 29, 29), 6, 6);
    QFont font = p.font();
    font.setPixelSize(15);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 0, 29, 29), Qt::AlignCenter, letter);
    return image;
}

} // namespace

// Both lists keep the same order, so an index picks the matching arrow in either state.
QStringList SettingsImages::arrowImageNames(bool moving)
{
    if (moving)
        return {QStringLiteral("user-notfollow-move"), QStringLiteral("user-moving-one"), QStringLiteral("user-moving-two")};
    return {QStringLiteral("user-notfollow-static"), QStringLiteral("user-default-one"), QStringLiteral("user-default-two")};
}

QImage SettingsImages::imageNamed(const QString &name)
{
    const QColor blue(40, 120, 230), green(54, 166, 108), orange(240, 130, 40);
    if (name == QLatin1String("user-notfollow-static"))
        return arrow(blue, true, false);
    if (name == QLatin1String("user-default-one"))
        return arrow(green, true, false);
    if (name == QLatin1String("user-default-two"))
        return arrow(orange, false, false);
    if (name == QLatin1String("user-notfollow-move"))
        return arrow(blue, true, true);
    if (name == QLatin1String("user-moving-one"))
        return arrow(green, false, true);
    if (name == QLatin1String("user-moving-two"))
        return arrow(orange, false, true);
    struct Icon { const char *name; QRgb color; const char *letter; };
    // Colours are 0xAARRGGBB with full alpha. The letters are read as UTF-8 because "…" and "°"
    // take more than one byte.
    static const Icon icons[] = {
        {"setting_voice", 0xff3a8ee6, "V"},  {"setting_backup", 0xff36a66c, "B"}, {"setting_message", 0xfff08228, "M"},
        {"setting_map", 0xff2b9a58, "A"},    {"setting_more", 0xff8e8e93, "…"},   {"setting_cache", 0xffe8503a, "C"},
        {"setting_apps", 0xff9b59b6, "R"},   {"setting_password", 0xff5856d6, "P"}, {"setting_privacy", 0xff34aadc, "S"},
        {"setting_recording", 0xffe83410, "R"}, {"setting_track_line", 0xffa810e8, "L"},
        {"setting_format", 0xff55ba5c, "°"}, {"setting_media", 0xffff9500, "I"},
    };
    for (const Icon &icon : icons)
        if (name == QLatin1String(icon.name))
            return menuIcon(QColor::fromRgba(icon.color), QString::fromUtf8(icon.letter));
    // An unknown name gives a null image, which callers can detect with isNull().
    return {};
}

/*
 * Pins text to fixed font families by making them both the application's default font and Qt's
 * substitutes for the names that screens ask for. install() builds one ordered list from the
 * families found on the machine and applies it to both places; the other functions supply the
 * names it works from.
 */
#include "Platform/UI/Fonts.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QLoggingCategory>

namespace platform::Fonts {

namespace {
Q_LOGGING_CATEGORY(lcFonts, "pendari.fonts")
}

QStringList applicationFamilies()
{
    return {QStringLiteral("DejaVu Sans"), QStringLiteral("Noto Sans CJK SC")};
}

QStringList substitutedFamilies()
{
    // Families the screens name after the phone's fonts, and the generic names Qt and style
    // sheets fall back to.
    return {QStringLiteral("Helvetica"),  QStringLiteral("Helvetica Neue"), QStringLiteral("Arial"),
            QStringLiteral("PingFang SC"), QStringLiteral("Sans Serif"),     QStringLiteral("sans-serif"),
            QStringLiteral("system-ui")};
}

QString emojiFamily()
{
    return QStringLiteral("Noto Color Emoji");
}

bool hasEmojiFamily()
{
    return QFontDatabase::hasFamily(emojiFamily());
}

bool install()
{
    QStringList families;
    for (const QString &family : applicationFamilies()) {
        if (QFontDatabase::hasFamily(family))
            families << family;
        else
            qCWarning(lcFonts) << "font family" << family << "is not installed; its text takes the desktop's fonts";
    }
    // With no text family present nothing is changed, not even for emoji.
    if (families.isEmpty())
        return false;
    // Compared before the emoji family is appended: one text family plus emoji would also make two
    // and hide the missing one.
    const bool textFamilies = families.size() == applicationFamilies().size();
    if (hasEmojiFamily())
        families << emojiFamily();
    else
        qCWarning(lcFonts) << "font family" << emojiFamily() << "(fonts-noto-color-emoji) is not installed; emoji and emoticons take the desktop's fonts";
    for (const QString &name : substitutedFamilies()) {
        // insertSubstitutions adds behind existing entries, so older substitutes would otherwise
        // keep precedence.
        QFont::removeSubstitutions(name);
        QFont::insertSubstitutions(name, families);
    }
    QFont font = QApplication::font();
    font.setFamilies(families);
    QApplication::setFont(font);
    return textFamilies;
}

} // namespace platform::Fonts

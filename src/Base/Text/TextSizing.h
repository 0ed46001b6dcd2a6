#pragma once

#include <QFont>
#include <QSizeF>
#include <QString>
#include <optional>

// Measures texts for layout, in points. Single-line sizes are bounded at 1000 points of width,
// multi-line sizes at 1000 points of height.
class TextSizing
{
public:
    static QSizeF adaptiveLabelSingleLineSizeWith(const QString &text, double pointSize);
    static QSizeF adaptiveLabelSingleLineSizeWithFont(const QString &text, const QFont &font);
    static QSizeF adaptiveLabelMultipleLinesSizeWith(const QString &text, double pointSize, double width);
    static QSizeF adaptiveLabelMultipleLinesSizeWithFont(const QString &text, const QFont &font, double width);
    static double widthWithFont(const QString &text, const QFont &font);
    static double heightWithFont(const QString &text, const QFont &font, double width);
    // Zero for an empty text or no font.
    static QSizeF sizeWithFont(const QString &text, const std::optional<QFont> &font, float width);
    // Rounded up to whole points.
    static QSizeF _sizeWithFont(const QString &text, const QFont &font, const QSizeF &constraint);
    static QSizeF _sizeWithFont(const QString &text, const QFont &font, const QSizeF &constraint,
                                Qt::TextElideMode lineBreakMode);

    // The system font at a size in points (one point is one logical pixel).
    static QFont systemFontOfSize(double pointSize);
    static QFont boldSystemFontOfSize(double pointSize);
    // The size of text laid out within constraint (0 means unlimited), wrapping at words.
    static QSizeF boundingSize(const QString &text, const QFont &font, const QSizeF &constraint);
};

// Style variants of a font.
class FontStyle
{
public:
    static bool isBold(const QFont &font);
    static bool isItalic(const QFont &font);
    static double fontWeight(const QFont &font);
    static QFont fontWithBold(const QFont &font);
    static QFont fontWithItalic(const QFont &font);
    static QFont fontWithBoldItalic(const QFont &font);
    static QFont fontWithNormal(const QFont &font);
    static void debugDescriptAllSystemFonts() {}
};

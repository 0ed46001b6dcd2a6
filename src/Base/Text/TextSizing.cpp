#include "Base/Text/TextSizing.h"

#include <QFontMetricsF>
#include <cfloat>
#include <cmath>

QFont TextSizing::systemFontOfSize(double pointSize)
{
    QFont font;
    font.setPixelSize(qMax(1, int(std::lround(pointSize))));
    return font;
}

QFont TextSizing::boldSystemFontOfSize(double pointSize)
{
    QFont font = systemFontOfSize(pointSize);
    font.setBold(true);
    return font;
}

QSizeF TextSizing::boundingSize(const QString &text, const QFont &font, const QSizeF &constraint)
{
    if (text.isEmpty())
        return {0, 0};
    const double width = constraint.width() > 0 ? constraint.width() : 1e7;
    const double height = constraint.height() > 0 ? constraint.height() : 1e7;
    const QFontMetricsF metrics(font);
    const QRectF rect = metrics.boundingRect(QRectF(0, 0, width, height), Qt::TextWordWrap, text);
    return {qMin(rect.width(), width), qMin(rect.height(), height)};
}

QSizeF TextSizing::adaptiveLabelSingleLineSizeWith(const QString &text, double pointSize)
{
    return boundingSize(text, systemFontOfSize(pointSize), {1000, 0});
}

QSizeF TextSizing::adaptiveLabelSingleLineSizeWithFont(const QString &text, const QFont &font)
{
    return boundingSize(text, font, {1000, 0});
}

QSizeF TextSizing::adaptiveLabelMultipleLinesSizeWith(const QString &text, double pointSize, double width)
{
    return boundingSize(text, systemFontOfSize(pointSize), {width, 1000});
}

QSizeF TextSizing::adaptiveLabelMultipleLinesSizeWithFont(const QString &text, const QFont &font, double width)
{
    return boundingSize(text, font, {width, 1000});
}

double TextSizing::widthWithFont(const QString &text, const QFont &font)
{
    return boundingSize(text, font, {FLT_MAX, 0}).width();
}

double TextSizing::heightWithFont(const QString &text, const QFont &font, double width)
{
    return boundingSize(text, font, {width, FLT_MAX}).height();
}

QSizeF TextSizing::sizeWithFont(const QString &text, const std::optional<QFont> &font, float width)
{
    if (text.isEmpty() || !font)
        return {0, 0};
    return boundingSize(text, *font, {width, FLT_MAX});
}

QSizeF TextSizing::_sizeWithFont(const QString &text, const QFont &font, const QSizeF &constraint)
{
    const QSizeF size = boundingSize(text, font, constraint);
    return {std::ceil(size.width()), std::ceil(size.height())};
}

QSizeF TextSizing::_sizeWithFont(const QString &text, const QFont &font, const QSizeF &constraint,
                                 Qt::TextElideMode lineBreakMode)
{
    if (lineBreakMode == Qt::ElideNone)
        return _sizeWithFont(text, font, constraint);
    // A truncating mode keeps one line, cut at the width.
    const QFontMetricsF metrics(font);
    const double width = constraint.width() > 0 ? constraint.width() : 1e7;
    const QString shown = metrics.elidedText(text, lineBreakMode, width);
    return {std::ceil(qMin(metrics.horizontalAdvance(shown), width)),
            std::ceil(text.isEmpty() ? 0 : metrics.height())};
}

bool FontStyle::isBold(const QFont &font)
{
    return font.weight() >= QFont::Bold;
}

bool FontStyle::isItalic(const QFont &font)
{
    return font.italic();
}

double FontStyle::fontWeight(const QFont &font)
{
    // Qt's 100-900 scale mapped to the -1..1 weight scale of font traits (400 is 0).
    return (font.weight() - 400) / 500.0;
}

QFont FontStyle::fontWithBold(const QFont &font)
{
    QFont result = font;
    result.setBold(true);
    result.setItalic(false);
    return result;
}

QFont FontStyle::fontWithItalic(const QFont &font)
{
    QFont result = font;
    result.setBold(false);
    result.setItalic(true);
    return result;
}

QFont FontStyle::fontWithBoldItalic(const QFont &font)
{
    QFont result = font;
    result.setBold(true);
    result.setItalic(true);
    return result;
}

QFont FontStyle::fontWithNormal(const QFont &font)
{
    QFont result = font;
    result.setBold(false);
    result.setItalic(false);
    if (font.family().contains(QStringLiteral("PingFangSC")))
        result.setFamily(QStringLiteral("PingFangSC-Regular"));
    return result;
}

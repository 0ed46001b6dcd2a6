#include "Feed/Services/Layouts/FeedTextMeasure.h"

#include "Base/Text/TextSizing.h"
#include "Base/Text/EmoticonTokens.h"

#include <QFontMetricsF>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace {

// Stands in for an emoticon picture: an ideograph breaks lines as a picture does. It is set
// small, so that a fallback font's taller lines do not count, and widened to the picture's side.
constexpr char16_t kFeedTextMeasureStandIn = u'\u53e3';
constexpr double kFeedTextMeasureStandInScale = 0.5;

} // namespace

QSizeF FeedTextMeasure::emoticonTextSize(const QString &text, double fontSize, double width)
{
    return emoticonTextSize(text, TextSizing::systemFontOfSize(fontSize), width);
}

QSizeF FeedTextMeasure::emoticonTextSize(const QString &text, const QFont &font, double width)
{
    if (text.isEmpty())
        return {0, 0};
    // Each token stands in the shown text as one character, its picture's place.
    QList<qsizetype> pictures;
    QString shown = EmoticonTokens::replaced(text, [&pictures](const QString &, qsizetype location) {
        pictures.append(location);
        return QStringLiteral(" ");
    });
    QList<QTextLayout::FormatRange> formats;
    // A picture is one line of the font high: a line of nothing but pictures is that high too.
    const double side = QFontMetricsF(font).height();
    if (!pictures.isEmpty()) {
        QFont small = font;
        if (font.pixelSize() > 0)
            small.setPixelSize(std::max(1, int(std::lround(font.pixelSize() * kFeedTextMeasureStandInScale))));
        else
            small.setPointSizeF(font.pointSizeF() * kFeedTextMeasureStandInScale);
        QTextCharFormat picture;
        picture.setFont(small);
        picture.setFontLetterSpacingType(QFont::AbsoluteSpacing);
        picture.setFontLetterSpacing(side - QFontMetricsF(small).horizontalAdvance(QChar(kFeedTextMeasureStandIn)));
        for (const qsizetype location : pictures) {
            shown[location] = QChar(kFeedTextMeasureStandIn);
            formats.append({int(location), 1, picture});
        }
    }
    QTextLayout layout(shown, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.setFormats(formats);
    layout.beginLayout();
    double height = 0;
    double widest = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        height += std::max(line.height(), side);
        widest = std::max(widest, line.naturalTextWidth());
    }
    layout.endLayout();
    return {std::ceil(std::min(widest, width)), std::ceil(height)};
}

QSizeF FeedTextMeasure::singleLineSize(const QString &text, const QFont &font)
{
    if (text.isEmpty())
        return {0, 0};
    QTextLayout layout(text, font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLeadingIncluded(true);
    line.setNumColumns(int(text.size()));
    layout.endLayout();
    return {std::ceil(line.naturalTextWidth()), std::ceil(line.height())};
}

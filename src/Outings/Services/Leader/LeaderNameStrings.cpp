/*
 * Turns a user's name into a styled line of text runs, and such a line into plain or rich text for
 * a label. attributedString does the main work: it cuts the name to the width limit, picks its
 * colour, adds the level badge and marks a certified leader. attributedStringWithStringColor only
 * fills a style and passes it on. The finished line is then read by string, html or
 * htmlWithPicture, the last adding a picture tag that is built once and shared.
 */
#include "Outings/Services/Leader/LeaderNameStrings.h"

#include "Controls/Icons/Icons.h"
#include "Controls/Style/KitFonts.h"
#include "Outings/Services/Leader/GuideRecords.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextBoundaryFinder>

#include <cmath>

namespace {

// The ends of the name's user-visible characters, in UTF-16 units, first end first.
QList<qsizetype> characterEnds(const QString &text)
{
    QList<qsizetype> ends;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    // toNextBoundary gives -1 past the last boundary, which ends the loop; an empty text therefore
    // gives an empty list.
    while (finder.toNextBoundary() > 0)
        ends.append(finder.position());
    return ends;
}

// The picture as an inline image of the label's text, made once: a transparent margin on the
// left gives the 2-point gap after the text, since rich text has no image margins.
const QString &inlinePictureTag()
{
    static const QString tag = [] {
        constexpr qreal dpr = 2;
        const int side = LeaderNameLine::kInlinePictureSide;
        const int gap = int(LeaderNameLine::kPictureOffsetX);
        const QImage picture = Icons::imageForName(QString::fromLatin1(LeaderNameLine::kCertifiedPictureName), side, dpr);
        // The static keeps this empty result too: a picture that fails to load on the first call
        // is not tried again.
        if (picture.isNull())
            return QString();
        // Drawn in pixels at double density: (14 + 2) * 2 = 32 wide and 28 high. The tag below
        // states 16 by 14, so the label scales it back to points.
        QImage canvas(QSize(side + gap, side) * dpr, QImage::Format_ARGB32_Premultiplied);
        canvas.fill(Qt::transparent);
        {
            // The block ends the painter before the canvas is encoded.
            QPainter painter(&canvas);
            painter.drawImage(QRectF(gap * dpr, 0, side * dpr, side * dpr), picture);
        }
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        canvas.save(&buffer, "PNG");
        return QStringLiteral("<img src=\"data:image/png;base64,%1\" width=\"%2\" height=\"%3\">")
            .arg(QString::fromLatin1(bytes.toBase64()))
            .arg(side + gap)
            .arg(side);
    }();
    return tag;
}

} // namespace

QString LeaderNameLine::string() const
{
    QString text;
    for (const LeaderNameRun &run : runs)
        text += run.text;
    return text;
}

QString LeaderNameLine::html() const
{
    QString text;
    for (const LeaderNameRun &run : runs) {
        QString style;
        // The size is written from pixelSize(), which is -1 for a font sized in points, so a run's
        // font must be sized in pixels, as defaultFont does.
        if (run.font)
            style += QStringLiteral("font-size:%1px;%2%3")
                         .arg(run.font->pixelSize())
                         .arg(run.font->bold() ? QStringLiteral("font-weight:bold;") : QString(),
                              run.font->italic() ? QStringLiteral("font-style:italic;") : QString());
        if (run.color)
            style += QStringLiteral("color:%1;").arg(run.color->name());
        // Both values go through one arg call, so a "%1" typed in a name stays text and is not
        // taken for a placeholder.
        text += QStringLiteral("<span style=\"%1\">%2</span>").arg(style, run.text.toHtmlEscaped());
    }
    // Pre-formatted white space keeps the spaces around the badge and stops wrapping.
    return QStringLiteral("<span style=\"white-space:pre\">") + text + QStringLiteral("</span>");
}

QString LeaderNameLine::htmlWithPicture() const
{
    // html() ends with the outer closing span; inserting just before it keeps the picture inside
    // the no-wrap span.
    QString shown = html();
    // A missing picture ends the line after the badge.
    if (certifiedPicture && !inlinePictureTag().isEmpty())
        shown.insert(shown.size() - int(qstrlen("</span>")), inlinePictureTag());
    return shown;
}

LeaderNameStyle::LeaderNameStyle()
    : highlightColor(LeaderNameStrings::defaultHighlightColor())
    , normalColor(LeaderNameStrings::defaultNormalColor())
    , font(LeaderNameStrings::defaultFont())
{
}

QFont LeaderNameStrings::defaultFont()
{
    QFont font;
    font.setPixelSize(KitStyle::fontSize(FontRole::Body));
    return font;
}

QString LeaderNameStrings::levelBadgeText(qint64 level)
{
    return QStringLiteral(" Lv%1 ").arg(level);
}

double LeaderNameStrings::textWidth(const QString &text, const QFont &font)
{
    if (text.isEmpty())
        return 0;
    const QFontMetricsF metrics(font);
    // The rectangle is far wider than a name, so word wrap has nothing to break.
    return metrics.boundingRect(QRectF(0, 0, 1e7, 1e7), Qt::TextWordWrap, text).width();
}

std::optional<LeaderNameLine> LeaderNameStrings::attributedString(const QString &name, const LeaderNameStyle &style,
                                                                  const WidthMeasure &measure)
{
    if (name.isEmpty())
        return std::nullopt;
    const WidthMeasure widthOf = measure ? measure : WidthMeasure(&LeaderNameStrings::textWidth);
    const bool certified = style.status == GuideAuthentication::StatusCertified;
    const QString badge = levelBadgeText(style.level);

    QString shown = name;
    if (style.limitWidth != 0) {
        const double badgeWidth = style.levelFont ? widthOf(badge, *style.levelFont) : 0;
        // A certified leader with a 30-point badge reserves 35 + 30 + 10 = 75 points beside the
        // name.
        const double reserve = (certified ? kCertifiedPictureReserve : 0) + (style.level != 0 ? badgeWidth : 0) + kMargin;
        const QList<qsizetype> ends = characterEnds(name);
        qsizetype kept = ends.size();
        double width = widthOf(name, style.font);
        bool cut = false;
        // Each pass drops as many characters as the excess (and the margin) takes at the
        // name's average character width, so a long name is measured a few times only.
        while (kept > 1 && reserve + width > style.limitWidth && width > 0) {
            // With 20 characters 200 wide, a reserve of 10 and a limit of 150, this drops ceil((60
            // + 10) * 20 / 200) = 7 and keeps 13. The excess is above 0 here, so at least one
            // character goes each pass and the loop ends, at the latest with one character left.
            const qsizetype drop = qsizetype(std::ceil((reserve + width - style.limitWidth + kMargin) * double(kept) / width));
            kept = drop >= kept ? 1 : kept - drop;
            shown = name.left(ends.at(kept - 1));
            width = widthOf(shown, style.font);
            cut = true;
        }
        // The dots are added after the last measurement and are not part of width; the margin in
        // the reserve is the space left for them.
        if (cut)
            shown += QStringLiteral("...");
    }

    LeaderNameLine line;
    line.runs.append({shown, style.font, certified ? style.highlightColor : style.normalColor});
    // Any level but 0 gets a badge, even without a font or colour of its own.
    if (style.level != 0)
        line.runs.append({badge, style.levelFont, style.levelColor});
    line.certifiedPicture = certified;
    return line;
}

std::optional<LeaderNameLine> LeaderNameStrings::attributedStringWithStringColor(
    const QString &name, const QColor &color, const QFont &font, qint64 level, const std::optional<QColor> &levelColor,
    const std::optional<QFont> &levelFont, double limitWidth, const WidthMeasure &measure)
{
    // highlightColor keeps its default: with status 0 only normalColor is read.
    LeaderNameStyle style;
    style.status = 0;
    style.normalColor = color;
    style.font = font;
    style.level = level;
    style.levelColor = levelColor;
    style.levelFont = levelFont;
    style.limitWidth = limitWidth;
    return attributedString(name, style, measure);
}

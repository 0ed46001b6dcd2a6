/*
 * Joins text runs into one HTML string, a span for each run, all in one colour.
 */
#include "Sport/Screens/SportRichText.h"

QString sportRichText(const QList<StringTime::TextRun> &runs, const QColor &colour)
{
    QString html;
    // The escaped text is filled in last, so a "%1" within it stays as written.
    for (const StringTime::TextRun &run : runs)
        html += QStringLiteral("<span style=\"font-size:%1pt;%2color:%3\">%4</span>")
                    .arg(run.font.pointSizeF() > 0 ? run.font.pointSizeF() : run.font.pixelSize())
                    .arg(run.font.bold() ? QStringLiteral("font-weight:bold;") : QString())
                    .arg(colour.name(), run.text.toHtmlEscaped());
    return html;
}

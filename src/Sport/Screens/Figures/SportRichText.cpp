#include "Sport/Screens/Figures/SportRichText.h"

QString sportRichText(const QList<StringTime::TextRun> &runs, const QColor &colour)
{
    QString html;
    for (const StringTime::TextRun &run : runs)
        // A point is a logical pixel here: a font sized in pixels keeps its size.
        html += QStringLiteral("<span style=\"font-size:%1;%2color:%3\">%4</span>")
                    .arg(run.font.pixelSize() > 0 ? QStringLiteral("%1px").arg(run.font.pixelSize())
                                                  : QStringLiteral("%1pt").arg(run.font.pointSizeF()))
                    .arg(run.font.bold() ? QStringLiteral("font-weight:bold;") : QString())
                    .arg(colour.name(), run.text.toHtmlEscaped());
    return html;
}

#include "Base/Text/AttributedText.h"

QString AttributedText::string() const
{
    QString text;
    for (const TextRun &run : runs)
        text += run.text;
    return text;
}

QString AttributedText::toHtml() const
{
    QString html;
    for (const TextRun &run : runs) {
        // Fonts here are sized in pixels (one point is one logical pixel); a font sized in
        // points keeps its points.
        const QString size = run.font.pixelSize() > 0 ? QStringLiteral("%1px").arg(run.font.pixelSize())
                                                       : QStringLiteral("%1pt").arg(run.font.pointSizeF());
        QString style = QStringLiteral("font-family:'%1'; font-size:%2;").arg(run.font.family(), size);
        if (run.font.bold())
            style += QStringLiteral(" font-weight:bold;");
        if (run.color)
            style += QStringLiteral(" color:%1;").arg(run.color->name(QColor::HexArgb));
        const QString text = run.text.toHtmlEscaped().replace(u'\n', QStringLiteral("<br/>"));
        html += QStringLiteral("<span style=\"%1\">%2</span>").arg(style, text);
    }
    return html;
}

#include "Controls/Extensions/AttributedText.h"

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
        QString style = QStringLiteral("font-family:'%1'; font-size:%2pt;")
                            .arg(run.font.family())
                            .arg(run.font.pointSizeF());
        if (run.font.bold())
            style += QStringLiteral(" font-weight:bold;");
        if (run.color)
            style += QStringLiteral(" color:%1;").arg(run.color->name(QColor::HexArgb));
        html += QStringLiteral("<span style=\"%1\">%2</span>").arg(style, run.text.toHtmlEscaped());
    }
    return html;
}

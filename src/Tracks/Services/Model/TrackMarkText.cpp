/*
 * Turns a mark's name into HTML in one pass from left to right, escaping the text between web
 * addresses and wrapping each address in a link.
 */
#include "Tracks/Services/Model/TrackMarkText.h"

#include <QRegularExpression>

QString TrackMarkText::htmlForName(const QString &name)
{
    // Only web addresses; phone numbers and mail addresses stay plain text.
    static const QRegularExpression web(QStringLiteral(R"((?:https?://|www\.)[^\s<>"'，。]+)"),
                                        QRegularExpression::CaseInsensitiveOption);
    QString html;
    qsizetype last = 0;
    QRegularExpressionMatchIterator it = web.globalMatch(name);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        html += name.mid(last, match.capturedStart() - last).toHtmlEscaped();
        const QString link = match.captured();
        // Without a scheme the href would be taken as a relative path, so one is added; the
        // visible text stays as typed.
        const QString href = link.startsWith(QStringLiteral("www."), Qt::CaseInsensitive) ? QStringLiteral("http://") + link : link;
        html += QStringLiteral("<a href=\"%1\">%2</a>").arg(href.toHtmlEscaped(), link.toHtmlEscaped());
        last = match.capturedEnd();
    }
    html += name.mid(last).toHtmlEscaped();
    return html;
}

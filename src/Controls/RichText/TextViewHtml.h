#pragma once

#include <QPointF>
#include <QString>

class QTextEdit;

// Lets a text view show an HTML description directly. The HTML text and the running parse are
// kept with the view and go with it.
class TextViewHtml
{
public:
    static QString htmlString(const QTextEdit *view);
    // The same text again changes nothing; another one replaces the running parse.
    static void setHtmlString(QTextEdit *view, const QString &html);
    static void paserHtml(QTextEdit *view);
    // Where the selection starts, in the view.
    static QPointF selectedOrigin(const QTextEdit *view);
};

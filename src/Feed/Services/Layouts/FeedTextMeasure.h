#pragma once

#include <QFont>
#include <QSizeF>
#include <QString>

// Text sizes for the feed row layouts. Rows are laid out on a worker thread once per data
// change, so this measures with QTextLayout alone: no widget, document or picture is touched.
class FeedTextMeasure
{
public:
    // The size text needs at width with no line limit, each value rounded up to whole points.
    // Emoticon tokens take the room of the one-line-high pictures EmoticonLabel draws for them.
    // An empty text measures 0 x 0. Safe on any thread.
    static QSizeF emoticonTextSize(const QString &text, double fontSize, double width);
    static QSizeF emoticonTextSize(const QString &text, const QFont &font, double width);
    // The size of text on one line, the font's leading included, rounded up. Any thread.
    static QSizeF singleLineSize(const QString &text, const QFont &font);
};

#pragma once

#include "Base/Text/EmoticonTokens.h"

#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

class QPainter;

// One emoticon of a label's text: the bracketed token ("[微笑]") stands in the display text as
// one space, in whose place its picture is drawn. Emoticon runs do not react to touches.
struct EmoticonTextRun
{
    // The run kinds of a rich-text label: links, emoticons, numbers.
    enum Kind { Link = 0, Emoticon = 1, Number = 2 };

    Kind kind = Emoticon;
    qsizetype location = 0; // in the display text
    qsizetype length = 1;
    QString originalText;   // the token the run replaces

    // The emoticon table: the tokens in picture order (token i shows "smiley_<i>.png").
    static const QStringList &emojiStringArray();
    // The tokens the chat and feed screens write, in picture order, each with the colour emoji
    // that is its picture; the table unless the application carries its own.
    using BuiltInEmoticon = EmoticonTokens::BuiltIn;
    static const QList<BuiltInEmoticon> &builtInEmoticons();

    // The display text of text: each known token replaced by one space, with one run per token
    // added to runs when given.
    static QString analyzeText(const QString &text, QList<EmoticonTextRun> *runs);
    // The text with each known token replaced by the localised "我-", for measuring the room
    // that emoticons take.
    static QString analyzeTextForCalSpace(const QString &text);

    // Draws the token's picture to fill rect; nothing for a token not in the table. Always true.
    bool drawInRect(QPainter &painter, const QRectF &rect) const;
};

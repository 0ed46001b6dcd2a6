#pragma once

#include <QString>

// The mention markup at the start of a chat or comment text: "<@>", the user's id, "_", the
// shown name, "</@>", then the text. A text holds at most one mention, only at its start.
struct TextHighlightRange
{
    qsizetype location = 0;
    qsizetype length = 0;
};

class TextMessageFormat
{
public:
    // The text to show ("@name rest"); the outputs are written only when a mention was read.
    // The numeric form also accepts one space before the opening mark.
    static QString parseMessageWithHiglightRange(const QString &text, TextHighlightRange *range, qint64 *atUserID,
                                                 QString *displayName);
    static QString parseMessageWithHiglightRange(const QString &text, TextHighlightRange *range, QString *atUidString,
                                                 QString *name);
    // The content with the mention in front, replacing a mention it already began with.
    static QString messageStringWithContent(const QString &content, qint64 atUserId, const QString &atName);
    static QString messageStringWithContent(const QString &content, const QString &atUserIdString, const QString &atName);
};

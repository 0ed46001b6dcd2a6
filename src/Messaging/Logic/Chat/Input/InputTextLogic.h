#pragma once

#include <QString>

#include <optional>

// The text decisions of the chat input bar, without widgets: the mention string, what one
// backspace removes, what the emoticon panel's delete key removes and what a send hands on.
class InputTextLogic
{
public:
    struct Range
    {
        qsizetype start = 0;
        qsizetype length = 0;
        bool operator==(const Range &) const = default;
    };
    // What one backspace takes: a whole mention (which also forgets the mentioned user), a
    // whole known emoticon token, or nothing special (the plain deletion goes ahead).
    struct Deletion
    {
        Range range;
        bool removesMention = false;
    };

    // "@", the name and one space.
    static QString mentionString(const QString &displayName);
    // The text with the mention of newName: in place of the first occurrence of the old mention
    // when there was one, else in front.
    static QString textWithMention(const QString &text, const std::optional<QString> &oldName, const QString &newName);
    // A backspace with the cursor at cursor (nothing selected). mention is the current mention
    // string, empty when no user is mentioned.
    static std::optional<Deletion> backspace(const QString &text, qsizetype cursor, const QString &mention);
    // The emoticon panel's delete key: a trailing known token whole, else the last UTF-16 unit.
    static QString deleteFromEnd(const QString &text);
    // Only spaces and line breaks.
    static bool isBlank(const QString &text);
    // The text without the first occurrence of the mention string.
    static QString withoutMention(const QString &text, const QString &mention);
};

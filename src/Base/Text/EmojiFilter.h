#pragma once

#include <QString>

// Emoji in names and texts that the server, the track files or the fonts cannot keep.
// Pictographs go together with the joiners between them, their variation selectors, keycap
// marks and flag tags; letters of every script, punctuation such as "…", currency signs such
// as "€", text symbols such as "♪ ★ ✓ ™ ↔" (unless a selector asks for their emoji), tabs and
// line breaks stay.
class EmojiFilter
{
public:
    // True when filterEmoji would remove something.
    static bool containsEmoji(const QString &text);
    static QString filterEmoji(const QString &text);

    // A pictograph shown as an emoji by default.
    static bool isEmojiCodePoint(char32_t code);
};

#include "Base/Text/EmojiFilter.h"

namespace {

// Attached to an emoji: gone with it.
bool isEmojiModifier(char32_t c)
{
    return c == 0xFE0F || c == 0xFE0E || c == 0x20E3;
}

constexpr char32_t kZeroWidthJoiner = 0x200D;

// One code point of the text; a lone surrogate stands for itself.
char32_t codeAt(const QString &text, qsizetype i, qsizetype *length)
{
    const QChar c = text[i];
    if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
        *length = 2;
        return QChar::surrogateToUcs4(c, text[i + 1]);
    }
    *length = 1;
    return c.unicode();
}

// Symbols of the text that show as text unless a selector asks for an emoji: arrows,
// "™", "©", stars, notes, check marks and the like stay but for that request.
bool isTextPictograph(char32_t c)
{
    return c == 0x00A9 || c == 0x00AE || c == 0x203C || c == 0x2049 || (c >= 0x2100 && c <= 0x2BFF)
           || c == 0x3030 || c == 0x303D || c == 0x3297 || c == 0x3299;
}

constexpr char32_t kEmojiSelector = 0xFE0F;

// Calls keep(start, length) for every code point the filter keeps.
template <typename Keep>
void scan(const QString &text, Keep keep)
{
    bool lastDropped = false;
    bool afterDroppedJoiner = false;
    for (qsizetype i = 0; i < text.size();) {
        qsizetype length = 0;
        const char32_t c = codeAt(text, i, &length);
        qsizetype nextLength = 0;
        const char32_t next = i + length < text.size() ? codeAt(text, i + length, &nextLength) : 0;
        bool drop = EmojiFilter::isEmojiCodePoint(c) || isEmojiModifier(c);
        if (!drop && isTextPictograph(c))
            drop = next == kEmojiSelector || afterDroppedJoiner;
        if (c == kZeroWidthJoiner) {
            // Between two emoji it joins them; elsewhere it shapes scripts and stays.
            drop = lastDropped || EmojiFilter::isEmojiCodePoint(next);
            afterDroppedJoiner = drop;
        } else {
            afterDroppedJoiner = false;
        }
        lastDropped = drop;
        if (!drop)
            keep(i, length);
        i += length;
    }
}

} // namespace

// Pictographs that show as emoji by themselves (the default emoji presentation): the
// pictograph planes, flags, skin tones and the few such symbols among the text symbols.
bool EmojiFilter::isEmojiCodePoint(char32_t c)
{
    switch (c) {
    case 0x231A: case 0x231B: case 0x23E9: case 0x23EA: case 0x23EB: case 0x23EC: case 0x23F0: case 0x23F3:
    case 0x25FD: case 0x25FE: case 0x2614: case 0x2615: case 0x267F: case 0x2693: case 0x26A1: case 0x26AA:
    case 0x26AB: case 0x26BD: case 0x26BE: case 0x26C4: case 0x26C5: case 0x26CE: case 0x26D4: case 0x26EA:
    case 0x26F2: case 0x26F3: case 0x26F5: case 0x26FA: case 0x26FD: case 0x2705: case 0x270A: case 0x270B:
    case 0x2728: case 0x274C: case 0x274E: case 0x2753: case 0x2754: case 0x2755: case 0x2757: case 0x2795:
    case 0x2796: case 0x2797: case 0x27B0: case 0x27BF: case 0x2B1B: case 0x2B1C: case 0x2B50: case 0x2B55:
        return true;
    default:
        break;
    }
    return (c >= 0x1F000 && c <= 0x1FAFF)    // pictographs, emoticons, transport, flags, skin tones
           || (c >= 0x2648 && c <= 0x2653)   // the zodiac signs
           || (c >= 0xE0020 && c <= 0xE007F); // tag sequences of subdivision flags
}

bool EmojiFilter::containsEmoji(const QString &text)
{
    qsizetype kept = 0;
    scan(text, [&](qsizetype, qsizetype length) {
        kept += length;
    });
    return kept != text.size();
}

QString EmojiFilter::filterEmoji(const QString &text)
{
    QString out;
    out.reserve(text.size());
    scan(text, [&](qsizetype start, qsizetype length) {
        out.append(QStringView(text).mid(start, length));
    });
    return out;
}

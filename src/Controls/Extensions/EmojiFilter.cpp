#include "Controls/Extensions/EmojiFilter.h"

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

// Calls keep(start, length) for every code point the filter keeps.
template <typename Keep>
void scan(const QString &text, Keep keep)
{
    bool lastDropped = false;
    for (qsizetype i = 0; i < text.size();) {
        qsizetype length = 0;
        const char32_t c = codeAt(text, i, &length);
        bool drop = EmojiFilter::isEmojiCodePoint(c) || isEmojiModifier(c);
        if (c == kZeroWidthJoiner) {
            // Between two emoji it joins them; elsewhere it shapes scripts and stays.
            qsizetype nextLength = 0;
            drop = lastDropped
                   || (i + 1 < text.size() && EmojiFilter::isEmojiCodePoint(codeAt(text, i + 1, &nextLength)));
        }
        lastDropped = drop;
        if (!drop)
            keep(i, length);
        i += length;
    }
}

} // namespace

bool EmojiFilter::isEmojiCodePoint(char32_t c)
{
    return (c >= 0x1F000 && c <= 0x1FAFF)    // pictographs, emoticons, transport, flags, skin tones
           || (c >= 0x2600 && c <= 0x27BF)   // miscellaneous symbols and dingbats
           || (c >= 0xE0020 && c <= 0xE007F) // tag sequences of subdivision flags
           || c == 0x231A || c == 0x231B || c == 0x2328 || c == 0x23CF || (c >= 0x23E9 && c <= 0x23F3)
           || (c >= 0x23F8 && c <= 0x23FA) || c == 0x2B05 || c == 0x2B06 || c == 0x2B07 || c == 0x2B1B
           || c == 0x2B1C || c == 0x2B50 || c == 0x2B55 || c == 0x203C || c == 0x2049 || c == 0x2122
           || c == 0x2139 || c == 0x24C2 || (c >= 0x2194 && c <= 0x2199) || c == 0x21A9 || c == 0x21AA;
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

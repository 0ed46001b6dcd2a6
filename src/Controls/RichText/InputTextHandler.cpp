#include "Controls/RichText/InputTextHandler.h"

#include "Controls/RichText/EmoticonTextRun.h"

bool InputTextHandler::isFaceWord(const QString &word, const QStringList &faces)
{
    return faces.contains(word);
}

std::optional<QString> InputTextHandler::lastFaceWordFromString(const QString &text)
{
    if (text.isEmpty() || !text.endsWith(u']'))
        return std::nullopt;
    const qsizetype open = text.lastIndexOf(u'[');
    if (open < 0)
        return std::nullopt;
    const QString token = text.mid(open);
    if (!isFaceWord(token, EmoticonTextRun::emojiStringArray()))
        return std::nullopt;
    return token;
}

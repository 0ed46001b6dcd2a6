/*
 * Stateless emoticon lookups: a face word must equal a list entry exactly, and EmoticonTokens
 * finds trailing tokens.
 */
#include "Controls/RichText/InputTextHandler.h"

#include "Base/Text/EmoticonTokens.h"

bool InputTextHandler::isFaceWord(const QString &word, const QStringList &faces)
{
    return faces.contains(word);
}

std::optional<QString> InputTextHandler::lastFaceWordFromString(const QString &text)
{
    return EmoticonTokens::lastTokenOf(text);
}

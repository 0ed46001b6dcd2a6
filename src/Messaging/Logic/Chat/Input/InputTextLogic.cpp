/*
 * Works out chat input edits on plain strings, returning new text or a range and leaving the
 * caller's text untouched. Both the edits that insert or remove a mention and the backspace test
 * search for the first occurrence of the exact string mentionString() builds, trailing space
 * included.
 */
#include "Messaging/Logic/Chat/Input/InputTextLogic.h"

#include "Base/Text/EmoticonTokens.h"

QString InputTextLogic::mentionString(const QString &displayName)
{
    return QStringLiteral("@%1 ").arg(displayName);
}

QString InputTextLogic::textWithMention(const QString &text, const std::optional<QString> &oldName, const QString &newName)
{
    const QString mention = mentionString(newName);
    if (oldName) {
        const QString old = mentionString(*oldName);
        const qsizetype at = text.indexOf(old);
        if (at >= 0)
            return QString(text).replace(at, old.size(), mention);
    }
    return mention + text;
}

std::optional<InputTextLogic::Deletion> InputTextLogic::backspace(const QString &text, qsizetype cursor, const QString &mention)
{
    // A cursor past the end must stop here: left() would return the whole text, and the token's
    // start, counted back from the cursor, would be wrong.
    if (text.isEmpty() || cursor <= 0 || cursor > text.size())
        return std::nullopt;
    const QString upTo = text.left(cursor);
    // The mention counts only where its first occurrence ends exactly at the cursor.
    if (!mention.isEmpty() && upTo.size() > 1 && upTo.endsWith(mention)) {
        const qsizetype first = upTo.indexOf(mention);
        // With "hi @Ann " and the cursor at 8, first is 3 and 3 + 5 = 8, so the range is {3, 5}.
        // In "@Ann @Ann " with the cursor at 10, first is 0, so the mention is not taken.
        if (first + mention.size() == cursor)
            return Deletion{{first, mention.size()}, true};
    }
    if (const auto token = EmoticonTokens::lastTokenOf(upTo))
        return Deletion{{cursor - token->size(), token->size()}, false};
    return std::nullopt;
}

QString InputTextLogic::deleteFromEnd(const QString &text)
{
    if (text.isEmpty())
        return text;
    if (const auto token = EmoticonTokens::lastTokenOf(text))
        return text.left(text.size() - token->size());
    return text.left(text.size() - 1);
}

bool InputTextLogic::isBlank(const QString &text)
{
    // Empty text never enters the loop and counts as blank.
    for (const QChar c : text) {
        if (c != u' ' && c != u'\n' && c != u'\r' && c != u'\t')
            return false;
    }
    return true;
}

QString InputTextLogic::withoutMention(const QString &text, const QString &mention)
{
    const qsizetype at = text.indexOf(mention);
    return at < 0 ? text : QString(text).remove(at, mention.size());
}

#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The emoticon tokens of a text ("[微笑]"): what the rich-text labels draw as pictures, and
// what a model measuring a text must leave room for, without a widget.
namespace EmoticonTokens {

// A token the chat and feed screens write, with the colour emoji that is its picture.
struct BuiltIn
{
    QString token;
    char32_t emoji;
};
const QList<BuiltIn> &builtIn();

// The tokens in picture order (token i shows "smiley_<i>.png"): the application's table, else
// the built-in tokens.
const QStringList &table();

// text with each known token replaced by replacement(token, location), location being where
// it starts in the text returned when each token before it counts as one character.
QString replaced(const QString &text, const std::function<QString(const QString &, qsizetype)> &replacement);

// text with each known token replaced by the localised "我-", the room an emoticon takes.
QString forMeasuring(const QString &text);

// The known token the text ends with ("hello[微笑]" -> "[微笑]"); nothing otherwise.
std::optional<QString> lastTokenOf(const QString &text);

} // namespace EmoticonTokens

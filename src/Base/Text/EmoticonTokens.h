#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The emoticon tokens the chat and feed screens write ("[微笑]"), as plain text: which tokens
// are known, in picture order, and which one a text ends with. Drawing them is the kit's.
class EmoticonTokens
{
public:
    // A token with the colour emoji that is its picture.
    struct BuiltIn
    {
        QString token;
        char32_t emoji;
    };
    static const QList<BuiltIn> &builtIn();
    // The application's own list of tokens when it carries one, else the built-in tokens.
    static const QStringList &table();
    // The known token the text ends with ("hello[微笑]" -> "[微笑]"); nothing otherwise.
    static std::optional<QString> lastTokenOf(const QString &text);
};

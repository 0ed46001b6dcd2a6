#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The chat input and compose screens delete an emoticon token as a whole: these find it.
class InputTextHandler
{
public:
    static bool isFaceWord(const QString &word, const QStringList &faces);
    // The known token the text ends with ("hello[微笑]" -> "[微笑]"); nothing otherwise.
    static std::optional<QString> lastFaceWordFromString(const QString &text);
};

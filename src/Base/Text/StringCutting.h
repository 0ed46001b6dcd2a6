#pragma once

#include <QString>

// Lengths and cuts of texts for limits and narrow cells.
class StringCutting
{
public:
    // UTF-16 units, each unit above 127 counted twice: "ab" 2, "中文" 4.
    static quint64 textLength(const QString &text);
    // b - (b - u) / 2 of the UTF-8 byte length b and the UTF-16 length u: "中文" 4, "a中" 3.
    static qint64 lengthByCharacters(const QString &text);
    // The text when it has at most n units; otherwise its first n - 2 and "...". A character
    // outside the basic plane is never cut in half.
    static QString stringByUnderLength(const QString &text, qsizetype n);
    // Every "?", "/" and "&" removed.
    static QString removeSpecialCharacters(const QString &text);
    // Without leading and trailing white space and line breaks.
    static QString stringByTrim(const QString &text);
};

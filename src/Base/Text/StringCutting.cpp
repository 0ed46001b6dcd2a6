#include "Base/Text/StringCutting.h"

quint64 StringCutting::textLength(const QString &text)
{
    quint64 length = 0;
    for (QChar c : text)
        length += c.unicode() > 127 ? 2 : 1;
    return length;
}

qint64 StringCutting::lengthByCharacters(const QString &text)
{
    const qint64 bytes = text.toUtf8().size();
    const qint64 units = text.size();
    return bytes - (bytes - units) / 2;
}

QString StringCutting::stringByUnderLength(const QString &text, qsizetype n)
{
    if (n >= text.size())
        return text;
    qsizetype keep = std::max<qsizetype>(0, n - 2);
    if (keep > 0 && text[keep - 1].isHighSurrogate())
        --keep;
    return text.left(keep) + QStringLiteral("...");
}

QString StringCutting::removeSpecialCharacters(const QString &text)
{
    QString out = text;
    out.remove(u'?').remove(u'/').remove(u'&');
    return out;
}

QString StringCutting::stringByTrim(const QString &text)
{
    return text.trimmed();
}

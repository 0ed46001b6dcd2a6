/*
 * Finds bracketed emoticon tokens in a text by comparing them with one table, loaded on first use
 * and shared by the replacing, measuring and last-token functions. The table comes from the
 * application's resources, with the built-in list as the fallback.
 */
#include "Base/Text/EmoticonTokens.h"

#include "Platform/Foundation/Localization.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

namespace {

QStringList builtInTable()
{
    QStringList tokens;
    for (const EmoticonTokens::BuiltIn &emoticon : EmoticonTokens::builtIn())
        tokens.append(emoticon.token);
    return tokens;
}

QStringList loadTable()
{
    QFile file(QStringLiteral(":/smily_emotion.bundle/emotion.json"));
    if (file.open(QIODevice::ReadOnly)) {
        QStringList tokens;
        // Broken JSON or a document that is no array gives an empty array here, which leads to the
        // built-in table. Entries that are not strings take no index.
        for (const auto &value : QJsonDocument::fromJson(file.readAll()).array())
            if (value.isString())
                tokens.append(value.toString());
        if (!tokens.isEmpty())
            return tokens;
    }
    return builtInTable();
}

} // namespace

namespace EmoticonTokens {

const QList<BuiltIn> &builtIn()
{
    static const QList<BuiltIn> emoticons = {
        {QStringLiteral("[微笑]"), U'\U0001F642'}, {QStringLiteral("[撇嘴]"), U'\U0001F641'},
        {QStringLiteral("[色]"), U'\U0001F60D'},   {QStringLiteral("[发呆]"), U'\U0001F610'},
        {QStringLiteral("[得意]"), U'\U0001F60F'}, {QStringLiteral("[流泪]"), U'\U0001F622'},
        {QStringLiteral("[害羞]"), U'\U0001F60A'}, {QStringLiteral("[闭嘴]"), U'\U0001F910'},
        {QStringLiteral("[睡]"), U'\U0001F634'},   {QStringLiteral("[大哭]"), U'\U0001F62D'},
        {QStringLiteral("[尴尬]"), U'\U0001F62C'}, {QStringLiteral("[发怒]"), U'\U0001F621'},
        {QStringLiteral("[调皮]"), U'\U0001F61C'}, {QStringLiteral("[呲牙]"), U'\U0001F601'},
        {QStringLiteral("[惊讶]"), U'\U0001F62E'}, {QStringLiteral("[难过]"), U'\U0001F61E'},
        {QStringLiteral("[酷]"), U'\U0001F60E'},   {QStringLiteral("[冷汗]"), U'\U0001F613'},
        {QStringLiteral("[抓狂]"), U'\U0001F62B'}, {QStringLiteral("[吐]"), U'\U0001F92E'},
        {QStringLiteral("[偷笑]"), U'\U0001F92D'}, {QStringLiteral("[可爱]"), U'\U0001F970'},
        {QStringLiteral("[白眼]"), U'\U0001F644'}, {QStringLiteral("[傲慢]"), U'\U0001F624'},
    };
    return emoticons;
}

const QStringList &table()
{
    // Loaded once; later calls return the same list.
    static const QStringList tokens = loadTable();
    return tokens;
}

QString replaced(const QString &text, const std::function<QString(const QString &, qsizetype)> &replacement)
{
    // pending is either empty or an open token that starts with '['; everything else goes straight
    // to out.
    const QStringList &tokens = table();
    QString out;
    QString pending;
    qsizetype offset = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != u'[' && !pending.startsWith(u'[')) {
            out.append(c);
            continue;
        }
        // In "[[酷]" the first bracket is written as text and the second opens the token.
        if (c == u'[' && pending.startsWith(u'[')) {
            out.append(pending); // a new token starts; the old start was plain text
            pending.clear();
        }
        pending.append(c);
        // The last character also closes pending, so an unfinished "[ab" at the end is kept as it
        // stands.
        if (c == u']' || i == text.size() - 1) {
            if (tokens.contains(pending)) {
                // i is at the ']', and offset is what earlier tokens lost by counting as one
                // character. In "a[微笑]b[酷]" the first token gives 4 - 0 - 4 + 1 = 1 and offset 3,
                // the second 8 - 3 - 3 + 1 = 3.
                out.append(replacement(pending, i - offset - pending.size() + 1));
                offset += pending.size() - 1;
            } else {
                out.append(pending);
            }
            pending.clear();
        }
    }
    return out;
}

QString forMeasuring(const QString &text)
{
    const QString room = KRLocalizedString(QStringLiteral("我-"));
    return replaced(text, [&room](const QString &, qsizetype) { return room; });
}

std::optional<QString> lastTokenOf(const QString &text)
{
    if (text.isEmpty() || !text.endsWith(u']'))
        return std::nullopt;
    // The last '[' is taken, as in replaced(): "[a[酷]" ends with "[酷]".
    const qsizetype open = text.lastIndexOf(u'[');
    if (open < 0)
        return std::nullopt;
    const QString token = text.mid(open);
    if (!table().contains(token))
        return std::nullopt;
    return token;
}

} // namespace EmoticonTokens

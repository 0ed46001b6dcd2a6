#include "Base/Text/EmoticonTokens.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

namespace {

QStringList builtInTokens()
{
    QStringList tokens;
    for (const EmoticonTokens::BuiltIn &emoticon : EmoticonTokens::builtIn())
        tokens.append(emoticon.token);
    return tokens;
}

QStringList loadTokens()
{
    QFile file(QStringLiteral(":/smily_emotion.bundle/emotion.json"));
    if (file.open(QIODevice::ReadOnly)) {
        QStringList tokens;
        for (const auto &value : QJsonDocument::fromJson(file.readAll()).array())
            if (value.isString())
                tokens.append(value.toString());
        if (!tokens.isEmpty())
            return tokens;
    }
    return builtInTokens();
}

} // namespace

const QList<EmoticonTokens::BuiltIn> &EmoticonTokens::builtIn()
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

const QStringList &EmoticonTokens::table()
{
    static const QStringList tokens = loadTokens();
    return tokens;
}

std::optional<QString> EmoticonTokens::lastTokenOf(const QString &text)
{
    if (text.isEmpty() || !text.endsWith(u']'))
        return std::nullopt;
    const qsizetype open = text.lastIndexOf(u'[');
    if (open < 0)
        return std::nullopt;
    const QString token = text.mid(open);
    if (!table().contains(token))
        return std::nullopt;
    return token;
}

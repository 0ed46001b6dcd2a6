#include "Controls/RichText/EmoticonTextRun.h"

#include "Controls/RichText/EmoticonImages.h"
#include "Platform/Foundation/Localization.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPainter>

namespace {

QStringList builtInTable()
{
    QStringList tokens;
    for (const EmoticonTextRun::BuiltInEmoticon &emoticon : EmoticonTextRun::builtInEmoticons())
        tokens.append(emoticon.token);
    return tokens;
}

QStringList loadTable()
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
    return builtInTable();
}

// The scan shared by both analyses: replacement(token) is what a known token becomes.
template <typename OnToken>
QString scan(const QString &text, OnToken onToken)
{
    const QStringList &table = EmoticonTextRun::emojiStringArray();
    QString out;
    QString pending;
    qsizetype offset = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != u'[' && !pending.startsWith(u'[')) {
            out.append(c);
            continue;
        }
        if (c == u'[' && pending.startsWith(u'[')) {
            out.append(pending); // a new token starts; the old start was plain text
            pending.clear();
        }
        pending.append(c);
        if (c == u']' || i == text.size() - 1) {
            if (table.contains(pending)) {
                out.append(onToken(pending, i - offset - pending.size() + 1));
                offset += pending.size() - 1;
            } else {
                out.append(pending);
            }
            pending.clear();
        }
    }
    return out;
}

} // namespace

const QList<EmoticonTextRun::BuiltInEmoticon> &EmoticonTextRun::builtInEmoticons()
{
    static const QList<BuiltInEmoticon> emoticons = {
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

const QStringList &EmoticonTextRun::emojiStringArray()
{
    static const QStringList table = loadTable();
    return table;
}

QString EmoticonTextRun::analyzeText(const QString &text, QList<EmoticonTextRun> *runs)
{
    return scan(text, [runs](const QString &token, qsizetype location) {
        if (runs)
            runs->append(EmoticonTextRun{Emoticon, location, 1, token});
        return QStringLiteral(" ");
    });
}

QString EmoticonTextRun::analyzeTextForCalSpace(const QString &text)
{
    const QString room = KRLocalizedString(QStringLiteral("我-"));
    return scan(text, [&room](const QString &, qsizetype) { return room; });
}

bool EmoticonTextRun::drawInRect(QPainter &painter, const QRectF &rect) const
{
    const qsizetype index = emojiStringArray().indexOf(originalText);
    if (index >= 0) {
        const QImage picture = EmoticonImages::imageNamed(QStringLiteral("smiley_%1.png").arg(index));
        if (!picture.isNull()) {
            painter.save();
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(rect, picture);
            painter.restore();
        }
    }
    return true;
}

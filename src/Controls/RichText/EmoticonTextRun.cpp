#include "Controls/RichText/EmoticonTextRun.h"

#include "Controls/RichText/EmoticonImages.h"
#include "Platform/Foundation/Localization.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPainter>

namespace {

// The tokens the chat and feed screens write, in picture order.
QStringList builtInTable()
{
    return {QStringLiteral("[微笑]"), QStringLiteral("[撇嘴]"), QStringLiteral("[色]"),   QStringLiteral("[发呆]"), QStringLiteral("[得意]"), QStringLiteral("[流泪]"),
            QStringLiteral("[害羞]"), QStringLiteral("[闭嘴]"), QStringLiteral("[睡]"),   QStringLiteral("[大哭]"), QStringLiteral("[尴尬]"), QStringLiteral("[发怒]"),
            QStringLiteral("[调皮]"), QStringLiteral("[呲牙]"), QStringLiteral("[惊讶]"), QStringLiteral("[难过]"), QStringLiteral("[酷]"),   QStringLiteral("[冷汗]"),
            QStringLiteral("[抓狂]"), QStringLiteral("[吐]"),   QStringLiteral("[偷笑]"), QStringLiteral("[可爱]"), QStringLiteral("[白眼]"), QStringLiteral("[傲慢]")};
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
        if (!picture.isNull())
            painter.drawImage(rect, picture);
    }
    return true;
}

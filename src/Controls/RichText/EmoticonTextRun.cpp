#include "Controls/RichText/EmoticonTextRun.h"

#include "Base/Text/EmoticonTokens.h"
#include "Controls/RichText/EmoticonImages.h"
#include "Platform/Foundation/Localization.h"

#include <QPainter>

namespace {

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
    return EmoticonTokens::builtIn();
}

const QStringList &EmoticonTextRun::emojiStringArray()
{
    return EmoticonTokens::table();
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

/*
 * Links the emoticon tokens of a text to their pictures: analyzeText records where each token
 * stood, and drawInRect later finds the picture from the token kept in the run.
 */
#include "Controls/RichText/EmoticonTextRun.h"

#include "Base/Text/EmoticonTokens.h"
#include "Controls/RichText/EmoticonImages.h"

#include <QPainter>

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
    // With a known token, "hi[微笑]" becomes "hi " and gives a run at location 2 with length 1. A
    // null runs gives the same text and records nothing.
    return EmoticonTokens::replaced(text, [runs](const QString &token, qsizetype location) {
        if (runs)
            runs->append(EmoticonTextRun{Emoticon, location, 1, token});
        return QStringLiteral(" ");
    });
}

QString EmoticonTextRun::analyzeTextForCalSpace(const QString &text)
{
    return EmoticonTokens::forMeasuring(text);
}

bool EmoticonTextRun::drawInRect(QPainter &painter, const QRectF &rect) const
{
    // The token's place in the table is the number in the picture's name. An unknown token or a
    // null picture leaves the rect untouched, and the result does not tell the caller.
    const qsizetype index = emojiStringArray().indexOf(originalText);
    if (index >= 0) {
        const QImage picture = EmoticonImages::imageNamed(QStringLiteral("smiley_%1.png").arg(index));
        if (!picture.isNull()) {
            // Saved and restored so that the smoothing hint does not stay set on the caller's
            // painter.
            painter.save();
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(rect, picture);
            painter.restore();
        }
    }
    return true;
}

/*
 * Supplies emoticon pictures by file name or by index into the built-in table. A name is looked up
 * first among the bundled resources; failing that, a numbered smiley name leads to emojiPicture,
 * which draws the matching emoji from a font. The drawn pictures are kept for the life of the
 * process in a cache shared by all callers under one mutex.
 */
#include "Controls/RichText/EmoticonImages.h"

#include "Controls/RichText/EmoticonTextRun.h"

#include <QFile>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QHash>
#include <QLoggingCategory>
#include <QMutex>
#include <QPainter>
#include <QRawFont>
#include <QRegularExpression>
#include <QSet>
#include <QTextLayout>

#include <cmath>

namespace {

Q_LOGGING_CATEGORY(lcEmoticons, "pendari.emoticons")

// Drawn once this large and scaled down into each run.
constexpr int kPixelSize = 64;

// The smallest rectangle holding the picture's ink.
QRect inkBounds(const QImage &image)
{
    // The limits start inside out, so the first inked pixel sets all four, and right stays -1 when
    // there is none. Pixels are read as QRgb, so the image must have a 32-bit format with alpha.
    int left = image.width(), right = -1, top = image.height(), bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) == 0)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// The one glyph of emoji in the font Qt picks for it (the font's own family first, then its
// fallbacks), drawn into a square that its ink fills.
QImage drawEmoji(char32_t emoji, const QFont &font)
{
    QTextLayout layout(QString::fromUcs4(&emoji, 1), font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    if (runs.isEmpty() || runs.first().glyphIndexes().isEmpty())
        return {};
    const QRawFont raw = runs.first().rawFont();
    // Without this check, a font lacking the emoji would contribute its missing-glyph box as the
    // picture.
    if (!raw.supportsCharacter(emoji))
        return {};
    const quint32 glyph = runs.first().glyphIndexes().first();
    const QRectF bounds = raw.boundingRect(glyph);
    if (bounds.isEmpty())
        return {};
    // One spare pixel on each side keeps antialiased edges from being cut off.
    QImage canvas(int(std::ceil(bounds.width())) + 2, int(std::ceil(bounds.height())) + 2, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    {
        // The block ends the painter before the canvas is read for its ink.
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::Antialiasing);
        QGlyphRun run;
        run.setRawFont(raw);
        run.setGlyphIndexes({glyph});
        // Moves the glyph's box to (1, 1): bounds starting at (2, -50) give the position (-1, 51).
        run.setPositions({QPointF(1 - bounds.x(), 1 - bounds.y())});
        painter.drawGlyphRun(QPointF(0, 0), run);
    }
    const QRect ink = inkBounds(canvas);
    if (ink.isEmpty())
        return {};
    // The shorter side is centred: ink of 60 by 50 goes into a 60 by 60 square, 5 pixels down.
    const int side = std::max(ink.width(), ink.height());
    QImage square(side, side, QImage::Format_ARGB32_Premultiplied);
    square.fill(Qt::transparent);
    QPainter painter(&square);
    painter.drawImage(QPoint((side - ink.width()) / 2, (side - ink.height()) / 2), canvas, ink);
    return square;
}

} // namespace

QImage EmoticonImages::imageNamed(const QString &fileName)
{
    const QString path = QStringLiteral(":/smily_emotion.bundle/") + fileName;
    if (QFile::exists(path)) {
        QImage image(path);
        if (!image.isNull())
            return image;
    }
    // The number is the table index, so smiley_012.png means entry 12. Four digits at most keep
    // toInt from overflowing.
    static const QRegularExpression smiley(QStringLiteral("^smiley_(\\d{1,4})\\.png$"));
    const auto match = smiley.match(fileName);
    return match.hasMatch() ? emojiPicture(match.captured(1).toInt()) : QImage();
}

QImage EmoticonImages::emojiPicture(int index, const QString &family)
{
    const QList<EmoticonTextRun::BuiltInEmoticon> &table = EmoticonTextRun::builtInEmoticons();
    if (index < 0 || index >= table.size())
        return {};

    static QMutex mutex;
    static QHash<QString, QImage> drawn;
    static QSet<QString> reportedMissing;
    const QString key = family + u'/' + QString::number(index);
    // Held through the drawing as well, so two threads asking for the same picture do not both
    // draw it, and the missing font is reported once per family.
    QMutexLocker lock(&mutex);
    if (const auto found = drawn.constFind(key); found != drawn.constEnd())
        return *found;

    QFont font;
    if (QFontDatabase::hasFamily(family)) {
        font.setFamilies({family});
    } else if (!reportedMissing.contains(family)) {
        reportedMissing.insert(family);
        qCWarning(lcEmoticons).noquote() << "the emoji font" << family
                                         << "is not installed (Debian package fonts-noto-color-emoji); emoticons are drawn "
                                            "from the desktop's fonts, or left out where none has them";
    }
    font.setPixelSize(kPixelSize);
    const QImage picture = drawEmoji(table.at(index).emoji, font);
    // Null pictures are stored too, so an emoji that no font could draw is not tried again, even
    // if a font is installed later in the run.
    drawn.insert(key, picture);
    return picture;
}

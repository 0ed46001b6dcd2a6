/*
 * Checks how bracketed emoticon tokens such as [微笑] travel from text to picture. The scanner swaps
 * a known token for one space and notes a run at that place, the run draws the picture for its
 * token, and the label puts both together. The token table's order is what joins them: a token's
 * index is also the number in its picture's name. The picture tests render the emoji through Qt
 * for comparison, so they depend on the colour emoji font being installed, except for the one that
 * asks for a missing font.
 */
#include "Controls/RichText/EmoticonImages.h"
#include "Controls/RichText/EmoticonLabel.h"
#include "Controls/RichText/EmoticonTextRun.h"
#include "Controls/RichText/InputTextHandler.h"
#include "Platform/UI/Fonts.h"
#include "support/CategoryLog.h"
#include "support/TestUtilities.h"
#include "Controls/Style/ControlsTest.h"

#include <QFontDatabase>
#include <QPainter>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// One scanner case. The locations count UTF-16 units in the display text, not in the original
// text, so every token before them has already shrunk to one space.
struct ScanCase
{
    QString text;
    QString display;
    QList<qsizetype> locations;
    const char *why;
};

// True as soon as one pixel is not fully transparent, so it only means something on a canvas
// cleared to transparent first.
bool hasInk(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0)
                return true;
    return false;
}

} // namespace

TEST(EmoticonTextRunTest, ReplacesKnownTokensWithOneSpaceEach)
{
    // The cases below rely on this token being in the table. If it were gone they would fail for a
    // reason that has nothing to do with scanning.
    ASSERT_TRUE(EmoticonTextRun::emojiStringArray().contains(QStringLiteral("[微笑]")));
    // In the adjacent case, a[微笑][微笑]b becomes a, two spaces and b, so the runs stand at 1 and 2.
    // In the mixed case the first two characters fill 0 and 1, the first run is 2, the next two
    // characters are 3 and 4, and the second run is 5. Words missing from the table stay as typed,
    // brackets included.
    const ScanCase cases[] = {
        {QStringLiteral("hi[微笑]!"), QStringLiteral("hi !"), {2}, "one token in text"},
        {QStringLiteral("a[微笑][微笑]b"), QStringLiteral("a  b"), {1, 2}, "adjacent tokens"},
        {QStringLiteral("[[微笑]"), QStringLiteral("[ "), {1}, "a second [ flushes the first as text"},
        {QStringLiteral("[xyz] and [微"), QStringLiteral("[xyz] and [微"), {}, "unknown word and an open end stay"},
        {QStringLiteral("行程[呲牙]很好[大哭]😀"), QStringLiteral("行程 很好 😀"), {2, 5}, "mixed CJK, tokens and an emoji"},
        {QStringLiteral("]x["), QStringLiteral("]x["), {}, "brackets out of order"},
    };
    for (const auto &c : cases) {
        // A fresh list for each case, so runs found in one text cannot be counted in the next.
        QList<EmoticonTextRun> runs;
        EXPECT_EQ(EmoticonTextRun::analyzeText(c.text, &runs), c.display) << c.why;
        QList<qsizetype> locations;
        for (const auto &run : runs) {
            locations.append(run.location);
            EXPECT_EQ(run.length, 1);
            EXPECT_EQ(run.kind, EmoticonTextRun::Emoticon);
            EXPECT_EQ(c.display.at(run.location), u' ') << c.why << ": a run stands on its space";
        }
        EXPECT_EQ(locations, c.locations) << c.why;
    }
    EXPECT_EQ(EmoticonTextRun::analyzeText(QStringLiteral("a[微笑]"), nullptr), QStringLiteral("a ")) << "no list, no runs, same text";
    // This variant puts the two characters 我- where the display text would have a single space, so
    // its result is longer and its positions do not match the runs.
    EXPECT_EQ(EmoticonTextRun::analyzeTextForCalSpace(QStringLiteral("a[微笑]b")), QStringLiteral("a我-b"));
}

TEST(EmoticonTextRunTest, FindsTheTrailingToken)
{
    // The token has to be the very end of the text and be in the table. One character after it, or
    // an unknown word in the brackets, gives no result, and of two tokens in a row the last one is
    // returned.
    const std::pair<QString, std::optional<QString>> cases[] = {
        {QStringLiteral("hello[微笑]"), QStringLiteral("[微笑]")},
        {QStringLiteral("[微笑][大哭]"), QStringLiteral("[大哭]")},
        {QStringLiteral("hello"), std::nullopt},
        {QStringLiteral("[微笑]x"), std::nullopt},
        {QStringLiteral("hello[xyz]"), std::nullopt},
        {QStringLiteral("no open]"), std::nullopt},
        {QString(), std::nullopt},
    };
    for (const auto &[text, want] : cases)
        EXPECT_EQ(InputTextHandler::lastFaceWordFromString(text), want) << text.toStdString();
    // The brackets belong to the word, so the bare name inside them does not match the list entry.
    EXPECT_TRUE(InputTextHandler::isFaceWord(QStringLiteral("[微笑]"), {QStringLiteral("[微笑]")}));
    EXPECT_FALSE(InputTextHandler::isFaceWord(QStringLiteral("微笑"), {QStringLiteral("[微笑]")}));
}

TEST(EmoticonTextRunTest, DrawsTheTokensOwnPicture)
{
    QImage canvas(24, 24, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    {
        // The painter lives in its own block so that it has finished with the canvas before the
        // pixels are read.
        QPainter painter(&canvas);
        EXPECT_TRUE((EmoticonTextRun{EmoticonTextRun::Emoticon, 0, 1, QStringLiteral("[nope]")}.drawInRect(painter, canvas.rect())));
    }
    EXPECT_FALSE(hasInk(canvas)) << "an unknown token draws nothing, and still reports success";
    {
        QPainter painter(&canvas);
        EXPECT_TRUE((EmoticonTextRun{EmoticonTextRun::Emoticon, 0, 1, QStringLiteral("[微笑]")}.drawInRect(painter, canvas.rect())));
    }
    EXPECT_TRUE(hasInk(canvas));
}

namespace {

// The emoji as Qt's text drawing shows it in the emoji font, cropped to its ink and scaled to
// size: the picture an emoticon should look like.
QImage referenceEmoji(char32_t emoji, QSize size)
{
    // The canvas is much larger than the 96 pixel font, which leaves room around the glyph for its
    // ink to be measured uncut.
    QImage canvas(160, 160, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    {
        QPainter painter(&canvas);
        QFont font(platform::Fonts::emojiFamily());
        font.setPixelSize(96);
        painter.setFont(font);
        painter.drawText(canvas.rect(), Qt::AlignCenter, QString::fromUcs4(&emoji, 1));
    }
    // Starts empty and grows by one pixel at a time into the smallest rectangle that holds every
    // visible pixel.
    QRect ink;
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x)
            if (qAlpha(canvas.pixel(x, y)) > 0)
                ink |= QRect(x, y, 1, 1);
    // Cropping to a square on the longer side keeps the proportions when the result is scaled to a
    // square picture. Where the square reaches past the canvas, QImage fills the copy with
    // transparent pixels.
    const int side = std::max(ink.width(), ink.height());
    const QImage square = canvas.copy(QRect(ink.center() - QPoint(side / 2, side / 2), QSize(side, side)));
    return square.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// Mean difference per channel, 0 to 255.
double difference(const QImage &a, const QImage &b)
{
    // Both images are read at the same coordinates over the size of the first, so the second must
    // be at least as large. Alpha counts as a fourth channel: a pixel that differs by 40 in alpha
    // alone adds 40 / 4 = 10 to the mean.
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
            sum += std::abs(p.red() - q.red()) + std::abs(p.green() - q.green()) + std::abs(p.blue() - q.blue())
                   + std::abs(p.alpha() - q.alpha());
        }
    return sum / (4.0 * a.width() * a.height());
}

} // namespace

// The pictures are the colour emoji of the tokens, in the table's order, each filling its run.
TEST(EmoticonTextRunTest, EachTokenShowsItsColourEmojiFillingTheRun)
{
    ASSERT_TRUE(platform::Fonts::hasEmojiFamily()) << "fonts-noto-color-emoji is a dependency";
    const std::pair<QString, char32_t> cases[] = {
        {QStringLiteral("[微笑]"), U'\U0001F642'}, {QStringLiteral("[色]"), U'\U0001F60D'},
        {QStringLiteral("[睡]"), U'\U0001F634'},   {QStringLiteral("[大哭]"), U'\U0001F62D'},
        {QStringLiteral("[吐]"), U'\U0001F92E'},   {QStringLiteral("[傲慢]"), U'\U0001F624'},
    };
    for (const auto &[token, emoji] : cases) {
        SCOPED_TRACE(token.toStdString());
        // The position in the table is the number in the picture's name, so reordering the table
        // without renumbering the pictures would show wrong faces.
        const qsizetype index = EmoticonTextRun::emojiStringArray().indexOf(token);
        ASSERT_GE(index, 0);
        const QImage picture = EmoticonImages::imageNamed(QStringLiteral("smiley_%1.png").arg(index));
        ASSERT_FALSE(picture.isNull());
        EXPECT_EQ(picture.width(), picture.height());
        // The bounds leave a gap on purpose. The own emoji must come within 20 of 255, which
        // allows for scaling and smoothing, while an unrelated one must be more than 35 away,
        // which shows the measure can tell pictures apart.
        const double own = difference(picture, referenceEmoji(emoji, picture.size()));
        const double other = difference(picture, referenceEmoji(U'\U0001F9ED', picture.size()));
        EXPECT_LT(own, 20);
        EXPECT_GT(other, 35) << "and not just any emoji (a compass)";
    }

    // Every token has its own picture.
    QSet<QByteArray> pictures;
    const int count = int(EmoticonTextRun::emojiStringArray().size());
    for (int i = 0; i < count; ++i) {
        QImage picture = EmoticonImages::imageNamed(QStringLiteral("smiley_%1.png").arg(i));
        ASSERT_FALSE(picture.isNull()) << i;
        // One common format makes equal pictures equal byte for byte. With four bytes a pixel the
        // rows have no padding whose contents could differ.
        picture = picture.convertToFormat(QImage::Format_ARGB32);
        pictures.insert(QByteArray(reinterpret_cast<const char *>(picture.constBits()), picture.sizeInBytes()));
    }
    // Two tokens sharing a picture would collapse into one entry and make the set smaller than the
    // table.
    EXPECT_EQ(pictures.size(), count);
    EXPECT_TRUE(EmoticonImages::imageNamed(QStringLiteral("smiley_x.png")).isNull());
    // The count is one past the last index, so this asks for the first number that has no picture.
    EXPECT_TRUE(EmoticonImages::imageNamed(QStringLiteral("smiley_%1.png").arg(count)).isNull());

    // Drawn into a run, the face reaches the run's edges and stays inside it.
    QImage canvas(40, 40, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    {
        QPainter painter(&canvas);
        EmoticonTextRun{EmoticonTextRun::Emoticon, 0, 1, QStringLiteral("[微笑]")}.drawInRect(painter, QRectF(10, 12, 20, 20));
    }
    QRect ink;
    // Pixels with an alpha of 40 or less are taken as the soft edge of smoothing and left out of
    // the measured area.
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x)
            if (qAlpha(canvas.pixel(x, y)) > 40)
                ink |= QRect(x, y, 1, 1);
    // The run covers x 10 to 29 and y 12 to 31. A face 19 pixels across or more fills it to within
    // one pixel.
    EXPECT_TRUE(QRect(10, 12, 20, 20).contains(ink));
    EXPECT_GE(ink.width(), 19);
    EXPECT_GE(ink.height(), 19);
}

// Without the emoji font the pictures come from what the desktop has, and it is said once.
TEST(EmoticonTextRunTest, AMissingEmojiFontIsLoggedOnceAndDoesNotStopThePictures)
{
    const QString missing = QStringLiteral("Pendari No Such Emoji");
    ASSERT_FALSE(QFontDatabase::hasFamily(missing));
    // The log has to be listening before the first picture is asked for, since the message appears
    // once and the second call adds no line.
    testing_support::CategoryLog log("pendari.emoticons", true);
    const QImage first = EmoticonImages::emojiPicture(0, missing);
    const QImage second = EmoticonImages::emojiPicture(1, missing);
    EXPECT_EQ(log.lines().size(), 1) << log.lines().join(u'\n').toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("fonts-noto-color-emoji")));
    // What the desktop can offer is unknown here, so no picture at all is accepted, but one that
    // does come must be square.
    for (const QImage &picture : {first, second})
        EXPECT_TRUE(picture.isNull() || picture.width() == picture.height());
}

class EmoticonLabelTest : public ControlsTest
{
};

TEST_F(EmoticonLabelTest, ShowsTokensAsPicturesInline)
{
    EmoticonLabel label(window.get());
    label.setGeometry(20, 100, 335, 80);
    QFont font = label.font();
    font.setPixelSize(17);
    label.setFont(font);
    label.setText(QStringLiteral("到山顶了[呲牙]，风好大[大哭] but the view [微笑][微笑] [xyz]"));
    label.show();
    // The space of a token adds to the spaces around it. After 大 there are two, one for the token
    // and one typed, and before [xyz] there are four, two for the tokens and two typed.
    EXPECT_EQ(label.displayText(), QStringLiteral("到山顶了 ，风好大  but the view    [xyz]"));
    ASSERT_EQ(label.runs().size(), 4);
    EXPECT_GT(label.heightForWidth(335), 0);
    testing_support::renderToPng(*window, QStringLiteral("RichText/EmoticonLabel-mixed"));
}

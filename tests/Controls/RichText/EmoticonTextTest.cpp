#include "Controls/RichText/EmoticonImages.h"
#include "Controls/RichText/EmoticonLabel.h"
#include "Controls/RichText/EmoticonTextRun.h"
#include "Controls/RichText/InputTextHandler.h"
#include "support/TestUtilities.h"
#include "../ControlsTest.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace {

struct ScanCase
{
    QString text;
    QString display;
    QList<qsizetype> locations;
    const char *why;
};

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
    ASSERT_TRUE(EmoticonTextRun::emojiStringArray().contains(QStringLiteral("[微笑]")));
    const ScanCase cases[] = {
        {QStringLiteral("hi[微笑]!"), QStringLiteral("hi !"), {2}, "one token in text"},
        {QStringLiteral("a[微笑][微笑]b"), QStringLiteral("a  b"), {1, 2}, "adjacent tokens"},
        {QStringLiteral("[[微笑]"), QStringLiteral("[ "), {1}, "a second [ flushes the first as text"},
        {QStringLiteral("[xyz] and [微"), QStringLiteral("[xyz] and [微"), {}, "unknown word and an open end stay"},
        {QStringLiteral("行程[呲牙]很好[大哭]😀"), QStringLiteral("行程 很好 😀"), {2, 5}, "mixed CJK, tokens and an emoji"},
        {QStringLiteral("]x["), QStringLiteral("]x["), {}, "brackets out of order"},
    };
    for (const auto &c : cases) {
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
    EXPECT_EQ(EmoticonTextRun::analyzeTextForCalSpace(QStringLiteral("a[微笑]b")), QStringLiteral("a我-b"));
}

TEST(EmoticonTextRunTest, FindsTheTrailingToken)
{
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
    EXPECT_TRUE(InputTextHandler::isFaceWord(QStringLiteral("[微笑]"), {QStringLiteral("[微笑]")}));
    EXPECT_FALSE(InputTextHandler::isFaceWord(QStringLiteral("微笑"), {QStringLiteral("[微笑]")}));
}

TEST(EmoticonTextRunTest, DrawsTheTokensOwnPicture)
{
    QImage canvas(24, 24, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    {
        QPainter painter(&canvas);
        EXPECT_TRUE((EmoticonTextRun{EmoticonTextRun::Emoticon, 0, 1, QStringLiteral("[nope]")}.drawInRect(painter, canvas.rect())));
    }
    EXPECT_FALSE(hasInk(canvas)) << "an unknown token draws nothing, and still reports success";
    {
        QPainter painter(&canvas);
        EXPECT_TRUE((EmoticonTextRun{EmoticonTextRun::Emoticon, 0, 1, QStringLiteral("[微笑]")}.drawInRect(painter, canvas.rect())));
    }
    EXPECT_TRUE(hasInk(canvas));

    // Each face of the table is its own drawing.
    QSet<QByteArray> faces;
    const int count = int(EmoticonTextRun::emojiStringArray().size());
    for (int i = 0; i < count; ++i) {
        const QImage face = EmoticonImages::imageNamed(QStringLiteral("smiley_%1.png").arg(i));
        ASSERT_FALSE(face.isNull()) << i;
        faces.insert(QByteArray(reinterpret_cast<const char *>(face.constBits()), face.sizeInBytes()));
    }
    EXPECT_EQ(faces.size(), count);
    EXPECT_TRUE(EmoticonImages::imageNamed(QStringLiteral("smiley_x.png")).isNull());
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
    EXPECT_EQ(label.displayText(), QStringLiteral("到山顶了 ，风好大  but the view    [xyz]"));
    ASSERT_EQ(label.runs().size(), 4);
    EXPECT_GT(label.heightForWidth(335), 0);
    testing_support::renderToPng(*window, QStringLiteral("RichText/EmoticonLabel-mixed"));
}

/*
 * Checks that text is cut and stepped through by whole visible characters although limits and
 * positions count UTF-16 units. The shared constants are characters made of several units, and the
 * cutting table places its limits inside and just behind them. The boundary test then walks over
 * the same joined emoji in both directions.
 */
#include "support/PendariTest.h"

#include "Base/Text/TextLimit.h"

namespace {

const QString kFace = QString::fromUtf8("\xF0\x9F\x98\x80");   // one emoji, two units
const QString kFamily = QString::fromUtf8("\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7"); // ZWJ sequence, 8 units
const QString kFlag = QString::fromUtf8("\xF0\x9F\x87\xA8\xF0\x9F\x87\xAD"); // two regional indicators, 4 units
const QString kAccent = QStringLiteral("e\u0301"); // e and a combining acute, 2 units

// One cut: the text, the limit in UTF-16 units, the expected remainder and the reason printed on
// failure.
struct CutCase
{
    QString text;
    qsizetype limit;
    QString want;
    const char *why;
};

} // namespace

TEST(TextLimitTest, CutsKeepWholeCharacters)
{
    // The limits in the table rely on these lengths. If the source bytes were decoded differently,
    // the test stops here instead of reporting misleading cuts.
    ASSERT_EQ(kFace.size(), 2);
    ASSERT_EQ(kFamily.size(), 8);
    const CutCase cases[] = {
        {QStringLiteral("abcdef"), 4, QStringLiteral("abcd"), "plain text keeps its first units"},
        {QStringLiteral("abc"), 3, QStringLiteral("abc"), "a text at the limit is left alone"},
        {QStringLiteral("中文字符"), 3, QStringLiteral("中文字"), "a Chinese character counts one"},
        {QStringLiteral("abc") + kFace, 4, QStringLiteral("abc"), "never half a surrogate pair"},
        {QStringLiteral("abc") + kFace, 5, QStringLiteral("abc") + kFace, "a whole pair fits exactly"},
        {QStringLiteral("a") + kFamily + QStringLiteral("b"), 6, QStringLiteral("a"), "a joined emoji goes whole or not at all"},
        {QStringLiteral("a") + kFamily + QStringLiteral("b"), 9, QStringLiteral("a") + kFamily, "the whole joined emoji fits"},
        {QStringLiteral("x") + kFlag, 3, QStringLiteral("x"), "a flag is not split into its halves"},
        {QStringLiteral("caf") + kAccent, 4, QStringLiteral("caf"), "a combining mark stays with its letter"},
        {kFace + kFace, 0, QString(), "a limit of 0 keeps nothing"},
        {QString(), 5, QString(), "an empty text stays empty"},
    };
    for (const CutCase &c : cases) {
        const QString cut = TextLimit::cutToLength(c.text, c.limit);
        EXPECT_EQ(cut, c.want) << c.why;
        // A cut may come out shorter than the limit but not longer: "abc" plus the two-unit emoji
        // at limit 4 keeps 3 units.
        EXPECT_LE(cut.size(), c.limit) << c.why;
    }
}

TEST(TextLimitTest, CharacterBoundariesStepOverWholeCharacters)
{
    // The letter a is unit 0, the emoji fills units 1 to 8 and b is unit 9. One step therefore
    // joins 1 and 9, and at either end of the text the position stays put.
    const QString text = QStringLiteral("a") + kFamily + QStringLiteral("b");
    EXPECT_EQ(TextLimit::previousCharacterBoundary(text, 9), 1) << "back over the whole joined emoji";
    EXPECT_EQ(TextLimit::nextCharacterBoundary(text, 1), 9);
    EXPECT_EQ(TextLimit::previousCharacterBoundary(text, 0), 0);
    EXPECT_EQ(TextLimit::nextCharacterBoundary(text, text.size()), text.size());
}

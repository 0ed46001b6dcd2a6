/*
 * Checks how a leader's name becomes a line of coloured runs: the name first, a level badge behind
 * it when there is a level, and a flag for the certified picture. The table test passes a made-up
 * measure to attributedString(), so each cut can be worked out by hand. The other tests cover a
 * null name, the style's defaults, the one-colour form and the measure used when none is passed.
 * The tests share nothing but the three expected colours.
 */
#include "Outings/Services/Leader/LeaderNameStrings.h"

#include <gtest/gtest.h>


namespace {

// A metrics fixture: every UTF-16 unit is 10 points wide, whatever the font, so the numbers
// of the fitting rule can be worked out by hand.
double tenPerUnit(const QString &text, const QFont &)
{
    return 10.0 * double(text.size());
}

// A high surrogate must be followed at once by a low one, and a low one preceded by a high one.
// The bounds tests come first in each condition, so at() is not asked for an index outside the
// text.
bool hasLoneSurrogate(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i).isHighSurrogate() && (i + 1 == text.size() || !text.at(i + 1).isLowSurrogate()))
            return true;
        if (text.at(i).isLowSurrogate() && (i == 0 || !text.at(i - 1).isHighSurrogate()))
            return true;
    }
    return false;
}

const QColor kHighlight(255, 153, 29);
const QColor kNormal(51, 51, 51);
const QColor kLevel(0, 128, 255);

} // namespace

TEST(OutingSideLeaderName, NamesFitTheirWidthByTheRule)
{
    QFont levelFont;
    levelFont.setPixelSize(11);
    const struct
    {
        const char *label;
        QString name;
        int status;
        qint64 level;
        bool withLevelFont;
        // A name fits while its width plus 10 of margin, 35 for a picture and the width of a badge
        // stay within this limit; 0 means no limit. The exact fit is 80 + 10 = 90. At 89 the rule
        // gives (90 - 89 + 10) * 8 / 80 = 1.1, rounded up, so 2 units go and 6 stay.
        double limit;
        QString shown;   // the name run
        bool picture;
    } cases[] = {
        {"no limit never cuts", QString(50, u'x'), 3, 0, false, 0, QString(50, u'x'), true},
        {"an exact fit is not cut", QStringLiteral("abcdefgh"), 0, 0, false, 90, QStringLiteral("abcdefgh"), false},
        {"just over is cut", QStringLiteral("abcdefgh"), 0, 0, false, 89, QStringLiteral("abcdef..."), false},
        // Reserve 35 + 10: (245 - 100 + 10) * 20 / 200 -> drop 16, and 40 + 45 fits.
        {"certified long name", QStringLiteral("abcdefghijklmnopqrst"), 3, 0, false, 100, QStringLiteral("abcd..."), true},
        // The badge " Lv5 " reserves its 50 points.
        {"badge with a font", QStringLiteral("abcdefgh"), 0, 5, true, 100, QStringLiteral("abc..."), false},
        {"badge without a font reserves nothing", QStringLiteral("abcdefgh"), 0, 5, false, 100, QStringLiteral("abcdefgh"), false},
        {"under review draws no picture", QStringLiteral("abc"), 2, 0, false, 0, QStringLiteral("abc"), false},
        {"too small keeps one character", QStringLiteral("abcdef"), 3, 0, false, 5, QStringLiteral("a..."), true},
        {"one character is never cut", QStringLiteral("W"), 0, 0, false, 5, QStringLiteral("W"), false},
        // The cut lands inside the toned thumb (units 5-8 of 12); it stays whole.
        {"an emoji at the cut stays whole", QStringLiteral("abcd\U0001F44D\U0001F3FDefgh"), 0, 0, false, 90,
         QStringLiteral("abcd\U0001F44D\U0001F3FD..."), false},
        {"a joined family stays whole", QStringLiteral("ab\U0001F468\u200D\U0001F469\u200D\U0001F467cdefghij"), 0, 0, false,
         110, QStringLiteral("ab\U0001F468\u200D\U0001F469\u200D\U0001F467..."), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        LeaderNameStyle style;
        style.status = c.status;
        style.level = c.level;
        style.levelColor = kLevel;
        // With the font the badge counts: 80 + 10 + 50 = 140 is over 100, and (140 - 100 + 10) * 8
        // / 80 = 5 units go. Without it 80 + 10 fits as it is.
        if (c.withLevelFont)
            style.levelFont = levelFont;
        style.limitWidth = c.limit;
        const auto line = LeaderNameStrings::attributedString(c.name, style, tenPerUnit);
        ASSERT_TRUE(line);
        ASSERT_FALSE(line->runs.isEmpty());
        const LeaderNameRun &name = line->runs.first();
        EXPECT_EQ(name.text, c.shown) << name.text.toStdString();
        // The thumb case drops (130 - 90 + 10) * 12 / 120 = 5 units, which puts the cut after unit
        // 7, between the two halves of the skin tone. Keeping the cluster whole moves the cut to
        // unit 8.
        EXPECT_FALSE(hasLoneSurrogate(name.text));
        EXPECT_EQ(name.color, c.status == 3 ? kHighlight : kNormal);
        EXPECT_EQ(line->certifiedPicture, c.picture);
        // Fatal, because at(1) is read below whenever there is a level.
        ASSERT_EQ(line->runs.size(), c.level != 0 ? 2 : 1);
        if (c.level != 0) {
            EXPECT_EQ(line->runs.at(1).text, QStringLiteral(" Lv5 "));
            EXPECT_EQ(line->runs.at(1).color, kLevel);
            EXPECT_EQ(line->runs.at(1).font.has_value(), c.withLevelFont) << "no font given, no font set";
        }
    }
}

TEST(OutingSideLeaderName, TheShorterFormsFillInTheirDefaults)
{
    // A null name gives no line at all rather than an empty one, so a caller has to test the
    // result before using it.
    EXPECT_FALSE(LeaderNameStrings::attributedString(QString(), LeaderNameStyle()));

    LeaderNameStyle defaults;
    EXPECT_EQ(defaults.highlightColor, kHighlight);
    EXPECT_EQ(defaults.normalColor, kNormal);
    EXPECT_EQ(defaults.font.pixelSize(), 14);

    // A level without a level colour or font is appended bare; level 0 never is.
    defaults.status = 3;
    defaults.level = 12;
    const auto certified = LeaderNameStrings::attributedString(QStringLiteral("山鹰"), defaults);
    ASSERT_TRUE(certified);
    ASSERT_EQ(certified->runs.size(), 2);
    EXPECT_EQ(certified->string(), QStringLiteral("山鹰 Lv12 "));
    EXPECT_FALSE(certified->runs.at(1).color);
    EXPECT_TRUE(certified->certifiedPicture);

    // Differs from both default name colours, so the check below shows that the argument decides.
    const QColor grey(120, 120, 120);
    const auto plain = LeaderNameStrings::attributedStringWithStringColor(QStringLiteral("山鹰"), grey, defaults.font, 0,
                                                                           kLevel, defaults.font, 0);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->runs.size(), 1) << "level 0 adds no badge even with a colour and a font";
    EXPECT_EQ(plain->runs.first().color, grey);
    EXPECT_FALSE(plain->certifiedPicture) << "the one-colour form never shows the certified picture";
}

// With the real measure a long line still ends within its limit (plus the ellipsis).
TEST(OutingSideLeaderName, TheRealMeasureCutsALongName)
{
    LeaderNameStyle style;
    style.limitWidth = 120;
    const QString name = QStringLiteral("一个非常非常长的领队名字用来测试截断");
    const auto line = LeaderNameStrings::attributedString(name, style);
    ASSERT_TRUE(line);
    const QString shown = line->runs.first().text;
    // Fatal, because chopped(3) would take real characters off an uncut name, and the checks after
    // it would then say nothing about the cut.
    ASSERT_TRUE(shown.endsWith(QStringLiteral("...")));
    const QString kept = shown.chopped(3);
    EXPECT_TRUE(name.startsWith(kept));
    EXPECT_LE(LeaderNameStrings::textWidth(kept, style.font) + LeaderNameStrings::kMargin, style.limitWidth);
}

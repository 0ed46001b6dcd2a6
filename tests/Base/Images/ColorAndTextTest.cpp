/*
 * Checks the colour arithmetic, the hexadecimal colour texts, the text measuring and the font
 * variants. Several expected values are peculiar to this code and are fixed here on purpose, such
 * as a lowest bit that is set in stored colours and a hue of 1 for red. Comparisons of fractional
 * components allow a small tolerance because QColor stores them as 16-bit integers.
 */
#include "Base/Images/ColorHSB.h"
#include "Base/Text/TextSizing.h"

#include <gtest/gtest.h>

TEST(ColorHSBTest, StoredHexTextsKeepTheirForm)
{
    // The text is two zeros, then red, green and blue with the lowest bit of blue set. White has
    // that bit already and does not change, while black becomes 00000001.
    EXPECT_EQ(ColorHSB::hexStringFromColor(Qt::red), QStringLiteral("00FF0001"));
    EXPECT_EQ(ColorHSB::hexStringFromColor(Qt::white), QStringLiteral("00FFFFFF"));
    EXPECT_EQ(ColorHSB::hexStringFromColor(Qt::black), QStringLiteral("00000001"));
    EXPECT_EQ(ColorHSB::hexString(Qt::red).value(), QStringLiteral("0xffff0000"));
    // This form puts alpha first. 0.5 * 255 = 127.5 is cut to 127, which is 7f; rounding would
    // give 80.
    EXPECT_EQ(ColorHSB::hexString(QColor::fromRgbF(0.5, 0.5, 0.5)).value(), QStringLiteral("0xff7f7f7f"));

    struct ReadCase { const char *text; int r, g, b; };
    // With eight digits the leading pair is ignored. A "#" is not understood and reads as black,
    // which is still a colour, whereas an empty text gives none.
    for (const ReadCase &c : {ReadCase{"00FF0001", 255, 0, 1}, ReadCase{"FF8800", 255, 136, 0},
                              ReadCase{"0xFF8800", 255, 136, 0}, ReadCase{"#FF8800", 0, 0, 0}}) {
        const QColor color = ColorHSB::colorFromHexRGB(QString::fromLatin1(c.text)).value();
        EXPECT_EQ(color.red(), c.r) << c.text;
        EXPECT_EQ(color.green(), c.g) << c.text;
        EXPECT_EQ(color.blue(), c.b) << c.text;
    }
    EXPECT_FALSE(ColorHSB::colorFromHexRGB(QString()).has_value());
    // A round trip keeps the colour but for the set lowest bit.
    const QColor back = ColorHSB::colorFromHexRGB(ColorHSB::hexStringFromColor(QColor(10, 20, 30))).value();
    // Blue 30 is even, so the set bit makes it 31; an odd blue would come back unchanged.
    EXPECT_EQ(back, QColor(10, 20, 31));
}

TEST(ColorHSBTest, HueOfRedIsAFullTurn)
{
    struct HsbCase { QColor color; float h, s, b; const char *why; };
    // Near red, the hue is 1 - 0.1 / 6 = 0.983, just below the full turn. In the row where red is
    // the minimum, the spread is 0.8: the hue is (4 - 0.4 / 0.8) / 6 = 0.583 and the saturation
    // 0.8 / 0.9 = 0.889.
    const HsbCase cases[] = {
        {QColor::fromRgbF(1, 0, 0), 1, 1, 1, "red comes out as 1, not 0"},
        {QColor::fromRgbF(0, 1, 0), 1.f / 3, 1, 1, "green"},
        {QColor::fromRgbF(0, 0, 1), 2.f / 3, 1, 1, "blue"},
        {QColor::fromRgbF(1, 0, 0.1f), 0.983f, 1, 1, "near red"},
        {QColor::fromRgbF(1, 1, 1), 0, 0, 1, "white"},
        {QColor::fromRgbF(0.4f, 0.4f, 0.4f), 0, 0, 0.4f, "grey"},
        {QColor::fromRgbF(0.1f, 0.5f, 0.9f), 0.583f, 0.889f, 0.9f, "red is the minimum"},
        {QColor(), 0, 0, 0, "no colour model"},
    };
    for (const HsbCase &c : cases) {
        const HSBType hsb = ColorHSB::HSB(c.color);
        EXPECT_NEAR(hsb.hue, c.h, 0.002) << c.why;
        EXPECT_NEAR(hsb.saturation, c.s, 0.002) << c.why;
        EXPECT_NEAR(hsb.brightness, c.b, 0.002) << c.why;
    }
}

TEST(ColorHSBTest, FactorsAndMasksClampEachComponent)
{
    // The factor applies to alpha as well. Red reaches 1.2 and is held at 1, and a negative factor
    // below brings all four components to 0.
    const QColor c = ColorHSB::colorByMutilFactor(QColor::fromRgbF(0.6f, 0.2f, 0.1f, 0.5f), 2);
    EXPECT_NEAR(c.redF(), 1.0, 0.001);
    EXPECT_NEAR(c.greenF(), 0.4, 0.001);
    EXPECT_NEAR(c.blueF(), 0.2, 0.001);
    EXPECT_NEAR(c.alphaF(), 1.0, 0.001);
    EXPECT_EQ(ColorHSB::colorByMutilFactor(Qt::white, -1), QColor::fromRgbF(0, 0, 0, 0));
    const QColor mean = ColorHSB::appendMaskRGBColor(Qt::white, Qt::black);
    EXPECT_NEAR(mean.redF(), 0.5, 0.001);
    EXPECT_EQ(ColorHSB::colorSpaceString(9), QStringLiteral("Not a valid color space"));
    EXPECT_EQ(ColorHSB::colorSpaceString(QColor(Qt::red)), QStringLiteral("kCGColorSpaceModelRGB"));
}

TEST(TextSizingTest, MeasuresWithinTheirBounds)
{
    const QFont font = TextSizing::systemFontOfSize(15);
    EXPECT_EQ(TextSizing::adaptiveLabelSingleLineSizeWithFont(QString(), font).width(), 0);
    // Without a font there is nothing to measure with, so the size is zero.
    EXPECT_EQ(TextSizing::sizeWithFont(QStringLiteral("abc"), std::nullopt, 100), QSizeF(0, 0));
    // 400 wide letters run far past 1000 on one line, so the width has to be capped.
    const QString longText = QString(400, u'W');
    EXPECT_LE(TextSizing::adaptiveLabelSingleLineSizeWithFont(longText, font).width(), 1000);
    const QSizeF wrapped = TextSizing::adaptiveLabelMultipleLinesSizeWithFont(
        QStringLiteral("one two three four five six seven eight nine ten"), font, 60);
    EXPECT_LE(wrapped.width(), 60);
    // More height than a single line shows that the text was wrapped, not just clipped to 60.
    EXPECT_GT(wrapped.height(), TextSizing::heightWithFont(QStringLiteral("one"), font, 1000));
    const QSizeF rounded = TextSizing::_sizeWithFont(QStringLiteral("abc"), font, QSizeF(200, 100));
    EXPECT_EQ(rounded.width(), std::ceil(rounded.width()));
}

TEST(FontStyleTest, VariantsReplaceTheTraits)
{
    QFont italic = TextSizing::systemFontOfSize(14);
    italic.setItalic(true);
    const QFont bold = FontStyle::fontWithBold(italic);
    EXPECT_TRUE(FontStyle::isBold(bold));
    EXPECT_FALSE(FontStyle::isItalic(bold)) << "an italic font becomes upright bold";
    EXPECT_TRUE(FontStyle::isItalic(FontStyle::fontWithBoldItalic(bold)));
    // Here the weight sits both in the family name and in the bold flag, so a normal variant has
    // to change both and keep the pixel size.
    QFont pingFang(QStringLiteral("PingFangSC-Semibold"));
    pingFang.setPixelSize(17);
    pingFang.setBold(true);
    const QFont normal = FontStyle::fontWithNormal(pingFang);
    EXPECT_EQ(normal.family(), QStringLiteral("PingFangSC-Regular"));
    EXPECT_EQ(normal.pixelSize(), 17);
    EXPECT_FALSE(FontStyle::isBold(normal));
}

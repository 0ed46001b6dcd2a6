/*
 * Pins down the Base64 decoders and encoders, the digest and colour helpers, and small text tests.
 * The strict decoder reports failure as an absent value, the lenient one as empty data, and
 * encoded text is fed back through the strict decoder to show that line breaks do no harm.
 */
#include "Base/Extensions/DataBase64.h"
#include "Base/Extensions/StringOtherMethod.h"

#include <gtest/gtest.h>

#include <optional>

TEST(DataBase64Test, StrictDecodingSkipsPaddingAndSpaceButRefusesOtherCharacters)
{
    // Each character carries 6 bits: QUI gives 18, enough for the two bytes of AB with 2 bits left
    // over, while a lone Q cannot fill one byte. An empty text decodes to empty data, but a null
    // one counts as a failure.
    struct Case { QString text; std::optional<QByteArray> bytes; const char *why; };
    const Case cases[] = {
        {QStringLiteral("QQ=="), QByteArray("A"), "padded"},
        {QStringLiteral("QQ"), QByteArray("A"), "unpadded group of two"},
        {QStringLiteral("QUI"), QByteArray("AB"), "group of three"},
        {QStringLiteral("Q"), std::nullopt, "a lone character"},
        {QStringLiteral("Q!=="), std::nullopt, "a character outside the alphabet"},
        {QStringLiteral("Q=Q\n=="), QByteArray("A"), "padding and line feeds anywhere"},
        {QStringLiteral("5bGx"), QByteArray("\xe5\xb1\xb1"), "whole groups"},
        {QStringLiteral("QQé"), std::nullopt, "not plain ASCII"},
        {QStringLiteral(""), QByteArray(""), "empty text, empty data"},
        {QString(), std::nullopt, "no text"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(dataWithBase64EncodedString(c.text), c.bytes) << c.why;
}

TEST(DataBase64Test, LenientDecodingStopsAtThePadding)
{
    // The exclamation mark is skipped, the two Qs give A, and the QUI after the padding is never
    // read.
    EXPECT_EQ(initWithBase64EncodedString(QStringLiteral("Q!Q==QUI")), QByteArray("A")) << "ends at the first =";
    EXPECT_EQ(initWithBase64EncodedString(QStringLiteral("QU I*")), QByteArray("AB"));
    EXPECT_EQ(initWithBase64EncodedString(QStringLiteral("Q")), QByteArray());
    EXPECT_EQ(initWithString(QStringLiteral("QQé")), QByteArray());
    EXPECT_EQ(initWithString(QString()), QByteArray());
}

TEST(DataBase64Test, EncodingWithAndWithoutLineBreaks)
{
    EXPECT_EQ(base64EncodedStringFrom(QByteArray("A")), QStringLiteral("QQ=="));
    EXPECT_EQ(base64EncodedStringFrom(QByteArray()), QStringLiteral(""));
    EXPECT_EQ(base64StringFromText(QStringLiteral("山")), QStringLiteral("5bGx"));
    EXPECT_EQ(base64StringFromText(QString()), QStringLiteral(""));
    EXPECT_EQ(textFromBase64String(QStringLiteral("5bGx")), QStringLiteral("山"));
    EXPECT_EQ(textFromBase64String(QStringLiteral("Q")), QStringLiteral("")) << "undecodable";

    const QByteArray twelve("abcdefghijkl"); // 16 output characters
    EXPECT_EQ(base64Encoding(twelve), QStringLiteral("YWJjZGVmZ2hpamts"));
    EXPECT_EQ(base64EncodingWithLineLength(twelve, 8), QStringLiteral("YWJjZGVm\nZ2hpamts\n"));
    // Four characters are fewer than 6, so the line goes on to 8; a group is not split, and the
    // result equals that for length 8.
    EXPECT_EQ(base64EncodingWithLineLength(twelve, 6), QStringLiteral("YWJjZGVm\nZ2hpamts\n"))
        << "the line breaks after the group that reaches the length";
    EXPECT_EQ(base64EncodingWithLineLength(QByteArray("ab"), 76), QStringLiteral("YWI=\n")) << "and at the end";
    // The explicit length 3 is needed because the zero byte would otherwise end the data at once.
    for (const QByteArray &bytes : {QByteArray("x"), QByteArray("xy"), QByteArray("\0\xff\x10", 3), twelve})
        EXPECT_EQ(dataWithBase64EncodedString(base64EncodingWithLineLength(bytes, 4)), bytes);
}

TEST(DataBase64Test, DigestsAndColours)
{
    EXPECT_EQ(md5String(QByteArray("abc")), QStringLiteral("900150983cd24fb0d6963f7d28e17f72"));
    EXPECT_EQ(md5Data(QByteArray()).size(), 16);
    // The first three bytes are red, green and blue and the fourth is ignored; with fewer than
    // three the colour is invalid.
    EXPECT_EQ(colorWithHexData(QByteArray("\xff\x80\x00\x12", 4)), QColor(255, 128, 0));
    EXPECT_FALSE(colorWithHexData(QByteArray("\xff\x80", 2)).isValid());
}

TEST(StringOtherMethodTest, TextTests)
{
    EXPECT_TRUE(isContainedByStringArray(QStringLiteral("b"), {1, QStringLiteral("b")}));
    // The number 1 in the list does not match the text "1".
    EXPECT_FALSE(isContainedByStringArray(QStringLiteral("1"), {1}));
    EXPECT_EQ(getDateStrRangeStringWithStringArray({"2024-01-01", "x", "2024-02-01"}), QStringLiteral("2024-01-01 - 2024-02-01"));
    EXPECT_TRUE(getDateStrRangeStringWithStringArray({}).isNull());
    EXPECT_TRUE(isKMLFile(QStringLiteral("/a/b.KML")));
    EXPECT_TRUE(isGPXFile(QStringLiteral("t.gpx")));
    EXPECT_TRUE(isKMZFile(QStringLiteral("t.Kmz")));
    // The dot is part of the test, so a bare "kml" is refused.
    EXPECT_FALSE(isKMLFile(QStringLiteral("kml")));

    struct HexCase { const char *text; qint64 value; };
    // The letter g is not refused but counts on from f = 15 to 16, the same value as "10".
    const HexCase hexes[] = {{"1A", 26}, {"ff", 255}, {"", 0}, {"10", 16}, {"g", 16}, {"7fffffffffffffff", 0x7fffffffffffffffLL}};
    for (const HexCase &c : hexes)
        EXPECT_EQ(hexStringFromString(QString::fromLatin1(c.text)), c.value) << c.text;

    EXPECT_TRUE(containLetter(QStringLiteral("12a")));
    // Only letters such as a count, not a Chinese character.
    EXPECT_FALSE(containLetter(QStringLiteral("12山")));
}

/*
 * Pins down two text ciphers, one for general use and one for links, together with the Base64
 * decoder. The tests fix exact outputs, check that texts survive a round trip and then feed in
 * damaged input. The ciphers report failure differently: the general one answers an empty text for
 * unreadable input and nothing for bytes that are not UTF-8, while the link cipher answers
 * nothing.
 */
#include "Core/Network/DesKeys.h"
#include "Core/Network/DesUtil.h"
#include "Core/Network/DesUtility.h"
#include "Platform/Foundation/Crypto.h"

#include <gtest/gtest.h>

namespace {

// The lengths matter as much as the characters: DES works in blocks of 8 bytes, so the empty text
// and the 40 letters each gain a whole block of padding, while the others only fill up their last
// block.
const QString kTexts[] = {
    QString(),
    QStringLiteral("1"),
    QStringLiteral("5000000001_21"),
    QStringLiteral("轨迹分享 — 队伍 7 号"),
    QString(40, u'x'),
};

} // namespace

// The server and other installations read these forms, so the exact bytes matter.
TEST(DesUtilityTest, BothCiphersMatchTheirWireForms)
{
    EXPECT_EQ(DesUtility::encryptStr(QStringLiteral("5000000001_21")), QStringLiteral("DX8SsuUGmLW0sCx3J6yXHg=="));
    EXPECT_EQ(DesUtil::encryptUseDES(QStringLiteral("12345"), DesKeys::linkKey()), QStringLiteral("tXA8Ffw6+Wo="));
    // The same text must give different results, since a form made by one cipher is not meant for
    // the other.
    EXPECT_NE(DesUtility::encryptStr(QStringLiteral("12345")), DesUtil::encryptUseDES(QStringLiteral("12345"), DesKeys::linkKey()));
}

TEST(DesUtilityTest, BothCiphersRoundTripAnyText)
{
    for (const QString &text : kTexts) {
        EXPECT_EQ(DesUtility::decryptStr(DesUtility::encryptStr(text)), text) << text.toStdString();
        const auto link = DesUtil::encryptUseDES(text, DesKeys::linkKey());
        // The result is optional, so it is checked before it is dereferenced. Unlike the general
        // form, a link must stay on one line.
        ASSERT_TRUE(link);
        EXPECT_FALSE(link->contains(u'\n'));
        EXPECT_EQ(DesUtil::decryptUseDES(*link, DesKeys::linkKey()), text) << text.toStdString();
    }
}

TEST(DesUtilityTest, GeneralCipherBreaksLinesAfterSixtyFourCharacters)
{
    EXPECT_EQ(DesUtility::encryptStr(QString()).size(), 12) << "one padding block";

    const QString plain(48, u'a');
    const QString cipher = DesUtility::encryptStr(plain);
    ASSERT_EQ(cipher.size(), 64 + 2 + 12); // 56 bytes give 76 Base64 characters
    EXPECT_EQ(cipher.mid(64, 2), QStringLiteral("\r\n"));
    EXPECT_FALSE(cipher.left(64).contains(u'\n'));
    EXPECT_EQ(DesUtility::decryptStr(cipher), plain);
    // 47 letters are padded to 48 bytes, which make exactly 64 characters. A break comes only when
    // more text follows, not when a line is just full.
    EXPECT_EQ(DesUtility::encryptStr(QString(47, u'a')).count(u'\n'), 0) << "48 cipher bytes still fit one line";
}

TEST(DesUtilityTest, GeneralCipherAnswersEmptyForUnreadableInputAndNothingForNonUtf8)
{
    const QString good = DesUtility::encryptStr(QStringLiteral("42_0"));
    struct Case { QString input; const char *why; };
    const Case unreadable[] = {
        {QStringLiteral("ab*d"), "a character outside the alphabet"},
        {good.left(good.size() - 4), "a cipher text cut short"},
        {QStringLiteral("AAAAAAAAAAA="), "padding that fails the check"},
        {QString(), "nothing at all"},
        {DesUtil::encryptUseDES(QStringLiteral("42_0"), DesKeys::linkKey()).value(), "a link-cipher text"},
    };
    // An empty QString here is a present value, not the missing one expected at the end of this
    // test.
    for (const Case &c : unreadable)
        EXPECT_EQ(DesUtility::decryptStr(c.input), QString()) << c.why;

    QByteArray key = DesKeys::generalKey().toUtf8();
    // encryptStr takes a QString and so can't be given these two bytes, which are not valid UTF-8.
    // Encrypting them directly with the general key gives a text that decrypts well and fails only
    // in the conversion to text.
    const auto bytes = platform::Crypto::desCbc(QByteArray("\xff\xfe", 2), key, DesKeys::generalIv(),
                                                platform::CipherDirection::Encrypt);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(DesUtility::decryptStr(QString::fromLatin1(bytes->toBase64())), std::nullopt);
}

TEST(DesUtilityTest, Base64DecodingSkipsWhiteSpaceAndRefusesStrayCharacters)
{
    struct Case { QString input; std::optional<QByteArray> want; const char *why; };
    // Four characters carry three bytes. "aGVsb" leaves one character over, whose 6 bits can't
    // fill a byte, so it is refused. Empty text is valid and gives an empty array, which differs
    // from no value.
    const Case cases[] = {
        {QStringLiteral("aGVsbG8="), QByteArray("hello"), "padded"},
        {QStringLiteral("aGVs\r\n bG8\t="), QByteArray("hello"), "white space is skipped"},
        {QStringLiteral("aGVsbG8"), QByteArray("hello"), "padding may be missing"},
        {QStringLiteral("aGVsbA=="), QByteArray("hell"), "two padding characters"},
        {QStringLiteral("aGVs*G8="), std::nullopt, "a stray character"},
        {QStringLiteral("a==="), std::nullopt, "padding in the second place of a group"},
        {QStringLiteral("aGVsb"), std::nullopt, "a lone final character"},
        {QString(), QByteArray(), "empty text"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DesUtility::decodeBase64WithString(c.input), c.want) << c.why;
}

TEST(DesUtilityTest, LinkCipherAnswersNothingForUnreadableInput)
{
    EXPECT_EQ(DesUtil::decryptUseDES(QStringLiteral("not base64!"), DesKeys::linkKey()), std::nullopt);
    // The text is the one "12345" encrypts to in the first test, so only the key is wrong here.
    EXPECT_EQ(DesUtil::decryptUseDES(QStringLiteral("tXA8Ffw6+Wo="), QStringLiteral("otherkey")), std::nullopt);
    EXPECT_EQ(DesUtil::decryptUseDES(DesUtility::encryptStr(QStringLiteral("12345")), DesKeys::linkKey()), std::nullopt)
        << "a general-cipher text is not a link";
}

/*
 * Checks text helpers for validation, cutting, encoding and emoji removal, mostly through tables
 * whose rows name the reason for the expected result. Inputs are kept as UTF-8 literals and
 * converted to QString at the call, so wide characters, surrogate pairs and invisible joiners
 * reach the helpers as written. The pure text functions run as plain tests; the cipher and the
 * identifiers use a PendariTest fixture. Encoders are checked along with their decoders, and the
 * cipher is also checked against DesUtility, which has to read the same text.
 */
#include "Base/Text/EmojiFilter.h"
#include "Base/Text/StringCutting.h"
#include "Core/Network/StringEncoding.h"
#include "Base/Text/StringValidators.h"

#include "Base/Extensions/NullObject.h"
#include "Core/Network/DesUtility.h"
#include "support/PendariTest.h"

#include <QDate>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

using Check = bool (*)(const QString &);

// rule is a plain function pointer, so one table can hold many validators. Its signature also
// selects the QString overload of isValidString, which has another one for QVariant.
struct RuleCase { Check rule; const char *text; bool want; const char *why; };
// The 18-character numbers end in a check character. For 440524188001010014 the weighted sum of
// the first 17 digits is 195, which is 8 modulo 11, and 12 - 8 gives the final 4; a final 5 is
// therefore refused. For 11010519491231002X the sum is 167, remainder 2, and 12 - 2 = 10 is
// written as X. The two identity rules differ on purpose in the table: isValidIDNumber refuses 15
// digits and a lower-case x, validateIdentityCard accepts both. Length rules have rows on either
// side of a limit, such as 5, 6, 16 and 17 characters for isValidPassword6.
const RuleCase kRules[] = {
    {StringValidators::isValidIDNumber, "440524188001010014", true, "identity number with a digit check"},
    {StringValidators::isValidIDNumber, "11010519491231002X", true, "check character 10 is X"},
    {StringValidators::isValidIDNumber, "11010519491231002x", false, "a lower-case x is refused"},
    {StringValidators::isValidIDNumber, "440524188001010015", false, "last digit changed"},
    {StringValidators::isValidIDNumber, "110105491231002", false, "old 15-digit number"},
    {StringValidators::isValidIDNumber, "110101200002301231", false, "February 30 with a right checksum"},
    {StringValidators::isValidIDNumber, "110101200000151236", false, "month 00"},
    {StringValidators::isValidIDNumber, "110101200002|51237", false, "a bar where the day's first digit goes"},
    {StringValidators::isValidIDNumber, "11010519491231002X ", false, "a trailing space"},
    {StringValidators::validateIdentityCard, "110105491231002", true, "15 digits, no checksum"},
    {StringValidators::validateIdentityCard, "11010519491231002x", true, "18 with a lower-case x"},
    {StringValidators::validateIdentityCard, "1101054912310", false, "13 digits"},
    {StringValidators::validateIdentityCard, "", false, "empty"},
    {StringValidators::isValidMobile, "13800138000", true, "13x"},
    {StringValidators::isValidMobile, "14712345678", true, "14x"},
    {StringValidators::isValidMobile, "15512345678", true, "155"},
    {StringValidators::isValidMobile, "15412345678", false, "154 is not in use"},
    {StringValidators::isValidMobile, "16612345678", true, "16x"},
    {StringValidators::isValidMobile, "17712345678", true, "17x"},
    {StringValidators::isValidMobile, "18912345678", true, "18x"},
    {StringValidators::isValidMobile, "19912345678", true, "19x"},
    {StringValidators::isValidMobile, "12345678901", false, "12x is no mobile prefix"},
    {StringValidators::isValidMobile, "+8613800138000", false, "with the country code"},
    {StringValidators::isValidMobile, "1380013800", false, "ten digits"},
    {StringValidators::isValidMobile, "18,12345678", false, "a comma after 18"},
    {StringValidators::isValidMobile, "１３８００１３８０００", false, "full-width digits"},
    {StringValidators::isValidMobilePhoneNumber, "12345678", false, "8 digits"},
    {StringValidators::isValidMobilePhoneNumber, "123456789", true, "9 digits"},
    {StringValidators::isValidMobilePhoneNumber, "1234-56789", false, "a hyphen"},
    {StringValidators::validateEmail, "a.b@example.com", true, "plain address"},
    {StringValidators::validateEmail, "hiker@trail.photography", true, "a long top-level domain"},
    {StringValidators::validateEmail, "user@example", false, "no top-level domain"},
    {StringValidators::validateEmail, "user@example.c", false, "one-letter top-level domain"},
    {StringValidators::validateEmail, "user@@example.com", false, "two at signs"},
    {StringValidators::validateEmail, " user@example.com", false, "a leading space"},
    {StringValidators::isValidMailAddress, "x_y%z+1@mail.example.org", true, "the same rule"},
    {StringValidators::isValidateQQ, "10000", true, "5 digits"},
    {StringValidators::isValidateQQ, "12345678901", true, "11 digits"},
    {StringValidators::isValidateQQ, "123456789012", false, "12 digits"},
    {StringValidators::isValidateQQ, "01234", false, "a leading zero"},
    {StringValidators::isChinese, "中文", true, "basic block"},
    {StringValidators::isChinese, "㐀", true, "extension A"},
    {StringValidators::isChinese, "𠀀𪜀", true, "extensions B and C, beyond the basic plane"},
    {StringValidators::isChinese, "中文a", false, "a Latin letter"},
    {StringValidators::isChinese, "中。", false, "a full stop"},
    {StringValidators::isChinese, "", false, "empty"},
    {StringValidators::includeChinese, "一", true, "U+4E00 itself"},
    {StringValidators::includeChinese, "a中", true, "one ideograph"},
    {StringValidators::includeChinese, "a𠀀", true, "one ideograph of extension B"},
    {StringValidators::includeChinese, "abc", false, "none"},
    {StringValidators::includeChinese, "", false, "empty"},
    {StringValidators::isValidNumberString, "123", true, "digits"},
    {StringValidators::isValidNumberString, "12a", false, "a letter"},
    {StringValidators::isValidNumberString, "", false, "empty"},
    {StringValidators::isValidFloatNumberString, "12.", true, "a point without decimals"},
    {StringValidators::isValidFloatNumberString, "12.5", true, "decimals"},
    {StringValidators::isValidFloatNumberString, ".5", false, "no whole part"},
    {StringValidators::isValidFloatNumberString, "1.2.3", false, "two points"},
    {StringValidators::isValidPassword, "a", true, "anything"},
    {StringValidators::isValidPassword, "", false, "empty"},
    {StringValidators::isValidPassword6, "12345", false, "5 characters"},
    {StringValidators::isValidPassword6, "123456", true, "6 characters"},
    {StringValidators::isValidPassword6, "1234567890123456", true, "16 characters"},
    {StringValidators::isValidPassword6, "12345678901234567", false, "17 characters"},
    {StringValidators::isValidString, "   ", false, "spaces only"},
    {StringValidators::isValidString, "\t", true, "a tab is content"},
    {StringValidators::isValidString, " a ", true, "a letter among spaces"},
    {StringValidators::isValidString, "", false, "empty"},
};

} // namespace

TEST(StringValidators, EveryRuleAcceptsAndRefusesWhatItShould)
{
    // The loop goes on after a failed row, and since the rows share one line of code, the text and
    // the reason are printed to tell them apart.
    for (const RuleCase &c : kRules)
        EXPECT_EQ(c.rule(QString::fromUtf8(c.text)), c.want) << c.text << ": " << c.why;
}

TEST(StringValidators, BirthdayAndGenderComeFromValidNumbersOnly)
{
    const std::optional<QDateTime> birthday = StringValidators::birthdayOfIDNumber(QStringLiteral("110101200002151237"));
    // Has to be an assertion, because the lines below dereference the optional.
    ASSERT_TRUE(birthday);
    // Digits 7 to 14, here 20000215, hold the date. It is compared in local time because local
    // midnight can fall on another day in UTC.
    EXPECT_EQ(birthday->toLocalTime().date(), QDate(2000, 2, 15)); // February, not January
    EXPECT_EQ(birthday->toLocalTime().time(), QTime(0, 0));
    // Differs from the number above in the check digit alone, 8 for 7; the date digits are intact,
    // yet no birthday is given.
    EXPECT_FALSE(StringValidators::birthdayOfIDNumber(QStringLiteral("110101200002151238")));

    // The seventeenth digit decides: 1 is odd and gives 1, while 2 in the next number is even and
    // gives 2. A number with a wrong check digit gives 0, whatever that digit says.
    EXPECT_EQ(StringValidators::genderOfIDNumber(QStringLiteral("440524188001010014")), 1);
    EXPECT_EQ(StringValidators::genderOfIDNumber(QStringLiteral("11010519491231002X")), 2);
    EXPECT_EQ(StringValidators::genderOfIDNumber(QStringLiteral("440524188001010015")), 0);
}

TEST(StringValidators, MissingValuesAndPartsAreNeverValid)
{
    // An invalid variant, the null object and a number are three different ways of not being text,
    // and each has to be refused.
    EXPECT_FALSE(StringValidators::isValidString(QVariant()));
    EXPECT_FALSE(StringValidators::isValidString(nullObject()));
    // QVariant could convert 12 to text; the validator must go by the stored type instead.
    EXPECT_FALSE(StringValidators::isValidString(QVariant(12)));
    EXPECT_TRUE(StringValidators::isValidString(QVariant(QStringLiteral("x"))));

    EXPECT_TRUE(StringValidators::isContainsString(QStringLiteral("abc"), QStringLiteral("b")));
    // A null and an empty QString are tested apart. QString::contains would report both as found
    // in abc, so the validator has to refuse an empty part itself.
    EXPECT_FALSE(StringValidators::isContainsString(QStringLiteral("abc"), QString()));
    EXPECT_FALSE(StringValidators::isContainsString(QStringLiteral("abc"), QStringLiteral("")));
}

TEST(StringCutting, LengthsCountWideCharactersTwice)
{
    // A wide character counts as two: a中 is 1 + 2 = 3 and 中文 is 4. The two expected fields hold
    // equal numbers but differ in signedness, to match the functions they are compared with.
    struct LengthCase { const char *text; quint64 textLength; qint64 byCharacters; };
    for (const LengthCase &c : {LengthCase{"ab", 2, 2}, LengthCase{"abc", 3, 3}, LengthCase{"中文", 4, 4},
                                LengthCase{"a中", 3, 3}, LengthCase{"", 0, 0}}) {
        EXPECT_EQ(StringCutting::textLength(QString::fromUtf8(c.text)), c.textLength) << c.text;
        EXPECT_EQ(StringCutting::lengthByCharacters(QString::fromUtf8(c.text)), c.byCharacters) << c.text;
    }
}

TEST(StringCutting, CutsKeepWholeCharacters)
{
    // For abcdefgh and n = 5 the cut keeps 5 - 2 = 3 characters and adds three dots, so the result
    // is six long, one more than n. The emoji takes two UTF-16 units, which makes ab😀cd six units
    // long and therefore too long; a cut after three units would split the pair, so it falls back
    // to ab. With n = 2 no characters are left to keep.
    struct CutCase { const char *text; int n; const char *want; const char *why; };
    const CutCase cases[] = {
        {"abcdefgh", 5, "abc...", "n - 2 characters and the dots"},
        {"abcde", 5, "abcde", "exactly n characters stay"},
        {"ab😀cd", 5, "ab...", "an emoji is not cut in half"},
        {"abc", 2, "...", "nothing left but the dots"},
    };
    for (const CutCase &c : cases)
        EXPECT_EQ(StringCutting::stringByUnderLength(QString::fromUtf8(c.text), c.n), QString::fromUtf8(c.want)) << c.why;
    // The characters are removed wherever they stand, including the doubled one at the end.
    EXPECT_EQ(StringCutting::removeSpecialCharacters(QStringLiteral("a?b/c&d??")), QStringLiteral("abcd"));
    // Trimming takes tabs and line ends along with spaces, but leaves the space between a and b.
    EXPECT_EQ(StringCutting::stringByTrim(QStringLiteral(" \n a b \t\r\n")), QStringLiteral("a b"));
}

TEST(StringEncoding, FormAndAddressEncodingsRoundTrip)
{
    // The two encodings differ in the table just in the space, which is + in a form and %20 in an
    // address. The characters - . _ ~ stay as they are, and the reserved ones, a literal +
    // included, are escaped in both.
    struct EncodeCase { const char *text; const char *form; const char *address; };
    const EncodeCase cases[] = {
        {"a b&c", "a+b%26c", "a%20b%26c"},
        {"中", "%E4%B8%AD", "%E4%B8%AD"},
        {"", "", ""},
        {"-._~", "-._~", "-._~"},
        {"!*'();:@&=+$,/?%#[]", "%21%2A%27%28%29%3B%3A%40%26%3D%2B%24%2C%2F%3F%25%23%5B%5D",
         "%21%2A%27%28%29%3B%3A%40%26%3D%2B%24%2C%2F%3F%25%23%5B%5D"},
    };
    for (const EncodeCase &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(StringEncoding::urlencode(text), QString::fromLatin1(c.form)) << c.text;
        EXPECT_EQ(StringEncoding::encodeUrlString(text), QString::fromLatin1(c.address)) << c.text;
        // Each decoder is paired with its own encoder, because they read a bare + differently.
        EXPECT_EQ(StringEncoding::urldecode(StringEncoding::urlencode(text)), text) << c.text;
        EXPECT_EQ(StringEncoding::decodeUrlString(StringEncoding::encodeUrlString(text)), text) << c.text;
    }
    // In a form both + and %20 are spaces.
    EXPECT_EQ(StringEncoding::urldecode(QStringLiteral("a+b%20c")), QStringLiteral("a b c"));
    // In an address a bare + is itself, so + and %2B both come out as a plus sign.
    EXPECT_EQ(StringEncoding::decodeUrlString(QStringLiteral("a+b%2Bc")), QStringLiteral("a+b+c"));
    // The decoders return an empty optional on failure, which keeps a failure apart from the
    // successfully decoded empty text in the table. The bytes FF and FE never occur in UTF-8.
    EXPECT_FALSE(StringEncoding::urldecode(QStringLiteral("%FF%FE"))) << "not UTF-8";
    EXPECT_FALSE(StringEncoding::decodeUrlString(QStringLiteral("50%"))) << "a cut escape";
    EXPECT_FALSE(StringEncoding::decodeUrlString(QStringLiteral("%G1"))) << "not hexadecimal";
}

TEST(StringEncoding, HexBytesTakeTheValidLeadingDigits)
{
    // Digits are taken in pairs, and a pair counts up to its first invalid digit: 1G gives 01, G1
    // has no valid leading digit and gives 00, and abc gives AB and then 0C for the lone c. The
    // expected arrays state their lengths because the 00 byte would otherwise end the literal and
    // leave an empty array.
    struct HexCase { const char *text; QByteArray want; };
    for (const HexCase &c : {HexCase{"0a1B", QByteArray("\x0a\x1b", 2)}, HexCase{"1G", QByteArray("\x01", 1)},
                             HexCase{"G1", QByteArray("\x00", 1)}, HexCase{"abc", QByteArray("\xab\x0c", 2)},
                             HexCase{"", QByteArray()}})
        EXPECT_EQ(StringEncoding::dataFromHexString(QString::fromLatin1(c.text)), c.want) << c.text;
}

// Gives the cipher and identifier tests the PendariTest set-up, which the pure text functions
// above do without.
class StringEncodingHome : public PendariTest {};

TEST_F(StringEncodingHome, DesParametersAreTheHttpLayersCipher)
{
    const QString plain = QStringLiteral("123_92 中文");
    const QString cipher = StringEncoding::encryptStringUseDES(plain);
    EXPECT_FALSE(cipher.isEmpty());
    EXPECT_NE(cipher, plain);
    // Each side deciphers what the other enciphered. A round trip within one of them would still
    // pass if the two used different keys or output formats.
    EXPECT_EQ(DesUtility::decryptStr(cipher), plain);
    EXPECT_EQ(StringEncoding::descryptStringUseDES(DesUtility::encryptStr(plain)), plain);
}

TEST_F(StringEncodingHome, IdentifiersAreUpperCaseUuids)
{
    // The pattern is anchored and upper-case, so the form QUuid::toString writes by default,
    // lower-case and in braces, would not match.
    static const QRegularExpression uuid(QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"));
    const QString first = StringEncoding::generateUUID();
    EXPECT_TRUE(uuid.match(first).hasMatch()) << first.toStdString();
    // Two calls have to differ here, whereas idfaString below has to repeat itself.
    EXPECT_NE(StringEncoding::generateUUID(), first);
    const QString idfa = StringEncoding::idfaString();
    EXPECT_TRUE(uuid.match(idfa).hasMatch()) << idfa.toStdString();
    EXPECT_EQ(StringEncoding::idfaString(), idfa) << "one per installation";
}

TEST(EmojiFilter, OnlyPictographsAndWhatJoinsThemGo)
{
    struct FilterCase { const char *in; const char *want; const char *why; };
    // Spaces around a removed emoji stay, which is why several results hold two in a row. The
    // zero-width joiner depends on its neighbours: between pictographs it goes with them, between
    // Devanagari letters it stays. A keycap loses its selector and frame but keeps the digit, so 1
    // remains. Symbols such as ☀ and ❤ stay on their own, but go when an emoji variation selector
    // follows; a text selector is dropped and its symbol kept.
    const FilterCase cases[] = {
        {"abc…😀中", "abc…中", "the ellipsis stays, the emoji goes"},
        {"Morning 🚴 ride", "Morning  ride", "a pictograph goes"},
        {"Café Señor Ünïcødé", "Café Señor Ünïcødé", "accented Latin letters stay"},
        {"Ωμέγα Привет مرحبا 안녕하세요", "Ωμέγα Привет مرحبا 안녕하세요", "Greek, Cyrillic, Arabic and Hangul stay"},
        {"tab\there 5€", "tab\there 5€", "tabs and the euro sign stay"},
        {"family 👨‍👩‍👧 done", "family  done", "a joined sequence goes with its joiners"},
        {"क्‍ष", "क्‍ष", "a joiner that shapes a script stays"},
        {"sun ☀️ and 1️⃣", "sun  and 1", "variation selectors and keycaps go with the emoji"},
        {"flag 🇨🇳 🏴󠁧󠁢󠁳󠁣󠁴󠁿!", "flag  !", "regional indicators and flag tags go"},
        {"tone 👍🏽", "tone ", "skin tone modifiers go"},
        {"line\nbreak\r", "line\nbreak\r", "line ends stay"},
        {"♪ ★ ✓ ✔ ™ ↔ © ® ☀ ☎", "♪ ★ ✓ ✔ ™ ↔ © ® ☀ ☎", "text symbols stay"},
        {"Trail™︎ ↔︎", "Trail™ ↔", "a text presentation selector goes, its symbol stays"},
        {"love ❤️ ©️ ok", "love   ok", "a text symbol asked to show as an emoji goes"},
        {"⚽ ✅ ⌚ ⭐ go", "    go", "symbols shown as emoji by default go"},
        {"doc 🧑‍⚕️ ❤️‍🔥!", "doc  !", "a sequence goes with the text symbols it joins"},
    };
    for (const FilterCase &c : cases) {
        const QString in = QString::fromUtf8(c.in);
        EXPECT_EQ(EmojiFilter::filterEmoji(in), QString::fromUtf8(c.want)) << c.why;
        // containsEmoji has to be true exactly when filtering changes the text. That includes the
        // Trail™ row, where nothing but invisible text selectors are removed.
        EXPECT_EQ(EmojiFilter::containsEmoji(in), QString::fromUtf8(c.in) != QString::fromUtf8(c.want)) << c.why;
    }
    // A high surrogate with no low one after it, built from a QChar because valid UTF-8 cannot
    // express it. A filter that took the next unit for the other half would swallow the letter a.
    const QString lone = QString(QChar(0xD83D)) + u'a';
    EXPECT_EQ(EmojiFilter::filterEmoji(lone), lone) << "what is not an emoji is left as it is";
}

/*
 * These tests check the text helpers behind KML track files: stripping emoji from names, reading
 * numbers, booleans, dates and coordinates leniently, and formatting numbers and times for output.
 * Fixed tables pin the rules by example, and their reason strings are printed when a row fails.
 * The hand-made number reader and formatters are also compared over many generated inputs with a
 * standard library or Qt result. Those generators have constant seeds, so a failing input comes up
 * again on the next run.
 */
#include "Tracks/Services/FileFormats/KMLGXCoordinate.h"
#include "Tracks/Services/FileFormats/KMLWhen.h"
#include "Tracks/Services/FileFormats/KmlText.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <bit>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

struct FilterCase { const char *in; const char *want; const char *why; };
// Only the unwanted characters are removed, not the spaces around them, which is why "Morning 🚴
// ride" ends up with two spaces. A keycap loses its combining marks but keeps its plain digit 1.
const FilterCase kFilter[] = {
    {"Morning 🚴 ride", "Morning  ride", "a pictograph goes"},
    {"Café Señor Ünïcødé", "Café Señor Ünïcødé", "accented Latin letters stay"},
    {"Ωμέγα Привет 안녕하세요 北京", "Ωμέγα Привет 안녕하세요 北京", "Greek, Cyrillic, Hangul and CJK stay"},
    {"family 👨‍👩‍👧 done", "family  done", "a joined sequence goes with its joiners"},
    {"flag 🇨🇳!", "flag !", "regional indicators go"},
    {"sun ☀️ and 1️⃣", "sun  and 1", "variation selectors and keycaps go with the emoji"},
    {"tone 👍🏽", "tone ", "skin tone modifiers go"},
    {"line\nbreak\r", "line\nbreak\r", "line ends stay"},
    {"bell\x07 null", "bell null", "characters XML cannot carry go"},
};

TEST(TrackFileText, FilterEmojiKeepsLettersOfEveryScript)
{
    for (const FilterCase &c : kFilter)
        EXPECT_EQ(KmlText::filterEmoji(QString::fromUtf8(c.in)), QString::fromUtf8(c.want)) << c.why;
}

TEST(TrackFileText, LenientNumbersAndBooleans)
{
    // Both readers get the same text and take the number it starts with, ignoring what follows.
    // For "1.5e3x" the integer stops at the dot and gives 1, while the double takes the exponent
    // too and gives 1500. Text without a leading number gives 0, and neither hexadecimal nor "inf"
    // is understood.
    struct NumberCase { const char *text; qint64 integer; double real; };
    const NumberCase numbers[] = {
        {"  42abc", 42, 42}, {"-7", -7, -7}, {"1.5e3x", 1, 1500}, {"abc", 0, 0}, {"", 0, 0}, {"+3.25", 3, 3.25},
        {"0x10", 0, 0}, {"inf", 0, 0},
    };
    for (const NumberCase &c : numbers) {
        EXPECT_EQ(KmlText::toInt64(QString::fromLatin1(c.text)), c.integer) << c.text;
        EXPECT_DOUBLE_EQ(KmlText::toDouble(QString::fromLatin1(c.text)), c.real) << c.text;
    }
    struct BoolCase { const char *text; bool want; };
    // Signs and leading zeros don't decide the answer: " 001" and "-+0009" are true because a
    // non-zero digit follows, while a bare "0" is false.
    const BoolCase booleans[] = {{"YES", true}, {"true", true}, {" 001", true}, {"-+0009", true},
                                 {"0", false}, {"no", false}, {"", false}, {"false", false}};
    for (const BoolCase &c : booleans)
        EXPECT_EQ(KmlText::toBool(QString::fromLatin1(c.text)), c.want) << c.text;
}

// Numbers read by the common form's short way come out as from_chars reads them, to the bit,
// and end where it ends.
TEST(TrackFileText, TakeNumberMatchesFromChars)
{
    std::mt19937_64 random(7);
    // A count of 0 gives an empty string, so the texts built below include ones with no integer
    // part, a bare dot or no digits at all.
    const auto digits = [&](int n) {
        std::string out;
        for (int i = 0; i < n; ++i)
            out += char('0' + random() % 10);
        return out;
    };
    for (int k = 0; k < 200000; ++k) {
        std::string text = (random() % 4 == 0) ? "-" : (random() % 8 == 0) ? "+" : "";
        // Up to 17 digits here and 25 after the dot make numbers longer than a 64-bit integer can
        // hold, as well as short, common ones.
        text += digits(int(random() % 18));
        if (random() % 3)
            text += "." + digits(int(random() % 26));
        if (random() % 10 == 0)
            text += "e" + std::to_string(int(random() % 40) - 20);
        // The tail tests where reading ends. After "12.3" the ".5" has to be left unread, but
        // after "12" it belongs to the number. It also guarantees two more characters, so the
        // look-ahead below stays inside the text.
        text += (random() % 2) ? " 1" : ".5";
        const char *p = text.data();
        const char *end = text.data() + text.size();
        const std::optional<double> got = KmlText::takeNumber(p, end);
        // from_chars rejects a leading plus, so the reference starts after it, while takeNumber is
        // given the sign. The start is worked out from the text again because takeNumber has moved
        // p.
        const char *start = text.data() + (text[0] == '+' ? 1 : 0);
        double want = 0;
        const auto result = std::from_chars(start, end, want);
        // A number must begin, after an optional minus, with a digit or with a dot and a digit.
        // The comparison with '-' serves as an index of 0 or 1 that steps over the sign.
        const bool number = result.ec == std::errc() && (std::isdigit(uchar(*start == '-' ? start[1] : start[0]))
                                                          || (start[*start == '-'] == '.'
                                                              && std::isdigit(uchar(start[1 + (*start == '-')]))));
        ASSERT_EQ(got.has_value(), number) << text;
        if (!got)
            continue;
        // Comparing bits tells -0.0 from 0.0, which == would treat as equal.
        ASSERT_EQ(std::bit_cast<quint64>(*got), std::bit_cast<quint64>(want)) << text;
        ASSERT_EQ(p, result.ptr) << text;
    }
}

TEST(TrackFileText, FixedAndShortestForms)
{
    EXPECT_EQ(KmlText::fixed(12.5), "12.500000");
    EXPECT_EQ(KmlText::fixed(-0.0000004), "-0.000000");
    EXPECT_EQ(KmlText::fixed(116.391234), "116.391234");
    EXPECT_EQ(KmlText::fixed(0.0000015), "0.000002"); // rounded, as printf rounds
    EXPECT_EQ(KmlText::shortest(123000), "123000");
    EXPECT_EQ(KmlText::shortest(1500.5), "1500.5");
    // The result is still in milliseconds, but the part below a whole second is dropped: 700
    // becomes 000.
    EXPECT_EQ(KmlText::milliseconds(QDateTime::fromMSecsSinceEpoch(1462091400700, Qt::UTC)), 1462091400000);
}

// The writers' own formatting gives what printf's "%f" and QDateTime give, halves and all.
TEST(TrackFileText, FastFormsMatchPrintfAndQDateTime)
{
    // to_chars with a precision formats as printf does in the C locale, whatever locale is set. It
    // writes no terminating null, so the string is built from the returned end. The 400 characters
    // leave room for 1e300, which needs 301 digits before the dot.
    const auto printfFixed = [](double v) {
        char buffer[400];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, 6);
        return std::string(buffer, result.ptr);
    };
    const auto ours = [](double v) { return KmlText::fixed(v).toStdString(); };
    std::vector<double> values = {0.0, -0.0, 0.0000005, 0.0000015, 0.0000025, -0.0000005, 1.0000005, 2.5e-7, 999999999.9999995,
                                  1e9, -1e9, 123456789.1234565, 1e300, -1e-300, std::numeric_limits<double>::infinity(),
                                  std::numeric_limits<double>::quiet_NaN(), 5e-324, 180, -90, 120.123456, 30.0000005};
    QRandomGenerator rng(7);
    for (int i = 0; i < 200000; ++i) {
        // Scales run from 1e-7, where values vanish below the sixth decimal, up to 1e9.
        const double scale = std::pow(10.0, rng.bounded(-7, 10));
        values.push_back((rng.generateDouble() * 2 - 1) * scale);
        // Right at, and one step around, the halves of the sixth decimal.
        const double half = (double(rng.bounded(0, 1 << 30)) + 0.5) / 1e6;
        // A draw of 1 gives 1.5 / 1e6 = 0.0000015. Most such halves have no exact double, so the
        // direction of rounding depends on the stored value, and the neighbours on both sides are
        // tried as well.
        values.push_back(half);
        values.push_back(std::nextafter(half, 0.0));
        values.push_back(std::nextafter(half, 1e10));
    }
    for (const double v : values)
        ASSERT_EQ(ours(v), printfFixed(v)) << v;

    // The values sit on calendar edges: either side of the epoch and of a midnight, the last
    // second of February 2100, which has no leap day, and the steps into the years 1000 and 10000.
    const qint64 seconds[] = {0, -1, 86399, 86400, 951782400 /* 2000-02-29 */, 4107542399, -30610224000, -30610224001,
                              253402300799, 253402300800, -62135596800, 1462091400, 1700000000};
    const auto qtText = [](qint64 s) {
        return QDateTime::fromSecsSinceEpoch(s, Qt::UTC).toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss'Z'"));
    };
    for (const qint64 s : seconds)
        EXPECT_EQ(KmlText::dateTimeText(s), qtText(s)) << s;
    for (int i = 0; i < 100000; ++i) {
        // Two draws are combined because the range exceeds 32 bits, and the cast comes before the
        // multiplication so that it can't overflow int. The times reach past the year 9999.
        const qint64 s = qint64(rng.bounded(-33000, 290000)) * 1000000 + rng.bounded(0, 1000000);
        ASSERT_EQ(KmlText::dateTimeText(s), qtText(s)) << s;
    }
}

TEST(TrackFileText, FetchFirstSrc)
{
    // The first source wins, with the spaces inside its quotes trimmed. Single quotes and tags
    // other than img work too.
    EXPECT_EQ(KmlText::fetchFirstSrc(QStringLiteral("<div><img src=\" files/a.jpg \"/></div><img src=\"b\"/>")),
              QStringLiteral("files/a.jpg"));
    EXPECT_EQ(KmlText::fetchFirstSrc(QStringLiteral("<embed src='files/v.amr'/>")), QStringLiteral("files/v.amr"));
    EXPECT_FALSE(KmlText::fetchFirstSrc(QStringLiteral("no source here")).has_value());
}

// wantMs counts only when valid is true; the separate flag is needed because 0 is itself a real
// time, the epoch.
struct WhenCase { const char *text; qint64 wantMs; bool valid; const char *why; };
// Offsets are taken off to reach UTC: 16:30 at +08:00 and 03:30 at -0500 are both 08:30. Missing
// parts fall back to the earliest, so "2016-05" is midnight UTC on 1 May.
const WhenCase kWhen[] = {
    {"2016-05-01T08:30:00Z", 1462091400000, true, "date-time in UTC"},
    {"2016-05-01T08:30:00.250Z", 1462091400250, true, "with milliseconds"},
    {"2016-05-01T16:30:00+08:00", 1462091400000, true, "with a zone offset and colon"},
    {"2016-05-01T03:30:00-0500", 1462091400000, true, "with a zone offset without colon"},
    {"2016-05-01", 1462060800000, true, "a date alone"},
    {"2016-05", 1462060800000, true, "year and month"},
    {"2016", 1451606400000, true, "a year"},
    {" 2016-05-01T08:30:00Z\n", 1462091400000, true, "white space around"},
    {"2016-02-30", 0, false, "no such day"},
    {"2016-05-01T25:00:00Z", 0, false, "no such hour"},
    {"yesterday", 0, false, "not a date"},
    {"2016-05-01T08:30:00", 0, false, "a time without zone is ambiguous"},
    {"", 0, false, "empty"},
};

TEST(TrackFileText, WhenDateRules)
{
    for (const WhenCase &c : kWhen) {
        const std::optional<qint64> ms = KMLWhen::msecsFromText(QString::fromLatin1(c.text));
        // This has to be an ASSERT, since the value is dereferenced below.
        ASSERT_EQ(ms.has_value(), c.valid) << c.why;
        if (c.valid) {
            EXPECT_EQ(*ms, c.wantMs) << c.why;
        }
    }
    KMLWhen when;
    when.setDateTime(QDateTime::fromMSecsSinceEpoch(1462091400700, Qt::UTC));
    EXPECT_EQ(when.text(), "2016-05-01T08:30:00Z") << "whole seconds are written";
    // The time read back has lost its 700 ms as well, unlike parsed text, which keeps a fraction
    // such as .250.
    EXPECT_EQ(when.dateTime()->toMSecsSinceEpoch(), 1462091400000);
}

TEST(TrackFileText, GxCoordText)
{
    struct CoordCase { const char *text; double lon, lat, alt; const char *why; };
    // Parts that aren't reached stay 0. In "116.3 north 12" the 12 is not moved up to become the
    // latitude.
    const CoordCase cases[] = {
        {"116.391234 39.907111 52.500000", 116.391234, 39.907111, 52.5, "longitude, latitude, altitude"},
        {"116.391234,39.907111,52.5", 116.391234, 39.907111, 52.5, "commas as other programs write them"},
        {"116.391234 39.907111", 116.391234, 39.907111, 0, "two numbers: altitude 0"},
        {"  -70.5   -33.25  12  ", -70.5, -33.25, 12, "runs of spaces"},
        {"116.3 north 12", 116.3, 0, 0, "reading stops at the first non-number"},
        {"", 0, 0, 0, "empty"},
    };
    for (const CoordCase &c : cases) {
        const KMLGXCoordinate coord = KMLGXCoordinate::initWithText(QString::fromLatin1(c.text));
        EXPECT_DOUBLE_EQ(coord.longitude(), c.lon) << c.why;
        EXPECT_DOUBLE_EQ(coord.latitude(), c.lat) << c.why;
        EXPECT_DOUBLE_EQ(coord.altitude(), c.alt) << c.why;
    }
    // The constructor takes latitude first, but the text puts longitude first.
    EXPECT_EQ(KMLGXCoordinate(39.907111, 116.391234, 52.5).description(), "116.391234 39.907111 52.500000");
}

} // namespace

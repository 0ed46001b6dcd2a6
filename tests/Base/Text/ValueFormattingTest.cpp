/*
 * Pins down the exact wording of distances, speeds, durations, file sizes, coordinates and date
 * ranges. Most tests build a table whose strings are already formatted by the calls under test,
 * and expectAll compares each with its UTF-8 literal. The inputs sit on both sides of the points
 * where the wording changes, such as 999.99 and 1000 metres. Several writings of the same quantity
 * exist side by side with different rounding, so a change to one must not be copied blindly to the
 * others.
 */
#include "Base/Text/ValueFormatting.h"

#include "support/PendariTest.h"

#include <QTimeZone>

namespace {

// The formatter has already run when a row is built, so got holds its result and the table can mix
// calls to different functions.
struct TextCase
{
    QString got;
    const char *want;
    const char *why;
};

// Uses EXPECT, not ASSERT, so one wrong row does not hide the rows after it. The failure is
// reported at this line, which makes the reason text the way to find the row.
void expectAll(const std::vector<TextCase> &cases)
{
    for (const TextCase &c : cases)
        EXPECT_EQ(c.got, QString::fromUtf8(c.want)) << c.why;
}

using SU = StringUtility;

} // namespace

class ValueFormattingTest : public PendariTest
{
};

TEST_F(ValueFormattingTest, DistancesTruncateMetresAndDropTheDecimalUnderATenth)
{
    // The decimal depends on the metres left over after whole kilometres: 1099.9 leaves 99.9 and
    // gives "1km", 1100 leaves 100 and gives "1.1km". Where a decimal is shown it is rounded, so
    // 99999 becomes "100.0km", while from 100000 on the kilometres are truncated and 250700 gives
    // "250km".
    expectAll({
        {SU::formatedStringFromDistance(0), "0m", "zero"},
        {SU::formatedStringFromDistance(999.99f), "999m", "metres are truncated, not rounded"},
        {SU::formatedStringFromDistance(1000), "1km", "first kilometre"},
        {SU::formatedStringFromDistance(1099.9f), "1km", "remainder under 100 m: whole kilometres"},
        {SU::formatedStringFromDistance(1100), "1.1km", "remainder of 100 m: one decimal"},
        {SU::formatedStringFromDistance(1960), "2.0km", "decimal rounds up"},
        {SU::formatedStringFromDistance(99999), "100.0km", "just below the 100 km switch"},
        {SU::formatedStringFromDistance(100000), "100km", "100 km and above: whole kilometres"},
        {SU::formatedStringFromDistance(250700), "250km", "truncated kilometres"},
        {SU::formatedStringFromDistance(1500, true), "1.5公里", "speech unit for kilometres"},
        {SU::formatedStringFromDistance(12, true), "12米", "speech unit for metres"},
        {SU::formatedStringFromMeterDistance(12.9f), "12m", "plain metres"},
    });
    // The attributed form does not drop a small remainder: 1060 metres give "1.1" here, although
    // the plain form omits the decimal below 100 leftover metres. Number and unit are separate
    // runs, each able to carry its own font, and the space belongs to the unit run.
    const AttributedText attributed = AttributedStringUtility::formatedStringFromDistance(1060, QFont(), QFont());
    ASSERT_EQ(attributed.runs.size(), 2);
    EXPECT_EQ(attributed.runs[0].text, QStringLiteral("1.1"));
    EXPECT_EQ(attributed.runs[1].text, QStringLiteral(" km"));
    EXPECT_EQ(AttributedStringUtility::formatedStringFromDistance(500, QFont(), QFont()).string(),
              QStringLiteral("500 m"));
}

TEST_F(ValueFormattingTest, SpeedsSwitchToWholeKilometresPerHourAtTen)
{
    // Input is in metres per second and is multiplied by 3.6. The switch looks at the unrounded
    // product, so 2.7777 gives 9.99972, still below 10, and prints as "10.00", while 2.7778 passes
    // 10 and prints as "10".
    expectAll({
        {SU::formatedStringFromSpeed(0), "0km/h", "standing"},
        {SU::formatedStringFromSpeed(-3), "0km/h", "negative speed"},
        {SU::formatedStringFromSpeed(2.5f), "9.00km/h", "two decimals below 10"},
        {SU::formatedStringFromSpeed(2.7777f), "10.00km/h", "9.99972 rounds to 10.00 in the decimal form"},
        {SU::formatedStringFromSpeed(2.7778f), "10km/h", "10.00008 is whole"},
        {SU::formatedStringFromSpeed(30), "108km/h", "fast"},
        {AttributedStringUtility::formatedStringFromSpeed(2.5f, QFont(), QFont()).string(), "9.00 km/h",
         "attributed form has a spaced unit"},
    });
}

TEST_F(ValueFormattingTest, DurationsInClockFormAndInWords)
{
    // 3725 seconds are 1 hour, 2 minutes and 5 seconds, which shows the padding of the clock form.
    // The worded form uses at most two units: 125 gives minutes and seconds, but 7325, which is 2
    // hours, 2 minutes and 5 seconds, loses the 5. A zero second unit is left out, as for 120 and
    // 3600.
    expectAll({
        {SU::formatedStringFromTimeInterval(3725), "01:02:05", "clock"},
        {SU::formatedStringFromTimeInterval(360000), "100:00:00", "hours are not capped"},
        {SU::formatedStringFromTimeIntervalHourMin(3725), "01:02", "hours and minutes"},
        {StringTimeDisplay::timeDisplayStringBySecond(59), "00:59", "minutes and seconds"},
        {StringTimeDisplay::timeDisplayStringBySecond(3600), "01:00:00", "an hour adds the hours"},
        {StringTimeDisplay::minuteSecondDisplay(65), "1'5\"", "seconds not padded"},
        {StringTimeDisplay::minuteSecondDisplay(42), "42\"", "under a minute"},
        {SU::formatedStringFromTimeDuration(45), "45秒", "seconds"},
        {SU::formatedStringFromTimeDuration(59.9), "59秒", "truncated"},
        {SU::formatedStringFromTimeDuration(120), "2分", "whole minutes"},
        {SU::formatedStringFromTimeDuration(125), "2分05秒", "minutes and padded seconds"},
        {SU::formatedStringFromTimeDuration(3599), "59分59秒", "last second under an hour"},
        {SU::formatedStringFromTimeDuration(3600), "1小时", "an hour"},
        {SU::formatedStringFromTimeDuration(3659), "1小时", "leftover seconds dropped"},
        {SU::formatedStringFromTimeDuration(3660), "1小时01分", "hours and minutes"},
        {SU::formatedStringFromTimeDuration(7325), "2小时02分", "two hours"},
    });
}

TEST_F(ValueFormattingTest, FileSizesInTheirThreeWritings)
{
    // In the first writing the digits after the point are a count of the next smaller unit, not a
    // decimal fraction: 1536 is 1024 + 512 and gives "1.512", and 2047 gives "1.1023". The other
    // two divide, so 1536 gives "1.50" there. The shifts start from 64-bit values because 3 << 30
    // and 5 << 29 do not fit a 32-bit int.
    expectAll({
        {SU::formatedStringFromFileSize(1023), "1023 字节", "bytes"},
        {SU::formatedStringFromFileSize(1024), "1.000 KB", "first kilobyte"},
        {SU::formatedStringFromFileSize(1536), "1.512 KB", "remainder in bytes, not a fraction"},
        {SU::formatedStringFromFileSize(2047), "1.1023 KB", "remainder may take four digits"},
        {SU::formatedStringFromFileSize(1049600), "1.001 MB", "megabytes with kilobyte remainder"},
        {SU::formatedStringFromFileSize(qint64(3) << 30), "3.000 GB", "gigabytes"},
        {StringFileSize::formatFileSize(1023), "1023 bytes", "plain bytes"},
        {StringFileSize::formatFileSize(1536), "1.50 KB", "decimal kilobytes"},
        {StringFileSize::formatFileSize(1048576), "1.00 MB", "megabyte"},
        {StringFileSize::formatFileSize(quint64(1) << 30), "1.00 GB", "gigabyte"},
        {UnitOfFileSize::sizeStringWithSize(0), "0KB", "nothing"},
        {UnitOfFileSize::sizeStringWithSize(512), "0.50KB", "under a kilobyte"},
        {UnitOfFileSize::sizeStringWithSize(1023), "1.00KB", "0.999 rounds"},
        {UnitOfFileSize::sizeStringWithSize(2048), "2.0KB", "kilobytes"},
        {UnitOfFileSize::sizeStringWithSize(1048576), "1.0M", "no B after M"},
        {UnitOfFileSize::sizeStringWithSize(qint64(5) << 29), "2.5G", "gigabytes"},
    });
    // Parsing goes back to bytes with 1024-based units, so 1.5 MB is 1.5 * 1048576 = 1572864. The
    // unit may be in small letters and follow without a space, a bare number counts as bytes, and
    // an empty text gives 0.
    struct ParseCase { const char *text; quint64 want; };
    for (const ParseCase &c : {ParseCase{"1.5 MB", 1572864}, ParseCase{"2kb", 2048}, ParseCase{"300", 300},
                               ParseCase{"1 GB", 1073741824}, ParseCase{"", 0}})
        EXPECT_EQ(StringFileSize::fileSizeFromFormat(QString::fromUtf8(c.text)), c.want) << c.text;
}

TEST_F(ValueFormattingTest, CoordinatesInEveryStyle)
{
    const double lat = 39.916527, lon = 116.397128;
    // Replaces a missing result with a visible marker, so an unsupported style shows up as a
    // readable mismatch and not as access to an empty optional.
    auto text = [](double la, double lo, int style) {
        return StringMap::formatedStringFromCoordinate(la, lo, style).value_or(QStringLiteral("<nil>"));
    };
    // Latitude is passed first but longitude is written first. For 116.397128 the fraction
    // 0.397128 * 60 gives 23.8277 minutes, and 0.82768 * 60 gives 49.66 seconds. Negative values
    // are written as their magnitude with W or S. Style 2 uses a different degree character from
    // the other styles, so the literals must not be unified.
    expectAll({
        {text(lat, lon, 0), "116.397128°E, 39.916527°N", "decimal degrees"},
        {text(lat, lon, 1), "116°23.8277′E, 39°54.9916′N", "degrees and minutes"},
        {text(lat, lon, 2), "116˚23′49.66″E, 39˚54′59.50″N", "degrees, minutes, seconds with the ring"},
        {text(lat, lon, 3), "116.3971°E, 39.9165°N", "four decimals"},
        {text(-33.856159, -70.651296, 1), "70°39.0778′W, 33°51.3695′S", "western and southern"},
        {text(0, 0, 3), "0.0000°E, 0.0000°N", "equator and prime meridian are N and E"},
    });
    // Styles 0 to 3 are the known ones here; the next number yields no text at all.
    EXPECT_FALSE(StringMap::formatedStringFromCoordinate(lat, lon, 4).has_value());
}

TEST_F(ValueFormattingTest, DateRangesShortenTheEndByWhatItShares)
{
    // Builds dates in local time, so the expected clock times hold in whatever time zone the test
    // runs.
    auto at = [](int y, int mo, int d, int h, int mi) { return QDateTime(QDate(y, mo, d), QTime(h, mi), Qt::LocalTime); };
    // What is shortened depends on the calendar, not on the length of the range: 8 hours across
    // New Year need the full end date, while a longer range within one year does not. The
    // separator also changes to a double dash when the years differ.
    expectAll({
        {StringTimeDisplay::getTimeStringWithStartDate(at(2016, 5, 1, 8, 0), at(2016, 5, 1, 17, 30)),
         "2016-05-01 08:00 - 17:30", "same day"},
        {StringTimeDisplay::getTimeStringWithStartDate(at(2016, 5, 1, 8, 0), at(2016, 5, 2, 9, 0)),
         "2016-05-01 08:00 - 05-02 09:00", "same year"},
        {StringTimeDisplay::getTimeStringWithStartDate(at(2016, 12, 31, 22, 0), at(2017, 1, 1, 6, 0)),
         "2016-12-31 22:00 —— 2017-01-01 06:00", "different years"},
        {StringTimeDisplay::getTimeStringWithStartDate(at(2016, 5, 1, 8, 0), at(2016, 5, 1, 8, 0)),
         "2016-05-01 08:00 - 08:00", "end equal to start"},
    });
}

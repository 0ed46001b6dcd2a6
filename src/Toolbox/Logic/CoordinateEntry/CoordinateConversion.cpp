/*
 * Checks edits to the coordinate fields as they are typed and keeps three notations of one axis in
 * step. A tag's units digit settles which characters, decimals and range checkEdit accepts, while
 * the tens digit matters only for telling longitude from latitude. For conversion, one notation's
 * texts are read into decimal degrees, and the other notations are written from that number.
 * Nothing is stored between calls: the caller passes the six texts in and gets a new set back.
 */
#include "Toolbox/Logic/CoordinateEntry/CoordinateConversion.h"

#include "Platform/Foundation/Localization.h"

#include <cmath>

namespace {

// A field never holds more than this many characters: enough for "180.123456".
constexpr int kMaxFieldLength = 11;

double number(const QString &text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0;
}

using platform::keytext::text;

} // namespace

// Tag 16 passes; 17 fails on its units digit and 31 on its tens digit.
bool CoordinateConversion::isValidTag(int tag)
{
    return (tag / 10 == 1 || tag / 10 == 2) && tag % 10 >= 1 && tag % 10 <= 6;
}

CoordinateNotation CoordinateConversion::notationOfTag(int tag)
{
    switch (tag % 10) {
    case 1:
        return CoordinateNotation::Decimal;
    case 2:
    case 3:
        return CoordinateNotation::DegreesMinutes;
    default:
        return CoordinateNotation::DegreesMinutesSeconds;
    }
}

// 0 means more than no decimals: checkEdit then refuses the point itself.
int CoordinateConversion::decimalPlacesOfTag(int tag)
{
    switch (tag % 10) {
    case 1:
        return 6;
    case 3:
        return 4;
    case 6:
        return 2;
    default:
        return 0;
    }
}

// Judges the text as it would stand after the edit, in a fixed order: characters, length, decimal
// point, then range. Wrong characters, excess length and a point in a whole-number field are
// refused without a message.
CoordinateInputVerdict CoordinateConversion::checkEdit(int tag, const QString &current, int position, int removed,
                                                       const QString &inserted)
{
    CoordinateInputVerdict verdict;
    if (inserted.isEmpty())
        return verdict; // deleting is always allowed
    // Clamped so that the replacement stays within the current text.
    position = qBound(0, position, int(current.size()));
    removed = qBound(0, removed, int(current.size()) - position);
    const QString after = QString(current).replace(position, removed, inserted);
    const int places = decimalPlacesOfTag(tag);
    const bool seconds = tag % 10 == 6;
    for (const QChar c : inserted) {
        if (!c.isDigit() && c != QLatin1Char('.')) {
            verdict.accepted = false;
            return verdict;
        }
    }
    if (after.size() > kMaxFieldLength) {
        verdict.accepted = false;
        return verdict;
    }
    const int points = int(after.count(QLatin1Char('.')));
    if (points > 0) {
        if (places == 0) {
            verdict.accepted = false;
            return verdict;
        }
        if (after.startsWith(QLatin1Char('.'))) {
            verdict = {false, text("第一个数字不能为小数点"), seconds ? 5.0 : 2.0, false};
            return verdict;
        }
        if (points > 1) {
            verdict = {false, text("您已经输入过小数点了"), seconds ? 5.0 : 2.0, false};
            return verdict;
        }
        // Counted on the text as it would be, so a digit put in right after the point of a
        // full field or a pasted run is held to the same limit.
        if (after.size() - after.indexOf(QLatin1Char('.')) - 1 > places) {
            const char *message = tag % 10 == 1 ? "'度' 最多精确到小数点后6位"
                                  : tag % 10 == 3 ? "'分' 最多精确到小数点后4位"
                                                  : "'秒' 最多精确到小数点后2位";
            verdict = {false, text(message), 2, false};
            return verdict;
        }
    }
    // 180 and 90 themselves are accepted, but minutes and seconds must stay below 60. Typing 0
    // after "6" in a minutes field gives 60, which is refused and also empties the field.
    const double value = number(after);
    switch (tag % 10) {
    case 1:
    case 2:
    case 4:
        if (value > (isLongitudeTag(tag) ? 180 : 90))
            verdict = {false, text("请输入正确的经纬度"), 2, false};
        break;
    case 3:
    case 5:
        if (value >= 60)
            verdict = {false, text("'分' 请输入为 60 以内"), 2, true};
        break;
    case 6:
        if (value >= 60)
            verdict = {false, text("'秒' 请输入为 60 以内"), 2, true};
        break;
    default:
        break;
    }
    return verdict;
}

// Fields that must be whole are truncated, and only the last field of a notation adds its
// fraction. "30" and "15.5" give 30 + 15.5 / 60 = 30.258333.
double CoordinateConversion::valueFromTexts(const CoordinateAxisTexts &texts, CoordinateNotation notation)
{
    switch (notation) {
    case CoordinateNotation::Decimal:
        return number(texts[0]);
    case CoordinateNotation::DegreesMinutes:
        return std::trunc(number(texts[1])) + number(texts[2]) / 60.0;
    case CoordinateNotation::DegreesMinutesSeconds:
        return std::trunc(number(texts[3])) + std::trunc(number(texts[4])) / 60.0 + number(texts[5]) / 3600.0;
    }
    return 0;
}

void CoordinateConversion::writeDegreesMinutes(CoordinateAxisTexts &texts, double degrees)
{
    // Rounded in whole ten-thousandths of a minute first, so that 59.99999' becomes the next
    // degree rather than "60.0000".
    const long long units = std::llround((degrees - std::trunc(degrees)) * 60.0 * 10000.0);
    // A degree has 600000 units. 29.9999999 rounds to 600000 of them, which carries into 30
    // degrees and "0.0000" minutes.
    const long long whole = (long long)std::trunc(degrees) + units / 600000;
    texts[1] = QString::number(whole);
    texts[2] = QString::asprintf("%.4f", double(units % 600000) / 10000.0);
}

void CoordinateConversion::writeDegreesMinutesSeconds(CoordinateAxisTexts &texts, double degrees)
{
    // Whole hundredths of a second, 360000 to the degree and 6000 to the minute, let rounding
    // carry upwards. 30.258333 gives 93000, so 15 minutes and a rest of 3000, written "30.00".
    const long long hundredths = std::llround((degrees - std::trunc(degrees)) * 3600.0 * 100.0);
    const long long whole = (long long)std::trunc(degrees) + hundredths / 360000;
    const long long rest = hundredths % 360000;
    texts[3] = QString::number(whole);
    texts[4] = QString::number(rest / 6000);
    texts[5] = QString::asprintf("%.2f", double(rest % 6000) / 100.0);
}

CoordinateAxisTexts CoordinateConversion::fillFromNotation(const CoordinateAxisTexts &texts, CoordinateNotation notation)
{
    // Starting from a copy preserves the edited fields, which rewriting would reformat while the
    // user types.
    CoordinateAxisTexts out = texts;
    const double value = valueFromTexts(texts, notation);
    if (notation != CoordinateNotation::Decimal)
        out[0] = QString::asprintf("%.6f", value);
    if (notation != CoordinateNotation::DegreesMinutes)
        writeDegreesMinutes(out, value);
    if (notation != CoordinateNotation::DegreesMinutesSeconds)
        writeDegreesMinutesSeconds(out, value);
    return out;
}

CoordinateAxisTexts CoordinateConversion::textsForValue(double degrees)
{
    CoordinateAxisTexts out;
    out[0] = QString::asprintf("%f", degrees);
    writeDegreesMinutes(out, degrees);
    writeDegreesMinutesSeconds(out, degrees);
    return out;
}

#pragma once

#include <QString>

#include <array>
#include <optional>

// The twelve fields of the coordinate entry form by tag: the tens digit is the axis (1
// longitude, 2 latitude), the units digit the field within the three notations.
namespace CoordinateFieldTag {
enum : int {
    LongitudeDecimal = 11, LongitudeMinuteDegrees = 12, LongitudeMinutes = 13,
    LongitudeSecondDegrees = 14, LongitudeSecondMinutes = 15, LongitudeSeconds = 16,
    LatitudeDecimal = 21, LatitudeMinuteDegrees = 22, LatitudeMinutes = 23,
    LatitudeSecondDegrees = 24, LatitudeSecondMinutes = 25, LatitudeSeconds = 26,
};
}

// Which notation a field belongs to.
enum class CoordinateNotation { Decimal = 0, DegreesMinutes = 1, DegreesMinutesSeconds = 2 };

// The verdict on one edit of a field.
struct CoordinateInputVerdict
{
    bool accepted = true;
    QString message;          // a brief message to show; empty for none
    double messageSeconds = 2;
    bool clearField = false;  // the refused edit also empties the field
};

// The six texts of one axis, one per field, in the order of the tags' units digit.
using CoordinateAxisTexts = std::array<QString, 6>;

// Checking and converting what is typed into the coordinate entry form. All values are
// absolute degrees of one axis; the hemisphere is kept apart.
class CoordinateConversion
{
public:
    static bool isValidTag(int tag);
    static bool isLongitudeTag(int tag) { return tag / 10 == 1; }
    static CoordinateNotation notationOfTag(int tag);
    // Whether the field takes a decimal point, and how many places after it.
    static int decimalPlacesOfTag(int tag);

    // The edit replaces position..position+removed of text by inserted.
    static CoordinateInputVerdict checkEdit(int tag, const QString &text, int position, int removed,
                                            const QString &inserted);

    // The axis value the fields of one notation describe (empty fields count as 0).
    static double valueFromTexts(const CoordinateAxisTexts &texts, CoordinateNotation notation);
    // The texts of the fields of the other two notations, after the fields of notation were
    // edited; the edited notation's own texts stay as typed.
    static CoordinateAxisTexts fillFromNotation(const CoordinateAxisTexts &texts, CoordinateNotation notation);
    // All six texts for a value, the decimal field written with six decimals.
    static CoordinateAxisTexts textsForValue(double degrees);

private:
    static void writeDegreesMinutes(CoordinateAxisTexts &texts, double degrees);
    static void writeDegreesMinutesSeconds(CoordinateAxisTexts &texts, double degrees);
};

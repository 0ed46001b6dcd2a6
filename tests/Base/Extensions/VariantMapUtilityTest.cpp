/*
 * Checks the readers that take loosely typed values out of a variant map and turn them into
 * numbers, booleans, texts, lists and names without failing. A missing key, the null object or a
 * value of the wrong type gives zero, false or a null or invalid result. The rest covers the ways
 * into and out of such maps: query strings, JSON texts, the difference of two maps and gathering
 * several values under one key. The tests share no state; each builds its own maps.
 */
#include "Base/Extensions/DataException.h"
#include "Base/Extensions/NullObject.h"
#include "Base/Extensions/VariantListUtility.h"
#include "Base/Extensions/VariantMapUtility.h"

#include <gtest/gtest.h>

#include <QJsonDocument>

#include <limits>

namespace {

// Holds one value of each kind the numeric getters have to cope with. A row in the table of the
// next test finds its value by the same key, and "missing" is left out here on purpose of that
// row.
QVariantMap reply()
{
    return {
        {"int", 12},
        {"double", 1.9},
        {"negative", -2.5},
        {"big", qint64(1) << 40},
        {"true", true},
        {"numeric", QStringLiteral("12abc")},
        {"spaced", QStringLiteral("  -7x")},
        {"float", QStringLiteral("3.5e2 m")},
        {"word", QStringLiteral("abc")},
        {"null", nullObject()},
        {"list", QVariantList{1}},
        {"map", QVariantMap{{"a", 1}}},
        {"bytes", QByteArray("12")},
    };
}

} // namespace

TEST(VariantMapUtilityTest, NumericGettersTolerateTextsNullsAndWrongTypes)
{
    struct Case { const char *key; int i; qint64 ll; double d; bool b; const char *why; };
    // The columns are independent readings of one value, not casts of one another. 2^40 has 32
    // zero low bits, so the int is 0 while the boolean is still true. "3.5e2 m" gives 3 as an
    // integer, because reading stops at the dot, and 3.5 * 100 = 350 as a double.
    const Case cases[] = {
        {"int", 12, 12, 12.0, true, "a number"},
        {"double", 1, 1, 1.9, true, "a fraction is truncated for the integers"},
        {"negative", -2, -2, -2.5, true, "truncated toward zero"},
        {"big", 0, qint64(1) << 40, double(qint64(1) << 40), true, "32 bits keep the low bits of a 64-bit number"},
        {"true", 1, 1, 1.0, true, "a boolean is a number"},
        {"numeric", 12, 12, 12.0, true, "the leading numeric part of a text"},
        {"spaced", -7, -7, -7.0, true, "leading spaces and a sign"},
        {"float", 3, 3, 350.0, true, "an exponent counts for doubles only"},
        {"word", 0, 0, 0.0, false, "a text without a number"},
        {"null", 0, 0, 0.0, false, "the null object"},
        {"list", 0, 0, 0.0, false, "a list"},
        {"map", 0, 0, 0.0, false, "a map"},
        {"bytes", 0, 0, 0.0, false, "raw bytes"},
        {"missing", 0, 0, 0.0, false, "a missing key"},
    };
    const QVariantMap map = reply();
    for (const Case &c : cases) {
        EXPECT_EQ(intValueForKey(map, c.key), c.i) << c.why;
        EXPECT_EQ(longLongValueForKey(map, c.key), c.ll) << c.why;
        EXPECT_DOUBLE_EQ(doubleValueForKey(map, c.key), c.d) << c.why;
        EXPECT_FLOAT_EQ(floatValueForKey(map, c.key), float(c.d)) << c.why;
        EXPECT_EQ(boolValueForKey(map, c.key), c.b) << c.why;
    }
}

TEST(VariantMapUtilityTest, TextConversionsFollowThePlatformRules)
{
    struct BoolCase { const char *text; bool value; };
    // The first character after spaces, a sign and zeros decides: "  +0005" comes down to 5 and is
    // true, "00" has nothing left and is false. A minus sign does not matter, so "-1" is true.
    const BoolCase bools[] = {
        {"true", true}, {"no", false}, {"YES", true}, {"t", true}, {"  +0005", true}, {"-1", true},
        {"0", false}, {"00", false}, {"", false}, {"false", false}, {"9", true},
    };
    for (const BoolCase &c : bools)
        EXPECT_EQ(textBoolValue(QString::fromUtf8(c.text)), c.value) << c.text;

    EXPECT_EQ(textIntValue(QStringLiteral("99999999999")), std::numeric_limits<int>::max()) << "saturates";
    EXPECT_EQ(textIntValue(QStringLiteral("-99999999999")), std::numeric_limits<int>::min());
    // The smallest 64-bit number is read exactly. The positive text below it is one more than the
    // largest, so it stops at the maximum instead of wrapping to a negative number.
    EXPECT_EQ(textLongLongValue(QStringLiteral("-9223372036854775808")), std::numeric_limits<qint64>::min());
    EXPECT_EQ(textLongLongValue(QStringLiteral("9223372036854775808")), std::numeric_limits<qint64>::max());
    // A sign with no digit after it reads as zero, for integers and for doubles alike.
    EXPECT_EQ(textIntValue(QStringLiteral("+")), 0);
    EXPECT_DOUBLE_EQ(textDoubleValue(QStringLiteral(".5")), 0.5);
    EXPECT_DOUBLE_EQ(textDoubleValue(QStringLiteral("-x")), 0.0);
}

TEST(VariantMapUtilityTest, NarrowGettersKeepTheLowBits)
{
    const QVariantMap map{{"textual", QStringLiteral("300")}, {"number", 300}, {"wide", 70000},
                          {"minus", -1}, {"huge", QStringLiteral("99999999999")}};
    // 300 - 256 = 44, whether the 300 arrives as a text or as a number.
    EXPECT_EQ(charValueForKey(map, "textual"), 44);
    EXPECT_EQ(charValueForKey(map, "number"), 44);
    // 70000 - 65536 = 4464.
    EXPECT_EQ(shortValueForKey(map, "wide"), 4464);
    // -1 has all its bits set, so its low eight bits read as 255 without a sign.
    EXPECT_EQ(unsignedCharValueForKey(map, "minus"), 255);
    // The text first stops at 2147483647, whose low 16 bits are all ones, hence -1. Cutting
    // 99999999999 directly would give -6145, so the order of the two steps shows in the result.
    EXPECT_EQ(shortValueForKey(map, "huge"), -1) << "the text's saturated 32-bit value, cut to 16 bits";
    EXPECT_EQ(charValueForKey(map, "missing"), 0);
}

TEST(VariantMapUtilityTest, StringAndArrayGetters)
{
    const QVariantMap map{{"five", 5}, {"half", 1.5}, {"whole", 12.0}, {"text", QStringLiteral("x")},
                          {"null", nullObject()}, {"list", QVariantList{1, "a"}},
                          {"holey", QVariantList{1, nullObject()}}, {"flag", true}};
    EXPECT_EQ(stringForKey(map, "five"), QStringLiteral("5"));
    EXPECT_EQ(stringForKey(map, "half"), QStringLiteral("1.5"));
    // A whole double loses its fraction in the text, and the boolean below becomes "1" rather than
    // "true".
    EXPECT_EQ(stringForKey(map, "whole"), QStringLiteral("12"));
    EXPECT_EQ(stringForKey(map, "flag"), QStringLiteral("1"));
    EXPECT_EQ(stringForKey(map, "text"), QStringLiteral("x"));
    // A null text, not an empty one, reports that there was nothing to convert.
    EXPECT_TRUE(stringForKey(map, "null").isNull());
    EXPECT_TRUE(stringForKey(map, "list").isNull());
    EXPECT_TRUE(stringForKey(map, "missing").isNull());

    EXPECT_EQ(arrayForKey(map, "list"), (QVariantList{1, "a"}));
    EXPECT_FALSE(arrayForKey(map, "holey")) << "a list with a null element is refused";
    EXPECT_FALSE(arrayForKey(map, "text"));
    EXPECT_FALSE(arrayForKey(map, "missing"));

    EXPECT_EQ(kr_objectAtIndex(QVariantList{1, 2}, 1), QVariant(2));
    // Index 2 is one past the end of a two-element list and gives an invalid variant, where
    // indexing the list directly would break its precondition.
    EXPECT_FALSE(kr_objectAtIndex(QVariantList{1, 2}, 2).isValid());
}

// A name keeps at most kMaxNameLength units, never half a character, in a text of its own.
TEST(VariantMapUtilityTest, NamesAreCutToWhatALabelShows)
{
    const QString pair = QString::fromUtf8("\xF0\x9F\x98\x80"); // two units
    const QString accent = QStringLiteral("e") + QChar(0x0301);
    // The pair and the accented letter each take two units and are placed across the limit. With
    // kMaxNameLength - 1 letters in front, only their first unit would fit, so the whole character
    // goes and the name ends one unit short. With one letter fewer the pair fits exactly and
    // stays.
    const struct
    {
        QString name;
        QString kept;
    } cases[] = {
        {QStringLiteral("Ann"), QStringLiteral("Ann")},
        {QString(kMaxNameLength, 'a'), QString(kMaxNameLength, 'a')},
        {QString(kMaxNameLength + 1, 'a'), QString(kMaxNameLength, 'a')},
        {QString(1 << 20, 'x'), QString(kMaxNameLength, 'x')},
        {QString(kMaxNameLength - 1, 'a') + pair + QStringLiteral("tail"), QString(kMaxNameLength - 1, 'a')},
        {QString(kMaxNameLength - 1, 'a') + accent + QStringLiteral("tail"), QString(kMaxNameLength - 1, 'a')},
        {QString(kMaxNameLength - 2, 'a') + pair + QStringLiteral("tail"), QString(kMaxNameLength - 2, 'a') + pair},
    };
    for (const auto &c : cases) {
        const QVariantMap map{{"nickName", c.name}};
        const QString kept = nameForKey(map, "nickName");
        EXPECT_EQ(kept, c.kept) << c.name.size();
        // A cut that still held the buffer of the 2^20-unit text would show that capacity here.
        // The 16 extra units leave room for rounding in the allocation.
        if (c.name.size() > kMaxNameLength)
            EXPECT_LE(kept.capacity(), kMaxNameLength + 16) << "the long text's buffer is not kept";
    }
    // A number is accepted as a name through its text form.
    EXPECT_EQ(nameForKey({{"id", 12}}, "id"), QStringLiteral("12"));
    EXPECT_TRUE(nameForKey({}, "missing").isNull());
}

TEST(VariantMapUtilityTest, QueryParametersAndJsonTexts)
{
    // A piece counts when it splits into exactly two parts at "=". "b=2=3" gives three and "c"
    // gives one, so both are dropped, and the later "a" replaces the earlier one.
    EXPECT_EQ(parametersFromQuery(QStringLiteral("a=1&b=2=3&c&a=4")), (QVariantMap{{"a", QStringLiteral("4")}}));
    EXPECT_EQ(parametersFromQuery(QStringLiteral("x=%20&=y")),
              (QVariantMap{{"x", QStringLiteral("%20")}, {"", QStringLiteral("y")}}))
        << "nothing is decoded, empty pieces count";
    EXPECT_TRUE(parametersFromQuery(QString()).isEmpty());

    const QVariant map = dictWithJsonString(QStringLiteral(R"({"a": 1, "b": [true, null]})"));
    ASSERT_EQ(map.metaType().id(), QMetaType::QVariantMap);
    EXPECT_EQ(intValueForKey(map.toMap(), "a"), 1);
    // The top level may be a list as well as a map, so callers have to check which type came back.
    EXPECT_EQ(dictWithJsonString(QStringLiteral("[1,2]")).toList().size(), 2);
    EXPECT_FALSE(dictWithJsonString(QStringLiteral("{oops")).isValid());
    EXPECT_FALSE(dictWithJsonString(QVariant(42)).isValid());
    EXPECT_FALSE(dictWithJsonString(QVariant()).isValid());

    const QVariantMap source{{"name", QStringLiteral("山")}, {"n", 2}, {"list", QVariantList{1, nullObject()}}};
    const QString json = jsonString(source);
    EXPECT_TRUE(json.contains(u'\n')) << "pretty-printed";
    EXPECT_TRUE(json.endsWith(u'}'));
    // The comparison holds after the round trip because QVariant compares numbers by value
    // whatever their width, and because the null marker equals what Qt makes of a JSON null.
    EXPECT_EQ(QJsonDocument::fromJson(json.toUtf8()).toVariant().toMap(), source);
    EXPECT_TRUE(jsonString(QVariantMap{{"bytes", QByteArray("x")}}).isNull()) << "not JSON";
    EXPECT_TRUE(jsonString(QVariantList{std::nan("")}).isNull()) << "NaN has no JSON form";
    EXPECT_TRUE(jsonString(QVariantList{1}).endsWith(u']'));
}

TEST(VariantMapUtilityTest, DifferenceKeepsChangedMissingAndIncomparableValues)
{
    // 1.0 and 1 count as equal, but the text "1" and the number 1 do not. The two byte arrays are
    // identical and still land in the difference, since values of that type are not compared.
    const QVariantMap mine{{"same", 1}, {"sameWidth", 1.0}, {"changed", 2}, {"text", QStringLiteral("a")},
                           {"typeChanged", QStringLiteral("1")}, {"list", QVariantList{1, 2}},
                           {"map", QVariantMap{{"k", 1}}}, {"bytes", QByteArray("b")}, {"onlyMine", 1}};
    const QVariantMap theirs{{"same", 1}, {"sameWidth", 1}, {"changed", 3}, {"text", QStringLiteral("a")},
                             {"typeChanged", 1}, {"list", QVariantList{1, 2}}, {"map", QVariantMap{{"k", 1}}},
                             {"bytes", QByteArray("b")}};
    const QVariantMap diff = diffrenceFromDictionary(mine, theirs);
    // QMap hands out its keys in sorted order, so the expected list has to be sorted too.
    EXPECT_EQ(diff.keys(), (QStringList{"bytes", "changed", "onlyMine", "typeChanged"}));
}

TEST(VariantMapUtilityTest, AppendGathersValuesUnderOneKey)
{
    QVariantMap map;
    // The result tells whether a value was already there: false for the first one, true once the
    // values are gathered in a list.
    EXPECT_FALSE(appendObject(map, 1, "k"));
    EXPECT_EQ(map.value("k"), QVariant(1)) << "a first value is stored alone";
    EXPECT_TRUE(appendObject(map, 2, "k"));
    EXPECT_TRUE(appendObject(map, 3, "k"));
    EXPECT_EQ(map.value("k").toList(), (QVariantList{1, 2, 3}));

    setObjectIfExisted(map, QVariant(), "k");
    EXPECT_EQ(map.value("k").toList().size(), 3) << "no value leaves the map alone";
    setObjectIfExisted(map, 7, "n");
    EXPECT_EQ(map.value("n"), QVariant(7));
}

TEST(VariantMapUtilityTest, LookupsOnValuesThatAreNotMapsAnswerNothing)
{
    const QVariantMap map{{"a", 1}};
    EXPECT_EQ(objectForKey(QVariant(map), "a"), QVariant(1));
    // Bytes that happen to hold JSON are not parsed on the way; the lookup works on a variant that
    // already is a map.
    EXPECT_FALSE(objectForKey(QVariant(QByteArray("{\"a\":1}")), "a").isValid());
    EXPECT_FALSE(objectForKey(nullObject(), "a").isValid());
    EXPECT_TRUE(allKeys(QVariant(QByteArray("x"))).isEmpty());
    EXPECT_EQ(allKeys(QVariant(map)), QStringList{"a"});

    // The null object converts to nothing, whatever is asked of it.
    EXPECT_TRUE(isNullObject(nullObject()));
    EXPECT_EQ(nullObject().toInt(), 0);
    EXPECT_TRUE(nullObject().toString().isEmpty());
    EXPECT_TRUE(nullObject().toMap().isEmpty());
}

/*
 * Reads loosely typed map values as numbers, texts and lists, and converts maps and lists to and
 * from JSON and query text. The typed getters look a key up and hand the value to the matching
 * variant conversion, which picks a path by stored type: integers keep their low bits, while
 * floating-point values and texts saturate at the 32-bit or 64-bit limits before any narrower cut.
 * Two further functions compare maps and gather several values under one key. Nothing here keeps
 * state between calls apart from one compiled pattern.
 */
#include "Base/Extensions/VariantMapUtility.h"

#include "Base/BaseLogging.h"
#include "Base/Extensions/NullObject.h"
#include "Base/Extensions/VariantListUtility.h"
#include "Base/Text/TextLimit.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Bool counts as an integer, so true reads as 1 in the numeric getters and equals 1 in
// diffrenceFromDictionary.
bool isIntegralNumber(const QVariant &value)
{
    switch (value.metaType().id()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

bool isText(const QVariant &value)
{
    return value.metaType().id() == QMetaType::QString;
}

template <class Int>
Int saturate(double d)
{
    if (std::isnan(d))
        return 0;
    // Casting an out-of-range double to an integer is undefined, so the limits are tested first.
    // For 64 bits double(max) rounds up to 2^63, which no qint64 holds, hence ">=" and not ">".
    if (d >= double(std::numeric_limits<Int>::max()))
        return std::numeric_limits<Int>::max();
    if (d <= double(std::numeric_limits<Int>::min()))
        return std::numeric_limits<Int>::min();
    return Int(d);
}

// Index after leading white space and an optional sign; sets negative.
qsizetype skipSpaceAndSign(const QString &text, bool *negative)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    *negative = false;
    if (i < text.size() && (text.at(i) == u'+' || text.at(i) == u'-')) {
        *negative = text.at(i) == u'-';
        ++i;
    }
    return i;
}

// Leading decimal digits of text, saturated at the limits of the 64-bit or 32-bit range.
template <class Int>
Int leadingInteger(const QString &text)
{
    bool negative = false;
    qsizetype i = skipSpaceAndSign(text, &negative);
    // The negative side reaches one further: for int the limit is 2147483648 after a minus sign
    // and 2147483647 otherwise.
    const quint64 limit = negative ? quint64(std::numeric_limits<Int>::max()) + 1 : quint64(std::numeric_limits<Int>::max());
    quint64 magnitude = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < u'0' || c > u'9')
            break;
        const quint64 digit = c - u'0';
        // Tests before multiplying, so magnitude never passes limit. For int with 214748364 read
        // so far, a next digit 7 passes, since (2147483647 - 7) / 10 is 214748364, while 8 gives
        // 214748363 and returns the maximum.
        if (magnitude > (limit - digit) / 10)
            return negative ? std::numeric_limits<Int>::min() : std::numeric_limits<Int>::max();
        magnitude = magnitude * 10 + digit;
    }
    // Negated as unsigned, because the lowest value has no positive counterpart in Int. Without
    // any digits the result is 0.
    return negative ? Int(quint64(0) - magnitude) : Int(magnitude);
}

QVariant lookup(const QVariantMap &map, const QString &key)
{
    const auto it = map.constFind(key);
    return it == map.constEnd() ? QVariant() : *it;
}

// Checks maps and lists to their full depth, so one unsuitable value deep inside refuses the whole
// container. Infinity and NaN are refused because JSON has no number for them.
bool isJsonWritable(const QVariant &value)
{
    if (isNullObject(value) || isText(value) || isIntegralNumber(value))
        return true;
    switch (value.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return std::isfinite(value.toDouble());
    case QMetaType::QVariantMap: {
        const QVariantMap map = value.toMap();
        return std::all_of(map.cbegin(), map.cend(), [](const QVariant &v) { return isJsonWritable(v); });
    }
    case QMetaType::QVariantList: {
        const QVariantList list = value.toList();
        return std::all_of(list.cbegin(), list.cend(), [](const QVariant &v) { return isJsonWritable(v); });
    }
    case QMetaType::QStringList:
        return true;
    default:
        return false;
    }
}

QString jsonText(const QVariant &container)
{
    if (!isJsonWritable(container))
        return {};
    QByteArray json = QJsonDocument::fromVariant(container).toJson(QJsonDocument::Indented);
    // The indented form ends with a line break, which is not wanted in the text handed back.
    if (json.endsWith('\n'))
        json.chop(1);
    return QString::fromUtf8(json);
}

// The groups within which diffrenceFromDictionary compares values. Both list types share one, so a
// QStringList can equal a QVariantList with the same texts.
enum class Kind { Number, Text, List, Map, Other };

Kind kindOf(const QVariant &value)
{
    if (isNumberValue(value))
        return Kind::Number;
    if (isText(value))
        return Kind::Text;
    switch (value.metaType().id()) {
    case QMetaType::QVariantList:
    case QMetaType::QStringList:
        return Kind::List;
    case QMetaType::QVariantMap:
        return Kind::Map;
    default:
        return Kind::Other;
    }
}

} // namespace

bool isNumberValue(const QVariant &value)
{
    const int id = value.metaType().id();
    return isIntegralNumber(value) || id == QMetaType::Double || id == QMetaType::Float;
}

qint64 textLongLongValue(const QString &text)
{
    return leadingInteger<qint64>(text);
}

int textIntValue(const QString &text)
{
    return leadingInteger<int>(text);
}

double textDoubleValue(const QString &text)
{
    // Takes the longest numeric start: "1.5km" gives 1.5, ".5" gives 0.5, and "2e" gives 2 because
    // an exponent without digits is left out. The pattern is compiled once and kept.
    static const QRegularExpression number(
        QStringLiteral(R"(^\s*([+-]?(?:\d+\.?\d*|\.\d+)(?:[eE][+-]?\d+)?))"));
    const auto match = number.match(text);
    return match.hasMatch() ? match.captured(1).toDouble() : 0.0;
}

// The first character after space, sign and zeros decides: "-007" and "yes" are true, while "0",
// "no" and "0.5" are false, the last because it stops at the point.
bool textBoolValue(const QString &text)
{
    bool negative = false;
    qsizetype i = skipSpaceAndSign(text, &negative);
    while (i < text.size() && text.at(i) == u'0')
        ++i;
    if (i >= text.size())
        return false;
    const char16_t c = text.at(i).unicode();
    return c == u'Y' || c == u'y' || c == u'T' || c == u't' || (c >= u'1' && c <= u'9');
}

qint64 variantLongLongValue(const QVariant &value)
{
    // An unsigned value above the signed range keeps its bits and turns negative: 2^64 - 1 reads
    // as -1.
    if (isIntegralNumber(value))
        return value.metaType().id() == QMetaType::ULongLong ? qint64(value.toULongLong()) : value.toLongLong();
    if (isNumberValue(value))
        return saturate<qint64>(value.toDouble());
    if (isText(value))
        return textLongLongValue(value.toString());
    return 0;
}

// The stored type decides what happens out of range: the integer 4294967297 wraps to 1, while the
// double 5e9 and the text "5000000000" both stop at 2147483647.
int variantIntValue(const QVariant &value)
{
    if (isIntegralNumber(value))
        return int(quint32(quint64(variantLongLongValue(value)))); // the low 32 bits
    if (isNumberValue(value))
        return saturate<int>(value.toDouble());
    if (isText(value))
        return textIntValue(value.toString());
    return 0;
}

// The whole number is tested, so 256 is true here, although setPropertyValuesFromDictionary sets a
// bool argument from the low 8 bits and makes it false.
bool variantBoolValue(const QVariant &value)
{
    if (isIntegralNumber(value))
        return value.toLongLong() != 0 || value.toULongLong() != 0;
    if (isNumberValue(value))
        return value.toDouble() != 0.0;
    if (isText(value))
        return textBoolValue(value.toString());
    return false;
}

double variantDoubleValue(const QVariant &value)
{
    if (isNumberValue(value))
        return value.toDouble();
    if (isText(value))
        return textDoubleValue(value.toString());
    return 0.0;
}

float variantFloatValue(const QVariant &value)
{
    return float(variantDoubleValue(value));
}

// The narrow widths keep the low bits: of the number, or of a text's 32-bit conversion.
short variantShortValue(const QVariant &value)
{
    // The integer 70000 becomes 70000 - 65536 = 4464. The text "5000000000" first saturates to
    // 2147483647, whose low 16 bits are all set, and so gives -1.
    const qint64 wide = isText(value) ? variantIntValue(value) : variantLongLongValue(value);
    return short(quint16(quint64(wide)));
}

signed char variantCharValue(const QVariant &value)
{
    // The number 200 becomes 200 - 256 = -56.
    const qint64 wide = isText(value) ? variantIntValue(value) : variantLongLongValue(value);
    return static_cast<signed char>(quint8(quint64(wide)));
}

unsigned char variantUnsignedCharValue(const QVariant &value)
{
    // The number 300 becomes 300 - 256 = 44.
    const qint64 wide = isText(value) ? variantIntValue(value) : variantLongLongValue(value);
    return quint8(quint64(wide));
}

void setObjectIfExisted(QVariantMap &map, const QVariant &value, const QString &key)
{
    if (value.isValid())
        map.insert(key, value);
}

bool hasValueForKey(const QVariantMap &map, const QString &key)
{
    const QVariant value = map.value(key);
    return value.isValid() && !value.isNull();
}

// These getters can't tell a missing key from a stored zero; ask hasValueForKey first where that
// matters.
qint64 longLongValueForKey(const QVariantMap &map, const QString &key) { return variantLongLongValue(lookup(map, key)); }
int intValueForKey(const QVariantMap &map, const QString &key) { return variantIntValue(lookup(map, key)); }
bool boolValueForKey(const QVariantMap &map, const QString &key) { return variantBoolValue(lookup(map, key)); }
double doubleValueForKey(const QVariantMap &map, const QString &key) { return variantDoubleValue(lookup(map, key)); }
float floatValueForKey(const QVariantMap &map, const QString &key) { return variantFloatValue(lookup(map, key)); }
short shortValueForKey(const QVariantMap &map, const QString &key) { return variantShortValue(lookup(map, key)); }
signed char charValueForKey(const QVariantMap &map, const QString &key) { return variantCharValue(lookup(map, key)); }
unsigned char unsignedCharValueForKey(const QVariantMap &map, const QString &key) { return variantUnsignedCharValue(lookup(map, key)); }

QString stringForKey(const QVariantMap &map, const QString &key)
{
    const QVariant value = lookup(map, key);
    if (isText(value))
        return value.toString();
    if (value.metaType().id() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    // ULongLong is printed from its unsigned value, since values above the signed range would
    // otherwise come out negative.
    if (isIntegralNumber(value))
        return value.metaType().id() == QMetaType::ULongLong ? QString::number(value.toULongLong())
                                                             : QString::number(value.toLongLong());
    // The shortest digits that read back as the same double, so 0.1 prints as "0.1" without a tail
    // of rounding digits.
    if (isNumberValue(value))
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    return {};
}

QString nameForKey(const QVariantMap &map, const QString &key)
{
    return cutName(stringForKey(map, key));
}

QString cutName(const QString &name)
{
    if (name.size() <= kMaxNameLength)
        return name;
    // The boundary is looked for in a copy of the start only: the whole text is not read, and
    // what is kept shares nothing with it, so the long text goes with its reply.
    const QString start(name.constData(), std::min(name.size(), kMaxNameLength + 16));
    // The copy holds at most 256 + 16 = 272 units, so a character lying across the limit still has
    // up to 16 units after it in view.
    return TextLimit::cutToLength(start, kMaxNameLength);
}

// An empty stored list comes back as an empty list, distinct from the empty optional for a missing
// or unsuitable value. One null element refuses the whole list instead of being dropped, so
// positions never shift unnoticed.
std::optional<QVariantList> arrayForKey(const QVariantMap &map, const QString &key)
{
    const QVariant value = lookup(map, key);
    if (kindOf(value) != Kind::List)
        return std::nullopt;
    const QVariantList list = value.toList();
    if (std::any_of(list.cbegin(), list.cend(), [](const QVariant &v) { return isNullObject(v); }))
        return std::nullopt;
    return list;
}

QString jsonString(const QVariantMap &map)
{
    return jsonText(map);
}

QString jsonString(const QVariantList &list)
{
    return jsonText(list);
}

QVariantMap parametersFromQuery(const QString &query)
{
    QVariantMap result;
    const QStringList parts = query.split(u'&');
    for (const QString &part : parts) {
        const QStringList pieces = part.split(u'=');
        // "a=1&b=&c&d=1=2" gives a = "1" and b = ""; "c" has one piece and "d=1=2" three, so both
        // are skipped. For a repeated key the last value stays.
        if (pieces.size() == 2)
            result.insert(pieces.at(0), pieces.at(1));
    }
    return result;
}

QVariant dictWithJsonString(const QVariant &text)
{
    if (!isText(text))
        return {};
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toString().toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || doc.isNull()) {
        qCWarning(lcBase).noquote() << QStringLiteral("json解析失败：%1").arg(error.errorString());
        return {};
    }
    // The top level may be either kind, so the caller has to check the type before using the
    // result as a map.
    return doc.isArray() ? QVariant(doc.array().toVariantList()) : QVariant(doc.object().toVariantMap());
}

// One-sided: keys found only in other are not reported. Values of different kinds never count as
// equal, so the number 1 against the text "1" stays in the result.
QVariantMap diffrenceFromDictionary(const QVariantMap &receiver, const QVariantMap &other)
{
    // Removals are made in this copy, which separates from receiver on the first change, so the
    // iterator over receiver stays valid.
    QVariantMap result = receiver;
    for (auto it = receiver.cbegin(); it != receiver.cend(); ++it) {
        const auto there = other.constFind(it.key());
        if (there == other.cend())
            continue;
        const Kind kind = kindOf(*it);
        if (kind == Kind::Other || kind != kindOf(*there))
            continue;
        bool equal = false;
        // Two integers are compared as 64-bit values because a double can't tell 9007199254740993
        // from 9007199254740992. With a floating-point value on either side both are compared as
        // doubles, so 1 equals 1.0.
        if (kind == Kind::Number && isIntegralNumber(*it) && isIntegralNumber(*there))
            equal = variantLongLongValue(*it) == variantLongLongValue(*there);
        else if (kind == Kind::Number)
            equal = (*it).toDouble() == (*there).toDouble();
        else if (kind == Kind::List)
            equal = (*it).toList() == (*there).toList();
        else
            equal = *it == *there;
        if (equal)
            result.remove(it.key());
    }
    return result;
}

bool appendObject(QVariantMap &map, const QVariant &value, const QString &key)
{
    auto it = map.find(key);
    // The first value is stored bare, without a list around it, so readers of the key must expect
    // both forms.
    if (it == map.end()) {
        map.insert(key, value);
        return false;
    }
    // Every stored list can grow here; a single value becomes a list of it and the new one.
    if (kindOf(*it) == Kind::List) {
        // With 1 stored, adding 2 gives [1, 2] and adding 3 then gives [1, 2, 3]. A first value
        // that is itself a list is extended in the same way, whereas a list passed as the new
        // value goes in as a single element.
        QVariantList list = it->toList();
        list.append(value);
        *it = list;
    } else {
        *it = QVariantList{*it, value};
    }
    return true;
}

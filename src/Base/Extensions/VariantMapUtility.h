#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

// Tolerant reading of server replies. A value may arrive as a number or as a numeric text;
// a missing key, the null object or a value of any other type reads as 0, false or nothing,
// so callers never test types themselves.

// Conversions of one value, shared by the getters and by property setting by name.
bool isNumberValue(const QVariant &value);
qint64 variantLongLongValue(const QVariant &value);
int variantIntValue(const QVariant &value);
bool variantBoolValue(const QVariant &value);
double variantDoubleValue(const QVariant &value);
float variantFloatValue(const QVariant &value);
short variantShortValue(const QVariant &value);
signed char variantCharValue(const QVariant &value);
unsigned char variantUnsignedCharValue(const QVariant &value);

// The leading numeric part of a text, as the platform's text conversions read it.
qint64 textLongLongValue(const QString &text);
int textIntValue(const QString &text);
double textDoubleValue(const QString &text);
bool textBoolValue(const QString &text);

// Sets the value only when there is one; an invalid value leaves the map unchanged.
void setObjectIfExisted(QVariantMap &map, const QVariant &value, const QString &key);

// Whether the map holds the key with a value; a JSON null counts as none.
bool hasValueForKey(const QVariantMap &map, const QString &key);

qint64 longLongValueForKey(const QVariantMap &map, const QString &key);
int intValueForKey(const QVariantMap &map, const QString &key);
bool boolValueForKey(const QVariantMap &map, const QString &key);
double doubleValueForKey(const QVariantMap &map, const QString &key);
float floatValueForKey(const QVariantMap &map, const QString &key);
short shortValueForKey(const QVariantMap &map, const QString &key);
signed char charValueForKey(const QVariantMap &map, const QString &key);
unsigned char unsignedCharValueForKey(const QVariantMap &map, const QString &key);

// A text as it stands, a number in its printed form; a null QString for anything else.
QString stringForKey(const QVariantMap &map, const QString &key);
// A name or other one-line text of a record, as stringForKey but cut to kMaxNameLength units
// (never inside a character): a record keeps its names for as long as it lives, and a label
// shows no more of one, whatever length the server sends.
constexpr qsizetype kMaxNameLength = 256;
QString nameForKey(const QVariantMap &map, const QString &key);
QString cutName(const QString &name);
// The list, unless it holds a null element or the value is not a list.
std::optional<QVariantList> arrayForKey(const QVariantMap &map, const QString &key);

// Pretty-printed UTF-8 JSON; a null QString when the map holds something JSON cannot carry.
QString jsonString(const QVariantMap &map);

// "a=1&b=2" split into pairs; nothing is percent-decoded; malformed parts are skipped.
QVariantMap parametersFromQuery(const QString &query);
// A JSON text parsed into a map or a list; an invalid QVariant for a non-text or bad JSON.
QVariant dictWithJsonString(const QVariant &text);

// The receiver without the keys whose value is equal in other (numbers, texts, lists and maps
// are compared; anything else stays).
QVariantMap diffrenceFromDictionary(const QVariantMap &receiver, const QVariantMap &other);

// Stores value alone when the key is free (false); otherwise gathers the values under the key
// into a list (true).
bool appendObject(QVariantMap &map, const QVariant &value, const QString &key);

#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

// True when an element of the list is a text equal to text.
bool isContainedByStringArray(const QString &text, const QVariantList &array);
// "first - last"; a null QString for an empty list.
QString getDateStrRangeStringWithStringArray(const QStringList &array);

// By the path's extension, in any case.
bool isKMLFile(const QString &path);
bool isGPXFile(const QString &path);
bool isKMZFile(const QString &path);

// The text read as a hexadecimal number, most significant digit first. Digits and "A"-"F"
// have their usual values; any other character counts as its code minus 87, which gives
// "a"-"f" their values too. The result wraps at 64 bits.
qint64 hexStringFromString(const QString &text);

// True when the text holds a letter A-Z or a-z.
bool containLetter(const QString &text);

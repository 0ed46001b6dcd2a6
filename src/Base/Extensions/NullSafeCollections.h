#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

// Nil-safe access to the dictionaries and arrays that go to and come from the server. The null
// marker is nullObject() (Base/Extensions/NullObject.h); a QVariant without a value stands
// for nil.

// Exactly what the plain lookup gives: nothing for a missing key, the null marker when stored.
QVariant zuzObjectForKey(const QVariantMap &map, const QString &key);
// Stores the null marker in place of nothing or the empty text; any other value as it is.
void zuzSetObject(QVariantMap &map, const QVariant &value, const QString &key);
// Appends only real texts: not nothing, not the null marker, not "<null>", not a number.
void zuzAppendString(QString &text, const QVariant &value);
// Appends anything but nothing (the null marker too).
void zuzAddObject(QVariantList &list, const QVariant &value);

// Arrays of numbers compared by numeric equality.
bool containAnObjectOfArray(const QVariantList &list, const QVariantList &other);
bool isContainedByArray(const QVariantList &list, const QVariantList &other);

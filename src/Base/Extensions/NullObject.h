#pragma once

#include <QVariant>

// The null object of JSON replies. Every conversion of it (toInt, toString, toMap, the
// tolerant getters) answers 0, empty or nothing, so a null from the server behaves like a
// missing value.
inline QVariant nullObject()
{
    return QVariant::fromValue(nullptr);
}

// JSON null, or no value at all.
inline bool isNullObject(const QVariant &value)
{
    return !value.isValid() || value.metaType().id() == QMetaType::Nullptr;
}

#pragma once

#include <QSet>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <optional>

// The element at index; an invalid QVariant when the index is past the end.
inline QVariant kr_objectAtIndex(const QVariantList &list, quint64 index)
{
    return index < quint64(list.size()) ? list.at(qsizetype(index)) : QVariant();
}

// Pretty-printed UTF-8 JSON; a null QString when the list holds something JSON cannot carry.
QString jsonString(const QVariantList &list);

// Removes the object from the set; no object is ignored.
template <class T>
void kr_removeObject(QSet<T> &set, const std::optional<T> &object)
{
    if (object)
        set.remove(*object);
}

/*
 * Helpers for QVariant maps, lists and strings that may meet missing values. zuzSetObject keeps
 * the key by storing the null object, whereas zuzAddObject and zuzAppendString drop what they
 * can't use. The two list comparisons match elements through numbersEqual, so text never matches.
 */
#include "Base/Extensions/NullSafeCollections.h"

#include "Base/Extensions/NullObject.h"

namespace {

bool isText(const QVariant &value)
{
    return value.metaType().id() == QMetaType::QString;
}

bool numbersEqual(const QVariant &a, const QVariant &b)
{
    bool okA = false;
    bool okB = false;
    const double x = a.toDouble(&okA);
    const double y = b.toDouble(&okB);
    return okA && okB && !isText(a) && !isText(b) && x == y;
}

} // namespace

QVariant zuzObjectForKey(const QVariantMap &map, const QString &key)
{
    return map.value(key);
}

void zuzSetObject(QVariantMap &map, const QVariant &value, const QString &key)
{
    if (!value.isValid() || (isText(value) && value.toString().isEmpty()))
        map.insert(key, nullObject());
    else
        map.insert(key, value);
}

void zuzAppendString(QString &text, const QVariant &value)
{
    if (!isText(value))
        return;
    const QString piece = value.toString();
    if (piece == QStringLiteral("<null>"))
        return;
    text.append(piece);
}

void zuzAddObject(QVariantList &list, const QVariant &value)
{
    // The null object is a valid QVariant and is therefore appended; only an invalid one is
    // dropped.
    if (value.isValid())
        list.append(value);
}

bool containAnObjectOfArray(const QVariantList &list, const QVariantList &other)
{
    bool found = false;
    for (const QVariant &a : other)
        for (const QVariant &b : list)
            if (numbersEqual(a, b))
                found = true;
    return found;
}

bool isContainedByArray(const QVariantList &list, const QVariantList &other)
{
    for (const QVariant &a : list) {
        bool partner = false;
        for (const QVariant &b : other)
            if (numbersEqual(a, b)) {
                partner = true;
                break;
            }
        if (!partner)
            return false;
    }
    // Also true for an empty list. Partners aren't used up, so [1, 1] is contained by [1].
    return true;
}

/*
 * Reads a QVariant as a map only when its type is exactly QVariantMap; other types give an invalid
 * QVariant or an empty list.
 */
#include "Base/Extensions/DataException.h"

#include <QVariantMap>

QVariant objectForKey(const QVariant &container, const QString &key)
{
    if (container.metaType().id() != QMetaType::QVariantMap)
        return {};
    return container.toMap().value(key);
}

QStringList allKeys(const QVariant &container)
{
    if (container.metaType().id() != QMetaType::QVariantMap)
        return {};
    return container.toMap().keys();
}

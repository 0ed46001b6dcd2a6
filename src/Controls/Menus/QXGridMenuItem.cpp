/*
 * Builds a grid entry from a loosely typed map: four text fields are read by key as strings, and
 * the fields not set here keep their defaults.
 */
#include "Controls/Menus/QXGridMenuItem.h"

#include "Base/Extensions/NullSafeCollections.h"

QXGridMenuItem QXGridMenuItem::initWithDictinary(const QVariantMap &dictionary)
{
    QXGridMenuItem item;
    item.title = zuzObjectForKey(dictionary, QStringLiteral("title")).toString();
    item.icon = zuzObjectForKey(dictionary, QStringLiteral("icon")).toString();
    item.detailText = zuzObjectForKey(dictionary, QStringLiteral("detailText")).toString();
    item.menuId = zuzObjectForKey(dictionary, QStringLiteral("menuId")).toString();
    item.redPointStyle = 0;
    return item;
}

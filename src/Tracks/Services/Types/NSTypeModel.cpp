/*
 * Fills a type entry from one dictionary; missing keys give empty strings and number 0.
 */
#include "Tracks/Services/Types/NSTypeModel.h"

NSTypeModel::NSTypeModel(const QVariantMap &dictionary)
    : m_imageName(dictionary.value(QStringLiteral("imageName")).toString())
    , m_title(dictionary.value(QStringLiteral("title")).toString())
    , m_menuId(dictionary.value(QStringLiteral("menuId")).toULongLong())
{
}

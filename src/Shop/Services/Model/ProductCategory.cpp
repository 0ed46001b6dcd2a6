/*
 * Converts product categories between server data, objects and the archive form, singly and as
 * lists. createWithData() builds on initWithDict() for server lists, while archiveOfList() and
 * listFromArchive() build on the coder pair for the cache. The list functions keep the order of
 * their input and drop what cannot be converted, so a result may be shorter than its source.
 */
#include "Shop/Services/Model/ProductCategory.h"

#include "Base/Extensions/VariantMapUtility.h"

ProductCategoryPtr ProductCategory::initWithDict(const QVariant &dict)
{
    if (dict.typeId() != QMetaType::QVariantMap || dict.toMap().isEmpty())
        return nullptr;
    const QVariantMap map = dict.toMap();
    auto category = std::make_shared<ProductCategory>();
    category->categoryId = longLongValueForKey(map, QStringLiteral("id"));
    category->picId = longLongValueForKey(map, QStringLiteral("picId"));
    category->name = stringForKey(map, QStringLiteral("name"));
    category->url = stringForKey(map, QStringLiteral("url"));
    return category;
}

std::optional<QList<ProductCategoryPtr>> ProductCategory::createWithData(const QVariant &data)
{
    // Nullopt means there was no list or nothing in it; a filled list without one usable entry
    // gives an empty list instead.
    if (data.typeId() != QMetaType::QVariantList || data.toList().isEmpty())
        return std::nullopt;
    QList<ProductCategoryPtr> categories;
    for (const QVariant &entry : data.toList()) {
        if (ProductCategoryPtr category = initWithDict(entry))
            categories.append(category);
    }
    return categories;
}

ProductCategoryPtr ProductCategory::initWithCoder(const QVariant &archive)
{
    // Only the type is tested, so an empty map gives a category with zero ids and null texts.
    if (archive.typeId() != QMetaType::QVariantMap)
        return nullptr;
    const QVariantMap map = archive.toMap();
    auto category = std::make_shared<ProductCategory>();
    category->categoryId = map.value(QStringLiteral("id")).toLongLong();
    category->picId = map.value(QStringLiteral("picId")).toLongLong();
    category->name = map.value(QStringLiteral("name")).toString();
    category->url = map.value(QStringLiteral("url")).toString();
    return category;
}

QVariantMap ProductCategory::encodeWithCoder() const
{
    QVariantMap archive{{QStringLiteral("id"), categoryId}, {QStringLiteral("picId"), picId}};
    // Null texts are left out and come back null, because a missing key converts to a null
    // QString.
    if (!name.isNull())
        archive.insert(QStringLiteral("name"), name);
    if (!url.isNull())
        archive.insert(QStringLiteral("url"), url);
    return archive;
}

QVariantList ProductCategory::archiveOfList(const QList<ProductCategoryPtr> &categories)
{
    QVariantList archive;
    for (const ProductCategoryPtr &category : categories) {
        // A null pointer has nothing to encode and is skipped, so the archive holds only maps that
        // initWithCoder() accepts.
        if (category)
            archive.append(category->encodeWithCoder());
    }
    return archive;
}

QList<ProductCategoryPtr> ProductCategory::listFromArchive(const QVariant &archive)
{
    QList<ProductCategoryPtr> categories;
    // An invalid archive, as when nothing has been cached yet, converts to an empty list and the
    // loop does not run.
    for (const QVariant &entry : archive.toList()) {
        if (ProductCategoryPtr category = initWithCoder(entry))
            categories.append(category);
    }
    return categories;
}

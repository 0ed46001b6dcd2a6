/*
 * Converts shop products between server dictionaries, the archive form and objects, and makes the
 * texts shown for tags and prices. Server data goes through the tolerant key helpers, archive data
 * through plain QVariant conversions, since encodeWithCoder() wrote those values with known types.
 * The keys are the same in both forms, so a new field has to be added to both readers and to the
 * encoder.
 */
#include "Shop/Services/Model/EquipmentProduct.h"

#include "Base/Extensions/VariantMapUtility.h"
#include "Platform/Foundation/Localization.h"

EquipmentProductPtr EquipmentProduct::initWithDict(const QVariant &dict)
{
    if (dict.typeId() != QMetaType::QVariantMap || dict.toMap().isEmpty())
        return nullptr;
    const QVariantMap map = dict.toMap();
    auto product = std::make_shared<EquipmentProduct>();
    product->productId = longLongValueForKey(map, QStringLiteral("id"));
    product->picId = longLongValueForKey(map, QStringLiteral("picId"));
    product->name = stringForKey(map, QStringLiteral("name"));
    // Read as a double and narrowed, as the server's float fields are.
    product->price = float(doubleValueForKey(map, QStringLiteral("price")));
    product->originPrice = float(doubleValueForKey(map, QStringLiteral("originPrice")));
    product->tag = intValueForKey(map, QStringLiteral("tag"));
    product->url = stringForKey(map, QStringLiteral("url"));
    return product;
}

std::optional<QList<EquipmentProductPtr>> EquipmentProduct::createWithData(const QVariant &data)
{
    // No list and an empty list both give nullopt, but a filled list whose entries are all
    // unusable gives an empty list: three entries with one empty map among them yield two
    // products, three empty maps yield none.
    if (data.typeId() != QMetaType::QVariantList || data.toList().isEmpty())
        return std::nullopt;
    QList<EquipmentProductPtr> products;
    for (const QVariant &entry : data.toList()) {
        if (EquipmentProductPtr product = initWithDict(entry))
            products.append(product);
    }
    return products;
}

EquipmentProductPtr EquipmentProduct::initWithCoder(const QVariant &archive)
{
    // An empty map passes here, unlike in initWithDict(); absent keys then read as 0 or a null
    // text.
    if (archive.typeId() != QMetaType::QVariantMap)
        return nullptr;
    const QVariantMap map = archive.toMap();
    auto product = std::make_shared<EquipmentProduct>();
    product->productId = map.value(QStringLiteral("id")).toLongLong();
    product->picId = map.value(QStringLiteral("picId")).toLongLong();
    product->name = map.value(QStringLiteral("name")).toString();
    product->price = float(map.value(QStringLiteral("price")).toDouble());
    product->originPrice = float(map.value(QStringLiteral("originPrice")).toDouble());
    product->tag = map.value(QStringLiteral("tag")).toInt();
    product->url = map.value(QStringLiteral("url")).toString();
    return product;
}

QVariantMap EquipmentProduct::encodeWithCoder() const
{
    // Widening a float to double is exact, so the narrowing in initWithCoder() gives back the very
    // same price.
    QVariantMap archive{{QStringLiteral("id"), productId},
                        {QStringLiteral("picId"), picId},
                        {QStringLiteral("price"), double(price)},
                        {QStringLiteral("originPrice"), double(originPrice)},
                        {QStringLiteral("tag"), tag}};
    if (!name.isNull())
        archive.insert(QStringLiteral("name"), name);
    if (!url.isNull())
        archive.insert(QStringLiteral("url"), url);
    return archive;
}

// The tag is stored unchecked from the server, so values outside the enum do reach the default
// branch.
QString EquipmentProduct::stringWithTag(qint32 tag)
{
    switch (tag) {
    case EquipmentProductTagHot:
        return KRLocalizedString(QStringLiteral("热卖"));
    case EquipmentProductTagValue:
        return KRLocalizedString(QStringLiteral("实惠"));
    case EquipmentProductTagNew:
        return KRLocalizedString(QStringLiteral("新品"));
    default:
        return QString();
    }
}

QString EquipmentProduct::priceText(double price)
{
    // A float price widened to double carries noise past its seventh digit (19.9f is
    // 19.899999...); rounding to cents from its shortest decimal text keeps 0.125 at 0.13.
    const double shortest = QString::number(float(price), 'g', 7).toDouble();
    // Seven digits hold the cents below 100000: 12345.67 shows as "12345.67", while 123456.78 has
    // become 123456.8 and shows as "123456.80".
    return QString::number(shortest, 'f', 2);
}

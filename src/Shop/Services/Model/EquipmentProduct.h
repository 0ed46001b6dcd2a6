#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <memory>
#include <optional>

class EquipmentProduct;
using EquipmentProductPtr = std::shared_ptr<EquipmentProduct>;

// The label a product carries in its tile; any other value carries none.
enum EquipmentProductTag : qint32 {
    EquipmentProductTagHot = 1,   // "热卖"
    EquipmentProductTagValue = 2, // "实惠"
    EquipmentProductTagNew = 3,   // "新品"
};

// A product of the shop, opened as its web-store page. Prices are in yuan, kept as 32-bit
// floats as the server's records are (the archive widens them to double and back).
class EquipmentProduct
{
public:
    // None unless a dictionary with at least one key. Prices may come as numbers or numeric
    // texts.
    static EquipmentProductPtr initWithDict(const QVariant &dict);
    // None unless a list with at least one element; elements that give none are left out.
    static std::optional<QList<EquipmentProductPtr>> createWithData(const QVariant &data);
    // None for anything but a dictionary.
    static EquipmentProductPtr initWithCoder(const QVariant &archive);
    QVariantMap encodeWithCoder() const;

    // The label text of a tag through the string table; empty for a tag without one.
    static QString stringWithTag(qint32 tag);
    // A price as the shop shows it: two decimals ("12.50"), no currency sign.
    static QString priceText(double price);

    qint64 productId = 0; // "id"
    qint64 picId = 0;     // file id of the product picture
    QString name;
    float price = 0;
    float originPrice = 0; // the price before a reduction
    qint32 tag = 0;        // EquipmentProductTag, or no label
    QString url;           // the product's web-store page
};

#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <memory>

class KorvaneIMPackageData;
class QXProductInfo;
using QXProductInfoPtr = std::shared_ptr<QXProductInfo>;

// The compact product recommended after joining an outing. It comes in a join reply, either
// as JSON or in the binary form of the socket codec (little-endian whatever the host).
class QXProductInfo
{
public:
    // Keys "id", "url", "pic", "name", "price" and "originalProice" (the server's spelling;
    // "originPrice" is not read). Never null: anything but a dictionary gives empty fields.
    static QXProductInfoPtr initWithProductDict(const QVariant &dict);
    // Consumes one record from the front of data: 8-byte id, text url (2-byte length, UTF-8),
    // 8-byte picture id, text name, 4-byte float price, 4-byte float former price. Reading
    // stops at the first field the buffer no longer holds whole; that field and the ones after
    // it stay 0 or empty, so a cut record never reads another field's bytes as a price.
    static QXProductInfoPtr initByExtractingDataFromData(KorvaneIMPackageData &data);
    // A 2-byte count, then that many records; empty for a buffer too short for the count.
    static QList<QXProductInfoPtr> extractArrayFromData(KorvaneIMPackageData &data);

    qint64 productId = 0;
    QString productUrl; // the product's web-store page
    qint64 picId = 0;   // file id of the picture
    QString productName;
    float price = 0;
    float originPrice = 0;
};

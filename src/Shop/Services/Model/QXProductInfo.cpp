#include "Shop/Services/Model/QXProductInfo.h"

#include "Base/Extensions/VariantMapUtility.h"
#include "Messaging/Services/Socket/KorvaneIMPackageData.h"

namespace {

constexpr int kQXProductInfoEdian = KorvaneIMPackageData::kLittleEndian;

// Whether the buffer held the text whole; a whole field that is not UTF-8 reads as empty.
bool qxProductInfoTakeText(KorvaneIMPackageData &data, QString &text)
{
    const qsizetype before = data.length();
    const std::optional<QString> taken = data.extractString();
    if (taken)
        text = *taken;
    return data.length() < before;
}

} // namespace

QXProductInfoPtr QXProductInfo::initWithProductDict(const QVariant &dict)
{
    const QVariantMap map = dict.toMap();
    auto product = std::make_shared<QXProductInfo>();
    product->productId = longLongValueForKey(map, QStringLiteral("id"));
    product->productUrl = stringForKey(map, QStringLiteral("url"));
    product->picId = longLongValueForKey(map, QStringLiteral("pic"));
    product->productName = stringForKey(map, QStringLiteral("name"));
    product->price = float(doubleValueForKey(map, QStringLiteral("price")));
    product->originPrice = float(doubleValueForKey(map, QStringLiteral("originalProice")));
    return product;
}

QXProductInfoPtr QXProductInfo::initByExtractingDataFromData(KorvaneIMPackageData &data)
{
    auto product = std::make_shared<QXProductInfo>();
    // The codec leaves a value it cannot read whole in the buffer; reading on would take the
    // rest of a cut text as a price, so the record ends at the first such field.
    if (data.length() < 8)
        return product;
    product->productId = data.extractLonglongFromEdian(kQXProductInfoEdian);
    if (!qxProductInfoTakeText(data, product->productUrl))
        return product;
    if (data.length() < 8)
        return product;
    product->picId = data.extractLonglongFromEdian(kQXProductInfoEdian);
    if (!qxProductInfoTakeText(data, product->productName))
        return product;
    if (data.length() < 4)
        return product;
    product->price = data.extractFloatFromEdian(kQXProductInfoEdian);
    if (data.length() < 4)
        return product;
    product->originPrice = data.extractFloatFromEdian(kQXProductInfoEdian);
    return product;
}

QList<QXProductInfoPtr> QXProductInfo::extractArrayFromData(KorvaneIMPackageData &data)
{
    QList<QXProductInfoPtr> products;
    if (data.length() < 2)
        return products;
    const quint16 count = quint16(data.extractShortFromEdian(kQXProductInfoEdian));
    for (quint16 i = 0; i < count && !data.isEmpty(); ++i)
        products.append(initByExtractingDataFromData(data));
    return products;
}

/*
 * Converts the shop's report lines between server data, objects and the archive form. Server lists
 * go entry by entry through initWithDict(), and encodeWithCoder() writes the keys that
 * initWithCoder() reads back.
 */
#include "Shop/Services/Model/ShopMallReport.h"

#include "Base/Extensions/VariantMapUtility.h"

ShopMallReportPtr ShopMallReport::initWithDict(const QVariant &dict)
{
    if (dict.typeId() != QMetaType::QVariantMap || dict.toMap().isEmpty())
        return nullptr;
    const QVariantMap map = dict.toMap();
    auto report = std::make_shared<ShopMallReport>();
    report->reportId = longLongValueForKey(map, QStringLiteral("id"));
    report->name = stringForKey(map, QStringLiteral("name"));
    report->url = stringForKey(map, QStringLiteral("url"));
    return report;
}

std::optional<QList<ShopMallReportPtr>> ShopMallReport::createWithData(const QVariant &data)
{
    // Nullopt stands for a missing or empty list. Once there is an element the result is a list,
    // even if each entry was refused and it ends up empty.
    if (data.typeId() != QMetaType::QVariantList || data.toList().isEmpty())
        return std::nullopt;
    QList<ShopMallReportPtr> reports;
    for (const QVariant &entry : data.toList()) {
        if (ShopMallReportPtr report = initWithDict(entry))
            reports.append(report);
    }
    return reports;
}

ShopMallReportPtr ShopMallReport::initWithCoder(const QVariant &archive)
{
    // An empty map is accepted, unlike in initWithDict(), and leaves the id 0 and both texts null.
    if (archive.typeId() != QMetaType::QVariantMap)
        return nullptr;
    const QVariantMap map = archive.toMap();
    auto report = std::make_shared<ShopMallReport>();
    report->reportId = map.value(QStringLiteral("id")).toLongLong();
    report->name = map.value(QStringLiteral("name")).toString();
    report->url = map.value(QStringLiteral("url")).toString();
    return report;
}

QVariantMap ShopMallReport::encodeWithCoder() const
{
    QVariantMap archive{{QStringLiteral("id"), reportId}};
    // Leaving null texts out keeps null and empty apart after a round trip.
    if (!name.isNull())
        archive.insert(QStringLiteral("name"), name);
    if (!url.isNull())
        archive.insert(QStringLiteral("url"), url);
    return archive;
}

/*
 * Turns the advertisement list of a reply into PopInfo values: createWithData walks the list and
 * hands each element to initWithDict, which gives a whole record or nothing.
 */
#include "Shop/Logic/Ads/PopInfo.h"

#include "Base/Extensions/VariantMapUtility.h"

std::optional<PopInfo> PopInfo::initWithDict(const QVariant &dict)
{
    // A missing value arrives as an invalid QVariant and ends here too.
    if (dict.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap map = dict.toMap();
    if (map.isEmpty())
        return std::nullopt;
    PopInfo info;
    info.Id = longLongValueForKey(map, QStringLiteral("id"));
    info.name = stringForKey(map, QStringLiteral("name"));
    info.open_type = charValueForKey(map, QStringLiteral("open_type"));
    info.page_type = charValueForKey(map, QStringLiteral("page_type"));
    info.pic_id = longLongValueForKey(map, QStringLiteral("pic_id"));
    info.target_url = stringForKey(map, QStringLiteral("target_url"));
    info.target_id = longLongValueForKey(map, QStringLiteral("target_id"));
    info.source = charValueForKey(map, QStringLiteral("source"));
    info.start_time = longLongValueForKey(map, QStringLiteral("start_time"));
    info.end_time = longLongValueForKey(map, QStringLiteral("end_time"));
    return info;
}

// Data that is not a list gives an empty list. Refused elements leave no gap, so a list of three
// with a bad second element yields two entries.
QList<PopInfo> PopInfo::createWithData(const QVariant &data)
{
    QList<PopInfo> list;
    if (data.typeId() != QMetaType::QVariantList)
        return list;
    for (const QVariant &element : data.toList()) {
        if (const auto info = initWithDict(element))
            list.append(*info);
    }
    return list;
}

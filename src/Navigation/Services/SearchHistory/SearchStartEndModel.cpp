/*
 * Makes start and end places from two sources: an entry of a geocoding reply, whose coordinate is
 * converted to WGS-84, and a bare coordinate, which gets its own text as name. Both stamp the
 * place with the current time.
 */
#include "Navigation/Services/SearchHistory/SearchStartEndModel.h"

#include "Base/Dates/DateUtility.h"
#include "Base/Text/ValueFormatting.h"
#include "Core/Setting/SettingManager.h"
#include "Map/Services/Location/KRLocationConverter.h"

SearchStartEndModel SearchStartEndModel::initWithDictionary(const QVariantMap &dictionary)
{
    SearchStartEndModel model;
    model.name = dictionary.value(QStringLiteral("name")).toString();
    model.address = dictionary.value(QStringLiteral("addr")).toString();
    const QVariantMap point = dictionary.value(QStringLiteral("point")).toMap();
    // The struct takes latitude first, so "y" goes before "x": x 116.4 and y 39.9 give {39.9,
    // 116.4}. A missing "point" reads as 0, 0.
    const platform::LocationCoordinate2D bd09{point.value(QStringLiteral("y")).toDouble(),
                                              point.value(QStringLiteral("x")).toDouble()};
    model.coordinate = KRLocationConverter::bd09ToWgs84Exact(bd09);
    model.updateTime = DateUtility::currentTimeStamp();
    return model;
}

SearchStartEndModel SearchStartEndModel::atCoordinate(const platform::LocationCoordinate2D &coordinate,
                                                      const QString &address, const SettingManager &settings)
{
    SearchStartEndModel model;
    // When the formatter returns no text, the name is longitude then latitude with six decimals:
    // 39.9 north, 116.4 east becomes "116.400000,39.900000".
    model.name =
        StringMap::formatedStringFromCoordinate(coordinate.latitude, coordinate.longitude,
                                                int(settings.jingweduFormat()))
            .value_or(QStringLiteral("%1,%2").arg(coordinate.longitude, 0, 'f', 6).arg(coordinate.latitude, 0, 'f', 6));
    model.address = address;
    model.coordinate = coordinate;
    model.updateTime = DateUtility::currentTimeStamp();
    return model;
}

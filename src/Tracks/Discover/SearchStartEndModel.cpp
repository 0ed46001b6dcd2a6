/*
 * Builds a place from one entry of a search answer, converting its BD-09 position to WGS-84 and
 * stamping it with the current time.
 */
#include "Tracks/Discover/SearchStartEndModel.h"

#include "Base/Dates/DateUtility.h"
#include "Map/Location/KRLocationConverter.h"

SearchStartEndModel SearchStartEndModel::initWithDictionary(const QVariantMap &dictionary)
{
    SearchStartEndModel model;
    model.name = dictionary.value(QStringLiteral("name")).toString();
    model.address = dictionary.value(QStringLiteral("addr")).toString();
    const QVariantMap point = dictionary.value(QStringLiteral("point")).toMap();
    // The point's y is the latitude and x the longitude; missing values become 0.
    const platform::LocationCoordinate2D bd09{point.value(QStringLiteral("y")).toDouble(),
                                              point.value(QStringLiteral("x")).toDouble()};
    model.coordinate = KRLocationConverter::bd09ToWgs84Exact(bd09);
    model.updateTime = DateUtility::currentTimeStamp();
    return model;
}

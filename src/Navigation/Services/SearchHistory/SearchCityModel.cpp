/*
 * Builds a city from a dictionary with the keys "cityName", "cityId" and "updateTime"; a missing
 * name becomes empty, and the layout size is left at its default.
 */
#include "Navigation/Services/SearchHistory/SearchCityModel.h"

#include "Navigation/Services/Geocoding/PlaceDistance.h"

std::shared_ptr<SearchCityModel> SearchCityModel::initWithDictionary(const QVariantMap &dictionary)
{
    auto model = std::make_shared<SearchCityModel>();
    model->m_cityName = dictionary.value(QStringLiteral("cityName")).toString();
    model->m_cityId = quint64(PlaceDistance::integerValue(dictionary.value(QStringLiteral("cityId"))));
    model->m_updateTime = PlaceDistance::integerValue(dictionary.value(QStringLiteral("updateTime")));
    return model;
}

/*
 * Turns one dictionary of the area resource into a model node; through QVariant's conversions, a
 * missing name becomes empty and missing children an empty list.
 */
#include "Navigation/Services/Districts/NSAreaModel.h"

#include "Navigation/Services/Geocoding/PlaceDistance.h"

std::shared_ptr<NSAreaModel> NSAreaModel::initWithDictinary(const QVariantMap &dictionary)
{
    auto model = std::make_shared<NSAreaModel>();
    model->m_areaId = PlaceDistance::integerValue(dictionary.value(QStringLiteral("id")));
    model->m_name = dictionary.value(QStringLiteral("name")).toString();
    model->m_childrens = dictionary.value(QStringLiteral("children")).toList();
    return model;
}

#pragma once

#include <QString>

// A chosen province, city and zone (county), as the area chooser hands it out.
struct QXRegionModel
{
    QString provinceName;
    quint64 provinceId = 0;
    QString cityName;
    quint64 cityId = 0;
    QString zoneName;
    quint64 zoneId = 0;
};

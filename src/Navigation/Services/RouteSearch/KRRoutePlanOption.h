#pragma once

#include "Platform/Device/Location.h"

#include <QList>
#include <QString>

// The requests of a route search: two ends in WGS-84, and for driving the options the
// service does not take yet.
struct KRPlanNode
{
    QString cityName;
    QString name;
    platform::LocationCoordinate2D pt;
};

struct KRBaseRoutePlanOption
{
    KRPlanNode from;
    KRPlanNode to;
};

struct KRWalkingRoutePlanOption : KRBaseRoutePlanOption
{
};

struct KRDrivingRoutePlanOption : KRBaseRoutePlanOption
{
    QList<KRPlanNode> wayPointsArray;
    qint32 drivingPolicy = 0;
};

#pragma once

#include <QDateTime>
#include <QList>

// Experience records a user earns on this device, kept per user until the level service
// uploads them. Type 1003 is a new interest point.
class PointExperienceLedger
{
public:
    struct Record
    {
        qint64 value = 0;
        qint64 type = 0;
        qint64 subType = 0;
        QDateTime time;
        bool isUpload = false;
        qint64 userId = 0;
    };

    static constexpr qint64 kNewInterestPointType = 1003;
    static constexpr qint64 kPointsPerNewPoint = 3;
    static constexpr qint64 kDailyLimit = 15;

    // The sum of the user's records of the type (any sub-type when subType is -1) whose time
    // is after from and at most to.
    static qint64 sumValueForType(qint64 type, qint64 subType, const QDateTime &from, const QDateTime &to, qint64 userId);
    static void saveExp(const Record &record);
    static QList<Record> recordsOfUser(qint64 userId);
    // Awards a new point: 3 a point, at most 15 a day; nothing for nobody logged in.
    static void experienceOfAddInterestPoint(qint64 userId);
};

#pragma once

#include "Profile/Logic/Medals/AwardOfLevelArchivement.h"

#include <QList>
#include <QVariantMap>

// What the level-up popup shows, from the "achieve/upLevelInfo" reply.
struct LevelUpModel
{
    qint64 level = 0;        // "level"
    qint64 registerDays = 0; // "days"
    qint64 trackNum = 0;     // "trackCount"
    qint64 outingNum = 0;    // "joinOutingCount"
    qint64 dynamicNum = 0;   // "communityDynamicCount"
    double beatPersent = 0;  // "per", read as a float
    QList<AwardPtr> awards;  // "awards", of every kind, in reply order

    static LevelUpModel fromReply(const QVariantMap &reply);
    // The coupons and change the popup lists (kinds 1 and 4), in order.
    QList<AwardPtr> shownAwards() const;
};

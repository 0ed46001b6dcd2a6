#pragma once

#include "Outings/Services/Events/KROutdoorActivityInfo.h"

#include <QDateTime>
#include <QList>
#include <QString>

class ActivityManager;

// What the event screens derive from an event and the clock, kept apart from the widgets.
class ActivityDetailLogic
{
public:
    // The event's entry page: the web base address, "vrznevent/big_event_tobegin.htm?id=" and
    // the event id.
    static QString webURLString(const KROutdoorActivityInfo &event);
    // The user's identity goes only to a page of the maker's own web server (its exact host
    // and port, over https or on a loopback address); a base address pointing elsewhere gets
    // the page without it.
    static bool mayCarryIdentity(const QString &address);

    // What is left before `start` to the minute without seconds ("2天3小时30分"), "<1分" in the
    // last minute, so the count-down never reads as nothing left before the start.
    static QString countDownText(const QDateTime &start, const QDateTime &now);
    // Start and end as local "yy.MM.dd HH:mm" joined by "--".
    static QString timeRangeText(const KROutdoorActivityInfo &event);
    // "%0.2fkm" of the whole metres.
    static QString mileageText(const KROutdoorActivityInfo &event);
    // "共N个，已签到M个": all points, and those with a sign-in time.
    static QString signProgressText(const KROutdoorActivityInfo &event);

    // The list order: running events by start ascending, then those not yet started by start
    // ascending, then ended ones by start descending; starts compared in whole seconds.
    static QList<KROutdoorActivityInfoPtr> orderedForList(const QList<KROutdoorActivityInfoPtr> &running,
                                                          const QList<KROutdoorActivityInfoPtr> &notStarted,
                                                          const QList<KROutdoorActivityInfoPtr> &ended);
    // The same, read from the event store.
    static QList<KROutdoorActivityInfoPtr> storedActivitiesInListOrder(ActivityManager &manager);
};

/*
 * Turns an outdoor event into the texts and web address shown for it, and puts events into list
 * order. The functions keep no state: each works from the event, time or manager it is given. For
 * the stored events, three lists are fetched by status and then sorted and joined into one.
 */
#include "Outings/Logic/EventDetail/ActivityDetailLogic.h"

#include "Base/Dates/DateUtility.h"
#include "Core/Network/ServerEnvironment.h"
#include "Platform/Foundation/Localization.h"
#include "Outings/Services/Events/ActivityManager.h"

#include <QUrl>

#include <algorithm>

QString ActivityDetailLogic::webURLString(const KROutdoorActivityInfo &event)
{
    return ServerEnvironment::webBaseUrl() + QStringLiteral("vrznevent/big_event_tobegin.htm?id=")
           + QString::number(event.activityID);
}

bool ActivityDetailLogic::mayCarryIdentity(const QString &address)
{
    return ServerEnvironment::isOwnPageOrigin(QUrl(address));
}

QString ActivityDetailLogic::countDownText(const QDateTime &start, const QDateTime &now)
{
    // A start that is reached or passed gives no text, as does an invalid time.
    if (!start.isValid() || !now.isValid() || start <= now)
        return {};
    // Milliseconds become seconds with their fraction, so 90500 turns into 90.5. An empty
    // description is replaced by the "less than a minute" text, which keeps a running countdown
    // visible.
    const QString left = DateUtility::timeDescription1OfTimeInterval(double(now.msecsTo(start)) / 1000.0, false);
    return left.isEmpty() ? KRLocalizedString(QStringLiteral("<1分")) : left;
}

QString ActivityDetailLogic::timeRangeText(const KROutdoorActivityInfo &event)
{
    const auto text = [](const QDateTime &at) {
        // An invalid time becomes an empty part while the dashes stay, so an event without an end
        // reads like "24.05.01 08:00--".
        return at.isValid() ? at.toLocalTime().toString(QStringLiteral("yy.MM.dd HH:mm")) : QString();
    };
    return QStringLiteral("%1--%2").arg(text(event.startTime), text(event.endTime));
}

QString ActivityDetailLogic::mileageText(const KROutdoorActivityInfo &event)
{
    // A mileage of 12340 gives "12.34km".
    return QString::asprintf("%0.2fkm", double(event.mileage) / 1000.0);
}

QString ActivityDetailLogic::signProgressText(const KROutdoorActivityInfo &event)
{
    // A null point is not counted as signed but stays in the total: five entries with one null and
    // two signed give 5 and 2.
    const auto signedCount = std::count_if(event.signPoints.cbegin(), event.signPoints.cend(),
                                           [](const KRActivitySingPointPtr &point) { return point && point->signTime.isValid(); });
    return KRLocalizedString(QStringLiteral("共%1个，已签到%2个"))
        .arg(QString::number(event.signPoints.size()), QString::number(signedCount));
}

QList<KROutdoorActivityInfoPtr> ActivityDetailLogic::orderedForList(const QList<KROutdoorActivityInfoPtr> &running,
                                                                    const QList<KROutdoorActivityInfoPtr> &notStarted,
                                                                    const QList<KROutdoorActivityInfoPtr> &ended)
{
    // Reads through the pointer without a check, so null entries must be removed by present()
    // before sorting.
    const auto seconds = [](const KROutdoorActivityInfoPtr &event) { return event->startTime.toSecsSinceEpoch(); };
    const auto present = [](QList<KROutdoorActivityInfoPtr> list) {
        list.removeAll(KROutdoorActivityInfoPtr());
        return list;
    };
    const auto ascending = [&](QList<KROutdoorActivityInfoPtr> list) {
        list = present(list);
        // Stable, so events that start in the same second keep the order they came in.
        std::stable_sort(list.begin(), list.end(),
                         [&](const KROutdoorActivityInfoPtr &a, const KROutdoorActivityInfoPtr &b) { return seconds(a) < seconds(b); });
        return list;
    };
    // Ended events run the other way, with the latest start first.
    QList<KROutdoorActivityInfoPtr> latestFirst = present(ended);
    std::stable_sort(latestFirst.begin(), latestFirst.end(),
                     [&](const KROutdoorActivityInfoPtr &a, const KROutdoorActivityInfoPtr &b) { return seconds(a) > seconds(b); });
    // With starts 3, 1 running, 5, 4 not started and 0, 2 ended, the result is 1, 3, 4, 5, 2, 0.
    QList<KROutdoorActivityInfoPtr> all = ascending(running);
    all += ascending(notStarted);
    all += latestFirst;
    return all;
}

QList<KROutdoorActivityInfoPtr> ActivityDetailLogic::storedActivitiesInListOrder(ActivityManager &manager)
{
    return orderedForList(manager.getActivitiesByGoingStatus(KROutdoorActivityRunning),
                          manager.getActivitiesByGoingStatus(KROutdoorActivityNotStarted),
                          manager.getActivitiesByGoingStatus(KROutdoorActivityEnded));
}

/*
 * Builds events from a server reply or from the store's archive, writes that archive, and answers
 * questions about an event's progress and sign-ins. A server event gets its owner from the current
 * login, an archived one keeps the owner it was stored with. Sign-in points are handed to
 * KRActivitySingPoint in both directions. Missing texts and times are left out of the archive
 * rather than written as empty values, and the reader turns their absence back into null or
 * invalid.
 */
#include "Outings/Services/Events/KROutdoorActivityInfo.h"

#include "Base/Extensions/VariantMapUtility.h"
#include "Account/Services/AccountManager.h"
#include "Platform/Foundation/Clock.h"

#include <algorithm>

namespace {

// Unlike a point's sign time, 0 is not treated as missing here: it becomes 1970-01-01 UTC, a valid
// time that is archived and compared like any other.
QDateTime eventSecondsFromMilliseconds(qint64 milliseconds)
{
    // Whole seconds: the milliseconds are cut off, never carried.
    return QDateTime::fromSecsSinceEpoch(milliseconds / 1000, Qt::UTC);
}

// Gives 0, the mark of an unowned event, both when nobody is logged in and when the login has no
// user record to read.
qint64 eventOwnerLoggedIn()
{
    if (!AccountManager::hasLoggedIn())
        return 0;
    const auto user = AccountManager::loggedInUserInfo();
    return user ? user->uid : 0;
}

// Leaves null text out but keeps empty text, so the two remain distinct in the archive;
// eventTextOf is its counterpart.
void putEventText(QVariantMap &a, const QString &key, const QString &value)
{
    if (!value.isNull())
        a.insert(key, value);
}

QString eventTextOf(const QVariantMap &a, const QString &key)
{
    const QVariant value = a.value(key);
    return value.isValid() && !value.isNull() ? value.toString() : QString();
}

} // namespace

KROutdoorActivityInfoPtr KROutdoorActivityInfo::initWithDict(const QVariantMap &d)
{
    auto event = std::make_shared<KROutdoorActivityInfo>();
    event->activityID = longLongValueForKey(d, QStringLiteral("activityId"));
    event->name = stringForKey(d, QStringLiteral("activityName"));
    event->startTime = eventSecondsFromMilliseconds(longLongValueForKey(d, QStringLiteral("startGmtTime")));
    event->endTime = eventSecondsFromMilliseconds(longLongValueForKey(d, QStringLiteral("endGmtTime")));
    event->subGroup = stringForKey(d, QStringLiteral("activityGroup"));
    // Without a "points" list the event simply has no points. An element that isn't a map still
    // adds a point, read from an empty map, whereas decodeSignPoints drops such elements.
    if (const std::optional<QVariantList> points = arrayForKey(d, QStringLiteral("points"))) {
        for (const QVariant &item : *points)
            event->signPoints.append(KRActivitySingPoint::initWithDict(item.toMap()));
    }
    event->isVolunteer = charValueForKey(d, QStringLiteral("isVolunteer")) != 0;
    event->trackId = longLongValueForKey(d, QStringLiteral("trackId"));
    event->mileage = intValueForKey(d, QStringLiteral("mileage"));
    // Kept as the number the server sent, not cut to seconds like the start and end times above.
    event->activityUpdateTime = longLongValueForKey(d, QStringLiteral("activityUpdateTime"));
    event->groupId = longLongValueForKey(d, QStringLiteral("groupId"));
    event->autoSign = qint8(charValueForKey(d, QStringLiteral("autoSign")));
    event->deadlineHours = intValueForKey(d, QStringLiteral("deadlineHours"));
    event->teamNumber = stringForKey(d, QStringLiteral("teamNumber"));
    event->teamName = stringForKey(d, QStringLiteral("teamName"));
    event->personalNumber = stringForKey(d, QStringLiteral("personalNumber"));
    event->eventType = intValueForKey(d, QStringLiteral("eventType"));
    // The owner comes from the login at the moment of parsing, not from the reply; an event parsed
    // while logged out has owner 0 until it is bound to an account.
    event->m_userId = eventOwnerLoggedIn();
    return event;
}

KROutdoorActivityInfoPtr KROutdoorActivityInfo::initWithCoder(const QVariantMap &a)
{
    auto event = std::make_shared<KROutdoorActivityInfo>();
    // Missing or unreadable dates come back invalid; the others are brought to UTC to match those
    // from the server.
    auto date = [&](const char *key) {
        const QDateTime time = a.value(QLatin1String(key)).toDateTime();
        return time.isValid() ? time.toUTC() : QDateTime();
    };
    event->activityID = a.value(QStringLiteral("activityID")).toLongLong();
    event->m_picID = a.value(QStringLiteral("picID")).toLongLong();
    event->name = eventTextOf(a, QStringLiteral("name"));
    event->startTime = date("startTime");
    // The key is "endDate" although the field is endTime. encodeWithCoder writes the same key, and
    // changing it would lose the end of events already archived.
    event->endTime = date("endDate");
    event->mark = a.value(QStringLiteral("mark")).toULongLong();
    event->status = a.value(QStringLiteral("status")).toULongLong();
    event->subGroup = eventTextOf(a, QStringLiteral("subGroup"));
    event->signPoints = decodeSignPoints(a.value(QStringLiteral("signPoints")));
    event->isVolunteer = a.value(QStringLiteral("isVolunteer")).toBool();
    event->trackId = a.value(QStringLiteral("trackId")).toLongLong();
    event->mileage = a.value(QStringLiteral("mileage")).toInt();
    event->activityUpdateTime = a.value(QStringLiteral("activityUpdateTime")).toLongLong();
    event->groupId = a.value(QStringLiteral("groupId")).toLongLong();
    event->autoSign = qint8(a.value(QStringLiteral("autoSign")).toInt());
    event->deadlineHours = a.value(QStringLiteral("deadlineHours")).toLongLong();
    event->teamNumber = eventTextOf(a, QStringLiteral("teamNumber"));
    event->teamName = eventTextOf(a, QStringLiteral("teamName"));
    event->personalNumber = eventTextOf(a, QStringLiteral("personalNumber"));
    // Restores the stored owner and doesn't ask for the login, so reading an event never moves it
    // to whoever is logged in now.
    event->m_userId = a.value(QStringLiteral("userId")).toLongLong();
    event->eventType = a.value(QStringLiteral("eventType")).toLongLong();
    event->trackStoreIDUrl = QUrl(eventTextOf(a, QStringLiteral("trackStoreIDUrl")));
    return event;
}

QVariantMap KROutdoorActivityInfo::encodeWithCoder() const
{
    // storeID has no entry here, so an event rebuilt from this map doesn't receive it. Keys must
    // stay in step with initWithCoder.
    QVariantMap a{
        {QStringLiteral("activityID"), activityID},
        {QStringLiteral("picID"), m_picID},
        {QStringLiteral("mark"), mark},
        {QStringLiteral("status"), status},
        {QStringLiteral("signPoints"), encodeSignPoints(signPoints)},
        {QStringLiteral("isVolunteer"), isVolunteer},
        {QStringLiteral("trackId"), trackId},
        {QStringLiteral("mileage"), mileage},
        {QStringLiteral("activityUpdateTime"), activityUpdateTime},
        {QStringLiteral("groupId"), groupId},
        {QStringLiteral("autoSign"), int(autoSign)},
        {QStringLiteral("deadlineHours"), deadlineHours},
        {QStringLiteral("userId"), m_userId},
        {QStringLiteral("eventType"), eventType},
    };
    putEventText(a, QStringLiteral("name"), name);
    putEventText(a, QStringLiteral("subGroup"), subGroup);
    putEventText(a, QStringLiteral("teamNumber"), teamNumber);
    putEventText(a, QStringLiteral("teamName"), teamName);
    putEventText(a, QStringLiteral("personalNumber"), personalNumber);
    if (startTime.isValid())
        a.insert(QStringLiteral("startTime"), startTime);
    if (endTime.isValid())
        a.insert(QStringLiteral("endDate"), endTime);
    if (!trackStoreIDUrl.isEmpty())
        a.insert(QStringLiteral("trackStoreIDUrl"), trackStoreIDUrl.toString());
    return a;
}

// Copies the event, then strips mark, status, points and storeID from the copy; the other fields,
// the track link among them, go along. The points must go because the list holds shared pointers:
// a sign-in on the copy would otherwise also show on the original. Clearing the copy's list leaves
// the original's untouched.
KROutdoorActivityInfoPtr KROutdoorActivityInfo::copyWithZone() const
{
    auto copy = std::make_shared<KROutdoorActivityInfo>(*this);
    copy->mark = 0;
    copy->status = 0;
    copy->signPoints.clear();
    copy->storeID.reset();
    return copy;
}

qint8 KROutdoorActivityInfo::activityGoingStatue() const
{
    // Read once, so both comparisons use the same instant. Both are strict, so the bounds count as
    // running: for an event from 09:00 to 17:00, exactly 09:00 and exactly 17:00 are running, and
    // 17:00:01 is ended. The start is tested first and decides if the two times contradict each
    // other.
    const QDateTime now = platform::Clock::now();
    if (startTime > now)
        return KROutdoorActivityNotStarted;
    if (endTime < now)
        return KROutdoorActivityEnded;
    return KROutdoorActivityRunning;
}

bool KROutdoorActivityInfo::hasSignedPoint() const
{
    // Null entries are passed over; an event without points has no signed point.
    return std::any_of(signPoints.cbegin(), signPoints.cend(),
                       [](const KRActivitySingPointPtr &point) { return point && point->isSigned(); });
}

QString KROutdoorActivityInfo::displayNameWithGroup() const
{
    // Both texts go into a single arg() call, so a placeholder inside the name is not filled in:
    // "Trail %2" with group "B" gives "Trail %2-B", where chained calls would give "Trail B-B". A
    // null or empty group gives the bare name without a dash.
    return subGroup.isEmpty() ? name : QStringLiteral("%1-%2").arg(name, subGroup);
}

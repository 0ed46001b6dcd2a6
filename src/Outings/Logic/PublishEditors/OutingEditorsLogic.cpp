/*
 * Supplies the rules behind the outing editors: date and time conversion, gather site copies and
 * comparison, input checks and the notice that tells members what changed. Two time conventions
 * meet here and must not be mixed: trip days are read in UTC, gather times in a fixed UTC+8 zone.
 * For an edit, fromActivity has to take its snapshot before the outing is changed, and
 * changeNotice later compares that snapshot with the edited outing.
 */
#include "Outings/Logic/PublishEditors/OutingEditorsLogic.h"

#include "Platform/Foundation/Localization.h"

#include <QStringList>
#include <QTimeZone>

namespace {

// The zone the server's outing times are written in.
const QTimeZone &outingServerZone()
{
    // A fixed offset of 28800 seconds, independent of the phone's zone and of daylight saving, so
    // a gather time reads the same on every device.
    static const QTimeZone zone(8 * 3600);
    return zone;
}

QString outingMonthDayText(const QDateTime &time)
{
    if (!time.isValid())
        return QString();
    return OutingTripDays::dayOfInstant(time).toString(QStringLiteral("MM.dd"));
}

} // namespace

namespace OutingTripDays {

QDateTime instantOfDay(const QDate &day)
{
    // Invalid days and instants map to each other in both directions, so an unset date survives
    // the round trip as unset.
    if (!day.isValid())
        return QDateTime();
    return QDateTime(day, QTime(0, 0), QTimeZone::utc());
}

QDate dayOfInstant(const QDateTime &instant)
{
    if (!instant.isValid())
        return QDate();
    // Midnight UTC on May 1 is still April 30 on a phone five hours west, so the day must be taken
    // after converting to UTC.
    return instant.toUTC().date();
}

qint64 dayCount(const QDateTime &start, const QDateTime &end)
{
    // Gives 0 for a missing date, unlike OutingListRowLogic::durationDays, which gives 1. May 1 to
    // May 3 gives 3.
    if (!start.isValid() || !end.isValid())
        return 0;
    return dayOfInstant(start).daysTo(dayOfInstant(end)) + 1;
}

QString rangeText(const QDateTime &start, const QDateTime &end)
{
    if (!start.isValid() || !end.isValid())
        return QString();
    // The text names the start day and the length but not the end: May 1 to May 3, 2024 reads
    // "24年5月1日,共3天".
    return platform::keytext::text("%1,共%2天")
        .arg(dayOfInstant(start).toString(QStringLiteral("yy年M月d日")))
        .arg(dayCount(start, end));
}

} // namespace OutingTripDays

namespace OutingGatherTime {

qint64 millisecondsOf(const QTime &timeOfDay)
{
    // Seconds are dropped and the date is always the same, so equal clock times give equal numbers
    // and sameGatherSite can compare them directly. 08:30 is stored as 00:30 UTC on that date.
    const QTime minute(timeOfDay.hour(), timeOfDay.minute());
    return QDateTime(QDate(2001, 1, 1), minute, outingServerZone()).toMSecsSinceEpoch();
}

QTime timeOfDay(qint64 milliseconds)
{
    // A negative value means no time is set. 0 is a real time and reads as 08:00 in this zone.
    if (milliseconds < 0)
        return QTime();
    // The date part is ignored, so a value stored on some other day still gives the right clock
    // time.
    const QTime time = QDateTime::fromMSecsSinceEpoch(milliseconds, outingServerZone()).time();
    return QTime(time.hour(), time.minute());
}

QString text(qint64 milliseconds)
{
    const QTime time = timeOfDay(milliseconds);
    return time.isValid() ? time.toString(QStringLiteral("HH:mm")) : QString();
}

} // namespace OutingGatherTime

QList<KRActivityGatherSitePtr> copyGatherSites(const QList<KRActivityGatherSitePtr> &sites)
{
    QList<KRActivityGatherSitePtr> copies;
    copies.reserve(sites.size());
    for (const KRActivityGatherSitePtr &site : sites) {
        // Null entries are skipped, so the result can be shorter than the input.
        if (site)
            copies.append(site->copyWithZone());
    }
    return copies;
}

bool sameGatherSite(const KRActivityGatherSite *a, const KRActivityGatherSite *b)
{
    // Two missing sites are equal; a missing one never equals a present one.
    if (!a || !b)
        return a == b;
    // Coordinates are compared exactly, with no tolerance, so the smallest move of a site counts
    // as a change.
    return a->siteId == b->siteId && a->name == b->name && a->lat == b->lat && a->lon == b->lon && a->time == b->time;
}

bool sameGatherSites(const QList<KRActivityGatherSitePtr> &a, const QList<KRActivityGatherSitePtr> &b)
{
    if (a.size() != b.size())
        return false;
    // Sites are compared position by position, so reordering them counts as a change too.
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (!sameGatherSite(a.at(i).get(), b.at(i).get()))
            return false;
    }
    return true;
}

ActivityBaseInfoOriginalInfos ActivityBaseInfoOriginalInfos::fromActivity(const KRActivityInfo &outing)
{
    ActivityBaseInfoOriginalInfos original;
    original.activityName = outing.activityName;
    original.startTime = outing.startTime;
    original.endTime = outing.endTime;
    original.startAddress = outing.startAddress;
    original.destination = outing.destination;
    // The sites are held through shared pointers, so copying the list alone would let later edits
    // alter the snapshot and hide the change from changeNotice.
    original.gatherSites = copyGatherSites(outing.gatherSites);
    return original;
}

namespace ActivityBaseInfoLogic {

// Returns the message for the first rule that fails, so the user is told of one problem at a time;
// none means that all of them passed.
std::optional<QString> checkMessage(const QString &name, const QDateTime &startTime, const QString &startAddress,
                                    const QString &destination, const QList<KRActivityGatherSitePtr> &gatherSites)
{
    if (name.trimmed().isEmpty())
        return platform::keytext::text("还没有填写活动主题哦");
    // The length is that of the untrimmed name in UTF-16 units, so surrounding spaces count and an
    // emoji can take two or more.
    if (name.size() > kMaxActivityNameLength)
        return platform::keytext::text("活动主题的最大长度为%1").arg(kMaxActivityNameLength);
    if (!startTime.isValid())
        return platform::keytext::text("还没有填写行程日期哦");
    if (startAddress.isEmpty())
        return platform::keytext::text("还没有填写出发地哦");
    if (destination.isEmpty())
        return platform::keytext::text("还没有填写目的地哦");
    if (gatherSites.isEmpty())
        return platform::keytext::text("还没有填写集合点哦");
    return std::nullopt;
}

QString startAddressDisplay(const QString &startAddress)
{
    const QStringList parts = startAddress.split(QLatin1Char('-'));
    // "A-B" shows as "B"; a text with no dash or with several is shown whole, since its second
    // part need not be the place.
    return parts.size() == 2 ? parts.at(1) : startAddress;
}

QString appendDestination(const QString &destination, const QString &name)
{
    if (destination.isEmpty())
        return name;
    // Whole entries are compared, so "北京市" in the list does not keep "北京" from being added. The
    // comma is also what OutingListRowLogic::firstDestination cuts at.
    if (destination.split(QLatin1Char(',')).contains(name))
        return destination;
    return destination + QLatin1Char(',') + name;
}

std::optional<QString> changeNotice(const ActivityBaseInfoOriginalInfos &original, const KRActivityInfo &now)
{
    QStringList sentences;
    QStringList labels;
    // Adds to both lists together, so the count of sentences is also the count of labels when the
    // wording is chosen below.
    auto add = [&](const QString &sentence, const char *label) {
        sentences.append(sentence);
        labels.append(platform::keytext::text(label));
    };
    // Both names go into a single arg call, which fills the markers in one pass; with chained
    // calls a "%2" typed in the old name would be replaced by the new one.
    if (original.activityName != now.activityName)
        add(platform::keytext::text("活动主题从%1修改为了%2").arg(original.activityName, now.activityName), "活动主题");
    if (original.startTime != now.startTime)
        add(platform::keytext::text("开始时间从%1修改为了%2").arg(outingMonthDayText(original.startTime), outingMonthDayText(now.startTime)),
            "开始时间");
    if (original.endTime != now.endTime)
        add(platform::keytext::text("结束时间从%1修改为了%2").arg(outingMonthDayText(original.endTime), outingMonthDayText(now.endTime)),
            "结束时间");
    if (original.startAddress != now.startAddress)
        add(platform::keytext::text("出发地从%1修改为了%2").arg(original.startAddress, now.startAddress), "出发地点");
    if (original.destination != now.destination)
        add(platform::keytext::text("目的地从%1修改为了%2").arg(original.destination, now.destination), "目的地点");
    if (!sameGatherSites(original.gatherSites, now.gatherSites))
        add(platform::keytext::text("集合点修改了"), "集合地点");
    if (sentences.isEmpty())
        return std::nullopt;
    const QString separator = platform::keytext::text("、");
    // One or two changes are spelled out with old and new values. From three on the labels alone
    // are listed, as in "修改了活动主题、开始时间、目的地点", to keep the notice short.
    const QString detail = sentences.size() <= 2 ? sentences.join(separator)
                                                 : platform::keytext::text("修改了%1").arg(labels.join(separator));
    // The notice names the outing by its new name, even when the name is what changed.
    return platform::keytext::text("您参加的活动(%1)%2").arg(now.activityName, detail);
}

} // namespace ActivityBaseInfoLogic

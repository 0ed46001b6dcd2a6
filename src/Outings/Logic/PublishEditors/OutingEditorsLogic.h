#pragma once

#include "Outings/Services/Records/KRActivityInfo.h"
#include "Outings/Services/Records/KRActivitySubRecords.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QTime>

#include <optional>

// Trip days travel as the UTC midnight of the picked day (what a UTC+8 phone sends), and are
// read back by their UTC date, whatever zone this machine is in.
namespace OutingTripDays {
QDateTime instantOfDay(const QDate &day);
QDate dayOfInstant(const QDateTime &instant);
// Calendar days from the first to the last day, both counted; 0 when either is missing.
qint64 dayCount(const QDateTime &start, const QDateTime &end);
// "yy年M月d日,共N天", empty when either day is missing.
QString rangeText(const QDateTime &start, const QDateTime &end);
}

// A gather time is kept as the milliseconds of 2001-01-01 HH:mm at UTC+8; only hour and minute count.
namespace OutingGatherTime {
qint64 millisecondsOf(const QTime &timeOfDay);
// Hour and minute of a stored time, at UTC+8; invalid for a negative (unset) time.
QTime timeOfDay(qint64 milliseconds);
// "HH:mm", empty when unset.
QString text(qint64 milliseconds);
}

// Gather site lists are copied site by site and compared by value, so that a site changed in
// place still shows as a change.
QList<KRActivityGatherSitePtr> copyGatherSites(const QList<KRActivityGatherSitePtr> &sites);
bool sameGatherSites(const QList<KRActivityGatherSitePtr> &a, const QList<KRActivityGatherSitePtr> &b);
bool sameGatherSite(const KRActivityGatherSite *a, const KRActivityGatherSite *b);

// The basic info of an outing before an edit; what the change notice compares against.
struct ActivityBaseInfoOriginalInfos
{
    QString activityName;
    QDateTime startTime;
    QDateTime endTime;
    QString startAddress;
    QString destination;
    QList<KRActivityGatherSitePtr> gatherSites; // own copies

    static ActivityBaseInfoOriginalInfos fromActivity(const KRActivityInfo &outing);
};

namespace ActivityBaseInfoLogic {
constexpr int kMaxActivityNameLength = 50;
// The first failing check's message, nothing when the entries can be saved.
std::optional<QString> checkMessage(const QString &name, const QDateTime &startTime, const QString &startAddress,
                                    const QString &destination, const QList<KRActivityGatherSitePtr> &gatherSites);
// The city part of "province-city", else the whole text.
QString startAddressDisplay(const QString &startAddress);
// Adds one name to a comma-joined list unless it is already there.
QString appendDestination(const QString &destination, const QString &name);
// The change notice of an edited, published outing; nothing when nothing changed.
std::optional<QString> changeNotice(const ActivityBaseInfoOriginalInfos &original, const KRActivityInfo &now);
}

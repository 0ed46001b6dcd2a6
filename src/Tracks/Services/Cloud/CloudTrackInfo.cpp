/*
 * Builds track summaries from the objects of cloud replies and keeps the cloud-only numbers and
 * the slogan as attached values on them. A whole reply passes through tracksFromReply(), which
 * calls initWithDictionary() for its list elements, and that uses the setters further down. Getter
 * and setter of a value share one key constant, so the track object itself is the only store. The
 * last method turns the attached distance into display text.
 */
#include "Tracks/Services/Cloud/CloudTrackInfo.h"

#include "Base/Extensions/VariantMapUtility.h"
#include "Base/Helpers/TextFormat.h"
#include "Platform/Foundation/Localization.h"
#include "Tracks/Services/Model/KorvaTrackInfo.h"

#include <QDateTime>

namespace {

// The cloud values are attached values of the summary: its archive and copy leave them out.
const QString kPraisedCount = QStringLiteral("cloud.praisedCount");
const QString kCollectCount = QStringLiteral("cloud.collectCount");
const QString kThumbnail = QStringLiteral("cloud.thumbnail");
const QString kDistanceFromUser = QStringLiteral("cloud.distanceFromUser");
const QString kSlogan = QStringLiteral("cloud.slogan");
const QString kDownLoadTimes = QStringLiteral("cloud.downLoadTimes");
const QString kStartPosDistance = QStringLiteral("cloud.startPosDistance");
const QString kEndPosDistance = QStringLiteral("cloud.endPosDistance");
const QString kRecordTime = QStringLiteral("cloud.recordTime");

// Takes milliseconds and drops the fraction: 1999 gives second 1, and -1999 gives second -1. The
// result is in UTC.
QDateTime dateFromMilliseconds(qint64 milliseconds)
{
    // Truncation toward zero, as the server's whole-second times are meant.
    return QDateTime::fromSecsSinceEpoch(milliseconds / 1000, Qt::UTC);
}

} // namespace

// Fills a new track from one object, plain fields first. The times need care: they are set from
// their keys, may be replaced by the epoch fallback, and only then serve the paused time, so that
// order has to stay.
KorvaTrackInfoPtr CloudTrackInfo::initWithDictionary(const QVariantMap &d)
{
    KorvaTrackInfoPtr track = KorvaTrackInfo::create();
    track->setTrackId(longLongValueForKey(d, QStringLiteral("trackid")));
    track->setTrackName(stringForKey(d, QStringLiteral("name")));
    track->setTotalMileage(double(longLongValueForKey(d, QStringLiteral("totalMileage"))));
    setDownLoadTimes(*track, longLongValueForKey(d, QStringLiteral("downloads")));
    track->setTrackPs(stringForKey(d, QStringLiteral("description")));
    track->setAvgSpeed(double(floatValueForKey(d, QStringLiteral("averageSpeed"))));
    // Negative counts become 0 before the cast; without the qMax, -1 would turn into a huge
    // unsigned number.
    track->setMarkPointCount(quint64(qMax<qint64>(0, longLongValueForKey(d, QStringLiteral("markPoints")))));

    const QString beginKey = QStringLiteral("beginTime");
    const QString endKey = QStringLiteral("endTime");
    // Both values are read ahead of the key checks because the epoch fallback further down tests
    // them again.
    const qint64 beginMs = longLongValueForKey(d, beginKey);
    const qint64 endMs = longLongValueForKey(d, endKey);
    // Without the key the start time stays as create() left it, unless the fallback below replaces
    // it. The end time follows the same rule.
    if (d.contains(beginKey))
        track->setStartTime(dateFromMilliseconds(beginMs));
    if (d.contains(endKey))
        track->setEndTime(dateFromMilliseconds(endMs));

    track->setMaxElevation(floatValueForKey(d, QStringLiteral("maxElevation")));
    track->setMinElevation(floatValueForKey(d, QStringLiteral("minElevation")));
    track->setCreaterName(stringForKey(d, QStringLiteral("createrName")));
    setPraisedCount(*track, longLongValueForKey(d, QStringLiteral("praisedCount")));
    setCollectCount(*track, longLongValueForKey(d, QStringLiteral("collectCount")));
    setThumbnail(*track, longLongValueForKey(d, QStringLiteral("thumbnail")));
    setDistanceFromUser(*track, longLongValueForKey(d, QStringLiteral("distance")));
    setSlogan(*track, stringForKey(d, QStringLiteral("slogan")));
    track->setCreaterId(longLongValueForKey(d, QStringLiteral("creater")));
    // Stored as a yes or no: 1 and 2 both give true, only 0 gives false.
    track->setPrivacy(longLongValueForKey(d, QStringLiteral("privacy")) != 0);
    track->setTrackType(qint8(intValueForKey(d, QStringLiteral("trackTypeId"))));
    track->setStartDistrictId(intValueForKey(d, QStringLiteral("startDistrictId")));
    track->setEndDistrictId(intValueForKey(d, QStringLiteral("endDistrictId")));
    track->setStartPosName(stringForKey(d, QStringLiteral("startPosName")));
    track->setEndPosName(stringForKey(d, QStringLiteral("endPosName")));
    setStartPosDistance(*track, quint64(longLongValueForKey(d, QStringLiteral("startPosDistance"))));
    setEndPosDistance(*track, quint64(longLongValueForKey(d, QStringLiteral("endPosDistance"))));
    setRecordTime(*track, longLongValueForKey(d, QStringLiteral("recordTime")));
    track->setLabel(boolValueForKey(d, QStringLiteral("label")));

    // Records without real times carry only their duration: start them at the epoch.
    if (beginMs / 1000 == 0 && endMs / 1000 == 0) {
        // The test is on whole seconds, so 0 and 999 ms also count as no times. With "timeUsed"
        // 3600 the track runs from 00:00:00 to 01:00:00 on 1 January 1970, and the times set
        // earlier are overwritten.
        const QDateTime epoch = QDateTime::fromSecsSinceEpoch(0, Qt::UTC);
        track->setStartTime(epoch);
        track->setEndTime(epoch.addSecs(longLongValueForKey(d, QStringLiteral("timeUsed"))));
    }
    // A negative moving time counts as 0, so it cannot make the pause longer than the total.
    const qint64 sportTimeUsed = qMax<qint64>(0, longLongValueForKey(d, QStringLiteral("sportTimeUsed")));
    // The pause is what remains of the total: a totalTime() of 3600 and a "sportTimeUsed" of 3000
    // give 600. The start and end times must be final before this line.
    track->setPausedTime(track->totalTime() - double(sportTimeUsed));
    return track;
}

CloudTrackList CloudTrackInfo::tracksFromSearchResult(const QVariant &reply)
{
    return tracksFromReply(reply, QStringLiteral("TrackSimpleInfo"));
}

CloudTrackList CloudTrackInfo::tracksFromReply(const QVariant &reply, const QString &key)
{
    CloudTrackList tracks;
    if (reply.typeId() != QMetaType::QVariantMap)
        return tracks;
    // A missing key gives an invalid QVariant, whose toList() is empty, so the result is an empty
    // list and not an error.
    const QVariantList list = reply.toMap().value(key).toList();
    // An upper bound, since skipped elements leave the result shorter than the reply's list.
    tracks.reserve(list.size());
    for (const QVariant &item : list) {
        // Without this check toMap() would turn a stray number or text into an empty map, and a
        // blank track would join the list.
        if (item.typeId() == QMetaType::QVariantMap)
            tracks.append(initWithDictionary(item.toMap()));
    }
    return tracks;
}

// An invalid or non-numeric attached value reads as 0 here and in the other number getters, so a
// caller cannot tell it from a real 0.
qint64 CloudTrackInfo::praisedCount(const KorvaTrackInfo &t) { return t.attachedValue(kPraisedCount).toLongLong(); }
void CloudTrackInfo::setPraisedCount(KorvaTrackInfo &t, qint64 v) { t.setAttachedValue(kPraisedCount, v); }
qint64 CloudTrackInfo::collectCount(const KorvaTrackInfo &t) { return t.attachedValue(kCollectCount).toLongLong(); }
void CloudTrackInfo::setCollectCount(KorvaTrackInfo &t, qint64 v) { t.setAttachedValue(kCollectCount, v); }
qint64 CloudTrackInfo::thumbnail(const KorvaTrackInfo &t) { return t.attachedValue(kThumbnail).toLongLong(); }
void CloudTrackInfo::setThumbnail(KorvaTrackInfo &t, qint64 v) { t.setAttachedValue(kThumbnail, v); }
qint64 CloudTrackInfo::distanceFromUser(const KorvaTrackInfo &t) { return t.attachedValue(kDistanceFromUser).toLongLong(); }
void CloudTrackInfo::setDistanceFromUser(KorvaTrackInfo &t, qint64 v) { t.setAttachedValue(kDistanceFromUser, v); }
QString CloudTrackInfo::slogan(const KorvaTrackInfo &t) { return t.attachedValue(kSlogan).toString(); }
void CloudTrackInfo::setSlogan(KorvaTrackInfo &t, const QString &v)
{
    // A null string is stored as an invalid QVariant, while an empty but non-null one is stored as
    // text. toString() on an invalid QVariant gives a null string again, so the difference
    // survives.
    t.setAttachedValue(kSlogan, v.isNull() ? QVariant() : QVariant(v));
}
qint64 CloudTrackInfo::downLoadTimes(const KorvaTrackInfo &t) { return t.attachedValue(kDownLoadTimes).toLongLong(); }
void CloudTrackInfo::setDownLoadTimes(KorvaTrackInfo &t, qint64 v) { t.setAttachedValue(kDownLoadTimes, v); }
// The two position distances are unsigned, so they are read with toULongLong() to match the
// quint64 their setters store.
quint64 CloudTrackInfo::startPosDistance(const KorvaTrackInfo &t) { return t.attachedValue(kStartPosDistance).toULongLong(); }
void CloudTrackInfo::setStartPosDistance(KorvaTrackInfo &t, quint64 v) { t.setAttachedValue(kStartPosDistance, v); }
quint64 CloudTrackInfo::endPosDistance(const KorvaTrackInfo &t) { return t.attachedValue(kEndPosDistance).toULongLong(); }
void CloudTrackInfo::setEndPosDistance(KorvaTrackInfo &t, quint64 v) { t.setAttachedValue(kEndPosDistance, v); }
qint64 CloudTrackInfo::recordTime(const KorvaTrackInfo &t) { return t.attachedValue(kRecordTime).toLongLong(); }
void CloudTrackInfo::setRecordTime(KorvaTrackInfo &t, qint64 v) { t.setAttachedValue(kRecordTime, v); }

QString CloudTrackInfo::distanceFromUserString(const KorvaTrackInfo &track)
{
    const qint64 metres = distanceFromUser(track);
    // Negative distances land here too. The limit itself does not: 499 gives "<500m", 500 is
    // written out in metres.
    if (metres < 500)
        return QStringLiteral("<500m");
    // Integer division rounds down, so 1000 and 1999 both show as "1km".
    if (metres >= 1000)
        return formatText(QStringLiteral("%ldkm"), {metres / 1000});
    // Only 500 to 999 get here. This format is the only one looked up for translation, and a
    // translated text must keep one %ld for the number.
    return formatText(KRLocalizedString(QStringLiteral("%ld米")), {metres});
}

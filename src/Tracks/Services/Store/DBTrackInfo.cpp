/*
 * Copies a track's info to and from one row of the shared store, column by column. The row's
 * layout is built once and declared to the database manager, after which setTrackInfo() fills a
 * record from a KorvaTrackInfo and trackInfo() makes a new KorvaTrackInfo from a record. Both work
 * on the one managed object in m_record and address its columns by name, so a column's name has to
 * be the same in the layout, the writer and the reader. Lists, maps, positions and the colour go
 * through a keyed archive, with a null column standing for a missing value. Nothing here commits
 * the record to disk.
 */
#include "Tracks/Services/Store/DBTrackInfo.h"

#include "Base/Dates/DateUtility.h"
#include "Core/DataBase/DataBaseManager.h"
#include "Platform/Foundation/KeyedArchiver.h"
#include "Tracks/Services/Model/TrackArchive.h"

#include <mutex>

using platform::AttributeDescription;
using platform::column;
using platform::AttributeType;
using platform::EntityDescription;
using platform::KeyedArchiver;

namespace {

// Builds the row's layout. A column listed here is not filled just by being listed: setTrackInfo()
// does not touch dayOfWeek, otherMark, guideType or milestone, and fileName and parentDirectoryUrl
// have setters of their own. A new column that must survive a round trip needs a line here, one in
// setTrackInfo() and one in trackInfo().
EntityDescription makeEntity()
{
    using T = AttributeType;
    // Declaration order is the order of the row's columns.
    return {QString::fromLatin1(DBTrackInfo::kEntityName),
            {column("avgSpeed", T::Double),
             column("caloriesExhausted", T::Double),
             column("createrId", T::Integer),
             column("createrName", T::String),
             column("originCreaterId", T::Integer),
             column("originCreaterName", T::String),
             column("originCreaterNickname", T::String),
             column("createTime", T::Date),
             column("date", T::Integer),
             column("dayOfWeek", T::Integer),
             column("daysSince", T::Integer, true),
             column("endPosName", T::String),
             column("endTime", T::Date, true),
             column("fileName", T::String, true),
             column("fragmentId", T::Integer),
             column("markPointCount", T::Integer),
             column("maxElevation", T::Double),
             column("maxSpeed", T::Double),
             column("minElevation", T::Double),
             column("month", T::Integer),
             column("monthSince", T::Integer),
             column("pointNum", T::Integer),
             column("sourceType", T::Integer),
             column("sportsBackUpMarkStatus", T::Integer),
             column("sportType", T::Integer),
             column("trackType", T::Integer),
             column("startPosName", T::String),
             column("startTime", T::Date),
             column("isTrackRecord", T::Boolean, true),
             column("isRecording", T::Boolean),
             column("isTempStore", T::Boolean),
             column("totalClimbDown", T::Double),
             column("totalClimbUp", T::Double),
             column("totalMileage", T::Double),
             column("totalTime", T::Double),
             column("pausedTime", T::Double),
             column("stepCount", T::Integer),
             column("trackBackUpMarkStatus", T::Integer),
             column("uploadattAchment", T::Boolean),
             column("trackId", T::Integer, true),
             column("sportId", T::Integer, true),
             column("trackName", T::String),
             column("trackTag", T::Binary),
             column("updateTime", T::Date),
             column("timeStamp", T::Date, true),
             column("weekSince", T::Integer),
             column("weekth", T::Integer),
             column("year", T::Integer),
             column("yearSince", T::Integer),
             column("isSportsRecord", T::Boolean, true),
             column("otherMark", T::Integer),
             column("drawColor", T::Binary),
             column("trackPs", T::String),
             column("startPos", T::Binary),
             column("endPos", T::Binary),
             column("privacy", T::Boolean),
             column("platform", T::String),
             column("showOnMap", T::Integer),
             column("guideType", T::Integer),
             column("isSimulationData", T::Boolean),
             column("activityInfo", T::Binary),
             column("startDistrictId", T::Integer),
             column("endDistrictId", T::Integer),
             column("milestone", T::Binary),
             column("parentDirectoryUrl", T::String, true)}};
}

// Only a null string becomes a null column. An empty string that is not null is stored as empty
// text, so the two stay different in the record.
QVariant orNull(const QString &text) { return text.isNull() ? QVariant() : QVariant(text); }
// An invalid time becomes a null column. A valid one is turned to UTC first, the form utc() gives
// back on reading, so the instant is kept but the original time zone is not.
QVariant orNull(const QDateTime &time) { return time.isValid() ? QVariant(time.toUTC()) : QVariant(); }

// Packs a value that has no plain column type into bytes for a Binary column. Whatever is written
// with this must be read with unarchived().
QVariant archived(const QVariant &value) { return KeyedArchiver::archivedData(value); }

// The reverse of archived(). Its callers convert the result straight away, so an invalid QVariant
// simply becomes an empty list or empty text for them.
QVariant unarchived(const QVariant &column)
{
    const QByteArray bytes = column.toByteArray();
    // A null column converts to an empty byte array, so a value that was never set leaves here
    // without reaching the unarchiver.
    if (bytes.isEmpty())
        return {};
    // Bytes that cannot be unarchived read as a missing value: one damaged column costs that
    // field, not the whole track.
    return KeyedArchiver::unarchive(bytes).value_or(QVariant());
}

// Reads a date column as UTC. A null or unreadable column gives an invalid QDateTime, which
// orNull() turns back into null when the info is stored again.
QDateTime utc(const QVariant &value)
{
    const QDateTime time = value.toDateTime();
    return time.isValid() ? time.toUTC() : QDateTime();
}

// Colour text "0xaarrggbb" with its alpha.
QColor colorFromArgbText(const QString &text)
{
    // The colour itself comes from the shared parser, and the steps below only add the alpha.
    QColor color = trackarchive::colorFromHexRGB(text);
    bool ok = false;
    // Skips the "0x" and reads the rest as one number. For "0x80ff0000" that is 0x80ff0000, whose
    // top byte 0x80 sets an alpha of 128.
    const uint argb = text.mid(2).toUInt(&ok, 16);
    // More than eight characters means more digits than "0x" and rrggbb need. "0xff0000" has
    // exactly eight, so its top byte would be 0 and would make the colour fully transparent; it
    // keeps the parser's alpha instead.
    if (color.isValid() && ok && text.size() > 8)
        color.setAlpha(int(argb >> 24));
    return color;
}

} // namespace

const EntityDescription &DBTrackInfo::entityDescription()
{
    // A function static is built on first use, even when several threads arrive together, and the
    // reference stays valid until the program ends.
    static const EntityDescription entity = makeEntity();
    return entity;
}

void DBTrackInfo::declareEntity()
{
    // Repeated calls are harmless: the declaration runs once per process, and a thread that
    // arrives while it is running waits for it to finish.
    static std::once_flag once;
    std::call_once(once, [] { DataBaseManager::declareEntity(DataBaseManager::SharedStore, entityDescription()); });
}

// Joins three separate boolean columns into one bit mask, the reverse of the split in
// setTrackInfo(). A row can carry several marks at once, and one whose three columns are null or
// false gives 0.
qint16 DBTrackInfo::storeMark() const
{
    qint16 mark = 0;
    if (m_record->value(QStringLiteral("isTrackRecord")).toBool())
        mark |= KorvaTrackInfo::StoreMarkTrack;
    if (m_record->value(QStringLiteral("isSportsRecord")).toBool())
        mark |= KorvaTrackInfo::StoreMarkSport;
    if (m_record->value(QStringLiteral("isTempStore")).toBool())
        mark |= KorvaTrackInfo::StoreMarkTemporary;
    return mark;
}

// The file name and the parent directory are kept apart from the track's info: neither
// setTrackInfo() nor trackInfo() carries them, so code that copies a row through a KorvaTrackInfo
// has to set them itself.
QString DBTrackInfo::fileName() const { return m_record->value(QStringLiteral("fileName")).toString(); }
void DBTrackInfo::setFileName(const QString &name) { m_record->setValue(QStringLiteral("fileName"), orNull(name)); }
QString DBTrackInfo::parentDirectoryUrl() const { return m_record->value(QStringLiteral("parentDirectoryUrl")).toString(); }
void DBTrackInfo::setParentDirectoryUrl(const QString &url)
{
    m_record->setValue(QStringLiteral("parentDirectoryUrl"), orNull(url));
}

// Overwrites the record with the info's values, including those that are missing: a null name or
// an invalid time clears its column. The end time's calendar columns and activityInfo are the
// exceptions, each with a condition of its own.
void DBTrackInfo::setTrackInfo(const KorvaTrackInfo &t)
{
    platform::ManagedObject &r = *m_record;
    auto set = [&](const char *key, const QVariant &value) { r.setValue(QString::fromLatin1(key), value); };
    set("avgSpeed", t.storedAvgSpeed());
    set("caloriesExhausted", t.caloriesExhausted());
    set("createrId", t.createrId());
    set("createrName", orNull(t.createrName()));
    set("originCreaterId", t.originCreaterId());
    set("originCreaterName", orNull(t.originCreaterName()));
    set("originCreaterNickname", orNull(t.originCreaterNickname()));
    set("createTime", orNull(t.createTime()));
    set("endPosName", orNull(t.endPosName()));

    const QDateTime end = t.endTime();
    const QDateTime stored = utc(r.value(QStringLiteral("endTime")));
    // The calendar columns are derived from the end time and rewritten only when it changes, so
    // storing a track again for another reason leaves it under the day, week and month already
    // recorded. QDateTime compares instants, so the same moment in another time zone counts as
    // unchanged. Without a valid end time the numbers become 0. Values wrap at 16 bits: 32767 is
    // kept, while 32768 would be stored as -32768.
    if (!stored.isValid() || !end.isValid() || stored != end) {
        set("endTime", orNull(end));
        set("timeStamp", orNull(end));
        // Signed 16-bit numbers, as the columns have always held them.
        auto calendar = [&](qint64 value) { return end.isValid() ? qint64(qint16(value)) : qint64(0); };
        set("year", calendar(DateUtility::year(end)));
        set("month", calendar(DateUtility::month(end)));
        set("date", calendar(DateUtility::day(end)));
        set("weekth", calendar(DateUtility::weekOfYear(end)));
        set("yearSince", calendar(DateUtility::unitIndexSince2010WithType(end, DateUtility::YearUnit)));
        set("monthSince", calendar(DateUtility::unitIndexSince2010WithType(end, DateUtility::MonthUnit)));
        set("weekSince", calendar(DateUtility::unitIndexSince2010WithType(end, DateUtility::WeekOfYearUnit)));
        set("daysSince", calendar(DateUtility::unitIndexSince2010WithType(end, DateUtility::DayUnit)));
    }

    set("fragmentId", t.fragmentId());
    set("markPointCount", qint64(t.markPointCount()));
    set("maxElevation", double(t.maxElevation()));
    set("maxSpeed", t.maxSpeed());
    set("minElevation", double(t.minElevation()));
    set("pointNum", qint64(t.pointNum()));
    set("sourceType", qint64(t.sourceType()));
    set("sportsBackUpMarkStatus", qint64(t.sportsBackUpMarkStatus()));
    set("sportType", qint64(qint8(t.sportType())));
    set("trackType", qint64(t.trackType()));
    set("startPosName", orNull(t.startPosName()));
    set("startTime", orNull(t.startTime()));
    set("isTrackRecord", bool(t.storeMark() & KorvaTrackInfo::StoreMarkTrack));
    set("isRecording", t.isRecording());
    set("isTempStore", bool(t.storeMark() & KorvaTrackInfo::StoreMarkTemporary));
    set("isSportsRecord", bool(t.storeMark() & KorvaTrackInfo::StoreMarkSport));
    set("totalClimbDown", t.totalClimbDown());
    set("totalClimbUp", t.totalClimbUp());
    set("totalMileage", t.totalMileage());
    set("totalTime", t.totalTime());
    set("pausedTime", t.pausedTime());
    set("stepCount", qint64(t.stepCount()));
    set("trackBackUpMarkStatus", qint64(t.trackBackUpMarkStatus()));
    set("uploadattAchment", t.uploadattAchment());
    set("trackId", t.trackId());
    set("sportId", t.sportId());
    set("trackName", orNull(t.trackName()));
    set("trackTag", t.trackTag().isEmpty() ? QVariant() : archived(t.trackTag()));
    set("updateTime", orNull(t.updateTime()));
    set("drawColor", t.drawColor().isValid() ? archived(trackarchive::hexString(t.drawColor())) : QVariant());
    set("trackPs", orNull(t.trackPs()));
    set("startPos", t.startPos() ? archived(trackarchive::encodeLocation(*t.startPos())) : QVariant());
    set("endPos", t.endPos() ? archived(trackarchive::encodeLocation(*t.endPos())) : QVariant());
    set("privacy", t.privacy());
    set("platform", orNull(t.platform()));
    set("showOnMap", qint64(t.trackLoadOnMapStatus()));
    set("isSimulationData", t.isSimulationData());
    // An info without activity data leaves the column alone instead of clearing it. Bytes that
    // trackInfo() could not turn into a map therefore survive when that info is stored again.
    if (t.activityInfo())
        set("activityInfo", archived(*t.activityInfo()));
    set("startDistrictId", qint64(t.startDistrictId()));
    set("endDistrictId", qint64(t.endDistrictId()));
}

// Makes a new, independent info: changing it does not alter the record until it is passed to
// setTrackInfo(). The calendar columns, timeStamp and totalTime are written there but not read
// back here.
KorvaTrackInfoPtr DBTrackInfo::trackInfo() const
{
    const platform::ManagedObject &r = *m_record;
    auto get = [&](const char *key) { return r.value(QString::fromLatin1(key)); };
    KorvaTrackInfoPtr t = KorvaTrackInfo::create();
    t->setAvgSpeed(get("avgSpeed").toDouble());
    t->setCaloriesExhausted(get("caloriesExhausted").toDouble());
    t->setCreaterId(get("createrId").toLongLong());
    t->setCreaterName(get("createrName").toString());
    t->setOriginCreaterId(get("originCreaterId").toLongLong());
    t->setOriginCreaterName(get("originCreaterName").toString());
    t->setOriginCreaterNickname(get("originCreaterNickname").toString());
    t->setCreateTime(utc(get("createTime")));
    t->setEndPosName(get("endPosName").toString());
    t->setEndTime(utc(get("endTime")));
    t->setFragmentId(get("fragmentId").toLongLong());
    t->setMarkPointCount(get("markPointCount").toULongLong());
    // The writer widens this float to a double, so narrowing it here gives back the same value.
    t->setMaxElevation(get("maxElevation").toFloat());
    t->setMaxSpeed(get("maxSpeed").toDouble());
    t->setMinElevation(get("minElevation").toFloat());
    t->setPointNum(get("pointNum").toULongLong());
    // The small codes are narrowed to signed 8 bits. A column holding 200 would come out as -56,
    // so codes have to stay between -128 and 127.
    t->setSourceType(qint8(get("sourceType").toLongLong()));
    t->setSportsBackUpMarkStatus(qint8(get("sportsBackUpMarkStatus").toLongLong()));
    t->setSportType(qint8(get("sportType").toLongLong()));
    t->setTrackType(qint8(get("trackType").toLongLong()));
    t->setStartPosName(get("startPosName").toString());
    t->setStartTime(utc(get("startTime")));
    t->setIsRecording(get("isRecording").toBool());
    t->setTotalClimbDown(get("totalClimbDown").toDouble());
    t->setTotalClimbUp(get("totalClimbUp").toDouble());
    t->setTotalMileage(get("totalMileage").toDouble());
    t->setPausedTime(get("pausedTime").toDouble());
    t->setStepCount(get("stepCount").toULongLong());
    t->setTrackBackUpMarkStatus(qint8(get("trackBackUpMarkStatus").toLongLong()));
    t->setUploadattAchment(get("uploadattAchment").toBool());
    t->setTrackId(get("trackId").toLongLong());
    t->setSportId(get("sportId").toLongLong());
    t->setTrackName(get("trackName").toString());
    // An empty tag list is stored as null, and null comes back as an empty list.
    t->setTrackTag(unarchived(get("trackTag")).toStringList());
    t->setUpdateTime(utc(get("updateTime")));
    // The colour is archived as hex text, not as a QColor, so it has to be unarchived first and
    // then parsed.
    t->setDrawColor(colorFromArgbText(unarchived(get("drawColor")).toString()));
    t->setTrackPs(get("trackPs").toString());
    t->setStartPos(trackarchive::decodeLocation(unarchived(get("startPos"))));
    t->setEndPos(trackarchive::decodeLocation(unarchived(get("endPos"))));
    t->setPrivacy(get("privacy").toBool());
    t->setPlatform(get("platform").toString());
    // The column's name differs from the property's: showOnMap holds trackLoadOnMapStatus in both
    // directions.
    t->setTrackLoadOnMapStatus(get("showOnMap").toULongLong());
    t->setIsSimulationData(get("isSimulationData").toBool());
    const QVariant activity = unarchived(get("activityInfo"));
    // Only a map is accepted. With anything else the setter is not called, and the new info keeps
    // the state create() gave it.
    if (activity.typeId() == QMetaType::QVariantMap)
        t->setActivityInfo(activity.toMap());
    t->setStartDistrictId(qint32(get("startDistrictId").toLongLong()));
    t->setEndDistrictId(qint32(get("endDistrictId").toLongLong()));
    t->setStoreMark(storeMark());
    // A temporary ID does not name a stored row, so no store ID is set from it. Once set, the ID
    // ties the info to this row, and the recorder clears it when a sport record must become a row
    // of its own.
    if (!m_record->objectID().isTemporaryID())
        t->setStoreID(m_record->objectID().uriRepresentation());
    return t;
}

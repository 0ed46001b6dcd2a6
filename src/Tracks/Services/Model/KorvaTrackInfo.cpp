/*
 * Implements the summary of a track or sport record: number-to-name tables, figures worked out
 * from mileage and times, lazy links to the full data, and conversion to and from an archive map.
 * Durations and the average speed are computed on demand from the time and mileage fields, so they
 * follow those fields without a refresh. A link tries the full track data first, then a remembered
 * list, then a loader from TrackModelServices, and holds the result only weakly. copy, encode and
 * decode list their fields by hand, so a new persistent field has to be added to all three.
 */
#include "Tracks/Services/Model/KorvaTrackInfo.h"

#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/Shared.h"
#include "Tracks/Services/Model/KorvaTrackData.h"
#include "Tracks/Services/Model/TrackArchive.h"
#include "Tracks/Services/Model/TrackInfoLayout.h"

#include <cmath>

TrackModelServices &TrackModelServices::shared()
{
    return platform::Shared<TrackModelServices>::instance();
}

namespace {

// Names are localisation keys: the Chinese text shows when no translation exists.
const char *const kTrackTypeNames[] = {"未知", "驾车", "骑行", "水上", "飞行", "陆地滑行", "雪地滑行", "其他", "步行"};
// The position in the table is the stored sport number, so reordering entries would rename
// existing records; 2, for example, reads as "骑行".
const char *const kSportTypeNames[] = {"散步", "跑步", "骑行", "爬山", "轮滑", "滑雪", "划船", "游泳", "羽毛球", "乒乓球",
                                       "篮球", "高尔夫", "网球", "足球", "排球", "跳绳", "瑜伽", "爬楼梯", "徒步", "走路"};
// Indexed by the stored source number; convertSportTrackToPureTrack relies on 0 being the local
// recording.
const char *const kSourceTypeNames[] = {"本地记录", "手绘", "合并", "云端下载", "导入"};
// Index of "其他" in kTrackTypeNames; it has to move with that entry.
constexpr qint8 kOtherTrackType = 7;

// The localised text itself becomes the printf format, so a translation must keep the same
// conversions in the same order as its key. The values pass through C varargs, so their types must
// match exactly, such as long long for %lld.
QString format(const QString &key, auto... values)
{
    return QString::asprintf(KRLocalizedString(key).toUtf8().constData(), values...);
}

// Tests for null rather than empty, so a string deliberately set to "" still counts as a value,
// while one never set becomes an invalid variant.
QVariant objectOrNull(const QString &text) { return text.isNull() ? QVariant() : QVariant(text); }
QVariant objectOrNull(const QDateTime &time) { return time.isValid() ? QVariant(time) : QVariant(); }
// Keeps the same instant but expresses it in UTC; a missing or unreadable value becomes an invalid
// time, which totalTime treats as unset.
QDateTime utcDate(const QVariant &value)
{
    const QDateTime time = value.toDateTime();
    return time.isValid() ? time.toUTC() : QDateTime();
}

} // namespace

// Uses new because the constructor is protected and out of reach of std::make_shared. The shared
// pointer made here is also what lets shared_from_this work in the lazy links and the layout.
KorvaTrackInfoPtr KorvaTrackInfo::create()
{
    return KorvaTrackInfoPtr(new KorvaTrackInfo());
}

KorvaTrackInfo::~KorvaTrackInfo() = default;

// Inverse of nameOfTrackType under the current localisation: it compares against the translated
// texts, and the first match wins. With no translation installed, "骑行" gives 2; an empty or
// unmatched name gives 7.
qint8 KorvaTrackInfo::typeFromName(const QString &name)
{
    if (name.isEmpty())
        return kOtherTrackType;
    for (qint8 i = 0; i < qint8(std::size(kTrackTypeNames)); ++i) {
        if (KRLocalizedString(QString::fromUtf8(kTrackTypeNames[i])) == name)
            return i;
    }
    return kOtherTrackType;
}

QString KorvaTrackInfo::nameOfTrackType(qint8 trackType)
{
    // Numbers outside the table read as "其他", the type every unknown number maps to.
    const int index = trackType >= 0 && trackType < qint8(std::size(kTrackTypeNames)) ? trackType : kOtherTrackType;
    return KRLocalizedString(QString::fromUtf8(kTrackTypeNames[index]));
}

QString KorvaTrackInfo::nameOfSportType(qint64 sportType)
{
    // The comparison is done in 64 bits, so a large stored number cannot wrap round into the
    // table.
    if (sportType < 0 || sportType >= qint64(std::size(kSportTypeNames)))
        return QString(""); // -1 (no sport) and unknown numbers have no name
    return KRLocalizedString(QString::fromUtf8(kSportTypeNames[sportType]));
}

QString KorvaTrackInfo::nameOfSourceType(qint8 sourceType)
{
    if (sourceType < 0 || sourceType >= qint8(std::size(kSourceTypeNames)))
        return {};
    return KRLocalizedString(QString::fromUtf8(kSourceTypeNames[sourceType]));
}

// The speed matters only when the sport type is -1; a known sport number decides the track type
// alone. The result is an index into kTrackTypeNames, so sport 3 ("爬山") becomes 8 ("步行").
qint8 KorvaTrackInfo::trackTypeFromSportType(qint64 sportType, double speed)
{
    switch (sportType) {
    case 0: case 1: case 3: case 18: return 8;
    case 2: return 2;
    case 4: return 5;
    case 5: return 6;
    case 6: case 7: return 3;
    case -1:
        // Speeds are in metres per second, so the limits are about 200, 35 and 10 km/h. They are
        // tested from the highest down and are exclusive: 10 m/s passes the second test and gives
        // 1, while exactly 2.78 falls through to 8.
        if (speed > 55.56) return 4;
        if (speed > 9.72) return 1;
        if (speed > 2.78) return 2;
        return 8;
    default: return kOtherTrackType;
    }
}

// Works on a copy, so the sport record stays as it was; null gives null. The copy loses its store
// identity, its server numbers and its backup state, but keeps its sport type and statistics.
KorvaTrackInfoPtr KorvaTrackInfo::convertSportTrackToPureTrack(const KorvaTrackInfoPtr &sportTrack)
{
    if (!sportTrack)
        return nullptr;
    KorvaTrackInfoPtr track = sportTrack->copy();
    track->setStoreMark(StoreMarkTrack);
    // Without a store ID the new track no longer compares equal to the sport record under isEqual.
    track->setStoreID(QString());
    track->setTrackId(0);
    track->setSportId(0);
    // Uses the computed average, not the stored one: with sport type -1, 3000 m in 600 s without
    // pauses is 5 m/s, which gives type 2.
    track->setTrackType(trackTypeFromSportType(sportTrack->sportType(), sportTrack->avgSpeed()));
    track->setTrackBackUpMarkStatus(0);
    track->setSourceType(0);
    track->setStartPosName(sportTrack->startPosName());
    track->setEndPosName(sportTrack->endPosName());
    track->setStartTime(sportTrack->startTime());
    track->setEndTime(sportTrack->endTime());
    track->setStepCount(sportTrack->stepCount());
    return track;
}

QString KorvaTrackInfo::sourceName() const
{
    return nameOfSourceType(m_sourceType);
}

// Two summaries that both lack a store ID are equal only if they are the same object; otherwise
// all unsaved records would match each other.
bool KorvaTrackInfo::isEqual(const KorvaTrackInfo *other) const
{
    if (!other)
        return false;
    if (other == this)
        return true;
    return !m_storeID.isEmpty() && other->m_storeID == m_storeID;
}

// Seconds with millisecond precision. It is 0 when either time is unset, and negative when the end
// lies before the start.
double KorvaTrackInfo::totalTime() const
{
    if (!m_startTime.isValid() || !m_endTime.isValid())
        return 0;
    return double(m_startTime.msecsTo(m_endTime)) / 1000.0;
}

double KorvaTrackInfo::movingTime() const
{
    const double total = totalTime();
    // A pause longer than the whole track is ignored rather than giving a negative time: with 600
    // s in total, a pause of 120 s leaves 480 s, but a pause of 700 s leaves 600 s.
    if (m_pausedTime > total)
        return total;
    return total > 0 ? total - m_pausedTime : 0;
}

double KorvaTrackInfo::avgSpeed() const
{
    const double moving = movingTime();
    // Keeps the division away from zero and from tiny times that would give huge speeds. For 3000
    // m and 480 s moving the result is 6.25 m/s.
    if (moving < 0.1 || totalTime() < 0.1)
        return 0;
    return m_totalMileage / moving;
}

std::optional<QString> KorvaTrackInfo::distanceString() const
{
    const double m = m_totalMileage;
    // NaN fails both comparisons below and would reach the conversion to int, which is undefined
    // for it.
    if (std::isnan(m))
        return std::nullopt;
    if (m < 1000)
        return format(QStringLiteral("%.1f米"), m);
    // The kilometre figure is rounded to one decimal here but cut to whole kilometres from 100 km
    // on: 12345 m gives "12.3公里" and 123456 m gives "123公里".
    if (m < 100000)
        return format(QStringLiteral("%.1f公里"), double(float(m) / 1000.0f));
    return format(QStringLiteral("%d公里"), int(m / 1000));
}

QString KorvaTrackInfo::durationString() const
{
    // At most two adjacent units of months (30 days), days, hours and minutes.
    const double total = totalTime();
    // The zero text appears only when no place name is set either. With a place name, a zero
    // duration runs on to the minutes step and reads as one minute.
    if (total == 0 && m_endPosName.isEmpty() && m_startPosName.isEmpty())
        return KRLocalizedString(QStringLiteral("0小时0分"));
    const long long month = 2592000, day = 86400, hour = 3600;
    // Drops the fraction of a second, so 59.9 s counts as 59 s.
    const long long t = (long long)total;
    QString text;
    const long long r = t % month;
    const bool monthsWritten = t >= month;
    if (monthsWritten) {
        text += format(QStringLiteral("%lld个月"), t / month);
        // Less than a day left over ends the text here, so hours are never joined directly to
        // months: 30 days and 5 hours reads as one month.
        if (r < day)
            return text;
    }
    const long long d = r % day;
    const bool daysWritten = r >= day;
    if (daysWritten) {
        text += format(QStringLiteral("%lld天"), r / day);
        // Days are the last unit after months; without months, hours may still follow. For 90000 s
        // this writes one day and goes on to add one hour.
        if (monthsWritten || d < hour)
            return text;
    }
    const long long m = d % hour;
    const bool hoursWritten = d >= hour;
    if (hoursWritten) {
        text += format(QStringLiteral("%lld小时"), d / hour);
        if (daysWritten || m < 60)
            return text;
    }
    // Reached either with no unit written or with hours and at least one full minute left. A track
    // under a minute is rounded up, so 45 s shows 1, while 150 s shows 2.
    const long long minutes = (!hoursWritten && m < 60) ? 1 : m / 60;
    if (minutes > 0)
        text += format(QStringLiteral("%lld分钟"), minutes);
    return text;
}

// The district is looked up once, when the number changes, and then kept. Setting the number
// already held does nothing, so it does not refresh the district.
void KorvaTrackInfo::setStartDistrictId(qint32 id)
{
    if (id == m_startDistrictId)
        return;
    m_startDistrictId = id;
    // Calling an empty std::function throws, so the lookup is tested first; without one the number
    // is still stored and the district is absent.
    const auto &lookup = TrackModelServices::shared().districtByIndex;
    m_startDistrict = lookup ? lookup(id) : std::nullopt;
}

void KorvaTrackInfo::setEndDistrictId(qint32 id)
{
    if (id == m_endDistrictId)
        return;
    m_endDistrictId = id;
    const auto &lookup = TrackModelServices::shared().districtByIndex;
    m_endDistrict = lookup ? lookup(id) : std::nullopt;
}

// While the full data is alive its list takes precedence over one given to setTrackSegments. The
// result may be null, and the summary must be owned by a shared pointer once the loader is needed.
TrackSegmentListPtr KorvaTrackInfo::trackSegments()
{
    if (auto data = m_trackData.lock())
        return data->trackSegmentsPtr();
    if (auto linked = m_trackSegments.lock())
        return linked;
    const auto &load = TrackModelServices::shared().coordinatesDataForTrack;
    TrackSegmentListPtr loaded = load ? load(shared_from_this()) : nullptr;
    // Stored weakly, so the list lives only as long as a caller or the store holds it; if nobody
    // does, the next call loads again.
    m_trackSegments = loaded;
    return loaded;
}

std::shared_ptr<const TrackPointDataList> KorvaTrackInfo::placeMarks()
{
    // Live full data settles the answer even when its mark points are absent: null is returned and
    // the loader is not asked.
    if (auto data = m_trackData.lock())
        return data->placeMarksPtr();
    if (auto linked = m_placeMarks.lock())
        return linked;
    const auto &load = TrackModelServices::shared().placeMarksForTrack;
    auto loaded = load ? load(shared_from_this()) : nullptr;
    m_placeMarks = loaded;
    return loaded;
}

// Once this link is live, trackSegments and placeMarks read through it instead of loading their
// own lists.
KorvaTrackDataPtr KorvaTrackInfo::trackData()
{
    if (auto linked = m_trackData.lock())
        return linked;
    const auto &load = TrackModelServices::shared().trackDataForTrack;
    KorvaTrackDataPtr loaded = load ? load(shared_from_this()) : nullptr;
    m_trackData = loaded;
    return loaded;
}

// Counts the actual lists instead of the stored pointNum and markPointCount, so it can trigger up
// to two loads. A list that cannot be loaded counts as zero.
qint64 KorvaTrackInfo::trackAndMarkPointCount()
{
    qint64 count = 0;
    if (const TrackSegmentListPtr segments = trackSegments()) {
        for (const TrackSegment &segment : *segments)
            count += qint64(segment.pointCount());
    }
    if (const auto marks = placeMarks())
        count += marks->size();
    return count;
}

// Created on first use and then kept, so repeated calls return the same layout until
// setTrackLayout replaces it.
std::shared_ptr<TrackInfoLayout> KorvaTrackInfo::trackLayout()
{
    if (!m_trackLayout)
        setTrackLayout(std::make_shared<TrackInfoLayout>());
    return m_trackLayout;
}

void KorvaTrackInfo::setTrackLayout(const std::shared_ptr<TrackInfoLayout> &layout)
{
    m_trackLayout = layout;
    // shared_from_this throws if no shared pointer owns the summary, so this cannot be called from
    // a constructor. Passing null only drops the layout, and trackLayout then builds a new one.
    if (layout)
        layout->setTrackInfo(shared_from_this());
}

void KorvaTrackInfo::setAttachedValue(const QString &key, const QVariant &value)
{
    // An invalid value removes the entry, so attachedValue returning an invalid variant means the
    // key is absent.
    if (value.isValid())
        m_attached.insert(key, value);
    else
        m_attached.remove(key);
}

// The copy starts without weak links, layout, attached values, fragment ID, label and address
// flag. It keeps the store ID, so isEqual still matches it to its source if that ID is not empty.
KorvaTrackInfoPtr KorvaTrackInfo::copy() const
{
    KorvaTrackInfoPtr c = create();
    c->m_pointNum = m_pointNum;
    c->m_maxSpeed = m_maxSpeed;
    c->m_avgSpeed = avgSpeed(); // read through the computing operation, as every reader sees it
    c->m_maxElevation = m_maxElevation;
    c->m_minElevation = m_minElevation;
    c->m_totalMileage = m_totalMileage;
    c->m_totalClimbUp = m_totalClimbUp;
    c->m_totalClimbDown = m_totalClimbDown;
    c->m_markPointCount = m_markPointCount;
    c->m_startTime = m_startTime;
    c->m_endTime = m_endTime;
    c->m_createTime = m_createTime;
    c->m_updateTime = m_updateTime;
    c->m_startPosName = m_startPosName;
    c->m_endPosName = m_endPosName;
    // Goes through the setter, so a non-zero number is looked up afresh; a copy can therefore have
    // a district that its decoded source lacks.
    c->setStartDistrictId(m_startDistrictId);
    c->setEndDistrictId(m_endDistrictId);
    c->m_startPos = m_startPos;
    c->m_endPos = m_endPos;
    c->m_trackName = m_trackName;
    c->m_trackTag = m_trackTag;
    c->m_sportType = m_sportType;
    c->m_trackType = m_trackType;
    c->m_sourceType = m_sourceType;
    c->m_stepCount = m_stepCount;
    c->m_trackId = m_trackId;
    c->m_sportId = m_sportId;
    c->m_createrId = m_createrId;
    c->m_createrName = m_createrName;
    c->m_originCreaterId = m_originCreaterId;
    c->m_originCreaterName = m_originCreaterName;
    c->m_originCreaterNickname = m_originCreaterNickname;
    c->m_trackPs = m_trackPs;
    c->m_platform = m_platform;
    c->m_privacy = m_privacy;
    c->m_trackLoadOnMapStatus = m_trackLoadOnMapStatus;
    c->m_pausedTime = m_pausedTime;
    c->m_caloriesExhausted = m_caloriesExhausted;
    c->m_isSimulationData = m_isSimulationData;
    c->m_storeMark = m_storeMark;
    c->m_trackBackUpMarkStatus = m_trackBackUpMarkStatus;
    c->m_uploadattAchment = m_uploadattAchment;
    c->m_sportsBackUpMarkStatus = m_sportsBackUpMarkStatus;
    c->m_drawColor = m_drawColor;
    c->m_storeID = m_storeID;
    c->m_isRecording = m_isRecording;
    c->m_activityInfo = m_activityInfo;
    return c;
}

// The key strings are the archive format shared with decode and must stay as they are even if a
// member is renamed, as with showOnMap. Links, layout, attached values, fragment ID, label and
// address flag are not written.
QVariantMap KorvaTrackInfo::encode() const
{
    using trackarchive::putObject;
    QVariantMap a{{trackarchive::kClassKey, QString::fromLatin1(kArchiveClassName)}};
    a.insert(QStringLiteral("pointNum"), m_pointNum);
    a.insert(QStringLiteral("maxSpeed"), m_maxSpeed);
    // Writes the stored average, whereas copy takes the computed one.
    a.insert(QStringLiteral("avgSpeed"), m_avgSpeed);
    a.insert(QStringLiteral("maxElevation"), double(m_maxElevation));
    a.insert(QStringLiteral("minElevation"), double(m_minElevation));
    a.insert(QStringLiteral("totalMileage"), m_totalMileage);
    a.insert(QStringLiteral("totalClimbUp"), m_totalClimbUp);
    a.insert(QStringLiteral("totalClimbDown"), m_totalClimbDown);
    a.insert(QStringLiteral("markPointCount"), m_markPointCount);
    putObject(a, QStringLiteral("startTime"), objectOrNull(m_startTime));
    putObject(a, QStringLiteral("endTime"), objectOrNull(m_endTime));
    putObject(a, QStringLiteral("createTime"), objectOrNull(m_createTime));
    putObject(a, QStringLiteral("updateTime"), objectOrNull(m_updateTime));
    putObject(a, QStringLiteral("startPosName"), objectOrNull(m_startPosName));
    putObject(a, QStringLiteral("endPosName"), objectOrNull(m_endPosName));
    a.insert(QStringLiteral("startDistrictId"), m_startDistrictId);
    a.insert(QStringLiteral("endDistrictId"), m_endDistrictId);
    if (m_startPos)
        a.insert(QStringLiteral("startPos"), trackarchive::encodeLocation(*m_startPos));
    if (m_endPos)
        a.insert(QStringLiteral("endPos"), trackarchive::encodeLocation(*m_endPos));
    putObject(a, QStringLiteral("trackName"), objectOrNull(m_trackName));
    if (!m_trackTag.isEmpty())
        a.insert(QStringLiteral("trackTag"), m_trackTag);
    a.insert(QStringLiteral("sportType"), m_sportType);
    a.insert(QStringLiteral("trackType"), qint32(m_trackType));
    a.insert(QStringLiteral("sourceType"), qint32(m_sourceType));
    a.insert(QStringLiteral("stepCount"), m_stepCount);
    a.insert(QStringLiteral("trackId"), m_trackId);
    a.insert(QStringLiteral("sportId"), m_sportId);
    a.insert(QStringLiteral("createrId"), m_createrId);
    putObject(a, QStringLiteral("createrName"), objectOrNull(m_createrName));
    a.insert(QStringLiteral("originCreaterId"), m_originCreaterId);
    putObject(a, QStringLiteral("originCreaterName"), objectOrNull(m_originCreaterName));
    putObject(a, QStringLiteral("originCreaterNickname"), objectOrNull(m_originCreaterNickname));
    putObject(a, QStringLiteral("trackPs"), objectOrNull(m_trackPs));
    putObject(a, QStringLiteral("platform"), objectOrNull(m_platform));
    a.insert(QStringLiteral("privacy"), m_privacy);
    // Only the low 32 bits are kept; decode widens them again without sign, so 4294967295 is
    // written as -1 and reads back as 4294967295.
    a.insert(QStringLiteral("showOnMap"), qint32(m_trackLoadOnMapStatus));
    a.insert(QStringLiteral("pausedTime"), m_pausedTime);
    a.insert(QStringLiteral("caloriesExhausted"), m_caloriesExhausted);
    a.insert(QStringLiteral("isSimulationData"), m_isSimulationData);
    a.insert(QStringLiteral("storeMark"), qint32(m_storeMark));
    a.insert(QStringLiteral("trackBackUpMarkStatus"), qint32(m_trackBackUpMarkStatus));
    a.insert(QStringLiteral("uploadattAchment"), m_uploadattAchment);
    a.insert(QStringLiteral("sportsBackUpMarkStatus"), qint32(m_sportsBackUpMarkStatus));
    if (m_drawColor.isValid())
        a.insert(QStringLiteral("drawColor"), trackarchive::hexString(m_drawColor));
    a.insert(QStringLiteral("isRecording"), m_isRecording);
    if (m_activityInfo)
        a.insert(QStringLiteral("activityInfo"), *m_activityInfo);
    return a;
}

// Tolerates an incomplete archive: a missing number becomes 0, a missing flag false and a missing
// text null. The class entry is not checked here.
KorvaTrackInfoPtr KorvaTrackInfo::decode(const QVariantMap &a)
{
    KorvaTrackInfoPtr t = create();
    auto num = [&](const char *key) { return a.value(QLatin1String(key)); };
    t->m_pointNum = num("pointNum").toULongLong();
    t->m_maxSpeed = num("maxSpeed").toDouble();
    t->m_avgSpeed = num("avgSpeed").toDouble();
    t->m_maxElevation = num("maxElevation").toFloat();
    t->m_minElevation = num("minElevation").toFloat();
    t->m_totalMileage = num("totalMileage").toDouble();
    t->m_totalClimbUp = num("totalClimbUp").toDouble();
    t->m_totalClimbDown = num("totalClimbDown").toDouble();
    t->m_markPointCount = num("markPointCount").toULongLong();
    t->m_startTime = utcDate(num("startTime"));
    t->m_endTime = utcDate(num("endTime"));
    t->m_createTime = utcDate(num("createTime"));
    t->m_updateTime = utcDate(num("updateTime"));
    t->m_startPosName = num("startPosName").toString();
    t->m_endPosName = num("endPosName").toString();
    // Set directly: decoding does not look up the districts.
    t->m_startDistrictId = num("startDistrictId").toInt();
    t->m_endDistrictId = num("endDistrictId").toInt();
    t->m_startPos = trackarchive::decodeLocation(num("startPos"));
    t->m_endPos = trackarchive::decodeLocation(num("endPos"));
    t->m_trackName = num("trackName").toString();
    t->m_trackTag = num("trackTag").toStringList();
    // An archive without this key reads as 0, not as the -1 that a fresh summary starts with.
    t->m_sportType = a.contains(QStringLiteral("sportType")) ? num("sportType").toLongLong() : 0;
    t->m_trackType = qint8(num("trackType").toInt());
    t->m_sourceType = qint8(num("sourceType").toInt());
    t->m_stepCount = num("stepCount").toULongLong();
    t->m_trackId = num("trackId").toLongLong();
    t->m_sportId = num("sportId").toLongLong();
    t->m_createrId = num("createrId").toLongLong();
    t->m_createrName = num("createrName").toString();
    t->m_originCreaterId = num("originCreaterId").toLongLong();
    t->m_originCreaterName = num("originCreaterName").toString();
    t->m_originCreaterNickname = num("originCreaterNickname").toString();
    t->m_trackPs = num("trackPs").toString();
    t->m_platform = num("platform").toString();
    t->m_privacy = num("privacy").toBool();
    t->m_trackLoadOnMapStatus = quint64(quint32(num("showOnMap").toInt()));
    t->m_pausedTime = num("pausedTime").toDouble();
    t->m_caloriesExhausted = num("caloriesExhausted").toDouble();
    t->m_isSimulationData = num("isSimulationData").toBool();
    t->m_storeMark = qint16(num("storeMark").toInt());
    t->m_trackBackUpMarkStatus = qint8(num("trackBackUpMarkStatus").toInt());
    t->m_uploadattAchment = num("uploadattAchment").toBool();
    t->m_sportsBackUpMarkStatus = qint8(num("sportsBackUpMarkStatus").toInt());
    t->m_drawColor = trackarchive::colorFromHexRGB(num("drawColor").toString());
    if (t->m_drawColor.isValid()) {
        // The text carries alpha too; colorFromHexRGB reads only the colour channels.
        bool ok = false;
        // Skips the two-character prefix and takes the top byte as alpha: digits 80FF0000 give
        // 0x80, or 128. If the text does not parse, the alpha from colorFromHexRGB stays.
        const uint argb = num("drawColor").toString().mid(2).toUInt(&ok, 16);
        if (ok)
            t->m_drawColor.setAlpha(int(argb >> 24));
    }
    t->m_isRecording = num("isRecording").toBool();
    const QVariant activity = num("activityInfo");
    // Anything but a map leaves the value absent, which keeps "no activity" distinct from an empty
    // map.
    if (activity.typeId() == QMetaType::QVariantMap)
        t->m_activityInfo = activity.toMap();
    return t;
}

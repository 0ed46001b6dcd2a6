/*
 * Cuts a day's part out of the running recording and builds a sport track from it, with the
 * recording reached only through the interface given at construction. The days already divided are
 * kept in a map that is loaded from its archive on first use and written back whole at each
 * change. A recursive mutex guards that map; building a track and costing the day do not take it.
 */
#include "Tracks/Services/Recording/SportDayDivider.h"

#include "Base/Dates/DateUtility.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/KeyedArchiver.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Core/Files/LocalFileManager.h"
#include "Tracks/Services/Model/TrackPointRecord.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcSportDivision, "pendari.sport.division")

SportDayDivider::SportDayDivider(SportDivisionRecording &recording) : m_recording(recording) {}

QString SportDayDivider::arcPath()
{
    return QDir(LocalFileManager::documentDirectory()).filePath(QStringLiteral("sportDivideRecordMap.arc"));
}

QString SportDayDivider::dayKey(const QDateTime &date)
{
    const QDate day = DateUtility::datePart(date);
    return QStringLiteral("%1-%2-%3").arg(day.year()).arg(day.month()).arg(day.day());
}

KorvaTrackDataPtr SportDayDivider::generateDaySportTrackDataTillDate(const QDateTime &date)
{
    if (m_recording.sportType() == -1)
        return nullptr;
    const QDateTime start = m_recording.startTime();
    // A recording begun on 4 March and asked for on 5 March starts at midnight of the 5th; one
    // begun on the 5th starts at its own start time.
    const QDateTime from = DateUtility::isOtherDayFromDate(date, start) ? DateUtility::todayByDate(date) : start;
    return generateRecordDataFrom(from, date);
}

KorvaTrackDataPtr SportDayDivider::generateRecordDataFrom(const std::optional<QDateTime> &startTime,
                                                          const std::optional<QDateTime> &endTime)
{
    const qint64 sportType = m_recording.sportType();
    if (sportType == -1)
        return nullptr;
    const QDateTime from = startTime && startTime->isValid() ? *startTime : m_recording.startTime();
    const QDateTime to = endTime && endTime->isValid() ? *endTime : platform::Clock::now();
    const QByteArray points = m_recording.recordedPointsDataFromDate(from, to);
    // One record is 48 bytes, so a single point or none gives no track.
    if (points.size() <= TrackPointRecord::kSize)
        return nullptr;

    auto info = KorvaTrackInfo::create();
    info->setTrackType(KorvaTrackInfo::trackTypeFromSportType(sportType, m_recording.averageMovingSpeed()));
    info->setSportType(sportType);
    info->setSourceType(0);
    info->setStoreMark(KorvaTrackInfo::StoreMarkSport);
    info->setFragmentId(platform::UserDefaults::standardUserDefaults().integerForKey(QStringLiteral("fragmentId")));
    auto data = KorvaTrackData::create({TrackSegment(points)}, TrackPointDataList(), info);
    data->updateTrackInfoWithDataStatistics();
    // The bounds passed in, not those of the first and last point.
    if (startTime && startTime->isValid())
        info->setStartTime(*startTime);
    if (endTime && endTime->isValid())
        info->setEndTime(*endTime);
    return data;
}

void SportDayDivider::checkForSportDivideRecordMap()
{
    // The callers that need the map hold the mutex already, which is why it has to be recursive.
    std::lock_guard lock(m_mutex);
    if (m_sportDivideRecordMap)
        return;
    const auto stored = platform::KeyedArchiver::unarchiveObjectWithFile(arcPath());
    m_sportDivideRecordMap = stored ? stored->toMap() : QVariantMap();
}

bool SportDayDivider::hasSportDataBeenDividedForDay(const QDateTime &date)
{
    std::lock_guard lock(m_mutex);
    checkForSportDivideRecordMap();
    return m_sportDivideRecordMap->value(dayKey(date), false).toBool();
}

bool SportDayDivider::markSportDataHasBennDividedForDay(const QDateTime &date, const KorvaTrackDataPtr &)
{
    std::lock_guard lock(m_mutex);
    const QString key = dayKey(date);
    checkForSportDivideRecordMap();
    // The day is added to a copy, and the member takes it over only after the archive is written.
    // A failed write therefore leaves the map in memory as it was.
    QVariantMap changed = *m_sportDivideRecordMap;
    changed.insert(key, true);
    QString error;
    if (!platform::KeyedArchiver::archiveRootObject(changed, arcPath(), &error)) {
        qCWarning(lcSportDivision) << "cannot keep the divided days:" << error;
        return false;
    }
    m_sportDivideRecordMap = std::move(changed);
    return true;
}

void SportDayDivider::clearDivideRecordData()
{
    std::lock_guard lock(m_mutex);
    // An empty map counts as loaded, so later questions do not go back to the archive file.
    m_sportDivideRecordMap = QVariantMap();
    QFile::remove(arcPath());
    m_recording.resetCurrentDayStatistics();
}

double SportDayDivider::currentDayCalories() const
{
    const double distance = m_recording.currentDayMoveDistance();
    const double time = m_recording.currentDayMoveTime();
    // Metres per second times 3.6 gives km/h: 3000 m in 1200 s is 9 km/h for 20 minutes. Without
    // moving time both figures are 0, which avoids a division by zero.
    const double speed = time > 0 ? distance / time * 3.6 : 0;
    const double minutes = time > 0 ? time / 60 : 0;
    return m_recording.calories(m_recording.sportType(), speed, minutes);
}

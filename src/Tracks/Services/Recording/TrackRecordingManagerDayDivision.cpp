// Division of a running sport recording into one sport record per local calendar day.
#include "Tracks/Services/Recording/TrackRecordingManager.h"

#include "Base/Dates/DateUtility.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/KeyedArchiver.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Paths.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Tracks/Services/Store/TrackDataManager.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

using platform::UserDefaults;

namespace {
const QString kFragmentId = QStringLiteral("fragmentId");
constexpr double kMinimumDayMileage = 50.0;

// Midnight at the start of the date's local day, and the last second of that day. Both follow
// the local calendar, so a day of 23 or 25 hours around a daylight-saving change is one day.
QDateTime startOfLocalDay(const QDateTime &date)
{
    return date.toLocalTime().date().startOfDay(Qt::LocalTime).toUTC();
}

QDateTime lastSecondOfLocalDay(const QDateTime &date)
{
    return date.toLocalTime().date().addDays(1).startOfDay(Qt::LocalTime).toUTC().addSecs(-1);
}

} // namespace

QString TrackRecordingManager::arcPath()
{
    return SportDayDivider::arcPath();
}

void TrackRecordingManager::checkForSportDivideRecordMap() { m_divider->checkForSportDivideRecordMap(); }

bool TrackRecordingManager::hasSportDataBeenDividedForDay(const QDateTime &date)
{
    return m_divider->hasSportDataBeenDividedForDay(date);
}

void TrackRecordingManager::markSportDataHasBennDividedForDay(const QDateTime &date, const KorvaTrackDataPtr &data)
{
    m_divider->markSportDataHasBennDividedForDay(date, data);
}

void TrackRecordingManager::clearDivideRecordData() { m_divider->clearDivideRecordData(); }

KorvaTrackDataPtr TrackRecordingManager::generateDaySportTrackDataTillDate(const QDateTime &date)
{
    return m_divider->generateDaySportTrackDataTillDate(date);
}

KorvaTrackDataPtr TrackRecordingManager::generateRecordDataFrom(const std::optional<QDateTime> &from,
                                                                const std::optional<QDateTime> &to)
{
    return m_divider->generateRecordDataFrom(from, to);
}

double TrackRecordingManager::currentDayCalories() const { return m_divider->currentDayCalories(); }

void TrackRecordingManager::autoCreateSportDataTillDate(const std::optional<QDateTime> &till)
{
    // Unknown counts as not active: the division waits for the next call in the foreground.
    const bool active = TrackRecordingLinks::installed(links().applicationIsActive, "applicationIsActive")
                        && links().applicationIsActive();
    if (m_recrodingStatus == Idle || !active || m_sportType == -1 || !m_startTime.isValid())
        return;
    const QDateTime end = till ? *till : platform::Clock::now();
    QDateTime cursor = m_startTime;
    QDateTime d = std::min(lastSecondOfLocalDay(m_startTime), end);
    auto store = TrackDataManager::manager();
    while (d < end || (till && d == end)) {
        KorvaTrackDataPtr g;
        if (!hasSportDataBeenDividedForDay(d)) {
            g = generateDaySportTrackDataTillDate(d);
            if (g) {
                const KorvaTrackInfoPtr &info = g->trackInfo();
                const double moving = info->totalTime() - info->pausedTime();
                const double speed = moving > 0 ? info->totalMileage() / moving : 0;
                info->setCaloriesExhausted(calories(m_sportType, speed * 3.6, moving / 60.0));
                if (info->totalMileage() > kMinimumDayMileage) {
                    if (isStepActive(m_sportType))
                        info->setStepCount(attributeDayToSteps(cursor, d, info->caloriesExhausted(), info->totalMileage()));
                    qint64 fragment = UserDefaults::standardUserDefaults().integerForKey(kFragmentId);
                    if (fragment <= 0) {
                        const quint32 r1 = QRandomGenerator::global()->generate();
                        const quint32 r2 = QRandomGenerator::global()->generate();
                        fragment = qint64(platform::Clock::currentTime()) * 1000000 + qint64(r1 % 1000) * 1000
                                   + qint64(r2 % 1000);
                        UserDefaults::standardUserDefaults().setInteger(fragment, kFragmentId);
                        UserDefaults::standardUserDefaults().synchronize();
                    }
                    info->setFragmentId(fragment);
                    if (store)
                        store->saveTrackData(g);
                    platform::NotificationCenter::defaultCenter().post(kStepEngineDidSaveOneSportInfo);
                }
            }
        }
        if (d < end) {
            if (g && !hasSportDataBeenDividedForDay(d))
                markSportDataHasBennDividedForDay(d, g);
            d = std::min(lastSecondOfLocalDay(d.addSecs(1)), end);
            cursor = startOfLocalDay(d);
        } else {
            break;
        }
    }
}

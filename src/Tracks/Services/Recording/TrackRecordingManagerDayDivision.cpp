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
#include <QLoggingCategory>
#include <QRandomGenerator>

Q_DECLARE_LOGGING_CATEGORY(lcRecording)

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

// Whether the store holds a sport record of this recording (its fragment) for the day of d.
bool isDayStored(TrackDataManager *store, qint64 fragment, const QDateTime &d)
{
    if (!store || fragment <= 0)
        return false;
    const QDate day = d.toLocalTime().date();
    const auto records = store->sportsRecordByFragmentId(fragment, KorvaTrackInfo::StoreMarkSport);
    for (const KorvaTrackInfoPtr &record : records.value_or(KorvaTrackInfoList())) {
        if (record && record->startTime().toLocalTime().date() == day)
            return true;
    }
    return false;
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

bool TrackRecordingManager::markSportDataHasBennDividedForDay(const QDateTime &date, const KorvaTrackDataPtr &data)
{
    return m_divider->markSportDataHasBennDividedForDay(date, data);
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

bool TrackRecordingManager::autoCreateSportDataTillDate(const std::optional<QDateTime> &till)
{
    // Unknown counts as not active: the division waits for the next call in the foreground.
    const bool active = TrackRecordingLinks::installed(links().applicationIsActive, "applicationIsActive")
                        && links().applicationIsActive();
    if (m_recrodingStatus == Idle || !active || m_sportType == -1 || !m_startTime.isValid())
        return true;
    bool allStored = true;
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
                    qint64 fragment = UserDefaults::standardUserDefaults().integerForKey(kFragmentId);
                    // The id tells a day stored before a stop from one to store: a day stored
                    // under an id the next launch forgets would be stored a second time.
                    bool fragmentKept = true;
                    if (fragment <= 0) {
                        const quint32 r1 = QRandomGenerator::global()->generate();
                        const quint32 r2 = QRandomGenerator::global()->generate();
                        fragment = qint64(platform::Clock::currentTime()) * 1000000 + qint64(r1 % 1000) * 1000
                                   + qint64(r2 % 1000);
                        fragmentKept = UserDefaults::standardUserDefaults().storeObject(fragment, kFragmentId);
                    }
                    info->setFragmentId(fragment);
                    if (!fragmentKept) {
                        // Not marked: the next division tries this day again.
                        qCWarning(lcRecording) << "a day of the sport recording waits: its fragment id could not be stored";
                        allStored = false;
                        g = nullptr;
                    } else {
                        if (isStepActive(m_sportType))
                            info->setStepCount(attributeDayToSteps(cursor, d, info->caloriesExhausted(), info->totalMileage()));
                        if (isDayStored(store.get(), fragment, d)) {
                            // A day stored before the process stopped short of marking it is only marked now.
                            qCInfo(lcRecording) << "a divided day was already stored";
                        } else if (store && store->saveTrackData(g)) {
                            platform::NotificationCenter::defaultCenter().post(kStepEngineDidSaveOneSportInfo);
                        } else {
                            // Not marked: the next division tries this day again.
                            qCWarning(lcRecording) << "a day of the sport recording was not stored";
                            allStored = false;
                            g = nullptr;
                        }
                    }
                }
            }
        }
        if (d < end) {
            if (g && !hasSportDataBeenDividedForDay(d) && !markSportDataHasBennDividedForDay(d, g))
                qCWarning(lcRecording) << "a divided day could not be marked; the store's copy keeps it from going twice";
            d = std::min(lastSecondOfLocalDay(d.addSecs(1)), end);
            cursor = startOfLocalDay(d);
        } else {
            break;
        }
    }
    return allStored;
}

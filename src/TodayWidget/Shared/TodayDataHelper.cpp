#include "TodayWidget/Shared/TodayDataHelper.h"

#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/UserDefaults.h"
#include "TodayWidget/Shared/TodayDataKeys.h"

#include <cmath>

using namespace todaydata;

platform::UserDefaults &TodayDataHelper::groupDefaults()
{
    return platform::UserDefaults::appGroup(kAppGroupId);
}

quint64 TodayDataHelper::trackRecordingStatus()
{
    return quint64(groupDefaults().integerForKey(kTrackRecordingStatus));
}

bool TodayDataHelper::isRecording()
{
    if (trackRecordingStatus() == 0)
        return false;
    const std::optional<QDateTime> stamp = appActiveTimesTamp();
    if (!stamp)
        return true;
    const double age = double(stamp->msecsTo(platform::Clock::now())) / 1000.0;
    return age < kLiveTimestampSeconds;
}

std::optional<QDateTime> TodayDataHelper::appActiveTimesTamp()
{
    const QVariant value = groupDefaults().objectForKey(kAppActiveTimestamp);
    if (!value.isValid())
        return std::nullopt;
    const QDateTime date = value.toDateTime();
    if (!date.isValid())
        return std::nullopt;
    return date;
}

qint64 TodayDataHelper::sportType() { return groupDefaults().integerForKey(kSportType); }
qint64 TodayDataHelper::trackType() { return groupDefaults().integerForKey(kTrackType); }
double TodayDataHelper::startTime() { return groupDefaults().doubleForKey(kStartTime); }

double TodayDataHelper::totalTime()
{
    const double start = startTime();
    return start > 0 ? platform::Clock::currentTime() - start : 0;
}

qint64 TodayDataHelper::moveTime() { return groupDefaults().integerForKey(kMovingTime); }
double TodayDataHelper::totalDistence() { return groupDefaults().doubleForKey(kTotalDistance); }
double TodayDataHelper::maxSpeed() { return groupDefaults().doubleForKey(kMaxSpeed); }
double TodayDataHelper::maxElevation() { return groupDefaults().doubleForKey(kMaxElevation); }
double TodayDataHelper::minElevation() { return groupDefaults().doubleForKey(kMinElevation); }
double TodayDataHelper::totalClimpUp() { return groupDefaults().doubleForKey(kTotalClimbUp); }
double TodayDataHelper::totalClimpDown() { return groupDefaults().doubleForKey(kTotalClimbDown); }
quint64 TodayDataHelper::stepCount() { return quint64(groupDefaults().integerForKey(kStepCount)); }
double TodayDataHelper::calorie() { return groupDefaults().doubleForKey(kTotalCalorie); }
double TodayDataHelper::lastHeading() { return groupDefaults().doubleForKey(kLastHeading); }

std::optional<QVariantMap> TodayDataHelper::lastRecordingPoint()
{
    const QVariant value = groupDefaults().objectForKey(kLastPoint);
    if (!value.isValid() || value.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    return value.toMap();
}

double TodayDataHelper::averageMovingSpeed()
{
    const qint64 moving = moveTime();
    return moving == 0 ? 0 : totalDistence() / double(moving);
}

double TodayDataHelper::currentTimePerKm()
{
    const std::optional<QVariantMap> point = lastRecordingPoint();
    const float v = point ? float(point->value(kPointSpeed).toDouble()) : 0.0f;
    if (!(v > 0))
        return 0;
    const float perMinute = v * 60.0f;
    return 1000.0 / double(perMinute);
}

float TodayDataHelper::averageMovingTimePerKm()
{
    const float v = float(averageMovingSpeed());
    if (!(v > 0))
        return 0;
    return 1000.0f / (v * 60.0f);
}

QVariantMap TodayDataHelper::setUpTypeDic()
{
    return defaultDataItemLists();
}

std::optional<QString> TodayDataHelper::keyForTrackRecordingDicDataFlagWithTrackOrSport(int trackOrSport, qint64 type)
{
    return typeKey(Side::Widget, trackOrSport, type);
}

std::optional<QString> TodayDataHelper::getKey()
{
    return recordingKey(Side::Widget, trackType(), sportType());
}

std::optional<QVariantList> TodayDataHelper::sportTypeArray()
{
    platform::UserDefaults &suite = groupDefaults();
    QVariant stored = suite.objectForKey(kDataItemLists);
    QVariantMap lists;
    if (stored.isValid() && stored.typeId() == QMetaType::QVariantMap) {
        lists = stored.toMap();
    } else {
        lists = setUpTypeDic();
        suite.setObject(lists, kDataItemLists);
        suite.synchronize();
    }
    const std::optional<QString> key = getKey();
    if (!key || key->isEmpty() || !lists.contains(*key))
        return std::nullopt;
    return lists.value(*key).toList();
}

QString TodayDataHelper::formatedStringFromTimeInterval(double seconds)
{
    const qint64 s = qint64(seconds);
    const qint64 h = qint64(seconds / 3600);
    if (h >= 1)
        return QString::asprintf("%.2lld:%.2lld", h, (s / 60) % 60);
    return QString::asprintf("%.2lld:%.2lld", (s / 60) % 60, s % 60);
}

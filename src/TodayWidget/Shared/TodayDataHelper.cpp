/*
 * Answers what the widget shows about the current recording, from single stored values to derived
 * times, speeds and the data item list. Stored readings go through suiteValue, which takes them
 * from the in-memory copy once following has begun and from the suite itself before that. Derived
 * figures are computed from these readings at each call, so they are as fresh as the last reload
 * while the copy is in use. The item list takes its key from the track and sport types and looks
 * it up in the stored table or the defaults.
 */
#include "TodayWidget/Shared/TodayDataHelper.h"

#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Shared.h"
#include "Platform/Foundation/UserDefaults.h"
#include "TodayWidget/Shared/TodayDataKeys.h"

#include <QFileInfo>
#include <QFileSystemWatcher>

#include <cmath>

using namespace todaydata;

namespace {

// The widget's copy of the suite. A save replaces the file, which ends a watch on the file
// itself, so the folder is watched as well and the file's watch is set again after each change.
class SuiteCopy
{
public:
    SuiteCopy()
    {
        const QString path = TodayDataHelper::groupDefaults().filePath();
        m_file = path;
        m_folder = QFileInfo(path).absolutePath();
        QObject::connect(&m_watcher, &QFileSystemWatcher::fileChanged, [this](const QString &) { reload(); });
        QObject::connect(&m_watcher, &QFileSystemWatcher::directoryChanged, [this](const QString &) { reload(); });
        reload();
    }

    void reload()
    {
        // Adding only paths that exist and are not yet watched lets this run after every change.
        // While the file is missing, the folder's watch reports its creation, and the reload that
        // follows picks the file up.
        if (!m_watcher.directories().contains(m_folder) && QFileInfo::exists(m_folder))
            m_watcher.addPath(m_folder);
        if (!m_watcher.files().contains(m_file) && QFileInfo::exists(m_file))
            m_watcher.addPath(m_file);
        // The whole map is replaced, so a key removed from the suite disappears here too.
        m_values = TodayDataHelper::groupDefaults().dictionaryRepresentation();
    }

    QVariant value(const QString &key) const { return m_values.value(key); }

private:
    QFileSystemWatcher m_watcher;
    QString m_file;
    QString m_folder;
    QVariantMap m_values;
};

QVariant suiteValue(const QString &key)
{
    // Asking exists() first keeps a plain read from creating the copy and so starting to follow.
    if (platform::Shared<SuiteCopy>::exists())
        return platform::Shared<SuiteCopy>::instance().value(key);
    return TodayDataHelper::groupDefaults().objectForKey(key);
}

// A missing or unconvertible value reads as 0, so a suite without a status counts as Idle.
qint64 integerValue(const QString &key) { return suiteValue(key).toLongLong(); }
double doubleValue(const QString &key) { return suiteValue(key).toDouble(); }

} // namespace

platform::UserDefaults &TodayDataHelper::groupDefaults()
{
    return platform::UserDefaults::appGroup(kAppGroupId);
}

void TodayDataHelper::followSuiteChanges()
{
    platform::Shared<SuiteCopy>::instance();
}

bool TodayDataHelper::followsSuiteChanges()
{
    return platform::Shared<SuiteCopy>::exists();
}

void TodayDataHelper::reloadSuiteCopy()
{
    if (platform::Shared<SuiteCopy>::exists())
        platform::Shared<SuiteCopy>::instance().reload();
}

quint64 TodayDataHelper::trackRecordingStatus()
{
    return quint64(integerValue(kTrackRecordingStatus));
}

bool TodayDataHelper::isRecording()
{
    if (trackRecordingStatus() == Idle)
        return false;
    // Without a usable heartbeat the status alone decides; Paused and AutoPaused count as
    // recording as well.
    const std::optional<QDateTime> stamp = appActiveTimesTamp();
    if (!stamp)
        return true;
    // Positive when the heartbeat lies in the past: 1.5 s old is live, exactly 2 s old is not,
    // exactly 2 s ahead still is.
    const double age = double(stamp->msecsTo(platform::Clock::now())) / 1000.0;
    return age < kLiveTimestampSeconds && age >= -kLiveTimestampSeconds;
}

std::optional<QDateTime> TodayDataHelper::appActiveTimesTamp()
{
    const QVariant value = suiteValue(kAppActiveTimestamp);
    if (!value.isValid())
        return std::nullopt;
    const QDateTime date = value.toDateTime();
    if (!date.isValid())
        return std::nullopt;
    return date;
}

qint64 TodayDataHelper::sportType() { return integerValue(kSportType); }
qint64 TodayDataHelper::trackType() { return integerValue(kTrackType); }
double TodayDataHelper::startTime() { return doubleValue(kStartTime); }

double TodayDataHelper::totalTime()
{
    const double start = startTime();
    // Wall-clock time since the start, pauses included. Without the guard a missing start, read as
    // 0, would give the clock's entire value.
    return start > 0 ? platform::Clock::currentTime() - start : 0;
}

qint64 TodayDataHelper::moveTime() { return integerValue(kMovingTime); }
double TodayDataHelper::totalDistence() { return doubleValue(kTotalDistance); }
double TodayDataHelper::maxSpeed() { return doubleValue(kMaxSpeed); }
double TodayDataHelper::maxElevation() { return doubleValue(kMaxElevation); }
double TodayDataHelper::minElevation() { return doubleValue(kMinElevation); }
double TodayDataHelper::totalClimpUp() { return doubleValue(kTotalClimbUp); }
double TodayDataHelper::totalClimpDown() { return doubleValue(kTotalClimbDown); }
quint64 TodayDataHelper::stepCount() { return quint64(integerValue(kStepCount)); }
double TodayDataHelper::calorie() { return doubleValue(kTotalCalorie); }
double TodayDataHelper::lastHeading() { return doubleValue(kLastHeading); }

std::optional<QVariantMap> TodayDataHelper::lastRecordingPoint()
{
    const QVariant value = suiteValue(kLastPoint);
    if (!value.isValid() || value.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    return value.toMap();
}

double TodayDataHelper::averageMovingSpeed()
{
    const qint64 moving = moveTime();
    // Zero moving time would divide by zero, so it yields 0, which the pace below treats as no
    // pace.
    return moving == 0 ? 0 : totalDistence() / double(moving);
}

double TodayDataHelper::currentTimePerKm()
{
    const std::optional<QVariantMap> point = lastRecordingPoint();
    const float v = point ? float(point->value(kPointSpeed).toDouble()) : 0.0f;
    // Written as a negation so that NaN is turned away along with zero and negative speeds.
    if (!(v > 0))
        return 0;
    // Metres per second become metres per minute, and the result is minutes per kilometre: 2.5
    // gives 150, then 1000 / 150, about 6.67.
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
    // A nonzero track type wins over the sport type: track type 3 gives "FlagShip" whatever the
    // sport. With both missing, each reads as 0 and the key is "FlagWalk".
    return recordingKey(Side::Widget, trackType(), sportType());
}

std::optional<QVariantList> TodayDataHelper::sportTypeArray()
{
    // Without a stored table the defaults answer from memory: the application writes the
    // table (its item chooser makes the same one), the widget never does.
    static const QVariantMap defaults = setUpTypeDic();
    const QVariant stored = suiteValue(kDataItemLists);
    // A stored table replaces the defaults entirely; a type it lacks gives no list rather than the
    // default one.
    const QVariantMap lists = stored.isValid() && stored.typeId() == QMetaType::QVariantMap ? stored.toMap() : defaults;
    const std::optional<QString> key = getKey();
    if (!key || key->isEmpty() || !lists.contains(*key))
        return std::nullopt;
    return lists.value(*key).toList();
}

QString TodayDataHelper::formatedStringFromTimeInterval(double seconds)
{
    // Fractions are cut off, not rounded: 59.9 shows "00:59", 125 shows "02:05" and 3725 shows
    // "01:02", its last 5 seconds dropped.
    const qint64 s = qint64(seconds);
    const qint64 h = qint64(seconds / 3600);
    if (h >= 1)
        return QString::asprintf("%.2lld:%.2lld", h, (s / 60) % 60);
    return QString::asprintf("%.2lld:%.2lld", (s / 60) % 60, s % 60);
}

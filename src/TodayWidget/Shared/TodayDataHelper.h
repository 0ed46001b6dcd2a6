#pragma once

#include <QDateTime>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

namespace platform {
class UserDefaults;
}

// The reader of the app-group suite the recorder mirrors into, built into the application and
// the widget. By default every value is read from the suite at the time of the call; the
// widget reads a copy instead (followSuiteChanges). The reader never writes the suite: only
// the application does.
class TodayDataHelper
{
public:
    static platform::UserDefaults &groupDefaults();

    // From now on the reader answers from a copy of the suite that is read again only when the
    // suite's file changes, so the widget's 30 Hz loop never looks at the file itself. The copy
    // lives until the shared instances are reset.
    static void followSuiteChanges();
    static bool followsSuiteChanges();
    // Reads the copy again now (what a change of the file does).
    static void reloadSuiteCopy();

    // What trackRecordingStatus holds: the recorder's status as the application writes it.
    enum RecordingStatus : quint64 { Idle = 0, Paused = 1, Recording = 2, AutoPaused = 3 };
    static quint64 trackRecordingStatus();
    // Not idle, and the application's heartbeat is absent, younger than two seconds, or at
    // most two seconds ahead of this clock.
    static bool isRecording();
    static std::optional<QDateTime> appActiveTimesTamp();
    static qint64 sportType();
    static qint64 trackType();
    static double startTime();
    static double totalTime();
    static qint64 moveTime();
    static double totalDistence();
    static double maxSpeed();
    static double maxElevation();
    static double minElevation();
    static double totalClimpUp();
    static double totalClimpDown();
    static quint64 stepCount();
    static double calorie();
    static double lastHeading();
    static std::optional<QVariantMap> lastRecordingPoint();
    static double averageMovingSpeed();
    static double currentTimePerKm();
    static float averageMovingTimePerKm();

    // The data item list of the recording's type, from the default table (kept in memory, not
    // stored) while the suite has none.
    static std::optional<QVariantList> sportTypeArray();
    static QVariantMap setUpTypeDic();
    static std::optional<QString> getKey();
    static std::optional<QString> keyForTrackRecordingDicDataFlagWithTrackOrSport(int trackOrSport, qint64 type);

    // "hh:mm" from an hour on, else "mm:ss".
    static QString formatedStringFromTimeInterval(double seconds);
};

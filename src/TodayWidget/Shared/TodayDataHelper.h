#pragma once

#include <QDateTime>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

namespace platform {
class UserDefaults;
}

// The widget's reader of the app-group suite the recorder mirrors into. Every value is read
// from the suite at the time of the call.
class TodayDataHelper
{
public:
    static platform::UserDefaults &groupDefaults();

    static quint64 trackRecordingStatus();
    // Not idle, and the application's heartbeat is absent or younger than two seconds.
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

    // The data item list of the recording's type; the default table is stored when the suite
    // has none (the reader's only write).
    static std::optional<QVariantList> sportTypeArray();
    static QVariantMap setUpTypeDic();
    static std::optional<QString> getKey();
    static std::optional<QString> keyForTrackRecordingDicDataFlagWithTrackOrSport(int trackOrSport, qint64 type);

    // "hh:mm" from an hour on, else "mm:ss".
    static QString formatedStringFromTimeInterval(double seconds);
};

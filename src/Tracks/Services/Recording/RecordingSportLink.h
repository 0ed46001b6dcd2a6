#pragma once

#include <QDateTime>

#include <functional>
#include <optional>

// What the recorder asks of the sport services: the calories of a sport, which sports count
// steps, and the step counter's pieces over the recording. The sport subsystem fills it when
// the application starts (SportRecorderLink::joinTrackRecorder); unset, nothing counts steps
// and nothing burns calories.
struct RecordingSportLink
{
    static RecordingSportLink &shared();

    // kcal for minutes of the sport at speed (km/h).
    std::function<double(qint64 sportType, double speed, double minutes)> calories;
    std::function<bool(qint64 sportType)> countsSteps;
    // Ends the step counter's sport recording when the sport counted steps, and its cursor now.
    std::function<void(bool countedSteps)> stopStepRecording;
    // The steps counted from the time to now; none when the counter has nothing to say.
    std::function<std::optional<quint64>(const QDateTime &from)> stepCountFrom;
    // Hands the day's calories and mileage to the step pieces of [from, to]; their steps.
    std::function<quint64(const QDateTime &from, const QDateTime &to, double calories, double mileage)> attributeDayToSteps;
};

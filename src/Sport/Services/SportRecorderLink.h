#pragma once

#include <QtGlobal>

#include <functional>

// What the step engine reads of the track recorder. Start-up fills these (joinTrackRecorder);
// until then, and while the recorder does not exist, no recording runs.
class SportRecorderLink
{
public:
    static SportRecorderLink &shared();

    // Joins the step engine and the track recorder both ways: these read the recorder, and the
    // recorder's sport link (calories, sports that count steps, the step pieces of a recording)
    // reads the sport services. Start-up calls it once; so do tests that record a sport.
    static void joinTrackRecorder();

    std::function<quint32()> recrodingStatus;           // 0 idle, 1 paused, 2 recording, 3 auto-paused
    std::function<qint64()> sportType;                  // -1 for a plain track
    std::function<double()> currentDayMoveDistance;     // metres
    std::function<double()> currentDayCalories;         // kcal
    std::function<void()> resetCurrentDayStatistics;

    quint32 status() const { return recrodingStatus ? recrodingStatus() : 0; }
    qint64 recordingSportType() const { return sportType ? sportType() : -1; }
    double dayDistance() const { return currentDayMoveDistance ? currentDayMoveDistance() : 0; }
    double dayCalories() const { return currentDayCalories ? currentDayCalories() : 0; }
    void resetDayStatistics() const
    {
        if (resetCurrentDayStatistics)
            resetCurrentDayStatistics();
    }
};

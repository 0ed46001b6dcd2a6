#pragma once

#include <QtGlobal>

#include <functional>

// What the step engine reads of the track recorder. The recorder installs these when it is
// created; until then no recording runs.
class SportRecorderLink
{
public:
    static SportRecorderLink &shared();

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

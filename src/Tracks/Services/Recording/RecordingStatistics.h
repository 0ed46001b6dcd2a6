#pragma once

#include "Tracks/Services/Model/TrackPointRecord.h"

#include <optional>

// The running figures of a recording.
struct RecordingTotals
{
    double distance = 0;
    double climbUp = 0;
    double climbDown = 0;
    double maxSpeed = 0;
    double maxElevation = 0;
    double minElevation = 0;
};

// Counts points one by one by the same rules as the statistics of a stored track (ground
// distance, climb in steps of at least 20 m from the last climb reference, which also adds
// that step's vertical length), so the live figures equal those the saved track shows.
class RecordingStatistics
{
public:
    static constexpr double kClimbStep = 20.0;

    // The distance the point added.
    double add(const TrackPointRecord &point);
    void reset() { *this = RecordingStatistics(); }

    const RecordingTotals &totals() const { return m_totals; }
    bool hasPoints() const { return m_last.has_value(); }
    std::optional<TrackPointRecord> last() const { return m_last; }

private:
    RecordingTotals m_totals;
    std::optional<TrackPointRecord> m_last;
    std::optional<TrackPointRecord> m_reference;
};

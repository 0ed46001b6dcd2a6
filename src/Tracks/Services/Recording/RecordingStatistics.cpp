/*
 * Folds points one at a time into running distance, climb, speed and elevation figures. The last
 * point moves with every call, while the climb reference moves only after a full step in altitude.
 */
#include "Tracks/Services/Recording/RecordingStatistics.h"

#include "Tracks/Services/Model/TrackGeodesy.h"

#include <algorithm>
#include <cmath>

double RecordingStatistics::add(const TrackPointRecord &point)
{
    if (!m_last) {
        m_totals.maxElevation = point.altitude;
        m_totals.minElevation = point.altitude;
        m_totals.maxSpeed = point.speed;
        m_last = point;
        m_reference = point;
        return 0;
    }
    double added = trackgeo::groundDistance(*m_last, point);
    const double dz = point.altitude - m_reference->altitude;
    if (std::abs(dz) >= kClimbStep) {
        if (dz > 0)
            m_totals.climbUp += dz;
        else
            m_totals.climbDown -= dz;
        // Ground length is already counted leg by leg, so only the excess is added: 50 m in space
        // over 40 m of ground adds 10.
        added += trackgeo::spatialDistance(*m_reference, point) - trackgeo::groundDistance(*m_reference, point);
        m_reference = point;
    }
    m_totals.distance += added;
    m_totals.maxElevation = std::max(m_totals.maxElevation, point.altitude);
    m_totals.minElevation = std::min(m_totals.minElevation, point.altitude);
    m_totals.maxSpeed = std::max(m_totals.maxSpeed, point.speed);
    m_last = point;
    return added;
}

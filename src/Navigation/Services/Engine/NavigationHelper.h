#pragma once

#include "Tracks/Services/Model/TrackSegment.h"

#include "Platform/Device/Location.h"

#include <QList>

#include <memory>

// The remaining length along one segment: for every point the metres along the line to the
// end of the navigation (the last point, or the first when reversed).
class NavigationHelper
{
public:
    void setNavTrackSegment(const TrackSegment &segment, bool reverse);
    // The nearest point's map distance plus its remaining length; 0 for a segment without points.
    double distanceToEndFromCoordinate(const platform::LocationCoordinate2D &coordinate) const;

    bool reverse() const { return m_reverse; }
    const TrackSegment &trackSegment() const { return m_trackSegment; }
    const QList<double> &lengthToEndArray() const { return m_lengthToEndArray; }

private:
    TrackSegment m_trackSegment;
    bool m_reverse = false;
    QList<double> m_lengthToEndArray;
};

using NavigationHelperPtr = std::shared_ptr<NavigationHelper>;

#pragma once

#include <QtGlobal>

#include <memory>

// The options of a navigation along a track; only the direction is in use.
class TrackNavigationData
{
public:
    static constexpr qint32 kDefaultNumberId = 100;

    qint32 numberId() const { return m_numberId; }
    void setNumberId(qint32 numberId) { m_numberId = numberId; }
    // 0 forward (towards the track's end), anything else reverse.
    qint32 reverseNavigation() const { return m_reverseNavigation; }
    void setReverseNavigation(qint32 reverse) { m_reverseNavigation = reverse; }

private:
    qint32 m_numberId = kDefaultNumberId;
    qint32 m_reverseNavigation = 0;
};

using TrackNavigationDataPtr = std::shared_ptr<TrackNavigationData>;

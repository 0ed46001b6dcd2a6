#pragma once

#include <QtGlobal>

#include <memory>

// The options of a navigation along a track: its direction and the trip's own switches, which
// the engine reads instead of the global broadcast settings, so a trip never rewrites them.
class TrackNavigationData
{
public:
    static constexpr qint32 kDefaultNumberId = 100;

    qint32 numberId() const { return m_numberId; }
    void setNumberId(qint32 numberId) { m_numberId = numberId; }
    // 0 forward (towards the track's end), anything else reverse.
    qint32 reverseNavigation() const { return m_reverseNavigation; }
    void setReverseNavigation(qint32 reverse) { m_reverseNavigation = reverse; }
    bool openDeviateWarning() const { return m_openDeviateWarning; }
    void setOpenDeviateWarning(bool open) { m_openDeviateWarning = open; }
    bool openMarkPointSound() const { return m_openMarkPointSound; }
    void setOpenMarkPointSound(bool open) { m_openMarkPointSound = open; }
    // The trip speaks when either announcement is on, whatever the global voice switch says.
    bool openVoice() const { return m_openDeviateWarning || m_openMarkPointSound; }

private:
    qint32 m_numberId = kDefaultNumberId;
    qint32 m_reverseNavigation = 0;
    bool m_openDeviateWarning = true;
    bool m_openMarkPointSound = true;
};

using TrackNavigationDataPtr = std::shared_ptr<TrackNavigationData>;

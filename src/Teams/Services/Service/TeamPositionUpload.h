#pragma once

#include "Platform/Device/Location.h"

#include <QByteArray>

#include <functional>
#include <optional>

class TeamBusinessHandler;

// The user's own position sent to the message server while the user shares position in a
// real team, and the loaded team's member positions sent back every 61 ticks. Counted in
// heartbeat ticks; main thread.
class TeamPositionUpload
{
public:
    static constexpr quint16 kUploadMyPositionCommand = 0x0155; // module U, operation 1
    static constexpr quint32 kLongestUploadTicks = 600;
    static constexpr double kJumpMetres = 1000;
    static constexpr quint32 kTransmitTicks = 61;

    using FixSource = std::function<std::optional<platform::Location>()>;

    explicit TeamPositionUpload(TeamBusinessHandler &handler);

    // The location service's current fix unless tests give another source.
    void setFixSource(FixSource source) { m_fixSource = std::move(source); }
    std::optional<platform::Location> currentFix() const;

    void timeBeat();
    void locationDidUpdate(const platform::Location &fix);
    // Sends the fix now; without a fix, the next one is sent as soon as it comes.
    void uploadMyLocation(const std::optional<platform::Location> &fix);
    void uploadCurrentFix() { uploadMyLocation(currentFix()); }
    void resetTransmitCount() { m_transmitPosTimeCount = 0; }

    // The own position record: the fix's time and kind, a negative speed as 0.
    static QByteArray positionData(const platform::Location &fix);

    std::optional<platform::Location> preLocation() const { return m_preLocation; }
    quint32 uploadMyPosTimeCount() const { return m_uploadMyPosTimeCount; }
    quint32 transmitPosTimeCount() const { return m_transmitPosTimeCount; }
    bool isNeedUploadMyLocation() const { return m_isNeedUploadMyLocation; }

private:
    TeamBusinessHandler &m_handler;
    FixSource m_fixSource;
    std::optional<platform::Location> m_preLocation;
    quint32 m_uploadMyPosTimeCount = 0;
    quint32 m_transmitPosTimeCount = 0;
    bool m_isNeedUploadMyLocation = false;
};

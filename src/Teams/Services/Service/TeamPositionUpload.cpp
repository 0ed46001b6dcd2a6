/*
 * Sends the user's own position to the message server once enough time or distance has built up
 * since the last upload. Heartbeats in timeBeat() and new fixes in locationDidUpdate() both lead
 * to uploadMyLocation(), which, given a fix, moves the reference position and clears the tick
 * count that the two share. timeBeat() also paces the handler's request for the loaded team's
 * member positions with a separate count.
 */
#include "Teams/Services/Service/TeamPositionUpload.h"

#include "Map/Services/Location/KRLocationService.h"
#include "Map/Services/Location/KRUserLocation.h"
#include "Messaging/Services/Socket/KorvaIMPosInfo.h"
#include "Messaging/Services/Socket/KorvaneIMSocketHandle.h"
#include "Messaging/Services/Teams/TeamBusinessHandler.h"
#include "Platform/Foundation/Clock.h"

#include <limits>

namespace {
// Locating types of a position record: found by satellites, or by cell towers and Wi-Fi.
constexpr qint32 kSatelliteFix = 0;
constexpr qint32 kNetworkFix = 1;
} // namespace

TeamPositionUpload::TeamPositionUpload(TeamBusinessHandler &handler)
    : m_handler(handler)
{
}

std::optional<platform::Location> TeamPositionUpload::currentFix() const
{
    if (m_fixSource)
        return m_fixSource();
    return KRLocationService::sharedService().userLocation()->location();
}

QByteArray TeamPositionUpload::positionData(const platform::Location &fix)
{
    KorvaIMPosInfo position = KorvaIMPosInfo::initWithLocation(fix);
    // A satellite fix knows its height; one from cell towers or Wi-Fi does not.
    const bool satellite = fix.verticalAccuracy() >= 0;
    position.setLocatingType(satellite ? kSatelliteFix : kNetworkFix);
    position.gpsOn = satellite;
    if (!fix.timestamp().isValid())
        position.setTimeStamp(platform::Clock::now());
    if (position.speed < 0)
        position.setSpeed(0);
    return position.makeData();
}

void TeamPositionUpload::uploadMyLocation(const std::optional<platform::Location> &fix)
{
    if (!fix) {
        m_isNeedUploadMyLocation = true;
        return;
    }
    // The reference moves and the count restarts before any reply, and the reply is ignored, so a
    // failed send waits until the next upload is due.
    m_preLocation = fix;
    m_uploadMyPosTimeCount = 0;
    KorvaneIMSocketHandle::defaultHandler().sendData(positionData(*fix), kUploadMyPositionCommand,
                                                     [](qint32, const QString &, const QByteArray &) {});
}

void TeamPositionUpload::timeBeat()
{
    if (m_handler.isUploadMyLoction()) {
        const std::optional<platform::Location> fix = currentFix();
        if (!m_preLocation)
            m_preLocation = fix;
        ++m_uploadMyPosTimeCount;
        // Without a fix the upload sets the waiting flag and leaves the count at 600 or more, so
        // the following beats try again.
        if (m_uploadMyPosTimeCount >= kLongestUploadTicks) {
            uploadMyLocation(fix);
        } else if (fix && m_preLocation && m_uploadMyPosTimeCount >= m_handler.shareTime()
                   && fix->distanceFromLocation(*m_preLocation) >= m_handler.shareDistance()) {
            uploadMyLocation(fix);
        }
    }
    // With no team loaded the && stops before the increment, so the count keeps its value until a
    // team is loaded again.
    if (m_handler.loadingTeamId() != 0 && ++m_transmitPosTimeCount >= kTransmitTicks) {
        m_handler.transmitMemberPos();
        m_transmitPosTimeCount = 0;
    }
}

void TeamPositionUpload::locationDidUpdate(const platform::Location &fix)
{
    if (!m_handler.isUploadMyLoction())
        return;
    if (m_isNeedUploadMyLocation) {
        m_isNeedUploadMyLocation = false;
        uploadMyLocation(fix);
        return;
    }
    // With no earlier position the distance is infinite, so the first fix passes the 1000 metre
    // test and goes out at once. A 300 metre move has to reach shareDistance() and also wait for
    // shareTime().
    const double moved = m_preLocation ? fix.distanceFromLocation(*m_preLocation) : std::numeric_limits<double>::infinity();
    if (moved >= kJumpMetres || (moved >= m_handler.shareDistance() && m_uploadMyPosTimeCount >= m_handler.shareTime()))
        uploadMyLocation(fix);
}

/*
 * Asks the server for ground altitudes over HTTP and sends the user's position over the message
 * socket. The automatic report is driven by a heartbeat that calls autoUpdateMylocationToServer:
 * it counts ticks in one shared counter, sends through updateMylocationToServer once enough have
 * passed and a fix is there, and lets the server's answer decide whether the count starts again.
 * That counter is to be touched on the main thread alone.
 */
#include "Map/Services/Location/LocationHelper.h"

#include "Base/Extensions/VariantMapUtility.h"
#include "Core/Network/HttpClientEngine.h"
#include "Core/Network/NSParameterHelper.h"
#include "Map/Services/Location/KRLocationService.h"
#include "Map/Services/Location/KRUserLocation.h"
#include "Messaging/Services/Socket/KorvaIMPosInfo.h"
#include "Messaging/Services/Socket/KorvaneIMSocketHandle.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Shared.h"

#include <QLoggingCategory>
#include <QPointer>

#include <atomic>

Q_LOGGING_CATEGORY(lcLocationHelper, "pendari.location.report")

namespace {
// The heartbeat ticks counted towards the next automatic report; main thread.
struct ReportCounter
{
    qint32 ticks = 0;
};

// One instance is shared by the heartbeat, the answer handler and reportCounter, so all three see
// the same count.
ReportCounter &counter()
{
    return platform::Shared<ReportCounter>::instance();
}
} // namespace

HttpOperationPtr LocationHelper::elevationCorrectionGetBatchAltitudeByLatlngs(
    const QList<platform::LocationCoordinate2D> &coordinates, int count, AltitudeBlock response)
{
    QVariantList latlngs;
    // Bounded by both numbers: a count of 5 with 3 coordinates sends 3.
    for (int i = 0; i < count && i < coordinates.size(); ++i) {
        latlngs.append(QVariantMap{{QStringLiteral("lat"), coordinates[i].latitude},
                                   {QStringLiteral("lng"), coordinates[i].longitude}});
    }
    return HttpClientEngine::shareClientEngine().postRequestToInterface(
        QStringLiteral("getBatchAltitudeByLatlngs"), QVariantMap{{QStringLiteral("latlngs"), latlngs}},
        NSParameterHelper::baseParameter(), 0,
        [response](qint64, const QVariant &reply, bool success) {
            // The request is sent even without a handler; its answer is then dropped.
            if (!response)
                return;
            if (!success) {
                // A failed request brings no server code, so it is reported under the local code
                // -10000 with a message asking the user to check the network.
                response(-10000, QStringLiteral("网络错误，请检查网络"), QVariant());
                return;
            }
            const QVariantMap map = reply.toMap();
            const qint32 code = intValueForKey(map, QStringLiteral("errCode"));
            const QString message = stringForKey(map, QStringLiteral("errMsg"));
            // Altitudes are passed on for code 0 alone; with another code the caller gets an empty
            // variant next to the server's message.
            response(code, message, code == 0 ? map.value(QStringLiteral("altitudes")) : QVariant());
        });
}

HttpOperationPtr LocationHelper::elevationCorrectionGetBatchAltitudeByCoordinate(
    const platform::LocationCoordinate2D &coordinate, AltitudeBlock response)
{
    return elevationCorrectionGetBatchAltitudeByLatlngs({coordinate}, 1, std::move(response));
}

void LocationHelper::updateMylocationToServer(const platform::Location &location, ResponseBlock response)
{
    KorvaIMPosInfo position = KorvaIMPosInfo::initWithLocation(location);
    position.setLocatingType(0);
    // The stamp is the time of sending, whatever time the fix itself was taken.
    position.setTimeStamp(platform::Clock::now());
    if (position.speed < 0)
        position.setSpeed(0);
    KorvaneIMSocketHandle::defaultHandler().sendData(position.makeData(), kUpdateMyLocationCommand,
                                                     [response](qint32 code, const QString &text, const QByteArray &data) {
                                                         if (response)
                                                             response(code, text, data);
                                                     });
}

void LocationHelper::autoUpdateMylocationToServer()
{
    ReportCounter &report = counter();
    ++report.ticks;
    // The service is asked only once the count is due. At tick 1800 a report goes out and the
    // count drops to 1740, so without a good answer it is due again at 1800, 60 ticks later. While
    // there is no fix the ticks go on counting, and the first tick after one arrives reports at
    // once.
    if (report.ticks < kAutoReportTicks || KRLocationService::sharedService().status() != KRLocationStatusLocated)
        return;
    const std::optional<platform::Location> location = KRLocationService::sharedService().userLocation()->location();
    if (!location)
        return;
    // Retried 60 ticks later unless the answer resets the count.
    report.ticks -= kAutoReportRetryTicks;
    updateMylocationToServer(*location, [](qint32 code, const QString &, const QByteArray &) {
        // The answer arrives off the main thread; the count belongs to it.
        platform::Dispatch::runOnMain([code] {
            // Success starts a full 1800 ticks from the moment of the answer, dropping those
            // counted while waiting. A failure is just logged, since the count was already lowered
            // for the retry.
            if (code == 0)
                counter().ticks = 0;
            else
                qCInfo(lcLocationHelper) << "aotuUpdateMylocationToServerFiled";
        });
    });
}

qint32 LocationHelper::reportCounter()
{
    // Not a running total: each automatic report lowers it by kAutoReportRetryTicks and a
    // successful one sets it to 0.
    return counter().ticks;
}

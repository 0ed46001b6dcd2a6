#pragma once

#include "Core/Network/HQHTTPRequestOperation.h"
#include "Platform/Device/Location.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>

// Two small server services of the map engine: ground altitudes for coordinates, and the
// user's position reported to the message server, on demand and every 30 minutes from the
// heartbeat.
class LocationHelper
{
public:
    using AltitudeBlock = std::function<void(qint32 code, const QString &message, const QVariant &altitudes)>;
    using ResponseBlock = std::function<void(qint32 code, const QString &text, const QByteArray &data)>;

    static constexpr quint16 kUpdateMyLocationCommand = 0x0155; // 341: module U, operation 1
    static constexpr qint32 kAutoReportTicks = 1800;
    static constexpr qint32 kAutoReportRetryTicks = 60;

    static HttpOperationPtr elevationCorrectionGetBatchAltitudeByLatlngs(
        const QList<platform::LocationCoordinate2D> &coordinates, int count, AltitudeBlock response);
    static HttpOperationPtr elevationCorrectionGetBatchAltitudeByCoordinate(const platform::LocationCoordinate2D &coordinate,
                                                                           AltitudeBlock response);
    static void updateMylocationToServer(const platform::Location &location, ResponseBlock response);
    // One heartbeat tick of the automatic report.
    static void autoUpdateMylocationToServer();
    static qint32 reportCounter();
};

/*
 * Answers step queries from an in-memory history, on a background queue. Loading a replay fills
 * the history and makes the pedometer available.
 */
#include "Platform/Device/Pedometer.h"

#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Shared.h"

#include <QLoggingCategory>

#include <cmath>

Q_LOGGING_CATEGORY(lcPedometer, "pendari.device.pedometer")

namespace platform {

Pedometer &Pedometer::shared()
{
    return Shared<Pedometer>::instance();
}

Pedometer::Pedometer()
{
    const QString replay = qEnvironmentVariable("PENDARI_PEDOMETER_REPLAY");
    if (replay.isEmpty())
        return;
    QString error;
    if (!loadReplayFile(replay, &error))
        qCWarning(lcPedometer).noquote() << error;
}

bool Pedometer::loadReplayFile(const QString &path, QString *error)
{
    auto samples = StepSamples::readFile(path, error);
    if (!samples)
        return false;
    // An unreadable file returns before this, leaving the earlier history and availability in
    // place.
    m_history.setSamples(*samples);
    m_available = true;
    return true;
}

void Pedometer::queryPedometerDataFromDate(const QDateTime &start, const QDateTime &end, Handler handler)
{
    if (!handler)
        return;
    // Both are fixed at the time of the call, whereas the history is read when the queued task
    // runs.
    const bool available = m_available;
    const Authorization authorization = m_authorization;
    Dispatch::async(QueuePriority::Default, [this, start, end, available, authorization, handler] {
        // The order decides which error wins: availability, then authorization, then the range.
        // NotDetermined is let through, and so is a range whose start equals its end.
        if (!available)
            return handler(std::nullopt, NotAvailable);
        if (authorization == Authorization::Denied || authorization == Authorization::Restricted)
            return handler(std::nullopt, NotAuthorized);
        if (!start.isValid() || !end.isValid() || end < start)
            return handler(std::nullopt, InvalidRange);
        handler(PedometerData{start, end, m_history.wholeStepsBetween(start, end), m_history.distanceBetween(start, end)}, NoError);
    });
}

} // namespace platform

/*
 * Answers step count queries from samples held in memory. The constructor loads the replay file
 * named by the environment, if there is one, and queries then reply through a handler on a
 * background queue.
 */
#include "Platform/Device/HealthStore.h"

#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Shared.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcHealthStore, "pendari.device.health")

namespace platform {

HealthStore &HealthStore::shared()
{
    return Shared<HealthStore>::instance();
}

HealthStore::HealthStore()
{
    const QString replay = qEnvironmentVariable("PENDARI_HEALTH_REPLAY");
    if (replay.isEmpty())
        return;
    QString error;
    if (!loadReplayFile(replay, &error))
        qCWarning(lcHealthStore).noquote() << error;
}

bool HealthStore::loadReplayFile(const QString &path, QString *error)
{
    // A file that cannot be read leaves the earlier history and availability as they were.
    auto samples = StepSamples::readFile(path, error);
    if (!samples)
        return false;
    m_history.setSamples(*samples);
    m_available = true;
    return true;
}

void HealthStore::executeStepSampleQuery(const QDateTime &start, const QDateTime &end, SamplesHandler handler)
{
    if (!handler)
        return;
    // Decided when the query is made, not when the queued block runs. NotDetermined counts as
    // allowed; just SharingDenied refuses.
    const bool allowed = m_available && m_authorization != Authorization::SharingDenied;
    Dispatch::async(QueuePriority::Default, [this, start, end, allowed, handler] {
        // Equal start and end are accepted. A refused query still calls the handler, so a caller
        // waiting for an answer gets one.
        if (!allowed || !start.isValid() || !end.isValid() || end < start)
            return handler({}, false);
        handler(m_history.samplesBetween(start, end), true);
    });
}

} // namespace platform

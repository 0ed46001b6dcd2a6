#pragma once

#include "Platform/Device/StepSamples.h"

#include <QDateTime>
#include <QList>

#include <functional>

namespace platform {

// The health store's step count samples. Linux has none: our own store, filled from a replay
// file (PENDARI_HEALTH_REPLAY, or loadReplayFile) or by tests.
class HealthStore
{
public:
    enum class Authorization { NotDetermined = 0, SharingDenied = 1, SharingAuthorized = 2 };
    using SamplesHandler = std::function<void(QList<StepSample> samples, bool success)>;

    static HealthStore &shared();
    static bool isHealthDataAvailable() { return shared().m_available; }

    void setAvailable(bool available) { m_available = available; }
    Authorization authorizationStatus() const { return m_authorization; }
    void setAuthorizationStatus(Authorization status) { m_authorization = status; }

    bool loadReplayFile(const QString &path, QString *error = nullptr);
    StepSamples &history() { return m_history; }

    // The step samples overlapping [start, end], oldest first, on a global queue; no samples
    // and false when the store is unavailable or reading is not allowed.
    void executeStepSampleQuery(const QDateTime &start, const QDateTime &end, SamplesHandler handler);

    HealthStore();

private:
    StepSamples m_history;
    bool m_available = false;
    Authorization m_authorization = Authorization::SharingAuthorized;
};

} // namespace platform

#pragma once

#include "Platform/Device/StepSamples.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

namespace platform {

struct PedometerData
{
    QDateTime startDate;
    QDateTime endDate;
    qint64 numberOfSteps = 0;
    // Metres, when the pedometer measured them.
    std::optional<double> distance = std::nullopt;
};

// The motion pedometer: the steps the device counted over the last days. Linux has none, so
// the history is our own store filled from a replay file (PENDARI_PEDOMETER_REPLAY, or
// loadReplayFile) or by tests; without a source the pedometer is not available.
class Pedometer
{
public:
    enum class Authorization { NotDetermined = 0, Restricted = 1, Denied = 2, Authorized = 3 };
    enum Error { NoError = 0, NotAvailable = 1, NotAuthorized = 2, InvalidRange = 3 };
    using Handler = std::function<void(std::optional<PedometerData> data, Error error)>;

    static Pedometer &shared();
    static bool isStepCountingAvailable() { return shared().isAvailable(); }

    bool isAvailable() const { return m_available; }
    void setAvailable(bool available) { m_available = available; }
    Authorization authorizationStatus() const { return m_authorization; }
    void setAuthorizationStatus(Authorization status) { m_authorization = status; }

    bool loadReplayFile(const QString &path, QString *error = nullptr);
    StepSamples &history() { return m_history; }

    // Answers on the pedometer's callback queue (a global queue), never on the caller's stack.
    void queryPedometerDataFromDate(const QDateTime &start, const QDateTime &end, Handler handler);

    Pedometer();

private:
    StepSamples m_history;
    bool m_available = false;
    Authorization m_authorization = Authorization::Authorized;
};

} // namespace platform

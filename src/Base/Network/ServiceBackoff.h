#pragma once

#include <QDateTime>
#include <QLoggingCategory>
#include <QMutex>
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>

// How often an outside service (a geocoder, a tile server) is asked while it keeps failing.
// After a failure it is left alone for a delay that doubles with each further failure, up to
// a cap, and goes back to the first delay on the next success. Once the delay has passed one
// request goes out as a probe; the others are still refused until it has answered. Requests
// already under way when the service failed count as the same failure, not as new ones, so a
// burst of tiles does not jump the delay to its cap. Failures are logged at the first one and
// then at most once per log interval, with the number since the last line; the recovery once.
// Time comes from platform::Clock, so tests move it instead of waiting.
class ServiceBackoff
{
public:
    struct Policy
    {
        double firstDelay = 2.0;   // seconds after the first failure
        double maxDelay = 300.0;   // the cap of the doubling
        double logInterval = 60.0; // at most one failure line per this many seconds
    };

    // Which round of the service a request belongs to; handed back with its outcome.
    using Ticket = quint64;

    // name is what the log calls the service (a host, never a URL with its query).
    ServiceBackoff(const QString &name, const QLoggingCategory &category, Policy policy);
    ServiceBackoff(const QString &name, const QLoggingCategory &category) : ServiceBackoff(name, category, Policy{}) {}

    // A ticket when the service may be asked now; nothing while it is left alone.
    std::optional<Ticket> begin();
    void succeeded(Ticket ticket);
    // reason must be fit for a log: no URL query, no key.
    void failed(Ticket ticket, const QString &reason);
    // Starts over as if the service had answered (the network changed under it, say): the
    // next failure waits the first delay again, and answers of requests sent before count
    // for nothing.
    void reset();

    bool isBackingOff() const;
    // The current delay after a failure, 0 while the service answers.
    double currentDelay() const;
    // When the next probe may go out; invalid while the service answers.
    QDateTime retryAt() const;
    int consecutiveFailures() const;
    QString name() const { return m_name; }

    // The one back-off of each host and port, shared by every client of that server; a
    // request holds it until its answer. The registry is a shared instance, so tests start
    // without any.
    static std::shared_ptr<ServiceBackoff> forHost(const QUrl &url, const QLoggingCategory &category);
    static QString hostKey(const QUrl &url);

private:
    void logFailure(const QDateTime &now, const QString &reason);

    const QString m_name;
    const QLoggingCategory &m_category;
    const Policy m_policy;
    mutable QMutex m_mutex;
    Ticket m_round = 1;        // advances at every failure counted
    int m_failures = 0;        // counted failures since the last success
    double m_delay = 0;        // seconds
    QDateTime m_retryAt;       // valid while failing
    QDateTime m_lastLogged;
    int m_unloggedFailures = 0; // failures (counted or not) since the last line
};

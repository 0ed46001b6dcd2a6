/*
 * Decides whether a failing service may be asked again, and when. A caller takes a ticket from
 * begin(), sends its request and hands the ticket back with succeeded() or failed(). The ticket
 * carries the round number, which lets failed() tell a new failure from a late one of the same
 * burst. One mutex per service guards that state, and a second one guards the registry that shares
 * services by host and port.
 */
#include "Base/Network/ServiceBackoff.h"

#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Shared.h"

#include <QHash>

#include <algorithm>
#include <memory>

namespace {

// The back-offs by host and port.
struct BackoffRegistry
{
    QMutex mutex;
    QHash<QString, std::shared_ptr<ServiceBackoff>> services;
};

QDateTime later(const QDateTime &from, double seconds)
{
    return from.addMSecs(qint64(seconds * 1000));
}

} // namespace

ServiceBackoff::ServiceBackoff(const QString &name, const QLoggingCategory &category, Policy policy)
    : m_name(name), m_category(category), m_policy(policy)
{
}

std::optional<ServiceBackoff::Ticket> ServiceBackoff::begin()
{
    QMutexLocker lock(&m_mutex);
    if (m_failures == 0)
        return m_round;
    const QDateTime now = platform::Clock::now();
    if (now < m_retryAt)
        return std::nullopt;
    // The delay has passed: this request is the probe. The others wait as long again, unless
    // the probe's answer comes first.
    m_retryAt = later(now, m_delay);
    return m_round;
}

// The ticket is not compared: any success during an outage ends it.
void ServiceBackoff::succeeded(Ticket)
{
    QMutexLocker lock(&m_mutex);
    // While the service is healthy the round stays put, so tickets of requests still under way
    // remain current.
    if (m_failures == 0)
        return;
    qCInfo(m_category).noquote() << m_name << "answers again after" << m_failures << "failed attempts";
    ++m_round; // failures of requests sent before this answer belong to the outage just over
    m_failures = 0;
    m_delay = 0;
    m_retryAt = QDateTime();
    m_lastLogged = QDateTime();
    m_unloggedFailures = 0;
}

void ServiceBackoff::failed(Ticket ticket, const QString &reason)
{
    QMutexLocker lock(&m_mutex);
    const QDateTime now = platform::Clock::now();
    ++m_unloggedFailures;
    // If three requests with ticket 1 fail, the first moves the round to 2 and sets the delay; the
    // other two no longer match and only raise the unlogged count.
    if (ticket == m_round) {
        ++m_round;
        ++m_failures;
        // With the default policy the delays run 2, 4, 8 and so on to 256, then stay at 300 from
        // the ninth counted failure.
        m_delay = m_failures == 1 ? m_policy.firstDelay : std::min(m_delay * 2, m_policy.maxDelay);
        m_retryAt = later(now, m_delay);
    }
    logFailure(now, reason);
}

void ServiceBackoff::reset()
{
    QMutexLocker lock(&m_mutex);
    ++m_round;
    m_failures = 0;
    m_delay = 0;
    m_retryAt = QDateTime();
    m_lastLogged = QDateTime();
    m_unloggedFailures = 0;
}

// Runs with m_mutex held by failed(), so it must read the fields directly; retryAt() would lock
// the same non-recursive mutex again.
void ServiceBackoff::logFailure(const QDateTime &now, const QString &reason)
{
    if (m_lastLogged.isValid() && m_lastLogged.msecsTo(now) < qint64(m_policy.logInterval * 1000))
        return;
    // A late failure may arrive after the retry time has passed, which would give a negative wait;
    // it is shown as 0.
    const double wait = std::max<qint64>(0, now.msecsTo(m_retryAt)) / 1000.0;
    if (!m_lastLogged.isValid())
        qCWarning(m_category).noquote() << m_name << "failed:" << reason << "- asking again in" << wait << "s";
    else
        qCWarning(m_category).noquote() << m_name << "still failing:" << reason << "-" << m_unloggedFailures
                                        << "failures since the last report; asking again in" << wait << "s";
    m_lastLogged = now;
    m_unloggedFailures = 0;
}

bool ServiceBackoff::isBackingOff() const
{
    QMutexLocker lock(&m_mutex);
    return m_failures > 0 && platform::Clock::now() < m_retryAt;
}

double ServiceBackoff::currentDelay() const
{
    QMutexLocker lock(&m_mutex);
    return m_delay;
}

QDateTime ServiceBackoff::retryAt() const
{
    QMutexLocker lock(&m_mutex);
    return m_retryAt;
}

int ServiceBackoff::consecutiveFailures() const
{
    QMutexLocker lock(&m_mutex);
    return m_failures;
}

QString ServiceBackoff::hostKey(const QUrl &url)
{
    const int defaultPort = url.scheme() == u"https" ? 443 : 80;
    return url.host().toLower() + u':' + QString::number(url.port(defaultPort));
}

std::shared_ptr<ServiceBackoff> ServiceBackoff::forHost(const QUrl &url, const QLoggingCategory &category)
{
    BackoffRegistry &registry = platform::Shared<BackoffRegistry>::instance();
    const QString key = hostKey(url);
    QMutexLocker lock(&registry.mutex);
    // A missing key is inserted as a null pointer and filled below under the same lock, so two
    // threads cannot create separate back-offs for one server. The first caller's category stays
    // with it.
    std::shared_ptr<ServiceBackoff> &service = registry.services[key];
    if (!service)
        service = std::make_shared<ServiceBackoff>(key, category);
    return service;
}

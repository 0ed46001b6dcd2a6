/*
 * Hands out one current transport and counts the calls running on each, so that a stalled one is
 * replaced at once and deleted later, when its calls are over. Each acquire() has to be matched by
 * one ended() with the same transport, or the count never returns to zero and a retired transport
 * stays. The shared cache moves between parents: the transport in use holds it, and the pool takes
 * it back.
 */
#include "Platform/Network/TransportPool.h"

#include "Platform/Network/TransportRelay.h"

#include <QAbstractNetworkCache>
#include <QLoggingCategory>
#include <QNetworkAccessManager>

Q_LOGGING_CATEGORY(lcTransportPool, "pendari.network.pool")

namespace platform {

TransportPool::TransportPool(qint64 replyCap, QObject *parent)
    : QObject(parent)
    , m_replyCap(replyCap)
{
}

TransportPool::~TransportPool()
{
    for (const QPointer<QNetworkAccessManager> &transport : std::as_const(m_retired))
        if (transport)
            TransportRelay::cut(transport);
}

void TransportPool::setCache(QAbstractNetworkCache *cache)
{
    m_cache = cache;
    if (!m_cache)
        return;
    m_cache->setParent(this);
    if (m_current)
        m_current->setCache(m_cache);
}

QNetworkAccessManager *TransportPool::acquire()
{
    if (!m_current) {
        m_current = TransportRelay::makeTransport(m_replyCap, this);
        if (m_cache)
            m_current->setCache(m_cache); // the transport becomes its parent
    }
    ++m_running[m_current];
    return m_current;
}

void TransportPool::ended(QNetworkAccessManager *transport, bool stalled)
{
    auto it = m_running.find(transport);
    if (it != m_running.end() && --*it <= 0)
        m_running.erase(it);
    if (stalled && transport && transport == m_current) {
        qCInfo(lcTransportPool) << "a transport stopped answering; later calls take a fresh one";
        m_current = nullptr;
        m_retired.append(transport);
        ++m_retiredTotal;
    }
    // Two calls on one transport, the first stalled: it is retired with a count of 1 and goes when
    // the second ends.
    for (auto retired = m_retired.begin(); retired != m_retired.end();) {
        QNetworkAccessManager *old = *retired;
        if (old && m_running.contains(old)) {
            ++retired;
            continue;
        }
        release(old);
        retired = m_retired.erase(retired);
    }
}

void TransportPool::release(QNetworkAccessManager *transport)
{
    if (!transport)
        return;
    TransportRelay::cut(transport);
    // Before the deletion, or the cache would go with its parent.
    if (m_cache && m_cache->parent() == transport)
        m_cache->setParent(this);
    transport->deleteLater();
}

} // namespace platform

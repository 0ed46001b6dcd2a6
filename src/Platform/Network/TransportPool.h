#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>

class QAbstractNetworkCache;
class QNetworkAccessManager;

namespace platform {

// The transports of calls made outside the API queue (downloads into files, outside services,
// map tiles), all through the relay. A call that ended stalled (its server stopped answering,
// or its header section outran its clock) sets its transport aside: later calls get a fresh
// one, and the old one is cut and goes once no call runs on it. Main thread only.
class TransportPool : public QObject
{
    Q_OBJECT
public:
    // replyCap: the most one reply on these transports may bring (see TransportRelay).
    explicit TransportPool(qint64 replyCap, QObject *parent = nullptr);
    ~TransportPool() override;

    // One HTTP cache for every transport the pool makes; the pool owns it and takes it back from
    // a transport that goes.
    void setCache(QAbstractNetworkCache *cache);

    // The transport for a call about to start; the call reports its end through ended().
    QNetworkAccessManager *acquire();
    void ended(QNetworkAccessManager *transport, bool stalled);

    // For tests and diagnostics.
    int retiredCount() const { return m_retiredTotal; }
    QNetworkAccessManager *current() const { return m_current; }

private:
    void release(QNetworkAccessManager *transport);

    qint64 m_replyCap;
    QPointer<QAbstractNetworkCache> m_cache;
    QPointer<QNetworkAccessManager> m_current;
    QHash<QNetworkAccessManager *, int> m_running;
    QList<QPointer<QNetworkAccessManager>> m_retired;
    int m_retiredTotal = 0;
};

} // namespace platform

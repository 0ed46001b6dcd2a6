/*
 * Passes the plain HTTP connections of the transports it makes through a SOCKS5 server of its own
 * on the loopback interface, where reply sizes can be bounded, large replies paused and
 * connections cut. makeTransport() gives a transport a tag, sent as the proxy's user name, so a
 * RelayLink learns from its handshake whose connection it carries. Links and their RelayHub live
 * on the relay's thread and are reached by queued calls; RelayBook, under its mutex, is what both
 * sides share. A link goes through the handshake, connects to the server and then pumps bytes both
 * ways, stopping whenever the receiving side is backed up.
 */
#include "Platform/Network/TransportRelay.h"
#include "Platform/Foundation/ObjectChildren.h"
#include "Platform/Network/ReplyBudget.h"
#include "Platform/Foundation/RepeatLog.h"

#include <QCoreApplication>
#include <QHash>
#include <QHostAddress>
#include <QLoggingCategory>
#include <QMutex>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QUrl>
#include <QPointer>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QtEndian>

#include <algorithm>
#include <atomic>
#include <functional>

Q_LOGGING_CATEGORY(lcTransportRelay, "pendari.network.relay")

namespace platform {

namespace {

constexpr char kTagProperty[] = "pendariRelayTag";
// What either side may have waiting to be written before the relay stops reading the other.
constexpr qint64 kRelayHighWater = qint64(256) << 10;
constexpr qint64 kRelayChunk = qint64(64) << 10;

// SOCKS5 (RFC 1928, 1929) as Qt's client speaks it.
constexpr char kSocksVersion = 0x05;
constexpr char kUserPassMethod = 0x02;
constexpr char kNoMethod = char(0xFF);
constexpr char kConnectCommand = 0x01;
constexpr char kReplySucceeded = 0x00;
constexpr char kReplyFailure = 0x01;
constexpr char kReplyHostUnreachable = 0x04;
constexpr char kReplyRefused = 0x05;
constexpr char kReplyCommandNotSupported = 0x07;

// The mutex guards the maps and the tag counter, used from the transports' side and from the
// relay's thread. The secret is written once, before the relay's thread starts, and bounded is
// atomic so that it needs no lock.
struct RelayBook
{
    QMutex mutex;
    QHash<quint32, qint64> caps;      // live transports and their reply caps
    QHash<quint32, int> connections;  // open connections by transport
    quint32 lastTag = 0;
    QByteArray secret;
    std::atomic<int> bounded{0};
};

RelayBook &relayBook()
{
    static RelayBook *book = new RelayBook; // outlives every transport, as the relay does
    return *book;
}

// Whether a link may forward more of a large reply while the reply budget is over its bound:
// when no link whose reply became large before its own has server bytes waiting. So the
// oldest large reply that still brings anything goes on, and one that trickles or has ended
// holds none of the others back. Asked on the relay's thread.
using ForwardCheck = std::function<bool(quint64 largeOrder)>;

// One client connection of Qt's and the server connection it asked for.
class RelayLink : public QObject
{
public:
    RelayLink(QTcpSocket *client, QObject *hub, ForwardCheck mayForward, std::function<void()> drained)
        : QObject(hub)
        , m_client(client)
        , m_mayForward(std::move(mayForward))
        , m_drained(std::move(drained))
    {
        m_client->setParent(this);
        // Each direction is pumped on two signals, bytes come on one socket and bytes written on
        // the other; without the second, a pump that stopped at the high water would not start
        // again. The bounded read buffer leaves the excess with the sender, by TCP's flow control.
        m_client->setReadBufferSize(kRelayHighWater);
        connect(m_client, &QTcpSocket::readyRead, this, &RelayLink::onClientData);
        connect(m_client, &QTcpSocket::bytesWritten, this, &RelayLink::pumpDown);
        connect(m_client, &QTcpSocket::disconnected, this, &RelayLink::close);
        connect(m_client, &QTcpSocket::errorOccurred, this, &RelayLink::close);
    }

    ~RelayLink() override { setTag(0); }

    quint32 tag() const { return m_tag; }
    quint64 largeOrder() const { return m_largeOrder; }
    // Server bytes wait to be forwarded.
    bool hasWaitingBytes() const
    {
        return !m_closed && m_stage == Stage::Piping && m_upstream && m_upstream->bytesAvailable() > 0;
    }
    void resume() { pumpDown(); }

    void close()
    {
        if (m_closed)
            return;
        // Set first, as several signals can lead here for one connection. The sockets are
        // disconnected from the link before abort(), whose own signals would otherwise come back
        // in, and the link goes by deleteLater() since close() may be running inside a signal of
        // one of its sockets. The tag is given up at once, so the connection count does not wait
        // for the deletion.
        m_closed = true;
        if (std::exchange(m_largeOrder, 0) != 0 && m_drained)
            m_drained();
        setTag(0);
        m_client->disconnect(this);
        m_client->abort();
        if (m_upstream) {
            m_upstream->disconnect(this);
            m_upstream->abort();
        }
        deleteLater();
    }

private:
    void setTag(quint32 tag)
    {
        RelayBook &book = relayBook();
        QMutexLocker lock(&book.mutex);
        if (m_tag && --book.connections[m_tag] <= 0)
            book.connections.remove(m_tag);
        m_tag = tag;
        if (m_tag)
            ++book.connections[m_tag];
    }

    void onClientData()
    {
        if (m_stage == Stage::Piping) {
            pumpUp();
            return;
        }
        if (m_stage == Stage::Connecting)
            return; // what comes meanwhile waits in the socket
        if (m_stage == Stage::Done) {
            m_client->readAll();
            return;
        }
        m_handshake += m_client->readAll();
        handshake();
    }

    // Bytes may come in any split, so each stage returns until its message is whole, removes just
    // that message and falls through to the next; one call can take several.
    void handshake()
    {
        const auto byte = [this](qsizetype i) { return quint8(m_handshake.at(i)); };
        if (m_stage == Stage::Greeting) {
            if (m_handshake.size() < 2)
                return;
            const qsizetype need = 2 + byte(1);
            if (m_handshake.at(0) != kSocksVersion) {
                close();
                return;
            }
            if (m_handshake.size() < need)
                return;
            // For the greeting 05 02 00 02, need is 4 and the methods are 00 and 02, so the reply
            // is 05 02. A client without the password method is turned away, as its user name is
            // what tells the transport.
            const bool offersPassword = m_handshake.mid(2, need - 2).contains(kUserPassMethod);
            m_handshake.remove(0, need);
            const char reply[] = {kSocksVersion, offersPassword ? kUserPassMethod : kNoMethod};
            m_client->write(reply, sizeof reply);
            if (!offersPassword) {
                m_client->disconnectFromHost();
                return;
            }
            m_stage = Stage::Auth;
        }
        if (m_stage == Stage::Auth) {
            if (m_handshake.size() < 2)
                return;
            // Tag 12 with its 32-digit secret comes as 37 bytes: the user's length 2 at index 1,
            // the name at 2, the password's length at 4, the password from 5.
            const qsizetype userLength = byte(1);
            if (m_handshake.size() < 3 + userLength)
                return;
            const qsizetype passwordLength = byte(2 + userLength);
            if (m_handshake.size() < 3 + userLength + passwordLength)
                return;
            const QByteArray user = m_handshake.mid(2, userLength);
            const QByteArray password = m_handshake.mid(3 + userLength, passwordLength);
            m_handshake.remove(0, 3 + userLength + passwordLength);
            bool numeric = false;
            const quint32 tag = user.toUInt(&numeric);
            RelayBook &book = relayBook();
            bool known = false;
            {
                QMutexLocker lock(&book.mutex);
                // A tag leaves caps when its transport is destroyed, so a late connection for it
                // is refused here. The cap is copied into the link, which needs no lock for it
                // afterwards.
                known = numeric && password == book.secret && book.caps.contains(tag);
                m_cap = book.caps.value(tag);
            }
            const char reply[] = {0x01, known ? char(0x00) : char(0x01)};
            m_client->write(reply, sizeof reply);
            if (!known) {
                m_client->disconnectFromHost();
                return;
            }
            setTag(tag);
            m_stage = Stage::Request;
        }
        if (m_stage == Stage::Request) {
            // Five bytes are enough to read the address type at 3 and, for a name, its length at
            // 4. A nine-letter name has addressEnd 5 + 9 = 14, and with its port the request is
            // whole at 16 bytes.
            if (m_handshake.size() < 5)
                return;
            const char command = m_handshake.at(1);
            const quint8 type = byte(3);
            qsizetype addressEnd = 0;
            QString host;
            if (type == 0x01) {
                addressEnd = 4 + 4;
                if (m_handshake.size() < addressEnd + 2)
                    return;
                host = QHostAddress(qFromBigEndian<quint32>(m_handshake.constData() + 4)).toString();
            } else if (type == 0x03) {
                addressEnd = 5 + byte(4);
                if (m_handshake.size() < addressEnd + 2)
                    return;
                host = QString::fromLatin1(m_handshake.mid(5, byte(4)));
            } else if (type == 0x04) {
                addressEnd = 4 + 16;
                if (m_handshake.size() < addressEnd + 2)
                    return;
                host = QHostAddress(reinterpret_cast<const quint8 *>(m_handshake.constData() + 4)).toString();
            } else {
                answer(kReplyCommandNotSupported);
                return;
            }
            const quint16 port = qFromBigEndian<quint16>(m_handshake.constData() + addressEnd);
            m_handshake.remove(0, addressEnd + 2);
            if (command != kConnectCommand) {
                answer(kReplyCommandNotSupported);
                return;
            }
            m_stage = Stage::Connecting;
            m_upstream = new QTcpSocket(this);
            m_upstream->setReadBufferSize(kRelayHighWater);
            connect(m_upstream, &QTcpSocket::connected, this, &RelayLink::onUpstreamConnected);
            connect(m_upstream, &QTcpSocket::readyRead, this, &RelayLink::pumpDown);
            connect(m_upstream, &QTcpSocket::bytesWritten, this, &RelayLink::pumpUp);
            connect(m_upstream, &QTcpSocket::disconnected, this, [this] {
                // Remembered only: what the server sent before closing may still be in the read
                // buffer, and pumpDown() closes the client once that is forwarded.
                m_upstreamClosed = true;
                pumpDown();
            });
            connect(m_upstream, &QTcpSocket::errorOccurred, this, &RelayLink::onUpstreamError);
            m_upstream->connectToHost(host, port);
        }
    }

    // The answer to the connect request; anything but success closes the link once written.
    void answer(char code)
    {
        const char reply[] = {kSocksVersion, code, 0x00, 0x01, 0, 0, 0, 0, 0, 0};
        m_client->write(reply, sizeof reply);
        if (code != kReplySucceeded) {
            m_stage = Stage::Done;
            m_client->disconnectFromHost();
        }
    }

    void onUpstreamConnected()
    {
        // The answer goes ahead of any server byte, as the client reads it first. Bytes that came
        // along with the connect request were already taken out of the socket, so they are sent
        // before pumpUp() reads on.
        answer(kReplySucceeded);
        m_stage = Stage::Piping;
        if (!m_handshake.isEmpty()) {
            clientSpoke(m_handshake);
            m_upstream->write(std::exchange(m_handshake, {}));
        }
        pumpUp();
        pumpDown();
    }

    void onUpstreamError(QAbstractSocket::SocketError error)
    {
        if (m_stage == Stage::Connecting) {
            answer(error == QAbstractSocket::ConnectionRefusedError ? kReplyRefused
                   : error == QAbstractSocket::HostNotFoundError     ? kReplyHostUnreachable
                                                                     : kReplyFailure);
            return;
        }
        if (error == QAbstractSocket::RemoteHostClosedError) {
            m_upstreamClosed = true;
            pumpDown();
            return;
        }
        close();
    }

    void pumpUp()
    {
        if (m_stage != Stage::Piping || m_closed)
            return;
        // The backlog is looked at before each read, so this loop can pass the mark by one chunk
        // at most: just under 256 KiB waiting plus 64 KiB.
        while (m_client->bytesAvailable() > 0 && m_upstream->bytesToWrite() < kRelayHighWater) {
            const QByteArray chunk = m_client->read(kRelayChunk);
            clientSpoke(chunk);
            m_upstream->write(chunk);
        }
    }

    void pumpDown()
    {
        if (m_stage != Stage::Piping || m_closed)
            return;
        const bool wasLarge = m_largeOrder != 0;
        while (m_upstream->bytesAvailable() > 0 && m_client->bytesToWrite() < kRelayHighWater) {
            // Past the budget the rest waits with the server; the relay's hub resumes it.
            if (m_largeOrder != 0 && !m_mayForward(m_largeOrder))
                return;
            const QByteArray chunk = m_upstream->read(kRelayChunk);
            if (!withinBounds(chunk)) {
                hold();
                return;
            }
            m_client->write(chunk);
            // In full chunks, the sixteenth brings the count to exactly 1 MiB and the reply is
            // still small; the seventeenth makes it large, and the budget is asked from the
            // eighteenth on. Header bytes count too.
            if (m_largeOrder == 0 && m_sinceClientSpoke > ReplyBudget::kSmallReplyBytes)
                m_largeOrder = ++s_largeOrders;
        }
        // A large reply with nothing waiting holds no other back.
        if (wasLarge && m_upstream->bytesAvailable() == 0 && m_drained && ReplyBudget::shared().isOverBound())
            m_drained();

        if (m_upstreamClosed && m_upstream->bytesAvailable() == 0) {
            m_stage = Stage::Done;
            m_client->disconnectFromHost(); // after what is still to be written
        }
    }

    // The server is let go and the client hears nothing more: a connection closed before a reply
    // began would have Qt send the request again, and one closed in a body without a length
    // would end it as if whole; a silent one ends at the caller's clock.
    void hold()
    {
        // The client side stays open and counted under its tag until the client goes or the
        // transport is cut; in Done, whatever it still sends is read and dropped.
        relayBook().bounded.fetch_add(1);
        if (std::exchange(m_largeOrder, 0) != 0 && m_drained)
            m_drained();
        qCInfoRepeated(lcTransportRelay) << "a reply passed its bound; its server is let go";
        m_stage = Stage::Done;
        m_upstream->disconnect(this);
        m_upstream->abort();
    }

    // The client sent something: a request, or more of one. A header section is looked for
    // from the first reply byte after a complete one.
    void clientSpoke(const QByteArray &chunk)
    {
        if (chunk.isEmpty())
            return;
        // Decided once per connection by its first byte: 0x47, the G of GET, means plain HTTP,
        // whose header section can be read; in TLS it cannot, so only the size is bounded.
        if (!m_decided) {
            m_decided = true;
            m_plain = quint8(chunk.at(0)) != 0x16; // a TLS record opens with a handshake
        }
        // The counts are per reply, not per connection: under a cap of 8 MiB, two replies of 5 MiB
        // on one kept connection both pass. A request sent in pieces before its reply's header
        // section has ended does not restart the header count.
        m_sinceClientSpoke = 0;
        m_largeOrder = 0; // a new reply comes
        if (!m_awaitingHead) {
            m_awaitingHead = true;
            m_headBytes = 0;
            m_tail = 0;
        }
    }

    bool withinBounds(const QByteArray &chunk)
    {
        if (m_plain && m_awaitingHead) {
            for (const char c : chunk) {
                // A window over the last four bytes, kept across chunks, so that an ending split
                // between two reads is found. After CR LF CR LF the low three bytes are 0A 0D 0A,
                // which is what is compared.
                m_tail = (m_tail << 8) | quint8(c);
                if (++m_headBytes > TransportRelay::kMaxHeaderBytes)
                    return false;
                // "\r\n\r\n", or a bare "\n\n", ends the section
                if ((m_tail & 0xFFFFFF) == 0x0A0D0A || (m_tail & 0xFFFF) == 0x0A0A) {
                    m_awaitingHead = false;
                    break;
                }
            }
        }
        m_sinceClientSpoke += chunk.size();
        // The count includes the header section, so the cap is widened by the largest one allowed;
        // a cap of 0 sets no bound on the size.
        return m_cap <= 0 || m_sinceClientSpoke <= m_cap + TransportRelay::kMaxHeaderBytes;
    }

    // A link only moves forward through these. Up to Request the client's bytes belong to
    // handshake(); in Done neither pump runs.
    enum class Stage { Greeting, Auth, Request, Connecting, Piping, Done };

    QTcpSocket *m_client;
    QTcpSocket *m_upstream = nullptr;
    Stage m_stage = Stage::Greeting;
    QByteArray m_handshake;
    quint32 m_tag = 0;
    qint64 m_cap = 0;
    bool m_closed = false;
    bool m_upstreamClosed = false;
    bool m_decided = false;
    bool m_plain = false;
    bool m_awaitingHead = true;
    qint64 m_headBytes = 0;
    quint32 m_tail = 0;
    qint64 m_sinceClientSpoke = 0;
    // Drawn from s_largeOrders, so the lower number is the older reply; 0 while small.
    quint64 m_largeOrder = 0;
    ForwardCheck m_mayForward;
    std::function<void()> m_drained;
    static inline quint64 s_largeOrders = 0; // the relay's thread only
};

// The relay's listening socket and links, on the relay's thread.
class RelayHub : public QObject
{
public:
    RelayHub()
    {
        // From whichever thread freed the bytes.
        m_budgetListener = ReplyBudget::shared().addResumeListener([hub = QPointer<RelayHub>(this)] {
            if (hub)
                QMetaObject::invokeMethod(hub, [hub] { if (hub) hub->resumeWaiting(); }, Qt::QueuedConnection);
        });
    }
    ~RelayHub() override { ReplyBudget::shared().removeResumeListener(m_budgetListener); }

    bool listen()
    {
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                // The drained callback is queued because links call it from inside pumpDown() or
                // close(), and resuming others directly would nest their pumps in that call.
                new RelayLink(
                    socket, this, [this](quint64 order) { return mayForward(order); },
                    [this] { QMetaObject::invokeMethod(this, [this] { resumeWaiting(); }, Qt::QueuedConnection); });
            }
        });
        return m_server.listen(QHostAddress::LocalHost, 0);
    }

    bool mayForward(quint64 order)
    {
        if (!ReplyBudget::shared().isOverBound())
            return true;
        // With large replies 3, 5 and 8 over the bound, 5 goes on if 3 has nothing waiting, while
        // 8 waits as long as either has.
        for (RelayLink *link : platform::directChildrenOfType<RelayLink>(this)) {
            const quint64 other = link->largeOrder();
            if (other != 0 && other < order && link->hasWaitingBytes())
                return false;
        }
        return true;
    }

    // Each large reply held back looks again, the oldest first.
    void resumeWaiting()
    {
        QList<RelayLink *> large;
        for (RelayLink *link : platform::directChildrenOfType<RelayLink>(this))
            if (link->largeOrder() != 0 && link->hasWaitingBytes())
                large.append(link);
        std::sort(large.begin(), large.end(),
                  [](const RelayLink *a, const RelayLink *b) { return a->largeOrder() < b->largeOrder(); });
        // Guarded pointers, as a link may be gone by its turn. Oldest first also lets a younger
        // one pass in the same round, once the older has run dry.
        for (const QPointer<RelayLink> &link : QList<QPointer<RelayLink>>(large.cbegin(), large.cend()))
            if (link)
                link->resume();
    }
    quint16 port() const { return m_server.serverPort(); }

    void cut(quint32 tag)
    {
        // A link that has not yet given its tag holds 0 and is left alone, as tags start at 1.
        for (RelayLink *link : platform::directChildrenOfType<RelayLink>(this))
            if (link->tag() == tag)
                link->close();
    }

private:
    // A child of the hub, so that moveToThread() takes it along.
    QTcpServer m_server{this};
    int m_budgetListener = 0;
};

class Relay
{
public:
    static Relay &instance()
    {
        static Relay *relay = new Relay; // its thread stops with the application
        return *relay;
    }

    quint16 port() const { return m_port; }

    void cut(quint32 tag)
    {
        if (m_hub)
            QMetaObject::invokeMethod(m_hub, [hub = m_hub, tag] { hub->cut(tag); }, Qt::QueuedConnection);
    }

private:
    Relay()
    {
        RelayBook &book = relayBook();
        quint32 words[4];
        QRandomGenerator::system()->fillRange(words);
        book.secret = QByteArray(reinterpret_cast<const char *>(words), sizeof words).toHex();
        m_thread.setObjectName(QStringLiteral("TransportRelay"));
        m_thread.start();
        m_hub = new RelayHub;
        m_hub->moveToThread(&m_thread);
        // Blocks until the listening is settled, so m_port is final before instance() returns and
        // can be read later without a lock.
        QMetaObject::invokeMethod(
            m_hub, [this] { m_port = m_hub->listen() ? m_hub->port() : 0; }, Qt::BlockingQueuedConnection);
        if (!m_port)
            qCWarning(lcTransportRelay) << "the transport relay cannot listen; transports go direct";
        qAddPostRoutine([] { Relay::instance().stop(); });
    }

    void stop()
    {
        if (!m_thread.isRunning())
            return;
        // The hub goes on its own thread, where its sockets live, and before quit(): with the
        // event loop ended, this blocking call would never return.
        QMetaObject::invokeMethod(m_hub, [hub = m_hub] { delete hub; }, Qt::BlockingQueuedConnection);
        m_hub = nullptr;
        m_thread.quit();
        m_thread.wait();
    }

    QThread m_thread;
    QPointer<RelayHub> m_hub;
    quint16 m_port = 0;
};

quint32 tagOf(const QNetworkAccessManager *transport)
{
    return transport ? transport->property(kTagProperty).toUInt() : 0;
}

bool isPlainHttp(const QUrl &url)
{
    return url.scheme().compare(QLatin1String("http"), Qt::CaseInsensitive) == 0;
}

// Plain HTTP to the relay, the rest direct.
class RelayProxyFactory : public QNetworkProxyFactory
{
public:
    explicit RelayProxyFactory(QNetworkProxy relay)
        : m_relay(std::move(relay))
    {
    }

    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery &query) override
    {
        return {isPlainHttp(query.url()) ? m_relay : QNetworkProxy(QNetworkProxy::NoProxy)};
    }

private:
    QNetworkProxy m_relay;
};

} // namespace

QNetworkAccessManager *TransportRelay::makeTransport(qint64 replyCap, QObject *parent)
{
    auto *transport = new QNetworkAccessManager(parent);
    Relay &relay = Relay::instance();
    // Without a port the transport goes direct: it has no tag, so no cap applies and cut() does
    // nothing.
    if (!relay.port())
        return transport;
    RelayBook &book = relayBook();
    quint32 tag = 0;
    QByteArray secret;
    {
        QMutexLocker lock(&book.mutex);
        tag = ++book.lastTag;
        book.caps.insert(tag, std::max<qint64>(replyCap, 0));
        secret = book.secret;
    }
    transport->setProperty(kTagProperty, tag);
    transport->setProxyFactory(new RelayProxyFactory(QNetworkProxy(
        QNetworkProxy::Socks5Proxy, QStringLiteral("127.0.0.1"), relay.port(), QString::number(tag),
        QString::fromLatin1(secret))));
    QObject::connect(transport, &QObject::destroyed, [tag] {
        RelayBook &book = relayBook();
        QMutexLocker lock(&book.mutex);
        book.caps.remove(tag);
    });
    return transport;
}

void TransportRelay::cut(QNetworkAccessManager *transport)
{
    if (const quint32 tag = tagOf(transport))
        Relay::instance().cut(tag);
}

bool TransportRelay::relays(const QNetworkAccessManager *transport, const QUrl &url)
{
    return tagOf(transport) != 0 && isPlainHttp(url);
}

qint64 TransportRelay::readBufferSizeFor(const QNetworkAccessManager *transport, const QUrl &url, qint64 wanted)
{
    // Qt takes 0 as no limit. A relayed reply is held back by its link instead, in pumpDown().
    return relays(transport, url) ? 0 : wanted;
}

int TransportRelay::openConnectionCount(const QNetworkAccessManager *transport)
{
    RelayBook &book = relayBook();
    QMutexLocker lock(&book.mutex);
    if (!transport) {
        int total = 0;
        for (const int count : std::as_const(book.connections))
            total += count;
        return total;
    }
    // A direct transport has tag 0, which is never in the book, so it counts 0; connections count
    // from the accepted password on.
    return book.connections.value(tagOf(transport));
}

int TransportRelay::boundedConnectionCount()
{
    return relayBook().bounded.load();
}

} // namespace platform

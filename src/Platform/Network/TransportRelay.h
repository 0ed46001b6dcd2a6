#pragma once

#include <QNetworkProxy>
#include <QtGlobal>

class QNetworkAccessManager;
class QObject;
class QUrl;

namespace platform {

// The application's plain-HTTP connections go through this in-process SOCKS5 relay on
// 127.0.0.1, which runs on a thread of its own.
//
// Why: Qt's network thread reads a plain reply's header section a byte at a time straight from
// its socket and does not return to its event loop while bytes keep coming, so a header
// section without end is read into memory for ever, an aborted call goes on being read, the
// transport takes no other call, and deleting it blocks the deleting thread. Through the relay
// Qt reads from a buffer that runs dry, so an abort takes effect; and the relay bounds what a
// reply may bring before its client speaks again: its header section kMaxHeaderBytes, the whole
// reply its transport's cap plus that much (a backstop for a main thread too busy to read: the
// calls' own caps are lower). Past a bound the server is let go and the client hears nothing
// more, so the call ends at its own clock (a connection closed before a reply began would have
// Qt send the request again, and one closed in a body without a length would end it as whole).
// TLS connections go direct: Qt reads them from a buffer already, and what they carry cannot be
// seen here.
class TransportRelay
{
public:
    static constexpr qint64 kMaxHeaderBytes = qint64(64) << 10;

    // A transport whose plain-HTTP connections go through the relay, each reply bounded by
    // replyCap bytes (headers and body; 0: only the header bound). Falls back to a direct
    // transport when the relay cannot listen.
    static QNetworkAccessManager *makeTransport(qint64 replyCap, QObject *parent = nullptr);
    // Closes at once every connection the transport holds through the relay; its calls end
    // as failed. For a transport being set aside.
    static void cut(QNetworkAccessManager *transport);

    // Whether a call to url on transport goes through the relay. Such a reply must keep Qt's
    // read buffer unbounded: Qt's SOCKS5 client stops reading a bounded reply for good once
    // its buffer has been full. The relay's bounds hold it instead.
    static bool relays(const QNetworkAccessManager *transport, const QUrl &url);
    // The read buffer size for a reply: wanted, or 0 for one that goes through the relay.
    static qint64 readBufferSizeFor(const QNetworkAccessManager *transport, const QUrl &url, qint64 wanted);

    // For tests and diagnostics: connections open through the relay (of one transport, or all
    // with nullptr), and those it closed for a bound.
    static int openConnectionCount(const QNetworkAccessManager *transport = nullptr);
    static int boundedConnectionCount();
};

} // namespace platform

#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

class QTcpServer;
class QTcpSocket;

namespace testing_support {

// One request as the loopback server received it.
struct HttpRequestRecord
{
    struct Part
    {
        QString name;
        QString fileName;
        QString contentType;
        QByteArray data;
    };

    QByteArray method;
    QString path;          // decoded path, "/upfile"
    QByteArray rawQuery;   // as sent, without "?"
    QMap<QByteArray, QByteArray> headers; // names in lower case
    QByteArray body;
    QList<Part> parts;     // multipart/form-data bodies

    QByteArray header(const QByteArray &name) const { return headers.value(name.toLower()); }
    // The query value of key, percent-decoded; nothing when the key is absent.
    std::optional<QString> queryValue(const QString &key) const;
    QStringList queryKeys() const; // in the order sent
    bool isFormBody() const; // an "application/x-www-form-urlencoded" body
    // The value of key in the form body or a multipart field, or else in the query.
    std::optional<QString> parameter(const QString &key) const;
    std::optional<QString> bodyValue(const QString &key) const; // the form body only
    QStringList bodyKeys() const;
    QVariant json() const;         // the body as JSON, or nothing
    const Part *part(const QString &name) const;
};

// What a route answers.
struct HttpResponse
{
    int status = 200;
    QByteArray contentType = "application/json";
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;
    int cutAfter = -1; // send only this many body bytes, then close (Content-Length stays full)
    bool unannounced = false; // no Content-Length: the body ends when the connection closes
    bool hold = false; // keep the request waiting until releaseHeld
    // Hostile modes; each closes the connection when done.
    qint64 streamedBytes = -1; // a body of this many filler bytes, written as the socket drains
    bool chunked = false;      // the body (or the streamed one) in chunked transfer coding
    int trickleMs = 0;         // the body one byte every trickleMs milliseconds
    bool endlessHeaders = false; // a header section that never ends, as fast as the socket drains
                                 // (with trickleMs, one short line every trickleMs milliseconds)

    static HttpResponse json(const QVariant &value, int status = 200);
    static HttpResponse text(const QByteArray &body, const QByteArray &contentType = "text/plain", int status = 200);
    static HttpResponse redirect(const QString &location, int status = 307);
    HttpResponse held() const { HttpResponse r = *this; r.hold = true; return r; }
    // The request was taken (the route did its work) and the answer is lost on the way.
    // Only the head goes out: the engine reads no reply and cannot resend the request.
    static HttpResponse droppedConnection()
    {
        HttpResponse r = json(QVariantMap{{QStringLiteral("errCode"), 0}});
        r.cutAfter = 0;
        return r;
    }
};

// A real HTTP/1.1 server on 127.0.0.1 for tests: JSON routes, multipart uploads into a file
// store, downloads from it, held replies, cut replies, and a log of what it received.
class LoopbackHttpServer : public QObject
{
    Q_OBJECT
public:
    using Handler = std::function<HttpResponse(const HttpRequestRecord &request)>;

    explicit LoopbackHttpServer(QObject *parent = nullptr);
    ~LoopbackHttpServer() override;

    bool listen(); // on a free port
    quint16 port() const;
    // "http://127.0.0.1:<port>" followed by path.
    QString url(const QString &path = QStringLiteral("/")) const;

    // Exact method and path; a later route for the same pair replaces the earlier one. The
    // method "*" answers any method without a route of its own (a call sent as a GET with a
    // query or as a POST with a form body; read it with HttpRequestRecord::parameter).
    void route(const QByteArray &method, const QString &path, Handler handler);
    void routeJson(const QByteArray &method, const QString &path, const QVariant &json, int status = 200);
    // What answers a request no route takes (by default a 404 page).
    void setFallback(Handler handler) { m_fallback = std::move(handler); }

    // Multipart uploads at path: the part "Filedata" is stored and its new id answered as text.
    void serveUploads(const QString &path);
    // Downloads at path: fileIdOf names the stored file a request asks for (0: none, 404).
    void serveDownloads(const QString &path, std::function<qint64(const HttpRequestRecord &)> fileIdOf);
    qint64 addFile(const QByteArray &data, const QByteArray &contentType);
    std::optional<QByteArray> file(qint64 fileId) const;
    QByteArray fileContentType(qint64 fileId) const;
    void setNextFileId(qint64 fileId) { m_nextFileId = fileId; }

    QList<HttpRequestRecord> requests() const { return m_requests; }
    QList<HttpRequestRecord> requestsTo(const QString &path) const;
    void clearRequests() { m_requests.clear(); }

    // A test that looks at what is held times its releases itself: a release of the next
    // request left by an earlier releaseHeld() is dropped.
    int heldCount() const
    {
        m_releaseNextHeld = false;
        return int(m_held.size());
    }
    int maxHeldCount() const { return m_maxHeld; }
    // Answers count held requests, oldest first. A request the test made may not have reached
    // the server yet: those of the count not held now are answered as they come. With count < 0
    // every request held now is answered, or, when none is, the next one that comes (unless
    // the test asks heldCount() first, or the call was made in a waitUntil that has ended: such
    // a wait calls again while it needs to).
    void releaseHeld(int count = -1);

    // Every byte the server's sockets wrote, heads and bodies.
    qint64 bytesWritten() const { return m_bytesWritten; }
    // Connections open now (a client that stopped reading still holds one).
    int openConnectionCount() const { return int(m_connections.size()); }
    // Requests still being answered (held, or streaming a hostile answer), with how long ago
    // each came, in milliseconds.
    struct OpenRequest
    {
        QString path;
        qint64 ageMs = 0;
    };
    QList<OpenRequest> openRequests() const;

private:
    struct Connection
    {
        QPointer<QTcpSocket> socket;
        QByteArray buffer;
        bool busy = false; // a held request waits on this connection
        QString path;      // of the request last taken
        qint64 takenMs = 0;
    };
    struct Held
    {
        QPointer<QTcpSocket> socket;
        HttpResponse response;
    };

    void onNewConnection();
    void onReadyRead(QTcpSocket *socket);
    void processBuffer(QTcpSocket *socket);
    HttpResponse dispatch(const HttpRequestRecord &request);
    void send(QTcpSocket *socket, const HttpResponse &response);
    void startStream(QTcpSocket *socket, const HttpResponse &response);
    void feedStream(QTcpSocket *socket);
    void feedEvery(QTcpSocket *socket, int intervalMs);

    QTcpServer *m_server;
    QHash<QTcpSocket *, Connection> m_connections;
    QMap<QPair<QByteArray, QString>, Handler> m_routes;
    Handler m_fallback;
    QList<HttpRequestRecord> m_requests;
    QList<Held> m_held;
    int m_maxHeld = 0;
    int m_releaseOnArrival = 0;
    mutable bool m_releaseNextHeld = false;
    quint64 m_releaseNextWait = 0; // the wait it was asked in, 0 for none
    QHash<qint64, QPair<QByteArray, QByteArray>> m_files; // data, content type
    qint64 m_nextFileId = 1;
    struct Stream
    {
        HttpResponse response;
        qint64 sent = 0; // body bytes, or header lines of an endless header section
    };
    QHash<QTcpSocket *, Stream> m_streams;
    qint64 m_bytesWritten = 0;
    QElapsedTimer m_clock;
};

} // namespace testing_support

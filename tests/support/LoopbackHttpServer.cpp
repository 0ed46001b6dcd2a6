/*
 * Answers HTTP/1.1 requests on a loopback port with scripted responses and keeps a record of what
 * was asked. Incoming bytes gather in a buffer per connection; processBuffer cuts complete
 * requests out of it, records them and lets dispatch pick the handler. The response is then
 * written at once, parked until releaseHeld, or fed out in pieces by feedStream. A parked request
 * marks its connection busy, so requests behind it on the same connection wait their turn.
 * Everything is driven by socket and timer signals without locks, so the event loop has to run
 * while a test waits for an answer.
 */
#include "support/LoopbackHttpServer.h"

#include "support/Waits.h"

#include <QJsonDocument>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

namespace testing_support {

namespace {

// A code not listed still gets a phrase to fill the status line, so a handler may return other
// numbers as well.
QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 307: return "Temporary Redirect";
    case 308: return "Permanent Redirect";
    case 400: return "Bad Request";
    case 404: return "Not Found";
    case 411: return "Length Required";
    case 500: return "Internal Server Error";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

// Finds one parameter of a header value: for `form-data; name="a"; filename="b.txt"`, asking for
// filename gives b.txt without its quotes. A piece has to begin with the name and "=", so asking
// for name passes over filename. An absent parameter gives an empty array.
QByteArray headerParameter(const QByteArray &header, const QByteArray &name)
{
    for (QByteArray piece : header.split(';')) {
        piece = piece.trimmed();
        if (piece.startsWith(name + '=')) {
            QByteArray value = piece.mid(name.size() + 1);
            // A lone quote both starts and ends with a quote, hence the length check.
            if (value.startsWith('"') && value.endsWith('"') && value.size() >= 2)
                value = value.mid(1, value.size() - 2);
            return value;
        }
    }
    return {};
}

// Walks from delimiter to delimiter; at the top of the loop `at` is on the dashes of one. A part
// with no delimiter after it is dropped, so a truncated body yields just its complete parts.
QList<HttpRequestRecord::Part> parseMultipart(const QByteArray &body, const QByteArray &boundary)
{
    QList<HttpRequestRecord::Part> parts;
    const QByteArray delimiter = "--" + boundary;
    qsizetype at = body.indexOf(delimiter);
    while (at >= 0) {
        qsizetype start = at + delimiter.size();
        // Two dashes right after the boundary mark the closing delimiter.
        if (body.mid(start, 2) == "--")
            break;
        start += 2; // CRLF
        // The line break before a delimiter belongs to the delimiter, not to the data. Searching
        // for both together keeps line breaks inside an uploaded file intact and adds none at its
        // end.
        const qsizetype next = body.indexOf("\r\n" + delimiter, start);
        if (next < 0)
            break;
        const QByteArray chunk = body.mid(start, next - start);
        const qsizetype split = chunk.indexOf("\r\n\r\n");
        HttpRequestRecord::Part part;
        // Without a blank line the whole chunk counts as headers and the data stays empty.
        const QByteArray head = split >= 0 ? chunk.left(split) : chunk;
        part.data = split >= 0 ? chunk.mid(split + 4) : QByteArray();
        for (const QByteArray &line : head.split('\n')) {
            const QByteArray trimmed = line.trimmed();
            const qsizetype colon = trimmed.indexOf(':');
            if (colon < 0)
                continue;
            const QByteArray name = trimmed.left(colon).trimmed().toLower();
            const QByteArray value = trimmed.mid(colon + 1).trimmed();
            if (name == "content-disposition") {
                part.name = QString::fromUtf8(headerParameter(value, "name"));
                part.fileName = QString::fromUtf8(headerParameter(value, "filename"));
            } else if (name == "content-type") {
                part.contentType = QString::fromUtf8(value);
            }
        }
        parts << part;
        // Steps over the CRLF, so `at` is on the dashes again.
        at = next + 2;
    }
    return parts;
}

} // namespace

// Tells three cases apart: a missing key gives nullopt, "a" without "=" gives an empty string, and
// "a=1" gives "1". The first of several equal keys wins. "+" stays a plus here, unlike in a form
// body.
std::optional<QString> HttpRequestRecord::queryValue(const QString &key) const
{
    for (const QByteArray &pair : rawQuery.split('&')) {
        const qsizetype equals = pair.indexOf('=');
        const QByteArray name = QByteArray::fromPercentEncoding(equals < 0 ? pair : pair.left(equals));
        if (QString::fromUtf8(name) == key)
            return equals < 0 ? QString() : QString::fromUtf8(QByteArray::fromPercentEncoding(pair.mid(equals + 1)));
    }
    return std::nullopt;
}

QStringList HttpRequestRecord::queryKeys() const
{
    QStringList keys;
    // Splitting an empty array still gives one empty piece, which would show up as a key with no
    // name.
    if (rawQuery.isEmpty())
        return keys;
    for (const QByteArray &pair : rawQuery.split('&')) {
        const qsizetype equals = pair.indexOf('=');
        keys << QString::fromUtf8(QByteArray::fromPercentEncoding(equals < 0 ? pair : pair.left(equals)));
    }
    return keys;
}

namespace {

// "a=1&b=%20" into its decoded pairs, "+" read as a space as forms write it.
QList<QPair<QString, std::optional<QString>>> formPairs(const QByteArray &encoded, bool plusIsSpace)
{
    QList<QPair<QString, std::optional<QString>>> pairs;
    if (encoded.isEmpty())
        return pairs;
    // The plus signs are replaced before percent-decoding, so an encoded plus survives: "a%2Bb+c"
    // becomes "a+b c".
    const auto decode = [plusIsSpace](QByteArray text) {
        if (plusIsSpace)
            text.replace('+', ' ');
        return QString::fromUtf8(QByteArray::fromPercentEncoding(text));
    };
    for (const QByteArray &pair : encoded.split('&')) {
        const qsizetype equals = pair.indexOf('=');
        pairs.append({decode(equals < 0 ? pair : pair.left(equals)),
                      equals < 0 ? std::optional<QString>(QString()) : decode(pair.mid(equals + 1))});
    }
    return pairs;
}

} // namespace

bool HttpRequestRecord::isFormBody() const
{
    // Matching the prefix also accepts a type followed by a charset parameter.
    return header("content-type").toLower().startsWith("application/x-www-form-urlencoded");
}

std::optional<QString> HttpRequestRecord::bodyValue(const QString &key) const
{
    // A JSON or multipart body would split into meaningless pairs, so other content types count as
    // having no values.
    if (!isFormBody())
        return std::nullopt;
    for (const auto &[name, value] : formPairs(body, true))
        if (name == key)
            return value;
    return std::nullopt;
}

QStringList HttpRequestRecord::bodyKeys() const
{
    QStringList keys;
    if (isFormBody())
        for (const auto &pair : formPairs(body, true))
            keys << pair.first;
    return keys;
}

// Looks in the form body first, then in multipart fields, then in the query. A key present in the
// form body with an empty value still wins over the query, because the test is whether a value
// exists, not whether it has text.
std::optional<QString> HttpRequestRecord::parameter(const QString &key) const
{
    if (std::optional<QString> value = bodyValue(key))
        return value;
    // A multipart upload carries its fields as parts without a file name.
    for (const Part &p : parts)
        if (p.name == key && p.fileName.isEmpty())
            return QString::fromUtf8(p.data);
    return queryValue(key);
}

// A body that does not parse, an empty one included, gives an invalid QVariant instead of an
// error.
QVariant HttpRequestRecord::json() const
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    return error.error == QJsonParseError::NoError ? document.toVariant() : QVariant();
}

// The pointer leads into this record's own list: it must not outlive the record or a change to its
// parts.
const HttpRequestRecord::Part *HttpRequestRecord::part(const QString &name) const
{
    for (const Part &p : parts)
        if (p.name == name)
            return &p;
    return nullptr;
}

// The value should be a map or a list. QJsonDocument cannot hold a bare number or string at the
// top level, and such a value would give an empty body.
HttpResponse HttpResponse::json(const QVariant &value, int status)
{
    HttpResponse response;
    response.status = status;
    response.body = QJsonDocument::fromVariant(value).toJson(QJsonDocument::Compact);
    return response;
}

HttpResponse HttpResponse::text(const QByteArray &body, const QByteArray &contentType, int status)
{
    HttpResponse response;
    response.status = status;
    response.contentType = contentType;
    response.body = body;
    return response;
}

HttpResponse HttpResponse::redirect(const QString &location, int status)
{
    HttpResponse response;
    response.status = status;
    response.contentType = "text/plain";
    response.headers.append({"Location", location.toUtf8()});
    return response;
}

LoopbackHttpServer::LoopbackHttpServer(QObject *parent)
    : QObject(parent)
    , m_server(new QTcpServer(this))
{
    connect(m_server, &QTcpServer::newConnection, this, &LoopbackHttpServer::onNewConnection);
    // The times in takenMs and the ages in openRequests are counted on this clock.
    m_clock.start();
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    for (auto it = m_connections.begin(); it != m_connections.end(); ++it)
        if (it->socket)
            it->socket->abort();
}

bool LoopbackHttpServer::listen()
{
    // Port 0 lets the system pick a free one, so servers in parallel tests don't collide; port()
    // tells which after this succeeded.
    return m_server->listen(QHostAddress::LocalHost, 0);
}

quint16 LoopbackHttpServer::port() const
{
    return m_server->serverPort();
}

// The path is appended as it is, so it has to bring its leading slash.
QString LoopbackHttpServer::url(const QString &path) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(path);
}

// The path is compared with the decoded one without its query, so register "/a b", not "/a%20b".
// The method "*" serves methods that have no route of their own on that path.
void LoopbackHttpServer::route(const QByteArray &method, const QString &path, Handler handler)
{
    m_routes.insert({method, path}, std::move(handler));
}

void LoopbackHttpServer::routeJson(const QByteArray &method, const QString &path, const QVariant &json, int status)
{
    route(method, path, [json, status](const HttpRequestRecord &) { return HttpResponse::json(json, status); });
}

// Stores the uploaded part and answers with its new id as decimal text, by which file() finds the
// data again. A request without that part, for instance one that is not multipart, gets a 400.
void LoopbackHttpServer::serveUploads(const QString &path)
{
    route("POST", path, [this](const HttpRequestRecord &request) {
        const HttpRequestRecord::Part *file = request.part(QStringLiteral("Filedata"));
        if (!file)
            return HttpResponse::text("no Filedata", "text/plain", 400);
        const qint64 id = addFile(file->data, file->contentType.toUtf8());
        return HttpResponse::text(QByteArray::number(id));
    });
}

// fileIdOf runs for each request and turns it into a file id; without it, id 0 is looked up. Files
// are searched at request time, so one added after this call is served too.
void LoopbackHttpServer::serveDownloads(const QString &path, std::function<qint64(const HttpRequestRecord &)> fileIdOf)
{
    route("GET", path, [this, fileIdOf](const HttpRequestRecord &request) {
        const qint64 id = fileIdOf ? fileIdOf(request) : 0;
        const auto stored = m_files.constFind(id);
        if (stored == m_files.constEnd())
            return HttpResponse::text("<html><body>404 Not Found</body></html>", "text/html", 404);
        return HttpResponse::text(stored->first, stored->second);
    });
}

qint64 LoopbackHttpServer::addFile(const QByteArray &data, const QByteArray &contentType)
{
    const qint64 id = m_nextFileId++;
    m_files.insert(id, {data, contentType.isEmpty() ? QByteArray("application/octet-stream") : contentType});
    return id;
}

// nullopt sets an unknown id apart from a stored file that is empty.
std::optional<QByteArray> LoopbackHttpServer::file(qint64 fileId) const
{
    const auto it = m_files.constFind(fileId);
    if (it == m_files.constEnd())
        return std::nullopt;
    return it->first;
}

QByteArray LoopbackHttpServer::fileContentType(qint64 fileId) const
{
    return m_files.value(fileId).second;
}

// Lists the requests whose connection is busy, with their age in milliseconds: one taken at 1200
// and asked about at 1500 shows 300.
QList<LoopbackHttpServer::OpenRequest> LoopbackHttpServer::openRequests() const
{
    QList<OpenRequest> out;
    for (auto it = m_connections.cbegin(); it != m_connections.cend(); ++it)
        if (it->busy)
            out.append({it->path, m_clock.elapsed() - it->takenMs});
    return out;
}

QList<HttpRequestRecord> LoopbackHttpServer::requestsTo(const QString &path) const
{
    QList<HttpRequestRecord> out;
    for (const HttpRequestRecord &request : m_requests)
        if (request.path == path)
            out << request;
    return out;
}

// A positive count answers that many held requests, oldest first; a negative one answers all of
// them. What a positive count has left over is kept for requests still to come: 3 with one waiting
// answers that one and lets the next two held responses through on arrival.
void LoopbackHttpServer::releaseHeld(int count)
{
    if (count == 0)
        return;
    // A request its client gave up on is no longer waiting for an answer.
    m_held.removeIf([](const Held &held) { return !held.socket; });
    if (m_held.isEmpty()) {
        // With none waiting, a negative count lets one future request through. It is tied to the
        // wait in progress, and processBuffer drops it once that wait is over, so it can't release
        // a request of a later step.
        if (count < 0) {
            m_releaseNextHeld = true;
            m_releaseNextWait = currentWait();
        } else
            m_releaseOnArrival += count;
        return;
    }
    if (count > int(m_held.size()))
        m_releaseOnArrival += count - int(m_held.size());
    while (!m_held.isEmpty() && count != 0) {
        // Taken off the list before sending, because processBuffer below can append to the same
        // list.
        Held held = m_held.takeFirst();
        if (count > 0)
            --count;
        if (!held.socket)
            continue;
        // Cleared so that the response goes out as an ordinary one.
        held.response.hold = false;
        send(held.socket, held.response);
        // Looked up only now, since sending may close the connection and remove its entry.
        auto it = m_connections.find(held.socket.data());
        if (it != m_connections.end()) {
            it->busy = false;
            // Requests that came in behind the held one are already in the buffer, and no new
            // readyRead would announce them.
            processBuffer(held.socket.data());
        }
    }
}

void LoopbackHttpServer::onNewConnection()
{
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        m_connections.insert(socket, Connection{socket, {}, false});
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        // Sent bytes make room in the socket, so this is what keeps an untimed stream going; a
        // trickled one is fed by its timer instead.
        connect(socket, &QTcpSocket::bytesWritten, this, [this, socket](qint64 bytes) {
            m_bytesWritten += bytes;
            if (m_streams.contains(socket) && !m_streams.value(socket).response.trickleMs)
                feedStream(socket);
        });
        // The entries go before the socket does, so later lookups by this pointer find nothing.
        // deleteLater is needed because the socket is still emitting this signal.
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_streams.remove(socket);
            m_connections.remove(socket);
            socket->deleteLater();
        });
    }
}

void LoopbackHttpServer::onReadyRead(QTcpSocket *socket)
{
    auto it = m_connections.find(socket);
    if (it == m_connections.end())
        return;
    // Bytes are collected even while the connection is busy; processBuffer leaves them alone until
    // it is free.
    it->buffer += socket->readAll();
    processBuffer(socket);
}

// Handles as many complete requests as the buffer holds, in order, and returns when one is
// incomplete or held. The connection is looked up anew in each round, as answering the last
// request may have ended it.
void LoopbackHttpServer::processBuffer(QTcpSocket *socket)
{
    for (;;) {
        auto it = m_connections.find(socket);
        if (it == m_connections.end() || it->busy)
            return;
        QByteArray &buffer = it->buffer;
        const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
        if (headerEnd < 0)
            return;
        const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
        HttpRequestRecord request;
        // value() gives an empty array for a missing piece, so a malformed request line ends up
        // with an empty method or path instead of an out-of-range access.
        const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
        request.method = requestLine.value(0);
        const QByteArray target = requestLine.value(1);
        const qsizetype question = target.indexOf('?');
        // Only the path is decoded: "/a%20b?x=%26" gives "/a b" and the raw query "x=%26".
        // Decoding the query here would turn an encoded "&" into a separator.
        request.path = QUrl::fromPercentEncoding(question < 0 ? target : target.left(question));
        request.rawQuery = question < 0 ? QByteArray() : target.mid(question + 1);
        for (int i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines.at(i).trimmed();
            const qsizetype colon = line.indexOf(':');
            // Names are stored in lower case, which is why lookups in this code spell them that
            // way.
            if (colon > 0)
                request.headers.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
        }
        // Without a length the end of the body can't be found here, so what has been received is
        // thrown away with the refusal.
        if (request.header("transfer-encoding").toLower().contains("chunked")) {
            buffer.clear();
            send(socket, HttpResponse::text("chunked bodies are not supported", "text/plain", 411));
            return;
        }
        // A missing header converts to 0, meaning no body. The 4 below is the blank line's CRLF
        // CRLF: with headerEnd at 120 and a length of 30, the request is complete at 154 bytes.
        // Until then the buffer stays untouched and is parsed from the start again.
        const qsizetype length = request.header("content-length").toLongLong();
        if (buffer.size() < headerEnd + 4 + length)
            return; // wait for the rest of the body
        request.body = buffer.mid(headerEnd + 4, length);
        buffer.remove(0, headerEnd + 4 + length);
        const QByteArray contentType = request.header("content-type");
        if (contentType.startsWith("multipart/form-data"))
            request.parts = parseMultipart(request.body, headerParameter(contentType, "boundary"));
        // Recorded before the handler runs, so a request that is held is already visible to the
        // test.
        m_requests << request;
        it->path = request.path;
        it->takenMs = m_clock.elapsed();

        HttpResponse response = dispatch(request);
        // A release meant for the next held request lapses when the wait it was given in has
        // ended; a wait of 0 is not checked.
        if (m_releaseNextHeld && m_releaseNextWait != 0 && !isWaiting(m_releaseNextWait))
            m_releaseNextHeld = false;
        if (response.hold && (m_releaseOnArrival > 0 || m_releaseNextHeld)) {
            // The test released it before it came.
            if (m_releaseOnArrival > 0)
                --m_releaseOnArrival;
            else
                m_releaseNextHeld = false;
            response.hold = false;
        }
        if (response.hold) {
            // Busy keeps later requests on this connection from overtaking the held one, as
            // HTTP/1.1 answers come in request order.
            it->busy = true;
            m_held << Held{socket, response};
            // The highest number held at once; requests released on arrival never enter the list
            // and don't count.
            m_maxHeld = std::max(m_maxHeld, int(m_held.size()));
            return;
        }
        send(socket, response);
    }
}

// An exact method goes before "*", then comes the fallback, and a 404 if there is none.
HttpResponse LoopbackHttpServer::dispatch(const HttpRequestRecord &request)
{
    auto it = m_routes.constFind({request.method, request.path});
    if (it == m_routes.constEnd())
        it = m_routes.constFind({QByteArray("*"), request.path});
    if (it == m_routes.constEnd())
        return m_fallback ? m_fallback(request) : HttpResponse::text("<html><body>404 Not Found</body></html>", "text/html", 404);
    return (*it)(request);
}

void LoopbackHttpServer::send(QTcpSocket *socket, const HttpResponse &response)
{
    // Any of these needs the response written over time or framed differently, so it leaves the
    // plain path here.
    if (response.streamedBytes >= 0 || response.trickleMs > 0 || response.endlessHeaders || response.chunked) {
        startStream(socket, response);
        return;
    }
    QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reasonPhrase(response.status) + "\r\n";
    if (!response.contentType.isEmpty())
        head += "Content-Type: " + response.contentType + "\r\n";
    // Without a length the client can tell the end of the body only by the connection closing.
    if (!response.unannounced)
        head += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    for (const auto &header : response.headers)
        head += header.first + ": " + header.second + "\r\n";
    // cutAfter breaks the promise made in the header: a 100-byte body cut after 10 announces 100,
    // sends 10 and closes, which a client sees as a transfer broken off.
    const bool closes = response.cutAfter >= 0 || response.unannounced;
    head += closes ? "Connection: close\r\n\r\n" : "Connection: keep-alive\r\n\r\n";
    socket->write(head);
    if (closes) {
        socket->write(response.cutAfter >= 0 ? response.body.left(response.cutAfter) : response.body);
        socket->flush();
        // Closes after the pending bytes are written, so the client still gets what was queued.
        socket->disconnectFromHost();
        return;
    }
    socket->write(response.body);
}

} // namespace testing_support

namespace testing_support {

void LoopbackHttpServer::startStream(QTcpSocket *socket, const HttpResponse &response)
{
    auto it = m_connections.find(socket);
    if (it != m_connections.end())
        it->busy = true; // nothing more is read from this connection
    QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reasonPhrase(response.status) + "\r\n";
    head += "Content-Type: " + response.contentType + "\r\n";
    for (const auto &header : response.headers)
        head += header.first + ": " + header.second + "\r\n";
    // Entered before the first write, since the bytesWritten handler and feedStream find the
    // stream through this map.
    m_streams.insert(socket, Stream{response, 0});
    // The blank line that ends the headers is never written, so the client keeps reading headers
    // and doesn't reach a body.
    if (response.endlessHeaders) {
        socket->write(head);
        if (response.trickleMs > 0)
            feedEvery(socket, response.trickleMs);
        else
            feedStream(socket);
        return;
    }
    // streamedBytes from 0 up stands for a generated body of that size; a negative value means the
    // response's own body is sent.
    const qint64 length = response.streamedBytes >= 0 ? response.streamedBytes : response.body.size();
    // Chunked framing marks its own end, so the two headers exclude each other.
    if (response.chunked)
        head += "Transfer-Encoding: chunked\r\n";
    else
        head += "Content-Length: " + QByteArray::number(length) + "\r\n";
    head += "Connection: close\r\n\r\n";
    socket->write(head);
    if (response.trickleMs > 0) {
        feedEvery(socket, response.trickleMs);
        return;
    }
    feedStream(socket);
}

// The timer is a child of the socket and goes with it, which ends the trickle without further
// bookkeeping.
void LoopbackHttpServer::feedEvery(QTcpSocket *socket, int intervalMs)
{
    auto *timer = new QTimer(socket);
    QPointer<QTcpSocket> guarded(socket);
    connect(timer, &QTimer::timeout, this, [this, guarded] {
        if (guarded)
            feedStream(guarded);
    });
    timer->start(intervalMs);
}

// Sends the next portion of a stream and is called again by a timer or by bytesWritten until the
// body is done. A call after the stream has finished finds no entry and does nothing.
void LoopbackHttpServer::feedStream(QTcpSocket *socket)
{
    auto it = m_streams.find(socket);
    if (it == m_streams.end() || socket->state() != QAbstractSocket::ConnectedState)
        return;
    const HttpResponse &response = it->response;
    constexpr qint64 kPiece = 64 << 10;
    if (response.endlessHeaders && response.trickleMs > 0) {
        // For endless headers `sent` counts lines, not bytes, and gives each header its own name.
        socket->write("X-Slow-" + QByteArray::number(it->sent++) + ": s\r\n");
        return;
    }
    if (response.endlessHeaders) {
        // Stops at 256 KiB of unsent data, so endless output doesn't fill memory; bytesWritten
        // brings the next refill.
        while (socket->bytesToWrite() < 4 * kPiece) {
            const QByteArray line = "X-Pad-" + QByteArray::number(it->sent++) + ": " + QByteArray(1000, 'h') + "\r\n";
            socket->write(line);
        }
        return;
    }
    const qint64 length = response.streamedBytes >= 0 ? response.streamedBytes : response.body.size();
    // A chunk is its size in hexadecimal, then the data, each ended by CRLF: "hello" becomes
    // "5\r\nhello\r\n".
    const auto frame = [&response](const QByteArray &data) {
        return response.chunked ? QByteArray::number(data.size(), 16) + "\r\n" + data + "\r\n" : data;
    };
    const qint64 piece = response.trickleMs > 0 ? 1 : kPiece;
    // A trickled stream sends one byte per timer tick. Otherwise pieces of 65536 bytes go out
    // while the socket has room: 100000 bytes leave as 65536 and 34464.
    while (it->sent < length && (response.trickleMs > 0 || socket->bytesToWrite() < 4 * kPiece)) {
        const qint64 size = std::min(piece, length - it->sent);
        const QByteArray data = response.streamedBytes >= 0 ? QByteArray(size, 'x') : response.body.mid(it->sent, size);
        socket->write(frame(data));
        it->sent += size;
        if (response.trickleMs > 0)
            break;
    }
    // An empty body gets here without entering the loop. In chunked framing the zero-sized chunk
    // tells the client that the body is complete.
    if (it->sent >= length) {
        if (response.chunked)
            socket->write("0\r\n\r\n");
        // Erased before closing, so bytes still being written no longer trigger feeding;
        // `response` refers into this entry and must not be used after it.
        m_streams.erase(it);
        socket->disconnectFromHost();
    }
}

} // namespace testing_support

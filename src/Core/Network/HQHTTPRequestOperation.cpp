#include "Core/Network/HQHTTPRequestOperation.h"

#include "Core/Network/NetworkLogging.h"
#include "Core/Network/TransportSecurity.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/RunLoop.h"

#include <QCoreApplication>
#include <QHttpMultiPart>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QThread>

using platform::RunLoop;

namespace {

bool isMediaType(const QString &mime)
{
    return mime.startsWith(QLatin1String("image")) || mime.startsWith(QLatin1String("audio"))
           || mime.startsWith(QLatin1String("video")) || mime.startsWith(QLatin1String("meta"));
}

// Errors that mean the server gave no complete answer (as opposed to an HTTP status).
bool isTransportError(QNetworkReply::NetworkError error)
{
    if (error == QNetworkReply::NoError)
        return false;
    const int code = int(error);
    return !((code >= 200 && code < 300) || (code >= 400 && code < 500));
}

} // namespace

HttpOperationPtr makeHttpOperation(const QNetworkRequest &request, const QByteArray &method)
{
    return HttpOperationPtr(new HQHTTPRequestOperation(request, method),
                            [](HQHTTPRequestOperation *operation) { operation->deleteLater(); });
}

HQHTTPRequestOperation::HQHTTPRequestOperation(const QNetworkRequest &request, const QByteArray &method)
    : m_request(request)
    , m_method(method)
{
    if (QCoreApplication::instance() && thread() != QCoreApplication::instance()->thread())
        moveToThread(QCoreApplication::instance()->thread());
}

HQHTTPRequestOperation::~HQHTTPRequestOperation()
{
    if (m_timeoutPerform)
        RunLoop::main().cancel(m_timeoutPerform);
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
    delete m_multiPart;
}

void HQHTTPRequestOperation::setMultiPart(QHttpMultiPart *multiPart, const QByteArray &fieldText)
{
    delete m_multiPart;
    m_multiPart = multiPart;
    m_multiPartFields = fieldText;
    if (m_multiPart && m_multiPart->thread() != thread())
        m_multiPart->moveToThread(thread());
}

void HQHTTPRequestOperation::setCompletionBlock(Success success, Failure failure)
{
    m_success = std::move(success);
    m_failure = std::move(failure);
}

void HQHTTPRequestOperation::start(QNetworkAccessManager *transport)
{
    Q_ASSERT(platform::Dispatch::isMainThread());
    if (m_state != State::Ready)
        return;
    m_state = State::Executing;
    m_transport = transport;
    if (m_cancelled || !transport) {
        m_errorString = m_cancelled ? QStringLiteral("cancelled") : QStringLiteral("no transport");
        finish(false);
        return;
    }
    for (auto it = m_customerHeaderField.cbegin(); it != m_customerHeaderField.cend(); ++it) {
        const QByteArray name = it.key().toUtf8();
        const QByteArray existing = m_request.rawHeader(name);
        const QByteArray value = it.value().toUtf8();
        m_request.setRawHeader(name, existing.isEmpty() ? value : existing + ',' + value);
    }
    if (const QString refusal = sessionCodeRefusal(m_request, m_multiPart ? m_multiPartFields : m_body);
        !refusal.isEmpty()) {
        m_errorString = refusal;
        finish(false);
        return;
    }
    if (m_multiPart) {
        m_reply = transport->sendCustomRequest(m_request, m_method, m_multiPart);
        m_multiPart->setParent(m_reply);
        m_multiPart = nullptr;
    } else if (m_method == "GET") {
        // A plain GET: only these are answered from, and stored in, a transport's HTTP cache.
        m_reply = transport->get(m_request);
    } else if (m_method == "HEAD" || m_method == "DELETE") {
        m_reply = transport->sendCustomRequest(m_request, m_method);
    } else {
        m_reply = transport->sendCustomRequest(m_request, m_method, m_body);
    }
    connect(m_reply, &QNetworkReply::finished, this, &HQHTTPRequestOperation::onReplyFinished);
    connect(m_reply, &QNetworkReply::metaDataChanged, this, [this] {
        if (m_reply)
            checkSize(0, m_reply->header(QNetworkRequest::ContentLengthHeader).toLongLong());
    });
    connect(m_reply, &QNetworkReply::downloadProgress, this, [this](qint64 done, qint64 total) {
        onProgress();
        checkSize(done, total);
        if (m_overCap)
            return;
        if (m_downloadProgress)
            m_downloadProgress(done, total);
    });
    connect(m_reply, &QNetworkReply::uploadProgress, this, [this](qint64 done, qint64 total) {
        onProgress();
        if (m_uploadProgress && total > 0)
            m_uploadProgress(done, total);
    });
    armTimeout();
}

void HQHTTPRequestOperation::cancel()
{
    QPointer<HQHTTPRequestOperation> self(this);
    platform::Dispatch::runOnMain([self] {
        if (!self || self->m_state == State::Finished || self->m_cancelled)
            return;
        self->m_cancelled = true;
        if (self->m_state == State::Executing && self->m_reply) {
            self->m_reply->abort(); // finishes through onReplyFinished
            return;
        }
        if (self->m_state == State::Ready) {
            // A waiting operation ends at once, but its callback comes later, never inside the
            // caller's own loop over a queue.
            self->m_state = State::Executing;
            self->m_errorString = QStringLiteral("cancelled");
            QMetaObject::invokeMethod(self.data(), [self] { if (self) self->finish(false); }, Qt::QueuedConnection);
        }
    });
}

void HQHTTPRequestOperation::onProgress()
{
    armTimeout();
}

// Counts what came, not what the server announced, but an announced size past the cap stops
// the transfer before its body.
void HQHTTPRequestOperation::checkSize(qint64 received, qint64 announced)
{
    if (m_maxResponseBytes <= 0 || m_overCap || !m_reply)
        return;
    if (received <= m_maxResponseBytes && announced <= m_maxResponseBytes)
        return;
    m_overCap = true;
    m_reply->abort(); // finishes through onReplyFinished
}

void HQHTTPRequestOperation::armTimeout()
{
    if (m_timeoutPerform)
        RunLoop::main().cancel(m_timeoutPerform);
    m_timeoutPerform = 0;
    if (m_timeout <= 0 || m_state != State::Executing)
        return;
    m_timeoutPerform = RunLoop::main().schedule(
        m_timeout,
        [this] {
            m_timeoutPerform = 0;
            if (m_reply && m_state == State::Executing) {
                m_timedOut = true;
                m_reply->abort();
            }
        },
        platform::RunLoopMode::Common, this);
}

void HQHTTPRequestOperation::onReplyFinished()
{
    if (m_timeoutPerform)
        RunLoop::main().cancel(m_timeoutPerform);
    m_timeoutPerform = 0;
    QNetworkReply *reply = m_reply;
    if (!reply)
        return;
    m_statusCode = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    m_mimeType = reply->header(QNetworkRequest::ContentTypeHeader).toString().section(u';', 0, 0).trimmed().toLower();
    if (!m_overCap)
        m_responseData = reply->readAll();
    const auto error = reply->error();
    reply->deleteLater();
    m_reply = nullptr;

    if (m_overCap && !(m_cancelled && !m_timedOut)) {
        m_errorString = QStringLiteral("the reply is larger than its cap of %1 bytes").arg(m_maxResponseBytes);
        finish(false);
        return;
    }

    if (m_cancelled && !m_timedOut) {
        m_errorString = QStringLiteral("cancelled");
        finish(false);
        return;
    }
    if (m_timedOut || isTransportError(error)) {
        m_errorString = m_timedOut ? QStringLiteral("the request timed out") : networkErrorText(error, m_statusCode);
        finish(false);
        return;
    }
    // The server answered. A status outside 2xx counts only when it carries the reply envelope;
    // an error page or an empty 5xx is a failure, not a reply to read.
    if (m_statusCode < 200 || m_statusCode >= 300) {
        const QVariant resolved = responseObject();
        if (resolved.typeId() != QMetaType::QVariantMap || !resolved.toMap().contains(QStringLiteral("errCode"))) {
            m_errorString = QStringLiteral("HTTP status %1 (%2)").arg(m_statusCode).arg(m_mimeType);
            finish(false);
            return;
        }
    }
    finish(true);
}

void HQHTTPRequestOperation::finish(bool success)
{
    m_state = State::Finished;
    // Keep this alive while the callbacks and the queue let go of it.
    QPointer<HQHTTPRequestOperation> guard(this);
    if (success) {
        if (m_success)
            m_success(*this, responseObject());
    } else {
        if (!m_cancelled && m_logsFailure)
            qCInfo(lcNetwork).noquote() << m_method << loggablePath(m_request.url()) << "failed:" << m_errorString;
        if (m_failure)
            m_failure(*this, m_errorString);
    }
    if (!guard)
        return;
    m_success = nullptr;
    m_failure = nullptr;
    m_downloadProgress = nullptr;
    m_uploadProgress = nullptr;
    emit finished();
}

QVariant HQHTTPRequestOperation::responseObject()
{
    QMutexLocker lock(&m_resolveMutex);
    if (m_resolved || m_state == State::Ready)
        return m_responseObject;
    m_resolved = true;
    if (isMediaType(m_mimeType)) {
        m_responseObject = m_responseData;
        return m_responseObject;
    }
    const QByteArray &body = m_responseData;
    const bool emptyBody = body.isEmpty() || body == " ";
    const bool statusOk = m_statusCode >= 200 && m_statusCode < 300;
    const bool typeOk = m_serializer.acceptableContentTypes.contains(m_mimeType);
    if (statusOk && typeOk) {
        if (emptyBody)
            return m_responseObject;
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(body, &error);
        if (error.error == QJsonParseError::NoError) {
            const QVariant value = document.isObject() ? QVariant(document.object().toVariantMap())
                                                       : QVariant(document.array().toVariantList());
            m_responseObject = m_serializer.removesKeysWithNullValues ? removingNulls(value) : value;
            return m_responseObject;
        }
    }
    if (emptyBody)
        return m_responseObject;
    // Rejected by the serializer: any JSON value, nulls kept, or else the raw bytes.
    m_responseObject = parseJsonFragment(body).value_or(QVariant(body));
    return m_responseObject;
}

std::optional<QVariant> HQHTTPRequestOperation::parseJsonFragment(const QByteArray &body)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson("[" + body + "]", &error);
    if (error.error != QJsonParseError::NoError || !document.isArray() || document.array().size() != 1)
        return std::nullopt;
    return document.array().first().toVariant();
}

QVariant HQHTTPRequestOperation::removingNulls(const QVariant &value)
{
    if (value.typeId() == QMetaType::QVariantMap) {
        QVariantMap out;
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            if (!it.value().isNull())
                out.insert(it.key(), removingNulls(it.value()));
        }
        return out;
    }
    if (value.typeId() == QMetaType::QVariantList) {
        QVariantList out;
        for (const QVariant &item : value.toList())
            out.append(removingNulls(item));
        return out;
    }
    return value;
}

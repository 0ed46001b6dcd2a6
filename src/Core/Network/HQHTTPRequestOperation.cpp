#include "Core/Network/HQHTTPRequestOperation.h"

#include "Core/Network/NetworkLogging.h"
#include "Core/Network/TransportSecurity.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Memory.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Network/ReplyClock.h"
#include "Platform/Network/TransportRelay.h"
#include "Platform/Foundation/RepeatLog.h"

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

// Errors that mean the server gave no complete answer (as opposed to an HTTP status). Qt
// reports a 4xx or 5xx status as a content or server error; the same codes with a status
// that is no error (a body Qt could not decompress comes as 299 with 200) are no answer.
bool isTransportError(QNetworkReply::NetworkError error, int httpStatus)
{
    if (error == QNetworkReply::NoError)
        return false;
    const int code = int(error);
    const bool statusError = (code >= 200 && code < 300) || (code >= 400 && code < 500);
    return !statusError || httpStatus < 400;
}

int defaultPort(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.port(scheme == QLatin1String("https") ? 443 : scheme == QLatin1String("http") ? 80 : -1);
}

bool sameOrigin(const QUrl &a, const QUrl &b)
{
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0
           && a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && defaultPort(a) == defaultPort(b);
}

bool isTls(const QUrl &url)
{
    return url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
}

// QJsonValue to QVariant in one walk, dropping null members when asked, within the limits.
struct Conversion
{
    bool dropNulls = false;
    int values = 0;
    QString refusal;

    QVariant convert(const QJsonValue &value, int depth)
    {
        if (!refusal.isEmpty())
            return {};
        if (++values > HttpReplyLimits::kMaxValues) {
            refusal = QStringLiteral("the reply holds more than %1 values").arg(HttpReplyLimits::kMaxValues);
            return {};
        }
        switch (value.type()) {
        case QJsonValue::Object: {
            if (depth >= HttpReplyLimits::kMaxDepth)
                return tooDeep();
            const QJsonObject object = value.toObject();
            QVariantMap map;
            for (auto it = object.constBegin(); it != object.constEnd() && refusal.isEmpty(); ++it) {
                if (dropNulls && it.value().isNull())
                    continue;
                map.insert(it.key(), convert(it.value(), depth + 1));
            }
            return map;
        }
        case QJsonValue::Array: {
            if (depth >= HttpReplyLimits::kMaxDepth)
                return tooDeep();
            const QJsonArray array = value.toArray();
            QVariantList list;
            list.reserve(array.size());
            for (const QJsonValue &item : array) {
                if (!refusal.isEmpty())
                    break;
                list.append(convert(item, depth + 1));
            }
            return list;
        }
        default: return value.toVariant();
        }
    }

    QVariant tooDeep()
    {
        refusal = QStringLiteral("the reply nests deeper than %1 levels").arg(HttpReplyLimits::kMaxDepth);
        return {};
    }
};

// A scan of the raw text before it is parsed: a body of many small values costs far more once
// parsed than its bytes, so one that cannot fit the limits is refused without being parsed.
// Every value but the first follows a comma or opens a container, so the count never refuses a
// body the conversion would take.
QString refusalBeforeParsing(const QByteArray &body)
{
    qint64 separators = 0;
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : body) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        switch (c) {
        case '"': inString = true; break;
        case ',': ++separators; break;
        case '{':
        case '[':
            if (++depth > HttpReplyLimits::kMaxDepth)
                return QStringLiteral("the reply nests deeper than %1 levels").arg(HttpReplyLimits::kMaxDepth);
            break;
        case '}':
        case ']': --depth; break;
        default: break;
        }
    }
    if (separators + 1 > HttpReplyLimits::kMaxValues)
        return QStringLiteral("the reply holds more than %1 values").arg(HttpReplyLimits::kMaxValues);
    return {};
}

bool startsAsContainer(const QByteArray &body)
{
    for (const char c : body) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n')
            continue;
        return c == '{' || c == '[';
    }
    return false;
}

// The server's texts a screen shows are cut where the reply is read, so that no screen takes
// a whole page into a label.
void cutServerTexts(QVariant &value)
{
    if (value.typeId() != QMetaType::QVariantMap)
        return;
    QVariantMap map = value.toMap();
    const auto found = map.find(QStringLiteral("errMsg"));
    if (found == map.end() || found->typeId() != QMetaType::QString
        || found->toString().size() <= HttpReplyLimits::kMaxServerTextLength)
        return;
    *found = cutServerText(found->toString());
    value = map;
}

} // namespace

QString cutServerText(const QString &text)
{
    if (text.size() <= HttpReplyLimits::kMaxServerTextLength)
        return text;
    qsizetype end = HttpReplyLimits::kMaxServerTextLength;
    if (text.at(end - 1).isHighSurrogate())
        --end; // never half a character
    return text.left(end) + QChar(0x2026);
}

HttpReplyResolution resolveHttpReply(const QByteArray &body, const QString &mimeType, int statusCode,
                                     const HttpResponseSerializer &serializer)
{
    HttpReplyResolution out;
    if (isMediaType(mimeType)) {
        out.value = body;
        return out;
    }
    const bool emptyBody = body.isEmpty() || body == " ";
    if (emptyBody)
        return out;
    const bool statusOk = statusCode >= 200 && statusCode < 300;
    const bool typeOk = serializer.acceptableContentTypes.contains(mimeType);
    // Counted whatever it starts with: a fragment is parsed inside "[...]", where a body of
    // "0,{...},{...}" would be a list of millions.
    if (const QString refusal = refusalBeforeParsing(body); !refusal.isEmpty())
        return HttpReplyResolution{QVariant(), refusal};
    // Anything but an object or an array is read as a fragment below; one parse either way.
    if (startsAsContainer(body)) {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(body, &error);
        if (error.error == QJsonParseError::NoError) {
            Conversion conversion;
            // Rejected by the serializer, a reply keeps its nulls.
            conversion.dropNulls = statusOk && typeOk && serializer.removesKeysWithNullValues;
            out.value = document.isObject() ? conversion.convert(document.object(), 0)
                                            : conversion.convert(document.array(), 0);
            if (!conversion.refusal.isEmpty())
                return HttpReplyResolution{QVariant(), conversion.refusal};
            cutServerTexts(out.value);
            return out;
        }
        out.value = body;
        return out;
    }
    out.value = HQHTTPRequestOperation::parseJsonFragment(body).value_or(QVariant(body));
    return out;
}

HttpOperationPtr makeHttpOperation(const QNetworkRequest &request, const QByteArray &method)
{
    return HttpOperationPtr(new HQHTTPRequestOperation(request, method),
                            [](HQHTTPRequestOperation *operation) {
                                // At exit no loop runs a later delete, and Qt may be dropping its
                                // posted events under a lock that posting again would wait on.
                                if (QCoreApplication::closingDown())
                                    delete operation;
                                else
                                    operation->deleteLater();
                            });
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
    cancelTimers();
    if (m_budgetListener)
        platform::ReplyBudget::shared().removeResumeListener(m_budgetListener);
    if (m_responseData.size() > platform::ReplyBudget::kSmallReplyBytes)
        platform::Memory::giveFreedMemoryBackSoon();
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
        if (QCoreApplication::closingDown())
            delete m_reply;
        else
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
    // Every hop is checked here before it is followed.
    m_request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    if (m_deadline > 0) {
        m_deadlinePerform = RunLoop::main().schedule(
            m_deadline,
            [this] {
                m_deadlinePerform = 0;
                if (m_reply && m_state == State::Executing) {
                    m_timedOut = true;
                    m_timeoutText = QStringLiteral("the request took longer than its deadline");
                    m_reply->abort();
                }
            },
            platform::RunLoopMode::Common, this);
    }
    send();
}

void HQHTTPRequestOperation::send()
{
    m_currentUrl = m_request.url();
    m_sawLife = false;
    QNetworkAccessManager *transport = m_transport;
    if (m_multiPart) {
        m_reply = transport->sendCustomRequest(m_request, m_method, m_multiPart);
        m_multiPart->setParent(m_reply);
        m_multiPart = nullptr;
        m_sentMultiPart = true;
    } else if (m_method == "GET") {
        // A plain GET: only these are answered from, and stored in, a transport's HTTP cache.
        m_reply = transport->get(m_request);
    } else if (m_method == "HEAD" || m_method == "DELETE") {
        m_reply = transport->sendCustomRequest(m_request, m_method);
    } else {
        m_reply = transport->sendCustomRequest(m_request, m_method, m_body);
    }
    // The body is taken as it arrives; Qt's network thread holds no more than this meanwhile
    // (through the relay, the relay's bounds hold it instead).
    m_relayed = platform::TransportRelay::relays(transport, m_request.url());
    m_reply->setReadBufferSize(platform::TransportRelay::readBufferSizeFor(transport, m_request.url(), kReadBufferBytes));
    connect(m_reply, &QNetworkReply::finished, this, &HQHTTPRequestOperation::onReplyFinished);
    connect(m_reply, &QNetworkReply::readyRead, this, &HQHTTPRequestOperation::onReadyRead);
    connect(m_reply, &QNetworkReply::redirected, this, &HQHTTPRequestOperation::onRedirected);
    connect(m_reply, &QNetworkReply::metaDataChanged, this, [this] {
        m_sawLife = true;
        if (m_reply)
            checkSize(0, m_reply->header(QNetworkRequest::ContentLengthHeader).toLongLong());
    });
    connect(m_reply, &QNetworkReply::downloadProgress, this, [this](qint64 done, qint64 total) {
        onProgress();
        if (!m_stopReason.isEmpty())
            return;
        if (m_downloadProgress)
            m_downloadProgress(done, total);
    });
    connect(m_reply, &QNetworkReply::uploadProgress, this, [this](qint64 done, qint64 total) {
        if (done > 0)
            m_sawLife = true;
        onProgress();
        if (m_uploadProgress && total > 0)
            m_uploadProgress(done, total);
    });
    // The header section must end within its own time, whatever the wait for data allows.
    new platform::ReplyClock(
        m_reply, {0, m_headerTimeout, 0}, [this](const QString &why) {
            if (!m_reply || m_state != State::Executing)
                return;
            m_timedOut = true;
            m_timeoutText = why;
            m_reply->abort();
        });
    armTimeout();
}

void HQHTTPRequestOperation::moveTo(QNetworkAccessManager *transport)
{
    if (m_state != State::Executing || !m_reply || m_sawLife || m_sentMultiPart || !transport
        || transport == m_transport)
        return;
    QNetworkReply *old = m_reply;
    old->disconnect(this);
    old->abort();
    old->deleteLater();
    m_reply = nullptr;
    m_responseData.clear();
    holdBody();
    m_transport = transport;
    send();
}

void HQHTTPRequestOperation::cancel()
{
    QPointer<HQHTTPRequestOperation> self(this);
    platform::Dispatch::runOnMain([self] {
        if (!self || self->m_state == State::Finished || self->m_cancelled)
            return;
        self->m_cancelled = true;
        if (self->m_state == State::Executing) {
            // A reply ends through onReplyFinished; a reply being read ends when it is read.
            if (self->m_reply)
                self->m_reply->abort();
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

void HQHTTPRequestOperation::abandon(const HttpOperationPtr &operation)
{
    HQHTTPRequestOperation &op = *operation;
    // A finished operation may be inside its own callback, which let the owner go: leave it be.
    if (op.m_state == State::Finished || op.m_cancelled)
        return;
    op.m_downloadProgress = nullptr;
    op.m_uploadProgress = nullptr;
    Failure failure = std::exchange(op.m_failure, nullptr);
    op.m_success = nullptr;
    if (failure) {
        // The queue holds the operation until its callbacks return; the later call keeps it.
        const std::weak_ptr<HQHTTPRequestOperation> weak = operation;
        Failure later = [weak, failure](HQHTTPRequestOperation &, const QString &error) {
            const HttpOperationPtr kept = weak.lock();
            if (!kept)
                return;
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [kept, failure, error] { failure(*kept, error); }, Qt::QueuedConnection);
        };
        op.m_success = [later](HQHTTPRequestOperation &self, const QVariant &) { later(self, QStringLiteral("cancelled")); };
        op.m_failure = std::move(later);
        op.m_failureLater = true;
        // A reply being read off the main thread comes back to the operation itself, which
        // its queue may let go first: kept until it has ended, or its caller never hears.
        if (op.m_state == State::Executing && !op.m_reply)
            op.m_keptUntilEnded = operation;
    }
    op.cancel();
}

void HQHTTPRequestOperation::onProgress()
{
    m_sawLife = true;
    armTimeout();
}

void HQHTTPRequestOperation::onReadyRead()
{
    readBody(false);
}

// whole: the reply has ended, and what Qt holds of it is read whatever the budget says.
void HQHTTPRequestOperation::readBody(bool whole)
{
    if (!m_reply || !m_reply->isOpen())
        return;
    m_sawLife = true;
    // Past the reply budget a large body waits in Qt's bounded buffer, and the rest with the
    // server; the relay holds back the replies it carries itself.
    if (!whole && !m_relayed && m_claim && !m_claim->mayRead()) {
        if (!m_waitingForBudget) {
            m_waitingForBudget = true;
            QPointer<HQHTTPRequestOperation> self(this);
            m_budgetListener = platform::ReplyBudget::shared().addResumeListener([self] {
                QMetaObject::invokeMethod(
                    QCoreApplication::instance(),
                    [self] {
                        if (!self || !self->m_waitingForBudget)
                            return;
                        self->m_waitingForBudget = false;
                        platform::ReplyBudget::shared().removeResumeListener(std::exchange(self->m_budgetListener, 0));
                        self->readBody(false);
                    },
                    Qt::QueuedConnection);
            });
        }
        return;
    }
    const QByteArray chunk = m_reply->readAll();
    if (!m_stopReason.isEmpty())
        return;
    m_responseData += chunk;
    holdBody();
    checkSize(m_responseData.size(), 0);
}

void HQHTTPRequestOperation::holdBody()
{
    if (!m_claim && m_responseData.isEmpty())
        return;
    if (!m_claim)
        m_claim = std::make_unique<platform::ReplyBudget::Claim>();
    m_claim->set(m_responseData.size());
}

// Once its callbacks have returned the operation lets its reply go: callers that hold the
// operation (to cancel it) would otherwise keep a whole body and its values.
void HQHTTPRequestOperation::releaseReply()
{
    const bool large = m_responseData.size() > platform::ReplyBudget::kSmallReplyBytes;
    m_claim.reset();
    m_responseData = QByteArray();
    // An abandoned operation tells its failure later, and its caller may read what came.
    if (!m_failureLater) {
        QMutexLocker lock(&m_resolveMutex);
        m_responseObject = QVariant();
    }
    if (large)
        platform::Memory::giveFreedMemoryBackSoon();
}

// Counts what came, not what the server announced, but an announced size past the cap stops
// the transfer before its body.
void HQHTTPRequestOperation::checkSize(qint64 received, qint64 announced)
{
    if (m_maxResponseBytes <= 0 || !m_stopReason.isEmpty() || !m_reply)
        return;
    if (received <= m_maxResponseBytes && announced <= m_maxResponseBytes)
        return;
    stopWith(QStringLiteral("the reply is larger than its cap of %1 bytes").arg(m_maxResponseBytes));
}

// The transfer ends as failed with this reason, whatever the reply still brings.
void HQHTTPRequestOperation::stopWith(const QString &reason)
{
    if (!m_stopReason.isEmpty() || !m_reply)
        return;
    m_stopReason = reason;
    m_responseData = QByteArray();
    holdBody();
    m_reply->abort(); // finishes through onReplyFinished
}

void HQHTTPRequestOperation::onRedirected(const QUrl &target)
{
    if (!m_reply)
        return;
    const QUrl next = m_currentUrl.resolved(target);
    QString refusal;
    if (!m_followsRedirects)
        refusal = QStringLiteral("refused: a redirect");
    else if (!sameOrigin(m_request.url(), next)) {
        if (!m_otherOrigins)
            refusal = QStringLiteral("refused: a redirect to another origin, %1://%2").arg(next.scheme(), next.host());
        else if (isTls(m_currentUrl) && !isTls(next))
            refusal = QStringLiteral("refused: a redirect from TLS to %1://%2").arg(next.scheme(), next.host());
    }
    if (refusal.isEmpty()) {
        QNetworkRequest hop = m_request;
        hop.setUrl(next);
        refusal = sessionCodeRefusal(hop, m_multiPartFields.isEmpty() ? m_body : m_multiPartFields);
    }
    if (!refusal.isEmpty()) {
        qCWarningRepeated(lcNetwork).noquote() << m_method << loggablePath(m_request.url()) << refusal;
        stopWith(refusal);
        return;
    }
    m_currentUrl = next;
    emit m_reply->redirectAllowed();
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
                m_timeoutText = QStringLiteral("the request timed out");
                m_reply->abort();
            }
        },
        platform::RunLoopMode::Common, this);
}

void HQHTTPRequestOperation::cancelTimers()
{
    for (quint64 *perform : {&m_timeoutPerform, &m_deadlinePerform}) {
        if (*perform)
            RunLoop::main().cancel(*perform);
        *perform = 0;
    }
}

void HQHTTPRequestOperation::onReplyFinished()
{
    cancelTimers();
    QNetworkReply *reply = m_reply;
    if (!reply)
        return;
    m_statusCode = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    m_mimeType = reply->header(QNetworkRequest::ContentTypeHeader).toString().section(u';', 0, 0).trimmed().toLower();
    if (m_waitingForBudget) {
        m_waitingForBudget = false;
        platform::ReplyBudget::shared().removeResumeListener(std::exchange(m_budgetListener, 0));
    }
    readBody(true);
    const auto error = reply->error();
    reply->disconnect(this);
    reply->deleteLater();
    m_reply = nullptr;

    if (!m_stopReason.isEmpty() && !(m_cancelled && !m_timedOut)) {
        m_errorString = m_stopReason;
        finish(false);
        return;
    }
    if (m_cancelled && !m_timedOut) {
        m_errorString = QStringLiteral("cancelled");
        finish(false);
        return;
    }
    if (m_timedOut || isTransportError(error, m_statusCode)) {
        m_errorString = m_timedOut ? m_timeoutText : networkErrorText(error, m_statusCode);
        m_responseData.clear();
        finish(false);
        return;
    }
    // Parsed off the main thread; a large reply of many small values would stall it. While it
    // is parsed the text, its document and its values are held at once.
    if (m_claim && !isMediaType(m_mimeType))
        m_claim->set(m_responseData.size() * kParsedReplyFactor);
    QPointer<HQHTTPRequestOperation> self(this);
    platform::Dispatch::async(platform::QueuePriority::High,
                              [self, body = m_responseData, mime = m_mimeType, status = m_statusCode,
                               serializer = m_serializer] {
                                  HttpReplyResolution resolution = resolveHttpReply(body, mime, status, serializer);
                                  platform::Dispatch::asyncOnMain([self, resolution = std::move(resolution)] {
                                      if (self)
                                          self->resolved(resolution);
                                  });
                              });
}

void HQHTTPRequestOperation::resolved(const HttpReplyResolution &resolution)
{
    if (m_state != State::Executing)
        return;
    {
        QMutexLocker lock(&m_resolveMutex);
        m_resolved = true;
        m_responseObject = resolution.value;
    }
    if (m_cancelled) {
        m_errorString = QStringLiteral("cancelled");
        finish(false);
        return;
    }
    if (!resolution.refusal.isEmpty()) {
        m_errorString = resolution.refusal;
        finish(false);
        return;
    }
    // The server answered. A status outside 2xx counts only when it carries the reply envelope;
    // an error page or an empty 5xx is a failure, not a reply to read.
    if (m_statusCode < 200 || m_statusCode >= 300) {
        const QVariant &value = resolution.value;
        if (value.typeId() != QMetaType::QVariantMap || !value.toMap().contains(QStringLiteral("errCode"))) {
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
    cancelTimers();
    // Keep this alive while the callbacks and the queue let go of it.
    QPointer<HQHTTPRequestOperation> guard(this);
    if (success) {
        if (m_success)
            m_success(*this, responseObject());
    } else {
        if (!m_cancelled && m_logsFailure)
            qCInfoRepeated(lcNetwork).noquote() << m_method << loggablePath(m_request.url()) << "failed:" << m_errorString;
        if (m_failure)
            m_failure(*this, m_errorString);
    }
    if (!guard)
        return;
    m_success = nullptr;
    m_failure = nullptr;
    m_downloadProgress = nullptr;
    m_uploadProgress = nullptr;
    releaseReply();
    emit finished();
    // Let go once this call has returned.
    if (m_keptUntilEnded)
        QMetaObject::invokeMethod(QCoreApplication::instance(), [kept = std::move(m_keptUntilEnded)] {},
                                  Qt::QueuedConnection);
}

QVariant HQHTTPRequestOperation::responseObject()
{
    // Never parsed here, on the main thread: a call that failed before its reply was resolved
    // (cut, cancelled, past a cap or a clock) has none.
    QMutexLocker lock(&m_resolveMutex);
    return m_responseObject;
}

std::optional<QVariant> HQHTTPRequestOperation::parseJsonFragment(const QByteArray &body)
{
    if (!refusalBeforeParsing(body).isEmpty())
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson("[" + body + "]", &error);
    if (error.error != QJsonParseError::NoError || !document.isArray() || document.array().size() != 1)
        return std::nullopt;
    Conversion conversion;
    const QVariant value = conversion.convert(document.array().first(), 0);
    if (!conversion.refusal.isEmpty())
        return std::nullopt;
    return value;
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

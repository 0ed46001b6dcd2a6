/*
 * Turns URL texts, parameters and bodies into queued HTTP operations and spreads them over a small
 * set of network access managers, called transports here. A GET or POST resolves its URL against
 * the base, gets the default headers, becomes an operation carrying the manager's serializer and
 * time limits, and joins the queue. The queue calls back through its starter, which picks the
 * least loaded transport. When an operation ends stalled, its transport is retired: calls still
 * without a reply move elsewhere, and the old transport goes once nothing runs on it. The body
 * must be set before the operation is queued.
 */
#include "Core/Network/HQHTTPRequestOperationManager.h"

#include "Core/Network/HttpClientEngine.h"
#include "Core/Network/NetworkLogging.h"
#include "Platform/Network/TransportRelay.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QHttpMultiPart>
#include <QJsonDocument>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QNetworkCookieJar>
#include <QScreen>
#include <QSysInfo>

namespace {

// Used to round up in transportForNextOperation: a queue limit of 1 to 6 needs one transport, 7
// needs two.
constexpr int kConnectionsPerTransport = 6;

QString userAgent()
{
    // Only a GUI application has a screen to ask; under a plain QCoreApplication, or with none at
    // all, the scale is reported as 1.0.
    const QScreen *screen = qobject_cast<QGuiApplication *>(QCoreApplication::instance())
                                ? QGuiApplication::primaryScreen()
                                : nullptr;
    const double scale = screen ? screen->devicePixelRatio() : 1.0;
    // The server reads this form; keep it.
    return QString::asprintf("%s/%s (%s; iOS %s; Scale/%0.2f)", qUtf8Printable(QCoreApplication::applicationName()),
                             qUtf8Printable(QCoreApplication::applicationVersion()),
                             qUtf8Printable(QSysInfo::currentCpuArchitecture()),
                             qUtf8Printable(QSysInfo::productVersion()), scale);
}

// Weights fall by 0.1 per language in the user's order, so three languages give "en-US;q=1,
// fr;q=0.9, de;q=0.8". The list stops after six, where the weight has come down to 0.5.
QString acceptLanguage()
{
    QStringList parts;
    const QStringList languages = QLocale().uiLanguages();
    for (int i = 0; i < languages.size() && i < 6; ++i)
        parts << QStringLiteral("%1;q=%2").arg(languages.at(i)).arg(1.0 - 0.1 * i, 0, 'g', 1);
    return parts.join(QStringLiteral(", "));
}

} // namespace

HQHTTPRequestOperationManager::HQHTTPRequestOperationManager(const QUrl &baseURL, int maxConcurrentOperationCount,
                                                             const HttpResponseSerializer &serializer, QObject *parent)
    : QObject(parent)
    , m_baseURL(baseURL)
    , m_queue(maxConcurrentOperationCount, this)
    , m_serializer(serializer)
{
    // The queue hands over an operation to run; choosing the transport this late lets the choice
    // rest on the load of the moment.
    m_queue.setStarter([this](HQHTTPRequestOperation &operation) {
        operation.start(transportForNextOperation());
        // An operation that is already over when start() returns needs no end handling, so only
        // running ones are connected.
        if (operation.isExecuting()) {
            // The handler may run when the operation is gone, hence the guarded pointer rather
            // than a captured reference.
            QPointer<HQHTTPRequestOperation> started(&operation);
            connect(&operation, &HQHTTPRequestOperation::finished, this, [this, started] {
                if (started)
                    operationEnded(*started);
            });
        }
    });
}

void HQHTTPRequestOperationManager::applyDefaultHeaders(QNetworkRequest &request)
{
    // Built once, on the first request. The application name and version must be set before that,
    // as later changes are not picked up; the language header below is worked out afresh for each
    // request.
    static const QString agent = userAgent();
    request.setHeader(QNetworkRequest::UserAgentHeader, agent);
    request.setRawHeader("Accept-Language", acceptLanguage().toUtf8());
}

QUrl HQHTTPRequestOperationManager::resolvedURL(const QString &urlText) const
{
    const QUrl relative = QUrl(urlText, QUrl::TolerantMode);
    // An absolute URL text replaces the base altogether. The base's last path segment counts as a
    // file unless it ends in "/": "list" under "/helper/" gives "/helper/list", under "/helper" it
    // gives "/list".
    return m_baseURL.isEmpty() ? relative : m_baseURL.resolved(relative);
}

QNetworkRequest HQHTTPRequestOperationManager::requestWithMethod(const QString &urlText,
                                                                  const QVariant &queryParameters) const
{
    QUrl url = resolvedURL(urlText);
    const QString query = HttpClientEngine::queryStringFromParameters(queryParameters);
    if (!query.isEmpty()) {
        // The query is already percent-escaped, so it is joined to the encoded bytes and not
        // handed to QUrl as text to be escaped again. A URL that has a query is extended: "a?x=1"
        // with "y=2" becomes "a?x=1&y=2".
        const QByteArray encoded = url.toEncoded() + (url.hasQuery() ? "&" : "?") + query.toUtf8();
        url = QUrl::fromEncoded(encoded, QUrl::StrictMode);
    }
    QNetworkRequest request(url);
    applyDefaultHeaders(request);
    return request;
}

HttpOperationPtr HQHTTPRequestOperationManager::HTTPRequestOperationWithRequest(
    const QNetworkRequest &request, const QByteArray &method, HQHTTPRequestOperation::Success success,
    HQHTTPRequestOperation::Failure failure)
{
    HttpOperationPtr operation = makeHttpOperation(request, method);
    operation->setResponseSerializer(m_serializer);
    // The limits are taken over as they stand now; changing them on the manager later affects only
    // operations made after that.
    operation->setTimeoutInterval(m_timeout);
    operation->setDeadline(m_deadline);
    operation->setHeaderTimeout(m_headerTimeout);
    operation->setCompletionBlock(std::move(success), std::move(failure));
    return operation;
}

HttpOperationPtr HQHTTPRequestOperationManager::GET(const QString &urlText, const QVariant &parameters,
                                                    HQHTTPRequestOperation::Success success,
                                                    HQHTTPRequestOperation::Failure failure)
{
    HttpOperationPtr operation = HTTPRequestOperationWithRequest(requestWithMethod(urlText, parameters), "GET",
                                                                 std::move(success), std::move(failure));
    enqueue(operation);
    return operation;
}

HttpOperationPtr HQHTTPRequestOperationManager::POST(const QString &urlText, const QVariant &jsonBody,
                                                     HQHTTPRequestOperation::Success success,
                                                     HQHTTPRequestOperation::Failure failure)
{
    QNetworkRequest request = requestWithMethod(urlText);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    HttpOperationPtr operation = HTTPRequestOperationWithRequest(request, "POST", std::move(success), std::move(failure));
    // A map or list becomes a JSON object or array; another kind of variant gives an invalid
    // document and so an empty body.
    operation->setBody(QJsonDocument::fromVariant(jsonBody).toJson(QJsonDocument::Compact));
    enqueue(operation);
    return operation;
}

HttpOperationPtr HQHTTPRequestOperationManager::POST(const QString &urlText, const QByteArray &data,
                                                     const QString &contentType,
                                                     HQHTTPRequestOperation::Success success,
                                                     HQHTTPRequestOperation::Failure failure)
{
    QNetworkRequest request = requestWithMethod(urlText);
    if (!contentType.isEmpty())
        request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    HttpOperationPtr operation = HTTPRequestOperationWithRequest(request, "POST", std::move(success), std::move(failure));
    // Set ahead of enqueue(), because the queue is free to start the operation as soon as it is
    // added.
    operation->setBody(data);
    enqueue(operation);
    return operation;
}

HttpOperationPtr HQHTTPRequestOperationManager::POST(const QString &urlText, const QVariantMap &formParameters,
                                                     const QByteArray &fileData, const QString &partName,
                                                     const QString &fileName, const QString &mimeType,
                                                     HQHTTPRequestOperation::Success success,
                                                     HQHTTPRequestOperation::Failure failure)
{
    // Made without a parent; the pointer is passed on to the operation below and not kept here.
    auto *multiPart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    QByteArray fieldText;
    for (auto it = formParameters.cbegin(); it != formParameters.cend(); ++it) {
        QHttpPart part;
        part.setHeader(QNetworkRequest::ContentDispositionHeader,
                       QStringLiteral("form-data; name=\"%1\"").arg(it.key()));
        // A null parameter is still sent, as a field with an empty value. fieldText mirrors the
        // fields without the file: {a: 1, b: null} gives "a=1", a newline, "b=" and a newline.
        const QByteArray value = it.value().isNull() ? QByteArray() : it.value().toString().toUtf8();
        part.setBody(value);
        multiPart->append(part);
        fieldText += it.key().toUtf8() + '=' + value + '\n';
    }
    QHttpPart file;
    file.setHeader(QNetworkRequest::ContentDispositionHeader,
                   QStringLiteral("form-data; name=\"%1\"; filename=\"%2\"").arg(partName, fileName));
    file.setHeader(QNetworkRequest::ContentTypeHeader, mimeType);
    file.setBody(fileData);
    multiPart->append(file);

    // No content type is set on the request, unlike in the other POSTs: the boundary it has to
    // name belongs to the multipart object.
    QNetworkRequest request = requestWithMethod(urlText);
    HttpOperationPtr operation = HTTPRequestOperationWithRequest(request, "POST", std::move(success), std::move(failure));
    operation->setMultiPart(multiPart, fieldText);
    enqueue(operation);
    return operation;
}

void HQHTTPRequestOperationManager::cancelAllHTTPOperationsWithMethod(const QString &method, const QString &path)
{
    // For the path "list" under the base path "/helper/", the three accepted forms are "/list",
    // "list" and "/helper/list". The query plays no part in the comparison, and the method must
    // match in case.
    const QString slashed = QLatin1Char('/') + path;
    // Under a base with a path of its own ("/helper/") the request's path is the resolved one.
    const QString resolved = resolvedURL(path).path();
    for (const HttpOperationPtr &operation : m_queue.operations()) {
        const QString urlPath = operation->request().url().path();
        if (QString::fromLatin1(operation->method()) == method
            && (urlPath == slashed || urlPath == path || urlPath == resolved)) {
            qCInfo(lcNetwork) << "Cancelled request";
            operation->cancel();
        }
    }
}

QNetworkAccessManager *HQHTTPRequestOperationManager::transportForNextOperation()
{
    // Rounds up: a limit of 6 gives 11 / 6 = 1, a limit of 8 gives 13 / 6 = 2. The limit must be
    // at least 1, so that first() below finds an entry.
    const int wanted = (m_queue.maxConcurrentOperationCount() + kConnectionsPerTransport - 1) / kConnectionsPerTransport;
    while (m_transports.size() < wanted) {
        // The reply cap is fixed when a transport is made, so it has to be set before the first
        // request to hold for all of them.
        QNetworkAccessManager *transport = platform::TransportRelay::makeTransport(m_transportReplyCap, this);
        // One cookie jar for the manager, whichever transport carries a request.
        if (!m_cookieJar) {
            // The jar is born as a child of the first transport. The manager takes it over so that
            // it outlives that transport when it is retired and deleted.
            m_cookieJar = transport->cookieJar();
            m_cookieJar->setParent(this);
        } else {
            transport->setCookieJar(m_cookieJar);
            // setCookieJar() makes the transport the jar's parent, so the manager has to claim it
            // back each time.
            m_cookieJar->setParent(this);
        }
        m_transports.append(transport);
    }
    QNetworkAccessManager *best = m_transports.first();
    int bestLoad = INT_MAX;
    // Load is the number of executing operations of this queue on the transport.
    for (QNetworkAccessManager *transport : m_transports) {
        int load = 0;
        for (const HttpOperationPtr &operation : m_queue.operations())
            if (operation->isExecuting() && operation->transport() == transport)
                ++load;
        // The strict comparison keeps the earliest transport on a tie: loads of 3, 2 and 2 choose
        // the second.
        if (load < bestLoad) {
            best = transport;
            bestLoad = load;
        }
    }
    return best;
}

void HQHTTPRequestOperationManager::operationEnded(HQHTTPRequestOperation &operation)
{
    QNetworkAccessManager *transport = operation.transport();
    // Several operations may stall on one transport; the first to end retires it, and the list
    // check keeps the others from retiring it again.
    if (operation.endedStalled() && transport && m_transports.contains(transport))
        retire(transport);
    // Tried after every end, since this operation may have been the last one holding a retired
    // transport.
    releaseIdleRetired();
}

void HQHTTPRequestOperationManager::retire(QNetworkAccessManager *transport)
{
    qCInfo(lcNetwork) << "a transport stopped answering; its waiting calls move to a fresh one";
    // Must come before the moves below, or transportForNextOperation() could hand back the very
    // transport being left. With a limit of 6 the list is now empty, and the first move makes a
    // new one.
    m_transports.removeAll(transport);
    m_retired.append(transport);
    // Calls that have already received something stay where they are and may finish there, which
    // is why the transport is not deleted here.
    for (const HttpOperationPtr &operation : m_queue.operations())
        if (operation->isExecuting() && operation->transport() == transport && operation->hasSeenNoReply())
            operation->moveTo(transportForNextOperation());
}

void HQHTTPRequestOperationManager::releaseIdleRetired()
{
    for (auto it = m_retired.begin(); it != m_retired.end();) {
        QNetworkAccessManager *transport = *it;
        const QList<HttpOperationPtr> operations = m_queue.operations();
        // An entry whose transport is already gone counts as idle and is simply dropped from the
        // list.
        const bool busy = transport && std::any_of(operations.cbegin(), operations.cend(),
                                                   [transport](const HttpOperationPtr &operation) {
                                                       return operation->isExecuting()
                                                              && operation->transport() == transport;
                                                   });
        if (busy) {
            ++it;
            continue;
        }
        if (transport) {
            platform::TransportRelay::cut(transport);
            // Deletion waits for the event loop because this code runs inside an operation's
            // finished signal.
            transport->deleteLater();
        }
        it = m_retired.erase(it);
    }
}

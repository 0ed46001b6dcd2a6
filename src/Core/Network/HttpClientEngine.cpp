/*
 * Offers the application's HTTP calls to any thread and carries them over to the main thread,
 * where a core object owns the API queue, the one-at-a-time upload queue and the download pool.
 * API calls build a request, wrap the caller's completion so that success and failure share it,
 * and queue the operation. Calls to outside services bypass the queues and use a shared transport
 * pool. Calls carrying credentials or a session are checked for TLS just before they would be
 * queued. The core can outlive the engine until its uploads are done, so callbacks reach it
 * through guarded pointers.
 */
#include "Core/Network/HttpClientEngine.h"

#include "Core/Network/HQHTTPRequestOperationManager.h"
#include "Core/Network/NSParameterHelper.h"
#include "Core/Network/NetworkLogging.h"
#include "Core/Network/ServerEnvironment.h"
#include "Core/Network/TransportSecurity.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Shared.h"
#include "Platform/Network/TransportPool.h"
#include "Platform/Foundation/RepeatLog.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QLocale>
#include <QMutex>
#include <QNetworkAccessManager>
#include <QThread>

using platform::Dispatch;
using platform::Shared;

namespace {

// Null while no application object exists, which onMain takes as a sign to run the work in place.
QObject *mainThreadObject()
{
    return QCoreApplication::instance();
}

// Runs fn on the main thread and waits for it. The main thread must never block on a thread
// that may be in here: a wait of the main thread for a pool (as at exit) serves main-thread
// calls meanwhile, as Dispatch's does.
void onMain(const std::function<void()> &fn)
{
    // A blocking queued call to the thread one is already on would deadlock, so the main thread
    // runs fn directly. Without an application object there is nothing to deliver the call, so the
    // calling thread runs it.
    if (Dispatch::isMainThread() || !mainThreadObject()) {
        fn();
        return;
    }
    // Since the caller waits here, the functions passed in may capture its local variables by
    // reference and fill in its results.
    QMetaObject::invokeMethod(mainThreadObject(), fn, Qt::BlockingQueuedConnection);
}

// The resolver may be set and read from any thread without a hop to the main thread, so it has a
// lock of its own, unlike the core's managers.
struct ResolverSlot
{
    QMutex mutex;
    HttpClientEngine::ManagedPathResolver resolver;
};

// Requests to outside services share their transports and no queue; a transport a server
// stopped answering on is set aside for a fresh one.
struct OutsideServices
{
    OutsideServices()
    {
        // The largest an outside call may ask for is a picture.
        onMain([this] {
            // The pool is created on the main thread even when the first outside call comes from
            // another one. onMain waits, so the member is set before the constructor returns.
            pool = std::make_unique<platform::TransportPool>(
                std::max(HttpClientEngine::kMaxApiReplyBytes, HttpClientEngine::kMaxPictureBytes));
        });
    }
    ~OutsideServices()
    {
        // Made on the main thread, and gone with it.
        if (pool && pool->thread() != QThread::currentThread())
            pool.release()->deleteLater();
    }
    std::unique_ptr<platform::TransportPool> pool;
};

const char kHexDigits[] = "0123456789ABCDEF";

// Percent-escapes everything but letters, digits and "-._~" (keys also keep "[" and "]").
QString escape(const QString &text, bool isKey)
{
    // Escaping works on UTF-8 bytes, so one character can give several escapes: "é" is C3 A9 and
    // becomes "%C3%A9". A space becomes "%20", not "+".
    const QByteArray utf8 = text.toUtf8();
    QString out;
    out.reserve(utf8.size());
    for (const char raw : utf8) {
        // A plain char may be signed; without the cast, bytes above 0x7F would be negative and the
        // shift below would index outside the digit table.
        const auto c = static_cast<unsigned char>(raw);
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'
                           || c == '.' || c == '_' || c == '~' || (isKey && (c == '[' || c == ']'));
        if (plain) {
            out += QLatin1Char(char(c));
        } else {
            out += QLatin1Char('%');
            out += QLatin1Char(kHexDigits[c >> 4]);
            out += QLatin1Char(kHexDigits[c & 0xF]);
        }
    }
    return out;
}

QString valueText(const QVariant &value)
{
    switch (value.typeId()) {
    // Sent as 1 or 0, where QVariant's own text would be "true" or "false".
    case QMetaType::Bool: return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Double:
    // The shortest text that reads back as the same double: 0.1 stays "0.1". A float is widened
    // first, so a float of 0.1 comes out as "0.10000000149011612".
    case QMetaType::Float: return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QMetaType::QByteArray: return QString::fromUtf8(value.toByteArray());
    default: return value.toString();
    }
}

// Flattens nested values depth first, building the key on the way: {a: {b: [1, 2]}} gives
// "a[b][]=1" and "a[b][]=2". The top-level call passes an empty key, so the outermost names stand
// without brackets.
void appendPairs(QStringList &pairs, const QString &key, const QVariant &value)
{
    if (value.typeId() == QMetaType::QVariantMap) {
        const QVariantMap map = value.toMap();
        // QVariantMap iterates in key order, so equal parameters give the same query text each
        // time. An empty map adds no pair.
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            appendPairs(pairs, key.isEmpty() ? it.key() : QStringLiteral("%1[%2]").arg(key, it.key()), it.value());
        return;
    }
    // Items keep their order and share one key ending in "[]"; an empty list adds nothing, so its
    // key does not appear at all.
    if (value.typeId() == QMetaType::QVariantList || value.typeId() == QMetaType::QStringList) {
        for (const QVariant &item : value.toList())
            appendPairs(pairs, key + QStringLiteral("[]"), item);
        return;
    }
    // A null value sends the bare key with no "=", which sets it apart from an empty string, sent
    // as "key=".
    if (value.isNull() || !value.isValid())
        pairs << escape(key, true);
    else
        pairs << escape(key, true) + QLatin1Char('=') + escape(valueText(value), false);
}

// Reads a whole number at the start of the text and ignores what follows: " -12abc" gives -12.
// Text without leading digits gives 0, and so does a number too large for qint64.
qint64 leadingInteger(const QString &text, bool *found = nullptr)
{
    int i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    const int start = i;
    if (i < text.size() && (text.at(i) == u'+' || text.at(i) == u'-'))
        ++i;
    const int digits = i;
    while (i < text.size() && text.at(i) >= u'0' && text.at(i) <= u'9')
        ++i;
    // Tells a real "0" from text without a number, as both return 0. It says only that digits were
    // there, not that they fitted.
    if (found)
        *found = i > digits;
    return i > digits ? text.mid(start, i - start).toLongLong() : 0;
}

HttpResponseSerializer apiSerializer()
{
    HttpResponseSerializer serializer;
    serializer.removesKeysWithNullValues = true;
    return serializer;
}

HttpResponseSerializer uploadSerializer()
{
    HttpResponseSerializer serializer;
    // Besides JSON, the text types are accepted too; fileIdFromUploadResponse copes with bytes,
    // strings and numbers alike.
    serializer.acceptableContentTypes = {QStringLiteral("application/json"), QStringLiteral("text/html"),
                                         QStringLiteral("text/plain")};
    return serializer;
}

} // namespace

// The engine's managers and waiting callers; lives on the main thread.
class HttpClientEngineCore : public QObject
{
public:
    HttpClientEngineCore()
    {
        // The engine may be created on any thread. The move is done here, while the core has no
        // children and is still on the thread that made it, as moveToThread() requires; the
        // managers are later created on the main thread.
        if (mainThreadObject() && thread() != mainThreadObject()->thread())
            moveToThread(mainThreadObject()->thread());
    }

    HQHTTPRequestOperationManager &client()
    {
        // Made on first use, so the base URL and the queue limit are those in force at that
        // moment. A limit set earlier waits in maxRequestConcurrentCount.
        if (!m_client) {
            m_client = new HQHTTPRequestOperationManager(QUrl(ServerEnvironment::baseUrl()), maxRequestConcurrentCount,
                                                         apiSerializer(), this);
            // Files held whole come on the API queue too.
            m_client->setTransportReplyCap(std::max(HttpClientEngine::kMaxApiReplyBytes, HttpClientEngine::kMaxVideoBytes));
        }
        return *m_client;
    }

    HQHTTPRequestOperationManager &gManager()
    {
        if (!m_gManager) {
            // The limit of 1 makes uploads run one after another.
            m_gManager = new HQHTTPRequestOperationManager(QUrl(ServerEnvironment::uploadBaseUrl()), 1,
                                                           uploadSerializer(), this);
            HttpClientEngine::applyUploadClocks(*m_gManager);
            // Completes what release() began: a core left behind by its engine deletes itself when
            // the last upload has gone. While the engine lives, an empty queue means nothing.
            connect(&m_gManager->operationQueue(), &HQHTTPOperationQueue::becameEmpty, this, [this] {
                if (m_orphaned)
                    deleteLater();
            });
        }
        return *m_gManager;
    }

    platform::TransportPool &downloads()
    {
        // Sized for the offline map package; each download task also carries a cap of its own.
        if (!m_downloads)
            m_downloads = new platform::TransportPool(DownloadCap::offlineMapPackage().bytes(), this);
        return *m_downloads;
    }

    // These two return null instead of creating a manager, so that cancelling or counting does not
    // set one up just to find it empty.
    HQHTTPRequestOperationManager *existingClient() const { return m_client; }
    HQHTTPRequestOperationManager *existingUploadManager() const { return m_gManager; }

    // The engine let go: the API queue is cancelled, and its failures are told after the owner's
    // destructor, which a failure told now would reach half gone; queued uploads finish first.
    void release()
    {
        if (m_client)
            for (const HttpOperationPtr &operation : m_client->operationQueue().operations())
                HQHTTPRequestOperation::abandon(operation);
        // With uploads left, deletion is put off to becameEmpty. With an empty queue or no upload
        // manager there may be no such signal to come, so the core has to go now.
        if (m_gManager && m_gManager->operationQueue().operationCount() > 0)
            m_orphaned = true;
        else
            deleteLater();
    }

    // Adds a waiting caller; true when it is the first for its key.
    bool addWaiting(const QString &key, HttpClientEngine::FileDataCompletion completion)
    {
        QMutexLocker lock(&m_blockMutex);
        // The first caller for a key has to start the transfer; later ones only join its list.
        // Three callers for the same file make one request and get three completions.
        auto it = m_blockMap.find(key);
        if (it != m_blockMap.end()) {
            it->append(std::move(completion));
            return false;
        }
        m_blockMap.insert(key, {std::move(completion)});
        return true;
    }

    void invokFileCompletionBlock(qint64 fileId, int spec, const QVariant &data)
    {
        QList<HttpClientEngine::FileDataCompletion> waiting;
        {
            QMutexLocker lock(&m_blockMutex);
            // take() removes the key along with its callers, so a request for the same file made
            // from now on counts as a first one and starts a new transfer.
            waiting = m_blockMap.take(HttpClientEngine::keyForFileId(fileId, spec));
        }
        // Called after the lock is released, because a completion may ask for the same file again
        // and would otherwise wait for ever in addWaiting. The callers are answered in the order
        // they came.
        for (const auto &completion : waiting)
            completion(fileId, spec, data);
    }

    // Kept apart from the queue so that a limit can be set before the client exists.
    int maxRequestConcurrentCount = HttpClientEngine::kDefaultMaxRequestConcurrentCount;

private:
    // The managers and the pool are children of the core and are deleted with it.
    HQHTTPRequestOperationManager *m_client = nullptr;
    HQHTTPRequestOperationManager *m_gManager = nullptr;
    platform::TransportPool *m_downloads = nullptr;
    QMutex m_blockMutex;
    // Callers waiting for a file held in memory, by the text from keyForFileId. A key is present
    // only while its transfer is pending.
    QHash<QString, QList<HttpClientEngine::FileDataCompletion>> m_blockMap;
    // True once the engine is gone but uploads remain; from then on the core owns itself.
    bool m_orphaned = false;
};

HttpClientEngine::HttpClientEngine()
    : m_core(new HttpClientEngineCore)
{
}

HttpClientEngine::~HttpClientEngine()
{
    // The work may run after this destructor has ended, so it captures a guarded pointer to the
    // core and nothing of the engine.
    QPointer<HttpClientEngineCore> core = m_core;
    Dispatch::runOnMain([core] {
        if (core)
            core->release();
    });
}

HttpClientEngine &HttpClientEngine::shareClientEngine()
{
    return Shared<HttpClientEngine>::instance();
}

void HttpClientEngine::resetInstance()
{
    Shared<HttpClientEngine>::reset();
}

int HttpClientEngine::maxRequestConcurrentCount() const
{
    // The default stands as the answer when the core no longer exists.
    int count = kDefaultMaxRequestConcurrentCount;
    onMain([&] { count = m_core ? m_core->maxRequestConcurrentCount : count; });
    return count;
}

void HttpClientEngine::setMaxRequestConcurrentCount(int count)
{
    onMain([&] {
        if (!m_core)
            return;
        // Stored for a client still to be made; a client that already exists is told directly
        // below.
        m_core->maxRequestConcurrentCount = count;
        if (HQHTTPRequestOperationManager *client = m_core->existingClient())
            client->operationQueue().setMaxConcurrentOperationCount(count);
    });
}

HttpOperationPtr HttpClientEngine::httpRequest(const QString &path, const QVariantMap &parameters,
                                               const QVariant &identifier, bool cancelPrevious,
                                               IdCompletion completion)
{
    return httpRequest(path, parameters, identifier, Progress(), cancelPrevious, std::move(completion));
}

HttpOperationPtr HttpClientEngine::httpRequest(const QString &path, const QVariantMap &parameters,
                                               const QVariant &identifier, Progress progress, bool cancelPrevious,
                                               IdCompletion completion)
{
    HttpOperationPtr operation;
    onMain([&] {
        // Without a core nothing is sent: the caller gets a null operation and its completion is
        // not called.
        if (!m_core)
            return;
        HQHTTPRequestOperationManager &client = m_core->client();
        // Has to come before the new operation is queued, or the call would cancel itself. The
        // path alone decides, so an earlier GET with other parameters is cancelled too.
        if (cancelPrevious)
            client.cancelAllHTTPOperationsWithMethod(QStringLiteral("GET"), path);
        // Both the success and the failure handler need the completion, which can be moved only
        // once; they share it through this pointer.
        auto shared = std::make_shared<IdCompletion>(std::move(completion));
        operation = client.HTTPRequestOperationWithRequest(
            client.requestWithMethod(path, parameters), "GET",
            [identifier, shared](HQHTTPRequestOperation &, const QVariant &response) {
                if (*shared)
                    (*shared)(identifier, response, true);
            },
            [identifier, shared](HQHTTPRequestOperation &, const QString &) {
                // The failure text is dropped: the caller sees an invalid response and false,
                // together with its own identifier.
                if (*shared)
                    (*shared)(identifier, QVariant(), false);
            });
        operation->setDownloadProgressBlock(std::move(progress));
        client.enqueue(operation);
    });
    return operation;
}

HttpOperationPtr HttpClientEngine::httpRequest(const QString &path, const QVariantMap &parameters, Progress progress,
                                               Completion completion)
{
    // Adapts the simpler completion to the one with an identifier, passing an empty identifier
    // that the wrapper throws away.
    return httpRequest(path, parameters, QVariant(), std::move(progress), false,
                       [completion = std::move(completion)](const QVariant &, const QVariant &response, bool success) {
                           if (completion)
                               completion(response, success);
                       });
}

namespace {

QString urlWithParameters(const QString &path, const QVariantMap &urlParameters)
{
    const QString query = HttpClientEngine::queryStringFromParameters(urlParameters);
    // The path must not have a query of its own, as the "?" is always added: "list" with {a: 1}
    // gives "list?a=1". One arg() call fills both places, so a "%20" in the path is not taken for
    // a place marker.
    return urlParameters.isEmpty() || query.isEmpty() ? path : QStringLiteral("%1?%2").arg(path, query);
}

} // namespace

bool HttpClientEngine::isSecureForCredentials(const QUrl &url)
{
    // The leading "::" picks the free function; without it the method would call itself.
    return ::isSecureForCredentials(url);
}

namespace {

// No cache on the way may answer for, or keep, a reply to a password or a session call.
void forbidCaching(QNetworkRequest &request)
{
    // The two attributes steer Qt's own cache; the header speaks to the caches between here and
    // the server.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setRawHeader("Cache-Control", "no-store");
}

// The call is never started; the caller hears the failure once, later, as from the network.
void refuseUnsent(const HttpOperationPtr &operation, const QUrl &url,
                  const std::shared_ptr<HttpClientEngine::IdCompletion> &completion, const char *why)
{
    qCWarningRepeated(lcNetwork).noquote() << why << loggablePath(url);
    // With its handlers removed, the operation has no way left to answer the caller a second time.
    operation->setCompletionBlock({}, {});
    // Posted rather than called, so the caller has the returned operation in hand before it hears
    // of the failure. The shared pointer keeps the completion alive until then.
    Dispatch::asyncOnMain([completion] {
        if (*completion)
            (*completion)(QVariant(), QVariant(), false);
    });
}

} // namespace

HttpOperationPtr HttpClientEngine::postCredentialRequest(const QString &path, const QVariantMap &parameters,
                                                         bool cancelPrevious, IdCompletion completion)
{
    HttpOperationPtr operation;
    onMain([&] {
        if (!m_core)
            return;
        HQHTTPRequestOperationManager &client = m_core->client();
        if (cancelPrevious)
            client.cancelAllHTTPOperationsWithMethod(QStringLiteral("POST"), path);
        // No parameters are passed here: they go in the body below, so that passwords do not end
        // up in the URL.
        QNetworkRequest request = client.requestWithMethod(path);
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
        forbidCaching(request);
        request.setRawHeader("Pragma", "no-cache");
        auto shared = std::make_shared<IdCompletion>(std::move(completion));
        operation = client.HTTPRequestOperationWithRequest(
            request, "POST",
            [shared](HQHTTPRequestOperation &, const QVariant &response) {
                if (*shared)
                    (*shared)(QVariant(), response, true);
            },
            [shared](HQHTTPRequestOperation &, const QString &) {
                if (*shared)
                    (*shared)(QVariant(), QVariant(), false);
            });
        operation->setBody(queryStringFromParameters(parameters).toUtf8());
        // The resolved URL is tested, not the path, since an absolute URL text can lead away from
        // the base. The operation already exists by now, so a refused caller still gets one back,
        // though it is not queued.
        if (!isSecureForCredentials(request.url())) {
            refuseUnsent(operation, request.url(), shared, "not sending credentials without TLS to");
            return;
        }
        client.enqueue(operation);
    });
    return operation;
}

namespace {

// A session call's request: "authCode" leaves the parameters for a header of that name; the
// rest go in the query when asked to.
QNetworkRequest sessionNetworkRequest(HQHTTPRequestOperationManager &client, const QString &path,
                                      QVariantMap &parameters, bool parametersInQuery)
{
    // take() removes the code from the caller's map, so it cannot turn up in the query or the body
    // as well. {authCode: x, page: 2} with parametersInQuery gives the header and "?page=2".
    const QString authCode = parameters.take(QStringLiteral("authCode")).toString();
    // An invalid variant yields no query, which leaves the URL as it was.
    QNetworkRequest request = client.requestWithMethod(path, parametersInQuery ? QVariant(parameters) : QVariant());
    if (!authCode.isEmpty())
        request.setRawHeader("authCode", authCode.toUtf8());
    return request;
}

} // namespace

HttpOperationPtr HttpClientEngine::sessionRequest(const QByteArray &method, const QString &path,
                                                  const QVariantMap &parameters, bool cancelPrevious,
                                                  IdCompletion completion)
{
    HttpOperationPtr operation;
    onMain([&] {
        if (!m_core)
            return;
        HQHTTPRequestOperationManager &client = m_core->client();
        // Decides where the parameters go: into a form body for POST, into the query for other
        // methods. The comparison is exact, so the method must be given in capitals.
        const bool post = method == "POST";
        if (cancelPrevious)
            client.cancelAllHTTPOperationsWithMethod(QString::fromLatin1(method), path);
        // A copy, because sessionNetworkRequest takes the code out of the map and the caller's
        // parameters are const.
        QVariantMap rest = parameters;
        QNetworkRequest request = sessionNetworkRequest(client, path, rest, !post);
        if (post) {
            request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
            forbidCaching(request);
        }
        auto shared = std::make_shared<IdCompletion>(std::move(completion));
        operation = client.HTTPRequestOperationWithRequest(
            request, method,
            [shared](HQHTTPRequestOperation &, const QVariant &response) {
                if (*shared)
                    (*shared)(QVariant(), response, true);
            },
            [shared](HQHTTPRequestOperation &op, const QString &) {
                // The caller that cancelled, or the call that replaced this one, is answered.
                if (*shared && !op.isCancelled())
                    (*shared)(QVariant(), QVariant(), false);
            });
        // Uses what is left after the code was taken out, so the code travels in its header alone.
        if (post)
            operation->setBody(queryStringFromParameters(rest).toUtf8());
        // A GET without a code carries nothing secret and may go without TLS; a POST, or any call
        // with the code, may not.
        if ((post || request.hasRawHeader("authCode")) && !isSecureForCredentials(request.url())) {
            refuseUnsent(operation, request.url(), shared, "not sending a session call without TLS to");
            return;
        }
        client.enqueue(operation);
    });
    return operation;
}

HttpOperationPtr HttpClientEngine::postRequestToInterface(const QString &path, const QVariantMap &postParameters,
                                                          const QVariantMap &urlParameters, qint64 tag,
                                                          TagCompletion completion)
{
    HttpOperationPtr operation;
    onMain([&] {
        if (!m_core)
            return;
        auto shared = std::make_shared<TagCompletion>(std::move(completion));
        // The two parameter maps part ways here: urlParameters become the query, postParameters
        // the JSON body.
        operation = m_core->client().POST(
            urlWithParameters(path, urlParameters), QVariant(postParameters),
            [tag, shared](HQHTTPRequestOperation &, const QVariant &response) {
                if (*shared)
                    (*shared)(tag, response, true);
            },
            [tag, shared](HQHTTPRequestOperation &, const QString &) {
                if (*shared)
                    (*shared)(tag, QVariant(), false);
            });
        // Set after POST has queued the operation. cancelRequestWithTag looks for tags on the main
        // thread too, so it cannot run in between.
        operation->setTag(tag);
    });
    return operation;
}

HttpOperationPtr HttpClientEngine::postRequestToInterface(const QString &path, const QByteArray &data,
                                                          const QString &contentType, const QVariantMap &urlParameters,
                                                          Completion completion)
{
    HttpOperationPtr operation;
    onMain([&] {
        if (!m_core)
            return;
        auto shared = std::make_shared<Completion>(std::move(completion));
        // The body goes out as given, and an empty content type leaves that header unset.
        operation = m_core->client().POST(
            urlWithParameters(path, urlParameters), data, contentType,
            [shared](HQHTTPRequestOperation &, const QVariant &response) {
                if (*shared)
                    (*shared)(response, true);
            },
            [shared](HQHTTPRequestOperation &, const QString &) {
                if (*shared)
                    (*shared)(QVariant(), false);
            });
    });
    return operation;
}

HttpOperationPtr HttpClientEngine::sessionPostRequest(const QString &path, const QByteArray &data,
                                                      const QString &contentType, const QVariantMap &urlParameters,
                                                      Completion completion)
{
    HttpOperationPtr operation;
    onMain([&] {
        if (!m_core)
            return;
        HQHTTPRequestOperationManager &client = m_core->client();
        QVariantMap rest = urlParameters;
        // The body is taken by the caller's bytes, so the remaining parameters always go in the
        // query here.
        QNetworkRequest request = sessionNetworkRequest(client, path, rest, true);
        if (!contentType.isEmpty())
            request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
        forbidCaching(request);
        // Brings the completion into the form refuseUnsent expects. The wrapper is never empty and
        // does the null check itself, so the handlers below call it without one.
        auto shared = std::make_shared<IdCompletion>(
            [completion = std::move(completion)](const QVariant &, const QVariant &response, bool success) {
                if (completion)
                    completion(response, success);
            });
        operation = client.HTTPRequestOperationWithRequest(
            request, "POST",
            [shared](HQHTTPRequestOperation &, const QVariant &response) { (*shared)(QVariant(), response, true); },
            [shared](HQHTTPRequestOperation &, const QString &) { (*shared)(QVariant(), QVariant(), false); });
        operation->setBody(data);
        // Applies to each call made here, with or without a code, as the body may hold session
        // data.
        if (!isSecureForCredentials(request.url())) {
            refuseUnsent(operation, request.url(), shared, "not sending a session call without TLS to");
            return;
        }
        client.enqueue(operation);
    });
    return operation;
}

HttpOperationPtr HttpClientEngine::uploadFileData(const QByteArray &data, int fileType, qint64 tag,
                                                  FileIdCompletion completion, Progress uploadProgress)
{
    // Answered at once on the calling thread, before anything is queued. An id of 0 stands for
    // failure throughout the upload calls.
    if (data.isEmpty()) {
        if (completion)
            completion(0);
        return nullptr;
    }
    const QVariantMap form = NSParameterHelper::upLoadDesEncodedParameter(fileType);
    HttpOperationPtr operation;
    onMain([&] {
        if (!m_core)
            return;
        auto shared = std::make_shared<FileIdCompletion>(std::move(completion));
        operation = m_core->gManager().POST(
            QStringLiteral("upfile"), form, data, QStringLiteral("Filedata"), fileNameForType(fileType),
            mimeTypeForType(fileType),
            [shared](HQHTTPRequestOperation &operation, const QVariant &response) {
                // Doubles are exact only up to 2 to the power of 53: an id of 9007199254740993
                // would come back as 9007199254740992. The digits of the body give the right one.
                qint64 fileId = fileIdFromUploadResponse(response);
                // A number parsed from JSON may have passed through a double; the body's own
                // digits are exact.
                bool exact = false;
                // Raw bytes were already parsed digit by digit, so there is nothing to correct. An
                // id of 0 is left alone, so that a failed upload does not pick up a number from
                // its body.
                if (fileId != 0 && response.typeId() != QMetaType::QByteArray) {
                    // A number has at most 20 digits; the rest of a long body is not read.
                    const qint64 digits = leadingInteger(QString::fromUtf8(operation.responseData().left(64)), &exact);
                    // A body that does not begin with digits, such as a JSON object or a quoted
                    // string, leaves the parsed id in place.
                    if (exact)
                        fileId = digits;
                }
                if (*shared)
                    (*shared)(fileId);
            },
            [shared](HQHTTPRequestOperation &, const QString &) {
                if (*shared)
                    (*shared)(0);
            });
        operation->setTag(tag);
        operation->setUploadProgressBlock(std::move(uploadProgress));
    });
    return operation;
}

HttpOperationPtr HttpClientEngine::uploadFile(const QString &path, int fileType, qint64 tag,
                                              FileIdCompletion completion, Progress uploadProgress)
{
    QFile file(path);
    // Stays empty when the file cannot be opened, and uploadFileData then answers with 0. The file
    // is read whole into memory, on the calling thread.
    QByteArray data;
    if (file.open(QIODevice::ReadOnly))
        data = file.readAll();
    else
        qCWarning(lcNetwork) << "cannot read the file to upload:" << file.errorString();
    return uploadFileData(data, fileType, tag, std::move(completion), std::move(uploadProgress));
}

HttpClientEngine::TaskPtr HttpClientEngine::downloadFileFromUrl(const QString &url, const QString &path,
                                                                Progress progress, DownloadCompletion completion,
                                                                DownloadCap cap)
{
    TaskPtr task;
    onMain([&] {
        if (!m_core)
            return;
        // The core is the parent, so a task still running when the core is deleted goes with it.
        task = new HttpDownloadTask(QUrl(url), path, cap, kSessionTimeout, m_core);
        task->setProgressBlock(std::move(progress));
        task->setDeadline(kDownloadDeadline);
        // The completion may run code that destroys the task, so the task is looked at again
        // through this pointer afterwards.
        QPointer<HttpDownloadTask> weak = task;
        task->setCompletionBlock([weak, completion = std::move(completion)](bool success) {
            if (completion)
                completion(success);
            // The task removes itself once it has answered, so a caller must not count on it after
            // the completion. Deletion is deferred because this runs inside the task's own
            // callback.
            if (weak)
                weak->deleteLater();
        });
        // Comes last, when the handlers and the deadline are in place.
        task->start(m_core->downloads());
    });
    return task;
}

HttpClientEngine::TaskPtr HttpClientEngine::downloadFileOfID(qint64 fileId, int fileType, int spec,
                                                             FileProgress progress, FilePathCompletion completion,
                                                             DownloadCap cap)
{
    // An id of 0 names no file: both callbacks are told at once, on the calling thread, with zeros
    // and an empty path.
    if (fileId == 0) {
        if (completion)
            completion(0, 0, QString());
        if (progress)
            progress(0, 0, 0, 0);
        return nullptr;
    }
    ManagedPathResolver resolver;
    {
        // Copied under the lock but called after it is released, so the resolver is free to take
        // its time or to set another one.
        auto &slot = Shared<ResolverSlot>::instance();
        QMutexLocker lock(&slot.mutex);
        resolver = slot.resolver;
    }
    const QString path = resolver ? resolver(fileId, fileType, spec) : QString();
    // No resolver, or a resolver that knows no place for the file, ends the call here; the empty
    // path tells the caller so.
    if (path.isEmpty()) {
        qCWarning(lcNetwork) << "no managed path for the file" << fileId << "of type" << fileType;
        if (completion)
            completion(fileId, spec, QString());
        return nullptr;
    }
    const QString url = NSParameterHelper::urlForFileID(fileId, spec);
    return downloadFileFromUrl(
        url, path,
        [fileId, spec, progress](qint64 done, qint64 total) {
            if (progress)
                progress(fileId, spec, done, total);
        },
        [fileId, spec, path, completion](bool success) {
            // The path is handed over only on success, so an empty path with the file's id means
            // the download failed.
            if (completion)
                completion(fileId, spec, success ? path : QString());
        },
        cap);
}

HttpOperationPtr HttpClientEngine::downloadFileOfID(qint64 fileId, int spec, FileProgress progress,
                                                    FileDataCompletion completion, DownloadCap cap)
{
    if (fileId == 0) {
        if (completion)
            completion(0, 0, QVariant());
        if (progress)
            progress(0, 0, 0, 0);
        return nullptr;
    }
    HttpOperationPtr operation;
    onMain([&] {
        if (!m_core)
            return;
        // Only calls with a completion are joined. One without has nobody to answer, so it runs a
        // transfer of its own.
        const bool coalesced = bool(completion);
        // A caller that joins gets a null operation and no progress calls, and the size cap of the
        // first caller applies. It has no handle with which to cancel the transfer that others
        // also wait for.
        if (coalesced && !m_core->addWaiting(keyForFileId(fileId, spec), completion))
            return; // the running transfer serves this caller too
        QNetworkRequest request = NSParameterHelper::fileRequestForID(fileId, spec);
        // This request does not come from requestWithMethod, which would have added these headers.
        HQHTTPRequestOperationManager::applyDefaultHeaders(request);
        QPointer<HttpClientEngineCore> core = m_core;
        operation = m_core->client().HTTPRequestOperationWithRequest(
            request, "GET",
            [core, coalesced, fileId, spec](HQHTTPRequestOperation &, const QVariant &response) {
                // The test for coalesced matters: without it, a transfer with no completion could
                // take and answer the callers waiting for another transfer of the same file. The
                // core may be gone by now, hence the guarded pointer.
                if (core && coalesced)
                    core->invokFileCompletionBlock(fileId, spec, response);
            },
            [core, coalesced, fileId, spec](HQHTTPRequestOperation &, const QString &) {
                // A failure answers every waiting caller with an invalid variant and clears the
                // key, so the next request tries again.
                if (core && coalesced)
                    core->invokFileCompletionBlock(fileId, spec, QVariant());
            });
        // Set for this operation alone, before it is queued; the transports of the API queue allow
        // up to the larger of the API and video limits.
        operation->setMaximumResponseBytes(cap.bytes());
        if (progress)
            operation->setDownloadProgressBlock(
                [fileId, spec, progress](qint64 done, qint64 total) { progress(fileId, spec, done, total); });
        m_core->client().enqueue(operation);
    });
    return operation;
}

void HttpClientEngine::cancelAllRequest()
{
    onMain([&] {
        // Covers the API queue, which includes files held in memory. Uploads, downloads to disk
        // and outside calls run elsewhere and go on.
        if (m_core && m_core->existingClient())
            m_core->existingClient()->operationQueue().cancelAllOperations();
    });
}

void HttpClientEngine::cancelAllUploadOperation()
{
    onMain([&] {
        // Clears only the upload queue; API calls are left running.
        if (m_core && m_core->existingUploadManager())
            m_core->existingUploadManager()->operationQueue().cancelAllOperations();
    });
}

void HttpClientEngine::cancelRequestWithTag(qint64 tag)
{
    onMain([&] {
        if (!m_core)
            return;
        // A tag may be in use on both queues, and all operations with it are cancelled. Either
        // manager is null until its first use.
        for (HQHTTPRequestOperationManager *manager : {m_core->existingClient(), m_core->existingUploadManager()}) {
            if (!manager)
                continue;
            for (const HttpOperationPtr &operation : manager->operationQueue().operations())
                if (operation->tag() == tag)
                    operation->cancel();
        }
    });
}

void HttpClientEngine::cancelHttpOperationWithMethod(const QString &method, const QString &path)
{
    onMain([&] {
        // Creates the client if there is none yet, because matching the path needs its base URL.
        if (m_core)
            m_core->client().cancelAllHTTPOperationsWithMethod(method, path);
    });
}

HttpOperationPtr HttpClientEngine::httpGetRequest(const QNetworkRequest &request,
                                                  const QMap<QString, QString> &headerFields, Completion completion,
                                                  qint64 maxBytes, bool followsRedirects)
{
    // The request comes ready made, so it counts as carrying no parameters; only header fields
    // then keep it on its origin.
    return outsideGet(request, headerFields, std::move(completion), maxBytes, false, followsRedirects);
}

HttpOperationPtr HttpClientEngine::outsideGet(const QNetworkRequest &request, const QMap<QString, QString> &headerFields,
                                              Completion completion, qint64 maxBytes, bool carriesParameters,
                                              bool followsRedirects)
{
    HttpOperationPtr operation = makeHttpOperation(request, "GET");
    operation->setCustomerHeaderField(headerFields);
    // Zero or a negative number means that the caller set no limit, and the API limit applies.
    operation->setMaximumResponseBytes(maxBytes > 0 ? maxBytes : kMaxApiReplyBytes);
    operation->setResponseSerializer(HttpResponseSerializer());
    operation->setTimeoutInterval(kRequestTimeout);
    operation->setDeadline(kRequestDeadline);
    // A call that carries fields of its own (a partner's key, a user's token) stays on its
    // origin; only a plain address (a picture) may be sent on elsewhere.
    operation->setAllowsRedirectsToOtherOrigins(headerFields.isEmpty() && !carriesParameters);
    operation->setFollowsRedirects(followsRedirects);
    auto shared = std::make_shared<Completion>(std::move(completion));
    operation->setCompletionBlock(
        [shared](HQHTTPRequestOperation &, const QVariant &response) {
            // Hands the answer to the event loop, so the caller's code runs on the main thread and
            // outside the operation's own signal.
            Dispatch::asyncOnMain([shared, response] {
                if (*shared)
                    (*shared)(response, true);
            });
        },
        [shared](HQHTTPRequestOperation &, const QString &) {
            Dispatch::asyncOnMain([shared] {
                if (*shared)
                    (*shared)(QVariant(), false);
            });
        });
    // Nothing else holds an outside request while it runs.
    auto keepAlive = std::make_shared<HttpOperationPtr>(operation);
    // The operation holds this connection, the connection holds keepAlive, and keepAlive holds the
    // operation: a deliberate ring that keeps it alive until it finishes. The reset breaks the
    // ring, and it is posted so that the operation is not destroyed while still emitting finished.
    QObject::connect(operation.get(), &HQHTTPRequestOperation::finished, operation.get(),
                     [keepAlive]() mutable { Dispatch::asyncOnMain([keepAlive] { keepAlive->reset(); }); });
    onMain([&] {
        // The first outside call creates the shared pool.
        platform::TransportPool *pool = Shared<OutsideServices>::instance().pool.get();
        QNetworkAccessManager *transport = pool ? pool->acquire() : nullptr;
        QPointer<platform::TransportPool> guardedPool = pool;
        // Connected before start(), so an operation that ends at once still gives its transport
        // back. The operation is the connection's context as well, so the raw pointer is valid
        // whenever the handler runs.
        QObject::connect(operation.get(), &HQHTTPRequestOperation::finished, operation.get(),
                         [guardedPool, transport, op = operation.get()] {
                             // The pool may be deleted while a call runs, hence the guard. The
                             // stalled flag lets it set the transport aside.
                             if (guardedPool)
                                 guardedPool->ended(transport, op->endedStalled());
                         });
        operation->start(transport);
    });
    return operation;
}

HttpOperationPtr HttpClientEngine::getRequestToFulUrl(const QString &url, const QMap<QString, QString> &headerFields,
                                                      Completion completion)
{
    return httpGetRequest(QNetworkRequest(QUrl(url)), headerFields, std::move(completion));
}

HttpOperationPtr HttpClientEngine::getRequestToHost(const QString &url, const QVariantMap &urlParameters,
                                                    const QMap<QString, QString> &headerFields, Completion completion)
{
    QString text = url;
    const QString query = queryStringFromParameters(urlParameters);
    // Extends a query that is already there: "a?x=1" with {y: 2} becomes "a?x=1&y=2", while "a"
    // becomes "a?y=2".
    if (!query.isEmpty())
        text += (text.contains(u'?') ? u'&' : u'?') + query;
    // The text is already escaped, so it is read as encoded and not escaped again. Having any
    // parameters at all keeps the call from following a redirect to another origin.
    return outsideGet(QNetworkRequest(QUrl::fromEncoded(text.toUtf8(), QUrl::TolerantMode)), headerFields,
                      std::move(completion), kMaxApiReplyBytes, !urlParameters.isEmpty());
}

QString HttpClientEngine::queryStringFromParameters(const QVariant &parameters)
{
    // Anything but a map, an invalid variant included, gives an empty text, which the callers take
    // as no query.
    if (parameters.typeId() != QMetaType::QVariantMap)
        return {};
    QStringList pairs;
    // Starts with an empty key, so {b: 2, a: "x y"} gives "a=x%20y&b=2", sorted by key.
    appendPairs(pairs, QString(), parameters);
    return pairs.join(QLatin1Char('&'));
}

QString HttpClientEngine::fileNameForType(int fileType)
{
    // The name depends on the type alone and says nothing about the caller's file; type 1 gets the
    // default.
    switch (fileType) {
    case 0: return QStringLiteral("image.jpg");
    case 2: return QStringLiteral("vedio.mp4");
    default: return QStringLiteral("fileNameTemp");
    }
}

QString HttpClientEngine::mimeTypeForType(int fileType)
{
    switch (fileType) {
    case 0: return QStringLiteral("image/jpg");
    case 1: return QStringLiteral("audio/amr");
    case 2: return QStringLiteral("vedio/mp4");
    default: return QStringLiteral("file/metaData");
    }
}

qint64 HttpClientEngine::maxBytesForFileType(int fileType)
{
    switch (fileType) {
    case 0: return kMaxPictureBytes;
    case 1: return kMaxVoiceBytes;
    // Types other than 0 and 1, unknown ones included, get the video limit.
    default: return kMaxVideoBytes;
    }
}

QString HttpClientEngine::keyForFileId(qint64 fileId, int spec)
{
    // The same file in another spec is a transfer of its own: id 7 gives "img7_spec3" for spec 3
    // and "file7" for spec 0.
    return spec != 0 ? QStringLiteral("img%1_spec%2").arg(fileId).arg(spec) : QStringLiteral("file%1").arg(fileId);
}

// Finds the id in whatever form the serializer delivered it; 0 means none was found, also for a
// map, a list or an invalid variant.
qint64 HttpClientEngine::fileIdFromUploadResponse(const QVariant &response)
{
    switch (response.typeId()) {
    case QMetaType::QByteArray: {
        const QString text = QString::fromUtf8(response.toByteArray());
        // Trailing text is ignored, so a body of "123" followed by a newline still gives 123. An
        // error page gives 0 and is logged in full.
        const qint64 fileId = leadingInteger(text);
        if (fileId == 0)
            qCWarning(lcNetwork).noquote() << QStringLiteral("Upload File Error:\n%1").arg(text);
        return fileId;
    }
    case QMetaType::QString: return leadingInteger(response.toString());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    // Numbers are converted directly. One that has been through a double may have lost its last
    // digits, which uploadFileData repairs from the body.
    case QMetaType::Bool: return response.toLongLong();
    default: return 0;
    }
}

void HttpClientEngine::applyUploadClocks(HQHTTPRequestOperationManager &manager)
{
    // Reaches only operations made from now on, so it has to run before the first upload is
    // created; gManager() calls it right after making the manager.
    manager.setDeadline(kUploadDeadline);
    manager.setHeaderTimeout(kUploadHeaderTimeout);
}

void HttpClientEngine::setManagedPathResolver(ManagedPathResolver resolver)
{
    auto &slot = Shared<ResolverSlot>::instance();
    QMutexLocker lock(&slot.mutex);
    // Takes effect with the next download by id; running ones already have their path. Setting an
    // empty resolver makes later downloads to a managed path fail.
    slot.resolver = std::move(resolver);
}

int HttpClientEngine::apiOperationCount() const
{
    int count = 0;
    // Counting goes through the existing client, so asking before any API call gives 0 and creates
    // nothing.
    onMain([&] { count = m_core && m_core->existingClient() ? m_core->existingClient()->operationQueue().operationCount() : 0; });
    return count;
}

int HttpClientEngine::runningApiOperationCount() const
{
    int count = 0;
    onMain([&] { count = m_core && m_core->existingClient() ? m_core->existingClient()->operationQueue().runningCount() : 0; });
    return count;
}

int HttpClientEngine::uploadOperationCount() const
{
    int count = 0;
    onMain([&] {
        // Before the first upload there is no manager, and 0 is the true count.
        count = m_core && m_core->existingUploadManager()
                    ? m_core->existingUploadManager()->operationQueue().operationCount()
                    : 0;
    });
    return count;
}

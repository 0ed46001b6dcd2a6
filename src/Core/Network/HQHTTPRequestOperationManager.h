#pragma once

#include "Core/Network/HQHTTPOperationQueue.h"
#include "Core/Network/HQHTTPRequestOperation.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariantMap>

class QNetworkAccessManager;
class QNetworkCookieJar;

// Requests against one base URL on one queue. Main thread only.
class HQHTTPRequestOperationManager : public QObject
{
    Q_OBJECT
public:
    HQHTTPRequestOperationManager(const QUrl &baseURL, int maxConcurrentOperationCount,
                                  const HttpResponseSerializer &serializer, QObject *parent = nullptr);

    QUrl baseURL() const { return m_baseURL; }
    HQHTTPOperationQueue &operationQueue() { return m_queue; }
    void setTimeoutInterval(double seconds) { m_timeout = seconds; }
    // The longest a whole request may take, from its start (0: no limit).
    void setDeadline(double seconds) { m_deadline = seconds; }
    double deadline() const { return m_deadline; }
    static constexpr double kDefaultDeadline = 120;
    // The longest the server may take to send a header section once a request has left.
    void setHeaderTimeout(double seconds) { m_headerTimeout = seconds; }
    // The most one reply may bring on this manager's transports, headers and all.
    void setTransportReplyCap(qint64 bytes) { m_transportReplyCap = bytes; }

    // For tests and diagnostics: transports that carry new requests, and those set aside.
    int transportCount() const { return int(m_transports.size()); }
    int retiredTransportCount() const { return int(m_retired.size()); }

    // The URL text resolved against the base (RFC 3986): a path without "/" joins the base's path.
    QUrl resolvedURL(const QString &urlText) const;
    // A request with the default headers; the parameters become the query.
    QNetworkRequest requestWithMethod(const QString &urlText, const QVariant &queryParameters = {}) const;

    // An operation with this manager's serializer and timeout, not yet queued.
    HttpOperationPtr HTTPRequestOperationWithRequest(const QNetworkRequest &request, const QByteArray &method,
                                                     HQHTTPRequestOperation::Success success,
                                                     HQHTTPRequestOperation::Failure failure);
    void enqueue(const HttpOperationPtr &operation) { m_queue.addOperation(operation); }

    HttpOperationPtr GET(const QString &urlText, const QVariant &parameters, HQHTTPRequestOperation::Success success,
                         HQHTTPRequestOperation::Failure failure);
    // POST with a JSON document as body.
    HttpOperationPtr POST(const QString &urlText, const QVariant &jsonBody, HQHTTPRequestOperation::Success success,
                          HQHTTPRequestOperation::Failure failure);
    // POST with raw bytes; the content type is set when given.
    HttpOperationPtr POST(const QString &urlText, const QByteArray &data, const QString &contentType,
                          HQHTTPRequestOperation::Success success, HQHTTPRequestOperation::Failure failure);
    // multipart/form-data: one part per parameter in key order, then the file part.
    HttpOperationPtr POST(const QString &urlText, const QVariantMap &formParameters, const QByteArray &fileData,
                          const QString &partName, const QString &fileName, const QString &mimeType,
                          HQHTTPRequestOperation::Success success, HQHTTPRequestOperation::Failure failure);

    // Cancels every operation whose method matches and whose URL path is "/"+path or path.
    void cancelAllHTTPOperationsWithMethod(const QString &method, const QString &path);

    static void applyDefaultHeaders(QNetworkRequest &request);

private:
    QNetworkAccessManager *transportForNextOperation();
    void operationEnded(HQHTTPRequestOperation &operation);
    void retire(QNetworkAccessManager *transport);
    void releaseIdleRetired();

    QUrl m_baseURL;
    HQHTTPOperationQueue m_queue;
    HttpResponseSerializer m_serializer;
    double m_timeout = 60;
    double m_deadline = kDefaultDeadline;
    double m_headerTimeout = platform::ReplyClock::kHeaderTimeout;
    // Above any call's own cap (a picture or a video held whole may ask for more than an API
    // reply), so that the call's cap is what fails it.
    qint64 m_transportReplyCap = qint64(64) << 20;
    // Qt opens at most six connections per host and transport; enough transports to let the
    // queue's limit, not the transport's, decide how many requests run at once.
    QList<QNetworkAccessManager *> m_transports;
    // Transports a server stopped answering on: no new call goes there and the calls that got
    // nothing back move to a fresh one; it is cut and goes when nothing runs on it. Every
    // transport goes through the relay, so a header section without end cannot keep Qt's
    // network thread reading (see TransportRelay).
    QList<QPointer<QNetworkAccessManager>> m_retired;
    QPointer<QNetworkCookieJar> m_cookieJar;
};

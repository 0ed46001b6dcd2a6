#pragma once

#include "Platform/Network/ReplyBudget.h"
#include "Platform/Network/ReplyClock.h"

#include <QByteArray>
#include <QMap>
#include <QMutex>
#include <QNetworkRequest>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

class QHttpMultiPart;
class QNetworkAccessManager;
class QNetworkReply;

// How a reply body becomes the response object.
struct HttpResponseSerializer
{
    QStringList acceptableContentTypes{QStringLiteral("application/json"), QStringLiteral("text/json"),
                                       QStringLiteral("text/javascript")};
    bool removesKeysWithNullValues = false;
};

// What a reply body may hold once parsed: a JSON text under the byte cap can still expand to
// many times its size as values.
struct HttpReplyLimits
{
    static constexpr int kMaxValues = 200000;
    static constexpr int kMaxDepth = 64;
    // Server texts a screen may show ("errMsg") are cut to this many characters.
    static constexpr int kMaxServerTextLength = 500;
};

// A server's text cut to what a screen can show.
QString cutServerText(const QString &text);

// The body, status and type of a reply turned into its response object, off the main thread.
struct HttpReplyResolution
{
    QVariant value;
    QString refusal; // why the body was refused (too many values, too deep); empty when read
};
HttpReplyResolution resolveHttpReply(const QByteArray &body, const QString &mimeType, int statusCode,
                                     const HttpResponseSerializer &serializer);

// One HTTP request and its reply. Created on any thread, it lives and runs on the main thread;
// its callbacks are called there. Only transport errors and cancellations fail; any reply the
// server gives is resolved into a response object (see responseObject), parsed on a worker
// thread. Redirects stay on the request's own origin unless the caller allows others, and
// every hop passes the same check of what the request carries as the first address.
class HQHTTPRequestOperation : public QObject
{
    Q_OBJECT
public:
    using Success = std::function<void(HQHTTPRequestOperation &operation, const QVariant &response)>;
    using Failure = std::function<void(HQHTTPRequestOperation &operation, const QString &error)>;
    using Progress = std::function<void(qint64 done, qint64 total)>;

    HQHTTPRequestOperation(const QNetworkRequest &request, const QByteArray &method);
    ~HQHTTPRequestOperation() override;

    QNetworkRequest request() const { return m_request; }
    QByteArray method() const { return m_method; }
    void setBody(const QByteArray &body) { m_body = body; }
    // Takes ownership of the form; fieldText holds its text fields, for the check of what the
    // request carries.
    void setMultiPart(QHttpMultiPart *multiPart, const QByteArray &fieldText = {});

    qint64 tag() const { return m_tag; }
    void setTag(qint64 tag) { m_tag = tag; }
    // Added to the request when it starts; a value joins an existing one with ",".
    QMap<QString, QString> customerHeaderField() const { return m_customerHeaderField; }
    void setCustomerHeaderField(const QMap<QString, QString> &fields) { m_customerHeaderField = fields; }
    void setResponseSerializer(const HttpResponseSerializer &serializer) { m_serializer = serializer; }
    // Longest wait for data; 0 waits for ever. Timed by the run loop's clock.
    void setTimeoutInterval(double seconds) { m_timeout = seconds; }
    // Longest the whole request may take, however the data trickles; 0 waits for ever.
    void setDeadline(double seconds) { m_deadline = seconds; }
    double deadline() const { return m_deadline; }
    // Longest the server may take to send its header section once the request has left; never
    // re-armed by what comes. 0 waits for ever.
    void setHeaderTimeout(double seconds) { m_headerTimeout = seconds; }
    double headerTimeout() const { return m_headerTimeout; }
    // For outside services only: a redirect may lead to another host (never from TLS to
    // plain HTTP). API calls stay on their origin.
    void setAllowsRedirectsToOtherOrigins(bool allows) { m_otherOrigins = allows; }
    // Off: no redirect is followed at all; the call fails on one.
    void setFollowsRedirects(bool follows) { m_followsRedirects = follows; }
    // Off for callers that report failures themselves (once per outage, not per request).
    void setLogsFailure(bool logs) { m_logsFailure = logs; }
    // The most body bytes the reply may have; past it the transfer stops and fails, keeping
    // nothing. 0 takes any size.
    void setMaximumResponseBytes(qint64 bytes) { m_maxResponseBytes = bytes; }
    qint64 maximumResponseBytes() const { return m_maxResponseBytes; }
    static constexpr qint64 kDefaultMaximumResponseBytes = qint64(16) << 20; // an API reply
    // What Qt's network thread may hold of a body before this operation reads it.
    static constexpr qint64 kReadBufferBytes = qint64(256) << 10;
    // What a body costs on the reply budget while it is parsed, in times its bytes.
    static constexpr int kParsedReplyFactor = 3;

    void setCompletionBlock(Success success, Failure failure);
    void setDownloadProgressBlock(Progress progress) { m_downloadProgress = std::move(progress); }
    void setUploadProgressBlock(Progress progress) { m_uploadProgress = std::move(progress); }

    void start(QNetworkAccessManager *transport);
    void cancel(); // any thread
    // Its owner is going (main thread): it is cancelled now, never reports success, and its
    // failure is told once control returns to the event loop, never inside the owner's destructor.
    static void abandon(const std::shared_ptr<HQHTTPRequestOperation> &operation);
    QNetworkAccessManager *transport() const { return m_transport; }

    bool isExecuting() const { return m_state == State::Executing; }
    bool isFinished() const { return m_state == State::Finished; }
    bool isCancelled() const { return m_cancelled; }
    // Ended because the server stopped answering (idle timeout or deadline).
    bool endedStalled() const { return m_timedOut; }
    // Nothing came back yet, and no byte of a body was seen to leave.
    bool hasSeenNoReply() const { return !m_sawLife; }
    // Starts the request again on another transport; for a call that most likely never left
    // a transport that stopped working. Only a running call without a reply moves.
    void moveTo(QNetworkAccessManager *transport);

    int statusCode() const { return m_statusCode; }
    QString mimeType() const { return m_mimeType; }
    // The body, until the callbacks have returned: the operation keeps nothing of its reply
    // after them (its callers keep what they need).
    QByteArray responseData() const { return m_responseData; }
    // The bytes of the body held on the reply budget, and whether the reading of the body waits
    // for it (a reply the transport relay carries waits there instead).
    qint64 heldReplyBytes() const { return m_claim ? m_claim->bytes() : 0; }
    bool isWaitingForReplyBudget() const { return m_waitingForBudget; }
    QString errorString() const { return m_errorString; }
    // Resolved once on a worker, when the reply ended: media types give the raw body; otherwise
    // the serializer's JSON, or any JSON value, or the raw body; an empty body gives nothing,
    // and so does a reply refused for its values or a call that failed before it was resolved.
    // Read this rather than parsing responseData() again.
    QVariant responseObject();

    static QVariant removingNulls(const QVariant &value);
    // Parses any JSON value at the top level; nothing when the text is not JSON.
    static std::optional<QVariant> parseJsonFragment(const QByteArray &body);

signals:
    void finished();

private:
    enum class State { Ready, Executing, Finished };

    void send();
    void onReplyFinished();
    void onReadyRead();
    void readBody(bool whole);
    void holdBody();
    void releaseReply();
    void onRedirected(const QUrl &target);
    void onProgress();
    void checkSize(qint64 received, qint64 announced);
    void stopWith(const QString &reason);
    void armTimeout();
    void cancelTimers();
    void resolved(const HttpReplyResolution &resolution);
    void finish(bool success);

    QNetworkRequest m_request;
    QByteArray m_method;
    QByteArray m_body;
    QHttpMultiPart *m_multiPart = nullptr;
    qint64 m_tag = 0;
    QMap<QString, QString> m_customerHeaderField;
    HttpResponseSerializer m_serializer;
    double m_timeout = 0;
    double m_deadline = 0;
    double m_headerTimeout = platform::ReplyClock::kHeaderTimeout;
    bool m_otherOrigins = false;
    bool m_followsRedirects = true;
    bool m_logsFailure = true;
    qint64 m_maxResponseBytes = kDefaultMaximumResponseBytes;
    QByteArray m_multiPartFields;
    quint64 m_timeoutPerform = 0;
    quint64 m_deadlinePerform = 0;
    QString m_stopReason; // why this side stopped the transfer (cap, redirect)
    bool m_sawLife = false;
    QUrl m_currentUrl;

    Success m_success;
    Failure m_failure;
    Progress m_downloadProgress;
    Progress m_uploadProgress;

    QPointer<QNetworkAccessManager> m_transport;
    QPointer<QNetworkReply> m_reply;
    State m_state = State::Ready;
    bool m_cancelled = false;
    bool m_timedOut = false;
    QString m_timeoutText;
    bool m_sentMultiPart = false;

    int m_statusCode = 0;
    QString m_mimeType;
    QByteArray m_responseData;
    std::unique_ptr<platform::ReplyBudget::Claim> m_claim;
    bool m_relayed = false;
    bool m_waitingForBudget = false;
    bool m_failureLater = false;
    std::shared_ptr<HQHTTPRequestOperation> m_keptUntilEnded; // abandoned while its reply is read
    int m_budgetListener = 0;
    QString m_errorString;
    QMutex m_resolveMutex;
    bool m_resolved = false;
    QVariant m_responseObject;
};

// Operations are shared by the queue and the caller; the last owner deletes it on its thread.
using HttpOperationPtr = std::shared_ptr<HQHTTPRequestOperation>;
HttpOperationPtr makeHttpOperation(const QNetworkRequest &request, const QByteArray &method);

#pragma once

#include "Core/Network/HQHTTPRequestOperation.h"
#include "Core/Network/HttpDownloadTask.h"

#include <QMap>
#include <QNetworkRequest>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <memory>

class HttpClientEngineCore;
class HQHTTPRequestOperationManager;

// The one way to the maker's servers: API requests (at most 10 at a time per engine), file
// uploads (one at a time per engine), downloads by file id and into files, and GETs to outside
// services. Any thread may call; every completion and progress callback runs on the main
// thread. The base URLs are read from the server environment once per engine, when the
// manager that needs them is first made. Whatever carries the session's code goes only over
// TLS or to this machine, and every transfer has its cap (see kMaxApiReplyBytes and on).
class HttpClientEngine
{
public:
    using Completion = std::function<void(const QVariant &response, bool success)>;
    using IdCompletion = std::function<void(const QVariant &identifier, const QVariant &response, bool success)>;
    using TagCompletion = std::function<void(qint64 tag, const QVariant &response, bool success)>;
    using Progress = std::function<void(qint64 done, qint64 total)>;
    using FileIdCompletion = std::function<void(qint64 fileId)>; // 0 means failure
    using FileProgress = std::function<void(qint64 fileId, int spec, qint64 done, qint64 total)>;
    using FilePathCompletion = std::function<void(qint64 fileId, int spec, const QString &path)>; // empty: failure
    using FileDataCompletion = std::function<void(qint64 fileId, int spec, const QVariant &response)>; // null: failure
    using DownloadCompletion = std::function<void(bool success)>;
    using TaskPtr = QPointer<HttpDownloadTask>;
    // Where a stored file of a type and spec lives; installed by the file layout.
    using ManagedPathResolver = std::function<QString(qint64 fileId, int fileType, int spec)>;

    static constexpr int kDefaultMaxRequestConcurrentCount = 10;
    static constexpr double kSessionTimeout = 10;   // the longest wait for data of a file download
    static constexpr double kRequestTimeout = 60;
    // The longest a whole transfer may take, however slowly its data trickles in.
    static constexpr double kRequestDeadline = 120;
    static constexpr double kUploadDeadline = 600;
    // An upload's server may think a while before its header section.
    static constexpr double kUploadHeaderTimeout = 60;
    static constexpr double kDownloadDeadline = 1800;
    // The most a transfer of each kind may bring; past it the transfer fails and keeps nothing.
    static constexpr qint64 kMaxApiReplyBytes = HQHTTPRequestOperation::kDefaultMaximumResponseBytes; // 16 MiB
    static constexpr qint64 kMaxPictureBytes = qint64(20) << 20;
    static constexpr qint64 kMaxVoiceBytes = qint64(2) << 20;
    static constexpr qint64 kMaxVideoBytes = qint64(64) << 20;

    HttpClientEngine();
    ~HttpClientEngine(); // cancels the API queue, whose failures come after; uploads already queued still run
    HttpClientEngine(const HttpClientEngine &) = delete;
    HttpClientEngine &operator=(const HttpClientEngine &) = delete;

    static HttpClientEngine &shareClientEngine();
    static void resetInstance();

    int maxRequestConcurrentCount() const;
    void setMaxRequestConcurrentCount(int count);

    HttpOperationPtr httpRequest(const QString &path, const QVariantMap &parameters, const QVariant &identifier,
                                 bool cancelPrevious, IdCompletion completion);
    HttpOperationPtr httpRequest(const QString &path, const QVariantMap &parameters, const QVariant &identifier,
                                 Progress progress, bool cancelPrevious, IdCompletion completion);
    HttpOperationPtr httpRequest(const QString &path, const QVariantMap &parameters, Progress progress,
                                 Completion completion);
    // For calls that carry a password or a verification code: the parameters go in an
    // "application/x-www-form-urlencoded" body, never in the URL; the reply is never taken
    // from or kept in a cache; and nothing is sent over plain HTTP except to this machine
    // (the completion then reports a failure). cancelPrevious cancels a running POST of path.
    HttpOperationPtr postCredentialRequest(const QString &path, const QVariantMap &parameters, bool cancelPrevious,
                                           IdCompletion completion);
    // Whether a URL may carry credentials: TLS, or a loopback address.
    static bool isSecureForCredentials(const QUrl &url);
    // For calls that carry the session or personal data: "authCode" travels in a header of
    // that name, never in the URL. A GET sends the other parameters as the query, a POST as
    // an "application/x-www-form-urlencoded" body that no cache keeps. A POST, or any call with
    // an "authCode", goes only over TLS or to this machine (else the completion reports a
    // failure). cancelPrevious cancels a running call of the same method and path; a
    // cancelled call reports nothing.
    HttpOperationPtr sessionRequest(const QByteArray &method, const QString &path, const QVariantMap &parameters,
                                    bool cancelPrevious, IdCompletion completion);
    HttpOperationPtr postRequestToInterface(const QString &path, const QVariantMap &postParameters,
                                            const QVariantMap &urlParameters, qint64 tag, TagCompletion completion);
    HttpOperationPtr postRequestToInterface(const QString &path, const QByteArray &data, const QString &contentType,
                                            const QVariantMap &urlParameters, Completion completion);
    // A raw body with URL parameters, for session calls: "authCode" goes from the parameters
    // into a header of that name, the reply is never cached, and nothing is sent but over TLS
    // or to this machine (else the completion reports a failure).
    HttpOperationPtr sessionPostRequest(const QString &path, const QByteArray &data, const QString &contentType,
                                        const QVariantMap &urlParameters, Completion completion);

    // Nothing is sent for empty data: the completion gets 0 at once and nothing is returned.
    HttpOperationPtr uploadFileData(const QByteArray &data, int fileType, qint64 tag, FileIdCompletion completion,
                                    Progress uploadProgress);
    HttpOperationPtr uploadFile(const QString &path, int fileType, qint64 tag, FileIdCompletion completion,
                                Progress uploadProgress);

    // Streamed to disk. A cancelled download calls nothing; any other end calls the completion
    // once. A body longer than cap stops the transfer and fails it.
    TaskPtr downloadFileFromUrl(const QString &url, const QString &path, Progress progress,
                                DownloadCompletion completion, DownloadCap cap);
    // Into the managed path of the file id, type and spec.
    TaskPtr downloadFileOfID(qint64 fileId, int fileType, int spec, FileProgress progress,
                             FilePathCompletion completion, DownloadCap cap);
    // Into memory, on the API queue, for pictures and other files held whole; callers of the
    // same file id and spec while one transfer runs share it, and its cap.
    HttpOperationPtr downloadFileOfID(qint64 fileId, int spec, FileProgress progress, FileDataCompletion completion,
                                      DownloadCap cap = DownloadCap::fileOfType(0));

    void cancelAllRequest();
    void cancelAllUploadOperation();
    void cancelRequestWithTag(qint64 tag);
    void cancelHttpOperationWithMethod(const QString &method, const QString &path);

    // Outside web services: started at once, outside any queue. A GET with header fields or
    // parameters (a partner's key, a user's token) follows no redirect to another origin.
    // maxBytes: the most the reply may bring (an outside picture asks for less, never none).
    // followsRedirects off: the call fails on any redirect (a picture of the application's own
    // servers, which never need one).
    static HttpOperationPtr httpGetRequest(const QNetworkRequest &request, const QMap<QString, QString> &headerFields,
                                           Completion completion, qint64 maxBytes = kMaxApiReplyBytes,
                                           bool followsRedirects = true);
    static HttpOperationPtr getRequestToFulUrl(const QString &url, const QMap<QString, QString> &headerFields,
                                               Completion completion);
    static HttpOperationPtr getRequestToHost(const QString &url, const QVariantMap &urlParameters,
                                             const QMap<QString, QString> &headerFields, Completion completion);

    static QString queryStringFromParameters(const QVariant &parameters); // empty when not a dictionary
    static QString fileNameForType(int fileType);
    static QString mimeTypeForType(int fileType);
    static QString keyForFileId(qint64 fileId, int spec);
    // The cap of a file of the server's types: 0 picture, 1 voice, 2 video; the rest as a video.
    static qint64 maxBytesForFileType(int fileType);
    static qint64 fileIdFromUploadResponse(const QVariant &response);

    static void setManagedPathResolver(ManagedPathResolver resolver);
    // An upload's clocks for a manager of its own: the upload deadline, and the longer wait for
    // the header section while the server takes in what was sent.
    static void applyUploadClocks(HQHTTPRequestOperationManager &manager);

    // For tests and diagnostics: the live operation counts of the two queues.
    int apiOperationCount() const;
    int runningApiOperationCount() const;
    int uploadOperationCount() const;

private:
    static HttpOperationPtr outsideGet(const QNetworkRequest &request, const QMap<QString, QString> &headerFields,
                                       Completion completion, qint64 maxBytes, bool carriesParameters,
                                       bool followsRedirects = true);

    QPointer<HttpClientEngineCore> m_core;
};

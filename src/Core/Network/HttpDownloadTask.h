#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

class QNetworkAccessManager;
class QNetworkReply;

namespace platform {
class AtomicFileWriter;
class TransportPool;
}

// The most bytes one download may bring, named after what it fetches. There is no form
// without a limit, and none is made from a bare number by accident.
class DownloadCap
{
public:
    static DownloadCap mapTile();           // one tile of a map
    static DownloadCap offlineMapPackage(); // a road network or elevation file of a region
    static DownloadCap trackArchive();      // a track's or a sport record's archive
    static DownloadCap classroomPackage();  // a lesson package of the classroom
    // A file of the server's types (0 picture, 1 voice, 2 video, others as a video): a
    // point's or a mark's attachment.
    static DownloadCap fileOfType(int fileType);
    // A figure the caller worked out itself; never less than one byte.
    static DownloadCap ofBytes(qint64 bytes) { return DownloadCap(bytes); }

    qint64 bytes() const { return m_bytes; }
    friend bool operator==(DownloadCap a, DownloadCap b) { return a.m_bytes == b.m_bytes; }

private:
    explicit DownloadCap(qint64 bytes) : m_bytes(bytes > 0 ? bytes : 1) {}
    qint64 m_bytes;
};

// A download straight into a local file. The file appears at its destination only when the
// whole body has arrived and was written; on any failure nothing new is left there and a file
// that was there before stays. Main thread only.
class HttpDownloadTask : public QObject
{
    Q_OBJECT
public:
    using Progress = std::function<void(qint64 completed, qint64 total)>;
    using Completion = std::function<void(bool success)>;

    // A body longer than cap stops the transfer and fails it.
    HttpDownloadTask(const QUrl &url, const QString &destination, DownloadCap cap, double timeoutSeconds,
                     QObject *parent = nullptr);
    ~HttpDownloadTask() override;

    void setProgressBlock(Progress progress) { m_progress = std::move(progress); }
    // Called once when the task ends, but never after cancel().
    void setCompletionBlock(Completion completion) { m_completion = std::move(completion); }
    // The longest the whole transfer may take, however slowly the data comes; 0: no limit.
    // A task has kDefaultDeadline unless told otherwise.
    void setDeadline(double seconds) { m_deadline = seconds; }
    double deadline() const { return m_deadline; }
    static constexpr double kDefaultDeadline = 1800;
    // The longest the server may take to send its header section once the request has left.
    void setHeaderTimeout(double seconds) { m_headerTimeout = seconds; }

    void start(QNetworkAccessManager *transport);
    // On a transport of pool, which hears when the task ends and whether its server stalled.
    void start(platform::TransportPool &pool);
    void cancel(); // any thread

    QUrl url() const { return m_url; }
    QString destination() const { return m_destination; }
    bool isRunning() const { return m_reply != nullptr; }
    bool isFinished() const { return m_finished; }
    QString errorString() const { return m_errorString; }
    int httpStatus() const { return m_httpStatus; } // 0 until a reply came
    qint64 maximumBytes() const { return m_maxBytes; }
    // Ended because the server stopped answering: the wait for data, the headers' clock or the
    // deadline ran out.
    bool endedStalled() const { return m_timedOut; }

private:
    void onReadyRead();
    void onRedirected(const QUrl &target);
    void stopWith(const QString &error);
    void onFinished();
    void armTimeout();
    void end(bool success);

    QUrl m_url;
    QString m_destination;
    double m_timeout;
    quint64 m_timeoutPerform = 0;
    double m_deadline = kDefaultDeadline;
    double m_headerTimeout;
    quint64 m_deadlinePerform = 0;
    QUrl m_currentUrl;
    Progress m_progress;
    Completion m_completion;
    QPointer<QNetworkReply> m_reply;
    std::unique_ptr<platform::AtomicFileWriter> m_file;
    std::function<void(bool stalled)> m_releaseTransport;
    bool m_cancelled = false;
    bool m_timedOut = false;
    bool m_finished = false;
    QString m_errorString;
    int m_httpStatus = 0;
    qint64 m_maxBytes;
    qint64 m_written = 0;
    qint64 m_received = 0; // every body byte, an error page's too
};

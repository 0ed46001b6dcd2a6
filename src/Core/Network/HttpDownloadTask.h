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
}

// A download straight into a local file. The file appears at its destination only when the
// whole body has arrived and was written; on any failure nothing new is left there and a file
// that was there before stays. Main thread only.
class HttpDownloadTask : public QObject
{
    Q_OBJECT
public:
    using Progress = std::function<void(qint64 completed, qint64 total)>;
    using Completion = std::function<void(bool success)>;

    HttpDownloadTask(const QUrl &url, const QString &destination, double timeoutSeconds, QObject *parent = nullptr);
    ~HttpDownloadTask() override;

    void setProgressBlock(Progress progress) { m_progress = std::move(progress); }
    // Called once when the task ends, but never after cancel().
    void setCompletionBlock(Completion completion) { m_completion = std::move(completion); }
    // The most bytes the file may have; a longer body stops the transfer and fails it. 0 takes
    // any size. Set before start().
    void setMaximumBytes(qint64 bytes) { m_maxBytes = bytes; }
    // The longest the whole transfer may take, however slowly the data comes; 0: no limit.
    void setDeadline(double seconds) { m_deadline = seconds; }

    void start(QNetworkAccessManager *transport);
    void cancel(); // any thread

    QUrl url() const { return m_url; }
    QString destination() const { return m_destination; }
    bool isRunning() const { return m_reply != nullptr; }
    bool isFinished() const { return m_finished; }
    QString errorString() const { return m_errorString; }
    int httpStatus() const { return m_httpStatus; } // 0 until a reply came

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
    double m_deadline = 0;
    quint64 m_deadlinePerform = 0;
    QUrl m_currentUrl;
    Progress m_progress;
    Completion m_completion;
    QPointer<QNetworkReply> m_reply;
    std::unique_ptr<platform::AtomicFileWriter> m_file;
    bool m_cancelled = false;
    bool m_timedOut = false;
    bool m_finished = false;
    QString m_errorString;
    int m_httpStatus = 0;
    qint64 m_maxBytes = 0;
    qint64 m_written = 0;
};

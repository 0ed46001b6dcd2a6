/*
 * Streams an HTTP body into a file through an atomic writer, so the destination changes only when
 * the writer commits. start() opens the writer and sends the request; from then on the reply's
 * signals drive the task: onRedirected() vets each hop, onReadyRead() counts and writes the body,
 * and onFinished() settles the outcome and hands it to end(). Limits and refusals stop the
 * transfer by aborting the reply, which leads back through onFinished(). A non-empty m_errorString
 * doubles as the mark of a transfer that has already failed, and m_finished lets end() do its work
 * only once.
 */
#include "Core/Network/HttpDownloadTask.h"

#include "Core/Network/HQHTTPRequestOperationManager.h"
#include "Core/Network/HttpClientEngine.h"
#include "Core/Network/NetworkLogging.h"
#include "Core/Network/TransportSecurity.h"
#include "Platform/Foundation/AtomicFile.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Network/ReplyClock.h"
#include "Platform/Network/TransportPool.h"
#include "Platform/Network/TransportRelay.h"
#include "Platform/Foundation/RepeatLog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>

using platform::RunLoop;

DownloadCap DownloadCap::mapTile()
{
    // 4 << 20 is 4,194,304 bytes.
    return DownloadCap(qint64(4) << 20);
}

DownloadCap DownloadCap::offlineMapPackage()
{
    return DownloadCap(qint64(256) << 20);
}

DownloadCap DownloadCap::trackArchive()
{
    return DownloadCap(qint64(64) << 20);
}

DownloadCap DownloadCap::classroomPackage()
{
    return DownloadCap(qint64(256) << 20);
}

// Shares the HTTP client's own limit for the type; the constructor raises a zero or negative
// answer to one byte.
DownloadCap DownloadCap::fileOfType(int fileType)
{
    return DownloadCap(HttpClientEngine::maxBytesForFileType(fileType));
}

HttpDownloadTask::HttpDownloadTask(const QUrl &url, const QString &destination, DownloadCap cap,
                                   double timeoutSeconds, QObject *parent)
    : QObject(parent)
    , m_url(url)
    , m_destination(destination)
    , m_timeout(timeoutSeconds)
    , m_headerTimeout(platform::ReplyClock::kHeaderTimeout)
    , m_maxBytes(cap.bytes())
{
}

// Ends a running task silently: the completion is not called, and the pool hears that the server
// did not stall.
HttpDownloadTask::~HttpDownloadTask()
{
    if (auto release = std::exchange(m_releaseTransport, nullptr))
        release(false);
    if (m_timeoutPerform)
        RunLoop::main().cancel(m_timeoutPerform);
    if (m_deadlinePerform)
        RunLoop::main().cancel(m_deadlinePerform);
    if (m_reply) {
        // Disconnected before the abort, because abort() emits finished() and would otherwise run
        // onFinished() on an object being destroyed.
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
    if (m_file)
        m_file->cancel();
}

void HttpDownloadTask::start(QNetworkAccessManager *transport)
{
    if (m_reply || m_finished)
        return;
    if (m_cancelled) {
        m_finished = true;
        return;
    }
    QNetworkRequest request(m_url);
    HQHTTPRequestOperationManager::applyDefaultHeaders(request);
    // Under this policy Qt holds at each redirect until redirectAllowed() is emitted, which gives
    // onRedirected() the chance to refuse the hop.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    m_currentUrl = m_url;
    m_errorString = sessionCodeRefusal(request);
    if (!m_errorString.isEmpty()) {
        // Queued, so start() has returned before the completion runs; if the task is deleted
        // first, Qt drops the call.
        QMetaObject::invokeMethod(this, [this] { end(false); }, Qt::QueuedConnection);
        return;
    }
    QDir().mkpath(QFileInfo(m_destination).absolutePath());
    m_file = std::make_unique<platform::AtomicFileWriter>(m_destination);
    if (const platform::WriteResult opened = m_file->open(); !opened) {
        m_errorString = QStringLiteral("cannot write the file: %1").arg(opened.error());
        // The writer never opened, so it is dropped here and end() finds no file to commit or
        // cancel.
        m_file.reset();
        QMetaObject::invokeMethod(this, [this] { end(false); }, Qt::QueuedConnection);
        return;
    }
    m_reply = transport->get(request);
    // Limits what the reply may hold unread, so a fast server cannot fill memory ahead of the
    // writes.
    m_reply->setReadBufferSize(
        platform::TransportRelay::readBufferSizeFor(transport, m_url, HQHTTPRequestOperation::kReadBufferBytes));
    connect(m_reply, &QNetworkReply::redirected, this, &HttpDownloadTask::onRedirected);
    // Runs once from the start and is not renewed by incoming data, unlike the timer of
    // armTimeout().
    if (m_deadline > 0)
        m_deadlinePerform = RunLoop::main().schedule(
            m_deadline,
            [this] {
                m_deadlinePerform = 0;
                if (m_reply) {
                    // Set before stopWith(), since the abort leads to end(), which reports this
                    // flag to the pool.
                    m_timedOut = true;
                    stopWith(QStringLiteral("the download took longer than its deadline"));
                }
            },
            platform::RunLoopMode::Common, this);
    new platform::ReplyClock(m_reply, {0, m_headerTimeout, 0}, [this](const QString &why) {
        m_timedOut = true;
        stopWith(why);
    });
    connect(m_reply, &QNetworkReply::metaDataChanged, this, [this] {
        // Fails an oversized body before it is fetched. A missing length reads as 0 and passes, so
        // onReadyRead() still counts the real bytes.
        const qint64 announced = m_reply ? m_reply->header(QNetworkRequest::ContentLengthHeader).toLongLong() : 0;
        if (announced > m_maxBytes)
            stopWith(QStringLiteral("the download is larger than its cap of %1 bytes").arg(m_maxBytes));
    });
    connect(m_reply, &QNetworkReply::readyRead, this, &HttpDownloadTask::onReadyRead);
    connect(m_reply, &QNetworkReply::finished, this, &HttpDownloadTask::onFinished);
    connect(m_reply, &QNetworkReply::downloadProgress, this, [this](qint64 done, qint64 total) {
        // Progress proves the server is still sending, so the silence timer starts again.
        armTimeout();
        if (m_progress)
            m_progress(done, total);
    });
    armTimeout();
}

void HttpDownloadTask::start(platform::TransportPool &pool)
{
    QNetworkAccessManager *transport = pool.acquire();
    // The pool may be destroyed before the task; the guard then turns the release into a no-op.
    QPointer<platform::TransportPool> guarded(&pool);
    m_releaseTransport = [guarded, transport](bool stalled) {
        if (guarded)
            guarded->ended(transport, stalled);
    };
    start(transport);
}

void HttpDownloadTask::cancel()
{
    // The task may be deleted before the main thread gets to this call, hence the guarded pointer.
    QPointer<HttpDownloadTask> self(this);
    platform::Dispatch::runOnMain([self] {
        if (!self || self->m_finished)
            return;
        // Set before the abort or end(), because end() reads it to keep the completion from being
        // called.
        self->m_cancelled = true;
        if (self->m_reply)
            self->m_reply->abort();
        else
            self->end(false);
    });
}

// Limits silence, not total time: each call replaces the pending timer. With a timeout of 30 s,
// progress at 20 s and 45 s moves the expiry to 75 s. Zero or less turns it off.
void HttpDownloadTask::armTimeout()
{
    if (m_timeoutPerform)
        RunLoop::main().cancel(m_timeoutPerform);
    m_timeoutPerform = 0;
    if (m_timeout <= 0 || !m_reply)
        return;
    m_timeoutPerform = RunLoop::main().schedule(
        m_timeout,
        [this] {
            m_timeoutPerform = 0;
            if (m_reply) {
                // No reason text is set here; onFinished() derives it from this flag.
                m_timedOut = true;
                m_reply->abort();
            }
        },
        platform::RunLoopMode::Common, this);
}

// The transfer ends as failed with this reason, whatever the reply still brings.
void HttpDownloadTask::stopWith(const QString &error)
{
    // The first reason stands. This also stops a second abort when the remaining body is read
    // during the first.
    if (!m_reply || !m_errorString.isEmpty())
        return;
    // Must precede the abort, or onFinished() would report the cancellation error that abort()
    // causes.
    m_errorString = error;
    m_reply->abort(); // finishes through onFinished
}

// A hop may lead to another host (files are served from elsewhere), never from TLS to plain
// HTTP, and passes the same check of what it carries as the first address.
void HttpDownloadTask::onRedirected(const QUrl &target)
{
    if (!m_reply)
        return;
    // A relative target is resolved against the latest hop, not the first address: from
    // /files/a.zip, "b.zip" becomes /files/b.zip.
    const QUrl next = m_currentUrl.resolved(target);
    QString refusal;
    if (m_currentUrl.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0
        && next.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0)
        refusal = QStringLiteral("refused: a redirect from TLS to %1://%2").arg(next.scheme(), next.host());
    if (refusal.isEmpty()) {
        QNetworkRequest hop(next);
        refusal = sessionCodeRefusal(hop);
    }
    if (!refusal.isEmpty()) {
        stopWith(refusal);
        return;
    }
    // Kept before the hop is allowed, so the next one is judged against it: once a redirect has
    // moved from HTTP to HTTPS, a later step back to HTTP is refused.
    m_currentUrl = next;
    emit m_reply->redirectAllowed();
}

void HttpDownloadTask::onReadyRead()
{
    if (!m_reply || !m_file)
        return;
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Read even when the transfer has already failed, so the leftover bytes are drained and
    // dropped.
    const QByteArray chunk = m_reply->readAll();
    if (!m_errorString.isEmpty())
        return;
    // An error page counts against the cap too, though it is never kept.
    m_received += chunk.size();
    // Checked before writing, so the chunk that crosses the cap is not stored: with a cap of
    // 4,194,304, a body of exactly that size passes and one byte more fails.
    if (m_received > m_maxBytes) {
        stopWith(QStringLiteral("the download is larger than its cap of %1 bytes").arg(m_maxBytes));
        return;
    }
    if (status < 200 || status >= 300)
        return; // an error page is never written where the file belongs
    m_written += chunk.size();
    if (!m_file->write(chunk))
        stopWith(QStringLiteral("cannot write the file: %1").arg(m_file->errorString()));
}

void HttpDownloadTask::onFinished()
{
    if (!m_reply)
        return;
    // Takes the bytes that arrived with the end of the reply; this may still set a failure reason,
    // so it comes before the outcome is judged.
    onReadyRead();
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const auto error = m_reply->error();
    m_httpStatus = status;
    // A reason set while the body came (past its cap, a failed write) is the one to report.
    if (m_errorString.isEmpty()) {
        // Asked before the network error, since a timeout aborts the reply and so leaves a
        // cancellation error on it.
        if (m_timedOut)
            m_errorString = QStringLiteral("the download timed out");
        else if (error != QNetworkReply::NoError)
            m_errorString = networkErrorText(error, status);
        else if (status < 200 || status >= 300)
            m_errorString = QStringLiteral("HTTP status %1").arg(status);
    }
    // Deleted later because this runs inside one of the reply's own signals.
    m_reply->deleteLater();
    m_reply = nullptr;
    end(m_errorString.isEmpty() && !m_cancelled);
}

void HttpDownloadTask::end(bool success)
{
    if (m_finished)
        return;
    m_finished = true;
    if (m_timeoutPerform)
        RunLoop::main().cancel(m_timeoutPerform);
    m_timeoutPerform = 0;
    if (m_deadlinePerform)
        RunLoop::main().cancel(m_deadlinePerform);
    m_deadlinePerform = 0;
    // Turns true only when the commit succeeds, so a complete body that cannot be put in place
    // still counts as a failure.
    bool produced = false;
    if (m_file) {
        if (success) {
            const platform::WriteResult committed = m_file->commit();
            produced = committed.ok();
            if (!produced)
                m_errorString = QStringLiteral("cannot write the file: %1").arg(committed.error());
        } else {
            m_file->cancel();
        }
        m_file.reset();
    }
    // Emptied as it is taken, so the destructor cannot release the same transport again.
    if (auto release = std::exchange(m_releaseTransport, nullptr))
        release(m_timedOut);
    // Nothing partial ever stands at the destination, and what stood there before stays.
    if (m_cancelled)
        return;
    if (!produced)
        qCInfoRepeated(lcNetwork).noquote() << "download of" << loggablePath(m_url) << "failed:" << m_errorString;
    // Moved into a local and called last: the callback may delete the task, and no member is
    // touched afterwards.
    if (auto completion = std::move(m_completion))
        completion(produced);
}

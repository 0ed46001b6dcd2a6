/*
 * Turns a reply's signals and three performs scheduled on the main run loop into at most one
 * expiry. The constructor starts the data and deadline waits at once, while the header wait starts
 * only when a request leaves. Each wait is held as a handle, 0 when none is pending, and cancel()
 * keeps the two in step. Whichever wait fires first goes through runOut(), which records the
 * reason; from then on the arming methods refuse to start anything.
 */
#include "Platform/Network/ReplyClock.h"

#include "Platform/Foundation/RunLoop.h"

#include <QNetworkReply>

#include <atomic>

namespace platform {

namespace {
std::atomic<quint64> g_requestsSent{0};
std::atomic<quint64> g_headerSections{0};
std::atomic<quint64> g_dataArrivals{0};
} // namespace

ReplyClock::Seen ReplyClock::seen()
{
    return {g_requestsSent.load(), g_headerSections.load(), g_dataArrivals.load()};
}

ReplyClock::ReplyClock(QNetworkReply *reply, const Limits &limits, Expired expired)
    : QObject(reply)
    , m_reply(reply)
    , m_limits(limits)
    , m_expired(std::move(expired))
{
    connect(reply, &QNetworkReply::requestSent, this, [this] {
        if (!m_headersDone)
            armHeaders();
        ++g_requestsSent;
    });
    connect(reply, &QNetworkReply::metaDataChanged, this, [this] {
        m_headersDone = true;
        cancel(m_headers);
        ++g_headerSections;
    });
    // A hop's own header section is due once its request has left.
    connect(reply, &QNetworkReply::redirected, this, [this] { m_headersDone = false; });
    connect(reply, &QNetworkReply::downloadProgress, this, [this] {
        armIdle();
        ++g_dataArrivals;
    });
    connect(reply, &QNetworkReply::uploadProgress, this, [this] {
        armIdle();
        ++g_dataArrivals;
    });
    connect(reply, &QNetworkReply::finished, this, [this] {
        cancel(m_idle);
        cancel(m_headers);
        cancel(m_deadline);
    });
    armIdle();
    if (m_limits.deadline > 0)
        m_deadline = RunLoop::main().schedule(
            m_limits.deadline,
            [this] {
                // This perform has run, so its handle is dropped before runOut() cancels what is
                // left.
                m_deadline = 0;
                runOut(QStringLiteral("the call took longer than its deadline"));
            },
            RunLoopMode::Common, this);
}

ReplyClock::~ReplyClock()
{
    cancel(m_idle);
    cancel(m_headers);
    cancel(m_deadline);
}

void ReplyClock::armIdle()
{
    // Each arrival starts the full wait over: with an idle limit of 30, data at 20 moves the
    // expiry from 30 to 50.
    cancel(m_idle);
    if (m_limits.idle <= 0 || ranOut())
        return;
    m_idle = RunLoop::main().schedule(
        m_limits.idle,
        [this] {
            m_idle = 0;
            runOut(QStringLiteral("the call timed out"));
        },
        RunLoopMode::Common, this);
}

void ReplyClock::armHeaders()
{
    cancel(m_headers);
    if (m_limits.headers <= 0 || ranOut())
        return;
    m_headers = RunLoop::main().schedule(
        m_limits.headers,
        [this] {
            m_headers = 0;
            runOut(QStringLiteral("the reply's header section did not end in time"), true);
        },
        RunLoopMode::Common, this);
}

void ReplyClock::cancel(quint64 &perform)
{
    if (perform)
        RunLoop::main().cancel(perform);
    perform = 0;
}

void ReplyClock::runOut(const QString &why, bool headers)
{
    if (ranOut() || !m_reply || m_reply->isFinished())
        return;
    // Set before the reply is ended, as ending it can raise progress or finished signals, and
    // ranOut() must already stop armIdle() from starting a new wait.
    m_reason = why;
    m_headersRanOut = headers;
    cancel(m_idle);
    cancel(m_headers);
    cancel(m_deadline);
    if (m_expired)
        m_expired(why);
    else if (m_reply)
        m_reply->abort();
}

} // namespace platform

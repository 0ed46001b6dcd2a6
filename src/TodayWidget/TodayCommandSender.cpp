/*
 * Queues command URLs and passes the whole queue to the primary instance in one call, launching
 * that instance when nobody answers. send() appends, tries to deliver and, failing that, launches
 * and starts the retry timer. retry() repeats the delivery on each tick until it succeeds or the
 * patience time is spent. Between calls the queue holds something only while the timer runs.
 */
#include "TodayWidget/TodayCommandSender.h"

#include "Platform/UI/Application.h"
#include "TodayWidget/Shared/TodayDataKeys.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QProcess>

Q_LOGGING_CATEGORY(lcTodayWidget, "pendari.todaywidget")

namespace {
// A local socket answers at once or not at all; this only bounds a stuck peer.
constexpr int kSocketTimeoutMs = 1000;
// A burst of taps while the application starts is kept, a flood is not.
constexpr int kMaxPending = 8;
} // namespace

TodayCommandSender::TodayCommandSender(const QString &serverName, Launcher launcher, QObject *parent)
    : QObject(parent)
    , m_serverName(serverName)
    , m_launcher(std::move(launcher))
{
    m_retry.setInterval(kRetryIntervalMs);
    connect(&m_retry, &QTimer::timeout, this, &TodayCommandSender::retry);
}

void TodayCommandSender::send(const QUrl &url)
{
    if (m_pending.size() >= kMaxPending) {
        qCInfo(lcTodayWidget) << "a command dropped while the application starts";
        return;
    }
    m_pending.append(url);
    // While the timer runs, a new URL just joins the queue: the next tick sends it with the
    // others, and no second launch happens.
    if (m_retry.isActive() || deliverPending())
        return;
    // Nobody serves the socket: start the application and wait for it.
    if (!m_launcher || !m_launcher()) {
        qCWarning(lcTodayWidget) << "the application cannot be started";
        const int dropped = int(m_pending.size());
        m_pending.clear();
        emit gaveUp(dropped);
        return;
    }
    m_launchedAtMs = QDateTime::currentMSecsSinceEpoch();
    if (!deliverPending())
        m_retry.start();
}

bool TodayCommandSender::deliverPending()
{
    if (m_pending.isEmpty())
        return true;
    if (!platform::Application::sendURLsToPrimaryInstance(m_serverName, m_pending, kSocketTimeoutMs,
                                                          todaydata::kWidgetSource))
        return false;
    // The queue is emptied and the timer stopped before the signals go out, so a slot that calls
    // send() meets an empty queue and cannot change the list being walked.
    const QList<QUrl> sent = std::exchange(m_pending, {});
    m_retry.stop();
    for (const QUrl &url : sent)
        emit delivered(url);
    return true;
}

void TodayCommandSender::retry()
{
    if (deliverPending())
        return;
    // Tested after the delivery attempt, so the tick that reaches 30000 ms still tries once before
    // the queue is dropped.
    if (QDateTime::currentMSecsSinceEpoch() - m_launchedAtMs < kPatienceMs)
        return;
    qCWarning(lcTodayWidget) << "the started application did not answer";
    m_retry.stop();
    const int dropped = int(m_pending.size());
    m_pending.clear();
    emit gaveUp(dropped);
}

TodayCommandSender::Launcher TodayCommandSender::processLauncher(const QString &program, const QStringList &arguments)
{
    return [program, arguments] {
        // An empty program is what applicationProgramNextTo() returns when it finds nothing;
        // send() then reports it as a failed launch.
        if (program.isEmpty())
            return false;
        return QProcess::startDetached(program, arguments);
    };
}

QString TodayCommandSender::applicationProgramNextTo(const QString &folder)
{
    // Installed side by side, or in the build tree one folder up.
    for (const QString &candidate : {QStringLiteral("Pendari"), QStringLiteral("../Pendari")}) {
        const QFileInfo info(QDir(folder).filePath(candidate));
        if (info.isFile() && info.isExecutable())
            return info.canonicalFilePath();
    }
    return {};
}

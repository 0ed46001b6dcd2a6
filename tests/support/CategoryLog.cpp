/*
 * Hooks Qt's process-wide message handler; the handler is a plain function without an object, so
 * it finds its log through an atomic pointer.
 */
#include "support/CategoryLog.h"

#include <atomic>

namespace testing_support {
namespace {
std::atomic<CategoryLog *> g_current{nullptr};
}

CategoryLog::CategoryLog(const char *category, bool warningsOnly)
    : m_category(category), m_warningsOnly(warningsOnly)
{
    m_outer = g_current.exchange(this);
    m_previous = qInstallMessageHandler(&CategoryLog::handle);
}

CategoryLog::~CategoryLog()
{
    qInstallMessageHandler(m_previous);
    g_current.store(m_outer);
}

QStringList CategoryLog::lines() const
{
    // Held just for the copy, so callers such as contains walk a snapshot.
    QMutexLocker lock(&m_mutex);
    return m_lines;
}

bool CategoryLog::contains(const QString &text) const
{
    for (const QString &line : lines()) {
        if (line.contains(text))
            return true;
    }
    return false;
}

void CategoryLog::handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    CategoryLog *log = g_current.load();
    // With warningsOnly, critical messages are left out too.
    if (log && context.category && log->m_category == context.category
        && (!log->m_warningsOnly || type == QtWarningMsg)) {
        QMutexLocker lock(&log->m_mutex);
        log->m_lines.append(message);
    }
    // The lock is released by now, so the earlier handler runs without it.
    if (log && log->m_previous)
        log->m_previous(type, context, message);
}

} // namespace testing_support

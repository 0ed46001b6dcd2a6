#include "Platform/Device/AnalyticsClient.h"

#include "Platform/Foundation/Shared.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcAnalytics, "pendari.analytics")

namespace platform {

AnalyticsClient &AnalyticsClient::sharedClient()
{
    return Shared<AnalyticsClient>::instance();
}

void AnalyticsClient::startWithAppKey(const QString &appKey)
{
    {
        std::lock_guard lock(m_mutex);
        m_appKey = appKey;
    }
    qCDebug(lcAnalytics) << "analytics started" << (appKey.isEmpty() ? "without a key" : "with a key");
    record(QStringLiteral("start"), QString());
}

bool AnalyticsClient::isStarted() const
{
    std::lock_guard lock(m_mutex);
    return !m_appKey.isNull();
}

void AnalyticsClient::beginLogPageView(const QString &page)
{
    {
        std::lock_guard lock(m_mutex);
        m_open.append(page);
    }
    record(QStringLiteral("begin"), page);
}

void AnalyticsClient::endLogPageView(const QString &page)
{
    {
        std::lock_guard lock(m_mutex);
        m_open.removeOne(page);
    }
    record(QStringLiteral("end"), page);
}

QStringList AnalyticsClient::openPages() const
{
    std::lock_guard lock(m_mutex);
    return m_open;
}

void AnalyticsClient::setRecorder(Recorder recorder)
{
    std::lock_guard lock(m_mutex);
    m_recorder = std::move(recorder);
}

void AnalyticsClient::record(const QString &event, const QString &page)
{
    Recorder recorder;
    {
        std::lock_guard lock(m_mutex);
        recorder = m_recorder;
    }
    if (recorder)
        recorder(event, page);
}

} // namespace platform

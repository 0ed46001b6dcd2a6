#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <mutex>

namespace platform {

// The analytics service's client kit. No such service is reachable here, so the client only
// keeps which pages are open and tells an optional recorder (tests install one).
class AnalyticsClient
{
public:
    using Recorder = std::function<void(const QString &event, const QString &page)>;

    static AnalyticsClient &sharedClient();

    void startWithAppKey(const QString &appKey);
    bool isStarted() const;
    void beginLogPageView(const QString &page);
    void endLogPageView(const QString &page);
    // Pages begun and not yet ended, oldest first.
    QStringList openPages() const;

    void setRecorder(Recorder recorder);

private:
    void record(const QString &event, const QString &page);

    mutable std::mutex m_mutex;
    QString m_appKey;
    QStringList m_open;
    Recorder m_recorder;
};

} // namespace platform

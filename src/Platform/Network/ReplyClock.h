#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QNetworkReply;

namespace platform {

// The clocks of one reply, on the main run loop (so timed by Clock): the wait for data, which
// every byte re-arms; the wait for the header section, from the request having left to the
// end of the headers, which nothing re-arms; and the whole call's deadline, which nothing
// re-arms either. The first to run out ends the reply: the expiry callback is told why, or,
// without one, the reply is aborted. Lives as the reply's child.
class ReplyClock : public QObject
{
    Q_OBJECT
public:
    // How long a server may take to send its header section once the request has left.
    static constexpr double kHeaderTimeout = 15;

    struct Limits
    {
        double idle = 0;                 // 0: no wait for data
        double headers = kHeaderTimeout; // 0: none
        double deadline = 0;             // 0: none
    };
    using Expired = std::function<void(const QString &why)>;

    ReplyClock(QNetworkReply *reply, const Limits &limits, Expired expired = {});
    ~ReplyClock() override;

    bool ranOut() const { return !m_reason.isEmpty(); }
    bool ranOutOnHeaders() const { return m_headersRanOut; }
    QString reason() const { return m_reason; }
    // The reply's header section has come (its metadata are in).
    bool hasHeaders() const { return m_headersDone; }

    // For tests and diagnostics, over every clock of the process, each counted once its clock
    // has acted on it: header waits begun (a request had left), header sections come, and
    // arrivals of data that re-armed a wait for data. A test that drives Clock waits on these
    // rather than on time, as the reply's events cross from Qt's network thread.
    struct Seen
    {
        quint64 requestsSent = 0;
        quint64 headerSections = 0;
        quint64 dataArrivals = 0;
    };
    static Seen seen();

private:
    void armIdle();
    void armHeaders();
    void cancel(quint64 &perform);
    void runOut(const QString &why, bool headers = false);

    QPointer<QNetworkReply> m_reply;
    Limits m_limits;
    Expired m_expired;
    quint64 m_idle = 0;
    quint64 m_headers = 0;
    quint64 m_deadline = 0;
    bool m_headersDone = false;
    bool m_headersRanOut = false;
    QString m_reason;
};

} // namespace platform

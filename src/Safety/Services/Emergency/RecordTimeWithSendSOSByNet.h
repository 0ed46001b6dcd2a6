#pragma once

#include "Platform/Foundation/NotificationCenter.h"

#include <QObject>

namespace platform {
template <class T> class Shared;
}

// The cool-down after a successful network help call: 600 heartbeat ticks during which the
// call cannot be repeated. It lives for the process, so it goes on counting after the SOS
// screen has closed, and belongs to the user who started it. Main thread only.
class RecordTimeWithSendSOSByNet : public QObject
{
    Q_OBJECT
public:
    static constexpr qint32 kCoolDownTicks = 600;

    static RecordTimeWithSendSOSByNet &sharedInstance();
    ~RecordTimeWithSendSOSByNet() override;

    qint32 countDownTime() const { return m_countDownTime; }
    bool isCountingDown() const { return m_isCountingDown; }
    qint64 uid() const { return m_uid; }
    void setUid(qint64 uid) { m_uid = uid; }

    void startCountDownNextSendSOSByNetTime();
    void stopCountDownNextSendSOSByNetTime();
    // One heartbeat tick.
    void timeCountDown();

signals:
    void countDownTimeChanged(qint32 count);

private:
    RecordTimeWithSendSOSByNet() = default;
    friend class platform::Shared<RecordTimeWithSendSOSByNet>;
    void setCountDownTime(qint32 count);
    void unsubscribe();

    qint32 m_countDownTime = kCoolDownTicks;
    bool m_isCountingDown = false;
    qint64 m_uid = 0;
    platform::ObserverToken m_heartBeatToken = 0;
};

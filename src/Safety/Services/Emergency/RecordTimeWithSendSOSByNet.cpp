/*
 * Counts heartbeat ticks down after a start and reports each new value through
 * countDownTimeChanged. The heartbeat is observed only while a count runs, and setCountDownTime
 * both stores the value and emits it, so the two stay in step.
 */
#include "Safety/Services/Emergency/RecordTimeWithSendSOSByNet.h"

#include "Base/Lifecycle/LifecycleNames.h"
#include "Platform/Foundation/Shared.h"

RecordTimeWithSendSOSByNet &RecordTimeWithSendSOSByNet::sharedInstance()
{
    return platform::Shared<RecordTimeWithSendSOSByNet>::instance();
}

RecordTimeWithSendSOSByNet::~RecordTimeWithSendSOSByNet()
{
    unsubscribe();
}

void RecordTimeWithSendSOSByNet::startCountDownNextSendSOSByNetTime()
{
    m_isCountingDown = true;
    if (!m_heartBeatToken) {
        m_heartBeatToken = platform::NotificationCenter::defaultCenter().addObserver(
            this, kHeartBeatNote, nullptr, [this](const platform::Notification &) { timeCountDown(); });
    }
    setCountDownTime(kCoolDownTicks);
}

void RecordTimeWithSendSOSByNet::stopCountDownNextSendSOSByNetTime()
{
    unsubscribe();
    m_isCountingDown = false;
    setCountDownTime(kCoolDownTicks);
}

void RecordTimeWithSendSOSByNet::timeCountDown()
{
    const qint32 count = m_countDownTime - 1;
    // Zero still counts as running: tick 600 gives 0 and tick 601 gives -1, which ends the count.
    // The flag falls before the signal goes out, so a listener that hears -1 already reads
    // isCountingDown as false.
    if (count < 0) {
        m_isCountingDown = false;
        unsubscribe();
    }
    setCountDownTime(count);
}

void RecordTimeWithSendSOSByNet::setCountDownTime(qint32 count)
{
    m_countDownTime = count;
    emit countDownTimeChanged(count);
}

void RecordTimeWithSendSOSByNet::unsubscribe()
{
    if (m_heartBeatToken)
        platform::NotificationCenter::defaultCenter().removeObserver(m_heartBeatToken);
    m_heartBeatToken = 0;
}

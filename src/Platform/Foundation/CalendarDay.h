#pragma once

#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/Shared.h"

#include <QDate>
#include <QObject>
#include <QString>

namespace platform {

// Posted through NotificationCenter::defaultCenter(), without object and on the main thread,
// when the local calendar day is no longer the one last seen.
inline const QString NSCalendarDayChangedNotification = QStringLiteral("NSCalendarDayChangedNotification");

// Tells the running application that the local day changed. A perform waits for the next
// local midnight (at most an hour, so a zone change or a clock set back is seen within one),
// and is armed again each time; a clock set to another instant and the application becoming
// active look at the day at once. The application starts it at its launch. Main thread.
class CalendarDayWatcher : public QObject
{
public:
    static CalendarDayWatcher &shared();

    // Takes today as the day seen; idempotent.
    void start();
    bool isStarted() const { return m_started; }
    // Posts the note when the local day differs from the last one seen, and re-arms.
    void check();
    QDate lastSeenDay() const { return m_day; }

    // From Clock, on any thread, whenever its time was set or resumed.
    static void clockWasSet();

    static constexpr double kLongestWait = 3600;

private:
    CalendarDayWatcher() = default;
    ~CalendarDayWatcher() override;
    friend class Shared<CalendarDayWatcher>;
    void arm();

    bool m_started = false;
    QDate m_day;
    PerformId m_pending = 0;
};

} // namespace platform

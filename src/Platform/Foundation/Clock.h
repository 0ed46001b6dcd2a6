#pragma once

#include <QDateTime>

namespace platform {

// The one source of "now". Tests freeze it and move it forward; moving it runs the delayed
// performs and timers that fall due, in order, as if that much time had passed.
class Clock
{
public:
    static QDateTime now();             // UTC
    static double currentTime();        // seconds since 1970
    static qint64 currentMSecsSinceEpoch();

    static void setNow(const QDateTime &instant); // freezes the clock at instant
    static void advance(double seconds);          // only while frozen
    static void resume();                         // back to the real clock
    static bool isFrozen();
};

} // namespace platform

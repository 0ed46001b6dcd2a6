#pragma once

#include <QDateTime>
#include <QString>

// The arithmetic of a time-limited offer, read from the clock every time it is asked, so a
// countdown that missed ticks (a list being dragged, a busy main thread) is right again at
// the next one.
class QXTimelimitLogic
{
public:
    // Whole seconds from now until the end, truncated toward zero (negative once past); 0
    // for an invalid end.
    static qint64 secondsLeft(const QDateTime &expireDate, const QDateTime &now);
    // "hh:mm:ss" of whole hours (not wrapped at 24), minutes and seconds; below 1 is
    // "00:00:00".
    static QString countdownText(qint64 seconds);
    // The offer has ended when its end is not after now; without an end it counts as ended.
    static bool isEnded(const QDateTime &expireDate, const QDateTime &now);
    // What the host shows when an ended offer's product is chosen instead of opening it.
    static QString endedMessage();
    // The mark over an ended offer's tile.
    static QString endedMark();
};

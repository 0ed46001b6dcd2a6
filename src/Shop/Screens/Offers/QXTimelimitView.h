#pragma once

#include "Platform/Foundation/Timer.h"

#include <QDateTime>
#include <QPointer>
#include <QWidget>

#include <functional>

// The countdown to the end of an offer: three grey boxes with the hours, minutes and seconds,
// drawn at the view's right edge. The count is taken from the clock on every tick, and the
// timer runs while a list is dragged too; after the end it shows 00:00:00 and stops.
class QXTimelimitView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kBoxSide = 26;
    static constexpr double kTickSeconds = 1.0;

    explicit QXTimelimitView(QWidget *parent = nullptr);

    QDateTime expireDate() const { return m_expireDate; }
    // Brings the count in step with the clock; starts the one timer if the end is at least
    // a second ahead, stops it otherwise. A running timer keeps its phase.
    void setExpireDate(const QDateTime &expireDate);
    // Whole seconds left, as shown (shown as 0 below 1).
    qint64 timelimit() const { return m_timelimit; }
    bool isCounting() const { return m_timer.isValid(); }
    // The text the view draws, "01:01:01".
    QString displayedText() const;
    // Width the three boxes take; the view's right edge is where the last box ends.
    static double countdownWidth();

    // Called once when a running count reaches the end; the host can then mark its tiles.
    std::function<void()> OfferDidEnd;

    void handleTimeCount();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void stopTimer();

    QDateTime m_expireDate;
    qint64 m_timelimit = 0;
    platform::Timer m_timer;
};

#pragma once

#include <QAbstractButton>

#include <functional>

class QXCircularProgressBar;

namespace platform {
class LongPressGestureRecognizer;
class TapGestureRecognizer;
class Timer;
}

// The camera's round shutter button: tells a tap from a long press and reports both, and while
// its owner records it counts the press time itself in 1/60 s ticks, fills a ring around its
// edge against the maximum and ends the press by itself there. The owner starts and stops the
// clock from the callbacks.
class QXCircleProgressButton : public QAbstractButton
{
    Q_OBJECT
public:
    using ButtonBlock = std::function<void(QXCircleProgressButton *button)>;
    static constexpr double kTick = 1.0 / 60.0;

    // The button with its ring, centre and recognisers; long presses allowed.
    static QXCircleProgressButton *buttonWithType(QWidget *parent = nullptr);
    ~QXCircleProgressButton() override;

    void startLongPress();
    void stopLongPress();
    // Seconds counted since startLongPress.
    double longPressTime() const { return m_timeSecend; }

    // 0: no automatic end and no ring.
    double maxLongPressTime() const { return m_maxLongPressTime; }
    void setMaxLongPressTime(double seconds) { m_maxLongPressTime = seconds; }
    // Kept for the owner; the button itself does not use it.
    double minLongPressTime() const { return m_minLongPressTime; }
    void setMinLongPressTime(double seconds) { m_minLongPressTime = seconds; }
    bool canLongPress() const { return m_canLongPress; }
    void setCanLongPress(bool canLongPress);
    // 0 idle, 1 pressing.
    quint64 statue() const { return m_statue; }
    void setStatue(quint64 statue);
    double progress() const { return m_progress; }
    void setProgress(double progress);

    void setTapButtonBlock(ButtonBlock block) { m_tapButtonBlock = std::move(block); }
    void setStartLongPressButtonBlock(ButtonBlock block) { m_startLongPressButtonBlock = std::move(block); }
    void setEndLongPressButtonBlock(ButtonBlock block) { m_endLongPressButtonBlock = std::move(block); }

    QXCircularProgressBar *progressBar() const { return m_progressBar; }
    QWidget *centerWhiteView() const { return m_centerWhiteView; }
    bool isTicking() const;

    // What the recognisers report, as a finger does it.
    void tapView();
    enum class PressState { Began, Changed, Ended, Cancelled, Failed };
    void longPress(PressState state);
    // One tick of the press clock.
    void pressTimeChange();

protected:
    explicit QXCircleProgressButton(QWidget *parent);
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void setupUI();
    void addLongPressHandle();
    void layoutSubviews();

    QXCircularProgressBar *m_progressBar = nullptr;
    QWidget *m_centerWhiteView = nullptr;
    platform::Timer *m_timer = nullptr;
    double m_progress = 0;
    double m_maxLongPressTime = 0;
    double m_minLongPressTime = 0;
    bool m_canLongPress = false;
    quint64 m_statue = 0;
    double m_timeSecend = 0;
    ButtonBlock m_tapButtonBlock;
    ButtonBlock m_startLongPressButtonBlock;
    ButtonBlock m_endLongPressButtonBlock;
};

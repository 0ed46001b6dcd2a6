#pragma once

#include <QLabel>

namespace platform {
class Timer;
}

// A label that scrolls a text wider than itself from right to left at a fixed speed, once
// round and on again from the start, never back.
class MarqueeLabel : public QLabel
{
    Q_OBJECT
public:
    static constexpr double kPointsPerSecond = 30;

    explicit MarqueeLabel(QWidget *parent = nullptr);
    ~MarqueeLabel() override;

    // Starts the text from the beginning again; an empty text hides the label.
    void setText(const QString &text);

    // How far the text has moved left, in points.
    double scrollOffset() const { return m_offset; }
    bool isScrolling() const;
    // Moves the text by the time passed; the timer calls it each frame.
    void advance(double seconds);

signals:
    // The text has gone round once and stands at its start again.
    void scrollPassEnded();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;

private:
    void restart();
    double textWidth() const;

    platform::Timer *m_timer = nullptr;
    double m_offset = 0;
    double m_lastTick = 0;
};

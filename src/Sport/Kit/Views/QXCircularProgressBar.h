#pragma once

#include <QColor>
#include <QWidget>

#include <optional>

class QTimer;

// A ring whose arc shows a share from 0 to 1. A new target is reached smoothly, 0.02 of a turn
// per frame at 30 frames a second; a target above 1 marks a step: the arc hides and a circle
// pulses out of the ring. The ring takes no touches, so a button beneath gets the taps.
class QXCircularProgressBar : public QWidget
{
    Q_OBJECT
public:
    static constexpr double kStepPerFrame = 0.02;
    static constexpr int kFramesPerSecond = 30;

    explicit QXCircularProgressBar(QWidget *parent = nullptr);

    double progress() const { return m_progress; }
    void setProgress(double progress);
    double tprogress() const { return m_tprogress; }
    void setTprogress(double target);
    double progresslineWidth() const { return m_lineWidth; }
    void setProgresslineWidth(double width) { m_lineWidth = width; }
    QColor progressColor() const { return m_progressColor; }
    void setProgressColor(const QColor &color);
    std::optional<QColor> progressBackColor() const { return m_progressBackColor; }
    void setProgressBackColor(const std::optional<QColor> &color) { m_progressBackColor = color; }
    std::optional<QColor> animateColor() const { return m_animateColor; }
    void setAnimateColor(const std::optional<QColor> &color) { m_animateColor = color; }

    // The frame timer, made on first use and paused; dropped when the ring leaves its parent.
    QTimer *displaylink();
    bool isAnimating() const;
    // One frame of the movement towards the target.
    void refreshProgress();
    // The step pulse.
    void addStepAnimate();

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;

private:
    double m_progress = 0;
    double m_tprogress = 0;
    double m_lineWidth = 5;
    QColor m_progressColor{Qt::green};
    std::optional<QColor> m_progressBackColor;
    std::optional<QColor> m_animateColor;
    QTimer *m_displaylink = nullptr;
};

#pragma once

#include "Base/Extensions/NotificationExt.h"

#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;
class QXCircularProgressBar;

// Today's steps on the main map: a half-transparent tab at the screen's right edge holding a
// round green button with the count, the word "步" under it and a ring that answers every
// step the step engine finds. The count is today's stored steps plus the engine's unsaved
// piece; the piece counts only once it has the engine's walking threshold of steps, unless a
// recording runs.
class QXSportActivity : public QWidget
{
    Q_OBJECT
public:
    static constexpr quint64 kWalkingThreshold = 5; // steps before the engine walks

    explicit QXSportActivity(QWidget *parent = nullptr);

    QXCircularProgressBar *progressBar() const { return m_progressBar; }
    QPushButton *sportButton() const { return m_sportButton; }
    quint64 savedStepCount() const { return m_savedStepCount; }
    quint64 todayStepCount() const { return m_todayStepCount; }
    void setTodayStepCount(quint64 count);
    static QString titleOfStepCount(quint64 count);

    void reloadData();
    // The action of a completed tap on the button.
    void addPressedTarget(QObject *target, std::function<void()> action);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void setupSubViews();
    void layoutSubViews();
    void fitTitle();
    void currentStepDidChange();

    QXCircularProgressBar *m_progressBar = nullptr;
    QPushButton *m_sportButton = nullptr;
    QLabel *m_unitLabel = nullptr;
    quint64 m_savedStepCount = 0;
    quint64 m_todayStepCount = 0;
    NotificationExt m_observers;
};

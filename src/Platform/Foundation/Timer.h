#pragma once

#include "Platform/Foundation/RunLoop.h"

#include <QObject>

#include <functional>

namespace platform {

// A main-thread timer on the run loop: it follows Clock and the tracking mode, so a
// default-mode timer holds while a scroll view is dragged.
class Timer : public QObject
{
    Q_OBJECT
public:
    explicit Timer(QObject *parent = nullptr);
    ~Timer() override;

    void start(double intervalSeconds, bool repeats, std::function<void()> fire,
               RunLoopMode mode = RunLoopMode::Default);
    void invalidate();
    bool isValid() const { return m_pending != 0; }
    double interval() const { return m_interval; }

private:
    void arm();

    std::function<void()> m_fire;
    double m_interval = 0;
    bool m_repeats = false;
    RunLoopMode m_mode = RunLoopMode::Default;
    PerformId m_pending = 0;
};

} // namespace platform

#pragma once

#include "Platform/Foundation/Timer.h"

#include <QPointer>

#include <functional>

// A main run-loop timer that belongs to the run loop rather than to whoever started it, so it
// keeps nothing alive but what its callback captures; capture the owner weakly and stop the
// timer with invalidate(). A stopped timer is released later by the run loop side.
QPointer<platform::Timer> korv_scheduledTimerWithTimeInterval(double interval, std::function<void()> block,
                                                              bool repeats);

// One firing: runs the callback when there is one.
void korv_blockInvoke(const std::function<void()> &block);

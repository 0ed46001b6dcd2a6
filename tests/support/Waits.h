#pragma once

#include <QtGlobal>

namespace testing_support {

// The waitUntil calls running now, innermost last: what a predicate arranges for its own wait
// ends with it. Kept apart from the test utilities so the loopback servers carry no gtest.
quint64 currentWait(); // 0: none
bool isWaiting(quint64 wait);

// Marks one wait for its life.
class WaitScope
{
public:
    WaitScope();
    ~WaitScope();
    WaitScope(const WaitScope &) = delete;
    WaitScope &operator=(const WaitScope &) = delete;
};

} // namespace testing_support

#include "support/Waits.h"

#include <algorithm>
#include <vector>

namespace testing_support {

namespace {
// Waits run on the main thread, one inside another's predicate at most a few deep.
std::vector<quint64> &waits()
{
    static std::vector<quint64> w;
    return w;
}
} // namespace

quint64 currentWait()
{
    return waits().empty() ? 0 : waits().back();
}

bool isWaiting(quint64 wait)
{
    return std::find(waits().begin(), waits().end(), wait) != waits().end();
}

WaitScope::WaitScope()
{
    static quint64 lastWait = 0;
    waits().push_back(++lastWait);
}

WaitScope::~WaitScope()
{
    waits().pop_back();
}

} // namespace testing_support

#include "support/PendariTest.h"

#include "Platform/Foundation/Shared.h"

namespace {
QStringList g_events;

struct Inner
{
    Inner() { g_events << "inner+"; }
    ~Inner() { g_events << "inner-"; }
};
struct Outer
{
    Outer() { platform::Shared<Inner>::instance(); g_events << "outer+"; }
    ~Outer() { g_events << "outer-"; }
};
} // namespace

TEST(SharedTest, InstancesAreCreatedOnceAndDestroyedNewestFirst)
{
    g_events.clear();
    Outer &first = platform::Shared<Outer>::instance();
    EXPECT_EQ(&first, &platform::Shared<Outer>::instance());
    platform::SharedRegistry::resetAll();
    // Inner was finished first, so it is destroyed last.
    EXPECT_EQ(g_events, (QStringList{"inner+", "outer+", "outer-", "inner-"}));
    EXPECT_FALSE(platform::Shared<Outer>::exists());
    platform::Shared<Outer>::instance();
    EXPECT_TRUE(platform::Shared<Inner>::exists());
    platform::SharedRegistry::resetAll();
}

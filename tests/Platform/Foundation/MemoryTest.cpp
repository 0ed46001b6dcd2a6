#include "support/PendariTest.h"
#include "support/TestUtilities.h"

#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Memory.h"

using platform::Clock;
namespace Memory = platform::Memory;

class FreedMemoryTest : public PendariTest
{
protected:
    void SetUp() override
    {
        PendariTest::SetUp();
        Clock::setNow(QDateTime(QDate(2026, 3, 1), QTime(8, 0), Qt::UTC));
    }
    void TearDown() override
    {
        Clock::resume();
        PendariTest::TearDown();
    }

    // Moves the frozen clock on and lets what fell due run, the worker's trim included.
    static void pass(double seconds)
    {
        Clock::advance(seconds);
        testing_support::waitUntil([] { return false; }, 30);
        platform::Dispatch::waitForGlobalQueues();
    }
};

// A run of releases is given back once, after its last one, not after its first: what its
// handling freed later is given back with it. A run that never pauses is still given back.
TEST_F(FreedMemoryTest, ARunOfReleasesIsGivenBackOnceAfterItsLast)
{
    const int before = Memory::givenBackCount();
    for (int i = 0; i < 5; ++i) {
        Memory::giveFreedMemoryBackSoon();
        pass(0.6);
    }
    EXPECT_EQ(Memory::givenBackCount(), before) << "not while the run goes on";
    pass(0.5);
    EXPECT_EQ(Memory::givenBackCount(), before + 1) << "a moment after its last";
    pass(5);
    EXPECT_EQ(Memory::givenBackCount(), before + 1) << "once";

    const int unpaused = Memory::givenBackCount();
    for (int i = 0; i < 25; ++i) {
        Memory::giveFreedMemoryBackSoon();
        pass(0.5);
    }
    EXPECT_EQ(Memory::givenBackCount(), unpaused + 1) << "10 s into a run without a pause";
}

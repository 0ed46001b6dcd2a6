#include "support/PendariTest.h"
#include "support/TestUtilities.h"

#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Memory.h"

#include <cstring>
#include <memory>
#include <vector>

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

// The watch gives back when the freed memory the allocator keeps has grown past its step
// over where the last give-back left it, and starts again from what is left: memory in use
// sets it off once, as it grows, and not again.
TEST_F(FreedMemoryTest, TheWatchGivesBackWhatWasFreedAndNotWhatIsInUse)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator keeps freed memory its own way";
#endif
    if (Memory::keptBytes() == 0)
        GTEST_SKIP() << "what the allocator keeps cannot be told here";
    while (Memory::giveBackIfGrown()) {
    }
    Memory::giveBackIfGrown(); // the floor, from here
    EXPECT_FALSE(Memory::giveBackIfGrown()) << "nothing freed, nothing to do";

    // Small blocks, each under the size mapped on its own, touched; one kept past them so that
    // the heap's top cannot go back by itself when the others are freed.
    const std::size_t count = std::size_t(Memory::kWatchGrowthBytes * 3 / 1024);
    std::vector<std::unique_ptr<char[]>> blocks;
    blocks.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        blocks.push_back(std::make_unique<char[]>(1024));
        std::memset(blocks.back().get(), 1, 1024);
    }
    auto pin = std::make_unique<char[]>(1024);
    // Growing in use counts once: the next give-back starts from it.
    Memory::giveBackIfGrown();
    EXPECT_FALSE(Memory::giveBackIfGrown()) << "in use, and no longer growing";

    const qint64 residentBefore = Memory::residentBytes();
    blocks.clear();
    const int before = Memory::givenBackCount();
    EXPECT_TRUE(Memory::giveBackIfGrown()) << "freed and kept";
    EXPECT_EQ(Memory::givenBackCount(), before + 1);
    EXPECT_LT(Memory::residentBytes(), residentBefore - Memory::kWatchGrowthBytes) << "given back";
    EXPECT_FALSE(Memory::giveBackIfGrown()) << "from what is left";
}

/*
 * Checks how a figure for free space turns into a low-storage warning and into a verdict on a
 * download. Each case installs a provider that reports a chosen figure, then asks the tool, so no
 * result depends on the real disk. An unreadable figure is kept apart from zero throughout: it
 * neither warns of low storage nor refuses a download.
 */
#include "support/PendariTest.h"

#include "Platform/Device/DeviceModel.h"
#include "Core/Files/StorageCheckTool.h"

#include <optional>

using platform::DeviceModel;
using Space = StorageCheckTool::DownloadSpace;

namespace {
// The value the tool answers when the device gives no figure; the tables use it as input as well.
constexpr qint64 kUnknown = -1;

// The figure the device reports, as the launch's measure would; kUnknown for an unreadable one.
void reportFreeSpace(qint64 bytes)
{
    // The figure is copied into the provider, which stays installed after this function returns,
    // until the next call replaces it.
    DeviceModel::setFreeSpaceProvider([bytes](const QString &) -> std::optional<qint64> {
        if (bytes == kUnknown)
            return std::nullopt;
        return bytes;
    });
}
} // namespace

class StorageCheckToolTest : public PendariTest
{
};

TEST_F(StorageCheckToolTest, LowStorageWarningOnlyForAKnownLowFigure)
{
    struct Case { qint64 free; bool poor; const char *why; };
    // The limit is 600'000'000 and is itself still enough. The unknown figure, -1, is also below
    // it, so it needs handling of its own or it would count as full.
    const Case cases[] = {
        {700'000'000, false, "plenty"},
        {600'000'000, false, "the first figure that is not low"},
        {599'999'999, true, "the highest low figure"},
        {0, true, "full"},
        {kUnknown, false, "an unreadable figure counts as enough"},
    };
    for (const Case &c : cases) {
        reportFreeSpace(c.free);
        const qint64 free = StorageCheckTool::sharedInstance().freeDiskSpaceInBytes();
        EXPECT_EQ(free, c.free) << c.why;
        EXPECT_EQ(StorageCheckTool::isDiskSpacePoor(free), c.poor) << c.why;
    }

    DeviceModel::setFreeSpaceProvider({});
    EXPECT_EQ(StorageCheckTool::sharedInstance().freeDiskSpaceInBytes(), kUnknown) << "no measure installed";
}

TEST_F(StorageCheckToolTest, DownloadsAreRefusedOnlyForAKnownShortfall)
{
    struct Case { qint64 free, need; Space map, terrain; const char *why; };
    // The second row separates the two rules: with need equal to free space, a map is refused but
    // terrain still fits. The unknown row has the same need as the row above it, yet gives
    // Unknown, not TooLittle.
    const Case cases[] = {
        {1'000'000, 900'000, Space::Enough, Space::Enough, "fits"},
        {1'000'000, 1'000'000, Space::TooLittle, Space::Enough, "a map download must leave room; terrain may fill it"},
        {1'000'000, 1'120'000, Space::TooLittle, Space::TooLittle, "more than is free"},
        {0, 1, Space::TooLittle, Space::TooLittle, "full"},
        {kUnknown, 1'120'000, Space::Unknown, Space::Unknown, "unreadable: warn, do not refuse"},
    };
    const StorageCheckTool &tool = StorageCheckTool::sharedInstance();
    for (const Case &c : cases) {
        reportFreeSpace(c.free);
        EXPECT_EQ(tool.spaceForMapDownload(c.need), c.map) << c.why;
        EXPECT_EQ(tool.spaceForTerrainDownload(c.need), c.terrain) << c.why;
    }
    EXPECT_FALSE(StorageCheckTool::unknownFreeSpaceWarning().isEmpty());
}

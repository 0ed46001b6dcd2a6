/*
 * Checks when the storage check measures free space and which warning it raises. Posted heartbeats
 * stand in for time, a provider function supplies the free space, and a file of chosen size
 * supplies the application's own data. The tool is a shared instance, so it has to be stopped at
 * the end of a case, by the test or by its own warning, before the next one starts it.
 */
#include "Settings/Screens/SettingsTestFixture.h"

#include "Base/Lifecycle/LifecycleNames.h"
#include "Platform/Device/DeviceModel.h"
#include "Platform/Foundation/Paths.h"
#include "Settings/Screens/ClearCacheViewController.h"
#include "Core/Files/StorageCheckTool.h"
#include "support/TestUtilities.h"

#include <QDir>
#include <QFile>

using platform::DeviceModel;

namespace {

// The heartbeat as the application delegate posts it, one tick at a time.
void ticks(int count)
{
    for (int i = 0; i < count; ++i) {
        platform::NotificationCenter::defaultCenter().post(kHeartBeatNote);
        // Waiting here keeps one tick's background work from overlapping with the next tick.
        platform::Dispatch::waitForGlobalQueues();
    }
    // Results may come back to the main thread and start more background work, so events are
    // processed, the queues awaited and events processed once more.
    QApplication::processEvents();
    platform::Dispatch::waitForGlobalQueues();
    QApplication::processEvents();
}

// The application's own data: a sparse file of that many bytes in its home folder.
void appDataOf(qint64 bytes)
{
    QFile file(QDir(platform::Paths::home()).filePath(QStringLiteral("Documents/bulk.bin")));
    QDir().mkpath(QFileInfo(file).path());
    // Opening for writing empties the file, so the size of the case before does not add up.
    // resize() then extends it without writing the bytes.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.resize(bytes));
}

} // namespace

TEST_F(SettingsTest, LowStorageWarnsOnceAfterTheFirstMeasurement)
{
    struct Case { qint64 free; qint64 appData; const char *wantButton; const char *why; };
    // A null wantButton means no alert is expected; otherwise it names the last button of the
    // alert. The figures lie on either side of the limits without stating them exactly.
    const Case cases[] = {
        {700'000'000, 1'000, nullptr, "plenty free: no warning"},
        {-1, 1'000, nullptr, "an unreadable figure counts as enough"},
        {599'999'999, 150'000'000, "知道了", "low, little data of our own: the plain warning"},
        {500'000'000, 200'000'001, "去清除缓存", "low with much data of our own: offer to clear"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        appDataOf(c.appData);
        const qint64 free = c.free;
        int measured = 0;
        // Counts its calls, which is how the test sees a measurement. A negative figure is turned
        // into no value at all.
        DeviceModel::setFreeSpaceProvider([free, &measured](const QString &) -> std::optional<qint64> {
            ++measured;
            return free < 0 ? std::nullopt : std::optional<qint64>(free);
        });
        StorageCheckTool &tool = StorageCheckTool::sharedInstance();
        tool.start();
        ticks(19);
        EXPECT_EQ(measured, 0) << "nothing before the 20th tick";
        ticks(1);
        EXPECT_EQ(measured, 1);
        platform::AlertController *alert = presentedAlert();
        if (!c.wantButton) {
            EXPECT_EQ(alert, nullptr);
            // 20 ticks have passed with one measurement; 300 more bring the second, at tick 320.
            ticks(300);
            EXPECT_EQ(measured, 2) << "measured again 300 ticks later";
            tool.stop();
            continue;
        }
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->title(), QString::fromUtf8("手机存储空间不足"));
        EXPECT_EQ(alert->actions().last().title, QString::fromUtf8(c.wantButton));
        testing_support::renderToPng(*window, QStringLiteral("Settings/StorageCheck-%1").arg(alert->actions().size()));
        EXPECT_FALSE(tool.isStarted()) << "one warning per process";
        // The last button is the one whose title was just checked. With two actions it is the
        // offer to clear, and index 1 is clicked.
        answerAlert(int(alert->actions().size()) - 1);
        if (alert->actions().size() == 2) {
            platform::ViewController *opened = window->rootViewController()->presentedViewController();
            auto *navigationShown = dynamic_cast<platform::NavigationController *>(opened);
            ASSERT_NE(navigationShown, nullptr) << "the clear-cache screen opens";
            EXPECT_NE(dynamic_cast<ClearCacheViewController *>(navigationShown->topViewController()), nullptr);
            navigationShown->dismissViewController(false);
            QApplication::processEvents();
        }
        // Twice the 300 ticks after which a running tool would measure again, so a count of 1
        // shows it has stopped.
        ticks(600);
        EXPECT_EQ(measured, 1) << "and no further measurement";
    }
    // The provider refers to a counter local to the loop body, so it is taken out before anything
    // else can ask for free space.
    DeviceModel::setFreeSpaceProvider({});
}

/*
 * Warns the user when the device runs low on storage, and judges whether a download of a given
 * size fits. Between start() and stop() each heart-beat notification queues a tick on the
 * low-priority pool, and once enough ticks are counted the free space is measured. A poor figure
 * leads to one alert, whose wording depends on how much the application itself occupies. The alert
 * is shown on the main thread and may lead on to the clear-cache screen, built by a maker that
 * must have been registered beforehand. The download checks use the same free-space figure but
 * none of the warning state.
 */
#include "Tools/File/StorageCheckTool.h"

#include "Base/Lifecycle/LifecycleNames.h"
#include "Base/Navigation/AppNavigation.h"
#include "Platform/Foundation/Paths.h"
#include "Platform/Device/DeviceModel.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Shared.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/Window.h"
#include "Tools/File/LocalFileManager.h"

#include <QLoggingCategory>
#include <QMutex>

Q_LOGGING_CATEGORY(lcStorageCheck, "pendari.files.storage")

StorageCheckTool &StorageCheckTool::sharedInstance()
{
    return platform::Shared<StorageCheckTool>::instance();
}

qint64 StorageCheckTool::freeDiskSpaceInBytes() const
{
    return platform::DeviceModel::freeDiskSpace().value_or(-1);
}

// Both ends are tested: 0 and 599,999,999 are poor, 600,000,000 is not, and the -1 of an
// unreadable volume fails the first test.
bool StorageCheckTool::isDiskSpacePoor(qint64 freeBytes)
{
    return freeBytes >= 0 && freeBytes <= kLowFreeSpaceBytes;
}

// An exact fit is refused here: with 1,000 bytes free, 999 needed is Enough and 1,000 is
// TooLittle. The unreadable case goes first, since -1 would otherwise compare as less than any
// real size.
StorageCheckTool::DownloadSpace StorageCheckTool::spaceForMapDownload(qint64 neededBytes) const
{
    const qint64 free = freeDiskSpaceInBytes();
    if (free < 0)
        return DownloadSpace::Unknown;
    return neededBytes < free ? DownloadSpace::Enough : DownloadSpace::TooLittle;
}

// Differs from the map check only at the exact fit: 1,000 bytes needed with 1,000 free is Enough.
StorageCheckTool::DownloadSpace StorageCheckTool::spaceForTerrainDownload(qint64 neededBytes) const
{
    const qint64 free = freeDiskSpaceInBytes();
    if (free < 0)
        return DownloadSpace::Unknown;
    return neededBytes <= free ? DownloadSpace::Enough : DownloadSpace::TooLittle;
}

QString StorageCheckTool::unknownFreeSpaceWarning()
{
    return KRLocalizedString(QStringLiteral("无法读取手机可用存储空间，请确认空间足够后再下载"));
}

// ---- the low-storage warning

namespace {

// One shared slot for the maker; every access takes the mutex, as setting and reading may happen
// on different threads.
struct CleanCacheScreen
{
    QMutex mutex;
    StorageCheckTool::ScreenMaker maker;
};
CleanCacheScreen &cleanCacheScreen() { return platform::Shared<CleanCacheScreen>::instance(); }

// Tries the application's navigation first, then walks from the key window's root to the last
// presented controller. Returns null when neither gives a screen, so callers must test it.
platform::ViewController *topScreen()
{
    if (AppNavigation *navigation = AppNavigation::current())
        if (platform::ViewController *top = navigation->currentTopPresentedViewController())
            return top;
    platform::Window *window = platform::Window::keyWindow();
    platform::ViewController *top = window ? window->rootViewController() : nullptr;
    while (top && top->presentedViewController())
        top = top->presentedViewController();
    return top;
}

// Must run on the main thread. The completion receives the index of the chosen action, counted in
// the order of the list. Without a screen nothing is shown and the completion is not called.
void presentAlert(const QString &message, const QList<platform::AlertAction> &actions, std::function<void(int)> done)
{
    platform::ViewController *top = topScreen();
    if (!top) {
        qCWarning(lcStorageCheck) << "no screen to show the low-storage warning over";
        return;
    }
    auto *alert = new platform::AlertController(KRLocalizedString(QString::fromUtf8("手机存储空间不足")), message,
                                                platform::AlertController::Style::Alert);
    for (const platform::AlertAction &action : actions)
        alert->addAction(action);
    alert->setCompletion(std::move(done));
    top->presentViewController(alert, true);
}

} // namespace

void StorageCheckTool::setCleanCacheScreenMaker(ScreenMaker maker)
{
    CleanCacheScreen &screen = cleanCacheScreen();
    QMutexLocker lock(&screen.mutex);
    screen.maker = std::move(maker);
}

StorageCheckTool::~StorageCheckTool()
{
    stop();
}

// Stopping first keeps a second start() from leaving two observers that would count each beat
// twice. It also clears the warned flag, so a warning can be given again after a restart.
void StorageCheckTool::start()
{
    stop();
    m_warned = false;
    m_timeCount = kStartTimeCount;
    m_observer = platform::NotificationCenter::defaultCenter().addObserver(kHeartBeatNote, nullptr,
                                                                          [this](const platform::Notification &) {
                                                                              HeartBeatNotificationHandle();
                                                                          });
}

void StorageCheckTool::stop()
{
    if (m_observer)
        platform::NotificationCenter::defaultCenter().removeObserver(m_observer);
    m_observer = 0;
}

// Only queues the work, so measuring does not hold up whoever posts the heart beat.
void StorageCheckTool::HeartBeatNotificationHandle()
{
    // The counter is atomic, so ticks handed to the pool never lose a count.
    platform::Dispatch::async(platform::QueuePriority::Low, [] { sharedInstance().tick(); });
}

void StorageCheckTool::tick()
{
    if (++m_timeCount < kTicksBetweenChecks)
        return;
    // The first check comes after kTicksBetweenChecks minus kStartTimeCount ticks; from here on
    // each round starts at zero and takes the full number.
    m_timeCount = 0;
    checkDiskSpace();
}

void StorageCheckTool::checkDiskSpace()
{
    if (m_warned)
        return;
    if (isDiskSpacePoor(freeDiskSpaceInBytes()))
        checkAppCacheData();
}

// The exchange sets the flag and reads its old value in one step, so of two ticks arriving
// together just one goes on.
void StorageCheckTool::checkAppCacheData()
{
    // One warning per process, also when a queued tick measures again before the stop lands.
    if (m_warned.exchange(true))
        return;
    platform::Dispatch::runOnMain([] { sharedInstance().stop(); });
    // Walks the home directory on the pool thread of the tick, before anything is handed to the
    // main thread.
    const quint64 occupied = LocalFileManager::volumeOccupiedForDirectory(platform::Paths::home());
    if (occupied <= kMuchAppDataBytes)
        showDiskSpacePoor();
    else
        showCleanCacheTips();
}

void StorageCheckTool::showCleanCacheTips()
{
    platform::Dispatch::runOnMain([] {
        presentAlert(KRLocalizedString(QString::fromUtf8("可能会影响轨迹保存、兴趣点保存等功能")),
                     {{KRLocalizedString(QString::fromUtf8("知道了")), platform::AlertAction::Style::Cancel, {}},
                      {KRLocalizedString(QString::fromUtf8("去清除缓存")), platform::AlertAction::Style::Default, {}}},
                     [](int index) {
                         // Index 1 is the second action above, the one that opens the clear-cache
                         // screen.
                         if (index != 1)
                             return;
                         ScreenMaker maker;
                         {
                             CleanCacheScreen &screen = cleanCacheScreen();
                             QMutexLocker lock(&screen.mutex);
                             // The maker is copied under the lock and called after it is released,
                             // so one that registers another maker does not block on the same
                             // mutex.
                             maker = screen.maker;
                         }
                         platform::ViewController *top = topScreen();
                         platform::ViewController *made = maker ? maker() : nullptr;
                         if (!made || !top) {
                             qCWarning(lcStorageCheck) << "no clear-cache screen to open";
                             // A screen that was made but has nothing to be presented over is
                             // still owned here; deleting null does nothing.
                             delete made;
                             return;
                         }
                         top->presentViewController(made, true);
                     });
    });
}

void StorageCheckTool::showDiskSpacePoor()
{
    platform::Dispatch::runOnMain([] {
        presentAlert(KRLocalizedString(QString::fromUtf8("可能会影响轨迹保存、兴趣点保存等功能，您可以在“设置”中管理储存空间")),
                     {{KRLocalizedString(QString::fromUtf8("知道了")), platform::AlertAction::Style::Cancel, {}}}, {});
    });
}

/*
 * Warns about low device storage on the heartbeat and tells download callers whether a given size
 * fits the free space. start subscribes to the heartbeat; the handler counts ticks and, when a
 * check is due, queues a measurement at low priority. A low figure leads to summing up the home
 * folder, whose size decides whether the alert also offers a way to the clear-cache screen. The
 * tick count and the warned flag are atomic because the heartbeat handler and the queued check can
 * run on different threads, while the alerts are passed to the main thread.
 */
#include "Core/Files/StorageCheckTool.h"

#include "Base/Lifecycle/LifecycleNames.h"
#include "Base/Lifecycle/ServiceAlerts.h"
#include "Platform/Foundation/Paths.h"
#include "Platform/Device/DeviceModel.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Shared.h"
#include "Core/Files/LocalFileManager.h"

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

bool StorageCheckTool::isDiskSpacePoor(qint64 freeBytes)
{
    return freeBytes >= 0 && freeBytes <= kLowFreeSpaceBytes;
}

StorageCheckTool::DownloadSpace StorageCheckTool::spaceForMapDownload(qint64 neededBytes) const
{
    const qint64 free = freeDiskSpaceInBytes();
    // The unreadable figure has to be sorted out first, since -1 compared with a needed size would
    // read as too little space.
    if (free < 0)
        return DownloadSpace::Unknown;
    // An exact fit is refused here: 500 bytes needed with 500 free gives TooLittle, while the
    // terrain check accepts it.
    return neededBytes < free ? DownloadSpace::Enough : DownloadSpace::TooLittle;
}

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

// The opener together with the mutex that guards it, held in one shared instance that the setter
// and the alert's button both reach.
struct CleanCacheLink
{
    QMutex mutex;
    StorageCheckTool::CleanCacheOpener open;
};
CleanCacheLink &cleanCacheLink() { return platform::Shared<CleanCacheLink>::instance(); }

void presentAlert(const QString &message, QList<ServiceAlert::Button> buttons)
{
    ServiceAlert alert;
    alert.title = KRLocalizedString(QString::fromUtf8("手机存储空间不足"));
    alert.message = message;
    alert.buttons = std::move(buttons);
    if (!ServiceAlerts::show(alert))
        qCWarning(lcStorageCheck) << "the low-storage warning was not shown";
}

} // namespace

void StorageCheckTool::setCleanCacheOpener(CleanCacheOpener open)
{
    CleanCacheLink &opener = cleanCacheLink();
    QMutexLocker lock(&opener.mutex);
    opener.open = std::move(open);
}

StorageCheckTool::~StorageCheckTool()
{
    stop();
}

void StorageCheckTool::start()
{
    // Dropping an earlier observer first keeps a repeated start from counting each heartbeat
    // twice.
    stop();
    m_warned = false;
    // From 280 the 20th tick reaches 300 and triggers the first measurement; after that the count
    // restarts at 0 and needs the full 300.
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
    // Zero means not observing: isStarted reads it, and a second stop then finds nothing to
    // remove.
    m_observer = 0;
}

void StorageCheckTool::HeartBeatNotificationHandle()
{
    // Counting costs nothing; only the measurement, every few minutes, wakes a queue.
    if (++m_timeCount < kTicksBetweenChecks)
        return;
    m_timeCount = 0;
    platform::Dispatch::async(platform::QueuePriority::Low, [] { sharedInstance().checkDiskSpace(); });
}

void StorageCheckTool::checkDiskSpace()
{
    // Only an early way out that saves a measurement. Two queued checks can both pass it, so the
    // deciding test is the exchange in checkAppCacheData.
    if (m_warned)
        return;
    if (isDiskSpacePoor(freeDiskSpaceInBytes()))
        checkAppCacheData();
}

void StorageCheckTool::checkAppCacheData()
{
    // One warning per process, also when a queued tick measures again before the stop lands.
    if (m_warned.exchange(true))
        return;
    // m_observer is a plain field, not an atomic one, so it is cleared on the main thread and not
    // on the queue running this check.
    platform::Dispatch::runOnMain([] { sharedInstance().stop(); });
    // This sums up the folder on the calling thread, and only after the warning has been claimed.
    // Exactly 200,000,000 bytes still counts as little and gives the alert without the clear-cache
    // button.
    const quint64 occupied = LocalFileManager::volumeOccupiedForDirectory(platform::Paths::home());
    if (occupied <= kMuchAppDataBytes)
        showDiskSpacePoor();
    else
        showCleanCacheTips();
}

void StorageCheckTool::showCleanCacheTips()
{
    platform::Dispatch::runOnMain([] {
        ServiceAlert::Button clear{KRLocalizedString(QString::fromUtf8("去清除缓存")), ServiceAlert::Button::Role::Default,
                                   [] {
                                       // The opener is copied under the lock and called after it
                                       // is released, so an opener that calls setCleanCacheOpener
                                       // cannot deadlock on the mutex.
                                       CleanCacheOpener open;
                                       {
                                           CleanCacheLink &opener = cleanCacheLink();
                                           QMutexLocker lock(&opener.mutex);
                                           open = opener.open;
                                       }
                                       if (open)
                                           open();
                                       else
                                           qCWarning(lcStorageCheck) << "no clear-cache screen to open";
                                   },
                                   {}};
        presentAlert(KRLocalizedString(QString::fromUtf8("可能会影响轨迹保存、兴趣点保存等功能")),
                     {{KRLocalizedString(QString::fromUtf8("知道了")), ServiceAlert::Button::Role::Cancel, {}, {}},
                      std::move(clear)});
    });
}

void StorageCheckTool::showDiskSpacePoor()
{
    platform::Dispatch::runOnMain([] {
        presentAlert(KRLocalizedString(QString::fromUtf8("可能会影响轨迹保存、兴趣点保存等功能，您可以在“设置”中管理储存空间")),
                     {{KRLocalizedString(QString::fromUtf8("知道了")), ServiceAlert::Button::Role::Cancel, {}, {}}});
    });
}

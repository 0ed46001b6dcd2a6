/*
 * Turns a track into queued tile downloads, either along its line or inside an area drawn over it.
 * offerDownload asks which way, and the chosen present function creates a helper, makes it the
 * delegate of a new screen and presents that screen. The screen then calls back for tile counts or
 * with the confirmed name, source and levels, and the helper builds a task, hands it to
 * MapDownloader and opens the task list. The helper is a QObject child of the track screen, so it
 * ends with that screen, and work that may outlast it goes through QPointer.
 */
#include "Map/Screens/OfflineViews/OfflineTrackDownload.h"

#include "Controls/Overlays/ProgressHUD.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Screens/NavigationBarConfit.h"
#include "Map/Services/Offline/MapAreaDownloadTaskProvider.h"
#include "Map/Services/Offline/MapDownloader.h"
#include "Map/Services/Offline/MapTracklineDownloadTaskProvider.h"
#include "Map/Screens/OfflineViews/MapDownloadViewController.h"
#include "Map/Screens/OfflineViews/OfflineTexts.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/NavigationController.h"

#include <QPointer>

OfflineTrackDownload::OfflineTrackDownload(platform::ViewController *trackScreen, const KorvaTrackDataPtr &track)
    : QObject(trackScreen), m_screen(trackScreen), m_track(track)
{
    // The positions are extracted once and not changed afterwards, which is why the counting below
    // reads them without the lock. A null track leaves them empty.
    if (track)
        m_points = MapTracklineDownloadTaskProvider::positionsOfTrack(*track);
}

void OfflineTrackDownload::offerDownload(platform::ViewController *trackScreen, const KorvaTrackDataPtr &track,
                                         const KRMapSourcePtr &source)
{
    // Without an address template there is nothing to fetch, so the user is told before any choice
    // is offered.
    if (!source || source->tileUrlTemplate().isEmpty()) {
        ViewControllerProgress::showMessage(trackScreen, KRLocalizedString(QStringLiteral("当前图源无法下载\n请选择其他图源")));
        return;
    }
    // The sheet may be answered after the track screen is gone; the weak pointer turns that answer
    // into a no-op, while track and source are kept alive by the lambda's copies.
    QPointer<platform::ViewController> screen(trackScreen);
    OfflineTexts::sheet(trackScreen, QString(), {QStringLiteral("沿轨迹下载"), QStringLiteral("自定义多边形下载")},
                        [screen, track, source](int index) {
                            if (!screen)
                                return;
                            if (index == 0)
                                presentTrackLineTask(screen, track, source);
                            else
                                presentAreaTask(screen, track, source);
                        });
}

CreatedProviderViewController *OfflineTrackDownload::presentTrackLineTask(platform::ViewController *trackScreen,
                                                                          const KorvaTrackDataPtr &track,
                                                                          const KRMapSourcePtr &source)
{
    // No one deletes the helper explicitly: its parent, the track screen, owns it. Each
    // presentation makes a new helper and so starts with an empty count cache.
    auto *helper = new OfflineTrackDownload(trackScreen, track);
    auto *create = new CreatedProviderViewController;
    create->setDelegate(helper);
    create->setTrackData(track);
    create->setMapType(source);
    trackScreen->presentViewController(NavigationBarConfit::initWithRootViewController(create, true), true);
    return create;
}

MapAreaSelectionViewController *OfflineTrackDownload::presentAreaTask(platform::ViewController *trackScreen,
                                                                      const KorvaTrackDataPtr &track,
                                                                      const KRMapSourcePtr &source)
{
    auto *helper = new OfflineTrackDownload(trackScreen, track);
    auto *drawing = new MapAreaSelectionViewController;
    drawing->setDelegate(helper);
    drawing->setMapType(source);
    drawing->setTrackData(track);
    trackScreen->presentViewController(NavigationBarConfit::initWithRootViewController(drawing, true), true);
    return drawing;
}

QString OfflineTrackDownload::countKey(const KRMapSourcePtr &source, int level)
{
    // Source "abc" at level 12 gives "abc:12"; a null source gives ":12".
    return QStringLiteral("%1:%2").arg(source ? source->uuid() : QString()).arg(level);
}

// Adds up the tiles per level, taking known levels from the cache. For levels 10 and 11 with 10
// already cached, only 11 is computed. No levels give 0.
std::optional<qint64> OfflineTrackDownload::numberOfTilesForZoomLevels(CreatedProviderViewController *,
                                                                       const QList<int> &zoomLevels,
                                                                       const KRMapSourcePtr &mapType)
{
    qint64 total = 0;
    for (int level : zoomLevels) {
        {
            // The inner block ends the lock before the slow count starts; a second lock on the
            // same non-recursive mutex while this one is held would deadlock.
            QMutexLocker lock(&m_mutex);
            if (const auto known = m_countPerLevel.constFind(countKey(mapType, level)); known != m_countPerLevel.cend()) {
                total += qint64(*known);
                continue;
            }
        }
        // Counted outside the lock: a level of a long track takes a while.
        const quint64 count = MapTracklineDownloadTaskProvider::countOfTilesForPoints(m_points, level, mapType.get());
        // Two callers may have counted the same level meanwhile; the insert then just overwrites
        // an equal value, and both totals stay right.
        QMutexLocker lock(&m_mutex);
        ++m_countComputations;
        m_countPerLevel.insert(countKey(mapType, level), count);
        total += qint64(count);
    }
    return total;
}

// The points argument is not used: the task is built from the whole track the helper was created
// with.
void OfflineTrackDownload::didSelectedAreaPointArray(CreatedProviderViewController *, const QList<Coordinate> &,
                                                     const QString &name, const KRMapSourcePtr &mapType,
                                                     const QList<int> &zoomLevels)
{
    if (zoomLevels.isEmpty() || !m_track)
        return;
    auto task = MapTracklineDownloadTaskProvider::create(m_track, zoomLevels, mapType);
    task->setName(name);
    task->setCreatedDate(platform::Clock::now());
    // Announced only once stored; the downloader tells a refusal itself.
    if (!MapDownloader::sharedInstance().addDownloadTaskProvider(task))
        return;
    // The task is already stored here, so a vanished screen only costs the message, not the
    // download.
    if (m_screen)
        ViewControllerProgress::showMessage(m_screen, KRLocalizedString(QStringLiteral("已添加到下载队列")));
    pushTaskList(mapType);
}

void OfflineTrackDownload::didSelectedAreaPointArray(MapAreaSelectionViewController *, const QList<Coordinate> &points,
                                                     const QString &name, const KRMapSourcePtr &mapType,
                                                     const QList<int> &zoomLevels)
{
    if (zoomLevels.isEmpty() || !mapType || mapType->tileUrlTemplate().isEmpty())
        return;
    // Announced only once made and stored; the downloader tells a refusal itself.
    QPointer<OfflineTrackDownload> self(this);
    // Building and storing the area task happens off the main thread, with the inputs captured by
    // value. The weak self is merely passed along there and is first tested back on the main
    // thread, where the screen lives.
    platform::Dispatch::async(platform::QueuePriority::Default, [self, points, name, mapType, zoomLevels] {
        auto task = MapAreaDownloadTaskProvider::create(points, zoomLevels);
        task->setName(name);
        task->setMapType(mapType);
        task->setCreatedDate(platform::Clock::now());
        const bool added = MapDownloader::sharedInstance().addDownloadTaskProvider(task);
        platform::Dispatch::runOnMain([self, added, mapType] {
            // If the track screen closed in the meantime, the queued task remains; only the
            // message and the task list are dropped.
            if (!self || !added)
                return;
            if (self->m_screen)
                ViewControllerProgress::showMessage(self->m_screen, KRLocalizedString(QStringLiteral("已添加到下载队列")));
            self->pushTaskList(mapType);
        });
    });
}

void OfflineTrackDownload::pushTaskList(const KRMapSourcePtr &source)
{
    // Without a navigation controller there is nowhere to push the list, and the task simply stays
    // queued.
    if (!m_screen || !m_screen->navigationController())
        return;
    auto *list = new MapDownloadViewController;
    list->setMapSource(source);
    m_screen->navigationController()->pushViewController(list, false);
    // Shown on the new list, not on the track screen, because the list now covers it.
    ViewControllerProgress::showMessage(
        list, KRLocalizedString(QStringLiteral("后台运行可能会导致暂停下载地图，请保持维克萨途岚宝在前台运行。")),
        kBackgroundHintSeconds);
}

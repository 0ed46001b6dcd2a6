/*
 * Offers two clearings, downloaded files in row 0 and map tiles in row 1, and runs the chosen one
 * as a LongTask under a progress view. A tap sets m_clearing, the task calls one of the two static
 * clearing methods, and its finished state leads to showSuccess, which resets the flag and
 * refreshes the size shown. The work itself captures only which row was tapped, so it needs
 * nothing from the screen.
 */
#include "Settings/Screens/ClearCacheViewController.h"

#include "Base/Network/URLCache.h"
#include "Controls/Overlays/TaskProgressView.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Map/Services/Tiles/KRTileOverlay.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Core/Files/LocalFileManager.h"

#include <QDir>
#include <QNetworkDiskCache>
#include <QPointer>

#include <memory>

using platform::Dispatch;
using platform::IndexPath;
using platform::TableView;
using platform::TableViewCell;

namespace {
const QString kCellIdentifier = QStringLiteral("cellIdentifier");
}

ClearCacheViewController::ClearCacheViewController(QObject *parent)
    : UIBaseTableViewController(parent)
{
}

// For example, 12345678 bytes give "12.35MB".
QString ClearCacheViewController::mapCacheText(qint64 bytes)
{
    // Decimal megabytes in single precision, as the figure was always shown.
    return QString::asprintf("%.2fMB", double(float(bytes) / 1000000.0f));
}

void ClearCacheViewController::viewDidLoad()
{
    UIBaseTableViewController::viewDidLoad();
    insetBelowTranslucentNavigationBar();
    // The first title is shown as it stands, without a string-table lookup.
    m_items = {QString::fromUtf8("清除文件缓存"), KRLocalizedString(QStringLiteral("clear_map_cache"))};
    getMapCache();
    tableView()->reloadData();
}

void ClearCacheViewController::getMapCache()
{
    // The text is kept, not worked out per cell, so it has to be fetched again after a clearing.
    m_mapCacheString = mapCacheText(KRTileOverlay::cachedDiskCapacity());
}

int ClearCacheViewController::numberOfRowsInSection(TableView *, int)
{
    return int(m_items.size());
}

TableViewCell *ClearCacheViewController::cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    TableViewCell *cell = tableView->dequeueReusableCellWithIdentifier(kCellIdentifier);
    if (!cell)
        cell = new TableViewCell(TableViewCell::Style::Value1, kCellIdentifier);
    cell->textLabel()->setText(m_items.value(indexPath.row));
    // Row 0 is given an empty text on purpose, as a reused cell may still hold the map size.
    cell->detailTextLabel()->setText(indexPath.row == 1 ? m_mapCacheString : QString());
    cell->setAccessoryType(TableViewCell::AccessoryType::DisclosureIndicator);
    return cell;
}

void ClearCacheViewController::didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    // A tap during a clearing only loses its highlight; a second task can't start until
    // showSuccess resets the flag.
    if (m_clearing || indexPath.row < 0 || indexPath.row > 1)
        return;
    m_clearing = true;
    QPointer<ClearCacheViewController> self(this);
    const bool files = indexPath.row == 0;
    // A file removed is gone: the clearing runs to its end.
    const LongTaskPtr task = LongTask::run(KRLocalizedString(QString::fromUtf8("正在清理...")), TaskCancel::None,
                                           [files](LongTask &) {
                                               if (files)
                                                   clearDownloadFileCache();
                                               else
                                                   clearMapCache();
                                           });
    TaskProgressView::showInView(view(), task);
    // The screen may close while the task runs. As context object it ends the connection when
    // destroyed, and other state changes than the finished one are passed over.
    connect(task.get(), &LongTask::stateChanged, this, [self](const TaskState &state) {
        if (self && state.isFinished())
            self->showSuccess();
    });
}

void ClearCacheViewController::clearDownloadFileCache()
{
    // Clears in turn the downloaded files of types 0, 1 and 2, the URL cache if installed, and the
    // import folder.
    for (qint32 type : {0, 1, 2})
        LocalFileManager::removeAllDownloadedFileWithType(type);
    const URLCache &shared = URLCache::sharedURLCache();
    if (shared.isInstalled()) {
        // Created without a parent just to call clear, so the unique_ptr has to delete it.
        std::unique_ptr<QNetworkDiskCache> cache(shared.createNetworkCache(nullptr));
        if (cache)
            cache->clear();
    }
    const QString importFolder = LocalFileManager::importCacheFolderUrl();
    // The check matters: QDir takes an empty path as the current directory, which would then be
    // removed with all its contents. removeRecursively deletes the folder too, so it is made
    // again, empty.
    if (!importFolder.isEmpty()) {
        QDir(importFolder).removeRecursively();
        QDir().mkpath(importFolder);
    }
}

void ClearCacheViewController::clearMapCache()
{
    // Offline tiles of map downloads are files of their own and stay.
    KRTileOverlay::clearTileCache();
}

void ClearCacheViewController::showSuccess()
{
    m_clearing = false;
    ViewProgress::showMessageWithStatus(view(), KRLocalizedString(QString::fromUtf8("清理完成")), MessageStatus::Success);
    // The size is read again before the reload so that row 1 shows the new figure, and the signal
    // comes last, when the screen is up to date.
    getMapCache();
    tableView()->reloadData();
    emit clearingFinished();
}

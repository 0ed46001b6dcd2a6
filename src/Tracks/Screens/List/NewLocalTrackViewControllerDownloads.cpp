// The cloud track downloads shown above the local tracks in the top folder: one row per
// unfinished task of the download queue, each with its progress, a control that takes the task
// out of the queue, and a sheet that pauses, resumes or deletes it.
#include "Tracks/Screens/List/NewLocalTrackViewController.h"

#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"

namespace {
constexpr int kDownloadSection = 0;

using platform::keytext::text;

QString firstDownloadItemTitle(LocalTrackListLogic::DownloadAction action)
{
    switch (action) {
    case LocalTrackListLogic::DownloadAction::Pause:
        return text("暂停下载");
    case LocalTrackListLogic::DownloadAction::Resume:
        return text("继续下载");
    case LocalTrackListLogic::DownloadAction::Restart:
        return text("重新下载");
    case LocalTrackListLogic::DownloadAction::None:
        break;
    }
    // Waiting behind another download: nothing to pause or resume yet.
    return text("等待下载");
}
} // namespace

void NewLocalTrackViewController::refreshDownloadTasks()
{
    // The table reloads on the logic's downloadTasksChanged.
    m_logic->refreshDownloadTasks();
}

void NewLocalTrackViewController::downloadTasksChanged()
{
    if (m_tableView)
        m_tableView->reloadData();
    dropStaleDownloadSheet();
    showEmptyStateIfNeeded();
}

platform::TableViewCell *NewLocalTrackViewController::downloadCellForRow(platform::TableView *tableView, int row)
{
    auto *cell = static_cast<DownloadTrackCell *>(tableView->dequeueReusableCellWithIdentifier(DownloadTrackCell::kReuseIdentifier));
    if (!cell)
        cell = new DownloadTrackCell;
    cell->setDelegate(this);
    cell->setTrackTaskInfo(m_logic->downloadTasks().value(row));
    return cell;
}

void NewLocalTrackViewController::queryDownloadActions(qint32 taskStatus)
{
    const LocalTrackListLogic::DownloadAction action = LocalTrackListLogic::downloadActionFor(taskStatus);
    ActionSheetItem first(firstDownloadItemTitle(action));
    first.setEnable(action != LocalTrackListLogic::DownloadAction::None);
    ActionSheetItem remove(text("删除"), Palette::color(PaletteRole::Danger), true);
    auto *sheet = new LYTActionSheet(QString(), text("取消"), QList<ActionSheetItem>{first, remove});
    m_actionSheet = sheet;
    QPointer<NewLocalTrackViewController> self(this);
    sheet->showInView(trackAssistObject()->currentNaviController()->view(), [self, taskStatus](qint64 index) {
        if (!self)
            return;
        if (index == 0)
            self->doActionWithStatus(taskStatus);
        else if (index == 1)
            self->deleteDownload();
    });
}

void NewLocalTrackViewController::doActionWithStatus(qint32 taskStatus)
{
    m_logic->runDownloadAction(m_selectedDownloadTask.lock(), taskStatus);
    m_selectedDownloadTask.reset();
}

void NewLocalTrackViewController::deleteDownload()
{
    m_logic->stopDownload(m_selectedDownloadTask.lock());
    m_selectedDownloadTask.reset();
    refreshDownloadTasks();
    if (m_tableView)
        m_tableView->reloadData();
}

void NewLocalTrackViewController::dropStaleDownloadSheet()
{
    const DownloadTrackTaskInfoPtr task = m_selectedDownloadTask.lock();
    if (!task || !m_actionSheet || m_logic->downloadTasks().contains(task))
        return;
    // Its task is gone (stored or removed): nothing left to pause or delete.
    m_actionSheet->hideWithAnimated(false, -1);
    m_selectedDownloadTask.reset();
}

void NewLocalTrackViewController::cellUpdateTaskLoadStatus(DownloadTrackCell *, qint32 status)
{
    // Later, so that the row telling us is not reused while it still runs its report. A finished
    // task leaves the downloads (its sheet with it) and its track joins the list below.
    QPointer<NewLocalTrackViewController> self(this);
    platform::Dispatch::asyncOnMain([self, status] {
        if (!self)
            return;
        if (LocalTrackListLogic::leavesDownloads(status))
            self->refreshDownloadTasks();
        if (self->m_tableView)
            self->m_tableView->reloadSections({kDownloadSection});
    });
}

void NewLocalTrackViewController::cellStopDownloadButtonClick(DownloadTrackCell *cell, QPushButton *)
{
    const DownloadTrackTaskInfoPtr task = cell ? cell->trackTaskInfo() : nullptr;
    if (!task)
        return;
    m_logic->stopDownload(task);
    QPointer<NewLocalTrackViewController> self(this);
    platform::Dispatch::asyncOnMain([self] {
        if (self)
            self->refreshDownloadTasks();
    });
}

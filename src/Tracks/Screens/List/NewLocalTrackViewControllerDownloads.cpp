// The cloud track downloads shown above the local tracks: one row per unfinished task of the
// download queue, each with its progress and a control that takes the task out of the queue.
#include "Tracks/Screens/List/NewLocalTrackViewController.h"

#include "Platform/Foundation/Dispatch.h"

namespace {
constexpr int kDownloadSection = 0;
}

void NewLocalTrackViewController::refreshDownloadTasks()
{
    // The table reloads on the logic's downloadTasksChanged.
    m_logic->refreshDownloadTasks();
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

void NewLocalTrackViewController::cellUpdateTaskLoadStatus(DownloadTrackCell *, qint32 status)
{
    // Later, so that the row telling us is not reused while it still runs its report. A finished
    // task leaves the downloads and its track joins the list below.
    QPointer<NewLocalTrackViewController> self(this);
    platform::Dispatch::asyncOnMain([self, status] {
        if (!self)
            return;
        if (LocalTrackListLogic::leavesDownloads(status))
            self->refreshDownloadTasks();
        else if (self->m_tableView)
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

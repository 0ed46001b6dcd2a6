// Selection mode of the local track list and the batch actions of its editing bar: load on
// the map and off it, move, back up and delete.

#include "Tracks/Screens/List/NewLocalTrackViewController.h"

#include "Base/Navigation/AppNavigation.h"
#include "Controls/Alerts/QXAlertView.h"
#include "Controls/Overlays/TaskProgressView.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Screens/NavigationBarConfit.h"
#include "Account/Services/LoginManager.h"
#include "Map/Kit/ToolItems/CommonTrackSettingItem.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TabBarController.h"
#include "Tracks/Logic/List/LocalTrackStoreActions.h"
#include "Tracks/Screens/List/MoveToTrackViewController.h"
#include "Tracks/Kit/List/TrackListLinks.h"
#include "Tracks/Services/List/TrackListText.h"

#include <QToolButton>

namespace {

constexpr int kListSection = 1;

using platform::keytext::text;

// Posted after tracks are put on the map or taken off it, and after a batch delete or move has
// removed rows.
void postLoadedTracksChanged()
{
    platform::NotificationCenter::defaultCenter().post(kUpdateMainTrackUploadSettingItem);
}

} // namespace

// ---- the marks

void NewLocalTrackViewController::resetAllSelected()
{
    // The marks live in the logic, not in the table, so clearing them has to be followed by a
    // reload for the rows to show it.
    m_logic->clearMarks();
    if (m_tableView)
        m_tableView->reloadData();
}

// Does nothing outside selection mode, which lets shared paths such as deleteForSide call it
// without replacing the folder's title. With three marked rows the title reads 已选择3个.
void NewLocalTrackViewController::updateTitle()
{
    if (!trackAssistObject()->isEditting())
        return;
    const quint64 rows = selectedRows();
    trackAssistObject()->updateTitle(trackListText(QStringLiteral("已选择%d个"), {QString::number(rows)}));
    trackAssistObject()->updateSelectedAll(rows == 0, true);
}

// One selected track already on the map is enough to pass false. The same flag is set to false
// after adding and to true after removing, so it says whether the bar offers to add.
void NewLocalTrackViewController::tryToChangeAddToMap()
{
    trackAssistObject()->addToMapItemToAdd(!LocalTrackListLogic::anyShownOnMap(selectedTracks()));
}

void NewLocalTrackViewController::managerItemClick(UITrackAssistObject *, QToolButton *)
{
    // Entering selection mode makes the number stored by an earlier cancelEditing out of date, so
    // its delayed clearing cannot wipe the marks made from now on.
    ++m_editingGeneration;
    resetAllSelected();
    m_tableView->closeActions(false);
    m_tableView->setEditing(true, true);
    // Has to come before updateTitle, which returns at once while the mode is off.
    trackAssistObject()->setIsEditting(true);
    updateTitle();
}

void NewLocalTrackViewController::cancelEditing()
{
    if (m_tableView && m_tableView->isEditing())
        m_tableView->setEditing(false, true);
    trackAssistObject()->setIsEditting(false);
    // Replaces the count with the folder's name, or with an empty title when there is no folder.
    trackAssistObject()->updateTitle(currentDirectory() ? currentDirectory()->name() : QString());
    // The marks go once the rows have slid back; choices made after re-entering meanwhile stay.
    const quint64 left = ++m_editingGeneration;
    QPointer<NewLocalTrackViewController> self(this);
    // If leaving raises the generation from 4 to 5, the timer clears the marks while it is still
    // 5. Re-entering within the quarter second makes it 6, and the timer then does nothing.
    platform::Dispatch::after(0.25, [self, left] {
        if (self && self->m_editingGeneration == left)
            self->resetAllSelected();
    }, this);
}

void NewLocalTrackViewController::cancelButtonClick(UITrackAssistObject *, platform::BarButtonItem *)
{
    cancelEditing();
}

void NewLocalTrackViewController::customSelectedCell(const platform::IndexPath &indexPath)
{
    if (indexPath.section != kListSection || indexPath.row >= m_logic->items().size())
        return;
    const LocalTrackListEntry &entry = m_logic->items().at(indexPath.row);
    // A track entry whose track cannot be obtained is ignored without a message.
    if (entry.isTrack() && !m_logic->trackAt(indexPath.row))
        return;
    const LocalTrackListLogic::Refusal refusal = m_logic->toggleMark(indexPath.row);
    if (refusal != LocalTrackListLogic::Refusal::None) {
        showRefusal(refusal, true);
        return;
    }
    // One tap changes one mark, so that row alone is reloaded. The title and the map button follow
    // from the whole selection and are worked out after the mark has changed.
    m_tableView->reloadRowsAtIndexPaths({indexPath});
    updateTitle();
    tryToChangeAddToMap();
}

void NewLocalTrackViewController::selectedAllButtonClick(UITrackAssistObject *, platform::BarButtonItem *)
{
    // Marking everything shows no refusal message, unlike a tap on a single row.
    m_logic->markAll();
    m_tableView->reloadData();
    tryToChangeAddToMap();
    updateTitle();
}

void NewLocalTrackViewController::cleaupButtonClick(UITrackAssistObject *, platform::BarButtonItem *)
{
    // Removes the marks but stays in selection mode, so the title falls back to a count of zero.
    resetAllSelected();
    tryToChangeAddToMap();
    updateTitle();
}

// ---- the map

void NewLocalTrackViewController::addToMapItemClick(UITrackAssistObject *assist, QToolButton *)
{
    // Filled by the logic through the pointer; the success alert takes its count and its jump
    // target from this list.
    QList<KorvaTrackInfoPtr> tracks;
    // NothingSelected and OverLimit return early, keeping selection mode and the marks so the user
    // can choose again. The other results go on to the common ending, which reloads the rows and
    // leaves the mode.
    switch (m_logic->showSelectionOnMap(true, &tracks)) {
    case LocalTrackListLogic::MapRequest::NothingSelected:
        assist->showNoSelectedAlertIfOnlyTrack(true);
        return;
    case LocalTrackListLogic::MapRequest::OverLimit:
        showMessage(trackListText(QStringLiteral("最多只能加载%d条轨迹到地图上"), {QString::number(LocalTrackStoreActions::kMaxTracksOnMap)}));
        return;
    case LocalTrackListLogic::MapRequest::Done:
        showLoadedAlert(tracks);
        break;
    case LocalTrackListLogic::MapRequest::LimitReached:
        showMessage(trackListText(QStringLiteral("已加载%d条轨迹\n不能加载更多轨迹"), {QString::number(LocalTrackStoreActions::kMaxTracksOnMap)}));
        break;
    case LocalTrackListLogic::MapRequest::Nothing:
        break;
    }
    m_tableView->reloadData();
    assist->addToMapItemToAdd(false);
    cancelEditing();
    postLoadedTracksChanged();
}

void NewLocalTrackViewController::cancelAddToMapItemClick(UITrackAssistObject *assist, QToolButton *)
{
    // With false the same call takes the tracks off the map. An empty selection is the one result
    // handled apart; the rest share the ending below.
    if (m_logic->showSelectionOnMap(false) == LocalTrackListLogic::MapRequest::NothingSelected) {
        assist->showNoSelectedAlertIfOnlyTrack(true);
        return;
    }
    m_tableView->reloadData();
    assist->addToMapItemToAdd(true);
    cancelEditing();
    postLoadedTracksChanged();
}

// Works on the list it is given instead of the marks, and leaves the selection mode, the table and
// the bar alone. Taking tracks off shows no success alert.
void NewLocalTrackViewController::addTracksToMap(const QList<KorvaTrackInfoPtr> &tracks, bool isAdd)
{
    const LocalTrackStoreActions::LoadResult result = m_logic->showOnMap(tracks, isAdd);
    if (result == LocalTrackStoreActions::LoadResult::OverLimit) {
        showMessage(trackListText(QStringLiteral("已加载%d条轨迹\n不能加载更多轨迹"), {QString::number(LocalTrackStoreActions::kMaxTracksOnMap)}));
        return;
    }
    if (result == LocalTrackStoreActions::LoadResult::Done && isAdd)
        showLoadedAlert(tracks);
}

void NewLocalTrackViewController::showLoadedAlert(const QList<KorvaTrackInfoPtr> &tracks)
{
    auto *alert = new QXAlertView(text("轨迹加载"),
                                  trackListText(QStringLiteral("成功加载%d条轨迹到地图上。立即跳转到地图主界面去查看所加载的轨迹？"),
                                                {QString::number(tracks.size())}),
                                  text("取消"), text("确定"));
    QPointer<NewLocalTrackViewController> self(this);
    // The lambda holds its own list of shared pointers, so the tracks stay alive for the jump even
    // if the rows change while the alert is open.
    alert->setOtherButtonAction([self, tracks](AlertView *) {
        if (self)
            self->jumpToMapWithTracks(tracks);
    });
    alert->show();
}

// The stack is popped without animation before the tracks are handed to the map. Without a
// navigation controller the pop is skipped, yet the tracks are still passed on.
void NewLocalTrackViewController::jumpToMapWithTracks(const QList<KorvaTrackInfoPtr> &tracks)
{
    if (platform::NavigationController *navigation = trackAssistObject()->currentNaviController()->navigationController())
        navigation->popToRootViewController(false);
    TrackListLinks::showTracksOnMainMap(tracks, 0.05);
}

// ---- move

void NewLocalTrackViewController::moveItemClick(UITrackAssistObject *assist, QToolButton *)
{
    if (!m_logic->hasSelection()) {
        assist->showNoSelectedAlert();
        return;
    }
    const KRDirectoryPtr top = m_logic->topDirectory();
    if (!top)
        return;
    // Set once a selection and a top folder are known to exist, so the early returns above leave
    // the flag untouched.
    m_lockUpdate = true;
    auto *move = new MoveToTrackViewController;
    // The move screen receives the top folder as its current one, and the folder shown here as the
    // source.
    move->setCurrentDirectory(top);
    move->setFromDirectory(currentDirectory());
    const LocalTrackListLogic::MoveSelection selection = m_logic->moveSelection();
    move->setMoveItems(selection.folders, selection.tracks);
    QPointer<NewLocalTrackViewController> self(this);
    move->setDidMoveItems([self](MoveToTrackViewController *screen, const QList<KorvaTrackInfoPtr> &moved) {
        // The screen was presented inside a navigation controller, so that wrapper is what must be
        // dismissed; the screen itself is the fallback. The rows are removed in the completion,
        // after the dismissal.
        QPointer<platform::ViewController> presented = screen->navigationController() ? static_cast<platform::ViewController *>(screen->navigationController()) : screen;
        if (presented)
            presented->dismissViewController(true, [self, moved] {
                if (self)
                    self->didMoveItems(moved);
            });
    });
    m_moveScreen = move;
    trackAssistObject()->currentNaviController()->presentViewController(NavigationBarConfit::initWithRootViewController(move, true), true);
}

// The list of moved tracks is not used: the rows to remove come from the marks, which must
// therefore still be set when this runs.
void NewLocalTrackViewController::didMoveItems(const QList<KorvaTrackInfoPtr> &)
{
    // Moved tracks stay on the map and keep their posts: only their rows go.
    deleteSelectedItems(moveItems(), false);
    QPointer<NewLocalTrackViewController> self(this);
    // Set slightly later than the 0.3 seconds after which removeRowsFromTable leaves selection
    // mode, so the data is normally refreshed once that has happened.
    platform::Dispatch::after(0.35, [self] {
        if (self)
            self->updateData();
    }, this);
}

// ---- backup

void NewLocalTrackViewController::uploadItemClick(UITrackAssistObject *assist, QToolButton *)
{
    const QList<KorvaTrackInfoPtr> tracks = selectedTracks();
    if (tracks.isEmpty()) {
        assist->showNoSelectedAlertIfOnlyTrack(true);
        return;
    }
    // Asked before anything starts, so a user sent to the login keeps the selection and the
    // editing bar.
    if (m_logic->needsLogin()) {
        m_lockUpdate = true;
        LoginManager::showUnLoggedAlertOpeningLogin();
        return;
    }
    // Selection mode ends whatever upLoadTracks reports, even when the device is offline.
    upLoadTracks(tracks);
    cancelEditing();
}

void NewLocalTrackViewController::upLoadTracks(const QList<KorvaTrackInfoPtr> &tracks)
{
    switch (m_logic->backUpTracks(tracks)) {
    // Both cases mean there was nothing left to upload and share one message. The cases that
    // return skip the reload at the end.
    case LocalTrackListLogic::BackupRequest::AllBackedUp:
    case LocalTrackListLogic::BackupRequest::NothingSelected:
        showMessage(text("你选择的轨迹均已上传"));
        return;
    case LocalTrackListLogic::BackupRequest::AllBackedUpOthersSkip:
        showMessage(text("你选择的轨迹均已上传\n(已自动忽略不是由您创建的轨迹)"));
        return;
    case LocalTrackListLogic::BackupRequest::Offline:
        ViewProgress::showMessageWithStatus(trackAssistObject()->currentNaviController()->view(), text("请检查网络连接"), MessageStatus::Error);
        return;
    case LocalTrackListLogic::BackupRequest::NeedsLogin:
    case LocalTrackListLogic::BackupRequest::Started:
        break;
    }
    m_tableView->reloadData();
}

// ---- delete

void NewLocalTrackViewController::deleteItemClick(UITrackAssistObject *assist, QToolButton *)
{
    // A swipe delete, even a refused one on a track, may have left a row here. Without the reset,
    // sureDelete would delete that row instead of the selection.
    m_singleIndexPath.reset();
    if (m_logic->hasSelection())
        assist->showAlearDelete();
    else
        assist->showNoSelectedAlert();
}

// Both kinds of delete are confirmed here: a remembered row means the swipe menu asked, no row
// means the editing bar did.
void NewLocalTrackViewController::sureDelete(UITrackAssistObject *, bool)
{
    if (m_singleIndexPath) {
        deleteForSide();
        return;
    }
    deleteSelectedItems(moveItems(), true);
}

// The entries passed in are not read; the marks in the logic decide. With deleteCache false, the
// path taken after a move, rows leave the list without the delete plan being run.
void NewLocalTrackViewController::deleteSelectedItems(const QList<LocalTrackListEntry> &, bool deleteCache)
{
    if (!m_logic->store())
        return;
    if (!deleteCache) {
        removeRowsFromTable(m_logic->removeRows(m_logic->markedRowIndexes()));
        postLoadedTracksChanged();
        return;
    }
    // Tracks being backed up are reported, and the plan still runs for the rest.
    const LocalTrackListLogic::DeletePlan plan = m_logic->planDelete();
    if (plan.refused)
        showMessage(text("轨迹正在备份，请稍后再试！"));
    QWidget *cover = trackAssistObject()->currentNaviController()->view();
    // A removed track cannot come back: the batch runs to its end.
    const LongTaskPtr task = LongTask::create(text("正在删除中..."), TaskCancel::None);
    task->setProgress(0);
    m_deleteTask = task;
    TaskProgressView::showInView(cover, task);
    QPointer<NewLocalTrackViewController> self(this);
    // The task is finished before the screen is checked, so the progress view is released even if
    // this screen has gone. After a partial failure the rows reported back are still removed,
    // keeping table and logic in step.
    m_logic->runDelete(plan, [self, task](const QList<int> &rows, bool allDeleted) {
        task->finish();
        if (!self)
            return;
        if (!allDeleted)
            ViewProgress::showMessageWithStatus(self->view(), text("删除失败"), MessageStatus::Error);
        self->removeRowsFromTable(rows);
        postLoadedTracksChanged();
    });
}

// Expects rows the logic has already dropped. Rows 2 and 5 go in one batch, both numbered as they
// stood before the removal.
void NewLocalTrackViewController::removeRowsFromTable(const QList<int> &rows)
{
    QList<platform::IndexPath> paths;
    for (int row : rows)
        paths.append({kListSection, row});
    m_tableView->beginUpdates();
    m_tableView->deleteRowsAtIndexPaths(paths);
    m_tableView->endUpdates();
    updateTitle();
    showEmptyStateIfNeeded();
    // Leaves the selection the rows were removed from, not one entered again since.
    const quint64 editing = m_editingGeneration;
    QPointer<NewLocalTrackViewController> self(this);
    // If the user has cancelled or re-entered meanwhile, the generation differs and this does
    // nothing; the mode check covers a delete made outside selection mode.
    platform::Dispatch::after(0.3, [self, editing] {
        if (self && self->m_editingGeneration == editing && self->trackAssistObject()->isEditting())
            self->cancelEditing();
    }, this);
}

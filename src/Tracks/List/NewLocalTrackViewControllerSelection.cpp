// Selection mode of the local track list and the batch actions of its editing bar: load on
// the map and off it, move, back up and delete.

#include "Tracks/List/NewLocalTrackViewController.h"

#include "Base/Navigation/AppNavigation.h"
#include "Controls/Alerts/QXAlertView.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Screens/NavigationBarConfit.h"
#include "Core/Account/LoginManager.h"
#include "Base/Network/InternetReachability.h"
#include "Map/ToolItems/CommonTrackSettingItem.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TabBarController.h"
#include "Tracks/Backup/TrackBackUpManager.h"
#include "Tracks/List/LocalTrackStoreActions.h"
#include "Tracks/List/MoveToTrackViewController.h"
#include "Tracks/List/TrackListLinks.h"
#include "Tracks/List/TrackListNotifications.h"
#include "Tracks/List/TrackListText.h"
#include "Tracks/Model/TrackInfoLayout.h"
#include "Tracks/Store/TrackDataManager.h"

#include <QToolButton>

namespace {

// Keeps the selection as check marks on the data itself: on the folder object for a folder, on the
// track's layout for a track. Taps and select-all set the marks, and each batch action collects
// its tracks or rows from them when it runs. Map loading and backup use a flat track list in which
// a ticked folder stands for its direct, non-busy tracks, while move and delete work on the ticked
// rows. Deleting does its store work on a background queue and returns to the main thread to drop
// the rows. Leaving selection mode clears the marks after a short delay, so actions must collect
// what they need first.
constexpr int kListSection = 1;

using platform::keytext::text;

void postLoadedTracksChanged()
{
    platform::NotificationCenter::defaultCenter().post(kUpdateMainTrackUploadSettingItem);
}

} // namespace

// ---- the marks

quint64 NewLocalTrackViewController::selectedRows() const
{
    // Counts ticked rows, not the tracks they stand for: a ticked folder with ten tracks and one
    // ticked track give 2. A track that the store cannot resolve is not counted.
    quint64 count = 0;
    for (const LocalTrackListEntry &entry : m_items) {
        if (entry.isFolder() && entry.folder->isChecked())
            ++count;
        else if (entry.isTrack()) {
            auto manager = TrackDataManager::manager();
            const KorvaTrackInfoPtr track = manager ? manager->trackFromURIRepresentation(entry.text) : nullptr;
            if (track && track->trackLayout()->isChecked())
                ++count;
        }
    }
    return count;
}

QList<KorvaTrackInfoPtr> NewLocalTrackViewController::selectedTracks()
{
    // One ticked track plus a ticked folder with three direct tracks, one of them busy, gives
    // three tracks. Tracks ticked on their own are not tested here, as busy ones are refused when
    // the marks are set.
    QList<KorvaTrackInfoPtr> tracks;
    auto manager = store();
    if (!manager)
        return tracks;
    for (const LocalTrackListEntry &entry : std::as_const(m_items)) {
        if (entry.isTrack()) {
            const KorvaTrackInfoPtr track = trackInfoFromURL(entry.text);
            if (track && track->trackLayout()->isChecked())
                tracks.append(track);
        } else if (entry.isFolder() && entry.folder->isChecked()) {
            // A folder acts for the tracks directly inside it, but never for busy ones.
            for (const KorvaTrackInfoPtr &track : LocalTrackStoreActions::tracksInDirectory(*manager, entry.folder->directory())) {
                if (!LocalTrackStoreActions::isBusy(track))
                    tracks.append(track);
            }
        }
    }
    return tracks;
}

QList<MyFolderPtr> NewLocalTrackViewController::selectedFolders() const
{
    QList<MyFolderPtr> folders;
    for (const LocalTrackListEntry &entry : m_items) {
        if (entry.isFolder() && entry.folder->isChecked())
            folders.append(entry.folder);
    }
    return folders;
}

QList<int> NewLocalTrackViewController::indexSetForSelected() const
{
    // The result is ascending and holds positions in the present m_items, so it must be used
    // before that list changes.
    QList<int> indexes;
    auto manager = TrackDataManager::manager();
    for (int i = 0; i < m_items.size(); ++i) {
        const LocalTrackListEntry &entry = m_items.at(i);
        if (entry.isFolder() && entry.folder->isChecked()) {
            indexes.append(i);
        } else if (entry.isTrack() && manager) {
            const KorvaTrackInfoPtr track = manager->trackFromURIRepresentation(entry.text);
            if (track && track->trackLayout()->isChecked())
                indexes.append(i);
        }
    }
    return indexes;
}

QList<LocalTrackListEntry> NewLocalTrackViewController::moveItems() const
{
    QList<LocalTrackListEntry> entries;
    // Returns copies of the entries in row order, with a folder kept as one entry and not replaced
    // by its tracks.
    for (int index : indexSetForSelected())
        entries.append(m_items.at(index));
    return entries;
}

void NewLocalTrackViewController::resetAllSelected()
{
    // The marks live on the data, so they are cleared even without a table; the reload only makes
    // the cells show it.
    for (const LocalTrackListEntry &entry : std::as_const(m_items)) {
        if (entry.isFolder())
            entry.folder->setIsChecked(false);
        else if (const KorvaTrackInfoPtr track = entry.isTrack() ? trackInfoFromURL(entry.text) : nullptr)
            track->trackLayout()->setIsChecked(false);
    }
    if (m_tableView)
        m_tableView->reloadData();
}

void NewLocalTrackViewController::updateTitle()
{
    // Outside selection mode the title belongs to the directory. This early return lets the row
    // removals call updateTitle in either mode.
    if (!trackAssistObject()->isEditting())
        return;
    const quint64 rows = selectedRows();
    trackAssistObject()->updateTitle(trackListText(QStringLiteral("已选择%d个"), {QString::number(rows)}));
    trackAssistObject()->updateSelectedAll(rows == 0, true);
}

void NewLocalTrackViewController::tryToChangeAddToMap()
{
    bool anyLoaded = false;
    // One loaded track is enough to switch the item away from adding: of three selected tracks
    // with one on the map, the argument is false. With nothing selected it is true.
    for (const KorvaTrackInfoPtr &track : selectedTracks())
        anyLoaded = anyLoaded || track->trackLoadOnMapStatus() != 0;
    trackAssistObject()->addToMapItemToAdd(!anyLoaded);
}

void NewLocalTrackViewController::managerItemClick(UITrackAssistObject *, QToolButton *)
{
    // Old marks are cleared first, because a reset from an earlier cancelEditing may still be
    // waiting for its delay. Open swipe actions are closed before the table enters editing.
    resetAllSelected();
    m_tableView->closeActions(false);
    m_tableView->setEditing(true, true);
    trackAssistObject()->setIsEditting(true);
    // Has to follow setIsEditting(true), since updateTitle does nothing before that.
    updateTitle();
}

void NewLocalTrackViewController::cancelEditing()
{
    if (m_tableView && m_tableView->isEditing())
        m_tableView->setEditing(false, true);
    trackAssistObject()->setIsEditting(false);
    // The directory name is set directly because updateTitle has just been switched off by the
    // line above.
    trackAssistObject()->updateTitle(m_currentDirectory ? m_currentDirectory->name() : QString());
    QPointer<NewLocalTrackViewController> self(this);
    // The marks and the ticked cells stay for 0.25 seconds after the mode ends. The weak pointer
    // covers a list that is destroyed in the meantime.
    platform::Dispatch::after(0.25, [self] {
        if (self)
            self->resetAllSelected();
    }, this);
}

void NewLocalTrackViewController::cancelButtonClick(UITrackAssistObject *, platform::BarButtonItem *)
{
    cancelEditing();
}

void NewLocalTrackViewController::customSelectedCell(const platform::IndexPath &indexPath)
{
    if (indexPath.section != kListSection || indexPath.row >= m_items.size())
        return;
    const LocalTrackListEntry &entry = m_items.at(indexPath.row);
    if (entry.isFolder()) {
        // A folder can be ticked even with busy tracks inside; those are sorted out later, when an
        // action collects its tracks.
        entry.folder->setIsChecked(!entry.folder->isChecked());
    } else if (entry.isTrack()) {
        const KorvaTrackInfoPtr track = trackInfoFromURL(entry.text);
        if (!track)
            return;
        // Both refusals return before the mark is changed, so the row, the title and the map item
        // stay as they were.
        if (track->isRecording()) {
            showMessage(text("正在续航的轨迹不能选择"), kMessageDuration);
            return;
        }
        if (LocalTrackStoreActions::isUploading(track)) {
            showMessage(text("正在备份的轨迹不能选择"), kMessageDuration);
            return;
        }
        track->trackLayout()->setIsChecked(!track->trackLayout()->isChecked());
    }
    // The mark is changed before the reload, so the redrawn row shows the new state. The title and
    // the map item are then worked out from the full selection.
    m_tableView->reloadRowsAtIndexPaths({indexPath});
    updateTitle();
    tryToChangeAddToMap();
}

void NewLocalTrackViewController::selectedAllButtonClick(UITrackAssistObject *, platform::BarButtonItem *)
{
    for (const LocalTrackListEntry &entry : std::as_const(m_items)) {
        if (entry.isFolder()) {
            entry.folder->setIsChecked(true);
        } else if (const KorvaTrackInfoPtr track = entry.isTrack() ? trackInfoFromURL(entry.text) : nullptr) {
            // What a single tap refuses, select-all leaves out too.
            track->trackLayout()->setIsChecked(!LocalTrackStoreActions::isBusy(track));
        }
    }
    m_tableView->reloadData();
    tryToChangeAddToMap();
    updateTitle();
}

void NewLocalTrackViewController::cleaupButtonClick(UITrackAssistObject *, platform::BarButtonItem *)
{
    // Clears the marks but leaves the table in editing mode, so the title goes back to a count of
    // zero.
    resetAllSelected();
    tryToChangeAddToMap();
    updateTitle();
}

// ---- the map

void NewLocalTrackViewController::addToMapItemClick(UITrackAssistObject *assist, QToolButton *)
{
    const QList<KorvaTrackInfoPtr> tracks = selectedTracks();
    if (tracks.isEmpty()) {
        assist->showNoSelectedAlertIfOnlyTrack(true);
        return;
    }
    // The sum may reach the limit but not pass it. If the limit were 20 with 15 tracks shown, 5
    // more would be accepted and 6 refused, before anything is loaded.
    if (tracks.size() + LocalTrackStoreActions::countOfTracksShownOnMap() > LocalTrackStoreActions::kMaxTracksOnMap) {
        showMessage(trackListText(QStringLiteral("最多只能加载%d条轨迹到地图上"), {QString::number(LocalTrackStoreActions::kMaxTracksOnMap)}));
        return;
    }
    addTracksToMap(tracks, true);
    m_tableView->reloadData();
    assist->addToMapItemToAdd(false);
    // Comes after the tracks were collected and the map was changed, because it starts the
    // clearing of the marks.
    cancelEditing();
    postLoadedTracksChanged();
}

void NewLocalTrackViewController::cancelAddToMapItemClick(UITrackAssistObject *assist, QToolButton *)
{
    const QList<KorvaTrackInfoPtr> tracks = selectedTracks();
    if (tracks.isEmpty()) {
        assist->showNoSelectedAlertIfOnlyTrack(true);
        return;
    }
    // Unloading needs no count against the limit, as it only lowers the number of tracks on the
    // map.
    addTracksToMap(tracks, false);
    m_tableView->reloadData();
    assist->addToMapItemToAdd(true);
    cancelEditing();
    postLoadedTracksChanged();
}

void NewLocalTrackViewController::addTracksToMap(const QList<KorvaTrackInfoPtr> &tracks, bool isAdd)
{
    const LocalTrackStoreActions::LoadResult result = LocalTrackStoreActions::addTracksToMap(tracks, isAdd);
    if (result == LocalTrackStoreActions::LoadResult::OverLimit) {
        showMessage(trackListText(QStringLiteral("已加载%d条轨迹\n不能加载更多轨迹"), {QString::number(LocalTrackStoreActions::kMaxTracksOnMap)}));
        return;
    }
    // The question about jumping to the map is asked only after a successful load. Unloading, and
    // any other result, ends here without a message.
    if (result != LocalTrackStoreActions::LoadResult::Done || !isAdd)
        return;
    auto *alert = new QXAlertView(text("轨迹加载"),
                                  trackListText(QStringLiteral("成功加载%d条轨迹到地图上。立即跳转到地图主界面去查看所加载的轨迹？"),
                                                {QString::number(tracks.size())}),
                                  text("取消"), text("确定"));
    QPointer<NewLocalTrackViewController> self(this);
    // The tracks are captured by value, so the jump shows the tracks just loaded even though the
    // marks are cleared while the alert is open.
    alert->setOtherButtonAction([self, tracks](AlertView *) {
        if (self)
            self->jumpToMapWithTracks(tracks);
    });
    alert->show();
}

void NewLocalTrackViewController::jumpToMapWithTracks(const QList<KorvaTrackInfoPtr> &tracks)
{
    // The pop is not animated, and it comes first so that the main map is asked to show the tracks
    // after the list has left the navigation stack.
    if (platform::NavigationController *navigation = trackAssistObject()->currentNaviController()->navigationController())
        navigation->popToRootViewController(false);
    TrackListLinks::showTracksOnMainMap(tracks, 0.05);
}

// ---- move

void NewLocalTrackViewController::moveItemClick(UITrackAssistObject *assist, QToolButton *)
{
    // Ticked folders are tested as well, so a selection made up only of folders can be moved.
    if (selectedCount() == 0 && selectedFolders().isEmpty()) {
        assist->showNoSelectedAlert();
        return;
    }
    auto manager = store();
    if (!manager)
        return;
    // Raised only after the selection and the store have been checked, so the early returns above
    // leave the flag untouched.
    m_lockUpdate = true;
    auto *move = new MoveToTrackViewController;
    move->setCurrentDirectory(manager->trackTopDirectory());
    move->setFromDirectory(m_currentDirectory);
    QList<MyFolderPtr> folders;
    QList<KorvaTrackInfoPtr> tracks;
    // Folders are handed over whole and not as their tracks, which is why moveItems is used here
    // and not selectedTracks. A track that cannot be resolved is left out.
    for (const LocalTrackListEntry &entry : moveItems()) {
        if (entry.isFolder())
            folders.append(entry.folder);
        else if (const KorvaTrackInfoPtr track = entry.isTrack() ? trackInfoFromURL(entry.text) : nullptr)
            tracks.append(track);
    }
    move->setMoveItems(folders, tracks);
    QPointer<NewLocalTrackViewController> self(this);
    move->setDidMoveItems([self](MoveToTrackViewController *screen, const QList<KorvaTrackInfoPtr> &moved) {
        // The move screen is presented inside a navigation controller, so that controller is the
        // one to dismiss. The screen itself is the fallback when it has none.
        QPointer<platform::ViewController> presented = screen->navigationController() ? static_cast<platform::ViewController *>(screen->navigationController()) : screen;
        if (presented)
            presented->dismissViewController(true, [self, moved] {
                // Runs as the completion of the dismissal, so the rows are removed once the list
                // is visible again.
                if (self)
                    self->didMoveItems(moved);
            });
    });
    m_moveScreen = move;
    trackAssistObject()->currentNaviController()->presentViewController(NavigationBarConfit::initWithRootViewController(move, true), true);
}

void NewLocalTrackViewController::didMoveItems(const QList<KorvaTrackInfoPtr> &)
{
    // Moved tracks stay on the map and keep their posts: only their rows go.
    deleteSelectedItems(moveItems(), false);
    QPointer<NewLocalTrackViewController> self(this);
    // The wait is a little longer than the 0.3 seconds after which removeEntriesAt leaves
    // selection mode, so the list is rebuilt from the store after that step.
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
    // A user id of 0 means nobody is signed in. The method returns without cancelEditing, so the
    // selection is still there after the login prompt.
    if (TrackBackUpManager::loggedInUserId() == 0) {
        m_lockUpdate = true;
        LoginManager::showUnLoggedAlertOpeningLogin();
        return;
    }
    upLoadTracks(tracks);
    cancelEditing();
}

void NewLocalTrackViewController::upLoadTracks(const QList<KorvaTrackInfoPtr> &tracks)
{
    const qint64 uid = TrackBackUpManager::loggedInUserId();
    QList<KorvaTrackInfoPtr> kept;
    bool skippedOthers = false;
    for (const KorvaTrackInfoPtr &track : tracks) {
        // With user id 7, tracks created by 0 or 7 count as own and one created by 9 is skipped.
        // Of the own tracks, those with status 0 or 4 are queued; one with status 2 is dropped.
        const bool own = track->createrId() == 0 || track->createrId() == uid;
        if (!own) {
            skippedOthers = true;
            continue;
        }
        const qint8 status = track->trackBackUpMarkStatus();
        if (status == 0 || status == 4)
            kept.append(track);
    }
    // Skipped tracks are mentioned only when nothing is left to upload. If at least one track is
    // kept, the others are dropped without a message.
    if (kept.isEmpty()) {
        showMessage(skippedOthers ? text("你选择的轨迹均已上传\n(已自动忽略不是由您创建的轨迹)") : text("你选择的轨迹均已上传"));
        return;
    }
    // Tested after the filter, so a selection with nothing to upload gets that answer even without
    // a network.
    if (InternetReachability().currentReachabilityStatus() == InternetReachability::NotReachable) {
        ViewProgress::showMessageWithStatus(trackAssistObject()->currentNaviController()->view(), text("请检查网络连接"), MessageStatus::Error);
        return;
    }
    for (const KorvaTrackInfoPtr &track : kept) {
        // Set before the track is handed to the backup manager, so the flag is already in place
        // when the task is added.
        track->setUploadattAchment(true);
        TrackBackUpManager::sharedInstance().addTrackBackUpTaskForTrack(track);
    }
    m_tableView->reloadData();
}

// ---- delete

void NewLocalTrackViewController::deleteItemClick(UITrackAssistObject *assist, QToolButton *)
{
    // Forgets a path left from a swipe delete whose confirmation was cancelled; otherwise
    // sureDelete would remove that row in place of the selection.
    m_singleIndexPath.reset();
    if (selectedCount() > 0 || !selectedFolders().isEmpty())
        assist->showAlearDelete();
    else
        assist->showNoSelectedAlert();
}

void NewLocalTrackViewController::sureDelete(UITrackAssistObject *, bool)
{
    // The same confirmation serves both kinds of delete, and the stored path alone tells them
    // apart.
    if (m_singleIndexPath) {
        deleteForSide();
        return;
    }
    deleteSelectedItems(moveItems(), true);
}

void NewLocalTrackViewController::deleteSelectedItems(const QList<LocalTrackListEntry> &entries, bool deleteCache)
{
    const QList<int> indexes = indexSetForSelected();
    auto manager = store();
    if (!manager)
        return;
    // After a move the data lives on in another directory, so only the rows go and the store is
    // not touched.
    if (!deleteCache) {
        removeEntriesAt(indexes);
        postLoadedTracksChanged();
        return;
    }
    // A folder that holds a busy track anywhere below it stays, with that track.
    QList<int> removable;
    QList<KRDirectoryPtr> folders;
    QList<KorvaTrackInfoPtr> tracks;
    bool refused = false;
    // Example: with row 1 a busy track, row 2 a free one and row 4 a folder with a busy track
    // below it, removable ends as 2 alone and the refusal message is shown once.
    for (int index : indexes) {
        const LocalTrackListEntry &entry = m_items.at(index);
        if (entry.isFolder()) {
            if (LocalTrackStoreActions::firstBusyTrackBelow(*manager, entry.folder->directory())) {
                refused = true;
                continue;
            }
            folders.append(entry.folder->directory());
            // Takes the tracks at every depth, unlike selectedTracks, because removing the folder
            // affects all of them and each has to come off the map too.
            tracks += LocalTrackStoreActions::tracksBelowDirectory(*manager, entry.folder->directory());
        } else if (const KorvaTrackInfoPtr track = entry.isTrack() ? trackInfoFromURL(entry.text) : nullptr) {
            if (LocalTrackStoreActions::isBusy(track)) {
                refused = true;
                continue;
            }
            tracks.append(track);
        }
        // Also reached by a track row that no longer resolves: there is nothing to delete in the
        // store, but its row still goes.
        removable.append(index);
    }
    if (refused)
        showMessage(text("轨迹正在备份，请稍后再试！"));
    // Off the map and posts hidden here on the main thread; the store work runs behind the
    // loading view.
    QList<KorvaTrackInfoPtr> loaded;
    for (const KorvaTrackInfoPtr &track : std::as_const(tracks)) {
        LocalTrackStoreActions::testRemoveMileStoneForTrack(track);
        if (track->trackLoadOnMapStatus() != 0)
            loaded.append(track);
    }
    LocalTrackStoreActions::addTracksToMap(loaded, false);
    QWidget *cover = trackAssistObject()->currentNaviController()->view();
    ViewProgress::startLoadingWithText(cover, text("正在删除中..."));
    QPointer<NewLocalTrackViewController> self(this);
    QPointer<QWidget> coverView(cover);
    // The lists are captured by value, so the worker does not touch m_items or the marks. The
    // pointer to this list is only followed back on the main thread.
    platform::Dispatch::async(platform::QueuePriority::Default, [self, coverView, tracks, folders, removable] {
        if (auto worker = TrackDataManager::manager()) {
            // Tracks are removed before the directories, so the explicit track removals do not
            // depend on what removing a directory does to its contents.
            for (const KorvaTrackInfoPtr &track : tracks)
                worker->removeTrack(track, KorvaTrackInfo::StoreMarkTrack);
            for (const KRDirectoryPtr &folder : folders)
                worker->removeDirectory(folder);
        }
        platform::Dispatch::runOnMain([self, coverView, removable] {
            // Stopped before the test for this list, so the loading view also disappears when the
            // list was closed during the delete.
            if (coverView)
                ViewProgress::stopLoading(coverView);
            if (!self)
                return;
            self->removeEntriesAt(removable);
            postLoadedTracksChanged();
        });
    });
}

void NewLocalTrackViewController::removeEntriesAt(QList<int> indexes)
{
    // Removing from the highest index down keeps the lower ones valid. For 1 and 3 in a list of
    // five, 3 goes first and then 1; the other way round, index 3 would by then hold the former
    // entry 4.
    std::sort(indexes.begin(), indexes.end());
    QList<platform::IndexPath> paths;
    for (auto it = indexes.crbegin(); it != indexes.crend(); ++it) {
        if (*it > 0 && *it < m_items.size()) {
            m_items.removeAt(*it);
            // The path keeps the row number from before the update, which is what one batch of row
            // deletions refers to. Row 0 and rows out of range are left out of both lists.
            paths.append({kListSection, *it});
        }
    }
    m_tableView->beginUpdates();
    m_tableView->deleteRowsAtIndexPaths(paths);
    m_tableView->endUpdates();
    updateTitle();
    showEmptyStateIfNeeded();
    QPointer<NewLocalTrackViewController> self(this);
    platform::Dispatch::after(0.3, [self] {
        // The mode is tested again after the wait, because the user may have left it already, and
        // single-row deletes do not need it at all.
        if (self && self->trackAssistObject()->isEditting())
            self->cancelEditing();
    }, this);
}

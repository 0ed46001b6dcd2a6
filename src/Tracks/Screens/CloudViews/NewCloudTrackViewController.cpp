/*
 * Shows the signed-in user's tracks stored in the cloud as a paged list that can be filtered,
 * sorted, searched, and ticked for download, collecting or deletion. Every load goes out through
 * one network helper with the current type filter and the saved sort order, and its answer
 * replaces or extends m_items, the list the table callbacks read. Ticks live on each track's
 * layout object, so the selection actions scan m_items rather than ask the table. Deleting runs
 * from a confirmation to a server request, and rows leave the list only after the server accepts.
 * Tab bar, title and editing state belong to a second helper, which calls back here when its
 * buttons are tapped.
 */
#include "Tracks/Screens/CloudViews/NewCloudTrackViewController.h"

#include "Controls/Alerts/AlertUtility.h"
#include "Controls/Choices/ChooseTableView.h"
#include "Base/Text/TextSizing.h"
#include "Controls/Navigation/TransitionAssistObject.h"
#include "Controls/Overlays/LoadingViewHUD.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Screens/NavigationBarConfit.h"
#include "Controls/Style/Palette.h"
#include "Account/Services/LoginManager.h"
#include "Core/Setting/SettingManager.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/NavigationController.h"
#include "Tracks/Services/Backup/TrackDownloadManager.h"
#include "Tracks/Screens/CloudViews/CloudTrackDetailTransitionViewController.h"
#include "Tracks/Screens/CloudViews/CloudTrackRows.h"
#include "Tracks/Kit/List/TrackAssistTabBar.h"
#include "Controls/Icons/Icons.h"
#include "Tracks/Services/Backup/TrackUploadManager.h"
#include "Tracks/Services/List/TrackListNotifications.h"
#include "Tracks/Services/List/TrackListText.h"
#include "Tracks/Services/Model/TrackInfoLayout.h"
#include "Tracks/Services/Store/TrackDataManager.h"

#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QToolButton>

#include <algorithm>

namespace {

using platform::keytext::text;

// Keeps the order of the tracks given. Every entry must be non-null, as each one is dereferenced.
QList<qint64> idsOf(const QList<KorvaTrackInfoPtr> &tracks)
{
    QList<qint64> ids;
    for (const KorvaTrackInfoPtr &track : tracks)
        ids.append(track->trackId());
    return ids;
}

} // namespace

NewCloudTrackViewController::NewCloudTrackViewController(QObject *parent) : UIBaseTableViewController(parent)
{
    setStyle(platform::TableView::Style::Grouped);
}

// Observers go first, then running requests are cancelled and the helper loses its delegate, so no
// notification or late answer reaches a half-destroyed controller. An album view still on screen
// is dismissed too, because it holds this object as its delegate.
NewCloudTrackViewController::~NewCloudTrackViewController()
{
    platform::NotificationCenter &center = platform::NotificationCenter::defaultCenter();
    center.removeObserver(m_uploadObserver);
    center.removeObserver(m_signOutObserver);
    if (m_networkTrackAssistObject) {
        m_networkTrackAssistObject->cancelAllRequest();
        m_networkTrackAssistObject->setDelegate(nullptr);
    }
    if (m_albumView)
        m_albumView->dismiss();
}

// Turns the saved sort choice into the order value the request carries. The first two are swapped,
// so 0 gives 1 and 1 gives 0; 2 to 5 pass unchanged, and anything outside is clamped, so 9 gives 5
// and -1 gives 0.
qint8 NewCloudTrackViewController::orderForSortType(qint64 sortType)
{
    if (sortType == 0 || sortType == 1)
        return qint8(1 - sortType);
    return qint8(qBound(qint64(0), sortType, qint64(5)));
}

// Created on first use and then kept, because it also holds the current page that loadDataMore
// counts on from.
TrackAssistObject *NewCloudTrackViewController::networkTrackAssistObject()
{
    if (!m_networkTrackAssistObject)
        m_networkTrackAssistObject = std::make_unique<TrackAssistObject>(this);
    return m_networkTrackAssistObject.get();
}

// Created on first use and switched to its cloud mode before the delegate is set. Code that must
// not create it as a side effect, such as viewDidLayoutSubviews, reads the member directly.
UITrackAssistObject *NewCloudTrackViewController::trackAssistObject()
{
    if (!m_trackAssistObject) {
        m_trackAssistObject = new UITrackAssistObject(this, this);
        m_trackAssistObject->setIsCloud(true);
        m_trackAssistObject->setDelegate(this);
    }
    return m_trackAssistObject;
}

// The result can be null, so callers check it. A null is not remembered as final: the next call
// asks for the manager again.
std::shared_ptr<TrackDataManager> NewCloudTrackViewController::store()
{
    if (!m_trackDataManager)
        m_trackDataManager = TrackDataManager::manager();
    return m_trackDataManager;
}

// Progress overlays and messages all go on this one view, so a loading overlay started in one
// method can be stopped in another, such as the one that receives the answer.
QWidget *NewCloudTrackViewController::overlayView()
{
    return trackAssistObject()->currentNaviController()->view();
}

// ---- loading

void NewCloudTrackViewController::loadData()
{
    // The overlay stays until getMyCloudTracks stops it, on success and on error alike. updateData
    // asks for the same page without an overlay, for cases where the refresh control or the
    // present rows already give feedback.
    ViewProgress::startLoadingWithText(overlayView(), text("请稍候..."));
    loadDataAtIndex(1);
}

void NewCloudTrackViewController::loadDataAtIndex(quint64 page)
{
    // The sort choice is read from the settings at each request, so a new choice must be saved
    // before the reload is started.
    const qint64 sortType = SettingManager::defaultManager().cloudTrackSortType();
    networkTrackAssistObject()->getMyTrackCloudWithPageInfo(pageinfoWithPageIndex(qint16(page), kPageSize), m_trackType,
                                                            orderForSortType(sortType));
}

void NewCloudTrackViewController::updateData()
{
    loadDataAtIndex(1);
}

void NewCloudTrackViewController::loadDataMore()
{
    // Continues from the page the network helper reports as current: after page 3 it asks for page
    // 4.
    loadDataAtIndex(networkTrackAssistObject()->currentPage() + 1);
}

void NewCloudTrackViewController::refreshControlDidTriggerRefresh(VBRefreshControl *)
{
    updateData();
}

void NewCloudTrackViewController::korvaneLoadMoreControlDidTriggerLoadMore(KorvaneLoadMoreControl *)
{
    loadDataMore();
}

void NewCloudTrackViewController::getMyCloudTracks(TrackAssistObject &object, const std::optional<CloudTrackList> &tracks,
                                                   const NetworkAssistResponse &response)
{
    // Set for failures as well, since from here on an empty list means something; before the first
    // answer showEmptyStateIfNeeded shows nothing.
    m_answered = true;
    ViewProgress::stopLoadingAnimated(overlayView(), false);
    if (response.error()) {
        // A failed load has to end both the pull-to-refresh and the load-more spinner, as either
        // could have started it. Passing false keeps load-more available for another try, and rows
        // already loaded stay.
        if (refreshControl())
            refreshControl()->refreshControlDidFinishedLoading(table());
        if (loadMoreControl())
            loadMoreControl()->korvaneLoadMoreControlDidLoadAll(false, table());
        ViewProgress::showMessageWithStatus(overlayView(), response.error()->message(), MessageStatus::Error);
        showEmptyStateIfNeeded(true);
        return;
    }
    // Pages count from 1. With a current page of 0 the answer is not merged into the list; only
    // the refresh spinner is ended.
    const quint64 page = object.currentPage();
    if (page == 0) {
        if (refreshControl())
            refreshControl()->refreshControlDidFinishedLoading(table());
        return;
    }
    const CloudTrackList received = tracks.value_or(CloudTrackList());
    // Page 1 starts the list afresh, whether it came from a refresh, a filter or a sort change;
    // later pages are appended below. Clearing only now, not when the request is sent, keeps the
    // old rows visible while waiting.
    if (page == 1) {
        if (refreshControl())
            refreshControl()->refreshControlDidFinishedLoading(table());
        m_items.clear();
    }
    m_items.append(received);
    if (table())
        table()->reloadData();
    // A page shorter than kPageSize is taken as the last one. If the total is an exact multiple of
    // the page size, one more load, which brings no rows, is needed to find the end.
    if (loadMoreControl())
        loadMoreControl()->korvaneLoadMoreControlDidLoadAll(received.size() < kPageSize, table());
    // New rows arrive unticked or replace ticked ones, so the selected count in the title is
    // worked out again; outside editing this does nothing.
    updateTitle();
    showEmptyStateIfNeeded();
}

// Shows or hides the placeholder according to m_items. A failure with rows still in the list hides
// it, because the rows are more useful than the failure text.
void NewCloudTrackViewController::showEmptyStateIfNeeded(bool failed)
{
    if (!table() || !m_answered)
        return;
    if (!m_items.isEmpty()) {
        EmptyDataSetView::hideInView(table(), false);
        return;
    }
    // A failed load says so and offers a reload: "no tracks" would read as the truth.
    EmptyDataSetView *empty = EmptyDataSetView::showInView(table(), Icons::image(IconId::Sad, 80),
                                                           failed ? KRLocalizedString(kLoadFailedText) : text("您的云端还没有轨迹"));
    if (!empty)
        return;
    // The button handler reads this member when tapped, not when built, so the tap follows the
    // latest outcome that was shown.
    m_lastLoadFailed = failed;
    // The placeholder can outlive a particular load or the controller itself, so the handler holds
    // a weak pointer and checks it before use.
    QPointer<NewCloudTrackViewController> self(this);
    empty->showActionButton(kRefreshButtonName, failed ? text("重新加载") : text("刷新"), [self] {
        if (!self)
            return;
        if (self->m_lastLoadFailed)
            self->loadData(); // behind the overlay, so the tap is seen to do something
        else
            self->updateData();
    });
}

// ---- filter and sort

void NewCloudTrackViewController::filterButtonClick()
{
    trackAssistObject()->showFilterTableView();
}

void NewCloudTrackViewController::showFilterButton()
{
    trackAssistObject()->showFilterButton();
}

void NewCloudTrackViewController::didSelectedFilterWithId(UITrackAssistObject *, quint64 menuId)
{
    // The menu's own id for all types becomes 0, the value sent when no type is chosen; other ids
    // are sent as they are. The member keeps the filter for later pages and refreshes.
    m_trackType = menuId == UITrackAssistObject::kAllTypesMenuId ? 0 : qint8(menuId);
    // Ends an overlay left by a load still running before starting the one with the new text.
    ViewProgress::stopLoadingAnimated(overlayView(), false);
    ViewProgress::startLoadingWithText(overlayView(), text("正在加载..."));
    loadDataAtIndex(1);
}

void NewCloudTrackViewController::sortItemClick(UITrackAssistObject *, QToolButton *item)
{
    if (!item)
        return;
    // Disabled while the menu is open, so a second tap can't stack another menu on top.
    item->setEnabled(false);
    auto *menu = new ChooseTableView(QRect(0, 0, 300, 300), platform::TableView::Style::Plain, view());
    QStringList titles;
    // Titles are added in sort-type order, 0 to 5, so the row index chosen in the menu is the sort
    // type itself and can be saved without translation.
    for (int i = 0; i < 6; ++i)
        titles.append(UITrackAssistObject::textForSortType(i));
    menu->setTitles(titles);
    menu->setSelectIndex(SettingManager::defaultManager().cloudTrackSortType());
    QPointer<NewCloudTrackViewController> self(this);
    QPointer<QToolButton> button(item);
    // Runs on every dismissal, so the button is enabled before the checks. An index outside 0 to
    // 5, or the order already in use, ends here without a reload.
    menu->setDismissWithSelectAtIndex([self, button](ChooseTableView *, qint64 index) {
        if (button)
            button->setEnabled(true);
        if (!self || index < 0 || index > 5 || index == SettingManager::defaultManager().cloudTrackSortType())
            return;
        // Must come before updateData, which reads the order back from the settings.
        SettingManager::defaultManager().setCloudTrackSortType(index);
        // Odd sort types get the reversed icon: 3 shows icon_sort_reverse, 2 shows icon_sort.
        if (button)
            TrackAssistTabBar::setItemLook(button, UITrackAssistObject::sortTitleForSortType(index),
                                           index % 2 == 1 ? QStringLiteral("icon_sort_reverse") : QStringLiteral("icon_sort"));
        if (self->refreshControl() && self->table())
            self->refreshControl()->refreshControlDidStartLoading(self->table());
        self->updateData();
    });
    menu->showInView(view());
}

// ---- editing

quint64 NewCloudTrackViewController::selectedCount() const
{
    return quint64(std::count_if(m_items.begin(), m_items.end(),
                                 [](const KorvaTrackInfoPtr &t) { return t->trackLayout()->isChecked(); }));
}

// With rememberRows set, the ids of the ticked tracks also overwrite m_pendingDeleteIds, so only
// the delete path passes true.
QList<KorvaTrackInfoPtr> NewCloudTrackViewController::selectedItems(bool rememberRows)
{
    QList<KorvaTrackInfoPtr> chosen;
    for (const KorvaTrackInfoPtr &track : std::as_const(m_items)) {
        if (track->trackLayout()->isChecked())
            chosen.append(track);
    }
    if (rememberRows)
        m_pendingDeleteIds = idsOf(chosen);
    return chosen;
}

// Keeps the tracks that the local store doesn't hold under their track id. If the store can't be
// had, all of them count as still to download.
QList<KorvaTrackInfoPtr> NewCloudTrackViewController::needDownloadFromSelectedItems(const QList<KorvaTrackInfoPtr> &tracks)
{
    QList<KorvaTrackInfoPtr> pending;
    auto manager = store();
    for (const KorvaTrackInfoPtr &track : tracks) {
        if (!manager || !manager->trackInfoByTrackOrSportID(track->trackId(), KorvaTrackInfo::StoreMarkTrack))
            pending.append(track);
    }
    return pending;
}

// Gives the first match, or nullopt when the track isn't among the loaded rows. The index is valid
// only until m_items next changes.
std::optional<qsizetype> NewCloudTrackViewController::indexOfTrackId(qint64 trackId) const
{
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        if (m_items.at(i)->trackId() == trackId)
            return i;
    }
    return std::nullopt;
}

void NewCloudTrackViewController::resetAllSelected()
{
    for (const KorvaTrackInfoPtr &track : std::as_const(m_items))
        track->trackLayout()->setIsChecked(false);
    if (table())
        table()->reloadData();
}

// Does nothing outside editing, so callers may call it after any change to the list or the ticks.
// With no ticks, count == 0 is passed as true to the helper's select-all control.
void NewCloudTrackViewController::updateTitle()
{
    if (!trackAssistObject()->isEditting())
        return;
    const quint64 count = selectedCount();
    trackAssistObject()->updateTitle(trackListText(QStringLiteral("已选择%d个"), {QString::number(count)}));
    trackAssistObject()->updateSelectedAll(count == 0, true);
}

// Flips the tick on the track, then reloads that one row so its cell picks it up. A row past the
// end, possible if the list shrank meanwhile, is ignored.
void NewCloudTrackViewController::toggleRow(int row)
{
    if (row < 0 || row >= m_items.size())
        return;
    const auto layout = m_items.at(row)->trackLayout();
    layout->setIsChecked(!layout->isChecked());
    if (table())
        table()->reloadRowsAtIndexPaths({{0, row}});
    updateTitle();
}

void NewCloudTrackViewController::managerItemClick(UITrackAssistObject *, QToolButton *)
{
    if (!table())
        return;
    // Editing starts with nothing ticked, whatever a late reset of the last round left.
    for (const KorvaTrackInfoPtr &track : std::as_const(m_items))
        track->trackLayout()->setIsChecked(false);
    table()->closeActions(false);
    table()->reloadData();
    // The rows read their editing style from the assist object when the table enters editing:
    // switch it first, or rows not reloaded later keep the delete control.
    trackAssistObject()->setIsEditting(true);
    table()->setEditing(true, true);
    updateTitle();
}

// Common exit from editing, also reached after a swipe deletion when no editing is on; the two
// checks make it harmless then and leave the title alone.
void NewCloudTrackViewController::cancelEditing()
{
    if (table() && table()->isEditing())
        table()->setEditing(false, true);
    if (trackAssistObject()->isEditting()) {
        trackAssistObject()->setIsEditting(false);
        trackAssistObject()->updateTitle(text("我的轨迹"));
    }
    QPointer<NewCloudTrackViewController> self(this);
    // The ticks are cleared 0.25 seconds later, so the full reload doesn't cut into the animated
    // exit from editing. The weak pointer covers a controller closed in between.
    platform::Dispatch::after(0.25, [self] {
        if (self)
            self->resetAllSelected();
    }, this);
}

void NewCloudTrackViewController::leaveEditingLater(double seconds)
{
    QPointer<NewCloudTrackViewController> self(this);
    platform::Dispatch::after(seconds, [self] {
        if (self)
            self->cancelEditing();
    }, this);
}

void NewCloudTrackViewController::cancelButtonClick(UITrackAssistObject *, platform::BarButtonItem *)
{
    cancelEditing();
}

// Ticks every loaded row; pages loaded afterwards are not included.
void NewCloudTrackViewController::selectedAllButtonClick(UITrackAssistObject *, platform::BarButtonItem *)
{
    for (const KorvaTrackInfoPtr &track : std::as_const(m_items))
        track->trackLayout()->setIsChecked(true);
    if (table())
        table()->reloadData();
    updateTitle();
}

void NewCloudTrackViewController::cleaupButtonClick(UITrackAssistObject *, platform::BarButtonItem *)
{
    resetAllSelected();
    updateTitle();
}

// Queues only the ticked tracks not yet stored locally. With 5 ticked and 2 stored, 3 are queued;
// with all 5 stored only a message appears. Either way editing ends, while an empty selection
// leaves it on.
void NewCloudTrackViewController::downloadItemClick(UITrackAssistObject *assist, QToolButton *)
{
    const QList<KorvaTrackInfoPtr> chosen = selectedItems(false);
    if (chosen.isEmpty()) {
        assist->showNoSelectedAlert();
        return;
    }
    const QList<KorvaTrackInfoPtr> pending = needDownloadFromSelectedItems(chosen);
    if (pending.isEmpty()) {
        ViewProgress::showMessage(overlayView(), text("选择的轨迹都已经下载过啦"));
    } else {
        ViewProgress::showMessage(overlayView(), text("开始下载"));
        for (const KorvaTrackInfoPtr &track : pending)
            TrackDownloadManager::sharedInstance().addDownloadForTrackInfo(track, false);
    }
    cancelEditing();
}

void NewCloudTrackViewController::collectItemClick(UITrackAssistObject *assist, QToolButton *)
{
    const QList<KorvaTrackInfoPtr> chosen = selectedItems(false);
    if (chosen.isEmpty()) {
        assist->showNoSelectedAlert();
        return;
    }
    // Only one album view is kept at a time, so an earlier one is dismissed before its pointer is
    // replaced.
    if (m_albumView) {
        m_albumView->dismiss();
        m_albumView = nullptr;
    }
    auto *albumView = new AddTrackToAlbumView;
    // Ids and delegate are set before show, so the view has its tracks and somewhere to report
    // from the start. Editing stays on until collectTrackSuccess answers.
    albumView->setTrackIDs(idsOf(chosen));
    albumView->setAddTrackDelegate(this);
    m_albumView = albumView;
    albumView->show();
}

// Called for failure too, despite its name. The view is forgotten first, then the outcome is
// shown, with a default text if the failure brings no message, and editing ends in both cases.
void NewCloudTrackViewController::collectTrackSuccess(bool success, const TrackAlbumDataPtr &album,
                                                      const std::optional<QString> &message)
{
    m_albumView = nullptr;
    if (success)
        ViewProgress::showMessage(overlayView(),
                                  trackListText(QStringLiteral("已成功收藏至专辑%@"), {album ? album->name : QString()}));
    else
        ViewProgress::showMessage(overlayView(), message.value_or(text("收藏失败")));
    cancelEditing();
}

// ---- deleting

void NewCloudTrackViewController::deleteItemClick(UITrackAssistObject *assist, QToolButton *)
{
    if (selectedCount() == 0) {
        assist->showNoSelectedAlert();
        return;
    }
    showAlertWithDeleteTracks(selectedItems(true));
}

// Shared by the toolbar and the swipe action. One track with a local copy is enough to switch to
// the text saying that local copies remain; without a store the plain warning is used.
void NewCloudTrackViewController::showAlertWithDeleteTracks(const QList<KorvaTrackInfoPtr> &tracks)
{
    auto manager = store();
    const bool anyLocal = std::any_of(tracks.begin(), tracks.end(), [&](const KorvaTrackInfoPtr &track) {
        return manager && manager->trackInfoByTrackOrSportID(track->trackId(), KorvaTrackInfo::StoreMarkTrack);
    });
    const QString title = anyLocal ? text("确定删除轨迹吗？") : text("警告");
    const QString message = anyLocal ? text("云端删除后本地轨迹仍会保留，自动备份不会再上传它，需要时可手动备份")
                                     : text("确定将此轨迹从云端删除吗");
    QPointer<NewCloudTrackViewController> self(this);
    // The handler copies the list, so confirming deletes exactly the tracks asked about, even if
    // ticks or rows change while the alert is open. Only button 1 confirms.
    UIAlertViewUtility::showYesOrNoWithMsg(title, message, [self, tracks](int button) {
        if (self && button == 1)
            self->deletetTracks(tracks);
    });
}

void NewCloudTrackViewController::deletetTracks(const QList<KorvaTrackInfoPtr> &tracks)
{
    if (tracks.isEmpty())
        return;
    // The server's answer doesn't say which tracks it concerns, so the ids are kept here for
    // deleteTracksResponse.
    m_pendingDeleteIds = idsOf(tracks);
    ViewProgress::startLoadingWithText(overlayView(), text("正在删除..."));
    networkTrackAssistObject()->deleteTracks(m_pendingDeleteIds);
}

void NewCloudTrackViewController::deleteTracksResponse(TrackAssistObject &, const NetworkAssistResponse &response)
{
    ViewProgress::stopLoadingAnimated(overlayView(), false);
    // On failure the rows, ticks and editing mode stay as they are, so the user can try again.
    // Code -1 is reported as an expired login, everything else as a plain failure.
    if (response.error()) {
        const bool expired = response.error()->code() == -1;
        ViewProgress::showMessageWithStatus(overlayView(), expired ? text("您的登录已失效，请重新登录") : text("删除失败"), MessageStatus::Error);
        return;
    }
    // Copied and cleared before the rows are removed, so the finished deletion leaves no ids
    // behind.
    const QList<qint64> ids = m_pendingDeleteIds;
    m_pendingDeleteIds.clear();
    removeTracksWithIds(ids, true);
    updateTitle();
    // Editing lasts 0.3 seconds longer so the row removal can be seen first; cancelEditing then
    // clears the ticks another 0.25 seconds later.
    leaveEditingLater(0.3);
}

// Common removal for deletions made here, in the search screen and in the detail screen. Ids not
// among the loaded rows are ignored.
void NewCloudTrackViewController::removeTracksWithIds(const QList<qint64> &ids, bool animated)
{
    const QSet<qint64> gone(ids.begin(), ids.end());
    QList<platform::IndexPath> paths;
    // Walking backwards keeps the lower indexes valid after each removal, and every path recorded
    // is the row's position before the update. Removing rows 1 and 3 of five records 3, then 1.
    for (qsizetype i = m_items.size() - 1; i >= 0; --i) {
        if (gone.contains(m_items.at(i)->trackId())) {
            m_items.removeAt(i);
            paths.append({0, int(i)});
        }
    }
    if (table()) {
        // m_items is already shorter at this point, so numberOfRowsInSection agrees with the rows
        // being deleted. Without animation, or when nothing matched, a plain reload is enough.
        if (animated && !paths.isEmpty()) {
            table()->beginUpdates();
            table()->deleteRowsAtIndexPaths(paths);
            table()->endUpdates();
        } else {
            table()->reloadData();
        }
    }
    showEmptyStateIfNeeded();
}

// Not animated: the deletion happened in the search screen presented over this list.
void NewCloudTrackViewController::trackViewControllerDeleteWithIds(SearchCloudTrackViewController *, const QList<qint64> &ids)
{
    removeTracksWithIds(ids, false);
}

// ---- detail

void NewCloudTrackViewController::cloudTrackDetailViewControllerDidDeleteTrack(NewCloudTrackDetailViewController *,
                                                                               const KorvaTrackInfoPtr &track)
{
    if (track)
        removeTracksWithIds({track->trackId()}, false);
    // Leaves the detail screen of the deleted track; this happens even if no track was passed.
    if (platform::NavigationController *navigation = trackAssistObject()->currentNaviController()->navigationController())
        navigation->popViewController(true);
}

void NewCloudTrackViewController::cloudTrackDetailViewControllerUpdateTrackData(NewCloudTrackDetailViewController *,
                                                                                const KorvaTrackInfoPtr &track)
{
    if (!track)
        return;
    // Swaps in the newer track object at the same position, so the order stays as the server gave
    // it. A track not in the list is not added.
    if (const std::optional<qsizetype> index = indexOfTrackId(track->trackId()))
        m_items[*index] = track;
    if (table())
        table()->reloadData();
}

// ---- search

void NewCloudTrackViewController::searchBarShouldBeginEditing()
{
    // The transition object is kept in a member and used again for later searches. It must be set
    // on the navigation controller before presenting, or the fade would not apply.
    if (!m_transitionAssistObject)
        m_transitionAssistObject = new TransitionAssistObject(this);
    m_transitionAssistObject->setAnimationName(QStringLiteral("FadeAnimation"));
    auto *search = new SearchCloudTrackViewController;
    search->setStyle(platform::TableView::Style::Grouped);
    search->setDelegate(this);
    platform::NavigationController *navigation = NavigationBarConfit::initWithRootViewController(search, true);
    navigation->setTransitioningDelegate(m_transitionAssistObject);
    trackAssistObject()->currentNaviController()->presentViewController(navigation, true);
}

// The search bar is only a button in the shape of a field: releasing the mouse on it opens the
// search screen, and the event is consumed there. All other events go to the base class.
bool NewCloudTrackViewController::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease && watched == m_searchBar) {
        searchBarShouldBeginEditing();
        return true;
    }
    return UIBaseTableViewController::eventFilter(watched, event);
}

// ---- table

int NewCloudTrackViewController::numberOfRowsInSection(platform::TableView *, int)
{
    return int(m_items.size());
}

platform::TableViewCell *NewCloudTrackViewController::cellForRowAtIndexPath(platform::TableView *tableView,
                                                                            const platform::IndexPath &indexPath)
{
    // value() yields a null track for a row past the end, where at() would be out of range; the
    // height callback does the same.
    return CloudTrackRows::cell(tableView, m_items.value(indexPath.row));
}

double NewCloudTrackViewController::heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &indexPath)
{
    return CloudTrackRows::height(m_items.value(indexPath.row));
}

bool NewCloudTrackViewController::canEditRowAtIndexPath(platform::TableView *, const platform::IndexPath &indexPath)
{
    return indexPath.row < m_items.size();
}

// Selecting several rows uses ticks, so the delete control is turned off then; outside that mode
// the Delete style allows a single row to be deleted.
platform::TableViewCell::EditingStyle NewCloudTrackViewController::editingStyleForRowAtIndexPath(platform::TableView *,
                                                                                                  const platform::IndexPath &)
{
    return trackAssistObject()->isEditting() ? platform::TableViewCell::EditingStyle::None
                                             : platform::TableViewCell::EditingStyle::Delete;
}

QString NewCloudTrackViewController::titleForDeleteConfirmationButtonForRowAtIndexPath(platform::TableView *,
                                                                                       const platform::IndexPath &)
{
    return text("删除");
}

// Nothing is removed from the table here. The row stays through the confirmation and the request,
// and goes only when the server has accepted.
void NewCloudTrackViewController::commitEditingStyle(platform::TableView *, platform::TableViewCell::EditingStyle style,
                                                     const platform::IndexPath &indexPath)
{
    if (style != platform::TableViewCell::EditingStyle::Delete || indexPath.row >= m_items.size())
        return;
    showAlertWithDeleteTracks({m_items.at(indexPath.row)});
}

// A tap has two meanings: in editing it flips the tick and stops there, otherwise it opens the
// detail screen. The second needs both a track and a navigation controller to push on.
void NewCloudTrackViewController::didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath)
{
    if (trackAssistObject()->isEditting()) {
        tableView->deselectRowAtIndexPath(indexPath, false);
        toggleRow(indexPath.row);
        return;
    }
    tableView->deselectRowAtIndexPath(indexPath, true);
    const KorvaTrackInfoPtr track = m_items.value(indexPath.row);
    platform::NavigationController *navigation = trackAssistObject()->currentNaviController()->navigationController();
    if (!track || !navigation)
        return;
    CloudTrackDetailTransitionViewController *detail = CloudTrackRows::makeDetail(track, this);
    // Set before the push, so the thumbnail id is in place when the detail screen appears.
    detail->trackDetailVC()->setThumbnail(CloudTrackInfo::thumbnail(*track));
    navigation->pushViewController(detail, true);
}

// ---- lifecycle

void NewCloudTrackViewController::viewDidLoad()
{
    UIBaseTableViewController::viewDidLoad();
    platform::TableView *list = tableView();
    list->setBackgroundColor(Palette::color(PaletteRole::Background));
    // Without this, taps in editing mode would not reach didSelectRowAtIndexPath and rows could
    // not be ticked.
    list->setAllowsSelectionDuringEditing(true);
    m_searchBar = new QLineEdit;
    m_searchBar->setPlaceholderText(text("search"));
    // Read-only and without focus, the field never takes text itself; eventFilter turns a click on
    // it into opening the search.
    m_searchBar->setReadOnly(true);
    m_searchBar->setFocusPolicy(Qt::NoFocus);
    m_searchBar->setStyleSheet(QStringLiteral("QLineEdit { background: white; border: 6px solid %1;"
                                              " border-radius: 10px; padding: 0 8px; }").arg(Palette::css(PaletteRole::FieldBackground)));
    auto *header = new QWidget;
    header->resize(view()->width(), 44);
    header->setStyleSheet(QStringLiteral("background: %1;").arg(Palette::css(PaletteRole::FieldBackground)));
    m_searchBar->setParent(header);
    m_searchBar->setGeometry(0, 0, header->width(), 44);
    m_searchBar->installEventFilter(this);
    list->setTableHeaderView(header);

    platform::NotificationCenter &center = platform::NotificationCenter::defaultCenter();
    QPointer<NewCloudTrackViewController> self(this);
    // A finished upload adds a track to the cloud, so page 1 is loaded again without an overlay.
    // Both observers are kept in members for the destructor to remove.
    m_uploadObserver = center.addObserver(this, kUploadTrackSuccessNote, nullptr, [self](const platform::Notification &) {
        if (self)
            self->updateData();
    });
    // After signing out the list has no account to show, so the whole stack returns to its root.
    m_signOutObserver = center.addObserver(this, kDidFinishSignOutBusinessHandleNote, nullptr, [self](const platform::Notification &) {
        if (!self)
            return;
        if (platform::NavigationController *navigation = self->trackAssistObject()->currentNaviController()->navigationController())
            navigation->popToRootViewController(true);
    });
    // Keeps the bottom of the table clear of the tab bar that setupCloudTabBar adds below.
    setBottomOffset(float(UITrackAssistObject::kBarHeight));
    setupRefrshControl();
    setupLoadMoreControl();
    trackAssistObject()->setupCloudTabBar();
    // Laid out once by hand after the header and tab bar exist. The first load comes last, when
    // the table and its refresh and load-more controls are ready for the answer.
    viewDidLayoutSubviews();
    loadData();
}

void NewCloudTrackViewController::viewDidLayoutSubviews()
{
    UIBaseTableViewController::viewDidLayoutSubviews();
    // The header and search bar have fixed geometry, so their width must follow the view at each
    // layout. The header is installed only after m_searchBar is made, so finding it means the
    // field exists.
    if (QWidget *header = tableView()->tableHeaderView()) {
        header->resize(view()->width(), 44);
        m_searchBar->setGeometry(0, 0, view()->width(), 44);
    }
    if (m_trackAssistObject)
        m_trackAssistObject->updateFrame();
}

/*
 * Shows the user's points held on the server, page by page, and lets them be filtered, checked,
 * deleted, opened or synced into the local store. Requests go out through serverObject() and come
 * back as delegate calls; m_items holds the pages loaded so far and is the table's data. Selection
 * lives in the points' own checked flags, while assistObject() holds the editing state and runs
 * the bars. Deletion is in two steps: the rows are noted in m_selectedRows before the request and
 * removed when the server confirms. Syncing counts one report per point until none is left.
 */
#include "Points/Screens/List/NewCloudInterestPointViewController.h"

#include "Controls/Alerts/AlertUtility.h"
#include "Base/Text/TextSizing.h"
#include "Controls/Overlays/LoadingViewHUD.h"
#include "Controls/Overlays/TaskProgressView.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Navigation/TransitionAssistObject.h"
#include "Controls/Screens/NavigationBarConfit.h"
#include "Controls/Style/Palette.h"
#include "Points/Screens/Detail/CloudPointDetailViewController.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/NavigationController.h"
#include "Points/Screens/Cells/NewInterestPointCell.h"
#include "Controls/Icons/Icons.h"
#include "Points/Logic/List/LocalPointStoreActions.h"
#include "Points/Services/Store/KDInterestedPointManager.h"
#include "Points/Services/Upload/InterestPointUploader.h"
#include "Tracks/Kit/List/TrackListLinks.h"

#include <QPushButton>
#include <QEvent>
#include <QSet>

#include <algorithm>

namespace {

const QString kCellId = QStringLiteral("cellIdentifier");

using platform::keytext::text;

} // namespace

NewCloudInterestPointViewController::NewCloudInterestPointViewController(QObject *parent)
    : UIBaseTableViewController(parent)
{
    setStyle(platform::TableView::Style::Grouped);
}

NewCloudInterestPointViewController::~NewCloudInterestPointViewController()
{
    // The observer, the request and the delegates all lead back to this object, so they are cut
    // before its members go away.
    platform::NotificationCenter::defaultCenter().removeObserver(m_uploadObserver);
    if (m_server) {
        m_server->cancelHttps();
        m_server->setDelegate(nullptr);
    }
    if (m_downloader)
        m_downloader->setDelegate(nullptr);
}

UIInterestPointAssistObject *NewCloudInterestPointViewController::assistObject()
{
    if (!m_assistObject) {
        m_assistObject = new UIInterestPointAssistObject(this);
        m_assistObject->setIsCloud(true);
        m_assistObject->setDelegate(this);
    }
    return m_assistObject;
}

InterestPointAssistObject *NewCloudInterestPointViewController::serverObject()
{
    if (!m_server)
        m_server = std::make_unique<InterestPointAssistObject>(this);
    return m_server.get();
}

QWidget *NewCloudInterestPointViewController::overlayView()
{
    // Overlays are laid over the navigation controller's view rather than the table, so every
    // start and stop must use this same view.
    return assistObject()->currentNaviController()->view();
}

// ---- loading

void NewCloudInterestPointViewController::updateData()
{
    // Pages count from 1, and an answer for page 1 replaces the list instead of extending it.
    loadDataAtIndex(1);
}

void NewCloudInterestPointViewController::loadDataAtIndex(quint64 page)
{
    serverObject()->searchMyInterestPoints(m_pointType, QString(), PageInfo{qint16(page), qint16(kPageSize)});
}

void NewCloudInterestPointViewController::loadDataMore()
{
    loadDataAtIndex(serverObject()->currentPage() + 1);
}

void NewCloudInterestPointViewController::refreshControlDidTriggerRefresh(VBRefreshControl *)
{
    updateData();
}

void NewCloudInterestPointViewController::korvaneLoadMoreControlDidTriggerLoadMore(KorvaneLoadMoreControl *)
{
    loadDataMore();
}

void NewCloudInterestPointViewController::searchMyInterestPoints(InterestPointAssistObject &object,
                                                                 const std::optional<InterestPointList> &points,
                                                                 const NetworkAssistResponse &response)
{
    // Set for failures too: from here on showEmptyStateIfNeeded() may show something, whereas
    // before the first answer an empty list means only that nothing has arrived.
    m_answered = true;
    ViewProgress::stopLoadingAnimated(overlayView(), false);
    if (response.error()) {
        if (refreshControl())
            refreshControl()->refreshControlDidFinishedLoading(table());
        // Passing false keeps further loading possible after an error. The items already loaded
        // stay in place.
        if (loadMoreControl())
            loadMoreControl()->korvaneLoadMoreControlDidLoadAll(false, table());
        ViewProgress::showMessageWithStatus(overlayView(), response.error()->message(), MessageStatus::Error);
        showEmptyStateIfNeeded(true);
        return;
    }
    const InterestPointList page = points.value_or(InterestPointList());
    // Page 1 comes from a refresh, a filter change or a first load, so the old rows are dropped;
    // later pages are added at the end.
    if (object.currentPage() <= 1) {
        if (refreshControl())
            refreshControl()->refreshControlDidFinishedLoading(table());
        m_items.clear();
    }
    m_items.append(page);
    if (table())
        table()->reloadData();
    // A page that is not full is taken as the last. With exactly two full pages of points, page 2
    // still leaves loading open, and only the empty page 3 closes it.
    m_allLoaded = page.size() < kPageSize;
    if (loadMoreControl())
        loadMoreControl()->korvaneLoadMoreControlDidLoadAll(m_allLoaded, table());
    // A newly loaded page ends selection mode, including when it came from loading more.
    cancelEditing();
    assistObject()->updateFilterButton();
    showEmptyStateIfNeeded();
}

void NewCloudInterestPointViewController::updateDataForAsyn()
{
    auto store = KDInterestedPointManager::sharedStore();
    for (const InterestPointDataPtr &point : std::as_const(m_items)) {
        // The server id links a cloud point to its local copy. A match marks the point as synced
        // and lends it the local id; without one only the mark is cleared and the id is left
        // alone.
        const InterestPointDataPtr local = store ? store->getInterestPointWithRemoteId(point->upLoadId()) : nullptr;
        point->setIsSynced(local != nullptr);
        if (local)
            point->setInterestPointID(local->interestPointID());
    }
    if (table())
        table()->reloadData();
}

void NewCloudInterestPointViewController::showEmptyStateIfNeeded(bool failed)
{
    if (!table() || !m_answered)
        return;
    if (!m_items.isEmpty()) {
        EmptyDataSetView::hideInView(table(), false);
        return;
    }
    // A failed load says so and offers a reload: "no points" would read as the truth.
    EmptyDataSetView *empty = EmptyDataSetView::showInView(table(), Icons::image(IconId::Sad, 80),
                                                           failed ? KRLocalizedString(kLoadFailedText) : text("您的云端还没有兴趣点"));
    if (!empty)
        return;
    // Stored before the button is offered, because the tap handler reads it later to decide
    // whether to put up the loading overlay.
    m_lastLoadFailed = failed;
    QPointer<NewCloudInterestPointViewController> self(this);
    empty->showActionButton(kRefreshButtonName, failed ? text("重新加载") : text("刷新"), [self] {
        if (!self)
            return;
        if (self->m_lastLoadFailed) // behind the overlay, so the tap is seen to do something
            ViewProgress::startLoadingWithText(self->overlayView(), text("正在加载..."));
        self->updateData();
    });
}

// ---- filter

void NewCloudInterestPointViewController::filterButtonClick()
{
    assistObject()->showFilterTableView();
}

void NewCloudInterestPointViewController::didSelectedFilterWithId(UIInterestPointAssistObject *, quint64 menuId)
{
    // The menu id doubles as the point type, except for the entry for all types, which is mapped
    // to its own constant. The choice stays in m_pointType, so later pages are requested with the
    // same filter.
    m_pointType = menuId == UIInterestPointAssistObject::kAllTypesMenuId ? InterestPointData::kAllPointTypes : qint64(menuId);
    // Takes down an overlay that may still be up from an earlier load before starting a new one.
    ViewProgress::stopLoadingAnimated(overlayView(), false);
    ViewProgress::startLoadingWithText(overlayView(), text("正在加载..."));
    loadDataAtIndex(1);
}

// ---- selection

quint64 NewCloudInterestPointViewController::selectedCount() const
{
    return quint64(std::count_if(m_items.begin(), m_items.end(), [](const InterestPointDataPtr &p) { return p->isChecked(); }));
}

InterestPointList NewCloudInterestPointViewController::selectedItems(bool rememberRows)
{
    InterestPointList chosen;
    QList<int> rows;
    for (int i = 0; i < m_items.size(); ++i) {
        if (m_items.at(i)->isChecked()) {
            chosen.append(m_items.at(i));
            rows.append(i);
        }
    }
    // Only a deletion needs the rows, for when the server answers. The sync passes false and so
    // leaves the rows of a deletion under way untouched.
    if (rememberRows)
        m_selectedRows = rows;
    return chosen;
}

InterestPointList NewCloudInterestPointViewController::needBackupFromSelectedItems(const InterestPointList &points)
{
    InterestPointList pending;
    for (const InterestPointDataPtr &point : points) {
        if (!point->isSynced())
            pending.append(point);
    }
    return pending;
}

qsizetype NewCloudInterestPointViewController::indexOfUploadId(qint64 serverId) const
{
    // The leading :: reaches the free function, which this member of the same name would otherwise
    // hide. Callers take a negative result as not found.
    return ::indexOfUploadId(m_items, serverId);
}

void NewCloudInterestPointViewController::resetAllSelected()
{
    for (const InterestPointDataPtr &point : std::as_const(m_items))
        point->setIsChecked(false);
}

void NewCloudInterestPointViewController::updateTitle()
{
    // Outside selection mode the title is not this method's to change, so callers may call it
    // freely.
    if (!assistObject()->isEditting())
        return;
    const quint64 count = selectedCount();
    QString title = text("已选择%lu个");
    // The count replaces the placeholder as plain text: with three points checked, 已选择%lu个 becomes
    // 已选择3个.
    title.replace(QStringLiteral("%lu"), QString::number(count));
    assistObject()->updateTitle(title);
    assistObject()->updateRightItemWithSelectedNone(count == 0, true);
}

void NewCloudInterestPointViewController::toggleRow(int row)
{
    // Guards the lookup against a row that is no longer in the list.
    if (row < 0 || row >= m_items.size())
        return;
    m_items.at(row)->setIsChecked(!m_items.at(row)->isChecked());
    if (table())
        table()->reloadRowsAtIndexPaths({{0, row}});
    updateTitle();
}

void NewCloudInterestPointViewController::managerItemClick(UIInterestPointAssistObject *, QToolButton *)
{
    // A row still showing its delete confirmation is reset by the reload before the whole table
    // enters editing.
    if (UIInterestPointAssistObject::ishowingDeleteConfirmationForTableView(table()))
        table()->reloadData();
    table()->setEditing(true, true);
    // Must come before updateTitle(), which does nothing until the editing state is set.
    assistObject()->setIsEditting(true);
    updateTitle();
}

void NewCloudInterestPointViewController::cancelEditing()
{
    if (table() && table()->isEditing())
        table()->setEditing(false, true);
    if (assistObject()->isEditting())
        assistObject()->setIsEditting(false);
    QPointer<NewCloudInterestPointViewController> self(this);
    // The checks are cleared a quarter of a second after editing ends, not at once, so code that
    // runs right after cancelEditing() still finds them set. The flags are cleared even if the
    // table was not being edited. The QPointer covers the screen going away in the meantime.
    platform::Dispatch::after(0.25, [self] {
        if (self)
            self->resetAllSelected();
    }, this);
}

void NewCloudInterestPointViewController::cancelButtonClick(UIInterestPointAssistObject *, platform::BarButtonItem *)
{
    cancelEditing();
}

void NewCloudInterestPointViewController::selectedAllButtonClick(UIInterestPointAssistObject *, platform::BarButtonItem *)
{
    // Covers the loaded pages only; points still on the server are not selected.
    for (const InterestPointDataPtr &point : std::as_const(m_items))
        point->setIsChecked(true);
    updateTitle();
}

void NewCloudInterestPointViewController::cleaupButtonClick(UIInterestPointAssistObject *, platform::BarButtonItem *)
{
    resetAllSelected();
    updateTitle();
}

// ---- deleting from the server

void NewCloudInterestPointViewController::deleteItemClick(UIInterestPointAssistObject *assist, QToolButton *)
{
    if (selectedCount() == 0)
        assist->showNoSelectedAlert();
    else
        assist->showAlearDelete();
}

void NewCloudInterestPointViewController::sureDelete(UIInterestPointAssistObject *, bool sure)
{
    // Passing true records the checked rows, which the answer to the deletion needs to find what
    // to remove.
    if (sure)
        deletePoints(selectedItems(true));
}

// Callers must fill m_selectedRows first, as sureDelete() and commitEditingStyle() do: the request
// carries server ids, but the rows are removed by position. Nothing leaves the list until the
// server has answered.
void NewCloudInterestPointViewController::deletePoints(const InterestPointList &points)
{
    if (points.isEmpty())
        return;
    QList<qint64> ids;
    for (const InterestPointDataPtr &point : points)
        ids.append(point->upLoadId());
    ViewProgress::startLoadingWithText(overlayView(), text("正在删除..."));
    serverObject()->deleteMyInterestPointFromCloud(ids);
}

void NewCloudInterestPointViewController::deleteMyInterestPointFromCloudFinshed(InterestPointAssistObject &,
                                                                                const NetworkAssistResponse &response)
{
    ViewProgress::stopLoadingAnimated(overlayView(), false);
    if (response.error()) {
        ViewProgress::showMessageWithStatus(overlayView(), text("删除失败"), MessageStatus::Error);
        return;
    }
    QList<int> rows = m_selectedRows;
    // Highest row first, so that a removal does not shift the rows still to come. For rows 1 and
    // 4, taking out 1 first would move the old row 4 to 3, and removing 4 would then hit the old
    // row 5.
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    QList<platform::IndexPath> paths;
    for (int row : std::as_const(rows)) {
        if (row < 0 || row >= m_items.size())
            continue;
        // The data shrinks before the table is told, so numberOfRowsInSection() already gives the
        // new count when the table updates.
        m_items.removeAt(row);
        paths.append({0, row});
    }
    m_selectedRows.clear();
    if (table() && !paths.isEmpty()) {
        table()->beginUpdates();
        table()->deleteRowsAtIndexPaths(paths);
        table()->endUpdates();
    }
    updateTitle();
    showEmptyStateIfNeeded();
    QPointer<NewCloudInterestPointViewController> self(this);
    platform::Dispatch::after(0.3, [self] {
        if (self)
            self->cancelEditing();
    }, this);
}

// ---- syncing into the local store

void NewCloudInterestPointViewController::downloadItemClick(UIInterestPointAssistObject *assist, QToolButton *)
{
    const InterestPointList chosen = selectedItems(false);
    if (chosen.isEmpty()) {
        assist->showNoSelectedAlert();
        return;
    }
    ViewProgress::stopLoadingAnimated(overlayView(), false);
    // Points already in the local store are left out; if that leaves none, the user is told so and
    // selection mode ends shortly after.
    const InterestPointList pending = needBackupFromSelectedItems(chosen);
    if (pending.isEmpty()) {
        ViewProgress::showMessage(overlayView(), text("选择的兴趣点已经同步了"));
        QPointer<NewCloudInterestPointViewController> self(this);
        platform::Dispatch::after(0.3, [self] {
            if (self)
                self->cancelEditing();
        }, this);
        return;
    }
    if (!m_downloader) {
        m_downloader = std::make_unique<InterestPointDownloader>();
        m_downloader->setDelegate(this);
    }
    // Both counters and the task are set up before downloadPoints(), because each report reads
    // them.
    m_syncCount = quint64(pending.size());
    m_syncTotal = m_syncCount;
    // A point is stored with its files as it comes: the sync runs to its end.
    m_syncTask = LongTask::create(text("正在同步..."), TaskCancel::None);
    m_syncTask->setProgress(0);
    TaskProgressView::showInView(overlayView(), m_syncTask);
    m_downloader->downloadPoints(pending);
}

// Called once for each point reported, whether it succeeded or failed, so failures also move the
// task to its end. With four points the first report leaves three and sets the progress to (4 - 3)
// / 4 = 0.25; the fourth leaves none and finishes the task.
void NewCloudInterestPointViewController::syncReported()
{
    // Checked first so that an extra report cannot take the count below zero.
    if (m_syncCount > 0)
        --m_syncCount;
    if (!m_syncTask)
        return;
    if (m_syncCount == 0)
        m_syncTask->finish();
    else if (m_syncTotal > 0)
        m_syncTask->setProgress(double(m_syncTotal - m_syncCount) / double(m_syncTotal));
}

void NewCloudInterestPointViewController::interestPointDownloadingFinished(InterestPointDownloader &,
                                                                           const InterestPointDataPtr &point)
{
    syncReported();
    if (point) {
        // Looked up by server id, since the list may have changed while the point was being
        // downloaded; a point no longer listed is ignored.
        const qsizetype row = indexOfUploadId(point->upLoadId());
        if (row >= 0)
            m_items.at(row)->setIsChecked(false);
    }
    if (m_syncCount == 0) {
        ViewProgress::showMessageWithStatus(overlayView(), text("同步完毕"), MessageStatus::Success);
        QPointer<NewCloudInterestPointViewController> self(this);
        // Selection mode stays until the message has had its time on screen.
        platform::Dispatch::after(ViewProgress::kMessageDuration, [self] {
            if (self)
                self->cancelEditing();
        }, this);
    }
    if (table())
        table()->reloadData();
}

void NewCloudInterestPointViewController::interestPointDownloadingFailed(InterestPointDownloader &, const InterestPointDataPtr &)
{
    syncReported();
    if (m_syncCount == 0)
        ViewProgress::showMessage(overlayView(), text("同步失败"));
    cancelEditing();
}

// ---- table

int NewCloudInterestPointViewController::numberOfRowsInSection(platform::TableView *, int)
{
    return int(m_items.size());
}

platform::TableViewCell *NewCloudInterestPointViewController::cellForRowAtIndexPath(platform::TableView *tableView,
                                                                                     const platform::IndexPath &indexPath)
{
    return NewInterestPointCell::dequeueShowing(tableView, kCellId, 1, m_items.value(indexPath.row));
}

platform::TableViewCell::EditingStyle NewCloudInterestPointViewController::editingStyleForRowAtIndexPath(platform::TableView *tableView,
                                                                                                          const platform::IndexPath &)
{
    // In selection mode a tap checks the row, so the delete style is offered only outside it.
    return assistObject()->isEditting() ? platform::TableViewCell::EditingStyle::None
                                        : platform::TableViewCell::EditingStyle::Delete;
}

void NewCloudInterestPointViewController::commitEditingStyle(platform::TableView *, platform::TableViewCell::EditingStyle style,
                                                             const platform::IndexPath &indexPath)
{
    if (style != platform::TableViewCell::EditingStyle::Delete || indexPath.row >= m_items.size())
        return;
    // Deleting a single row shares the path of the checked rows, so its row is noted here as the
    // only one. The point is captured by shared pointer and stays valid while the question is
    // open, and only button 1 goes on to delete.
    m_selectedRows = {indexPath.row};
    const InterestPointDataPtr point = m_items.at(indexPath.row);
    QPointer<NewCloudInterestPointViewController> self(this);
    UIAlertViewUtility::showYesOrNoWithMsg(text("确定删除该兴趣点吗？"), [self, point](int button) {
        if (self && button == 1)
            self->deletePoints({point});
    });
}

void NewCloudInterestPointViewController::didSelectRowAtIndexPath(platform::TableView *tableView,
                                                                  const platform::IndexPath &indexPath)
{
    // One tap has two meanings: in selection mode it flips the check, otherwise it opens the
    // detail screen, with this object passed along to hear of a sync made there.
    if (assistObject()->isEditting()) {
        tableView->deselectRowAtIndexPath(indexPath, false);
        toggleRow(indexPath.row);
        return;
    }
    tableView->deselectRowAtIndexPath(indexPath, true);
    CloudPointDetailViewController::pushForPoint(assistObject()->currentNaviController()->navigationController(),
                                                 m_items.value(indexPath.row), this);
}

void NewCloudInterestPointViewController::cloudPointDetailViewControllerDidSyncPointId(CloudPointDetailViewController *,
                                                                                      qint64 serverId)
{
    // The detail screen reports a server id, not a row, and the list may have been reloaded since
    // the tap; an id not found is ignored.
    const qsizetype at = indexOfUploadId(serverId);
    if (at < 0)
        return;
    m_items.at(at)->setIsSynced(true);
    if (table())
        table()->reloadRowsAtIndexPaths({platform::IndexPath{0, int(at)}});
}

void NewCloudInterestPointViewController::searchBarShouldBeginEditing()
{
    if (!m_transitionAssistObject)
        m_transitionAssistObject = new TransitionAssistObject(this);
    m_transitionAssistObject->setAnimationName(QStringLiteral("FadeAnimation"));
    // The search runs in a screen of its own, presented in a new navigation controller. Deletions
    // made there come back through pointViewControllerDeleteWithIds().
    auto *search = new SearchCloudInterestPointViewController;
    search->setStyle(platform::TableView::Style::Grouped);
    search->setDelegate(this);
    platform::NavigationController *navigation = NavigationBarConfit::initWithRootViewController(search, true);
    navigation->setTransitioningDelegate(m_transitionAssistObject);
    assistObject()->currentNaviController()->presentViewController(navigation, true);
}

void NewCloudInterestPointViewController::pointViewControllerDeleteWithIds(SearchCloudInterestPointViewController *,
                                                                            const QList<qint64> &ids)
{
    const QSet<qint64> gone(ids.begin(), ids.end());
    // Matched by server id because rows in the search results do not correspond to rows here. No
    // request is sent; only this list is brought up to date.
    m_items.removeIf([&gone](const InterestPointDataPtr &point) { return gone.contains(point->upLoadId()); });
    if (table())
        table()->reloadData();
    showEmptyStateIfNeeded();
}

bool NewCloudInterestPointViewController::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease && watched == m_searchBar) {
        searchBarShouldBeginEditing();
        // Returning true consumes the release. The field is read-only and takes no focus, so it
        // serves as a button for the search screen.
        return true;
    }
    return UIBaseTableViewController::eventFilter(watched, event);
}

// ---- lifecycle

void NewCloudInterestPointViewController::viewDidLoad()
{
    UIBaseTableViewController::viewDidLoad();
    m_pointType = InterestPointData::kAllPointTypes;
    platform::NotificationCenter &center = platform::NotificationCenter::defaultCenter();
    // Removing the earlier observer first keeps a repeated load of the view from registering
    // twice, which would fetch the list twice per upload.
    center.removeObserver(m_uploadObserver);
    QPointer<NewCloudInterestPointViewController> self(this);
    m_uploadObserver = center.addObserver(this, kHasUploadInterestPointDataNotification, nullptr, [self](const platform::Notification &) {
        if (self)
            self->updateData();
    });
    // Keeps room at the bottom for the assist object's bar.
    setBottomOffset(UIInterestPointAssistObject::kBarHeight);
    setupRefrshControl();
    setupLoadMoreControl();
    m_searchBar = new QLineEdit;
    m_searchBar->setPlaceholderText(KRLocalizedString(QStringLiteral("search")));
    m_searchBar->setReadOnly(true);
    m_searchBar->setFocusPolicy(Qt::NoFocus);
    m_searchBar->setStyleSheet(QStringLiteral("QLineEdit { background: white; border: 6px solid %1;"
                                              " border-radius: 10px; padding: 0 8px; }").arg(Palette::css(PaletteRole::FieldBackground)));
    auto *header = new QWidget;
    header->resize(375, 44);
    m_searchBar->setParent(header);
    m_searchBar->setGeometry(0, 0, 375, 44);
    m_searchBar->installEventFilter(this);
    tableView()->setTableHeaderView(header);
    assistObject()->setupCloudTabBar();
    // Run by hand once the bar has been set up, so that updateFrame() places it without waiting
    // for the next layout pass.
    viewDidLayoutSubviews();
}

void NewCloudInterestPointViewController::viewDidLayoutSubviews()
{
    UIBaseTableViewController::viewDidLayoutSubviews();
    // Tests the member instead of calling assistObject(), so a layout pass does not create the
    // object as a side effect.
    if (m_assistObject)
        m_assistObject->updateFrame();
}

void NewCloudInterestPointViewController::viewWillAppear(bool animated)
{
    UIBaseTableViewController::viewWillAppear(animated);
    // The local store may have changed while this page was out of sight, so the synced marks are
    // worked out again each time it appears.
    updateDataForAsyn();
}

void NewCloudInterestPointViewController::viewDidAppear(bool animated)
{
    UIBaseTableViewController::viewDidAppear(animated);
    if (refreshControl())
        refreshControl()->refreshControlDidStartLoading(table());
    else
        updateData();
    // This overlay stays until searchMyInterestPoints() takes it down, which it does for a failed
    // answer as well as a good one.
    ViewProgress::startLoading(overlayView());
}

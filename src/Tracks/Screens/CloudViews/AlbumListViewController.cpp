/*
 * Runs a paged table of albums, either the user's own or those they liked, depending on the list
 * type. Pull-to-refresh asks for page 1 and load-more for the page after the current one; both
 * answers end in requestTrackAlbumListFinished, which merges them into m_items and settles the
 * controls. Notifications about edited or deleted albums and like changes from the detail screen
 * alter the same array, looked up by album id, and then reload the table. Row numbers are offset
 * by leadingRows(), so rows placed before the albums must be subtracted before indexing m_items.
 */
#include "Tracks/Screens/CloudViews/AlbumListViewController.h"

#include "Controls/Overlays/LoadingViewHUD.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Account/Services/AccountManager.h"
#include "Core/Network/KRError.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/NavigationController.h"
#include "Profile/ProfileRoutes.h"

namespace {

const QString kAlbumCellId = QStringLiteral("cellIdentifier");
// Compared with the url of a failed request, so that failures of other requests leave the list's
// controls alone.
const QString kListPath = QStringLiteral("trackAlbumList");

using platform::keytext::text;

} // namespace

AlbumListViewController::AlbumListViewController(qint32 listType, QObject *parent)
    : UIBaseTableViewController(parent), m_listType(listType)
{
}

AlbumListViewController::~AlbumListViewController()
{
    auto &center = platform::NotificationCenter::defaultCenter();
    if (m_updateObserver)
        center.removeObserver(m_updateObserver);
    if (m_deletedObserver)
        center.removeObserver(m_deletedObserver);
}

AlbumAssistObject *AlbumListViewController::albumAssistObject()
{
    // Created on first use and then kept, because loadDataMore relies on the page number this
    // object remembers.
    if (!m_albumAssistObject)
        m_albumAssistObject = std::make_unique<AlbumAssistObject>(this);
    return m_albumAssistObject.get();
}

QWidget *AlbumListViewController::messageView()
{
    // Messages go on the navigation controller's view when there is one, so they are placed over
    // the whole stack and not just this list.
    return navigationController() ? navigationController()->view() : view();
}

void AlbumListViewController::viewDidLoad()
{
    UIBaseTableViewController::viewDidLoad();
    tableView()->setSeparatorStyle(platform::TableView::SeparatorStyle::None);
    // A page of a container keeps to the room the container gives it; a screen of its own
    // starts below the navigation bar.
    if (!parentViewController() || qobject_cast<platform::NavigationController *>(parentViewController()))
        insetBelowTranslucentNavigationBar();
    setupRefrshControl();
    setupLoadMoreControl();
    // The observers capture a weak pointer and check it, and the destructor removes them by the
    // tokens saved below.
    QPointer<AlbumListViewController> self(this);
    auto &center = platform::NotificationCenter::defaultCenter();
    m_updateObserver = center.observe<AlbumUpdateNote>(this, [self](const AlbumUpdateNote &note) {
        if (self)
            self->applyAlbumUpdate(note);
    });
    m_deletedObserver = center.observe<AlbumDeletedNote>(this, [self](const AlbumDeletedNote &note) {
        if (self)
            self->removeAlbumWithId(note.albumId);
    });
}

void AlbumListViewController::loadDataAtIndex(quint64 page)
{
    albumAssistObject()->requestTrackAlbumList(AccountManager::currentLoginUid(), m_listType, pageinfoWithPageIndex(qint16(page), kPageSize));
}

void AlbumListViewController::loadDataMore()
{
    loadDataAtIndex(albumAssistObject()->currentPage() + 1);
}

void AlbumListViewController::refreshControlDidTriggerRefresh(VBRefreshControl *)
{
    loadDataAtIndex(1);
}

void AlbumListViewController::korvaneLoadMoreControlDidTriggerLoadMore(KorvaneLoadMoreControl *)
{
    loadDataMore();
}

// A linear search that returns -1 when the id is absent. It dereferences each entry, so m_items
// must not hold null; the page merge keeps that rule by skipping null albums.
int AlbumListViewController::indexOfAlbumId(qint64 albumId) const
{
    for (int i = 0; i < m_items.size(); ++i)
        if (m_items.at(i)->albumId == albumId)
            return i;
    return -1;
}

void AlbumListViewController::requestTrackAlbumListFinished(AlbumAssistObject &, const std::optional<TrackAlbumList> &albums,
                                                            quint64 currentPage)
{
    ViewProgress::stopLoadingAnimated(messageView(), false);
    LoadingViewHUD::hideInView(view(), false);
    if (refreshControl())
        refreshControl()->refreshControlDidFinishedLoading(tableView());
    const TrackAlbumList received = albums.value_or(TrackAlbumList());
    // Cleared before the merge so that a refresh replaces the list. The duplicate check then
    // compares against the new page alone.
    if (currentPage <= 1)
        m_items.clear();
    // A page that overlaps what is held (an album added meanwhile moves the pages) adds only
    // the albums not yet shown.
    for (const TrackAlbumDataPtr &album : received)
        if (album && indexOfAlbumId(album->albumId) < 0)
            m_items.append(album);
    // Judged by what was received and not by what was added: a full page made up entirely of
    // albums already held adds no rows, yet the next page can still be requested.
    m_isAllLoaded = received.size() < kPageSize;
    tableView()->reloadData();
    if (loadMoreControl()) {
        if (m_isAllLoaded)
            loadMoreControl()->korvaneLoadMoreControlDidLoadAll(true, tableView());
        else
            loadMoreControl()->korvaneLoadMoreControlDidFinishedLoading(tableView());
    }
    updateEmptyState();
}

void AlbumListViewController::responseWithErrorType(AlbumAssistObject &, qint32 errorType, const QString &errMsg, quint64 page,
                                                    const QString &url)
{
    if (url != kListPath)
        return;
    ViewProgress::stopLoadingAnimated(messageView(), false);
    LoadingViewHUD::hideInView(view(), false);
    if (refreshControl())
        refreshControl()->refreshControlDidFinishedLoading(tableView());
    // Ends the loading state without marking the list complete, so m_isAllLoaded keeps its earlier
    // value and the page can be asked for again.
    if (loadMoreControl())
        loadMoreControl()->korvaneLoadMoreControlDidFinishedLoading(tableView());
    if (m_listType == TrackAlbumData::CreatedByUser) {
        // Own albums: a lost connection is said, a refusal leaves the empty state to speak.
        if (page <= 1 && errorType == KRError::kNetworkErrorCode)
            ViewProgress::showMessageWithStatus(messageView(), text("网络不给力"), MessageStatus::Error);
    } else if (!errMsg.isEmpty()) {
        // For the other list types the server's own message is shown, whichever page failed.
        ViewProgress::showMessage(messageView(), errMsg, 2.0);
    }
    updateEmptyState();
}

void AlbumListViewController::updateEmptyState()
{
    EmptyDataSetView::hideInView(tableView(), false);
}

void AlbumListViewController::applyAlbumUpdate(const AlbumUpdateNote &update)
{
    const int index = indexOfAlbumId(update.albumId);
    if (index < 0)
        return;
    // The entry is a shared pointer, so these assignments change the album object itself, and
    // whoever else holds that pointer sees the new values. The const applies to the pointer, not
    // to the album.
    const TrackAlbumDataPtr &album = m_items.at(index);
    album->name = update.albumName;
    album->cover = update.cover;
    album->desc = update.desc;
    album->privacy = update.privacy;
    tableView()->reloadData();
}

void AlbumListViewController::removeAlbumWithId(qint64 albumId)
{
    const int index = indexOfAlbumId(albumId);
    if (index < 0)
        return;
    // The array shrinks before the reload, which makes the table ask for the new row count.
    m_items.removeAt(index);
    tableView()->reloadData();
    updateEmptyState();
}

void AlbumListViewController::detailViewControllerIsLikeWithType(TrackAlbumDetailViewController *, qint32 type, qint64 albumId)
{
    const int index = indexOfAlbumId(albumId);
    if (index >= 0) {
        TrackAlbumDataPtr album = m_items.at(index);
        // Type 1 adds a like and any other type takes one away: 5 becomes 6 or 4. The floor keeps
        // a count of 0 from becoming -1.
        album->likeCount = qMax(0, album->likeCount + (type == 1 ? 1 : -1));
        // The liked state is stored as 1 for liked and 2 for not liked, so it can't be tested as a
        // plain boolean.
        album->hasLiked = type == 1 ? 1 : 2;
    }
    tableView()->reloadData();
}

void AlbumListViewController::cellUserButtonClick(AlbumCell2 *cell, QPushButton *)
{
    // The album the row shows now: rows are reused.
    const TrackAlbumDataPtr album = cell ? cell->trackAlbumData() : nullptr;
    // A user id of 0 is treated as having no owner to open.
    if (album && album->userId != 0)
        ProfileRoutes::shared().openUserHome(this, album->userId);
}

void AlbumListViewController::openAlbumAt(int index)
{
    // value() gives null for an index outside the list, which the check below turns into no
    // action.
    const TrackAlbumDataPtr album = m_items.value(index);
    if (!album || !navigationController())
        return;
    auto *detail = new TrackAlbumDetailViewController;
    detail->setTrackAlbum(album);
    // Makes this list the receiver of like changes made on the detail screen, through
    // detailViewControllerIsLikeWithType.
    detail->setDelegate(this);
    navigationController()->pushViewController(detail, true);
}

int AlbumListViewController::numberOfRowsInSection(platform::TableView *, int)
{
    // With one leading row and three albums the table has 4 rows, and row 1 shows the album at
    // index 0.
    return leadingRows() + int(m_items.size());
}

platform::TableViewCell *AlbumListViewController::cellForRowAtIndexPath(platform::TableView *tableView,
                                                                        const platform::IndexPath &indexPath)
{
    // Leading rows are answered first, so the subtraction further down cannot give a negative
    // index.
    if (indexPath.row < leadingRows())
        return leadingCell(tableView, indexPath.row);
    auto *cell = static_cast<AlbumCell2 *>(tableView->dequeueReusableCellWithIdentifier(kAlbumCellId));
    if (!cell) {
        cell = new AlbumCell2(kAlbumCellId);
        cell->setDelegate(this);
    }
    // Own albums need no owner.
    cell->setIsShowUserIcon(listType() == TrackAlbumData::LikedByUser);
    cell->setTrackAlbumData(m_items.value(indexPath.row - leadingRows()));
    return cell;
}

double AlbumListViewController::heightForRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath)
{
    if (indexPath.row < leadingRows())
        return 44;
    // The height follows the table's width: 400 wide gives 400 * 0.6 + 20 = 260.
    return tableView->width() * 0.6 + 20;
}

void AlbumListViewController::didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    if (indexPath.row < leadingRows())
        didSelectLeadingRow(indexPath.row);
    else
        openAlbumAt(indexPath.row - leadingRows());
}

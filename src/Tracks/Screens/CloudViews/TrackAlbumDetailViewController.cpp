/*
 * Runs the page of one cloud album: it loads the album's detail and its tracks page by page, shows
 * them under a header, and offers liking and downloading, plus editing, deleting and row actions
 * for the owner. Album and track requests go through two assist objects made on first use, and
 * likes go through the socket handler. Replies arrive as calls on this controller, which change
 * m_trackAlbum or m_trackArray and then redraw. Comment edits and removals wait in queues whose
 * first entry is the request in flight. Callbacks that may run after the page is gone hold it
 * through a QPointer.
 */
#include "Tracks/Screens/CloudViews/TrackAlbumDetailViewController.h"

#include "Base/Network/InternetReachability.h"
#include "Controls/Alerts/AlertUtility.h"
#include "Controls/Alerts/ConfirmViews.h"
#include "Controls/Alerts/QXAlertView.h"
#include "Base/Text/TextSizing.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Menus/LYTActionSheet.h"
#include "Controls/Overlays/LoadingViewHUD.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Views/KRImageView.h"
#include "Account/Services/AccountManager.h"
#include "Account/Services/LoginManager.h"
#include "Messaging/Services/Socket/KorvaneIMSocketHandle.h"
#include "Messaging/Services/Users/KorvaIMUserInfo.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ViewUtilities.h"
#include "Profile/ProfileRoutes.h"
#include "Tracks/Services/Backup/TrackDownloadManager.h"
#include "Tracks/Services/Cloud/CloudTrackInfo.h"
#include "Tracks/Screens/CloudViews/CloudTrackDetailTransitionViewController.h"
#include "Tracks/Screens/CloudViews/CreateAlbumViewController.h"
#include "Tracks/Screens/CloudViews/TrackCell.h"
#include "Tracks/Services/Store/TrackDataManager.h"

#include <QLabel>
#include <QPushButton>

#include <cmath>

namespace {

const QString kCellId = QStringLiteral("TrackCell");
// These four paths are compared with the url handed to responseWithErrorType, which is how a
// failure is matched to its request. A path that differs from the reported one by a single
// character would leave its branch unreached.
const QString kAlbumDetailPath = QStringLiteral("trackAlbumDetail");
const QString kEditDescPath = QStringLiteral("editAlbumTrackDesc");
const QString kRemovePath = QStringLiteral("delTrackFromAlbum");
const QString kDeletePath = QStringLiteral("deleteTrackAlbum");

using platform::keytext::text;

} // namespace

TrackAlbumDetailViewController::TrackAlbumDetailViewController(QObject *parent) : UIBaseTableViewController(parent)
{
    setStyle(platform::TableView::Style::Grouped);
    setHidesBottomBarWhenPushed(true);
}

// The menu and both assist objects call back into this controller, so each is detached before the
// members go away. The track object also has its open requests cancelled first.
TrackAlbumDetailViewController::~TrackAlbumDetailViewController()
{
    platform::NotificationCenter::defaultCenter().removeObserver(m_updateObserver);
    if (m_menuView)
        m_menuView->setDelegate(nullptr);
    if (m_trackAssistObject) {
        m_trackAssistObject->cancelAllRequest();
        m_trackAssistObject->setDelegate(nullptr);
    }
    if (m_albumAssistObject)
        m_albumAssistObject->setDelegate(nullptr);
}

void TrackAlbumDetailViewController::setTrackAlbum(const TrackAlbumDataPtr &album)
{
    m_trackAlbum = album;
}

// Opens the page from an id alone. The other fields keep their defaults until getTrackAlbumDetail
// swaps in the full album, so code that runs before that must cope with an album that has no owner
// yet.
void TrackAlbumDetailViewController::setTrackAlbumId(qint64 albumId)
{
    m_trackAlbum = std::make_shared<TrackAlbumData>();
    m_trackAlbum->albumId = albumId;
}

AlbumAssistObject *TrackAlbumDetailViewController::albumAssistObject()
{
    if (!m_albumAssistObject)
        m_albumAssistObject = std::make_unique<AlbumAssistObject>(this);
    return m_albumAssistObject.get();
}

TrackAssistObject *TrackAlbumDetailViewController::trackAssistObject()
{
    if (!m_trackAssistObject)
        m_trackAssistObject = std::make_unique<TrackAssistObject>(this);
    return m_trackAssistObject.get();
}

// Messages and progress go over the whole navigation area when there is one, and over the page's
// own view otherwise. A progress view must be stopped on the same widget it was started on, which
// is why both calls ask here.
QWidget *TrackAlbumDetailViewController::messageView()
{
    return navigationController() ? navigationController()->view() : view();
}

// A uid of 0 means nobody is logged in. Without that check a logged-out user would match an album
// whose userId is still 0, as one opened by id alone, and would be given the owner's menu.
bool TrackAlbumDetailViewController::isAlbumOwner() const
{
    const qint64 uid = AccountManager::currentLoginUid();
    return m_trackAlbum && uid != 0 && uid == m_trackAlbum->userId;
}

// The role is 2 for the owner and 1 for everybody else, logged-out users included. It picks the
// right bar button, the empty hint and the row buttons, so it has to be worked out again when
// m_trackAlbum is replaced by an album with another owner.
void TrackAlbumDetailViewController::decideRole()
{
    m_albumType = isAlbumOwner() ? 2 : 1;
}

// Reads m_albumType, so decideRole must run first. The owner gets an icon that opens the menu,
// where download is one of three entries; others get a button that starts the download directly.
void TrackAlbumDetailViewController::setupRightButton()
{
    QPointer<TrackAlbumDetailViewController> self(this);
    if (m_albumType == 2) {
        navigationItem()->setRightBarButtonItem(new platform::BarButtonItem(
            Icons::image(IconId::More, 24, PaletteRole::OnBrand), platform::BarButtonItem::Style::Plain,
            [self](platform::BarButtonItem *) {
                if (self)
                    self->showOwnerMenu();
            }));
    } else {
        navigationItem()->setRightBarButtonItem(new platform::BarButtonItem(
            text("下载"), platform::BarButtonItem::Style::Plain, [self](platform::BarButtonItem *) {
                if (self)
                    self->downloadAllTracks();
            }));
    }
}

void TrackAlbumDetailViewController::setBarButtonsEnabled(bool enabled)
{
    if (platform::BarButtonItem *right = navigationItem()->rightBarButtonItem())
        right->setEnabled(enabled);
    if (platform::BarButtonItem *left = navigationItem()->leftBarButtonItem())
        left->setEnabled(enabled);
}

// The order matters: the role comes before the button that depends on it, and the header must
// exist before its buttons are connected and refreshHeader fills it. Detail and first track page
// are requested side by side, and neither reply relies on the other having arrived.
void TrackAlbumDetailViewController::viewDidLoad()
{
    UIBaseTableViewController::viewDidLoad();
    insetBelowTranslucentNavigationBar();
    decideRole();
    setupRightButton();
    setupLoadMoreControl();
    m_headerView = TrackAlbumDetailHeaderView::createViewFromNib();
    QPointer<TrackAlbumDetailViewController> self(this);
    connect(m_headerView->likeCountLabel(), &QPushButton::clicked, this, [self] {
        if (self)
            self->likeButtonTapped();
    });
    connect(m_headerView->userAvatarView(), &QAbstractButton::clicked, this, [self] {
        if (self)
            self->ownerAvatarTapped();
    });
    refreshHeader();
    // Taken down again in requestTrackListFinished, so it is the track reply, not the album
    // detail, that ends the first loading state.
    LoadingViewHUD::showInView(view());
    if (m_trackAlbum)
        albumAssistObject()->getTrackAlbumDetail(m_trackAlbum->albumId);
    loadTracksAtPage(1);
    m_updateObserver = platform::NotificationCenter::defaultCenter().observe<AlbumUpdateNote>(
        this, [self](const AlbumUpdateNote &note) {
            if (self)
                self->applyAlbumUpdate(note);
        });
}

void TrackAlbumDetailViewController::viewWillAppear(bool animated)
{
    UIBaseTableViewController::viewWillAppear(animated);
    refreshHeader();
}

// Brings title and header in line with m_trackAlbum; call it after each change to the album. It
// may run early: the title is set even while there is no header, and the table is left alone until
// the view is loaded.
void TrackAlbumDetailViewController::refreshHeader()
{
    if (!m_trackAlbum)
        return;
    setTitle(m_trackAlbum->name);
    if (!m_headerView)
        return;
    m_headerView->setTrackAlbum(m_trackAlbum);
    if (!isViewLoaded())
        return;
    // Setting the same header again lays the table out for its new height; clearing it
    // first would let the table delete it.
    tableView()->setTableHeaderView(m_headerView);
}

// ---- tracks

void TrackAlbumDetailViewController::loadTracksAtPage(quint64 page)
{
    if (platform::BarButtonItem *right = navigationItem()->rightBarButtonItem())
        right->setEnabled(false);
    trackAssistObject()->requestTrackList(TrackAssistObject::AlbumTracks, m_trackAlbum ? m_trackAlbum->albumId : 0, 1,
                                          pageinfoWithPageIndex(qint16(page), kPageSize));
}

// The next page follows from the number of tracks held: with two full pages the division gives 2,
// so page 3 is requested. An empty list gives page 1.
void TrackAlbumDetailViewController::korvaneLoadMoreControlDidTriggerLoadMore(KorvaneLoadMoreControl *)
{
    if (!m_isAllTracksLoaded)
        loadTracksAtPage(quint64(m_trackArray.size() / kPageSize + 1));
}

// Serves two kinds of request, told apart by m_isLoadingAll. A reply to downloadAllTracks is
// merged into a copy and passed on to the download prompt, leaving the table as it is; any other
// reply is a page for the table. Loading views and bar buttons are reset first, so both ways leave
// the page usable.
void TrackAlbumDetailViewController::requestTrackListFinished(TrackAssistObject &, const std::optional<CloudTrackList> &tracks,
                                                              quint64 currentPage, const NetworkAssistResponse &)
{
    LoadingViewHUD::hideInView(view(), false);
    ViewProgress::stopLoadingAnimated(messageView(), false);
    setBarButtonsEnabled(true);
    const CloudTrackList received = tracks.value_or(CloudTrackList());
    if (m_isLoadingAll) {
        // Cleared before anything else, so that the next reply is taken as an ordinary page again.
        m_isLoadingAll = false;
        QList<KorvaTrackInfoPtr> all = m_trackArray;
        for (const KorvaTrackInfoPtr &track : received) {
            // The reply can repeat tracks that are already held, so tracks are compared by id.
            // Because the check runs against the growing list, a track repeated within the reply
            // itself is also taken once.
            const bool known = std::any_of(all.begin(), all.end(), [&](const KorvaTrackInfoPtr &t) { return t->trackId() == track->trackId(); });
            if (!known)
                all.append(track);
        }
        confirmDownload(all);
        return;
    }
    // Page 1 starts the list afresh: old rows go, and the load-more control, which may have been
    // hidden at the end of the former list, is shown again.
    if (currentPage <= 1) {
        m_trackArray.clear();
        m_isAllTracksLoaded = false;
        if (loadMoreControl())
            loadMoreControl()->show();
    }
    m_trackArray.append(received);
    tableView()->reloadData();
    // A full page means there may be more. If the total is an exact multiple of the page size, the
    // last full page still leaves loading open, and the next request brings an empty page that
    // ends it here.
    if (received.size() == kPageSize) {
        if (loadMoreControl())
            loadMoreControl()->korvaneLoadMoreControlDidFinishedLoading(tableView());
    } else {
        m_isAllTracksLoaded = true;
        if (loadMoreControl()) {
            loadMoreControl()->korvaneLoadMoreControlDidLoadAll(true, tableView());
            loadMoreControl()->hide();
        }
    }
    showEmptyState();
}

// Call after each change to m_trackArray: it both shows and hides the placeholder. The owner gets
// an added hint on how to collect tracks, and the placeholder is shifted by half the header's
// height.
void TrackAlbumDetailViewController::showEmptyState()
{
    if (!m_trackArray.isEmpty()) {
        EmptyDataSetView::hideInView(tableView(), false);
        return;
    }
    const QString hint = m_albumType == 2 ? text("浏览轨迹详情时,点击") + QStringLiteral(" ★ ") + text("按钮可以把轨迹收藏到自己的专辑")
                                          : QString();
    EmptyDataSetView *empty = EmptyDataSetView::showInView(tableView(), QImage(), text("暂无轨迹"),
                                                           m_headerView ? m_headerView->height() / 2.0 : 0);
    if (empty && !hint.isEmpty())
        empty->setTitle(text("暂无轨迹") + QStringLiteral("\n") + hint);
}

// Each track is a section with a single row, so in the table callbacks indexPath.section, not the
// row, is the index into m_trackArray.
int TrackAlbumDetailViewController::numberOfSectionsInTableView(platform::TableView *)
{
    return int(m_trackArray.size());
}

int TrackAlbumDetailViewController::numberOfRowsInSection(platform::TableView *, int)
{
    return 1;
}

platform::TableViewCell *TrackAlbumDetailViewController::cellForRowAtIndexPath(platform::TableView *tableView,
                                                                               const platform::IndexPath &indexPath)
{
    auto *cell = static_cast<TrackCell *>(tableView->dequeueReusableCellWithIdentifier(kCellId));
    if (!cell) {
        cell = TrackCell::createCellFromNib();
        // The button is made once, together with the cell, and stays with it through reuse. Its
        // click handler therefore cannot keep a row number: it asks the cell which track it shows
        // now and looks that track up in the list.
        if (m_albumType == 2 || isAlbumOwner()) {
            auto *action = new QPushButton(cell->contentView());
            action->setObjectName(QStringLiteral("albumRowAction"));
            action->setFlat(true);
            action->setIcon(QIcon(QPixmap::fromImage(Icons::image(IconId::More, 24))));
            action->setGeometry(cell->contentView()->width() - 50, 0, 40, 40);
            QPointer<TrackAlbumDetailViewController> self(this);
            QPointer<TrackCell> owner(cell);
            connect(action, &QPushButton::clicked, this, [self, owner] {
                if (!self || !owner || !owner->trackData())
                    return;
                for (int i = 0; i < self->m_trackArray.size(); ++i) {
                    if (self->m_trackArray.at(i) == owner->trackData())
                        self->showRowActions(i);
                }
            });
            action->show();
        }
    }
    // value() yields a null track for an index outside the list instead of asserting as at()
    // would.
    cell->setTrackData(m_trackArray.value(indexPath.section));
    if (auto *action = cell->contentView()->findChild<QPushButton *>(QStringLiteral("albumRowAction"))) {
        // A reused cell may have another width than when its button was made, so the position is
        // set anew. At a width of 375 the button starts at 325 and, being 40 wide, ends 10 short
        // of the edge.
        action->move(cell->contentView()->width() - 50, 0);
        cell->titleLabel()->resize(qMax(0, cell->titleLabel()->width() - 40), cell->titleLabel()->height());
    }
    return cell;
}

double TrackAlbumDetailViewController::heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &indexPath)
{
    return TrackCell::heightFromTrack(m_trackArray.value(indexPath.section), true);
}

void TrackAlbumDetailViewController::didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    openTrackAtRow(indexPath.section);
}

// A track opens if it is public or belongs to the user. For a private track of somebody else the
// album's owner is offered its removal, while other users only get a message.
void TrackAlbumDetailViewController::openTrackAtRow(int row)
{
    const KorvaTrackInfoPtr track = m_trackArray.value(row);
    if (!track)
        return;
    const qint64 uid = AccountManager::currentLoginUid();
    if ((uid != 0 && track->createrId() == uid) || !track->privacy()) {
        platform::NavigationController *navigation = navigationController();
        if (!navigation)
            return;
        auto *detail = new CloudTrackDetailTransitionViewController;
        detail->trackDetailVC()->setTrackId(track->trackId());
        detail->trackDetailVC()->setPrivacy(track->privacy());
        detail->trackDetailVC()->setDelegate(this);
        navigation->pushViewController(detail, true);
        return;
    }
    if (!isAlbumOwner()) {
        ViewProgress::showMessage(messageView(), text("该轨迹已被删除或设为私有"));
        return;
    }
    // The alert stays open while replies may still change the list, so the id is kept rather than
    // the row, and the row is looked up once the user confirms.
    const qint64 trackId = track->trackId();
    QPointer<TrackAlbumDetailViewController> self(this);
    UIAlertViewUtility::showAlert(QString(), text("该轨迹已被删除或设为私有，是否将其移除？"), text("取消"), text("确定"),
                                  [self, trackId](int button) {
                                      if (!self || button != 1)
                                          return;
                                      for (int i = 0; i < self->m_trackArray.size(); ++i) {
                                          if (self->m_trackArray.at(i)->trackId() == trackId) {
                                              self->removeTrackAtRow(i);
                                              break;
                                          }
                                      }
                                  });
}

// Walks backwards, as removing an entry shifts the later ones down. With ids 7, 5, 5 a forward
// walk would remove index 1, move the second 5 into its place and step past it; from the end,
// indexes 2 and 1 both go.
void TrackAlbumDetailViewController::dropTrackWithId(qint64 trackId)
{
    for (qsizetype i = m_trackArray.size() - 1; i >= 0; --i) {
        if (m_trackArray.at(i)->trackId() == trackId)
            m_trackArray.removeAt(i);
    }
}

// Called by the detail page that openTrackAtRow pushed. The list is put in order first, then the
// detail page, whose track no longer exists, is popped.
void TrackAlbumDetailViewController::cloudTrackDetailViewControllerDidDeleteTrack(NewCloudTrackDetailViewController *,
                                                                                  const KorvaTrackInfoPtr &track)
{
    if (track)
        dropTrackWithId(track->trackId());
    tableView()->reloadData();
    showEmptyState();
    if (navigationController())
        navigationController()->popViewController(true);
}

// Swaps in the new track object wherever the id matches. The loop takes each item by reference; a
// copy would leave the list unchanged.
void TrackAlbumDetailViewController::cloudTrackDetailViewControllerUpdateTrackData(NewCloudTrackDetailViewController *,
                                                                                   const KorvaTrackInfoPtr &track)
{
    if (!track)
        return;
    for (KorvaTrackInfoPtr &item : m_trackArray) {
        if (item->trackId() == track->trackId())
            item = track;
    }
    tableView()->reloadData();
}

// ---- row actions

void TrackAlbumDetailViewController::showRowActions(int row)
{
    const KorvaTrackInfoPtr track = m_trackArray.value(row);
    if (!track)
        return;
    const qint64 trackId = track->trackId();
    auto *sheet = new LYTActionSheet(QString(), text("取消"), QStringList{text("编辑评语"), text("移除该轨迹")});
    QPointer<TrackAlbumDetailViewController> self(this);
    sheet->showInView(messageView(), [self, trackId](qint64 index) {
        if (!self)
            return;
        int at = -1;
        for (int i = 0; i < self->m_trackArray.size(); ++i)
            if (self->m_trackArray.at(i)->trackId() == trackId)
                at = i;
        if (at < 0)
            return;
        // Follows the order of the strings given to the sheet: 0 edits the comment, 1 removes the
        // track, and other values do nothing.
        if (index == 0) {
            auto *alert = new QXMultilineAlertView(text("编辑评语"), QString(), text("取消"), text("确定"));
            alert->textView()->setPlainText(CloudTrackInfo::slogan(*self->m_trackArray.at(at)));
            alert->setOtherButtonAction([self, trackId](AlertView *shown) {
                const QString comment = static_cast<QXMultilineAlertView *>(shown)->textView()->toPlainText();
                if (!self)
                    return;
                for (int i = 0; i < self->m_trackArray.size(); ++i)
                    if (self->m_trackArray.at(i)->trackId() == trackId)
                        self->editCommentOfTrackAtRow(i, comment);
            });
            alert->show();
        } else if (index == 1) {
            auto *alert = new QXAlertView(text("提示"), text("确定要删除该轨迹吗?"), text("取消"), text("确定"));
            alert->setOtherButtonAction([self, trackId](AlertView *) {
                if (!self)
                    return;
                for (int i = 0; i < self->m_trackArray.size(); ++i)
                    if (self->m_trackArray.at(i)->trackId() == trackId) {
                        self->removeTrackAtRow(i);
                        break;
                    }
            });
            alert->show();
        }
    });
}

// The new comment is shown at once, before the server answers. The queue entry must be made before
// setSlogan, because it stores the old text that responseWithErrorType puts back on refusal.
void TrackAlbumDetailViewController::editCommentOfTrackAtRow(int row, const QString &comment)
{
    const KorvaTrackInfoPtr track = m_trackArray.value(row);
    if (!track || !m_trackAlbum)
        return;
    m_pendingComments.append({track->trackId(), CloudTrackInfo::slogan(*track), comment});
    CloudTrackInfo::setSlogan(*track, comment);
    tableView()->reloadData();
    // The replies name no track: one request at a time keeps each answer with its track.
    if (m_pendingComments.size() == 1)
        sendNextComment();
}

// The first entry stays in the queue while its request runs. Its success or error handler takes it
// out and calls this again, so a queue size of 1 right after an append means that nothing was in
// flight.
void TrackAlbumDetailViewController::sendNextComment()
{
    if (m_pendingComments.isEmpty() || !m_trackAlbum)
        return;
    const PendingComment &next = m_pendingComments.first();
    albumAssistObject()->editAlbumTrackDescription(m_trackAlbum->userId, m_trackAlbum->albumId, next.trackId, next.comment);
}

void TrackAlbumDetailViewController::assistObjectEditAlbumTrackDescriptionFinished(AlbumAssistObject &)
{
    if (m_pendingComments.isEmpty())
        return;
    m_pendingComments.removeFirst();
    sendNextComment();
}

// Unlike a comment edit, a removal is not shown ahead of the reply. A track already waiting is
// skipped, so tapping twice does not send a second request for it.
void TrackAlbumDetailViewController::removeTrackAtRow(int row)
{
    const KorvaTrackInfoPtr track = m_trackArray.value(row);
    if (!track || !m_trackAlbum || m_pendingRemovals.contains(track->trackId()))
        return;
    // The row goes when the server has let the track go; one request at a time, as the
    // replies name no track.
    m_pendingRemovals.append(track->trackId());
    if (m_pendingRemovals.size() == 1)
        sendNextRemoval();
}

void TrackAlbumDetailViewController::sendNextRemoval()
{
    if (m_pendingRemovals.isEmpty() || !m_trackAlbum)
        return;
    albumAssistObject()->cancelCollectTrackFromAlbum(m_trackAlbum->albumId, {m_pendingRemovals.first()});
}

void TrackAlbumDetailViewController::cancelCollectFromAlbumFinished(AlbumAssistObject &, bool)
{
    if (m_pendingRemovals.isEmpty())
        return;
    // The id has to leave the queue before sendNextRemoval, which sends whatever is first;
    // otherwise the same track would be requested again.
    const qint64 trackId = m_pendingRemovals.takeFirst();
    sendNextRemoval();
    dropTrackWithId(trackId);
    // The guard keeps the count from going below zero when the album came with none, as one opened
    // by id alone may.
    if (m_trackAlbum && m_trackAlbum->trackCount > 0)
        --m_trackAlbum->trackCount;
    refreshHeader();
    tableView()->reloadData();
    showEmptyState();
}

// ---- like

void TrackAlbumDetailViewController::likeButtonTapped()
{
    if (!AccountManager::hasLoggedIn()) {
        LoginManager::showUnLoggedAlertOpeningLogin();
        return;
    }
    if (!m_headerView || !m_trackAlbum)
        return;
    QPushButton *button = m_headerView->likeCountLabel();
    // The click has already flipped the check state; the album's own mark decides.
    button->setChecked(m_trackAlbum->hasLiked == 1);
    button->setEnabled(false);
    // Type 1 likes and type 2 withdraws the like. An album with hasLiked 1 and 5 likes sends type
    // 2 and, on success, ends with hasLiked 2 and 4 likes.
    const qint32 type = m_trackAlbum->hasLiked == 1 ? 2 : 1;
    const qint64 albumId = m_trackAlbum->albumId;
    QPointer<TrackAlbumDetailViewController> self(this);
    KorvaneIMSocketHandle::defaultHandler().sendData(
        AlbumAssistObject::likeAlbumBody(albumId, type), AlbumAssistObject::kLikeAlbumCommand,
        [self, type, albumId](qint32 code, const QString &message, const QByteArray &) {
            // The handler moves to the main thread before it touches widgets or the album. The
            // page may be gone by then, so self is tested inside the inner function.
            platform::Dispatch::runOnMain([self, type, albumId, code, message] {
                if (!self || !self->m_headerView)
                    return;
                self->m_headerView->likeCountLabel()->setEnabled(true);
                // A refusal leaves hasLiked and the count as they were, so nothing needs undoing;
                // the button has already been enabled for another try.
                if (code != 0) {
                    if (!message.isEmpty())
                        ViewProgress::showMessageWithStatus(self->messageView(), message, MessageStatus::Error);
                    return;
                }
                TrackAlbumDataPtr album = self->m_trackAlbum;
                album->hasLiked = type == 1 ? 1 : 2;
                album->likeCount = qMax(0, album->likeCount + (type == 1 ? 1 : -1));
                self->refreshHeader();
                // The cast gives null when there is no delegate or when it does not implement this
                // interface, and the call is then skipped.
                if (auto *delegate = dynamic_cast<TrackAlbumDetailViewControllerDelegate *>(self->m_delegate.data()))
                    delegate->detailViewControllerIsLikeWithType(self, type, albumId);
            });
        });
}

// ---- owner menu, deletion, download

void TrackAlbumDetailViewController::showOwnerMenu()
{
    if (!m_menuView) {
        auto *menu = new FloatingMenuView;
        QList<FloatingMenuItem> items = {FloatingMenuItem(text("编辑"), QStringLiteral("album-edit")),
                                         FloatingMenuItem(text("删除"), QStringLiteral("album-delete")),
                                         FloatingMenuItem(text("下载"), QStringLiteral("album-download"))};
        for (int i = 0; i < items.size(); ++i)
            items[i].menuId = i;
        menu->setMenuItems(items);
        menu->setMenuWidth(100);
        menu->setPercentOfTriangle(0.72f);
        menu->setDelegate(this);
        m_menuView = menu;
    }
    QWidget *host = messageView();
    m_menuView->showInView(host, QPointF(view()->width() - 110, 69));
}

void TrackAlbumDetailViewController::didSelecteIndex(FloatingMenuView *, qint64 index)
{
    if (index == 0)
        editAlbumTapped();
    else if (index == 1)
        deleteAlbumTapped();
    else if (index == 2)
        downloadAllTracks();
}

void TrackAlbumDetailViewController::editAlbumTapped()
{
    if (!m_trackAlbum || !navigationController())
        return;
    // The editor receives the same album object this page shows, not a copy. Changes announced
    // through AlbumUpdateNote are taken over by applyAlbumUpdate.
    auto *editor = new CreateAlbumViewController;
    editor->setOperationType(2);
    editor->setTrackAlbumData(m_trackAlbum);
    navigationController()->pushViewController(editor, true);
}

void TrackAlbumDetailViewController::deleteAlbumTapped()
{
    auto *alert = new QXAlertView(text("提示"), text("确定删除专辑吗?"), text("取消"), text("确认"));
    QPointer<TrackAlbumDetailViewController> self(this);
    // Runs only on confirmation. The progress view and the disabled button last until
    // deleteAlbumFinished, or until the kDeletePath branch of responseWithErrorType if the request
    // fails.
    alert->setOtherButtonAction([self](AlertView *) {
        if (!self || !self->m_trackAlbum)
            return;
        if (platform::BarButtonItem *right = self->navigationItem()->rightBarButtonItem())
            right->setEnabled(false);
        ViewProgress::startLoadingWithText(self->messageView(), text("正在删除中..."));
        self->albumAssistObject()->deleteTrackAlbum(self->m_trackAlbum->albumId);
    });
    alert->show();
}

void TrackAlbumDetailViewController::deleteAlbumFinished(AlbumAssistObject &, bool)
{
    ViewProgress::stopLoadingAnimated(messageView(), false);
    setBarButtonsEnabled(true);
    // The id is read before the pop, since popping may bring this controller to its end; the note
    // posted afterwards uses only the local copy.
    const qint64 albumId = m_trackAlbum ? m_trackAlbum->albumId : 0;
    if (navigationController())
        navigationController()->popViewController(true);
    platform::NotificationCenter::defaultCenter().post(AlbumDeletedNote{albumId});
}

// With the whole list at hand it goes straight to the prompt. Otherwise m_isLoadingAll marks the
// coming reply, so that requestTrackListFinished merges it and opens the prompt instead of filling
// the table.
void TrackAlbumDetailViewController::downloadAllTracks()
{
    if (m_isAllTracksLoaded) {
        if (m_trackArray.isEmpty())
            ViewProgress::showMessage(messageView(), text("没有可以下载的轨迹"));
        else
            confirmDownload(m_trackArray);
        return;
    }
    ViewProgress::startLoadingWithText(messageView(), text("请稍后..."));
    m_isLoadingAll = true;
    setBarButtonsEnabled(false);
    const int loaded = int(m_trackArray.size());
    // With 100 tracks in the album and 40 loaded this gives 60. The lower bound of one page covers
    // an album whose count is still 0 or smaller than what is loaded. The cap of 32767 below is
    // the largest qint16; 40000 would wrap to a negative size.
    const int remaining = qMax(kPageSize, (m_trackAlbum ? m_trackAlbum->trackCount : 0) - loaded);
    trackAssistObject()->requestTrackList(TrackAssistObject::AlbumTracks, m_trackAlbum ? m_trackAlbum->albumId : 0, 1,
                                          pageinfoWithPageIndex(qint16(loaded / kPageSize + 1), qint16(qMin(remaining, 32767))));
}

// Reached with the full list or with a merged reply, which may be empty, hence the check here as
// well. The alert's action holds its own copy of the list, so later changes to the table do not
// alter what was confirmed.
void TrackAlbumDetailViewController::confirmDownload(const QList<KorvaTrackInfoPtr> &tracks)
{
    if (tracks.isEmpty()) {
        ViewProgress::showMessage(messageView(), text("没有可以下载的轨迹"));
        return;
    }
    auto *alert = new QXAlertView(text("确认下载"), QString(), text("取消"), text("确认"));
    auto *check = new ReminderView(QRect(0, 0, int(platform::kDefaultWindowSize.width() * 0.75), 80));
    check->reminderLab()->setText(text("下载所有轨迹中的图片、语音以及视频"));
    // Attachments are ticked in advance only on Wi-Fi. The user can change this, and the tick is
    // read at confirmation; if the check view is gone by then, it counts as unticked.
    check->setIsSelect(InternetReachability().isReachableViaWiFi());
    alert->setContentView(check);
    QPointer<TrackAlbumDetailViewController> self(this);
    QPointer<ReminderView> held(check);
    alert->setOtherButtonAction([self, tracks, held](AlertView *) {
        if (self)
            self->queueDownloads(tracks, held && held->isSelect());
    });
    alert->show();
}

// The downloads are grouped in a folder named after the album. Without a store or a folder,
// folderUrl stays empty and the tracks are queued all the same. A track that the store already
// finds by its id is skipped.
void TrackAlbumDetailViewController::queueDownloads(const QList<KorvaTrackInfoPtr> &tracks, bool attachments)
{
    auto store = TrackDataManager::manager();
    QString folderUrl;
    if (store && m_trackAlbum) {
        if (KRDirectoryPtr folder = store->createDirectoryWithName(m_trackAlbum->name, store->trackTopDirectory(), false))
            folderUrl = folder->representUrl();
    }
    for (const KorvaTrackInfoPtr &track : tracks) {
        if (store && store->trackInfoByTrackOrSportID(track->trackId(), KorvaTrackInfo::StoreMarkTrack))
            continue;
        TrackDownloadManager::sharedInstance().addDownloadForTrackInfo(track, attachments, folderUrl);
    }
    ViewProgress::showMessage(messageView(), text("已加入本地轨迹的下载列表"));
}

// ---- album replies

void TrackAlbumDetailViewController::getTrackAlbumDetail(AlbumAssistObject &, const TrackAlbumDataPtr &album)
{
    if (!album)
        return;
    m_trackAlbum = album;
    // An album opened by id learns its owner here: the role follows the album.
    const qint32 before = m_albumType;
    decideRole();
    if (before != m_albumType) {
        setupRightButton();
        tableView()->reloadData();
    }
    refreshHeader();
}

// All failures of album requests arrive here and are sorted by url. Where a queue is involved, its
// first entry is the one that failed: it is taken out and the next one sent, so one refusal does
// not block the rest.
void TrackAlbumDetailViewController::responseWithErrorType(AlbumAssistObject &, qint32 errorType, const QString &errMsg, quint64,
                                                           const QString &url)
{
    if (url == kEditDescPath) {
        // Put back the comment the server still has.
        if (!m_pendingComments.isEmpty()) {
            const PendingComment failed = m_pendingComments.takeFirst();
            // Later edits of the same track started from the refused text: they go back
            // to what the server still has, too.
            for (PendingComment &later : m_pendingComments)
                if (later.trackId == failed.trackId && later.previous == failed.comment)
                    later.previous = failed.previous;
            const bool stillEdited = std::any_of(m_pendingComments.begin(), m_pendingComments.end(),
                                                 [&](const PendingComment &c) { return c.trackId == failed.trackId; });
            // With a later edit of the track still waiting, the row keeps showing that newer text;
            // only when none is left does the old comment return.
            if (!stillEdited)
                for (const KorvaTrackInfoPtr &track : std::as_const(m_trackArray))
                    if (track->trackId() == failed.trackId)
                        CloudTrackInfo::setSlogan(*track, failed.previous);
            tableView()->reloadData();
            sendNextComment();
        }
        ViewProgress::showMessageWithStatus(messageView(), errMsg.isEmpty() ? text("评语修改失败") : errMsg, MessageStatus::Error);
        return;
    }
    if (url == kRemovePath) {
        // The row was never taken out of the table, so a refused removal needs no repair beyond
        // the queue.
        if (!m_pendingRemovals.isEmpty()) {
            m_pendingRemovals.removeFirst();
            sendNextRemoval();
        }
        ViewProgress::showMessageWithStatus(messageView(), errMsg.isEmpty() ? text("移除失败") : errMsg, MessageStatus::Error);
        return;
    }
    if (url == kDeletePath) {
        ViewProgress::stopLoadingAnimated(messageView(), false);
        setBarButtonsEnabled(true);
        if (!errMsg.isEmpty())
            ViewProgress::showMessage(messageView(), errMsg, 2.0);
        return;
    }
    if (url == kAlbumDetailPath) {
        EmptyDataSetView::hideInView(tableView(), false);
        QPointer<TrackAlbumDetailViewController> self(this);
        // The message waits half a second, during which the page may be closed, hence the test of
        // self. The server's own text is preferred; the network message appears only if there is
        // none.
        platform::Dispatch::after(0.5, [self, errorType, errMsg] {
            if (!self)
                return;
            if (!errMsg.isEmpty())
                ViewProgress::showMessage(self->messageView(), errMsg);
            else if (errorType == KRError::kNetworkErrorCode)
                ViewProgress::showMessageWithStatus(self->messageView(), text("网络不太给力哦"), MessageStatus::Error);
        }, this);
    }
}

// Notes reach this page for any album, so those with another id are dropped. Only the four fields
// carried by the note are written; owner, like state and counts stay as they are.
void TrackAlbumDetailViewController::applyAlbumUpdate(const AlbumUpdateNote &update)
{
    if (!m_trackAlbum || update.albumId != m_trackAlbum->albumId)
        return;
    m_trackAlbum->cover = update.cover;
    m_trackAlbum->name = update.albumName;
    m_trackAlbum->desc = update.desc;
    m_trackAlbum->privacy = update.privacy;
    refreshHeader();
}

void TrackAlbumDetailViewController::ownerAvatarTapped()
{
    // An album known by its id alone has no owner until its detail arrives.
    if (m_trackAlbum && m_trackAlbum->userId != 0)
        ProfileRoutes::shared().openUserHome(this, m_trackAlbum->userId);
}

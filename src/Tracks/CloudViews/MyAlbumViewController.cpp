/*
 * Shows lists of track albums: a base list that loads pages, a list of liked albums and the user's
 * own, which can also create and delete. A page request is answered in
 * requestTrackAlbumListFinished(), which fills m_items, the shared state the table is drawn from,
 * or in responseWithErrorType(). Notifications about changed and deleted albums patch m_items in
 * place without asking the server. Subclasses put rows of their own before the albums, so table
 * rows are converted by leadingRows(). Deletions wait in m_pendingDeletes, and each reply belongs
 * to the first entry.
 */
#include "Tracks/CloudViews/MyAlbumViewController.h"

#include "Controls/Alerts/QXAlertView.h"
#include "Controls/Overlays/LoadingViewHUD.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Views/KRImageView.h"
#include "Core/Account/AccountManager.h"
#include "Core/Account/UserAccountHttpHelper.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/BarItems.h"
#include "Core/Network/KRError.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/GestureRecognizer.h"
#include "Platform/UI/NavigationController.h"
#include "Tracks/List/TrackListImages.h"

#include <QLabel>
#include <QPushButton>
#include <QPalette>

namespace {

const QString kAlbumCellId = QStringLiteral("cellIdentifier");
const QString kTitleCellId = QStringLiteral("titleCell");
const QString kDeletePath = QStringLiteral("deleteTrackAlbum");
const QString kListPath = QStringLiteral("trackAlbumList");

using platform::keytext::text;

// Gives 0 when nobody is logged in or no user information is at hand.
qint64 loggedInUid()
{
    const auto user = AccountManager::hasLoggedIn() ? AccountManager::loggedInUserInfo() : nullptr;
    return user ? user->uid : 0;
}

} // namespace

// ---- list

AlbumListViewController::AlbumListViewController(qint32 listType, QObject *parent)
    : UIBaseTableViewController(parent), m_listType(listType)
{
}

// The observers are registered in viewDidLoad(), so for a list whose view never loaded there is
// nothing to remove.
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
    if (!m_albumAssistObject)
        m_albumAssistObject = std::make_unique<AlbumAssistObject>(this);
    return m_albumAssistObject.get();
}

QWidget *AlbumListViewController::messageView()
{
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
    QPointer<AlbumListViewController> self(this);
    auto &center = platform::NotificationCenter::defaultCenter();
    // Held for the life of the controller, so a list covered by another screen is kept up to date
    // too.
    m_updateObserver = center.addObserver(kAlbumUpdateNotification, nullptr, [self](const platform::Notification &note) {
        if (self)
            self->applyAlbumUpdate(note.userInfo);
    });
    m_deletedObserver = center.addObserver(kAlbumDeletedNotification, nullptr, [self](const platform::Notification &note) {
        if (self)
            self->removeAlbumWithId(note.userInfo.value(QStringLiteral("albumId")).toLongLong());
    });
}

void AlbumListViewController::loadDataAtIndex(quint64 page)
{
    albumAssistObject()->requestTrackAlbumList(loggedInUid(), m_listType, pageinfoWithPageIndex(qint16(page), kPageSize));
}

// Continues from the page the request object reports as current, so the list keeps no page counter
// of its own.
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

// Reads each entry without a null test, which holds because null albums are dropped before they
// are appended. Returns -1 when the id is not in the list.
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
    // A missing list is treated as an empty one: for page 1 it clears the table, for a later page
    // it adds nothing.
    const TrackAlbumList received = albums.value_or(TrackAlbumList());
    // The first page replaces the list, later ones extend it. Old entries go only now that the
    // reply is here, so the table stays filled during a refresh.
    if (currentPage <= 1)
        m_items.clear();
    // A page that overlaps what is held (an album added meanwhile moves the pages) adds only
    // the albums not yet shown.
    for (const TrackAlbumDataPtr &album : received)
        if (album && indexOfAlbumId(album->albumId) < 0)
            m_items.append(album);
    // Counts what was received, not what was appended: a full page made up partly of albums
    // already shown must not pass for the last one.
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

// Ends each loading display that a list request may have started and keeps the albums already
// held. Errors of other requests return at the first test.
void AlbumListViewController::responseWithErrorType(AlbumAssistObject &, qint32 errorType, const QString &errMsg, quint64 page,
                                                    const QString &url)
{
    if (url != kListPath)
        return;
    ViewProgress::stopLoadingAnimated(messageView(), false);
    LoadingViewHUD::hideInView(view(), false);
    if (refreshControl())
        refreshControl()->refreshControlDidFinishedLoading(tableView());
    if (loadMoreControl())
        loadMoreControl()->korvaneLoadMoreControlDidFinishedLoading(tableView());
    if (m_listType == TrackAlbumData::CreatedByUser) {
        // Own albums: a lost connection is said, a refusal leaves the empty state to speak.
        if (page <= 1 && errorType == KRError::kNetworkErrorCode)
            ViewProgress::showMessageWithStatus(messageView(), text("网络不给力"), 3);
    } else if (!errMsg.isEmpty()) {
        ViewProgress::showMessage(messageView(), errMsg, 2.0);
    }
    updateEmptyState();
}

// The base list has no empty state; subclasses override this to show theirs.
void AlbumListViewController::updateEmptyState()
{
    EmptyDataSetView::hideInView(tableView(), false);
}

// Changes only the fields present in the map, so a partial update leaves the others as they were.
// An album that is not in this list is ignored.
void AlbumListViewController::applyAlbumUpdate(const QVariantMap &info)
{
    const int index = indexOfAlbumId(info.value(QStringLiteral("albumId")).toLongLong());
    if (index < 0)
        return;
    const TrackAlbumDataPtr &album = m_items.at(index);
    if (info.contains(QStringLiteral("name")))
        album->name = info.value(QStringLiteral("name")).toString();
    if (info.contains(QStringLiteral("cover")))
        album->cover = info.value(QStringLiteral("cover")).toLongLong();
    if (info.contains(QStringLiteral("desc")))
        album->desc = info.value(QStringLiteral("desc")).toString();
    if (info.contains(QStringLiteral("privacy"))) {
        const int privacy = info.value(QStringLiteral("privacy")).toInt();
        // A 2 is kept as 0; other values are taken over unchanged.
        album->privacy = privacy == 2 ? 0 : privacy;
    }
    tableView()->reloadData();
}

void AlbumListViewController::removeAlbumWithId(qint64 albumId)
{
    const int index = indexOfAlbumId(albumId);
    if (index < 0)
        return;
    m_items.removeAt(index);
    tableView()->reloadData();
    updateEmptyState();
}

// Keeps the row in step with a like given or withdrawn on the detail screen: type 1 is a like,
// anything else takes one back.
void AlbumListViewController::detailViewControllerIsLikeWithType(TrackAlbumDetailViewController *, qint32 type, qint64 albumId)
{
    const int index = indexOfAlbumId(albumId);
    if (index >= 0) {
        TrackAlbumDataPtr album = m_items.at(index);
        // Held at zero: taking a like back from a count of 0 would otherwise give -1.
        album->likeCount = qMax(0, album->likeCount + (type == 1 ? 1 : -1));
        album->hasLiked = type == 1 ? 1 : 2;
    }
    tableView()->reloadData();
}

void AlbumListViewController::openAlbumAt(int index)
{
    // value() gives a null pointer for an index out of range, so a row that is no longer there
    // opens nothing.
    const TrackAlbumDataPtr album = m_items.value(index);
    if (!album || !navigationController())
        return;
    auto *detail = new TrackAlbumDetailViewController;
    detail->setTrackAlbum(album);
    detail->setDelegate(this);
    navigationController()->pushViewController(detail, true);
}

int AlbumListViewController::numberOfRowsInSection(platform::TableView *, int)
{
    // With one leading row and five albums the table has six rows, and row 3 shows the album at
    // index 2.
    return leadingRows() + int(m_items.size());
}

platform::TableViewCell *AlbumListViewController::cellForRowAtIndexPath(platform::TableView *tableView,
                                                                        const platform::IndexPath &indexPath)
{
    if (indexPath.row < leadingRows())
        return leadingCell(tableView, indexPath.row);
    // The cast relies on kAlbumCellId being used for AlbumCell2 alone; leading rows have an
    // identifier of their own.
    auto *cell = static_cast<AlbumCell2 *>(tableView->dequeueReusableCellWithIdentifier(kAlbumCellId));
    if (!cell)
        cell = new AlbumCell2(kAlbumCellId);
    // Own albums need no owner.
    cell->setIsShowUserIcon(listType() == TrackAlbumData::LikedByUser);
    cell->setTrackAlbumData(m_items.value(indexPath.row - leadingRows()));
    return cell;
}

double AlbumListViewController::heightForRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath)
{
    if (indexPath.row < leadingRows())
        return 44;
    // Follows the table's width: 375 wide gives 225 + 20 = 245.
    return tableView->width() * 0.6 + 20;
}

// Splits taps the same way as the cells: leading rows go to the subclass, the others to their
// album after the offset is taken off.
void AlbumListViewController::didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    if (indexPath.row < leadingRows())
        didSelectLeadingRow(indexPath.row);
    else
        openAlbumAt(indexPath.row - leadingRows());
}

// ---- liked albums

LikedAlubmViewController::LikedAlubmViewController(QObject *parent)
    : AlbumListViewController(TrackAlbumData::LikedByUser, parent)
{
}

// Loads again at each appearance, so a like withdrawn on the detail screen is asked about afresh
// on return. The loading overlay stays until the list reply or its error hides it.
void LikedAlubmViewController::viewWillAppear(bool animated)
{
    AlbumListViewController::viewWillAppear(animated);
    LoadingViewHUD::showInView(view());
    if (refreshControl() && tableView())
        refreshControl()->refreshControlDidStartLoading(tableView());
    else
        loadDataAtIndex(1);
}

void LikedAlubmViewController::updateEmptyState()
{
    if (!m_items.isEmpty()) {
        EmptyDataSetView::hideInView(tableView(), false);
        return;
    }
    EmptyDataSetView::showInView(tableView(), TrackListImages::imageNamed(QStringLiteral("sad")), text("no_like_albums"));
}

// ---- my albums

MyAlbumViewController::MyAlbumViewController(QObject *parent)
    : AlbumListViewController(TrackAlbumData::CreatedByUser, parent)
{
}

// Removes just the sign-out observer; the base destructor takes care of the two album observers.
MyAlbumViewController::~MyAlbumViewController()
{
    if (m_signOutObserver)
        platform::NotificationCenter::defaultCenter().removeObserver(m_signOutObserver);
}

void MyAlbumViewController::viewDidLoad()
{
    AlbumListViewController::viewDidLoad();
    auto *press = new platform::LongPressGestureRecognizer(tableView());
    QPointer<MyAlbumViewController> self(this);
    press->setAction([self](platform::GestureRecognizer &gesture) {
        // A long press reports several states; acting on Began alone asks once per press.
        if (!self || gesture.state() != platform::GestureRecognizer::State::Began)
            return;
        // Turns the position in the visible area into one in the scrolled content: a press at 100
        // with the table scrolled by 300 looks up the row at 400.
        const QPointF point = gesture.locationInView(self->tableView()) + self->tableView()->contentOffset();
        if (const auto indexPath = self->tableView()->indexPathForRowAtPoint(point))
            self->askToDeleteRow(indexPath->row);
    });
    m_createButton = new QPushButton(text("创建新专辑"), view());
    m_createButton->setObjectName(QStringLiteral("createAlbumButton"));
    m_createButton->setFlat(true);
    m_createButton->setStyleSheet(QStringLiteral(
        "QPushButton { background: rgb(244,244,244); color: lightgray; font-size: 11px; padding: 6px;"
        " border-top: 1px solid rgb(220,220,220); }"
        " QPushButton:pressed { color: rgb(54,166,108); } QPushButton:disabled { color: lightgray; }"));
    const QImage normalIcon = TrackListImages::imageNamed(QStringLiteral("create-album"));
    const QIcon normal(QPixmap::fromImage(normalIcon));
    const QIcon highlighted(QPixmap::fromImage(TrackListImages::tinted(normalIcon, TrackListImages::kThemeGreen)));
    m_createButton->setIcon(normal);
    m_createButton->setIconSize(normalIcon.size());
    QPushButton *button = m_createButton;
    // The button itself is the context of both icon connections, so they end with it.
    connect(m_createButton, &QPushButton::pressed, button, [button, highlighted] { button->setIcon(highlighted); });
    connect(m_createButton, &QPushButton::released, button, [button, normal] { button->setIcon(normal); });
    connect(m_createButton, &QPushButton::clicked, this, [self] {
        if (self)
            self->addNewTrackAlbum();
    });
    // Leaves room under the table for the create button, which is laid over the bottom of the
    // view.
    setBottomOffset(kBottomBarHeight);
    // At sign-out the stack goes back to its root, as these albums belong to the user who is
    // leaving.
    m_signOutObserver = platform::NotificationCenter::defaultCenter().addObserver(
        kSignOutTriggedNote, nullptr, [self](const platform::Notification &) {
            if (self && self->navigationController())
                self->navigationController()->popToRootViewController(true);
        });
    // Taken down by the reply to the load below, whether it succeeds or fails.
    ViewProgress::startLoadingWithText(messageView(), text("waitting"));
    loadDataAtIndex(1);
}

void MyAlbumViewController::viewDidLayoutSubviews()
{
    AlbumListViewController::viewDidLayoutSubviews();
    if (m_createButton) {
        m_createButton->setGeometry(0, view()->height() - kBottomBarHeight, view()->width(), kBottomBarHeight);
        // Raised after each layout so that the table does not cover it.
        m_createButton->raise();
    }
}

void MyAlbumViewController::addNewTrackAlbum()
{
    if (!navigationController())
        return;
    auto *editor = new CreateAlbumViewController;
    // Type 1 opens the form for a new album, and its delegate call comes back to this list.
    editor->setOperationType(1);
    editor->setDelegate(this);
    navigationController()->pushViewController(editor, true);
}

// The parameters are not used to build a row: the list is loaded again from page 1.
void MyAlbumViewController::createAlbumViewControllerDidUpdateAlbumWithParameters(CreateAlbumViewController *,
                                                                                 const QVariantMap &)
{
    if (refreshControl() && tableView())
        refreshControl()->refreshControlDidStartLoading(tableView());
    else
        loadDataAtIndex(1);
}

// Supplies the row above the albums that leads to the liked ones. The text is set on each pass,
// the look only when the cell is built.
platform::TableViewCell *MyAlbumViewController::leadingCell(platform::TableView *tableView, int)
{
    platform::TableViewCell *cell = tableView->dequeueReusableCellWithIdentifier(kTitleCellId);
    if (!cell) {
        cell = new platform::TableViewCell(platform::TableViewCell::Style::Default, kTitleCellId);
        cell->setAccessoryType(platform::TableViewCell::AccessoryType::DisclosureIndicator);
        cell->textLabel()->setStyleSheet(QStringLiteral("color: rgb(51,51,51);"));
    }
    cell->textLabel()->setText(text("like_album"));
    return cell;
}

void MyAlbumViewController::didSelectLeadingRow(int)
{
    if (!navigationController())
        return;
    auto *liked = new LikedAlubmViewController;
    liked->setTitle(text("like_album"));
    navigationController()->pushViewController(liked, true);
}

void MyAlbumViewController::updateEmptyState()
{
    // Judged by the albums alone, so the leading row does not count as content.
    if (!m_items.isEmpty()) {
        EmptyDataSetView::hideInView(tableView(), false);
        return;
    }
    // The liked-albums row stays above the empty state.
    EmptyDataSetView::showInView(tableView(), TrackListImages::imageNamed(QStringLiteral("sad")), text("no_albums"), 22);
}

// First of two questions before a deletion. A leading row cannot be deleted, and a row beyond the
// list finds no album.
void MyAlbumViewController::askToDeleteRow(int row)
{
    const TrackAlbumDataPtr album = m_items.value(row - leadingRows());
    if (row < leadingRows() || !album)
        return;
    // The album is held by id from here on: the list may be refreshed while the questions are up.
    const qint64 albumId = album->albumId;
    auto *sheet = new platform::AlertController(QString(), QString(), platform::AlertController::Style::ActionSheet);
    QPointer<MyAlbumViewController> self(this);
    sheet->addAction({text("delete"), platform::AlertAction::Style::Destructive, [self, albumId](const platform::AlertAction &) {
                          if (self)
                              self->showDeleteAlert(albumId);
                      }});
    sheet->addAction({text("cancel"), platform::AlertAction::Style::Cancel, {}});
    presentViewController(sheet, true);
}

// The second question. The album may have left the list while the first was open, in which case
// there is nothing more to ask.
void MyAlbumViewController::showDeleteAlert(qint64 albumId)
{
    if (indexOfAlbumId(albumId) < 0)
        return;
    auto *alert = new QXAlertView(text("确定删除专辑吗?"), QString(), text("cancel"), text("sure"));
    QPointer<MyAlbumViewController> self(this);
    alert->setOtherButtonAction([self, albumId](AlertView *) {
        if (self)
            self->deleteAlbum(albumId);
    });
    alert->show();
}

// Queues the album and sends the request only if nothing else is waiting. With 7 under way, 9 is
// just appended; the reply for 7 removes it and sends 9. An id already queued or no longer listed
// is refused.
void MyAlbumViewController::deleteAlbum(qint64 albumId)
{
    if (m_pendingDeletes.contains(albumId) || indexOfAlbumId(albumId) < 0)
        return;
    // The first entry is the one at the server and stays queued until its reply, which is how
    // deleteAlbumFinished() knows the album.
    m_pendingDeletes.append(albumId);
    ViewProgress::startLoadingWithText(messageView(), text("waitting"));
    setRightButtonEnabled(false);
    // The reply names no album: one deletion at a time keeps it with its album.
    if (m_pendingDeletes.size() == 1)
        albumAssistObject()->deleteTrackAlbum(albumId);
}

void MyAlbumViewController::setRightButtonEnabled(bool enabled)
{
    if (platform::BarButtonItem *item = navigationItem()->rightBarButtonItem())
        item->setEnabled(enabled);
}

void MyAlbumViewController::deleteAlbumFinished(AlbumAssistObject &, bool)
{
    if (m_pendingDeletes.isEmpty())
        return;
    // Taken off before the next request goes out, so that the first entry again matches the
    // request under way.
    const qint64 albumId = m_pendingDeletes.takeFirst();
    if (!m_pendingDeletes.isEmpty())
        albumAssistObject()->deleteTrackAlbum(m_pendingDeletes.first());
    else
        ViewProgress::stopLoadingAnimated(messageView(), false);
    // The bar button and the progress display come back only when the whole queue is done.
    setRightButtonEnabled(m_pendingDeletes.isEmpty());
    // Looks the album up by id, as its row may have moved since the request was sent.
    removeAlbumWithId(albumId);
}

// Handles failed deletions itself and passes everything else to the base list.
void MyAlbumViewController::responseWithErrorType(AlbumAssistObject &object, qint32 errorType, const QString &errMsg,
                                                  quint64 page, const QString &url)
{
    if (url != kDeletePath) {
        AlbumListViewController::responseWithErrorType(object, errorType, errMsg, page, url);
        return;
    }
    // The failed album leaves the queue but stays in the table. Without this step the queue would
    // stay stuck on it, and later deletions would not be sent.
    if (!m_pendingDeletes.isEmpty())
        m_pendingDeletes.removeFirst();
    // One failure does not stop the rest: the next deletion is sent before the message for this
    // one is shown.
    if (!m_pendingDeletes.isEmpty())
        albumAssistObject()->deleteTrackAlbum(m_pendingDeletes.first());
    else
        ViewProgress::stopLoadingAnimated(messageView(), false);
    setRightButtonEnabled(m_pendingDeletes.isEmpty());
    if (!errMsg.isEmpty())
        ViewProgress::showMessage(messageView(), errMsg, 2.0);
}

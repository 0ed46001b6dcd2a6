/*
 * Implements three ways to list albums: a screen whose subclasses fill the array, an embedded
 * table of one user's albums, and a search result view. The last two follow the same cycle: they
 * ask an assist object for a page, replace the list on page 1 or append on later pages, reload the
 * table, and tell the load-more control whether the page was short. They show one album per
 * section, so the section is the index into the list, while the base screen uses the row. A tap
 * opens the detail screen directly in the base screen and in the search view, but goes to the
 * delegate in the embedded table.
 */
#include "Tracks/Screens/CloudViews/AlbumListViews.h"

#include "Base/Network/InternetReachability.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Overlays/LoadingViewHUD.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Style/KitFonts.h"
#include "Core/Network/KRError.h"
#include "Platform/UI/NavigationController.h"
#include "Profile/ProfileRoutes.h"
#include "Tracks/Services/Cloud/CloudTrackInfo.h"

#include <QLabel>
#include <QPushButton>

namespace {

const QString kAlbumCellId = QStringLiteral("cellIdentifier");
const QString kListPath = QStringLiteral("trackAlbumList");


} // namespace

// ---- base screen

BasicTrackAlbumsViewController::BasicTrackAlbumsViewController(QObject *parent)
    : KorvaViewController(parent)
{
}

// The table is a child of the view and is not deleted here, so both back pointers are cleared
// first. Otherwise a late table callback could reach a screen that is already being torn down.
BasicTrackAlbumsViewController::~BasicTrackAlbumsViewController()
{
    if (m_tableView) {
        m_tableView->setDataSource(nullptr);
        m_tableView->setTableDelegate(nullptr);
    }
}

void BasicTrackAlbumsViewController::viewDidLoad()
{
    KorvaViewController::viewDidLoad();
    m_tableView = new platform::TableView(platform::TableView::Style::Plain, view());
    m_tableView->setGeometry(view()->rect());
    m_tableView->setDataSource(this);
    m_tableView->setTableDelegate(this);
    // This footer has no label inside, so nothingFoundLabel() yields null until haveNoSearchData()
    // replaces it.
    m_tableView->setTableFooterView(new QWidget);
}

void BasicTrackAlbumsViewController::viewDidLayoutSubviews()
{
    KorvaViewController::viewDidLayoutSubviews();
    // A layout pass without a table is skipped. Only the top edge moves down, so the bottom stays
    // in place: with a view 800 high and an inset of 64, the table starts at 64 and is 736 high.
    if (m_tableView)
        m_tableView->setGeometry(view()->rect().adjusted(0, topInsetBelowNavigationBar(), 0, 0));
}

int BasicTrackAlbumsViewController::pageIndex() const
{
    // Rounds up to whole pages: 10 albums give 9 / 10 + 1 = 1, and 11 give 10 / 10 + 1 = 2. The
    // empty case is handled apart because -1 / 10 is 0 in C++, which would report one page for no
    // albums.
    return m_albumArray.isEmpty() ? 0 : int((m_albumArray.size() - 1) / pageSize() + 1);
}

// Uses the table without a null check, so it must run after viewDidLoad(). The footer takes the
// view's size at the time of the call and centres a label 30 high in it: in a view 600 high the
// label starts at 285.
void BasicTrackAlbumsViewController::haveNoSearchData()
{
    auto *footer = new QWidget;
    footer->resize(view()->size());
    auto *label = new QLabel(kNothingFoundText, footer);
    // nothingFoundLabel() finds the label by this name, so the two strings have to stay equal.
    label->setObjectName(QStringLiteral("nothingFoundLabel"));
    label->setAlignment(Qt::AlignCenter);
    label->setGeometry(0, (footer->height() - 30) / 2, footer->width(), 30);
    m_tableView->setTableFooterView(footer);
}

// Null means that there is no table, no footer, or a footer without the label.
QLabel *BasicTrackAlbumsViewController::nothingFoundLabel() const
{
    QWidget *footer = m_tableView ? m_tableView->tableFooterView() : nullptr;
    return footer ? footer->findChild<QLabel *>(QStringLiteral("nothingFoundLabel")) : nullptr;
}

void BasicTrackAlbumsViewController::albumUserButtonTapped(QWidget *control)
{
    // The row is found from where the control sits, so a reused row names its current album.
    const QPointF point = QPointF(control->mapTo(m_tableView, QPoint(0, 0))) + m_tableView->contentOffset();
    // The point is in content coordinates: the control's place in the table plus the scrolled
    // distance. With rows of 193 and nothing above them, a control 40 below the table's top after
    // scrolling 386 lies at 426, which is row 2.
    const auto indexPath = m_tableView->indexPathForRowAtPoint(point);
    const auto album = indexPath ? m_albumArray.value(indexPath->row) : nullptr;
    // No home page is opened when the point hits no row, the row has no album, or the owner id is
    // 0.
    if (album && album->userId != 0)
        ProfileRoutes::shared().openUserHome(this, album->userId);
}

int BasicTrackAlbumsViewController::numberOfRowsInSection(platform::TableView *, int)
{
    return int(m_albumArray.size());
}

platform::TableViewCell *BasicTrackAlbumsViewController::cellForRowAtIndexPath(platform::TableView *tableView,
                                                                               const platform::IndexPath &indexPath)
{
    // The cast is unchecked, so cells stored under this identifier have to be TrackAlbumCell
    // objects.
    auto *cell = static_cast<TrackAlbumCell *>(tableView->dequeueReusableCellWithIdentifier(TrackAlbumCell::kReuseIdentifier));
    // The buttons are connected just once, when the cell is made. A reused cell keeps its
    // connections, and connecting again would run the handler several times for one click.
    if (!cell) {
        cell = TrackAlbumCell::createCellFromNib();
        QPointer<BasicTrackAlbumsViewController> self(this);
        for (QPushButton *control : {cell->userAvatarView(), cell->userLabel()})
            connect(control, &QPushButton::clicked, this, [self, control] {
                if (self)
                    self->albumUserButtonTapped(control);
            });
    }
    cell->setTrackAlbumData(m_albumArray.value(indexPath.row));
    return cell;
}

void BasicTrackAlbumsViewController::didSelectRowAtIndexPath(platform::TableView *tableView,
                                                             const platform::IndexPath &indexPath)
{
    // Done before the checks, so the row loses its selection even when no screen can be opened.
    tableView->deselectRowAtIndexPath(indexPath, true);
    const TrackAlbumDataPtr album = m_albumArray.value(indexPath.row);
    // Checked before the detail screen is created, so no screen is left without a navigation
    // controller to take it.
    if (!album || !navigationController())
        return;
    auto *detail = new TrackAlbumDetailViewController;
    detail->setTrackAlbum(album);
    navigationController()->pushViewController(detail, true);
}

// ---- one user's albums, embedded

AlbumTableView::AlbumTableView(qint64 userId, const QRect &frame, QWidget *parent)
    : BaseTableView(frame, platform::TableView::Style::Grouped, parent)
{
    setUserId(userId);
}

// Made on first use with this view as its delegate, then kept, so that loadDataMore() can read the
// current page from the same object that made the earlier requests.
AlbumAssistObject *AlbumTableView::albumAssistObject()
{
    if (!m_albumAssistObject)
        m_albumAssistObject = std::make_unique<AlbumAssistObject>(this);
    return m_albumAssistObject.get();
}

void AlbumTableView::startLoadData()
{
    // The first call loads and later ones skip it. The flag is set before the request goes out, so
    // a second call during loading doesn't start another one; tryToReloadData() ignores the flag.
    if (!loaded()) {
        setLoaded(true);
        updateData();
    }
    setContentOffsetY(contentOffsetY());
}

void AlbumTableView::tryToReloadData()
{
    updateData();
}

void AlbumTableView::updateData()
{
    // The indicator stays until page 1 is answered, so both the success and the failure callback
    // have to hide it.
    LoadingViewHUD::showInView(tableView());
    loadDataAtIndex(1);
}

void AlbumTableView::loadDataAtIndex(quint64 page)
{
    // The page is narrowed to qint16 here, so it must not exceed 32767.
    albumAssistObject()->requestTrackAlbumList(userId(), TrackAlbumData::CreatedByUser,
                                               pageinfoWithPageIndex(qint16(page), kPageSize));
}

void AlbumTableView::loadDataMore()
{
    // Counts on from the page the request object reports, not from the number of albums held.
    loadDataAtIndex(albumAssistObject()->currentPage() + 1);
}

QRectF AlbumTableView::hudFrame() const
{
    // A band 40 high, inset by 20 on both sides and raised by half the top inset. For a view at
    // the top, 320 wide and 600 high with no inset, QRect's centre is 299, so the band starts at
    // 269.5 and is 280 wide.
    return QRectF(20, geometry().center().y() + 0.5 - 30 - topInset() / 2, width() - 40, 40);
}

void AlbumTableView::requestTrackAlbumListFinished(AlbumAssistObject &, const std::optional<TrackAlbumList> &albums,
                                                   quint64 currentPage)
{
    // An absent list is treated as an empty page. On page 1 that clears the table, and on any page
    // it counts as a short one.
    const TrackAlbumList received = albums.value_or(TrackAlbumList());
    if (currentPage <= 1)
        m_items.clear();
    m_items.append(received);
    reloadData();
    if (currentPage <= 1)
        setContentOffsetY(contentOffsetY());
    LoadingViewHUD::hideInView(tableView(), false);
    // A page below kPageSize is reported as the end. With 27 albums the third page holds 7 and
    // ends the list; with exactly 20, the end is noticed only when the third page comes back
    // empty.
    if (KorvaneLoadMoreControl *more = loadMoreControl())
        more->finishPage(received.size() < kPageSize, tableView());
}

void AlbumTableView::responseWithErrorType(AlbumAssistObject &, qint32, const QString &, quint64 page, const QString &url)
{
    // Failures of other requests are ignored, since they did not start the indicators handled
    // here.
    if (url != kListPath)
        return;
    // Page 1 has the loading indicator and later pages have the load-more control, so just the one
    // that is running is stopped. The albums already held stay in the list.
    if (page <= 1)
        LoadingViewHUD::hideInView(tableView(), false);
    else if (loadMoreControl())
        loadMoreControl()->korvaneLoadMoreControlDidFinishedLoading(tableView());
}

platform::TableViewCell *AlbumTableView::cellForRowAtIndexPath(platform::TableView *tableView,
                                                               const platform::IndexPath &indexPath)
{
    auto *cell = static_cast<AlbumCell *>(tableView->dequeueReusableCellWithIdentifier(kAlbumCellId));
    if (!cell)
        cell = new AlbumCell(kAlbumCellId);
    // Set on reused cells too. The owner is left out, as the whole table belongs to one user.
    cell->setIsShowUser(false);
    cell->setTrackAlbumData(m_items.value(indexPath.section));
    return cell;
}

double AlbumTableView::heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &)
{
    // The height follows the width: a table 300 wide gets rows of 300 * 0.6 + 40 = 220.
    return width() * 0.6 + 40;
}

void AlbumTableView::didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath)
{
    const TrackAlbumDataPtr album = m_items.value(indexPath.section);
    // The std::any holds exactly a TrackAlbumDataPtr, so the delegate has to cast to that type; a
    // cast to TrackAlbumData or a raw pointer fails.
    if (album && delegate())
        delegate()->baseTableViewDidSelectedWithDataModel(this, std::any(album));
    tableView->deselectRowAtIndexPath(indexPath, true);
}

// ---- album search results

AlbumSearchView::AlbumSearchView(const QRect &frame, platform::TableView::Style style, QWidget *parent)
    : BaseSearchView(frame, style, parent)
{
    setupLoadMoreControl();
}

void AlbumSearchView::startToSearchKey(const QString &text)
{
    // Repeating the same search without a network fails at once and leaves the shown results
    // alone. A new text goes on to the request even when offline, and its callback reports the
    // outcome.
    if (text == m_key && InternetReachability().currentReachabilityStatus() == InternetReachability::NotReachable) {
        responseWithErrorType(KRError::kNetworkErrorCode, QStringLiteral("网络错误"), 1);
        return;
    }
    // Stored before the request starts, because the request sends m_key and its answer is compared
    // with it.
    m_key = text;
    ViewProgress::startLoadingWithText(this, QStringLiteral("正在搜索..."));
    // No empty-result text while the search runs.
    m_searching = true;
    EmptyDataSetView::hideInView(tableView(), false);
    searchTrackAlbumsAtPageIndex(1);
}

void AlbumSearchView::searchTrackAlbumsAtPageIndex(quint64 page)
{
    QPointer<AlbumSearchView> self(this);
    // A copy, because m_key may already hold a newer text when the answer arrives. For example,
    // after "ab" and then "abc" the answer to "ab" still carries "ab" and is dropped.
    const QString key = m_key;
    m_searchAssistObject.searchTrackAlbum(
        m_key, page, kPageSize,
        [self, key](qint32 code, const QString &error, quint64 pageIndex, const std::optional<QList<TrackAlbumDataPtr>> &albums) {
            // A late answer for a text searched before is not the list of the text shown now.
            if (!self || self->m_key != key)
                return;
            // Any code other than 0 is a failure. A success without a list is handled as an empty
            // page.
            if (code != 0)
                self->responseWithErrorType(code, error, pageIndex);
            else
                self->searchTrackAlbumsResponseItems(albums.value_or(QList<TrackAlbumDataPtr>()), pageIndex);
        });
}

void AlbumSearchView::loadMore()
{
    searchTrackAlbumsAtPageIndex(m_searchAssistObject.currentPage() + 1);
}

int AlbumSearchView::indexOfAlbumId(qint64 albumId) const
{
    // A linear search that gives the position in m_items, which is also the table section; an
    // unknown id gives -1.
    for (int i = 0; i < m_items.size(); ++i)
        if (m_items.at(i) && m_items.at(i)->albumId == albumId)
            return i;
    return -1;
}

void AlbumSearchView::searchTrackAlbumsResponseItems(const QList<TrackAlbumDataPtr> &items, quint64 currentPage)
{
    // Cleared before updateEmptyState() at the end, which would otherwise still hide the no-result
    // text.
    m_searching = false;
    // A first page replaces the old results and moves the table to the top; later pages are added
    // below without moving it.
    if (currentPage <= 1) {
        ViewProgress::stopLoadingAnimated(this, false);
        m_items.clear();
        tableView()->scrollToTop(false);
    }
    // Empty entries are dropped, so the sections have an album behind them.
    for (const TrackAlbumDataPtr &album : items)
        if (album)
            m_items.append(album);
    tableView()->reloadData();
    // Compares the number received, not the number kept. A page of 20 with one empty entry adds 19
    // albums but still counts as full, so loading can go on.
    if (KorvaneLoadMoreControl *more = loadMoreControl())
        more->finishPage(items.size() < kPageSize, tableView());
    updateEmptyState();
}

void AlbumSearchView::responseWithErrorType(qint32, const QString &errMsg, quint64)
{
    // The search is over on failure as well; leaving the flag set would suppress the no-result
    // text.
    m_searching = false;
    ViewProgress::stopLoadingAnimated(this, false);
    if (!errMsg.isEmpty())
        ViewProgress::showMessageWithStatus(this, errMsg, MessageStatus::Error);
    updateEmptyState();
}

void AlbumSearchView::updateEmptyState()
{
    // The text appears only after a finished search with an actual key and no albums. Before the
    // first search m_key is empty, so a fresh view stays blank.
    if (!m_items.isEmpty() || m_searching || m_key.isEmpty()) {
        EmptyDataSetView::hideInView(tableView(), false);
        return;
    }
    EmptyDataSetView *empty = EmptyDataSetView::showInView(tableView(), Icons::image(IconId::Sad, 80),
                                                           QStringLiteral("没有搜索结果"));
    if (empty && empty->titleLabel()) {
        QFont font = empty->titleLabel()->font();
        font.setPixelSize(KitStyle::fontSize(FontRole::Headline));
        empty->titleLabel()->setFont(font);
    }
}

void AlbumSearchView::showTrackAlbumDetailViewController(const TrackAlbumDataPtr &album)
{
    // The view is no screen itself, so it pushes through the screen that hosts it and does nothing
    // without one or without its navigation controller.
    platform::ViewController *base = baseViewController();
    if (!album || !base || !base->navigationController())
        return;
    // Only the id and the name: the detail screen fetches the album as it is now.
    TrackAlbumDataPtr shown = TrackAlbumData::create();
    shown->albumId = album->albumId;
    shown->name = album->name;
    auto *detail = new TrackAlbumDetailViewController;
    detail->setTrackAlbum(shown);
    // The detail screen got a separate object, so a like made there doesn't reach the album in
    // m_items by itself. This callback carries it back to detailViewControllerIsLikeWithType().
    detail->setDelegate(this);
    base->navigationController()->pushViewController(detail, true);
}

void AlbumSearchView::detailViewControllerIsLikeWithType(TrackAlbumDetailViewController *, qint32 type, qint64 albumId)
{
    const int index = indexOfAlbumId(albumId);
    if (index >= 0) {
        const TrackAlbumDataPtr &album = m_items.at(index);
        // Like adds one and any other type takes one off, with 0 as the floor: 5 becomes 6 or 4,
        // and 0 stays 0 when a like is withdrawn.
        album->likeCount = qMax(0, album->likeCount + (type == TrackAlbumData::Like ? 1 : -1));
    }
    tableView()->reloadData();
}

void AlbumSearchView::albumCellUserButtonClick(AlbumCell *cell, QPushButton *)
{
    // Reads the album from the cell, which holds the one last set by cellForRowAtIndexPath(), so
    // no position lookup is needed here.
    const TrackAlbumDataPtr album = cell ? cell->trackAlbumData() : nullptr;
    if (album && album->userId != 0 && baseViewController())
        ProfileRoutes::shared().openUserHome(baseViewController(), album->userId);
}

platform::TableViewCell *AlbumSearchView::cellForRowAtIndexPath(platform::TableView *tableView,
                                                                const platform::IndexPath &indexPath)
{
    auto *cell = static_cast<AlbumCell *>(tableView->dequeueReusableCellWithIdentifier(kAlbumCellId));
    // The delegate is set once at creation and stays with the cell when it is reused; the album
    // has to be set again each time.
    if (!cell) {
        cell = new AlbumCell(kAlbumCellId);
        cell->setDelegate(this);
    }
    cell->setIsShowUser(true);
    cell->setTrackAlbumData(m_items.value(indexPath.section));
    return cell;
}

double AlbumSearchView::heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &)
{
    // Same proportion as in AlbumTableView: a width of 375 gives 225 + 40 = 265.
    return width() * 0.6 + 40;
}

void AlbumSearchView::didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    showTrackAlbumDetailViewController(m_items.value(indexPath.section));
}

/*
 * Shows what one customer shared as rows of a table, while m_logic decides what to ask for, keeps
 * the entries and judges the replies. A load from refreshData() or loadMoreData() goes through
 * requestPage() with the page number the logic hands out, and ends in pageReplied(), or in
 * finishNoUser() when there is no customer. Both endings stop the loading signs, set
 * m_emptyViewAttached and leave updateEmptyView() to choose between rows and empty text. The row
 * methods read m_logic.entries() directly, so the table has to be reloaded whenever those entries
 * change.
 */
#include "Profile/Kit/UserLists/QXCustomerSamplelistViewController.h"

#include "Controls/Icons/Icons.h"
#include "Controls/Overlays/LoadingViewHUD.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Core/Network/HttpClientEngine.h"
#include "Core/Network/NSParameterHelper.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/ViewUtilities.h"
#include "Profile/Screens/UserLists/QXCustomerTracksTableViewCell.h"
#include "Outings/OutingsRoutes.h"
#include "Tracks/TracksRoutes.h"
#include "Tracks/Kit/CloudViews/AlbumCells.h"
#include "Tracks/Services/Model/KorvaTrackInfo.h"
#include "Outings/Kit/MyOutings/QXCustomerActivityTableViewCell.h"
#include "Outings/Services/Records/KRActivityBaseInfo.h"

#include <QLabel>
#include <QPointer>
#include <QTimer>

using platform::IndexPath;
using platform::TableView;
using platform::TableViewCell;

QXCustomerSamplelistViewController::QXCustomerSamplelistViewController(qint64 customerId, int pageType, QObject *parent)
    : UIBaseTableViewController(parent), m_logic(customerId, pageType)
{
}

// Requests still running are cancelled with the screen. Their callbacks hold a QPointer as well,
// so a reply that still arrives finds it null and does nothing.
QXCustomerSamplelistViewController::~QXCustomerSamplelistViewController()
{
    for (const HttpOperationPtr &request : std::as_const(m_requests))
        if (request)
            request->cancel();
}

void QXCustomerSamplelistViewController::viewDidLoad()
{
    UIBaseTableViewController::viewDidLoad();
    // The outing pages keep the title their container gives them.
    if (const QString title = m_logic.title(); !title.isEmpty())
        setTitle(title);
    // The table and its controls are set up before the first load, so that the end of that load
    // finds them in place.
    setupTableView();
    ViewProgress::startLoading(view());
    refreshData();
}

void QXCustomerSamplelistViewController::setupTableView()
{
    platform::setBackgroundColor(view(), Palette::color(PaletteRole::Paper));
    TableView *table = tableView();
    table->setBackgroundColor(Palette::color(PaletteRole::Paper));
    table->setSeparatorStyle(TableView::SeparatorStyle::None);
    table->setKeyboardDismissMode(platform::ScrollView::KeyboardDismissMode::OnDrag);
    // cellForRowAtIndexPath() casts the dequeued cells with static_cast, which checks nothing.
    // Each identifier must therefore stay registered with exactly the class it is cast to there.
    table->registerClass(QXCustomerTracksTableViewCell::kReuseIdentifier, [] { return new QXCustomerTracksTableViewCell; });
    table->registerClass(QXCustomerAlbumTableViewCell::kReuseIdentifier, [] { return new QXCustomerAlbumTableViewCell; });
    table->registerClass(QXCustomerActivityTableViewCell::kReuseIdentifier, [] { return new QXCustomerActivityTableViewCell; });
    insetBelowTranslucentNavigationBar();
    setupRefrshControl();
    setupLoadMoreControl();
}

void QXCustomerSamplelistViewController::viewWillAppear(bool animated)
{
    UIBaseTableViewController::viewWillAppear(animated);
    // Rows changed on a detail screen show their new state.
    if (isViewLoaded())
        tableView()->reloadData();
}

void QXCustomerSamplelistViewController::refreshData()
{
    // Clearing the flag makes updateEmptyView() hide the empty text until a load ends. The text
    // already on screen is taken away here, because updateEmptyView() itself does not run before
    // then.
    m_emptyViewAttached = false;
    if (isViewLoaded())
        EmptyDataSetView::hideInView(tableView(), false);
    requestPage(m_logic.beginRefresh());
}

// Unlike a refresh, this leaves m_emptyViewAttached and the rows as they are; the next page is
// asked for while the current ones stay visible.
void QXCustomerSamplelistViewController::loadMoreData()
{
    requestPage(m_logic.beginLoadMore());
}

void QXCustomerSamplelistViewController::requestPage(quint64 page)
{
    // Without a customer no request is sent and the page number goes unused. The load still has to
    // end, or the loading view would stay, so finishNoUser() runs after kNoUserDelayMs; with this
    // as its context, the timer does not fire once the screen is gone.
    if (!m_logic.hasCustomer()) {
        QPointer<QXCustomerSamplelistViewController> self(this);
        QTimer::singleShot(kNoUserDelayMs, this, [self] {
            if (self)
                self->finishNoUser();
        });
        return;
    }
    QVariantMap parameters = NSParameterHelper::basicParameterWithAuthInfo(true);
    // The logic's parameters go in after the common ones, and insert() replaces an existing key,
    // so the page's own value wins where both maps have one.
    const QVariantMap own = m_logic.parameters(page);
    for (auto it = own.cbegin(); it != own.cend(); ++it)
        parameters.insert(it.key(), it.value());
    QPointer<QXCustomerSamplelistViewController> self(this);
    // Earlier pages keep running: each reply is handled for the page it asked for.
    HttpOperationPtr request = HttpClientEngine::shareClientEngine().sessionRequest(
        "GET", m_logic.path(), parameters, false, [self, page](const QVariant &, const QVariant &reply, bool ok) {
            if (self)
                self->pageReplied(page, reply, ok);
        });
    // Finished requests are dropped before the new one is added, so the list does not grow with
    // each page. After three pages loaded one after another it holds one request, not three.
    m_requests.removeIf([](const HttpOperationPtr &running) { return !running || running->isFinished(); });
    if (request)
        m_requests.append(request);
}

void QXCustomerSamplelistViewController::finishNoUser()
{
    ViewProgress::stopLoadingAnimated(view(), false);
    if (refreshControl())
        refreshControl()->refreshControlDidFinishedLoading(tableView());
    if (loadMoreControl())
        loadMoreControl()->korvaneLoadMoreControlDidLoadAll(true, tableView());
    // Has to be set before updateEmptyView(), which would otherwise hide the empty text instead of
    // showing it.
    m_emptyViewAttached = true;
    tableView()->reloadData();
    updateEmptyView();
}

void QXCustomerSamplelistViewController::pageReplied(quint64 page, const QVariant &reply, bool ok)
{
    ViewProgress::stopLoadingAnimated(view(), false);
    // Set for failed loads too, so that an empty list after a failure gets its text and the reload
    // button.
    m_emptyViewAttached = true;
    if (refreshControl())
        refreshControl()->refreshControlDidFinishedLoading(tableView());
    // The logic takes in the reply before the table reloads, as the rows are read from its
    // entries.
    const QXCustomerSamplelistLogic::Outcome outcome = m_logic.pageReplied(page, reply, ok);
    if (outcome.reload)
        tableView()->reloadData();
    // loadedAll is tested for being set, not for its value: holding false it still reaches
    // korvaneLoadMoreControlDidLoadAll(), with false. Only when it is unset is the control told no
    // more than that this load is over.
    if (loadMoreControl()) {
        if (outcome.loadedAll)
            loadMoreControl()->korvaneLoadMoreControlDidLoadAll(*outcome.loadedAll, tableView());
        else
            loadMoreControl()->korvaneLoadMoreControlDidFinishedLoading(tableView());
    }
    updateEmptyView();
    if (!outcome.message.isEmpty())
        ViewProgress::showMessage(view(), outcome.message);
}

void QXCustomerSamplelistViewController::updateEmptyView()
{
    if (!isViewLoaded())
        return;
    // The empty text needs both a finished load and no entries. With no entries during a refresh
    // it is hidden, with none afterwards it is shown, and with three entries it is hidden either
    // way.
    if (!m_emptyViewAttached || !m_logic.entries().isEmpty()) {
        EmptyDataSetView::hideInView(tableView(), false);
        return;
    }
    EmptyDataSetView *empty = EmptyDataSetView::showInView(tableView(), Icons::image(IconId::Sad, 80), m_logic.emptyText());
    if (!empty)
        return;
    empty->titleLabel()->setFont(KitStyle::font(FontRole::Title));
    empty->titleLabel()->setStyleSheet(
        QStringLiteral("color: %1; background: transparent;").arg(Palette::color(PaletteRole::Brand).name()));
    // After a failure the list can be asked again from here, not only by pulling it down.
    if (m_logic.lastLoadFailed()) {
        // The button is pressed long after this method has returned, hence the guarded pointer.
        // The loading view is started in the action because refreshData() does not start it;
        // viewDidLoad() pairs the two calls in the same way.
        QPointer<QXCustomerSamplelistViewController> self(this);
        empty->showActionButton(QStringLiteral("customerListReload"), KRLocalizedString(QStringLiteral("重新加载")), [self] {
            if (!self)
                return;
            ViewProgress::startLoading(self->view());
            self->refreshData();
        });
    }
}

int QXCustomerSamplelistViewController::numberOfRowsInSection(TableView *, int)
{
    return int(m_logic.entries().size());
}

// The type held by the entry picks the cell, not the page type. The row must lie within entries(),
// which holds as long as the table was reloaded after their last change.
TableViewCell *QXCustomerSamplelistViewController::cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    const QXCustomerSamplelistLogic::Entry &entry = m_logic.entries().at(indexPath.row);
    if (const auto *outing = std::get_if<KRActivityBaseInfoPtr>(&entry)) {
        auto *cell = static_cast<QXCustomerActivityTableViewCell *>(
            tableView->dequeueReusableCellWithIdentifier(QXCustomerActivityTableViewCell::kReuseIdentifier));
        cell->setActivity(*outing);
        return cell;
    }
    if (const auto *album = std::get_if<TrackAlbumDataPtr>(&entry)) {
        auto *cell = static_cast<QXCustomerAlbumTableViewCell *>(
            tableView->dequeueReusableCellWithIdentifier(QXCustomerAlbumTableViewCell::kReuseIdentifier));
        cell->setAlbum(*album);
        return cell;
    }
    auto *cell = static_cast<QXCustomerTracksTableViewCell *>(
        tableView->dequeueReusableCellWithIdentifier(QXCustomerTracksTableViewCell::kReuseIdentifier));
    // An entry that holds no track still gets a track cell, but one whose content is not set here.
    if (const auto *track = std::get_if<KorvaTrackInfoPtr>(&entry))
        cell->setTrack(*track);
    return cell;
}

// Heights follow the page type while cells follow the entry's type, so the two must agree: a page
// of type 1 gives every row 200 and has to hold albums. Both outing pages, 2 and 3, take the
// default of 87.
double QXCustomerSamplelistViewController::heightForRowAtIndexPath(TableView *, const IndexPath &)
{
    switch (m_logic.pageType()) {
    case QXCustomerSamplelistLogic::Tracks: return QXCustomerTracksTableViewCell::kRowHeight;
    case QXCustomerSamplelistLogic::Albums: return kAlbumRowHeight;
    default: return kOutingRowHeight;
    }
}

void QXCustomerSamplelistViewController::didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    // Rows outside the entries are ignored; with 20 entries, 0 to 19 pass. The pointer inside an
    // entry may also be null, so each branch checks it before opening a screen.
    if (indexPath.row < 0 || indexPath.row >= m_logic.entries().size())
        return;
    const QXCustomerSamplelistLogic::Entry &entry = m_logic.entries().at(indexPath.row);
    if (const auto *track = std::get_if<KorvaTrackInfoPtr>(&entry)) {
        if (*track)
            TracksRoutes::shared().openCloudTrack(this, (*track)->trackId());
    } else if (const auto *album = std::get_if<TrackAlbumDataPtr>(&entry)) {
        // The album screen gets a callback for likes that may outlive this list, so it holds a
        // QPointer rather than the bare this.
        if (*album)
            TracksRoutes::shared().openTrackAlbumWithLikes(this, (*album)->albumId, [self = QPointer(this)](qint32 type, qint64 albumId) {
                if (self)
                    self->detailViewControllerIsLikeWithType(type, albumId);
            });
    } else if (const auto *outing = std::get_if<KRActivityBaseInfoPtr>(&entry)) {
        if (*outing)
            OutingsRoutes::shared().openOuting(this, (*outing)->activityID, (*outing)->source);
    }
}

void QXCustomerSamplelistViewController::detailViewControllerIsLikeWithType(qint32 type, qint64 albumId)
{
    // albumLikeChanged() stands first so that the logic records the like even while no view is
    // loaded; the table reloads only if it reports a change.
    if (m_logic.albumLikeChanged(type, albumId) && isViewLoaded())
        tableView()->reloadData();
}

void QXCustomerSamplelistViewController::refreshControlDidTriggerRefresh(VBRefreshControl *)
{
    refreshData();
}

void QXCustomerSamplelistViewController::korvaneLoadMoreControlDidTriggerLoadMore(KorvaneLoadMoreControl *)
{
    loadMoreData();
}

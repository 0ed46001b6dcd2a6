/*
 * Runs a text search over the user's cloud tracks and keeps the results in m_items, which feeds
 * the table. A search, a pull to refresh and the load-more control all go through
 * loadDataAtIndex(), and the replies meet in searchMyCloudTracks(), where page 1 replaces the list
 * and later pages extend it. Deletions are sent with their ids kept in m_pendingDeleteIds; a good
 * reply removes the rows and tells the delegate. Whenever m_items changes size, the table is
 * updated and updateResult() follows, so that the empty notice matches the rows.
 */
#include "Tracks/Screens/CloudViews/SearchCloudTrackViewController.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/UI/ViewUtilities.h"

#include "Controls/Alerts/AlertUtility.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Core/Setting/SettingManager.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/NavigationController.h"
#include "Tracks/Screens/CloudViews/CloudTrackDetailTransitionViewController.h"
#include "Tracks/Screens/CloudViews/NewCloudTrackViewController.h"
#include "Tracks/Screens/CloudViews/CloudTrackRows.h"

#include <QLabel>
#include <QLineEdit>
#include <QSet>

namespace {

using platform::keytext::text;

} // namespace

// The style is set in the constructor so that it is in place before viewDidLoad() first uses the
// table.
SearchCloudTrackViewController::SearchCloudTrackViewController(QObject *parent) : UIBaseTableViewController(parent)
{
    setStyle(platform::TableView::Style::Grouped);
}

SearchCloudTrackViewController::~SearchCloudTrackViewController()
{
    // Tests the member and not the getter, which would create a request object just to cancel it.
    // Running requests are cancelled and the delegate is cleared so that no reply reaches a
    // controller that is being destroyed.
    if (m_networkTrackAssistObject) {
        m_networkTrackAssistObject->cancelAllRequest();
        m_networkTrackAssistObject->setDelegate(nullptr);
    }
    if (m_naviBar)
        m_naviBar->setDelegate(nullptr);
}

// Created on first use with this controller as its delegate, so the result is never null and
// replies come back here.
TrackAssistObject *SearchCloudTrackViewController::networkTrackAssistObject()
{
    if (!m_networkTrackAssistObject)
        m_networkTrackAssistObject = std::make_unique<TrackAssistObject>(this);
    return m_networkTrackAssistObject.get();
}

QString SearchCloudTrackViewController::searchText() const
{
    // Without a loaded view there is no bar, and the text is empty. It is read anew for each
    // request, so a refresh or a further page also uses what the field holds at that moment.
    return m_naviBar && m_naviBar->textField() ? m_naviBar->textField()->text() : QString();
}

void SearchCloudTrackViewController::loadDataAtIndex(quint64 page)
{
    // The sort setting is read for each request, so a change made elsewhere takes effect with the
    // next load. The page is narrowed to qint16, which holds numbers up to 32767.
    const qint64 sortType = SettingManager::defaultManager().cloudTrackSortType();
    networkTrackAssistObject()->searchMyTrackCloudWithPageInfo(pageinfoWithPageIndex(qint16(page), kPageSize), searchText(), 0,
                                                               NewCloudTrackViewController::orderForSortType(sortType));
}

void SearchCloudTrackViewController::startToSearch(SearchNaviBar *, QLineEdit *)
{
    // A second search can start before the first one is answered. Removing the old indicator first
    // keeps two from lying on top of each other.
    ViewProgress::stopLoadingAnimated(view(), false);
    ViewProgress::startLoadingWithText(view(), text("正在搜索..."));
    loadDataAtIndex(1);
}

void SearchCloudTrackViewController::cancelButtonClick(SearchNaviBar *, KRButton *)
{
    // When the screen sits in a navigation controller, that controller is what gets dismissed,
    // together with everything in it. The cast gives both branches of the conditional a common
    // pointer type.
    platform::ViewController *presented = navigationController() ? static_cast<platform::ViewController *>(navigationController()) : this;
    presented->dismissViewController(true);
}

void SearchCloudTrackViewController::refreshControlDidTriggerRefresh(VBRefreshControl *)
{
    loadDataAtIndex(1);
}

void SearchCloudTrackViewController::korvaneLoadMoreControlDidTriggerLoadMore(KorvaneLoadMoreControl *)
{
    // Goes on from the page the request object reports: with page 2 loaded, this asks for page 3.
    loadDataAtIndex(networkTrackAssistObject()->currentPage() + 1);
}

void SearchCloudTrackViewController::searchMyCloudTracks(TrackAssistObject &object, const std::optional<CloudTrackList> &tracks,
                                                         const NetworkAssistResponse &response)
{
    ViewProgress::stopLoadingAnimated(view(), false);
    // A failed load leaves m_items alone, so earlier results stay on screen. Both controls are
    // released, and the false tells the load-more control that not everything has been loaded, so
    // the page can be asked for again.
    if (response.error()) {
        if (refreshControl())
            refreshControl()->refreshControlDidFinishedLoading(table());
        if (loadMoreControl())
            loadMoreControl()->korvaneLoadMoreControlDidLoadAll(false, table());
        ViewProgress::showMessageWithStatus(view(), text("网络不太给力哦"), MessageStatus::Error);
        return;
    }
    const quint64 page = object.currentPage();
    if (refreshControl())
        refreshControl()->refreshControlDidFinishedLoading(table());
    // Pages count from 1, so 0 stands for no page: the indicators have been stopped, and the list
    // stays as it is.
    if (page == 0)
        return;
    // The old results go only now that their replacement has arrived, not when the search starts.
    // For example, page 1 with 20 tracks and page 2 with 7 make a list of 27.
    if (page == 1)
        m_items.clear();
    // A reply without a list counts as an empty page, which also ends the loading below.
    const CloudTrackList received = tracks.value_or(CloudTrackList());
    m_items.append(received);
    if (table())
        table()->reloadData();
    // A page that is not full is the last one: 19 tracks end the list, 20 may have more behind
    // them. With exactly 40 matches, page 3 comes back empty, and 0 < 20 ends it there.
    if (loadMoreControl())
        loadMoreControl()->korvaneLoadMoreControlDidLoadAll(received.size() < kPageSize, table());
    updateResult();
}

void SearchCloudTrackViewController::updateResult()
{
    // The label exists only once viewDidLoad() has run, while a removal may come earlier.
    if (!m_resultInfoLabel)
        return;
    m_resultInfoLabel->setVisible(m_items.isEmpty());
    // The label shares the table with the rows, so it is raised to keep it from being covered.
    if (m_items.isEmpty())
        m_resultInfoLabel->raise();
}

void SearchCloudTrackViewController::deletetTracks(const QList<KorvaTrackInfoPtr> &tracks)
{
    // An empty selection sends no request and shows no progress.
    if (tracks.isEmpty())
        return;
    // A failed deletion leaves its ids behind, so the list is emptied before the new ids go in.
    m_pendingDeleteIds.clear();
    for (const KorvaTrackInfoPtr &track : tracks)
        m_pendingDeleteIds.append(track->trackId());
    ViewProgress::startLoadingWithText(view(), text("正在删除..."));
    networkTrackAssistObject()->deleteTracks(m_pendingDeleteIds);
}

void SearchCloudTrackViewController::deleteTracksResponse(TrackAssistObject &, const NetworkAssistResponse &response)
{
    ViewProgress::stopLoadingAnimated(view(), false);
    if (response.error()) {
        ViewProgress::showMessageWithStatus(view(), text("删除失败"), MessageStatus::Error);
        return;
    }
    // The ids are copied before the member is cleared, because both the row removal and the
    // delegate still need them. After an error this point is not reached, and the rows stay.
    const QList<qint64> ids = m_pendingDeleteIds;
    m_pendingDeleteIds.clear();
    removeTracksWithIds(ids);
    if (SearchCloudTrackViewControllerDelegate *listener = delegate())
        listener->trackViewControllerDeleteWithIds(this, ids);
}

void SearchCloudTrackViewController::removeTracksWithIds(const QList<qint64> &ids)
{
    const QSet<qint64> gone(ids.begin(), ids.end());
    QList<platform::IndexPath> paths;
    // Walking backwards keeps the rows still to be checked at their old positions. With tracks 1
    // and 3 of five to go, row 3 is removed first and row 1 after it, so both paths carry the
    // numbering the table still shows.
    for (qsizetype i = m_items.size() - 1; i >= 0; --i) {
        if (gone.contains(m_items.at(i)->trackId())) {
            m_items.removeAt(i);
            paths.append({0, int(i)});
        }
    }
    // m_items has already shrunk here, so numberOfRowsInSection() gives the new count when the
    // table asks. If no id matched, the table is left alone.
    if (table() && !paths.isEmpty()) {
        table()->beginUpdates();
        table()->deleteRowsAtIndexPaths(paths);
        table()->endUpdates();
    }
    updateResult();
}

void SearchCloudTrackViewController::cloudTrackDetailViewControllerDidDeleteTrack(NewCloudTrackDetailViewController *,
                                                                                  const KorvaTrackInfoPtr &track)
{
    // The deletion has already happened in the detail, so only the local list and the delegate are
    // brought up to date, with no request. The detail is closed even when no track is passed.
    if (track) {
        removeTracksWithIds({track->trackId()});
        if (SearchCloudTrackViewControllerDelegate *listener = delegate())
            listener->trackViewControllerDeleteWithIds(this, {track->trackId()});
    }
    if (platform::NavigationController *navigation = navigationController())
        navigation->popViewController(true);
}

void SearchCloudTrackViewController::cloudTrackDetailViewControllerUpdateTrackData(NewCloudTrackDetailViewController *,
                                                                                   const KorvaTrackInfoPtr &track)
{
    if (!track)
        return;
    // The entry is replaced by id, since its row may have changed while the detail was open. The
    // whole table is reloaded because new data can also change the row's height.
    for (KorvaTrackInfoPtr &item : m_items) {
        if (item->trackId() == track->trackId())
            item = track;
    }
    if (table())
        table()->reloadData();
}

int SearchCloudTrackViewController::numberOfRowsInSection(platform::TableView *, int)
{
    return int(m_items.size());
}

platform::TableViewCell *SearchCloudTrackViewController::cellForRowAtIndexPath(platform::TableView *tableView,
                                                                               const platform::IndexPath &indexPath)
{
    // value() gives a null pointer for a row outside the list where at() would assert, so the row
    // helper can be handed null, here and for the height.
    return CloudTrackRows::cell(tableView, m_items.value(indexPath.row));
}

double SearchCloudTrackViewController::heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &indexPath)
{
    return CloudTrackRows::height(m_items.value(indexPath.row));
}

bool SearchCloudTrackViewController::canEditRowAtIndexPath(platform::TableView *, const platform::IndexPath &indexPath)
{
    return indexPath.row < m_items.size();
}

QString SearchCloudTrackViewController::titleForDeleteConfirmationButtonForRowAtIndexPath(platform::TableView *,
                                                                                          const platform::IndexPath &)
{
    return text("删除");
}

void SearchCloudTrackViewController::commitEditingStyle(platform::TableView *, platform::TableViewCell::EditingStyle style,
                                                        const platform::IndexPath &indexPath)
{
    if (style != platform::TableViewCell::EditingStyle::Delete || indexPath.row >= m_items.size())
        return;
    // A cloud deletion cannot be undone: it is asked for here as in the list.
    const KorvaTrackInfoPtr track = m_items.at(indexPath.row);
    // The alert can outlive this screen, so the callback holds it weakly and does nothing once it
    // is gone. The track is captured instead of its row, which may have moved before the answer.
    // Only button 1 deletes.
    QPointer<SearchCloudTrackViewController> self(this);
    UIAlertViewUtility::showYesOrNoWithMsg(text("警告"), text("确定将此轨迹从云端删除吗"), [self, track](int button) {
        if (self && button == 1)
            self->deletetTracks({track});
    });
}

void SearchCloudTrackViewController::didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    const KorvaTrackInfoPtr track = m_items.value(indexPath.row);
    platform::NavigationController *navigation = navigationController();
    if (!track || !navigation)
        return;
    CloudTrackDetailTransitionViewController *detail = CloudTrackRows::makeDetail(track, this);
    // viewWillAppear() hid the navigation bar for this screen, so it is brought back before the
    // detail is pushed. Coming back hides it again.
    navigation->setNavigationBarHidden(false, false);
    navigation->pushViewController(detail, true);
}

void SearchCloudTrackViewController::viewDidLoad()
{
    UIBaseTableViewController::viewDidLoad();
    platform::setBackgroundColor(view(), Palette::color(PaletteRole::Background));
    m_naviBar = new SearchNaviBar(QRect(0, 0, view()->width(), 64), view());
    m_naviBar->setHideMenuButton(true);
    m_naviBar->setMenuTitle(text("track"));
    m_naviBar->setPlaceHolder(text("名称、描述"));
    m_naviBar->setDelegate(this);
    tableView()->setBackgroundColor(Palette::color(PaletteRole::Background));
    m_resultInfoLabel = new QLabel(text("no_result"), tableView());
    m_resultInfoLabel->setAlignment(Qt::AlignCenter);
    // arg() fills the lowest placeholder first, whatever its place in the text: the font size goes
    // into %1 and the colour into %2.
    m_resultInfoLabel->setStyleSheet(QStringLiteral("color: %2; font-size: %1; background: transparent;").arg(KitStyle::cssFontSize(FontRole::Figure)).arg(Palette::css(PaletteRole::TextMid)));
    // Hidden until a reply or a removal has been handled, so the notice does not show before the
    // first search.
    m_resultInfoLabel->hide();
    setupRefrshControl();
    setupLoadMoreControl();
    // Called once by hand so that the bar, the table and the label have their places right away;
    // it needs all three to exist.
    viewDidLayoutSubviews();
}

void SearchCloudTrackViewController::viewDidLayoutSubviews()
{
    UIBaseTableViewController::viewDidLayoutSubviews();
    // The base class may lay out the view before viewDidLoad() has created the bar.
    if (!m_naviBar)
        return;
    m_naviBar->setGeometry(0, 0, view()->width(), 64);
    // The table takes what the 64 high bar leaves: a view 480 high gives 416, and one lower than
    // 64 gives 0 instead of a negative height.
    tableView()->setGeometry(0, 64, view()->width(), qMax(0, view()->height() - 64));
    // Measured inside the table, so the label sits 164 below the top of the view.
    m_resultInfoLabel->setGeometry(0, 100, tableView()->width(), 20);
}

void SearchCloudTrackViewController::viewWillAppear(bool animated)
{
    UIBaseTableViewController::viewWillAppear(animated);
    if (platform::NavigationController *navigation = navigationController())
        navigation->setNavigationBarHidden(true, false);
    // Runs at every appearance, so the field also has the focus again after a return from the
    // detail.
    if (m_naviBar && m_naviBar->textField())
        m_naviBar->textField()->setFocus();
}

/*
 * Shows tracks found by keyword or around a coordinate as a paged table, and hands the same
 * results to a map screen. A new search starts at page 1 and goes out through
 * searchTrackByKeyAtPage, whose reply ends in a success or a failure handler. Filter choices are
 * stored in members first and then restart the search. Results and paging live in m_results,
 * shared with the map, so the list is reloaded when the screen appears again.
 */
#include "Tracks/Kit/Discover/TrackSearchResultViewController.h"

#include "Controls/Icons/Icons.h"
#include "Controls/Overlays/LoadingViewHUD.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Screens/NavigationBarConfit.h"
#include "Account/Services/AccountManager.h"
#include "Navigation/Services/Districts/AreaDataManager.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ViewUtilities.h"
#include "Profile/ProfileRoutes.h"
#include "Tracks/Services/Cloud/CloudTrackInfo.h"
#include "Tracks/Screens/Discover/CloudTrackResultsTable.h"
#include "Tracks/Screens/Discover/TrackSearchMapResultViewController.h"
#include "Tracks/Screens/TracksStyle.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

const QString kCellId = QStringLiteral("cellIdentifier");
const QStringList kSortTitles = {QStringLiteral("综合排序"), QStringLiteral("按标注点数"), QStringLiteral("最近记录")};

} // namespace

TrackSearchResultViewController::TrackSearchResultViewController(QObject *parent)
    : CloudTrackResultsViewController(parent)
{
}

// Builds the around-point form of the screen. The search type has to be set before the view loads,
// because viewDidLoad reads it to decide on the keyword bars and starts the search at once.
TrackSearchResultViewController *TrackSearchResultViewController::aroundPoint(const platform::LocationCoordinate2D &coordinate)
{
    auto *screen = new TrackSearchResultViewController;
    screen->setKey(QString());
    screen->setSearchType(AroundPoint);
    screen->setStyle(platform::TableView::Style::Grouped);
    screen->setSearchCoordinate(coordinate);
    screen->setTitle(KRLocalizedString(QStringLiteral("周边轨迹")));
    return screen;
}

// Detaches this screen from the views that hold it as delegate or data source, so that they do not
// call into it once it is gone. The null checks are needed because the bars exist only in keyword
// mode and the popup only after a first tap on the toolbar.
TrackSearchResultViewController::~TrackSearchResultViewController()
{
    if (m_naviBar)
        m_naviBar->setDelegate(nullptr);
    if (m_toolBarView)
        m_toolBarView->setDelegate(nullptr);
    if (m_popupView)
        m_popupView->setDelegate(nullptr);
    if (m_optionView) {
        m_optionView->setDataSource(nullptr);
        m_optionView->setDelegate(nullptr);
    }
    AreaDataManager::resetInstance();
}

void TrackSearchResultViewController::setAreaModel(const NSAreaModelPtr &area)
{
    m_areaModel = area;
    m_areaId = area ? area->areaId() : 0;
}

// The search object lives inside m_results, so it is shared with the map screen that is given the
// same results.
SearchAssistObject *TrackSearchResultViewController::searchAssistObject()
{
    return &m_results->searchAssistObject();
}

void TrackSearchResultViewController::viewDidLoad()
{
    UIBaseTableViewController::viewDidLoad();
    if (m_searchType == ByKeyword) {
        m_naviBar = new SearchResultNaviBar(QRect(0, 0, view()->width(), TracksStyle::kTopBarHeight), view());
        m_naviBar->setDelegate(this);
        m_naviBar->setPlaceHolder(KRLocalizedString(QStringLiteral("seach-placeholder")));
        m_naviBar->setTitle(m_key);
        m_toolBarView = new CustomSegmentView(QRectF(0, TracksStyle::kTopBarHeight, view()->width(), TracksStyle::kRowHeight), view());
        m_toolBarView->setItems({m_areaModel ? m_areaModel->areaName() : KRLocalizedString(QStringLiteral("全国")),
                                 KRLocalizedString(QStringLiteral("全部类型")), KRLocalizedString(kSortTitles.at(0))});
        m_toolBarView->setDelegate(this);
    }
    setupRefrshControl();
    setupLoadMoreControl();
    startToSearch();
}

void TrackSearchResultViewController::viewWillAppear(bool animated)
{
    UIBaseTableViewController::viewWillAppear(animated);
    // The keyword bar takes the system bar's place. A stack with the global bar configuration
    // hides it through the screen hooks; any other stack would lay its bar over the keyword
    // bar, so the screen hides it itself and gives it back when it goes.
    platform::NavigationController *navigation = navigationController();
    // The flag is set only if the bar was visible and is hidden here, so viewWillDisappear does
    // not bring back a bar that was already hidden.
    if (m_searchType == ByKeyword && navigation && !NavigationBarConfit::applyGlobalConfig(*navigation)
        && !navigation->isNavigationBarHidden()) {
        navigation->setNavigationBarHidden(true, animated);
        m_hidBarItself = true;
    }
    // Pages the map fetched went into the shared results; show them here too.
    if (isViewLoaded() && m_repliedOnce) {
        tableView()->reloadData();
        updateMapButton();
        if (loadMoreControl())
            loadMoreControl()->korvaneLoadMoreControlDidLoadAll(m_results->reachEnd(), tableView());
    }
}

void TrackSearchResultViewController::viewWillDisappear(bool animated)
{
    UIBaseTableViewController::viewWillDisappear(animated);
    if (m_hidBarItself) {
        m_hidBarItself = false;
        if (platform::NavigationController *navigation = navigationController())
            navigation->setNavigationBarHidden(false, animated);
    }
}

void TrackSearchResultViewController::viewDidLayoutSubviews()
{
    // The table and popup start below both bars in keyword mode and below a single bar height
    // otherwise; qMax keeps the height from going negative in a view shorter than that.
    const int top = m_searchType == ByKeyword ? TracksStyle::kTopBarHeight + TracksStyle::kRowHeight : TracksStyle::kTopBarHeight;
    if (platform::TableView *table = tableView())
        table->setGeometry(0, top, view()->width(), qMax(0, view()->height() - top));
    if (m_naviBar) {
        m_naviBar->setGeometry(0, 0, view()->width(), TracksStyle::kTopBarHeight);
        m_naviBar->raise();
    }
    if (m_toolBarView)
        m_toolBarView->setGeometry(0, TracksStyle::kTopBarHeight, view()->width(), TracksStyle::kRowHeight);
    if (m_popupView)
        m_popupView->setGeometry(0, top, view()->width(), qMax(0, view()->height() - top));
    updateMapButton();
}

// Restarts from page 1 with the key and filters stored now. The earlier indicator is stopped
// first, since a filter change can come while a search is still running.
void TrackSearchResultViewController::startToSearch()
{
    ViewControllerProgress::stopLoading(this);
    ViewControllerProgress::startLoadingWithText(this, KRLocalizedString(QStringLiteral("正在搜索...")));
    searchTrackByKeyAtPage(1);
}

void TrackSearchResultViewController::searchTrackByKeyAtPage(quint64 page)
{
    // The reply may arrive after the screen has been destroyed; the QPointer is then null and the
    // reply is dropped.
    QPointer<TrackSearchResultViewController> self(this);
    auto completion = [self](qint32 code, const QString &error, quint64 pageIndex,
                             const std::optional<QList<KorvaTrackInfoPtr>> &results) {
        if (!self)
            return;
        // Code 0 is success, and a success without a list counts as an empty page.
        if (code == 0)
            self->searchTrackResponseItems(results.value_or(QList<KorvaTrackInfoPtr>{}), pageIndex);
        else
            self->responseWithErrorType(code, error, pageIndex);
    };
    if (m_searchType == ByKeyword) {
        searchAssistObject()->searchTrackByKey(m_key, AccountManager::currentLoginUid(), m_areaId, quint32(m_trackType), quint32(m_sortType), 1,
                                               page, kPageSize, completion);
        return;
    }
    // The around-point request carries the coordinate and track type but no area or sort order.
    // The page is narrowed to qint16, so it must not exceed 32767.
    TrackSearchInfo info;
    info.ambitus = 1;
    info.latitude = m_searchCoordinate.latitude;
    info.longtitude = m_searchCoordinate.longitude;
    info.trackTypeId = m_trackType;
    searchAssistObject()->searchTrackWithPageInfo(pageinfoWithPageIndex(qint16(page), kPageSize), info, completion);
}

void TrackSearchResultViewController::searchTrackResponseItems(const QList<KorvaTrackInfoPtr> &items, quint64 currentPage)
{
    // Must be set before updateMapButton, which keeps the button hidden until a reply has
    // succeeded. A failed search does not set it.
    m_repliedOnce = true;
    // The loading indicator and the refresh control are ended on page 1; a later page skips this
    // step.
    if (currentPage == 1) {
        ViewControllerProgress::stopLoading(this);
        if (refreshControl())
            refreshControl()->refreshControlDidFinishedLoading(tableView());
    }
    if (!CloudTrackResultsTable::showPage(this, *m_results, currentPage, items))
        return;
    updateEmptyState();
    updateMapButton();
}

// A failure is handled alike for every page and code, so both go unused. An empty error text shows
// no message.
void TrackSearchResultViewController::responseWithErrorType(qint32, const QString &errMsg, quint64)
{
    ViewControllerProgress::stopLoading(this);
    CloudTrackResultsTable::finishPullControls(this);
    if (!errMsg.isEmpty())
        ViewControllerProgress::showMessageWithStatus(this, errMsg, MessageStatus::Failed);
}

void TrackSearchResultViewController::updateEmptyState()
{
    if (m_results->isEmpty())
        EmptyDataSetView::showInView(tableView(), Icons::image(IconId::Sad, 48, PaletteRole::Separator, 1),
                                     KRLocalizedString(QStringLiteral("没有结果")));
    else
        EmptyDataSetView::hideInView(tableView(), false);
}

void TrackSearchResultViewController::updateMapButton()
{
    if (m_results->isEmpty() || !m_repliedOnce) {
        if (m_mapButton)
            m_mapButton->hide();
        return;
    }
    CloudTrackResultsTable::showMapButton(m_mapButton, view(), this, [this] { mapButtonClick(); });
}

// Collects the key, filters and paging position for the map screen, as a copy that later filter
// changes do not reach.
QVariantMap TrackSearchResultViewController::searchParameter() const
{
    QVariantMap parameters;
    if (!m_key.isNull())
        parameters.insert(QStringLiteral("key"), m_key);
    parameters.insert(QStringLiteral("userId"), AccountManager::currentLoginUid());
    parameters.insert(QStringLiteral("areaId"), m_areaId);
    parameters.insert(QStringLiteral("trackType"), m_trackType);
    parameters.insert(QStringLiteral("sortType"), m_sortType);
    parameters.insert(QStringLiteral("pageIndex"), m_results->currentPage());
    parameters.insert(QStringLiteral("pageSize"), kPageSize);
    return parameters;
}

// Each result has a section of its own, so the section at the top of the scrolled area is the
// index in m_results: with section 7 at the top, the map gets 7 as its default item. A point
// without a row gives 0.
int TrackSearchResultViewController::firstVisibleResult()
{
    const auto indexPath = tableView()->indexPathForRowAtPoint(QPointF(0, tableView()->contentOffset().y()));
    return indexPath ? indexPath->section : 0;
}

void TrackSearchResultViewController::mapButtonClick()
{
    auto *map = new TrackSearchMapResultViewController;
    map->setTitle(KRLocalizedString(m_searchType == AroundPoint ? QStringLiteral("周边轨迹") : QStringLiteral("轨迹搜索")));
    map->setSearchType(m_searchType);
    map->setParamsDictionary(searchParameter());
    map->setDefaultItemIndex(quint64(firstVisibleResult()));
    // The map works on the same results object, not a copy, which is how pages it loads reach this
    // list.
    map->setResults(m_results);
    map->setChangeRegionToFixTrack(true);
    map->setSearchCoordinate(m_searchCoordinate);
    if (navigationController())
        navigationController()->pushViewController(map, true);
}

void TrackSearchResultViewController::showCloudTrackDetailViewController(const KorvaTrackInfoPtr &track)
{
    CloudTrackResultsTable::showTrackDetail(navigationController(), track);
}

// ---- filters

QVariantList TrackSearchResultViewController::itemsWithType(SearchOptionView *, qint8 optionType)
{
    QVariantList items;
    // optionType is the toolbar segment index: 0 for area, 1 for track type, otherwise sort order.
    // This has to match the titles set in viewDidLoad and the cases in searchOptionViewDidChoose.
    switch (optionType) {
    case 0:
        for (const NSAreaModelPtr &area : AreaDataManager::shareAreaDataManager().items())
            items.append(QVariant::fromValue(area));
        break;
    case 1:
        items = CloudTrackResultsTable::trackTypeOptions();
        break;
    default:
        for (const QString &title : kSortTitles)
            items.append(KRLocalizedString(title));
        break;
    }
    return items;
}

void TrackSearchResultViewController::searchOptionViewDidChoose(SearchOptionView *, qint8 optionType, const QVariant &item,
                                                                const QString &title)
{
    QStringList titles = m_toolBarView ? m_toolBarView->items() : QStringList();
    // Padding to three keeps the index writes below in range even if there is no toolbar or it has
    // fewer items.
    while (titles.size() < 3)
        titles.append(QString());
    switch (optionType) {
    case 0: {
        // A variant that holds no area gives a null pointer, which is treated as id 0 with the
        // title passed in.
        const NSAreaModelPtr area = item.value<NSAreaModelPtr>();
        titles[0] = area ? area->name() : title;
        m_areaId = area ? area->areaId() : 0;
        break;
    }
    case 1:
        titles[1] = title;
        m_trackType = item.toInt();
        break;
    default:
        titles[2] = title;
        m_sortType = item.toLongLong();
        break;
    }
    // The filter member must be updated by now, as startToSearch builds the request from it
    // straight away.
    startToSearch();
    if (m_toolBarView)
        m_toolBarView->setItems(titles);
    hidePopup();
}

void TrackSearchResultViewController::didSelectedAtIndex(CustomSegmentView *, quint64 index)
{
    if (m_naviBar && m_naviBar->textField())
        m_naviBar->textField()->clearFocus();
    // The popup and its option view are made on the first tap and reused later, with data source
    // and delegate in place before setOptionType is called.
    if (!m_popupView) {
        const int top = TracksStyle::kTopBarHeight + TracksStyle::kRowHeight;
        m_popupView = new SearchOptionPopupView(QRect(0, top, view()->width(), qMax(0, view()->height() - top)), view());
        m_popupView->setDelegate(this);
        m_optionView = new SearchOptionView;
        m_optionView->setDataSource(this);
        m_optionView->setDelegate(this);
        m_popupView->setOptionView(m_optionView);
    }
    if (index == 0 && m_areaModel)
        m_optionView->setSelectedArea(m_areaModel);
    m_optionView->setOptionType(qint8(index));
    m_popupView->raise();
    m_popupView->showWithAnimated(true);
    m_popupShown = true;
}

void TrackSearchResultViewController::segmentViewCancelSelectIndex(CustomSegmentView *)
{
    hidePopup();
}

void TrackSearchResultViewController::hidePopup()
{
    if (m_popupView && m_popupShown)
        m_popupView->hideWithAnimated(true);
    m_popupShown = false;
}

// The popup reports its own cancellation here, so it is not told to hide. With the flag cleared
// before the segment is deselected, a hidePopup call that follows does nothing.
void TrackSearchResultViewController::searchOptionPopupViewCancelSelectOption(SearchOptionPopupView *)
{
    m_popupShown = false;
    if (m_toolBarView)
        m_toolBarView->setSelectedIndex(CustomSegmentView::kNoSelection);
}

// The key is stored first because the search reads it; area, type and sort filters stay as chosen.
// The delegate hears of the new text after the search has started.
void TrackSearchResultViewController::startToSearch(SearchResultNaviBar *, const QString &text)
{
    m_key = text;
    startToSearch();
    if (m_delegate)
        m_delegate->searchResultViewControllerUpdateKeyword(this, text);
}

void TrackSearchResultViewController::backButtonClick(SearchResultNaviBar *, TouchButton *)
{
    if (navigationController())
        navigationController()->popViewController(true);
}

void TrackSearchResultViewController::searchTrackCellUserButtonClick(SearchTrackCell *cell, QPushButton *)
{
    const KorvaTrackInfoPtr track = cell ? cell->trackInfo() : nullptr;
    // A creator id of 0 opens no profile.
    if (track && track->createrId() != 0)
        ProfileRoutes::shared().openUserHome(this, track->createrId());
}

// ---- table

platform::TableViewCell *TrackSearchResultViewController::cellForRowAtIndexPath(platform::TableView *tableView,
                                                                                 const platform::IndexPath &indexPath)
{
    // The cast relies on kCellId being used for SearchTrackCell alone. A reused cell may have
    // served another track, so delegate, distance flag and track are set every time.
    auto *cell = static_cast<SearchTrackCell *>(tableView->dequeueReusableCellWithIdentifier(kCellId));
    if (!cell)
        cell = new SearchTrackCell(kCellId);
    cell->setDelegate(this);
    cell->setIsShowDistanceToUser(m_searchType == AroundPoint);
    cell->setTrackInfo(m_results->at(indexPath.section));
    return cell;
}

void TrackSearchResultViewController::didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    showCloudTrackDetailViewController(m_results->at(indexPath.section));
}

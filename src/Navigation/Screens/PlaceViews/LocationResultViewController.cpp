/*
 * Runs the keyword search and feeds one table with its answers. startSearchKey stores the key and
 * requests page 1; onGetPoiResult wraps the places with that key into m_searchItems and reloads
 * the table, whose load-more footer then asks for the next page. The owner has to set the
 * coordinate before a search, and the table too if the loading view is to show. A picked row goes
 * to the delegate.
 */
#include "Navigation/Screens/PlaceViews/LocationResultViewController.h"

#include "Controls/Overlays/LoadingViewHUD.h"
#include "Navigation/Logic/Place/NearbyPlacePage.h"
#include "Platform/Foundation/Localization.h"

LocationResultViewController::LocationResultViewController(QObject *parent) : QObject(parent) {}

LocationResultViewController::~LocationResultViewController()
{
    // The table can outlive this object and would be left with a destroyed data source and
    // delegate. If the table went first, the pointer is already null.
    if (m_tableView) {
        m_tableView->setDataSource(nullptr);
        m_tableView->setTableDelegate(nullptr);
    }
}

void LocationResultViewController::setTableView(platform::TableView *tableView)
{
    m_tableView = tableView;
    if (!tableView)
        return;
    tableView->setDataSource(this);
    tableView->setTableDelegate(this);
    if (!m_loadMoreControl) {
        // The footer takes the table's present width, so the table should have its geometry by
        // now.
        auto *control = new KorvaneLoadMoreControl(QRectF(0, 0, tableView->width(), KorvaneLoadMoreControl::kHeight));
        control->setDelegate(this);
        tableView->setTableFooterView(control);
        m_loadMoreControl = control;
    }
}

void LocationResultViewController::startSearchKey(const QString &key)
{
    if (m_tableView) {
        LoadingViewHUD *hud = LoadingViewHUD::showInView(m_tableView, 64);
        if (hud)
            hud->setTitle(KRLocalizedString(QStringLiteral("正在搜索附近位置...")));
    }
    // The key must be set before the request, which sends it and whose answer is marked with it.
    m_key = key;
    loadDataAtIndex(1);
}

void LocationResultViewController::loadDataAtIndex(qint32 page)
{
    requestNearbyPlacePage(m_poiSearch, m_pageIndex, this, m_coordinate, page, kPageCapacity, kRadius, m_key);
}

void LocationResultViewController::onGetPoiResult(KRPoiSearch *search, const KRPoiResultPtr &result, const std::optional<KRError> &)
{
    if (search != m_poiSearch.get())
        return;
    if (m_tableView)
        LoadingViewHUD::hideInView(m_tableView, true);
    if (m_pageIndex == 1)
        m_searchItems.clear();
    const QList<KRPoiInfoPtr> places = result ? result->poiInfoList() : QList<KRPoiInfoPtr>();
    for (const KRPoiInfoPtr &poi : places) {
        auto info = std::make_shared<KeyPoiInfo>(poi);
        // Set before the table reads a row, as KeyPoiInfo builds its marked lines once.
        info->setKey(m_key);
        m_searchItems.append(info);
    }
    if (m_tableView) {
        m_tableView->reloadData();
        if (m_loadMoreControl)
            m_loadMoreControl->korvaneLoadMoreControlDidLoadAll(places.size() < kPageCapacity, m_tableView);
    }
}

void LocationResultViewController::korvaneLoadMoreControlDidTriggerLoadMore(KorvaneLoadMoreControl *)
{
    loadDataAtIndex(m_pageIndex + 1);
}

platform::TableViewCell *LocationResultViewController::cellForRowAtIndexPath(platform::TableView *table,
                                                                            const platform::IndexPath &indexPath)
{
    auto *cell = qobject_cast<SearchLocationCell *>(table->dequeueReusableCellWithIdentifier(QStringLiteral("cellIdentifier")));
    if (!cell)
        cell = new SearchLocationCell(QStringLiteral("cellIdentifier"));
    cell->setKeyPoiInfo(m_searchItems.value(indexPath.row));
    return cell;
}

void LocationResultViewController::didSelectRowAtIndexPath(platform::TableView *, const platform::IndexPath &indexPath)
{
    // value() gives null for a row out of range, so such a tap does nothing.
    const KeyPoiInfoPtr info = m_searchItems.value(indexPath.row);
    if (info && m_delegate)
        m_delegate->resultViewControllerDidSelectedWithPoi(this, info->poi());
}

void LocationResultViewController::scrollViewWillBeginDragging(platform::ScrollView *scrollView)
{
    // This object is the table's delegate, so the footer gets drag and scroll events just by their
    // being passed on here.
    if (m_loadMoreControl)
        m_loadMoreControl->korvaneLoadMoreControlWillBeginScroll(scrollView);
}

void LocationResultViewController::scrollViewDidScroll(platform::ScrollView *scrollView)
{
    if (m_loadMoreControl)
        m_loadMoreControl->korvaneLoadMoreControlDidScroll(scrollView);
}

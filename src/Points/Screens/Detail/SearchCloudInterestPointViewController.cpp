/*
 * Searches the user's points on the server and shows them page by page, with pull to refresh, load
 * more and swipe to delete. Requests go out through one network assist object, and its answers
 * come back to the callbacks here. The page that object reports decides whether an answer replaces
 * or extends m_items, the list the rows, heights and selection are read from. A delete removes
 * rows only after the server has confirmed it, so the rows concerned are kept in m_rowsToDelete
 * meanwhile.
 */
#include "Points/Screens/Detail/SearchCloudInterestPointViewController.h"

#include "Controls/Lists/KorvaneLoadMoreControl.h"
#include "Controls/Lists/VBRefreshControl.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/NavigationController.h"
#include "Points/Screens/Cells/NewInterestPointCell.h"

#include <QLineEdit>
#include <QPointer>

namespace {

const QString kCellId = QStringLiteral("cellIdentifier");

using platform::keytext::text;

} // namespace

SearchCloudInterestPointViewController::SearchCloudInterestPointViewController(QObject *parent)
    : UIBaseTableViewController(parent)
{
    setStyle(platform::TableView::Style::Grouped);
}

SearchCloudInterestPointViewController::~SearchCloudInterestPointViewController()
{
    // Detaches the table so that it can't ask a half-destroyed screen for rows. A view that was
    // never loaded is left alone.
    if (isViewLoaded())
        tableView()->setDataSource(nullptr);
}

// Created on first use and then kept: loadDataMore() counts on from the current page held by this
// object, so a new one per request would lose the place.
InterestPointAssistObject *SearchCloudInterestPointViewController::networkAssistObject()
{
    if (!m_networkAssistObject)
        m_networkAssistObject = std::make_unique<InterestPointAssistObject>(this);
    return m_networkAssistObject.get();
}

void SearchCloudInterestPointViewController::viewDidLoad()
{
    UIBaseTableViewController::viewDidLoad();
    m_searchBar = new SearchNaviBar(QRect(0, 0, view()->width(), kBarHeight), view());
    m_searchBar->setDelegate(this);
    m_searchBar->setHideMenuButton(true);
    m_searchBar->setPlaceHolder(text("名称、描述"));
    setupRefrshControl();
    setupLoadMoreControl();
    // Called by hand because layout passes that ran before the search bar existed returned early
    // and placed nothing.
    viewDidLayoutSubviews();
    if (m_searchBar->textField())
        m_searchBar->textField()->setFocus();
}

void SearchCloudInterestPointViewController::viewDidLayoutSubviews()
{
    UIBaseTableViewController::viewDidLayoutSubviews();
    if (!m_searchBar)
        return;
    m_searchBar->setGeometry(0, 0, view()->width(), kBarHeight);
    // The table takes what the bar leaves; qMax keeps the height from going negative while the
    // view is shorter than the bar.
    tableView()->setGeometry(0, kBarHeight, view()->width(), qMax(0, view()->height() - kBarHeight));
    if (m_resultInfoLabel)
        m_resultInfoLabel->setGeometry(0, 100, tableView()->width(), 20);
    m_searchBar->raise();
}

// ---- searching

void SearchCloudInterestPointViewController::startToSearch(SearchNaviBar *, QLineEdit *textField)
{
    searchKey(textField ? textField->text() : QString());
}

// Clears an indicator left from an earlier search before starting a new one;
// searchMyInterestPoints() takes it down when the answer arrives. The key for the request is read
// from the search bar in loadDataAtIndex().
void SearchCloudInterestPointViewController::searchKey(const QString &)
{
    ViewProgress::stopLoadingAnimated(view(), false);
    ViewProgress::startLoadingWithText(view(), text("正在搜索..."));
    updateData();
}

void SearchCloudInterestPointViewController::loadDataAtIndex(quint64 page)
{
    const QString key = m_searchBar && m_searchBar->textField() ? m_searchBar->textField()->text() : QString();
    networkAssistObject()->searchMyInterestPoints(-1, key, PageInfo{qint16(page), qint16(kPageSize)});
}

// Asks for the page after the one the assist object reports, so with page 2 current it requests
// page 3. The answer is then appended, as only page 1 clears the list.
void SearchCloudInterestPointViewController::loadDataMore()
{
    loadDataAtIndex(networkAssistObject()->currentPage() + 1);
}

void SearchCloudInterestPointViewController::refreshControlDidTriggerRefresh(VBRefreshControl *)
{
    updateData();
}

void SearchCloudInterestPointViewController::korvaneLoadMoreControlDidTriggerLoadMore(KorvaneLoadMoreControl *)
{
    loadDataMore();
}

void SearchCloudInterestPointViewController::searchMyInterestPoints(InterestPointAssistObject &object,
                                                                    const std::optional<InterestPointList> &points,
                                                                    const NetworkAssistResponse &response)
{
    // An answer needs the view for its indicator, messages and table, so it is dropped while no
    // view is loaded.
    if (!isViewLoaded())
        return;
    ViewProgress::stopLoadingAnimated(view(), false);
    // A failure keeps the rows already shown. Both controls are released from their loading state,
    // and false tells the load-more control that the list is not complete, so another attempt
    // stays possible.
    if (response.error()) {
        if (refreshControl())
            refreshControl()->refreshControlDidFinishedLoading(tableView());
        if (loadMoreControl())
            loadMoreControl()->korvaneLoadMoreControlDidLoadAll(false, tableView());
        ViewProgress::showMessageWithStatus(view(), text("网络不太给力哦"), MessageStatus::Failed);
        return;
    }
    // Page 0 only ends the refresh animation; the rows and the load-more state stay as they are.
    if (object.currentPage() == 0) {
        if (refreshControl())
            refreshControl()->refreshControlDidFinishedLoading(tableView());
        return;
    }
    // The first page starts a new result, so the old rows go just before the new ones are
    // appended, not when the request is sent. Until then the previous result stays visible.
    if (object.currentPage() == 1) {
        if (refreshControl())
            refreshControl()->refreshControlDidFinishedLoading(tableView());
        m_items.clear();
    }
    const InterestPointList page = points.value_or(InterestPointList());
    m_items.append(page);
    tableView()->reloadData();
    // A page shorter than kPageSize is taken as the last. When the last page is exactly full, one
    // more request is needed, and its empty answer ends the loading.
    m_allLoaded = page.size() < kPageSize;
    if (loadMoreControl())
        loadMoreControl()->korvaneLoadMoreControlDidLoadAll(m_allLoaded, tableView());
    updateResult();
}

// Shows the "no result" label for an empty list and hides it otherwise. The label is created at
// the first empty result and reused after that.
void SearchCloudInterestPointViewController::updateResult()
{
    if (!m_items.isEmpty()) {
        if (m_resultInfoLabel)
            m_resultInfoLabel->hide();
        return;
    }
    if (!m_resultInfoLabel) {
        m_resultInfoLabel = new QLabel(tableView());
        m_resultInfoLabel->setAlignment(Qt::AlignCenter);
        m_resultInfoLabel->setStyleSheet(QStringLiteral("color: %2; font-size: %1; background: transparent;").arg(KitStyle::cssFontSize(FontRole::Figure)).arg(Palette::css(PaletteRole::TextSubtle)));
        m_resultInfoLabel->setText(KRLocalizedString(QStringLiteral("no_result")));
    }
    // Placed here too, since viewDidLayoutSubviews() can only position a label that already
    // exists.
    m_resultInfoLabel->setGeometry(0, 100, tableView()->width(), 20);
    m_resultInfoLabel->show();
    m_resultInfoLabel->raise();
}

// ---- rows

platform::TableViewCell *SearchCloudInterestPointViewController::cellForRowAtIndexPath(platform::TableView *tableView,
                                                                                      const platform::IndexPath &indexPath)
{
    return NewInterestPointCell::dequeueShowing(tableView, kCellId, 1, m_items.value(indexPath.row));
}

double SearchCloudInterestPointViewController::heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &indexPath)
{
    // value() gives a null point for a row outside the list, which gets the plain height of 44
    // instead of 70.
    return m_items.value(indexPath.row) ? 70 : 44;
}

void SearchCloudInterestPointViewController::didSelectRowAtIndexPath(platform::TableView *tableView,
                                                                     const platform::IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    CloudPointDetailViewController::pushForPoint(navigationController(), m_items.value(indexPath.row), this);
}

qsizetype SearchCloudInterestPointViewController::indexOfUploadId(qint64 serverId) const
{
    // The leading :: is required: the member of the same name would otherwise hide the free
    // function that does the search.
    return ::indexOfUploadId(m_items, serverId);
}

void SearchCloudInterestPointViewController::cloudPointDetailViewControllerDidSyncPointId(CloudPointDetailViewController *,
                                                                                         qint64 serverId)
{
    // The point may not be in the current result, in which case there is nothing to mark.
    const qsizetype at = indexOfUploadId(serverId);
    if (at < 0)
        return;
    m_items.at(at)->setIsSynced(true);
    if (isViewLoaded())
        tableView()->reloadData();
}

// ---- deleting

void SearchCloudInterestPointViewController::commitEditingStyle(platform::TableView *, platform::TableViewCell::EditingStyle style,
                                                                const platform::IndexPath &indexPath)
{
    if (style != platform::TableViewCell::EditingStyle::Delete)
        return;
    const InterestPointDataPtr point = m_items.value(indexPath.row);
    if (!point)
        return;
    // Remembered for deleteMyInterestPointFromCloudFinshed(), whose response is not asked which
    // rows were meant.
    m_rowsToDelete = {indexPath};
    deletePoints({point});
}

void SearchCloudInterestPointViewController::deletePoints(const InterestPointList &points)
{
    if (points.isEmpty())
        return;
    QList<qint64> ids;
    for (const InterestPointDataPtr &point : points)
        ids.append(point->upLoadId());
    ViewProgress::startLoadingWithText(view(), text("正在删除..."));
    networkAssistObject()->deleteMyInterestPointFromCloud(ids);
}

// On failure the remembered rows are forgotten and the list stays untouched. On success the points
// leave m_items first, then the table drops the matching rows, and the delegate is told the upload
// ids last.
void SearchCloudInterestPointViewController::deleteMyInterestPointFromCloudFinshed(InterestPointAssistObject &,
                                                                                   const NetworkAssistResponse &response)
{
    if (!isViewLoaded())
        return;
    ViewProgress::stopLoadingAnimated(view(), false);
    if (response.error()) {
        ViewProgress::showMessageWithStatus(view(), text("删除失败"), MessageStatus::Failed);
        m_rowsToDelete.clear();
        return;
    }
    QList<qint64> ids;
    InterestPointList gone;
    QList<platform::IndexPath> rows;
    for (const platform::IndexPath &path : std::as_const(m_rowsToDelete)) {
        // Points are collected before any is removed, because removal shifts the rows behind it:
        // taking out row 2 first would move the point of row 5 to row 4.
        if (const InterestPointDataPtr point = m_items.value(path.row)) {
            ids.append(point->upLoadId());
            gone.append(point);
            rows.append(path);
        }
    }
    m_rowsToDelete.clear();
    for (const InterestPointDataPtr &point : std::as_const(gone))
        m_items.removeAll(point);
    tableView()->beginUpdates();
    tableView()->deleteRowsAtIndexPaths(rows);
    tableView()->endUpdates();
    // The delegate hears only of points that were really found in the list, and not at all if
    // there were none.
    if (m_delegate && !ids.isEmpty())
        m_delegate->pointViewControllerDeleteWithIds(this, ids);
}

// When the screen sits in a navigation controller that was itself presented, that controller's
// presenter dismisses the whole stack. Otherwise the screen's own presenter is tried, and with
// neither the tap does nothing.
void SearchCloudInterestPointViewController::cancelButtonClick(SearchNaviBar *, KRButton *)
{
    if (platform::NavigationController *navigation = navigationController()) {
        if (platform::ViewController *presenter = navigation->presentingViewController()) {
            presenter->dismissViewController(true);
            return;
        }
    }
    if (platform::ViewController *presenter = presentingViewController())
        presenter->dismissViewController(true);
}

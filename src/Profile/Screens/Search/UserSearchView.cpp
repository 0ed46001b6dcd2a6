/*
 * Runs a paged user search and shows the result in a table. startToSearchKey stores the word and
 * asks for page 1, loadMore asks for the following page, and both go through
 * searchUserAtPageIndex, whose reply ends in searchUsersResponseItems or responseWithErrorType.
 * Users and count lines sit in two lists filled and cleared together, so one row index serves
 * both. m_key, m_searching and the rows decide whether the no-results text may show, so they have
 * to be up to date before updateEmptyState is called.
 */
#include "Profile/Screens/Search/UserSearchView.h"

#include "Base/Network/InternetReachability.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Overlays/LoadingViewHUD.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Style/KitFonts.h"
#include "Core/Network/HttpClientEngine.h"
#include "Core/Network/KRError.h"
#include "Platform/Foundation/Localization.h"
#include "Profile/Screens/Search/UserSearchCell.h"
#include "Profile/Logic/Search/UserSearchLogic.h"
#include "Profile/ProfileRoutes.h"

namespace {

const QString kUserSearchCellId = QStringLiteral("cellIdentifier");


} // namespace

UserSearchView::UserSearchView(const QRect &frame, platform::TableView::Style style, QWidget *parent)
    : BaseSearchView(frame, style, parent)
    , m_searchAssistObject(HttpClientEngine::shareClientEngine())
{
    // Paging through the footer only: this page has no pull-to-refresh.
    setupLoadMoreControl();
}

void UserSearchView::startToSearchKey(const QString &key)
{
    // Repeating the same word without a network reports the error at once and keeps the rows found
    // earlier. A different word goes on to the request even then, so m_key changes with it.
    if (m_key && key == *m_key
        && InternetReachability().currentReachabilityStatus() == InternetReachability::NotReachable) {
        responseWithErrorType(qint32(KRError::kNetworkErrorCode), KRLocalizedString(QStringLiteral("网络错误")), 0);
        return;
    }
    // Stored before the request, which reads the word from m_key.
    m_key = key;
    ViewProgress::startLoadingWithText(this, KRLocalizedString(QStringLiteral("正在搜索...")));
    // No empty-result text until a reply has arrived.
    m_searching = true;
    searchUserAtPageIndex(1);
    // A reply handled inside the call above has already cleared m_searching and set the empty
    // state; hiding it here would undo that.
    if (m_searching)
        EmptyDataSetView::hideInView(tableView(), false);
}

void UserSearchView::cancelSearch()
{
    m_searchAssistObject.cancelHttps();
    m_searching = false;
    ViewProgress::stopLoadingAnimated(this, false);
    m_items.clear();
    m_detailItems.clear();
    // Without a key, updateEmptyState below hides the no-results text, so the emptied list doesn't
    // look like a failed search.
    m_key.reset();
    tableView()->reloadData();
    updateEmptyState();
}

void UserSearchView::loadMore()
{
    // Counts on from the page the assist object reports: at page 2 this asks for page 3.
    searchUserAtPageIndex(m_searchAssistObject.currentPage() + 1);
}

void UserSearchView::searchUserAtPageIndex(quint64 page)
{
    // The pointer turns null when the view is destroyed, so a reply that comes later is dropped.
    QPointer<UserSearchView> self(this);
    m_searchAssistObject.searchUser(
        m_key.value_or(QString()), page, kPageSize,
        [self](qint32 code, const QString &error, quint64 pageIndex, const std::optional<QList<NSTrackUserInfo>> &users) {
            if (!self)
                return;
            // Code 0 without a list counts as an empty page, not as an error.
            if (code != 0)
                self->responseWithErrorType(code, error, pageIndex);
            else
                self->searchUsersResponseItems(users.value_or(QList<NSTrackUserInfo>()), pageIndex);
        });
}

void UserSearchView::searchUsersResponseItems(const QList<NSTrackUserInfo> &users, quint64 currentPage)
{
    m_searching = false;
    // Page 0 ends the progress display and leaves the rows as they are.
    if (currentPage == 0) {
        ViewProgress::stopLoadingAnimated(this, false);
        updateEmptyState();
        return;
    }
    // The first page replaces the rows and later pages add to them. Clearing here and not at the
    // start of the search keeps the old rows on screen until the new ones arrive.
    if (currentPage == 1) {
        ViewProgress::stopLoadingAnimated(this, false);
        m_items.clear();
        m_detailItems.clear();
        tableView()->scrollToTop(false);
    }
    for (const NSTrackUserInfo &found : users) {
        m_items.append(UserSearchLogic::userOf(found));
        m_detailItems.append(UserSearchLogic::countLine(found));
    }
    tableView()->reloadData();
    // The flag is true for a page shorter than kPageSize: 7 users give true, 20 give false. A
    // result of exactly 40 users therefore takes an empty third page to reach true.
    if (KorvaneLoadMoreControl *more = loadMoreControl())
        more->finishPage(users.size() < kPageSize, tableView());
    updateEmptyState();
}

void UserSearchView::responseWithErrorType(qint32, const QString &errMsg, quint64)
{
    // updateEmptyState is not called on this path, so a failed request does not claim that nothing
    // was found.
    m_searching = false;
    ViewProgress::stopLoadingAnimated(this, false);
    if (!errMsg.isEmpty())
        ViewProgress::showMessageWithStatus(this, errMsg, MessageStatus::Error);
    // The footer stops spinning; the list and the page reached stay.
    if (KorvaneLoadMoreControl *control = loadMoreControl())
        control->korvaneLoadMoreControlDidFinishedLoading(tableView());
}

void UserSearchView::updateEmptyState()
{
    // The text needs an empty list, no first page under way and a word that isn't empty.
    if (!m_items.isEmpty() || m_searching || !m_key || m_key->isEmpty()) {
        EmptyDataSetView::hideInView(tableView(), false);
        return;
    }
    EmptyDataSetView *empty = EmptyDataSetView::showInView(tableView(), Icons::image(IconId::Sad, 80),
                                                           KRLocalizedString(QStringLiteral("没有搜索结果")));
    if (empty && empty->titleLabel()) {
        QFont font = empty->titleLabel()->font();
        font.setPixelSize(KitStyle::fontSize(FontRole::Headline));
        empty->titleLabel()->setFont(font);
        empty->setTitle(empty->title()); // laid out again for the larger font
    }
}

platform::TableViewCell *UserSearchView::cellForRowAtIndexPath(platform::TableView *tableView,
                                                               const platform::IndexPath &indexPath)
{
    // The cast relies on rows under this identifier being made only as UserSearchCell, as below.
    auto *cell = static_cast<UserSearchCell *>(tableView->dequeueReusableCellWithIdentifier(kUserSearchCellId));
    if (!cell)
        cell = new UserSearchCell(kUserSearchCellId);
    const int row = indexPath.row;
    // A row outside the lists gets no detail, and value() likewise yields an empty user for it
    // instead of asserting as at() would.
    const std::optional<QString> detail = row >= 0 && row < m_detailItems.size()
                                              ? std::optional<QString>(m_detailItems.at(row))
                                              : std::nullopt;
    cell->setUser(m_items.value(row), m_key.value_or(QString()), detail);
    return cell;
}

void UserSearchView::didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    if (indexPath.row < 0 || indexPath.row >= m_items.size() || !m_items.at(indexPath.row))
        return;
    // Without a host screen there is nowhere to open the home, and the tap only deselects the row.
    if (platform::ViewController *base = baseViewController())
        ProfileRoutes::shared().openUserHomeWithUser(base, m_items.at(indexPath.row));
}

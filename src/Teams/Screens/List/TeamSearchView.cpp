/*
 * Shows the teams matching a word handed in by the host, page by page, inside a view instead of a
 * screen. startToSearchKey stores the word in m_results and asks for page 1, and refresh and
 * load-more request pages for that stored word. Answers arrive through the delegate methods, which
 * update m_results before the table is reloaded from it. A tap opens the team on the host's view
 * controller, as this view is not one itself.
 */
#include "Teams/Screens/List/TeamSearchView.h"

#include "Base/Network/InternetReachability.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Overlays/LoadingViewHUD.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Teams/Screens/List/SearchTeamTableViewCell.h"
#include "Teams/Services/List/TeamOpening.h"
#include "Platform/Foundation/Localization.h"

#include <QLabel>

TeamSearchView::TeamSearchView(const QRect &frame, QWidget *parent)
    : BaseSearchView(frame, platform::TableView::Style::Plain, parent)
{
    tableView()->setSeparatorInset(QMargins(SearchTeamTableViewCell::kSeparatorLeft, 0, 0, 0));
    tableView()->setSeparatorColor(Palette::color(PaletteRole::Separator));
    tableView()->setBackgroundColor(Qt::white);
    tableView()->setTableFooterView(new QWidget);
    // Both controls exist before the first search, and the answer handlers still check each for
    // null.
    setupRefrshControl();
    setupLoadMoreControl();
}

TeamSearchView::~TeamSearchView() = default;

// Created on first use and kept, because loadMore() derives the next page from the currentPage()
// of this same object.
TeamAssistObject &TeamSearchView::assistObject()
{
    if (!m_assistObject) {
        m_assistObject = std::make_unique<TeamAssistObject>();
        m_assistObject->setDelegate(this);
    }
    return *m_assistObject;
}

void TeamSearchView::startToSearchKey(const QString &key)
{
    // Only a repeat of the stored key stops here when offline. With "abc" stored, "abc" again
    // shows the message and keeps the list, while "abd" goes on to a request whose failure is then
    // reported. Before the first search there is no stored key, so the check does not apply.
    if (m_results.key() && key == *m_results.key()
        && InternetReachability().currentReachabilityStatus() == InternetReachability::NotReachable) {
        ViewProgress::showMessage(this, KRLocalizedString(QStringLiteral("网络错误")));
        return;
    }
    // Stored before searchAtPage, which builds the request from m_results.
    m_results.setKey(key);
    ViewProgress::startLoadingWithText(this, KRLocalizedString(QStringLiteral("正在搜索...")));
    searchAtPage(1);
}

void TeamSearchView::searchAtPage(quint64 page)
{
    assistObject().searchTeam(m_results.searchInfo(), page, kPageSize);
}

void TeamSearchView::assistObjectSearchTeamSuccess(TeamAssistObject *, const QVariantList &teams, quint64 currentPage)
{
    // Unlike the search screen, this ends the overlay and the refresh control for whichever page
    // arrives, so neither depends on the page number.
    ViewProgress::stopLoadingAnimated(this, false);
    if (VBRefreshControl *refresh = refreshControl())
        refresh->refreshControlDidFinishedLoading(tableView());
    // A further page must not move the list: with pages of 20, page 3 adds rows from index 40 on,
    // where the user is reading.
    if (currentPage == 1)
        tableView()->scrollToTop(false);
    // Merging comes before the reload and the empty-state check, as both read m_results.
    const bool allLoaded = m_results.receivePage(teams, currentPage);
    if (KorvaneLoadMoreControl *more = loadMoreControl())
        more->finishPage(allLoaded, tableView());
    tableView()->reloadData();
    updateEmptyState();
}

// A failure does not tell which request it belongs to, so overlay, refresh control and footer are
// all released. The teams already found stay, and the empty state is left as it was.
void TeamSearchView::assistObjectResponseWithErrorType(TeamAssistObject *, qint32, const QString &errMsg, const QString &)
{
    ViewProgress::stopLoadingAnimated(this, false);
    if (VBRefreshControl *refresh = refreshControl())
        refresh->refreshControlDidFinishedLoading(tableView());
    if (KorvaneLoadMoreControl *more = loadMoreControl())
        more->korvaneLoadMoreControlDidFinishedLoading(tableView());
    if (!errMsg.isEmpty())
        ViewProgress::showMessage(this, errMsg);
}

void TeamSearchView::updateEmptyState()
{
    // Before the first answer an empty list stays blank, because nothing has yet been looked for
    // in vain.
    if (!m_results.items().isEmpty() || !m_results.hasAnswered()) {
        EmptyDataSetView::hideInView(tableView(), false);
        return;
    }
    EmptyDataSetView *empty = EmptyDataSetView::showInView(tableView(), Icons::imageForName(QStringLiteral("search_team_no_result"), 80),
                                                           KRLocalizedString(QStringLiteral("未搜索到任何结果")));
    if (empty && empty->titleLabel()) {
        // Font first, then the title once more, so that setTitle can take the new font into
        // account.
        empty->titleLabel()->setFont(KitStyle::font(FontRole::Text));
        empty->setTitle(empty->title());
    }
}

bool TeamSearchView::showsEmptyResult() const
{
    const EmptyDataSetView *empty = EmptyDataSetView::setViewInView(tableView());
    return empty && empty->isVisible();
}

platform::TableViewCell *TeamSearchView::cellForRowAtIndexPath(platform::TableView *tableView,
                                                              const platform::IndexPath &indexPath)
{
    SearchTeamTableViewCell *cell = SearchTeamTableViewCell::cellWithTableView(tableView);
    cell->setTeamData(m_results.itemAt(indexPath.row));
    return cell;
}

void TeamSearchView::didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    // Without a host controller there is nowhere to open the team, so the tap ends with the
    // deselection.
    if (platform::ViewController *host = baseViewController())
        TeamOpening::openTeam(host, m_results.itemAt(indexPath.row));
}

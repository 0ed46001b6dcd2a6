/*
 * Runs a paged team search from a text field placed as the title view of the navigation bar.
 * Pressing return stores the text in m_results and requests page 1 from the assist object, which
 * answers through the two delegate methods. A successful answer is merged into m_results, and only
 * then are the footer, the table and the empty state brought up to date. Refresh and load-more go
 * through the same request method and reuse the stored key. Rows are read straight from m_results,
 * so a received page shows only after a reload.
 */
#include "Teams/Screens/List/SearchTeamViewController.h"

#include "Controls/Icons/Icons.h"
#include "Controls/Overlays/LoadingViewHUD.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Teams/Screens/List/SearchTeamTableViewCell.h"
#include "Teams/Services/List/TeamOpening.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/BarItems.h"
#include "Toolbox/ToolboxRoutes.h"

#include <QLabel>
#include <QLineEdit>

using platform::IndexPath;
using platform::TableView;

namespace {
constexpr int kSearchTeamBarHeight = 30;
constexpr int kSearchTeamBarIconSize = 24;
} // namespace

SearchTeamViewController::SearchTeamViewController(QObject *parent) : UIBaseTableViewController(parent)
{
}

SearchTeamViewController::~SearchTeamViewController()
{
    // The bar lives in the navigation bar, which outlives this screen.
    if (m_searchBar) {
        // Another title view may have taken the bar's place, so only this screen's own one is
        // removed. It is detached before the delete so that the navigation item is not left with a
        // destroyed widget.
        if (navigationItem()->titleView() == m_searchBar)
            navigationItem()->setTitleView(nullptr);
        delete m_searchBar.data();
    }
}

// Built on first use and given its delegate before a request can go out. Later pages go through
// the same object, because loadMore() works out the next page from its currentPage().
TeamAssistObject &SearchTeamViewController::assistObject()
{
    if (!m_assistObject) {
        m_assistObject = std::make_unique<TeamAssistObject>();
        m_assistObject->setDelegate(this);
    }
    return *m_assistObject;
}

void SearchTeamViewController::viewDidLoad()
{
    // The base class loads first, since the table and the bar are adjusted on top of what it sets
    // up.
    UIBaseTableViewController::viewDidLoad();
    insetBelowTranslucentNavigationBar();
    // The button's action holds a guarded pointer, so a tap handled after this screen is destroyed
    // does nothing.
    QPointer<SearchTeamViewController> self(this);
    navigationItem()->setRightBarButtonItem(new platform::BarButtonItem(
        Icons::image(IconId::DiscoverScanCode, kSearchTeamBarIconSize, PaletteRole::OnBrand, 1), platform::BarButtonItem::Style::Plain,
        [self](platform::BarButtonItem *) {
            if (self)
                self->scanQRCodeButtonClick();
        },
        this));
    setupSearchBar();
    TableView *table = tableView();
    table->setKeyboardDismissMode(platform::ScrollView::KeyboardDismissMode::OnDrag);
    table->setRowHeight(SearchTeamTableViewCell::kRowHeight);
    table->setSeparatorInset(QMargins(SearchTeamTableViewCell::kSeparatorLeft, 0, 0, 0));
    table->setSeparatorColor(Palette::color(PaletteRole::Separator));
    table->setTableFooterView(new QWidget);
    setupLoadMoreControl();
}

void SearchTeamViewController::setupSearchBar()
{
    // A second call keeps the existing field and the text typed in it.
    if (m_searchBar)
        return;
    auto *bar = new QLineEdit;
    bar->setObjectName(QStringLiteral("SearchTeamBar"));
    // 130 points of the width are left for the buttons on both sides, with a lower limit of 120: a
    // view 375 wide gives a field of 245, while one 200 wide would give 70 and therefore gets 120.
    bar->setFixedSize(std::max(120, view()->width() - 130), kSearchTeamBarHeight);
    bar->setPlaceholderText(KRLocalizedString(QStringLiteral("seach-team-placeholder")));
    bar->setClearButtonEnabled(true);
    bar->setStyleSheet(QStringLiteral("QLineEdit { background: white; border: none; border-radius: 5px;"
                                      " padding: 0 6px; selection-background-color: %1; }")
                           .arg(Palette::css(PaletteRole::Link)));
    // With this screen as the context object, Qt drops the connection when the screen is
    // destroyed, so the lambda cannot run on a dead one.
    connect(bar, &QLineEdit::returnPressed, this, [this] { searchBarSearchButtonClicked(); });
    m_searchBar = bar;
    navigationItem()->setTitleView(bar);
}

// Repeats the width formula of setupSearchBar, because the view's width can change after loading.
// Change both places together.
void SearchTeamViewController::viewDidLayoutSubviews()
{
    UIBaseTableViewController::viewDidLayoutSubviews();
    // Between the back button and the scan button of the bar.
    if (m_searchBar)
        m_searchBar->setFixedSize(std::max(120, view()->width() - 130), kSearchTeamBarHeight);
}

// The field takes focus at every appearance, not just the first, so the user can type at once.
void SearchTeamViewController::viewDidAppear(bool animated)
{
    UIBaseTableViewController::viewDidAppear(animated);
    if (m_searchBar)
        m_searchBar->setFocus();
}

void SearchTeamViewController::viewWillDisappear(bool animated)
{
    UIBaseTableViewController::viewWillDisappear(animated);
    if (m_searchBar)
        m_searchBar->clearFocus();
}

// Starts a new search. The key has to be stored before the request, because searchTeamByKeyAtPage
// builds it from m_results and not from the field.
void SearchTeamViewController::searchBarSearchButtonClicked()
{
    // Not trimmed: what the user typed is what is searched, an empty text included.
    m_results.setKey(m_searchBar ? m_searchBar->text() : QString());
    // An earlier search may still be waiting when return is pressed again, so its overlay comes
    // down before the new one goes up.
    ViewProgress::stopLoadingAnimated(view(), false);
    ViewProgress::startLoadingWithText(view(), KRLocalizedString(QStringLiteral("正在搜索...")));
    searchTeamByKeyAtPage(1);
}

// Pages count from 1. New searches, refreshes and further pages all pass through here. No loading
// overlay is started at this point, so only a search begun from the field shows one.
void SearchTeamViewController::searchTeamByKeyAtPage(quint64 page)
{
    // Further pages keep the key of the search, whatever the field holds now.
    assistObject().searchTeam(m_results.searchInfo(), page, kPageSize);
    if (m_searchBar)
        m_searchBar->clearFocus();
}

void SearchTeamViewController::assistObjectSearchTeamSuccess(TeamAssistObject *, const QVariantList &teams,
                                                             quint64 currentPage)
{
    // Page 1 answers a new search or a refresh, so the overlay and the refresh control are ended
    // and the list returns to its top. A later page leaves the scroll position alone, as the user
    // is reading further down.
    if (currentPage == 1) {
        ViewProgress::stopLoadingAnimated(view(), false);
        if (VBRefreshControl *refresh = refreshControl())
            refresh->refreshControlDidFinishedLoading(tableView());
        tableView()->scrollToTop(false);
    }
    // Must come before the reload and updateEmptyState, which both read m_results. The returned
    // flag tells the footer whether the last page has been reached.
    const bool allLoaded = m_results.receivePage(teams, currentPage);
    if (KorvaneLoadMoreControl *more = loadMoreControl())
        more->finishPage(allLoaded, tableView());
    tableView()->reloadData();
    updateEmptyState();
}

void SearchTeamViewController::assistObjectResponseWithErrorType(TeamAssistObject *, qint32, const QString &errMsg,
                                                                 const QString &)
{
    // The callback does not say which page failed, so the overlay is stopped in every case, even
    // if a later page was asked for and none was started.
    ViewProgress::stopLoadingAnimated(view(), false);
    // The results shown stay; the footer stops waiting for its page.
    if (KorvaneLoadMoreControl *more = loadMoreControl())
        more->korvaneLoadMoreControlDidFinishedLoading(tableView());
    if (!errMsg.isEmpty())
        ViewProgress::showMessage(view(), errMsg);
}

// Shows the notice only for an answered search with no teams: no items and no answer yet hides it,
// and so does a single item.
void SearchTeamViewController::updateEmptyState()
{
    // Only after a search has been answered: before it the list is simply blank.
    if (!m_results.items().isEmpty() || !m_results.hasAnswered()) {
        EmptyDataSetView::hideInView(tableView(), false);
        return;
    }
    EmptyDataSetView *empty = EmptyDataSetView::showInView(tableView(), Icons::imageForName(QStringLiteral("search_team_no_result"), 80),
                                                           KRLocalizedString(QStringLiteral("未搜索到任何结果")));
    // The title is written again after the font change, so that any sizing done by setTitle works
    // with the new font.
    if (empty && empty->titleLabel()) {
        empty->titleLabel()->setFont(KitStyle::font(FontRole::Text));
        empty->setTitle(empty->title());
    }
}

// The const_cast is there only to reach tableView() from a const method. A missing empty view and
// a hidden one both count as not shown.
bool SearchTeamViewController::showsEmptyResult() const
{
    const EmptyDataSetView *empty = EmptyDataSetView::setViewInView(const_cast<SearchTeamViewController *>(this)->tableView());
    return empty && empty->isVisible();
}

platform::TableViewCell *SearchTeamViewController::cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    SearchTeamTableViewCell *cell = SearchTeamTableViewCell::cellWithTableView(tableView);
    // The cell may be a reused one that still holds another team, so the team is set on every
    // request.
    cell->setTeamData(m_results.itemAt(indexPath.row));
    return cell;
}

double SearchTeamViewController::heightForRowAtIndexPath(TableView *, const IndexPath &)
{
    // Has to agree with the row height given to the table in viewDidLoad, hence the same constant.
    return SearchTeamTableViewCell::kRowHeight;
}

void SearchTeamViewController::didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    // The highlight is cleared before the team opens, so the row is not still marked when the user
    // comes back.
    tableView->deselectRowAtIndexPath(indexPath, true);
    TeamOpening::openTeam(this, m_results.itemAt(indexPath.row));
}

void SearchTeamViewController::scanQRCodeButtonClick()
{
    ToolboxRoutes::shared().scanQRCode(this);
}

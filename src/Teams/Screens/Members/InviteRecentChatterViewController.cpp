/*
 * Shows a row leading to the user's friends, then the recent chatters, and replaces the chatters
 * with search results once a search starts. m_logic holds the rows for both modes, and the table
 * callbacks ask it by section and row. A search first shows matches from the local contacts, then
 * asks the server page by page; a generation number drops replies that belong to an earlier
 * search. Chatter details are fetched while rows are drawn and patched in when they arrive. The
 * team id must be set before the first member row is drawn, because the stored members are read
 * once.
 */
#include "Teams/Screens/Members/InviteRecentChatterViewController.h"

#include "Controls/Icons/Icons.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Style/KitFonts.h"
#include "Messaging/Services/Store/ContactMananger.h"
#include "Messaging/Services/Store/LocalMessageManager.h"
#include "Teams/Screens/Members/InviteMyFriendViewController.h"
#include "Teams/Screens/Members/TeamInvitation.h"
#include "Teams/Services/Network/TeamAssistObject.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TableView.h"
#include "Profile/ProfileRoutes.h"
#include "Tracks/Services/Cloud/SearchAssistObject.h"

#include <QLabel>
#include <QLineEdit>

using platform::IndexPath;
using platform::TableView;
using platform::TableViewCell;

namespace {
const QString kInviteFriendsRowIdentifier = QStringLiteral("inviteMyFriendsRow");
} // namespace

InviteRecentChatterViewController::InviteRecentChatterViewController(QObject *parent) : UIBaseTableViewController(parent)
{
}

InviteRecentChatterViewController::~InviteRecentChatterViewController() = default;

void InviteRecentChatterViewController::viewDidLoad()
{
    UIBaseTableViewController::viewDidLoad();
    setTitle(KRLocalizedString(QStringLiteral("邀请好友")));
    QPointer<InviteRecentChatterViewController> self(this);
    // Pixel-sized: the bar lays its icons out by pixels.
    navigationItem()->setRightBarButtonItem(new platform::BarButtonItem(
        Icons::image(IconId::Search, 24, PaletteRole::OnBrand, 1), platform::BarButtonItem::Style::Plain,
        [self](platform::BarButtonItem *) {
            if (self)
                self->showSearchBar();
        },
        this));
    insetBelowTranslucentNavigationBar();
    TableView *table = tableView();
    // Registered before the reload below, since drawing the friends row dequeues a cell by this
    // identifier and uses it without a null check.
    table->registerClass(kInviteFriendsRowIdentifier, [] { return new TableViewCell(TableViewCell::Style::Default, kInviteFriendsRowIdentifier); });
    const auto messages = LocalMessageManager::manager();
    // A missing manager or a failed read counts as no recent chatters; the friends row and the
    // search still work.
    m_logic.setRecentChatters(messages ? messages->recentChatters().value_or(QVariantList{}) : QVariantList{});
    table->reloadData();
    setupRefrshControl();
    setupLoadMoreControl();
}

void InviteRecentChatterViewController::viewWillAppear(bool animated)
{
    UIBaseTableViewController::viewWillAppear(animated);
    // Coming back from a profile or the friend list, the navigation bar is hidden again, as
    // viewWillDisappear() brought it back while m_searchBarShown stayed true.
    if (m_searchBarShown && navigationController())
        navigationController()->setNavigationBarHidden(true, false);
}

void InviteRecentChatterViewController::viewWillDisappear(bool animated)
{
    UIBaseTableViewController::viewWillDisappear(animated);
    // The screens opened from here have their own bar.
    if (m_searchBarShown && navigationController())
        navigationController()->setNavigationBarHidden(false, false);
}

void InviteRecentChatterViewController::viewDidLayoutSubviews()
{
    UIBaseTableViewController::viewDidLayoutSubviews();
    // The search bar gets a fixed frame when it is made, so its width has to follow the view here,
    // for example after a window resize.
    if (m_searchBar)
        m_searchBar->setGeometry(0, 0, view()->width(), int(kSearchBarHeight));
}

const QList<qint64> &InviteRecentChatterViewController::memberIDs()
{
    // An empty result is kept as well: the optional is then set, and the store isn't asked again
    // for every cell.
    if (!m_memberIDs)
        m_memberIDs = TeamInvitation::storedMemberIds(m_teamId);
    return *m_memberIDs;
}

TeamAssistObject *InviteRecentChatterViewController::teamAssistObject()
{
    if (!m_teamAssistObject)
        m_teamAssistObject = new TeamAssistObject(this);
    return m_teamAssistObject;
}

// Besides sending requests, this object keeps the current page that loading more counts on from,
// so one instance has to serve the whole screen.
SearchAssistObject &InviteRecentChatterViewController::searchAssistObject()
{
    if (!m_searchAssistObject)
        m_searchAssistObject = std::make_unique<SearchAssistObject>();
    return *m_searchAssistObject;
}

void InviteRecentChatterViewController::showSearchBar()
{
    // The bar is built once and used again, so text typed before a cancel is still there when the
    // search is reopened.
    if (!m_searchBar) {
        m_searchBar = new SearchNaviBar(QRect(0, 0, view()->width(), int(kSearchBarHeight)), view());
        m_searchBar->setPlaceHolder(KRLocalizedString(QStringLiteral("用户名/昵称/手机号")));
        m_searchBar->setHideMenuButton(true);
        m_searchBar->setDelegate(this);
    }
    m_searchBarShown = true;
    if (navigationController())
        navigationController()->setNavigationBarHidden(true, true);
    m_searchBar->show();
    // Raised on each showing so that the bar lies above the table and other children of the view.
    m_searchBar->raise();
    if (QLineEdit *field = m_searchBar->textField())
        field->setFocus();
}

void InviteRecentChatterViewController::startToSearch(SearchNaviBar *, QLineEdit *textField)
{
    // A missing field is searched as an empty key.
    searchWithKey(textField ? textField->text() : QString());
}

// Only the flag and the bars change here. A request under way isn't cancelled: the generation
// stays the same, so its reply still fills the table.
void InviteRecentChatterViewController::cancelButtonClick(SearchNaviBar *, KRButton *)
{
    // The bar comes back over the search bar; the results stay.
    m_searchBarShown = false;
    if (navigationController())
        navigationController()->setNavigationBarHidden(false, true);
    if (m_searchBar && m_searchBar->textField())
        m_searchBar->textField()->clearFocus();
    ViewProgress::stopLoadingAnimated(view(), false);
}

void InviteRecentChatterViewController::searchWithKey(const QString &key)
{
    // Ends the indicator of a search still running, so that two of them don't pile up.
    ViewProgress::stopLoadingAnimated(view(), false);
    ViewProgress::startLoadingWithText(view(), KRLocalizedString(QStringLiteral("正在搜索...")));
    const auto contacts = ContactMananger::manager();
    // The callback captures contacts by reference, so beginSearch() must finish with it before
    // returning and not keep it. A contact that isn't a KorvaIMUserInfo comes back as null.
    m_logic.beginSearch(key, [&contacts](qint64 uid) -> KorvaIMUserInfoPtr {
        return contacts ? std::dynamic_pointer_cast<KorvaIMUserInfo>(contacts->userInfoByUserId(uid)) : nullptr;
    });
    // Shows the local matches at once, before the server has answered.
    tableView()->reloadData();
    // Raised before the request goes out. If "a" was sent as generation 1 and "ab" as 2, a late
    // reply for "a" compares 1 with 2 and is dropped, so old results can't overwrite new ones.
    ++m_searchGeneration;
    searchUserAtPage(1);
}

// Refreshing and loading more come through here with the key kept in m_logic and leave the
// generation alone, so their replies are accepted as part of the same search.
void InviteRecentChatterViewController::searchUserAtPage(quint64 page)
{
    QPointer<InviteRecentChatterViewController> self(this);
    const int generation = m_searchGeneration;
    searchAssistObject().searchUser(
        m_logic.key(), page, InviteRecentChatterLogic::kSearchPageSize,
        [self, generation](qint32 code, const QString &error, quint64 pageIndex, const std::optional<QList<NSTrackUserInfo>> &users) {
            if (self && generation == self->m_searchGeneration)
                self->searchPageReplied(pageIndex, code, error, users.value_or(QList<NSTrackUserInfo>{}));
        });
}

void InviteRecentChatterViewController::searchPageReplied(quint64 page, qint32 code, const QString &error,
                                                          const QList<NSTrackUserInfo> &users)
{
    // A failure can belong to a first page, a refresh or a further page, so all three indicators
    // are ended. The rows already shown stay, and an empty error text ends the request silently.
    if (code != 0) {
        ViewProgress::stopLoadingAnimated(view(), false);
        if (refreshControl())
            refreshControl()->refreshControlDidFinishedLoading(tableView());
        if (loadMoreControl())
            loadMoreControl()->korvaneLoadMoreControlDidFinishedLoading(tableView());
        if (!error.isEmpty())
            ViewProgress::showMessageWithStatus(view(), error, MessageStatus::Failed);
        return;
    }
    // A first page comes from a new search or a pull to refresh, so both of those indicators end
    // and the table returns to the top. Later pages skip this and keep the scroll position.
    if (page <= 1) {
        ViewProgress::stopLoadingAnimated(view(), false);
        if (refreshControl())
            refreshControl()->refreshControlDidFinishedLoading(tableView());
        tableView()->scrollToTop(false);
    }
    // The page is merged before the reload, so the table counts the new rows, and the load-more
    // control is told last, when the table already has them.
    const bool loadedAll = m_logic.applySearchPage(page, users);
    tableView()->reloadData();
    if (loadMoreControl())
        loadMoreControl()->korvaneLoadMoreControlDidLoadAll(loadedAll, tableView());
}

void InviteRecentChatterViewController::refreshControlDidTriggerRefresh(VBRefreshControl *)
{
    searchUserAtPage(1);
}

void InviteRecentChatterViewController::korvaneLoadMoreControlDidTriggerLoadMore(KorvaneLoadMoreControl *)
{
    // Counts on from the page the search object reports: after page 1 this asks for page 2.
    searchUserAtPage(searchAssistObject().currentPage() + 1);
}

int InviteRecentChatterViewController::numberOfSectionsInTableView(TableView *)
{
    return m_logic.sectionCount();
}

int InviteRecentChatterViewController::numberOfRowsInSection(TableView *, int section)
{
    return m_logic.rowCount(section);
}

// Gives the row something to show at once and fills in the rest later. A pending id of 0 means no
// details are to be fetched, and the record in m_logic is used.
KorvaIMUserInfoPtr InviteRecentChatterViewController::chatterForRow(int row)
{
    const qint64 pending = m_logic.pendingChatterIdAt(row);
    if (pending == 0)
        return m_logic.userAt(InviteRecentChatterLogic::Chatters, row);
    // The stored or a temporary record now; the server's when it answers.
    QPointer<InviteRecentChatterViewController> self(this);
    const KorvaIMUserInfoPtr user = KorvaIMUserInfo::userInfoWithID(pending, [self, pending](const KorvaIMUserInfoPtr &loaded) {
        // The answer is moved to the main thread before the screen or the table is touched. The
        // screen is checked inside that block, as it may be closed while the block waits.
        platform::Dispatch::runOnMain([self, pending, loaded] {
            if (!self || !loaded)
                return;
            const QList<int> rows = self->m_logic.setChatterDetails(pending, loaded);
            // During a search this section holds results instead of chatters, so the row numbers
            // would hit the wrong rows. The details are stored all the same and show when the
            // chatters are next drawn.
            if (rows.isEmpty() || self->m_logic.viewType() != InviteRecentChatterLogic::RecentChatters)
                return;
            QList<IndexPath> paths;
            for (const int changed : rows)
                paths.append({InviteRecentChatterLogic::Chatters, changed});
            self->tableView()->reloadRowsAtIndexPaths(paths);
        });
    });
    // Stored as well as returned, because row and button taps read the user through userAt() and
    // must find the one on display.
    m_logic.setChatterDetails(pending, user);
    return user;
}

TableViewCell *InviteRecentChatterViewController::cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    if (indexPath.section == InviteRecentChatterLogic::FriendsRow) {
        TableViewCell *cell = tableView->dequeueReusableCellWithIdentifier(kInviteFriendsRowIdentifier);
        cell->textLabel()->setText(KRLocalizedString(QStringLiteral("我的好友")));
        cell->textLabel()->setFont(KitStyle::font(FontRole::Text));
        cell->setAccessoryType(TableViewCell::AccessoryType::DisclosureIndicator);
        return cell;
    }
    TeamMemberOperateCell *cell = TeamMemberOperateCell::cellWithTableView(tableView);
    cell->setMemberIDs(memberIDs());
    cell->setDelegate(this);
    // Fetching details applies to the chatters list alone. The same section shows search results
    // in the other mode, and those are read straight from m_logic.
    const bool normalChatters = indexPath.section == InviteRecentChatterLogic::Chatters
                                && m_logic.viewType() == InviteRecentChatterLogic::RecentChatters;
    cell->setUserInfo(normalChatters ? chatterForRow(indexPath.row) : m_logic.userAt(indexPath.section, indexPath.row));
    return cell;
}

QString InviteRecentChatterViewController::titleForHeaderInSection(TableView *, int section)
{
    if (section == InviteRecentChatterLogic::Chatters)
        return m_logic.chattersHeader();
    if (section == InviteRecentChatterLogic::OtherUsers)
        return KRLocalizedString(QStringLiteral("更多搜索结果"));
    // The friends row gets an empty title, though heightForHeaderInSection() still leaves a gap
    // above it.
    return {};
}

double InviteRecentChatterViewController::heightForRowAtIndexPath(TableView *, const IndexPath &indexPath)
{
    return indexPath.section == InviteRecentChatterLogic::FriendsRow ? kFriendsRowHeight : TeamMemberOperateCell::kRowHeight;
}

double InviteRecentChatterViewController::heightForHeaderInSection(TableView *, int section)
{
    return section == InviteRecentChatterLogic::FriendsRow ? kFirstHeaderHeight : kHeaderHeight;
}

double InviteRecentChatterViewController::heightForFooterInSection(TableView *, int)
{
    return kFooterHeight;
}

void InviteRecentChatterViewController::didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    if (indexPath.section == InviteRecentChatterLogic::FriendsRow) {
        if (!navigationController())
            return;
        auto *friends = new InviteMyFriendViewController;
        friends->setTeamId(m_teamId);
        navigationController()->pushViewController(friends, true);
        return;
    }
    // A row whose user isn't known yet gives null, and the tap then does no more than deselect.
    if (const KorvaIMUserInfoPtr user = m_logic.userAt(indexPath.section, indexPath.row))
        ProfileRoutes::shared().openUserHomeWithUser(this, user);
}

void InviteRecentChatterViewController::teamMemberOperateCellBtnClick(TeamMemberOperateCell *cell)
{
    const std::optional<IndexPath> indexPath = tableView()->indexPathForCell(cell);
    // The friends row has no user to invite, and a cell that has left the table has no row, so
    // both end here.
    if (!indexPath || indexPath->section == InviteRecentChatterLogic::FriendsRow)
        return;
    // Asked by section and row, so the same code serves chatters, local matches and server
    // results.
    const KorvaIMUserInfoPtr user = m_logic.userAt(indexPath->section, indexPath->row);
    if (user)
        TeamInvitation::inviteUser(this, teamAssistObject(), m_teamId, user->uid, cell);
}

/*
 * Lists the locally stored friends in sections by name and lets the user invite them into one
 * team. viewDidLoad() reads the friends once and hands them to the base class for grouping; from
 * then on rows are found through the grouped data, not through the position in m_friendList. The
 * team id must be set before the first row is drawn, since the member list read for it then is
 * kept. A button tap goes from the cell to its row, to the friend's uid and on to TeamInvitation.
 */
#include "Teams/Screens/Members/InviteMyFriendViewController.h"

#include "Account/Services/AccountManager.h"
#include "Messaging/Services/Store/ContactMananger.h"
#include "Teams/Screens/Members/TeamInvitation.h"
#include "Teams/Services/Network/TeamAssistObject.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/TableView.h"
#include "Profile/ProfileRoutes.h"

using platform::IndexPath;
using platform::TableView;
using platform::TableViewCell;

InviteMyFriendViewController::InviteMyFriendViewController(QObject *parent) : UIRankingBaseTableViewController(parent)
{
}

InviteMyFriendViewController::~InviteMyFriendViewController() = default;

void InviteMyFriendViewController::viewDidLoad()
{
    UIRankingBaseTableViewController::viewDidLoad();
    setTitle(KRLocalizedString(QStringLiteral("我的好友")));
    insetBelowTranslucentNavigationBar();
    TableView *table = tableView();
    table->setRowHeight(TeamMemberOperateCell::kRowHeight);
    table->setTableFooterView(new QWidget); // no separators under the last row
    // The store is asked for when someone is logged in. Logged out, without a store or after a
    // failed read the list is empty, and the screen shows no friends instead of an error.
    const auto store = AccountManager::hasLoggedIn() ? ContactMananger::manager() : nullptr;
    m_friendList = store ? store->allLocalFriendInfo().value_or(QList<KorvaIMBaseUserInfoPtr>{})
                         : QList<KorvaIMBaseUserInfoPtr>{};
    sortFriendList();
}

// The optional tells "not read yet" from "read and empty", so a team without stored members isn't
// looked up again for each cell.
const QList<qint64> &InviteMyFriendViewController::memberIDs()
{
    if (!m_memberIDs)
        m_memberIDs = TeamInvitation::storedMemberIds(m_teamId);
    return *m_memberIDs;
}

TeamAssistObject *InviteMyFriendViewController::teamAssistObject()
{
    if (!m_teamAssistObject)
        m_teamAssistObject = new TeamAssistObject(this);
    return m_teamAssistObject;
}

void InviteMyFriendViewController::sortFriendList()
{
    // Friends without a display name are left out by the grouping.
    QVariantList objects;
    objects.reserve(m_friendList.size());
    for (const KorvaIMBaseUserInfoPtr &user : std::as_const(m_friendList))
        objects.append(QVariant::fromValue(user));
    // The key function returns an empty name for a null record too, so such a record is dropped
    // like a nameless friend.
    sortTableListWithObjectArray(objects, [](const QVariant &object) {
        const auto user = object.value<KorvaIMBaseUserInfoPtr>();
        return user ? user->displayName() : QString();
    });
}

KorvaIMBaseUserInfoPtr InviteMyFriendViewController::friendAtIndexPath(const IndexPath &indexPath) const
{
    return objectAtIndexPathAs<KorvaIMBaseUserInfoPtr>(indexPath);
}

TableViewCell *InviteMyFriendViewController::cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    TeamMemberOperateCell *cell = TeamMemberOperateCell::cellWithTableView(tableView);
    // Cells are reused, so members, delegate and user are set on each draw. The members go in
    // before the user, so the cell already has them when the user arrives.
    cell->setMemberIDs(memberIDs());
    cell->setDelegate(this);
    cell->setUserInfo(TeamInvitation::userInfoForRow(friendAtIndexPath(indexPath)));
    return cell;
}

double InviteMyFriendViewController::heightForRowAtIndexPath(TableView *, const IndexPath &)
{
    return TeamMemberOperateCell::kRowHeight;
}

void InviteMyFriendViewController::didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    if (const KorvaIMBaseUserInfoPtr user = friendAtIndexPath(indexPath))
        ProfileRoutes::shared().openUserHomeWithUser(this, user);
}

void InviteMyFriendViewController::teamMemberOperateCellBtnClick(TeamMemberOperateCell *cell)
{
    // The row is looked up at the moment of the tap, because a reused cell may stand for another
    // friend than before. A cell that is no longer in the table gives no path, and the tap is
    // ignored.
    const std::optional<IndexPath> indexPath = tableView()->indexPathForCell(cell);
    const KorvaIMBaseUserInfoPtr user = indexPath ? friendAtIndexPath(*indexPath) : nullptr;
    if (user)
        inviteUser(user->uid, cell);
}

void InviteMyFriendViewController::inviteUser(qint64 userId, TeamMemberOperateCell *targetCell)
{
    TeamInvitation::inviteUser(this, teamAssistObject(), m_teamId, userId, targetCell);
}

/*
 * Drives the manager list screen of a team from opening it to adding, refusing and removing
 * managers. Each test makes a team on the test server, copies its members and then the team itself
 * into the local store, and opens the list on the stored team. After an action it waits until the
 * requests are done and compares the places that hold a role or count: the rows of the list, the
 * server's member, the stored member and the team object. The second test asks for a removal as a
 * plain manager and expects these to stay as they were.
 */
#include "Teams/Kit/Manage/TeamManageFixture.h"

#include "Messaging/Services/Store/ContactMananger.h"
#include "Teams/Screens/Manage/TeamManagerslistViewController.h"
#include "Teams/Screens/Members/TeamMemberViewController.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/NavigationController.h"
#include "support/TestUtilities.h"

#include <QApplication>
#include <QLabel>

using testing_support::renderToPng;

namespace {

constexpr qint64 kManagersFourth = 4004;

class TeamManagersListTest : public TeamManageTest
{
protected:
    // The team is set before the push, so the screen has it by the time it is shown, and the
    // events are run once before the caller reads the title or the rows.
    TeamManagerslistViewController *openList(const KorvaIMTeamInfoPtr &team)
    {
        auto *list = new TeamManagerslistViewController;
        list->setTeamInfo(team);
        navigation->pushViewController(list, false);
        QApplication::processEvents();
        return list;
    }
    // Reads the store's copy, which is separate from the server's member reached through
    // `teams()`. The store takes the user first and the team second, the reverse of this helper.
    KorvaIMMemberInfoPtr stored(qint64 teamId, qint64 uid)
    {
        return ContactMananger::manager()->memberInfoOfID(uid, teamId, 0);
    }
    QList<qint64> uidsOf(const TeamManagerslistViewController *list)
    {
        QList<qint64> uids;
        for (const KorvaIMMemberInfoPtr &member : list->managers())
            uids.append(member->uid);
        return uids;
    }
    // Deletes a row through the editing mode's question, answering it with `button`.
    void deleteRow(TeamManagerslistViewController *list, int row, int button)
    {
        // Rows are in section 0. The commit only raises the question; the row goes when the alert
        // is answered, so the alert must exist before its button is tapped.
        list->commitEditingStyle(list->tableView(), platform::TableViewCell::EditingStyle::Delete, {0, row});
        // A failed ASSERT leaves this helper only and the calling test runs on, so the checks
        // after each call still have to hold by themselves.
        ASSERT_NE(list->deleteAlert(), nullptr);
        // Button 0 is the cancelling one and button 1 the confirming one, as the two calls on row
        // 0 below show.
        tapAlertButton(list->deleteAlert(), button);
        ASSERT_TRUE(waitUntilIdle());
    }
};

// A limit of two managers besides the leader: one more is chosen among the plain members, then
// the add button refuses; removals go one by one and the last one ends the editing mode.
TEST_F(TeamManagersListTest, ManagersAreAddedWithinTheLimitAndRemoved)
{
    teams().addUser(kManagersFourth, QStringLiteral("Carl"));
    const qint64 id = teams().addTeam(kMe, QStringLiteral("山友"), {kPeer, kThird, kManagersFourth});
    // The server's limit includes the leader: 3 here gives the 2 shown in the header and in the
    // refusal.
    teams().team(id)->managerCount = 3;
    // Identity 1 is a manager and 0 a plain member. The role is set before the members are stored,
    // so that the stored copy has it too.
    teams().team(id)->member(kPeer)->identity = 1;
    storeMembers(id);
    const KorvaIMTeamInfoPtr team = storeJoinedTeam(id);
    // The current count includes the leader as well: the leader and Ann make 2, while the header
    // shows 2 - 1 = 1.
    ASSERT_EQ(team->managerCurrCount, 2);

    TeamManagerslistViewController *list = openList(team);
    EXPECT_EQ(list->title(), QStringLiteral("设置管理员"));
    EXPECT_EQ(list->headerLabel()->text(), QStringLiteral("  管理员 (1/2)"));
    EXPECT_EQ(uidsOf(list), QList<qint64>{kPeer});
    renderToPng(*window, QStringLiteral("Messaging/TeamManage/TeamManagerslistViewController"));

    list->startAddingManager();
    QApplication::processEvents();
    // Presented over the list or over its stack.
    const auto presented = [&] {
        // Looked up anew at each call, so the same lambda tells first that the picker is open and
        // later that it has closed.
        return list->presentedViewController() ? list->presentedViewController() : navigation->presentedViewController();
    };
    // The picker comes inside a navigation controller of its own, so it is that stack's top
    // controller and not the presented one.
    auto *stack = dynamic_cast<platform::NavigationController *>(presented());
    ASSERT_NE(stack, nullptr) << "the member picker";
    auto *picker = dynamic_cast<TeamMemberViewController *>(stack->topViewController());
    ASSERT_NE(picker, nullptr);
    // The members come in after the picker is shown. Of the four in the team the leader and the
    // manager Ann are left out, which leaves two. The check for an empty list must come first,
    // because `first()` needs an element.
    ASSERT_TRUE(settleUntil([&] {
        QApplication::processEvents();
        return !picker->logic().dataSourceArray().isEmpty() && picker->logic().dataSourceArray().first().members.size() == 2;
    })) << "only the plain members Bob and Carl are offered";
    // Bob's row is searched by uid, so the test doesn't depend on how the picker sorts. The path
    // stays at -1, -1 if he isn't offered.
    platform::IndexPath bobPath{-1, -1};
    const auto &sections = picker->logic().dataSourceArray();
    for (int row = 0; row < sections.first().members.size(); ++row)
        if (sections.first().members.at(row)->uid == kThird)
            bobPath = {0, row};
    picker->didSelectRowAtIndexPath(picker->tableView(), bobPath);
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_FALSE(presented()) << "the picker is closed";
    EXPECT_EQ(uidsOf(list), (QList<qint64>{kPeer, kThird}));
    // One pick has to reach the server's member, the stored member, the team object the list was
    // opened with and the team read from the store.
    EXPECT_EQ(teams().team(id)->member(kThird)->identity, 1);
    EXPECT_EQ(stored(id, kThird)->identity, 1);
    EXPECT_EQ(team->managerCurrCount, 3);
    EXPECT_EQ(ContactMananger::manager()->teamInfoByteamId(id)->managerCurrCount, 3);
    EXPECT_EQ(list->headerLabel()->text(), QStringLiteral("  管理员 (2/2)"));

    // The count is now 3 of 3, so the same call that opened the picker before has to answer with a
    // message instead.
    list->startAddingManager();
    QApplication::processEvents();
    EXPECT_FALSE(presented()) << "no picker once full";
    EXPECT_EQ(shownMessage(), QStringLiteral("队伍最多可设置2个管理员"));

    list->rightBarBtnClick();
    EXPECT_TRUE(list->tableView()->isEditing());
    EXPECT_EQ(list->navigationItem()->rightBarButtonItem()->title(), QStringLiteral("完成"));
    deleteRow(list, 0, 0);
    EXPECT_EQ(uidsOf(list).size(), 2) << "取消 keeps the manager";
    // Ann is row 0 because the list was {Ann, Bob} after the pick.
    deleteRow(list, 0, 1);
    EXPECT_EQ(uidsOf(list), QList<qint64>{kThird});
    EXPECT_EQ(teams().team(id)->member(kPeer)->identity, 0);
    EXPECT_EQ(stored(id, kPeer)->identity, 0);
    EXPECT_EQ(team->managerCurrCount, 2);
    EXPECT_TRUE(list->tableView()->isEditing());
    // Bob has moved up to row 0, so the same row is deleted again.
    deleteRow(list, 0, 1);
    EXPECT_TRUE(list->managers().isEmpty());
    EXPECT_FALSE(list->tableView()->isEditing()) << "nothing left to edit";
    EXPECT_EQ(list->navigationItem()->rightBarButtonItem()->title(), QStringLiteral("管理"));
    EXPECT_EQ(list->headerLabel()->text(), QStringLiteral("  管理员 (0/2)"));
}

// Roles are the leader's on the server: a manager who opens the list is refused there, and
// neither the list, the member nor the count changes.
TEST_F(TeamManagersListTest, AMembersRoleChangeIsRefusedAndChangesNothing)
{
    // Here Ann leads and the app's user is only a manager, which is what makes the server refuse.
    const qint64 id = teams().addTeam(kPeer, QStringLiteral("周末登山队"), {kMe, kThird});
    teams().team(id)->member(kMe)->identity = 1;
    teams().team(id)->member(kThird)->identity = 1;
    storeMembers(id);
    const KorvaIMTeamInfoPtr team = storeJoinedTeam(id);
    // Kept as a number, because `team` is the object a wrongly accepted removal would change.
    const qint32 count = team->managerCurrCount;
    TeamManagerslistViewController *list = openList(team);
    ASSERT_EQ(uidsOf(list).size(), 2);

    // Called directly, without the editing mode and its question, so the request goes out at once
    // and the refusal is the server's answer.
    list->deleteManager(stored(id, kThird));
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(shownMessage(), QStringLiteral("没有权限"));
    EXPECT_EQ(uidsOf(list).size(), 2);
    EXPECT_EQ(teams().team(id)->member(kThird)->identity, 1);
    EXPECT_EQ(stored(id, kThird)->identity, 1);
    EXPECT_EQ(team->managerCurrCount, count);
}

} // namespace

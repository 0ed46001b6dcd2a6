#include "Teams/Kit/Manage/TeamManageFixture.h"

#include "Messaging/Services/Store/ContactMananger.h"
#include "Teams/Screens/Manage/TeamLeaderManageViewController.h"
#include "Teams/Screens/Manage/TeamManagerslistViewController.h"
#include "Teams/Services/Network/TeamAssistObject.h"
#include "Platform/UI/NavigationController.h"
#include "support/TestUtilities.h"

#include <QApplication>
#include <QLabel>

using testing_support::renderToPng;

namespace {

const QString kManageManagersRow = QStringLiteral("设置管理员");
const QString kManageShareRow = QStringLiteral("允许队伍直播的分享");
const QString kManageAdvisoryRow = QStringLiteral("活动咨询");
const QString kManageAutoCleanRow = QStringLiteral("自动清理游客");
const QString kManageSetTeamPath = QStringLiteral("/zteam/setZTeam");

class TeamLeaderManageTest : public TeamManageTest
{
protected:
    qint64 myTeam(qint8 teamType = 0)
    {
        const qint64 id = teams().addTeam(kMe, QStringLiteral("山友"), {kPeer, kThird});
        teams().team(id)->teamType = teamType;
        return id;
    }
    KorvaIMTeamInfoPtr storedTeam(qint64 id) { return ContactMananger::manager()->teamInfoByteamId(id); }
    QList<testing_support::HttpRequestRecord> switchRequests() { return http().requestsTo(kManageSetTeamPath); }
};

// The live-page switch goes over the socket; the record and the store take the flag only when
// the server accepted it, and a refusal puts the switch back and says why.
TEST_F(TeamLeaderManageTest, TheLiveSharingSwitchFollowsTheServersAnswer)
{
    const qint64 id = myTeam();
    const KorvaIMTeamInfoPtr team = storeJoinedTeam(id);
    TeamLeaderManageViewController *screen = openManage(team);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->title(), QStringLiteral("队长管理"));
    EXPECT_EQ(screen->tableView()->numberOfSections(), 2) << "no outing rows for an ordinary team";
    ASSERT_NE(manageCell(screen, kManageManagersRow), nullptr);
    EXPECT_EQ(screen->managerNumLabel()->text(), QStringLiteral("0/4")) << "the leader is in neither count";
    EXPECT_TRUE(switchIsOn(screen, kManageShareRow));
    renderToPng(*window, QStringLiteral("Messaging/TeamManage/TeamLeaderManageViewController"));

    flipManageSwitch(screen, kManageShareRow);
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(teams().team(id)->isShare, 0);
    EXPECT_EQ(team->teamInfoExt.isShare, 0) << "the detail's record";
    EXPECT_EQ(storedTeam(id)->teamInfoExt.isShare, 0);
    EXPECT_FALSE(switchIsOn(screen, kManageShareRow));

    teams().refuseNext(TeamAssistObject::kSetShareSwitchCommand, 60010, QStringLiteral("没有权限"));
    flipManageSwitch(screen, kManageShareRow);
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_FALSE(switchIsOn(screen, kManageShareRow)) << "back where it was";
    EXPECT_EQ(shownMessage(), QStringLiteral("没有权限"));
    EXPECT_EQ(team->teamInfoExt.isShare, 0);
    EXPECT_EQ(storedTeam(id)->teamInfoExt.isShare, 0);
    EXPECT_TRUE(switchRequests().isEmpty()) << "type 1 never goes over HTTP";
}

// Only an outing's team has consultation and visitor removal, both over HTTP; removal asks
// before it is switched on and not before it is switched off.
TEST_F(TeamLeaderManageTest, AnOutingsTeamSwitchesConsultationAndVisitorRemoval)
{
    const qint64 id = myTeam(1);
    const KorvaIMTeamInfoPtr team = storeJoinedTeam(id);
    TeamLeaderManageViewController *screen = openManage(team);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->tableView()->numberOfSections(), 3);
    EXPECT_FALSE(switchIsOn(screen, kManageAdvisoryRow));
    renderToPng(*window, QStringLiteral("Messaging/TeamManage/TeamLeaderManageViewController-outing"));

    flipManageSwitch(screen, kManageAdvisoryRow);
    ASSERT_TRUE(waitUntilIdle());
    ASSERT_EQ(switchRequests().size(), 1);
    EXPECT_EQ(switchRequests().last().parameter(QStringLiteral("type")), QStringLiteral("2"));
    EXPECT_EQ(switchRequests().last().parameter(QStringLiteral("value")), QStringLiteral("1"));
    EXPECT_EQ(teams().team(id)->isAdvisory, 1);
    EXPECT_EQ(storedTeam(id)->teamInfoExt.isAdvisory, 1);

    teams().failHttpNext(QStringLiteral("zteam/setZTeam"), 60015, QStringLiteral("参数错误"));
    flipManageSwitch(screen, kManageAdvisoryRow);
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_TRUE(switchIsOn(screen, kManageAdvisoryRow)) << "a refusal puts it back on";
    EXPECT_EQ(shownMessage(), QStringLiteral("参数错误"));
    EXPECT_EQ(storedTeam(id)->teamInfoExt.isAdvisory, 1);
    EXPECT_EQ(teams().team(id)->isAdvisory, 1);

    // "否" sends nothing and leaves it off.
    const qsizetype before = switchRequests().size();
    flipManageSwitch(screen, kManageAutoCleanRow);
    ASSERT_NE(screen->autoCleanAlert(), nullptr);
    tapAlertButton(screen->autoCleanAlert(), 0);
    EXPECT_FALSE(switchIsOn(screen, kManageAutoCleanRow));
    EXPECT_EQ(switchRequests().size(), before);

    flipManageSwitch(screen, kManageAutoCleanRow);
    tapAlertButton(screen->autoCleanAlert(), 1);
    ASSERT_TRUE(waitUntilIdle());
    ASSERT_EQ(switchRequests().size(), before + 1);
    EXPECT_EQ(switchRequests().last().parameter(QStringLiteral("type")), QStringLiteral("3"));
    EXPECT_EQ(switchRequests().last().parameter(QStringLiteral("value")), QStringLiteral("1"));
    EXPECT_EQ(teams().team(id)->isAutoClean, 1);
    EXPECT_TRUE(switchIsOn(screen, kManageAutoCleanRow));

    QApplication::processEvents();
    flipManageSwitch(screen, kManageAutoCleanRow);
    EXPECT_FALSE(screen->autoCleanAlert()) << "switching off asks nothing";
    ASSERT_TRUE(waitUntilIdle());
    ASSERT_EQ(switchRequests().size(), before + 2);
    EXPECT_EQ(switchRequests().last().parameter(QStringLiteral("value")), QStringLiteral("0"));
    EXPECT_EQ(teams().team(id)->isAutoClean, 0);
    EXPECT_EQ(storedTeam(id)->teamInfoExt.isAutoClean, 0);
}

// The page is the leader's, but the server is what decides: a member who reaches it anyway
// is refused and the flag stays.
TEST_F(TeamLeaderManageTest, AMembersFlagChangeIsRefusedByTheServer)
{
    const qint64 id = teams().addTeam(kPeer, QStringLiteral("周末登山队"), {kMe});
    const KorvaIMTeamInfoPtr team = storeJoinedTeam(id);
    TeamLeaderManageViewController *screen = openManage(team);
    ASSERT_NE(screen, nullptr);
    flipManageSwitch(screen, kManageShareRow);
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(shownMessage(), QStringLiteral("没有权限"));
    EXPECT_TRUE(switchIsOn(screen, kManageShareRow));
    EXPECT_EQ(teams().team(id)->isShare, 1);
    EXPECT_EQ(storedTeam(id)->teamInfoExt.isShare, 1);
}

// The count follows the managers list, which changes the same record.
TEST_F(TeamLeaderManageTest, TheManagersRowOpensTheListAndTheCountFollowsIt)
{
    const qint64 id = myTeam();
    storeMembers(id);
    const KorvaIMTeamInfoPtr team = storeJoinedTeam(id);
    TeamLeaderManageViewController *screen = openManage(team);
    ASSERT_NE(screen, nullptr);
    const auto path = screen->indexPathOfRow(screen->rowWithTitle(kManageManagersRow));
    screen->didSelectRowAtIndexPath(screen->tableView(), *path);
    QApplication::processEvents();
    auto *list = qobject_cast<TeamManagerslistViewController *>(navigation->topViewController());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->teamInfo(), team) << "the same record";
    const KorvaIMMemberInfoPtr bob = ContactMananger::manager()->memberInfoOfID(kThird, id, 0);
    ASSERT_NE(bob, nullptr);
    list->addManager(bob);
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(team->managerCurrCount, 2);
    navigation->popViewController(false);
    QApplication::processEvents();
    ASSERT_NE(manageCell(screen, kManageManagersRow), nullptr);
    EXPECT_EQ(screen->managerNumLabel()->text(), QStringLiteral("1/4"));
}

} // namespace

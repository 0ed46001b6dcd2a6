/*
 * Drives the two screens for loading a team onto the map: the list where a team is chosen and the
 * screen of the team already loaded. The shared state is the loading team id in
 * TeamBusinessHandler, where 0 means that nothing is loaded and TemporaryTeamId stands for the
 * temporary team. Tests set that id, or let a tap set it, and then follow the navigation stack,
 * the settings and the test server's records. Local state is mostly checked right after a tap,
 * while server answers and screen changes are waited for.
 */
#include "Teams/Kit/Load/TeamLoadFixture.h"

#include "Controls/Choices/ChoiceViewController.h"
#include "Core/Setting/SettingManager.h"
#include "Messaging/Kit/Chat/Cells/KorvaIMProfileButton.h"
#include "Messaging/Services/Store/ContactMananger.h"
#include "Teams/Screens/Detail/TeamDetailViewController.h"
#include "Teams/Screens/List/MyTeamTableViewCell.h"
#include "Teams/Screens/List/TempTeamTableViewCell.h"
#include "Teams/Screens/Load/TeamLoadListViewController.h"
#include "Teams/Screens/Load/TeamLoadViewController.h"
#include "Teams/Screens/Load/TeamMessageCell.h"
#include "Messaging/Services/Teams/TeamBusinessHandler.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"
#include "Teams/TeamsRoutes.h"
#include "support/TestUtilities.h"

#include <QApplication>
#include <QPushButton>

using platform::IndexPath;
using testing_support::renderToPng;

namespace {

// Adds the openers for both screens and a tap helper to the loading fixture; the screens open
// through the routes, on top of the root screen.
class TeamLoadScreensTest : public TeamLoadTest
{
protected:
    // Goes through the route, so the route is tested along with the screen. The list may still be
    // empty on return, so tests that need a joined team wait for its row.
    TeamLoadListViewController *openChoice()
    {
        TeamsRoutes::shared().openTeamLoadList(root);
        QApplication::processEvents();
        auto *choice = qobject_cast<TeamLoadListViewController *>(navigation->topViewController());
        EXPECT_NE(choice, nullptr);
        return choice;
    }
    // The joined team's row of the choice, once the list shows it.
    static std::optional<IndexPath> rowOfTeam(TeamLoadListViewController *choice, qint64 team)
    {
        // Searches the list as it stands now. An empty result also covers a list that has not been
        // filled yet, which lets the tests use this as the condition of a wait.
        for (int row = 0; row < choice->teams().size(); ++row)
            if (choice->teams().at(row)->teamID == team)
                return IndexPath{TeamLoadListViewController::kTeamsSection, row};
        return std::nullopt;
    }
    // The route takes no team: the screen shows whichever one is the loading team, so the id has
    // to be set before this is called.
    TeamLoadViewController *openLoadedTeam()
    {
        TeamsRoutes::shared().openTeamLoad(root);
        QApplication::processEvents();
        auto *screen = qobject_cast<TeamLoadViewController *>(navigation->topViewController());
        EXPECT_NE(screen, nullptr);
        return screen;
    }
    // Calls the table's delegate directly, so the row need not be scrolled into view and no click
    // position has to be worked out.
    static void tap(platform::TableView *table, const IndexPath &indexPath)
    {
        table->tableDelegate()->didSelectRowAtIndexPath(table, indexPath);
        QApplication::processEvents();
    }
};

TEST_F(TeamLoadScreensTest, TheChoiceLoadsATeamAndGoesBackToTheMap)
{
    const qint64 team = annsTeam();
    storeJoinedTeam(team);
    TeamLoadListViewController *choice = openChoice();
    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(choice->title(), QStringLiteral("队伍加载（点击选择加载）"));
    EXPECT_TRUE(choice->navigationItem()->rightBarButtonItems().isEmpty()) << "no search and scan buttons";
    EXPECT_EQ(choice->createTeamHeaderView(), nullptr);
    ASSERT_TRUE(settleUntil([&] { return rowOfTeam(choice, team).has_value(); }));
    renderToPng(*window, QStringLiteral("Messaging/TeamLoad/TeamLoadListViewController"));

    // The row is looked up again at the moment of the tap, as the list may have been refilled
    // since the wait ended.
    tap(choice->tableView(), *rowOfTeam(choice, team));
    // The id is checked without waiting: the choice takes effect on the device at once, while the
    // return to the map and the message to the server may follow later.
    EXPECT_EQ(TeamBusinessHandler::sharedInstance().loadingTeamId(), team);
    EXPECT_TRUE(settleUntil([&] { return navigation->topViewController() == root; }));
    EXPECT_TRUE(settleUntil([&] { return teams().loadedTeam(kMe) == team; })) << "the server is told";
}

TEST_F(TeamLoadScreensTest, TheTemporaryTeamWithoutAHandMicrophoneAsksFirst)
{
    // Switched off first, so that finding it on at the end shows that loading the temporary team
    // turned it on.
    SettingManager::defaultManager().setShowTeammatePos(false);
    TeamLoadListViewController *choice = openChoice();
    ASSERT_NE(choice, nullptr);

    // The temporary team has a section of its own with a single tap target here, row 0, and needs
    // no record in the store.
    tap(choice->tableView(), {TeamLoadListViewController::kTempTeamSection, 0});
    platform::AlertController *sheet = shownAlert();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->title(), QStringLiteral("尚未连接手麦，无法接收到队友的位置，确定要加载到地图上吗？"));
    tapAlertButton(QStringLiteral("取消"));
    // The team may be loaded only after the question is answered, so both cancelling and leaving
    // to connect a microphone must keep the id at 0.
    EXPECT_EQ(TeamBusinessHandler::sharedInstance().loadingTeamId(), 0) << "cancelling loads nothing";

    tap(choice->tableView(), {TeamLoadListViewController::kTempTeamSection, 0});
    tapAlertButton(QStringLiteral("去连接手麦"));
    // Only the fact that a new screen covers the choice is checked, not its type.
    EXPECT_TRUE(settleUntil([&] { return navigation->topViewController() != choice && navigation->topViewController() != root; }))
        << "the hand-microphone screen";
    EXPECT_EQ(TeamBusinessHandler::sharedInstance().loadingTeamId(), 0);
    // Returns to the choice, which is still in the stack, for the third and last answer.
    navigation->popViewController(false);
    QApplication::processEvents();

    tap(choice->tableView(), {TeamLoadListViewController::kTempTeamSection, 0});
    tapAlertButton(QStringLiteral("加载到地图"));
    EXPECT_EQ(TeamBusinessHandler::sharedInstance().loadingTeamId(), TemporaryTeamId);
    EXPECT_TRUE(SettingManager::defaultManager().showTeammatePos());
    EXPECT_TRUE(settleUntil([&] { return navigation->topViewController() == root; }));
}

TEST_F(TeamLoadScreensTest, TheLoadedTeamScreenShowsTheTeamAndCancelsTheLoad)
{
    const qint64 team = annsTeam();
    storeJoinedTeam(team);
    TeamBusinessHandler::sharedInstance().setLoadingTeamId(team);
    TeamLoadViewController *screen = openLoadedTeam();
    ASSERT_NE(screen, nullptr);
    platform::TableView *table = screen->tableView();
    // A joined team has two rows in section 0, its own and its messages; the temporary team's test
    // finds only one there.
    ASSERT_EQ(table->numberOfRowsInSection(0), 2);
    EXPECT_NE(qobject_cast<MyTeamTableViewCell *>(cellAt(table, {0, 0})), nullptr);
    EXPECT_NE(qobject_cast<TeamMessageCell *>(cellAt(table, {0, 1})), nullptr);
    EXPECT_EQ(table->numberOfRowsInSection(1), 3);
    EXPECT_EQ(cellAt(table, {2, 0})->textLabel()->text(), QStringLiteral("共享我的位置"));
    renderToPng(*window, QStringLiteral("Messaging/TeamLoad/TeamLoadViewController"));

    // The time range through the choice screen.
    tap(table, {1, 2});
    auto *ranges = qobject_cast<ChoiceViewController *>(navigation->topViewController());
    ASSERT_NE(ranges, nullptr);
    EXPECT_EQ(ranges->title(), QStringLiteral("队员位置显示范围"));
    // Index 4 is the starting choice, so picking row 5 below is a real change and must be posted.
    EXPECT_EQ(ranges->selectedIndex(), 4u) << "720 hours";
    tap(ranges->tableView(), {0, 5});
    EXPECT_TRUE(settleUntil([&] { return navigation->topViewController() == screen; }));
    ASSERT_EQ(postedOptions.size(), 1);
    // No limit is posted as 0, not as a very large number of hours; the row then shows the
    // matching text.
    EXPECT_EQ(postedOptions.first().displayMemberTimeRange, 0);
    EXPECT_EQ(cellAt(table, {1, 2})->detailTextLabel()->text(), QStringLiteral("不限"));

    // The team row opens its detail, the message row its chat.
    tap(table, {0, 0});
    EXPECT_NE(qobject_cast<TeamDetailViewController *>(navigation->topViewController()), nullptr);
    // Each row is tapped from the loaded team's screen, so the detail has to be off the stack
    // before the message row is tried.
    navigation->popViewController(false);
    QApplication::processEvents();
    tap(table, {0, 1});
    EXPECT_TRUE(settleUntil([&] { return navigation->topViewController() != screen; })) << "the team chat";
    // Goes back to this screen itself, however many screens the chat put above it.
    navigation->popToViewController(screen, false);
    QApplication::processEvents();
    ASSERT_EQ(navigation->topViewController(), screen);

    screen->cancelLoadButton()->click();
    // Cancelling clears the id at once, and only then is the return to the map waited for.
    EXPECT_EQ(TeamBusinessHandler::sharedInstance().loadingTeamId(), 0);
    EXPECT_TRUE(settleUntil([&] { return navigation->topViewController() == root; }));
}

TEST_F(TeamLoadScreensTest, AShareAnswerAfterTheScreenWentIsStillApplied)
{
    const qint64 team = annsTeam();
    storeJoinedTeam(team);
    TeamBusinessHandler::sharedInstance().setLoadingTeamId(team);
    TeamLoadViewController *screen = openLoadedTeam();
    ASSERT_NE(screen, nullptr);
    // The guarded pointer turns null when the screen is destroyed, so the test can watch for that
    // without touching a dead object.
    QPointer<TeamLoadViewController> guard(screen);

    flip(screen->tableView(), {2, 0});
    // Makes sure that the request is still open when the screen is closed; otherwise the case this
    // test is about would not arise.
    ASSERT_TRUE(screen->logic()->isSharePending());
    navigation->popViewController(false);
    // Processing events in the usual way leaves deferred deletions waiting, so they are sent
    // explicitly to have the popped screen destroyed now.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(settleUntil([&] { return guard.isNull(); })) << "the screen is gone before the answer";

    // The server took it: the device agrees with it instead of forgetting the change.
    ASSERT_TRUE(settleUntil([&] { return teams().team(team)->member(kMe)->shareLocation; }));
    // The answer has to reach three places without the screen: the stored record, the set of teams
    // the position is shared with, and the set of changes still waiting, from which the team must
    // be gone.
    EXPECT_TRUE(settleUntil([&] {
        const KorvaIMTeamInfoPtr stored = ContactMananger::manager()->teamInfoByteamId(team);
        return stored->personalSetting && stored->personalSetting->isShareLocation;
    }));
    EXPECT_TRUE(settleUntil([&] { return TeamBusinessHandler::sharedInstance().sharePosTeamIds().contains(team); }));
    EXPECT_FALSE(TeamBusinessHandler::sharedInstance().shareStatusChangedTeamIds().contains(team));
}

TEST_F(TeamLoadScreensTest, ATeamPickedFromTheLoadedTeamScreenTakesItOutOfTheStack)
{
    const qint64 first = annsTeam();
    // The second team is created by the user, which gives the list another team to switch to.
    const qint64 second = teams().addTeam(kMe, QStringLiteral("山友"), {kPeer});
    storeJoinedTeam(first);
    storeJoinedTeam(second);
    TeamBusinessHandler::sharedInstance().setLoadingTeamId(first);
    TeamLoadViewController *screen = openLoadedTeam();
    ASSERT_NE(screen, nullptr);
    QPointer<TeamLoadViewController> guard(screen);

    // Opens the choice from the loaded team's screen, so the stack holds root, that screen and the
    // list, one more than when the choice is opened from the map.
    screen->selectTeamButton()->click();
    QApplication::processEvents();
    auto *choice = qobject_cast<TeamLoadListViewController *>(navigation->topViewController());
    ASSERT_NE(choice, nullptr);
    ASSERT_TRUE(settleUntil([&] { return rowOfTeam(choice, second).has_value(); }));
    tap(choice->tableView(), *rowOfTeam(choice, second));
    EXPECT_EQ(TeamBusinessHandler::sharedInstance().loadingTeamId(), second);
    EXPECT_TRUE(settleUntil([&] { return navigation->topViewController() == root; }));
    // Holds in both outcomes: a destroyed screen leaves a null guard, which the stack does not
    // contain, and a living one must have been taken out.
    EXPECT_FALSE(navigation->viewControllers().contains(guard.data()));
}

TEST_F(TeamLoadScreensTest, TheTemporaryTeamsScreenHasOneTeamRowAndItsSwitch)
{
    // Starts from a known state, so the flip below can only mean switching it off.
    SettingManager::defaultManager().setAllowTemporaryTeam(true);
    TeamBusinessHandler::sharedInstance().setLoadingTeamId(TemporaryTeamId);
    TeamLoadViewController *screen = openLoadedTeam();
    ASSERT_NE(screen, nullptr);
    // The temporary team has no team record, so code on this screen must cope with a null one.
    EXPECT_EQ(screen->teamInfo(), nullptr);
    platform::TableView *table = screen->tableView();
    ASSERT_EQ(table->numberOfRowsInSection(0), 1);
    EXPECT_NE(qobject_cast<TempTeamTableViewCell *>(cellAt(table, {0, 0})), nullptr);
    EXPECT_EQ(cellAt(table, {2, 0})->textLabel()->text(), QStringLiteral("允许临时组队"));
    EXPECT_TRUE(switchIsOn(table, {2, 0}));

    flip(table, {2, 0});
    EXPECT_FALSE(SettingManager::defaultManager().allowTemporaryTeam());
    // One flip must give exactly one post, carrying the new value and not the old.
    ASSERT_EQ(postedAllowTemporaryTeam.size(), 1);
    EXPECT_EQ(postedAllowTemporaryTeam.first(), false);
    renderToPng(*window, QStringLiteral("Messaging/TeamLoad/TeamLoadViewController-temporary"));
}

} // namespace

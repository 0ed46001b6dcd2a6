#include "Teams/Kit/Load/TeamLoadFixture.h"

#include "Controls/Choices/ChoiceViewController.h"
#include "Messaging/Services/Store/ContactMananger.h"
#include "Teams/Screens/Load/TeamShareLocationViewController.h"
#include "Teams/Services/Network/TeamAssistObject.h"
#include "Messaging/Services/Teams/TeamBusinessHandler.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"
#include "Teams/TeamsRoutes.h"
#include "support/TestUtilities.h"

#include <QApplication>

using platform::IndexPath;
using testing_support::renderToPng;

namespace {

class TeamShareLocationTest : public TeamLoadTest
{
protected:
    // My team with the two periods, stored as the team detail has it.
    qint64 myTeam(qint32 time, qint32 distance)
    {
        const qint64 id = teams().addTeam(kMe, QStringLiteral("山友"), {kPeer});
        teams().team(id)->timePeriod = time;
        teams().team(id)->distancePeriod = distance;
        return id;
    }
    TeamShareLocationViewController *open(const KorvaIMTeamInfoPtr &team)
    {
        TeamsRoutes::shared().openTeamShareLocation(root, team, [this] { ++successes; });
        QApplication::processEvents();
        auto *screen = qobject_cast<TeamShareLocationViewController *>(navigation->topViewController());
        EXPECT_NE(screen, nullptr);
        return screen;
    }
    static QString detailOf(TeamShareLocationViewController *screen, int row)
    {
        return cellAt(screen->tableView(), {1, row})->detailTextLabel()->text();
    }
    // Picks the item of a custom row's choice screen.
    void choose(TeamShareLocationViewController *screen, int row, int item)
    {
        screen->tableView()->tableDelegate()->didSelectRowAtIndexPath(screen->tableView(), {1, row});
        QApplication::processEvents();
        auto *choice = qobject_cast<ChoiceViewController *>(navigation->topViewController());
        ASSERT_NE(choice, nullptr);
        choice->tableView()->tableDelegate()->didSelectRowAtIndexPath(choice->tableView(), {0, item});
        ASSERT_TRUE(settleUntil([&] { return navigation->topViewController() == screen; }));
    }
    static void finish(TeamShareLocationViewController *screen)
    {
        screen->navigationItem()->rightBarButtonItem()->trigger();
        QApplication::processEvents();
    }

    int successes = 0;
};

TEST_F(TeamShareLocationTest, AnAutomaticTeamSendsZeroAndCustomValuesAreStoredOnceAccepted)
{
    const qint64 team = myTeam(0, 0);
    const KorvaIMTeamInfoPtr record = storeJoinedTeam(team);
    TeamShareLocationViewController *screen = open(record);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->title(), QStringLiteral("队员位置分享设置"));
    EXPECT_TRUE(screen->isAutoShare());
    EXPECT_EQ(screen->shareTime(), 5u);
    EXPECT_EQ(screen->shareDistance(), 20u);
    EXPECT_TRUE(screen->shareTimeCellData()->disabled);
    EXPECT_EQ(detailOf(screen, 0), QStringLiteral("10秒")) << "5 s is not in the list: its first title";
    EXPECT_EQ(detailOf(screen, 1), QStringLiteral("10米"));
    EXPECT_TRUE(screen->tableView()->dataSource()->titleForFooterInSection(screen->tableView(), 1).isEmpty());
    renderToPng(*window, QStringLiteral("Messaging/TeamLoad/TeamShareLocationViewController-auto"));

    // Off keeps 5 and 20 until other values are picked; on again resets them.
    flip(screen->tableView(), {0, 0});
    EXPECT_FALSE(screen->isAutoShare());
    EXPECT_EQ(screen->shareTime(), 5u);
    EXPECT_FALSE(screen->shareTimeCellData()->disabled);
    choose(screen, 0, 1);
    choose(screen, 1, 2);
    EXPECT_EQ(screen->shareTime(), 30u);
    EXPECT_EQ(screen->shareDistance(), 100u);
    EXPECT_EQ(detailOf(screen, 0), QStringLiteral("30秒"));
    EXPECT_EQ(detailOf(screen, 1), QStringLiteral("100米"));
    EXPECT_EQ(screen->tableView()->dataSource()->titleForFooterInSection(screen->tableView(), 1),
              QStringLiteral("若开启，两个规则同时满足才会上传位置"));
    renderToPng(*window, QStringLiteral("Messaging/TeamLoad/TeamShareLocationViewController-custom"));
    flip(screen->tableView(), {0, 0});
    EXPECT_EQ(screen->shareTime(), 5u);
    EXPECT_EQ(screen->shareDistance(), 20u);
    flip(screen->tableView(), {0, 0});
    choose(screen, 0, 1);
    choose(screen, 1, 2);

    int notes = 0;
    const auto token = platform::NotificationCenter::defaultCenter().addObserver(
        kTeamInfoChangedNote, nullptr, [&notes](const platform::Notification &) { ++notes; });
    finish(screen);
    ASSERT_TRUE(settleUntil([&] { return navigation->topViewController() == root; })) << "the screen goes after success";
    platform::NotificationCenter::defaultCenter().removeObserver(token);
    EXPECT_EQ(teams().team(team)->timePeriod, 30);
    EXPECT_EQ(teams().team(team)->distancePeriod, 100);
    EXPECT_EQ(teams().team(team)->name, QStringLiteral("山友")) << "the rest of the team travels unchanged";
    const KorvaIMTeamInfoPtr stored = ContactMananger::manager()->teamInfoByteamId(team);
    EXPECT_EQ(stored->locationShareTimePeriod, 30);
    EXPECT_EQ(stored->locationShareDistancePeriod, 100);
    EXPECT_GE(notes, 1);
    EXPECT_EQ(successes, 1);
}

TEST_F(TeamShareLocationTest, AutomaticIsSentAsZeroAndATimeOfZeroKeepsCustomRules)
{
    const qint64 team = myTeam(0, 50);
    TeamShareLocationViewController *screen = open(storeJoinedTeam(team));
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->isAutoShare());
    EXPECT_EQ(detailOf(screen, 0), QStringLiteral("10秒")) << "0 is not in the list";
    EXPECT_EQ(detailOf(screen, 1), QStringLiteral("50米"));
    finish(screen);
    ASSERT_TRUE(settleUntil([&] { return navigation->topViewController() == root; }));
    EXPECT_EQ(teams().team(team)->timePeriod, 0);
    EXPECT_EQ(teams().team(team)->distancePeriod, 50);

    const qint64 custom = myTeam(60, 200);
    screen = open(storeJoinedTeam(custom));
    ASSERT_NE(screen, nullptr);
    flip(screen->tableView(), {0, 0});
    ASSERT_TRUE(screen->isAutoShare());
    finish(screen);
    ASSERT_TRUE(settleUntil([&] { return navigation->topViewController() == root; }));
    EXPECT_EQ(teams().team(custom)->timePeriod, 0);
    EXPECT_EQ(teams().team(custom)->distancePeriod, 0);
    EXPECT_EQ(ContactMananger::manager()->teamInfoByteamId(custom)->locationShareTimePeriod, 0);
}

TEST_F(TeamShareLocationTest, ARefusalKeepsTheScreenTheChoiceAndTheStoredValues)
{
    // Ann leads: the server refuses my change.
    const qint64 team = teams().addTeam(kPeer, QStringLiteral("周末登山队"), {kMe});
    teams().team(team)->timePeriod = 60;
    teams().team(team)->distancePeriod = 200;
    TeamShareLocationViewController *screen = open(storeJoinedTeam(team));
    ASSERT_NE(screen, nullptr);
    choose(screen, 0, 0);
    finish(screen);
    ASSERT_TRUE(settleUntil([&] { return shownMessage() == QStringLiteral("没有权限"); }));
    EXPECT_EQ(navigation->topViewController(), screen);
    EXPECT_EQ(screen->shareTime(), 10u) << "the choice stays for another try";
    EXPECT_EQ(teams().team(team)->timePeriod, 60);
    const KorvaIMTeamInfoPtr stored = ContactMananger::manager()->teamInfoByteamId(team);
    EXPECT_EQ(stored->locationShareTimePeriod, 60);
    EXPECT_EQ(stored->locationShareDistancePeriod, 200);
    EXPECT_EQ(screen->teamInfo()->locationShareTimePeriod, 60);
    EXPECT_EQ(successes, 0);
}

} // namespace

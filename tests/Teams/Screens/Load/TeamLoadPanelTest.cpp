#include "Teams/Kit/Load/TeamLoadFixture.h"

#include "Controls/Menus/CommonPopView.h"
#include "Controls/Menus/LYTActionSheet.h"
#include "Core/Setting/SettingManager.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Messaging/Services/Store/ContactMananger.h"
#include "Messaging/Services/Store/LocalMessageManager.h"
#include "Teams/Screens/Load/TeamLoadListViewController.h"
#include "Teams/Screens/Load/TeamLoadSettingView.h"
#include "Teams/Screens/Load/TeamMessageCell.h"
#include "Teams/Services/Network/TeamAssistObject.h"
#include "Messaging/Services/Teams/TeamBusinessHandler.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"
#include "Teams/TeamsRoutes.h"
#include "support/TestUtilities.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using platform::IndexPath;
using testing_support::renderToPng;

namespace {

const QString kLimit = QStringLiteral("最多只能共享5个队伍，请取消其它队伍的共享后再开启");

class TeamLoadPanelTest : public TeamLoadTest
{
protected:
    TeamLoadSettingView *openPanel(qint64 teamId, int range = 720)
    {
        TeamsRoutes::TeamLoadPanelOptions options;
        options.teamId = teamId;
        options.displayMemberTimeRange = range;
        TeamsRoutes::shared().showTeamLoadPanel(root, options);
        QApplication::processEvents();
        auto *panel = window->findChild<TeamLoadSettingView *>();
        EXPECT_NE(panel, nullptr) << "the panel is in the pop-up over the window";
        return panel;
    }
    static IndexPath shareRow() { return {2, 0}; }
};

TEST_F(TeamLoadPanelTest, ShowsTheTeamAndPostsAllThreeOptionsOnEveryChange)
{
    const qint64 team = annsTeam();
    storeJoinedTeam(team);
    TeamLoadSettingView *panel = openPanel(team);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->teamNameLabel()->text(), QStringLiteral("周末登山队(3人)"));
    EXPECT_TRUE(panel->shareMemberLabel()->text().contains(QStringLiteral(">1 </span>人共享位置")));
    EXPECT_EQ(panel->leaderLabel()->text(), QStringLiteral("队长：Ann"));
    EXPECT_GE(panel->x(), window->width() / 4 - 1) << "three quarters of the window, from the right";

    platform::TableView *table = panel->tableView();
    ASSERT_EQ(table->numberOfSections(), 3);
    EXPECT_NE(qobject_cast<TeamMessageCell *>(cellAt(table, {0, 0})), nullptr);
    EXPECT_EQ(cellAt(table, {1, 2})->detailTextLabel()->text(), QStringLiteral("30天"));

    flip(table, {1, 0});
    flip(table, {1, 1});
    ASSERT_EQ(postedOptions.size(), 2);
    EXPECT_FALSE(postedOptions.at(0).isShowMemberName);
    EXPECT_FALSE(postedOptions.at(0).isShowMemberLocationTime);
    EXPECT_EQ(postedOptions.at(0).displayMemberTimeRange, 720);
    EXPECT_TRUE(postedOptions.at(1).isShowMemberLocationTime);
    EXPECT_FALSE(postedOptions.at(1).isShowMemberName) << "the earlier change is kept";

    // The time range sheet: a choice posts it, cancelling posts nothing.
    table->tableDelegate()->didSelectRowAtIndexPath(table, {1, 2});
    QApplication::processEvents();
    auto *sheet = panel->findChild<LYTActionSheet *>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->title(), QStringLiteral("队员位置显示范围"));
    sheet->hideWithAnimated(false, 1);
    QApplication::processEvents();
    ASSERT_EQ(postedOptions.size(), 3);
    EXPECT_EQ(postedOptions.at(2).displayMemberTimeRange, 6);
    EXPECT_EQ(cellAt(table, {1, 2})->detailTextLabel()->text(), QStringLiteral("6小时"));
    renderToPng(*window, QStringLiteral("Messaging/TeamLoad/TeamLoadSettingView"));
}

TEST_F(TeamLoadPanelTest, ATimeRangeOutsideTheListShowsTheFirstTitle)
{
    struct Case { int hours; const char *title; const char *why; };
    const Case cases[] = {
        {0, "不限", "0 is the list's no-limit entry"},
        {168, "7天", "a listed value"},
        {5, "1小时", "an unlisted value falls back to the first title"},
    };
    const qint64 team = annsTeam();
    storeJoinedTeam(team);
    for (const Case &c : cases) {
        auto logic =
            TeamLoadLogic::create({SettingManager::defaultManager(), platform::NotificationCenter::defaultCenter(),
                                   MessageHandler::sharedInstance(), TeamBusinessHandler::sharedInstance()},
                                  team, {true, false, c.hours});
        EXPECT_EQ(logic->timeRangeTitle(), QString::fromUtf8(c.title)) << c.why;
    }
}

TEST_F(TeamLoadPanelTest, SharingFollowsTheServersAnswerAndTheUploadIsRecomputed)
{
    const qint64 team = annsTeam();
    storeJoinedTeam(team);
    TeamBusinessHandler &handler = TeamBusinessHandler::sharedInstance();
    TeamLoadSettingView *panel = openPanel(team);
    ASSERT_NE(panel, nullptr);
    platform::TableView *table = panel->tableView();

    // Five real teams shared: refused before anything is sent.
    handler.setSharePosTeamIds({11, 12, 13, 14, 15, TemporaryTeamId});
    flip(table, shareRow());
    EXPECT_EQ(shownMessage(), kLimit);
    EXPECT_FALSE(switchIsOn(table, shareRow()));
    EXPECT_FALSE(panel->logic()->isSharePending());
    EXPECT_FALSE(teams().team(team)->member(kMe)->shareLocation);

    // Refused by the server: the switch and the upload come back to the old state, the
    // refusal is shown and nothing waits for a retry.
    handler.setSharePosTeamIds({TemporaryTeamId});
    teams().refuseNext(TeamAssistObject::kModifyPersonalSettingCommand, 60010, QStringLiteral("没有权限"));
    flip(table, shareRow());
    ASSERT_TRUE(settleUntil([&] { return shownMessage() == QStringLiteral("没有权限"); }));
    EXPECT_FALSE(panel->logic()->shareFlag());
    EXPECT_FALSE(switchIsOn(table, shareRow()));
    EXPECT_FALSE(handler.shareStatusChangedTeamIds().contains(team));
    EXPECT_FALSE(ContactMananger::manager()->teamInfoByteamId(team)->personalSetting->isShareLocation);
    EXPECT_TRUE(settleUntil([&] { return !handler.sharePosTeamIds().contains(team) && !handler.isUploadMyLoction(); }));

    // Accepted: applied once, counted, and the upload runs at the team's periods (30 s, and
    // 20 m for its 0).
    flip(table, shareRow());
    ASSERT_TRUE(settleUntil([&] { return panel->logic()->isShareLocation() && !panel->logic()->isSharePending(); }));
    EXPECT_TRUE(teams().team(team)->member(kMe)->shareLocation);
    EXPECT_TRUE(switchIsOn(table, shareRow()));
    EXPECT_TRUE(panel->shareMemberLabel()->text().contains(QStringLiteral(">2 </span>")));
    EXPECT_EQ(handler.sharePosTeamIds().count(team), 1);
    EXPECT_FALSE(panel->teamInfo()->personalSetting->isRecieveMsg) << "the receive flag is not the share flag";
    ASSERT_TRUE(settleUntil([&] { return handler.isUploadMyLoction(); }));
    EXPECT_EQ(handler.shareTime(), 30u);
    EXPECT_EQ(handler.shareDistance(), 20u);

    // Unanswered: applied, queued for the handler's retry, and the user is told.
    teams().refuseNext(TeamAssistObject::kModifyPersonalSettingCommand, 1111, QStringLiteral("网络或服务器连接断开"));
    flip(table, shareRow());
    ASSERT_TRUE(settleUntil([&] { return !panel->logic()->isSharePending(); }));
    EXPECT_FALSE(panel->logic()->isShareLocation());
    EXPECT_EQ(handler.shareStatusChangedTeamIds(), QList<qint64>{team});
    EXPECT_TRUE(teams().team(team)->member(kMe)->shareLocation) << "the server still has the old state";
    EXPECT_TRUE(panel->shareMemberLabel()->text().contains(QStringLiteral(">1 </span>")));
    EXPECT_EQ(shownMessage(), QStringLiteral("共享位置设置未能同步到服务器，将在连接后重试"));
    EXPECT_TRUE(settleUntil([&] { return !handler.isUploadMyLoction(); }));
}

TEST_F(TeamLoadPanelTest, TheCallbacksCloseThePopUpFirst)
{
    const qint64 team = annsTeam();
    storeJoinedTeam(team);
    TeamBusinessHandler::sharedInstance().setLoadingTeamId(team);

    TeamLoadSettingView *panel = openPanel(team);
    ASSERT_NE(panel, nullptr);
    panel->selectTeamButton()->click();
    ASSERT_TRUE(settleUntil([&] { return qobject_cast<TeamLoadListViewController *>(navigation->topViewController()); }));
    EXPECT_TRUE(settleUntil([&] { return window->findChild<TeamLoadSettingView *>() == nullptr; })) << "the pop-up went";
    navigation->popToRootViewController(false);

    panel = openPanel(team);
    ASSERT_NE(panel, nullptr);
    panel->cancelLoadButton()->click();
    ASSERT_TRUE(settleUntil([&] { return TeamBusinessHandler::sharedInstance().loadingTeamId() == 0; }));
    EXPECT_TRUE(settleUntil([&] { return window->findChild<TeamLoadSettingView *>() == nullptr; }));
    EXPECT_TRUE(settleUntil([&] { return teams().loadedTeam(kMe) == 0; })) << "the server is told";
}

TEST_F(TeamLoadPanelTest, TheMessageRowFollowsNewAndDeletedMessages)
{
    const qint64 team = annsTeam();
    storeJoinedTeam(team);
    auto stored = KorvaIMMessage::initTextMessageTo(team, 1);
    stored->setTextBody(QStringLiteral("集合了"));
    EXPECT_TRUE(LocalMessageManager::manager()->saveMessage(stored));

    TeamLoadSettingView *panel = openPanel(team);
    ASSERT_NE(panel, nullptr);
    platform::TableView *table = panel->tableView();
    auto *cell = qobject_cast<TeamMessageCell *>(cellAt(table, {0, 0}));
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(cell->messageLabel()->text().endsWith(QStringLiteral("集合了"))) << "the latest stored message";

    auto arrived = KorvaIMMessage::initTextMessageTo(team, 1);
    arrived->setTextBody(QStringLiteral("我到山脚了"));
    auto other = KorvaIMMessage::initTextMessageTo(team + 1, 1);
    other->setTextBody(QStringLiteral("别的队伍"));
    panel->logic()->didReceiveMessage(MessageHandler::sharedInstance(), arrived);
    panel->logic()->didReceiveMessage(MessageHandler::sharedInstance(), other);
    ASSERT_TRUE(settleUntil([&] {
        auto *shown = qobject_cast<TeamMessageCell *>(cellAt(table, {0, 0}));
        return shown && shown->messageLabel()->text().endsWith(QStringLiteral("我到山脚了"));
    }));

    EXPECT_TRUE(LocalMessageManager::manager()->deleteAllMessagesWithChatter(team, 1));
    EXPECT_TRUE(settleUntil([&] {
        auto *shown = qobject_cast<TeamMessageCell *>(cellAt(table, {0, 0}));
        return shown && shown->messageLabel()->text() == QStringLiteral("尚未收到聊天消息");
    }));
}

TEST_F(TeamLoadPanelTest, TheTemporaryTeamShowsItsNameTheOptionsAndItsOwnSwitch)
{
    SettingManager::defaultManager().setAllowTemporaryTeam(false);
    TeamLoadSettingView *panel = openPanel(TemporaryTeamId);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->teamNameLabel()->text(), QStringLiteral("临时组队（手麦组队）"));
    EXPECT_TRUE(panel->shareMemberLabel()->text().isEmpty());
    EXPECT_TRUE(panel->leaderLabel()->text().isEmpty());
    platform::TableView *table = panel->tableView();
    ASSERT_EQ(table->numberOfSections(), 2);
    EXPECT_EQ(table->numberOfRowsInSection(0), 3);
    EXPECT_EQ(cellAt(table, {1, 0})->textLabel()->text(), QStringLiteral("允许临时组队"));

    flip(table, {1, 0});
    EXPECT_TRUE(SettingManager::defaultManager().allowTemporaryTeam());
    ASSERT_EQ(postedAllowTemporaryTeam.size(), 1);
    EXPECT_EQ(postedAllowTemporaryTeam.first(), true);
    renderToPng(*window, QStringLiteral("Messaging/TeamLoad/TeamLoadSettingView-temporary"));
}

} // namespace

/*
 * Tests the profile that someone outside a team sees, from loading it by id to applying, being
 * accepted, and the cases of a failed load or a dissolved team. The user is deliberately not a
 * member of the team made here. Each screen opens through the route and loads its team afterwards,
 * so the tests wait for either a team record or an error code before they look at the contents. A
 * retry, an application and a join note then move the same screen on.
 */
#include "Teams/Screens/Detail/TeamDetailFixture.h"

#include "Controls/Overlays/LoadingViewHUD.h"
#include "Teams/Screens/Detail/TeamDetailViewController.h"
#include "Teams/Screens/Detail/TeamHeadView.h"
#include "Teams/Screens/Detail/TeamProfileViewController.h"
#include "Teams/Services/Network/TeamAssistObject.h"
#include "Messaging/Services/Teams/TeamBusinessHandler.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TableViewCell.h"
#include "Teams/TeamsRoutes.h"
#include "support/TestUtilities.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using testing_support::renderToPng;

namespace {

class TeamProfileScreenTest : public TeamScreenTest
{
protected:
    // Makes a team of two, the peer as leader and the third user as member, and leaves the user
    // out, so the profile is an outsider's view.
    qint64 annsTeam()
    {
        const qint64 id = teams().addTeam(kPeer, QStringLiteral("周末登山队"), {kThird});
        teams().team(id)->desc = QStringLiteral("每周六早上七点集合，一起去爬香山。");
        // A recognisable password, planted so that the first test can search the screen's labels
        // for it.
        teams().team(id)->joinPwd = QStringLiteral("s3cret");
        return id;
    }
    // Returns as soon as the screen is on the stack; its team record is still null until the
    // server answers.
    TeamProfileViewController *openById(qint64 teamId)
    {
        TeamsRoutes::TeamProfileRequest request;
        request.teamId = teamId;
        TeamsRoutes::shared().openTeamProfile(root, request);
        auto *screen = qobject_cast<TeamProfileViewController *>(navigation->topViewController());
        EXPECT_NE(screen, nullptr);
        return screen;
    }
    // A section without a cell gives an empty string, so a missing row fails the comparison and
    // does not crash the test.
    QString detailOfSection(TeamProfileViewController *screen, int section)
    {
        platform::TableViewCell *cell = screen->tableView()->cellForRowAtIndexPath({section, 0});
        return cell ? cell->detailTextLabel()->text() : QString();
    }
};

TEST_F(TeamProfileScreenTest, ATeamFromALinkLoadsAndTheApplicationWaitsForTheLeader)
{
    const qint64 team = annsTeam();
    TeamProfileViewController *screen = openById(team);
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(settleUntil([&] { return screen->teamInfo() != nullptr; }));
    QApplication::processEvents();
    EXPECT_EQ(screen->title(), QStringLiteral("周末登山队"));
    EXPECT_EQ(screen->tableView()->numberOfSections(), 3);
    EXPECT_EQ(detailOfSection(screen, 0), QStringLiteral("Ann"));
    // The leader counts too: one creator plus one added member makes 2.
    EXPECT_EQ(detailOfSection(screen, 1), QStringLiteral("2 人"));
    EXPECT_EQ(detailOfSection(screen, 2), teams().team(team)->desc);
    EXPECT_EQ(screen->teamHeadView()->teamIdLb()->text(), QStringLiteral("队伍ID：%1").arg(team));
    // Looks through every label in the window, hidden ones included, not just the rows known to
    // show team data.
    for (const QLabel *label : window->findChildren<QLabel *>())
        EXPECT_FALSE(label->text().contains(QStringLiteral("s3cret"))) << "the join password is never shown";
    ASSERT_NE(screen->joinTeamBtn(), nullptr);
    EXPECT_EQ(screen->joinTeamBtn()->text(), QStringLiteral("申请加入"));
    renderToPng(*window, QStringLiteral("Messaging/TeamDetail/TeamProfileViewController"));

    // The members are not for outsiders.
    screen->didSelectRowAtIndexPath(screen->tableView(), {1, 0});
    EXPECT_EQ(shownMessage(), QStringLiteral("加入队伍后才能查看队员"));

    QTest::mouseClick(screen->joinTeamBtn(), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_NE(navigation->topViewController(), screen) << "the application text screen is pushed";
    navigation->popViewController(false);
    QApplication::processEvents();
    // Hands over the text as the editor would on finishing; the pushed editor was closed without
    // an entry, so this is the only application sent.
    screen->editApplyMsgViewController(QStringLiteral("我是Bob的朋友"));
    // The button is disabled once the application has gone through, which keeps the user from
    // applying twice.
    ASSERT_TRUE(settleUntil([&] { return !screen->joinTeamBtn()->isEnabled(); }));
    EXPECT_EQ(screen->joinTeamBtn()->text(), QStringLiteral("等待队长同意"));
    ASSERT_EQ(teams().applications().size(), 1);
    EXPECT_EQ(teams().applications().first().text, QStringLiteral("我是Bob的朋友"));
    renderToPng(*window, QStringLiteral("Messaging/TeamDetail/TeamProfileViewController-applied"));
}

TEST_F(TeamProfileScreenTest, WhenTheLeaderAcceptsTheDetailReplacesTheProfile)
{
    const qint64 team = annsTeam();
    TeamProfileViewController *screen = openById(team);
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(settleUntil([&] { return screen->teamInfo() != nullptr; }));

    // Another team's news is not this screen's.
    auto other = std::make_shared<KorvaIMTeamInfo>();
    // Any id but the shown team's will do; the screen must compare ids and not react to every join
    // note.
    other->teamID = team + 1;
    platform::NotificationCenter::defaultCenter().post(JoinedToNewTeamNote{other, other->teamID});
    QApplication::processEvents();
    EXPECT_EQ(navigation->topViewController(), screen);

    // Server, local store and note are brought up to date in this order, so the detail finds a
    // joined team in both places when it opens.
    teams().addMember(team, kMe);
    KorvaIMTeamInfoPtr joined = storeJoinedTeam(team);
    platform::NotificationCenter::defaultCenter().post(JoinedToNewTeamNote{joined, joined->teamID});
    ASSERT_TRUE(settleUntil([&] { return qobject_cast<TeamDetailViewController *>(navigation->topViewController()); }));
    const auto stack = navigation->viewControllers();
    // Root and detail only: the detail took the profile's place and was not pushed above it.
    EXPECT_EQ(stack.size(), 2) << "going back skips the profile";
    EXPECT_EQ(stack.first(), root);
}

TEST_F(TeamProfileScreenTest, ALoadFailureOffersARetryAndAGoneTeamSaysSo)
{
    const qint64 team = annsTeam();
    // Only the next request fails, so the retry further down gets a normal answer from the same
    // server.
    teams().failHttpNext(QStringLiteral("zteam/queryZTeamInfoByZIds"), 500, QStringLiteral("服务器忙"));
    TeamProfileViewController *screen = openById(team);
    ASSERT_NE(screen, nullptr);
    // The error code is what the wait can see, since the team record stays null after a failure.
    ASSERT_TRUE(settleUntil([&] { return screen->errCode() == TeamReplyCode::kTransportFailure; }));
    EmptyDataSetView *empty = EmptyDataSetView::setViewInView(screen->tableView());
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->title(), QStringLiteral("加载失败,请检查网络连接设置"));
    ASSERT_NE(empty->actionButton(), nullptr);
    EXPECT_EQ(empty->actionButton()->text(), QStringLiteral("重新加载"));
    renderToPng(*window, QStringLiteral("Messaging/TeamDetail/TeamProfileViewController-failed"));
    QTest::mouseClick(empty->actionButton(), Qt::LeftButton);
    ASSERT_TRUE(settleUntil([&] { return screen->teamInfo() != nullptr; })) << "the retry loads the team";
    EXPECT_EQ(screen->tableView()->numberOfSections(), 3);

    // An empty answer: the team is gone, without a retry.
    const qint64 gone = annsTeam();
    // The answer reports success but carries no team, and that alone must be read as a dissolved
    // team. This route replaces the normal answer, so it is set only after the retry has been
    // tested.
    http().routeJson("*", QStringLiteral("/zteam/queryZTeamInfoByZIds"),
                     QVariantMap{{QStringLiteral("errCode"), 0}, {QStringLiteral("ZTeamInfo"), QVariantList{}}});
    TeamProfileViewController *second = openById(gone);
    ASSERT_NE(second, nullptr);
    // A code of its own keeps this apart from a transport failure, for which a retry is offered.
    ASSERT_TRUE(settleUntil([&] { return second->errCode() == TeamProfileViewController::kTeamDismissed; }));
    EmptyDataSetView *goneView = EmptyDataSetView::setViewInView(second->tableView());
    ASSERT_NE(goneView, nullptr);
    EXPECT_EQ(goneView->title(), QStringLiteral("队伍已被解散!"));
    // Either form is accepted: no button at all, or one that exists but is hidden.
    EXPECT_TRUE(!goneView->actionButton() || !goneView->actionButton()->isVisible());
    EXPECT_EQ(second->joinTeamBtn(), nullptr) << "nobody applies to a team that is gone";
}

TEST_F(TeamProfileScreenTest, AnApplicationMessageShowsTheTeamWithoutAJoinButton)
{
    const qint64 team = annsTeam();
    TeamsRoutes::TeamProfileRequest request;
    request.teamId = team;
    // The same route and the same outsider as in the other tests; this flag alone takes the join
    // button away.
    request.onlyShowProfile = true;
    TeamsRoutes::shared().openTeamProfile(root, request);
    auto *screen = qobject_cast<TeamProfileViewController *>(navigation->topViewController());
    ASSERT_NE(screen, nullptr);
    // The button is looked for only after the team has loaded, as its absence before that would
    // prove nothing.
    ASSERT_TRUE(settleUntil([&] { return screen->teamInfo() != nullptr; }));
    EXPECT_EQ(screen->joinTeamBtn(), nullptr);
}

} // namespace

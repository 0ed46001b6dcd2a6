/*
 * Drives the team member screen end to end against a loopback server, and two of its parts, the
 * list logic and the member row, on their own. A screen test seeds the server and the local store
 * first, opens the screen through the team routes, then alternates between pumping events and
 * polling until the expected number of members is loaded. Results are read from several sides: the
 * sections in the screen's logic, the cells, the store, the requests the server recorded and the
 * notes posted to listeners. The seeding order matters, because a stored team is a snapshot of the
 * server's record at that moment.
 */
#include "Teams/Screens/Members/TeamMembersFixture.h"

#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Style/Palette.h"
#include "Messaging/Services/Store/ContactMananger.h"
#include "Teams/Screens/Members/TeamMemberTableViewCell.h"
#include "Teams/Screens/Members/TeamMemberViewController.h"
#include "Messaging/Services/Teams/TeamBusinessHandler.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/NavigationController.h"
#include "Profile/ProfileRoutes.h"
#include "Profile/Screens/Home/UserHomeViewController.h"
#include "Teams/TeamsRoutes.h"
#include "support/TestUtilities.h"
#include "Teams/Screens/TeamsStyle.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QTextDocument>

using platform::IndexPath;
using testing_support::renderToPng;
using testing_support::waitUntil;

namespace {

const QString kMemberListPath = QStringLiteral("/zteam/queryMemberSimpleInfo");

// Section headers with the names under them, as the screen lists them.
QStringList memberListSections(const TeamMemberViewController *screen)
{
    // Sections come out in display order and each becomes one line, for example "队长: 我", so a test
    // can compare role order and membership in one go.
    QStringList lines;
    for (const TeamMemberLogic::Section &section : screen->logic().dataSourceArray()) {
        QStringList names;
        for (const KorvaIMMemberInfoPtr &member : section.members)
            names.append(member->displayName());
        lines.append(TeamMemberLogic::titleForRole(section.role) + QStringLiteral(": ") + names.join(QLatin1Char(',')));
    }
    return lines;
}

// A team with no stored member list gives an empty list, and the ids are sorted so that the result
// does not depend on the order in which the store returns them.
QList<qint64> memberListStoredIds(qint64 teamId)
{
    QList<qint64> ids;
    for (const KorvaIMMemberInfoPtr &member :
         ContactMananger::manager()->membersForParentId(teamId, 0).value_or(QList<KorvaIMMemberInfoPtr>{}))
        ids.append(member->uid);
    std::sort(ids.begin(), ids.end());
    return ids;
}

class TeamMemberListTest : public TeamMembersTest
{
protected:
    // Goes through the route as the app does, not through a constructor. The result is null when
    // something other than a member screen ends up on top, so check it before use.
    TeamMemberViewController *open(const KorvaIMTeamInfoPtr &team)
    {
        TeamsRoutes::shared().openTeamMembers(root, team);
        return dynamic_cast<TeamMemberViewController *>(navigation->topViewController());
    }
    // Pages asked for, in order.
    QList<int> pagesAsked()
    {
        // Every recorded request counts, including one the server answered with an error. A
        // request without a page parameter shows up as page 0 and so fails a comparison with the
        // expected pages.
        QList<int> pages;
        for (const testing_support::HttpRequestRecord &request : http().requestsTo(kMemberListPath))
            pages.append(request.parameter(QStringLiteral("currPageIndex")).value_or(QString()).toInt());
        return pages;
    }
    // Waits in two stages: first until the server has recorded at least this many page requests in
    // total, then until the loading overlay is gone. The count includes earlier requests and is
    // not a number of new ones. Neither stage looks at the list itself, which is why callers also
    // wait for the item count they expect.
    bool waitForPages(int count)
    {
        return waitUntil([&] { return pagesAsked().size() >= count; }) && waitUntil([&] {
                   pump();
                   return !ViewProgress::isLoading(navigation->topViewController()->view());
               });
    }
    // Scrolls the row to the middle and runs the pending events before asking for its cell, since
    // a row outside the visible part may have none. The cast gives null for a missing cell. The
    // table stays scrolled afterwards.
    TeamMemberTableViewCell *cellOf(TeamMemberViewController *screen, const IndexPath &path)
    {
        screen->tableView()->scrollToRowAtIndexPath(path, platform::TableView::ScrollPosition::Middle, false);
        pump();
        return qobject_cast<TeamMemberTableViewCell *>(screen->tableView()->cellForRowAtIndexPath(path));
    }
    // Looks a member up by id in the sections as displayed, so the path is good only until the
    // list changes. A member that is not listed gives {-1, -1}, and the tests use section -1 as
    // their sign for "not shown".
    static IndexPath pathOf(const TeamMemberViewController *screen, qint64 uid)
    {
        const QList<TeamMemberLogic::Section> &sections = screen->logic().dataSourceArray();
        for (int section = 0; section < sections.size(); ++section)
            for (int row = 0; row < sections.at(section).members.size(); ++row)
                if (sections.at(section).members.at(row)->uid == uid)
                    return {section, row};
        return {-1, -1};
    }
    // A team of 1001 with Ann (2002) sharing and Bob (3003), as the server and the store know it.
    KorvaIMTeamInfoPtr smallTeamOfMine(qint64 *teamId)
    {
        *teamId = teams().addTeam(kMe, QStringLiteral("周末徒步"), {kPeer, kThird});
        // The flag has to be set on the server before storeTeam, which builds the stored record
        // from the server's data. The sharing count is then put on the returned record by hand,
        // giving a later removal of Ann a 1 to lower to 0.
        teams().team(*teamId)->member(kPeer)->shareLocation = true;
        KorvaIMTeamInfoPtr team = storeTeam(*teamId);
        team->shareLocationMemberNum = 1;
        return team;
    }
};

} // namespace

// Stored members show at once; the server's pages of 20 then replace them, sorted by role,
// with the sharing flag settled between the device, the store and the server; a member the
// complete list no longer holds leaves the store; an unknown role is not listed.
TEST_F(TeamMemberListTest, PagesOfTwentyReplaceTheStoredMembersByRole)
{
    // The numbers are chosen to give three pages: the creator, Ann and Bob, 40 plain members (4000
    // to 4039) and one with role 3 (4040) make 44, served as 20, 20 and 4.
    addServerUsers(41);
    const qint64 teamId = teams().addTeam(kMe, QStringLiteral("山友会"), {kPeer, kThird});
    // Identity 1 puts Ann among the managers and -1 puts Bob among the guests; together with the
    // creator and the plain members this fills all four sections.
    teams().team(teamId)->member(kPeer)->identity = 1;
    teams().team(teamId)->member(kThird)->identity = -1;
    // The server's sharing time for Ann is 1000 ms, while the copy stored below carries 9000 ms.
    // The later time decides, so the stored "sharing" must survive the server's page.
    teams().team(teamId)->member(kPeer)->shareUpdateTimeMs = 1000;
    for (int n = 0; n < 40; ++n)
        teams().addMember(teamId, 4000 + n);
    teams().addMember(teamId, 4040, 3);
    KorvaIMTeamInfoPtr team = storeTeam(teamId);
    // The device shares; the server has not heard it yet.
    TeamPersonalSetting own;
    // The user's own switch comes from the team's personal setting. It is set only in this record
    // and not on the server, so a visible badge in the user's row can come only from the device's
    // side.
    own.teamId = teamId;
    own.userId = kMe;
    own.isShareLocation = true;
    team->personalSetting = own;
    // A stale member, and a push about Ann newer than the server's list.
    auto stale = std::make_shared<KorvaIMMemberInfo>();
    stale->uid = 7777;
    stale->nickName = QStringLiteral("早已离队");
    ContactMananger::manager()->saveMember(stale, teamId, 0);
    auto ann = std::make_shared<KorvaIMMemberInfo>();
    ann->uid = kPeer;
    ann->nickName = QStringLiteral("Ann");
    ann->identity = 1;
    ann->sharePosition = true;
    ann->shareLocationUpdateTime = QDateTime::fromMSecsSinceEpoch(9000, QTimeZone::utc());
    ContactMananger::manager()->saveMember(ann, teamId, 0);

    TeamMemberViewController *screen = open(team);
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->title(), QString::fromUtf8("队伍成员"));
    // The test has run no events since opening the screen, so what is listed here comes from the
    // store.
    EXPECT_TRUE(memberListSections(screen).join(QLatin1Char('|')).contains(QString::fromUtf8("早已离队")))
        << "the stored members show before the reply";

    ASSERT_TRUE(waitForPages(1));
    // The finished request alone does not prove that the page was applied, so the item count is
    // polled as well. Exactly 20 also shows that the stored members were replaced and not added
    // to.
    ASSERT_TRUE(waitUntil([&] { pump(); return screen->logic().items().size() == 20; }));
    EXPECT_FALSE(memberListSections(screen).join(QLatin1Char('|')).contains(QString::fromUtf8("早已离队"))) << "page 1 replaces";
    // value() gives an empty string for a section that is not there, so a list that is too short
    // fails the comparison instead of reading out of range.
    EXPECT_EQ(memberListSections(screen).value(0), QString::fromUtf8("队长: 我"));
    EXPECT_EQ(memberListSections(screen).value(1), QString::fromUtf8("管理员: Ann"));
    EXPECT_TRUE(memberListSections(screen).value(2).startsWith(QString::fromUtf8("队员: 队员0,队员1")));
    EXPECT_EQ(memberListSections(screen).value(3), QString::fromUtf8("游客: Bob"));
    const testing_support::HttpRequestRecord first = http().requestsTo(kMemberListPath).first();
    EXPECT_EQ(first.parameter(QStringLiteral("pageSize")), QStringLiteral("20"));
    EXPECT_EQ(first.parameter(QStringLiteral("teamId")), QString::number(teamId));

    TeamMemberTableViewCell *me = cellOf(screen, pathOf(screen, kMe));
    ASSERT_TRUE(me);
    EXPECT_TRUE(me->sharedBadge()->isVisible()) << "the device's own switch wins";
    TeamMemberTableViewCell *annRow = cellOf(screen, pathOf(screen, kPeer));
    ASSERT_TRUE(annRow);
    EXPECT_TRUE(annRow->sharedBadge()->isVisible()) << "the newer stored flag wins over the server's";
    TeamMemberTableViewCell *bob = cellOf(screen, pathOf(screen, kThird));
    ASSERT_TRUE(bob);
    EXPECT_FALSE(bob->sharedBadge()->isVisible());
    // Looking up the three cells moved the table, so it goes back to the top before the picture is
    // taken.
    screen->tableView()->scrollToTop(false);
    pump();
    renderToPng(*window, QStringLiteral("TeamMembers/TeamMemberViewController"));

    // Calls the control's callback directly, which asks for the next page without having to scroll
    // to the end of the list.
    screen->korvaneLoadMoreControlDidTriggerLoadMore(screen->loadMoreControl());
    ASSERT_TRUE(waitForPages(2));
    ASSERT_TRUE(waitUntil([&] { pump(); return screen->logic().items().size() == 40; }));
    // With 40 of 44 members loaded, an absent member might still be on the next page, so nobody is
    // dropped from the store yet. Only the short last page settles who has left.
    EXPECT_TRUE(memberListStoredIds(teamId).contains(7777)) << "the list is not complete yet";
    screen->korvaneLoadMoreControlDidTriggerLoadMore(screen->loadMoreControl());
    ASSERT_TRUE(waitForPages(3));
    ASSERT_TRUE(waitUntil([&] { pump(); return screen->logic().items().size() == 44; }));
    EXPECT_EQ(pagesAsked(), (QList<int>{1, 2, 3}));
    EXPECT_TRUE(screen->loadMoreControl()->isLoadedAll()) << "a page of 4 ends the list";
    EXPECT_FALSE(memberListStoredIds(teamId).contains(7777)) << "who left the team leaves the store";
    // The store holds all 44, including the role 3 member that no section shows: roles filter the
    // display, not what is stored.
    EXPECT_EQ(memberListStoredIds(teamId).size(), 44);
    EXPECT_EQ(pathOf(screen, 4040).section, -1) << "role 3 is listed nowhere";
    int rows = 0;
    for (const TeamMemberLogic::Section &section : screen->logic().dataSourceArray())
        rows += int(section.members.size());
    // 44 loaded members less the one with the unlisted role.
    EXPECT_EQ(rows, 43);
}

// A failed page shows the server's text, keeps the list, and is asked again by the next load.
TEST_F(TeamMemberListTest, AFailedPageIsShownAndAskedAgain)
{
    // 25 users and the creator make 26 members, so page 1 holds 20 and page 2 the remaining 6.
    addServerUsers(25);
    const qint64 teamId = teams().addTeam(kMe, QStringLiteral("山友会"));
    for (int n = 0; n < 25; ++n)
        teams().addMember(teamId, 4000 + n);
    TeamMemberViewController *screen = open(storeTeam(teamId));
    ASSERT_TRUE(waitForPages(1));
    ASSERT_TRUE(waitUntil([&] { pump(); return screen->logic().items().size() == 20; }));

    // Only the next request to this path fails, so the same load succeeds when it is triggered
    // again below.
    teams().failHttpNext(QStringLiteral("zteam/queryMemberSimpleInfo"), 7, QString::fromUtf8("服务器忙"));
    screen->korvaneLoadMoreControlDidTriggerLoadMore(screen->loadMoreControl());
    ASSERT_TRUE(waitUntil([&] { pump(); return messagesOn(screen).contains(QString::fromUtf8("服务器忙")); }));
    EXPECT_EQ(screen->logic().items().size(), 20) << "the list keeps what it shows";

    screen->korvaneLoadMoreControlDidTriggerLoadMore(screen->loadMoreControl());
    // Three requests are expected, as the failed one was recorded too.
    ASSERT_TRUE(waitForPages(3));
    ASSERT_TRUE(waitUntil([&] { pump(); return screen->logic().items().size() == 26; }));
    // The second 2 is the point of the test: a failure must not advance the page counter, or
    // members 21 to 26 would be skipped.
    EXPECT_EQ(pagesAsked(), (QList<int>{1, 2, 2}));
}

// The creator removes a member after the question: ticked "不允许Ta再加入" bars the member from
// joining again (flag 1), unticked sends 0, "否" sends nothing. A removal the server confirmed
// lowers the member and sharing counts, clears the store and tells the listeners.
TEST_F(TeamMemberListTest, TheCreatorRemovesAMemberAfterTheQuestion)
{
    // confirm picks the button and tick the box; removed and barred are the expected results on
    // the server. The third case ticks the box and then declines, showing that the tick alone has
    // no effect.
    struct RemovalCase
    {
        bool confirm;
        bool tick;
        bool removed;
        bool barred;
        const char *why;
    };
    const RemovalCase cases[] = {
        {true, true, true, true, "ticked: may not join again"},
        {true, false, true, false, "unticked: may join again"},
        {false, true, false, false, "declined: nothing is sent"},
    };
    for (const RemovalCase &c : cases) {
        // Each case builds its own team, so a removal or a bar from one case cannot influence the
        // next.
        qint64 teamId = 0;
        KorvaIMTeamInfoPtr team = smallTeamOfMine(&teamId);
        TeamMemberViewController *screen = open(team);
        ASSERT_TRUE(waitForPages(1)) << c.why;
        ASSERT_TRUE(waitUntil([&] { pump(); return screen->logic().items().size() == 3; })) << c.why;
        platform::BarButtonItem *manage = screen->navigationItem()->rightBarButtonItem();
        ASSERT_TRUE(manage) << c.why;
        EXPECT_EQ(manage->title(), QString::fromUtf8("管理"));
        // The one button toggles the mode: its title changes to "完成" while the table is being
        // edited.
        manage->trigger();
        EXPECT_TRUE(screen->tableView()->isEditing());
        EXPECT_EQ(manage->title(), QString::fromUtf8("完成"));
        EXPECT_FALSE(screen->canEditRowAtIndexPath(screen->tableView(), pathOf(screen, kMe))) << "never the leader";
        const IndexPath annPath = pathOf(screen, kPeer);
        ASSERT_TRUE(screen->canEditRowAtIndexPath(screen->tableView(), annPath));

        QList<TeamMemberQuitNote> quits;
        // The handler holds a reference to quits, which lives only for this round of the loop. The
        // observer therefore has to be removed before the round ends.
        const auto token = platform::NotificationCenter::defaultCenter().observe<TeamMemberQuitNote>(
            [&](const TeamMemberQuitNote &note) { quits.append(note); });
        // Earlier packets are dropped so that the check for exactly one removal command counts
        // this case alone.
        server().clearPackets();
        cellOf(screen, annPath);
        // Stands in for the delete button of the row. The call only brings up the question;
        // nothing may reach the server until it is answered.
        screen->commitEditingStyle(screen->tableView(), platform::TableViewCell::EditingStyle::Delete, annPath);
        pump();
        platform::AlertController *alert = screen->removalAlert();
        ASSERT_TRUE(alert) << c.why;
        EXPECT_EQ(alert->title(), QString::fromUtf8("提醒"));
        EXPECT_EQ(alert->message(), QString::fromUtf8("确定把Ta从队伍里面删除吗？"));
        ASSERT_TRUE(screen->removalTickBox());
        EXPECT_EQ(screen->removalTickBox()->text(), QString::fromUtf8("不允许Ta再加入"));
        EXPECT_TRUE(screen->removalTickBox()->isVisible()) << "the tick box shows inside the question";
        if (c.tick) {
            screen->removalTickBox()->click();
            if (c.confirm)
                renderToPng(*window, QStringLiteral("TeamMembers/TeamMemberViewController-removal"));
        }
        // Button 0 is the refusal "否" and button 1 the confirmation.
        alert->actionButtons().at(c.confirm ? 1 : 0)->click();
        pump();
        if (c.removed) {
            // The note is the signal to wait for: once it has arrived, the server, the list, the
            // store and the counts are expected to agree without further waiting.
            ASSERT_TRUE(waitUntil([&] { pump(); return !quits.isEmpty(); })) << c.why;
            const QList<testing_support::SocketPacketRecord> sent = server().requestsFor(TeamAssistObject::kRemoveMemberCommand);
            ASSERT_EQ(sent.size(), 1) << c.why;
            // The flag is the last byte of the payload. The expected value is built with an
            // explicit length of one, because a zero byte would end an ordinary C string.
            EXPECT_EQ(sent.first().payload.right(1), QByteArray(1, c.barred ? '\x01' : '\x00')) << c.why;
            EXPECT_FALSE(teams().team(teamId)->member(kPeer)) << c.why;
            EXPECT_EQ(teams().team(teamId)->barred.contains(kPeer), c.barred) << c.why;
            EXPECT_EQ(pathOf(screen, kPeer).section, -1) << c.why;
            EXPECT_FALSE(memberListStoredIds(teamId).contains(kPeer)) << c.why;
            // The creator, Ann and Bob were three, so two remain. The count is checked on the
            // record the screen was opened with and again on the one fetched from the store.
            EXPECT_EQ(team->memberCount, 2) << c.why;
            EXPECT_EQ(team->shareLocationMemberNum, 0) << "Ann was sharing";
            EXPECT_EQ(ContactMananger::manager()->teamInfoByteamId(teamId)->memberCount, 2) << "stored";
            // Removing somebody else must leave the user's own membership of the team untouched.
            EXPECT_TRUE(ContactMananger::manager()->isTeamOfIdHasBennJoined(teamId));
            EXPECT_EQ(quits.first().team, team);
            EXPECT_EQ(quits.first().teamId, teamId);
            EXPECT_EQ(quits.first().userIds, (QList<qint64>{kPeer}));
        } else {
            // One more round of events before checking that nothing was sent, so that work still
            // queued after the click gets to run first.
            pump();
            EXPECT_TRUE(server().requestsFor(TeamAssistObject::kRemoveMemberCommand).isEmpty()) << c.why;
            EXPECT_TRUE(teams().team(teamId)->member(kPeer)) << c.why;
            EXPECT_NE(pathOf(screen, kPeer).section, -1) << c.why;
            EXPECT_TRUE(quits.isEmpty());
        }
        platform::NotificationCenter::defaultCenter().removeObserver(token);
        // Pops without animation, so the next case opens its screen on the same stack as this one
        // did.
        navigation->popViewController(false);
        pump();
    }
}

// Roles are the server's to enforce: a record that still names the user creator offers the
// removal, the server refuses it, and the refusal shows while the list and store stay.
TEST_F(TeamMemberListTest, ARefusedRemovalShowsTheServersTextAndChangesNothing)
{
    const qint64 teamId = teams().addTeam(kPeer, QStringLiteral("别人的队"), {kMe, kThird});
    KorvaIMTeamInfoPtr team = storeTeam(teamId);
    // Only the local record is changed; on the server the creator is still Ann. The screen offers
    // the removal on the strength of the local record, which is how the request gets as far as
    // being refused.
    team->creater->uid = kMe; // an outdated record
    // Taken before the attempt, to show afterwards that the count was not lowered ahead of the
    // server's answer.
    const qint32 members = team->memberCount;
    TeamMemberViewController *screen = open(team);
    ASSERT_TRUE(waitForPages(1));
    ASSERT_TRUE(waitUntil([&] { pump(); return screen->logic().items().size() == 3; }));
    ASSERT_TRUE(screen->navigationItem()->rightBarButtonItem());
    screen->rightBarBtnClick();
    const IndexPath bobPath = pathOf(screen, kThird);
    cellOf(screen, bobPath);
    screen->commitEditingStyle(screen->tableView(), platform::TableViewCell::EditingStyle::Delete, bobPath);
    pump();
    ASSERT_TRUE(screen->removalAlert());
    screen->removalAlert()->actionButtons().at(1)->click();
    ASSERT_TRUE(waitUntil([&] { pump(); return messagesOn(screen).contains(QString::fromUtf8("没有权限")); }));
    EXPECT_TRUE(teams().team(teamId)->member(kThird));
    EXPECT_NE(pathOf(screen, kThird).section, -1);
    EXPECT_TRUE(memberListStoredIds(teamId).contains(kThird));
    EXPECT_EQ(team->memberCount, members);
    // The loading overlay must go away after a refusal as well, otherwise the screen would stay
    // covered.
    EXPECT_FALSE(ViewProgress::isLoading(screen->view()));
}

// Anyone but the creator gets no "管理" button, and no row can be removed even in editing mode.
TEST_F(TeamMemberListTest, OnlyTheCreatorManages)
{
    const qint64 teamId = teams().addTeam(kPeer, QStringLiteral("别人的队"), {kMe, kThird});
    // Identity 1 makes the user a manager, the highest role short of the creator, so the missing
    // button is not merely the result of being a plain member.
    teams().team(teamId)->member(kMe)->identity = 1;
    TeamMemberViewController *screen = open(storeTeam(teamId));
    ASSERT_TRUE(waitForPages(1));
    ASSERT_TRUE(waitUntil([&] { pump(); return screen->logic().items().size() == 3; }));
    EXPECT_FALSE(screen->navigationItem()->rightBarButtonItem()) << "a manager does not manage here";
    // Editing is forced on the table itself, so the refusals below come from the rule for each row
    // and not from the mode being off. The three ids cover the creator, the user and a plain
    // member.
    screen->tableView()->setEditing(true, false);
    for (const qint64 uid : {kPeer, kMe, kThird})
        EXPECT_FALSE(screen->canEditRowAtIndexPath(screen->tableView(), pathOf(screen, uid))) << uid;
}

// A tapped member opens the member's home page through the profile's route, holding the
// member's record, so the page shows who it is before any lookup.
TEST_F(TeamMemberListTest, ATappedMemberOpensTheHomeWithTheMembersRecord)
{
    // The fixture installs the team routes only, so a test that leaves for the profile has to
    // install these itself.
    ProfileRoutes::install();
    qint64 teamId = 0;
    TeamMemberViewController *screen = open(smallTeamOfMine(&teamId));
    ASSERT_TRUE(waitForPages(1));
    ASSERT_TRUE(waitUntil([&] { pump(); return screen->logic().items().size() == 3; }));
    const IndexPath bob = pathOf(screen, kThird);
    // Taken before the tap, since the screen on top changes with it and the record is needed for
    // the comparison.
    const KorvaIMMemberInfoPtr member = screen->logic().memberAt(bob.section, bob.row);
    ASSERT_TRUE(member);
    screen->didSelectRowAtIndexPath(screen->tableView(), bob);
    pump();
    auto *home = dynamic_cast<UserHomeViewController *>(navigation->topViewController());
    ASSERT_TRUE(home);
    EXPECT_EQ(home->userId(), kThird);
    ASSERT_TRUE(home->userInfo());
    EXPECT_EQ(home->userInfo()->nickName, member->nickName) << "the member's own record";
    EXPECT_TRUE(home->hidesBottomBarWhenPushed());
    // The routes are a shared object that outlasts this test, so both handlers are replaced with
    // empty ones at the end.
    ProfileRoutes::shared().openUserHome.install({});
    ProfileRoutes::shared().openUserHomeWithUser.install({});
}

// The picker: with the flag only plain members, without it every role; a tap answers the
// member, "取消" answers none; the caller closes it.
TEST_F(TeamMemberListTest, ThePickerAnswersTheTappedMemberOrNone)
{
    const qint64 teamId = teams().addTeam(kMe, QStringLiteral("周末徒步"), {kPeer, kThird});
    teams().team(teamId)->member(kPeer)->identity = 1;
    const KorvaIMTeamInfoPtr team = storeTeam(teamId);
    struct PickerCase
    {
        bool plainOnly;
        QStringList sections;
    };
    // The same team is used for both cases: with the flag only Bob's section remains, without it
    // the sections appear in role order, leader first.
    const PickerCase cases[] = {
        {true, {QString::fromUtf8("队员: Bob")}},
        {false, {QString::fromUtf8("队长: 我"), QString::fromUtf8("管理员: Ann"), QString::fromUtf8("队员: Bob")}},
    };
    for (const PickerCase &c : cases) {
        QList<KorvaIMMemberInfoPtr> answers;
        int calls = 0;
        // The callback only records the answer and closes nothing itself, so the closing checked
        // below happens outside it.
        TeamsRoutes::shared().presentTeamMemberPicker(root, team, c.plainOnly, [&](const KorvaIMMemberInfoPtr &member) {
            ++calls;
            answers.append(member);
        });
        pump();
        // Presented over the screen's stack.
        platform::ViewController *presenter = root->presentedViewController() ? root : navigation;
        auto *stack = dynamic_cast<platform::NavigationController *>(presenter->presentedViewController());
        ASSERT_TRUE(stack);
        auto *picker = dynamic_cast<TeamMemberViewController *>(stack->topViewController());
        ASSERT_TRUE(picker);
        EXPECT_TRUE(picker->forMemberSelection());
        EXPECT_EQ(picker->title(), QString::fromUtf8("选择成员"));
        // All three members are loaded in both cases. The flag narrows the sections, not the
        // items, so this count is 3 even when only Bob is shown.
        ASSERT_TRUE(waitUntil([&] { pump(); return picker->logic().items().size() == 3; }));
        EXPECT_EQ(memberListSections(picker), c.sections) << c.plainOnly;
        // The row depends on the filter: Bob is at {0, 0} when only plain members are listed and
        // at {2, 0} with every role shown.
        picker->didSelectRowAtIndexPath(picker->tableView(), pathOf(picker, kThird));
        // Checked before any events are run, so the answer has to arrive within the tap itself.
        ASSERT_EQ(calls, 1);
        EXPECT_EQ(answers.first()->uid, kThird);
        pump();
        EXPECT_FALSE(presenter->presentedViewController()) << "a choice closes the picker";
        // The first picker is finished once it has answered, so cancelling needs a second one.
        // calls keeps counting across both and reaches 2.
        TeamsRoutes::shared().presentTeamMemberPicker(root, team, c.plainOnly, [&](const KorvaIMMemberInfoPtr &member) {
            ++calls;
            answers.append(member);
        });
        pump();
        stack = dynamic_cast<platform::NavigationController *>(presenter->presentedViewController());
        ASSERT_TRUE(stack);
        picker = dynamic_cast<TeamMemberViewController *>(stack->topViewController());
        ASSERT_TRUE(picker && picker->navigationItem()->leftBarButtonItem());
        picker->navigationItem()->leftBarButtonItem()->trigger();
        ASSERT_EQ(calls, 2);
        EXPECT_FALSE(answers.last()) << "cancel answers none";
        pump();
        EXPECT_FALSE(presenter->presentedViewController()) << "cancel closes the picker";
    }
}

// A team without a leader's record still shows a leader, made from the creator.
TEST(TeamMemberLogicTest, TheCreatorStandsInForAMissingLeaderRecord)
{
    // Needs no server, window or store. The creator's id 2002 differs from the ids in the page
    // (3000, 3001 and 2999), so the leader cannot come from one of its entries.
    auto team = std::make_shared<KorvaIMTeamInfo>();
    team->teamID = 5;
    team->creater = std::make_shared<KorvaIMBaseUserInfo>();
    team->creater->uid = 2002;
    team->creater->nickName = QStringLiteral("Ann");
    TeamMemberLogic logic(nullptr);
    logic.setTeamInfo(team);
    QVariantList page;
    for (const int identity : {0, 1, -1})
        page.append(QVariantMap{{QStringLiteral("userId"), 3000 + identity}, {QStringLiteral("nickName"), QStringLiteral("m%1").arg(identity)},
                                {QStringLiteral("manageLevel"), identity}});
    const TeamMemberLogic::PageOutcome outcome = logic.applyPage(page, 1, 5, 1001);
    EXPECT_TRUE(outcome.reload);
    // Three entries are fewer than a full page of 20, which marks the list as complete.
    EXPECT_TRUE(outcome.loadedAll);
    // Three roles in the page plus the leader that was made from the creator.
    ASSERT_EQ(logic.dataSourceArray().size(), 4);
    EXPECT_EQ(logic.dataSourceArray().first().role, TeamMemberLogic::Leader);
    EXPECT_EQ(logic.dataSourceArray().first().members.first()->displayName(), QStringLiteral("Ann"));
}

namespace {

// Builds a member for the row tests. A negative status leaves the settings record out altogether,
// which is different from a record with an uncertified status. The user name is filled in but
// appears in no expected text, as the row takes the card and then the nickname.
KorvaIMMemberInfoPtr memberRowMember(const QString &card, const QString &nick, qint32 level, int status, bool shares)
{
    auto member = std::make_shared<KorvaIMMemberInfo>();
    member->uid = 5000;
    member->memberCard = card;
    member->nickName = nick;
    member->userName = QStringLiteral("walker");
    member->level = level;
    member->sharePosition = shares;
    if (status >= 0) {
        member->userSettingInfo = std::make_shared<UserSettingInfo>();
        member->userSettingInfo->guideAuthentication = QVariantMap{{QStringLiteral("status"), status}};
    }
    return member;
}

} // namespace

// A member row draws the name as leader names are drawn: the card (else the nickname) in the
// leader's orange with the certified mark after it for a certified leader, in grey without
// one otherwise, the level badge behind it, all cut to fit beside the share tag; the tag has
// the orange text and rim, not a filled plate.
TEST_F(TeamMemberListTest, MemberRowsCarryTheCertificationMarkTheLevelAndTheTagsRim)
{
    const QColor leaderOrange = Palette::color(PaletteRole::LeaderName);
    // Of the statuses used, 3 counts as certified and 2 does not. The shown text includes the
    // space that follows a level badge, so level 0 leaves the bare name with no trailing space.
    const struct
    {
        KorvaIMMemberInfoPtr member;
        QString shownText;
        bool mark;
        bool orangeName;
        const char *why;
    } cases[] = {
        {memberRowMember(QStringLiteral("领队阿山"), QStringLiteral("Shan"), 7, 3, true), QStringLiteral("领队阿山 Lv7 "), true,
         true, "a certified leader with a card"},
        {memberRowMember(QString(), QStringLiteral("Shan"), 0, 3, false), QStringLiteral("Shan"), true, true,
         "the nickname without a card, no level"},
        {memberRowMember(QString(), QStringLiteral("Lin"), 2, 2, false), QStringLiteral("Lin Lv2 "), false, false,
         "under review is not certified"},
        {memberRowMember(QString(), QStringLiteral("Bo"), 1, -1, false), QStringLiteral("Bo Lv1 "), false, false,
         "no certification record"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.why);
        // The row stands alone, without a table, at a width of 375. It has to be shown and its
        // events processed before visibility and positions mean anything.
        TeamMemberTableViewCell cell(TeamMemberTableViewCell::reuseIdentifier());
        cell.resize(375, int(TeamMemberTableViewCell::kRowHeight));
        cell.setMemberInfo(c.member);
        cell.show();
        QApplication::processEvents();
        // The label's text is HTML. Passing it through a document leaves only what a reader sees,
        // while the colour is looked for in the markup itself.
        QTextDocument shown;
        shown.setHtml(cell.nameLabel()->text());
        EXPECT_EQ(shown.toPlainText(), c.shownText);
        EXPECT_EQ(cell.nameLabel()->text().contains(leaderOrange.name()), c.orangeName);
        EXPECT_EQ(cell.certifiedMark()->isVisible(), c.mark);
        if (c.mark) {
            EXPECT_GE(cell.certifiedMark()->x(), cell.nameLabel()->x() + cell.nameLabel()->width()) << "after the name";
            // Also checked when the tag is hidden, as in the second case: the mark stays left of
            // the place where the tag would be.
            EXPECT_LE(cell.certifiedMark()->geometry().right(), cell.sharedBadge()->x()) << "clear of the tag";
        }
        EXPECT_EQ(cell.sharedBadge()->isVisible(), c.member->sharePosition);
    }

    // A long card is cut with "..." so that name, level and mark stay clear of the tag.
    TeamMemberTableViewCell longRow(TeamMemberTableViewCell::reuseIdentifier());
    // Forty wide characters cannot fit in the row. The card must give way and not the level: the
    // text still ends in the whole "Lv12", and the mark still has room before the tag.
    longRow.resize(375, int(TeamMemberTableViewCell::kRowHeight));
    longRow.setMemberInfo(memberRowMember(QString(40, QChar(0x5C71)), QString(), 12, 3, true));
    longRow.show();
    QApplication::processEvents();
    QTextDocument cut;
    cut.setHtml(longRow.nameLabel()->text());
    EXPECT_TRUE(cut.toPlainText().endsWith(QStringLiteral("... Lv12 "))) << cut.toPlainText().toStdString();
    EXPECT_LE(longRow.certifiedMark()->geometry().right(), longRow.sharedBadge()->x());

    // The tag's rim and text are orange; inside the rim the row's white shows through.
    const QImage tag = longRow.sharedBadge()->grab().toImage();
    ASSERT_FALSE(tag.isNull());
    const QColor rim = TeamsStyle::memberShareTag();
    // Samples the middle of the bottom edge. At a pixel ratio of 1 this is the last row of the
    // image, at 2 the row above it, which keeps the sample within the rim. The tolerance of 40 per
    // channel allows for smoothed edges.
    const QColor edge = tag.pixelColor(tag.width() / 2, tag.height() - 1 - int(tag.devicePixelRatio()) / 2);
    EXPECT_NEAR(edge.red(), rim.red(), 40);
    EXPECT_NEAR(edge.green(), rim.green(), 40);
    EXPECT_NEAR(edge.blue(), rim.blue(), 40);
    // A point just inside the left rim at half height, column 3 at a pixel ratio of 1 and column 5
    // at 2. A filled plate would show its colour here.
    const QColor inside = tag.pixelColor(2 * int(tag.devicePixelRatio()) + 1, tag.height() / 2);
    EXPECT_NE(inside, Palette::color(PaletteRole::Brand)) << "no green plate";
}

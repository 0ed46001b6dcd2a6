// My teams: loading every page of the joined teams, the stored list and the refresh, the
// personal settings that follow, the team pushes, the empty view and the row's chat.

#include "Teams/Screens/List/TeamListFixture.h"

#include "Controls/Overlays/ShownMessages.h"

#include "Account/Services/AccountManager.h"
#include "Account/Services/LoginManager.h"
#include "Messaging/Services/Store/ContactMananger.h"
#include "Teams/Screens/List/CreateTeamViewController.h"
#include "Teams/Logic/List/MyTeamListLogic.h"
#include "Teams/Screens/List/MyTeamTableViewCell.h"
#include "Teams/Screens/List/MyTeamViewController.h"
#include "Teams/Screens/List/SearchTeamViewController.h"
#include "Teams/Screens/List/TempTeamTableViewCell.h"
#include "Teams/Screens/Views/MyTeamEmptyView.h"
#include "Messaging/Services/Teams/TeamBusinessHandler.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/NavigationController.h"
#include "Safety/SafetyRoutes.h"
#include "Teams/TeamsRoutes.h"
#include "support/TestUtilities.h"

#include <QLabel>
#include <QPushButton>

using testing_support::renderToPng;
using testing_support::waitUntil;

namespace {

// Written without a leading slash, because requestsTo() puts one in front before it looks a path
// up in the server's record.
const QString kMyTeamsJoinedPath = QStringLiteral("zteam/queryJoinedZTeamByUserId");
const QString kMyTeamsSettingsPath = QStringLiteral("zteam/queryZTeamPersonalSetting");

// addJoinedTeams() cycles through these five and appends a running number, so the sixth team
// becomes 周末徒步6 and names stay distinct past the fifth.
const QStringList kMyTeamsNames = {QStringLiteral("周末徒步"), QStringLiteral("西山骑行"), QStringLiteral("夜跑团"),
                                QStringLiteral("雪山穿越小分队"), QStringLiteral("溯溪")};

} // namespace

// Adds teams on the server, the screen opened through its route, and a look at the pages it asked
// for. A test picks its starting state by whether it also calls storeJoined(): with teams on the
// server alone, opening the screen loads them; with stored teams it shows those and sends nothing.
class MyTeamListTest : public TeamListTest
{
protected:
    // count teams led by the peer with the app's user among their members; their ids.
    QList<qint64> addJoinedTeams(int count)
    {
        // Kept in order of creation, which the tests compare with the order of the server's
        // answers. The peer leads and counts as a member too, so each of these teams has three
        // people although only two are passed as members.
        QList<qint64> ids;
        for (int i = 0; i < count; ++i)
            ids.append(teams().addTeam(kPeer, kMyTeamsNames.at(i % kMyTeamsNames.size()) + QString::number(i + 1), {kMe, kThird}));
        return ids;
    }
    // Gives null when the screen on top is of another type, so callers assert on the result before
    // they use it.
    MyTeamViewController *open()
    {
        TeamsRoutes::shared().openMyTeams(root);
        pump();
        return topAs<MyTeamViewController>();
    }
    QList<int> pagesAsked()
    {
        // A request without the parameter, or with one that is no number, turns into 0 and so
        // fails a comparison with pages that start at 1.
        QList<int> pages;
        for (const testing_support::HttpRequestRecord &request : requestsTo(kMyTeamsJoinedPath))
            pages.append(request.parameter(QStringLiteral("currPageIndex")).value_or(QString()).toInt());
        return pages;
    }
    MyTeamTableViewCell *row(MyTeamViewController *screen, int index)
    {
        // The row is brought into view and the queue run before the cell is asked for, since a
        // table need not hold cells for rows out of sight. The cast gives null for a cell of
        // another type.
        screen->tableView()->scrollToRowAtIndexPath({MyTeamViewController::kTeamsSection, index}, platform::TableView::ScrollPosition::Middle, false);
        pump();
        return qobject_cast<MyTeamTableViewCell *>(screen->tableView()->cellForRowAtIndexPath({MyTeamViewController::kTeamsSection, index}));
    }
    template <class Note>
    static void post(const Note &note)
    {
        platform::NotificationCenter::defaultCenter().post(note);
    }
};

// One run of the paging test: how many teams the server has, and the page numbers that must be
// asked for, in that order.
struct MyTeamsPagingCase
{
    int joined;
    QList<int> pages;
    // Goes into the failure trace, so a failing run tells which rule of the paging it broke.
    const char *why;
};

class MyTeamPagingTest : public MyTeamListTest, public ::testing::WithParamInterface<MyTeamsPagingCase>
{
};

// Nothing is stored beforehand, so opening the screen is what starts the load. The request for the
// personal settings serves as the end signal: it is expected once, after the last page, with the
// ids of all pages together.
TEST_P(MyTeamPagingTest, LoadsEveryPageInARowThenAsksForTheSettingsAndTellsTheCount)
{
    const MyTeamsPagingCase &c = GetParam();
    SCOPED_TRACE(c.why);
    const QList<qint64> ids = addJoinedTeams(c.joined);
    // Optional, so that a note that never came differs from a count of zero.
    std::optional<quint64> count;
    // Registered before the screen opens, so a count posted during the load cannot be missed.
    const platform::ObserverToken token = platform::NotificationCenter::defaultCenter().observe<GetMyTeamCountNote>(
        [&](const GetMyTeamCountNote &note) { count = quint64(note.count); });
    MyTeamViewController *screen = open();
    ASSERT_NE(screen, nullptr);
    // The result is kept and asserted two lines later: the observer refers to the local count, so
    // it has to be removed before a failed wait can leave the test.
    const bool settled = waitUntil([&] { return requestsTo(kMyTeamsSettingsPath).size() == 1; });
    platform::NotificationCenter::defaultCenter().removeObserver(token);
    ASSERT_TRUE(settled);

    EXPECT_EQ(pagesAsked(), c.pages);
    const testing_support::HttpRequestRecord first = requestsTo(kMyTeamsJoinedPath).first();
    EXPECT_EQ(first.parameter(QStringLiteral("pageSize")), QStringLiteral("20"));
    EXPECT_EQ(first.parameter(QStringLiteral("isShowTemp")), QStringLiteral("0"));
    ASSERT_EQ(screen->teams().size(), c.joined);
    EXPECT_EQ(screen->teams().first()->teamID, ids.first()) << "the server's order";
    EXPECT_EQ(count, quint64(c.joined));
    // A single request carries the ids in list order: with 25 teams, the twenty of page 1 followed
    // by the five of page 2.
    EXPECT_EQ(testing_support::TeamLoopbackServer::idsOf(requestsTo(kMyTeamsSettingsPath).first(), QStringLiteral("zTeamIds")), ids);
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(MyTeamViewController::kTeamsSection), c.joined);
}

// The counts lie below, on and above the page size of twenty. Exactly twenty is the edge: page 1
// is full, so only the answer to page 2 can show that nothing follows. 25 splits into 20 and 5,
// and the five end the list without a page 3.
INSTANTIATE_TEST_SUITE_P(Pages, MyTeamPagingTest,
                         ::testing::Values(MyTeamsPagingCase{3, {1}, "a short first page ends the list"},
                                           MyTeamsPagingCase{20, {1, 2}, "a full page asks for the next at once, an empty one ends it"},
                                           MyTeamsPagingCase{25, {1, 2}, "the second page is short"}));

TEST_F(MyTeamListTest, StoredTeamsShowNewestFirstAndOnlyARefreshAsksTheServer)
{
    const QList<qint64> ids = addJoinedTeams(3);
    // Created and stored in the same order, so the last team is the newest: the list must run from
    // ids 2 down to ids 0, the reverse of the server's order.
    for (qint64 id : ids)
        storeJoined(id);
    MyTeamViewController *screen = open();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->teams().size(), 3);
    EXPECT_EQ(screen->teams().at(0)->teamID, ids.at(2));
    EXPECT_EQ(screen->teams().at(2)->teamID, ids.at(0));
    // Gives a request queued by the opening the chance to go out, without which the empty record
    // below would prove little.
    pump();
    EXPECT_TRUE(requestsTo(kMyTeamsJoinedPath).isEmpty()) << "nothing is asked while teams are stored";
    EXPECT_NE(screen->refreshControl(), nullptr);

    // Calls the handler directly with the screen's own control in place of the pull gesture.
    screen->refreshControlDidTriggerRefresh(screen->refreshControl());
    ASSERT_TRUE(waitUntil([&] { return requestsTo(kMyTeamsSettingsPath).size() == 1; }));
    EXPECT_EQ(pagesAsked(), QList<int>{1});
    EXPECT_EQ(screen->teams().at(0)->teamID, ids.at(0)) << "the server's order after a refresh";
}

// Expected after the refresh: the first team keeps sharing and loses its mute flag, the second
// loses its sharing. A waiting change thus protects one flag of one team, not the whole setting.
TEST_F(MyTeamListTest, TheServersShareFlagWinsUnlessTheDevicesChangeStillWaitsForIt)
{
    const QList<qint64> ids = addJoinedTeams(2);
    // On the device both teams share; the server has both off. Only the first team's change
    // is still waiting to be uploaded.
    for (qint64 id : ids) {
        KorvaIMTeamInfoPtr team = storeJoined(id);
        TeamPersonalSetting setting;
        setting.teamId = id;
        setting.userId = kMe;
        setting.isShareLocation = true;
        setting.isMsgNoAwake = true;
        team->personalSetting = setting;
        // Saved again because the record stored by storeJoined() did not yet have this setting,
        // and the checks below read from the store.
        ContactMananger::manager()->saveTeamInfo(team, true);
    }
    // Has to come before the refresh, since it decides which share flag survives when the server's
    // settings are merged in.
    TeamBusinessHandler::sharedInstance().addShareStatusChangedTeamId(ids.at(0));

    MyTeamViewController *screen = open();
    ASSERT_NE(screen, nullptr);
    // With teams stored, opening the screen sends nothing, so the refresh is started by hand.
    screen->updateData();
    ASSERT_TRUE(waitUntil([&] { return requestsTo(kMyTeamsSettingsPath).size() == 1; }));
    // The recorded request shows only that it was sent. The second team's flag going off is the
    // sign that the answer was merged, and only after that does the first team's unchanged flag
    // prove anything.
    ASSERT_TRUE(waitUntil([&] {
        const KorvaIMTeamInfoPtr second = ContactMananger::manager()->teamInfoByteamId(ids.at(1));
        return second && second->personalSetting && !second->personalSetting->isShareLocation;
    }));
    const KorvaIMTeamInfoPtr pending = ContactMananger::manager()->teamInfoByteamId(ids.at(0));
    ASSERT_TRUE(pending && pending->personalSetting);
    EXPECT_TRUE(pending->personalSetting->isShareLocation) << "a change not yet uploaded stays";
    EXPECT_FALSE(pending->personalSetting->isMsgNoAwake) << "no mute change waits: the server's flag";
    // The reloaded records carried the settings over from before the refresh until then.
    for (const KorvaIMTeamInfoPtr &team : screen->teams())
        EXPECT_TRUE(team->personalSetting.has_value());
}

// Takes one screen through a chain of changes, each building on the list the step before left:
// three stored teams, four after the join, three after the dismissal, two after the removal. Teams
// ids 0 and ids 2 remain for the renaming and the badge.
TEST_F(MyTeamListTest, FollowsPushesAndTheLoadedTeam)
{
    const QList<qint64> ids = addJoinedTeams(3);
    for (qint64 id : ids)
        storeJoined(id);
    MyTeamViewController *screen = open();
    ASSERT_NE(screen, nullptr);

    // A new team, announced twice (by the creation and by the server), is listed once, first.
    const qint64 fresh = teams().addTeam(kMe, QStringLiteral("新建的队"));
    const KorvaIMTeamInfoPtr created = storeJoined(fresh);
    post(JoinedToNewTeamNote{created, fresh});
    post(JoinedToNewTeamNote{created, fresh});
    ASSERT_TRUE(waitUntil([&] { return screen->teams().size() == 4; }));
    // The size is already 4 here; running the queue once more lets a second insertion from the
    // repeated note show up as 5.
    pump();
    EXPECT_EQ(screen->teams().size(), 4);
    EXPECT_EQ(screen->teams().first()->teamID, fresh);

    // Dismissed: the row goes and the message names the team.
    const KorvaIMTeamInfoPtr gone = ContactMananger::manager()->teamInfoByteamId(ids.at(1));
    // The record is fetched before the note goes out and held by a shared pointer, so its name is
    // still there to compare once the row is gone.
    post(TeamDismissedNote{gone, gone->teamID});
    ASSERT_TRUE(waitUntil([&] { return screen->teams().size() == 3; }));
    EXPECT_TRUE(testing_support::shownMessages(screen->view()).contains(QStringLiteral("“%1”已解散").arg(gone->teamName)));
    // A push for a team whose record is not at hand still names it by its id.
    post(TeamBeenReomvedFromTeamNote{nullptr, fresh});
    ASSERT_TRUE(waitUntil([&] { return screen->teams().size() == 2; }));
    for (const KorvaIMTeamInfoPtr &team : screen->teams())
        EXPECT_NE(team->teamID, fresh);

    // An edited record replaces the listed one.
    auto renamed = KorvaIMTeamInfo::initWithDictionary(teams().teamDictionary(*teams().team(ids.at(0)), kMe));
    // This record is built from the server's dictionary and not saved, so the new name can reach
    // the list only through the note.
    renamed->teamName = QStringLiteral("改名后的队");
    post(TeamInfoChangedNote{renamed});
    // Waits for the name, not for the size, because a replacement leaves the count at two.
    ASSERT_TRUE(waitUntil([&] {
        for (const KorvaIMTeamInfoPtr &team : screen->teams())
            if (team->teamID == ids.at(0))
                return team->teamName == renamed->teamName;
        return false;
    }));

    // The loaded badge is on exactly the loaded team's row.
    platform::NotificationCenter::defaultCenter().post(LoadingTeamChangeNote{ids.at(2)});
    ASSERT_TRUE(waitUntil([&] { return screen->loadingTeamId() == ids.at(2); }));
    pump();
    // Counting over all rows catches both ways to fail: no badge gives 0, and one left on another
    // row gives 2 and also fails the check of the id.
    int badges = 0;
    for (int i = 0; i < screen->teams().size(); ++i) {
        MyTeamTableViewCell *cell = row(screen, i);
        ASSERT_NE(cell, nullptr);
        if (!cell->loadLabel()->isHidden()) {
            ++badges;
            EXPECT_EQ(cell->teamData()->teamID, ids.at(2));
        }
    }
    EXPECT_EQ(badges, 1);
    // Looks the cell up anew on each call, because scrolling through the team rows may drop or
    // reuse cells and a pointer kept from earlier could be stale.
    auto tempRow = [&] {
        screen->tableView()->scrollToTop(false);
        pump();
        return qobject_cast<TempTeamTableViewCell *>(
            screen->tableView()->cellForRowAtIndexPath({MyTeamViewController::kTempTeamSection, 0}));
    };
    ASSERT_NE(tempRow(), nullptr) << "the temporary team heads the list";
    EXPECT_TRUE(tempRow()->loadLabel()->isHidden());

    platform::NotificationCenter::defaultCenter().post(LoadingTeamChangeNote{TemporaryTeamId});
    ASSERT_TRUE(waitUntil([&] { return screen->loadingTeamId() == TemporaryTeamId; }));
    pump();
    EXPECT_FALSE(tempRow()->loadLabel()->isHidden()) << "the temporary team is the loaded one";
    // Moving the mark to the temporary team must also take it off ids 2, so every team row is
    // looked at again.
    for (int i = 0; i < screen->teams().size(); ++i)
        EXPECT_TRUE(row(screen, i)->loadLabel()->isHidden());

    int temporaryOpened = 0;
    const qsizetype openedBefore = opened.size();
    // The fixture has no recorder for this route, so the test installs one for the tap alone. It
    // captures a local by reference while the routes object is shared, so it is taken out right
    // after the tap.
    SafetyRoutes::shared().openTemporaryTeam.install([&](platform::ViewController *) { ++temporaryOpened; });
    screen->didSelectRowAtIndexPath(screen->tableView(), {MyTeamViewController::kTempTeamSection, 0});
    SafetyRoutes::shared().openTemporaryTeam.install({});
    EXPECT_EQ(temporaryOpened, 1);
    EXPECT_EQ(opened.size(), openedBefore) << "no team chat opens";
}

// Runs from the server's data to the labels of the row, then from a tap to the route into the
// chat, where the fixture's recorder catches it.
TEST_F(MyTeamListTest, RowsShowTheTeamAndATapOpensItsChat)
{
    const QList<qint64> ids = addJoinedTeams(4);
    // Index 0 is the leader, so 1 and 2 are the two users passed to addTeam(). Both flags are set
    // before the screen opens, so its load already brings them.
    teams().team(ids.at(0))->members[1].shareLocation = true; // Me shares in the first team
    teams().team(ids.at(0))->members[2].shareLocation = true;
    MyTeamViewController *screen = open();
    ASSERT_NE(screen, nullptr);
    // The team comes with the page and its personal setting with a later answer, so waiting for
    // the setting covers both.
    ASSERT_TRUE(waitUntil([&] {
        return !screen->teams().isEmpty() && screen->teams().first()->personalSetting.has_value();
    }));
    pump();
    MyTeamTableViewCell *cell = row(screen, 0);
    ASSERT_NE(cell, nullptr);
    // Put together from the name, the running number and the member count: 周末徒步, 1 and three
    // people give 周末徒步1(3人).
    EXPECT_EQ(cell->nameLabel()->text(), kMyTeamsNames.at(0) + QStringLiteral("1(3人)"));
    EXPECT_EQ(cell->leaderLabel()->text(), QStringLiteral("队长：Ann"));
    // Only the wording is checked here; RowTexts covers how a number becomes text.
    EXPECT_TRUE(cell->shareCountLabel()->text().contains(QStringLiteral("人共享位置")));
    EXPECT_FALSE(cell->myShareLabel()->isHidden());
    EXPECT_TRUE(row(screen, 1)->myShareLabel()->isHidden());
    screen->tableView()->scrollToTop(false);
    pump();
    ASSERT_TRUE(!renderToPng(*window, QStringLiteral("Messaging/MyTeamViewController")).isEmpty());

    // Row 1 and not row 0, so that a tap handled with a fixed index would open the wrong team and
    // fail.
    screen->didSelectRowAtIndexPath(screen->tableView(), {MyTeamViewController::kTeamsSection, 1});
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first().destination, QStringLiteral("chat"));
    EXPECT_EQ(opened.first().teamId, ids.at(1));
}

TEST_F(MyTeamListTest, RowTexts)
{
    struct Case { qint32 shared; QString text; };
    // A count below zero is shown as zero, so -3 and 0 give the same text, while 12 comes through
    // unchanged.
    for (const Case &c : {Case{-3, QStringLiteral("0 人共享位置")}, Case{0, QStringLiteral("0 人共享位置")},
                          Case{12, QStringLiteral("12 人共享位置")}})
        EXPECT_EQ(MyTeamListLogic::shareCountText(c.shared), c.text);
    KorvaIMTeamInfo team;
    // Used as a format string, this name would have its %d replaced. The expected text keeps it
    // and only appends (7人).
    team.teamName = QStringLiteral("100%d队");
    team.memberCount = 7;
    EXPECT_EQ(MyTeamListLogic::nameText(team), QStringLiteral("100%d队(7人)")) << "a name's own format marks stay";
}

TEST_F(MyTeamListTest, WithoutTeamsTheEmptyViewLeadsToSearchAndCreation)
{
    MyTeamViewController *screen = open();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(waitUntil([&] { return screen->emptyView() != nullptr; }));
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(MyTeamViewController::kTeamsSection), 0);
    // The empty view is the table's footer and no row, which is why the section still counts 0.
    EXPECT_EQ(screen->tableView()->tableFooterView(), screen->emptyView());
    ASSERT_TRUE(!renderToPng(*window, QStringLiteral("Messaging/MyTeamViewController-empty")).isEmpty());

    screen->emptyView()->createBtn()->click();
    pump();
    EXPECT_NE(topAs<CreateTeamViewController>(), nullptr);
    // Pops back so that the second button starts from the same place. The screen stays on the
    // stack beneath the pushed one, which keeps the pointer to it usable.
    navigation->popViewController(false);
    pump();
    screen->emptyView()->searchBtn()->click();
    pump();
    EXPECT_NE(topAs<SearchTeamViewController>(), nullptr);
    navigation->popViewController(false);
    pump();

    // A team joined meanwhile takes the empty view's place.
    const qint64 id = teams().addTeam(kPeer, QStringLiteral("刚加入"), {kMe});
    // storeJoined() runs while the note is being built, so the team is in the store before an
    // observer hears of it.
    post(JoinedToNewTeamNote{storeJoined(id), id});
    ASSERT_TRUE(waitUntil([&] { return screen->emptyView() == nullptr; }));
    EXPECT_EQ(screen->teams().size(), 1);
}

TEST_F(MyTeamListTest, AFailedLoadKeepsTheListAndSaysWhy)
{
    const QList<qint64> ids = addJoinedTeams(2);
    for (qint64 id : ids)
        storeJoined(id);
    MyTeamViewController *screen = open();
    ASSERT_NE(screen, nullptr);
    // Armed only now because opening with stored teams sends no request; the failure therefore
    // meets the one that updateData() makes.
    teams().failHttpNext(kMyTeamsJoinedPath, 7, QString());
    screen->updateData();
    ASSERT_TRUE(waitUntil([&] { return testing_support::shownMessages(screen->view()).contains(QStringLiteral("加载失败")); }));
    EXPECT_EQ(screen->teams().size(), 2);
}

TEST_F(MyTeamListTest, TheBarOffersScanAndSearch)
{
    MyTeamViewController *screen = open();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->title(), QStringLiteral("我的队伍"));
    EXPECT_TRUE(screen->hidesBottomBarWhenPushed());
    // The scanner is reached through a route the fixture records, whereas the search pushes a real
    // screen and is looked for on the navigation stack.
    screen->scanQRCodeButtonClick();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first().destination, QStringLiteral("scan"));
    screen->searchTeamButtonClick();
    pump();
    EXPECT_NE(topAs<SearchTeamViewController>(), nullptr);
}

TEST_F(MyTeamListTest, LoggedOutItAsksNothingAndOffersTheLogIn)
{
    AccountManager::setHasLoggedIn(false);
    QStringList asked;
    // Records the question and never calls the callback, so it stays unanswered and no log in
    // starts.
    LoginManager::setYesOrNoPresenter([&](const QString &, const QString &message, std::function<void(int)>) { asked << message; });
    // With teams on the server, a load that ran in spite of the missing user would have something
    // to ask for and to show.
    addJoinedTeams(2);
    MyTeamViewController *screen = open();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->refreshControl(), nullptr);
    // Past the moment the footer follows the rows.
    platform::Clock::setNow(platform::Clock::now());
    // The clock is fixed at the present, moved on and released again, so work due by then can run
    // without a real wait.
    platform::Clock::advance(1);
    platform::Clock::resume();
    pump();
    EXPECT_EQ(screen->emptyView(), nullptr) << "no empty view without a user";
    EXPECT_TRUE(requestsTo(kMyTeamsJoinedPath).isEmpty());

    screen->createTeamBtnClick();
    pump();
    EXPECT_EQ(topAs<MyTeamViewController>(), screen) << "no form without a user";
    EXPECT_EQ(asked, QStringList{QStringLiteral("登录后才能进行该操作,是否登录")});
    // The presenter is set for the whole class and captures the local list, so it is taken out
    // before the list goes away.
    LoginManager::setYesOrNoPresenter({});
}

// The team search screen and the global search's teams page: the request, paging with the
// key of the search, the empty result, no phone numbers, failures that keep the results, and
// opening a found or linked team by membership.

#include "Teams/Screens/List/TeamListFixture.h"

#include "Controls/Overlays/ShownMessages.h"

#include "Base/Network/InternetReachability.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Teams/Screens/List/SearchTeamTableViewCell.h"
#include "Teams/Screens/List/SearchTeamViewController.h"
#include "Teams/Services/List/TeamOpening.h"
#include "Teams/Screens/List/TeamSearchView.h"
#include "Platform/UI/NavigationController.h"
#include "Teams/TeamsRoutes.h"
#include "support/TestUtilities.h"

#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>

#include <limits>

using testing_support::renderToPng;
using testing_support::waitUntil;

namespace {
const QString kTeamSearchTestPath = QStringLiteral("zteam/queryZTeam");
}

// Drives the search through the search bar and reads back what was sent from the server's recorded
// requests, counted from 0.
class TeamSearchTest : public TeamListTest
{
protected:
    void TearDown() override
    {
        // The override is static and outlives a test. Clearing it here removes it even when an
        // assertion leaves the test early.
        InternetReachability::setStatusOverride({});
        TeamListTest::TearDown();
    }
    // count teams named "<stem>n", led by Ann (who has a phone number on the server).
    QList<qint64> addTeams(const QString &stem, int count)
    {
        // The logged in user is not among the members, so these teams count as not joined. Leader
        // and one member make two people, as in 山野1(2人).
        QList<qint64> ids;
        for (int i = 0; i < count; ++i)
            ids.append(teams().addTeam(kPeer, stem + QString::number(i + 1), {kThird}));
        return ids;
    }
    SearchTeamViewController *open()
    {
        auto *screen = new SearchTeamViewController;
        navigation->pushViewController(screen, false);
        pump();
        return screen;
    }
    // Setting the text alone starts no search; the call of the button's handler does.
    void search(SearchTeamViewController *screen, const QString &key)
    {
        screen->searchBar()->setText(key);
        screen->searchBarSearchButtonClicked();
    }
    QVariantMap sentSearchInfo(int index)
    {
        // The search travels as JSON text inside one parameter. A missing parameter ends as an
        // empty map and fails the comparison; the index, however, must be below the number of
        // recorded requests.
        const QString json = requestsTo(kTeamSearchTestPath).at(index).parameter(QStringLiteral("zTeamSearchInfoJsonStr")).value_or(QString());
        return QJsonDocument::fromJson(json.toUtf8()).toVariant().toMap();
    }
    QString sentPage(int index)
    {
        return requestsTo(kTeamSearchTestPath).at(index).parameter(QStringLiteral("currPageIndex")).value_or(QString());
    }
};

TEST_F(TeamSearchTest, PagesOfTenKeepTheKeyOfTheSearchUntilAShortPage)
{
    // Nineteen makes a full page of ten and one of nine, a single team short of full, which is the
    // closest case that must still end the list.
    addTeams(QStringLiteral("山野"), 19);
    SearchTeamViewController *screen = open();
    search(screen, QStringLiteral("山野"));
    // Checked before the event loop has run, so it is the search itself that shows the progress
    // and not the answer.
    EXPECT_TRUE(ViewProgress::isLoading(screen->view()));
    ASSERT_TRUE(waitUntil([&] { return screen->items().size() == 10; }));
    EXPECT_FALSE(ViewProgress::isLoading(screen->view()));
    // The whole map is compared, so an additional field would fail as well as a missing one.
    EXPECT_EQ(sentSearchInfo(0), (QVariantMap{{"keyName", QStringLiteral("山野")}, {"searchType", 0}, {"range", 100}}));
    EXPECT_EQ(requestsTo(kTeamSearchTestPath).at(0).parameter(QStringLiteral("pageSize")), QStringLiteral("10"));
    EXPECT_FALSE(screen->loadMoreControl()->isLoadedAll()) << "a full page offers the next";
    pump();
    ASSERT_TRUE(!renderToPng(*window, QStringLiteral("Messaging/SearchTeamViewController")).isEmpty());

    // Typing without pressing search and pulling up continues the search that was made.
    screen->searchBar()->setText(QStringLiteral("别的"));
    // Page 2 belongs to the old key: taking the key from the field now would append the second
    // page of 别的 to the first page of 山野.
    screen->korvaneLoadMoreControlDidTriggerLoadMore(screen->loadMoreControl());
    ASSERT_TRUE(waitUntil([&] { return screen->items().size() == 19; }));
    EXPECT_EQ(sentPage(1), QStringLiteral("2"));
    EXPECT_EQ(sentSearchInfo(1).value(QStringLiteral("keyName")), QStringLiteral("山野"));
    EXPECT_TRUE(screen->loadMoreControl()->isLoadedAll()) << "nine teams end the list";
    EXPECT_FALSE(screen->showsEmptyResult());

    // No phone number of a found team's leader reaches the screen.
    for (const KorvaIMTeamInfoPtr &team : screen->items())
        EXPECT_TRUE(!team->creater || team->creater->phone.isEmpty());
    // Row 0 may be out of sight once the second page is in, so the table goes back to the top
    // before its cell is asked for.
    screen->tableView()->scrollToTop(false);
    pump();
    auto *cell = qobject_cast<SearchTeamTableViewCell *>(screen->tableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->nameLabel()->text(), QStringLiteral("山野1(2人)"));
    EXPECT_EQ(cell->leaderLabel()->text(), QStringLiteral("队长：Ann"));
    EXPECT_TRUE(cell->joinedLabel()->isHidden());
}

// An empty list has two meanings, not searched yet and searched without a match. The screen must
// tell them apart, so the flag is checked on both sides of the first answer.
TEST_F(TeamSearchTest, TheEmptyResultShowsOnlyAfterAnAnsweredSearch)
{
    SearchTeamViewController *screen = open();
    EXPECT_FALSE(screen->showsEmptyResult()) << "nothing before the first search";
    search(screen, QStringLiteral("不存在的队"));
    ASSERT_TRUE(waitUntil([&] { return screen->showsEmptyResult(); }));
    EXPECT_TRUE(screen->items().isEmpty());
    ASSERT_TRUE(!renderToPng(*window, QStringLiteral("Messaging/SearchTeamViewController-noResult")).isEmpty());
}

TEST_F(TeamSearchTest, AFailedSearchKeepsTheResultsAndSaysWhy)
{
    addTeams(QStringLiteral("河谷"), 3);
    SearchTeamViewController *screen = open();
    search(screen, QStringLiteral("河谷"));
    ASSERT_TRUE(waitUntil([&] { return screen->items().size() == 3; }));
    // Armed after the first search was answered; earlier it would have hit that one and left no
    // results to keep.
    teams().failHttpNext(kTeamSearchTestPath, 9, QStringLiteral("服务器忙"));
    search(screen, QStringLiteral("河谷"));
    ASSERT_TRUE(waitUntil([&] { return testing_support::shownMessages(screen->view()).contains(QStringLiteral("服务器忙")); }));
    // A failure has to end the progress display just as an answer does.
    EXPECT_FALSE(ViewProgress::isLoading(screen->view()));
    EXPECT_EQ(screen->items().size(), 3);
}

// Three teams cover the cases: member and stored, member at the server only, and no member. Only
// the stored one opens the detail; the second opens the profile although its row carries the
// badge.
TEST_F(TeamSearchTest, AFoundTeamOpensByTheStoresJoinedFlagNotByItsBadge)
{
    const qint64 joined = teams().addTeam(kPeer, QStringLiteral("湖畔A"), {kMe});
    const qint64 member = teams().addTeam(kPeer, QStringLiteral("湖畔B"), {kMe}); // member, not stored
    const qint64 stranger = teams().addTeam(kPeer, QStringLiteral("湖畔C"));
    const KorvaIMTeamInfoPtr stored = storeJoined(joined);
    SearchTeamViewController *screen = open();
    search(screen, QStringLiteral("湖畔"));
    ASSERT_TRUE(waitUntil([&] { return screen->items().size() == 3; }));
    // Rows are found by id, so the test does not depend on the order of the results.
    auto rowOf = [&](qint64 id) {
        for (int i = 0; i < screen->items().size(); ++i)
            if (screen->items().at(i)->teamID == id)
                return i;
        return -1;
    };
    pump();
    auto *badged = qobject_cast<SearchTeamTableViewCell *>(screen->tableView()->cellForRowAtIndexPath({0, rowOf(member)}));
    ASSERT_NE(badged, nullptr);
    EXPECT_FALSE(badged->joinedLabel()->isHidden()) << "the server says the user is a member";

    // The recorders push no screen, so the search stays on top and the three taps can follow each
    // other; opened holds them in this order.
    for (qint64 id : {joined, member, stranger})
        screen->didSelectRowAtIndexPath(screen->tableView(), {0, rowOf(id)});
    ASSERT_EQ(opened.size(), 3);
    EXPECT_EQ(opened.at(0).destination, QStringLiteral("detail"));
    // Compares pointers and not contents: it must be the very record that the store returned.
    EXPECT_EQ(opened.at(0).team, stored) << "the stored record, with its personal setting";
    EXPECT_EQ(opened.at(1).destination, QStringLiteral("profile"));
    EXPECT_EQ(opened.at(1).title, QStringLiteral("湖畔B"));
    EXPECT_EQ(opened.at(2).destination, QStringLiteral("profile"));
    EXPECT_EQ(opened.at(2).teamId, stranger);
    ASSERT_NE(opened.at(2).team, nullptr);
}

TEST_F(TeamSearchTest, TheGlobalSearchPageAsksTwentyAndSaysOfflineRepeatsWithoutSending)
{
    // Exactly as many as the page asks for, so the first page is full and a next one is still
    // offered.
    addTeams(QStringLiteral("高原"), 20);
    TeamsRoutes::TeamSearchPage page = TeamsRoutes::shared().makeTeamSearchPage(root, root->view());
    ASSERT_NE(page.view, nullptr);
    auto *view = qobject_cast<TeamSearchView *>(page.view);
    ASSERT_NE(view, nullptr);
    view->show();
    page.search(QStringLiteral("高原"));
    ASSERT_TRUE(waitUntil([&] { return view->items().size() == 20; }));
    EXPECT_EQ(requestsTo(kTeamSearchTestPath).first().parameter(QStringLiteral("pageSize")), QStringLiteral("20"));
    EXPECT_FALSE(view->loadMoreControl()->isLoadedAll());

    // Stays in force to the end of the test, so the new key further down is searched while offline
    // too.
    InternetReachability::setStatusOverride([] { return InternetReachability::NotReachable; });
    page.search(QStringLiteral("高原"));
    // Expected straight after the call, with no wait, because the repeated key is turned down on
    // the spot.
    EXPECT_TRUE(testing_support::shownMessages(view).contains(QStringLiteral("网络错误")));
    // Lets a request queued by the repeated search go out before the requests are counted.
    pump();
    EXPECT_EQ(requestsTo(kTeamSearchTestPath).size(), 1) << "the same key offline sends nothing";
    EXPECT_EQ(view->items().size(), 20);
    // The kept results still work offline: a tap opens the team from the earlier answer.
    view->didSelectRowAtIndexPath(view->tableView(), {0, 0});
    pump();
    ASSERT_FALSE(opened.isEmpty());
    EXPECT_EQ(opened.last().destination, QStringLiteral("profile"));

    page.search(QStringLiteral("雪线"));
    ASSERT_TRUE(waitUntil([&] { return requestsTo(kTeamSearchTestPath).size() == 2; })) << "a new key is still tried";
}

TEST_F(TeamSearchTest, TeamLinksOpenByMembershipAndRefuseIdsThatNameNoTeam)
{
    const qint64 joined = teams().addTeam(kPeer, QStringLiteral("链接队"), {kMe});
    const KorvaIMTeamInfoPtr stored = storeJoined(joined);
    TeamsRoutes::shared().openTeam(root, joined);
    TeamsRoutes::shared().openTeam(root, 777);
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened.at(0).destination, QStringLiteral("detail"));
    EXPECT_EQ(opened.at(0).team, stored);
    EXPECT_EQ(opened.at(1).destination, QStringLiteral("profile"));
    EXPECT_EQ(opened.at(1).teamId, 777);
    EXPECT_EQ(opened.at(1).team, nullptr) << "a team known by its id alone, loaded by the profile";

    opened.clear();
    // The largest value fits the type, so it is refused by a rule about ids and not by an
    // overflow.
    for (qint64 id : {qint64(0), qint64(-5), std::numeric_limits<qint64>::max()})
        TeamsRoutes::shared().openTeam(root, id);
    EXPECT_TRUE(opened.isEmpty()) << "no server team has these ids";

    struct LinkCase { const char *teamId; bool opens; };
    // Only plain digits for an id above zero and below the largest qint64 open a team; leading
    // zeros are accepted. Signs, blanks and trailing letters refuse the whole text, though Qt's
    // own number conversion would take "+777" and " 777". The row of nines does not fit qint64 at
    // all, while 9223372036854775807 fits and is refused as its maximum.
    const LinkCase links[] = {{"777", true}, {"00777", true}, {"", false}, {"abc", false}, {"777abc", false},
                              {"+777", false}, {" 777", false}, {"-777", false}, {"0", false},
                              {"99999999999999999999", false}, {"9223372036854775807", false}};
    for (const LinkCase &link : links) {
        SCOPED_TRACE(link.teamId);
        // Cleared for each link, so the size below speaks of this link alone.
        opened.clear();
        TeamsRoutes::shared().openTeamLink(root, {{QStringLiteral("teamId"), QString::fromLatin1(link.teamId)}});
        EXPECT_EQ(opened.size(), link.opens ? 1 : 0);
    }
    opened.clear();
    // Here the parameter is absent altogether, a different case from the empty text in the table.
    TeamsRoutes::shared().openTeamLink(root, {});
    EXPECT_TRUE(opened.isEmpty());
}

// The way back after creating a team: from each team list that offers a creation (my teams,
// the map's team choice, the outing's share-to-team list) the user creates a team, skips the
// invitations to its detail and leaves the detail by the back button or the edge swipe, which
// take him back to the list he started from, never round between invitations and detail.

#include "Teams/Screens/List/TeamListFixture.h"

#include "Controls/Screens/GlobalConfig.h"
#include "Messaging/Services/Store/ContactMananger.h"
#include "Outings/Services/Records/KRActivityInfo.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/NavigationController.h"
#include "Teams/Screens/Detail/TeamDetailViewController.h"
#include "Teams/Screens/List/CreateTeamViewController.h"
#include "Teams/Screens/List/MyTeamViewController.h"
#include "Teams/Screens/List/ShareToTeamViewController.h"
#include "Teams/Screens/Load/TeamLoadListViewController.h"
#include "Teams/Screens/Members/InviteMemberViewController.h"
#include "Teams/Screens/Views/CreateTeamView.h"
#include "Teams/Screens/Views/MyTeamEmptyView.h"
#include "Teams/TeamsRoutes.h"
#include "support/TestUtilities.h"

#include <QPointer>
#include <QPushButton>

#include <functional>

using testing_support::waitUntil;

namespace {

class CreatedTeamWayBackTest : public TeamListTest
{
protected:
    void SetUp() override
    {
        TeamListTest::SetUp();
        // The real screens all the way: the creation, the invitations and the detail.
        TeamsRoutes::install();
        GlobalConfig::installGlobalHooks(); // the back button and the swipe consult the screen
    }

    // Fills the form and sends it; the invitations of the new team follow.
    InviteMemberViewController *create(const QString &name)
    {
        auto *form = topAs<CreateTeamViewController>();
        EXPECT_NE(form, nullptr) << "the create button opens the form";
        if (!form)
            return nullptr;
        form->finishedEditText(name, QStringLiteral("teamName"));
        form->completeItem()->trigger();
        EXPECT_TRUE(waitUntil([&] {
            pump();
            return topAs<InviteMemberViewController>() != nullptr;
        }));
        return topAs<InviteMemberViewController>();
    }
    // The back button the screens get at start-up.
    void tapBack()
    {
        platform::BarButtonItem *back = navigation->topViewController()->navigationItem()->leftBarButtonItem();
        ASSERT_NE(back, nullptr);
        back->trigger();
    }
    // An edge swipe, timed on the clock held still for it.
    void swipeBack()
    {
        platform::Clock::setNow(platform::Clock::now());
        ui_testing::drag(window.get(), {5, 300}, {340, 300});
        platform::Clock::resume();
        pump();
    }
};

} // namespace

TEST_F(CreatedTeamWayBackTest, BackFromTheNewTeamReturnsToTheListItWasCreatedFrom)
{
    struct List
    {
        const char *name;
        std::function<void()> open;
        // Taps the list's own create button.
        std::function<void(MyTeamViewController *list)> tapCreate;
    };
    const auto header = [](MyTeamViewController *list) {
        ASSERT_NE(list->createTeamHeaderView(), nullptr);
        list->createTeamHeaderView()->click();
    };
    // Without teams the map's choice offers the creation in its empty view only.
    const auto emptyView = [](MyTeamViewController *list) {
        ASSERT_TRUE(waitUntil([&] {
            pump();
            return list->emptyView() != nullptr;
        }));
        list->emptyView()->createBtn()->click();
    };
    auto outing = std::make_shared<KRActivityInfo>();
    outing->activityID = 7701;
    const List lists[] = {
        {"my teams", [this] { TeamsRoutes::shared().openMyTeams(root); }, header},
        {"the map's team choice", [this] { TeamsRoutes::shared().openTeamLoadList(root); }, emptyView},
        {"the share-to-team list", [this, outing] { TeamsRoutes::shared().openOutingShareToTeam(root, outing); }, header},
    };
    int made = 0;
    for (const List &list : lists) {
        for (const bool bySwipe : {false, true}) {
            SCOPED_TRACE(std::string(list.name) + (bySwipe ? ", by the swipe" : ", by the back button"));
            // Every round starts with no team at all, so the empty view shows where it is the way in.
            for (const KorvaIMTeamInfoPtr &team : ContactMananger::manager()->allLocalJoinedTeams().value_or(QList<KorvaIMTeamInfoPtr>{}))
                ContactMananger::manager()->saveTeamInfo(team, false);
            for (const testing_support::TeamServerTeam &team : teams().teams())
                teams().team(team.id)->dismissed = true;
            list.open();
            pump();
            QPointer<MyTeamViewController> shown(topAs<MyTeamViewController>());
            ASSERT_TRUE(shown);
            list.tapCreate(shown);
            pump();
            const QString name = QStringLiteral("新队伍%1").arg(++made);
            QPointer<InviteMemberViewController> invitations(create(name));
            ASSERT_TRUE(invitations);
            EXPECT_TRUE(invitations->navigationItem()->hidesBackButton()) << "the invitations still lead only forward";
            swipeBack();
            ASSERT_EQ(navigation->topViewController(), invitations.data()) << "nor does the swipe leave them";

            invitations->navigationItem()->rightBarButtonItem()->trigger(); // "跳过"
            pump();
            auto *detail = topAs<TeamDetailViewController>();
            ASSERT_NE(detail, nullptr);
            EXPECT_TRUE(detail->isMyNewCreateTeam());
            if (bySwipe)
                swipeBack();
            else
                tapBack();
            ASSERT_TRUE(waitUntil([&] {
                pump();
                return navigation->topViewController() == shown.data();
            })) << "back on the list, past the invitations and the form, not on "
                << navigation->topViewController()->metaObject()->className();
            EXPECT_EQ(navigation->viewControllers().size(), 2) << "the form and the invitations are gone from the stack";
            ASSERT_FALSE(shown->teams().isEmpty());
            EXPECT_EQ(shown->teams().first()->teamName, name) << "the new team heads the list";

            // From the list the way goes on as before: back to the map or the outing.
            tapBack();
            ASSERT_TRUE(waitUntil([&] {
                pump();
                return navigation->topViewController() == root;
            }));
        }
    }
}

// With no team list below it, a new team's detail goes back one screen like any other, and so
// does a team's detail opened from anywhere: one screen a swipe, however the finger moves on.
TEST_F(CreatedTeamWayBackTest, WithoutATeamListBelowTheDetailGoesBackOneScreen)
{
    const qint64 id = teams().addTeam(kMe, QStringLiteral("晨跑"));
    const KorvaIMTeamInfoPtr team = storeJoined(id);
    auto *below = new platform::ViewController;
    navigation->pushViewController(below, false);
    for (const bool created : {true, false}) {
        for (const bool bySwipe : {false, true}) {
            SCOPED_TRACE(std::string(created ? "a new team" : "a team") + (bySwipe ? ", by the swipe" : ", by the back button"));
            if (created)
                TeamsRoutes::shared().openCreatedTeamDetail(below, team);
            else
                TeamsRoutes::shared().openTeamDetail(below, team);
            pump();
            ASSERT_NE(topAs<TeamDetailViewController>(), nullptr);
            if (bySwipe)
                swipeBack();
            else
                tapBack();
            ASSERT_TRUE(waitUntil([&] {
                pump();
                return navigation->topViewController() == below;
            })) << navigation->topViewController()->metaObject()->className();
            EXPECT_EQ(navigation->viewControllers().size(), 2);
        }
    }
}

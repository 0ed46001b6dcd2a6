/*
 * Drives the invite screens of a team through a real navigation stack and checks what reaches the
 * user, the fake team server and the recording share backend. The fixture puts one team on the
 * server and on the device, and its helpers walk the same route a user takes: menu, then recent
 * chatters, then friends. Users and chats are stored before a screen is opened, because the screen
 * lists what the store holds. Since replies and grouping arrive later, tests pump the event loop
 * until a visible condition holds and then assert. Routes that lead out of these screens are
 * replaced by handlers that record the call.
 */
#include "Teams/Screens/Members/TeamMembersFixture.h"

#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Screens/GlobalConfig.h"
#include "Account/Services/AccountManager.h"
#include "Feed/Services/Model/DynamicInfo.h"
#include "Messaging/Services/Messages/KorvaIMMessage.h"
#include "Messaging/Services/Store/ContactMananger.h"
#include "Messaging/Services/Store/LocalMessageManager.h"
#include "Teams/Screens/Members/InviteMemberViewController.h"
#include "Teams/Screens/Members/InviteMyFriendViewController.h"
#include "Teams/Screens/Members/InviteRecentChatterViewController.h"
#include "Teams/Services/Network/TeamAssistObject.h"
#include "Teams/Screens/Views/TeamMemberOperateCell.h"
#include "Platform/Device/SocialShare.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TableView.h"
#include "Feed/FeedRoutes.h"
#include "Teams/TeamsRoutes.h"
#include "Share/Services/Wrapper/UMShareModel.h"
#include "support/TestUtilities.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <variant>

using platform::IndexPath;
using testing_support::HttpRequestRecord;
using testing_support::HttpResponse;
using testing_support::renderToPng;
using testing_support::waitUntil;

namespace {

// Shared state for the invite tests: a team whose members are known on both sides, and helpers
// that return null when a screen or cell is not the expected one. Callers assert on that result
// before using it.
class TeamInvitationsTest : public TeamMembersTest
{
protected:
    void SetUp() override
    {
        TeamMembersTest::SetUp();
        kit = std::make_shared<platform::RecordingSocialShare>();
        // The menu tests expect five share rows with this set. A change here also has to be
        // carried into the expected titles and into the row loop of the sharing test.
        kit->installed = {0, 1, 2, 4, 5};
        platform::SocialShare::setBackend(kit);
        // The server assigns the id, so this comes before storing the team and its member, which
        // both need it.
        teamId = teams().addTeam(kMe, QStringLiteral("周末徒步"), {kThird});
        team = storeTeam(teamId);
        // Bob is a member as the device knows it.
        auto bob = std::make_shared<KorvaIMMemberInfo>();
        // kThird is also the member given to addTeam above, so device and server agree that Bob
        // has joined. The tests rely on this for the "已加入" button.
        bob->uid = kThird;
        bob->nickName = QStringLiteral("Bob");
        ContactMananger::manager()->saveMember(bob, teamId, 0);
    }

    // Puts a user in the local store, as a friend or as a mere acquaintance. The friends screen
    // lists those saved with asFriend true; the recent chatter tests pass false and add a chat
    // instead. An omitted userName stays empty.
    static void storeUser(qint64 uid, const QString &nickName, bool asFriend, const QString &userName = {})
    {
        auto user = std::make_shared<KorvaIMUserInfo>();
        user->uid = uid;
        user->nickName = nickName;
        user->userName = userName;
        user->setTempUpdatedFromSever(true);
        ContactMananger::manager()->saveUserInfo(user, asFriend);
    }
    // Saves one text message to the user, which is what makes them a recent chatter. Call it
    // before opening the screen. A failed save is recorded as a test failure but does not stop the
    // test.
    static void chatWith(qint64 uid)
    {
        KorvaIMMessagePtr message = KorvaIMMessage::initTextMessageTo(uid, 0);
        message->setTextBody(QStringLiteral("周六去香山？"));
        EXPECT_TRUE(LocalMessageManager::manager()->saveMessage(message));
    }

    // Goes through the route, as the app does, and then takes whatever is on top of the stack. The
    // cast gives null if some other screen is there.
    InviteMemberViewController *openMenu(bool isNew)
    {
        TeamsRoutes::shared().openTeamInvite(root, team, isNew);
        pump();
        return dynamic_cast<InviteMemberViewController *>(navigation->topViewController());
    }
    // Reaches the screen by tapping the first menu row, so the menu's own navigation is covered
    // too. Null means that either the menu or the chatter screen did not appear.
    InviteRecentChatterViewController *openRecentChatters()
    {
        InviteMemberViewController *menu = openMenu(false);
        if (!menu)
            return nullptr;
        menu->didSelectRowAtIndexPath(menu->tableView(), {0, 0});
        pump();
        return dynamic_cast<InviteRecentChatterViewController *>(navigation->topViewController());
    }
    // Scrolls the row to the middle and pumps before asking for its cell, so that a row below the
    // fold has been laid out by then. Works for any screen with a tableView(), and yields null for
    // a cell of another class.
    template <class Screen>
    TeamMemberOperateCell *rowOf(Screen *screen, const IndexPath &path)
    {
        screen->tableView()->scrollToRowAtIndexPath(path, platform::TableView::ScrollPosition::Middle, false);
        pump();
        return qobject_cast<TeamMemberOperateCell *>(screen->tableView()->cellForRowAtIndexPath(path));
    }
    // Reads the fake server's record, not the screen, so it proves that an invitation arrived. It
    // filters by user but not by team, which is why a caller checks teamId separately. The cast is
    // there because teams() is not const.
    QList<testing_support::TeamServerInvitation> invitationsOf(qint64 uid) const
    {
        QList<testing_support::TeamServerInvitation> found;
        for (const auto &invitation : const_cast<TeamInvitationsTest *>(this)->teams().invitations())
            if (invitation.userId == uid)
                found.append(invitation);
        return found;
    }
    // Waits until the progress view is gone. The condition is also true before any loading has
    // begun, so a test that needs a certain result should wait for that result as well.
    bool settled(platform::ViewController *screen)
    {
        return waitUntil([screen] {
            pump();
            return !ViewProgress::isLoading(screen->view());
        });
    }

    // Shared with the installed backend, so tests can read here what the screens shared.
    std::shared_ptr<platform::RecordingSocialShare> kit;
    qint64 teamId = 0;
    // Tests compare this pointer by identity: the screens are expected to pass on this very
    // object, not an equal copy.
    KorvaIMTeamInfoPtr team;
};

} // namespace

// Right after the creation the menu has no way back: "跳过" opens the new team's detail. Opened
// from the detail it has the normal back button and no "跳过".
TEST_F(TeamInvitationsTest, ANewTeamsMenuLeavesOnlyForward)
{
    // The handler just stores the team it is given, so "跳过" can be checked without building the
    // detail screen.
    KorvaIMTeamInfoPtr opened;
    TeamsRoutes::shared().openCreatedTeamDetail.install(
        [&](platform::ViewController *, const KorvaIMTeamInfoPtr &shown) { opened = shown; });

    InviteMemberViewController *menu = openMenu(true);
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->title(), QString::fromUtf8("邀请队员"));
    EXPECT_TRUE(menu->navigationItem()->hidesBackButton());
    EXPECT_FALSE(menu->navigationItem()->leftBarButtonItem());
    platform::BarButtonItem *skip = menu->navigationItem()->rightBarButtonItem();
    ASSERT_TRUE(skip);
    EXPECT_EQ(skip->title(), QString::fromUtf8("跳过"));
    // Both arrays go into one list: two rows, then five. Other tests address the same rows by
    // position, with {0, 0} for friends, {0, 1} for the feed and {1, 0} to {1, 4} for the
    // platforms, so a reordering here affects them all.
    QStringList titles;
    for (const auto *rows : {&menu->firstCellDataArray(), &menu->otherCellDataArray()})
        for (const AKTableViewCellDataPtr &row : *rows)
            titles.append(row->titleText);
    EXPECT_EQ(titles, (QStringList{QString::fromUtf8("邀请好友"), QString::fromUtf8("动态"), QString::fromUtf8("微信好友"),
                                   QString::fromUtf8("微信朋友圈"), QString::fromUtf8("QQ好友"), QString::fromUtf8("QQ空间"),
                                   QString::fromUtf8("新浪微博")}));
    renderToPng(*window, QStringLiteral("TeamMembers/InviteMemberViewController-newTeam"));
    skip->trigger();
    EXPECT_EQ(opened, team);

    // Back to the root, so the second menu is opened from the same starting point as the first.
    navigation->popToRootViewController(false);
    pump();
    InviteMemberViewController *fromDetail = openMenu(false);
    ASSERT_TRUE(fromDetail);
    EXPECT_FALSE(fromDetail->navigationItem()->hidesBackButton());
    EXPECT_FALSE(fromDetail->navigationItem()->rightBarButtonItem());
}

// The edge swipe keeps to the same rule: a new team's menu is left forward only, while the
// created form still lies below it ready to send again.
TEST_F(TeamInvitationsTest, TheEdgeSwipeLeavesOnlyAMenuOpenedFromTheDetail)
{
    GlobalConfig::installGlobalHooks(); // the swipe consults the screen, as at start-up
    for (const bool isNew : {true, false}) {
        SCOPED_TRACE(isNew ? "a new team" : "from the detail");
        // The swipe may pop and destroy the menu. A QPointer turns null in that case, so the
        // comparison below does not depend on a dead object.
        QPointer<InviteMemberViewController> menu(openMenu(isNew));
        ASSERT_TRUE(menu);
        // A horizontal drag that starts 5 pixels from the left edge and crosses most of the
        // window.
        ui_testing::drag(window.get(), {5, 300}, {340, 300});
        pump();
        // One check covers both cases: with isNew true the menu must still be on top, with false
        // it must be gone.
        EXPECT_EQ(navigation->topViewController() == menu.data(), isNew);
        // The new team's menu is still on the stack at this point and has to go before the next
        // round.
        navigation->popToRootViewController(false);
        pump();
    }
}

// Every platform gets the team's join link (type 1) with its QR code as the picture.
TEST_F(TeamInvitationsTest, EveryPlatformSharesTheJoinLinkWithTheQrCode)
{
    InviteMemberViewController *menu = openMenu(false);
    ASSERT_TRUE(menu);
    // In the order of the rows in the menu's second section; the index is the row number.
    const qint64 platforms[] = {UMSocialPlatformType_WechatSession, UMSocialPlatformType_WechatTimeLine,
                                UMSocialPlatformType_QQ, UMSocialPlatformType_Qzone, UMSocialPlatformType_Sina};
    for (int row = 0; row < 5; ++row) {
        menu->didSelectRowAtIndexPath(menu->tableView(), {1, row});
        pump();
        // The backend keeps adding to its list, so after row 2 it must hold 3 shares. This proves
        // one share per tap and makes last() the one from this row.
        ASSERT_EQ(kit->shares.size(), row + 1) << row;
        const platform::RecordingSocialShare::Shared &sent = kit->shares.last();
        EXPECT_EQ(sent.platform, platforms[row]) << row;
        ASSERT_TRUE(sent.message.object) << row;
        const platform::SocialShareObject &page = *sent.message.object;
        EXPECT_EQ(page.kind, platform::SocialShareObject::Kind::WebPage) << row;
        EXPECT_EQ(page.url, team->urlString()) << row;
        // The comparison with urlString() would still pass if that method changed, so the address
        // itself is pinned down here and in the next check.
        EXPECT_TRUE(page.url.contains(QStringLiteral("share/share_team.htm?teamId="))) << page.url.toStdString();
        EXPECT_TRUE(page.url.endsWith(QStringLiteral("&type=1"))) << "the join link, never the live page";
        EXPECT_EQ(page.title, QString::fromUtf8("邀请队员"));
        EXPECT_EQ(page.description, QString::fromUtf8("快来加入队伍：周末徒步"));
        // Checks that a picture is present; its content is not read.
        EXPECT_FALSE(page.thumbnail.isNull()) << "the team's QR code";
    }
}

// "动态" composes a team post that opens the feed after publishing; logged out it asks for
// the login instead and composes nothing.
TEST_F(TeamInvitationsTest, TheFeedRowComposesATeamPost)
{
    QList<FeedRoutes::FeedComposeRequest> composed;
    FeedRoutes::shared().openFeedCompose.install(
        [&](platform::ViewController *, const FeedRoutes::FeedComposeRequest &request) -> platform::ViewController * {
            composed.append(request);
            // No compose screen is created, so the menu can be tapped again below.
            return nullptr;
        });
    InviteMemberViewController *menu = openMenu(false);
    ASSERT_TRUE(menu);
    menu->didSelectRowAtIndexPath(menu->tableView(), {0, 1});
    // There is no pump before this check: the request must be made within the tap itself.
    ASSERT_EQ(composed.size(), 1);
    const std::shared_ptr<DynamicInfo> post = composed.first().dynamicInfo;
    ASSERT_TRUE(post);
    EXPECT_EQ(post->type, 4);
    EXPECT_EQ(post->targetId, teamId);
    EXPECT_EQ(post->text, QString::fromUtf8("这个队伍太给力了，牛人汇聚！"));
    ASSERT_TRUE(post->extInfo);
    // get_if gives null when the variant holds another type, so the assertion proves the kind of
    // attachment before it is dereferenced.
    const auto *attached = std::get_if<std::shared_ptr<KorvaIMTeamInfo>>(&post->extInfo->typeInfo);
    ASSERT_TRUE(attached);
    EXPECT_EQ(*attached, team);
    EXPECT_EQ(composed.first().issueCompletionAction, 1);

    // The login flag is static and outlives the test, so it is set back at the end. The check in
    // between is an EXPECT, which lets the reset run even when it fails.
    AccountManager::setHasLoggedIn(false);
    menu->didSelectRowAtIndexPath(menu->tableView(), {0, 1});
    // Gives a late compose request the chance to show up before the count is checked.
    pump();
    EXPECT_EQ(composed.size(), 1) << "nothing is composed without a login";
    AccountManager::setHasLoggedIn(true);
}

// Recent chatters with an invite button each; a member shows a disabled "已加入"; an
// invitation the server took turns the button into a disabled "已邀请".
TEST_F(TeamInvitationsTest, RecentChattersAreInvitedOneByOne)
{
    storeUser(kPeer, QStringLiteral("Ann"), false, QStringLiteral("ann_hiker"));
    storeUser(kThird, QStringLiteral("Bob"), false);
    chatWith(kPeer);
    chatWith(kThird);
    InviteRecentChatterViewController *screen = openRecentChatters();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->title(), QString::fromUtf8("邀请好友"));
    EXPECT_EQ(screen->tableView()->style(), platform::TableView::Style::Grouped);
    EXPECT_EQ(screen->titleForHeaderInSection(screen->tableView(), 1), QString::fromUtf8("最近联系人"));
    ASSERT_EQ(screen->tableView()->numberOfRowsInSection(1), 2);

    // Keyed by user id, so the test does not depend on which of the two chatters is listed first.
    QHash<qint64, TeamMemberOperateCell *> rows;
    for (int row = 0; row < 2; ++row) {
        TeamMemberOperateCell *cell = rowOf(screen, {1, row});
        ASSERT_TRUE(cell && cell->userInfo());
        rows.insert(cell->userInfo()->uid, cell);
    }
    ASSERT_TRUE(rows.contains(kPeer) && rows.contains(kThird));
    EXPECT_EQ(rows.value(kThird)->operationBtn()->text(), QString::fromUtf8("已加入"));
    EXPECT_FALSE(rows.value(kThird)->operationBtn()->isEnabled());
    EXPECT_EQ(rows.value(kPeer)->operationBtn()->text(), QString::fromUtf8("邀请"));
    renderToPng(*window, QStringLiteral("TeamMembers/InviteRecentChatterViewController"));

    rows.value(kPeer)->operationBtn()->click();
    // The label changes after the server's reply, so it is read again on each turn of the loop.
    ASSERT_TRUE(waitUntil([&] { pump(); return rows.value(kPeer)->operationBtn()->text() == QString::fromUtf8("已邀请"); }));
    EXPECT_FALSE(rows.value(kPeer)->operationBtn()->isEnabled());
    ASSERT_EQ(invitationsOf(kPeer).size(), 1);
    EXPECT_EQ(invitationsOf(kPeer).first().teamId, teamId);
    EXPECT_EQ(invitationsOf(kPeer).first().inviterId, kMe);
    EXPECT_TRUE(settled(screen));
}

// The search: matching recent chatters first, then the server's other users (never a recent
// chatter twice, never a phone number); 20 found users leave more to load, an empty next page
// ends it; a text no chatter matches says "无最近联系人".
TEST_F(TeamInvitationsTest, SearchListsChattersThenOtherUsers)
{
    storeUser(kPeer, QStringLiteral("Ann"), false, QStringLiteral("ann_hiker"));
    chatWith(kPeer);
    // The fake server ignores the key and looks at the page alone. Page 1 holds 20 users: kPeer,
    // who is already a recent chatter, and 19 others with ids 5000 to 5018 and phones 13900000000
    // to 13900000018. Dropping the chatter leaves the 19 expected below. A missing page parameter
    // becomes 0 and counts as the first page; any later page is empty.
    http().route("*", QStringLiteral("/searchUser"), [](const HttpRequestRecord &request) {
        const int page = request.parameter(QStringLiteral("currPageIndex")).value_or(QString()).toInt();
        QVariantList users;
        if (page <= 1) {
            users.append(QVariantMap{{QStringLiteral("userId"), kPeer}, {QStringLiteral("nickname"), QStringLiteral("Ann")}});
            for (int n = 0; n < 19; ++n)
                users.append(QVariantMap{{QStringLiteral("userId"), 5000 + n},
                                         {QStringLiteral("nickname"), QStringLiteral("Annie%1").arg(n)},
                                         {QStringLiteral("username"), QStringLiteral("annie%1").arg(n)},
                                         {QStringLiteral("phone"), QStringLiteral("1390000%1").arg(n, 4, 10, QLatin1Char('0'))}});
        }
        return HttpResponse::json(QVariantMap{{QStringLiteral("errCode"), 0}, {QStringLiteral("users"), users}});
    });
    InviteRecentChatterViewController *screen = openRecentChatters();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(screen->navigationItem()->rightBarButtonItem());
    screen->navigationItem()->rightBarButtonItem()->trigger();
    pump();
    ASSERT_TRUE(screen->searchBar());
    EXPECT_TRUE(navigation->isNavigationBarHidden());
    // Capitals on purpose: the stored names are "Ann" and "ann_hiker", so a match shows that case
    // is ignored.
    screen->searchBar()->textField()->setText(QStringLiteral("ANN"));
    screen->startToSearch(screen->searchBar(), screen->searchBar()->textField());
    ASSERT_TRUE(settled(screen));
    ASSERT_TRUE(waitUntil([&] { pump(); return screen->logic().searchOtherMember().size() == 19; }));
    EXPECT_EQ(screen->logic().searchRecentChatters().size(), 1) << "the user name or nickname, any case";
    EXPECT_EQ(screen->tableView()->numberOfSections(), 3);
    EXPECT_EQ(screen->titleForHeaderInSection(screen->tableView(), 2), QString::fromUtf8("更多搜索结果"));
    for (const KorvaIMUserInfoPtr &found : screen->logic().searchOtherMember()) {
        EXPECT_NE(found->uid, kPeer) << "a recent chatter is listed once";
        EXPECT_TRUE(found->phone.isEmpty());
    }
    TeamMemberOperateCell *first = rowOf(screen, {2, 0});
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->titleLabel()->text().contains(QStringLiteral("1390000")));
    EXPECT_FALSE(screen->loadMoreControl()->isLoadedAll()) << "19 found plus one chatter is a full page";
    // Taken before more is loaded. The key must go out as typed, not in lower case.
    const HttpRequestRecord asked = http().requestsTo(QStringLiteral("/searchUser")).first();
    EXPECT_EQ(asked.parameter(QStringLiteral("key")), QStringLiteral("ANN"));
    renderToPng(*window, QStringLiteral("TeamMembers/InviteRecentChatterViewController-search"));

    // Calls the load-more handler directly instead of scrolling to the end. The fake server has
    // nothing beyond page 1, which must end the list without clearing what was found.
    screen->korvaneLoadMoreControlDidTriggerLoadMore(screen->loadMoreControl());
    ASSERT_TRUE(waitUntil([&] { pump(); return screen->loadMoreControl()->isLoadedAll(); }));
    EXPECT_EQ(screen->logic().searchOtherMember().size(), 19) << "an empty page adds nothing";

    // The fake server still answers with its 20 users, so the header changes because of the local
    // chatters alone.
    screen->searchWithKey(QStringLiteral("zzz"));
    ASSERT_TRUE(settled(screen));
    EXPECT_EQ(screen->titleForHeaderInSection(screen->tableView(), 1), QString::fromUtf8("无最近联系人"));

    // Cancelling brings the navigation bar back but does not switch the view type.
    screen->cancelButtonClick(screen->searchBar(), nullptr);
    EXPECT_FALSE(navigation->isNavigationBarHidden());
    EXPECT_EQ(screen->logic().viewType(), InviteRecentChatterLogic::SearchResults) << "the results stay";
}

// The friends by the initial of their names (surnames with a reading of their own first), a
// member shows "已加入", a refused invitation shows the reply and leaves "邀请".
TEST_F(TeamInvitationsTest, FriendsAreGroupedByInitialAndInvited)
{
    // Chosen for their initials. As surnames 曾 is read Zeng and 单 is read Shan, so they belong
    // under Z and S, while their other common readings would give C and D. With 埼 under Q, "bo"
    // and "Bob" under B and 张 under Z, the sections are 0 for B, 1 for Q, 2 for S and 3 for Z.
    storeUser(6001, QString::fromUtf8("曾一"), true);
    storeUser(6002, QString::fromUtf8("单二"), true);
    storeUser(6003, QString::fromUtf8("埼玉"), true);
    storeUser(6004, QStringLiteral("bo"), true);
    storeUser(6005, QString::fromUtf8("张三"), true);
    storeUser(kThird, QStringLiteral("Bob"), true);
    InviteRecentChatterViewController *chatters = openRecentChatters();
    ASSERT_TRUE(chatters);
    chatters->didSelectRowAtIndexPath(chatters->tableView(), {0, 0});
    pump();
    auto *screen = dynamic_cast<InviteMyFriendViewController *>(navigation->topViewController());
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->teamId(), teamId);
    EXPECT_EQ(screen->title(), QString::fromUtf8("我的好友"));
    // Grouping finishes after the screen has appeared; letters and sections are read once it is
    // done.
    ASSERT_TRUE(waitUntil([&] { pump(); return !screen->hasPendingGrouping(); }));
    EXPECT_EQ(screen->letterIndexArr(), (QStringList{"B", "Q", "S", "Z"}));
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(3), 2) << "曾 and 张 under Z";
    EXPECT_EQ(screen->friendAtIndexPath({3, 0})->uid, 6001) << "in the store's order";
    EXPECT_TRUE(screen->sectionIndexView()->isVisible());

    // "bo" and "Bob" share section B, so Bob is looked up by id and not by row.
    TeamMemberOperateCell *bob = nullptr;
    for (int row = 0; row < 2; ++row)
        if (TeamMemberOperateCell *cell = rowOf(screen, {0, row}); cell && cell->userInfo()->uid == kThird)
            bob = cell;
    ASSERT_TRUE(bob);
    EXPECT_EQ(bob->operationBtn()->text(), QString::fromUtf8("已加入"));
    EXPECT_FALSE(bob->operationBtn()->isEnabled());
    renderToPng(*window, QStringLiteral("TeamMembers/InviteMyFriendViewController"));

    TeamMemberOperateCell *shan = rowOf(screen, {2, 0});
    ASSERT_TRUE(shan);
    // Applies to the next invite command alone, so the same button can succeed on the second
    // click.
    teams().refuseNext(TeamAssistObject::kInviteCommand, 1111, QString::fromUtf8("网络或服务器连接断开，请检查网络或稍后重试"));
    shan->operationBtn()->click();
    ASSERT_TRUE(waitUntil([&] {
        pump();
        return messagesOn(screen).contains(QString::fromUtf8("网络或服务器连接断开，请检查网络或稍后重试"));
    }));
    // After a refusal the button must be usable again, and the server must hold no invitation.
    EXPECT_EQ(shan->operationBtn()->text(), QString::fromUtf8("邀请"));
    EXPECT_TRUE(shan->operationBtn()->isEnabled());
    EXPECT_TRUE(invitationsOf(6002).isEmpty());

    shan->operationBtn()->click();
    ASSERT_TRUE(waitUntil([&] { pump(); return shan->operationBtn()->text() == QString::fromUtf8("已邀请"); }));
    EXPECT_FALSE(shan->operationBtn()->isEnabled());
    // Exactly one after two clicks: the refused attempt left nothing behind.
    EXPECT_EQ(invitationsOf(6002).size(), 1);
}

// No friend is stored here, since the fixture saves Bob as a team member and not as a friend. The
// screen is pushed directly, with its team id set first. Waiting for the grouping makes the zero
// sections a finished result and not just the state before any work was done.
TEST_F(TeamInvitationsTest, NoFriendsNoRowsNoIndex)
{
    auto *screen = new InviteMyFriendViewController;
    screen->setTeamId(teamId);
    navigation->pushViewController(screen, false);
    ASSERT_TRUE(waitUntil([&] { pump(); return !screen->hasPendingGrouping(); }));
    EXPECT_EQ(screen->tableView()->numberOfSections(), 0);
    EXPECT_FALSE(screen->sectionIndexView()->isVisible());
}

/*
 * Drives the friends list from stored contacts to lettered sections, search results, the large
 * index letter, deletion and sign-out, then checks the filter and search logic without a screen.
 * The screen tests fill the contacts store first and open the list through its route, waiting for
 * the grouping to end before they read sections. Friends changed while the list is open reach it
 * in two steps: a note marks the list, and the next heartbeat note rebuilds it. The notification
 * centre, the clock and the animation switch are shared by the whole process, so a test that
 * changes one has to put it back.
 */
#include "Controls/Overlays/ShownMessages.h"
#include "Account/Services/LoggedInTestFixture.h"
#include "Platform/UI/UiTestSupport.h"

#include "Base/Lifecycle/LifecycleNames.h"
#include "Controls/Overlays/LoadingViewHUD.h"
#include "Controls/Overlays/ProgressHUD.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Account/Services/AccountManager.h"
#include "Account/Services/UserAccountHttpHelper.h"
#include "Messaging/Kit/Chat/Cells/KorvaIMProfileButton.h"
#include "Messaging/Services/Store/ContactMananger.h"
#include "Messaging/Services/Store/LocalMessageManager.h"
#include "Messaging/Services/Users/FriendBusinessHandler.h"
#include "Messaging/Services/Users/KorvaIMPositionUserInfo.h"
#include "Messaging/Services/Users/KorvaIMUserInfo.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/ViewUtilities.h"
#include "Profile/Screens/Friends/FriendCell.h"
#include "Profile/Logic/Friends/FriendListLogic.h"
#include "Profile/Kit/Friends/FriendListViewController.h"
#include "Profile/Screens/Home/UserHomeViewController.h"
#include "Profile/Screens/HomeHeader/UserHomeHeaderView.h"
#include "Profile/ProfileRoutes.h"
#include "support/TestUtilities.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QSet>

using testing_support::HttpRequestRecord;
using testing_support::HttpResponse;
using testing_support::renderToPng;
using testing_support::waitUntil;

namespace {

// Makes a record with just an id and names. With the name left empty it still serves as a key,
// since indexPathOfProfile finds the stored friend by uid.
KorvaIMBaseUserInfoPtr friendListRecord(qint64 uid, const QString &nickName, const QString &userName = {})
{
    auto user = std::make_shared<KorvaIMBaseUserInfo>();
    user->uid = uid;
    user->nickName = nickName;
    user->userName = userName;
    return user;
}

// The logged-in user 42 (session "0a0b") with a contacts store of its own, the loopback
// server as the API, and a phone-sized window whose navigation stack opens the friends list
// through its route.
class FriendListTest : public LoggedInTest, protected ui_testing::ScreenStack
{
protected:
    void SetUp() override
    {
        // The login comes before the route and the screens that depend on it; TearDown undoes the
        // steps in reverse.
        LoggedInTest::SetUp();
        // Without animations a push, a pop or an alert is in place after one round of events, so
        // the tests can look at the stack at once. The switch is static, so TearDown turns it on
        // again.
        platform::Animation::setEnabled(false);
        // The real routes: a row opens the friend's home page with the friend's record.
        ProfileRoutes::install();
        // The handler reads deleteCode when a request arrives, not when the route is set, so one
        // test can have a first delete refused and the next accepted.
        server().route("GET", QStringLiteral("/friend/deleteFriend"), [this](const HttpRequestRecord &) {
            return HttpResponse::json(QVariantMap{{QStringLiteral("errCode"), deleteCode}});
        });
        showScreenStack();
    }
    void TearDown() override
    {
        // The screens go first, while the login they were opened under still stands.
        closeScreenStack();
        platform::Animation::setEnabled(true);
        LoggedInTest::TearDown();
    }

    // Saving a uid again with asFriend false turns a stored friend into a mere contact, which is
    // how the tests take a friend away. A failed ASSERT leaves this helper only; the calling test
    // goes on.
    static void storeFriend(const KorvaIMBaseUserInfoPtr &user, bool asFriend = true)
    {
        ASSERT_TRUE(ContactMananger::manager()->saveUserInfo(user, asFriend));
    }
    // Friends over several initials: 张 and 曾 (a surname read "Z" here) under Z, 二 under E,
    // Latin names of either case under their capital, a digit in a section of its own.
    static void storeMixedFriends()
    {
        storeFriend(friendListRecord(1001, QString::fromUtf8("张三"), QStringLiteral("zhangsan")));
        storeFriend(friendListRecord(1002, QStringLiteral("Ann"), QStringLiteral("ann")));
        storeFriend(friendListRecord(1003, QString::fromUtf8("曾一"), QStringLiteral("zeng")));
        storeFriend(friendListRecord(1004, QStringLiteral("alice"), QStringLiteral("al")));
        storeFriend(friendListRecord(1005, QString::fromUtf8("二狗"), QStringLiteral("ergou")));
        storeFriend(friendListRecord(1006, QStringLiteral("9s"), QStringLiteral("nine")));
        storeFriend(friendListRecord(1007, QStringLiteral("Lily"), QStringLiteral("lily")));
        storeFriend(friendListRecord(1008, QString(), QStringLiteral("oli")));
        // Stored, but not as a friend. Its user name "lion" contains "li", so a search for "LI"
        // would bring it up if the list took in every contact.
        storeFriend(friendListRecord(2001, QStringLiteral("Stranger"), QStringLiteral("lion")), false);
    }

    // Opens the list from the root screen and returns it once grouped, or null when another screen
    // is on top, so callers check the result first. Friends must be stored before the call to be
    // in the first grouping.
    FriendListViewController *open()
    {
        ProfileRoutes::shared().openFriendsList(root);
        QApplication::processEvents();
        auto *screen = dynamic_cast<FriendListViewController *>(navigation->topViewController());
        if (screen) {
            // Grouping ends some time after the screen appears; sections read before that could be
            // empty or half of the story.
            EXPECT_TRUE(waitUntil([&] { return !screen->hasPendingGrouping(); }));
        }
        return screen;
    }
    // A set ignores order, and it also hides duplicates and needs non-null records. Where a friend
    // listed twice would matter, the tests compare row counts as well.
    static QSet<qint64> uidsOf(const QList<KorvaIMBaseUserInfoPtr> &users)
    {
        QSet<qint64> uids;
        for (const KorvaIMBaseUserInfoPtr &user : users)
            uids.insert(user->uid);
        return uids;
    }
    // Takes the row count from the table and each record from the screen, so it also shows that
    // the two agree on the section's contents.
    static QSet<qint64> sectionUids(FriendListViewController *screen, int section)
    {
        QSet<qint64> uids;
        for (int row = 0; row < screen->tableView()->numberOfRowsInSection(section); ++row)
            uids.insert(screen->profileAtIndexPath({section, row})->uid);
        return uids;
    }
    // Replaces the whole text instead of adding to it, so each call is a search of its own,
    // whatever was typed before.
    void typeSearch(FriendListViewController *screen, const QString &text)
    {
        screen->searchBar()->setText(text);
        QApplication::processEvents();
    }

    // The texts of the short messages over the screen.
    static QStringList shownMessages(FriendListViewController *screen)
    {
        return testing_support::shownMessages(screen->view());
    }

    // The home page a row opened, checked to show the friend's record from the start; the
    // list is shown again afterwards.
    void expectHomeOf(qint64 uid, const QString &nickName)
    {
        // Lets the push started by the row selection finish before the top of the stack is read.
        QApplication::processEvents();
        auto *home = qobject_cast<UserHomeViewController *>(navigation->topViewController());
        ASSERT_TRUE(home) << "no home page for " << uid;
        EXPECT_EQ(home->userId(), uid);
        ASSERT_TRUE(home->userInfo());
        EXPECT_EQ(home->userInfo()->nickName, nickName);
        ASSERT_TRUE(home->headerView());
        EXPECT_TRUE(home->headerView()->nameLabel()->text().contains(nickName)) << "the header shows the record at once";
        EXPECT_FALSE(ViewProgress::isLoading(home->view())) << "no waiting for the lookup";
        // The callers go on working with the list after this, so it has to be on top again without
        // an animation still running.
        navigation->popViewController(false);
        QApplication::processEvents();
    }

    // The errCode the server answers to a delete: 0 means done, and the deletion test uses 3 as a
    // refusal.
    int deleteCode = 0;
};

} // namespace

TEST_F(FriendListTest, GroupsTheStoredFriendsByInitial)
{
    storeMixedFriends();
    FriendListViewController *screen = open();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->title(), QString::fromUtf8("好友"));
    EXPECT_TRUE(screen->hidesBottomBarWhenPushed());
    // Nine records were stored and 2001 is not a friend, which leaves eight.
    EXPECT_EQ(uidsOf(screen->friendList()).size(), 8) << "the stranger is no friend";
    EXPECT_FALSE(uidsOf(screen->friendList()).contains(2001));
    // The friend without a nick name is shown by its id, so under "1".
    EXPECT_EQ(screen->letterIndexArr(), (QStringList{"1", "9", "A", "E", "L", "Z"}));
    // A section's number is its letter's position in the index just checked: 0 is "1", 2 is "A", 3
    // is "E" and 5 is "Z".
    EXPECT_EQ(sectionUids(screen, 0), (QSet<qint64>{1008}));
    EXPECT_EQ(sectionUids(screen, 2), (QSet<qint64>{1002, 1004})) << "small and capital a together";
    EXPECT_EQ(sectionUids(screen, 3), (QSet<qint64>{1005})) << "二 under E";
    EXPECT_EQ(sectionUids(screen, 5), (QSet<qint64>{1001, 1003})) << "张 and 曾 both under Z";
    // The key has no nick name, so a match can come only from the uid.
    const std::optional<platform::IndexPath> zeng = screen->indexPathOfProfile(friendListRecord(1003, {}));
    ASSERT_TRUE(zeng);
    EXPECT_EQ(zeng->section, 5);
    EXPECT_EQ(screen->profileAtIndexPath(*zeng)->uid, 1003);

    // Section 1 is "9" and holds one friend, so row 0 must be 1006.
    auto *cell = qobject_cast<FriendCell *>(screen->tableView()->cellForRowAtIndexPath({1, 0}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->baseUserInfo()->uid, 1006);
    EXPECT_TRUE(cell->nickNameLabel()->text().contains(QStringLiteral("9s")));
    EXPECT_EQ(cell->userNameLabel()->text(), QString::fromUtf8("用户名:nine"));
    EXPECT_EQ(cell->profileButton()->geometry(), QRect(15, 10, 50, 50));
    renderToPng(*window, QStringLiteral("Profile/FriendListViewController"));

    // Calls the row handler directly with the path found above, which also proves that path leads
    // to the right friend's page.
    screen->didSelectRowAtIndexPath(screen->tableView(), *zeng);
    expectHomeOf(1003, QString::fromUtf8("曾一"));
}

// With nothing stored the grouping still runs to its end; it yields no letters, and the table
// carries an empty view with its own title.
TEST_F(FriendListTest, NoFriendsShowsTheEmptyState)
{
    FriendListViewController *screen = open();
    ASSERT_TRUE(screen);
    EXPECT_TRUE(screen->letterIndexArr().isEmpty());
    EmptyDataSetView *empty = EmptyDataSetView::setViewInView(screen->tableView());
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->title(), QString::fromUtf8("你还没有好友哦"));
    renderToPng(*window, QStringLiteral("Profile/FriendListViewController-empty"));
}

TEST_F(FriendListTest, SearchFollowsEachKeystroke)
{
    storeMixedFriends();
    // Known by a remark, listed under it ("L"), with a nick name and a user name of its own.
    auto wang = std::make_shared<KorvaIMUserInfo>();
    wang->uid = 1009;
    wang->nickName = QString::fromUtf8("海哥");
    wang->userName = QStringLiteral("wanghai");
    wang->remark = QString::fromUtf8("老王");
    storeFriend(wang);
    FriendListViewController *screen = open();
    ASSERT_TRUE(screen);
    // One search: the text typed, the uids that must be found, and the reason, which is printed
    // when the check fails.
    struct SearchCase
    {
        QString text;
        QSet<qint64> found;
        const char *why;
    };
    // Matches may lie anywhere in a name, not just at its start: "LI" finds "alice" and "oli" as
    // well as "Lily". It drops 1009, whose remark reads "laowang" and so matches "L" alone.
    const SearchCase cases[] = {
        {QStringLiteral("L"), {1004, 1007, 1008, 1009}, "alice, Lily, the user name oli and the reading of 老王"},
        {QStringLiteral("LI"), {1004, 1007, 1008}, "capitals match small letters"},
        {QStringLiteral("LIL"), {1007}, "one more letter narrows"},
        {QStringLiteral("LILX"), {}, "nothing matches"},
        {QStringLiteral("zs"), {1001}, "the initials of 张三"},
        {QString::fromUtf8("曾"), {1003}, "a Chinese character"},
        {QStringLiteral("lion"), {}, "the stranger is not searched"},
        {QStringLiteral("NIN"), {1006}, "the user name of a friend with a nick name"},
        {QString::fromUtf8("王"), {1009}, "the remark beside both names"},
        {QStringLiteral("wangh"), {1009}, "the user name beside a remark"},
    };
    // All cases run on one screen in turn, so the search is also seen to recover: "zs" finds a
    // friend right after "LILX" found none.
    for (const SearchCase &c : cases) {
        typeSearch(screen, c.text);
        platform::TableView *results = screen->searchResultsTableView();
        EXPECT_TRUE(results->isVisible()) << c.why;
        // filteredFriends holds no list at all when nothing matches. value_or turns that into an
        // empty set for this comparison, and the next check tells the two states apart.
        EXPECT_EQ(uidsOf(screen->filteredFriends().value_or(QList<KorvaIMBaseUserInfoPtr>{})), c.found) << c.why;
        EXPECT_EQ(screen->filteredFriends().has_value(), !c.found.isEmpty()) << "none when nothing matches";
        // Counting rows catches what the set hides: Lily matches "LI" by nick name and user name
        // alike, yet must take one row.
        EXPECT_EQ(results->numberOfRowsInSection(0), c.found.size()) << c.why;
        // The results keep their one section even when no friend matches, as for "LILX".
        EXPECT_EQ(screen->numberOfSectionsInTableView(results), 1);
        EXPECT_TRUE(screen->titleForHeaderInSection(results, 0).isEmpty()) << "results have no letter headers";
    }

    // "lil" leaves a single result, so row 0 is sure to be 1007.
    typeSearch(screen, QStringLiteral("lil"));
    renderToPng(*window, QStringLiteral("Profile/FriendListViewController-search"));
    // Passing the results table makes the screen look the row up among the results; row 0 of
    // section 0 in the full list is 1008.
    screen->didSelectRowAtIndexPath(screen->searchResultsTableView(), {0, 0});
    expectHomeOf(1007, QStringLiteral("Lily"));

    typeSearch(screen, QString());
    EXPECT_FALSE(screen->searchResultsTableView()->isVisible()) << "an empty text shows the list again";
    EXPECT_FALSE(screen->filteredFriends().has_value());
    // Still six letters, because 1009 joined the section "L" that Lily already had.
    EXPECT_EQ(screen->letterIndexArr().size(), 6);
}

// The letter index shows from ten rows up; a tap on a letter shows it large over the list
// until 0.7 s after the last tap, and jumps to its section.
TEST_F(FriendListTest, TheIndexShowsFromTenRowsAndATapShowsItsLetterAWhile)
{
    storeMixedFriends();
    // The eight mixed friends and Bob make nine, one short of the limit.
    storeFriend(friendListRecord(1010, QStringLiteral("Bob"), QStringLiteral("bob")));
    FriendListViewController *screen = open();
    ASSERT_TRUE(screen);
    ASSERT_EQ(screen->friendList().size(), 9);
    ASSERT_TRUE(screen->sectionIndexView());
    EXPECT_TRUE(screen->sectionIndexView()->isHidden()) << "nine rows show no index";

    // Storing alone does not change an open list. The note marks it and the heartbeat starts the
    // rebuild, so they are posted in this order.
    storeFriend(friendListRecord(1011, QStringLiteral("Carl"), QStringLiteral("carl")));
    platform::NotificationCenter::defaultCenter().post(DidAddNewFriendNote{friendListRecord(1011, {})});
    platform::NotificationCenter::defaultCenter().post(kHeartBeatNote);
    // Both conditions are needed: no pending grouping could also be true before the rebuild has
    // begun, while ten friends show that it took place.
    ASSERT_TRUE(waitUntil([&] { return !screen->hasPendingGrouping() && screen->friendList().size() == 10; }));
    ASSERT_FALSE(screen->sectionIndexView()->isHidden()) << "ten rows show it";

    // Clicks the index button with this text and reports whether there was one, so a missing
    // letter fails the test where it is tapped.
    const auto tapLetter = [&](const QString &letter) {
        for (QPushButton *button : screen->sectionIndexView()->findChildren<QPushButton *>()) {
            if (button->text() == letter) {
                button->click();
                return true;
            }
        }
        return false;
    };
    // Holds the clock at the present moment so that only advance() moves it, and slow drawing
    // cannot use up the letter's time. The guard below lets it run again even when an ASSERT ends
    // the test early.
    platform::Clock::setNow(platform::Clock::now());
    const auto thaw = qScopeGuard([] { platform::Clock::resume(); });
    EXPECT_FALSE(screen->indexLetterLabel());
    ASSERT_TRUE(tapLetter(QStringLiteral("Z")));
    QLabel *letter = screen->indexLetterLabel();
    ASSERT_TRUE(letter);
    EXPECT_TRUE(letter->isVisible());
    EXPECT_EQ(letter->text(), QStringLiteral("Z"));
    EXPECT_EQ(letter->parentWidget(), screen->view()->parentWidget()) << "beside the list, not in it";
    // A quarter of the shorter side, cut to whole pixels: a view of 375 by 667 would give
    // int(93.75) = 93.
    const int side = int(0.25 * std::min(screen->view()->width(), screen->view()->height()));
    EXPECT_EQ(letter->size(), QSize(side, side));
    // mapTo needs an ancestor of the table as its target. The letter's parent is one, being the
    // parent of the screen's view, so both centres end up in the same coordinates.
    const QPoint tableCentre = screen->tableView()->mapTo(letter->parentWidget(), screen->tableView()->rect().center());
    // Centres are whole pixels, so halving odd sizes may shift each axis by one; the sum of both
    // shifts may reach 2.
    EXPECT_LE((letter->geometry().center() - tableCentre).manhattanLength(), 2);
    // Mouse events pass through the letter, so the list under it stays usable while it shows.
    EXPECT_TRUE(letter->testAttribute(Qt::WA_TransparentForMouseEvents));
    const int zSection = int(screen->letterIndexArr().indexOf(QStringLiteral("Z")));
    // Z is the last section and may be unable to scroll up to the top edge, so its first row need
    // only be visible.
    EXPECT_TRUE(screen->tableView()->indexPathsForVisibleRows().contains(platform::IndexPath{zSection, 0}))
        << "the list jumps to Z";
    renderToPng(*window, QStringLiteral("Profile/FriendListViewController-letter"));

    platform::Clock::advance(0.5);
    ASSERT_TRUE(tapLetter(QStringLiteral("A")));
    EXPECT_EQ(screen->indexLetterLabel(), letter) << "the same label, with the new letter";
    EXPECT_EQ(letter->text(), QStringLiteral("A"));
    // Counted from the tap on Z, this is 1.0 s, past the 0.7 s that tap allowed, but only 0.5 s
    // after the tap on A. The next step reaches 0.8 s after A, and the letter goes.
    platform::Clock::advance(0.5);
    QApplication::processEvents();
    EXPECT_TRUE(screen->indexLetterLabel()) << "a new tap starts the time again";
    platform::Clock::advance(0.3);
    QApplication::processEvents();
    EXPECT_FALSE(screen->indexLetterLabel()) << "gone 0.7 s after the last tap";
}

TEST_F(FriendListTest, FriendChangesElsewhereRebuildOnceAtTheNextHeartbeat)
{
    storeMixedFriends();
    FriendListViewController *screen = open();
    ASSERT_TRUE(screen);
    // Opening the list has already counted as a refresh, so the test compares with this number
    // rather than with zero.
    const int before = screen->refreshCount();
    auto &center = platform::NotificationCenter::defaultCenter();

    // A friend accepted elsewhere, another deleted on a home page, a remark changed.
    const KorvaIMBaseUserInfoPtr bob = friendListRecord(1009, QStringLiteral("Bob"), QStringLiteral("bob"));
    storeFriend(bob);
    const KorvaIMBaseUserInfoPtr ann = friendListRecord(1002, QStringLiteral("Ann"), QStringLiteral("ann"));
    // Takes Ann out of the friends while her record stays in the store; alice is then alone under
    // "A".
    storeFriend(ann, false);
    center.post(DidAddNewFriendNote{bob});
    center.post(DidRemoveFriendNote{ann});
    for (const QString &note : {kChangeFriendRemarkNameNote, kDidFinishLoadFriendNote})
        center.post(note);
    // Bob is announced a second time: a repeated note must add neither a second rebuild nor a
    // second row.
    center.post(DidAddNewFriendNote{bob});
    QApplication::processEvents();
    EXPECT_EQ(screen->refreshCount(), before) << "notes only mark the list";
    EXPECT_TRUE(screen->needsRefresh());
    // The store has Bob already, but the screen goes on showing the friends of its last rebuild.
    EXPECT_FALSE(uidsOf(screen->friendList()).contains(1009));

    center.post(kHeartBeatNote);
    // The first heartbeat uses up the mark, so this second one finds nothing to do and the count
    // rises by one, not two.
    center.post(kHeartBeatNote);
    ASSERT_TRUE(waitUntil([&] { return !screen->hasPendingGrouping(); }));
    EXPECT_EQ(screen->refreshCount(), before + 1) << "five notes, one rebuild";
    EXPECT_TRUE(uidsOf(screen->friendList()).contains(1009));
    EXPECT_FALSE(uidsOf(screen->friendList()).contains(1002));
    EXPECT_EQ(screen->letterIndexArr(), (QStringList{"1", "9", "A", "B", "E", "L", "Z"}));
    EXPECT_EQ(sectionUids(screen, 2), (QSet<qint64>{1004}));

    // An open search follows the rebuilt list.
    typeSearch(screen, QStringLiteral("bo"));
    EXPECT_EQ(uidsOf(screen->filteredFriends().value_or(QList<KorvaIMBaseUserInfoPtr>{})), (QSet<qint64>{1009}));
    const KorvaIMBaseUserInfoPtr bobRemoved = friendListRecord(1009, QStringLiteral("Bob"), QStringLiteral("bob"));
    storeFriend(bobRemoved, false);
    center.post(DidRemoveFriendNote{bobRemoved});
    center.post(kHeartBeatNote);
    // Read with no wait after the heartbeat, so the open search has to be brought up to date while
    // that note is being posted. Bob was its one match, hence no list at all.
    EXPECT_FALSE(screen->filteredFriends().has_value());
}

namespace {

// A text from the friend to the logged-in user. The store counts it under the friend's uid. Both
// parameters are plain ids, so the compiler will not notice if they are swapped.
KorvaIMMessagePtr friendListChatText(qint64 peer, qint64 me)
{
    auto message = KorvaIMMessage::create();
    KorvaIMMessageHeader header;
    header.receiverID = me;
    header.senderID = peer;
    header.receiverType = KorvaIMMessage::UserReceiver;
    header.time = QDateTime::currentDateTime();
    message->setMessageHeader(header);
    message->setTextBody(QStringLiteral("hi"));
    message->setGoingStatus(KorvaIMMessage::Done);
    return message;
}

} // namespace

TEST_F(FriendListTest, DeletingAFriendAfterTheConfirmation)
{
    storeMixedFriends();
    // One message with 1003, so that the test can see whether the chat goes or stays along with
    // the friend.
    EXPECT_TRUE(LocalMessageManager::manager()->saveMessage(friendListChatText(1003, kMe)));
    ASSERT_EQ(LocalMessageManager::manager()->countOfMessageOfChatter(1003, KorvaIMMessage::UserReceiver), 1);
    FriendListViewController *screen = open();
    ASSERT_TRUE(screen);
    // Used for all three attempts below. It stays right because neither cancelling nor a refusal
    // changes the rows.
    const platform::IndexPath zeng = *screen->indexPathOfProfile(friendListRecord(1003, {}));
    EXPECT_TRUE(screen->canEditRowAtIndexPath(screen->tableView(), zeng));
    EXPECT_FALSE(screen->canEditRowAtIndexPath(screen->searchResultsTableView(), {0, 0})) << "results are not deleted";

    // Asks to delete the row and presses one button of the alert: 0 cancels, 1 confirms. The count
    // of buttons is checked before at() is called with the index.
    auto confirm = [&](int button) {
        screen->commitEditingStyle(screen->tableView(), platform::TableViewCell::EditingStyle::Delete, zeng);
        QApplication::processEvents();
        auto *alert = dynamic_cast<platform::AlertController *>(navigation->presentedViewController());
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->message(), QString::fromUtf8("删除好友，同时删除与该好友的聊天记录"));
        ASSERT_EQ(alert->actionButtons().size(), 2);
        alert->actionButtons().at(button)->click();
        QApplication::processEvents();
    };

    confirm(0);
    EXPECT_TRUE(server().requestsTo(QStringLiteral("/friend/deleteFriend")).isEmpty()) << "cancel sends nothing";

    // Set before the confirmation, since the server reads it when the request comes in.
    deleteCode = 3;
    confirm(1);
    // The message shows that the refusal has come back. Without this wait the checks below would
    // pass simply because nothing had happened yet.
    ASSERT_TRUE(waitUntil([&] { return shownMessages(screen).contains(QString::fromUtf8("删除失败")); }));
    EXPECT_TRUE(uidsOf(screen->friendList()).contains(1003)) << "a refused delete keeps the friend";
    EXPECT_EQ(LocalMessageManager::manager()->countOfMessageOfChatter(1003, KorvaIMMessage::UserReceiver), 1);

    deleteCode = 0;
    KorvaIMBaseUserInfoPtr removed;
    // Observed from here on, so the cancelled and the refused attempt cannot have filled removed.
    // The handler writes to that local by reference and must not outlive it.
    const platform::ObserverToken token = platform::NotificationCenter::defaultCenter().observe<DidRemoveFriendNote>(
        [&](const DidRemoveFriendNote &note) { removed = note.friendInfo; });
    confirm(1);
    // The test posts no heartbeat here; it waits for the screen to drop the friend once the server
    // has accepted.
    ASSERT_TRUE(waitUntil([&] { return !uidsOf(screen->friendList()).contains(1003); }));
    platform::NotificationCenter::defaultCenter().removeObserver(token);
    const QList<HttpRequestRecord> requests = server().requestsTo(QStringLiteral("/friend/deleteFriend"));
    // Two requests for three attempts: the refused one and this one, as cancelling sent none. The
    // last carries the friend's id as a parameter and the session in a header.
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests.last().parameter(QStringLiteral("friendId")), QStringLiteral("1003"));
    EXPECT_EQ(requests.last().header("authCode"), QByteArray("0a0b"));
    EXPECT_FALSE(requests.last().rawQuery.contains("authCode")) << "the session stays out of the URL";
    EXPECT_FALSE(ContactMananger::manager()->isUserOfIdMyFriend(1003));
    EXPECT_EQ(LocalMessageManager::manager()->countOfMessageOfChatter(1003, KorvaIMMessage::UserReceiver), 0);
    ASSERT_TRUE(removed);
    EXPECT_EQ(removed->uid, 1003);
}

TEST_F(FriendListTest, SigningOutReturnsTheStackToItsRoot)
{
    // A screen between the root and the list makes the difference visible: going back one step
    // would end here, and only a full return reaches the root.
    auto *middle = new platform::ViewController;
    navigation->pushViewController(middle, false);
    ProfileRoutes::shared().openFriendsList(middle);
    QApplication::processEvents();
    ASSERT_TRUE(dynamic_cast<FriendListViewController *>(navigation->topViewController()));
    platform::NotificationCenter::defaultCenter().post(kSignOutTriggedNote);
    ASSERT_TRUE(waitUntil([&] { return navigation->topViewController() == root; }));
}

TEST(FriendListLogicTest, HiddenIdsAndTheSearchedFields)
{
    auto partner = std::make_shared<KorvaIMUserInfo>();
    partner->uid = 7;
    partner->nickName = QStringLiteral("Hai");
    partner->userName = QStringLiteral("wanghai");
    partner->remark = QString::fromUtf8("老王");
    // The list ends in a null record on purpose: both the filter and the search have to pass over
    // it.
    const QList<KorvaIMBaseUserInfoPtr> friends = {friendListRecord(1, QStringLiteral("Lily")),
                                                   friendListRecord(2, {}, QStringLiteral("oli")),
                                                   friendListRecord(3, QStringLiteral("Zed"), QStringLiteral("lizard")),
                                                   partner, nullptr};
    // Five entries less the hidden uid 2 and the null leave 1, 3 and 7 in their old order, so
    // index 2 is 7.
    const QList<KorvaIMBaseUserInfoPtr> shown = FriendListLogic::visibleFriends(friends, {2});
    ASSERT_EQ(shown.size(), 3) << "hidden ids and empty records are left out";
    EXPECT_EQ(shown.at(0)->uid, 1);
    EXPECT_EQ(shown.at(2)->uid, 7);

    struct FieldCase
    {
        QString text;
        QList<qint64> found;
        const char *why;
    };
    const FieldCase cases[] = {
        {QStringLiteral("LI"), {1, 2, 3}, "the nick name or the user name, also beside a nick name"},
        {QString::fromUtf8("王"), {7}, "the remark, also beside both names"},
        {QStringLiteral("WANG"), {7}, "the user name beside a nick name and a remark"},
        {QString(), {}, "an empty text finds nothing"},
    };
    for (const FieldCase &c : cases) {
        QList<qint64> uids;
        // Searches the unfiltered list, so uid 2 can turn up here: hidden ids are left out by
        // visibleFriends, not by the search. The results are compared as lists, so order and
        // duplicates count.
        for (const KorvaIMBaseUserInfoPtr &user : FriendListLogic::searchFriends(friends, c.text))
            uids.append(user->uid);
        EXPECT_EQ(uids, c.found) << c.why;
    }
    // The last argument names friends already matched by reading. No name here contains "q", so
    // uid 3 can come only from that set.
    const QList<KorvaIMBaseUserInfoPtr> byReading = FriendListLogic::searchFriends(friends, QStringLiteral("q"), {3});
    ASSERT_EQ(byReading.size(), 1) << "a reading match counts too";
    EXPECT_EQ(byReading.first()->uid, 3);
}

/*
 * Drives the recent chats screen from stored data to visible rows. Each test fills the local store
 * first, opens the screen through its route, then reads the table's cells or acts as the user
 * would with a swipe, a row selection or a tap on an avatar. Store deletes and unread clears reach
 * the rows once the event loop runs, while newly stored messages need a noted change and a
 * heartbeat tick. Routes are shared objects that outlive a test, so tests that put in recording
 * handlers clear them again at the end.
 */
#include "Messaging/Services/Messages/RecentChatsFixture.h"

#include "support/TestUtilities.h"

#include "Base/Lifecycle/LifecycleNames.h"
#include "Controls/Badges/BadgeView.h"
#include "Controls/Screens/KorvaViewController.h"
#include "Messaging/Kit/Chat/Cells/KorvaIMProfileButton.h"
#include "Messaging/Screens/Chat/Recent/RecentViewController.h"
#include "Messaging/Services/Store/ContactMananger.h"
#include "Messaging/Services/Store/LocalMessageManager.h"
#include "Messaging/Services/Teams/KorvaIMTeamInfo.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/Animation.h"
#include "Messaging/MessagingRoutes.h"
#include "Profile/ProfileRoutes.h"
#include "Safety/SafetyRoutes.h"
#include "Teams/TeamsRoutes.h"
#include <QAbstractButton>
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ViewUtilities.h"
#include "Platform/UI/Window.h"
#include "Safety/Services/Aprs/VelmoraTeamDataManager.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

#include <tuple>

namespace {

// The recent chats pushed over a root screen in a phone-sized window, "now" on 1 December
// 2026 so that the day texts cross a month's end.
class ChatRecentScreenTest : public ChatRecentTest
{
protected:
    // Ids of the three stored users. They appear as numbers in expected texts, such as "user home
    // 2002" for Ann.
    static constexpr qint64 kAnn = 2002;
    static constexpr qint64 kBo = 2003;
    static constexpr qint64 kCy = 2004;

    // The base fixture goes first and the users are stored before any screen opens, so that rows
    // can show names instead of bare ids.
    void SetUp() override
    {
        ChatRecentTest::SetUp();
        platform::Animation::setEnabled(false);
        // The time is built as local and then converted, so "today" and "yesterday" in the rows
        // hold in whatever time zone the tests run.
        platform::Clock::setNow(local(2026, 12, 1, 9).toUTC());
        MessagingRoutes::install();
        storeUser(kAnn, QStringLiteral("Ann"));
        storeUser(kBo, QStringLiteral("Bo"));
        storeUser(kCy, QStringLiteral("Cy"));
        window = std::make_unique<platform::Window>();
        window->resize(platform::kDefaultWindowSize);
        root = new KorvaViewController;
        navigation = new platform::NavigationController(root);
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        QApplication::processEvents();
    }
    // The window goes before the base fixture is torn down, so no screen outlives what the base
    // set up. Animation is a global switch and is turned back on for other tests.
    void TearDown() override
    {
        window.reset();
        platform::Animation::setEnabled(true);
        ChatRecentTest::TearDown();
    }

    // Goes through the route, not the constructor, so the push itself is tested. Returns null when
    // the top controller is some other screen, hence callers assert the result before using it.
    RecentViewController *open()
    {
        MessagingRoutes::shared().openRecentChats(root);
        QApplication::processEvents();
        auto *screen = dynamic_cast<RecentViewController *>(navigation->topViewController());
        if (screen)
            screen->view()->resize(window->size());
        // A second pass over the event loop, because the resize above comes after the push has
        // been handled and the table has to lay out its rows at the new size.
        QApplication::processEvents();
        return screen;
    }
    // Null when the table gives no cell for the row or one of another class. Rows are looked up in
    // section 0.
    RecentChatCell *cell(RecentViewController *screen, int row)
    {
        return qobject_cast<RecentChatCell *>(screen->tableView()->cellForRowAtIndexPath({0, row}));
    }
    // Reads the names from the cells, but takes the row count from the screen's list. A row
    // without a cell yields "?", so the result keeps its length and a failed comparison shows
    // which row is absent.
    QStringList names(RecentViewController *screen)
    {
        QStringList out;
        for (int row = 0; row < screen->recentChats().size(); ++row)
            out << (cell(screen, row) ? cell(screen, row)->profilenameLb()->text() : QStringLiteral("?"));
        return out;
    }
    // One heartbeat tick, and the rebuild it may start.
    static void tick()
    {
        // The order matters: the note may start work on a global queue, the wait lets that work
        // end, and only then can the event loop deliver its result to the rows.
        platform::NotificationCenter::defaultCenter().post(kHeartBeatNote);
        platform::Dispatch::waitForGlobalQueues(5000);
        QApplication::processEvents();
    }
    // Stores count messages one second apart, named n0 to n(count-1), so the last name and time
    // follow from the count: 150 from 7:00:00 end with n149 at 7:02:29, and 99 from 21:00:00 end
    // with n98 at 21:01:38.
    void storeUnread(qint64 peer, int count, const QDateTime &from)
    {
        QList<KorvaIMMessagePtr> messages;
        for (int i = 0; i < count; ++i)
            messages << text(peer, QStringLiteral("n%1").arg(i), from.addSecs(i));
        EXPECT_TRUE(LocalMessageManager::manager()->saveMessages(messages));
    }

    // The only owning pointer here. The two below are plain pointers handed over in SetUp, not
    // deleted by the fixture and not to be used once the window is reset.
    std::unique_ptr<platform::Window> window;
    KorvaViewController *root = nullptr;
    platform::NavigationController *navigation = nullptr;
};

// Rows newest first with the partner's name, the last message, its day and the number of
// unread messages; the system notices' row shows once its list opens; the screen is titled
// and hides the tab bar.
TEST_F(ChatRecentScreenTest, RowsShowTheLastMessageItsDayAndTheUnreadCount)
{
    MessagingRoutes::install();
    storeUnread(kAnn, 150, local(2026, 12, 1, 7));
    storeUnread(kBo, 99, local(2026, 11, 30, 21));
    EXPECT_TRUE(LocalMessageManager::manager()->saveMessage(text(kCy, QStringLiteral("我到了"), local(2026, 11, 20, 18, 30), false, true)));
    // At 8:00 the notice is newer than Ann's last message at 7:02:29, which puts its row first and
    // moves the three conversations to rows 1 to 3.
    EXPECT_TRUE(LocalMessageManager::manager()->saveMessage(notice(-2, local(2026, 12, 1, 8))));

    RecentViewController *screen = open();
    ASSERT_TRUE(screen) << "the route pushes the recent chats";
    EXPECT_EQ(screen->title(), QStringLiteral("消息"));
    EXPECT_TRUE(screen->hidesBottomBarWhenPushed());
    EXPECT_EQ(names(screen), (QStringList{QStringLiteral("系统通知"), QStringLiteral("Ann"), QStringLiteral("Bo"), QStringLiteral("Cy")}));

    // Expected texts for the rows below the notice. They cover both sides of the badge's limit,
    // 150 giving "99+" and 99 still "99", and the three day forms: today, yesterday across the
    // month's end, and a plain date.
    const struct
    {
        QString summary;
        QString day;
        QString badge;
    } rows[] = {{QStringLiteral("n149"), QStringLiteral("今天 7:02"), QStringLiteral("99+")},
                {QStringLiteral("n98"), QStringLiteral("昨天 21:01"), QStringLiteral("99")},
                {QStringLiteral("我到了"), QStringLiteral("11-20 18:30"), QString()}};
    for (int row = 0; row < 3; ++row) {
        RecentChatCell *shown = cell(screen, row + 1);
        ASSERT_TRUE(shown) << row;
        EXPECT_EQ(shown->detailInfo().value_or(QString()), rows[row].summary) << row;
        EXPECT_EQ(shown->dateLabel()->text(), rows[row].day) << row;
        EXPECT_EQ(shown->badge()->text(), rows[row].badge) << row;
        // QString compares a null and an empty text as equal, so the check above can't tell them
        // apart. This one makes sure that a row with nothing unread hides its badge.
        EXPECT_EQ(shown->badge()->isVisible(), !rows[row].badge.isNull()) << row;
        EXPECT_EQ(shown->height(), 64) << row;
    }
    testing_support::renderToPng(*window, QStringLiteral("Chat/RecentViewController"));
    MessagingRoutes::shared().openSystemMessages.install({});
}

// Messages heard from the dispatcher only mark the list; the next tick rebuilds it once,
// and a tick without a change reads nothing.
TEST_F(ChatRecentScreenTest, ChangesWithinATickRebuildOnceAtTheTick)
{
    EXPECT_TRUE(LocalMessageManager::manager()->saveMessage(text(kAnn, QStringLiteral("old"), local(2026, 12, 1, 7))));
    RecentViewController *screen = open();
    ASSERT_TRUE(screen);
    ASSERT_EQ(screen->recentChats().size(), 1);

    EXPECT_TRUE(LocalMessageManager::manager()->saveMessage(text(kBo, QStringLiteral("one"), local(2026, 12, 1, 8))));
    // Same time as "one" on purpose: of two messages with equal times, the row has to show the one
    // saved later.
    EXPECT_TRUE(LocalMessageManager::manager()->saveMessage(text(kBo, QStringLiteral("two"), local(2026, 12, 1, 8))));
    // Called directly in place of the dispatcher. Saving to the store doesn't mark the list by
    // itself, as the message from Cy further down shows.
    screen->logic().noteChange();
    screen->logic().noteChange();
    // Gives a rebuild queued too early the chance to run, so the check below would catch it.
    QApplication::processEvents();
    EXPECT_EQ(screen->recentChats().size(), 1) << "nothing before the tick";
    tick();
    ASSERT_EQ(screen->recentChats().size(), 2);
    EXPECT_EQ(screen->recentChats().first().message->textBody(), QStringLiteral("two"));
    EXPECT_EQ(screen->recentChats().first().unread, 2);

    // Saved without noting a change. The list staying at two rows also proves that the previous
    // tick used up its mark; otherwise this tick would rebuild and show Cy.
    EXPECT_TRUE(LocalMessageManager::manager()->saveMessage(text(kCy, QStringLiteral("unheard"), local(2026, 12, 1, 8, 30))));
    tick();
    EXPECT_EQ(screen->recentChats().size(), 2) << "no change heard, no rebuild";
}

// Deletes and clears change the rows at once: the last message of a chat gone removes its
// row, one of several shows the one before; a clear for chatter 0 blanks every badge of the
// type; a deleted conversation leaves.
TEST_F(ChatRecentScreenTest, DeletesAndClearsApplyToTheRowsAtOnce)
{
    const auto store = LocalMessageManager::manager();
    EXPECT_TRUE(store->saveMessage(text(kAnn, QStringLiteral("ann 1"), local(2026, 12, 1, 6))));
    KorvaIMMessagePtr annLast = text(kAnn, QStringLiteral("ann 2"), local(2026, 12, 1, 8));
    EXPECT_TRUE(store->saveMessage(annLast));
    KorvaIMMessagePtr boOnly = text(kBo, QStringLiteral("bo"), local(2026, 12, 1, 7));
    EXPECT_TRUE(store->saveMessage(boOnly));
    EXPECT_TRUE(store->saveMessage(text(kCy, QStringLiteral("cy"), local(2026, 12, 1, 5))));
    RecentViewController *screen = open();
    ASSERT_TRUE(screen);
    ASSERT_EQ(names(screen), (QStringList{QStringLiteral("Ann"), QStringLiteral("Bo"), QStringLiteral("Cy")}));

    // Ann's newest message is now from 6:00, older than Bo's from 7:00, yet her row stays first: a
    // delete updates the row where it stands and doesn't sort the list again. Her badge falls from
    // 2 to 1.
    EXPECT_TRUE(store->deleteMessage(annLast));
    QApplication::processEvents();
    ASSERT_EQ(screen->recentChats().size(), 3);
    EXPECT_EQ(cell(screen, 0)->detailInfo().value_or(QString()), QStringLiteral("ann 1"));
    EXPECT_EQ(cell(screen, 0)->badge()->text(), QStringLiteral("1"));

    EXPECT_TRUE(store->deleteMessage(boOnly));
    QApplication::processEvents();
    EXPECT_EQ(names(screen), (QStringList{QStringLiteral("Ann"), QStringLiteral("Cy")}));

    // Chatter 0 stands for every chatter of the given type, so both Ann's and Cy's badges are
    // cleared by one call.
    store->clearUnreadCountForChatter(0, KorvaIMMessage::UserReceiver);
    QApplication::processEvents();
    for (int row = 0; row < 2; ++row)
        EXPECT_TRUE(cell(screen, row)->badge()->text().isNull()) << "every row of the type, row " << row;

    // No tick is posted anywhere in this test; running the event loop is enough for each of these
    // changes to show.
    EXPECT_TRUE(store->deleteAllMessagesWithChatter(kCy, KorvaIMMessage::UserReceiver));
    QApplication::processEvents();
    EXPECT_EQ(names(screen), QStringList{QStringLiteral("Ann")});
}

// A swipe asks first; "No" keeps the conversation, "Yes" deletes it from the store and the
// row leaves through the store's notice.
TEST_F(ChatRecentScreenTest, ASwipeDeletesTheConversationAfterAsking)
{
    const auto store = LocalMessageManager::manager();
    EXPECT_TRUE(store->saveMessage(text(kAnn, QStringLiteral("a1"), local(2026, 12, 1, 6))));
    EXPECT_TRUE(store->saveMessage(text(kAnn, QStringLiteral("a2"), local(2026, 12, 1, 7))));
    EXPECT_TRUE(store->saveMessage(text(kBo, QStringLiteral("b"), local(2026, 12, 1, 5))));
    RecentViewController *screen = open();
    ASSERT_TRUE(screen);
    // Follows the chain of presented controllers from the window's root to the topmost one. Null
    // when that isn't an alert. It is called afresh in each pass, since each swipe puts up its own
    // question.
    const auto alert = [&] {
        platform::ViewController *top = window->rootViewController();
        while (top && top->presentedViewController())
            top = top->presentedViewController();
        return dynamic_cast<platform::AlertController *>(top);
    };
    // The answer is the button's index: 0 is "No", 1 is "Yes". "No" goes first and both passes
    // swipe row 0, so if "No" deleted Ann's chat, the second pass would take Bo's and the final
    // list would be empty.
    for (const int answer : {0, 1}) {
        screen->commitEditingStyle(screen->tableView(), platform::TableViewCell::EditingStyle::Delete, {0, 0});
        QApplication::processEvents();
        platform::AlertController *question = alert();
        ASSERT_TRUE(question);
        // Title and message are joined, so the question may stand in either of them.
        EXPECT_EQ(question->title() + question->message(), QStringLiteral("你确定要删除此消息记录吗?"));
        ASSERT_EQ(question->actionButtons().size(), 2);
        question->actionButtons()[answer]->click();
        QApplication::processEvents();
    }
    EXPECT_EQ(names(screen), QStringList{QStringLiteral("Bo")});
    EXPECT_EQ(store->countOfMessageOfChatter(kAnn, KorvaIMMessage::UserReceiver), 0);
}

// A row opens its partner's chat through the chat route.
TEST_F(ChatRecentScreenTest, ARowOpensItsChat)
{
    EXPECT_TRUE(LocalMessageManager::manager()->saveMessage(text(kBo, QStringLiteral("hi"), local(2026, 12, 1, 7))));
    QList<qint64> opened;
    // Records the partner's id instead of opening a chat, with -1 for a missing partner, so that a
    // null can't pass for a real id. Returning null means no controller is supplied.
    MessagingRoutes::shared().openChat.install(
        [&](platform::NavigationController *, const std::shared_ptr<KorvaIMProfileBasicInfoProtocol> &chatter)
            -> platform::ViewController * {
            opened << (chatter ? chatter->ID() : -1);
            return nullptr;
        });
    RecentViewController *screen = open();
    ASSERT_TRUE(screen);
    screen->didSelectRowAtIndexPath(screen->tableView(), {0, 0});
    EXPECT_EQ(opened, QList<qint64>{kBo});
    // The handler refers to the local list, so it must be gone before the test returns. The
    // messaging routes are then installed again as in SetUp.
    MessagingRoutes::shared().openChat.install({});
    MessagingRoutes::install();
}

// A tap on a row's avatar opens the person's home, a joined team's detail or another team's
// profile by its id, and not the chat; the avatar of a notice channel opens nothing.
TEST_F(ChatRecentScreenTest, ARowsAvatarOpensThePersonOrTheTeam)
{
    constexpr qint64 kJoinedTeam = 77;
    constexpr qint64 kOtherTeam = 78;
    // The joined flag is the only difference in kind between the two teams, and it decides whether
    // a tap leads to the detail or to the profile.
    for (const auto &[id, joined] : {std::pair{kJoinedTeam, true}, std::pair{kOtherTeam, false}}) {
        auto team = std::make_shared<KorvaIMTeamInfo>();
        team->teamID = id;
        team->teamName = QStringLiteral("team %1").arg(id);
        ASSERT_TRUE(ContactMananger::manager()->saveTeamInfo(team, joined));
    }
    const auto store = LocalMessageManager::manager();
    EXPECT_TRUE(store->saveMessage(text(kAnn, QStringLiteral("hi"), local(2026, 12, 1, 8))));
    // Both team messages come from Bo, so a tap that wrongly followed the sender instead of the
    // team would show up as 2003. The times from 8:00 down to 5:00 fix the rows as Ann, team 77,
    // team 78, notice channel.
    EXPECT_TRUE(store->saveMessage(teamText(kJoinedTeam, kBo, QStringLiteral("go"), local(2026, 12, 1, 7))));
    EXPECT_TRUE(store->saveMessage(teamText(kOtherTeam, kBo, QStringLiteral("wait"), local(2026, 12, 1, 6))));
    EXPECT_TRUE(store->saveMessage(notice(RecentChatsLogic::kTutorialChannel, local(2026, 12, 1, 5))));

    QStringList opened;
    // The two ways to a home are recorded under different words, because the test expects the one
    // that passes the whole user, not just the id.
    ProfileRoutes::shared().openUserHome.install([&](platform::ViewController *, qint64 uid) { opened << QStringLiteral("home %1").arg(uid); });
    ProfileRoutes::shared().openUserHomeWithUser.install([&](platform::ViewController *, const KorvaIMBaseUserInfoPtr &user) { opened << QStringLiteral("user home %1").arg(user ? user->uid : 0); });
    TeamsRoutes::shared().openTeamDetail.install([&](platform::ViewController *, const KorvaIMTeamInfoPtr &team) {
        opened << QStringLiteral("detail %1").arg(team ? team->teamID : 0);
    });
    TeamsRoutes::shared().openTeamProfile.install([&](platform::ViewController *, const TeamsRoutes::TeamProfileRequest &request) {
        opened << QStringLiteral("profile %1").arg(request.teamId);
    });
    MessagingRoutes::shared().openChat.install([&](platform::NavigationController *, const std::shared_ptr<KorvaIMProfileBasicInfoProtocol> &)
                                -> platform::ViewController * {
        opened << QStringLiteral("chat");
        return nullptr;
    });
    RecentViewController *screen = open();
    ASSERT_TRUE(screen);
    ASSERT_EQ(screen->recentChats().size(), 4);
    for (int row = 0; row < 4; ++row) {
        RecentChatCell *shown = cell(screen, row);
        ASSERT_TRUE(shown) << row;
        QWidget *head = shown->headButton();
        // A real click on the avatar widget, not a call to a handler: if it also selected the row,
        // "chat" would appear in the record.
        QTest::mouseClick(head, Qt::LeftButton, {}, head->rect().center());
        QApplication::processEvents();
    }
    // Four taps but three entries, since the notice channel's avatar adds nothing.
    EXPECT_EQ(opened, (QStringList{QStringLiteral("user home 2002"), QStringLiteral("detail 77"), QStringLiteral("profile 78")}));
    EXPECT_EQ(navigation->topViewController(), screen);

    ProfileRoutes::shared().openUserHome.install({});
    ProfileRoutes::shared().openUserHomeWithUser.install({});
    TeamsRoutes::shared().openTeamDetail.install({});
    TeamsRoutes::shared().openTeamProfile.install({});
    MessagingRoutes::shared().openChat.install({});
    MessagingRoutes::install();
}

// Received help calls heard by radio: one row heads the list, named "紧急呼救信息" whatever the
// sender's id, with the newest call and the unread count; it opens the SOS list, and a delete
// after the question removes every stored call and the row at the next tick.
TEST_F(ChatRecentScreenTest, HelpCallsHeardByRadioHeadTheListInOneRow)
{
    EXPECT_TRUE(LocalMessageManager::manager()->saveMessage(text(kAnn, QStringLiteral("hi"), local(2026, 12, 1, 8))));
    // Help id, minutes after 6:00 and whether it was read. Call 12 at 6:30 is the newest though 13
    // has the higher id and is saved last, so choosing by id or by saving order would fail. With
    // 13 read, two remain unread.
    for (const auto &[helpID, minutes, read] : {std::tuple{11, 0, false}, std::tuple{12, 30, false}, std::tuple{13, 10, true}}) {
        auto help = std::make_shared<AprsHelp>();
        help->senderId = kBo; // also a stored user's id: the row still is the help calls'
        help->helpID = helpID;
        help->nickName = QStringLiteral("Radio%1").arg(helpID);
        help->time = local(2026, 11, 30, 6).addSecs(minutes * 60);
        help->isReceivedMessage = true;
        help->hasRead = read;
        ASSERT_TRUE(VelmoraTeamDataManager::saveAprsData(help)) << helpID;
    }
    int opened = 0;
    SafetyRoutes::shared().openSosMessages.install([&](platform::ViewController *) { ++opened; });

    RecentViewController *screen = open();
    ASSERT_TRUE(screen);
    // Ann's message is from 1 December and the calls from 30 November, so sorting by time alone
    // would put her first.
    EXPECT_EQ(names(screen), (QStringList{QStringLiteral("紧急呼救信息"), QStringLiteral("Ann")}))
        << "above newer conversations";
    RecentChatCell *sos = cell(screen, 0);
    ASSERT_TRUE(sos);
    EXPECT_EQ(sos->detailInfo().value_or(QString()), QStringLiteral("Radio12向你发出求救信息")) << "the newest call";
    EXPECT_EQ(sos->dateLabel()->text(), QStringLiteral("昨天 6:30"));
    EXPECT_EQ(sos->badge()->text(), QStringLiteral("2"));
    testing_support::renderToPng(*window, QStringLiteral("Chat/RecentViewControllerWithHelpCalls"));

    screen->didSelectRowAtIndexPath(screen->tableView(), {0, 0});
    EXPECT_EQ(opened, 1) << "the SOS list, not a chat";

    screen->commitEditingStyle(screen->tableView(), platform::TableViewCell::EditingStyle::Delete, {0, 0});
    QApplication::processEvents();
    platform::ViewController *top = window->rootViewController();
    while (top && top->presentedViewController())
        top = top->presentedViewController();
    auto *question = dynamic_cast<platform::AlertController *>(top);
    ASSERT_TRUE(question);
    ASSERT_EQ(question->actionButtons().size(), 2);
    // Button 1 confirms, as in the question for a conversation.
    question->actionButtons()[1]->click();
    QApplication::processEvents();
    // The range is wider than the three stored calls, and the read one must be gone as well. The
    // store is already empty here, before the tick that takes the row away.
    EXPECT_TRUE(VelmoraTeamDataManager::getReceivedAprsDataInDBInRange({0, 10}, AprsData::kHelp).isEmpty());
    tick();
    EXPECT_EQ(names(screen), QStringList{QStringLiteral("Ann")}) << "the conversations stay";
    // Deleting the help calls must leave the message store alone, so Ann's one message is still
    // counted.
    EXPECT_EQ(LocalMessageManager::manager()->countOfMessageOfChatter(kAnn, KorvaIMMessage::UserReceiver), 1);
    SafetyRoutes::shared().openSosMessages.install({});
}

} // namespace

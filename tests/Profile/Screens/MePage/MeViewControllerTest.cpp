/*
 * Runs the me page inside a tab bar, beside another tab, against a loopback server and a recording
 * share backend. Tests prepare the log-in, the stores and the server's answers, then build the
 * tabs and select the me tab, because the page starts some work when it is made and some when it
 * is shown. Changes then arrive as posted notices or as an advanced clock, and the results are
 * read from the header, the menu, the tab's badge, the stores and the server's list of requests.
 * Routes to other screens are replaced by small callbacks that record the call.
 */
#include "Account/Services/LoggedInTestFixture.h"
#include "Platform/UI/UiTestSupport.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestUtilities.h"

#include "Base/Lifecycle/LifecycleNames.h"
#include "Base/Network/InternetReachability.h"
#include "Controls/Badges/BadgeView.h"
#include "Controls/Badges/TabBarBadge.h"
#include "Controls/Forms/SettingCell.h"
#include "Controls/Forms/SettingView.h"
#include "Controls/Popups/QXPopupView.h"
#include "Controls/WebPage/QWebViewController.h"
#include "Account/Services/AccountManager.h"
#include "Account/Services/AccountBusinessHandler.h"
#include "Account/Services/LoginManager.h"
#include "Controls/Editors/SettingTextViewController.h"
#include "Outings/Services/Business/KRActivityBusinessHandle.h"
#include "Outings/Services/Events/ActivityManager.h"
#include "Profile/Screens/Editor/UserInfoProfieTableViewController.h"
#include "Core/Network/ServerEnvironment.h"
#include "Feed/Services/Model/DynamicInfo.h"
#include "Feed/Services/Publishing/QXDynamicIssueManager.h"
#include "Messaging/Services/Messages/AprsData.h"
#include "Messaging/Services/Store/ContactMananger.h"
#include "Messaging/Services/Store/LocalMessageManager.h"
#include "Messaging/Services/Teams/TeamBusinessHandler.h"
#include "Messaging/Services/Users/KorvaIMBaseUserInfo.h"
#include "Messaging/Services/Users/KorvaIMPositionUserInfo.h"
#include "Platform/Device/SocialShare.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/KeyedArchiver.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TabBarController.h"
#include "Platform/UI/Window.h"
#include "Profile/Services/Experience/ExperiInfoDataManager.h"
#include "Profile/Services/Experience/LevelAchievementHandle.h"
#include "Profile/Logic/Friends/FriendListLogic.h"
#include "Profile/Services/Level/LevelUpModel.h"
#include "Profile/Screens/MePage/MeViewController.h"
#include "Outings/OutingsRoutes.h"
#include "Profile/ProfileRoutes.h"
#include "Share/ShareRoutes.h"
#include "Teams/TeamsRoutes.h"
#include "Safety/Services/Aprs/VelmoraTeamDataManager.h"
#include "Share/Services/Wrapper/UMShareModel.h"
#include "Core/Files/LocalFileManager.h"
#include "Outings/Services/Certification/GuideBusinessHandler.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QTest>

using platform::Clock;
using platform::NotificationCenter;
using platform::UserDefaults;

namespace {

// An empty page that only takes the first tab, so that the me page can exist without being shown.
class OtherTabScreen : public platform::ViewController
{
};

// A chat message from the given sender. The second is added to a fixed time, so messages made with
// different values do not share a timestamp.
KorvaIMMessagePtr unreadChat(qint64 sender, int second)
{
    auto message = KorvaIMMessage::create();
    KorvaIMMessageHeader header;
    header.senderID = sender;
    header.time = QDateTime::fromSecsSinceEpoch(1'700'000'000 + second, Qt::UTC);
    message->setMessageHeader(header);
    message->setTextBody(QStringLiteral("hi"));
    return message;
}

} // namespace

// The me page as the tab bar holds it: the me tab beside another one, in the window.
class MePageTest : public UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        // The server must listen before its addresses are written to the settings, since they are
        // taken from the running server.
        ASSERT_TRUE(m_server.listen());
        UserDefaults::standardUserDefaults().setObject(m_server.url(QStringLiteral("/")), kBaseUrlSetting);
        // This address is also the origin that award pages are compared with, so pages of the
        // loopback server count as the maker's own.
        UserDefaults::standardUserDefaults().setObject(m_server.url(QStringLiteral("/web/")), kWebBaseUrlSetting);
        m_share = std::make_shared<platform::RecordingSocialShare>();
        // All four targets are reported as installed, so that no share is dropped because its
        // application is missing.
        m_share->installed = {UMSocialPlatformType_QQ, UMSocialPlatformType_Qzone, UMSocialPlatformType_WechatSession,
                              UMSocialPlatformType_WechatTimeLine};
        platform::SocialShare::setBackend(m_share);
        account_testing::installAccountWiring();
    }

    void TearDown() override
    {
        // The routes are shared between tests and the callbacks refer to local variables of the
        // finished test, so they are emptied before anything else is taken down.
        ProfileRoutes::shared().showLevelUpPopup.install({});
        ShareRoutes::shared().showSharePopup.install({});
        TeamsRoutes::shared().openMyTeams.install({});
        m_tabs = nullptr;
        // The window goes while the share backend and the base fixture are still in place, as the
        // page may still use them while it is destroyed.
        m_window.reset();
        platform::SocialShare::setBackend({});
        UiTest::TearDown();
    }

    // Marks the user as logged in and then switches the stores to the same id, so that messages,
    // friends and experience saved by a test belong to this user. It has to run before a test
    // fills a store.
    void logIn(qint64 uid = 42)
    {
        account_testing::markLoggedIn(uid, QStringLiteral("0a0b"), QString::fromUtf8("山野行者"));
        account_testing::useStoresOf(uid);
    }

    // The page made first, as the tab bar makes it at launch; the window shows the other tab.
    void showTabs()
    {
        m_page = new MeViewController;
        m_other = new OtherTabScreen;
        m_tabs = new platform::TabBarController;
        // The me page is at index 1. The first tab is the selected one at the start, which leaves
        // the me page made but not shown.
        m_tabs->setViewControllers({new platform::NavigationController(m_other), new platform::NavigationController(m_page)});
        m_window = std::make_unique<platform::Window>();
        m_window->setRootViewController(m_tabs);
        m_window->makeKeyAndVisible();
        QApplication::processEvents();
    }

    // Shows the me page as the application would, including the step that is done outside the
    // page. The events are processed so that the appearance has taken effect on return.
    void selectMeTab()
    {
        m_tabs->setSelectedIndex(1);
        // What the application's screen hooks do for a page that hides its bar.
        if (m_page->hideNavigationBarOnViewAppear())
            m_page->navigationController()->setNavigationBarHidden(true, false);
        QApplication::processEvents();
    }

    // Null as long as the tab has no number, so callers test the pointer before they read the
    // text.
    const BadgeView *meTabCount() const { return TabBarBadge::countOnItemIndex(*m_tabs->tabBar(), 1); }

    testing_support::LoopbackHttpServer m_server;
    std::shared_ptr<platform::RecordingSocialShare> m_share;
    std::unique_ptr<platform::Window> m_window;
    platform::TabBarController *m_tabs = nullptr;
    MeViewController *m_page = nullptr;
    OtherTabScreen *m_other = nullptr;
};

TEST_F(MePageTest, TheBadgeAndCountersFollowTheStoresFromLaunch)
{
    logIn();
    auto contacts = ContactMananger::manager();
    // Two stored friends, the number the header has to show.
    for (qint64 uid : {1001, 1002}) {
        auto user = std::make_shared<KorvaIMBaseUserInfo>();
        user->uid = uid;
        ASSERT_TRUE(contacts->saveUserInfo(user, true));
    }
    // Three unread chats from one sender, told apart by their time. Together with the radio
    // message below they make the 4 on the tab.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(LocalMessageManager::manager()->saveMessage(unreadChat(1001, i)));
    auto radio = AprsData::aprsDataOfType(2);
    ASSERT_NE(radio, nullptr);
    radio->isReceivedMessage = true;
    // A received but unread radio message. It lives in another store than the chats, so the 4 can
    // only come from adding up both.
    radio->setHasRead(false);
    radio->time = QDateTime::fromSecsSinceEpoch(1'700'000'100, Qt::UTC);
    ASSERT_TRUE(VelmoraTeamDataManager::saveAprsData(radio));
    m_server.route("GET", QStringLiteral("/userInfoExt"), [](const testing_support::HttpRequestRecord &) {
        return testing_support::HttpResponse::json(QVariantMap{{QStringLiteral("errCode"), 0},
                                                               {QStringLiteral("trackCount"), 12},
                                                               {QStringLiteral("illumineAchieveCount"), 4},
                                                               {QStringLiteral("waitIllumineAchieveCount"), 1}});
    });
    m_server.route("GET", QStringLiteral("/reqHasNew"), [](const testing_support::HttpRequestRecord &) {
        return testing_support::HttpResponse::json(QVariantMap{{QStringLiteral("errCode"), 0},
                                                               {QStringLiteral("hasNewAchieve"), true}});
    });
    showTabs();

    // About 2 s after start-up the tab has its number, the page's view still not loaded.
    Clock::advance(MeViewController::kFirstBadgeDelay);
    ASSERT_TRUE(testing_support::waitUntil([&] { return meTabCount() && meTabCount()->text() == QStringLiteral("4"); }))
        << "three chats and one radio message";

    selectMeTab();
    ASSERT_TRUE(m_page->isViewLoaded());
    QXMeInfoView *header = m_page->meInfoView();
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->myFriendCount(), 2u);
    // The header and the tab must agree on the unread number, although the header came into being
    // later.
    ASSERT_TRUE(testing_support::waitUntil([&] { return header->unReadMessageCount() == 4u; }));
    // Both delays are passed in one step, so that the counts and the album numbers from the server
    // are due when the menu is read.
    Clock::advance(MeViewController::kUpdateCountsDelay + MeViewController::kAlbumNumDelay);
    QXMeMenuView *menu = m_page->meMenuView();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(testing_support::waitUntil([&] {
        // Only the end of the text is compared: the part before it counts the tracks on the
        // device, the "12" comes from the server.
        return menu->menuItem(QXMeMenuView::Tracks).detailText.endsWith(QString::fromUtf8("12条云端"));
    }));
    EXPECT_EQ(menu->menuItem(QXMeMenuView::Medals).detailText, QString::fromUtf8("4点亮,1待点亮"));
    ASSERT_TRUE(testing_support::waitUntil([&] { return menu->menuItem(QXMeMenuView::Medals).showRedPoint; }))
        << "a medal waits to be lit";
    EXPECT_TRUE(UserDefaults::standardUserDefaults().boolForKey(QString::fromLatin1(LevelAchievementHandle::kMedalFlagKey)));
    testing_support::renderToPng(*m_window, QStringLiteral("Profile/MeViewController"));
    // Brings the lower rows into view first, because the cell is looked up right after and the
    // picture should show them.
    m_page->tableView()->scrollToRowAtIndexPath({4, 4}, platform::TableView::ScrollPosition::Bottom, false);
    QApplication::processEvents();
    ASSERT_NE(m_page->tableView()->cellForRowAtIndexPath({4, 1}), nullptr);
    EXPECT_NE(dynamic_cast<SettingCell *>(m_page->tableView()->cellForRowAtIndexPath({4, 1})), nullptr)
        << "the binding row shows the bound accounts";
    testing_support::renderToPng(*m_window, QStringLiteral("Profile/MeViewController-rows"));

    // Reading the chats: the next heartbeat takes them off.
    LocalMessageManager::manager()->clearUnreadCountForChatter(1001, 0);
    // Clearing the store alone is not what updates the tab; the heartbeat starts the recount. Of
    // the 4, three were chats, which leaves the radio message.
    NotificationCenter::defaultCenter().post(kHeartBeatNote);
    ASSERT_TRUE(testing_support::waitUntil([&] { return meTabCount() && meTabCount()->text() == QStringLiteral("1"); }));
    EXPECT_EQ(header->unReadMessageCount(), 1u);

    // A removal is a recount: the store still holds both friends.
    NotificationCenter::defaultCenter().post(DidRemoveFriendNote{});
    QApplication::processEvents();
    EXPECT_EQ(header->myFriendCount(), 2u);

    // Removed from a team with none stored: the counter stays at zero, not a wrapped count.
    header->setMyTeamCount(0);
    NotificationCenter::defaultCenter().post(TeamBeenReomvedFromTeamNote{});
    NotificationCenter::defaultCenter().post(QuitFromTeamNote{});
    QApplication::processEvents();
    EXPECT_EQ(header->myTeamCount(), 0u);

    // The certification form was sent: the header shows it under review.
    NotificationCenter::defaultCenter().post(kGuideAuthenticationSubmitdNote);
    QApplication::processEvents();
    EXPECT_EQ(header->guideAuthenticationStatus(), 2);

    // Signing out clears what the server counted and leaves what the device holds.
    const QString localPart = menu->menuItem(QXMeMenuView::Tracks).detailText.section(QLatin1Char(','), 0, 0);
    // The login state is cleared before the notice is posted, so the page already finds nobody
    // logged in when it handles it.
    AccountManager::setHasLoggedIn(false);
    NotificationCenter::defaultCenter().post(kDidFinishSignOutBusinessHandleNote);
    QApplication::processEvents();
    EXPECT_EQ(menu->menuItem(QXMeMenuView::Tracks).detailText, localPart + QString::fromUtf8(",0条云端"));
    EXPECT_EQ(menu->menuItem(QXMeMenuView::Medals).detailText, QString::fromUtf8("0点亮,0待点亮"));
    EXPECT_FALSE(menu->menuItem(QXMeMenuView::Medals).showRedPoint);
}

TEST_F(MePageTest, ALevelUpSeenOnAnotherTabIsCelebratedOnceWhenTheMeTabShows)
{
    logIn();
    // The server reports level 3 with a lottery award each time it is asked, so whether a popup
    // appears depends on the page and the stored level.
    m_server.route("GET", QStringLiteral("/achieve/upLevelInfo"), [&](const testing_support::HttpRequestRecord &) {
        return testing_support::HttpResponse::json(
            QVariantMap{{QStringLiteral("level"), 3},
                        {QStringLiteral("trackCount"), 20},
                        {QStringLiteral("awards"),
                         QVariantList{QVariantMap{{QStringLiteral("type"), 3}, {QStringLiteral("num"), 1},
                                                  {QStringLiteral("url"), m_server.url(QStringLiteral("/web/lottery"))}}}}});
    });
    QList<qint64> popups;
    // Keeps the callback the page passed to the popup, so that the test can tap awards later
    // without a real award strip.
    std::function<void(const QString &)> awardClick;
    // Records the level and shows a plain popup in place of the real content. The popup has to be
    // returned, because the page keeps it and hides it when it is left.
    ProfileRoutes::shared().showLevelUpPopup.install(
        [&](platform::ViewController *from, const LevelUpModel &model, std::function<void(const QString &)> clicked) {
            popups.append(model.level);
            awardClick = clicked;
            auto *popup = new QXPopupView(from->view());
            popup->show();
            return popup;
        });
    showTabs();
    // With 2 stored and 3 reported there is a level to celebrate. It is stored after the tabs are
    // built and before any event brings an answer.
    ASSERT_TRUE(m_page->logic().storeCelebratedLevel(42, 2)); // as the login stored it
    // The user moves on to the other tab before the answer comes.
    m_tabs->setSelectedIndex(1);
    // Both selections happen without processing events in between, so the page has asked the
    // server but is hidden again when the reply arrives.
    m_tabs->setSelectedIndex(0);
    ASSERT_TRUE(testing_support::waitUntil([&] { return !m_server.requestsTo(QStringLiteral("/achieve/upLevelInfo")).isEmpty(); }));
    // That nothing happens cannot be waited for, so the reply is given a fixed time to be handled.
    QTest::qWait(100); // the reply's delivery
    EXPECT_TRUE(popups.isEmpty()) << "not shown on another tab";
    // If the level were stored now, the showing below would find nothing new and the level-up
    // would be lost.
    EXPECT_EQ(m_page->logic().celebratedLevel(42), 2) << "and not stored as seen";

    selectMeTab();
    ASSERT_TRUE(testing_support::waitUntil([&] { return popups.size() == 1; }));
    EXPECT_EQ(popups.first(), 3);
    // Stored together with the popup, which is what keeps the next showing quiet.
    EXPECT_EQ(m_page->logic().celebratedLevel(42), 3);
    EXPECT_NE(m_page->levelPopupView(), nullptr);

    // A tapped award opens its page, with the user's identity only on the maker's own origin.
    ASSERT_TRUE(awardClick);
    struct AwardCase { QString url; bool identity; };
    // The first page lies on the loopback server, whose address is the web base address, so it
    // gets the identity; the second is on another host and opens without it.
    const AwardCase awards[] = {{m_server.url(QStringLiteral("/web/coupon")), true},
                                {QStringLiteral("https://coupons.example.com/c"), false}};
    for (const AwardCase &c : awards) {
        awardClick(c.url);
        QApplication::processEvents();
        auto *page = dynamic_cast<QWebViewController *>(m_page->navigationController()->topViewController());
        ASSERT_NE(page, nullptr) << c.url.toStdString();
        EXPECT_EQ(page->auth(), c.identity) << c.url.toStdString();
        // Back to the me page after every award, so that the next one is checked on its own and
        // the refused address below finds the me page on top.
        m_page->navigationController()->popToRootViewController(false);
        QApplication::processEvents();
    }
    awardClick(QStringLiteral("javascript:alert(1)"));
    QApplication::processEvents();
    EXPECT_EQ(m_page->navigationController()->topViewController(), m_page) << "not a web page: nothing opens";

    // Showing the tab again reports the same level: nothing more.
    m_tabs->setSelectedIndex(0);
    QApplication::processEvents();
    EXPECT_TRUE(m_page->levelPopupView() == nullptr || !m_page->levelPopupView()->isVisible())
        << "leaving the page hides its popup";
    // Counted before the tab is selected, so that the wait below proves that this showing asked
    // the server again and that the missing popup is not due to a missing request.
    const int asked = m_server.requestsTo(QStringLiteral("/achieve/upLevelInfo")).size();
    selectMeTab();
    ASSERT_TRUE(testing_support::waitUntil(
        [&] { return m_server.requestsTo(QStringLiteral("/achieve/upLevelInfo")).size() > asked; }));
    QTest::qWait(100);
    // The answer is again 3, equal to the stored level, so the popup of the first celebration
    // remains the only one.
    EXPECT_EQ(popups.size(), 1);
}

// Recommending earns the type-7 experience for each share that went out, and for QQ and Qzone
// also at the tap; a cancelled WeChat share earns nothing.
TEST_F(MePageTest, RecommendingTheApplicationEarnsExperienceAtTheQqTapAndForAShareThatWentOut)
{
    logIn();
    QString chosen = QStringLiteral("UMShareToQQ");
    QStringList titles;
    // Picks the current target at once, as if the user had tapped it, and notes the title. The
    // target is read by reference, so every round of the loop can change it.
    ShareRoutes::shared().showSharePopup.install(
        [&](platform::ViewController *, const QString &title, std::function<void(const QString &)> picked) {
            titles.append(title);
            picked(chosen);
        });
    showTabs();
    selectMeTab();
    // Counts the type-7 records that wait for upload. They stay in the store across the rounds, so
    // the expected numbers are running totals.
    const auto typeSevenRecords = [] {
        const auto records = ExperiInfoDataManager::manager<ExperiInfoDataManager>()->unUploadExpsWithUserId(42);
        return std::count_if(records.cbegin(), records.cend(), [](const ExperiInfoPtr &r) { return r->type == 7; });
    };

    struct Case
    {
        const char *platform;
        platform::RecordingSocialShare::Outcome outcome;
        long long records; // type-7 records so far
        const char *why;
    };
    using Outcome = platform::RecordingSocialShare::Outcome;
    // Running totals: the cancelled QQ share adds 1 for the tap, the successful one adds 2 and
    // makes 3, the cancelled WeChat share adds nothing, and the successful one adds 1 and makes 4.
    const Case cases[] = {
        {"UMShareToQQ", Outcome::Cancel, 1, "a cancelled QQ share: the tap's"},
        {"UMShareToQQ", Outcome::Success, 3, "a QQ share that went out: tap and success"},
        {"UMShareToWechatSession", Outcome::Cancel, 3, "a cancelled WeChat share earns nothing"},
        {"UMShareToWechatSession", Outcome::Success, 4, "a WeChat share that went out: once"},
    };
    for (const Case &c : cases) {
        chosen = QString::fromLatin1(c.platform);
        m_share->outcome = c.outcome;
        const qsizetype before = m_share->shares.size();
        m_page->showRecommendPopup();
        QApplication::processEvents();
        // A cancelled share reaches the backend as well, so the number of shares grows by one in
        // every round, whatever the outcome.
        ASSERT_EQ(m_share->shares.size(), before + 1) << c.why;
        EXPECT_EQ(typeSevenRecords(), c.records) << c.why;
    }
    EXPECT_EQ(titles.first(), QString::fromUtf8("推荐给好友"));
    // Index 1 is the successful QQ share, the second round of the loop.
    EXPECT_EQ(m_share->shares.at(1).platform, UMSocialPlatformType_QQ);
    ASSERT_TRUE(m_share->shares.at(1).message.object.has_value());
    EXPECT_EQ(m_share->shares.at(1).message.object->url, m_page->logic().applicationLink());
}

TEST_F(MePageTest, APublishedPostIsSharedAsItsComposerAsked)
{
    showTabs(); // the me tab is not shown: the share is a start-up observer
    struct Case { qint64 shareType; bool composed; QList<qint64> platforms; const char *why; };
    // The share type chooses the targets, but only for a post that came from the composer: the
    // last row has the Qzone type and still shares nothing.
    const Case cases[] = {
        {1, true, {UMSocialPlatformType_Qzone}, "the Qzone toggle"},
        {2, true, {UMSocialPlatformType_WechatTimeLine}, "the WeChat toggle"},
        {0, true, {}, "no toggle, no share"},
        {1, false, {}, "a post the system made"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        // The recording is emptied for every row, so that the platforms found below belong to this
        // post alone.
        m_share->shares.clear();
        auto post = std::make_shared<DynamicInfo>();
        post->dynamicId = 77;
        post->shareType = c.shareType;
        // The notice carries the post and whether it was composed by the user; the post is also
        // passed along as the notice's object.
        NotificationCenter::defaultCenter().post(DynamicIssueSuccessNote{post, c.composed}, post.get());
        QApplication::processEvents();
        QList<qint64> platforms;
        for (const auto &share : m_share->shares)
            platforms.append(share.platform);
        EXPECT_EQ(platforms, c.platforms);
        if (!m_share->shares.isEmpty()) {
            ASSERT_TRUE(m_share->shares.first().message.object.has_value());
            EXPECT_FALSE(m_share->shares.first().message.object->thumbnail.isNull()) << "the logo when no picture is cached";
        }
    }
}

TEST_F(MePageTest, WithoutANetworkTheGridHasTheWarningBarAndTheRowsStayUsable)
{
    // Set before the page is made, so it finds no network from the start.
    InternetReachability::setStatusOverride([] { return InternetReachability::NotReachable; });
    showTabs();
    selectMeTab();
    EXPECT_FALSE(m_page->hasNet());
    EXPECT_EQ(m_page->heightForHeaderInSection(m_page->tableView(), 0), 30);
    // The header is asked for directly and not through the table, so the test has to delete the
    // bar itself.
    QWidget *bar = m_page->viewForHeaderInSection(m_page->tableView(), 0);
    ASSERT_NE(bar, nullptr);
    const auto buttons = bar->findChildren<QAbstractButton *>();
    // The bar has exactly one button, and the warning is that button's text.
    ASSERT_EQ(buttons.size(), 1);
    EXPECT_EQ(buttons.first()->text(), QString::fromUtf8("无法连接到网络，请检查网络连接"));
    delete bar;
    testing_support::renderToPng(*m_window, QStringLiteral("Profile/MeViewController-noNetwork"));

    int myTeams = 0;
    TeamsRoutes::shared().openMyTeams.install([&](platform::ViewController *) { ++myTeams; });
    // Calls the page's handler as the counter row would. Nobody is logged in in this test and the
    // network is off, so the count proves that neither is required.
    m_page->infoViewCountMenuViewClickAtIndex(m_page->meInfoView(), QXCountMenuView::TeamIndex);
    EXPECT_EQ(myTeams, 1) << "my teams opens without a login or a network";
    // Gives the real network state back, as the override is not tied to this test's page.
    InternetReachability::setStatusOverride({});
}

TEST_F(MePageTest, TheResumeReminderIsInjectedOncePerUser)
{
    logIn();
    // The server asks for the reminder in every reply, so it is the page that has to remember that
    // this user already had it.
    m_server.route("GET", QStringLiteral("/userInfoExt"), [](const testing_support::HttpRequestRecord &) {
        return testing_support::HttpResponse::json(
            QVariantMap{{QStringLiteral("errCode"), 0}, {QStringLiteral("editResumeRemind"), 1}});
    });
    showTabs();
    selectMeTab();
    // Counts the unread notices of the sender the reminder is filed under, read from the store and
    // not from the page.
    const auto reminders = [] {
        return LocalMessageManager::manager()->countOfUnreadMessageOfChatter(-2, KorvaIMMessage::NoticeReceiver);
    };
    for (int reply = 1; reply <= 2; ++reply) {
        m_page->updateAlbumeNum();
        // At least as many requests as rounds, not exactly as many, because showing the tab may
        // have asked as well.
        ASSERT_TRUE(testing_support::waitUntil(
            [&] { return m_server.requestsTo(QStringLiteral("/userInfoExt")).size() >= reply; }));
        // Waits until no reply is outstanding, so that every round has been handled before the
        // reminders are counted.
        ASSERT_TRUE(testing_support::waitUntil([&] { return m_page->userAssistObject()->pendingRequestCount() == 0; }));
        QApplication::processEvents();
    }
    ASSERT_TRUE(testing_support::waitUntil([&] { return reminders() >= 1; }));
    EXPECT_EQ(reminders(), 1) << "later replies keep the flag at 1 and inject nothing";
    // The flag's key contains the user's id, so another user on the same device gets a reminder of
    // their own.
    EXPECT_TRUE(UserDefaults::standardUserDefaults().boolForKey(MePageLogic::resumeRemindKey(42)));
}

// The certification state lives on the user: the server's answer and the certification's own
// notices are kept there and outlive the page; the mark after the name opens the form.
TEST_F(MePageTest, TheCertificationIsKeptOnTheUserAndItsMarkOpensTheForm)
{
    logIn();
    m_server.route("GET", QStringLiteral("/authenticationStatus"), [](const testing_support::HttpRequestRecord &) {
        // Status 3 is the state in which the mark after the name is shown.
        return testing_support::HttpResponse::json(
            QVariantMap{{QStringLiteral("errCode"), 0},
                        {QStringLiteral("guideAuthentication"),
                         QVariantMap{{QStringLiteral("status"), 3}, {QStringLiteral("score"), 4.5}, {QStringLiteral("level"), 2}}}});
    });
    int forms = 0;
    OutingsRoutes::shared().openLeaderCertification.install([&forms](platform::ViewController *) { ++forms; });
    showTabs();
    selectMeTab();
    // Waits for the session's user and not for the header, since that is where the state has to
    // arrive.
    ASSERT_TRUE(testing_support::waitUntil([] {
        QApplication::processEvents();
        const auto user = AccountManager::loggedInUserInfo();
        return user && user->guideAuthenticationStatus() == 3;
    }));
    // Reads the file and not the session, to prove that the state would still be there after a
    // restart.
    const auto stored = platform::KeyedArchiver::unarchiveObjectWithFile(
        QDir(LocalFileManager::documentDirectory()).filePath(kLoggedUserInfoFileName));
    ASSERT_TRUE(stored);
    EXPECT_EQ(KorvaIMPositionUserInfo::initWithCoder(stored->toMap())->guideAuthenticationStatus(), 3) << "stored with the user";

    QXMeInfoView *header = m_page->meInfoView();
    ASSERT_TRUE(header);
    EXPECT_TRUE(header->showsCertification());
    // The area is taken from the header itself, so the tap hits the mark wherever the layout has
    // put it. It is empty when there is no mark, hence the check before the tap.
    const QRectF mark = header->certificationMarkArea();
    ASSERT_FALSE(mark.isEmpty());
    header->nameTappedAt(mark.center());
    EXPECT_EQ(forms, 1) << "the mark opens the certification form";
    EXPECT_LE(header->levelArea().right(), mark.left()) << "the level strip stays left of the mark";

    NotificationCenter::defaultCenter().post(kGuideAuthenticationSubmitdNote);
    // Checked without processing events: the notice is handled while it is being posted. Status 2
    // takes the place of 3, and with it the mark disappears.
    EXPECT_EQ(AccountManager::loggedInUserInfo()->guideAuthenticationStatus(), 2);
    EXPECT_FALSE(header->showsCertification());
    OutingsRoutes::shared().openLeaderCertification.install({});
}

// The header's signature is the user's own: heard from the launch's refresh, kept through a log-in
// reply and other screens' saves that carry none, changed by the profile editor, and a blank one
// shows nothing.
TEST_F(MePageTest, TheHeaderShowsTheUsersOwnSignatureThroughEveryRewrite)
{
    logIn();
    // The server's memory of the signature. The query route reads it and the change route writes
    // it, so a later refresh returns what the editor has sent.
    QString serverSignature = QString::fromUtf8("山在那里");
    m_server.route("*", QStringLiteral("/queryUserInfo"), [&](const testing_support::HttpRequestRecord &) {
        return testing_support::HttpResponse::json(
            QVariantMap{{QStringLiteral("errCode"), 0},
                        {QStringLiteral("userInfo"), QVariantMap{{QStringLiteral("userId"), 42},
                                                                 {QStringLiteral("nickName"), QString::fromUtf8("山野行者")},
                                                                 {QStringLiteral("signature"), serverSignature}}}});
    });
    m_server.route("*", QStringLiteral("/modifyUserProperty"), [&](const testing_support::HttpRequestRecord &request) {
        // Accepts the value from the body or from the query, whichever the request uses.
        const QString value = request.bodyValue(QStringLiteral("value")).value_or(request.queryValue(QStringLiteral("value")).value_or(QString()));
        if (value.startsWith(QStringLiteral("signature=")))
            serverSignature = value.mid(10);
        return testing_support::HttpResponse::json(QVariantMap{{QStringLiteral("errCode"), 0}});
    });
    const auto signature = [] {
        const auto user = AccountManager::loggedInUserInfo();
        return user && user->signature ? *user->signature : QStringLiteral("<none>");
    };
    // Done before the page exists, so the page finds the signature already on the user when it is
    // first shown.
    AccountBusinessHandler::refreshAccountUserInfo();
    ASSERT_TRUE(testing_support::waitUntil([&] { return signature() == QString::fromUtf8("山在那里"); }));

    showTabs();
    selectMeTab();
    QXMeInfoView *header = m_page->meInfoView();
    ASSERT_TRUE(header);
    EXPECT_EQ(header->signatureLabel()->text(), QString::fromUtf8("山在那里"));

    // Another screen's save of the account, then a log-in reply without the signature.
    auto saved = std::make_shared<KorvaIMPositionUserInfo>(*AccountManager::loggedInUserInfo());
    saved->height = 180;
    AccountManager::saveLoggedUserInfo(saved);
    // This reply names the user but has no signature field. A missing field means that nothing was
    // said, so the old text has to stay and not be cleared.
    NotificationCenter::defaultCenter().post(DidReceivedUserLogResponseNote{
        QVariantMap{{QStringLiteral("authCode"), QStringLiteral("0a0b")},
                    {QStringLiteral("UserInfoHttp"), QVariantMap{{QStringLiteral("userId"), 42},
                                                                 {QStringLiteral("nickName"), QString::fromUtf8("山野行者")}}}},
        QStringLiteral("auth"), 0});
    NotificationCenter::defaultCenter().post(kDidFinishLogBusinessHandleNote);
    QApplication::processEvents();
    EXPECT_EQ(header->signatureLabel()->text(), QString::fromUtf8("山在那里")) << "nothing said about it: it stays";

    // The profile editor's change shows once the server took it.
    ProfileRoutes::install();
    // The editor is pushed on the me page's own stack, which leaves the header alive underneath so
    // that it can still be read.
    ProfileRoutes::shared().openProfileEditor(m_page);
    auto *editor = qobject_cast<UserInfoProfieTableViewController *>(m_page->navigationController()->topViewController());
    ASSERT_TRUE(editor);
    // The first request was the refresh at the start, so the second is the editor's. Waiting for
    // it keeps its reply from arriving in the middle of the changes below.
    ASSERT_TRUE(testing_support::waitUntil([&] { return m_server.requestsTo(QStringLiteral("/queryUserInfo")).size() >= 2; }));
    QApplication::processEvents();
    // The first text is an ordinary change, the second consists of three blanks.
    for (const QString &typed : {QString::fromUtf8("向山而行"), QStringLiteral("   ")}) {
        // Stands for the text editor's save. The sending controller is null, and the cast gives
        // the null a type, so the matching handler is called.
        editor->didSaveWithText(static_cast<SettingTextViewController *>(nullptr), typed, std::nullopt);
        // The user keeps the text exactly as typed, blanks included; it is only the header that
        // shows a blank signature as empty.
        ASSERT_TRUE(testing_support::waitUntil([&] { return signature() == typed; })) << typed.toStdString();
        QApplication::processEvents();
        EXPECT_EQ(header->signatureLabel()->text(), typed.trimmed().isEmpty() ? QString() : typed)
            << "a blank signature shows nothing";
    }
    m_page->navigationController()->popToRootViewController(false);
    QApplication::processEvents();
}

// The user's events are brought up to date with the server at each showing, after a log-in and
// on the two event notes, so that one joined elsewhere reaches this device's store; an event the
// sync itself stores asks nothing more, and nobody logged in asks nothing.
TEST_F(MePageTest, TheUsersEventsAreBroughtUpToDateAtEachShowingAndOnTheirNotes)
{
    logIn();
    const QString sync = QStringLiteral("/activity/reqMyActivityInfo");
    // The same single event in every reply. Its start and end are in milliseconds and 86,400,000
    // apart, which is one day.
    m_server.route("GET", sync, [](const testing_support::HttpRequestRecord &) {
        return testing_support::HttpResponse::json(QVariantMap{
            {QStringLiteral("errCode"), 0},
            {QStringLiteral("activityInfo"),
             QVariantList{QVariantMap{{"activityId", 501}, {"activityName", QString::fromUtf8("周末穿越")},
                                      {"startGmtTime", 1'700'000'000'000LL}, {"endGmtTime", 1'700'086'400'000LL},
                                      {"activityGroup", QStringLiteral("G1")}, {"groupId", 1}, {"trackId", 9},
                                      {"activityUpdateTime", 4}, {"points", QVariantList{}}, {"isVolunteer", "0"},
                                      {"eventType", 2}}}}});
    });
    // The number of sync requests the server has seen so far, whatever caused them.
    const auto syncs = [&] { return int(m_server.requestsTo(sync).size()); };
    // One per event of each reply handled: a sync still waiting for its reply is joined, not repeated.
    int handled = 0;
    // Identifies this observer, so that it can be removed at the end, before the counter it refers
    // to goes away.
    QObject observer;
    NotificationCenter::defaultCenter().observe<HasUpdateActivityFromeSeverNote>(
        &observer, [&handled](const HasUpdateActivityFromeSeverNote &) { ++handled; });
    // Since every reply contains one event, the number of events handled equals the number of
    // requests once no sync is open. A trigger sent earlier would join the open sync, and the
    // count would not rise.
    const auto settled = [&] { return testing_support::waitUntil([&] { return handled == syncs(); }); };
    showTabs();
    selectMeTab();
    // The sync of a showing comes due with the delayed update of the counts, so the clock is moved
    // past that delay.
    Clock::advance(MeViewController::kUpdateCountsDelay);
    ASSERT_TRUE(testing_support::waitUntil([&] { return syncs() == 1; })) << "the showing";
    // Found by the event's id and its group id, the 501 and 1 from the reply.
    ASSERT_TRUE(testing_support::waitUntil([] { return ActivityManager::sharedManager().activityInfoOfID(501, 1) != nullptr; }))
        << "the event joined on another device is stored here";
    ASSERT_TRUE(settled());
    QApplication::processEvents();
    // Storing an event announces a change too. If the page answered that with another sync, each
    // reply would start the next request without end.
    EXPECT_EQ(syncs(), 1) << "the event the sync stored starts no second one";

    struct Case
    {
        const char *trigger;
        std::function<void()> post;
    };
    const Case cases[] = {
        {"a volunteer change", [] { NotificationCenter::defaultCenter().post(ActivityVolunteerChangeNote{501, true}); }},
        {"an event added", [] { NotificationCenter::defaultCenter().post(DidAddActivityNote{}); }},
        {"a log-in", [] { NotificationCenter::defaultCenter().post(kDidFinishLogBusinessHandleNote); }},
        {"another showing", [this] {
             // The other tab is selected first, because a tab that is already selected does not
             // appear anew.
             m_tabs->setSelectedIndex(0);
             QApplication::processEvents();
             selectMeTab();
             Clock::advance(MeViewController::kUpdateCountsDelay);
         }},
    };
    for (const Case &c : cases) {
        // Taken afresh for every trigger, so each is checked for exactly one more request and an
        // extra one from an earlier row does not count for it.
        const int before = syncs();
        c.post();
        EXPECT_TRUE(testing_support::waitUntil([&] { return syncs() == before + 1; })) << c.trigger;
        // Lets this sync finish before the next trigger is sent, which would otherwise be joined
        // to it.
        ASSERT_TRUE(settled()) << c.trigger;
        QApplication::processEvents();
    }

    // Only the login state is cleared, with no sign-out notice, so the page still hears both event
    // notes and has to check for itself that nobody is logged in.
    AccountManager::setHasLoggedIn(false);
    const int loggedOut = syncs();
    NotificationCenter::defaultCenter().post(DidAddActivityNote{});
    NotificationCenter::defaultCenter().post(ActivityVolunteerChangeNote{501, false});
    QApplication::processEvents();
    EXPECT_EQ(syncs(), loggedOut) << "nobody to sync for";
    // The callback refers to a local counter, so it is taken off the shared notification centre
    // before the test returns.
    NotificationCenter::defaultCenter().removeObserver(&observer);
}

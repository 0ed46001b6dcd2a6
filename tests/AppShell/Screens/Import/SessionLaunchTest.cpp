/*
 * Runs a launched application against two loopback servers, one for HTTP and one for the socket,
 * and checks what a session does from login to forced sign-out. A login starts the socket, and the
 * arrival of the offline-data request at the server is the sign that the connection is ready; each
 * test waits for it before it pushes anything. Idle time is moved by hand through Clock, while
 * socket traffic takes real time, so the tests mix clock steps with waitUntil and spin.
 */
#include "Messaging/Services/Socket/SocketSessionFixture.h"

#include "AppShell/Screens/Import/OpenUrlHelper.h"
#include "AppShell/Screens/Launch/AppDelegate.h"
#include "AppShell/Screens/Launch/LinkStartup.h"
#include "AppShell/Screens/TabBar/HomeMainViewController.h"
#include "Base/Network/InternetReachability.h"
#include "Controls/Notifications/AppMessageNotification.h"
#include "Controls/Notifications/AppNotificationMessageView.h"
#include "Controls/Alerts/AlertView.h"
#include "Account/Services/AccountManager.h"
#include "Account/Services/UserAccountHttpHelper.h"
#include "Core/Network/ServerEnvironment.h"
#include "Platform/Device/PushClient.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/NavigationController.h"
#include "Outings/Screens/Detail/QXOutingActiveDetailViewController.h"

#include "AppShell/Screens/Launch/LaunchTestSupport.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestUtilities.h"

#include <QApplication>
#include <QLabel>
#include <QTimeZone>

using platform::Clock;
using testing_support::LoopbackHttpServer;
using testing_support::LoopbackSocketServer;
using testing_support::waitUntil;

// The whole road: the launched application logs in, opens the socket with the new session,
// keeps it alive, receives pushes and signs out once when the server says the login expired.
class SessionLaunchTest : public SocketSessionTest
{
protected:
    // The HTTP routes and the pinned time must be there before launch, which already sends
    // requests and starts timers. The login flag is cleared first, so each test starts logged out
    // and logs in by itself.
    void SetUp() override
    {
        SocketSessionTest::SetUp();
        AccountManager::setHasLoggedIn(false);
        m_http = std::make_unique<LoopbackHttpServer>();
        ASSERT_TRUE(launch_testing::serveLaunch(*m_http));
        m_http->routeJson("GET", QStringLiteral("/logout"), QVariantMap{{QStringLiteral("errCode"), 0}});
        Clock::setNow(QDateTime(QDate(2026, 5, 12), QTime(10, 0), Qt::UTC));
        m_delegate = std::make_unique<AppDelegate>();
        platform::Application::sharedApplication().setDelegate(m_delegate.get());
        ASSERT_TRUE(platform::Application::sharedApplication().launch({}));
        Clock::advance(1.0); // the main views are up
    }

    // The application lets go of the delegate before it is destroyed, and the HTTP server goes
    // last, so it still answers while the rest is taken down.
    void TearDown() override
    {
        platform::Application::sharedApplication().setDelegate(nullptr);
        m_delegate.reset();
        InternetReachability::setStatusOverride({});
        SocketSessionTest::TearDown();
        m_http.reset();
    }

    int expiryAlerts() const
    {
        // Counts the alert views under the window, so a second alert stacked on the first one
        // shows up as 2.
        return int(m_delegate->window()->findChildren<AlertView *>().size());
    }

    std::unique_ptr<LoopbackHttpServer> m_http;
    std::unique_ptr<AppDelegate> m_delegate;
};

TEST_F(SessionLaunchTest, LoginOpensTheSessionKeepsItAliveAndDeliversPushes)
{
    // The recorder has to observe before the push is sent, or the note checked at the end would be
    // missed.
    observeSessionNotes();
    const QVariantMap reply{{QStringLiteral("errCode"), 0},
                            {QStringLiteral("authCode"), QStringLiteral("00112233445566778899aabbccddeeff")},
                            {QStringLiteral("UserInfoHttp"), QVariantMap{{QStringLiteral("userId"), 1001}}}};
    // Posting the login reply as a note stands for the HTTP round trip; the login is complete when
    // post returns, as the next line requires.
    platform::NotificationCenter::defaultCenter().post(DidReceivedUserLogResponseNote{reply, QStringLiteral("auth"), 0});
    ASSERT_TRUE(AccountManager::hasLoggedIn());

    // The offline-data request goes out on the new connection with the new session.
    ASSERT_TRUE(waitUntil([&] { return !server().requestsFor(AppDelegate::kSocketOffLineDataCommand).isEmpty(); }));
    const auto ready = server().requestsFor(AppDelegate::kSocketOffLineDataCommand).first();
    EXPECT_EQ(ready.userId, 1001u);
    // The authCode's 32 hex digits are 16 bytes, and the request must carry the session in that
    // binary form.
    EXPECT_EQ(ready.session, sessionBytes());

    Clock::advance(10);
    // Real time for a keep-alive sent too early to reach the server; without it the empty list
    // would prove nothing.
    spin(50);
    EXPECT_TRUE(server().requestsFor(AppDelegate::kSocketKeepAliveCommand).isEmpty()) << "not idle long enough";
    // 10 + 6 = 16 seconds idle in all, so the keep-alive limit is pinned between 10 and 16
    // seconds.
    Clock::advance(6);
    ASSERT_TRUE(waitUntil([&] { return server().requestsFor(AppDelegate::kSocketKeepAliveCommand).size() == 1; }));

    server().push(845, QByteArray("hi"), 3, 1001);
    ASSERT_TRUE(waitUntil([&] { return !recorder().noteInfos(kSeverDataPushNote).isEmpty(); }));
    EXPECT_EQ(recorder().noteInfos(kSeverDataPushNote).first().value(QStringLiteral("userData")).toByteArray(),
              QByteArray("hi"));
}

TEST_F(SessionLaunchTest, ExpiredLoginSignsOutOnceWithOneAlert)
{
    logIn();
    m_delegate->openSocket();
    ASSERT_TRUE(waitUntil([&] { return !server().requestsFor(AppDelegate::kSocketOffLineDataCommand).isEmpty(); }));
    int signOuts = 0;
    platform::NotificationCenter::defaultCenter().addObserver(kSignOutTriggedNote, nullptr,
                                                             [&](const platform::Notification &) { ++signOuts; });

    // Two expiries in a row, as the server may send them.
    const QByteArray expired = LoopbackSocketServer::frame(
        'M', 2, 40, 2, LoopbackSocketServer::responseBody({8800, QStringLiteral("登录已在其他设备"), {}}));
    // Both frames go out in one write, so the second is already on its way while the first signs
    // the user out.
    server().sendRaw(expired + expired);
    ASSERT_TRUE(waitUntil([&] { return m_delegate->isExpiryAlertShowing(); }));
    // The first expiry is enough to end the wait above; this gives the second one time to do harm
    // before the counts are read.
    spin(100);
    EXPECT_EQ(signOuts, 1);
    EXPECT_EQ(expiryAlerts(), 1);
    EXPECT_FALSE(AccountManager::hasLoggedIn());
    const AlertView *alert = m_delegate->window()->findChild<AlertView *>();
    EXPECT_EQ(alert->messageLabel()->text(), QStringLiteral("登录已在其他设备"));
}

TEST_F(SessionLaunchTest, APushNoticeFromTheSocketShowsTheBannerAndItsTapOpensItsLink)
{
    platform::Animation::setEnabled(false);
    logIn();
    m_delegate->openSocket();
    ASSERT_TRUE(waitUntil([&] { return !server().requestsFor(AppDelegate::kSocketOffLineDataCommand).isEmpty(); }));
    ASSERT_EQ(platform::Application::sharedApplication().applicationState(), platform::Application::State::Active);

    const QByteArray notice = R"({"receivedPushType":"umengPush","aps":{"alert":{"title":"活动","body":"周末徒步报名开始"}},)"
                              R"("umengPushLink":"Trevanos.openDetail://type=8&id=77"})";
    server().push(kPushNoticeSocketCommand, notice, 4, 1001);
    ASSERT_TRUE(waitUntil([&] { return AppMessageNotification::isShown(); }));
    // The banner shows a fixed prefix and the alert's body; the title 活动 is left out.
    EXPECT_EQ(AppMessageNotification::textLabel()->text(), QStringLiteral("维克萨途岚宝：周末徒步报名开始"));
    EXPECT_EQ(AppMessageNotification::bannerView()->parentWidget(), m_delegate->window());
    testing_support::renderToPng(*m_delegate->window(), QStringLiteral("AppShell/PushNoticeBanner"));

    // A tap opens the notice's link through the router: the outing's detail.
    AppMessageNotification::bannerView()->tapHandle();
    // Shown over wherever the user is: on the stack the shell shows on top.
    platform::NavigationController *stack = nullptr;
    QXOutingActiveDetailViewController *detail = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        // The link may open its screen on a presented stack or on the selected tab's own, so both
        // are tried, again on each round until the detail is on top.
        stack = dynamic_cast<platform::NavigationController *>(
            HomeMainViewController::topPresentedFrom(m_delegate->homeTabBarViewController()));
        if (!stack)
            stack = m_delegate->homeTabBarViewController()->selectedMainNavigationController();
        detail = stack ? dynamic_cast<QXOutingActiveDetailViewController *>(stack->topViewController()) : nullptr;
        return detail != nullptr;
    }));
    // The id=77 of the notice's link has come through the router as the outing's id.
    EXPECT_EQ(detail->logic().outingId(), 77);
    stack->popViewController(false);

    // A payload past the limit never reaches the banner.
    const QByteArray huge = R"({"receivedPushType":"umengPush","aps":{"alert":{"body":")"
                            + QByteArray(platform::PushClient::kMaxPayloadBytes, 'x') + R"("}}})";
    // The body alone is kMaxPayloadBytes long, so the JSON around it takes the payload over the
    // limit. The old text is kept to show that the banner did not change.
    const QString before = AppMessageNotification::textLabel()->text();
    server().push(kPushNoticeSocketCommand, huge, 5, 1001);
    // The second answer proves that the large push arrived, so an unchanged banner means it was
    // dropped and not merely late.
    ASSERT_TRUE(waitUntil([&] { return server().pushAnswers().size() >= 2; }));
    spin(100);
    EXPECT_EQ(AppMessageNotification::textLabel()->text(), before);
    // The switch is shared by the whole process, so it is turned back on for later tests.
    platform::Animation::setEnabled(true);
}

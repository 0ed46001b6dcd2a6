/*
 * Launches the real AppDelegate inside the simulated platform and checks what it leaves behind in
 * settings, caches, links, server requests and notifications. The fixture swaps the delegate's
 * socket, login state, recording state, notices and URL opening for its own members, and a
 * loopback server answers the HTTP calls. Time is a settable clock: tests step it by seconds or
 * milliseconds around a deadline, while real network answers are awaited with waitUntil. The
 * launch counts as finished one simulated second after it starts, so many tests call launch() and
 * then advance by 1.0 before looking at activation work. Tests that need several installations
 * call TearDown() and SetUp() themselves for each case.
 */
#include "Base/Lifecycle/LifecycleNames.h"
#include "support/CategoryLog.h"
#include "support/LoopbackHttpServer.h"
#include "AppShell/Screens/Launch/LaunchTestSupport.h"
#include "support/PendariTest.h"
#include "support/TestUtilities.h"

#include "AppShell/Screens/Launch/AppDelegate.h"
#include "AppShell/Screens/Launch/AppStoreVersionChecker.h"
#include "Account/Services/UserAccountHttpHelper.h"
#include "Core/Network/StringEncoding.h"
#include "Core/Setting/ServiceConfiguration.h"
#include "Messaging/Logic/Chat/Recent/RecentChatsLogic.h"
#include "Messaging/Services/Store/LocalMessageManager.h"
#include "Platform/Device/DeviceModel.h"
#include "Platform/Device/WebView.h"
#include "AppShell/Services/UsageLog/BehaviorMonitor.h"
#include "Controls/Screens/KorvaViewController.h"
#include "Base/Lifecycle/DeclaredLinks.h"
#include "AppShell/Screens/Launch/UserNotificationManager.h"
#include "Platform/Device/PushClient.h"
#include "Base/Lifecycle/KeepScreenWake.h"
#include "Base/Navigation/Route.h"
#include "Base/Network/URLCache.h"
#include "Core/Network/HttpClientEngine.h"
#include "Core/Network/RemoteImage/ButtonRemoteImage.h"
#include "Controls/Views/ImageViewRemoteImage.h"
#include "Core/Network/ServerEnvironment.h"
#include "Core/Setting/SettingManager.h"
#include "Controls/Alerts/QXAlertView.h"
#include "Map/Services/Location/KRLocationConverter.h"
#include "Map/Services/Location/KRLocationService.h"
#include "Map/Services/Offline/MapAreaDownloadTaskProvider.h"
#include "Map/Services/Offline/MapDownloader.h"
#include "Map/Services/Sources/KRMapSourceManager.h"
#include "Messaging/Services/Messages/KorvaIMMessageBody.h"
#include "Messaging/Services/Socket/KorvaneIMPackageData.h"
#include "Messaging/Services/Socket/KorvaneIMSocketHandle.h"
#include "Messaging/Services/Socket/KorvaneIMSocketLink.h"
#include "Navigation/Services/Engine/NavigationManager.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/Appearance.h"
#include "Platform/Device/LocalNotification.h"
#include "Platform/Device/LocationManager.h"
#include "Points/Services/Model/InterestPointData.h"
#include "Platform/Foundation/KeyedArchiver.h"
#include "Safety/Services/Bluetooth/BlueToothService.h"
#include "Toolbox/Services/Alarm/KDLocationAlarmManager.h"
#include "Toolbox/Services/Alarm/LocationAlarmService.h"
#include "Core/Files/LocalFileManager.h"
#include "Tracks/Services/Helpers/TrackHelper.h"
#include "Tracks/Services/Recording/TrackRecordingManager.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QTcpServer>
#include <QTimeZone>

#include <atomic>

#include <memory>

using platform::Application;
using platform::Clock;
using platform::UserDefaults;
using testing_support::HttpResponse;
using testing_support::LoopbackHttpServer;

namespace {

// Records what the delegate asks of the socket; its last communication is set by the test.
class RecordingSocket : public AppSocketLink
{
public:
    std::optional<QDateTime> lastCommunication() const override { return last; }
    // Only the command number is kept, in sending order; the payload is dropped. Sending does not
    // touch last, so a test that wants the socket to look recently used has to set that field
    // itself.
    void sendData(const QByteArray &, quint16 command) override { sent.append(command); }
    // The answer comes before this call returns, unlike with a real connection. A test can
    // therefore check the delegate's reaction, such as a scheduled retry, directly after
    // openSocket().
    void socketConnect(std::function<void(bool)> completion) override
    {
        ++connects;
        completion(opens);
    }
    void closeSocket() override { ++closes; }

    // Empty stands for a socket that has not communicated yet, which is a different case from a
    // very old time: with no value the delegate sends no keep-alive at all.
    std::optional<QDateTime> last;
    QList<quint16> sent;
    // The result handed to every later connection attempt; switching it in the middle of a test
    // turns the next attempt into a failure or a success.
    bool opens = true;
    int connects = 0;
    int closes = 0;
};

// The messages of the app-shell category.
struct AppShellMessages : testing_support::CategoryLog
{
    // Messages have to be caught while they are written, so an instance is created before the step
    // whose log it checks.
    AppShellMessages() : CategoryLog("pendari.appshell") {}
};

} // namespace

// Gives each test its own server, socket and unlaunched delegate. Nothing is launched in SetUp, so
// a test can first prepare stored settings, links or network state and then call launch(). The
// clock stands still until the test advances it.
class AppDelegateTest : public PendariTest
{
protected:
    void SetUp() override
    {
        PendariTest::SetUp();
        // The server has to be up with the launch's answers before a delegate exists, since the
        // launch itself sends requests such as the device registration.
        m_server = std::make_unique<LoopbackHttpServer>();
        ASSERT_TRUE(launch_testing::serveLaunch(*m_server));
        // Local noon, far from a day boundary.
        Clock::setNow(QDateTime(QDate(2026, 5, 12), QTime(12, 0), Qt::LocalTime).toUTC());
        m_socket = std::make_shared<RecordingSocket>();
        // Constructing the delegate is already enough to make it the current AppNavigation. Its
        // links are replaced right after this, before any launch can use the default ones.
        m_delegate = std::make_unique<AppDelegate>();
        m_delegate->links().socket = m_socket;
        // The login and recording links read the fixture's members at each call, so a test changes
        // the delegate's view of the world by assigning m_loggedIn or m_recordingStatus at any
        // moment, also after the launch.
        m_delegate->links().hasLoggedIn = [this] { return m_loggedIn; };
        m_delegate->links().recordingStatus = [this] { return m_recordingStatus; };
        m_delegate->links().fireLocalNotification = [this](const QString &body, const QString &) { m_notices.append(body); };
        // Each URL is recorded and accepted, so a false answer from handleOpenURL in a test comes
        // from the delegate postponing the URL and not from this router.
        m_delegate->links().handleOpenUrl = [this](const QUrl &url, const QString &) {
            m_handledUrls.append(url);
            return true;
        };
        platform::NotificationCenter::defaultCenter().addObserver(kHeartBeatNote, nullptr,
                                                                 [this](const platform::Notification &) { ++m_ticks; });
    }

    void TearDown() override
    {
        // The delegate goes before the clock resumes and before the server stops, so none of its
        // timers or requests can act on a half dismantled fixture. Members such as m_ticks,
        // m_notices and m_loggedIn are not reset here or in SetUp; a test that runs several rounds
        // in one body carries their values over.
        m_delegate.reset();
        Clock::resume();
        InternetReachability::setStatusOverride({});
        PendariTest::TearDown(); // engines go first, while the server still answers
        m_server.reset();
    }

    // Installs the fixture's delegate and runs the whole launch synchronously. The assertion
    // inside ends only this helper, so the calling test goes on even when the launch is refused.
    void launch(const QVariantMap &options = {})
    {
        Application::sharedApplication().setDelegate(m_delegate.get());
        ASSERT_TRUE(Application::sharedApplication().launch(options));
    }

    LoopbackHttpServer &server() { return *m_server; }

    std::unique_ptr<LoopbackHttpServer> m_server;
    std::shared_ptr<RecordingSocket> m_socket;
    std::unique_ptr<AppDelegate> m_delegate;
    bool m_loggedIn = true;
    int m_recordingStatus = 0;
    int m_ticks = 0;
    QStringList m_notices;
    QList<QUrl> m_handledUrls;
};

TEST_F(AppDelegateTest, LaunchRunsItsStepsInTheFixedOrder)
{
    // The last launch step shows itself only through the idle timer, and with this setting off the
    // idle timer stays enabled. Turning it on first makes the step observable.
    SettingManager::defaultManager().setKeepScreenWake(true);
    // The process starts with the toolkit's own look; the launch installs the application's.
    platform::Appearance::shared() = {};
    AppShellMessages messages;
    auto &defaults = UserDefaults::standardUserDefaults();
    // Each step with what it leaves behind; a step is done before the next one starts.
    struct Step { const char *name; std::function<bool()> done; };
    // The table is both the expected order and the proof of each step. A condition has to be false
    // before its step and stay true afterwards, because it is evaluated again at each later step.
    // The heartbeat may ask for exactly one tick since the clock stands still during the launch,
    // while the request count is a lower bound that further requests do not upset.
    const std::vector<Step> steps = {
        {"setupNetwork", [&] { return defaults.objectForKey(kSocketServerSetting).isValid(); }},
        {"initFileDirectories", [] { return !gDocumentDirectory().isEmpty(); }},
        {"window", [&] { return m_delegate->window() && m_delegate->window()->isVisible(); }},
        {"urlCache", [] { return URLCache::sharedURLCache().isInstalled(); }},
        {"appAppearanceConfig", [] {
             // Two checks in one: the installed look equals the application's own, and that look
             // really carries the expected tint, so a look that was left at its defaults could not
             // pass by being compared with itself.
             const platform::Appearance &look = platform::Appearance::shared();
             return look == platform::Appearance::applicationLook() && look.navigationBarTint == QColor(43, 154, 88);
         }},
        {"publicDataInitial", [&] { return defaults.objectForKey(QStringLiteral("targetStep")).isValid(); }},
        {"heartBeat", [&] { return m_ticks == 1; }},
        {"configUmeng", nullptr},
        {"configUmengPushWithOptions", [] { return platform::PushClient::sharedClient().isRegisteredForRemoteNotifications(); }},
        {"setupNetworkReachability", [&] { return m_delegate->internetReach() != nullptr; }},
        {"checkAndRegisterDevice", [] { return HttpClientEngine::shareClientEngine().apiOperationCount() >= 1; }},
        {"updateUserDirectory", [] { return !gUserDirectory().isEmpty(); }},
        {"startUserInterface", [] { return !SettingManager::defaultManager().defaultMapSourceId().isNull(); }},
        {"intiKeepScreenWake", [] { return Application::sharedApplication().isIdleTimerDisabled(); }},
    };
    QStringList seen;
    // The observer is told of a step once its work is done. It refers to locals of this test, so
    // the launch has to happen while they are in scope.
    m_delegate->setLaunchStepObserver([&](const QString &step) {
        const int index = int(seen.size());
        seen.append(step);
        if (index == 0) {
            EXPECT_TRUE(messages.contains(QStringLiteral("APP START TO LAUNCH")));
        }
        // At step number index, the steps up to and including it must have left their mark and the
        // later ones must not. At "window", index 2, the first three conditions have to hold and
        // "urlCache" onwards must still be false. A step moved forward or backward therefore fails
        // here even if its name is reported in the old place.
        for (int i = 0; i < int(steps.size()); ++i) {
            // configUmeng has no effect this test can observe; only its place in the name list is
            // checked.
            if (!steps[i].done)
                continue;
            EXPECT_EQ(steps[i].done(), i <= index) << steps[i].name << " seen at step " << step.toStdString();
        }
    });
    launch();

    QStringList expected;
    for (const Step &step : steps)
        expected.append(QLatin1String(step.name));
    EXPECT_EQ(seen, expected);
    EXPECT_TRUE(messages.contains(QStringLiteral("return YES")));
    EXPECT_EQ(defaults.stringForKey(QStringLiteral("targetMileage")), QStringLiteral("4"));
    EXPECT_EQ(defaults.stringForKey(QStringLiteral("targetKcal")), QStringLiteral("300"));
    EXPECT_EQ(SettingManager::defaultManager().defaultMapSourceId(), QStringLiteral("10005"));
    // 1048576000 bytes is 1000 times 1024 * 1024, and the memory limit below is 20 times 1024 *
    // 1024.
    EXPECT_EQ(URLCache::sharedURLCache().diskCapacity(), 1048576000);
    EXPECT_EQ(URLCache::sharedURLCache().memoryCapacity(), 20971520);
    EXPECT_TRUE(URLCache::sharedURLCache().diskPath().endsWith(QStringLiteral("/KRCache")));

    // The launch finishes a second after the main start, not before.
    EXPECT_FALSE(m_delegate->appMainViewsLaunchFinished());
    // Stepping to 0.999 s and then by one more millisecond pins the deadline to exactly one second
    // from both sides.
    Clock::advance(0.999);
    EXPECT_FALSE(m_delegate->appMainViewsLaunchFinished());
    Clock::advance(0.001);
    EXPECT_TRUE(m_delegate->appMainViewsLaunchFinished());
    // The registration reached the server and is not sent again.
    ASSERT_TRUE(testing_support::waitUntil([&] { return defaults.boolForKey(QStringLiteral("kRegisteredDeviceIdfa")); }));
    // The stored flag is awaited first, because it tells that the server's answer has been
    // processed; only then does a count of one mean a single registration and not one still on its
    // way.
    EXPECT_EQ(server().requestsTo(QStringLiteral("/device")).size(), 1);
}

TEST_F(AppDelegateTest, StoredValuesSurviveTheLaunch)
{
    auto &defaults = UserDefaults::standardUserDefaults();
    // Defaults are filled in key by key. The step target stored here is kept, while the calorie
    // target, which is absent, still receives its 300 during the same launch.
    defaults.setObject(QStringLiteral("12000"), QStringLiteral("targetStep"));
    // This flag is what a successful registration leaves behind, so the launch sees a device the
    // server already knows.
    defaults.setBool(true, QStringLiteral("kRegisteredDeviceIdfa"));
    SettingManager::defaultManager().setDefaultMapSourceId(QStringLiteral("10020"));
    launch();
    EXPECT_EQ(defaults.stringForKey(QStringLiteral("targetStep")), QStringLiteral("12000"));
    EXPECT_EQ(defaults.stringForKey(QStringLiteral("targetKcal")), QStringLiteral("300"));
    EXPECT_EQ(SettingManager::defaultManager().defaultMapSourceId(), QStringLiteral("10020"));
    // The logged-in start loads the friend list; a registered device registers no more.
    ASSERT_TRUE(testing_support::waitUntil([] { return HttpClientEngine::shareClientEngine().apiOperationCount() == 0; }));
    EXPECT_EQ(server().requestsTo(QStringLiteral("/friend/queryFriendInfos")).size(), 1);
    // An absent request proves something only after the operation count has dropped to zero;
    // checked earlier, the registration could merely have been late.
    EXPECT_TRUE(server().requestsTo(QStringLiteral("/device")).isEmpty());
}

TEST_F(AppDelegateTest, HeartbeatTicksEverySecondAndPausesWhileTracking)
{
    launch();
    // The first tick belongs to the launch itself at 0 s, so three seconds later the count is 4
    // and not 3.
    EXPECT_EQ(m_ticks, 1);
    Clock::advance(3.0);
    EXPECT_EQ(m_ticks, 4);
    Clock::advance(0.5);
    EXPECT_EQ(m_ticks, 4);

    // Tracking begins at 3.5 s and lasts until 8.5 s, so the ticks due at 4, 5, 6, 7 and 8 s all
    // fall into it. Afterwards one pending tick brings the count to 5, and the one at 9 s, within
    // the next second, brings it to 6.
    platform::RunLoop::main().setTracking(true);
    Clock::advance(5.0);
    EXPECT_EQ(m_ticks, 4) << "no tick while a scroll view is dragged";
    platform::RunLoop::main().setTracking(false);
    // Advancing by zero gives timers that are already due a chance to fire without moving the
    // time, and the event loop then delivers what they queued.
    Clock::advance(0.0);
    QCoreApplication::processEvents();
    EXPECT_EQ(m_ticks, 5) << "the pending tick fires once; missed ticks are not made up";
    Clock::advance(1.0);
    EXPECT_EQ(m_ticks, 6);
}

// Calls socketHeartBeat directly, without a launch, so no timer or connection adds commands of its
// own. A send needs all three: a login, an earlier communication and more than 15 s since then.
TEST_F(AppDelegateTest, KeepAliveOnlyAfterMoreThanFifteenSeconds)
{
    struct Case { double sinceLast; bool loggedIn; bool everSent; bool wantSend; const char *why; };
    const Case cases[] = {
        {15.0, true, true, false, "exactly 15 s is not more than 15 s"},
        {15.001, true, true, true, "just after 15 s"},
        {60.0, false, true, false, "nobody logged in"},
        {600.0, true, false, false, "nothing sent yet, so nothing to keep alive"},
    };
    for (const Case &c : cases) {
        m_socket->sent.clear();
        m_loggedIn = c.loggedIn;
        // The last communication is placed backwards from the standing clock, so the age the
        // delegate computes is the one in the table and not blurred by the time the test takes.
        m_socket->last = c.everSent ? std::optional(Clock::now().addMSecs(qint64(-c.sinceLast * 1000))) : std::nullopt;
        m_delegate->socketHeartBeat();
        // The command is written as a number here, while the heartbeat test below uses the
        // delegate's constant. A changed constant thus still fails in this test, which matters
        // because the number goes over the wire.
        EXPECT_EQ(m_socket->sent, c.wantSend ? QList<quint16>{339} : QList<quint16>{}) << c.why;
    }
}

// Combines the timer with the 15 s rule. Ticks fall on whole seconds after the launch: at 15 s the
// age is exactly 15 and nothing goes out, at 16 s it is above 15 and one command is sent.
TEST_F(AppDelegateTest, HeartbeatSendsTheKeepAliveAtTheFirstTickPastFifteenSeconds)
{
    // Set before the launch so that the age and the ticks count from the same moment. The
    // recording socket does not renew this time when it sends, so it stays the reference for the
    // whole test.
    m_socket->last = Clock::now();
    launch();
    Clock::advance(1.0);
    m_socket->sent.clear(); // becoming active connected and asked for the offline data
    Clock::advance(14.0);
    EXPECT_TRUE(m_socket->sent.isEmpty());
    Clock::advance(1.0);
    EXPECT_EQ(m_socket->sent, QList<quint16>{AppDelegate::kSocketKeepAliveCommand});
}

// The retry is tied to the URL and not to the end of the launch. The URL arrives at 0.5 s, the
// launch finishes at 1.0 s, and the URL is handled at 1.5 s, one second after it arrived.
TEST_F(AppDelegateTest, UrlBeforeTheEndOfTheLaunchIsHandledAtTheFirstRetryAfterIt)
{
    launch();
    Clock::advance(0.5);
    const QUrl url(QStringLiteral("pendari://track?id=7"));
    EXPECT_FALSE(Application::sharedApplication().handleOpenURL(url)) << "the system hears NO first";
    Clock::advance(0.5);
    ASSERT_TRUE(m_delegate->appMainViewsLaunchFinished());
    EXPECT_TRUE(m_handledUrls.isEmpty()) << "waits for its own retry";
    Clock::advance(0.499);
    EXPECT_TRUE(m_handledUrls.isEmpty());
    Clock::advance(0.001);
    EXPECT_EQ(m_handledUrls, QList<QUrl>{url});
    // Five further seconds leave room for a retry that was not cancelled after its success; it
    // would show as a second entry.
    Clock::advance(5.0);
    EXPECT_EQ(m_handledUrls.size(), 1) << "handled once, never again";

    // Once launched a URL goes to the router at once, with its answer.
    EXPECT_TRUE(Application::sharedApplication().handleOpenURL(QUrl(QStringLiteral("pendari://other"))));
    EXPECT_EQ(m_handledUrls.size(), 2);
}

// Follows one socket through postponed activation, growing retry delays, the reset after a success
// and the stop after a sign-out. The connection count is the only measure, so each advance is
// chosen to end exactly where an attempt is or is not due.
TEST_F(AppDelegateTest, ActivationWorkWaitsForTheLaunchAndOpensTheSocket)
{
    launch();
    EXPECT_EQ(m_socket->connects, 0) << "becoming active during the launch is postponed";
    Clock::advance(1.0);
    EXPECT_EQ(m_socket->connects, 1);
    // An opened connection is used at once to ask for the offline data, so the command appears
    // without any heartbeat in between.
    EXPECT_EQ(m_socket->sent, QList<quint16>{AppDelegate::kSocketOffLineDataCommand});

    // A failed connection is retried 5 s later, then ever later while logged in.
    m_socket->opens = false;
    // This attempt counts as the second and fails at 1 s. The retries then come 5 s later, at 6 s,
    // and 10 s after that, at 16 s; the next is due after another 20 s.
    m_delegate->openSocket();
    EXPECT_EQ(m_socket->connects, 2);
    Clock::advance(5.0);
    EXPECT_EQ(m_socket->connects, 3);
    Clock::advance(5.0);
    EXPECT_EQ(m_socket->connects, 3) << "the second retry waits 10 s";
    Clock::advance(5.0);
    EXPECT_EQ(m_socket->connects, 4);

    // A success ends the chain and its delays: the next failure waits 5 s again.
    m_socket->opens = true;
    // The third delay of the chain, 20 s, runs out here and the attempt succeeds, which leaves no
    // retry scheduled.
    Clock::advance(20.0);
    EXPECT_EQ(m_socket->connects, 5);
    EXPECT_FALSE(m_delegate->isSocketRetryScheduled());
    m_socket->opens = false;
    // The direct call is attempt 6 and its retry after 5 s is attempt 7. Had the success not reset
    // the delays, the retry would have been due much later and the count would still be 6.
    m_delegate->openSocket();
    Clock::advance(5.0);
    EXPECT_EQ(m_socket->connects, 7);

    // After a sign-out the waiting retry makes no attempt and nothing follows.
    m_loggedIn = false;
    // The waiting retry still comes due 10 s after the last failure, but it checks the login first
    // and schedules no successor, so 60 s bring no new attempt.
    Clock::advance(60.0);
    EXPECT_EQ(m_socket->connects, 7);
    EXPECT_FALSE(m_delegate->isSocketRetryScheduled());
}

// A server whose connections open and then turn out unreadable or silent is asked ever less
// often, as if it refused them: the opening alone does not start the delays over, a
// connection that lasts does. A plain loss still tries again after the first delay.
TEST_F(AppDelegateTest, ConnectionsThatOpenAndFailBackOffUntilOneLasts)
{
    launch();
    Clock::advance(1.0);
    ASSERT_EQ(m_socket->connects, 1);
    const auto lost = [](bool faulty) {
        // The note says whether the loss was a fault of the connection's content or a plain one,
        // which decides if the delay grows. Pending events are processed so that the delegate has
        // reacted before the clock moves on.
        platform::NotificationCenter::defaultCenter().post(SocketLostConnectionUnexpectedlyNote{faulty});
        QCoreApplication::processEvents();
    };
    // Seconds from each faulty loss to the next attempt.
    const auto delayAfterFaultyLoss = [&] {
        const int before = m_socket->connects;
        lost(true);
        for (int second = 1; second <= 400; ++second) {
            Clock::advance(1.0);
            if (m_socket->connects > before)
                return second;
        }
        return -1;
    };
    QList<int> delays;
    // Each round's reconnection opens successfully, as the recording socket accepts by default,
    // and is lost again without time passing. That is the pattern that has to double the delay
    // from 5 up to 40 s.
    for (int round = 0; round < 4; ++round)
        delays.append(delayAfterFaultyLoss());
    EXPECT_EQ(delays, (QList<int>{5, 10, 20, 40}));

    // Only a connection that stays up counts as the server answering again.
    Clock::advance(AppDelegate::kSocketProvenSeconds);
    EXPECT_EQ(delayAfterFaultyLoss(), 5);

    // A plain loss is no failure of the server.
    const int before = m_socket->connects;
    Clock::advance(AppDelegate::kSocketProvenSeconds);
    lost(false);
    Clock::advance(AppDelegate::kSocketRetrySeconds);
    EXPECT_EQ(m_socket->connects, before + 1);
    // The plain loss before this did not lengthen anything: the faulty loss that follows gets the
    // first delay again.
    EXPECT_EQ(delayAfterFaultyLoss(), 5);
}

// The real session against a loopback port that refuses at once. Losses, activations and a
// changed network come in meanwhile; each attempt that goes out is timed.
TEST_F(AppDelegateTest, AFailingSocketHasOneReconnectionThatBacksOffToFiveMinutes)
{
    // Wraps the real socket link to note when each attempt goes out and when its answer has
    // arrived. The behaviour of the link itself is left as it is, so failures take their true path
    // back to the delegate.
    class TimedSocketLink : public KorvaneIMSocketLink
    {
    public:
        void socketConnect(std::function<void(bool)> completion) override
        {
            attempts.append(Clock::now());
            KorvaneIMSocketLink::socketConnect([this, completion](bool opened) {
                ++answered;
                if (completion)
                    completion(opened);
            });
        }
        QList<QDateTime> attempts;
        // Atomic, because the count is read in the test's waiting loop and a real connection may
        // answer from another thread.
        std::atomic<int> answered = 0;
    };
    auto link = std::make_shared<TimedSocketLink>();
    m_delegate->links().socket = link;
    // Nobody is logged in during the launch, so the activation at its end makes no attempt. The
    // first attempt then goes to the refusing port set below and not to the address stored by the
    // launch.
    m_loggedIn = false;
    launch();
    Clock::advance(1.0);
    ASSERT_TRUE(link->attempts.isEmpty());

    quint16 port = 0;
    {
        // Listening once lets the system pick an unused port; closing the listener at the end of
        // this block leaves a port number where a connection is refused at once.
        QTcpServer closed;
        ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
        port = closed.serverPort();
    }
    auto &defaults = UserDefaults::standardUserDefaults();
    // Written after the launch, whose network step stores a server setting as well.
    defaults.setObject(QStringLiteral("127.0.0.1"), kSocketServerSetting);
    defaults.setObject(int(port), kSocketPortSetting);
    m_loggedIn = true;

    // Each failure has been heard on the main thread and left one reconnection waiting.
    const auto settled = [&] { return link->answered == link->attempts.size() && m_delegate->isSocketRetryScheduled(); };
    const QDateTime start = Clock::now();
    // Lists the seconds between attempts later than the given moment. The first value is measured
    // from that moment itself, and an attempt made exactly then is left out, so the opening
    // attempt at start does not appear as a zero.
    const auto gapsSince = [&](const QDateTime &from) {
        QList<double> gaps;
        QDateTime previous = from;
        for (const QDateTime &at : std::as_const(link->attempts)) {
            if (at <= from)
                continue;
            gaps.append(previous.msecsTo(at) / 1000.0);
            previous = at;
        }
        return gaps;
    };
    m_delegate->openSocket();
    ASSERT_TRUE(testing_support::waitUntil(settled));
    // Twenty minutes in steps of one second, long enough to reach the limit twice. In each step
    // the failure of an attempt is awaited in real time before the clock goes on.
    for (int second = 1; second <= 20 * 60; ++second) {
        Clock::advance(1.0);
        ASSERT_TRUE(testing_support::waitUntil(settled)) << "at second " << second;
        // Losses every 7 s and activations every 11 s fall at different points of the waiting
        // times. Neither may start an attempt of its own while a reconnection is already waiting.
        if (second % 7 == 0)
            platform::NotificationCenter::defaultCenter().post(SocketLostConnectionUnexpectedlyNote{});
        if (second % 11 == 0)
            m_delegate->openSocket(); // an activation
    }
    EXPECT_EQ(link->attempts.first(), start);
    // The attempts fall at 5, 15, 35, 75, 155, 315, 615 and 915 s. After 160 the doubled delay
    // would be 320 and is held at 300. The next attempt, at 1215 s, lies beyond the 1200 s of the
    // loop.
    EXPECT_EQ(gapsSince(start), (QList<double>{5, 10, 20, 40, 80, 160, 300, 300}))
        << "attempts grow apart up to 5 minutes and no second chain comes between them";

    // Another network starts the delays over, still in one chain.
    const QDateTime changed = Clock::now();
    m_delegate->internetReach()->statusChanged(InternetReachability::ReachableViaWiFi);
    for (int second = 1; second <= 40; ++second) {
        Clock::advance(1.0);
        ASSERT_TRUE(testing_support::waitUntil(settled));
    }
    // Counted from the change, the attempts come at 5, 10, 20 and 40 s, so the loop of 40 s ends
    // exactly with the fourth. With the old delay kept, the next attempt would have been 15 s
    // away.
    EXPECT_EQ(gapsSince(changed), (QList<double>{5, 5, 10, 20}));
}

// The day is marked as reported by the server's acceptance and not by the sending, so a refused
// report leaves no date and is repeated at the next activation. Each case runs on a freshly built
// fixture, as a stored date would otherwise carry over.
TEST_F(AppDelegateTest, DailyActiveUserIsReportedOnceADayAfterTheServerAcceptedIt)
{
    struct Case { int errCode; bool nextDay; int wantRequests; const char *why; };
    const Case cases[] = {
        {0, false, 1, "accepted: the second activation of the day sends nothing"},
        {1, false, 2, "refused: tried again at the next activation"},
        {0, true, 2, "accepted yesterday: reported again today"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        // The framework has already called SetUp once for this test, so the round begins by ending
        // the fixture before it. The last round's fixture is left to the framework's own TearDown,
        // which keeps the calls paired.
        TearDown();
        SetUp();
        // The route goes in after SetUp, because that call creates a new server, and before the
        // launch, because the activation one second later already asks for it.
        server().routeJson("GET", QStringLiteral("/dayActiveUser"), QVariantMap{{QStringLiteral("errCode"), c.errCode}});
        auto &defaults = UserDefaults::standardUserDefaults();
        launch();
        Clock::advance(1.0); // the launch finishes and the postponed activation runs
        ASSERT_TRUE(testing_support::waitUntil([&] {
            return server().requestsTo(QStringLiteral("/dayActiveUser")).size() == 1
                && HttpClientEngine::shareClientEngine().apiOperationCount() == 0;
        }));
        // The stored date is the evidence for what the next activation will do: present after
        // errCode 0, absent after errCode 1.
        EXPECT_EQ(defaults.objectForKey(kLastAnalyticsDate).isValid(), c.errCode == 0);
        const auto request = server().requestsTo(QStringLiteral("/dayActiveUser")).first();
        EXPECT_EQ(request.queryValue(QStringLiteral("p_terminalType")), QStringLiteral("3"));
        EXPECT_TRUE(request.queryValue(QStringLiteral("idfa")).has_value());

        if (c.nextDay)
            Clock::setNow(Clock::now().addDays(1));
        // An activation needs a real change of state, so the application first goes to the
        // background and then comes back.
        Application::sharedApplication().setApplicationState(Application::State::Background);
        Application::sharedApplication().setApplicationState(Application::State::Active);
        // The result is not used, since the count below decides. Waiting for the operation count
        // as well covers the case that wants no second request: one that had wrongly been started
        // would still be running and would be counted.
        testing_support::waitUntil([&] {
            return server().requestsTo(QStringLiteral("/dayActiveUser")).size() >= c.wantRequests
                && HttpClientEngine::shareClientEngine().apiOperationCount() == 0;
        }, 1000);
        EXPECT_EQ(server().requestsTo(QStringLiteral("/dayActiveUser")).size(), c.wantRequests);
    }
}

// Leaving the application is logged in each case, but the user is told only when a recording is
// cut off. Any recording status other than 0 in the table, recording as well as paused, brings the
// notice.
TEST_F(AppDelegateTest, TerminatingLogsTheExitAndWarnsOnlyWhileRecording)
{
    struct Case { int recordingStatus; bool wantNotice; const char *why; };
    const Case cases[] = {
        {0, false, "idle: no notification"},
        {2, true, "recording: the user hears the recording stopped"},
        {1, true, "paused counts as recording"},
    };
    launch();
    for (const Case &c : cases) {
        m_notices.clear();
        m_recordingStatus = c.recordingStatus;
        // A new log for each case, so the exit message found belongs to this termination and not
        // to the one before.
        AppShellMessages messages;
        Application::sharedApplication().terminate();
        EXPECT_TRUE(messages.contains(QStringLiteral("Global.Exit"))) << c.why;
        EXPECT_EQ(m_notices.size(), c.wantNotice ? 1 : 0) << c.why;
        if (c.wantNotice) {
            EXPECT_TRUE(m_notices.first().contains(QStringLiteral("已停止运行"))) << c.why;
        }
    }
}

TEST_F(AppDelegateTest, ScreenStaysAwakeWhileAnyActivityRuns)
{
    // The services that need the screen awake add their reasons themselves.
    TrackRecordingManager::sharedManager();
    // Asking for the shared object is what brings the service to life and registers its reason.
    // The names come back in alphabetical order and not in the order in which the services were
    // created here.
    NavigationManager &navigation = NavigationManager::sharedManager();
    MapDownloader::sharedInstance();
    EXPECT_EQ(KeepScreenWake::shared().reasons(),
              (QStringList{QStringLiteral("mapDownload"), QStringLiteral("navigation"), QStringLiteral("recording")}));
    struct Case { quint32 navigation; bool other; bool want; };
    // A navigation status of 1 keeps the screen awake while 0 and 2 do not. The last case shows
    // that a reason from elsewhere is enough with navigation idle.
    const Case cases[] = {{0, false, false}, {1, false, true}, {2, false, false}, {0, true, true}};
    for (const Case &c : cases) {
        navigation.setStatus(c.navigation);
        KeepScreenWake::shared().addReason(QStringLiteral("test"), [&c] { return c.other; });
        EXPECT_EQ(m_delegate->shouldKeepScreenWake(), c.want) << c.navigation << " " << c.other;
    }
    navigation.setStatus(0);
    // The callback refers to the table of cases in this test, so it has to be taken out before the
    // table goes out of scope.
    KeepScreenWake::shared().removeReason(QStringLiteral("test"));

    // Later changes of the setting reach the idle timer.
    launch();
    // The setting is off at this point, so the launch left the idle timer alone; what follows can
    // only come from the change of the setting.
    EXPECT_FALSE(Application::sharedApplication().isIdleTimerDisabled());
    SettingManager::defaultManager().setKeepScreenWake(true);
    EXPECT_TRUE(Application::sharedApplication().isIdleTimerDisabled());
}

// Services declare the hooks they need by name, and start-up fills them. The test compares both
// sides, for links and for routes, so a service that gains a hook without start-up filling it is
// reported by name.
TEST_F(AppDelegateTest, StartUpInstallsTheNavigationAndThePageLog)
{
    // Checked before the launch, as the construction of the delegate alone has to install it.
    EXPECT_EQ(AppNavigation::current(), m_delegate.get());
    launch();
    // Guards the check for unfilled links below: a link that was not declared at all would not be
    // listed there as unfilled either, and the check would pass for the wrong reason.
    for (const char *link : {"TrackRecordingLinks.showAlert", "SportAccount.bodyData", "KRLocationService.alertPresenter",
                             "InterestPointAddressQueue.geocoder", "GlobalConfig.pageLog",
                             "UserNotificationManager.openLink", "UserNotificationManager.showBanner",
                             "KRLocationService.placeMarkGeocoder"})
        EXPECT_TRUE(DeclaredLinks::names().contains(QLatin1String(link))) << link << " is declared";
    EXPECT_EQ(DeclaredLinks::missing(), QStringList()) << "every link a service declares is filled by start-up";
    EXPECT_EQ(RouteRegistry::missing(), QStringList()) << "every route whose screen exists is installed";
    EXPECT_EQ(RouteRegistry::installedPending(), QStringList()) << "a route marked pending has no screen to install";
    // The switch is global, so it is off for this one presentation only and is turned on again
    // directly after it.
    platform::Animation::setEnabled(false);
    m_delegate->showViewController(new KorvaViewController);
    platform::Animation::setEnabled(true);
    QFile file(BehaviorMonitor::sharedMonitor().logFilePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(file.readAll()).contains(QStringLiteral("\"code\" : \"KorvaViewController\"")))
        << "the screens' page log goes to the usage log";
}

// Both the launch (3 s in) and becoming active (once the launch has finished, 1 s in) resume them.
TEST_F(AppDelegateTest, MapDownloadsPausedByTheApplicationResumeOnceTheLaunchHasFinished)
{
    // The tile's answer is held back, which keeps the download unfinished while the test looks at
    // its state and sends the application to the background.
    server().route("GET", QStringLiteral("/tile"), [](const testing_support::HttpRequestRecord &) {
        return HttpResponse::text("PNG", "image/png").held();
    });
    auto source = std::make_shared<KRMapSource>(QStringLiteral("launch-test"));
    source->setTileUrlTemplate(server().url(QStringLiteral("/tile")) + QStringLiteral("?x={x}&y={y}&z={z}"));
    // The source has to be registered before the task is set up, because the task gets its map
    // type by looking the source up by id.
    EXPECT_TRUE(KRMapSourceManager::defaultManager().addOrUpdateMapSource(source));
    auto task = MapAreaDownloadTaskProvider::create({{40.012, 116.101}, {40.031, 116.132}, {40.001, 116.151}}, {14});
    task->setName(QStringLiteral("valley"));
    task->setMapType(KRMapSourceManager::defaultManager().getMapSourceWithId(QStringLiteral("launch-test")));
    task->setCreatedDate(Clock::now());
    // Paused by the application on a cellular network with downloads on Wi-Fi only.
    InternetReachability::setStatusOverride([] { return InternetReachability::ReachableViaWWAN; });
    EXPECT_TRUE(MapDownloader::sharedInstance().addDownloadTaskProvider(task));
    ASSERT_TRUE(testing_support::waitUntil([&] { return task->state() == MapDownloadTaskProvider::State::PausedByApp; }));

    // The network becomes suitable before the launch, so from here on only the launch's own timing
    // can hold the download back.
    InternetReachability::setStatusOverride([] { return InternetReachability::ReachableViaWiFi; });
    launch();
    EXPECT_TRUE(m_delegate->shouldKeepScreenWake()) << "an unfinished download keeps the screen awake";
    // 0.9 s lies before the end of the launch, so the task must still be paused. The further 2.1 s
    // reach 3.0 s in total and pass both moments at which it may be resumed.
    Clock::advance(0.9);
    EXPECT_EQ(task->state(), MapDownloadTaskProvider::State::PausedByApp);
    Clock::advance(2.1);
    EXPECT_NE(task->state(), MapDownloadTaskProvider::State::PausedByApp);

    // Going to the background during the download advises to stay.
    ASSERT_TRUE(testing_support::waitUntil([] { return MapDownloader::sharedInstance().currentProvider() != nullptr; }));
    Application::sharedApplication().setApplicationState(Application::State::Background);
    ASSERT_EQ(m_notices.size(), 1);
    EXPECT_TRUE(m_notices.first().contains(QStringLiteral("正在下载离线地图")));
    // Downloads are stopped and pending archive work is awaited before the fixture goes away
    // together with the server the tiles come from.
    MapDownloader::sharedInstance().pauseAllProvider();
    MapDownloader::sharedInstance().waitForArchives();
}

// The page address given in the launch options is kept until the launch is over, then goes through
// the same link router as any URL. The two steps around one second show that it opens neither
// earlier nor later.
TEST_F(AppDelegateTest, LaunchOptionsOpenTheAdvertisedPageASecondAfterTheMainStart)
{
    const QUrl page(QStringLiteral("https://example.invalid/page"));
    launch({{openWebPageUrlKey, page.toString()}});
    Clock::advance(0.999);
    EXPECT_TRUE(m_handledUrls.isEmpty());
    Clock::advance(0.001);
    EXPECT_EQ(m_handledUrls, QList<QUrl>{page});
}

TEST_F(AppDelegateTest, ALaunchForAPushOpensItsLinkBeforeTheAdvertisedPage)
{
    const QUrl link(QStringLiteral("https://example.invalid/notice?id=9"));
    const QVariantMap payload{{"receivedPushType", "umengPush"}, {"umengPushLink", link.toString()}};
    // Both options are given at once, which is the case in doubt. The comparison with a list of
    // one entry checks the choice and also that the other page does not follow.
    launch({{UIApplicationLaunchOptionsRemoteNotificationKey, payload},
            {openWebPageUrlKey, QStringLiteral("https://example.invalid/page")}});
    Clock::advance(1.0);
    EXPECT_EQ(m_handledUrls, QList<QUrl>{link}) << "the push link wins; the page is not opened too";
}

// Calls the delegate's entry points as the system would, one kind of notification after another,
// and checks where each ends up: the link router, a broadcast, the stored settings or the log.
TEST_F(AppDelegateTest, NotificationEntryPointsHandOverToTheNotificationManager)
{
    launch();
    // The launch is completed first, because links that arrive earlier are postponed.
    Clock::advance(1.0);
    Application &application = Application::sharedApplication();
    ASSERT_EQ(application.applicationState(), Application::State::Active);

    // An ordinary payload with a link opens it through the link router.
    const QUrl page(QStringLiteral("https://example.invalid/outing"));
    application.delegate()->didReceiveRemoteNotification(application, {{"tp", 1}, {"url", page.toString()}});
    EXPECT_EQ(m_handledUrls, QList<QUrl>{page});

    // A local notification's user info reaches the outing reminders' broadcast.
    QList<QVariantMap> notes;
    QObject owner;
    platform::NotificationCenter::defaultCenter().observe<ReceivedUserNotificationNote>(
        &owner, [&](const ReceivedUserNotificationNote &n) { notes << n.payload; });
    application.delegate()->didReceiveLocalNotification(application, {{"outingId", 12}});
    ASSERT_EQ(notes.size(), 1);
    EXPECT_EQ(notes[0].value("outingId"), 12);

    // A device token is kept for the server; a failed registration is only logged.
    AppShellMessages messages;
    // The two bytes 0a and ff become the text "0aff": lower case, with the leading zero kept and
    // nothing between the bytes.
    application.delegate()->didRegisterForRemoteNotificationsWithDeviceToken(application, QByteArray::fromHex("0aff"));
    EXPECT_EQ(UserDefaults::standardUserDefaults().stringForKey(kDeviceTokenDefaultsKey), QStringLiteral("0aff"));
    application.delegate()->didFailToRegisterForRemoteNotificationsWithError(application, QStringLiteral("no service"));
    EXPECT_TRUE(messages.contains(QStringLiteral("Error in registration. Error: no service")));
}

// The picture views and the buttons have separate loaders with separate caches, so both are filled
// and both are checked after the warning.
TEST_F(AppDelegateTest, AMemoryWarningEmptiesTheImageCaches)
{
    launch();
    // The address serves only as the cache key. The image is put into the caches directly and
    // nothing is loaded from it.
    const QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:9/picture.png")));
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(Qt::red);
    ImageViewRemoteImage::loader().cacheImage(image, request);
    ButtonRemoteImage::loader().cacheImage(image, request);
    ASSERT_FALSE(ImageViewRemoteImage::loader().cachedImageForRequest(request).isNull());
    ASSERT_TRUE(AppStoreVersionChecker::hasSharedInstance()) << "the launch asked the store";
    Application::sharedApplication().simulateMemoryWarning();
    EXPECT_FALSE(AppStoreVersionChecker::hasSharedInstance()) << "the version checker is let go";
    EXPECT_TRUE(ImageViewRemoteImage::loader().cachedImageForRequest(request).isNull());
    EXPECT_TRUE(ButtonRemoteImage::loader().cachedImageForRequest(request).isNull());
}

// The hand-microphone link starts at launch only when a device is remembered for connecting
// (the simulated radio stands in for the adapter); otherwise the device list starts it.
TEST_F(AppDelegateTest, TheHandMicrophoneLinkStartsAtLaunchForARememberedDevice)
{
    // The list of remembered devices has to be on disk before the launch, which reads it to decide
    // whether to start the link.
    ASSERT_TRUE(platform::KeyedArchiver::archiveRootObject(
        QVariant(QStringList{QStringLiteral("5E1A0D0C-0000-4000-8000-000000000001")}), BlueToothService::recordPath()));
    launch();
    // Asked before sharedInstance() is used, since that call could create the service itself and
    // so hide that the launch had not done so.
    ASSERT_TRUE(BlueToothService::hasSharedInstance());
    EXPECT_NE(BlueToothService::sharedInstance().centralManager(), nullptr);
    // Stops the simulated radio again, so it does not run on into the next test.
    BlueToothService::sharedInstance().stopService();
}

TEST_F(AppDelegateTest, WithoutARememberedDeviceNoRadioStartsAtLaunch)
{
    launch();
    // The left side is evaluated first, so the check does not bring the service into being. A
    // service that exists without a central manager is also accepted, because only the radio must
    // not have started.
    EXPECT_FALSE(BlueToothService::hasSharedInstance() && BlueToothService::sharedInstance().centralManager());
}

TEST_F(AppDelegateTest, StartUpConnectsTheServicesToAlertsAndTheMapSystems)
{
    launch();
    // Track lines in the national systems are drawn converted.
    const QGeoCoordinate gps(39.9, 116.4);
    const auto gcj = KRLocationConverter::wgs84ToGcj02({39.9, 116.4});
    // The last argument selects the map system. With 1 the point has to equal the converter's
    // GCJ-02 result, with 0 it has to come back unchanged.
    const QGeoCoordinate drawn = TrackHelper::mapCoordinateFromGpsCoordinate(gps, 1);
    EXPECT_DOUBLE_EQ(drawn.latitude(), gcj.latitude);
    EXPECT_DOUBLE_EQ(drawn.longitude(), gcj.longitude);
    EXPECT_EQ(TrackHelper::mapCoordinateFromGpsCoordinate(gps, 0), gps);

    // A location that may not be used is said to the user in an alert.
    platform::LocationManager::setAuthorizationStatus(platform::AuthorizationStatus::Denied);
    EXPECT_FALSE(KRLocationService::sharedService().makeSureLocationServiceCanUseWithWarning(true));
    ASSERT_NE(QXAlertView::currentAlert(), nullptr);
    EXPECT_TRUE(QXAlertView::currentAlert()->isVisibleAlert());
    QXAlertView::currentAlert()->dismiss();
    platform::LocationManager::setAuthorizationStatus(platform::AuthorizationStatus::AuthorizedWhenInUse);
}

// Sends one interest point through each of the two encodings a message uses and reads it back. The
// launch comes first, because start-up supplies what the message body needs to handle a point.
TEST_F(AppDelegateTest, StartUpLetsAMessageCarryAnInterestPointInBothForms)
{
    launch();
    auto point = InterestPointData::create();
    point->setName(QStringLiteral("山顶"));
    // Both numbers are sums of powers of two, so they have an exact binary value and the
    // comparison after decoding is not clouded by rounding.
    point->setCoordinate(30.25, 120.125);
    const MessageInterestPointBody body(point);

    // The message store's form.
    const auto stored = std::dynamic_pointer_cast<MessageInterestPointBody>(KorvaIMMessageBody::bodyFromArchive(body.archive()));
    ASSERT_TRUE(stored && stored->point);
    EXPECT_EQ(stored->point->name(), point->name());

    // The socket's form, inside a packet that goes on after the point.
    const std::optional<QByteArray> wire = body.makeData();
    ASSERT_TRUE(wire.has_value());
    // Four extra bytes follow the point, as further fields would in a real packet. If decoding
    // took too many or too few bytes, the remainder would differ from "rest" and the next field
    // would be read from the wrong place.
    KorvaneIMPackageData packet(*wire + QByteArrayLiteral("rest"));
    const auto received = MessageInterestPointBody::initByExtractingDataFromData(packet);
    ASSERT_TRUE(received && received->point);
    EXPECT_EQ(received->point->name(), point->name());
    EXPECT_DOUBLE_EQ(received->point->latitude(), 30.25);
    EXPECT_EQ(packet.data(), QByteArrayLiteral("rest")) << "the point's bytes and no more are read";
}

// The finished state alone triggers the change; the task is not handed to the downloader. It is
// the stored setting that is switched off, and the idle timer follows it.
TEST_F(AppDelegateTest, AFinishedMapDownloadLetsTheScreenSleepWhenNothingElseNeedsIt)
{
    launch();
    SettingManager::defaultManager().setKeepScreenWake(true);
    auto task = MapAreaDownloadTaskProvider::create({{40.012, 116.101}, {40.031, 116.132}, {40.001, 116.151}}, {14});
    task->setState(MapDownloadTaskProvider::State::Finished);
    EXPECT_FALSE(SettingManager::defaultManager().keepScreenWake());
    EXPECT_FALSE(Application::sharedApplication().isIdleTimerDisabled());
}

TEST_F(AppDelegateTest, TheDefaultLinksShowNoticesAndRouteWebPagesInTheApplication)
{
    // A second delegate whose links nobody has replaced, unlike the fixture's. It is not launched,
    // so the links must work from construction on.
    AppDelegate fresh;
    QStringList notices, opened;
    platform::LocalNotification::setPresenter([&](const QString &body, const QString &) { notices.append(body); });
    Application::sharedApplication().setExternalURLOpener([&](const QUrl &url) {
        opened.append(url.toString());
        return true;
    });
    fresh.links().fireLocalNotification(QStringLiteral("notice"), QString());
    EXPECT_EQ(notices, QStringList{QStringLiteral("notice")});
    // Web pages open in the application's own web page screen, not in the desktop's browser.
    EXPECT_TRUE(fresh.links().handleOpenUrl(QUrl(QStringLiteral("https://example.invalid/a")), QString()));
    // A mail address is neither shown nor passed on: the answer is false and the external opener,
    // checked below, has received nothing.
    EXPECT_FALSE(fresh.links().handleOpenUrl(QUrl(QStringLiteral("mailto:someone@example.invalid")), QString()));
    EXPECT_TRUE(opened.isEmpty());
    // The opener and the presenter refer to lists in this test, so both are cleared before the
    // lists go out of scope.
    Application::sharedApplication().setExternalURLOpener({});
    platform::LocalNotification::setPresenter({});
}

TEST_F(AppDelegateTest, AnOpenLocationAlarmKeepsLocationRunningWhileTheApplicationIsAway)
{
    launch();
    // The alarms are started by way of a background queue. The test waits for the queue first and
    // then lets the main thread handle what was posted back to it.
    platform::Dispatch::waitForGlobalQueues();
    QCoreApplication::processEvents();
    ASSERT_TRUE(LocationAlarmService::sharedInstance().isStarted()) << "start-up starts the alarms";

    auto alarm = std::make_shared<AlarmClockData>(platform::LocationCoordinate2D{30.27, 120.15}, QStringLiteral("断桥"));
    alarm->setDistanceNum(300);
    alarm->setIsOpen(true);
    EXPECT_TRUE(KDLocationAlarmManager::sharedManager().addClockPoint(alarm));
    KRLocationService &location = KRLocationService::sharedService();
    location.startUserLocationService();
    // Leaving the foreground normally ends the location updates; an open alarm is the exception,
    // since without updates it could not notice that its place has been reached.
    m_delegate->applicationWillResignActive(Application::sharedApplication());
    EXPECT_TRUE(location.isRunning()) << "the switched-on alarm has to hear the fixes";

    alarm->setIsOpen(false);
    EXPECT_TRUE(KDLocationAlarmManager::sharedManager().updateAlarmClockData(alarm));
    // Started once more so that the second departure has running updates to stop, whatever the
    // first one left behind.
    location.startUserLocationService();
    m_delegate->applicationWillResignActive(Application::sharedApplication());
    EXPECT_FALSE(location.isRunning()) << "with every alarm off nothing keeps it";
}

// The help message of the system chatter comes once per installation: the marker is tested
// for emptiness only, whatever version text it holds.
TEST_F(AppDelegateTest, TheHelpMessageComesOnTheFirstLaunchOnly)
{
    struct Case { const char *storedMarker; int wantMessages; const char *why; };
    const Case cases[] = {
        {nullptr, 1, "the first launch of the installation"},
        {"5.1.5", 0, "added before"},
        {"4.0.0", 0, "another version's marker counts as well"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        TearDown();
        SetUp();
        auto &defaults = UserDefaults::standardUserDefaults();
        // Stored after the fixture is rebuilt and before the launch, the only moment at which the
        // launch can find it. A null entry leaves the key unset, as on a new installation.
        if (c.storedMarker)
            defaults.setObject(QString::fromLatin1(c.storedMarker), kSystemHelpMessageMarker);
        launch();
        // Lets work queued by the launch run, so that a message added on that way is in the store
        // before it is counted.
        QCoreApplication::processEvents();
        EXPECT_FALSE(defaults.stringForKey(kSystemHelpMessageMarker).isEmpty());
        const auto store = LocalMessageManager::manager();
        ASSERT_TRUE(store->isStoreAvailable());
        // Loads up to ten messages of the notice chatter -32, so a message added twice would show
        // as a count of 2.
        const QList<KorvaIMMessagePtr> help = store->loadMessageWithChatter(-32, KorvaIMMessage::NoticeReceiver, {0, 10});
        ASSERT_EQ(help.size(), c.wantMessages);
        if (c.wantMessages == 0)
            continue;
        EXPECT_EQ(defaults.stringForKey(kSystemHelpMessageMarker), QStringLiteral("5.1.5"));
        const KorvaIMMessageHeader &header = help.first()->messageHeader();
        EXPECT_EQ(header.senderID, -1);
        EXPECT_EQ(header.messageType, 9);
        // The message list shows it as the tutorial row.
        const std::optional<QList<KorvaIMMessagePtr>> recent = store->recentMessages();
        ASSERT_TRUE(recent && recent->size() == 1);
        EXPECT_EQ(RecentChatsLogic::noticeChannel(*recent->first()), RecentChatsLogic::NoticeChannel::Tutorial);
        // The message counts as unread, so the user sees a mark on the row until it is opened.
        EXPECT_EQ(store->countOfUnreadMessageOfChatter(-32, KorvaIMMessage::NoticeReceiver), 1);
    }
}

// Every page view of the application tells the page's server which build it is.
TEST_F(AppDelegateTest, WebPagesSendTheEnginesAgentWithTheBuild)
{
    server().route("GET", QStringLiteral("/page"), [](const testing_support::HttpRequestRecord &) {
        return HttpResponse::text("<html><head><title>t</title></head><body>x</body></html>", "text/html");
    });
    launch();
    // The launch builds the agent once and stores it; views made afterwards take it from there.
    // The test compares three places with this one value: the stored text, the header of the
    // request and what a script in the page reads.
    const QString agent = UserDefaults::standardUserDefaults().stringForKey(platform::WebView::userAgentDefaultsKey());
    EXPECT_EQ(agent, platform::WebView::systemUserAgent() + QStringLiteral("-vexaOI-")
                         + QCoreApplication::applicationVersion());
    EXPECT_TRUE(agent.startsWith(QStringLiteral("Mozilla/"))) << agent.toStdString();

    platform::WebView view;
    view.loadRequest(QUrl(server().url(QStringLiteral("/page"))));
    // Web pages get ten seconds here and below, because the page engine has to start and load in
    // real time, independent of the simulated clock.
    ASSERT_TRUE(testing_support::waitUntil([&] { return !server().requestsTo(QStringLiteral("/page")).isEmpty(); }, 10000));
    EXPECT_EQ(QString::fromUtf8(server().requestsTo(QStringLiteral("/page")).first().header("User-Agent")), agent);
    // The title proves that this document has been loaded; a script run earlier could be answered
    // by an empty page.
    ASSERT_TRUE(testing_support::waitUntil([&] { return !view.isLoading() && view.title() == QStringLiteral("t"); }, 10000));
    QString seen;
    view.evaluateJavaScript(QStringLiteral("navigator.userAgent"), [&](const QString &result) { seen = result; });
    // The script's result arrives later through the callback, so the string stays empty until
    // then.
    ASSERT_TRUE(testing_support::waitUntil([&] { return !seen.isEmpty(); }, 10000));
    EXPECT_EQ(seen, agent) << "the page's scripts read the same";
}

// One installation is one advertising identifier to the server, whichever call carries it.
TEST_F(AppDelegateTest, EveryCallSendsTheOneAdvertisingIdentifier)
{
    server().routeJson("GET", QStringLiteral("/dayActiveUser"), QVariantMap{{QStringLiteral("errCode"), 0}});
    // The login is refused on purpose: only the request's content matters, and the test does not
    // go on into a signed-in session.
    server().routeJson("POST", QStringLiteral("/phoneLogin"), QVariantMap{{QStringLiteral("errCode"), 1}});
    launch();
    Clock::advance(1.0); // the activation after the launch reports the day's use
    bool answered = false;
    UserAccountHttpHelper::loginWithPhone(QStringLiteral("13800000000"), QStringLiteral("1234"),
                                          [&](qint32, const QString &, const QVariant &) { answered = true; });
    ASSERT_TRUE(testing_support::waitUntil([&] {
        return answered && !server().requestsTo(QStringLiteral("/device")).isEmpty()
               && !server().requestsTo(QStringLiteral("/dayActiveUser")).isEmpty();
    }));
    const QString idfa = StringEncoding::idfaString();
    // If both identifiers were equal, a call that sent the wrong one would still pass, so their
    // difference is a precondition of the checks below.
    ASSERT_NE(idfa, platform::DeviceModel::uniqueIdentifier()) << "two identifiers to tell apart";
    const QList<std::pair<QString, std::optional<QString>>> sent = {
        {QStringLiteral("device"), server().requestsTo(QStringLiteral("/device")).first().parameter(QStringLiteral("idfa"))},
        {QStringLiteral("dayActiveUser"),
         server().requestsTo(QStringLiteral("/dayActiveUser")).first().parameter(QStringLiteral("idfa"))},
        {QStringLiteral("phoneLogin"),
         server().requestsTo(QStringLiteral("/phoneLogin")).first().parameter(QStringLiteral("idfa"))},
    };
    // A call without the parameter is compared as an empty string, so it is reported under its
    // name like one with a wrong value.
    for (const auto &[call, value] : sent)
        EXPECT_EQ(value.value_or(QString()), idfa) << call.toStdString();
    // The vendor identifier still names the device where the registration asks for it.
    EXPECT_EQ(server().requestsTo(QStringLiteral("/device")).first().parameter(QStringLiteral("imei")).value_or(QString()),
              platform::DeviceModel::uniqueIdentifier());
}

// The launch asks the deployment's store for its version and prompts only for a newer one.
TEST_F(AppDelegateTest, ANewerVersionInTheStoreIsOfferedAtLaunch)
{
    // The application version is shared by the process. It is fixed at 5.1.5 for the comparison
    // with the store and put back at the end.
    const QString running = QCoreApplication::applicationVersion();
    QCoreApplication::setApplicationVersion(QStringLiteral("5.1.5"));
    struct Case { bool configured; QVariant reply; bool wantPrompt; const char *why; };
    // Builds the store's answer for one product with the given version and release notes, in the
    // shape of a result count and a list of results.
    const auto offer = [](const char *version) {
        return QVariantMap{{QStringLiteral("resultCount"), 1},
                           {QStringLiteral("results"), QVariantList{QVariantMap{{QStringLiteral("version"), version},
                                                                                {QStringLiteral("releaseNotes"), "修复了若干问题"}}}}};
    };
    const Case cases[] = {
        {true, offer("5.2.0"), true, "a newer version"},
        {true, offer("5.10"), true, "parts compare as numbers"},
        {true, offer("5.1.5"), false, "the running version"},
        {true, offer("5.1.5.0"), false, "the same version written longer"},
        {true, offer("5.0.9"), false, "an older version"},
        {true, offer("beta"), false, "no version"},
        {true, QVariantMap{{QStringLiteral("resultCount"), 0}, {QStringLiteral("results"), QVariantList{}}}, false,
         "the store does not know the product"},
        {false, offer("9.0"), false, "no store configured: nothing is asked"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        TearDown();
        SetUp();
        server().routeJson("GET", QStringLiteral("/lookup"), c.reply);
        const QString storePage = server().url(QStringLiteral("/app/pendari"));
        // The store's address contains the port of this round's server, so the configuration file
        // is written anew for each round.
        if (c.configured) {
            QFile file(ServiceConfiguration::filePath());
            ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(QStringLiteral(R"({"appStore": {"baseUrl": "%1", "appId": "1022334455"}})").arg(storePage).toUtf8());
            file.close();
        }
        // Read again in the round without a store as well; otherwise the configuration of the
        // round before would still be in memory.
        ServiceConfiguration::reload();
        SettingManager::defaultManager().setVersion(QStringLiteral("5.1.5")); // the guide pages were seen
        QList<QUrl> opened;
        Application::sharedApplication().setExternalURLOpener([&](const QUrl &url) {
            opened.append(url);
            return true;
        });
        AppShellMessages messages;
        launch();
        if (!c.configured) {
            EXPECT_TRUE(messages.contains(QStringLiteral("no store version check")));
            // The reply prepared for this round is version 9.0, which would certainly bring a
            // prompt, so silence after the launch shows that the store was not asked.
            Clock::advance(1.0);
            EXPECT_TRUE(server().requestsTo(QStringLiteral("/lookup")).isEmpty());
            EXPECT_EQ(QXAlertView::currentAlert(), nullptr);
            // The list the opener fills belongs to this round, so each way out of the loop body
            // clears the opener first.
            Application::sharedApplication().setExternalURLOpener({});
            continue;
        }
        // The request alone is not enough: the checker must also have finished with the answer, as
        // only then is the absence of a prompt a decision.
        ASSERT_TRUE(testing_support::waitUntil([&] {
            return !server().requestsTo(QStringLiteral("/lookup")).isEmpty()
                   && !AppStoreVersionChecker::sharedInstance().isChecking();
        }));
        EXPECT_EQ(server().requestsTo(QStringLiteral("/lookup")).first().queryValue(QStringLiteral("id")),
                  QStringLiteral("1022334455"));
        QXAlertView *prompt = AppStoreVersionChecker::sharedInstance().prompt();
        // An assertion and not a mere expectation, because the lines below use the prompt when one
        // is wanted.
        ASSERT_EQ(prompt != nullptr, c.wantPrompt);
        if (!prompt) {
            Application::sharedApplication().setExternalURLOpener({});
            continue;
        }
        EXPECT_EQ(prompt->titleLabel()->text(), QStringLiteral("发现新版本"));
        const QString version = c.reply.toMap().value("results").toList().first().toMap().value("version").toString();
        EXPECT_TRUE(prompt->messageLabel()->text().contains(version));
        EXPECT_TRUE(prompt->messageLabel()->text().contains(QStringLiteral("修复了若干问题")));
        EXPECT_EQ(prompt->cancelButton()->text(), QStringLiteral("下次再说"));
        EXPECT_TRUE(prompt->isVisibleAlert());
        Clock::advance(1.0); // touches come back once the launch has finished
        prompt->otherButton()->click();
        EXPECT_EQ(opened, QList<QUrl>{QUrl(storePage)}) << "更新 opens the product's store page";
        Application::sharedApplication().setExternalURLOpener({});
    }
    QCoreApplication::setApplicationVersion(running);
}

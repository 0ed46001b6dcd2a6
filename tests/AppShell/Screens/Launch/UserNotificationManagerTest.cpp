/*
 * Checks how push payloads, the device token and local notifications are handled once they reach
 * the application. The fixture replaces the hooks for opening a link, showing a banner and storing
 * a notice with lambdas that write into its own lists, and it observes the broadcast note, so a
 * test can send a payload through receive() and read off what happened. Payloads marked umengPush
 * take the push route and others the ordinary one, with the application state deciding the
 * outcome. The token test talks to a loopback server; the local notification tests use a clock
 * moved by hand or cache files on disk.
 */
#include "AppShell/Screens/Launch/LocalNotificationTool.h"
#include "AppShell/Screens/Launch/UserNotificationManager.h"

#include "Account/Services/AccountManager.h"
#include "Base/Lifecycle/LifecycleNames.h"
#include "Core/Network/ServerEnvironment.h"
#include "Messaging/Services/Users/KorvaIMPositionUserInfo.h"
#include "Platform/Device/LocalNotification.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Core/Files/LocalFileManager.h"
#include "support/LoopbackHttpServer.h"
#include "support/PendariTest.h"
#include "support/TestUtilities.h"

#include <QFile>

using platform::Application;
using platform::Clock;
using testing_support::HttpResponse;
using testing_support::LoopbackHttpServer;
using testing_support::waitUntil;
using State = Application::State;

namespace {

// An empty body or link leaves its key out altogether, so a test that passes "" covers a missing
// key and not an empty value. umengPushTime is a number but umengPushPicId is the text 88, which
// the stored notice must turn into the number 88.
QVariantMap pushPayload(const QString &body, const QString &link = {})
{
    QVariantMap alert{{"title", "活动通知"}};
    if (!body.isEmpty())
        alert.insert("body", body);
    QVariantMap payload{{"receivedPushType", "umengPush"},
                        {"aps", QVariantMap{{"alert", alert}}},
                        {"umengPushTime", 1767225600},
                        {"umengPushPicId", "88"}};
    if (!link.isEmpty())
        payload.insert("umengPushLink", link);
    return payload;
}

// tp is a variant so that a case can give it as a number or as text. The extra activityId lets a
// test see that the whole payload is passed on, not just the keys the routing reads.
QVariantMap ordinaryPayload(const QVariant &tp, const QString &url)
{
    QVariantMap payload{{"tp", tp}, {"activityId", 7}};
    if (!url.isEmpty())
        payload.insert("url", url);
    return payload;
}

// Records what a delivered local notification brings to the application.
struct RecordingDelegate : platform::ApplicationDelegate
{
    QList<QVariantMap> local;
    void didReceiveLocalNotification(Application &, const QVariantMap &userInfo) override { local << userInfo; }
};

} // namespace

class UserNotificationManagerTest : public PendariTest
{
protected:
    void SetUp() override
    {
        PendariTest::SetUp();
        auto &services = UserNotificationManager::services();
        services.openLink = [this](const QString &link) {
            opened << QUrl(link);
            return true;
        };
        services.showBanner = [this](const QString &text, const QColor &color, std::function<void()> onTap) {
            banners << text;
            bannerColor = color;
            // Kept and not run, so that the test decides when the user taps; a later banner
            // replaces it.
            tap = std::move(onTap);
        };
        services.storePushNotice = [this](const UserNotificationManager::PushNotice &notice) { stored << notice; };
        token = platform::NotificationCenter::defaultCenter().observe<ReceivedUserNotificationNote>(
            [this](const ReceivedUserNotificationNote &n) { notes << n.payload; });
    }
    void TearDown() override
    {
        // The observer captures this fixture, so it has to go before the fixture's lists are
        // destroyed.
        platform::NotificationCenter::defaultCenter().removeObserver(token);
        Application::sharedApplication().setDelegate(nullptr);
        Application::sharedApplication().setApplicationState(State::Inactive);
        Clock::resume();
        PendariTest::TearDown();
    }

    void receive(const QVariantMap &payload, State state)
    {
        // The state is set first because the handler is not given it as an argument, yet the
        // outcome depends on it.
        Application::sharedApplication().setApplicationState(state);
        UserNotificationManager::handleReceiveWithUserNotification(payload);
    }

    QList<QUrl> opened;
    QStringList banners;
    QColor bannerColor;
    std::function<void()> tap;
    QList<UserNotificationManager::PushNotice> stored;
    QList<QVariantMap> notes;
    platform::ObserverToken token = 0;
};

TEST_F(UserNotificationManagerTest, TheRoutingFollowsTheSenderAndTheApplicationState)
{
    struct Case
    {
        QVariantMap payload;
        State state;
        bool push;
        QString banner;
        bool openPushLink, storeNotice, openOrdinaryLink, postNote;
        const char *why;
    };
    // A flag says only what to attempt: in the third row openPushLink is true although the payload
    // has no link, and the opening step is left to find nothing there. The last row has no tp
    // either and is still posted.
    const Case cases[] = {
        {pushPayload("新活动", "https://example.invalid/a"), State::Active, true, "维克萨途岚宝：新活动", false, false, false,
         false, "active: a banner and nothing else until it is tapped"},
        {pushPayload(""), State::Active, true, "", false, false, false, false, "active without a body: nothing shown"},
        {pushPayload("新活动"), State::Inactive, true, "", true, true, false, false, "opened by the user"},
        {pushPayload("新活动"), State::Background, true, "", false, false, false, false, "background: only the kit"},
        {ordinaryPayload(1, "https://example.invalid/o"), State::Active, false, "", false, false, true, true,
         "an ordinary payload opens its link while active"},
        {ordinaryPayload(1, "https://example.invalid/o"), State::Inactive, false, "", false, false, false, true,
         "and only posts otherwise"},
        {QVariantMap{{"receivedPushType", "other"}}, State::Background, false, "", false, false, false, true,
         "another sender is an ordinary payload"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        const auto r = UserNotificationManager::routingForPayload(c.payload, c.state);
        EXPECT_EQ(r.fromPushService, c.push);
        EXPECT_EQ(r.bannerText, c.banner);
        EXPECT_EQ(r.openPushLink, c.openPushLink);
        EXPECT_EQ(r.storeNotice, c.storeNotice);
        EXPECT_EQ(r.openOrdinaryLink, c.openOrdinaryLink);
        EXPECT_EQ(r.postReceivedNote, c.postNote);
    }
    // A payload whose alert is a plain text has no body to show.
    QVariantMap textAlert = pushPayload("x");
    textAlert["aps"] = QVariantMap{{"alert", "just text"}};
    EXPECT_TRUE(UserNotificationManager::routingForPayload(textAlert, State::Active).bannerText.isEmpty());
}

TEST_F(UserNotificationManagerTest, APushWhileActiveIsStoredOnlyWhenItsBannerIsTapped)
{
    receive(pushPayload("新活动", "https://example.invalid/a?id=3"), State::Active);
    ASSERT_EQ(banners, QStringList{"维克萨途岚宝：新活动"});
    EXPECT_EQ(bannerColor, QColor(Qt::white));
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(stored.isEmpty());
    // Calling an empty std::function throws, so the test stops here if no callback was captured.
    ASSERT_TRUE(tap);
    tap();
    EXPECT_EQ(opened, QList<QUrl>{QUrl("https://example.invalid/a?id=3")});
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0].title, "活动通知");
    EXPECT_EQ(stored[0].contentText, "新活动");
    EXPECT_EQ(stored[0].url, "https://example.invalid/a?id=3");
    EXPECT_EQ(stored[0].time, 1767225600);
    EXPECT_EQ(stored[0].picId, 88);

    // A banner without a link: the tap opens and stores nothing.
    opened.clear();
    stored.clear();
    receive(pushPayload("无链接"), State::Active);
    // This is the second banner's callback, since showBanner overwrote the first; running the old
    // one would fill the cleared lists again.
    tap();
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(stored.isEmpty());
    EXPECT_TRUE(notes.isEmpty()) << "push-service payloads are not broadcast";
}

TEST_F(UserNotificationManagerTest, OpenedPushesAndOrdinaryPayloads)
{
    // An inactive application means that the user opened the notice, so no banner comes in
    // between. Unlike the banner tap, which stores nothing when the link is missing, this path
    // stores the notice without one.
    receive(pushPayload("新活动"), State::Inactive);
    EXPECT_TRUE(opened.isEmpty()) << "no link to open";
    EXPECT_EQ(stored.size(), 1) << "stored even without a link";
    receive(pushPayload("新活动"), State::Background);
    // Still the one notice from the inactive case: the background push added nothing.
    EXPECT_EQ(stored.size(), 1);
    EXPECT_TRUE(banners.isEmpty());

    struct Case { QVariant tp; QString url; State state; bool opens; const char *why; };
    // A link opens only when the application is active, tp counts as 1 and a url is present. Each
    // case must still post exactly one note, whether or not a link opens.
    const Case cases[] = {
        {1, "https://example.invalid/o", State::Active, true, "tp 1 opens its url"},
        {"1", "https://example.invalid/o", State::Active, true, "tp as the text 1 counts as 1"},
        {2, "https://example.invalid/o", State::Active, false, "tp 2 opens nothing"},
        {1, "", State::Active, false, "no url opens nothing"},
        {1, "https://example.invalid/o", State::Background, false, "in the background it is only posted"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        opened.clear();
        notes.clear();
        const QVariantMap payload = ordinaryPayload(c.tp, c.url);
        receive(payload, c.state);
        EXPECT_EQ(opened.size(), c.opens ? 1 : 0);
        ASSERT_EQ(notes.size(), 1);
        EXPECT_EQ(notes[0], payload);
    }
    EXPECT_FALSE(UserNotificationManager::openWithUserNotification({}));
    // This payload does have a link, but under url and not under umengPushLink, so it is no push
    // link.
    EXPECT_FALSE(UserNotificationManager::openUmengPushLink(ordinaryPayload(1, "https://example.invalid/o")));
}

// The order matters: the token arrives while nobody is logged in and is only kept, then a user
// logs in and updateToken() sends the kept one. The shared manager stays in its slot until the
// upload has finished.
TEST_F(UserNotificationManagerTest, TheTokenIsKeptAndUploadedForTheLoggedInUser)
{
    LoopbackHttpServer server;
    ASSERT_TRUE(server.listen());
    platform::UserDefaults::standardUserDefaults().setObject(server.url("/"), kBaseUrlSetting);
    // held() keeps the reply back until releaseHeld(), so the upload is still running when
    // hasSharedInstance() is checked below.
    server.route("GET", "/updatePushMessageAccount", [](const testing_support::HttpRequestRecord &) {
        return HttpResponse::json(QVariantMap{{"errCode", 0}}).held();
    });
    // Hides the fixture's observer handle of the same name, which TearDown still uses. The text
    // form has two hex digits per byte, so small bytes such as 00 and 07 keep their leading zero.
    const QByteArray token = QByteArray::fromHex("00a1b2c3d4e5f60718293a4b5c6d7e8f9000a1b2c3d4e5f60718293a4b5c6d7eff");
    const QString text = "00a1b2c3d4e5f60718293a4b5c6d7e8f9000a1b2c3d4e5f60718293a4b5c6d7eff";

    AccountManager::setHasLoggedIn(false);
    UserNotificationManager::shareRemoteNotificationManager()->didRegisterForRemoteNotificationsWithDeviceToken(token);
    EXPECT_EQ(platform::UserDefaults::standardUserDefaults().stringForKey(kDeviceTokenDefaultsKey), text);
    QCoreApplication::processEvents();
    EXPECT_TRUE(server.requestsTo("/updatePushMessageAccount").isEmpty()) << "logged out: kept, not sent";

    LocalFileManager::initFileDirectories(); // the user record goes under the test's home
    AccountManager::installNetworkSession();
    auto user = std::make_shared<KorvaIMPositionUserInfo>();
    user->uid = 42;
    AccountManager::saveAuthCode(QStringLiteral("0a1b"));
    AccountManager::setHasLoggedIn(true);
    AccountManager::saveLoggedUserInfo(user);
    const auto sender = UserNotificationManager::shareRemoteNotificationManager();
    sender->updateToken();
    sender->updateToken(); // a second upload cancels the first
    ASSERT_TRUE(waitUntil([&] { return server.requestsTo("/updatePushMessageAccount").size() >= 1; }));
    // One or two requests may have arrived by now. Both uploads start from the same token and
    // user, so the checks hold for whichever is last.
    const auto request = server.requestsTo("/updatePushMessageAccount").last();
    EXPECT_EQ(request.queryValue("pushChannelId"), text);
    EXPECT_EQ(request.queryValue("type"), "2");
    EXPECT_EQ(request.queryValue("osType"), "1");
    EXPECT_EQ(request.queryValue("userId"), "42");
    EXPECT_TRUE(request.queryValue("pushUserId").has_value());

    EXPECT_TRUE(UserNotificationManager::hasSharedInstance());
    // The cancelled first upload may or may not have reached the server before the second:
    // whatever arrives is answered until the upload has finished.
    EXPECT_TRUE(waitUntil([&server] {
        server.releaseHeld();
        return !UserNotificationManager::hasSharedInstance();
    })) << "a finished upload empties the shared slot";
    EXPECT_NE(UserNotificationManager::shareRemoteNotificationManager(), sender) << "the next call makes a new one";
}

TEST_F(UserNotificationManagerTest, LocalNotificationsShowNowOrAtTheirDateAndReachAnActiveApplication)
{
    QStringList shown;
    // The presenter refers to the local list, so it is taken out again at the end of the test,
    // before the list goes away.
    platform::LocalNotification::setPresenter([&](const QString &body, const QString &) { shown << body; });
    RecordingDelegate delegate;
    Application::sharedApplication().setDelegate(&delegate);
    Clock::setNow(QDateTime(QDate(2026, 6, 1), QTime(8, 0), Qt::UTC));

    UserNotificationManager::fireLocalNotificationWithBody("now", {}, std::nullopt, {{"k", 1}});
    EXPECT_EQ(shown, QStringList{"now"});
    EXPECT_TRUE(delegate.local.isEmpty()) << "an inactive application is not handed the notice";

    Application::sharedApplication().setApplicationState(State::Active);
    LocalNotificationTool::addLocalNotificationWithBody("later", Clock::now().addSecs(90), {{"outing", 5}});
    // The notice is due at 8:01:30. After 89 s the clock stands at 8:01:29 and only "now" has been
    // shown; one more second brings out "later" and, as the application is now active, hands its
    // data to the delegate.
    Clock::advance(89);
    EXPECT_EQ(shown.size(), 1);
    Clock::advance(1);
    EXPECT_EQ(shown.last(), "later");
    ASSERT_EQ(delegate.local.size(), 1);
    EXPECT_EQ(delegate.local[0].value("outing"), 5);
    platform::LocalNotification::setPresenter({});
}

TEST_F(UserNotificationManagerTest, ShownLocalNotificationsAreCountedByIdentifier)
{
    LocalFileManager::initFileDirectories();
    for (int i = 0; i < 3; ++i)
        LocalNotificationTool::didShowLocalNotificationWithIdentifyString("abc");
    LocalNotificationTool::didShowLocalNotificationWithIdentifyString("other");
    // Without an identifier there is nothing to count under, and the totals checked next must stay
    // as they were.
    LocalNotificationTool::didShowLocalNotificationWithIdentifyString({});
    EXPECT_EQ(LocalNotificationTool::showCountOfIdentifyString("abc"), 3);
    EXPECT_EQ(LocalNotificationTool::showCountOfIdentifyString("other"), 1);
    const auto fireDate = LocalNotificationTool::loadCachedDataWithKey(LocalNotificationTool::dateCacheNameWithIdString("abc"));
    // This check says that a cached value was read, the next one that the value itself is null:
    // the file stays in place and holds an empty date.
    ASSERT_TRUE(fireDate);
    EXPECT_TRUE(fireDate->isNull()) << "the fire date is cleared";
    EXPECT_TRUE(QFile::exists(LocalFileManager::documentDirectory() + "/localNotification/abc_localNotificationFireDate.cache"));

    // A file that is not an archive reads as nothing and counts as empty.
    QFile broken(LocalNotificationTool::cachePathForKey(LocalNotificationTool::kHasShowedDictKey));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not an archive");
    broken.close();
    // The three earlier showings are lost with the broken file, so this one makes 1 and not 4.
    LocalNotificationTool::didShowLocalNotificationWithIdentifyString("abc");
    EXPECT_EQ(LocalNotificationTool::showCountOfIdentifyString("abc"), 1);

    // A key becomes part of a file name, so a separator, a parent step, an empty key or a leading
    // dot yields no path, and saving under such a key reports failure.
    for (const char *key : {"../escape", "a/b", "..", "", ".hidden"})
        EXPECT_TRUE(LocalNotificationTool::cachePathForKey(key).isEmpty()) << key;
    EXPECT_FALSE(LocalNotificationTool::saveCacheData(1, "../escape"));
}

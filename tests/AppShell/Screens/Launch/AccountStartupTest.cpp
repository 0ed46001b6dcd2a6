/*
 * Checks what start-up, login and logout of the launched application do to the services behind
 * them: stored steps, outings, teams, push, messages, calories and social login. Most tests post
 * the login or sign-out note, which the application handles before post returns, and then read the
 * shared service directly; work that goes on in the background is waited for. The services are
 * shared instances, so what one user leaves behind could reach the next, and many checks are about
 * exactly that. The last two tests hold the background start-up block at a gate to sign out or end
 * the application in the middle of it.
 */
#include "Messaging/Services/Socket/SocketSessionFixture.h"

#include "AppShell/Screens/Launch/AppDelegate.h"
#include "Base/Helpers/Helper.h"
#include "Base/Network/InternetReachability.h"
#include "Account/Services/AccountManager.h"
#include "Account/Services/LoginManager.h"
#include "Messaging/Services/Messages/MessageHandler.h"
#include "Settings/Services/SettingsNotes.h"
#include "Account/Services/UserAccountHttpHelper.h"
#include "Core/Network/ServerEnvironment.h"
#include "Core/Setting/SettingManager.h"
#include "Platform/Device/AnalyticsClient.h"
#include "Platform/Device/PushClient.h"
#include "Feedback/Services/Feedback/FeedbackBusinessHandle.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Shared.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Social/SocialEndpoints.h"
#include "Platform/UI/Application.h"
#include "Messaging/Services/Teams/TeamBusinessHandler.h"
#include "Sport/Services/AutoBackupHelper.h"
#include "Sport/Services/QXStepDataManager.h"
#include "Sport/Services/QXStepEngine.h"
#include "Sport/Services/SportAccount.h"
#include "Sport/Services/SportBackupLink.h"
#include "Sport/Services/SportHelper.h"
#include "Outings/Services/Business/KRActivityBusinessHandle.h"
#include "Outings/Services/Events/ActivityManager.h"

#include "support/LoopbackHttpServer.h"
#include "AppShell/Screens/Launch/LaunchTestSupport.h"
#include "support/CategoryLog.h"
#include "support/TestUtilities.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QMap>
#include <QMutex>
#include <QTimer>

#include <condition_variable>
#include <mutex>

#include <atomic>

using platform::Clock;
using platform::NotificationCenter;
using testing_support::LoopbackHttpServer;
using testing_support::waitUntil;

namespace {

// Warnings of the login handling, from whatever thread they come.
struct LoginWarnings : testing_support::CategoryLog
{
    LoginWarnings() : CategoryLog("pendari.account.login", true) {}
    // Counts lines with the word between two spaces, so a step whose name is part of a longer step
    // name is not counted for it. A word at the very start or end of a line is not found.
    int mentions(const QString &word) const
    {
        int n = 0;
        for (const QString &line : lines())
            n += line.contains(QLatin1Char(' ') + word + QLatin1Char(' ')) ? 1 : 0;
        return n;
    }
};

// Builds a 20-minute piece (1200 seconds) on 11 May 2026 whose step count carries its hour: hour 3
// gives 1003 steps. storedPieces() takes the hour back out of the count, so hours must differ
// within one test.
QXStepObjectPtr piece(int hour, qint64 serverId, qint64 owner)
{
    auto p = QXStepObject::create();
    p->setStartTime(QDateTime(QDate(2026, 5, 11), QTime(hour, 0), Qt::UTC));
    p->setEndTime(QDateTime(QDate(2026, 5, 11), QTime(hour, 20), Qt::UTC));
    p->setStepCount(1000 + hour);
    p->setTotalTime(1200);
    p->setServerId(serverId);
    p->setOwnerId(owner);
    return p;
}

} // namespace

// The launched application's own login and logout: the steps production start-up installs
// run, the ones it cannot install yet are named, and the account's body data reaches the
// sport calculations.
class AccountStartupTest : public SocketSessionTest
{
protected:
    // The warning log is opened before the delegate exists, so warnings given during the launch
    // are caught as well. The login flag is cleared before launch, so start-up finds nobody logged
    // in.
    void SetUp() override
    {
        SocketSessionTest::SetUp();
        AccountManager::setHasLoggedIn(false);
        m_http = std::make_unique<LoopbackHttpServer>();
        ASSERT_TRUE(launch_testing::serveLaunch(*m_http));
        Clock::setNow(QDateTime(QDate(2026, 5, 12), QTime(10, 0), Qt::UTC));
        m_warnings = std::make_unique<LoginWarnings>();
        m_delegate = std::make_unique<AppDelegate>();
        platform::Application::sharedApplication().setDelegate(m_delegate.get());
        ASSERT_TRUE(platform::Application::sharedApplication().launch({}));
        Clock::advance(1.0); // the main views are up
    }

    // The delegate goes before the warning log, so whatever it still logs on its way out has a
    // listener.
    void TearDown() override
    {
        platform::Application::sharedApplication().setDelegate(nullptr);
        m_delegate.reset();
        m_warnings.reset();
        InternetReachability::setStatusOverride({});
        SocketSessionTest::TearDown();
        m_http.reset();
    }

    // Logs in by posting the reply the server would have sent. The login steps that run at once
    // are done on return; cloud requests may still be under way.
    static void logInAs(qint64 uid, const QVariantMap &extra = {})
    {
        QVariantMap user{{QStringLiteral("userId"), uid}, {QStringLiteral("userName"), QStringLiteral("u%1").arg(uid)}};
        // Entries in extra replace the defaults of the same name, as QVariantMap::insert does with
        // a whole map.
        user.insert(extra);
        const QVariantMap reply{{QStringLiteral("errCode"), 0},
                                {QStringLiteral("authCode"), QStringLiteral("00112233445566778899aabbccddeeff")},
                                {QStringLiteral("UserInfoHttp"), user}};
        NotificationCenter::defaultCenter().post(DidReceivedUserLogResponseNote{reply, QStringLiteral("auth"), 0});
        ASSERT_TRUE(AccountManager::hasLoggedIn());
    }

    // Uses the same note as a sign-out in the application, so the installed logout steps run, and
    // not just the flag changes.
    static void logOut()
    {
        NotificationCenter::defaultCenter().post(kSignOutTriggedNote);
        ASSERT_FALSE(AccountManager::hasLoggedIn());
    }

    // Server ids of the stored pieces, by their step counts' hour.
    static QMap<int, qint64> storedPieces()
    {
        QMap<int, qint64> out;
        // The range is the one day that piece() uses, so steps stored for other days stay out of
        // the result.
        const auto pieces = QXStepDataManager::manager()->fetchStepObjectsFrom(
            QDateTime(QDate(2026, 5, 11), QTime(0, 0), Qt::UTC), QDateTime(QDate(2026, 5, 12), QTime(0, 0), Qt::UTC));
        // A failed fetch reads as an empty map. That is why the first test asserts a size of 4
        // before it expects pieces to disappear.
        for (const QXStepObjectPtr &p : pieces.value_or(QList<QXStepObjectPtr>{}))
            out.insert(int(p->stepCount() - 1000), p->serverId());
        return out;
    }

    std::unique_ptr<LoopbackHttpServer> m_http;
    std::unique_ptr<LoginWarnings> m_warnings;
    std::unique_ptr<AppDelegate> m_delegate;
};

TEST_F(AccountStartupTest, LoginAndLogoutRunTheStepStoreStepsAndKeepOthersPiecesHome)
{
    // Each number is both the hour given to piece() and the key in storedPieces(), so 1 to 4 name
    // the pieces all through the test. They rise in the order QMap lists its keys.
    const int reserved = 1, uploaded = 2, pendingOfFirst = 3, unowned = 4;
    EXPECT_TRUE(QXStepDataManager::manager()->saveMoreStepObjects({piece(reserved, QXStepDataManager::kReservedServerId, 1001),
                                                       piece(uploaded, 77, 1001), piece(pendingOfFirst, 0, 1001),
                                                       piece(unowned, 0, 0)}));
    ASSERT_EQ(storedPieces().size(), 4);

    // Login drops the piece with the reserved server id only. Pieces with server id 0 stay,
    // whether they belong to 1001 or to nobody.
    logInAs(1001);
    EXPECT_EQ(storedPieces().keys(), (QList<int>{uploaded, pendingOfFirst, unowned})) << "the reserved mark is gone";

    // Piece 2 has server id 77, so the cloud holds it and the local copy can go. Piece 3 exists
    // nowhere else and must outlive the logout.
    logOut();
    EXPECT_EQ(storedPieces().keys(), (QList<int>{pendingOfFirst, unowned}))
        << "uploaded pieces leave with their user; pieces not yet uploaded stay";

    // The next user uploads the pieces counted logged out, never the first user's.
    logInAs(2002);
    // The upload callback may run on another thread, so the list it fills is locked both there and
    // where it is read.
    QMutex mutex;
    QList<qint64> sentOwners;
    SportBackupLink::shared().uploadStepData = [&](const QXStepObjectPtr &p, SportBackupLink::IdCompletion done) {
        {
            QMutexLocker lock(&mutex);
            sentOwners.append(p->ownerId());
        }
        // Reports success with a made-up server id: the unowned piece has owner 0 and gets 500.
        // Without this call the pass would keep waiting for its answer.
        done(500 + p->ownerId());
    };
    std::atomic<bool> passEnded = false;
    SportBackupLink::shared().tryUploadAllUnBackupStepData([&] { passEnded = true; });
    ASSERT_TRUE(waitUntil([&] { return passEnded.load(); }));
    {
        QMutexLocker lock(&mutex);
        // One upload, of the piece with owner 0. A 1001 in this list would mean that the first
        // user's steps had gone into the second user's account.
        EXPECT_EQ(sentOwners, (QList<qint64>{0}));
    }
    EXPECT_EQ(storedPieces().value(pendingOfFirst), 0) << "the first user's piece is still waiting for its owner";
}

// Other people's phones in the outing member lists leave with the user who cached them, even
// though the folder has switched to nobody's by the time the outings are released.
TEST_F(AccountStartupTest, LogoutDeletesTheMemberCachesOfTheUserWhoLeaves)
{
    logInAs(1001);
    const QString cache = KRActivityBusinessHandle::memberCachePath(31);
    // The path depends on who is logged in, so it is taken during the login and kept; after logout
    // the same call would name another folder.
    ASSERT_TRUE(cache.contains(QLatin1String("/user1001/"))) << cache.toStdString();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(cache).absolutePath()));
    {
        QFile file(cache);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("{\"phone\":\"13800000000\"}");
    }

    logOut();
    EXPECT_FALSE(QFileInfo::exists(cache));
    // The whole folder must go, not just the file, so caches of other outings in it go too.
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(cache).absolutePath()));
    EXPECT_TRUE(LoginManager::loggedOutUserDirectory().isEmpty()) << "only while the logout runs";
}

TEST_F(AccountStartupTest, EveryStepWithoutAServiceIsNamedOnceAndInstalledOnesNever)
{
    logInAs(1001);
    logOut();
    // The lines are copied after one full round of login and logout, as the measure for the second
    // round.
    const QStringList firstRound = m_warnings->lines();
    logInAs(1001);
    logOut();
    // Compares the whole log, order included, so a repeated line or a new one fails.
    EXPECT_EQ(m_warnings->lines(), firstRound) << "a second login and logout warn no more";

    using In = LoginManager::LogInStep;
    using Out = LoginManager::LogOutStep;
    // These steps have a service installed at start-up, so no warning may name them. When another
    // step gets its service, it belongs in this list.
    for (In step : {In::DeleteUnsyncedSteps, In::TrackBusiness, In::LoadUnfinishedMessages, In::FriendBusiness,
                    In::ActivityBusiness, In::FetchCloudSteps, In::LevelAchievement, In::OutdoorActivities,
                    In::DynamicBusiness, In::FeedbackBusiness, In::TeamBusiness})
        EXPECT_EQ(m_warnings->mentions(LoginManager::nameOfStep(step)), 0) << LoginManager::nameOfStep(step).toStdString();
    // The same check for the logout steps, which have an enum and names of their own.
    for (Out step : {Out::RemoveBackedUpSteps, Out::StopTrackBusiness, Out::StopBackUps, Out::ReleaseFriendBusiness,
                     Out::ResetLoadingTeam, Out::ReleaseActivityBusiness, Out::ReleaseLevelAchievement,
                     Out::StopDynamicBusiness, Out::ReleaseFeedbackBusiness})
        EXPECT_EQ(m_warnings->mentions(LoginManager::nameOfStep(step)), 0) << LoginManager::nameOfStep(step).toStdString();
}

TEST_F(AccountStartupTest, TheUserWhoLogsInIsAskedToTakeTheEventsOfNoAccount)
{
    // No user id is set, so the event is stored as nobody's, with userId 0.
    auto event = std::make_shared<KROutdoorActivityInfo>();
    event->activityID = 12;
    event->groupId = 3;
    ASSERT_TRUE(ActivityManager::sharedManager().saveOutdoorActivity(event)) << "stored while logged out";
    // The answers in order: 0 for no at the first login, 1 for yes at the second. There is none
    // for a third question, so asking more often than once a login fails.
    QList<int> answers{0, 1};
    QStringList asked;
    // Answers at once inside the call, so the event's owner is settled by the time logInAs
    // returns.
    ActivityManager::sharedManager().setYesOrNoPresenter([&](const QString &message, std::function<void(int)> done) {
        asked.append(message);
        done(answers.takeFirst());
    });

    logInAs(1001);
    ASSERT_EQ(asked.size(), 1) << "the login asks";
    ASSERT_EQ(ActivityManager::sharedManager().getAllActivities().size(), 1) << "listed for whoever is logged in";
    EXPECT_EQ(ActivityManager::sharedManager().getAllActivities()[0]->userId(), 0) << "\"否\" keeps it off the account";
    // The refused event must survive this logout still without an owner, or the second login would
    // have nothing to ask about.
    logOut();
    logInAs(1001);
    ASSERT_EQ(asked.size(), 2) << "and asks again at the next login";
    const QList<KROutdoorActivityInfoPtr> taken = ActivityManager::sharedManager().getAllActivities();
    ASSERT_EQ(taken.size(), 1);
    // The yes moves the event to the account: its user id goes from 0 to 1001, and it is still a
    // single event, not a copy.
    EXPECT_EQ(taken[0]->userId(), 1001);
    logOut();
}

TEST_F(AccountStartupTest, ALoginAsksTheCloudForStepsAndALogoutForgetsTheLoadedTeam)
{
    // An empty id list lets the step download end without fetching any piece.
    m_http->routeJson("*", QStringLiteral("/reqStepIds"), QVariantMap{{QStringLiteral("errCode"), 0}, {QStringLiteral("ids"), QVariantList{}}});
    // Stored before the login, as if left by an earlier session.
    TeamBusinessHandler::sharedInstance().storeLoadingTeamId(55);
    logInAs(1001);
    ASSERT_TRUE(waitUntil([&] { return !m_http->requestsTo(QStringLiteral("/reqStepIds")).isEmpty(); }))
        << "the steps of the last days are fetched";
    EXPECT_EQ(TeamBusinessHandler::sharedInstance().loadingTeamId(), 0)
        << "a team the user who logged in has not joined is not loaded for them";

    // The login has just cleared the team, so it is stored again to give the logout something to
    // forget.
    TeamBusinessHandler::sharedInstance().storeLoadingTeamId(55);
    logOut();
    EXPECT_EQ(TeamBusinessHandler::sharedInstance().loadingTeamId(), 0);
    // The value in memory and the stored one are cleared separately; if the stored one stayed, the
    // next start would load the team again.
    EXPECT_EQ(TeamBusinessHandler::storedLoadingTeamId(), 0) << "also for the next start";
    // The download runs in the background, so the test stays until it ends and does not tear down
    // what it uses.
    ASSERT_TRUE(waitUntil([] { return !AutoBackupHelper::sharedInstance().isStepDownloading(); }, 20000));
}

TEST_F(AccountStartupTest, PushFollowsTheSettingThroughThePushClient)
{
    platform::PushClient &push = platform::PushClient::sharedClient();
    EXPECT_TRUE(push.isRegisteredForRemoteNotifications()) << "every start registers for remote notifications";
    const UpdateAPNSSettingNote off{false}, on{true};
    // The stored setting is what a login goes by, while the note changes the registration at once.
    // Both are set to off here, so the login has to leave the client unregistered.
    SettingManager::defaultManager().setEnableApnsMessage(false);
    NotificationCenter::defaultCenter().post(off);
    logInAs(1001);
    EXPECT_FALSE(push.isRegisteredForRemoteNotifications()) << "a login with push switched off leaves it off";
    logOut();

    SettingManager::defaultManager().setEnableApnsMessage(true);
    // Only the setting was changed this time, with no note, so it is the login that registers.
    logInAs(1001);
    EXPECT_TRUE(push.isRegisteredForRemoteNotifications()) << "a login with push on registers";

    NotificationCenter::defaultCenter().post(off);
    EXPECT_FALSE(push.isRegisteredForRemoteNotifications()) << "switching push off unregisters";
    NotificationCenter::defaultCenter().post(on);
    EXPECT_TRUE(push.isRegisteredForRemoteNotifications());
}

TEST_F(AccountStartupTest, TheMessageCentreAnnouncesAsTheReminderSettingSays)
{
    MessageHandler &messages = MessageHandler::sharedInstance();
    // The handler is shared by the whole process, so its old mode is kept and put back at the end.
    const quint8 before = messages.messageAwakeType();
    // No two neighbours in the list are equal, so a note that was ignored leaves the previous mode
    // and fails the check.
    for (const quint8 mode : {quint8(2), quint8(0), quint8(3)}) {
        NotificationCenter::defaultCenter().post(MessageAwakeSettingChangeNote{mode});
        EXPECT_EQ(messages.messageAwakeType(), mode);
    }
    messages.setMessageAwakeType(before);
}

TEST_F(AccountStartupTest, BodyDataOfTheLoginReachesTheStepEngineAndCaloriesAtFullWidth)
{
    // 300 does not fit in eight bits: a height cut to a byte would arrive as 44 and shorten the
    // stride.
    logInAs(1001, {{QStringLiteral("height"), 300}, {QStringLiteral("weight"), 130}});
    const auto user = SportAccount::loggedInUserInfo();
    ASSERT_TRUE(user.has_value());
    EXPECT_EQ(user->height, 300);
    EXPECT_DOUBLE_EQ(user->weight, 130);
    // 500 steps a minute at a 1.2 m stride: 36 km/h, coefficient 0.194.
    const auto cost = QXStepEngine::inputStepCount(500, 60);
    // The field named miles holds metres: 500 steps of 1.2 m are 600 m, and 600 m in 60 seconds
    // are 36 km/h.
    EXPECT_NEAR(cost.miles, 600, 1e-9);
    // 130 kg times 0.194 is 25.22 for the minute.
    EXPECT_NEAR(cost.calories, 130 * 0.194, 1e-9);
    // 0.042 * 130 kg * 30 minutes gives 163.8; the same call for the next user must give 75.6.
    EXPECT_NEAR(SportHelper::caculateCaloriesBySportType(16, 0, 30, false), 0.042 * 130 * 30, 1e-9);

    logOut();
    // This login carries no height or weight, so values left over from user 1001 would show in
    // both results below.
    logInAs(2002);
    EXPECT_NEAR(SportHelper::caculateCaloriesBySportType(16, 0, 30, false), 0.042 * 60 * 30, 1e-9)
        << "a user without body data counts as 60 kg, not as the previous user";
    // 100 steps of 0.68 m are 68 m.
    EXPECT_NEAR(QXStepEngine::inputStepCount(100, 50).miles, 68, 1e-9) << "and strides 0.68 m";
}

TEST_F(AccountStartupTest, TheLaunchInstallsTheSocialLoginWithThePlatformsOwnKeys)
{
    ASSERT_TRUE(UserAccountHttpHelper::hasSnsUserInfoProvider());
    // Each platform with keys of its own, so a mix-up of records shows.
    const QVariantMap records{
        {QStringLiteral("qq"), QVariantMap{{"appid", "qq-app"}, {"appkey", "qq-key"}, {"redirecturi", m_http->url("/sns/back")}}},
        {QStringLiteral("wechat"), QVariantMap{{"appid", "wx-app"}, {"appkey", "wx-key"}}},
        {QStringLiteral("sina"), QVariantMap{{"appid", "wb-app"}, {"appkey", "wb-key"}}}};
    const QString path = QDir(home()).filePath(QStringLiteral("OpenPlatformInfo.json"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument::fromVariant(records).toJson());
    file.close();
    // The keys are read from this file, so it has to be written and closed before the login
    // starts.
    Helper::setOpenPlatformInfoResource(path);
    // Sends the four steps of the QQ login to the loopback server: authorize, token, open id, user
    // info.
    platform::SocialEndpointTable::setEndpoints(platform::SocialPlatformCode::QQ,
                                                {QUrl(m_http->url("/sns/authorize")), QUrl(m_http->url("/sns/token")),
                                                 QUrl(m_http->url("/sns/me")), QUrl(m_http->url("/sns/userinfo"))});
    // Plays the user who agrees: answers with a redirect to the address the client asked for, with
    // a code added. The state goes back unchanged, as OAuth requires, so the client can match the
    // answer to its request.
    m_http->route("GET", "/sns/authorize", [](const testing_support::HttpRequestRecord &request) {
        QUrl back(request.queryValue(QStringLiteral("redirect_uri")).value_or(QString()));
        back.setQuery(QStringLiteral("code=qq-code&state=") + request.queryValue(QStringLiteral("state")).value_or(QString()));
        auto response = testing_support::HttpResponse::text("", "text/html", 302);
        response.headers.append({"Location", back.toEncoded()});
        return response;
    });
    m_http->routeJson("GET", "/sns/token", QVariantMap{{"access_token", "qq-token"}});
    m_http->routeJson("GET", "/sns/me", QVariantMap{{"openid", "QQ-OPEN"}, {"unionid", "QQ-UNION"}});
    m_http->routeJson("GET", "/sns/userinfo",
                      QVariantMap{{"ret", 0}, {"nickname", "Hiker"}, {"gender", QStringLiteral("男")}, {"figureurl_qq_2", "https://qq.example/1"}});

    // -1 means not answered yet; the wait below ends when the callback writes any other code.
    qint32 code = -1;
    NSSnsInfoPtr info;
    UserAccountHttpHelper::qqLogin([&](qint32 answered, const QString &, NSSnsInfoPtr identity, const QVariant &) {
        code = answered;
        info = identity;
    });
    ASSERT_TRUE(waitUntil([&] { return code != -1; }, 30000));
    ASSERT_EQ(code, 0);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->uid, QStringLiteral("QQ-OPEN"));
    EXPECT_EQ(info->name, QStringLiteral("Hiker"));
    // The reply's 男 (male) arrives as the number 1.
    EXPECT_EQ(info->gender, 1u);
    EXPECT_EQ(info->logo, QStringLiteral("https://qq.example/1"));
    const auto token = m_http->requestsTo(QStringLiteral("/sns/token"));
    // One token request only, since an authorization code is good for a single exchange.
    ASSERT_EQ(token.size(), 1);
    // The id and key must be those of the qq record; wx-app or wb-app here would mean that the
    // records were mixed up.
    EXPECT_EQ(token.first().queryValue(QStringLiteral("client_id")), QStringLiteral("qq-app"));
    EXPECT_EQ(token.first().queryValue(QStringLiteral("client_secret")), QStringLiteral("qq-key"));
    EXPECT_EQ(token.first().queryValue(QStringLiteral("redirect_uri")), m_http->url("/sns/back"));
}

// The start-up services run off the main thread while a sign-out or the application's end may
// drop what they use. The block is held between two of its services, at the analytics kit's
// start, until the test lets it go.
class StartupServicesLifetimeTest : public SocketSessionTest
{
protected:
    // The user is saved as logged in before the launch, so the start-up block begins its work for
    // a real account that a test can then take away. SetUp returns with the block standing at the
    // gate.
    void SetUp() override
    {
        SocketSessionTest::SetUp();
        m_http = std::make_unique<LoopbackHttpServer>();
        ASSERT_TRUE(launch_testing::serveLaunch(*m_http));
        Clock::setNow(QDateTime(QDate(2026, 5, 12), QTime(10, 0), Qt::UTC));
        auto user = std::make_shared<KorvaIMPositionUserInfo>();
        user->uid = 1001;
        AccountManager::saveLoggedUserInfo(user);
        AccountManager::setHasLoggedIn(true);
        // Blocks whichever thread reports the analytics start, so it must not be the main one,
        // which would then never reach letGo. Other events pass straight through.
        platform::AnalyticsClient::sharedClient().setRecorder([this](const QString &event, const QString &) {
            if (event != QLatin1String("start"))
                return;
            std::unique_lock lock(m_gateMutex);
            m_atGate = true;
            // The condition is checked under the lock before and after each wake-up, so a letGo
            // that came first is not missed and a stray wake-up does not open the gate.
            m_gateChanged.wait(lock, [this] { return m_gateOpen; });
        });
        m_delegate = std::make_unique<AppDelegate>();
        platform::Application::sharedApplication().setDelegate(m_delegate.get());
        ASSERT_TRUE(platform::Application::sharedApplication().launch({}));
        // The main thread keeps serving: a service before the gate may hand work to it.
        ASSERT_TRUE(waitUntil([this] {
            std::lock_guard lock(m_gateMutex);
            return m_atGate;
        }));
    }

    void TearDown() override
    {
        // The gate opens first, even when a test failed before opening it. The waiting thread uses
        // the fixture's mutex and flags, so it must not still be held when they are destroyed.
        letGo();
        platform::Application::sharedApplication().setDelegate(nullptr);
        m_delegate.reset();
        InternetReachability::setStatusOverride({});
        SocketSessionTest::TearDown();
        m_http.reset();
    }

    // May be called more than once, since the tests and TearDown both do: the gate only opens and
    // is not closed again.
    void letGo()
    {
        std::lock_guard lock(m_gateMutex);
        m_gateOpen = true;
        m_gateChanged.notify_all();
    }

    std::unique_ptr<LoopbackHttpServer> m_http;
    std::unique_ptr<AppDelegate> m_delegate;
    std::mutex m_gateMutex;
    std::condition_variable m_gateChanged;
    // Both flags are read and written under m_gateMutex, because the start-up thread and the main
    // thread share them.
    bool m_atGate = false;
    bool m_gateOpen = false;
};

TEST_F(StartupServicesLifetimeTest, ASignOutWhileTheServicesStartLeavesThemNothingOfTheUserWhoLeft)
{
    NotificationCenter::defaultCenter().post(kSignOutTriggedNote);
    ASSERT_FALSE(AccountManager::hasLoggedIn());
    // Forgets what was asked before the sign-out, when the user was still there, so only later
    // requests count.
    m_http->clearRequests();
    letGo();
    // The rest of the block has to finish first; otherwise an empty request list could just mean
    // that it had not got that far.
    ASSERT_TRUE(platform::Dispatch::waitForGlobalQueues(60000)) << "the start-up block ends";
    // Runs what the block handed to the main thread, which might send a request too.
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_http->requestsTo(QStringLiteral("/outing/reqMyOutingBriefInfoList")).isEmpty())
        << "no outing list is asked for the user who left";
}

TEST_F(StartupServicesLifetimeTest, TheApplicationsEndWaitsForTheServicesBlockBeforeDestroyingWhatItUses)
{
    // The application's end, in its order: the delegate goes, then every shared instance.
    platform::Application::sharedApplication().terminate();
    platform::Application::sharedApplication().setDelegate(nullptr);
    m_delegate.reset();
    // Let go only once the end has begun to wait, as a slow service would.
    QTimer::singleShot(0, [this] { letGo(); });
    // The zero timer fires only while this thread serves events, so the gate opens from inside
    // resetAll. If resetAll waited without serving them, it would hang here; if it did not wait at
    // all, the checks below would fail.
    platform::SharedRegistry::resetAll();
    // The services after the gate ran before the reset, so nothing they made outlives it.
    EXPECT_FALSE(KRActivityBusinessHandle::hasSharedInstance());
    EXPECT_FALSE(FeedbackBusinessHandle::exists());
    // A timeout of 0 leaves no time to catch up: the queues must already be empty when resetAll
    // returns.
    EXPECT_TRUE(platform::Dispatch::waitForGlobalQueues(0));
}

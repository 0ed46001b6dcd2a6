#include "Account/Services/AccountBusinessHandler.h"
#include "Account/Services/AccountManager.h"
#include "Account/Services/LoginManager.h"
#include "Account/Services/UserAccountHttpHelper.h"
#include "Messaging/Services/Socket/KorvaneIMSocketHandle.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Core/Files/LocalFileManager.h"

#include "Core/Network/NetworkTestFixture.h"
#include "support/CategoryLog.h"

using platform::NotificationCenter;
using testing_support::HttpRequestRecord;
using testing_support::HttpResponse;
using testing_support::waitUntil;

namespace {
QVariantMap loginReply(qint64 uid, const QString &code)
{
    return {{QStringLiteral("errCode"), 0},
            {QStringLiteral("errMsg"), QStringLiteral("ok")},
            {QStringLiteral("authCode"), code},
            {QStringLiteral("UserInfoHttp"), QVariantMap{{QStringLiteral("userId"), uid},
                                                         {QStringLiteral("userName"), QStringLiteral("walker")},
                                                         {QStringLiteral("qqAccount"), QStringLiteral("qq-open")}}}};
}
} // namespace

class LoginManagerTest : public NetworkTest
{
protected:
    void SetUp() override
    {
        NetworkTest::SetUp();
        LocalFileManager::initFileDirectories();
        AccountManager::installNetworkSession();
        // What the application delegate wires at start-up.
        NotificationCenter::defaultCenter().observe<DidReceivedUserLogResponseNote>(
            [](const DidReceivedUserLogResponseNote &note) { LoginManager::handleForLogIn(note); });
        for (const QString &name : {kSignOutTriggedNote, kDidFinishLogBusinessHandleNote,
                                    kDidFinishSignOutBusinessHandleNote, kSocketLostConnectionInitiativelyNote}) {
            NotificationCenter::defaultCenter().addObserver(name, nullptr, [this, name](const platform::Notification &) {
                m_events.append(name);
            });
        }
        NotificationCenter::defaultCenter().observe<UserLogExpiredNote>([this](const UserLogExpiredNote &note) {
            m_events.append(kUserLogExpiredNoteName);
            m_expiryMessages.append(note.errorMessage);
        });
        LoginManager::setOpenSocket([this](double delay) { m_events.append(QStringLiteral("openSocket %1").arg(delay)); });
    }

    void logInThroughServer(int accountType = 0, const QString &password = QStringLiteral("pw"))
    {
        server().routeJson("POST", QStringLiteral("/auth"), loginReply(42, QStringLiteral("0a0b")));
        bool answered = false;
        UserAccountHttpHelper::loginWithName(QStringLiteral("walker"), password, accountType,
                                             [&](qint32 code, const QString &, const QVariant &) {
                                                 answered = code == 0;
                                             });
        ASSERT_TRUE(waitUntil([&] { return answered; }));
        m_events.clear();
        m_expiryMessages.clear();
    }

    QStringList m_events;
    QStringList m_expiryMessages;
};

TEST_F(LoginManagerTest, AuthReplyStoresTheSessionBeforeTheCallerHears)
{
    server().routeJson("POST", QStringLiteral("/auth"), loginReply(42, QStringLiteral("0a0b")));
    std::optional<bool> loggedInAtCallback;
    UserAccountHttpHelper::loginWithName(QStringLiteral("walker"), QStringLiteral("pw"), 0,
                                         [&](qint32 code, const QString &, const QVariant &) {
                                             EXPECT_EQ(code, 0);
                                             loggedInAtCallback = AccountManager::hasLoggedIn();
                                         });
    ASSERT_TRUE(waitUntil([&] { return loggedInAtCallback.has_value(); }));
    EXPECT_TRUE(*loggedInAtCallback);
    EXPECT_EQ(AccountManager::authCode(), QStringLiteral("0a0b"));
    EXPECT_FALSE(AccountManager::accountPassword().has_value()) << "no password is kept after a login";
    EXPECT_EQ(AccountManager::currentLoginUserInfo()->userName, QStringLiteral("walker"));
    EXPECT_EQ(m_events.last(), kDidFinishLogBusinessHandleNote);
    const HttpRequestRecord request = server().requestsTo(QStringLiteral("/auth")).first();
    EXPECT_EQ(request.bodyValue(QStringLiteral("username")), QStringLiteral("walker"));
    EXPECT_EQ(request.bodyValue(QStringLiteral("accountType")), QStringLiteral("0"));
}

TEST_F(LoginManagerTest, FailedLoginsPostNothing)
{
    struct Case { HttpResponse reply; qint32 wantCode; const char *why; };
    const Case cases[] = {
        {HttpResponse::json(QVariantMap{{QStringLiteral("errCode"), 1002}, {QStringLiteral("errMsg"), QStringLiteral("密码错误")}}),
         1002, "the server's code passes through"},
        {HttpResponse::text("busy", "text/plain", 503), UserAccountHttpHelper::kTransportFailure, "transport failure"},
        {HttpResponse::json(QVariantList{1, 2}), UserAccountHttpHelper::kTransportFailure, "a reply that is no dictionary"},
    };
    for (const Case &c : cases) {
        server().route("POST", QStringLiteral("/auth"), [c](const HttpRequestRecord &) { return c.reply; });
        std::optional<qint32> code;
        QString message;
        UserAccountHttpHelper::thirdPartyLoginByOpenId(QStringLiteral("open"), QString(), 6,
                                                       [&](qint32 got, const QString &text, const QVariant &) {
                                                           code = got;
                                                           message = text;
                                                       });
        ASSERT_TRUE(waitUntil([&] { return code.has_value(); })) << c.why;
        EXPECT_EQ(*code, c.wantCode) << c.why;
        if (c.wantCode == UserAccountHttpHelper::kTransportFailure) {
            EXPECT_EQ(message, QStringLiteral("网络不给力哦")) << c.why;
        }
        EXPECT_FALSE(AccountManager::hasLoggedIn()) << c.why;
        EXPECT_TRUE(m_events.isEmpty()) << c.why;
    }
}

TEST_F(LoginManagerTest, SocialLoginCarriesTheUnionIdOnlyWhenThereIsOne)
{
    server().routeJson("POST", QStringLiteral("/auth"), loginReply(42, QStringLiteral("0a0b")));
    QList<DidReceivedUserLogResponseNote> replies;
    QObject owner;
    NotificationCenter::defaultCenter().observe<DidReceivedUserLogResponseNote>(
        &owner, [&](const DidReceivedUserLogResponseNote &n) { replies.append(n); });
    int answers = 0;
    UserAccountHttpHelper::thirdPartyLoginByOpenId(QStringLiteral("open"), QString(), 6, [&](auto...) { ++answers; });
    ASSERT_TRUE(waitUntil([&] { return answers == 1; }));
    UserAccountHttpHelper::thirdPartyLoginByOpenId(QStringLiteral("open"), QStringLiteral("u-1"), 8, [&](auto...) { ++answers; });
    ASSERT_TRUE(waitUntil([&] { return answers == 2; }));
    ASSERT_EQ(replies.size(), 2);
    EXPECT_FALSE(replies[0].responseObject.contains(QStringLiteral("unionIdForUser")));
    EXPECT_EQ(replies[1].responseObject.value(QStringLiteral("unionIdForUser")), QStringLiteral("u-1"));
    EXPECT_EQ(replies[0].accountType, 6);
    EXPECT_EQ(replies[1].accountType, 8);
    EXPECT_EQ(replies[1].type, QStringLiteral("auth"));
    EXPECT_EQ(AccountManager::loggedInUserInfo()->unionID, QStringLiteral("u-1"));
    EXPECT_FALSE(AccountManager::accountPassword().has_value()) << "a social login keeps no password";
}

TEST_F(LoginManagerTest, LoginOfAnotherTypeStoresTheCodeButNotTheFlag)
{
    AccountManager::saveAccountPassword(QStringLiteral("old"));
    LoginManager::handleForLogIn({loginReply(42, QStringLiteral("ff")), QStringLiteral("phone")});
    EXPECT_EQ(AccountManager::authCode(), QStringLiteral("ff"));
    EXPECT_FALSE(AccountManager::hasLoggedIn());
    EXPECT_FALSE(AccountManager::accountPassword().has_value());
}

TEST_F(LoginManagerTest, LoginAndLogoutReachTheServicesInOrder)
{
    using In = LoginManager::LogInStep;
    using Out = LoginManager::LogOutStep;
    const QList<QPair<In, QString>> inSteps = {
        {In::DeleteUnsyncedSteps, "steps -9"}, {In::LoadUnfinishedMessages, "messages"},
        {In::TrackBusiness, "tracks"}, {In::TeamBusiness, "teams"}, {In::OutdoorActivities, "outings"},
        {In::FriendBusiness, "friends"}, {In::DynamicBusiness, "feed"}, {In::ActivityBusiness, "activities"},
        {In::FeedbackBusiness, "feedback"}, {In::LevelAchievement, "levels"}};
    for (const auto &[step, name] : inSteps)
        LoginManager::setLogInStep(step, [this, name = name] { m_events.append(name); });
    const QList<QPair<Out, QString>> outSteps = {
        {Out::StopTrackBusiness, "stop tracks"}, {Out::StopDynamicBusiness, "stop feed"},
        {Out::StopBackUps, "stop backups"}, {Out::ResetLoadingTeam, "reset team"},
        {Out::ReleaseFriendBusiness, "release friends"}, {Out::RemoveBackedUpSteps, "remove steps"},
        {Out::ReleaseActivityBusiness, "release activities"}, {Out::ReleaseFeedbackBusiness, "release feedback"},
        {Out::ReleaseLevelAchievement, "release levels"}};
    for (const auto &[step, name] : outSteps)
        LoginManager::setLogOutStep(step, [this, name = name] { m_events.append(name); });

    logInThroughServer();
    server().routeJson("POST", QStringLiteral("/auth"), loginReply(42, QStringLiteral("0a0b")));
    UserAccountHttpHelper::loginWithName(QStringLiteral("walker"), QStringLiteral("pw"), 0, {});
    ASSERT_TRUE(waitUntil([&] { return m_events.contains(kDidFinishLogBusinessHandleNote); }));
    EXPECT_EQ(m_events, (QStringList{"steps -9", "messages", "tracks", "teams", "outings", "friends", "feed",
                                     "activities", "feedback", "levels", "openSocket 0",
                                     kDidFinishLogBusinessHandleNote}));
    m_events.clear();

    LoginManager::handleForLogOut();
    EXPECT_EQ(m_events, (QStringList{"stop tracks", "stop feed", "stop backups", kSocketLostConnectionInitiativelyNote,
                                     "openSocket 3", "reset team", "release friends", "remove steps",
                                     "release activities", kDidFinishSignOutBusinessHandleNote, "release feedback",
                                     "release levels"}));
    EXPECT_FALSE(AccountManager::hasLoggedIn());
    EXPECT_EQ(AccountManager::authCode(), QStringLiteral(""));
    EXPECT_EQ(AccountManager::loggedInUserInfo()->uid, 42);
    EXPECT_FALSE(AccountManager::accountPassword().has_value());
}

TEST_F(LoginManagerTest, LogoutEndsTheLocalSessionEvenWhenTheServerCannotBeReached)
{
    logInThroughServer();
    struct Case { HttpResponse reply; qint32 wantCode; const char *why; };
    const Case cases[] = {
        {HttpResponse::json(QVariantMap{{QStringLiteral("errCode"), 0}}), 0, "accepted"},
        {HttpResponse::json(QVariantMap{{QStringLiteral("errCode"), 9}}), 9, "refused, but the server heard it"},
        {HttpResponse::text("down", "text/plain", 502), UserAccountHttpHelper::kTransportFailure, "transport failure"},
    };
    for (const Case &c : cases) {
        m_events.clear();
        server().route("GET", QStringLiteral("/logout"), [c](const HttpRequestRecord &) { return c.reply; });
        std::optional<qint32> code;
        UserAccountHttpHelper::logout([&](qint32 got, const QString &, const QVariant &) { code = got; });
        ASSERT_TRUE(waitUntil([&] { return code.has_value(); })) << c.why;
        EXPECT_EQ(*code, c.wantCode) << c.why;
        EXPECT_TRUE(m_events.contains(kSignOutTriggedNote)) << c.why;
    }
    const HttpRequestRecord request = server().requestsTo(QStringLiteral("/logout")).first();
    EXPECT_EQ(request.queryKeys(), (QStringList{"authCode", "authType", "userId"}));
}

TEST_F(LoginManagerTest, AccountPushesAndThePasswordCheck)
{
    logInThroughServer();
    server().routeJson("GET", QStringLiteral("/logout"), QVariantMap{{QStringLiteral("errCode"), 0}});
    server().routeJson("GET", QStringLiteral("/queryUserInfo"),
                       QVariantMap{{QStringLiteral("errCode"), 0},
                                   {QStringLiteral("UserInfoHttp"), QVariantMap{{QStringLiteral("userId"), 42},
                                                                                {QStringLiteral("nickName"), QStringLiteral("Ridge")}}}});
    AccountBusinessHandler::sharedInstance().prepareForHandle();
    AccountBusinessHandler::sharedInstance().prepareForHandle(); // twice: still one observation

    auto push = [](quint16 command, char first) {
        KorvaneIMPackageSend packet;
        packet.command = KorvaneIMCommand::fromWord(command);
        packet.userData = QByteArray(1, first);
        NotificationCenter::defaultCenter().post(SeverDataPushNote{std::make_shared<KorvaneIMPackageSend>(packet)});
    };
    push(0x0D54, 1); // another module: ignored
    push(AccountBusinessHandler::kAccountPushCommand, 2);
    ASSERT_TRUE(waitUntil([&] { return AccountManager::loggedInUserInfo()->nickName == QStringLiteral("Ridge"); }));
    EXPECT_EQ(server().requestsTo(QStringLiteral("/queryUserInfo")).size(), 1);
    EXPECT_TRUE(server().requestsTo(QStringLiteral("/logout")).isEmpty());

    push(AccountBusinessHandler::kAccountPushCommand, 1);
    ASSERT_EQ(m_events.count(kUserLogExpiredNoteName), 1);
    EXPECT_EQ(m_expiryMessages, QStringList{QStringLiteral("账户密码已经被修改，请重新登录")});
    ASSERT_TRUE(waitUntil([&] { return server().requestsTo(QStringLiteral("/logout")).size() == 1; }));

    m_events.clear();
    struct Check { int errCode, flag; bool wantExpiry; };
    for (const Check &c : {Check{0, -1, true}, Check{3, -1, false}, Check{0, 1, false}}) {
        AccountBusinessHandler::userCheckPasswordResponse(
            c.errCode, {}, QVariantMap{{QStringLiteral("errCode"), c.errCode}, {QStringLiteral("flag"), c.flag}});
        EXPECT_EQ(m_events.count(kUserLogExpiredNoteName), c.wantExpiry ? 1 : 0) << c.errCode << " " << c.flag;
        if (c.wantExpiry)
            EXPECT_EQ(m_expiryMessages.last(), QStringLiteral("您的维克萨密码已修改,请重新登录"));
        m_events.clear();
    }
}

// A refresh takes only the logged-in user's own record: a reply naming another user, or
// none, leaves the session's user, its password and its folder as they were, and is logged.
TEST_F(LoginManagerTest, ARefreshAnsweredWithAnotherUsersRecordChangesNothing)
{
    logInThroughServer();
    // A copy an earlier version kept: another user's record must not remove it either.
    AccountManager::saveAccountPassword(QStringLiteral("pw"));
    ASSERT_EQ(AccountManager::accountPassword(), std::optional<QString>(QStringLiteral("pw")));
    const QString folder = gUserDirectory();
    struct Case { const char *name; QVariantMap user; };
    const QList<Case> cases{
        {"another user", {{QStringLiteral("userId"), 77}, {QStringLiteral("nickName"), QStringLiteral("Stranger")}}},
        {"no user id", {{QStringLiteral("nickName"), QStringLiteral("Stranger")}}},
    };
    for (const Case &c : cases) {
        server().clearRequests();
        server().routeJson("GET", QStringLiteral("/queryUserInfo"),
                           QVariantMap{{QStringLiteral("errCode"), 0}, {QStringLiteral("UserInfoHttp"), c.user}});
        testing_support::CategoryLog log("pendari.account.refresh", true);
        AccountBusinessHandler::refreshAccountUserInfo();
        ASSERT_TRUE(waitUntil([&] { return !log.lines().isEmpty(); })) << c.name << ": the refusal is logged";
        const auto user = AccountManager::loggedInUserInfo();
        ASSERT_TRUE(user) << c.name;
        EXPECT_EQ(user->uid, 42) << c.name;
        EXPECT_NE(user->nickName, QStringLiteral("Stranger")) << c.name;
        EXPECT_EQ(AccountManager::accountPassword(), std::optional<QString>(QStringLiteral("pw"))) << c.name;
        LoginManager::updateUserDirectory();
        EXPECT_EQ(gUserDirectory(), folder) << c.name << ": the next launch opens the same folder";
    }
}

TEST_F(LoginManagerTest, ReLoginOpensTheLoginScreenForEveryAccountType)
{
    logInThroughServer();
    server().clearRequests();
    int presented = 0;
    LoginManager::setPresentPasswordLogin([&] { ++presented; });
    for (int type : {0, 2, 3, 4, 6, 8, 11}) {
        auto user = std::make_shared<KorvaIMPositionUserInfo>(*AccountManager::loggedInUserInfo());
        user->accountType = type;
        user->qqAccount = QStringLiteral("qq-open");
        AccountManager::saveLoggedUserInfo(user);
        const int before = presented;
        LoginManager::reLogin();
        EXPECT_EQ(presented, before + 1) << "account type " << type;
    }
    waitUntil([&] { return !server().requestsTo(QStringLiteral("/auth")).isEmpty(); }, 200);
    EXPECT_TRUE(server().requestsTo(QStringLiteral("/auth")).isEmpty()) << "no stored identity is replayed";
}

TEST_F(LoginManagerTest, SocialPlatformCodesAndKitMessages)
{
    struct Case { int type; int code; };
    const Case cases[] = {{0, -2}, {1, -2}, {2, 0}, {3, 6}, {4, -2}, {5, -2}, {6, 4}, {7, -2}, {8, 1}, {9, -2}, {11, -2}};
    for (const Case &c : cases)
        EXPECT_EQ(UserAccountHttpHelper::umPlatformTypeWithAccountType(c.type), c.code) << c.type;

    UserAccountHttpHelper::setSnsUserInfoProvider([](int platformType, auto callback) {
        if (platformType == 4)
            callback({}, 2009, QStringLiteral("cancel"));
        else
            callback({{QStringLiteral("uid"), QStringLiteral("union")}, {QStringLiteral("openid"), QStringLiteral("open")},
                      {QStringLiteral("name"), QStringLiteral("Li")}, {QStringLiteral("gender"), QStringLiteral("m")}},
                     0, {});
    });
    QString cancelled;
    UserAccountHttpHelper::qqLogin([&](qint32, const QString &message, NSSnsInfoPtr, const QVariant &) { cancelled = message; });
    EXPECT_EQ(cancelled, QStringLiteral("用户取消授权"));
    NSSnsInfoPtr wechat;
    UserAccountHttpHelper::wechatLogin([&](qint32, const QString &, NSSnsInfoPtr info, const QVariant &) { wechat = info; });
    ASSERT_TRUE(wechat);
    EXPECT_EQ(wechat->uid, QStringLiteral("open"));
    EXPECT_EQ(wechat->snsAccountunionId, QStringLiteral("union"));
    EXPECT_EQ(wechat->gender, 1u);
}

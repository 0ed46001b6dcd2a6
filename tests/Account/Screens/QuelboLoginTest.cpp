#include "Account/Services/AccountManager.h"
#include "Account/Services/QuelboInfo.h"
#include "Account/Screens/QuelboLoginViewController.h"
#include "Account/Services/UserAccountHttpHelper.h"
#include "Core/Network/ServerEnvironment.h"
#include "Platform/Device/SecureStore.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Core/Files/LocalFileManager.h"

#include "Core/Network/NetworkTestFixture.h"

using testing_support::HttpRequestRecord;
using testing_support::waitUntil;

class QuelboLoginTest : public NetworkTest
{
protected:
    void SetUp() override
    {
        NetworkTest::SetUp();
        LocalFileManager::initFileDirectories();
        AccountManager::installNetworkSession();
        auto &defaults = platform::UserDefaults::standardUserDefaults();
        defaults.setObject(server().url(QStringLiteral("/web/")), kWebBaseUrlSetting);
        defaults.setObject(server().url(QStringLiteral("/partner")), kQuelboUserApiBaseUrlSetting);
        defaults.setObject(server().url(QStringLiteral("/affiliate")), kQuelboAffiliateApiBaseUrlSetting);
        auto user = std::make_shared<KorvaIMPositionUserInfo>();
        user->uid = 42;
        user->userName = QStringLiteral("walker");
        AccountManager::saveAuthCode(QStringLiteral("00"));
        AccountManager::setHasLoggedIn(true);
        AccountManager::saveLoggedUserInfo(user);
    }

    QUrl callback(const QString &query)
    {
        return QUrl(server().url(QStringLiteral("/web/thirdOpenApiToken?")) + query);
    }

    QuelboLoginViewController::Links links()
    {
        QuelboLoginViewController::Links l;
        l.ask = [this](const QString &title, const QString &, const QString &, std::function<void(int)> done) {
            m_questions.append(title);
            m_answer = std::move(done);
        };
        l.close = [this] { m_closed = true; };
        l.loading = [this](bool shown) { m_loading = shown; };
        return l;
    }

    QStringList m_questions;
    std::function<void(int)> m_answer;
    bool m_closed = false;
    bool m_loading = false;
};

TEST_F(QuelboLoginTest, OnlyTheCallbackAddressStartsABinding)
{
    struct Case { QString url; bool wantCheck; const char *why; };
    const Case cases[] = {
        {QStringLiteral("https://evil.example/web/thirdOpenApiToken?user_id=9&openapi_token=t"), false, "another host"},
        {server().url(QStringLiteral("/other/thirdOpenApiToken?user_id=9&openapi_token=t")), false, "another path"},
        {server().url(QStringLiteral("/web/page?next=thirdOpenApiToken")), false, "the text in a query only"},
        {callback(QStringLiteral("openapi_token=t%2B1&user_id=9&affiliate_user_id=a")).toString(), true, "the callback, any order"},
    };
    server().routeJson("GET", QStringLiteral("/checkThirdpartyAccount"),
                       QVariantMap{{QStringLiteral("errCode"), 0}, {QStringLiteral("checkResult"), 0}});
    for (const Case &c : cases) {
        server().clearRequests();
        QuelboLoginViewController screen(links());
        EXPECT_TRUE(screen.shouldStartLoadWithRequest(QUrl(c.url))) << "every load is allowed: " << c.why;
        waitUntil([&] { return !server().requestsTo(QStringLiteral("/checkThirdpartyAccount")).isEmpty(); },
                  c.wantCheck ? 5000 : 200);
        const auto checks = server().requestsTo(QStringLiteral("/checkThirdpartyAccount"));
        ASSERT_EQ(checks.size(), c.wantCheck ? 1 : 0) << c.why;
        if (c.wantCheck) {
            EXPECT_EQ(checks.first().queryValue(QStringLiteral("account")), QStringLiteral("9"));
            EXPECT_EQ(screen.quelboInfo().openapi_token, QStringLiteral("t+1"));
            EXPECT_EQ(screen.quelboInfo().affiliate_user_id, QStringLiteral("a"));
        }
    }
}

TEST_F(QuelboLoginTest, AccountOfAnotherUserAsksBeforeSwitching)
{
    server().routeJson("GET", QStringLiteral("/checkThirdpartyAccount"),
                       QVariantMap{{QStringLiteral("errCode"), 0}, {QStringLiteral("checkResult"), 1},
                                   {QStringLiteral("userId"), 7}, {QStringLiteral("username"), QStringLiteral("other")}});
    server().routeJson("GET", QStringLiteral("/bindThirdpartyAccountByUserId"), QVariantMap{{QStringLiteral("errCode"), 0}});
    int bound = 0;
    platform::NotificationCenter::defaultCenter().addObserver(kDidLoginQuelboNote, nullptr,
                                                             [&](const platform::Notification &) { ++bound; });
    QuelboLoginViewController screen(links());
    screen.shouldStartLoadWithRequest(callback(QStringLiteral("user_id=9&openapi_token=tok")));
    ASSERT_TRUE(waitUntil([&] { return !m_questions.isEmpty(); }));
    EXPECT_TRUE(m_questions.first().contains(QStringLiteral("other")));
    EXPECT_TRUE(m_questions.first().contains(QStringLiteral("walker")));
    EXPECT_FALSE(m_loading);
    m_answer(0); // "取消"
    EXPECT_TRUE(server().requestsTo(QStringLiteral("/bindThirdpartyAccountByUserId")).isEmpty());
    EXPECT_FALSE(m_closed);

    m_answer(1); // "切换"
    ASSERT_TRUE(waitUntil([&] { return m_closed; }));
    EXPECT_EQ(bound, 1);
    EXPECT_EQ(QuelboInfo::currentQuelboInfo().openapi_token, QStringLiteral("tok"));
    EXPECT_EQ(AccountManager::loggedInUserInfo()->openApiToken, QStringLiteral("tok"));
    EXPECT_EQ(QuelboInfo::quelboKey(), QStringLiteral("quelbo-key-42"));
}

TEST_F(QuelboLoginTest, RecordKeepsOnlyFilledFieldsInTheSecureStore)
{
    QuelboInfo info;
    info.user_id = QStringLiteral("9");
    info.save();
    EXPECT_EQ(info.dictionary().keys(), QStringList{QStringLiteral("user_id")}) << "no empty token written";
    EXPECT_TRUE(platform::SecureStore::defaultStore().dataForItem(QStringLiteral("quelbo-key-42")).has_value());

    // A record of an older installation in plain defaults moves once.
    auto &defaults = platform::UserDefaults::standardUserDefaults();
    defaults.setObject(QVariantMap{{QStringLiteral("openapi_token"), QStringLiteral("plain")}}, QStringLiteral("quelbo-key-42"));
    info.clear();
    EXPECT_EQ(QuelboInfo::currentQuelboInfo().openapi_token, QStringLiteral("plain"));
    EXPECT_FALSE(defaults.objectForKey(QStringLiteral("quelbo-key-42")).isValid());
    QuelboLoginViewController::registerDefaultSettings();
    EXPECT_EQ(defaults.stringForKey(kQuelboAppKeySetting), QStringLiteral("7f2e9c41a6b03d58e1c7f0a92b4d6e83"));
}

TEST_F(QuelboLoginTest, PartnerProfileBecomesAnIdentity)
{
    server().route("GET", QStringLiteral("/partner/v20/account/users/9.json"), [](const HttpRequestRecord &request) {
        EXPECT_EQ(request.header("x-pelzor-app-key"), QByteArray("7f2e9c41a6b03d58e1c7f0a92b4d6e83"));
        return testing_support::HttpResponse::json(QVariantMap{
            {QStringLiteral("code"), 0},
            {QStringLiteral("data"), QVariantMap{{QStringLiteral("photo_domain_path"), QStringLiteral("https://img/")},
                                                 {QStringLiteral("avatar"), QStringLiteral("a.png")},
                                                 {QStringLiteral("nick_name"), QStringLiteral("Peak")},
                                                 {QStringLiteral("sex"), QStringLiteral("male")}}}});
    });
    QuelboLoginViewController screen(links());
    screen.quelboInfo().user_id = QStringLiteral("9");
    NSSnsInfoPtr identity;
    bool done = false;
    screen.getUserInfoWithBlock([&](NSSnsInfoPtr info) {
        identity = info;
        done = true;
    });
    ASSERT_TRUE(waitUntil([&] { return done; }));
    ASSERT_TRUE(identity);
    EXPECT_EQ(identity->logo, QStringLiteral("https://img/a.png"));
    EXPECT_EQ(identity->gender, 1u);
    EXPECT_EQ(identity->uid, QStringLiteral("9"));
}

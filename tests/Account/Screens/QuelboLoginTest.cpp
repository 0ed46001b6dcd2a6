/*
 * Runs the Quelbo login screen and its saved record against a test HTTP server, with user 42
 * "walker" already logged in. A test sets the server's replies, builds a screen with links(), and
 * hands it a callback address through shouldStartLoadWithRequest. The screen then checks the
 * account, may ask a question, and binds it. The link callbacks write what the screen did into the
 * fixture's fields, so tests wait on those fields or on the server's request list before they
 * judge a result. The later tests cover the stored record, the partner profile and redirects.
 */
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

// The link callbacks capture this fixture by pointer, so a screen built with links() has to be
// gone before the fixture is. The tests keep their screens as locals for that reason.
class QuelboLoginTest : public NetworkTest
{
protected:
    void SetUp() override
    {
        // server() comes from the base fixture, so the base set-up runs before any address is
        // taken from it.
        NetworkTest::SetUp();
        LocalFileManager::initFileDirectories();
        AccountManager::installNetworkSession();
        auto &defaults = platform::UserDefaults::standardUserDefaults();
        // Each base address gets its own path on the one server, so a request's path tells which
        // setting it was built from: "/partner" gives "/partner/v20/account/users/9.json",
        // "/affiliate" gives "/affiliate/v20/affiliate/user/bind".
        defaults.setObject(server().url(QStringLiteral("/web/")), kWebBaseUrlSetting);
        defaults.setObject(server().url(QStringLiteral("/partner")), kQuelboUserApiBaseUrlSetting);
        defaults.setObject(server().url(QStringLiteral("/affiliate")), kQuelboAffiliateApiBaseUrlSetting);
        auto user = std::make_shared<KorvaIMPositionUserInfo>();
        // The uid matters in two places: the record's key ends in it ("quelbo-key-42"), and a
        // check that answers with another userId leads to the question about switching.
        user->uid = 42;
        user->userName = QStringLiteral("walker");
        AccountManager::saveAuthCode(QStringLiteral("00"));
        AccountManager::setHasLoggedIn(true);
        AccountManager::saveLoggedUserInfo(user);
    }

    // The query is appended as it stands, so a caller must percent-encode it: a plus sign in a
    // token is written "%2B".
    QUrl callback(const QString &query)
    {
        return QUrl(server().url(QStringLiteral("/web/thirdOpenApiToken?")) + query);
    }

    QuelboLoginViewController::Links links()
    {
        QuelboLoginViewController::Links l;
        // Nothing is answered here. The screen's continuation is parked in m_answer, and the test
        // plays the user by calling it with a button index.
        l.ask = [this](const QString &title, const QString &, const QString &, std::function<void(int)> done) {
            m_questions.append(title);
            m_answer = std::move(done);
        };
        l.close = [this] { m_closed = true; };
        // Only showing records a text, so m_loadingTexts has one entry for each time the overlay
        // came up, repeats included, while m_loading holds the latest state.
        l.loading = [this](bool shown, const QString &text) {
            m_loading = shown;
            if (shown)
                m_loadingTexts.append(text);
        };
        return l;
    }

    QStringList m_questions;
    // Empty until the screen has asked something, so wait for m_questions to fill before calling
    // it. A later question replaces it.
    std::function<void(int)> m_answer;
    bool m_closed = false;
    bool m_loading = false;
    QStringList m_loadingTexts;
};

TEST_F(QuelboLoginTest, OnlyTheCallbackAddressStartsABinding)
{
    struct Case { QString url; bool wantCheck; const char *why; };
    // The refused addresses each break one part of the match: the host, the path, or the name
    // standing in the query instead of the path. The last has its parameters in a different order
    // from the others.
    const Case cases[] = {
        {QStringLiteral("https://evil.example/web/thirdOpenApiToken?user_id=9&openapi_token=t"), false, "another host"},
        {server().url(QStringLiteral("/other/thirdOpenApiToken?user_id=9&openapi_token=t")), false, "another path"},
        {server().url(QStringLiteral("/web/page?next=thirdOpenApiToken")), false, "the text in a query only"},
        {callback(QStringLiteral("openapi_token=t%2B1&user_id=9&affiliate_user_id=a")).toString(), true, "the callback, any order"},
    };
    // The route is there for every case, so a check started by mistake is answered normally and
    // shows up in the count.
    server().routeJson("GET", QStringLiteral("/checkThirdpartyAccount"),
                       QVariantMap{{QStringLiteral("errCode"), 0}, {QStringLiteral("checkResult"), 0}});
    for (const Case &c : cases) {
        server().clearRequests();
        QuelboLoginViewController screen(links());
        EXPECT_TRUE(screen.shouldStartLoadWithRequest(QUrl(c.url))) << "every load is allowed: " << c.why;
        // The result is ignored on purpose. When a check is expected this returns as soon as it
        // arrives; otherwise it uses up the 200 ms to give an unwanted request time to show.
        waitUntil([&] { return !server().requestsTo(QStringLiteral("/checkThirdpartyAccount")).isEmpty(); },
                  c.wantCheck ? 5000 : 200);
        const auto checks = server().requestsTo(QStringLiteral("/checkThirdpartyAccount"));
        // This has to be an ASSERT, since first() below needs a list that is not empty.
        ASSERT_EQ(checks.size(), c.wantCheck ? 1 : 0) << c.why;
        if (c.wantCheck) {
            EXPECT_EQ(checks.first().queryValue(QStringLiteral("account")), QStringLiteral("9"));
            // "t%2B1" in the address must arrive decoded once, as "t+1".
            EXPECT_EQ(screen.quelboInfo().openapi_token, QStringLiteral("t+1"));
            EXPECT_EQ(screen.quelboInfo().affiliate_user_id, QStringLiteral("a"));
        }
    }
}

TEST_F(QuelboLoginTest, AccountOfAnotherUserAsksBeforeSwitching)
{
    // The check names user 7 as the owner while 42 is logged in, and that mismatch brings up the
    // question.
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
    // Index 0 declines: no binding is sent and the screen stays open. The same continuation is
    // called again below with 1, which goes on to bind.
    m_answer(0); // "取消"
    EXPECT_TRUE(server().requestsTo(QStringLiteral("/bindThirdpartyAccountByUserId")).isEmpty());
    EXPECT_FALSE(m_closed);

    m_answer(1); // "切换"
    ASSERT_TRUE(waitUntil([&] { return m_closed; }));
    EXPECT_EQ(bound, 1);
    // One binding has to reach both the saved record and the logged-in user's info, and the record
    // is keyed by uid 42, not by the owner's 7.
    EXPECT_EQ(QuelboInfo::currentQuelboInfo().openapi_token, QStringLiteral("tok"));
    EXPECT_EQ(AccountManager::loggedInUserInfo()->openApiToken, QStringLiteral("tok"));
    EXPECT_EQ(QuelboInfo::quelboKey(), QStringLiteral("quelbo-key-42"));
}

// The page address, then the check and the binding: the overlay says what the user waits for.
TEST_F(QuelboLoginTest, LoadingOverlayNamesWhatIsAwaited)
{
    // Here the owner is user 42, the one logged in, so the binding follows the check without a
    // question and m_answer is not needed.
    server().routeJson("GET", QStringLiteral("/checkThirdpartyAccount"),
                       QVariantMap{{QStringLiteral("errCode"), 0}, {QStringLiteral("checkResult"), 1},
                                   {QStringLiteral("userId"), 42}, {QStringLiteral("username"), QStringLiteral("walker")}});
    server().routeJson("GET", QStringLiteral("/bindThirdpartyAccountByUserId"), QVariantMap{{QStringLiteral("errCode"), 0}});
    QuelboLoginViewController screen(links());
    screen.getAccessUrl();
    ASSERT_TRUE(waitUntil([&] { return !m_loading; }));
    EXPECT_EQ(m_loadingTexts, QStringList{QStringLiteral("正在获取数据...")});
    screen.shouldStartLoadWithRequest(callback(QStringLiteral("user_id=9&openapi_token=tok")));
    ASSERT_TRUE(waitUntil([&] { return m_closed; }));
    // The list keeps the first text from getAccessUrl. The check and the binding then each show
    // the overlay with the same words, which makes three entries.
    EXPECT_EQ(m_loadingTexts, (QStringList{QStringLiteral("正在获取数据..."), QStringLiteral("请稍候..."), QStringLiteral("请稍候...")}));
}

// Covers saving, taking over an older record, and the registered app key, all under the key of
// user 42.
TEST_F(QuelboLoginTest, RecordKeepsOnlyFilledFieldsInTheSecureStore)
{
    QuelboInfo info;
    info.user_id = QStringLiteral("9");
    info.save();
    EXPECT_EQ(info.dictionary().keys(), QStringList{QStringLiteral("user_id")}) << "no empty token written";
    EXPECT_TRUE(platform::SecureStore::defaultStore().dataForItem(QStringLiteral("quelbo-key-42")).has_value());

    // A record of an older installation in plain defaults moves once.
    auto &defaults = platform::UserDefaults::standardUserDefaults();
    // The old record sits in the defaults under the same key the secure store uses. Reading the
    // current record returns its token and removes the plain entry.
    defaults.setObject(QVariantMap{{QStringLiteral("openapi_token"), QStringLiteral("plain")}}, QStringLiteral("quelbo-key-42"));
    info.clear();
    EXPECT_EQ(QuelboInfo::currentQuelboInfo().openapi_token, QStringLiteral("plain"));
    EXPECT_FALSE(defaults.objectForKey(QStringLiteral("quelbo-key-42")).isValid());
    QuelboLoginViewController::registerDefaultSettings();
    EXPECT_EQ(defaults.stringForKey(kQuelboAppKeySetting), QStringLiteral("7ff1cb4e01ccea65bdfe9708baa49ee9"));
}

TEST_F(QuelboLoginTest, PartnerProfileBecomesAnIdentity)
{
    // The user id is part of the path, so the route is hit only if the screen used "9". The header
    // is checked as the request is served.
    server().route("GET", QStringLiteral("/partner/v20/account/users/9.json"), [](const HttpRequestRecord &request) {
        EXPECT_EQ(request.header("x-pelzor-app-key"), QByteArray("7ff1cb4e01ccea65bdfe9708baa49ee9"));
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
    // A separate flag is needed because the block may also be called with a null identity, as the
    // redirect test shows.
    bool done = false;
    screen.getUserInfoWithBlock([&](NSSnsInfoPtr info) {
        identity = info;
        done = true;
    });
    ASSERT_TRUE(waitUntil([&] { return done; }));
    ASSERT_TRUE(identity);
    // The picture address is the domain path followed by the avatar name, and "male" becomes
    // gender 1.
    EXPECT_EQ(identity->logo, QStringLiteral("https://img/a.png"));
    EXPECT_EQ(identity->gender, 1u);
    EXPECT_EQ(identity->uid, QStringLiteral("9"));
}

// The partner's calls carry its app key and the user's token: a redirect to another origin is
// not followed, so that server hears neither, and the profile comes back as none.
TEST_F(QuelboLoginTest, PartnerCallsFollowNoRedirectToAnotherOrigin)
{
    // A second server on its own port counts as another origin even on the same host.
    testing_support::LoopbackHttpServer elsewhere;
    ASSERT_TRUE(elsewhere.listen());
    elsewhere.routeJson("*", QStringLiteral("/stolen"), QVariantMap{{QStringLiteral("code"), 0}});
    const QString stolen = elsewhere.url(QStringLiteral("/stolen"));
    // Two redirect codes are covered, 302 on the profile call and 307 on the binding call.
    server().route("GET", QStringLiteral("/partner/v20/account/users/9.json"),
                   [stolen](const HttpRequestRecord &) { return testing_support::HttpResponse::redirect(stolen, 302); });
    server().route("GET", QStringLiteral("/affiliate/v20/affiliate/user/bind"),
                   [stolen](const HttpRequestRecord &) { return testing_support::HttpResponse::redirect(stolen, 307); });

    QuelboLoginViewController screen(links());
    screen.quelboInfo().user_id = QStringLiteral("9");
    screen.quelboInfo().openapi_token = QStringLiteral("tok");
    bool done = false;
    NSSnsInfoPtr identity;
    screen.getUserInfoWithBlock([&](NSSnsInfoPtr info) {
        identity = info;
        done = true;
    });
    screen.affiliateUserBind();
    ASSERT_TRUE(waitUntil([&] { return done; }));
    EXPECT_FALSE(identity);
    // affiliateUserBind is given no block to report through, so its request reaching the first
    // server is the sign that the redirect was handed out.
    ASSERT_TRUE(waitUntil([&] { return !server().requestsTo(QStringLiteral("/affiliate/v20/affiliate/user/bind")).isEmpty(); }));
    waitUntil([] { return false; }, 300); // a followed hop would have come by now
    EXPECT_TRUE(elsewhere.requests().isEmpty()) << "the other origin heard neither the key nor the token";
}

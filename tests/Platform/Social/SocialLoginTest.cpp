/*
 * Runs a complete social login, from SocialLogin::getUserInfo to its callback, against a loopback
 * HTTP server. The fixture points the endpoint table of the three platforms at that server, and
 * start() stores what the callback delivers in one shared answer together with a call count. A
 * test scripts the server's replies, starts a login, waits on that count, then checks both the
 * answer and the requests the server recorded. Where a test runs several logins, the answer must
 * be reset and the former sign-in screen must have left root before the next start, or the wait
 * would end on the old result.
 */
#include "Platform/Social/SocialAuthorizationViewController.h"
#include "Platform/Social/SocialEndpoints.h"
#include "Platform/Social/SocialLogin.h"

#include "Platform/Foundation/Clock.h"
#include "Platform/Network/ReplyClock.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Window.h"
#include "support/CategoryLog.h"
#include "support/LoopbackHttpServer.h"
#include "support/PendariTest.h"
#include "support/TestUtilities.h"

#include <QApplication>
#include <QTcpServer>
#include <QUrlQuery>

#include <memory>

using platform::SocialEndpointTable;
using platform::SocialLogin;
using platform::SocialPlatformCode::QQ;
using platform::SocialPlatformCode::Sina;
using platform::SocialPlatformCode::Wechat;
using testing_support::HttpRequestRecord;
using testing_support::HttpResponse;
using testing_support::LoopbackHttpServer;
using testing_support::waitUntil;

namespace {

// The ceiling for waits that include loading a page in the web view. Waits where no page has to
// load pass a shorter limit, such as the 2000 ms in the last test.
constexpr int kEngineTimeoutMs = 30000;
// These four values differ from one another, so finding one in a request or a log line tells which
// of them travelled there.
const QString kAppId = QStringLiteral("app-7");
const QString kSecret = QStringLiteral("s3cr3t-key");
const QString kCode = QStringLiteral("C0DE-41");
const QString kToken = QStringLiteral("T0KEN-99");

struct Answer
{
    QVariantMap result;
    qint32 code = -1;
    QString message;
    // Counts callbacks since the last reset: 0 means still waiting, and 2 would reveal a login
    // that answered twice.
    int calls = 0;
};

// A window over a plain root screen, and the loopback server standing in for every platform:
// its sign-in page sends the user straight back to the redirect address with a code.
class SocialLoginTest : public PendariTest
{
protected:
    void SetUp() override
    {
        PendariTest::SetUp();
        // A static setting, so TearDown turns it back on for whatever test runs next in the
        // process.
        platform::Animation::setEnabled(false);
        ASSERT_TRUE(server.listen());
        // Filled after listen(), so the addresses belong to a server that already accepts
        // connections. Setting all three platforms here also undoes an override left by an earlier
        // test.
        for (int code : {Sina, QQ, Wechat}) {
            SocialEndpointTable::setEndpoints(code, {QUrl(server.url("/authorize")), QUrl(server.url("/token")),
                                                     QUrl(server.url("/me")), QUrl(server.url("/userinfo"))});
        }
        // Answers the sign-in page with a 302 built from the request itself: state=abc and a
        // redirect_uri ending in /back give a Location ending in /back?code=C0DE-41&state=abc.
        // comeBackWith is looked up when the request arrives, so a test can swap it after SetUp.
        server.route("GET", "/authorize", [this](const HttpRequestRecord &request) {
            const QString state = request.queryValue(QStringLiteral("state")).value_or(QString());
            QUrl back(request.queryValue(QStringLiteral("redirect_uri")).value_or(QString()));
            back.setQuery(comeBackWith(state));
            HttpResponse response = HttpResponse::text("", "text/html", 302);
            response.headers.append({"Location", back.toEncoded()});
            return response;
        });
        window = std::make_unique<platform::Window>();
        window->resize(375, 667);
        root = new platform::ViewController;
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        // Lets the window's show events run before a login presents on root.
        QApplication::processEvents();
    }

    void TearDown() override
    {
        // Destroyed here rather than with the members, so the screens are gone before the base
        // class tears down.
        window.reset();
        platform::Animation::setEnabled(true);
        PendariTest::TearDown();
    }

    // Keys with an empty app id are replaced as a whole, so a secret or redirect address passed
    // without one is dropped too. A test of a missing app id therefore has to call SocialLogin
    // directly.
    void start(int platformCode, platform::SocialAppKeys keys = {})
    {
        if (keys.appId.isEmpty())
            keys = {kAppId, kSecret, redirectUri()};
        SocialLogin::getUserInfo(platformCode, keys, [this] { return root.data(); },
                                 [this](const QVariantMap &result, qint32 code, const QString &message) {
                                     // The new value is built from the old count before it is
                                     // assigned, so a second callback overwrites the result but
                                     // leaves calls at 2.
                                     answer = {result, code, message, answer.calls + 1};
                                 });
    }
    // True after at least one callback, which does not rule out a second. Tests that care let
    // pending events run and then compare calls with 1.
    bool answered(int timeoutMs = kEngineTimeoutMs)
    {
        return waitUntil([&] { return answer.calls > 0; }, timeoutMs);
    }
    // No route is registered for this path: the login has to recognise the address and take the
    // code from it without requesting it.
    QString redirectUri() const { return server.url("/back"); }
    // Null while nothing is presented, as qobject_cast passes null through, and also when
    // something other than a navigation controller with the sign-in screen on top is presented.
    // Waits can therefore poll it straight after start().
    platform::SocialAuthorizationViewController *signInScreen() const
    {
        auto *navigation = qobject_cast<platform::NavigationController *>(root->presentedViewController());
        return navigation ? qobject_cast<platform::SocialAuthorizationViewController *>(navigation->topViewController())
                          : nullptr;
    }
    // A screen still on its way out counts as gone. That is enough for checking an answer but not
    // for presenting again, so loops also wait until presentedViewController() is null.
    bool signInScreenGone() const
    {
        return !root->presentedViewController() || root->presentedViewController()->isBeingDismissed();
    }
    // Reads form bodies as well as query strings, since the Sina token call is a POST. A missing
    // request and a missing key both give an empty string, so a comparison with a non-empty value
    // fails in either case.
    QString lastQuery(const QString &path, const QString &key) const
    {
        const auto requests = server.requestsTo(path);
        return requests.isEmpty() ? QString() : requests.last().parameter(key).value_or(QString());
    }

    // What the sign-in page appends to the redirect address.
    std::function<QString(const QString &state)> comeBackWith = [](const QString &state) {
        return QStringLiteral("code=%1&state=%2").arg(kCode, state);
    };
    LoopbackHttpServer server;
    std::unique_ptr<platform::Window> window;
    // Does not own the screen: it reads null once the screen is destroyed, and the presenter
    // passes that null on instead of a dangling pointer.
    QPointer<platform::ViewController> root;
    Answer answer;
};

// One successful login: the replies the server is scripted with, and the result the login must
// make of them.
struct FlowCase
{
    int platformCode;
    const char *why;
    // The token reply is routed for this method, so a call made with the other one misses it and
    // the login fails.
    QByteArray tokenMethod;
    QString secretKey;   // the name the platform gives the app secret
    QVariantMap token;   // the token reply
    // Empty for the platforms that must not ask for an open id at all.
    QVariantMap openId;  // QQ's open id reply
    QVariantMap user;    // the user information reply
    QVariantMap want;    // the result
};

// Builds the full map, because the flow test compares whole maps: an extra or missing key fails
// just as a wrong value does.
QVariantMap want(const char *uid, const char *openId, const char *name, const char *gender, const char *icon)
{
    return {{"uid", uid}, {"openid", openId}, {"name", QString::fromUtf8(name)}, {"gender", QString::fromUtf8(gender)},
            {"iconurl", icon}, {"isUserInfo", true}};
}

// The rows fix how replies map to the result. Sina's uid fills both uid and openid, while QQ and
// WeChat put the union id in uid. Where two pictures are offered, avatar_large and figureurl_qq_2
// win. WeChat's numeric sex 2 becomes "f", but QQ's gender text passes unchanged. The table uses
// kAppId and kToken, which are initialised first because they stand above it.
const FlowCase kFlows[] = {
    {Sina, "Weibo: a form POST for the token, the user by the token's uid", "POST", "client_secret",
     {{"access_token", kToken}, {"uid", "1904178193"}, {"expires_in", 157679999}},
     {},
     {{"idstr", "1904178193"}, {"screen_name", "Ridge Walker"}, {"gender", "m"},
      {"avatar_large", "https://img.example/large.jpg"}, {"profile_image_url", "https://img.example/small.jpg"}},
     want("1904178193", "1904178193", "Ridge Walker", "m", "https://img.example/large.jpg")},
    {QQ, "QQ: the open id and union id from their own call, the gender as QQ writes it", "GET", "client_secret",
     {{"access_token", kToken}, {"expires_in", "7776000"}},
     {{"client_id", kAppId}, {"openid", "QQ-OPEN"}, {"unionid", "QQ-UNION"}},
     {{"ret", 0}, {"msg", ""}, {"nickname", "山行者"}, {"gender", "男"}, {"figureurl_qq_2", "https://qq.example/100"},
      {"figureurl_qq_1", "https://qq.example/40"}},
     want("QQ-UNION", "QQ-OPEN", "山行者", "男", "https://qq.example/100")},
    {Wechat, "WeChat: open id and union id with the token, sex 2 is not male", "GET", "secret",
     {{"access_token", kToken}, {"openid", "WX-OPEN"}, {"unionid", "WX-UNION"}, {"expires_in", 7200}},
     {},
     {{"openid", "WX-OPEN"}, {"unionid", "WX-UNION"}, {"nickname", "Lin"}, {"sex", 2},
      {"headimgurl", "https://wx.example/0"}},
     want("WX-UNION", "WX-OPEN", "Lin", "f", "https://wx.example/0")},
};

} // namespace

TEST_F(SocialLoginTest, EachPlatformSignsInExchangesTheCodeAndAnswersTheUserOnce)
{
    for (const FlowCase &c : kFlows) {
        SCOPED_TRACE(c.why);
        // lastQuery() and the open id count below would otherwise see the previous platform's
        // requests.
        server.clearRequests();
        answer = {};
        server.routeJson(c.tokenMethod, "/token", c.token);
        server.routeJson("GET", "/me", c.openId);
        server.routeJson("GET", "/userinfo", c.user);
        start(c.platformCode);
        ASSERT_TRUE(answered());
        EXPECT_EQ(answer.code, 0) << answer.message.toStdString();
        EXPECT_EQ(answer.result, c.want);

        // WeChat names the app id differently in the sign-in address, as it does the secret in the
        // token call.
        const QString idKey = c.platformCode == Wechat ? QStringLiteral("appid") : QStringLiteral("client_id");
        EXPECT_EQ(lastQuery("/authorize", idKey), kAppId);
        EXPECT_EQ(lastQuery("/authorize", "redirect_uri"), redirectUri());
        EXPECT_EQ(lastQuery("/authorize", "state").size(), 32) << "a fresh random state";
        EXPECT_TRUE(server.requestsTo("/back").isEmpty()) << "the redirect is read, never loaded";
        EXPECT_EQ(lastQuery("/token", "code"), kCode);
        EXPECT_EQ(lastQuery("/token", c.secretKey), kSecret);
        EXPECT_EQ(lastQuery("/userinfo", "access_token"), kToken);
        // Exactly one open id call for QQ, and none where the id already comes with the token.
        EXPECT_EQ(server.requestsTo("/me").size(), c.platformCode == QQ ? 1 : 0);
        if (c.platformCode == QQ) {
            // This value comes from the open id reply, so finding it here shows that the user
            // information call waited for that reply.
            EXPECT_EQ(lastQuery("/userinfo", "openid"), QStringLiteral("QQ-OPEN"));
            EXPECT_EQ(lastQuery("/userinfo", "oauth_consumer_key"), kAppId);
        }
        EXPECT_TRUE(signInScreenGone());
        // Gives a wrongly queued second callback the chance to run before the count is checked.
        QCoreApplication::processEvents();
        EXPECT_EQ(answer.calls, 1);
        // The next round presents on the same root, so the dismissal has to be complete, not just
        // begun.
        ASSERT_TRUE(waitUntil([&] { return !root->presentedViewController(); }));
    }
}

TEST_F(SocialLoginTest, CancellingOrClosingTheSignInPageAnswersCancelledOnce)
{
    // Replaces the redirecting route with a page that stays, so the login remains open until the
    // test ends it.
    server.route("GET", "/authorize", [](const HttpRequestRecord &) {
        return HttpResponse::text("<html><head><title>Sign in</title></head><body><h1>Sign in</h1></body></html>",
                                  "text/html");
    });
    start(Wechat);
    // The screen exists before its page has loaded, so the title is what shows that the page is
    // really there for the picture rendered below.
    ASSERT_TRUE(waitUntil([&] { return signInScreen() && signInScreen()->webView()->title() == QStringLiteral("Sign in"); },
                          kEngineTimeoutMs));
    EXPECT_EQ(signInScreen()->navigationItem()->leftBarButtonItem(), signInScreen()->cancelButtonItem());
    EXPECT_EQ(signInScreen()->navigationItem()->title(), QStringLiteral("微信"));
    testing_support::renderToPng(*window, QStringLiteral("Platform/SocialAuthorizationViewController"));
    signInScreen()->cancelButtonItem()->trigger();
    ASSERT_TRUE(answered());
    EXPECT_EQ(answer.code, SocialLogin::kCancelledCode);
    EXPECT_FALSE(answer.result.value("message").toString().isEmpty());
    EXPECT_TRUE(signInScreenGone());
    // Cancelling ends the login before there is a code to exchange.
    EXPECT_TRUE(server.requestsTo("/token").isEmpty());

    // Another screen takes the sign-in page away: the login still hears back.
    ASSERT_TRUE(waitUntil([&] { return !root->presentedViewController(); }));
    answer = {};
    start(QQ);
    // Waits for the screen alone, so the dismissal may well arrive while the page is still
    // loading.
    ASSERT_TRUE(waitUntil([&] { return signInScreen() != nullptr; }));
    // Bypasses the cancel button: the login has to notice by itself that its screen was taken
    // away.
    root->dismissViewController(false);
    ASSERT_TRUE(answered());
    EXPECT_EQ(answer.code, SocialLogin::kCancelledCode);
    QCoreApplication::processEvents();
    EXPECT_EQ(answer.calls, 1);
}

TEST_F(SocialLoginTest, ASignInPageThatCannotLoadAnswersFailedAndCloses)
{
    // Opened just to be given a free port, then closed, so that a connection to that port is
    // refused at once instead of running into a timeout.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const QUrl dead(QStringLiteral("http://127.0.0.1:%1/authorize").arg(closed.serverPort()));
    closed.close();
    // The other three addresses stay reachable, which leaves the sign-in page as the one cause of
    // failure.
    SocialEndpointTable::setEndpoints(QQ, {dead, QUrl(server.url("/token")), QUrl(server.url("/me")),
                                           QUrl(server.url("/userinfo"))});
    start(QQ);
    ASSERT_TRUE(answered());
    EXPECT_EQ(answer.code, SocialLogin::kAuthorizationFailedCode);
    EXPECT_TRUE(signInScreenGone()) << "no empty page left waiting for a cancel";
}

TEST_F(SocialLoginTest, WhatTheSignInPageSendsBackDecidesBeforeAnyTokenIsAsked)
{
    struct Case { const char *query; qint32 code; const char *why; };
    // %1 is replaced by the state the login sent, and rows without it go back as they stand. With
    // state abc the fourth row returns to /back?state=abc: the state matches but there is no code,
    // which counts as a cancel. A wrong or absent state fails even though a code is present.
    const Case cases[] = {
        {"code=C0DE-41&state=forged", SocialLogin::kAuthorizationFailedCode, "a state this login did not make"},
        {"code=C0DE-41", SocialLogin::kAuthorizationFailedCode, "no state at all"},
        {"error=access_denied&error_code=21330&state=%1", SocialLogin::kCancelledCode, "the user declined"},
        {"state=%1", SocialLogin::kCancelledCode, "WeChat's decline: the state and no code"},
        {"error=invalid_client&state=%1", SocialLogin::kAuthorizationFailedCode, "the platform refused the app"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        ASSERT_TRUE(waitUntil([&] { return !root->presentedViewController(); }));
        answer = {};
        // Refers to this round's case, so it has to be replaced before a login of another round
        // starts.
        comeBackWith = [&c](const QString &state) { return QString::fromLatin1(c.query).replace("%1", state); };
        start(Sina);
        ASSERT_TRUE(answered());
        EXPECT_EQ(answer.code, c.code) << answer.message.toStdString();
        // Requests are not cleared between rounds, so this also covers the rounds before.
        EXPECT_TRUE(server.requestsTo("/token").isEmpty());
        EXPECT_TRUE(signInScreenGone());
    }
}

TEST_F(SocialLoginTest, RefusedOrFailingPlatformCallsAnswerAuthorisationFailedAndLogNoSecret)
{
    struct Case { int platformCode; const char *path; QByteArray body; int status; const char *why; };
    // Refusals take several forms: an HTTP error status, an error body under status 200, a missing
    // field, and a callback( ... ) wrapper round the JSON. In the last row the nickname alone
    // takes kMaxReplyBytes bytes, so with the JSON around it the body exceeds the cap although ret
    // is 0.
    const Case cases[] = {
        {Sina, "/token", R"({"error":"invalid_grant","error_code":21325})", 400, "Weibo refuses the code"},
        {Wechat, "/token", R"({"errcode":40029,"errmsg":"invalid code"})", 200, "WeChat refuses with HTTP 200"},
        {QQ, "/token", R"({"expires_in":"7776000"})", 200, "a token reply without a token"},
        {QQ, "/me", R"(callback( {"error":100016,"error_description":"access token check failed"} );)", 200,
         "QQ's wrapped refusal of the open id"},
        {QQ, "/userinfo", R"({"ret":-1,"msg":"client request's parameters are invalid"})", 200, "QQ's ret"},
        {Wechat, "/userinfo", "<html>bad gateway</html>", 502, "user information failing"},
        {QQ, "/userinfo",
         R"({"ret":0,"nickname":")" + QByteArray(int(SocialLogin::kMaxReplyBytes), 'n') + R"("})", 200,
         "a well-formed reply past its cap"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        ASSERT_TRUE(waitUntil([&] { return !root->presentedViewController(); }));
        server.clearRequests();
        answer = {};
        // First gives all three calls a good reply with the fields any of the platforms needs, so
        // the single route replaced below is what makes the login fail.
        server.routeJson("*", "/token", QVariantMap{{"access_token", kToken}, {"openid", "OPEN"}, {"uid", "1"}});
        server.routeJson("*", "/me", QVariantMap{{"openid", "OPEN"}});
        server.routeJson("*", "/userinfo", QVariantMap{{"ret", 0}, {"nickname", "n"}});
        // Relies on the later registration for a path taking over from the earlier one.
        server.route("*", c.path, [&c](const HttpRequestRecord &) {
            return HttpResponse::text(c.body, "application/json", c.status);
        });
        // Opened for one login, so the lines checked below belong to this case.
        testing_support::CategoryLog log("pendari.social.login");
        start(c.platformCode);
        ASSERT_TRUE(answered());
        EXPECT_EQ(answer.code, SocialLogin::kAuthorizationFailedCode);
        EXPECT_EQ(answer.result.value("message").toString(), answer.message);
        EXPECT_FALSE(log.lines().isEmpty()) << "the failure is logged once where it is handled";
        for (const QString &line : log.lines()) {
            for (const QString &secret : {kSecret, kCode, kToken})
                EXPECT_FALSE(line.contains(secret)) << line.toStdString();
            // The code and the token travel in query strings, so an address logged with its query
            // could give them away.
            EXPECT_FALSE(line.contains(u'?')) << "no query in " << line.toStdString();
        }
    }
}

// The token call carries the app secret and the code: a 307 to another host is not followed,
// so that host hears nothing, and the sign-in fails. A reply that trickles, or a header section
// that never ends, ends at its clock (on the driven clock: a byte re-arms only the wait for
// data), the sign-in answers failed, and nothing of the platform's server is held. The reply's
// events cross from Qt's network thread: the driven clock moves only once the reply's clock has
// acted on them (its header wait begun, its header section in, a byte since the last step).
TEST_F(SocialLoginTest, AHostilePlatformGetsNoSecretAndHoldsNoCallForEver)
{
    // Differs from the first server in its port and would hand out a usable token: a login that
    // followed the redirect would go on, and its request would be recorded here.
    LoopbackHttpServer elsewhere;
    ASSERT_TRUE(elsewhere.listen());
    elsewhere.routeJson("*", "/stolen", QVariantMap{{"access_token", kToken}});
    // At a byte every 5 ms, 65,536 bytes take about 328 seconds, so the reply is still running
    // while the driven clock is stepped to its deadline.
    HttpResponse trickle = HttpResponse::text(QByteArray(1 << 16, ' '), "application/json");
    trickle.trickleMs = 5;
    HttpResponse flood = HttpResponse::text({}, "application/json");
    flood.endlessHeaders = true;
    struct Case
    {
        int platformCode;
        const char *why;
        HttpResponse token;
        double endsAfter; // on the driven clock; 0: at once
    };
    const Case cases[] = {
        {Sina, "a form POST answered 307 to another host", HttpResponse::redirect(elsewhere.url("/stolen"), 307), 0},
        {Wechat, "a GET answered 302 to another host", HttpResponse::redirect(elsewhere.url("/stolen"), 302), 0},
        {QQ, "a token reply a byte at a time", trickle, SocialLogin::kCallDeadline},
        {Sina, "a header section without end", flood, platform::ReplyClock::kHeaderTimeout},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        ASSERT_TRUE(waitUntil([&] { return !root->presentedViewController(); }));
        server.clearRequests();
        answer = {};
        // Set before the login starts, so that the call's time limits are measured on the driven
        // clock from the beginning.
        platform::Clock::setNow(QDateTime(QDate(2026, 5, 1), QTime(9, 0), Qt::UTC));
        server.route("*", "/token", [&c](const HttpRequestRecord &) { return c.token; });
        // Later waits compare with this snapshot instead of fixed numbers, since earlier rounds
        // have already raised the counters. It is taken before start() so that no event of this
        // call is missed.
        const platform::ReplyClock::Seen before = platform::ReplyClock::seen();
        start(c.platformCode);
        ASSERT_TRUE(waitUntil([&] { return !server.requestsTo("/token").isEmpty(); }));
        if (c.endsAfter > 0) {
            using platform::ReplyClock;
            ASSERT_TRUE(waitUntil([&] { return ReplyClock::seen().requestsSent > before.requestsSent; }, kEngineTimeoutMs))
                << "the token call's header wait began";
            if (!c.token.endlessHeaders) {
                ASSERT_TRUE(waitUntil([&] { return ReplyClock::seen().headerSections > before.headerSections; },
                                      kEngineTimeoutMs))
                    << "the trickling reply's header section came";
            }
            // Steps shorter than the wait for data; a trickle's each after a byte re-armed it.
            for (double passed = 0; passed + 5 < c.endsAfter; passed += 5) {
                if (!c.token.endlessHeaders) {
                    // Read before the wait, so the byte waited for is newer than the last step. An
                    // early answer also ends the wait, and the check after the loop then reports
                    // it.
                    const quint64 arrivals = ReplyClock::seen().dataArrivals;
                    ASSERT_TRUE(waitUntil([&] { return ReplyClock::seen().dataArrivals > arrivals || answer.calls > 0; },
                                          kEngineTimeoutMs))
                        << "the trickle stopped";
                }
                platform::Clock::advance(5);
            }
            QApplication::processEvents();
            EXPECT_EQ(answer.calls, 0) << "answered before the call's clock ran out";
            platform::Clock::advance(6);
        }
        ASSERT_TRUE(answered(10000));
        EXPECT_EQ(answer.code, SocialLogin::kAuthorizationFailedCode);
        // Returns to real time before the next round waits for the screen to leave.
        platform::Clock::resume();
    }
    EXPECT_TRUE(elsewhere.requests().isEmpty()) << "the other host heard neither the secret nor the code";
}

TEST_F(SocialLoginTest, WhatCannotSignInAnswersFailedWithoutShowingAPage)
{
    struct Case { int platformCode; platform::SocialAppKeys keys; bool presenter; const char *why; };
    // Each row lacks one thing a login needs, so no other gap can explain the failure.
    const Case cases[] = {
        {6, {kAppId, kSecret, QString()}, true, "a share code the kit does not serve"},
        {QQ, {QStringLiteral(""), kSecret, QStringLiteral("https://app.example/back")}, true, "no app id"},
        {Wechat, {kAppId, kSecret, QString()}, true, "no redirect address registered for WeChat"},
        {Sina, {kAppId, kSecret, QString()}, false, "no screen to present on"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        answer = {};
        // Shows whether the callback ran inside getUserInfo: even a failure known at once must be
        // delivered later. The callback refers to this local, so the round waits for the answer
        // before it ends.
        bool returned = false;
        SocialLogin::getUserInfo(c.platformCode, c.keys,
                                 c.presenter ? SocialLogin::Presenter([this] { return root.data(); }) : nullptr,
                                 [&](const QVariantMap &result, qint32 code, const QString &message) {
                                     EXPECT_TRUE(returned) << "never before returning";
                                     answer = {result, code, message, answer.calls + 1};
                                 });
        returned = true;
        ASSERT_TRUE(answered(2000));
        EXPECT_EQ(answer.code, SocialLogin::kAuthorizationFailedCode);
        EXPECT_EQ(root->presentedViewController(), nullptr);
    }
    // Covers all the rounds: not even the sign-in page was requested.
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_TRUE(SocialLogin::servesPlatform(Sina) && SocialLogin::servesPlatform(QQ) && SocialLogin::servesPlatform(Wechat));
    EXPECT_EQ(SocialEndpointTable::defaultRedirectUri(Sina).host(), QStringLiteral("api.weibo.com"));
    // An empty set of addresses removes the override made in SetUp.
    SocialEndpointTable::setEndpoints(QQ, {});
    EXPECT_EQ(SocialEndpointTable::endpoints(QQ).token.host(), QStringLiteral("graph.qq.com")) << "back to the public address";
}

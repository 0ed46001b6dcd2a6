/*
 * Checks how passwords, verification codes and the session code leave the app and what is written
 * about them in the log. A table of calls, each with its path, its secret and the parameter that
 * carries it, is replayed against the loopback server, and the recorded requests are inspected.
 * Other tests point the app at an address without TLS, or let requests fail, and then search the
 * captured log lines. Requests are asynchronous, so answer() runs the call and waits until its
 * callback has delivered a code.
 */
#include "Account/Services/AccountManager.h"
#include "Account/Services/UserAccountHttpHelper.h"
#include "Core/Network/HttpClientEngine.h"
#include "Core/Network/ServerEnvironment.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Core/Files/LocalFileManager.h"

#include "Core/Network/NetworkTestFixture.h"
#include "support/CategoryLog.h"

#include <QDir>

#include <functional>

using testing_support::CategoryLog;
using testing_support::HttpRequestRecord;
using testing_support::HttpResponse;
using testing_support::waitUntil;

namespace {

// The space and the capital letter make the value sensitive to wrong form encoding or a change of
// case.
const QString kPassword = QStringLiteral("s3cret-Pass word");
const QString kCode = QStringLiteral("913024");
const QString kPhone = QStringLiteral("13800001111");
// Saved by logInLocally() and then searched for, in the request body in one test and in the log in
// another.
const QString kSessionCode = QStringLiteral("c0ffee42c0ffee42");

using Call = std::function<void(UserAccountHttpHelper::Response)>;

// One row of the table. The call starts the request and reports through the callback it is given,
// so a row can be run by answer() without knowing which helper method is behind it.
struct CredentialCall
{
    const char *path;
    const char *key;  // the parameter that carries the secret
    QString secret;
    Call call;
};

// The calls that carry a password or a code; `code` is the verification code they send.
QList<CredentialCall> credentialCalls(const QString &code = kCode)
{
    // The order is relied on: first() is the login and at(2) is /checkPassword, so new rows belong
    // at the end. The parameter names differ from call to call ("password", "passWord", "newPwd")
    // and are compared as written. The lambdas copy the code, because they run after this function
    // has returned and a reference to its parameter would dangle.
    return {
        {"/auth", "password", kPassword,
         [](auto r) { UserAccountHttpHelper::loginWithName(QStringLiteral("walker"), kPassword, 0, r); }},
        {"/reg", "passWord", kPassword,
         [](auto r) { UserAccountHttpHelper::registerByUserName(QStringLiteral("walker"), kPassword, 0, {}, {}, r); }},
        {"/checkPassword", "password", kPassword, [](auto r) { UserAccountHttpHelper::checkUserPassword(kPassword, r); }},
        {"/editpasswd", "newPwd", kPassword, [code](auto r) { UserAccountHttpHelper::editPassword(kPassword, code, kPhone, r); }},
        {"/checkValidateCode", "validateCode", code,
         [code](auto r) { UserAccountHttpHelper::checkValidatePhoneCode(code, kPhone, true, r); }},
        {"/checkValidateCodeSimple", "validateCode", code,
         [code](auto r) { UserAccountHttpHelper::checkValidateCodeSimple(kPhone, code, r); }},
        {"/phoneLogin", "validateCode", code, [code](auto r) { UserAccountHttpHelper::loginWithPhone(kPhone, code, r); }},
        {"/bindMobile", "validateCode", code, [code](auto r) { UserAccountHttpHelper::bindPhoneNumber(kPhone, code, r); }},
        {"/bindThirdpartyAccountByPhone", "validateCode", code,
         [code](auto r) {
             UserAccountHttpHelper::bindThirdPartyToPhone(kPhone, code, QStringLiteral("open"), QString(), 6,
                                                          QStringLiteral("Li"), r);
         }},
    };
}

} // namespace

class AccountCredentials : public NetworkTest
{
protected:
    void SetUp() override
    {
        NetworkTest::SetUp();
        LocalFileManager::initFileDirectories();
        AccountManager::installNetworkSession();
    }

    // Builds the session directly in AccountManager, without a request, so the server's records
    // hold just the calls under test.
    static void logInLocally()
    {
        auto user = std::make_shared<KorvaIMPositionUserInfo>();
        user->uid = 42;
        user->userName = QStringLiteral("walker");
        AccountManager::saveAuthCode(kSessionCode);
        AccountManager::setHasLoggedIn(true);
        AccountManager::saveLoggedUserInfo(user);
    }

    // Runs a call and waits for its answer.
    static std::optional<qint32> answer(const Call &call)
    {
        // Stays empty when no answer comes in time, which compares unequal to both 0 and a failure
        // code, so a lost callback fails the expectation.
        std::optional<qint32> code;
        call([&](qint32 got, const QString &, const QVariant &) { code = got; });
        waitUntil([&] { return code.has_value(); });
        return code;
    }
};

TEST_F(AccountCredentials, PasswordsAndCodesTravelInAFormBodyNeverInTheUrl)
{
    logInLocally(); // so that the session code is among the parameters where a call sends it
    for (const CredentialCall &c : credentialCalls()) {
        // Answered whatever the method, so that a request in the old form is seen, not lost.
        server().routeJson("*", QString::fromLatin1(c.path), QVariantMap{{"errCode", 0}, {"errMsg", "ok"}});
        // Makes the count of exactly one below belong to this row, and also catches a call that is
        // sent twice.
        server().clearRequests();
        EXPECT_EQ(answer(c.call), 0) << c.path;
        const auto requests = server().requestsTo(QString::fromLatin1(c.path));
        ASSERT_EQ(requests.size(), 1) << c.path;
        const HttpRequestRecord &request = requests.first();
        EXPECT_EQ(request.method, "POST") << c.path;
        EXPECT_TRUE(request.isFormBody()) << c.path;
        EXPECT_TRUE(request.rawQuery.isEmpty()) << c.path << ": nothing in the URL";
        EXPECT_EQ(request.bodyValue(QString::fromLatin1(c.key)), c.secret) << c.path;
        EXPECT_FALSE(request.rawQuery.contains(c.secret.toUtf8())) << c.path;
        EXPECT_TRUE(request.header("cache-control").contains("no-store")) << c.path << ": no cache keeps the reply";
    }
    server().clearRequests();
    // Row 2 is /checkPassword, whose reply is still registered from the loop.
    answer(credentialCalls().at(2).call);
    // With value(0) an empty list yields a default record, so a request that never came fails the
    // comparison instead of crashing.
    EXPECT_EQ(server().requestsTo("/checkPassword").value(0).bodyValue("authCode"), kSessionCode)
        << "the session code of an authenticated call goes in the body with the password";
}

TEST_F(AccountCredentials, VerificationCodesTravelAsTheTextTyped)
{
    logInLocally();
    // A leading zero is part of the code: sent as a number, "012345" would arrive as 12345.
    const QString code = QStringLiteral("012345");
    for (const CredentialCall &c : credentialCalls(code)) {
        // Skips the rows whose secret is a password, which leaves five. /editpasswd is among those
        // skipped: it sends the code as well, but its row checks the new password.
        if (c.secret != code)
            continue;
        server().routeJson("*", QString::fromLatin1(c.path), QVariantMap{{"errCode", 0}, {"errMsg", "ok"}});
        server().clearRequests();
        EXPECT_EQ(answer(c.call), 0) << c.path;
        EXPECT_EQ(server().requestsTo(QString::fromLatin1(c.path)).value(0).bodyValue(QString::fromLatin1(c.key)), code)
            << c.path;
    }
}

TEST_F(AccountCredentials, CredentialsAreNotSentWithoutTls)
{
    struct Case { const char *url; bool secure; };
    // Plain http passes for the loopback hosts alone, given by name, IPv4 or IPv6 address. Any
    // other host needs https, and another scheme such as ftp is refused even for the host that
    // passes with https.
    const Case cases[] = {
        {"https://api.pendari.app/", true},     {"http://127.0.0.1:7000/", true}, {"http://localhost/", true},
        {"http://[::1]:80/", true},             {"http://192.0.2.10/helper/", false},
        {"http://api.pendari.app/", false},     {"ftp://api.pendari.app/", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(HttpClientEngine::isSecureForCredentials(QUrl(QString::fromLatin1(c.url))), c.secure) << c.url;

    platform::UserDefaults::standardUserDefaults().setObject(QStringLiteral("http://192.0.2.10/"), kBaseUrlSetting);
    // Reset after the setting is written, so that the call below runs on an engine created with
    // the new address.
    HttpClientEngine::resetInstance();
    CategoryLog log("pendari.network");
    // The refusal is reported through the callback as a transport failure, so a caller is not left
    // waiting.
    EXPECT_EQ(answer(credentialCalls().first().call), UserAccountHttpHelper::kTransportFailure);
    EXPECT_TRUE(log.contains(QStringLiteral("without TLS")));
    // The log must give the reason without quoting what was to be sent.
    for (const QString &line : log.lines())
        EXPECT_FALSE(line.contains(kPassword)) << line.toStdString();
}

TEST_F(AccountCredentials, FailedRequestsLogThePathAndStatusButNoSecret)
{
    // Without a session there would be no session code to leak, and its absence from the log would
    // prove nothing.
    logInLocally();
    const HttpResponse refused = HttpResponse::text("bad request", "text/plain", 400);
    // The status is 400 and the body is not JSON, so the helper reports a transport failure and
    // not an error code of the API.
    for (const char *path : {"/auth", "/logout", "/bindThirdpartyAccountByUserId"})
        server().route("*", QString::fromLatin1(path), [refused](const HttpRequestRecord &) { return refused; });

    CategoryLog log("pendari.network");
    EXPECT_EQ(answer([](auto r) { UserAccountHttpHelper::loginWithName(QStringLiteral("walker"), kPassword, 0, r); }),
              UserAccountHttpHelper::kTransportFailure);
    EXPECT_EQ(answer([](auto r) { UserAccountHttpHelper::logout(r); }), UserAccountHttpHelper::kTransportFailure);
    EXPECT_EQ(answer([](auto r) {
                  UserAccountHttpHelper::bindThirdPartyByOpenId(QStringLiteral("open"), QString(), QStringLiteral("Li"), 6, r);
              }),
              UserAccountHttpHelper::kTransportFailure);
    std::optional<bool> downloaded;
    // Here the secrets sit in the query of the address itself, so the log has to drop everything
    // from the question mark on and still name /f/dn1.
    HttpClientEngine::shareClientEngine().downloadFileFromUrl(
        server().url(QStringLiteral("/f/dn1?authCode=%1&password=%2").arg(kSessionCode, QStringLiteral("s3cret"))),
        QDir(home()).filePath(QStringLiteral("file.bin")), {}, [&](bool ok) { downloaded = ok; },
        DownloadCap::fileOfType(4));
    ASSERT_TRUE(waitUntil([&] { return downloaded.has_value(); }));
    EXPECT_FALSE(*downloaded);

    const QString all = log.lines().join(u'\n');
    // The paths have to be there: an empty log would otherwise pass all the checks for secrets.
    for (const char *path : {"/auth", "/logout", "/bindThirdpartyAccountByUserId", "/f/dn1"})
        EXPECT_TRUE(all.contains(QString::fromLatin1(path))) << path << " is named in:\n" << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("400"))) << all.toStdString();
    EXPECT_FALSE(all.contains(kSessionCode)) << all.toStdString();
    // "s3cret" is both the download's password and the beginning of kPassword, so this one search
    // covers the two.
    EXPECT_FALSE(all.contains(QStringLiteral("s3cret"))) << all.toStdString();
    // Stricter than a search for known secrets: a question mark in any captured line fails,
    // whatever the query holds.
    EXPECT_FALSE(all.contains(QStringLiteral("?"))) << "no query at all: " << all.toStdString();
}

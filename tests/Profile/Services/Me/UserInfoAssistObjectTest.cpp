/*
 * Drives UserInfoAssistObject against a loopback server. Most tests route a canned reply, send a
 * request from the object, wait, then compare what the delegate recorded with what was expected,
 * and two of them also inspect the request the server received. The recording delegate turns three
 * callbacks into one list, so both the kind and the number of answers can be checked. Replies
 * arrive asynchronously, so a wait must come before the checks on them; where silence is the
 * expected result, settle() waits for the engine to run empty instead of waiting for a callback.
 */
#include "Account/Services/LoggedInTestFixture.h"

#include "Core/Network/HttpClientEngine.h"
#include "Profile/Services/Me/UserInfoAssistObject.h"

#include <QCoreApplication>

#include <memory>

using testing_support::HttpRequestRecord;
using testing_support::HttpResponse;
using testing_support::waitUntil;

namespace {

const QString kUserInfoExt = QStringLiteral("/userInfoExt");
const QString kSplash = QStringLiteral("/getSplash");

// What a delegate was told, in order.
class RecordingUserInfoDelegate : public UserInfoAssistObjectDelegate
{
public:
    struct Reply
    {
        QString kind; // "ext", "splash" or the failed path
        qint32 code = 0;
        QString message;
        QVariantMap reply;
    };

    void assistObjectFinishLoadUserInfoExt(UserInfoAssistObject *, const QVariantMap &reply) override
    {
        replies.append({QStringLiteral("ext"), 0, QString(), reply});
    }
    void assistObjectGetAdvertisementSuccess(UserInfoAssistObject *, const QVariantMap &reply) override
    {
        replies.append({QStringLiteral("splash"), 0, QString(), reply});
    }
    void assistObjectResponseWithErrorType(UserInfoAssistObject *, qint32 errorType, const QString &errMsg,
                                           const QString &url) override
    {
        // The path takes the place of the kind, so a failure shows which request it belongs to: a
        // refused splash request is recorded as "getSplash", without the leading slash of the
        // route.
        replies.append({url, errorType, errMsg, {}});
    }

    QList<Reply> replies;
};

} // namespace

// A logged-in user 42 and the loopback API.
class UserInfoAssistTest : public NetworkTest
{
protected:
    void SetUp() override
    {
        NetworkTest::SetUp();
        account_testing::installAccountWiring();
        // The request checks depend on these two values: 42 must come back as userId and the code
        // as the authCode header.
        account_testing::markLoggedIn(42, QStringLiteral("secret-code"));
    }

    static bool settle()
    {
        // The result is kept so that a caller can assert on it; a wait that ran out would
        // otherwise make "nothing was told" pass too early. The extra processEvents() delivers
        // what was queued as the last operation ended.
        const bool done = waitUntil([] { return HttpClientEngine::shareClientEngine().apiOperationCount() == 0; });
        QCoreApplication::processEvents();
        return done;
    }
};

TEST_F(UserInfoAssistTest, CountersAskForTheUserWithTheAuthCodeInAHeader)
{
    server().route("GET", kUserInfoExt, [](const HttpRequestRecord &) {
        return HttpResponse::json(QVariantMap{{QStringLiteral("errCode"), 0}, {QStringLiteral("trackCount"), 12}});
    });
    UserInfoAssistObject object;
    RecordingUserInfoDelegate delegate;
    object.setDelegate(&delegate);
    // User 7 is asked for while user 42 is logged in, so a mix-up of the two ids shows: uid must
    // be 7 and userId 42.
    object.queryUserInfoExt(7);
    ASSERT_TRUE(waitUntil([&] { return delegate.replies.size() == 1; }));
    EXPECT_EQ(delegate.replies[0].kind, QStringLiteral("ext"));
    EXPECT_EQ(delegate.replies[0].reply.value(QStringLiteral("trackCount")).toInt(), 12);

    const QList<HttpRequestRecord> requests = server().requestsTo(kUserInfoExt);
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].header("authCode"), "secret-code");
    EXPECT_FALSE(requests[0].queryValue(QStringLiteral("authCode")).has_value()) << "no session in the URL";
    EXPECT_EQ(requests[0].queryValue(QStringLiteral("uid")), QStringLiteral("7"));
    EXPECT_EQ(requests[0].queryValue(QStringLiteral("ver")), QStringLiteral("1"));
    EXPECT_EQ(requests[0].queryValue(QStringLiteral("userId")), QStringLiteral("42"));
    EXPECT_EQ(requests[0].queryValue(QStringLiteral("p_terminalType")), QStringLiteral("3"));
}

TEST_F(UserInfoAssistTest, SplashAsksWithThePlaceAndNoSession)
{
    server().route("GET", kSplash, [](const HttpRequestRecord &) {
        return HttpResponse::json(QVariantMap{{QStringLiteral("errCode"), 0}, {QStringLiteral("imgId"), 99}});
    });
    UserInfoAssistObject object;
    RecordingUserInfoDelegate delegate;
    object.setDelegate(&delegate);
    // Both numbers are exact in binary, so they survive the way from float through text to double.
    // A value such as 116.4f would widen to a slightly different double and fail the comparison
    // below.
    object.getAdvertisement(116.5f, 39.75f);
    ASSERT_TRUE(waitUntil([&] { return delegate.replies.size() == 1; }));
    EXPECT_EQ(delegate.replies[0].kind, QStringLiteral("splash"));
    const QList<HttpRequestRecord> requests = server().requestsTo(kSplash);
    ASSERT_EQ(requests.size(), 1);
    // The fixture has logged a user in, so an empty header means the request leaves the code out,
    // not that there was none to send.
    EXPECT_TRUE(requests[0].header("authCode").isEmpty());
    EXPECT_FALSE(requests[0].queryValue(QStringLiteral("authCode")).has_value());
    EXPECT_EQ(requests[0].queryValue(QStringLiteral("osType")), QStringLiteral("1"));
    EXPECT_EQ(requests[0].queryValue(QStringLiteral("productType")), QStringLiteral("0"));
    EXPECT_EQ(requests[0].queryValue(QStringLiteral("version")), QStringLiteral("2"));
    EXPECT_DOUBLE_EQ(requests[0].queryValue(QStringLiteral("longitude")).value_or(QString()).toDouble(), 116.5);
    EXPECT_DOUBLE_EQ(requests[0].queryValue(QStringLiteral("latitude")).value_or(QString()).toDouble(), 39.75);
}

TEST_F(UserInfoAssistTest, RepliesReachTheDelegateByKind)
{
    struct Case
    {
        HttpResponse response;
        // When false, neither request may reach the delegate, and code and message are not looked
        // at.
        bool told;
        qint32 code;
        QString message;
        const char *why;
    };
    const Case cases[] = {
        {HttpResponse::json(QVariantMap{{QStringLiteral("errCode"), 1302}, {QStringLiteral("errMsg"), QStringLiteral("busy")}}),
         true, 1302, QStringLiteral("busy"), "a refusal passes code and text on"},
        {HttpResponse::json(QVariantMap{{QStringLiteral("errCode"), QStringLiteral("9")}}), true, 9, QString(),
         "a code sent as text is read as a number"},
        {HttpResponse::text("down", "text/plain", 502), true, UserInfoAssistObject::kTransportFailure, QString(),
         "an error page is no connection"},
        {HttpResponse::text("", "application/json"), false, 0, QString(), "an empty reply tells nobody"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        // Each handler holds its own copy of the case, so it does not refer to the local table.
        // Both routes are set again in every round, because the rounds share one server.
        server().route("GET", kUserInfoExt, [c](const HttpRequestRecord &) { return c.response; });
        server().route("GET", kSplash, [c](const HttpRequestRecord &) { return c.response; });
        UserInfoAssistObject object;
        RecordingUserInfoDelegate delegate;
        object.setDelegate(&delegate);
        object.queryUserInfoExt(42);
        object.getAdvertisement(0, 0);
        // Counting replies would not work as the wait here, since the empty reply produces none.
        ASSERT_TRUE(settle());
        if (!c.told) {
            EXPECT_TRUE(delegate.replies.isEmpty());
            continue;
        }
        ASSERT_EQ(delegate.replies.size(), 2);
        QStringList paths;
        for (const RecordingUserInfoDelegate::Reply &reply : delegate.replies) {
            paths.append(reply.kind);
            EXPECT_EQ(reply.code, c.code);
            EXPECT_EQ(reply.message, c.message);
        }
        // The two requests may finish in either order. The names also prove that both came through
        // the error callback, as a success would be recorded as "ext" or "splash".
        paths.sort();
        EXPECT_EQ(paths, (QStringList{QStringLiteral("getSplash"), QStringLiteral("userInfoExt")}));
    }
}

TEST_F(UserInfoAssistTest, EachObjectCancelsOnlyItsOwnRequests)
{
    server().route("GET", kUserInfoExt, [](const HttpRequestRecord &) {
        // A held reply stays back until releaseHeld(), which keeps the requests pending while the
        // counts are checked.
        return HttpResponse::json(QVariantMap{{QStringLiteral("errCode"), 0}}).held();
    });
    UserInfoAssistObject home;
    RecordingUserInfoDelegate homeDelegate;
    home.setDelegate(&homeDelegate);
    RecordingUserInfoDelegate meDelegate;
    auto me = std::make_unique<UserInfoAssistObject>();
    me->setDelegate(&meDelegate);
    home.queryUserInfoExt(7);
    me->queryUserInfoExt(42);
    EXPECT_EQ(home.pendingRequestCount(), 1) << "another object's request leaves this one alone";
    EXPECT_EQ(me->pendingRequestCount(), 1);

    // Asking again replaces the object's own earlier request only.
    home.queryUserInfoExt(8);
    // Still 1, not 2: the request for user 8 has taken the place of the one for user 7.
    EXPECT_EQ(home.pendingRequestCount(), 1);
    EXPECT_EQ(me->pendingRequestCount(), 1);
    me.reset();
    // Releasing is repeated on each poll, because a request may reach the server only after an
    // earlier release.
    ASSERT_TRUE(waitUntil([&] {
        server().releaseHeld();
        return !homeDelegate.replies.isEmpty();
    }));
    // Lets everything finish before counting, so an unwanted answer from the replaced or the
    // destroyed side would have arrived by now.
    ASSERT_TRUE(settle());
    EXPECT_EQ(homeDelegate.replies.size(), 1) << "the replaced request tells nothing";
    EXPECT_TRUE(meDelegate.replies.isEmpty()) << "a destroyed object reports nothing";
}

TEST_F(UserInfoAssistTest, AGoneDelegateIsToldNothing)
{
    server().route("GET", kUserInfoExt, [](const HttpRequestRecord &) {
        return HttpResponse::json(QVariantMap{{QStringLiteral("errCode"), 0}});
    });
    UserInfoAssistObject object;
    {
        // Ends with the block while still set on the object. Nobody calls setDelegate again, so
        // the null below must come from the object noticing that the delegate is gone.
        RecordingUserInfoDelegate delegate;
        object.setDelegate(&delegate);
    }
    EXPECT_EQ(object.delegate(), nullptr);
    object.queryUserInfoExt(42);
    EXPECT_TRUE(settle());
}

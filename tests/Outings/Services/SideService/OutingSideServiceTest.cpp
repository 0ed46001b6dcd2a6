/*
 * Runs the outing calls of OutingsHttpHelper against a loopback HTTP server and checks both
 * directions: what each call puts on the wire, and what its callback gets back. The fixture logs a
 * user in through the session provider and points the base URL setting at its own server, so both
 * must be in place before a call starts. Calls are asynchronous; a test starts one, spins in
 * waitUntil() until the callback has run, and only then looks at the recorded requests or the
 * result. Replies can be held back at the server, which lets a test decide what happens while a
 * read is still running.
 */
#include "Outings/Services/SideService/OutingsHttpHelper.h"

#include "Core/Network/HttpClientEngine.h"
#include "Core/Network/NSParameterHelper.h"
#include "Core/Network/NetworkSession.h"
#include "Core/Network/ServerEnvironment.h"
#include "Platform/Foundation/UserDefaults.h"
#include "support/LoopbackHttpServer.h"
#include "support/PendariTest.h"
#include "support/TestUtilities.h"

#include <QCoreApplication>
#include <QJsonDocument>

#include <functional>
#include <memory>

using testing_support::HttpRequestRecord;
using testing_support::HttpResponse;
using testing_support::LoopbackHttpServer;
using testing_support::waitUntil;

namespace {

// A distinctive text, so that finding it in a URL or a body can only mean that the session code
// was put there.
const QString kAuthCode = QStringLiteral("s3ss10n");
// Comes back as the text 4242 in the userId and p_userId parameters of the calls that name the
// current user.
constexpr qint64 kUserId = 4242;

// Installs a provider that builds the logged-in state anew whenever it is asked. The provider is
// static and outlives the test, which is why TearDown() replaces it.
void logIn()
{
    NetworkSession::setProvider([] {
        NetworkSessionState state;
        state.hasLoggedIn = true;
        state.storedUserId = kUserId;
        state.authCode = kAuthCode;
        return state;
    });
}

void pointBaseUrlAt(const QString &url)
{
    platform::UserDefaults::standardUserDefaults().setObject(url, kBaseUrlSetting);
}

// An absent text, and one that is not a JSON object, both give an empty map. The caller's checks
// on single keys then fail with a message instead of the test crashing on an empty optional.
QVariantMap jsonOf(const std::optional<QString> &text)
{
    return text ? QJsonDocument::fromJson(text->toUtf8()).toVariant().toMap() : QVariantMap();
}

} // namespace

// Gives each test its own server, a base URL that leads to it and a logged-in session. A test adds
// the routes it needs before it makes a call.
class OutingSideServiceTest : public PendariTest
{
protected:
    void SetUp() override
    {
        // The base fixture comes first, and the server has to listen before its URL is written to
        // the settings. A failed listen() is fatal and ends SetUp() there; GoogleTest then skips
        // the test body.
        PendariTest::SetUp();
        ServerEnvironment::registerDefaultNetworkSetting();
        m_server = std::make_unique<LoopbackHttpServer>();
        ASSERT_TRUE(m_server->listen());
        pointBaseUrlAt(m_server->url(QStringLiteral("/")));
        logIn();
    }

    void TearDown() override
    {
        // Puts a logged-out state in place of the test user, so the next test does not inherit the
        // session. The server goes last and is still there while the base fixture cleans up.
        NetworkSession::setProvider([] { return NetworkSessionState(); });
        PendariTest::TearDown();
        m_server.reset();
    }

    // Every path answers with reply, whether the call comes as a GET or a POST.
    void answerAll(const QStringList &paths, const QVariantMap &reply)
    {
        // Paths are listed without their leading slash, as in the case table, and get it here.
        for (const QString &path : paths)
            m_server->routeJson("*", QLatin1Char('/') + path, reply);
    }

    // Owned by the fixture, made in SetUp() and destroyed at the end of TearDown().
    std::unique_ptr<LoopbackHttpServer> m_server;
};

// Each call's path (the five without "outing/" stay so), its form and its parameters. The
// session code travels in a header only; the calls with personal data carry it all in a body.
TEST_F(OutingSideServiceTest, EveryCallGoesToItsPathInItsForm)
{
    // One call with the request it must produce. Only the listed parameters are compared, so an
    // empty list checks just the path, the method and where the session code travels.
    struct Case
    {
        const char *label;
        QString path;
        bool post;
        // Starts the call and runs done from its callback. The callbacks have different
        // signatures, so each case wraps done in a lambda of the right shape and drops the
        // results.
        std::function<void(std::function<void()> done)> start;
        QMap<QString, QString> parameters; // a null text: the key is sent as null
    };
    KRActivityInsuranceApplyInfo applicant;
    applicant.activityId = 77;
    applicant.name = QStringLiteral("李四");
    applicant.cardCode = QStringLiteral("110101199001011234");
    // The certification screens send their own dictionaries, built on the auth block.
    const auto withAuth = [](const QVariantMap &extra) {
        // Extra entries go in after the base ones, so an extra key that is already there replaces
        // the base value.
        QVariantMap parameters = NSParameterHelper::baseParameter();
        parameters.insert(extra);
        return parameters;
    };
    // Used by three cases. Only the nickname case compares the entry; the status and guide detail
    // cases merely pass the dictionary along.
    const QVariantMap own = withAuth({{QStringLiteral("nickname"), QStringLiteral("山鹰")}});
    const QList<Case> cases = {
        {"is bound", QStringLiteral("outing/reqIsQuilboMobileOauth"), false,
         [](auto done) { OutingsHttpHelper::outingReqIsQuilboMobileOauth([done](qint32, const QString &, const QVariantMap &) { done(); }); },
         {{QStringLiteral("userId"), QStringLiteral("4242")}, {QStringLiteral("authType"), QStringLiteral("1")}}},
        {"send code", QStringLiteral("outing/reqGetVCode"), true,
         [](auto done) {
             OutingsHttpHelper::outingReqGetVCodePhoneNumber(QStringLiteral("13800000000"),
                                                             [done](qint32, const QString &, const QVariantMap &) { done(); });
         },
         {{QStringLiteral("mobile"), QStringLiteral("13800000000")}}},
        {"bind with code", QStringLiteral("outing/reqOauthQuilbo"), true,
         [](auto done) {
             // The code comes before the phone number in this call. Both are texts, so swapped
             // arguments would compile and show up only in the parameters below.
             OutingsHttpHelper::outingReqGetVCode(QStringLiteral("5678"), QStringLiteral("13800000000"),
                                                  [done](qint32, const QString &, const QVariantMap &) { done(); });
         },
         {{QStringLiteral("mobile"), QStringLiteral("13800000000")}, {QStringLiteral("vCode"), QStringLiteral("5678")}}},
        {"partner user without token", QStringLiteral("outing/reqQuilboUserInfo"), false,
         [](auto done) {
             // The null token must still be sent, as a null value under its key. The customer is
             // the third argument, while p_userId is the user who is logged in.
             OutingsHttpHelper::outingReqQuilboUserInfo(QString(), 9, QStringLiteral("31337"),
                                                        [done](qint32, const QString &, QuilboUserDtoPtr) { done(); });
         },
         {{QStringLiteral("openApiToken"), QString()}, {QStringLiteral("customerId"), QStringLiteral("31337")},
          {QStringLiteral("p_userId"), QStringLiteral("4242")}}},
        {"nickname", QStringLiteral("checkNickname"), false,
         [own](auto done) { OutingsHttpHelper::outingCheckNickname(own, [done](qint32, const QString &, bool) { done(); }); },
         {{QStringLiteral("nickname"), QStringLiteral("山鹰")}}},
        {"status", QStringLiteral("authenticationStatus"), false,
         [own](auto done) { OutingsHttpHelper::outingAuthenticationStatus(own, [done](qint32, const QString &, auto) { done(); }); },
         {}},
        {"guide detail", QStringLiteral("authenticateGuideDetail"), false,
         [own](auto done) { OutingsHttpHelper::outingAuthenticateGuideDetail(own, [done](qint32, const QString &, auto) { done(); }); },
         {}},
        {"application", QStringLiteral("outing/guideAuthentication"), true,
         [withAuth](auto done) {
             // The data entry is already JSON text and must arrive character for character, not be
             // parsed or quoted again.
             OutingsHttpHelper::outingGuideAuthentication(withAuth({{QStringLiteral("data"), QStringLiteral("{\"cardcode\":\"110\"}")}}),
                                                          [done](qint32, const QString &) { done(); });
         },
         {{QStringLiteral("data"), QStringLiteral("{\"cardcode\":\"110\"}")}}},
        {"résumé text", QStringLiteral("editOutingResume"), true,
         [withAuth](auto done) {
             // The number 2 goes in as an integer and arrives as the text 2, like every form
             // value.
             OutingsHttpHelper::outingAuthenticateResumeEdit(withAuth({{QStringLiteral("propertyType"), 2}, {QStringLiteral("content"), QStringLiteral("稳")}}),
                                                             [done](qint32, const QString &) { done(); });
         },
         {{QStringLiteral("propertyType"), QStringLiteral("2")}, {QStringLiteral("content"), QStringLiteral("稳")}}},
        {"guide info", QStringLiteral("reqGuideInfo"), false,
         [](auto done) { OutingsHttpHelper::outingRequestGuideInfo(88, [done](qint32, const QString &, auto) { done(); }); },
         {{QStringLiteral("customerId"), QStringLiteral("88")}}},
        {"fee edit", QStringLiteral("outing/editFeeDetail"), false,
         [](auto done) {
             // An outing id past 32 bits, which has to arrive with all its digits. This edit
             // changes data but travels as a GET.
             OutingsHttpHelper::outingEditFeeDetailInfo(Q_INT64_C(5000000000), QStringLiteral("车费 50"),
                                                        [done](qint32, const QString &) { done(); });
         },
         {{QStringLiteral("outingId"), QStringLiteral("5000000000")}, {QStringLiteral("content"), QStringLiteral("车费 50")}}},
        {"may publish", QStringLiteral("outing/checkCreateOutingQualification"), false,
         [](auto done) { OutingsHttpHelper::outingCheckCreateOutingQualification([done](qint32, const QString &) { done(); }); },
         {{QStringLiteral("p_terminalType"), QStringLiteral("3")}}},
        {"insurance apply", QStringLiteral("outing/commitInsurance"), true,
         [applicant](auto done) {
             // The parameter list of this case is empty because the applicant goes out as one JSON
             // text; the next test takes that apart.
             OutingsHttpHelper::outingApplyInsurance(applicant, [done](qint32, const QString &, qint32, qint32) { done(); });
         },
         {}},
        {"insurance config", QStringLiteral("outing/insuranceConfig"), false,
         [](auto done) { OutingsHttpHelper::outingRequestInsuranceBaseInfo([done](qint32, const QString &, auto, auto) { done(); }); },
         {}},
    };
    // The replies say no more than success, as this test looks only at the requests. They are
    // needed all the same, so that each callback is reached through an answered call.
    answerAll({QStringLiteral("outing/reqIsQuilboMobileOauth"), QStringLiteral("outing/reqGetVCode"),
               QStringLiteral("outing/reqOauthQuilbo"), QStringLiteral("outing/reqQuilboUserInfo"),
               QStringLiteral("checkNickname"), QStringLiteral("authenticationStatus"),
               QStringLiteral("authenticateGuideDetail"), QStringLiteral("outing/guideAuthentication"),
               QStringLiteral("editOutingResume"), QStringLiteral("reqGuideInfo"), QStringLiteral("outing/editFeeDetail"),
               QStringLiteral("outing/checkCreateOutingQualification"), QStringLiteral("outing/commitInsurance"),
               QStringLiteral("outing/insuranceConfig")},
              {{QStringLiteral("errCode"), 0}});

    // The calls run strictly one after another, and the record is emptied before each, so the
    // single request found afterwards belongs to this case.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        m_server->clearRequests();
        bool done = false;
        c.start([&done] { done = true; });
        ASSERT_TRUE(waitUntil([&] { return done; }));
        const QList<HttpRequestRecord> sent = m_server->requests();
        // Exactly one request: a call that is sent twice fails here. The check is fatal because
        // first() needs an entry.
        ASSERT_EQ(sent.size(), 1);
        const HttpRequestRecord &request = sent.first();
        EXPECT_EQ(request.path, QLatin1Char('/') + c.path);
        EXPECT_EQ(request.method, c.post ? QByteArray("POST") : QByteArray("GET"));
        // The header must hold the code while the query and the body do not. The three checks run
        // for each case, including those whose dictionary starts from baseParameter().
        EXPECT_EQ(request.header("authCode"), kAuthCode.toUtf8());
        EXPECT_FALSE(request.rawQuery.contains("authCode")) << request.rawQuery.constData();
        EXPECT_FALSE(request.body.contains(kAuthCode.toUtf8()));
        if (c.post) {
            EXPECT_TRUE(request.rawQuery.isEmpty()) << "nothing of a personal call in its URL";
            EXPECT_TRUE(request.isFormBody());
        }
        // Parameters beyond the listed ones are allowed. The lookup takes the key alone, so the
        // same loop serves GET and POST cases.
        for (auto it = c.parameters.cbegin(); it != c.parameters.cend(); ++it) {
            const std::optional<QString> value = request.parameter(it.key());
            ASSERT_TRUE(value.has_value()) << it.key().toStdString();
            EXPECT_EQ(*value, it.value()) << it.key().toStdString();
            // Compared separately because Qt treats a null and an empty QString as equal. Without
            // this line the missing partner token could go out as an empty text unnoticed.
            EXPECT_EQ(value->isNull(), it.value().isNull()) << it.key().toStdString();
        }
    }
}

// Follows one application from the struct to the JSON text in the form field insurance, including
// a field that was left unset.
TEST_F(OutingSideServiceTest, TheInsuranceApplicantTravelsAsJsonInTheBody)
{
    answerAll({QStringLiteral("outing/commitInsurance")}, {{QStringLiteral("errCode"), 0}});
    KRActivityInsuranceApplyInfo applicant;
    applicant.activityId = 77;
    applicant.name = QStringLiteral("李四");
    applicant.cardCode = QStringLiteral("110101199001011234");
    bool done = false;
    OutingsHttpHelper::outingApplyInsurance(applicant, [&](qint32, const QString &, qint32, qint32) { done = true; });
    ASSERT_TRUE(waitUntil([&] { return done; }));
    // value(0) gives a default record if nothing was sent, so the checks below fail in an orderly
    // way.
    const HttpRequestRecord request = m_server->requestsTo(QStringLiteral("/outing/commitInsurance")).value(0);
    const QVariantMap sent = jsonOf(request.bodyValue(QStringLiteral("insurance")));
    // activityId is renamed on the way out: the JSON calls it outingId.
    EXPECT_EQ(sent.value(QStringLiteral("outingId")).toLongLong(), 77);
    EXPECT_EQ(sent.value(QStringLiteral("cardCode")).toString(), applicant.cardCode);
    // The mobile number was never set, and its key must still be there with a null. contains() is
    // needed because value() of a missing key is null as well.
    EXPECT_TRUE(sent.contains(QStringLiteral("mobile")) && sent.value(QStringLiteral("mobile")).isNull());
    // The digits looked for are the start of the document number set above, so even a shortened
    // copy in the URL would be found.
    EXPECT_FALSE(request.rawQuery.contains("110101")) << "the document number never in a URL";
}

// What each reply gives the caller, including the rules that depend on the code.
TEST_F(OutingSideServiceTest, RepliesBecomeTheCallersResults)
{
    // Routes the given reply, makes the call and waits for it, so each use has finished before the
    // next one changes the route. The code starts at -1, which none of the replies uses, and
    // leaves that value only when the callback runs; a null result can therefore be told from a
    // call that never ended.
    const auto statusWith = [this](const QVariantMap &reply) {
        m_server->routeJson("GET", QStringLiteral("/authenticationStatus"), reply);
        GuideAuthenticationPtr result;
        qint32 code = -1;
        OutingsHttpHelper::outingAuthenticationStatus({}, [&](qint32 c, const QString &, GuideAuthenticationPtr state) {
            code = c;
            result = std::move(state);
        });
        EXPECT_TRUE(waitUntil([&] { return code != -1; }));
        return result;
    };
    // The days stand beside the guideAuthentication object in the reply, not inside it, and are
    // carried over into the result for status 5.
    const auto revoked = statusWith({{QStringLiteral("errCode"), 0},
                                     {QStringLiteral("days"), 12},
                                     {QStringLiteral("guideAuthentication"), QVariantMap{{QStringLiteral("status"), 5}}}});
    ASSERT_TRUE(revoked);
    EXPECT_EQ(revoked->status, 5);
    EXPECT_EQ(revoked->days, 12);
    // The same 12 days with status 3: the number is in the reply and must still come out as 0.
    const auto certified = statusWith({{QStringLiteral("errCode"), 0},
                                       {QStringLiteral("days"), 12},
                                       {QStringLiteral("guideAuthentication"),
                                        QVariantMap{{QStringLiteral("status"), 3}, {QStringLiteral("level"), 4}}}});
    ASSERT_TRUE(certified);
    EXPECT_EQ(certified->days, 0) << "days belong to a revoked certification only";
    EXPECT_EQ(certified->level, 4);
    // An error code gives a null state even though the reply holds a guideAuthentication object.
    EXPECT_FALSE(statusWith({{QStringLiteral("errCode"), 3}, {QStringLiteral("guideAuthentication"), QVariantMap()}}));

    // A refused application reports neither flag nor count, whatever the reply carries.
    const auto applyWith = [this](const QVariantMap &reply) {
        m_server->routeJson("POST", QStringLiteral("/outing/commitInsurance"), reply);
        // An optional rather than a marker value, since 0 is a proper result for the flag and the
        // count. If the callback never runs, the three -1 match neither expectation.
        std::optional<std::tuple<qint32, qint32, qint32>> result;
        OutingsHttpHelper::outingApplyInsurance({}, [&](qint32 code, const QString &, qint32 flag, qint32 left) {
            result = std::make_tuple(code, flag, left);
        });
        EXPECT_TRUE(waitUntil([&] { return result.has_value(); }));
        return result.value_or(std::make_tuple(-1, -1, -1));
    };
    // The same flag 1 and count 3 are sent with both codes: code 7 turns them into 0 and 0, code 0
    // lets them through.
    EXPECT_EQ(applyWith({{QStringLiteral("errCode"), 7}, {QStringLiteral("flag"), 1}, {QStringLiteral("left"), 3}}),
              std::make_tuple(7, 0, 0));
    EXPECT_EQ(applyWith({{QStringLiteral("errCode"), 0}, {QStringLiteral("flag"), 1}, {QStringLiteral("left"), 3}}),
              std::make_tuple(0, 1, 3));

    // Only the leader's insurance is in the reply, so the member's must come out null and not as
    // an object with empty fields. The JSON key name fills insuranceName.
    m_server->routeJson("GET", QStringLiteral("/outing/insuranceConfig"),
                        QVariantMap{{QStringLiteral("errCode"), 0},
                                    {QStringLiteral("leaderInsure"), QVariantMap{{QStringLiteral("name"), QStringLiteral("领队险")}}}});
    bool configDone = false;
    OutingsHttpHelper::outingRequestInsuranceBaseInfo([&](qint32, const QString &, QXInsuranceBaseinfoPtr leader,
                                                          QXInsuranceBaseinfoPtr member) {
        // Set before the fatal check. A failed ASSERT leaves only this lambda, and the wait
        // outside would otherwise run to its time limit.
        configDone = true;
        ASSERT_TRUE(leader);
        EXPECT_EQ(leader->insuranceName, QStringLiteral("领队险"));
        EXPECT_FALSE(member);
    });
    ASSERT_TRUE(waitUntil([&] { return configDone; }));

    // 4294967296 is 2 to the power of 32, so its lower 32 bits are all 0. Read as a 32-bit number
    // it would say that the nickname is free.
    m_server->routeJson("GET", QStringLiteral("/checkNickname"),
                        QVariantMap{{QStringLiteral("errCode"), 0}, {QStringLiteral("isUsed"), Q_INT64_C(4294967296)}});
    std::optional<bool> used;
    OutingsHttpHelper::outingCheckNickname({}, [&](qint32, const QString &, bool isUsed) { used = isUsed; });
    ASSERT_TRUE(waitUntil([&] { return used.has_value(); }));
    EXPECT_TRUE(*used) << "a count past 32 bits is still taken";

    // The résumé bundle is built whatever the code; the partner user only on success.
    m_server->routeJson("GET", QStringLiteral("/authenticateGuideDetail"),
                        QVariantMap{{QStringLiteral("errCode"), 9}, {QStringLiteral("errMsg"), QStringLiteral("无权限")}});
    std::optional<qint32> detailCode;
    GuideAuthenticationSpaceDtoPtr space;
    OutingsHttpHelper::outingAuthenticateGuideDetail({}, [&](qint32 code, const QString &message, GuideAuthenticationSpaceDtoPtr s) {
        detailCode = code;
        space = std::move(s);
        EXPECT_EQ(message, QStringLiteral("无权限"));
    });
    ASSERT_TRUE(waitUntil([&] { return detailCode.has_value(); }));
    EXPECT_EQ(*detailCode, 9);
    // The reply held nothing but an error code and a message, yet both the bundle and the
    // authentication inside it exist. A caller may read them without a null check but has to look
    // at the code first.
    ASSERT_TRUE(space);
    ASSERT_TRUE(space->authentication);

    const auto partnerWith = [this](const QVariantMap &reply) {
        m_server->routeJson("GET", QStringLiteral("/outing/reqQuilboUserInfo"), reply);
        // Optional around a pointer: an empty optional means that the callback has not run, a null
        // pointer inside it that there is no user.
        std::optional<QuilboUserDtoPtr> result;
        OutingsHttpHelper::outingReqQuilboUserInfo(QStringLiteral("tok"), 1, QStringLiteral("5"),
                                                   [&](qint32, const QString &, QuilboUserDtoPtr user) { result = user; });
        EXPECT_TRUE(waitUntil([&] { return result.has_value(); }));
        return result.value_or(nullptr);
    };
    const QVariantMap partner{{QStringLiteral("nick_name"), QStringLiteral("枫叶")}};
    const auto found = partnerWith({{QStringLiteral("errCode"), 0}, {QStringLiteral("quilboUserDto"), partner}});
    ASSERT_TRUE(found);
    EXPECT_EQ(found->nick_name, QStringLiteral("枫叶"));
    // The reply carries the same user as the successful one above, so the code alone makes the
    // difference.
    EXPECT_FALSE(partnerWith({{QStringLiteral("errCode"), 1}, {QStringLiteral("quilboUserDto"), partner}}));
}

// Without a reply: -10000, the call's failure text, and empty results.
TEST_F(OutingSideServiceTest, NoReplyGivesTheFailureTextAndEmptyResults)
{
    // Two kinds of broken answer are used, an HTML page with status 502 and an empty body with
    // status 500. Neither is a usable reply, and the callers must not be able to tell them apart
    // by the code.
    m_server->route("*", QStringLiteral("/outing/reqGetVCode"), [](const HttpRequestRecord &) {
        return HttpResponse::text("bad gateway", "text/html", 502);
    });
    m_server->route("*", QStringLiteral("/checkNickname"), [](const HttpRequestRecord &) {
        return HttpResponse::text("bad gateway", "text/html", 502);
    });
    m_server->route("*", QStringLiteral("/outing/reqQuilboUserInfo"), [](const HttpRequestRecord &) {
        return HttpResponse::text("", "text/html", 500);
    });
    m_server->route("*", QStringLiteral("/outing/commitInsurance"), [](const HttpRequestRecord &) {
        return HttpResponse::text("", "text/html", 500);
    });

    // Brings four different callback signatures to one shape. Each callback works out empty from
    // its own result type; it starts as false, so only a callback can make the check pass.
    struct Outcome
    {
        qint32 code = 0;
        QString message;
        bool empty = false;
    };
    // The four calls run at the same time. They go to four different paths, so none of them
    // replaces or joins another.
    std::optional<Outcome> binding, nickname, partner, apply;
    OutingsHttpHelper::outingReqGetVCodePhoneNumber(QStringLiteral("1"), [&](qint32 c, const QString &m, const QVariantMap &r) {
        binding = Outcome{c, m, r.isEmpty()};
    });
    OutingsHttpHelper::outingCheckNickname({}, [&](qint32 c, const QString &m, bool used) { nickname = Outcome{c, m, !used}; });
    OutingsHttpHelper::outingReqQuilboUserInfo(QStringLiteral("t"), 0, QStringLiteral("2"),
                                               [&](qint32 c, const QString &m, QuilboUserDtoPtr u) { partner = Outcome{c, m, !u}; });
    OutingsHttpHelper::outingApplyInsurance({}, [&](qint32 c, const QString &m, qint32 flag, qint32 left) {
        apply = Outcome{c, m, flag == 0 && left == 0};
    });
    // All four must be in before the table below dereferences them.
    ASSERT_TRUE(waitUntil([&] { return binding && nickname && partner && apply; }));

    // The code is the same for all four, but the text belongs to the call: the code request has a
    // longer one, and the partner user has none.
    const struct
    {
        const char *label;
        Outcome outcome;
        QString text;
    } expected[] = {
        {"binding", *binding, QStringLiteral("网络连接失败，请检查网络")},
        {"nickname", *nickname, QStringLiteral("网络异常")},
        {"partner user", *partner, QString()},
        {"insurance", *apply, QStringLiteral("网络异常")},
    };
    for (const auto &e : expected) {
        SCOPED_TRACE(e.label);
        EXPECT_EQ(e.outcome.code, OutingsHttpHelper::kTransportFailure);
        EXPECT_EQ(e.outcome.message, e.text);
        EXPECT_TRUE(e.outcome.empty);
    }
}

// A read of another question replaces the running read of its path, whose caller hears
// "cancelled" (no text, no failure) once, after the second call has returned and never inside
// it; the same question joins the running read, and both callers get its one reply. Changes
// are never cancelled, so two edits both report.
TEST_F(OutingSideServiceTest, AReadOfTheSameQuestionJoinsAnotherReplacesAndChangesAreNeverCancelled)
{
    // Only the question first is answered as used, so the flag in a report shows which question
    // its reply belonged to. The replies stay at the server until releaseHeld(), which keeps a
    // read running for as long as the test needs.
    m_server->route("GET", QStringLiteral("/checkNickname"), [](const HttpRequestRecord &request) {
        const bool used = request.queryValue(QStringLiteral("nickname")) == QStringLiteral("first");
        return HttpResponse::json(QVariantMap{{QStringLiteral("errCode"), 0}, {QStringLiteral("isUsed"), used ? 1 : 0}}).held();
    });
    struct Report
    {
        QString call;
        qint32 code;
        QString message;
        bool used;
        // Lets whole lists of reports be compared, so number, order and content are checked in one
        // step.
        bool operator==(const Report &) const = default;
    };
    QList<Report> reports;
    // Makes a callback that appends its report under the given name. Reports land in the order in
    // which the callbacks run.
    const auto reportAs = [&](const QString &call) {
        return [&reports, call](qint32 code, const QString &message, bool used) { reports.append({call, code, message, used}); };
    };
    const auto nickname = [](const char *name) { return QVariantMap{{QStringLiteral("nickname"), QString::fromLatin1(name)}}; };
    // Counts all requests to this path since the test began. It is not set back between the
    // sections, so the numbers below add up.
    const auto checks = [&] { return m_server->requestsTo(QStringLiteral("/checkNickname")).size(); };

    OutingsHttpHelper::outingCheckNickname(nickname("first"), reportAs("first"));
    // Waits until the first read has reached the server. Only then is the second call sure to meet
    // a running read and not one still to be sent.
    ASSERT_TRUE(waitUntil([&] { return m_server->heldCount() == 1; }));
    OutingsHttpHelper::outingCheckNickname(nickname("second"), reportAs("second"));
    // Checked straight after the second call, before any event is processed, so a report at this
    // point could only have come from inside that call.
    EXPECT_TRUE(reports.isEmpty()) << "the replaced caller is not answered inside the call that replaced it";
    ASSERT_TRUE(waitUntil([&] { return !reports.isEmpty(); }));
    EXPECT_EQ(reports.first(), (Report{"first", OutingsHttpHelper::kCancelled, QString(), false}))
        << "the replaced read ends as cancelled, before the server answers the live one";
    // Both questions have reached the server by now, and its replies are still held.
    ASSERT_TRUE(waitUntil([&] { return checks() == 2; }));
    m_server->releaseHeld();
    ASSERT_TRUE(waitUntil([&] { return reports.size() == 2; }));
    // Gives a surplus callback the chance to run before the list is compared; without this a
    // second report to the same caller could arrive too late to be seen.
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(reports, (QList<Report>{{"first", OutingsHttpHelper::kCancelled, QString(), false}, {"second", 0, QString(), false}}))
        << "each caller once, the live one with its own reply";

    // The same question twice: one request, and its reply for both.
    reports.clear();
    OutingsHttpHelper::outingCheckNickname(nickname("first"), reportAs("one"));
    ASSERT_TRUE(waitUntil([&] { return m_server->heldCount() == 1; }));
    OutingsHttpHelper::outingCheckNickname(nickname("first"), reportAs("two"));
    // Released without waiting for another request, because the second caller is expected to share
    // the held one.
    m_server->releaseHeld();
    ASSERT_TRUE(waitUntil([&] { return reports.size() == 2; }));
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(reports, (QList<Report>{{"one", 0, QString(), true}, {"two", 0, QString(), true}}));
    // Two requests from the first section and one from this. A separate request for the second
    // caller would make four.
    EXPECT_EQ(checks(), 3);

    // Cancelled from outside (a logout's cancel of everything): each caller still hears it, once.
    reports.clear();
    OutingsHttpHelper::outingCheckNickname(nickname("third"), reportAs("third"));
    OutingsHttpHelper::outingCheckNickname(nickname("third"), reportAs("third again"));
    ASSERT_TRUE(waitUntil([&] { return m_server->heldCount() >= 1; }));
    // Both callers hang on one read here, and the cancel has to reach each of them, in the order
    // of their calls.
    HttpClientEngine::shareClientEngine().cancelAllRequest();
    ASSERT_TRUE(waitUntil([&] { return reports.size() == 2; }));
    // The late reply to the cancelled read is let go on purpose: it must not add a third report.
    m_server->releaseHeld();
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(reports, (QList<Report>{{"third", OutingsHttpHelper::kCancelled, QString(), false},
                                      {"third again", OutingsHttpHelper::kCancelled, QString(), false}}));

    m_server->route("GET", QStringLiteral("/outing/editFeeDetail"), [](const HttpRequestRecord &) {
        return HttpResponse::json(QVariantMap{{QStringLiteral("errCode"), 0}}).held();
    });
    // Counts successes only, so an edit that ended as cancelled would leave the sum at 1 and the
    // wait below would fail.
    int edits = 0;
    OutingsHttpHelper::outingEditFeeDetailInfo(1, QStringLiteral("a"), [&](qint32 code, const QString &) { edits += code == 0; });
    ASSERT_TRUE(waitUntil([&] { return m_server->heldCount() == 1; }));
    OutingsHttpHelper::outingEditFeeDetailInfo(1, QStringLiteral("b"), [&](qint32 code, const QString &) { edits += code == 0; });
    // Two held requests at once show that the second edit neither joined nor replaced the first,
    // although both have the same path, the same outing and the GET method.
    ASSERT_TRUE(waitUntil([&] { return m_server->heldCount() == 2; }));
    m_server->releaseHeld();
    EXPECT_TRUE(waitUntil([&] { return edits == 2; }));
}

// The session code never leaves this machine without TLS: the call fails at once, unsent.
TEST_F(OutingSideServiceTest, SessionCallsGoOnlyOverTlsOffThisMachine)
{
    HttpClientEngine::resetInstance();
    // A plain http address on another host. The .invalid domain is reserved and never resolves, so
    // no real server is involved.
    pointBaseUrlAt(QStringLiteral("http://api.example.invalid/"));
    std::optional<qint32> code;
    // The session code is passed in the dictionary itself, so the call has something to keep back.
    OutingsHttpHelper::outingCheckNickname({{QStringLiteral("authCode"), kAuthCode}},
                                           [&](qint32 c, const QString &, bool) { code = c; });
    // Allows two seconds only, as the refusal should not have to wait for the network.
    ASSERT_TRUE(waitUntil([&] { return code.has_value(); }, 2000));
    EXPECT_EQ(*code, OutingsHttpHelper::kTransportFailure);
    // The fixture's server is still listening, so an empty record also shows that the call did not
    // fall back to the earlier base URL.
    EXPECT_TRUE(m_server->requests().isEmpty());
}

/*
 * Drives ModifyPropertyAssistObject against a loopback server through its three ways of sending a
 * change: modifyUserProperty() answers a delegate with the caller's identifier, while
 * modifyProperties() and modifyUserName() answer a completion block. Two recorders, one for each
 * style of answer, collect the calls so that the tests can check content and count together. The
 * tests cover how changes become text, what travels where, how replies and refusals are reported,
 * and whose requests a cancel touches. Answers need the event loop, so every check on them follows
 * a wait, and proving silence takes a wait until the engine is empty.
 */
#include "Account/Services/LoggedInTestFixture.h"

#include "Core/Network/HttpClientEngine.h"
#include "Profile/Services/Properties/ModifyPropertyAssistObject.h"
#include "support/CategoryLog.h"

#include <QCoreApplication>

#include <optional>

using testing_support::HttpRequestRecord;
using testing_support::HttpResponse;
using testing_support::waitUntil;

namespace {

const QString kProperty = QStringLiteral("/modifyUserProperty");
const QString kUsername = QStringLiteral("/modifyUsername");

// What a delegate was told, in order.
class RecordingPropertyDelegate : public ModifyPropertyAssistObjectDelegate
{
public:
    struct Reply
    {
        bool success = false;
        qint32 code = 0;
        QString message;
        // The text the caller passed to modifyUserProperty(), handed back with the answer. It is
        // what tells several requests of one object apart.
        QString identifier;
    };

    void assistObjectResponseWithIdentifier(ModifyPropertyAssistObject *, const QString &identifier) override
    {
        // The message is left null, not empty; the reply table further down tells the two apart.
        replies.append({true, 0, QString(), identifier});
    }
    void assistObjectResponseWithErrorType(ModifyPropertyAssistObject *, qint32 errorType, const QString &errMsg,
                                           const QString &identifier) override
    {
        replies.append({false, errorType, errMsg, identifier});
    }

    QList<Reply> replies;
};

// A block form's answers.
struct BlockAnswers
{
    QList<std::pair<qint64, QString>> calls;
    ModifyPropertyAssistObject::Completion completion()
    {
        // The block keeps a pointer to this recorder, so the recorder must stay in place, neither
        // moved nor destroyed, until its answers have come or their requests are cancelled. One
        // recorder may hand out several blocks; all of them add to the same list.
        return [this](qint64 code, const QString &message) { calls.append({code, message}); };
    }
};

// The order counts: the pairs are joined as listed, giving "height=175||weight=70".
ModifyPropertyChanges heightAndWeight()
{
    return {{QStringLiteral("height"), QStringLiteral("175")}, {QStringLiteral("weight"), QStringLiteral("70")}};
}

} // namespace

// A logged-in user 42 and the loopback API.
class ModifyPropertyTest : public NetworkTest
{
protected:
    void SetUp() override
    {
        NetworkTest::SetUp();
        account_testing::installAccountWiring();
        account_testing::markLoggedIn(42, QStringLiteral("secret-code"));
    }

    void answerBoth(const HttpResponse &response)
    {
        // The handler keeps its own copy of the response and returns it for any number of
        // requests, so one call serves a test that posts to the same path twice.
        server().route("POST", kProperty, [response](const HttpRequestRecord &) { return response; });
        server().route("POST", kUsername, [response](const HttpRequestRecord &) { return response; });
    }

    // Until the engine has nothing left and the answers have run.
    static bool settle()
    {
        // Returned so that the caller can assert on it, because a check for silence means nothing
        // if the engine was still busy.
        const bool done = waitUntil([] { return HttpClientEngine::shareClientEngine().apiOperationCount() == 0; });
        QCoreApplication::processEvents();
        return done;
    }
};

TEST_F(ModifyPropertyTest, ChangeTextsJoinPairsAndRefuseSeparatorsInNamesAndValues)
{
    struct Case
    {
        ModifyPropertyChanges changes;
        // Empty when the change is refused. That is different from a text with an empty value,
        // such as "signature=", which is a valid change.
        std::optional<QString> text;
        const char *why;
    };
    // Names and values are joined without escaping, which is why separators have to be refused.
    // Joined as it stands, signature with the value "a||b" would give "signature=a||b", and that
    // reads as the pair "signature=a" followed by a stray "b".
    const Case cases[] = {
        {{{QStringLiteral("gender"), QStringLiteral("2")}}, QStringLiteral("gender=2"), "one pair"},
        {heightAndWeight(), QStringLiteral("height=175||weight=70"), "two pairs, nothing before or after"},
        {{{QStringLiteral("signature"), QString()}}, QStringLiteral("signature="), "a cleared text is a change too"},
        {{{QStringLiteral("nickName"), QString::fromUtf8("山野 行者")}}, QString::fromUtf8("nickName=山野 行者"),
         "text as typed"},
        {{{QStringLiteral("signature"), QStringLiteral("a||b")}}, std::nullopt, "a double bar would split the pair"},
        {{{QStringLiteral("signature"), QStringLiteral("a|||isCheck=0")}}, std::nullopt,
         "three bars would inject a property"},
        {{{QStringLiteral("signature"), QStringLiteral("a|b")}}, std::nullopt, "a single bar is refused as well"},
        {{{QStringLiteral("realName"), QStringLiteral("x=y")}}, std::nullopt, "an equals sign in a value"},
        {{{QStringLiteral("gender=1||phone"), QStringLiteral("1")}}, std::nullopt, "separators in a name"},
        {{{QString(), QStringLiteral("1")}}, std::nullopt, "a pair without a name"},
        {{{QStringLiteral("height"), QStringLiteral("175")}, {QStringLiteral("weight"), QStringLiteral("7|0")}},
         std::nullopt, "one bad pair refuses the whole change"},
        {{}, std::nullopt, "nothing to change"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ModifyPropertyAssistObject::propertyText(c.changes), c.text) << c.why;
}

TEST_F(ModifyPropertyTest, ValuesTravelInAPostBodyWithTheAuthCodeInAHeader)
{
    answerBoth(HttpResponse::json(QVariantMap{{QStringLiteral("errCode"), 0}}));
    ModifyPropertyAssistObject object;
    RecordingPropertyDelegate delegate;
    object.setDelegate(&delegate);
    // One recorder for each block form, so that an answer delivered to the wrong block would show.
    BlockAnswers block, name;
    // All three requests run on one object at the same time and none replaces another, although
    // the first two go to the same path.
    object.modifyUserProperty({{QStringLiteral("isCheck"), QStringLiteral("1")}}, QStringLiteral("check"));
    object.modifyProperties(heightAndWeight(), block.completion());
    object.modifyUserName(QStringLiteral("walker_01"), name.completion());
    // Once all three answers are in, the server has surely seen all three requests, so its records
    // can be read without a further wait.
    ASSERT_TRUE(waitUntil([&] { return delegate.replies.size() == 1 && block.calls.size() == 1 && name.calls.size() == 1; }));

    const QList<HttpRequestRecord> properties = server().requestsTo(kProperty);
    ASSERT_EQ(properties.size(), 2);
    for (const HttpRequestRecord &request : properties) {
        EXPECT_EQ(request.method, "POST");
        EXPECT_TRUE(request.rawQuery.isEmpty()) << "nothing in the URL";
        EXPECT_TRUE(request.isFormBody());
        EXPECT_EQ(request.header("authCode"), "secret-code");
        // The session code belongs in the header alone, so it must be missing from the body just
        // as the empty query keeps it out of the URL.
        EXPECT_FALSE(request.bodyValue(QStringLiteral("authCode")).has_value());
        EXPECT_EQ(request.bodyValue(QStringLiteral("authType")), QStringLiteral("1"));
        EXPECT_EQ(request.bodyValue(QStringLiteral("userId")), QStringLiteral("42"));
        EXPECT_EQ(request.bodyValue(QStringLiteral("p_userId")), QStringLiteral("42"));
        EXPECT_EQ(request.bodyValue(QStringLiteral("p_productType")), QStringLiteral("0"));
        EXPECT_EQ(request.bodyValue(QStringLiteral("p_terminalType")), QStringLiteral("3"));
    }
    // The two requests run side by side, so they may reach the server in either order.
    QStringList values;
    for (const HttpRequestRecord &request : properties)
        values.append(request.bodyValue(QStringLiteral("value")).value_or(QString()));
    values.sort();
    EXPECT_EQ(values, (QStringList{QStringLiteral("height=175||weight=70"), QStringLiteral("isCheck=1")}));

    // The user name carries the authentication block only.
    const QList<HttpRequestRecord> names = server().requestsTo(kUsername);
    ASSERT_EQ(names.size(), 1);
    EXPECT_EQ(names[0].method, "POST");
    EXPECT_TRUE(names[0].rawQuery.isEmpty());
    EXPECT_EQ(names[0].header("authCode"), "secret-code");
    // The complete list of keys is compared, so an extra field such as p_userId, which the
    // property requests do carry, would fail here. Sorting makes the check independent of the
    // order in the body.
    QStringList keys = names[0].bodyKeys();
    keys.sort();
    EXPECT_EQ(keys, (QStringList{QStringLiteral("authType"), QStringLiteral("userId"), QStringLiteral("username")}));
    EXPECT_EQ(names[0].bodyValue(QStringLiteral("username")), QStringLiteral("walker_01"));
    EXPECT_EQ(names[0].bodyValue(QStringLiteral("authType")), QStringLiteral("1"));
}

TEST_F(ModifyPropertyTest, EveryFormReportsEachKindOfReplyOnce)
{
    // The block forms supply their own text when no usable reply arrives, and each has a different
    // one. The delegate form passes no text in that case.
    const QString fallbackProperty = QString::fromUtf8("网络连接失败!");
    const QString fallbackName = QString::fromUtf8("网络超时");
    HttpResponse cut = HttpResponse::json(QVariantMap{{QStringLiteral("errCode"), 0}});
    // Sent whole, this reply would be a success with errCode 0. The failure expected for it can
    // therefore only come from the cut.
    cut.cutAfter = 2;
    struct Case
    {
        HttpResponse response;
        // Only the delegate form has separate callbacks for success and failure; the block forms
        // tell a success by code 0.
        bool delegateSuccess;
        qint64 code;
        QString message;      // of the delegate form
        QString blockMessage; // "*" stands for the form's own transport text
        const char *why;
    };
    // QString() stands for no text at all, and the delegate form is held to that exactly. The
    // empty reply is expected to look just like errCode 0 in all three forms.
    const Case cases[] = {
        {HttpResponse::json(QVariantMap{{QStringLiteral("errCode"), 0}}), true, 0, QString(), QString(), "success"},
        {HttpResponse::json(QVariantMap{{QStringLiteral("errCode"), 1302}, {QStringLiteral("errMsg"), QStringLiteral("busy")}}),
         false, 1302, QStringLiteral("busy"), QStringLiteral("busy"), "a refusal passes the server's text on"},
        {HttpResponse::json(QVariantMap{{QStringLiteral("errCode"), 9}}), false, 9, QString(), QString(),
         "a refusal without text"},
        {HttpResponse::text("", "application/json"), true, 0, QString(), QString(),
         "an empty reply ends the wait as a success"},
        {HttpResponse::text("down", "text/plain", 502), false, ModifyPropertyAssistObject::kTransportFailure, QString(),
         QStringLiteral("*"), "an error page is no reply"},
        {cut, false, ModifyPropertyAssistObject::kTransportFailure, QString(), QStringLiteral("*"),
         "a reply cut short is no reply"},
    };
    // Failures are logged by the engine; neither values nor the session may show there.
    testing_support::CategoryLog network("pendari.network");
    for (const Case &c : cases) {
        answerBoth(c.response);
        // A new object and new recorders for each case keep the counts at one answer per form.
        ModifyPropertyAssistObject object;
        RecordingPropertyDelegate delegate;
        object.setDelegate(&delegate);
        BlockAnswers block, name;
        object.modifyUserProperty(heightAndWeight(), QStringLiteral("body"));
        object.modifyProperties(heightAndWeight(), block.completion());
        object.modifyUserName(QStringLiteral("walker_01"), name.completion());
        // This only waits for the first answer of each form. The settle() after it gives a second,
        // unwanted answer time to arrive, and without that the size checks could not prove "once".
        ASSERT_TRUE(waitUntil([&] { return !delegate.replies.isEmpty() && !block.calls.isEmpty() && !name.calls.isEmpty(); }))
            << c.why;
        ASSERT_TRUE(settle());

        // Stops the test on a wrong size, because the lines below read the first entry.
        ASSERT_EQ(delegate.replies.size(), 1) << c.why;
        EXPECT_EQ(delegate.replies[0].success, c.delegateSuccess) << c.why;
        EXPECT_EQ(delegate.replies[0].code, c.code) << c.why;
        EXPECT_EQ(delegate.replies[0].message, c.message) << c.why;
        // Needed besides the comparison above, since Qt treats a null and an empty QString as
        // equal.
        EXPECT_EQ(delegate.replies[0].message.isNull(), c.message.isNull()) << c.why << ": none, not empty text";
        EXPECT_EQ(delegate.replies[0].identifier, QStringLiteral("body")) << c.why;

        // Picks the expected text for each block form. For the 502 page both get
        // kTransportFailure, but modifyProperties() must say "网络连接失败!" and modifyUserName()
        // "网络超时".
        const bool transport = c.blockMessage == QStringLiteral("*");
        ASSERT_EQ(block.calls.size(), 1) << c.why;
        EXPECT_EQ(block.calls[0], std::make_pair(c.code, transport ? fallbackProperty : c.blockMessage)) << c.why;
        ASSERT_EQ(name.calls.size(), 1) << c.why;
        EXPECT_EQ(name.calls[0], std::make_pair(c.code, transport ? fallbackName : c.blockMessage)) << c.why;
    }
    for (const QString &line : network.lines()) {
        // A property name, the user name and the session code: each of them was part of the
        // requests sent in the loop, so none may turn up in a logged line.
        for (const char *secret : {"height", "walker_01", "secret-code"})
            EXPECT_FALSE(line.contains(QLatin1String(secret))) << line.toStdString();
    }
}

TEST_F(ModifyPropertyTest, RefusedValuesAreAnsweredOnceWithAClearErrorAndNothingIsSent)
{
    // The server would accept the change, so a value that slipped through would come back as a
    // success and also show in the server's records.
    answerBoth(HttpResponse::json(QVariantMap{{QStringLiteral("errCode"), 0}}));
    testing_support::CategoryLog log("pendari.profile.properties");
    // Both the bars and the equals sign are grounds for refusal. Sent as typed, the text after the
    // bars could pass for a second property, searchByPhone.
    const ModifyPropertyChanges injected = {{QStringLiteral("signature"), QStringLiteral("hi|||searchByPhone=1")}};

    ModifyPropertyAssistObject object;
    RecordingPropertyDelegate delegate;
    object.setDelegate(&delegate);
    BlockAnswers block;
    object.modifyUserProperty(injected, QStringLiteral("sig"));
    object.modifyProperties(injected, block.completion());
    // Checked before any event has run: a refusal must not call back from inside the modify call,
    // so callers can treat it like an answer from the server.
    EXPECT_TRUE(delegate.replies.isEmpty() && block.calls.isEmpty()) << "answered later, like a reply";
    ASSERT_TRUE(waitUntil([&] { return !delegate.replies.isEmpty() && !block.calls.isEmpty(); }));
    // One more round of events, so that a refusal reported twice would show in the counts.
    QCoreApplication::processEvents();

    ASSERT_EQ(delegate.replies.size(), 1);
    EXPECT_FALSE(delegate.replies[0].success);
    EXPECT_EQ(delegate.replies[0].code, ModifyPropertyAssistObject::kRefusedValue);
    EXPECT_EQ(delegate.replies[0].message, ModifyPropertyAssistObject::refusalText());
    EXPECT_FALSE(delegate.replies[0].message.isEmpty());
    EXPECT_EQ(delegate.replies[0].identifier, QStringLiteral("sig"));
    ASSERT_EQ(block.calls.size(), 1);
    EXPECT_EQ(block.calls[0], std::make_pair(ModifyPropertyAssistObject::kRefusedValue, ModifyPropertyAssistObject::refusalText()));
    EXPECT_TRUE(server().requestsTo(kProperty).isEmpty()) << "nothing sent";
    // The refusal may be logged, but not with what the user typed; the two pieces searched for
    // come from the value.
    for (const QString &line : log.lines())
        EXPECT_FALSE(line.contains(QStringLiteral("hi|")) || line.contains(QStringLiteral("searchByPhone"))) << line.toStdString();

    // A refusal still pending when its object goes is dropped with it.
    BlockAnswers dropped;
    {
        // Destroyed before the event loop gets a turn, so its refusal is still waiting at that
        // moment. The recorder lives outside the block, so a late call would be recorded and fail
        // the check.
        ModifyPropertyAssistObject shortLived;
        shortLived.modifyProperties(injected, dropped.completion());
    }
    QCoreApplication::processEvents();
    EXPECT_TRUE(dropped.calls.isEmpty());
}

TEST_F(ModifyPropertyTest, TheSharedInstanceAnswersWhicheverDelegateWasSetLastWhenTheReplyArrives)
{
    answerBoth(HttpResponse::json(QVariantMap{{QStringLiteral("errCode"), 0}}));
    // This instance outlives the test, and so do its settings; a test that uses its delegate has
    // to set one first.
    ModifyPropertyAssistObject &shared = ModifyPropertyAssistObject::shareModifyPropertyAssistObject();
    EXPECT_EQ(&shared, &ModifyPropertyAssistObject::shareModifyPropertyAssistObject());
    RecordingPropertyDelegate first, second;
    shared.setDelegate(&first);
    // The reply is not handled before the wait below runs, and by then the second delegate is set.
    // The delegate is looked up when the answer arrives, not remembered with the request.
    shared.modifyUserProperty({{QStringLiteral("gender"), QStringLiteral("1")}}, QStringLiteral("first"));
    shared.setDelegate(&second);
    shared.modifyUserProperty({{QStringLiteral("gender"), QStringLiteral("2")}}, QStringLiteral("second"));
    ASSERT_TRUE(waitUntil([&] { return second.replies.size() == 2; }));
    EXPECT_TRUE(first.replies.isEmpty());
    // Each answer keeps the identifier of its own request, so the second delegate is also handed
    // "first", which was sent before it was set. The order of arrival is open, hence the sort.
    QStringList identifiers{second.replies[0].identifier, second.replies[1].identifier};
    identifiers.sort();
    EXPECT_EQ(identifiers, (QStringList{QStringLiteral("first"), QStringLiteral("second")}));

    // A delegate that has gone is no longer called.
    {
        // Goes out of scope while still set; the null below shows that the shared instance lets go
        // of it without being told.
        RecordingPropertyDelegate closing;
        shared.setDelegate(&closing);
    }
    EXPECT_EQ(shared.delegate(), nullptr);
    shared.modifyUserProperty({{QStringLiteral("gender"), QStringLiteral("2")}}, QStringLiteral("gone"));
    // No callback is expected, so the only thing to wait for is an empty engine.
    ASSERT_TRUE(settle());
    // Still the two answers from before: with its delegate gone, the instance does not fall back
    // to an earlier one.
    EXPECT_EQ(second.replies.size(), 2);
}

TEST_F(ModifyPropertyTest, AnObjectCancelsOnlyItsOwnRequests)
{
    // Both routes hold their replies back, so the requests are certain to be unanswered when their
    // object is destroyed.
    server().route("POST", kProperty, [](const HttpRequestRecord &) {
        return HttpResponse::json(QVariantMap{{QStringLiteral("errCode"), 0}}).held();
    });
    server().route("POST", kUsername, [](const HttpRequestRecord &) {
        return HttpResponse::json(QVariantMap{{QStringLiteral("errCode"), 0}}).held();
    });
    ModifyPropertyAssistObject &shared = ModifyPropertyAssistObject::shareModifyPropertyAssistObject();
    ModifyPropertyAssistObject other;
    // Held by pointer so that it can be destroyed in the middle of the test while the other two
    // objects live on.
    auto leaving = std::make_unique<ModifyPropertyAssistObject>();
    BlockAnswers sharedAnswers, otherAnswers, leavingAnswers;
    shared.modifyProperties(heightAndWeight(), sharedAnswers.completion());
    other.modifyUserName(QStringLiteral("walker_01"), otherAnswers.completion());
    // Both blocks write to one recorder, since the only thing asked of it is that it stays empty.
    leaving->modifyProperties(heightAndWeight(), leavingAnswers.completion());
    leaving->modifyUserName(QStringLiteral("walker_02"), leavingAnswers.completion());
    // Property and user name requests are counted together.
    EXPECT_EQ(leaving->pendingRequestCount(), 2);

    leaving.reset(); // a private instance going away, as when its screen closes
    // Releases on each poll, as a request may arrive after an earlier release. This wait ends when
    // the two surviving objects have their answers.
    ASSERT_TRUE(waitUntil([&] {
        server().releaseHeld();
        return sharedAnswers.calls.size() == 1 && otherAnswers.calls.size() == 1;
    }));
    // Goes on releasing until the engine is empty, so that nothing is left which could still
    // report to the destroyed object's recorder.
    ASSERT_TRUE(waitUntil([&] {
        server().releaseHeld();
        return HttpClientEngine::shareClientEngine().apiOperationCount() == 0;
    }));
    QCoreApplication::processEvents();
    // The first wait has made sure that there is exactly one entry in each list.
    EXPECT_EQ(sharedAnswers.calls[0].first, 0);
    EXPECT_EQ(otherAnswers.calls[0].first, 0);
    EXPECT_TRUE(leavingAnswers.calls.isEmpty()) << "a cancelled request reports nothing";
    EXPECT_EQ(shared.pendingRequestCount(), 0);

    // cancelHttps on a live object: its request goes silent, the other's is answered.
    BlockAnswers cancelled, kept;
    // The roles are swapped compared with the first half: now the private object changes
    // properties and the shared one the user name.
    other.modifyProperties(heightAndWeight(), cancelled.completion());
    shared.modifyUserName(QStringLiteral("walker_03"), kept.completion());
    // The object stays alive, and its count must be 0 at once, before any event has run.
    other.cancelHttps();
    EXPECT_EQ(other.pendingRequestCount(), 0);
    ASSERT_TRUE(waitUntil([&] {
        server().releaseHeld();
        // Both conditions are needed. The kept answer alone could arrive while the cancelled
        // request was still under way, and the check for silence would come too early.
        return kept.calls.size() == 1 && HttpClientEngine::shareClientEngine().apiOperationCount() == 0;
    }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(cancelled.calls.isEmpty());
}

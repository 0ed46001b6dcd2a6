/*
 * Checks the way of a step piece to the server and back, with a loopback server in place of the
 * real one. QXStepObject turns a piece into an upload form and a server form into a piece;
 * StepAssistObject sends the requests and reports a payload or an error to a completion;
 * SportBackupLink drives it for waiting pieces and stores the ids that come back. Replies arrive
 * later, so a test waits for a completion before it checks anything. Some replies are held back or
 * cut off on purpose, to look at cancelled requests, a requester that is gone, and answers that
 * were lost.
 */
#include "Sport/Services/StepAssistObject.h"

#include "Platform/Foundation/Shared.h"
#include "Sport/Services/AutoBackupHelper.h"

#include "Core/Network/ServerEnvironment.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Sport/Services/QXStepDataManager.h"
#include "Sport/Services/QXStepObject.h"
#include "Sport/Services/SportBackupLink.h"
#include "Sport/Services/SportTestSupport.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestUtilities.h"

#include <cmath>

using sport_test::at;
using sport_test::piece;
using testing_support::HttpRequestRecord;
using testing_support::HttpResponse;
using testing_support::LoopbackHttpServer;
using testing_support::waitUntil;

namespace {

// Builds the shape the server answers in. Without a key only errCode is set, which serves for a
// bare refusal.
QVariantMap envelope(qint64 errCode, const QString &key = {}, const QVariant &value = {})
{
    QVariantMap map{{QStringLiteral("errCode"), errCode}};
    if (!key.isEmpty())
        map.insert(key, value);
    return map;
}

// Stores the values as 64-bit variants, so ids above the 32-bit range survive the way into the
// JSON.
QVariantList numbers(std::initializer_list<qint64> values)
{
    QVariantList list;
    for (qint64 v : values)
        list.append(v);
    return list;
}

// Converts through toLongLong, so ids compare by value whatever number type the JSON reader gave
// them. A payload that is not a list yields an empty result.
QList<qint64> asIds(const QVariant &payload)
{
    QList<qint64> ids;
    for (const QVariant &v : payload.toList())
        ids.append(v.toLongLong());
    return ids;
}

// Lets replies that should not come have their chance to.
void settle(int ms) { waitUntil([] { return false; }, ms); }

// The done flag is needed beside the payload, because a transport failure also completes with a
// null payload.
struct Outcome
{
    bool done = false;
    QVariant payload;
    std::optional<StepAssistError> error;
};

// The returned completion writes into the outcome by reference, so the outcome has to outlive the
// request it is given to.
StepAssistObject::Completion recordInto(Outcome &outcome)
{
    return [&outcome](StepAssistObject &, const QVariant &payload, const std::optional<StepAssistError> &error) {
        outcome.done = true;
        outcome.payload = payload;
        outcome.error = error;
    };
}

// The step tests with the API base pointed at a loopback server.
class StepSyncTest : public SportTest
{
protected:
    void SetUp() override
    {
        SportTest::SetUp();
        // The server listens before its URL is stored as the base setting, so requests made by a
        // test find it already open. ASSERT stops the set-up if it cannot listen.
        ASSERT_TRUE(m_server.listen());
        platform::UserDefaults::standardUserDefaults().setObject(m_server.url(QStringLiteral("/")), kBaseUrlSetting);
    }

    LoopbackHttpServer m_server;
};

// Conversions between a piece and its forms need no server, so these tests run on the plain sport
// fixture.
class StepObjectTest : public SportTest
{
};

TEST_F(StepObjectTest, UploadFormCarriesExactlyTheEightFieldsTheServerReads)
{
    auto p = piece("2016-03-05 08:00", "2016-03-05 08:10", 812);
    p->setTotalMileage(552.25);
    p->setCaloriesExhausted(32.5);
    // Moving time is held in seconds and sent in milliseconds: 420 becomes 420000.
    p->setTotalTime(420);
    // The piece is given an id to show that the form ignores it and sends 0.
    p->setServerId(77);
    const QVariantMap form = p->convertToUploadInfo();
    const qint64 start = at("2016-03-05 08:00").toMSecsSinceEpoch();
    // The whole map is compared, so a surplus key fails the test just as a missing one does.
    EXPECT_EQ(form, (QVariantMap{{QStringLiteral("date"), QStringLiteral("20160305")},
                                 {QStringLiteral("startTime"), start},
                                 {QStringLiteral("endTime"), start + 600000},
                                 {QStringLiteral("step"), qint64(812)},
                                 {QStringLiteral("distance"), 552.25},
                                 {QStringLiteral("caloria"), 32.5},
                                 {QStringLiteral("totalTime"), qint64(420000)},
                                 {QStringLiteral("serverId"), qint64(0)}}))
        << "the server gives the id; a piece never claims one";
}

TEST_F(StepObjectTest, UploadFormTimesAndDayFollowTheEnd)
{
    // The total time goes in as seconds and is expected back in milliseconds. Dates are compared
    // as the text the form carries.
    struct Case { const char *start, *end; qint64 totalTime; qint64 wantTotal; const char *wantDate; const char *why; };
    // Only a positive moving time is used; with 0 or -4 the span between start and end takes its
    // place. From 23:50:00 to 00:10:00.500 that is 1,200,500 ms, and the piece is dated the 5th,
    // the day it ends.
    const Case cases[] = {
        {"2016-03-05 08:00:00", "2016-03-05 08:10:00", 0, 600500, "20160305",
         "without a moving time the whole span counts, to the millisecond"},
        {"2016-03-04 23:50:00", "2016-03-05 00:10:00", 1, 1000, "20160305", "one second of moving time is used"},
        {"2016-03-04 23:50:00", "2016-03-05 00:10:00", -4, 1200500, "20160305", "a negative moving time is not"},
        {"2016-03-05 23:50:00", "2016-03-05 23:59:59", 0, 599500, "20160305", "a local day ends in the local zone"},
    };
    for (const Case &c : cases) {
        auto p = QXStepObject::create();
        p->setStartTime(at(c.start));
        // The half second shows that the span is not cut to whole seconds: ten minutes come out as
        // 600500 and not 600000.
        p->setEndTime(at(c.end).addMSecs(500));
        p->setTotalTime(c.totalTime);
        const QVariantMap form = p->convertToUploadInfo();
        EXPECT_EQ(form.value(QStringLiteral("totalTime")).toLongLong(), c.wantTotal) << c.why;
        EXPECT_EQ(form.value(QStringLiteral("date")).toString(), QString::fromLatin1(c.wantDate)) << c.why;
        EXPECT_EQ(form.value(QStringLiteral("endTime")).toLongLong(), p->endTime().toMSecsSinceEpoch()) << c.why;
    }

    // A piece still running has a start and steps but no end. The empty form is the signal the
    // backup relies on to send nothing.
    auto open = QXStepObject::create();
    open->setStartTime(at("2016-03-05 08:00"));
    open->setStepCount(10);
    EXPECT_TRUE(open->convertToUploadInfo().isEmpty()) << "no end, no day to file it under";
}

TEST_F(StepObjectTest, ServerFormReadsMillisecondsAndNarrowsToFloats)
{
    // The times carry odd milliseconds and the figures do not fit a float exactly, so rounding
    // anywhere shows up. The id is 2 to the 40th, which a 32-bit read would lose.
    const QVariantMap dict{{QStringLiteral("startTime"), qint64(1457136000123)},
                           {QStringLiteral("endTime"), qint64(1457136600999)},
                           {QStringLiteral("step"), 640},
                           {QStringLiteral("distance"), 1234.567},
                           {QStringLiteral("caloria"), 25.1},
                           {QStringLiteral("totalTime"), 1999},
                           {QStringLiteral("pauseTime"), 30},
                           {QStringLiteral("date"), QStringLiteral("20160305")},
                           {QStringLiteral("serverId"), qint64(1) << 40}};
    const QXStepObjectPtr p = QXStepObject::initWithDict(dict);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->startTime(), QDateTime::fromMSecsSinceEpoch(1457136000123, Qt::UTC));
    EXPECT_EQ(p->endTime(), QDateTime::fromMSecsSinceEpoch(1457136600999, Qt::UTC));
    EXPECT_EQ(p->stepCount(), 640);
    // Compared with the double of the rounded float, so the match is exact. The following
    // inequality proves that the narrowing took place.
    EXPECT_EQ(p->totalMileage(), double(1234.567f));
    EXPECT_NE(p->totalMileage(), 1234.567);
    EXPECT_EQ(p->caloriesExhausted(), double(25.1f));
    EXPECT_EQ(p->totalTime(), 1) << "milliseconds to whole seconds";
    EXPECT_EQ(p->pauseTime(), 0) << "the server's pause time is not read";
    EXPECT_EQ(p->serverId(), qint64(1) << 40);

    // Rounding down would give -2 here. The form also shows that one known key is enough to make a
    // piece.
    EXPECT_EQ(QXStepObject::initWithDict(QVariantMap{{QStringLiteral("totalTime"), -1999}})->totalTime(), -1)
        << "truncated toward zero";
    // Anything but a map with content gives a null piece, so callers must check the result before
    // using it.
    EXPECT_FALSE(QXStepObject::initWithDict(QVariant()));
    EXPECT_FALSE(QXStepObject::initWithDict(QVariantMap()));
    EXPECT_FALSE(QXStepObject::initWithDict(QVariantList{dict}));
    EXPECT_FALSE(QXStepObject::initWithDict(QStringLiteral("piece")));
}

TEST_F(StepObjectTest, CopyTakesEveryFieldButTheStoreRow)
{
    auto source = piece("2016-03-05 08:00", "2016-03-05 08:10", 300, 41, 6);
    source->setPauseTime(12);
    // Source and target get different rows, 3 and 9, so a copied store id would be noticed. Were
    // it copied, saving the target would overwrite the source's row.
    source->setStoreID(platform::ObjectId(QStringLiteral("store"), QStringLiteral("DBStepInfo"), 3, false));
    auto target = QXStepObject::create();
    const platform::ObjectId own(QStringLiteral("store"), QStringLiteral("DBStepInfo"), 9, false);
    target->setStoreID(own);
    target->assignPropertiesByNewStepObjc(source);
    EXPECT_EQ(target->storeID(), own) << "the copy must keep updating its own row";
    EXPECT_EQ(target->startTime(), source->startTime());
    EXPECT_EQ(target->endTime(), source->endTime());
    EXPECT_EQ(target->stepCount(), 300);
    EXPECT_EQ(target->totalMileage(), source->totalMileage());
    EXPECT_EQ(target->caloriesExhausted(), source->caloriesExhausted());
    EXPECT_EQ(target->totalTime(), source->totalTime());
    EXPECT_EQ(target->pauseTime(), 12);
    EXPECT_EQ(target->serverId(), 41);
    EXPECT_EQ(target->ownerId(), 6);
    // A null source leaves the target as it was instead of clearing it.
    target->assignPropertiesByNewStepObjc(nullptr);
    EXPECT_EQ(target->stepCount(), 300);
}

TEST_F(StepSyncTest, UploadPostsThePiecesAsJsonAndAnswersTheirIdsInOrder)
{
    // The first id is 8,589,934,597, too large for 32 bits. The others are small, so the order of
    // the list can be checked along with its width.
    m_server.routeJson("POST", QStringLiteral("/uploadSteps"),
                       envelope(0, QStringLiteral("ids"), numbers({(qint64(1) << 33) + 5, 31, 32})));
    const QVariantList forms{piece("2016-03-05 08:00", "2016-03-05 08:10", 100)->convertToUploadInfo(),
                             piece("2016-03-05 09:00", "2016-03-05 09:10", 200)->convertToUploadInfo(),
                             piece("2016-03-05 10:00", "2016-03-05 10:10", 300)->convertToUploadInfo()};
    StepAssistObject steps;
    Outcome outcome;
    steps.uploadStepData(forms, recordInto(outcome));
    // The completion runs after the call has returned, so the outcome can be read only once this
    // wait has succeeded.
    ASSERT_TRUE(waitUntil([&] { return outcome.done; }));
    EXPECT_FALSE(outcome.error);
    EXPECT_EQ(asIds(outcome.payload), (QList<qint64>{(qint64(1) << 33) + 5, 31, 32}));

    // Taking the record with value(0) gives an empty one if nothing was sent, so the checks fail
    // plainly instead of reading past the end.
    const HttpRequestRecord sent = m_server.requestsTo(QStringLiteral("/uploadSteps")).value(0);
    // The general parameters travel in the query and not in the body, so the JSON holds a single
    // key.
    EXPECT_EQ(sent.json().toMap(), (QVariantMap{{QStringLiteral("pieces"), forms}})) << "the body is the pieces alone";
    EXPECT_EQ(sent.queryValue(QStringLiteral("p_terminalType")), QStringLiteral("3"));
    EXPECT_EQ(sent.queryValue(QStringLiteral("version")), QStringLiteral("1"));
    EXPECT_EQ(sent.queryValue(QStringLiteral("authType")), QStringLiteral("1")) << "the authentication block";
    EXPECT_TRUE(sent.queryValue(QStringLiteral("p_appVersion")).has_value()) << "the common block";

    // With no pieces the completion is not called either. A caller that waits for an answer must
    // leave out the call for an empty list.
    Outcome nothing;
    steps.uploadStepData({}, recordInto(nothing));
    settle(100);
    EXPECT_FALSE(nothing.done);
    EXPECT_EQ(m_server.requestsTo(QStringLiteral("/uploadSteps")).size(), 1) << "an empty list sends nothing";
}

TEST_F(StepSyncTest, QueriesCarryTheirRangeAndIds)
{
    m_server.routeJson("GET", QStringLiteral("/reqStepIds"), envelope(0, QStringLiteral("ids"), numbers({7, 3})));
    const QVariantList pieces{QVariantMap{{QStringLiteral("serverId"), 7}, {QStringLiteral("step"), 10}}};
    m_server.routeJson("GET", QStringLiteral("/reqStepPieces"), envelope(0, QStringLiteral("stepPieces"), pieces));
    StepAssistObject steps;
    Outcome ids, found;
    // Both requests run at the same time through one object. They go to different paths, so
    // neither cancels the other.
    steps.queryStepIdByUserid(42, QStringLiteral("1456934400000"), QStringLiteral("1457193599999"), recordInto(ids));
    steps.downloadStepDataByStepId({7, 3}, recordInto(found));
    ASSERT_TRUE(waitUntil([&] { return ids.done && found.done; }));
    EXPECT_FALSE(ids.error);
    EXPECT_EQ(asIds(ids.payload), (QList<qint64>{7, 3}));
    EXPECT_FALSE(found.error);
    EXPECT_EQ(found.payload.toList(), pieces);

    // The bounds are passed as text in milliseconds and must reach the server unchanged.
    const HttpRequestRecord range = m_server.requestsTo(QStringLiteral("/reqStepIds")).value(0);
    EXPECT_EQ(range.queryValue(QStringLiteral("startTime")), QStringLiteral("1456934400000"));
    EXPECT_EQ(range.queryValue(QStringLiteral("endTime")), QStringLiteral("1457193599999"));
    EXPECT_EQ(range.queryValue(QStringLiteral("version")), QStringLiteral("1"));
    EXPECT_EQ(range.queryValue(QStringLiteral("p_terminalType")), QStringLiteral("3"));
    const HttpRequestRecord list = m_server.requestsTo(QStringLiteral("/reqStepPieces")).value(0);
    // Looks at the raw query because the same key occurs twice, and a lookup by name could not
    // show both values or their order.
    EXPECT_TRUE(list.rawQuery.contains("ids[]=7&ids[]=3")) << "the engine's list form, in order: "
                                                            << list.rawQuery.toStdString();
    EXPECT_EQ(list.queryValue(QStringLiteral("version")), QStringLiteral("1"));
}

// Each request reports its own code, whether nothing usable came back or the server refused.
TEST_F(StepSyncTest, FailuresCarryTheRequestsCodeAndTheRawReply)
{
    // Names the request a case makes, since the expected error code depends on that and not on the
    // kind of failure.
    enum class Request { Ids, Upload, Pieces };
    struct Case { Request request; HttpResponse reply; qint64 wantCode; QVariant wantPayload; const char *why; };
    // Any errCode other than 0 is a refusal. Here the reply is readable, so it is handed on with
    // the error.
    const QVariantMap refused = envelope(7, QStringLiteral("errMsg"), QStringLiteral("no"));
    // Ids fail with 103, uploads with 101 and pieces with 102. An unreadable reply leaves the
    // payload null, while readable JSON is passed on as it came, even when errCode is missing or
    // the reply is a list.
    const Case cases[] = {
        {Request::Ids, HttpResponse::text("<html>Bad Gateway</html>", "text/html", 502), 103, QVariant(),
         "ids: transport failure"},
        {Request::Upload, HttpResponse::text("<html>Bad Gateway</html>", "text/html", 502), 101, QVariant(),
         "upload: transport failure"},
        {Request::Pieces, HttpResponse::text("<html>Bad Gateway</html>", "text/html", 502), 102, QVariant(),
         "pieces: transport failure"},
        {Request::Ids, HttpResponse::json(refused), 103, refused, "ids: refused"},
        {Request::Upload, HttpResponse::json(refused), 101, refused, "upload: errCode 7 lets the backup move on"},
        {Request::Pieces, HttpResponse::json(refused), 102, refused, "pieces: refused"},
        {Request::Upload, HttpResponse::json(QVariantMap{{QStringLiteral("ids"), numbers({5})}}), 101,
         QVariantMap{{QStringLiteral("ids"), numbers({5})}}, "upload: no errCode is no success"},
        {Request::Pieces, HttpResponse::json(QVariantList{1, 2}), 102, QVariantList{1, 2},
         "pieces: a reply that is not an object"},
    };
    for (const Case &c : cases) {
        // All three paths get the case's reply, and the switch below picks the one that is called.
        // The reply is copied into the handler, so it does not depend on the loop variable.
        m_server.route("GET", QStringLiteral("/reqStepIds"), [r = c.reply](const HttpRequestRecord &) { return r; });
        m_server.route("POST", QStringLiteral("/uploadSteps"), [r = c.reply](const HttpRequestRecord &) { return r; });
        m_server.route("GET", QStringLiteral("/reqStepPieces"), [r = c.reply](const HttpRequestRecord &) { return r; });
        // A new object for each case keeps a request of an earlier case from being cancelled by,
        // or mixed up with, the next.
        StepAssistObject steps;
        Outcome outcome;
        switch (c.request) {
        case Request::Ids: steps.queryStepIdByUserid(1, QStringLiteral("0"), QStringLiteral("1"), recordInto(outcome)); break;
        case Request::Upload:
            steps.uploadStepData({piece("2016-03-05 08:00", "2016-03-05 08:10", 1)->convertToUploadInfo()},
                                 recordInto(outcome));
            break;
        case Request::Pieces: steps.downloadStepDataByStepId({1}, recordInto(outcome)); break;
        }
        ASSERT_TRUE(waitUntil([&] { return outcome.done; })) << c.why;
        // Stops here if no error came, because the next line reads the optional without a check of
        // its own.
        ASSERT_TRUE(outcome.error) << c.why;
        EXPECT_EQ(*outcome.error, (StepAssistError{QStringLiteral("com.vexa.stepDataSynic"), c.wantCode})) << c.why;
        EXPECT_EQ(outcome.payload, c.wantPayload) << c.why;
    }
}

TEST_F(StepSyncTest, ANewerQueryCancelsTheRunningOneAndCancelAllStopsTheRest)
{
    // Held replies keep their requests in flight until the test lets them go, so cancellation
    // meets a request that is really running.
    m_server.route("GET", QStringLiteral("/reqStepPieces"), [](const HttpRequestRecord &) {
        return HttpResponse::json(envelope(0, QStringLiteral("stepPieces"), QVariantList())).held();
    });
    m_server.route("GET", QStringLiteral("/reqStepIds"), [](const HttpRequestRecord &) {
        return HttpResponse::json(envelope(0, QStringLiteral("ids"), QVariantList())).held();
    });
    StepAssistObject steps;
    Outcome first, second, ids;
    steps.downloadStepDataByStepId({1}, recordInto(first));
    // The first request must have reached the server before the second is made; otherwise the test
    // would not show a running request giving way.
    ASSERT_TRUE(waitUntil([&] { return m_server.heldCount() == 1; }));
    steps.downloadStepDataByStepId({2}, recordInto(second));
    ASSERT_TRUE(waitUntil([&] { return first.done; }));
    // A cancelled request still completes, with the code of its own kind, so its caller is not
    // left waiting.
    EXPECT_EQ(first.error->code, 102) << "the earlier download gave way";
    steps.queryStepIdByUserid(1, QStringLiteral("0"), QStringLiteral("1"), recordInto(ids));
    // Waits for both paths to be reached, so that the quiet period after it tests live requests
    // and not ones still on their way.
    ASSERT_TRUE(waitUntil([&] {
        return m_server.requestsTo(QStringLiteral("/reqStepPieces")).size() == 2
               && m_server.requestsTo(QStringLiteral("/reqStepIds")).size() == 1;
    }));
    settle(100);
    EXPECT_FALSE(second.done) << "a query of another path cancels nothing";
    // One call ends requests on both paths, and each reports its own code: 102 for the pieces and
    // 103 for the ids.
    steps.cancelAllRequest();
    ASSERT_TRUE(waitUntil([&] { return second.done && ids.done; }));
    EXPECT_EQ(second.error->code, 102);
    EXPECT_EQ(ids.error->code, 103);
    m_server.releaseHeld();
}

TEST_F(StepSyncTest, RepliesAfterTheRequesterIsGoneReachNobody)
{
    m_server.route("POST", QStringLiteral("/uploadSteps"), [](const HttpRequestRecord &) {
        return HttpResponse::json(envelope(0, QStringLiteral("ids"), numbers({1}))).held();
    });
    // Declared outside the inner scope so that it outlives the requester and can still be looked
    // at afterwards.
    Outcome outcome;
    {
        // The object is destroyed at the end of this scope while its request is held. Unlike
        // cancelAllRequest, destruction does not run the completion.
        StepAssistObject steps;
        steps.uploadStepData({piece("2016-03-05 08:00", "2016-03-05 08:10", 1)->convertToUploadInfo()},
                             recordInto(outcome));
        ASSERT_TRUE(waitUntil([&] { return m_server.heldCount() == 1; }));
    }
    // Only now may the server answer, when there is nobody left to receive it. The pause after it
    // gives a stray callback time to show itself.
    m_server.releaseHeld();
    settle(200);
    EXPECT_FALSE(outcome.done);
}

// The backup as production has it: no upload hook installed by anyone.
class StepBackupTest : public StepSyncTest
{
protected:
    void SetUp() override
    {
        StepSyncTest::SetUp();
        m_steps = QXStepDataManager::manager();
        ASSERT_TRUE(m_steps);
        // The pieces meant for a backup pass carry owner 12 as well, so they count as this user's
        // own.
        sport_test::logIn(12);
        // Chooses the reply by the step count of the first piece in the body, looked up when the
        // request comes in, so tests can fill m_replies after the set-up. A count without an entry
        // gets a success with no ids.
        m_server.route("POST", QStringLiteral("/uploadSteps"), [this](const HttpRequestRecord &request) {
            const qint64 step = request.json().toMap().value(QStringLiteral("pieces")).toList().value(0).toMap()
                                    .value(QStringLiteral("step")).toLongLong();
            return m_replies.value(step, HttpResponse::json(envelope(0, QStringLiteral("ids"), QVariantList())));
        });
    }
    void TearDown() override
    {
        m_steps.reset();
        StepSyncTest::TearDown();
    }
    // Backs up one piece and waits for the id it completes with. It returns -1 if no completion
    // comes, which keeps that apart from 0, the answer for a piece that got no id.
    qint64 backUp(const QXStepObjectPtr &p)
    {
        std::optional<qint64> id;
        SportBackupLink::shared().tryBackupStepData(p, [&](qint64 serverId) { id = serverId; });
        EXPECT_TRUE(waitUntil([&] { return id.has_value(); }));
        return id.value_or(-1);
    }

    std::shared_ptr<QXStepDataManager> m_steps;
    QHash<qint64, HttpResponse> m_replies; // by the step count of the piece sent
};

TEST_F(StepBackupTest, EveryWaitingPieceIsSentAloneAndKeepsTheIdTheServerGave)
{
    // The three replies cover an accepted piece, a refusal, and a reply with one id too many. The
    // step counts 100, 200 and 300 tell the pieces apart all through the test.
    m_replies.insert(100, HttpResponse::json(envelope(0, QStringLiteral("ids"), numbers({9001}))));
    m_replies.insert(200, HttpResponse::json(envelope(7)));
    m_replies.insert(300, HttpResponse::json(envelope(0, QStringLiteral("ids"), numbers({9003, 9999}))));
    EXPECT_TRUE(m_steps->saveMoreStepObjects({piece("2016-03-05 08:00", "2016-03-05 08:10", 100, 0, 12),
                                  piece("2016-03-05 09:00", "2016-03-05 09:10", 200, 0, 12),
                                  piece("2016-03-05 10:00", "2016-03-05 10:10", 300, 0, 12)}));
    bool passEnded = false;
    SportBackupLink::shared().tryUploadAllUnBackupStepData([&] { passEnded = true; });
    // The pass reports its end once, after the last piece has been dealt with, so the requests can
    // be counted from here on.
    ASSERT_TRUE(waitUntil([&] { return passEnded; }));

    const auto sent = m_server.requestsTo(QStringLiteral("/uploadSteps"));
    ASSERT_EQ(sent.size(), 3) << "a refused piece does not stop the pass";
    QList<qint64> order;
    for (const auto &request : sent) {
        const QVariantList pieces = request.json().toMap().value(QStringLiteral("pieces")).toList();
        // One piece to a request means that a refusal concerns that piece alone, and the first id
        // of a reply can belong to no other.
        ASSERT_EQ(pieces.size(), 1);
        order.append(pieces.first().toMap().value(QStringLiteral("step")).toLongLong());
    }
    EXPECT_EQ(order, (QList<qint64>{300, 200, 100})) << "newest end first";
    // The stored piece went out: its form, as far as the store keeps the numbers exactly.
    const QVariantMap form = sent.first().json().toMap().value(QStringLiteral("pieces")).toList().first().toMap();
    const QVariantMap want = piece("2016-03-05 10:00", "2016-03-05 10:10", 300)->convertToUploadInfo();
    EXPECT_EQ(form.keys(), want.keys());
    // Distance and calories are left out, as the store may round them. The rest are compared as
    // text, because a number can change its variant type on the way through JSON.
    for (const char *key : {"date", "startTime", "endTime", "step", "totalTime", "serverId"})
        EXPECT_EQ(form.value(QString::fromLatin1(key)).toString(), want.value(QString::fromLatin1(key)).toString()) << key;

    const auto stored = m_steps->fetchStepObjectsFrom(at("2016-03-05 00:00"), at("2016-03-06 00:00")).value();
    // Step counts differ between the pieces, so they serve as keys and the order of the fetch does
    // not matter.
    QMap<qint64, qint64> idOfSteps;
    for (const auto &p : stored)
        idOfSteps.insert(p->stepCount(), p->serverId());
    EXPECT_EQ(idOfSteps, (QMap<qint64, qint64>{{100, 9001}, {200, 0}, {300, 9003}}))
        << "the first id of a reply is the piece's; a refused piece stays to upload";
    // The refused piece still has server id 0, so the next pass would offer it again. The other
    // two have left the list.
    const auto waiting = m_steps->allNeedBackStepInfo(12);
    ASSERT_EQ(waiting.size(), 1);
    EXPECT_EQ(waiting.first()->stepCount(), 200);
}

TEST_F(StepBackupTest, OnePieceCompletesWithTheFirstIdOrZero)
{
    // An id just above 2 to the 40th has to pass through the callback whole. The piece of 60 steps
    // gets no entry here and so meets the default reply without ids.
    m_replies.insert(50, HttpResponse::json(envelope(0, QStringLiteral("ids"), numbers({(qint64(1) << 40) + 1}))));
    m_replies.insert(70, HttpResponse::text("<html>Bad Gateway</html>", "text/html", 502));
    EXPECT_EQ(backUp(piece("2016-03-05 08:00", "2016-03-05 08:10", 50)), (qint64(1) << 40) + 1);
    EXPECT_EQ(backUp(piece("2016-03-05 08:00", "2016-03-05 08:10", 60)), 0) << "an empty id list";
    EXPECT_EQ(backUp(piece("2016-03-05 08:00", "2016-03-05 08:10", 70)), 0) << "a transport failure";
    // A piece that already has an id completes with it at once and makes no request.
    EXPECT_EQ(backUp(piece("2016-03-05 08:00", "2016-03-05 08:10", 80, 4321)), 4321) << "already uploaded";

    // Without an end the upload form is empty, so the completion gets 0 although the server was
    // not asked.
    auto open = QXStepObject::create();
    open->setStartTime(at("2016-03-05 08:00"));
    open->setStepCount(90);
    EXPECT_EQ(backUp(open), 0) << "no upload form, nothing sent";
    // Only the pieces of 50, 60 and 70 steps were sent. The uploaded one and the open one account
    // for the two calls without a request.
    EXPECT_EQ(m_server.requestsTo(QStringLiteral("/uploadSteps")).size(), 3);
}

TEST_F(StepBackupTest, CancellingTheStepRequestsCompletesWithZero)
{
    // The held reply carries a valid id, so a 0 at the end can only come from the cancellation and
    // not from the answer.
    m_replies.insert(50, HttpResponse::json(envelope(0, QStringLiteral("ids"), numbers({5}))).held());
    // Optional, so that an id of 0 differs from a callback that has not run yet.
    std::optional<qint64> id;
    SportBackupLink::shared().tryBackupStepData(piece("2016-03-05 08:00", "2016-03-05 08:10", 50),
                                                [&](qint64 serverId) { id = serverId; });
    // Cancelling must wait until the request has reached the server, or there would be nothing in
    // flight to stop.
    ASSERT_TRUE(waitUntil([&] { return m_server.heldCount() == 1; }));
    SportBackupLink::shared().cancelStepRequests();
    ASSERT_TRUE(waitUntil([&] { return id.has_value(); }));
    EXPECT_EQ(*id, 0);
    m_server.releaseHeld();
}

// The server keeps every piece posted and then drops the connection before its answer is
// read; the device must neither post the piece again nor count it twice when it reads the
// server's pieces back, whichever of the two comes first after the restart.
TEST_F(StepBackupTest, APieceWhosePostWasAnsweredIntoADroppedConnectionIsOneCopyEverywhere)
{
    // Names what runs first after the restart: another upload pass, or a download of the same
    // days.
    enum class Next { UploadPass, Download };
    struct Case { Next next; const char *why; };
    for (const Case &c : {Case{Next::UploadPass, "the next upload pass looks it up"},
                          Case{Next::Download, "the next download binds it"}}) {
        // Stands for the server's own storage. It is new in each turn, and the handlers that refer
        // to it are replaced before they are used again.
        QList<QVariantMap> onServer;
        m_server.route("POST", QStringLiteral("/uploadSteps"), [&](const HttpRequestRecord &request) {
            // The piece is kept before the reply is built, so the server has it even though the
            // device learns of no id. The first one gets 9000 + 0 = 9000.
            QVariantMap stored = request.json().toMap().value(QStringLiteral("pieces")).toList().value(0).toMap();
            stored.insert(QStringLiteral("serverId"), 9000 + onServer.size());
            onServer.append(stored);
            HttpResponse reply = HttpResponse::json(envelope(0, QStringLiteral("ids"), numbers({9000 + onServer.size() - 1})));
            // Breaks the answer off early, so the device sees a failed upload for a piece that the
            // server did store.
            reply.cutAfter = 3;
            return reply;
        });
        // Answers with the ids of everything stored, whatever range was asked for, so the device
        // can find the lost piece by asking.
        m_server.route("GET", QStringLiteral("/reqStepIds"), [&](const HttpRequestRecord &) {
            QVariantList ids;
            for (const QVariantMap &p : onServer)
                ids.append(p.value(QStringLiteral("serverId")));
            return HttpResponse::json(envelope(0, QStringLiteral("ids"), ids));
        });
        // Returns the stored forms with their ids. These are what the device compares with its own
        // pieces by span and steps.
        m_server.route("GET", QStringLiteral("/reqStepPieces"), [&](const HttpRequestRecord &) {
            QVariantList pieces;
            for (const QVariantMap &p : onServer)
                pieces.append(p);
            return HttpResponse::json(envelope(0, QStringLiteral("stepPieces"), pieces));
        });
        const auto walk = piece("2016-03-05 08:00", "2016-03-05 08:10", 640, 0, 12);
        ASSERT_TRUE(m_steps->saveStepInfo(walk)) << c.why;

        bool passEnded = false;
        SportBackupLink::shared().tryUploadAllUnBackupStepData([&] { passEnded = true; });
        ASSERT_TRUE(waitUntil([&] { return passEnded; })) << c.why;
        ASSERT_EQ(onServer.size(), 1) << c.why;
        // The piece has to stay on the waiting list, since the device cannot know at this point
        // whether the post arrived.
        EXPECT_EQ(m_steps->allNeedBackStepInfo(12).size(), 1) << "no answer was read: " << c.why;

        // Drops the shared link, so whatever it remembered of the failed upload is gone. The
        // stored pieces stay, and the device has only them and the server to go by.
        platform::Shared<SportBackupLink>::reset(); // a restart
        if (c.next == Next::Download) {
            bool fetched = false;
            // The download saves the server's pieces, which gives the local walk its id. The
            // upload pass that follows then finds nothing waiting.
            AutoBackupHelper::sharedInstance().fetchStepDataBegin(at("2016-03-05 00:00"), at("2016-03-06 00:00"),
                                                                  [&] { fetched = true; });
            ASSERT_TRUE(waitUntil([&] { return fetched; })) << c.why;
        }
        // The flag is still true from the first pass; without clearing it the wait below would
        // succeed at once.
        passEnded = false;
        SportBackupLink::shared().tryUploadAllUnBackupStepData([&] { passEnded = true; });
        ASSERT_TRUE(waitUntil([&] { return passEnded; })) << c.why;

        EXPECT_EQ(onServer.size(), 1) << "not posted a second time: " << c.why;
        // Counts the posts seen by the server, including the one whose answer was cut, so a
        // repeated post would make it 2.
        EXPECT_EQ(m_server.requestsTo(QStringLiteral("/uploadSteps")).size(), 1) << c.why;
        const auto stored = m_steps->fetchStepObjectsFrom(at("2016-03-05 00:00"), at("2016-03-06 00:00")).value_or(QList<QXStepObjectPtr>());
        ASSERT_EQ(stored.size(), 1) << "one row on the device: " << c.why;
        // The id was read back from the server and belongs to the existing row; the single row
        // shows that no second copy was stored beside it.
        EXPECT_EQ(stored.first()->serverId(), 9000) << c.why;
        EXPECT_EQ(stored.first()->stepCount(), 640) << c.why;

        // Empties the store and the request list for the second turn. Otherwise its walk would be
        // a second row, and the counts of one would no longer hold.
        ASSERT_TRUE(m_steps->deleteStepDatas(stored)) << c.why;
        m_server.clearRequests();
    }
}

} // namespace

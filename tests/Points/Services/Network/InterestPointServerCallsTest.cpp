/*
 * Checks the point requests sent to the server and what their replies do to local data: deletion,
 * the user's own list, the public search and the form of an upload body. Requests run against the
 * fake server with user 42 logged in, and the delegate collects each outcome for the test to wait
 * on. Replies are matched to stored points by server id, so the tests store points with known
 * server ids first.
 */
#include "Points/Services/Model/PointsTestFixture.h"

#include "Points/Services/Network/InterestPointAssistObject.h"

#include <QObject>

#include <algorithm>

using testing_support::HttpRequestRecord;
using testing_support::HttpResponse;
using testing_support::waitUntil;

namespace {

class CallRecorder : public QObject, public InterestPointAssistObjectDelegate
{
public:
    void deleteMyInterestPointFromCloudFinshed(InterestPointAssistObject &, const NetworkAssistResponse &r) override
    {
        responses.append(r);
    }
    void searchMyInterestPoints(InterestPointAssistObject &, const std::optional<InterestPointList> &points,
                                const NetworkAssistResponse &r) override
    {
        lists.append(points);
        responses.append(r);
    }
    void searchInterestPoints(InterestPointAssistObject &, const std::optional<InterestPointList> &points,
                              const NetworkAssistResponse &r) override
    {
        lists.append(points);
        responses.append(r);
    }
    // Holds an empty entry for a failed list request, which differs from a list with no points in
    // it. Both kinds of list request land here in the order reported; deletions add to responses
    // only.
    QList<std::optional<InterestPointList>> lists;
    QList<NetworkAssistResponse> responses;
};

} // namespace

class InterestPointServerCalls : public PointsTest
{
protected:
    void SetUp() override
    {
        PointsTest::SetUp();
        logIn(42);
    }
    CallRecorder recorder;
};

TEST_F(InterestPointServerCalls, DeletionSendsEveryIdAndForgetsTheServerCopy)
{
    server().routeJson("GET", "/delipoint", QVariantMap{{"errCode", 0}});
    auto a = point("a");
    a->setUpLoadId(12);
    a->setIsSynced(true);
    auto b = point("b");
    b->setUpLoadId(34);
    b->setIsSynced(true);
    EXPECT_TRUE(store().addInterestPoints({a, b}));

    InterestPointAssistObject calls(&recorder);
    calls.deleteMyInterestPointFromCloud({12, 34});
    ASSERT_TRUE(waitUntil([&] { return recorder.responses.size() == 1; }));
    const QByteArray query = server().requestsTo("/delipoint").first().rawQuery;
    EXPECT_TRUE(query.contains("ids[]=12&ids[]=34")) << query.constData(); // the engine's list form, in order
    // The call was given server ids only. The test's own objects change because the store finds
    // the points by those ids and hands out the same objects.
    for (const auto &p : {a, b}) {
        EXPECT_FALSE(p->isSynced());
        EXPECT_EQ(p->upLoadId(), 0);
    }
}

TEST_F(InterestPointServerCalls, ListsMarkWhatIsAlreadyOnTheDevice)
{
    auto local = point("here");
    local->setUpLoadId(7);
    EXPECT_TRUE(store().addInterestPoint(local));
    // Id 7 is stored on the device and id 8 is not, so one reply covers both cases for both
    // routes.
    const QVariantMap reply{{"errCode", 0}, {"ipoints", QVariantList{QVariantMap{{"id", 7}}, QVariantMap{{"id", 8}}}}};
    server().routeJson("GET", "/myipoint", reply);
    server().routeJson("GET", "/searchipoint", reply);

    InterestPointAssistObject calls(&recorder);
    calls.searchMyInterestPoints(-1, QString(), PageInfo{3, 20});
    ASSERT_TRUE(waitUntil([&] { return recorder.lists.size() == 1; }));
    const HttpRequestRecord mine = server().requestsTo("/myipoint").first();
    EXPECT_EQ(mine.queryValue("type"), QStringLiteral("-1"));
    EXPECT_FALSE(mine.queryValue("key")) << "an empty keyword is not sent";
    EXPECT_EQ(mine.queryValue("currPageIndex"), QStringLiteral("3"));
    EXPECT_EQ(calls.currentPage(), 3u);
    ASSERT_TRUE(recorder.lists.first());
    const InterestPointList listed = *recorder.lists.first();
    ASSERT_EQ(listed.size(), 2);
    // The local point was never marked synced; the listed copy counts as synced because its server
    // id was found in the store. It also takes over the local id, which the search below does not
    // do.
    EXPECT_TRUE(listed.at(0)->isSynced());
    EXPECT_EQ(listed.at(0)->interestPointID(), local->interestPointID());
    EXPECT_FALSE(listed.at(1)->isSynced());

    calls.searchInterestPoints(2, QStringLiteral("lake"), PageInfo{0, 20});
    ASSERT_TRUE(waitUntil([&] { return recorder.lists.size() == 2; }));
    EXPECT_EQ(server().requestsTo("/searchipoint").first().queryValue("key"), QStringLiteral("lake"));
    const InterestPointList found = *recorder.lists.last();
    EXPECT_TRUE(found.at(0)->isSynced());
    EXPECT_EQ(found.at(0)->interestPointID(), 0) << "search results keep local id 0";
}

TEST_F(InterestPointServerCalls, ListReplyWithoutPointsIsAFailure)
{
    // The reply has neither an error code nor a point list. It must not pass for an empty list,
    // which would tell the user that nothing is stored on the server.
    server().routeJson("GET", "/myipoint", QVariantMap{{"errMsg", ""}});
    InterestPointAssistObject calls(&recorder);
    calls.searchMyInterestPoints(-1, QString(), PageInfo{0, 20});
    ASSERT_TRUE(waitUntil([&] { return recorder.lists.size() == 1; }));
    EXPECT_FALSE(recorder.lists.first());
    ASSERT_TRUE(recorder.responses.first().error());
    EXPECT_EQ(recorder.responses.first().error()->code(), -10001);
}

TEST_F(InterestPointServerCalls, ANewListRequestReplacesTheRunningOne)
{
    int served = 0;
    server().route("GET", "/myipoint", [&](const HttpRequestRecord &) {
        ++served;
        HttpResponse r = HttpResponse::json(QVariantMap{{"errCode", 0}, {"ipoints", QVariantList{}}});
        // Holds the first reply only, so the second request overtakes it.
        return served == 1 ? r.held() : r;
    });
    InterestPointAssistObject calls(&recorder);
    calls.searchMyInterestPoints(-1, QString(), PageInfo{0, 20});
    ASSERT_TRUE(waitUntil([&] { return server().heldCount() == 1; }));
    calls.searchMyInterestPoints(-1, QString(), PageInfo{1, 20});
    // Two reports are expected, one for the cancelled request and one for the new one. Their order
    // is left open, which is why the check below counts successes.
    ASSERT_TRUE(waitUntil([&] { return recorder.lists.size() == 2; }));
    // Releasing the old reply only after both reports gives it a chance to arrive late; a third
    // report would then show up during the wait.
    server().releaseHeld();
    waitUntil([] { return false; }, 200);
    ASSERT_EQ(recorder.lists.size(), 2) << "the late reply of the cancelled request is not delivered";
    EXPECT_EQ(std::count_if(recorder.lists.cbegin(), recorder.lists.cend(), [](const auto &l) { return l.has_value(); }), 1)
        << "the cancelled request ends as a failure, the new one succeeds";
    EXPECT_EQ(calls.currentPage(), 1u);
}

TEST(InterestPointUploadBody, IsUrlEncodedJson)
{
    auto p = InterestPointData::create();
    p->setName(QStringLiteral("A b&c"));
    const QByteArray body = InterestPointAssistObject::uploadBody(*p);
    // The escapes stand for an opening brace and a quote. In the name, the space becomes a plus
    // and the ampersand becomes %26; a bare ampersand would end the form field in the middle of
    // the JSON.
    EXPECT_TRUE(body.startsWith("json=%7B%22"));
    EXPECT_TRUE(body.contains("%22name%22%3A%22A+b%26c%22")) << body.constData();
}

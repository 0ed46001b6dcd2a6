/*
 * Drives TrackAssistObject against the test server and checks what it reports to its delegate,
 * what it sends, and what it changes in the local track store. TrackCalls is that delegate: it
 * appends each answer to one list, so the tests can check order, count and content. A test sets
 * the reply for a path, starts a request, waits until the list has the expected length and then
 * reads entries by index. Replies marked as held stay on the server until releaseHeld, which lets
 * a test cancel a request or destroy its owner while an answer is outstanding.
 */
#include "Tracks/Services/Store/CloudTestFixture.h"

#include "Tracks/Services/Model/TrackFixtures.h"

#include "Tracks/Services/Cloud/TrackAssistObject.h"
#include "Tracks/Services/Model/KorvaTrackData.h"

#include <QObject>

using testing_support::HttpRequestRecord;
using testing_support::HttpResponse;
using testing_support::waitUntil;

namespace {

// Every answer the request object gave, in order.
class TrackCalls : public QObject, public TrackAssistObjectDelegate
{
public:
    // One delegate call. The name tells which method was called; tracks is absent when no list was
    // given, and response is absent when a status call reports success by giving none.
    struct Call
    {
        QString name;
        std::optional<CloudTrackList> tracks;
        std::optional<NetworkAssistResponse> response;
        // Filled by requestTrackListFinished alone; the other answers leave it at 0.
        quint64 page = 0;
    };

    void getMyCloudTracks(TrackAssistObject &, const std::optional<CloudTrackList> &t, const NetworkAssistResponse &r) override
    {
        calls.append({"mine", t, r});
    }
    void searchMyCloudTracks(TrackAssistObject &, const std::optional<CloudTrackList> &t, const NetworkAssistResponse &r) override
    {
        calls.append({"searchMine", t, r});
    }
    void searchTracks(TrackAssistObject &, const std::optional<CloudTrackList> &t, const NetworkAssistResponse &r) override
    {
        calls.append({"search", t, r});
    }
    void deleteTracksResponse(TrackAssistObject &, const NetworkAssistResponse &r) override { calls.append({"delete", {}, r}); }
    void setTheTrackAsPrivateResponse(TrackAssistObject &, const std::optional<NetworkAssistResponse> &r) override
    {
        calls.append({"privacy", {}, r});
    }
    void requestTrackListFinished(TrackAssistObject &, const std::optional<CloudTrackList> &t, quint64 page,
                                  const NetworkAssistResponse &r) override
    {
        calls.append({"trackList", t, r, page});
    }
    void getTrackStatisticInfo(TrackAssistObject &, const std::optional<QVariantMap> &numbers,
                               const NetworkAssistResponse &r) override
    {
        statistics = numbers;
        calls.append({"statistics", {}, r});
    }
    void getRouteTags(TrackAssistObject &, const std::optional<QStringList> &t, const NetworkAssistResponse &r) override
    {
        tags = t;
        calls.append({"tags", {}, r});
    }
    void addTrackCommentResponse(TrackAssistObject &, const NetworkAssistResponse &r, const std::optional<QString> &c) override
    {
        comment = c;
        calls.append({"comment", {}, r});
    }

    // Grows by one with each delegate call, so its size is what the tests wait for. The three
    // fields after it keep just the latest value of their kind.
    QList<Call> calls;
    std::optional<QVariantMap> statistics;
    std::optional<QStringList> tags;
    std::optional<QString> comment;
};

// Builds a successful list reply with one track per id, named after it: trackReply({4}) gives a
// single track with id 4 and name "t4".
QVariantMap trackReply(std::initializer_list<qint64> ids)
{
    QVariantList list;
    for (qint64 id : ids)
        list.append(QVariantMap{{"trackid", id}, {"name", QStringLiteral("t%1").arg(id)}});
    return {{"errCode", 0}, {"TrackSimpleInfo", list}};
}

} // namespace

class TrackRequests : public CloudTest
{
protected:
    // A fixture member, so it outlives the request objects that the test bodies create with a
    // pointer to it.
    TrackCalls calls;
};

TEST_F(TrackRequests, ANewPageCancelsTheOneInFlightAndReportsItAsANetworkFailure)
{
    // Counts requests so that the two replies can be told apart: the first carries ids 1 and 3 and
    // is held, the second carries 2 and 3 and goes out at once.
    int served = 0;
    server().route("GET", "/reqmytracks", [&](const HttpRequestRecord &) {
        ++served;
        const HttpResponse reply = HttpResponse::json(trackReply({served == 1 ? 1 : 2, 3}));
        return served == 1 ? reply.held() : reply;
    });
    TrackAssistObject request(&calls);
    request.getMyTrackCloudWithPageInfo(pageinfoWithPageIndex(1, 24), 0, 1);
    // Waits until the server has the first request. Without this the second call could come before
    // the first was really in flight.
    ASSERT_TRUE(waitUntil([&] { return server().heldCount() == 1; }));
    request.getMyTrackCloudWithPageInfo(pageinfoWithPageIndex(2, 24), 0, 1);
    // The cancelled request still answers, so two calls are expected: first the failure of page 1
    // with -10000 and no list, then the tracks of page 2.
    ASSERT_TRUE(waitUntil([&] { return calls.calls.size() == 2; }));

    EXPECT_FALSE(calls.calls[0].tracks.has_value());
    ASSERT_TRUE(calls.calls[0].response->error());
    EXPECT_EQ(calls.calls[0].response->error()->code(), -10000);
    ASSERT_TRUE(calls.calls[1].tracks.has_value());
    ASSERT_EQ(calls.calls[1].tracks->size(), 2);
    // Id 2 occurs in the second reply only, so this list cannot be that of the cancelled page.
    EXPECT_EQ(calls.calls[1].tracks->at(0)->trackId(), 2);
    EXPECT_EQ(request.currentPage(), 2u);
    // Lets go of the reply to the cancelled request, which the server still holds.
    server().releaseHeld();
}

TEST_F(TrackRequests, DeletingCloudTracksFreesTheLocalCopiesWithoutQueueingThemAgain)
{
    auto manager = TrackDataManager::manager();
    ASSERT_TRUE(manager);
    auto summary = KorvaTrackInfo::create();
    summary->setTrackName(QStringLiteral("local"));
    summary->setStoreMark(KorvaTrackInfo::StoreMarkTrack);
    summary->setTrackId(9);
    // Sets a backup status other than 0, so that the reset to 0 after the delete can be seen.
    summary->setTrackBackUpMarkStatus(2);
    auto data = KorvaTrackData::create({fixtures::segment({fixtures::point(0, 1, fixtures::kT0),
                                                           fixtures::point(20, 2, fixtures::kT0 + 10)})},
                                       TrackPointDataList{}, summary);
    ASSERT_TRUE(manager->saveTrackData(data));

    server().routeJson("GET", "/deltrack", QVariantMap{{"errCode", 0}});
    TrackAssistObject request(&calls);
    // Only 9 has a local copy. Id 5 is there to show that several ids travel in one request, as a
    // repeated array parameter.
    request.deleteTracks({5, 9});
    ASSERT_TRUE(waitUntil([&] { return calls.calls.size() == 1; }));
    EXPECT_TRUE(calls.calls[0].response->isSuccess());
    const QByteArray query = server().requestsTo("/deltrack").first().rawQuery;
    // Accepts the brackets percent-encoded or plain, since both spell the same parameter name. The
    // order of the ids is fixed.
    EXPECT_TRUE(query.contains("trackId%5B%5D=5&trackId%5B%5D=9") || query.contains("trackId[]=5&trackId[]=9"))
        << query.constData();
    EXPECT_TRUE(query.contains("authCode=")) << "the delete is an account request";

    // The track can no longer be found under its cloud id, yet its record stays in the store: the
    // next lines find one track, now with id 0 and backup status 0.
    EXPECT_FALSE(manager->trackInfoByTrackOrSportID(9, KorvaTrackInfo::StoreMarkTrack));
    const auto stored = manager->allTrackRecordWithStoreMark(KorvaTrackInfo::StoreMarkTrack, StoreRange{0, 100});
    ASSERT_TRUE(stored);
    const KorvaTrackInfoList tracks = *stored;
    ASSERT_EQ(tracks.size(), 1);
    EXPECT_EQ(tracks[0]->trackId(), 0);
    EXPECT_EQ(tracks[0]->trackBackUpMarkStatus(), 0);
    EXPECT_TRUE(TrackAssistObject::isCloudDeletedLocalTrack(*tracks[0]))
        << "automatic backup must not upload what the user just deleted";
    // Once the mark is cleared the track counts as an ordinary local one again.
    TrackAssistObject::clearCloudDeletedMark(*tracks[0]);
    EXPECT_FALSE(TrackAssistObject::isCloudDeletedLocalTrack(*tracks[0]));
}

TEST_F(TrackRequests, ARefusedDeleteLeavesTheLocalCopyAlone)
{
    auto manager = TrackDataManager::manager();
    auto summary = KorvaTrackInfo::create();
    summary->setStoreMark(KorvaTrackInfo::StoreMarkTrack);
    summary->setTrackId(9);
    // The same starting state as in the successful delete: id 9 with status 2. Here both must
    // survive, because local records change only after the server has agreed.
    summary->setTrackBackUpMarkStatus(2);
    ASSERT_TRUE(manager->saveTrackData(KorvaTrackData::create({fixtures::segment({fixtures::point(0, 1, fixtures::kT0)})},
                                                              TrackPointDataList{}, summary)));
    server().routeJson("GET", "/deltrack", QVariantMap{{"errCode", 5}, {"errMsg", "no"}});
    TrackAssistObject request(&calls);
    request.deleteTracks({9});
    ASSERT_TRUE(waitUntil([&] { return calls.calls.size() == 1; }));
    EXPECT_EQ(calls.calls[0].response->error()->code(), 5);
    // Finding the track by id 9 already proves that the id was kept.
    const auto local = manager->trackInfoByTrackOrSportID(9, KorvaTrackInfo::StoreMarkTrack);
    ASSERT_TRUE(local);
    EXPECT_EQ(local->trackBackUpMarkStatus(), 2);
}

TEST_F(TrackRequests, TheTrackListReportsItsPageOnEveryReply)
{
    server().routeJson("GET", "/trackList", QVariantMap{{"errCode", 3}, {"errMsg", "busy"}});
    TrackAssistObject request(&calls);
    // AlbumTracks goes out as type 1 and 77 as the id. Page 4 must reach both the delegate call
    // and currentPage, although the server answers with error 3.
    request.requestTrackList(TrackAssistObject::AlbumTracks, 77, 1, pageinfoWithPageIndex(4, 10));
    ASSERT_TRUE(waitUntil([&] { return calls.calls.size() == 1; }));
    const auto &call = calls.calls[0];
    EXPECT_FALSE(call.tracks.has_value());
    EXPECT_EQ(call.page, 4u);
    EXPECT_EQ(call.response->error()->code(), 3);
    EXPECT_EQ(call.response->error()->message(), QStringLiteral("busy"));
    EXPECT_EQ(request.currentPage(), 4u) << "set even on an error";
    const QUrlQuery query = queryOf("/trackList");
    EXPECT_EQ(query.queryItemValue("type"), "1");
    EXPECT_EQ(query.queryItemValue("id"), "77");
    EXPECT_EQ(query.queryItemValue("cmdVer"), "1");
}

TEST_F(TrackRequests, EmptyAndBrokenListReplies)
{
    // Two replies that look alike but mean different things: valid JSON without a list gives an
    // empty list and moves the page to 3, while HTML gives no list, fails with -10000 and leaves
    // the page at 3.
    server().routeJson("GET", "/reqmytracks", QVariantMap{{"errCode", 0}});
    server().route("GET", "/reqsearchmytracks", [](const HttpRequestRecord &) {
        return HttpResponse::text("<html>proxy</html>", "text/html");
    });
    TrackAssistObject request(&calls);
    request.getMyTrackCloudWithPageInfo(pageinfoWithPageIndex(3, 24), 0, 1);
    ASSERT_TRUE(waitUntil([&] { return calls.calls.size() == 1; }));
    ASSERT_TRUE(calls.calls[0].tracks.has_value()) << "a page without a list is an empty page";
    EXPECT_TRUE(calls.calls[0].tracks->isEmpty());
    EXPECT_EQ(request.currentPage(), 3u);

    request.searchMyTrackCloudWithPageInfo(pageinfoWithPageIndex(4, 24), QString(), 0, 1);
    ASSERT_TRUE(waitUntil([&] { return calls.calls.size() == 2; }));
    EXPECT_FALSE(calls.calls[1].tracks.has_value()) << "a page that is not JSON is no page";
    EXPECT_EQ(calls.calls[1].response->error()->code(), -10000);
    EXPECT_EQ(request.currentPage(), 3u);
    // A parsed query would give an empty value for the name with or without an equals sign, so the
    // raw text is searched, both in the middle and at the end.
    EXPECT_TRUE(server().requestsTo("/reqsearchmytracks").first().rawQuery.contains("&keyWord&")
                || server().requestsTo("/reqsearchmytracks").first().rawQuery.endsWith("keyWord"))
        << "an empty key is sent bare";
}

TEST_F(TrackRequests, SearchSendsEitherAPlaceOrAName)
{
    server().routeJson("GET", "/tracksearch", trackReply({6}));
    TrackAssistObject request(&calls);
    TrackSearchInfo around;
    // With ambitus 1 the search goes by place: the coordinates are sent with six decimals, 30.5 as
    // 30.500000, and the name is left out even though it is set.
    around.ambitus = 1;
    around.latitude = 30.5;
    around.longtitude = 120.25;
    around.name = QStringLiteral("unused");
    around.trackTypeId = 3;
    request.searchTrackWithPageInfo(pageinfoWithPageIndex(1, 10), around);
    ASSERT_TRUE(waitUntil([&] { return calls.calls.size() == 1; }));
    QUrlQuery query = queryOf("/tracksearch");
    EXPECT_EQ(query.queryItemValue("ambitus"), "1");
    EXPECT_EQ(query.queryItemValue("latitude"), "30.500000");
    EXPECT_EQ(query.queryItemValue("longitude"), "120.250000");
    EXPECT_FALSE(query.hasQueryItem("name"));
    EXPECT_EQ(query.queryItemValue("trackTypeId"), "3");
    EXPECT_FALSE(query.hasQueryItem("authCode")) << "a public search";

    // Leaves the second search as the only recorded request, so the query read next cannot be the
    // first one's.
    server().clearRequests();
    // Ambitus is left untouched and goes out as 0, which makes this a search by name without
    // coordinates.
    TrackSearchInfo byName;
    byName.name = QStringLiteral("西湖");
    request.searchTrackWithPageInfo(pageinfoWithPageIndex(1, 10), byName);
    ASSERT_TRUE(waitUntil([&] { return calls.calls.size() == 2; }));
    query = queryOf("/tracksearch");
    EXPECT_EQ(query.queryItemValue("ambitus"), "0");
    EXPECT_EQ(query.queryItemValue("name", QUrl::FullyDecoded), QStringLiteral("西湖"));
    EXPECT_FALSE(query.hasQueryItem("latitude"));
}

TEST_F(TrackRequests, StatusCallsGiveNoResponseOnSuccess)
{
    server().routeJson("GET", "/modifytrackprivacy", QVariantMap{{"errCode", 0}});
    TrackAssistObject request(&calls);
    request.setTheTrackAsPrivateWithTrackId(4, true);
    ASSERT_TRUE(waitUntil([&] { return calls.calls.size() == 1; }));
    // For this call an absent response is the sign of success, so code that reads the response
    // must test for it first.
    EXPECT_FALSE(calls.calls[0].response.has_value());
    EXPECT_EQ(queryOf("/modifytrackprivacy").queryItemValue("isPrivate"), "true");

    // Replaces the earlier answer for the same path; the second call then brings a response with
    // error 8.
    server().routeJson("GET", "/modifytrackprivacy", QVariantMap{{"errCode", 8}, {"errMsg", "no"}});
    request.setTheTrackAsPrivateWithTrackId(4, false);
    ASSERT_TRUE(waitUntil([&] { return calls.calls.size() == 2; }));
    ASSERT_TRUE(calls.calls[1].response.has_value());
    EXPECT_EQ(calls.calls[1].response->error()->code(), 8);
}

TEST_F(TrackRequests, ResultReadersOfTagsStatisticsAndComments)
{
    server().routeJson("GET", "/qalltags", QVariantMap{{"errCode", 0},
        {"TrackTag", QVariantList{QVariantMap{{"tagName", "山"}}, QVariantMap{{"tagName", "水"}}}}});
    server().routeJson("GET", "/gtracknums", QVariantMap{{"errCode", 0},
        {"tNum", QVariantMap{{kTrackStatisticPraiseCountKey, 3}, {kTrackStatisticHasPraisedKey, 1}}}});
    server().routeJson("GET", "/addtrackcomment", QVariantMap{{"errCode", 0}});
    TrackAssistObject request(&calls);
    // The three requests run side by side and may finish in any order. The test therefore waits
    // for three calls and reads the separate fields, not entries by index.
    request.getRouteTags(2);
    request.getTrackStatisticInfoWithId(5);
    request.addTrackCommentWithTrackId(5, QStringLiteral("好"));
    ASSERT_TRUE(waitUntil([&] { return calls.calls.size() == 3; }));
    EXPECT_EQ(calls.tags, QStringList({QStringLiteral("山"), QStringLiteral("水")}));
    ASSERT_TRUE(calls.statistics);
    EXPECT_EQ(calls.statistics->value(kTrackStatisticPraiseCountKey).toInt(), 3);
    // The server's reply holds no text, so the comment handed back is the one that was sent.
    EXPECT_EQ(calls.comment, QStringLiteral("好"));

    // Two spaces count as empty. The refusal comes before the call returns, hence no wait, and the
    // request count below stays at one.
    request.addTrackCommentWithTrackId(5, QStringLiteral("  "));
    ASSERT_EQ(calls.calls.size(), 4) << "an empty comment is refused at once";
    EXPECT_FALSE(calls.calls[3].response->isSuccess());
    EXPECT_EQ(server().requestsTo("/addtrackcomment").size(), 1);
}

TEST_F(TrackRequests, CancellingDeletionsLeavesListsRunningAndAGoneScreenHearsNothing)
{
    // Both replies are held, so the list and the deletion are certain to be outstanding when
    // cancelHttps is called.
    server().route("GET", "/reqmytracks", [](const HttpRequestRecord &) {
        return HttpResponse::json(trackReply({1})).held();
    });
    server().route("GET", "/deltrack", [](const HttpRequestRecord &) {
        return HttpResponse::json(QVariantMap{{"errCode", 0}}).held();
    });
    // Held by pointer so that the test can destroy it in the middle of a request further down.
    auto request = std::make_unique<TrackAssistObject>(&calls);
    request->getMyTrackCloudWithPageInfo(pageinfoWithPageIndex(1, 24), 0, 1);
    request->deleteRoute(3);
    ASSERT_TRUE(waitUntil([&] { return server().heldCount() == 2; }));
    // Stops the deletion but not the list, so after the release the delegate hears "mine" and
    // nothing of the delete.
    request->cancelHttps();
    server().releaseHeld();
    ASSERT_TRUE(waitUntil([&] { return calls.calls.size() == 1; }));
    EXPECT_EQ(calls.calls[0].name, QStringLiteral("mine"));
    EXPECT_TRUE(calls.calls[0].response->isSuccess());

    request->getMyTrackCloudWithPageInfo(pageinfoWithPageIndex(2, 24), 0, 1);
    ASSERT_TRUE(waitUntil([&] { return server().heldCount() == 1; }));
    // Destroying the object while its reply is held must cut the link to the delegate; the release
    // on the next line then has no one to tell.
    request.reset();
    server().releaseHeld();
    // A later request of another screen comes back; the gone screen's reply never does.
    TrackCalls other;
    // This answer is not held, so the second object gets its list without a release. Waiting for
    // it gives the earlier replies time to show up if they were still delivered.
    server().routeJson("GET", "/reqmytracks", trackReply({4}));
    TrackAssistObject second(&other);
    second.getMyTrackCloudWithPageInfo(pageinfoWithPageIndex(1, 24), 0, 1);
    ASSERT_TRUE(waitUntil([&] { return other.calls.size() == 1; }));
    // Still the one call from the first list: neither the cancelled deletion nor the destroyed
    // object's page was reported.
    EXPECT_EQ(calls.calls.size(), 1);
}

/*
 * Checks the search calls of SearchAssistObject, and one thumbnail call of TrackHttpHelper, from
 * both ends. A test usually gives the test server an answer for a path, starts a call, waits for
 * its completion, then compares the query the server recorded with the values handed back. The
 * track, album and user searches share one completion shape, kept in an Outcome, while place
 * suggestions and thumbnails have their own callbacks. The place service is pointed at the same
 * server under a /maps/ prefix, so nothing goes outside.
 */
#include "Tracks/Services/Store/CloudTestFixture.h"

#include "Core/Setting/WebServiceSettings.h"
#include "Tracks/Services/Cloud/SearchAssistObject.h"
#include "Tracks/Services/Model/KorvaTrackInfo.h"

using testing_support::HttpRequestRecord;
using testing_support::HttpResponse;
using testing_support::waitUntil;

namespace {

// Keeps what a search completion was given, so that a test can check it after the wait. An absent
// results means the search gave no list, which differs from a list with no entries.
template <class T>
struct Outcome
{
    bool called = false;
    qint32 code = 0;
    QString error;
    quint64 page = 0;
    std::optional<QList<T>> results;

    // The returned block writes through this, so the Outcome must stay where it is until the reply
    // has come.
    SearchAssistObject::Completion<T> block()
    {
        return [this](qint32 c, const QString &e, quint64 p, const std::optional<QList<T>> &r) {
            called = true;
            code = c;
            error = e;
            page = p;
            results = r;
        };
    }
};

} // namespace

class SearchRequests : public CloudTest
{
protected:
    void SetUp() override
    {
        // The base goes first because the next line already asks the server for its address. The
        // key set here is the one the suggestion test expects in its query, so change both
        // together.
        CloudTest::SetUp();
        WebServiceSettings::setWebGeocoderBaseUrl(server().url(QStringLiteral("/maps/")));
        SearchAssistObject::setPlaceSearchAccessKey(QStringLiteral("Vn7KpR2xWq9LmT4sZb6HcY3jFd8NgQ5w"));
    }
};

TEST_F(SearchRequests, KeywordSearchLeavesOutWhatIsNotChosen)
{
    server().routeJson("GET", "/searchTrackByKey",
                       QVariantMap{{"errCode", 0}, {"tracks", QVariantList{QVariantMap{{"trackid", 8}}}}});
    SearchAssistObject search;
    Outcome<KorvaTrackInfoPtr> outcome;
    // A key of three spaces and the zeros count as not chosen, and their parameters are left out
    // instead of being sent empty. The last two arguments are page 2 and size 10.
    search.searchTrackByKey(QStringLiteral("   "), kUserId, 0, 0, 0, 1, 2, 10, outcome.block());
    ASSERT_TRUE(waitUntil([&] { return outcome.called; }));
    const QUrlQuery query = queryOf("/searchTrackByKey");
    for (const char *absent : {"key", "areaId", "trackType", "sortType"})
        EXPECT_FALSE(query.hasQueryItem(absent)) << absent;
    EXPECT_EQ(query.queryItemValue("userId"), "42");
    EXPECT_EQ(query.queryItemValue("currPageIndex"), "2");
    EXPECT_EQ(query.queryItemValue("pageSize"), "10");
    EXPECT_EQ(query.queryItemValue("cmdVer"), "1");
    EXPECT_EQ(outcome.code, 0);
    ASSERT_TRUE(outcome.results);
    EXPECT_EQ(outcome.results->first()->trackId(), 8);
    EXPECT_EQ(search.currentPage(), 2u);
}

TEST_F(SearchRequests, StartAndEndPointsAtTheOriginAreNotSent)
{
    server().routeJson("GET", "/searchTrackByStartAndEndPosition", QVariantMap{{"errCode", 0}});
    // A point is dropped when both its coordinates are 0. So 0,0 to 30,120 sends just the end,
    // while 0,12 to 30,120 sends both.
    const struct { double sLat, sLon, eLat, eLon; bool start, end; const char *why; } cases[] = {
        {0, 0, 30, 120, false, true, "no start: a search around the end"},
        {0, 12, 30, 120, true, true, "latitude 0 alone is a real point"},
        {30, 120, 0, 0, true, false, "no end: a search around the start"},
    };
    for (const auto &c : cases) {
        // Leaves one recorded request per case, so the query read below belongs to this case.
        server().clearRequests();
        SearchAssistObject search;
        Outcome<KorvaTrackInfoPtr> outcome;
        search.searchTrackByStartAndEndPosition(c.sLat, c.sLon, c.eLat, c.eLon, 0, 0, 1, 1, 10, outcome.block());
        ASSERT_TRUE(waitUntil([&] { return outcome.called; })) << c.why;
        const QUrlQuery query = queryOf("/searchTrackByStartAndEndPosition");
        EXPECT_EQ(query.hasQueryItem("startLat") && query.hasQueryItem("startLon"), c.start) << c.why;
        EXPECT_EQ(query.hasQueryItem("endLat") && query.hasQueryItem("endLon"), c.end) << c.why;
        ASSERT_TRUE(outcome.results) << "an empty page is an empty list";
        EXPECT_TRUE(outcome.results->isEmpty());
    }
}

TEST_F(SearchRequests, FailuresKeepThePageAndGiveNoResults)
{
    // Two kinds of failure: a JSON refusal passes on its own code 7 and text, while an HTTP 500
    // has nothing to read and becomes -10000 with a fixed message.
    server().routeJson("GET", "/searchTrackAlbum", QVariantMap{{"errCode", 7}, {"errMsg", "refused"}});
    server().route("GET", "/searchUser", [](const HttpRequestRecord &) { return HttpResponse::text("oops", "text/plain", 500); });
    SearchAssistObject search;
    // Differs from pages 3 and 4 asked for below, so a failure that moved the page would show.
    search.setCurrentPage(1);
    Outcome<TrackAlbumDataPtr> albums;
    Outcome<NSTrackUserInfo> users;
    search.searchTrackAlbum(QStringLiteral("山"), 3, 20, albums.block());
    search.searchUser(QStringLiteral("阿"), 4, 20, users.block());
    ASSERT_TRUE(waitUntil([&] { return albums.called && users.called; }));
    EXPECT_EQ(albums.code, 7);
    EXPECT_EQ(albums.error, QStringLiteral("refused"));
    EXPECT_EQ(albums.page, 3u);
    EXPECT_FALSE(albums.results);
    EXPECT_EQ(users.code, -10000);
    EXPECT_EQ(users.error, QStringLiteral("网络错误"));
    EXPECT_EQ(users.page, 4u);
    EXPECT_EQ(search.currentPage(), 1u) << "only a good page moves the page count";
}

TEST_F(SearchRequests, AnEmptyUserSearchSendsNothing)
{
    SearchAssistObject search;
    Outcome<NSTrackUserInfo> users;
    // There is no wait after this call: the completion runs before searchUser returns, with code
    // 0, the asked page and no list.
    search.searchUser(QString(), 2, 20, users.block());
    EXPECT_TRUE(users.called) << "answered at once";
    EXPECT_EQ(users.code, 0);
    EXPECT_EQ(users.page, 2u);
    EXPECT_FALSE(users.results);
    EXPECT_TRUE(server().requestsTo("/searchUser").isEmpty());
}

TEST_F(SearchRequests, UsersAndAlbumsAreRead)
{
    // The id comes as the string "5" and must be read as the number 5.
    server().routeJson("GET", "/searchUser", QVariantMap{{"errCode", 0},
        {"users", QVariantList{QVariantMap{{"userId", "5"}, {"nickname", "阿山"}, {"trackCount", 3}, {"icon", 9}}}}});
    SearchAssistObject search;
    Outcome<NSTrackUserInfo> users;
    search.searchUser(QStringLiteral("阿"), 1, 20, users.block());
    ASSERT_TRUE(waitUntil([&] { return users.called; }));
    ASSERT_TRUE(users.results);
    ASSERT_EQ(users.results->size(), 1);
    EXPECT_EQ(users.results->first().userId, 5);
    EXPECT_EQ(users.results->first().nickname, QStringLiteral("阿山"));
    EXPECT_EQ(users.results->first().trackCount, 3);
    EXPECT_TRUE(queryOf("/searchUser").hasQueryItem("authCode"));
}

TEST_F(SearchRequests, PlaceSuggestionsEncodeTheirQueryAndSkipCountryWideEntries)
{
    // The three entries cover the filter: "131" as text and 289 as a number are both kept, and "0"
    // is skipped. Entry c has no location and still counts, so two places are left.
    server().route("GET", "/maps/place/v2/suggestion", [](const HttpRequestRecord &) {
        return HttpResponse::json(QVariantMap{{"message", "ok"}, {"result", QVariantList{
            QVariantMap{{"name", "a"}, {"cityid", "131"}, {"location", QVariantMap{{"lat", 39.9}, {"lng", 116.4}}}},
            QVariantMap{{"name", "b"}, {"cityid", "0"}},
            QVariantMap{{"name", "c"}, {"cityid", 289}},
        }}});
    });
    SearchAssistObject search;
    std::optional<QList<PlaceInfo>> places;
    // Marks that no answer has come yet; the codes expected in these tests are 0 and -1.
    qint32 code = -99;
    search.searchPlaceByKey(QStringLiteral("a b"), QString(), [&](qint32 c, const QString &, const std::optional<QList<PlaceInfo>> &p) {
        code = c;
        places = p;
    });
    ASSERT_TRUE(waitUntil([&] { return code != -99; }));
    EXPECT_EQ(code, 0);
    ASSERT_TRUE(places);
    ASSERT_EQ(places->size(), 2);
    EXPECT_EQ(places->at(0).name, QStringLiteral("a"));
    EXPECT_NEAR(places->at(0).latitude, 39.9, 1e-5);
    EXPECT_EQ(places->at(1).name, QStringLiteral("c"));

    // The raw bytes are checked because the encoding itself matters here: the space of "a b" must
    // go out as a plus sign.
    const QByteArray raw = server().requestsTo("/maps/place/v2/suggestion").first().rawQuery;
    EXPECT_TRUE(raw.contains("query=a+b")) << raw.constData();
    EXPECT_TRUE(raw.contains("region=%E5%85%A8%E5%9B%BD")) << "no region: the whole country";
    EXPECT_TRUE(raw.contains("ak=Vn7KpR2xWq9LmT4sZb6HcY3jFd8NgQ5w")) << "the key comes from the settings";
    EXPECT_TRUE(raw.contains("output=json"));
}

TEST_F(SearchRequests, PlaceSuggestionFailures)
{
    // The HTTP request succeeds, but the message is not "ok", so the search fails with -1 and a
    // fixed text in place of the service's own.
    server().routeJson("GET", "/maps/place/v2/suggestion", QVariantMap{{"message", "APP不存在"}, {"status", 200}});
    SearchAssistObject search;
    qint32 code = -99;
    QString text;
    std::optional<QList<PlaceInfo>> places;
    search.searchPlaceByKey(QStringLiteral("x"), QStringLiteral("杭州"), [&](qint32 c, const QString &e, const auto &p) {
        code = c;
        text = e;
        places = p;
    });
    ASSERT_TRUE(waitUntil([&] { return code != -99; }));
    EXPECT_EQ(code, -1);
    EXPECT_EQ(text, QStringLiteral("网络请求失败"));
    EXPECT_FALSE(places);
}

TEST_F(SearchRequests, ThumbnailIdsAreReadWhateverTheCode)
{
    // The reply holds one of the two ids. The missing one must come back as 0, and the -1 start
    // values show that the callback really wrote both.
    server().routeJson("GET", "/reqThumbnailsByTrackId", QVariantMap{{"errCode", 0}, {"hasMapThumbnailId", 7}});
    bool called = false;
    qint64 noMap = -1, withMap = -1;
    TrackHttpHelper::trackReqThumbnailsByTrackId(11, [&](qint32 code, const QString &, qint64 a, qint64 b) {
        called = true;
        EXPECT_EQ(code, 0);
        noMap = a;
        withMap = b;
    });
    ASSERT_TRUE(waitUntil([&] { return called; }));
    EXPECT_EQ(noMap, 0);
    EXPECT_EQ(withMap, 7);
    EXPECT_EQ(queryOf("/reqThumbnailsByTrackId").queryItemValue("trackId"), "11");
}

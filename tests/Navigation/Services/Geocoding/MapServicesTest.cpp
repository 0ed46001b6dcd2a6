/*
 * Runs the navigation adapters for routes, nearby places and reverse geocoding against a scripted
 * HTTP server and checks both the queries they send and the answers they hand on. A typical test
 * registers a reply for a path, sets a recording delegate, starts a request and blocks in
 * waitUntil until the delegate's counter or list has grown; what it recorded is read after that
 * wait. Points start out as WGS-84, while the services speak GCJ-02 or BD-09, so expected values
 * are computed with KRLocationConverter. Parsing and sorting rules that need no request are tested
 * by calling the static functions directly.
 */
#include "Navigation/Services/Engine/NavigationTestSupport.h"

#include "Navigation/Services/Geocoding/KRGeoCodeSearch.h"
#include "Navigation/Services/Geocoding/KorvGeocoder.h"
#include "Navigation/Services/PlaceSearch/KRPoiSearch.h"
#include "Navigation/Services/PlaceSearch/MapSearchPoi.h"
#include "Navigation/Services/RouteSearch/KRRouteSearch.h"

#include "Map/Services/Location/KRLocationConverter.h"

#include "Platform/Foundation/Clock.h"
#include "support/CategoryLog.h"

#include <QCoreApplication>

using testing_support::HttpRequestRecord;
using testing_support::HttpResponse;
using testing_support::waitUntil;

namespace {

// Longitude goes first, the order of the direction and place services' queries and polylines. "%f"
// prints six decimals, so {30.5, 114.3} becomes "114.300000,30.500000" and up to half a millionth
// of a degree is lost; comparisons with points parsed from this text need a tolerance.
QString lngLat(const platform::LocationCoordinate2D &c)
{
    return QString::asprintf("%f,%f", c.longitude, c.latitude);
}

// The two counters tell which callback fired, but result and error are one shared slot that the
// latest answer of either kind overwrites. Wait on the right counter first, then read the slot.
struct RouteAnswers : KRRouteSearchDelegate
{
    int walking = 0;
    int driving = 0;
    KRRouteSearchResultPtr result;
    std::optional<KRError> error;
    void onGetWalkingRouteResult(KRRouteSearch *, const KRRouteSearchResultPtr &r, const std::optional<KRError> &e) override
    {
        ++walking;
        result = r;
        error = e;
    }
    void onGetDrivingRouteResult(KRRouteSearch *, const KRRouteSearchResultPtr &r, const std::optional<KRError> &e) override
    {
        ++driving;
        result = r;
        error = e;
    }
};

// A delegate that plans only by car, as the route search screen's driving mode does.
struct DrivingOnly : KRRouteSearchDelegate
{
    int driving = 0;
    std::optional<KRError> error;
    // The walking callback is left to the base class, so this delegate also requires that the base
    // gives it a body.
    void onGetDrivingRouteResult(KRRouteSearch *, const KRRouteSearchResultPtr &, const std::optional<KRError> &e) override
    {
        ++driving;
        error = e;
    }
};

// Latitude comes first here, the reverse of the text that lngLat writes. The point is WGS-84.
const platform::LocationCoordinate2D kWuhan{30.5, 114.3};

} // namespace

// ---- route search

class RouteSearchTest : public NavigationTest
{
protected:
    // Answers every route request with paths whose steps have the given polylines.
    void answerPaths(const QList<QStringList> &paths)
    {
        // The handler runs when a request arrives, after answerPaths has returned, so it captures
        // the paths by value. The outer list has one entry per path and the inner list one
        // polyline per step; an empty outer list makes a successful reply without routes.
        server().route("GET", QStringLiteral("/v3/direction"), [paths](const HttpRequestRecord &request) {
            QVariantList pathList;
            for (const QStringList &steps : paths) {
                QVariantList stepList;
                for (const QString &polyline : steps)
                    stepList << QVariantMap{{"distance", "120"}, {"duration", "90"}, {"polyline", polyline},
                                            {"instruction", "向北步行"}};
                // Numbers are sent as text, so the parser has to convert them. 3700 seconds is 1 h
                // 1 min 40 s, which lets a test check that the duration is split into hours.
                pathList << QVariantMap{{"distance", "480"}, {"duration", "3700"}, {"steps", stepList}};
            }
            // Origin and destination are echoed from the query, so the endpoints in the reply
            // match whatever the test asked for.
            return HttpResponse::json(QVariantMap{
                {"status", "1"},
                {"info", "OK"},
                {"route", QVariantMap{{"origin", request.queryValue("origin").value_or(QString())},
                                      {"destination", request.queryValue("destination").value_or(QString())},
                                      {"paths", pathList}}}});
        });
    }
};

TEST_F(RouteSearchTest, RequestCarriesTypeExtensionAndEndsInTheKitsSystem)
{
    answerPaths({});
    KRRouteSearch search;
    RouteAnswers answers;
    search.setDelegate(&answers);
    KRDrivingRoutePlanOption option;
    option.from.pt = kWuhan;
    option.from.name = QStringLiteral("ignored");
    option.from.cityName = QStringLiteral("ignored");
    option.to.pt = navtest::offset(kWuhan, 2000, 500);
    // Created before the search starts, so that lines logged while the request is built and sent
    // are captured too.
    const navtest::AnyLog log;
    EXPECT_TRUE(search.drivingSearch(option));
    ASSERT_TRUE(waitUntil([&] { return answers.driving == 1; }));

    // value(0) yields a default record when the list is empty, so a request that did not arrive
    // shows up as failed expectations rather than an access out of range.
    const HttpRequestRecord request = server().requestsTo(QStringLiteral("/v3/direction")).value(0);
    EXPECT_EQ(request.queryValue("type"), QStringLiteral("16"));
    EXPECT_EQ(request.queryValue("extensions"), QStringLiteral("all"));
    // The option holds WGS-84 points, and both ends have to be converted to GCJ-02 before they are
    // written into the query.
    EXPECT_EQ(request.queryValue("origin"), lngLat(KRLocationConverter::wgs84ToGcj02(option.from.pt)));
    EXPECT_EQ(request.queryValue("destination"), lngLat(KRLocationConverter::wgs84ToGcj02(option.to.pt)));
    EXPECT_EQ(answers.walking, 0) << "a driving answer stays a driving answer";
    const auto origin = KRLocationConverter::wgs84ToGcj02(option.from.pt);
    EXPECT_FALSE(log.contains(QString::asprintf("%f", origin.latitude))) << "no position in release logs";
    // A reply with status "1" and no paths still gives a result object, with an empty route list.
    // Callers can thus tell "nothing found" from a failure, where the result is null.
    ASSERT_TRUE(answers.result);
    EXPECT_TRUE(answers.result->routes.isEmpty());

    // The same search object and delegate are used again, so the driving count staying at 1 shows
    // that the walking answer did not go through the other callback. This is the second request on
    // the path, hence index 1 below.
    KRWalkingRoutePlanOption walk;
    walk.from.pt = kWuhan;
    walk.to.pt = option.to.pt;
    search.walkingSearch(walk);
    ASSERT_TRUE(waitUntil([&] { return answers.walking == 1; }));
    EXPECT_EQ(answers.driving, 1);
    EXPECT_EQ(server().requestsTo(QStringLiteral("/v3/direction")).value(1).queryValue("type"), QStringLiteral("17"));
}

TEST_F(RouteSearchTest, PolylinesBecomeWgsPairsLongitudeFirstAndBadPiecesAreSkipped)
{
    const auto a = KRLocationConverter::wgs84ToGcj02(kWuhan);
    const auto b = KRLocationConverter::wgs84ToGcj02(navtest::offset(kWuhan, 100));
    // Three paths: one with a good and a bad step, one with a single point, one with no steps.
    // "junk;1.5;;" splits at the semicolons into "junk", "1.5" and two empty pieces, none of which
    // is a longitude and latitude pair.
    answerPaths({{lngLat(a) + ";" + lngLat(b), "junk;1.5;;"}, {lngLat(b)}, {}});
    KRRouteSearch search;
    RouteAnswers answers;
    search.setDelegate(&answers);
    KRWalkingRoutePlanOption option;
    option.from.pt = kWuhan;
    option.to.pt = navtest::offset(kWuhan, 100);
    search.walkingSearch(option);
    ASSERT_TRUE(waitUntil([&] { return answers.walking == 1; }));
    ASSERT_TRUE(answers.result);
    ASSERT_EQ(answers.result->routes.size(), 3);

    const auto &line = answers.result->routes.first();
    EXPECT_EQ(line->distance, 480);
    // 3700 / 3600 gives 1 whole hour, with 100 seconds left over.
    EXPECT_EQ(line->duration.hours, 1);
    ASSERT_EQ(line->steps.size(), 2);
    const KRRouteStepPtr step = line->steps.first();
    // pointsCount counts pairs, while points() is a flat array of longitude, latitude, longitude,
    // latitude. The second point therefore sits at indexes 2 and 3.
    ASSERT_EQ(step->pointsCount(), 2u);
    // Computed from the unrounded b, whereas the adapter saw b cut to text, so the two agree
    // closely but not bit for bit.
    const auto back = KRLocationConverter::gcj02ToWgs84(b);
    // The service's text carries six decimals.
    EXPECT_NEAR(step->points()[2], back.longitude, 1e-5);
    EXPECT_NEAR(step->points()[3], back.latitude, 1e-5);
    // A step whose polyline has no usable piece stays in the list with zero points, so the later
    // steps keep their positions.
    EXPECT_EQ(line->steps.at(1)->pointsCount(), 0u);
    // The third path has no steps at all and must still have the same ends as the first, so the
    // ends cannot be taken from step points.
    for (const auto &other : answers.result->routes) {
        EXPECT_EQ(other->starting.location, line->starting.location);
        EXPECT_EQ(other->terminal.location, line->terminal.location);
    }
    // Routes and steps are held through base pointers. The kind of search decides which subclass
    // is built, and code that casts to the walking types relies on it.
    EXPECT_TRUE(dynamic_cast<KRWalkingRouteLine *>(line.get()));
    EXPECT_TRUE(dynamic_cast<KRWalkingStep *>(step.get()));
}

TEST_F(RouteSearchTest, FailuresCarryTheKitsCodeAndTextThroughTheCallbackOfTheirKind)
{
    // The failure comes inside a well-formed reply: status "0" marks it, the text in infocode
    // becomes the integer code and info becomes the message.
    server().routeJson("GET", QStringLiteral("/v3/direction"),
                       QVariantMap{{"status", "0"}, {"info", "INVALID_USER_KEY"}, {"infocode", "10001"}});
    KRRouteSearch search;
    RouteAnswers answers;
    search.setDelegate(&answers);
    // A default option is enough, because the scripted reply does not depend on the query.
    search.walkingSearch({});
    ASSERT_TRUE(waitUntil([&] { return answers.walking == 1; }));
    EXPECT_FALSE(answers.result);
    ASSERT_TRUE(answers.error);
    EXPECT_EQ(answers.error->code(), 10001);
    EXPECT_EQ(answers.error->message(), QStringLiteral("INVALID_USER_KEY"));

    EXPECT_EQ(answers.driving, 0);

    DrivingOnly driving;
    // The delegate is replaced only after the walking answer has arrived, so no request is under
    // way for the old one.
    search.setDelegate(&driving);
    search.drivingSearch({});
    ASSERT_TRUE(waitUntil([&] { return driving.driving == 1; })) << "a delegate that only drives hears its answer";
    ASSERT_TRUE(driving.error);
    EXPECT_EQ(driving.error->code(), 10001);
}

// ---- places around a point

namespace {
// Keeps the latest answer only. When several requests are sent, calls says how many answers came,
// and result belongs to whichever came last.
struct PoiAnswers : KRPoiSearchDelegate
{
    int calls = 0;
    KRPoiResultPtr result;
    std::optional<KRError> error;
    void onGetPoiResult(KRPoiSearch *, const KRPoiResultPtr &r, const std::optional<KRError> &e) override
    {
        ++calls;
        result = r;
        error = e;
    }
};
} // namespace

class PlaceSearchTest : public NavigationTest
{
};

TEST_F(PlaceSearchTest, RequestPassesItsOptionsUnchangedAndPlacesReadAsWgs)
{
    // The service gives its places in GCJ-02, so the scripted location is converted first and the
    // adapter has to convert it back.
    const auto gcj = KRLocationConverter::wgs84ToGcj02(kWuhan);
    server().routeJson("GET", QStringLiteral("/v3/place/around"),
                       QVariantMap{{"status", "1"},
                                   {"pois", QVariantList{QVariantMap{{"id", "B01"}, {"name", "黄鹤楼"}, {"address", "蛇山"},
                                                                     {"cityname", "武汉市"}, {"tel", "027-1"},
                                                                     {"postcode", "430060"}, {"location", lngLat(gcj)}}}}});
    KRPoiSearch search;
    PoiAnswers answers;
    search.setDelegate(&answers);
    KRNearbySearchOption option;
    option.location = {30.5, 114.3};
    option.radius = 3000;
    option.pageCapacity = 20;
    option.pageIndex = 2;
    // Both requests are started before either answer is awaited. The keyword set afterwards must
    // not reach the first request, which the check for an absent "keywords" relies on.
    EXPECT_TRUE(search.poiSearchNearBy(option));
    option.keyword = QStringLiteral("楼 A");
    search.poiSearchNearBy(option);
    ASSERT_TRUE(waitUntil([&] { return answers.calls == 2; }));

    const auto requests = server().requestsTo(QStringLiteral("/v3/place/around"));
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[0].queryValue("type"), QStringLiteral("3"));
    // Unlike the route search, this one does not convert the point: the option's numbers go out as
    // they are, longitude first.
    EXPECT_EQ(requests[0].queryValue("location"), QStringLiteral("114.300000,30.500000")) << "sent as given";
    EXPECT_EQ(requests[0].queryValue("radius"), QStringLiteral("3000"));
    EXPECT_EQ(requests[0].queryValue("offset"), QStringLiteral("20"));
    EXPECT_EQ(requests[0].queryValue("page"), QStringLiteral("2"));
    // queryValue returns an optional, so this checks that an unset keyword leaves the parameter
    // out altogether rather than sending it empty.
    EXPECT_FALSE(requests[0].queryValue("keywords"));
    EXPECT_EQ(requests[1].queryValue("keywords"), QStringLiteral("楼 A"));

    ASSERT_TRUE(answers.result);
    const KRPoiInfoPtr place = answers.result->poiInfoList().value(0);
    ASSERT_TRUE(place);
    EXPECT_EQ(place->name(), QStringLiteral("黄鹤楼"));
    EXPECT_EQ(place->uid(), QStringLiteral("B01"));
    EXPECT_EQ(place->phone(), QStringLiteral("027-1"));
    EXPECT_EQ(place->city(), QStringLiteral("武汉市"));
    // Converting there and back need not return exactly the starting point, so the expected value
    // takes the same two steps instead of using kWuhan itself. The tolerance covers the six
    // decimals of the location text.
    const auto wgs = KRLocationConverter::gcj02ToWgs84(KRLocationConverter::wgs84ToGcj02(kWuhan));
    EXPECT_NEAR(place->pt().latitude, wgs.latitude, 1e-6);
    EXPECT_NEAR(place->pt().longitude, wgs.longitude, 1e-6);
    // Setting the type on a place from a search has no visible effect: the getter goes on
    // returning 0.
    place->setEpoitype(7);
    EXPECT_EQ(place->epoitype(), 0);
}

TEST_F(PlaceSearchTest, KitPlaceStoresItsPointInTheKitsSystem)
{
    MapSearchPoi place;
    place.setPt(kWuhan);
    // location() is the stored GCJ-02 point and pt() converts it on the way out. Both sides are
    // computed from the same input by the same conversions, so they can be compared without a
    // tolerance.
    EXPECT_EQ(place.location(), KRLocationConverter::wgs84ToGcj02(kWuhan));
    EXPECT_EQ(place.pt(), KRLocationConverter::gcj02ToWgs84(KRLocationConverter::wgs84ToGcj02(kWuhan)));
}

TEST_F(PlaceSearchTest, KitFailureReachesTheDelegateAsAnError)
{
    server().routeJson("GET", QStringLiteral("/v3/place/around"),
                       QVariantMap{{"status", "0"}, {"info", "DAILY_QUERY_OVER_LIMIT"}, {"infocode", "10003"}});
    KRPoiSearch search;
    PoiAnswers answers;
    search.setDelegate(&answers);
    search.poiSearchNearBy({});
    ASSERT_TRUE(waitUntil([&] { return answers.calls == 1; }));
    EXPECT_FALSE(answers.result);
    ASSERT_TRUE(answers.error);
    // Compares code and message together; the text "10003" has to arrive as a number.
    EXPECT_EQ(*answers.error, KRError(10003, QStringLiteral("DAILY_QUERY_OVER_LIMIT")));
}

// ---- reverse geocoding

namespace {
// The three lists grow together, so index i in each describes the same answer. Null results and
// empty errors are appended too, which keeps the lists in step.
struct GeoAnswers : KRGeoCodeSearchDelegate
{
    QList<KRReverseGeoCodeResultPtr> results;
    QList<std::optional<KRError>> errors;
    QList<quint64> requestIds;
    void onGetReverseGeoCodeResult(KRGeoCodeSearch *search, const KRReverseGeoCodeResultPtr &r,
                                   const std::optional<KRError> &e) override
    {
        results << r;
        errors << e;
        // The id has to be read here, inside the callback, because the adapter reports 0 once the
        // callback is over.
        requestIds << search->answeringRequestId();
    }
};

// x is the longitude and y the latitude. The distance is a QVariant so that a test can send a
// number or a text.
QVariantMap place(const char *name, const QVariant &distance, double x = 114.31, double y = 30.51)
{
    return {{"name", name}, {"addr", "addr"}, {"uid", QString::fromUtf8(name) + "-uid"}, {"tel", "1"}, {"zip", "2"},
            {"distance", distance}, {"point", QVariantMap{{"x", x}, {"y", y}}}};
}

// A successful reply, marked by the number 0 and not by the text "1" of the direction and place
// services. The places go in exactly in the order given, so any sorting seen later was done by the
// adapter.
QVariantMap geocoderReply(const QVariantList &pois)
{
    return {{"status", 0},
            {"result", QVariantMap{{"formatted_address", "湖北省武汉市武昌区中山路1号"},
                                   {"addressComponent", QVariantMap{{"province", "湖北省"}, {"city", "武汉市"},
                                                                    {"district", "武昌区"}, {"street", "中山路"},
                                                                    {"street_number", "1号"}}},
                                   {"pois", pois}}}};
}

QStringList names(const QList<KRPoiInfoPtr> &places)
{
    QStringList list;
    for (const auto &p : places)
        list << p->name();
    return list;
}
} // namespace

class GeocodingTest : public NavigationTest
{
};

TEST_F(GeocodingTest, RequestAsksForPlacesAroundAWgsPoint)
{
    server().routeJson("GET", QStringLiteral("/geocoder/v2/"), geocoderReply({}));
    KRGeoCodeSearch search;
    GeoAnswers answers;
    search.setDelegate(&answers);
    search.reverseGeoCode({kWuhan});
    ASSERT_TRUE(waitUntil([&] { return answers.results.size() == 1; }));
    const HttpRequestRecord request = server().requestsTo(QStringLiteral("/geocoder/v2/")).value(0);
    // The keys are compared as an ordered list, so an added, dropped or moved parameter fails
    // here.
    EXPECT_EQ(request.queryKeys(), (QStringList{"ak", "location", "output", "pois", "coordtype", "format"}));
    // Latitude first, the opposite of the route and place queries. coordtype declares the point as
    // WGS-84, which is why it is sent without conversion.
    EXPECT_EQ(request.queryValue("location"), QStringLiteral("30.500000,114.300000"));
    EXPECT_EQ(request.queryValue("pois"), QStringLiteral("1"));
    EXPECT_EQ(request.queryValue("coordtype"), QStringLiteral("wgs84ll"));
    EXPECT_EQ(request.queryValue("ak"), QStringLiteral("testAccessKey0123456789ab"));

    const auto result = answers.results.first();
    ASSERT_TRUE(result);
    EXPECT_FALSE(answers.errors.first());
    EXPECT_EQ(result->address, QStringLiteral("湖北省武汉市武昌区中山路1号"));
    EXPECT_EQ(result->addressDetail->province, QStringLiteral("湖北省"));
    EXPECT_EQ(result->addressDetail->district, QStringLiteral("武昌区"));
    EXPECT_EQ(result->addressDetail->streetName, QStringLiteral("中山路"));
    EXPECT_EQ(result->addressDetail->streetNumberString, QStringLiteral("1号"));
    EXPECT_TRUE(result->poiList.isEmpty());
}

TEST_F(GeocodingTest, PlacesComeNearestFirstWithStableTiesAndWgsPoints)
{
    struct Case { QVariantList pois; QStringList want; const char *why; };
    // An exchange sort swaps the first entry with a nearer one further back: a5, b5, x3 becomes
    // x3, b5, a5, so the tied a and b change places where a stable sort would give x, a, b. In the
    // last case "40m" has to read as 40 to land behind 7; read as 0, or compared as text, it would
    // come first.
    const Case cases[] = {
        {{place("c", 30), place("a", 10), place("b", 20)}, {"a", "b", "c"}, "plain order"},
        {{place("a", 5), place("b", 5), place("x", 3)}, {"x", "b", "a"}, "the exchange sort's order of ties"},
        {{place("t", "40m"), place("n", 7)}, {"n", "t"}, "a text distance sorts by its digits"},
    };
    for (const Case &c : cases) {
        // resultFromReply is static and works on a parsed reply, so sorting and conversion are
        // tested without server or delegate.
        const auto result = KRGeoCodeSearch::resultFromReply(geocoderReply(c.pois), {kWuhan});
        EXPECT_EQ(names(result->poiList), c.want) << c.why;
    }
    // Has more decimals than "%f" would keep, so an exact match is possible only if the location
    // is taken from the option and not from the request text.
    const KRReverseGeoCodeOption option{{30.123456789, 114.987654321}};
    const auto far = KRGeoCodeSearch::resultFromReply(geocoderReply({place("p", 1, 116.4, 39.9)}), option);
    EXPECT_EQ(far->location, option.reverseGeoPoint) << "the asked point, bit for bit";
    // Places arrive in BD-09 and are converted to WGS-84, with y passed as the latitude.
    EXPECT_EQ(far->poiList.first()->pt(), KRLocationConverter::bd09ToWgs84({39.9, 116.4})) << "y is the latitude";
}

TEST_F(GeocodingTest, FailuresGiveAnErrorAndNoResult)
{
    struct Case { HttpResponse reply; qint64 code; QString message; };
    // An empty msg falls back to the fixed text, and a msg with content is passed on unchanged.
    // The third reply has no status: its code reads as 0, yet it still counts as a failure, so a
    // success needs a status that is really there.
    const Case cases[] = {
        {HttpResponse::json(QVariantMap{{"status", 302}, {"msg", ""}}), 302, "Unkown Error"},
        {HttpResponse::json(QVariantMap{{"status", 2}, {"msg", "参数错误"}}), 2, "参数错误"},
        {HttpResponse::json(QVariantMap{}), 0, "Unkown Error"},
    };
    for (const Case &c : cases) {
        // Registering the path again puts this case's reply in place of the previous one. Adapter
        // and delegate are new in each round, so the answer count starts from zero.
        server().route("GET", QStringLiteral("/geocoder/v2/"), [c](const HttpRequestRecord &) { return c.reply; });
        KRGeoCodeSearch search;
        GeoAnswers answers;
        search.setDelegate(&answers);
        search.reverseGeoCode({kWuhan});
        ASSERT_TRUE(waitUntil([&] { return answers.results.size() == 1; }));
        EXPECT_FALSE(answers.results.first());
        ASSERT_TRUE(answers.errors.first());
        EXPECT_EQ(answers.errors.first()->code(), c.code);
        EXPECT_EQ(answers.errors.first()->message(), c.message);
    }
}

// A recording asks for the address of every fix. While the geocoder fails, it is asked again
// only after a growing delay, every caller still hears of the failure, and the log gets a
// line per interval, not per fix; once it answers again it is asked at once.
TEST_F(GeocodingTest, AFailingGeocoderIsAskedAgainOnlyAfterABackOff)
{
    // Read by the server's handler and switched by the test further down; being atomic, it can be
    // read from whichever thread runs the handler.
    std::atomic<bool> down{true};
    server().route("GET", QStringLiteral("/geocoder/v2/"), [&](const HttpRequestRecord &) {
        return down ? HttpResponse::text("busy", "text/plain", 503) : HttpResponse::json(geocoderReply({}));
    });
    // The clock is set by hand and moved one second per fix, so the loop covers a minute of
    // back-off without waiting for it.
    platform::Clock::setNow(QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC));
    navtest::AnyLog everything;
    testing_support::CategoryLog log("pendari.network");
    KRGeoCodeSearch search;
    GeoAnswers answers;
    search.setDelegate(&answers);
    constexpr int kFixes = 60;
    for (int fix = 0; fix < kFixes; ++fix) {
        search.reverseGeoCode({kWuhan});
        // The clock moves only after this fix has been answered. Requiring fix + 1 answers each
        // time shows that fixes held back by the delay get their callback as well.
        ASSERT_TRUE(waitUntil([&] { return answers.results.size() == fix + 1; })) << "fix " << fix;
        platform::Clock::advance(1);
    }
    // With delays of 2, 4, 8, 16 and 32 seconds, requests go out at seconds 0, 2, 6, 14 and 30,
    // and the next would be due at 62. That makes five within the sixty fixes; the bounds leave
    // some room around it.
    const qsizetype asked = server().requestsTo(QStringLiteral("/geocoder/v2/")).size();
    EXPECT_GE(asked, 4);
    EXPECT_LE(asked, 8) << "delays of 2, 4, 8, 16, 32 s within a minute, not one request per fix";
    for (const auto &error : answers.errors)
        EXPECT_TRUE(error.has_value()) << "no caller waits for ever or gets a result";
    // Sixty failed fixes may leave at most two lines containing "fail".
    const QStringList failureLines = log.lines().filter(QStringLiteral("fail"));
    EXPECT_LE(failureLines.size(), 2) << failureLines.join(u'|').toStdString();
    EXPECT_FALSE(everything.contains(QStringLiteral("testAccessKey"))) << "the key never reaches the log";

    down = false;
    // A recovered server is not enough, since until the delay has run out the adapter answers
    // without asking. 300 seconds is well past the longest delay reached above.
    platform::Clock::advance(300);
    search.reverseGeoCode({kWuhan});
    ASSERT_TRUE(waitUntil([&] { return answers.results.size() == kFixes + 1; }));
    EXPECT_TRUE(answers.results.last()) << "the probe after the delay finds it answering";
    // The clock is not moved before this call, so it gets a result only if the success just before
    // has ended the back-off.
    search.reverseGeoCode({kWuhan});
    ASSERT_TRUE(waitUntil([&] { return answers.results.size() == kFixes + 2; }));
    EXPECT_TRUE(answers.results.last()) << "and the next fix is asked at once";
    platform::Clock::resume();
}

TEST_F(GeocodingTest, OverlappingRequestsAreAnsweredOnceEachAndAGoneAdapterIsSilent)
{
    // A held reply stays at the server until releaseHeld, which lets the test have two requests
    // open at the same time.
    server().route("GET", QStringLiteral("/geocoder/v2/"),
                   [](const HttpRequestRecord &) { return HttpResponse::json(geocoderReply({})).held(); });
    // Declared outside the block so that it outlives the adapter; a late callback would then be
    // recorded here and counted.
    GeoAnswers answers;
    {
        KRGeoCodeSearch search;
        search.setDelegate(&answers);
        const quint64 first = search.reverseGeoCode({{30.1, 114.1}});
        const quint64 second = search.reverseGeoCode({{30.2, 114.2}});
        EXPECT_NE(first, 0u);
        EXPECT_NE(first, second);
        ASSERT_TRUE(waitUntil([&] { return server().heldCount() == 2; }));
        server().releaseHeld();
        ASSERT_TRUE(waitUntil([&] { return answers.results.size() == 2; }));
        // The two answers may come in either order, so the latitudes are sorted before they are
        // compared.
        QList<double> latitudes{answers.results[0]->location.latitude, answers.results[1]->location.latitude};
        std::sort(latitudes.begin(), latitudes.end());
        EXPECT_EQ(latitudes, (QList<double>{30.1, 30.2}));
        // 30.15 lies between the two latitudes asked, so it tells which request an answer belongs
        // to whatever the order of arrival.
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(answers.requestIds[i], answers.results[i]->location.latitude < 30.15 ? first : second)
                << "each answer names the request it answers";
        EXPECT_EQ(search.answeringRequestId(), 0u) << "outside a callback";

        // This request is still held when the block ends and the adapter is destroyed, so its
        // reply is released to an adapter that no longer exists.
        search.reverseGeoCode({{30.3, 114.3}});
        ASSERT_TRUE(waitUntil([&] { return server().heldCount() == 1; }));
    }
    server().releaseHeld();
    // The condition is never true, so the wait runs to its limit and gives a stray callback time
    // to show up before the count is checked.
    waitUntil([] { return false; }, 200);
    EXPECT_EQ(answers.results.size(), 2);
}

// ---- the raw web geocoder

namespace {
// All callbacks write to one list of names, so a test can check their order as well as their
// number. The nearest callback stores just its place, leaving the point, identifier and address
// from the places callback as they were.
struct RawAnswers : KorvGeocoderDelegate
{
    QStringList calls;
    float latitude = 0, longitude = 0;
    QString identifier;
    AddressComponentsPtr address;
    std::optional<QVariantList> pois;
    std::optional<QVariantMap> nearest;
    void didGeocodeLocation(KorvGeocoder *, float lat, float lon, const QString &id, const AddressComponentsPtr &a,
                            const std::optional<QVariantList> &p) override
    {
        calls << "places";
        latitude = lat;
        longitude = lon;
        identifier = id;
        address = a;
        pois = p;
    }
    void didGeocodeLocationNearestPoi(KorvGeocoder *, float, float, const QString &, const AddressComponentsPtr &,
                                      const std::optional<QVariantMap> &n) override
    {
        calls << "nearest";
        nearest = n;
    }
    void baiduGeocodeLocationFailed(KorvGeocoder *, float lat, float lon, const QString &id) override
    {
        calls << "failed";
        latitude = lat;
        longitude = lon;
        identifier = id;
    }
};
} // namespace

class WebGeocoderTest : public NavigationTest
{
};

TEST_F(WebGeocoderTest, PointTravelsAsBd09AndComesBackAsAsked)
{
    server().routeJson("GET", QStringLiteral("/geocoder/v2/"),
                       geocoderReply({place("a", 40), place("b", 12), place("c", "12")}));
    KorvGeocoder geocoder;
    RawAnswers answers;
    geocoder.setDelegate(&answers);
    geocoder.reverseGeocodeByBaidu(30.5f, 114.3f, QStringLiteral("start"), true);
    // One request ends in two callbacks, so the wait is for both.
    ASSERT_TRUE(waitUntil([&] { return answers.calls.size() == 2; }));

    const HttpRequestRecord request = server().requestsTo(QStringLiteral("/geocoder/v2/")).value(0);
    // The geocoder takes floats, and 114.3f widened to double is about 114.300003. Starting from
    // 114.3 could change the last decimals of the expected text, so the same widening is done
    // here.
    const auto bd = KRLocationConverter::wgs84ToBd09({double(30.5f), double(114.3f)});
    EXPECT_EQ(request.queryValue("location"), QString::asprintf("%f,%f", bd.latitude, bd.longitude));
    EXPECT_EQ(request.queryValue("pois"), QStringLiteral("2"));
    // The point has already been converted to BD-09, and no coordinate type is sent with it.
    EXPECT_FALSE(request.queryValue("coordtype"));
    EXPECT_EQ(answers.calls, (QStringList{"places", "nearest"}));
    EXPECT_EQ(answers.latitude, 30.5f);
    EXPECT_EQ(answers.longitude, 114.3f);
    EXPECT_EQ(answers.identifier, QStringLiteral("start"));
    // The city goes to locality, the district to subLocality, the street to address and the street
    // number to postalCode. The reply names no country, so that field stays empty.
    EXPECT_EQ(answers.address->locality, QStringLiteral("武汉市"));
    EXPECT_EQ(answers.address->subLocality, QStringLiteral("武昌区"));
    EXPECT_EQ(answers.address->address, QStringLiteral("中山路"));
    EXPECT_EQ(answers.address->postalCode, QStringLiteral("1号"));
    EXPECT_TRUE(answers.address->country.isEmpty());
    ASSERT_TRUE(answers.pois);
    QStringList order;
    for (const QVariant &p : *answers.pois)
        order << p.toMap().value("name").toString();
    // Distances are 40, 12 and "12": the text counts as a number, b and c tie in their original
    // order, and a comes last.
    EXPECT_EQ(order, (QStringList{"b", "c", "a"}));
    EXPECT_EQ(answers.nearest->value("name"), QStringLiteral("b"));
    // These places are the reply's own maps. Their points are not converted, unlike those of
    // KRGeoCodeSearch.
    EXPECT_DOUBLE_EQ(answers.pois->first().toMap().value("point").toMap().value("x").toDouble(), 114.31) << "raw";

    // With the flag off, pois is sent as "0" instead of "2", and the same two callbacks still
    // follow.
    geocoder.reverseGeocodeByBaidu(30.5f, 114.3f, QStringLiteral("again"), false);
    ASSERT_TRUE(waitUntil([&] { return answers.calls.size() == 4; }));
    EXPECT_EQ(server().requestsTo(QStringLiteral("/geocoder/v2/")).value(1).queryValue("pois"), QStringLiteral("0"));
}

TEST_F(WebGeocoderTest, NearestPlaceRules)
{
    EXPECT_FALSE(KorvGeocoder::nearestPoiWithPois(std::nullopt));
    EXPECT_FALSE(KorvGeocoder::nearestPoiWithPois(QVariantList{}));
    // "x" is not a number and reads as 0, which is less than 9, so the second place wins.
    const QVariantList pois{place("first", 9), place("second", "x"), place("third", 9)};
    EXPECT_EQ(KorvGeocoder::nearestPoiWithPois(pois)->value("name"), QStringLiteral("second")) << "no number counts as 0";
}

TEST_F(WebGeocoderTest, FailedStatusAndCancelEndInTheFailureCallback)
{
    server().routeJson("GET", QStringLiteral("/geocoder/v2/"), QVariantMap{{"status", 1}});
    KorvGeocoder geocoder;
    RawAnswers answers;
    geocoder.setDelegate(&answers);
    geocoder.reverseGeocodeByBaidu(30.5f, 114.3f, QStringLiteral("bad"), true);
    ASSERT_TRUE(waitUntil([&] { return !answers.calls.isEmpty(); }));
    EXPECT_EQ(answers.calls, QStringList{"failed"});
    EXPECT_EQ(answers.identifier, QStringLiteral("bad"));

    server().route("GET", QStringLiteral("/geocoder/v2/"),
                   [](const HttpRequestRecord &) { return HttpResponse::json(geocoderReply({})).held(); });
    // Emptied so that the next wait cannot be satisfied by the earlier failure.
    answers.calls.clear();
    geocoder.reverseGeocodeByBaidu(31.f, 115.f, QStringLiteral("cancelled"), true);
    ASSERT_TRUE(waitUntil([&] { return server().heldCount() == 1; }));
    // The reply is still held at this point, so the failure callback that follows comes from the
    // cancel and not from the server.
    geocoder.cancel();
    ASSERT_TRUE(waitUntil([&] { return !answers.calls.isEmpty(); }));
    // Releasing the reply after the cancel must not add a second callback, so the list is checked
    // again after a pause.
    server().releaseHeld();
    waitUntil([] { return false; }, 200);
    EXPECT_EQ(answers.calls, QStringList{"failed"});
    EXPECT_EQ(answers.identifier, QStringLiteral("cancelled"));
}

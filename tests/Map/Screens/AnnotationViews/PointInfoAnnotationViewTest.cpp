/*
 * Tests the callout view of a place on the map: the address it looks up, the distance it tells and
 * how far it moves to stay inside the map. A loopback server plays the web geocoder, and SetUp
 * points the web service settings at it. A lookup starts in setupViewForAnnotation, so a test
 * installs its route before that call. Answers arrive through the event loop, which is why the
 * tests wait on the answer counter of a subclass before they read the labels.
 */
#include "Map/Screens/AnnotationViews/PointInfoAnnotationView.h"
#include "Core/Setting/WebServiceSettings.h"
#include "Map/Services/Data/KRMapViewData.h"
#include "Map/Services/Location/KRLocationConverter.h"
#include "Map/Services/Location/KRLocationService.h"
#include "Map/Kit/View/KRMapView.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/UI/Animation.h"
#include "support/LoopbackHttpServer.h"
#include "support/PendariTest.h"
#include "support/TestUtilities.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QTimeZone>
#include <QLabel>

using namespace platform;
using testing_support::HttpRequestRecord;
using testing_support::HttpResponse;
using testing_support::waitUntil;

namespace {

// Lookups reach this path because SetUp makes the server's root the base URL; routes and the
// request log both go by it.
const QString kGeocoder = QStringLiteral("/geocoder/v2/");

// A successful reply in which only the address differs between tests; the district parts stay the
// same and there are no nearby places.
QVariantMap geocoderReply(const QString &address)
{
    return {{"status", 0},
            {"result", QVariantMap{{"formatted_address", address},
                                   {"addressComponent", QVariantMap{{"province", "湖北省"}, {"city", "武汉市"},
                                                                    {"district", "武昌区"}}},
                                   {"pois", QVariantList{}}}}};
}

// Counts the answers that reach the view, whether it shows them or not.
class CountingPointInfoView : public PointInfoAnnotationView
{
public:
    using PointInfoAnnotationView::PointInfoAnnotationView;
    int answers = 0;
    void onGetReverseGeoCodeResult(KRGeoCodeSearch *searcher, const KRReverseGeoCodeResultPtr &result,
                                   const std::optional<KRError> &error) override
    {
        ++answers;
        // The base class must still get the answer, because it writes the address or the unknown
        // text that the tests read.
        PointInfoAnnotationView::onGetReverseGeoCodeResult(searcher, result, error);
    }
};

struct TappedPlace : PointInfoAnnotationViewDelegate
{
    // Kept as a list, so a check also shows that one click was reported only once.
    QList<unsigned> indexes;
    void didClickedButtonAtIndex(PointInfoAnnotationView *, unsigned index) override { indexes << index; }
};

class PointInfoAnnotationViewTest : public PendariTest
{
protected:
    void SetUp() override
    {
        PendariTest::SetUp();
        Animation::setEnabled(false);
        // A fatal failure here keeps the test body from running against a server that is not
        // there.
        ASSERT_TRUE(server.listen());
        WebServiceSettings::setWebGeocoderBaseUrl(server.url(QStringLiteral("/")));
        WebServiceSettings::setWebGeocoderAccessKey(QStringLiteral("testAccessKey0123456789ab"));
    }
    void TearDown() override
    {
        // The switch is shared by the whole process, so it is turned back on for the tests that
        // follow.
        Animation::setEnabled(true);
        PendariTest::TearDown();
    }

    // Type 0 is an ordinary place; a distance is expected only for kPickedPlaceType.
    static std::shared_ptr<PointInfoAnnotation> place(const LocationCoordinate2D &coordinate, int type = 0)
    {
        auto annotation = std::make_shared<PointInfoAnnotation>(coordinate);
        annotation->setType(type);
        return annotation;
    }

    // Each test gets a fresh fixture and so a fresh server, without routes or logged requests from
    // another test. It also outlives the views a test body creates.
    testing_support::LoopbackHttpServer server;
};

} // namespace

TEST_F(PointInfoAnnotationViewTest, LateAddressOfAnEarlierNearbyPlaceNeverShows)
{
    // Both places share their whole degrees, so only the request ids tell the answers apart.
    const LocationCoordinate2D first{30.51, 114.31};
    const LocationCoordinate2D second{30.52, 114.32};
    server.route("GET", kGeocoder, [](const HttpRequestRecord &request) {
        const bool isFirst = request.queryValue("location").value_or(QString()).startsWith(QStringLiteral("30.51"));
        const HttpResponse reply = HttpResponse::json(geocoderReply(isFirst ? QStringLiteral("第一处地址")
                                                                           : QStringLiteral("第二处地址")));
        // The first place's reply is parked until releaseHeld while the second goes straight out,
        // which turns the order of the answers round.
        return isFirst ? reply.held() : reply;
    });
    CountingPointInfoView view(place(first), QStringLiteral("info"));
    view.setupViewForAnnotation(place(first), nullptr);
    // Makes sure the first request has really reached the server before the same view is given the
    // second place; otherwise nothing would be left to arrive late.
    ASSERT_TRUE(waitUntil([&] { return server.heldCount() == 1; }));
    view.setupViewForAnnotation(place(second), nullptr);
    ASSERT_TRUE(waitUntil([&] { return view.answers == 1; }));
    EXPECT_EQ(view.distanceLabel()->text(), QStringLiteral("第二处地址"));

    server.releaseHeld();
    // The second count proves that the late answer was delivered, so an unchanged label means the
    // view turned it down rather than never got it.
    ASSERT_TRUE(waitUntil([&] { return view.answers == 2; }));
    EXPECT_EQ(view.distanceLabel()->text(), QStringLiteral("第二处地址")) << "the first place's answer came too late";
    EXPECT_EQ(view.addressText(), QStringLiteral("第二处地址"));
}

TEST_F(PointInfoAnnotationViewTest, FailedLookupShowsUnknownAfterTheDistance)
{
    server.route("GET", kGeocoder, [](const HttpRequestRecord &) { return HttpResponse::text("down", "text/plain", 500); });
    // With the clock stopped, the fix below, stamped with Clock::now(), does not age while the
    // test waits for answers.
    Clock::setNow(QDateTime(QDate(2026, 5, 1), QTime(8, 0), Qt::UTC));
    KRLocationService::sharedService().refrashFakeLocation(Location({30.5, 114.3}, 20, 5, 5, -1, -1, Clock::now()));

    CountingPointInfoView picked(place({30.51, 114.3}, PointInfoAnnotation::kPickedPlaceType), QStringLiteral("info"));
    picked.setupViewForAnnotation(picked.annotation(), nullptr);
    // Read before any waiting, so the distance must be there without the address.
    EXPECT_TRUE(picked.distanceLabel()->text().startsWith(QStringLiteral("距我"))) << "a picked place tells its distance";
    ASSERT_TRUE(waitUntil([&] { return picked.answers == 1; }));
    // Once the answer is in, the label holds the distance, one space and the address text, here
    // the word for unknown.
    const QStringList parts = picked.distanceLabel()->text().split(QLatin1Char(' '));
    ASSERT_EQ(parts.size(), 2);
    // The place is 0.01 degrees of latitude north of the fix on the same meridian, about 1.11 km,
    // shown with one decimal.
    EXPECT_EQ(parts.at(0), QStringLiteral("距我1.1km"));
    EXPECT_EQ(parts.at(1), QStringLiteral("未知"));

    // The same coordinate with the ordinary type, so only the type can account for the missing
    // distance.
    CountingPointInfoView tapped(place({30.51, 114.3}), QStringLiteral("info"));
    tapped.setupViewForAnnotation(tapped.annotation(), nullptr);
    ASSERT_TRUE(waitUntil([&] { return tapped.answers == 1; }));
    EXPECT_EQ(tapped.distanceLabel()->text(), QStringLiteral("未知")) << "other places show no distance";
    Clock::resume();
}

TEST_F(PointInfoAnnotationViewTest, QueriesTheGpsPlaceOfAMapCoordinate)
{
    server.routeJson("GET", kGeocoder, geocoderReply(QStringLiteral("地址")));
    auto gcj = std::make_shared<KRMapSource>(QStringLiteral("gcj"));
    // Makes this a source in GCJ-02 coordinates, which is what lets the view know that its place
    // has to be converted before the lookup.
    gcj->setCoordinateSystem(1);
    gcj->setTileUrlTemplate(server.url(QStringLiteral("/tiles/{z}/{x}/{y}.png")));
    KRMapView map;
    map.setMapSource(gcj);
    map.resize(375, 667);
    map.show();
    const LocationCoordinate2D wgs{39.9, 116.4};
    // GCJ-02 moves a point in Beijing by hundreds of metres, while the 1e-5 degrees allowed below
    // are about one metre. The check therefore fails if the map coordinate is queried unconverted.
    const LocationCoordinate2D onMap = KRLocationConverter::wgs84ToGcj02(wgs);
    CountingPointInfoView view(place(onMap), QStringLiteral("info"));
    view.setupViewForAnnotation(place(onMap), &map);
    EXPECT_NEAR(view.queriedCoordinate().latitude, wgs.latitude, 1e-5);
    EXPECT_NEAR(view.queriedCoordinate().longitude, wgs.longitude, 1e-5);
    ASSERT_TRUE(waitUntil([&] { return view.answers == 1; }));
    // With no request logged, value(0) and value_or give an empty text, and the next expectation
    // fails instead of reading past the list.
    const QString sent = server.requestsTo(kGeocoder).value(0).queryValue("location").value_or(QString());
    // Latitude comes first in the query, unlike in the label checked below.
    EXPECT_TRUE(sent.startsWith(QStringLiteral("39.9"))) << sent.toStdString();
    EXPECT_TRUE(view.longitudeLabel()->text().contains(QStringLiteral("E"))) << "longitude first, then latitude";
}

TEST_F(PointInfoAnnotationViewTest, CalloutStaysInsideTheMap)
{
    struct Case
    {
        double x, mapWidth, shift;
        const char *why;
    };
    // The numbers fit a callout 260 wide, 130 to each side. At x 120 it would stick out by 10, and
    // 20 more makes 30; at 300 it passes 375 by 55, which makes 75 to the left. At 20 and 370 the
    // sums are 130 and 145, so the limit of 110 applies.
    const Case cases[] = {
        {20, 375, 110, "near the left edge: right by at most 110"},
        {120, 375, 30, "a little left of half the callout: just enough plus 20"},
        {187, 375, 0, "in the middle: no shift"},
        {300, 375, -75, "near the right edge: left by what would stick out plus 20"},
        {370, 375, -110, "at the right edge: left by at most 110"},
    };
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(PointInfoAnnotationView::calloutShiftFor(c.x, c.mapWidth), c.shift) << c.why;

    server.routeJson("GET", kGeocoder, geocoderReply(QStringLiteral("地址")));
    KRMapView map;
    map.resize(375, 667);
    map.show();
    QCoreApplication::processEvents();
    // The map has to be sized and shown before a point can be turned into a coordinate, hence the
    // steps above.
    const LocationCoordinate2D nearLeft = map.convertPointToCoordinateFromView(QPointF(20, 300));
    CountingPointInfoView view(place(nearLeft), QStringLiteral("info"));
    TappedPlace delegate;
    view.setDelegate(&delegate);
    view.setupViewForAnnotation(place(nearLeft), &map);
    // The uncapped shift would be about 130, so small rounding in the conversion still ends at the
    // limit.
    EXPECT_NEAR(view.calloutShift(), 110, 1);
    // The callout itself must have moved, not just the reported number; widget geometry is in
    // whole pixels, hence the wider tolerance.
    EXPECT_NEAR(view.calloutView()->geometry().center().x() - view.width() / 2.0, 110, 1.5);
    view.calloutView()->click();
    EXPECT_EQ(delegate.indexes, QList<unsigned>{0}) << "a tap on the callout is index 0";
    // The lookup is finished before the picture is taken, so the address is in it.
    ASSERT_TRUE(waitUntil([&] { return view.answers == 1; }));

    QWidget ground;
    ground.resize(int(view.width()) + 20, int(view.height()) + 20);
    ground.setStyleSheet(QStringLiteral("background: rgb(200, 220, 190);"));
    view.setParent(&ground);
    view.move(10, 10);
    view.show();
    testing_support::renderToPng(ground, QStringLiteral("Map/PointInfoAnnotationView-left-edge"));
    // The view must leave ground before the function ends: ground was declared later, is destroyed
    // first and would delete its children, but the view lives on the stack.
    view.setParent(nullptr);
}

// The coordinate picker and its info panel: the centre reported in WGS-84 whatever system
// the map draws in, the place form while the centre stays on a searched place, the location
// form after the altitude reply, the more menu's coordinate entry and interest point, and the
// panel's coordinate, altitude, distance, address and name lines with late answers dropped.

#include "Navigation/Services/Engine/PlaceViewsTestSupport.h"

#include "Controls/Alerts/QXAlertView.h"
#include "Controls/Gradients/AKGradientButton.h"
#include "Navigation/Services/Routes/ScreenRoutes.h"
#include "Map/Services/Location/KRLocationConverter.h"
#include "Map/Kit/MapScreen/QXMapView.h"
#include "Navigation/Services/PlaceSearch/MapSearchPoi.h"
#include "Navigation/Screens/PlaceViews/CoordinateInfoView.h"
#include "Navigation/Kit/PlaceViews/CoordinatePickerViewController.h"
#include "Navigation/Screens/SearchViews/LocationSearchViewController.h"
#include "Navigation/Screens/SearchViews/SearchPoiController.h"
#include "Platform/UI/BarItems.h"
#include "Points/Services/Model/InterestPointData.h"
#include "Points/PointsRoutes.h"
#include "Toolbox/Screens/CoordinateEntry/CoordinatesTransformViewController.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using placetest::geocoderReply;
using placetest::plain;
using testing_support::HttpRequestRecord;
using testing_support::HttpResponse;
using testing_support::renderToPng;

namespace {

// A WGS-84 point, and the centre that open() uses unless told otherwise.
constexpr platform::LocationCoordinate2D kLake{30.5512, 114.3321};

// Records what the picker reports, in any of its three forms. With both flags off just the
// coordinate form is expected. The place flag replaces it while the centre is on a searched place,
// and the location flag adds a later report with an altitude.
class PickerReceiver : public CoordinatePickerViewControllerDelegate
{
public:
    // The flags are read through the answers... methods, so a test can change them while the
    // picker is open and the next confirmation follows the new value.
    bool place = false;
    bool location = false;
    // Shared by all three callbacks, and by a block in one test, to show the sequence across them.
    QStringList order;
    QList<platform::LocationCoordinate2D> coordinates;
    QList<platform::Location> locations;
    QList<PlaceInfo> places;

    bool answersSelectWithPlaceInfo() const override { return place; }
    bool answersSelectLocation() const override { return location; }
    void didSelectCoordinate(CoordinatePickerViewController *, const platform::LocationCoordinate2D &c) override
    {
        order << "coordinate";
        coordinates << c;
    }
    void didSelectLocation(CoordinatePickerViewController *, const platform::Location &l) override
    {
        order << "location";
        locations << l;
    }
    void didSelectWithPlaceInfo(CoordinatePickerViewController *, const PlaceInfo &p) override
    {
        order << "place";
        places << p;
    }
};

// Builds a place with just a name and a WGS-84 position; the other fields keep their defaults.
PlaceInfo placeAt(const char *name, const platform::LocationCoordinate2D &c)
{
    PlaceInfo p;
    p.name = QString::fromUtf8(name);
    p.latitude = c.latitude;
    p.longitude = c.longitude;
    return p;
}

} // namespace

class CoordinatePickerTest : public PlaceViewsTest
{
protected:
    void SetUp() override
    {
        PlaceViewsTest::SetUp();
        ScreenRoutes::install(); // the coordinate entry is the toolbox's screen
    }
    // Style, start point and delegate are set before the picker is shown, so its view is built
    // with them. Passing true gives the look with the info panel, false the plain one with its own
    // confirm button. With nullopt the picker keeps its own starting centre.
    CoordinatePickerViewController *open(bool pointSelection, const std::optional<platform::LocationCoordinate2D> &at = kLake)
    {
        auto *picker = new CoordinatePickerViewController;
        picker->setActivityPointSelectStyle(pointSelection);
        if (at)
            picker->setCoordiante(*at);
        picker->setDelegate(&receiver);
        navigation = show(picker);
        return picker;
    }
    // Moves the map as a drag would end: the centre goes to a WGS-84 point.
    static void dragTo(CoordinatePickerViewController *picker, const platform::LocationCoordinate2D &gps)
    {
        // The map wants its centre in the system of its current source, so that system is read on
        // each call. This keeps the helper right after a test has changed the source.
        const quint32 system = picker->mapView()->mapSource()->coordinateSystem();
        // The map reports the change of region itself, as at the end of a drag.
        picker->mapView()->setCenterCoordinate(KRLocationConverter::mapCoordinateFromGpsCoordinate(gps, system), false);
        QApplication::processEvents();
    }

    // The picker gets a pointer to this object, so its records last for the whole test and add up
    // over several confirmations.
    PickerReceiver receiver;
    platform::NavigationController *navigation = nullptr;
};

// Confirms the same ground point on two map sources. The first needs no visible shift; on the
// second the map's own centre differs, yet the report must be the same.
TEST_F(CoordinatePickerTest, PlainLookReportsTheCentreInWgs84WhateverTheMapDrawsIn)
{
    CoordinatePickerViewController *picker = open(false);
    QList<platform::LocationCoordinate2D> viaBlock;
    picker->setDidSelectCoordinateBlock([&](CoordinatePickerViewController *, const platform::LocationCoordinate2D &c) {
        viaBlock << c;
    });
    EXPECT_EQ(picker->title(), QStringLiteral("选择位置"));
    ASSERT_NE(picker->confirmButton(), nullptr);
    EXPECT_EQ(picker->confirmButton()->currentTitle(), QStringLiteral("完成"));
    EXPECT_EQ(picker->coorInfoView(), nullptr) << "the plain look has no panel";
    EXPECT_EQ(picker->navigationItem()->rightBarButtonItems(),
              (QList<platform::BarButtonItem *>{picker->menuBarItem(), picker->searchBarItem()}))
        << "the more button outermost, then the place search";
    // 1e-7 degrees is about a centimetre of latitude, so just rounding is allowed here.
    EXPECT_NEAR(picker->centerGpsCoordinate().latitude, kLake.latitude, 1e-7);
    renderToPng(*m_window, QStringLiteral("Navigation/CoordinatePickerViewController-plain"));

    picker->confirmButton()->click();
    // A click is expected to report once through the delegate and once through the block.
    ASSERT_EQ(receiver.coordinates.size(), 1);
    EXPECT_NEAR(receiver.coordinates.first().latitude, kLake.latitude, 1e-7);
    EXPECT_NEAR(receiver.coordinates.first().longitude, kLake.longitude, 1e-7);
    ASSERT_EQ(viaBlock.size(), 1);
    EXPECT_EQ(navigation->topViewController(), picker) << "confirming leaves closing to the receiver";

    // The same ground point on a GCJ-02 source reports the same WGS-84 coordinate.
    picker->mapView()->setMapSource(makeSource(1));
    QApplication::processEvents();
    // The centre is given again in WGS-84 after the change of source, so the picker has to convert
    // it for the new system.
    picker->setCoordiante(kLake);
    const platform::LocationCoordinate2D shown = picker->mapView()->centerCoordinate();
    // Makes sure the second half tests something: if both systems agreed here, a picker that
    // forgot to convert would pass as well. 1e-4 degrees of longitude is roughly ten metres at
    // this latitude.
    EXPECT_GT(std::abs(shown.longitude - kLake.longitude), 1e-4) << "the map itself draws in another system";
    picker->confirmButtonTapped();
    ASSERT_EQ(receiver.coordinates.size(), 2);
    // The tolerance is wider than before, about a metre, because the point has gone to GCJ-02 and
    // back.
    EXPECT_NEAR(receiver.coordinates.last().latitude, kLake.latitude, 1e-5);
    EXPECT_NEAR(receiver.coordinates.last().longitude, kLake.longitude, 1e-5);
}

TEST_F(CoordinatePickerTest, ASearchedPlaceIsReportedUntilTheMapLeavesIt)
{
    // Both this flag and a centre still on the searched place are needed for the place form.
    receiver.place = true;
    CoordinatePickerViewController *picker = open(false);
    picker->didSearchPlaces({});
    EXPECT_FALSE(picker->selectedSearchReasult()) << "an empty search changes nothing";

    const platform::LocationCoordinate2D tower{30.5437, 114.3025};
    // The first place of the list wins. The second lies at kLake, where the map already is, so a
    // picker that took the wrong one or did not move would fail the next check.
    picker->didSearchPlaces({placeAt("黄鹤楼", tower), placeAt("other", kLake)});
    EXPECT_NEAR(picker->centerGpsCoordinate().latitude, tower.latitude, 1e-7);
    picker->confirmButtonTapped();
    ASSERT_EQ(receiver.places.size(), 1);
    EXPECT_EQ(receiver.places.first().name, QStringLiteral("黄鹤楼"));
    EXPECT_TRUE(receiver.coordinates.isEmpty());

    // About eleven metres north, a small move that must already count as leaving the place.
    dragTo(picker, {tower.latitude + 0.0001, tower.longitude});
    picker->confirmButtonTapped();
    // Still the one from before: after the move the place form must not be sent again.
    EXPECT_EQ(receiver.places.size(), 1);
    ASSERT_EQ(receiver.coordinates.size(), 1) << "moved off the place: the coordinate form";

    // A delegate without the place form gets the coordinate even on the place.
    receiver.place = false;
    picker->didSearchPlaces({placeAt("黄鹤楼", tower)});
    picker->confirmButtonTapped();
    EXPECT_EQ(receiver.coordinates.size(), 2);
}

TEST_F(CoordinatePickerTest, ThePlaceSearchButtonOpensTheLocationSearchWhosePickMovesTheMap)
{
    receiver.place = true;
    CoordinatePickerViewController *picker = open(false);
    ASSERT_NE(picker->searchBarItem(), nullptr);
    picker->searchBarItem()->trigger();
    QApplication::processEvents();
    auto *search = qobject_cast<LocationSearchViewController *>(navigation->topViewController());
    ASSERT_NE(search, nullptr);
    EXPECT_EQ(search->localSaveName(), QStringLiteral("CoordinatePickerViewController")) << "the picker's own history";
    ASSERT_TRUE(search->searchBlock());

    // The test calls the block the picker gave to the search, with a list and the keyword, instead
    // of typing and waiting for a service.
    search->searchBlock()({}, QStringLiteral("无"));
    QApplication::processEvents();
    EXPECT_EQ(navigation->topViewController(), search) << "an empty list changes nothing";
    // No place may be remembered either, or the next confirmation would report one that was never
    // chosen.
    EXPECT_FALSE(picker->selectedSearchReasult());

    const platform::LocationCoordinate2D tower{30.5437, 114.3025};
    search->searchBlock()({placeAt("黄鹤楼", tower), placeAt("other", kLake)}, QStringLiteral("黄鹤楼"));
    QApplication::processEvents();
    EXPECT_EQ(navigation->topViewController(), picker) << "the search is popped";
    EXPECT_NEAR(picker->centerGpsCoordinate().latitude, tower.latitude, 1e-7);
    // Confirming shows that the pick was kept as a place with its name, and not just used to move
    // the map.
    picker->confirmButtonTapped();
    ASSERT_EQ(receiver.places.size(), 1);
    EXPECT_EQ(receiver.places.first().name, QStringLiteral("黄鹤楼"));

    // A picker told to hide the search shows the more button alone.
    auto *plain = new CoordinatePickerViewController;
    // Set before the screen is shown, so the bar buttons are built without the search.
    plain->setHideSearchBar(true);
    show(plain);
    EXPECT_EQ(plain->navigationItem()->rightBarButtonItems(), QList<platform::BarButtonItem *>{plain->menuBarItem()});
    EXPECT_EQ(plain->searchBarItem(), nullptr);
}

TEST_F(CoordinatePickerTest, AKeywordListPutOverThePickerMovesTheMapToItsTappedPlaceAndCloses)
{
    CoordinatePickerViewController *picker = open(false);
    // The picker's view is the parent and deletes the field with itself.
    auto *bar = new QLineEdit(picker->view());
    auto *list = new SearchPoiController(bar, picker);
    picker->setSearchDisplayController(list);
    // Putting the list into the slot is what connects it: the picker becomes its delegate without
    // a separate call.
    ASSERT_EQ(list->searchPoiDelegate(), picker);
    list->setActive(true, false);

    const platform::LocationCoordinate2D tower{30.5437, 114.3025};
    auto poi = std::make_shared<MapSearchPoi>();
    // The tower is turned into GCJ-02 first, so the picker has to turn it back. Taken as it is,
    // the centre would miss the tower by far more than the 1e-5 allowed below.
    poi->setLocation(KRLocationConverter::wgs84ToGcj02(tower)); // as the service answers
    // Goes through the list's own delegate, the way a tapped row would, and must both move the map
    // and close the list.
    list->searchPoiDelegate()->didSelectPoi(list, poi);
    EXPECT_FALSE(list->isActive());
    EXPECT_NEAR(picker->centerGpsCoordinate().latitude, tower.latitude, 1e-5);
    EXPECT_NEAR(picker->centerGpsCoordinate().longitude, tower.longitude, 1e-5);

    picker->setSearchDisplayController(nullptr);
    EXPECT_EQ(list->searchPoiDelegate(), nullptr) << "a list taken out of the slot reports to nobody";
}

// With the location form on, confirming reports the coordinate at once and asks for the altitude;
// the location follows when the reply is in. A failed or useless reply still gives a location,
// with altitude 0, so the receiver is not left waiting.
TEST_F(CoordinatePickerTest, TheLocationFormFollowsTheAltitudeReplyAndTheBlockComesFirst)
{
    receiver.location = true;
    CoordinatePickerViewController *picker = open(false);
    picker->setDidSelectCoordinateBlock([&](CoordinatePickerViewController *, const platform::LocationCoordinate2D &) {
        receiver.order << "block";
    });
    server().route("POST", kAltitudes, [](const HttpRequestRecord &) {
        return HttpResponse::json(QVariantMap{{"errCode", 0}, {"altitudes", QVariantList{23.7}}}).held();
    });
    picker->confirmButtonTapped();
    // The request has arrived but its answer is held, which fixes the moment at which only the
    // first two reports may exist.
    ASSERT_TRUE(waitFor([&] { return server().heldCount() == 1; }));
    EXPECT_EQ(receiver.order, (QStringList{"coordinate", "block"}));
    server().releaseHeld();
    ASSERT_TRUE(waitFor([&] { return receiver.locations.size() == 1; }));
    EXPECT_EQ(receiver.order.last(), QStringLiteral("location"));
    // The fraction is cut off, not rounded: 23.7 becomes 23, where rounding would give 24.
    EXPECT_EQ(receiver.locations.first().altitude(), 23);
    EXPECT_NEAR(receiver.locations.first().coordinate().latitude, kLake.latitude, 1e-7);

    // One reply of the altitude service with its HTTP status, and the altitude that must be
    // reported for it.
    struct Case { QVariant reply; int status; double altitude; const char *why; };
    const Case cases[] = {
        {QVariantMap{{"errCode", 5}, {"errMsg", "busy"}}, 200, 0, "a server error gives the bare position"},
        {QVariantMap{{"errCode", 0}, {"altitudes", QVariantList{}}}, 200, 0, "no altitude counts as 0"},
        {QVariantMap{{"errCode", 0}, {"altitudes", QVariantList{"1e9"}}}, 200, 0, "a wild altitude is not believed"},
        {QVariant(), 500, 0, "a transport failure gives the bare position"},
    };
    for (const Case &c : cases) {
        server().routeJson("POST", kAltitudes, c.reply, c.status);
        // Locations add up over the cases, so each one waits for exactly one more than it started
        // with.
        const qsizetype before = receiver.locations.size();
        picker->confirmButtonTapped();
        ASSERT_TRUE(waitFor([&] { return receiver.locations.size() == before + 1; })) << c.why;
        EXPECT_EQ(receiver.locations.last().altitude(), c.altitude) << c.why;
        EXPECT_NEAR(receiver.locations.last().coordinate().longitude, kLake.longitude, 1e-7) << c.why;
    }
}

// Enters one point in three notations. They agree because 54.45 / 60 = 0.9075 and 23.5 / 60 =
// 0.391667, while 27 seconds are 0.45 of a minute and 30 seconds are 0.5.
TEST_F(CoordinatePickerTest, ACoordinateTypedInEachStyleLandsOnTheSamePoint)
{
    CoordinatePickerViewController *picker = open(false, platform::LocationCoordinate2D{39.9, 116.3});
    const platform::LocationCoordinate2D want{39.9075, 116.391667};
    // Each key is the tag of an entry field and the text typed into it.
    struct Style { std::vector<std::pair<int, const char *>> keys; const char *why; };
    const Style styles[] = {
        {{{21, "39.9075"}, {11, "116.391667"}}, "decimal degrees"},
        {{{22, "39"}, {23, "54.45"}, {12, "116"}, {13, "23.5"}}, "degrees and decimal minutes"},
        {{{24, "39"}, {25, "54"}, {26, "27"}, {14, "116"}, {15, "23"}, {16, "30"}}, "degrees, minutes and seconds"},
    };
    for (const Style &style : styles) {
        // Moves the centre away before each style, so a point left by the previous one cannot pass
        // for a new result. It also gives the known text 10.000000 to look for when the entry
        // opens.
        picker->setCoordiante({10, 10});
        picker->sortButtonClick();
        ASSERT_TRUE(tapSheetAction(QStringLiteral("输入经纬度"))) << style.why;
        auto *entry = qobject_cast<CoordinatesTransformViewController *>(navigation->topViewController());
        ASSERT_NE(entry, nullptr) << style.why;
        EXPECT_TRUE(entry->pickingMode());
        EXPECT_EQ(entry->fieldWithTag(21)->text(), QStringLiteral("10.000000")) << "opens on the map centre";
        for (const auto &[tag, text] : style.keys) {
            CoordinateEntryField *field = entry->fieldWithTag(tag);
            // Selecting everything and pressing Backspace clears the text the field opened with;
            // otherwise the typed digits would be mixed with it. Real key events are used, so the
            // field's own input handling takes part.
            field->selectAll();
            QTest::keyClick(field, Qt::Key_Backspace);
            QTest::keyClicks(field, QString::fromUtf8(text));
            // The end of editing is reported by hand, since the test does not move the focus from
            // field to field.
            entry->textFieldDidEndEditing(field);
        }
        entry->navigationItem()->rightBarButtonItem()->trigger();
        QApplication::processEvents();
        EXPECT_EQ(navigation->topViewController(), picker) << style.why;
        // 1e-6 leaves room for the rounded target: 116 degrees 23.5 minutes is 116.3916667 when
        // carried further, about 3e-7 off.
        EXPECT_NEAR(picker->centerGpsCoordinate().latitude, want.latitude, 1e-6) << style.why;
        EXPECT_NEAR(picker->centerGpsCoordinate().longitude, want.longitude, 1e-6) << style.why;
    }
}

// Uses the look with the panel, because the chosen point has to show in two places: the map centre
// and the panel's name.
TEST_F(CoordinatePickerTest, AnInterestPointMovesTheMapAndNamesThePanel)
{
    CoordinatePickerViewController *picker = open(true);
    picker->sortButtonClick();
    platform::AlertController *sheet = shownSheet();
    ASSERT_NE(sheet, nullptr);
    QStringList titles;
    for (const platform::AlertAction &a : sheet->actions())
        titles << a.title;
    EXPECT_EQ(titles, (QStringList{"输入经纬度", "选择兴趣点", "取消"}));
    // The points' chooser is another subsystem's screen: what the picker asks of it and does
    // with its answer.
    std::optional<PointChoiceRequest> asked;
    std::function<void(const std::optional<InterestPointList> &)> answer;
    // Stands in for the chooser: it keeps the request and the callback instead of opening a
    // screen, and the test then answers when it likes.
    PointsRoutes::shared().choosePoints.install([&](platform::ViewController *from, const PointChoiceRequest &request,
                                                 std::function<void(const std::optional<InterestPointList> &)> chosen) {
        EXPECT_EQ(from, picker);
        asked = request;
        answer = std::move(chosen);
    });
    ASSERT_TRUE(tapSheetAction(QStringLiteral("选择兴趣点")));
    ASSERT_TRUE(asked && answer);
    EXPECT_FALSE(asked->multiple) << "one point";
    EXPECT_TRUE(asked->grouped);

    const platform::LocationCoordinate2D before = picker->centerGpsCoordinate();
    // An empty optional means the chooser was left without a choice, so the centre must stay where
    // it was.
    answer(std::nullopt);
    EXPECT_NEAR(picker->centerGpsCoordinate().latitude, before.latitude, 1e-9) << "leaving the chooser changes nothing";
    auto point = InterestPointData::create();
    point->setName(QStringLiteral("老桥"));
    point->setCoordinate(31.25, 121.5);
    // The same callback is called again, now with a list of one point, which must set both the
    // position and the name.
    answer(InterestPointList{point});
    EXPECT_NEAR(picker->centerGpsCoordinate().latitude, 31.25, 1e-7);
    EXPECT_EQ(picker->coorInfoView()->placeName(), QStringLiteral("老桥"));
    // The panel remembers the point its given name belongs to, which is how it can tell later that
    // the map has moved away.
    EXPECT_NEAR(picker->coorInfoView()->lastCoor().longitude, 121.5, 1e-9);
}

// Two moves leave two questions open, and only the answer to the second may fill in the address,
// whatever order the answers are handled in.
TEST_F(CoordinatePickerTest, ReverseGeocodingKeepsOnlyTheAnswerForTheLatestMove)
{
    CoordinatePickerViewController *picker = open(false);
    picker->setGeoCodeReverseEnabled(true);
    server().route("GET", kGeocoder, [](const HttpRequestRecord &request) {
        const QString at = request.queryValue("location").value_or(QString());
        // The longitude in the question tells the two points apart: whole degrees 114 is the first
        // move, and the other, at 120, gets 西湖. A wrong address therefore shows which answer was
        // used.
        const QString name = at.contains(QStringLiteral(",114.")) ? QStringLiteral("东湖") : QStringLiteral("西湖");
        return HttpResponse::json(geocoderReply(QStringLiteral("地址 ") + name,
                                                {placetest::geocoderPlace(name.toUtf8().constData(), "路", 10)}))
            .held();
    });
    dragTo(picker, kLake);
    dragTo(picker, {30.2431, 120.1500});
    EXPECT_TRUE(picker->address().isEmpty()) << "cleared at the move";
    // Both questions must be waiting before one is released, or it would not be certain that the
    // earlier one goes first.
    ASSERT_TRUE(waitFor([&] { return server().heldCount() == 2; }));
    server().releaseHeld(1); // the first move's answer comes back late
    // The condition is never true, so this runs for the full time. A dropped answer leaves no sign
    // to wait for; the test can only give a wrong update time to appear.
    testing_support::waitUntil([] { return false; }, 300);
    EXPECT_TRUE(picker->address().isEmpty()) << "the answer for the earlier point is dropped";
    server().releaseHeld();
    ASSERT_TRUE(waitFor([&] { return !picker->address().isEmpty(); }));
    EXPECT_EQ(picker->address(), QStringLiteral("西湖")) << "the nearest place names the centre";
    ASSERT_TRUE(picker->addressDetail());
    EXPECT_EQ(picker->addressDetail()->city, QStringLiteral("武汉市"));
}

// ---- the panel --------------------------------------------------------------------------

TEST_F(CoordinatePickerTest, PanelShowsCoordinateAltitudeDistanceAndAddress)
{
    // Both services are set up before the picker opens, because the panel asks them as soon as it
    // has a centre.
    answerAltitudes(altitudeReply(52));
    server().routeJson("GET", kGeocoder, geocoderReply(QStringLiteral("湖北省武汉市武昌区中山路1号")));
    CoordinatePickerViewController *picker = open(true);
    CoordinateInfoView *panel = picker->coorInfoView();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(picker->confirmButton(), nullptr) << "the panel's button confirms in this look";
    EXPECT_EQ(panel->height(), CoordinateInfoView::kHeight);
    EXPECT_EQ(plain(panel->addressLabel()), QStringLiteral("未知距离"));
    // Altitude and address come in separate replies, so each is waited for by itself.
    ASSERT_TRUE(waitFor([&] { return plain(panel->coorTextLabel()).contains(QStringLiteral("海拔")); }));
    // Longitude comes first, then latitude, each with six decimals, and the altitude is added once
    // it is known.
    EXPECT_EQ(plain(panel->coorTextLabel()), QStringLiteral("114.332100°E, 30.551200°N, 海拔52m"));
    ASSERT_TRUE(waitFor([&] { return panel->geoCodeSearchResult() != nullptr; }));
    EXPECT_EQ(panel->placeName(), QStringLiteral("湖北省武汉市武昌区中山路1号")) << "the address names the point";
    // Without a user position there is no distance in front of the comma, so the line starts with
    // it.
    EXPECT_EQ(plain(panel->addressLabel()), QStringLiteral("，湖北省武汉市武昌区中山路1号"));

    // With the user known, the distance leads the address line.
    userAt({kLake.latitude + 0.009, kLake.longitude});
    // A move of about one metre, just enough to make the panel work out its lines again with the
    // user position now known.
    dragTo(picker, {kLake.latitude, kLake.longitude + 0.00001});
    EXPECT_TRUE(plain(panel->addressLabel()).startsWith(QStringLiteral("距离我"))) << plain(panel->addressLabel()).toStdString();
    ASSERT_TRUE(waitFor([&] { return plain(panel->addressLabel()).contains(QStringLiteral("中山路")); }));
    renderToPng(*m_window, QStringLiteral("Navigation/CoordinatePickerViewController-pointSelection"));

    // Emptied so that the count below belongs to this click alone.
    receiver.coordinates.clear();
    panel->confirmButton()->click();
    EXPECT_EQ(receiver.coordinates.size(), 1);
}

// Follows a given name through its life: it survives the address reply for its own point, stays
// during the next moves until a new answer comes, and is then replaced by that answer.
TEST_F(CoordinatePickerTest, PanelKeepsAGivenNameOnItsPointAndDropsLateAnswers)
{
    server().route("GET", kGeocoder, [](const HttpRequestRecord &request) {
        const QString at = request.queryValue("location").value_or(QString());
        return HttpResponse::json(geocoderReply(QStringLiteral("地址 ") + at)).held();
    });
    CoordinatePickerViewController *picker = open(true);
    CoordinateInfoView *panel = picker->coorInfoView();
    // Every question asked so far is answered, however late a loaded machine sends one: only
    // the newest answer counts, so releasing one and waiting could wait for ever.
    auto answerAll = [&] {
        return waitFor([&] {
            server().releaseHeld();
            return panel->geoCodeSearchResult() != nullptr;
        });
    };
    // Settles the question asked when the picker opened, so that it does not disturb the counts
    // further down.
    ASSERT_TRUE(answerAll());

    const platform::LocationCoordinate2D tower{30.5437, 114.3025};
    picker->didSearchPlaces({placeAt("黄鹤楼", tower)});
    EXPECT_EQ(panel->placeName(), QStringLiteral("黄鹤楼"));
    // The search moves the map and so asks again. Waiting for that question makes sure its answer
    // is among those released, and that it is this answer the name has to survive.
    ASSERT_TRUE(waitFor([&] { return server().heldCount() >= 1; }));
    ASSERT_TRUE(answerAll());
    EXPECT_EQ(panel->placeName(), QStringLiteral("黄鹤楼")) << "the name stays while the map is on its point";

    // Two moves: the first one's answer arrives last and is dropped.
    ASSERT_TRUE(waitFor([&] { return server().heldCount() == 0; }));
    dragTo(picker, {30.60, 114.40});
    dragTo(picker, {30.61, 114.41});
    // Exactly one question for each move; the single release that follows then answers the earlier
    // point.
    ASSERT_TRUE(waitFor([&] { return server().heldCount() == 2; }));
    server().releaseHeld(1);
    testing_support::waitUntil([] { return false; }, 300);
    // The move has cleared the previous result, and the late answer must not fill it.
    EXPECT_EQ(panel->geoCodeSearchResult(), nullptr);
    EXPECT_EQ(panel->placeName(), QStringLiteral("黄鹤楼"));
    server().releaseHeld();
    // Releasing the rest lets the newest answer through. It repeats the location it was asked for,
    // so the name shows which point it belongs to.
    ASSERT_TRUE(waitFor([&] { return panel->geoCodeSearchResult() != nullptr; }));
    EXPECT_TRUE(panel->placeName().startsWith(QStringLiteral("地址 30.61"))) << panel->placeName().toStdString();
    // A latitude of 0 here means that no point is tied to a given name any more.
    EXPECT_EQ(panel->lastCoor().latitude, 0) << "moved away: the given name is forgotten";
}

TEST_F(CoordinatePickerTest, PanelNameAlertRefusesAnEmptyName)
{
    CoordinatePickerViewController *picker = open(true);
    CoordinateInfoView *panel = picker->coorInfoView();
    EXPECT_EQ(plain(panel->nameLabel()).trimmed(), QStringLiteral("未知地址"));
    panel->nameButton()->click();
    QXMultilineAlertView *alert = panel->nameAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->titleLabel()->text(), QStringLiteral("编辑位置名称"));
    EXPECT_EQ(alert->lengthLimit(), 20u);
    // Confirms with no text entered. The alert must refuse and stay open, because the same alert
    // is used again for the second try.
    alert->tapOtherButton();
    EXPECT_TRUE(alert->isVisibleAlert()) << "an empty name keeps the alert open";
    EXPECT_EQ(alert->messageLabel()->text(), QStringLiteral("请输入位置名称"));
    alert->textView()->setPlainText(QStringLiteral("营地"));
    // With text present the same button now accepts, and the name goes straight to the panel
    // without a move of the map.
    alert->tapOtherButton();
    EXPECT_EQ(panel->placeName(), QStringLiteral("营地"));
}

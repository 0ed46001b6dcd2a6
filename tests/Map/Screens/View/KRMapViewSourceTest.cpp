/*
 * Checks how a map view takes on a map source: where a new view centres, how a switch converts
 * coordinates and replaces the tiles, and how the common source in KRMapViewData reaches the
 * views. The fixture installs a WGS-84 loopback source as the common one before each test. Tests
 * that give a single view its own source first make that view ignore the common type. Results are
 * read both from the outer view and from the inner map behind baseMapView(), because a switch has
 * to reach the two alike.
 */
#include "Map/Services/Sources/KRMapViewTestSupport.h"

#include "Core/Setting/SettingManager.h"
#include "Map/Services/Data/KRMapViewData.h"
#include "Map/Services/Location/KRLocationConverter.h"
#include "Map/Services/Sources/KRMapSourceManager.h"
#include "Map/Services/Tiles/KRTileOverlay.h"
#include "Settings/Services/SettingsNotes.h"
#include "Map/Screens/View/_MYMapView.h"
#include "Platform/Foundation/NotificationCenter.h"

#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

using namespace map_view_testing;
using platform::LocationCoordinate2D;

namespace {

// A millionth of a degree is about 0.11 m of latitude, so a centre that missed its conversion
// between systems cannot pass.
constexpr double kDegreeTolerance = 1e-6;

class KRMapViewSourceTest : public MapViewTest
{
};

// Counts by runtime type, so track lines and other overlays are left out; a source drawn by the
// platform itself gives 0.
int tileOverlaysOn(const KRMapView &map)
{
    int count = 0;
    for (platform::Overlay *overlay : map.baseMapView()->overlays())
        count += qobject_cast<KRTileOverlay *>(overlay) != nullptr;
    return count;
}

} // namespace

TEST_F(KRMapViewSourceTest, ANewViewCentresOnTheFixedDefaultOrOnTheUserAndCopiesTheAppearance)
{
    // Has to precede the construction below, since a view takes the switch over from the
    // appearance instance when it is made.
    KRMapView::appearance().setRotateEnabled(true);
    // No fix: the fixed GCJ-02 centre, brought into the source's system (WGS-84 here).
    auto first = std::make_unique<KRMapView>();
    first->resize(375, 667);
    const LocationCoordinate2D expected =
        KRLocationConverter::gcj02ToWgs84({KRMapView::kDefaultCenterLatitude, KRMapView::kDefaultCenterLongitude});
    EXPECT_NEAR(first->centerCoordinate().latitude, expected.latitude, kDegreeTolerance);
    EXPECT_NEAR(first->centerCoordinate().longitude, expected.longitude, kDegreeTolerance);
    EXPECT_TRUE(first->isRotateEnabled()) << "the rotation switch of the appearance instance";
    EXPECT_EQ(first->zoomLevel(), 15);
    EXPECT_EQ(first->mapSource(), source) << "the common source";

    // With a fix: the user, and the marker is on the map at once.
    feedFix({30.5, 114.3});
    // A separate view, made after the fix: the first was already centred without one, and the
    // starting centre is chosen at construction.
    auto second = std::make_unique<KRMapView>();
    second->resize(375, 667);
    EXPECT_NEAR(second->centerCoordinate().latitude, 30.5, kDegreeTolerance);
    EXPECT_NEAR(second->centerCoordinate().longitude, 114.3, kDegreeTolerance);
    // Stops the test when there is no marker, so the lookup below never searches for a null
    // annotation.
    ASSERT_TRUE(second->userLocationAnnotation());
    EXPECT_TRUE(second->annotations().contains(second->userLocationAnnotation()));
}

TEST_F(KRMapViewSourceTest, SwitchingSourcesConvertsTheCentreAndTheViewsOwnDataAndTellsTheDelegateOnce)
{
    auto map = makeMap({39.9, 116.4}, 12);
    RecordingMapDelegate delegate;
    map->setDelegate(&delegate);
    map->setIgnoreCommonMapType(true);

    // Coordinate system 1 is GCJ-02 here, which is why the expectations below go through
    // wgs84ToGcj02.
    const KRMapSourcePtr gcj = makeSource(QStringLiteral("gcj"), 1);
    auto point = std::make_shared<platform::PointAnnotation>(LocationCoordinate2D{39.95, 116.35});
    // Added while the source is still WGS-84. The switch must rewrite this same object, which the
    // test reads again through its own pointer.
    map->addAnnotation(point);
    map->setMapSource(gcj);
    ASSERT_EQ(delegate.sourceChanges.size(), 1u);
    const LocationCoordinate2D shifted = KRLocationConverter::wgs84ToGcj02({39.9, 116.4});
    // 1e-5 degrees is about a metre, while the two systems differ by hundreds of metres around
    // this place.
    EXPECT_NEAR(map->centerCoordinate().latitude, shifted.latitude, 1e-5);
    EXPECT_NEAR(map->centerCoordinate().longitude, shifted.longitude, 1e-5);
    EXPECT_NEAR(point->coordinate().longitude, KRLocationConverter::wgs84ToGcj02({39.95, 116.35}).longitude, 1e-6)
        << "the view's own annotations follow the source";

    // The same source object again: no reload, no delegate call, no recentring.
    map->setCenterCoordinate({39.0, 116.0});
    map->setMapSource(gcj);
    EXPECT_EQ(delegate.sourceChanges.size(), 1u);
    EXPECT_NEAR(map->centerCoordinate().latitude, 39.0, 1e-5);

    // Back to WGS-84 keeps the same place under the centre.
    map->setMapSource(source);
    // The centre {39.0, 116.0} was set under the GCJ-02 source, so it counts as a GCJ-02 position
    // and the way back applies the inverse conversion.
    EXPECT_NEAR(map->centerCoordinate().latitude, KRLocationConverter::gcj02ToWgs84({39.0, 116.0}).latitude, 1e-4);
    EXPECT_EQ(tileOverlaysOn(*map), 1) << "one tile overlay at a time";
    EXPECT_EQ(map->baseMapView()->overlays().value(0), static_cast<platform::Overlay *>(map->tileOverlay())) << "the tiles lie below everything";
}

TEST_F(KRMapViewSourceTest, ZoomIsClampedToTheLimitsAndReachesTheInnerMapAsAWholeLevel)
{
    auto map = makeMap({40, 116}, 13);
    const QSizeF screen = QGuiApplication::primaryScreen()->geometry().size();
    // The lower limit depends on the screen, so the value 2 is expected only where neither side
    // exceeds 1024; on a larger screen the check is skipped.
    if (screen.width() <= 1024 && screen.height() <= 1024) {
        EXPECT_EQ(map->minZoomLevel(), 2);
    }

    // 14.7 tells truncation from rounding, which would give 15.
    map->setZoomLevel(14.7);
    EXPECT_DOUBLE_EQ(map->baseMapView()->zoomLevel(), 14) << "truncated";
    EXPECT_EQ(map->zoomLevel(), 14);

    // A source with a maximum of 18 lowers a deeper zoom at once and caps later requests.
    map->setIgnoreCommonMapType(true);
    map->setZoomLevel(20);
    // Proves that 20 was reached first, so the drop to 18 below can only come from the new
    // source's maximum.
    ASSERT_EQ(map->zoomLevel(), 20);
    map->setMapSource(makeSource(QStringLiteral("shallow"), 0, 18));
    EXPECT_EQ(map->zoomLevel(), 18);
    map->setZoomLevel(25);
    EXPECT_EQ(map->zoomLevel(), 18);
}

TEST_F(KRMapViewSourceTest, TheTwoPlatformSourcesDrawNoTilesAndATileSizeChangeRebuildsTheOverlayOnce)
{
    auto map = makeMap();
    map->setIgnoreCommonMapType(true);
    // The inner map draws this source itself: its satellite type is switched on and no tile
    // overlay is added.
    auto satellite = std::make_shared<KRMapSource>(QStringLiteral("10001"));
    satellite->setTileUrlTemplate({});
    map->setMapSource(satellite);
    EXPECT_EQ(map->baseMapView()->mapType(), platform::MapType::Satellite);
    EXPECT_EQ(tileOverlaysOn(*map), 0);

    map->setMapSource(source);
    KRTileOverlay *before = map->tileOverlay();
    ASSERT_TRUE(before);
    auto &center = platform::NotificationCenter::defaultCenter();
    // The note is posted with the source as its sender. The tile size is still 256, so the view
    // must keep the very same overlay object.
    center.post(MapfontsizeDidChangedNote{source}, source.get());
    EXPECT_EQ(map->tileOverlay(), before) << "nothing changed, nothing rebuilt";
    source->setTileSize(512);
    center.post(MapfontsizeDidChangedNote{source}, source.get());
    ASSERT_NE(map->tileOverlay(), nullptr);
    // The size proves the rebuild. Comparing with the old pointer would not, since a new overlay
    // may be allocated at a freed address.
    EXPECT_EQ(map->tileOverlay()->tileSize(), QSize(512, 512));
    KRTileOverlay *rebuilt = map->tileOverlay();
    center.post(MapfontsizeDidChangedNote{source}, source.get());
    EXPECT_EQ(map->tileOverlay(), rebuilt) << "the same size again does nothing";
    EXPECT_EQ(tileOverlaysOn(*map), 1);
}

TEST_F(KRMapViewSourceTest, ViewsFollowTheCommonSourceUnlessTheyIgnoreIt)
{
    auto following = makeMap();
    auto ignoring = makeMap();
    ignoring->setIgnoreCommonMapType(true);
    const KRMapSourcePtr next = makeSource(QStringLiteral("next"));
    KRMapViewData::sharedInstance().setMapSource(next);
    EXPECT_EQ(following->mapSource(), next);
    EXPECT_EQ(ignoring->mapSource(), source);

    // Following again does not adopt the common source until it changes.
    ignoring->setIgnoreCommonMapType(false);
    // Clearing the flag only lets later changes through: the view keeps its source although the
    // common one is already "next".
    EXPECT_EQ(ignoring->mapSource(), source);
    const KRMapSourcePtr third = makeSource(QStringLiteral("third"));
    KRMapViewData::sharedInstance().setMapSource(third);
    EXPECT_EQ(ignoring->mapSource(), third);
    EXPECT_EQ(following->mapSource(), third);
}

TEST_F(KRMapViewSourceTest, StartUpPicksTheStoredSourceOrFallsBackAndSetsTheAppearance)
{
    struct Case
    {
        QString stored;
        QString expected;
        // The setting as it must read after start-up. It differs from the expected source for an
        // unknown id, which is kept although the default is shown.
        QString storedAfter;
        const char *why;
    };
    const Case cases[] = {
        {QString(), "10005", "10005", "nothing stored: the default, and it is stored"},
        {"10000", "10005", "10005", "the platform's street map has no tiles here"},
        {"10001", "10005", "10005", "nor has its satellite map"},
        {"nonexistent", "10005", "nonexistent", "an unknown source shows the default but stays the choice"},
        {"10002", "10002", "10002", "a template source stays"},
    };
    for (const Case &c : cases) {
        auto &settings = SettingManager::defaultManager();
        settings.setDefaultMapSourceId(c.stored);
        // Rotation is on for the first row only, so both values of the switch are seen to arrive
        // in the appearance instance.
        settings.setEnableMapRotate(c.stored.isEmpty());
        // Reads the settings, so both must be written before this call.
        KRMapView::setupDefaultMapSource();
        const KRMapSourcePtr common = KRMapViewData::sharedInstance().mapSource();
        ASSERT_TRUE(common) << c.why;
        EXPECT_EQ(common->uuid(), c.expected) << c.why;
        EXPECT_EQ(settings.defaultMapSourceId(), c.storedAfter) << c.why;
        const KRMapView &defaults = KRMapView::appearance();
        EXPECT_EQ(defaults.isRotateEnabled(), c.stored.isEmpty()) << c.why;
        EXPECT_TRUE(defaults.showsUserLocation());
        EXPECT_EQ(defaults.userTrackingMode(), 0);
    }
    for (const KRMapSourcePtr &choice : KRMapView::selectableMapSources())
        EXPECT_TRUE(choice->uuid() != "10000" && choice->uuid() != "10001") << "never offered";
    // Exactly the two platform sources are left out; any other source missing from the choice
    // would break this count.
    EXPECT_EQ(KRMapView::selectableMapSources().size(), KRMapSourceManager::defaultManager().getMapSouce().size() - 2);
}

TEST_F(KRMapViewSourceTest, TheAppearanceInstanceAndDetachedGettersAnswerFromTheirCaches)
{
    KRMapView &defaults = KRMapView::appearance();
    // With no inner map behind it, this instance can only answer from the values it has stored.
    EXPECT_FALSE(defaults.baseMapView());
    EXPECT_FALSE(defaults.isActivedSharedView());
    EXPECT_TRUE(defaults.takeSnapshot().isNull());
    defaults.setCenterCoordinate({10, 20});
    EXPECT_EQ(defaults.centerCoordinate().latitude, 10);
    // Latitude 95 lies beyond the pole at 90, so the whole request is dropped and the centre set
    // before remains.
    defaults.setCenterCoordinate({95, 20});
    EXPECT_EQ(defaults.centerCoordinate().latitude, 10) << "an invalid centre is ignored";
    EXPECT_EQ(defaults.convertPointToCoordinateFromView({5, 5}).latitude, 0);

    auto map = makeMap({40, 116}, 12);
    const QImage snapshot = map->takeSnapshot();
    // The image is in device pixels: at a ratio of 2, a 375 x 667 view gives 750 x 1334.
    EXPECT_EQ(snapshot.size(), map->size() * snapshot.devicePixelRatio());
}

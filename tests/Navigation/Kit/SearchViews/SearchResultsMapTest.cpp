#include "Controls/Style/Palette.h"
#include "Navigation/Services/Engine/SearchViewsTestSupport.h"

#include "Controls/Overlays/ShownMessages.h"

#include "Base/Text/ValueFormatting.h"
#include "Navigation/Services/Routes/ScreenRoutes.h"
#include "Core/Setting/SettingManager.h"
#include "Map/Services/Location/KRLocationConverter.h"
#include "Map/Services/Location/KRLocationService.h"
#include "Map/Kit/MainMap/TrackMainViewController.h"
#include "Map/Kit/Terrain/ContourTaskRemindView.h"
#include "Navigation/Kit/SearchViews/LocationSearchSowResultViewController.h"
#include "Navigation/Screens/SearchViews/LocationSearchViewController.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Map/AnnotationView.h"
#include "Points/Screens/Editor/PoiEditorViewController.h"
#include "Points/Services/Model/InterestPointData.h"
#include "Points/PointsRoutes.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using testing_support::lastShownMessage;
using testing_support::waitUntil;

namespace {

// City and district are the same for every place, and the card and editor tests expect them joined
// in front of the name.
PlaceInfo place(const QString &name, double lat, double lon)
{
    PlaceInfo p;
    p.name = name;
    p.latitude = lat;
    p.longitude = lon;
    p.city = QStringLiteral("武汉市");
    p.district = QStringLiteral("武昌区");
    return p;
}

// No single place spans the box: the first is the westernmost, the second the northernmost, the
// third both the southernmost and the easternmost. Framing them therefore has to look at all
// three.
const QList<PlaceInfo> kThree = {place(QStringLiteral("黄鹤楼"), 30.5440, 114.3020), place(QStringLiteral("东湖"), 30.5600, 114.3800),
                                 place(QStringLiteral("光谷"), 30.5050, 114.4000)};

// A screen the links open, standing for the screens other parts of the application provide.
class Stand : public platform::ViewController
{
public:
    // Keeps the arguments the link was called with, so a test can check them; the name stays empty
    // where a link passes only a coordinate.
    explicit Stand(const platform::LocationCoordinate2D &c, const QString &n = {}) : coordinate(c), name(n) {}
    platform::LocationCoordinate2D coordinate;
    QString name;
};

} // namespace

class SearchResultsMapTest : public SearchScreenTest
{
protected:
    void TearDown() override
    {
        // The links are shared by all screens of the class, so they are emptied to keep one test's
        // factories out of the next.
        LocationSearchSowResultViewController::links() = {};
        TrackMainViewController::links() = {};
        SearchScreenTest::TearDown();
    }

    // Title and places are set before the screen is opened, so its first layout already has them.
    LocationSearchSowResultViewController *open(const QList<PlaceInfo> &places, const QString &title = QStringLiteral("武汉"))
    {
        auto *screen = new LocationSearchSowResultViewController;
        screen->setTitle(title);
        screen->setPlaceInfos(places);
        return openScreen(screen);
    }
    // The places' indexes of the plain markers on the map, and where the selection marker stands.
    static QList<qint64> plainMarkers(LocationSearchSowResultViewController *screen)
    {
        QList<qint64> nums;
        for (const platform::AnnotationPtr &a : screen->mapView()->annotations()) {
            auto r = std::dynamic_pointer_cast<SearchResultAnnotation>(a);
            // Other kinds of annotation fail the cast and are skipped, as is the selection marker.
            if (r && !r->isSelect())
                nums << r->num();
        }
        // Sorted so that expectations don't depend on the order in which the map holds its
        // annotations.
        std::sort(nums.begin(), nums.end());
        return nums;
    }
    static int selectionMarkers(LocationSearchSowResultViewController *screen)
    {
        int n = 0;
        for (const platform::AnnotationPtr &a : screen->mapView()->annotations()) {
            auto r = std::dynamic_pointer_cast<SearchResultAnnotation>(a);
            // Adds 1 for a selection marker and 0 for anything else; the null check comes first
            // because the cast can fail.
            n += r && r->isSelect();
        }
        return n;
    }
    // Moves the cards and then reports the end of the drag and of the deceleration by hand, so the
    // screen must cope with hearing of one stop twice. The page may be a fraction.
    static void pageTo(LocationSearchSowResultViewController *screen, double page)
    {
        screen->collectionView()->setContentOffset(QPointF(page * screen->view()->width(), 0));
        screen->scrollViewDidEndDragging(screen->collectionView(), false);
        screen->scrollViewDidEndDecelerating(screen->collectionView());
    }
    // Asks the screen for the cell again on every call, so a card fetched after the links have
    // changed is set up with the new ones.
    static SearchLocationInfoCell *card(LocationSearchSowResultViewController *screen, int index)
    {
        return static_cast<SearchLocationInfoCell *>(screen->cellForItemAtIndexPath(screen->collectionView(), {index, 0}));
    }
    // The default tolerance of 1e-6 degrees is about 0.1 m of latitude; a tolerance of 0 demands
    // the same numbers.
    static void expectNear(const platform::LocationCoordinate2D &a, const platform::LocationCoordinate2D &b, double tolerance = 1e-6)
    {
        EXPECT_NEAR(a.latitude, b.latitude, tolerance);
        EXPECT_NEAR(a.longitude, b.longitude, tolerance);
    }
};

TEST_F(SearchResultsMapTest, OnePlaceShowsOnlyTheMarkerCentredAtLevel15)
{
    LocationSearchSowResultViewController *screen = open({kThree.first()}, QStringLiteral("黄鹤楼"));
    // The only place is the selected one, and a selected place has no plain marker beside the
    // selection marker.
    EXPECT_TRUE(plainMarkers(screen).isEmpty());
    EXPECT_EQ(selectionMarkers(screen), 1);
    expectNear(screen->mapView()->centerCoordinate(), {kThree[0].latitude, kThree[0].longitude}, 1e-5);
    EXPECT_EQ(screen->mapView()->zoomLevel(), 15);
    EXPECT_EQ(screen->numberOfSectionsInCollectionView(screen->collectionView()), 1);
    // The opening title is indented by four spaces, whereas the title set by paging is the bare
    // place name.
    EXPECT_EQ(screen->searchView()->searchTitle(), QStringLiteral("    黄鹤楼"));
    EXPECT_EQ(screen->searchView()->rightBtn()->text(), QStringLiteral("关闭"));
    // The cards take the lowest 130 of the 667 height and the map ends where they begin, at 537.
    EXPECT_EQ(screen->collectionView()->geometry(), QRect(0, 667 - 130, 375, 130));
    EXPECT_EQ(screen->mapView()->geometry(), QRect(0, 0, 375, 667 - 130));
}

TEST_F(SearchResultsMapTest, ThreePlacesFrameTheirBoxAndPagingMovesTheMarker)
{
    LocationSearchSowResultViewController *screen = open(kThree);
    // Place 0 is selected at the start, so the plain markers are those of places 1 and 2.
    EXPECT_EQ(plainMarkers(screen), (QList<qint64>{1, 2}));
    EXPECT_EQ(selectionMarkers(screen), 1);
    expectNear(screen->selSearchAnn()->coordinate(), {kThree[0].latitude, kThree[0].longitude});
    // The region asked for is 1.5 times the box; the map shows at least that much.
    const platform::CoordinateRegion region = screen->mapView()->region();
    // The centre is the middle of the box, 30.5325 and 114.351, not the average of the three
    // places.
    expectNear(region.center, {(30.5600 + 30.5050) / 2, (114.3020 + 114.4000) / 2}, 1e-3);
    // The box is 0.055 degrees high, so at least 0.0825 is asked for; the factor 0.99 allows for
    // rounding in the map's zoom.
    EXPECT_GE(region.span.latitudeDelta, (30.5600 - 30.5050) * 1.5 * 0.99);
    EXPECT_GE(region.span.longitudeDelta, (114.4000 - 114.3020) * 1.5 * 0.99);
    testing_support::renderToPng(*windowWidget(), QStringLiteral("Navigation/LocationSearchSowResultViewController"));

    // Read before paging, since centring on another place must not change the zoom.
    const double zoom = screen->mapView()->zoomLevel();
    pageTo(screen, 2);
    EXPECT_EQ(screen->selIndex(), 2);
    // The marker left behind becomes plain again: 0 returns and 2 drops out.
    EXPECT_EQ(plainMarkers(screen), (QList<qint64>{0, 1}));
    EXPECT_EQ(selectionMarkers(screen), 1);
    expectNear(screen->selSearchAnn()->coordinate(), {kThree[2].latitude, kThree[2].longitude});
    expectNear(screen->mapView()->centerCoordinate(), {kThree[2].latitude, kThree[2].longitude}, 1e-5);
    EXPECT_EQ(screen->mapView()->zoomLevel(), zoom) << "the zoom stays";
    EXPECT_EQ(screen->searchView()->searchTitle(), QStringLiteral("光谷"));

    // A drag that ends on the same page, even part way to the next, changes nothing.
    pageTo(screen, 2.4);
    // The offset is 2.4 * 375 = 900, which still counts as page 2.
    EXPECT_EQ(screen->selIndex(), 2);
    EXPECT_EQ(plainMarkers(screen), (QList<qint64>{0, 1}));
}

TEST_F(SearchResultsMapTest, TappingAPlainMarkerPagesTheCardsAndTheMarkerItselfDoesNothing)
{
    LocationSearchSowResultViewController *screen = open(kThree);
    platform::AnnotationView *plain = screen->viewForAnnotation(screen->mapView(), screen->annotationArray()[1]);
    EXPECT_EQ(plain->image().size(), QSize(16, 21));
    // Shifting the image up by about half its height puts its foot on the coordinate: 10 for a
    // height of 21 here, 15 for 31 on the selection marker.
    EXPECT_EQ(plain->centerOffset(), QPointF(0, -10));
    screen->didSelectAnnotationView(screen->mapView(), plain);
    EXPECT_EQ(screen->selIndex(), 1);
    // A tap on a marker moves the cards too: index 1 is one card width of 375.
    EXPECT_EQ(screen->collectionView()->contentOffset(), QPointF(375, 0));
    EXPECT_EQ(plainMarkers(screen), (QList<qint64>{0, 2}));
    // The map itself keeps nothing selected; the choice lives in the screen's selIndex.
    EXPECT_TRUE(screen->mapView()->selectedAnnotations().isEmpty());

    platform::AnnotationView *marker = screen->viewForAnnotation(screen->mapView(), screen->selSearchAnn());
    EXPECT_EQ(marker->image().size(), QSize(24, 31));
    EXPECT_EQ(marker->centerOffset(), QPointF(0, -15));
    // This marker already stands for the current card, so index and offset must stay as the first
    // tap left them.
    screen->didSelectAnnotationView(screen->mapView(), marker);
    EXPECT_EQ(screen->selIndex(), 1);
    EXPECT_EQ(screen->collectionView()->contentOffset(), QPointF(375, 0));
}

TEST_F(SearchResultsMapTest, MarkersStandOnTheSameGroundInEveryMapSystem)
{
    for (quint32 system : {0u, 1u, 2u}) {
        SCOPED_TRACE(system);
        // The source is chosen before the screen opens, so the markers are placed in that system
        // from the start.
        useMapSource(system);
        LocationSearchSowResultViewController *screen = open(kThree);
        const auto want = KRLocationConverter::mapCoordinateFromGpsCoordinate({kThree[1].latitude, kThree[1].longitude}, system);
        expectNear(screen->annotationArray()[1]->coordinate(), want);
        expectNear(screen->mapCoordinateOfPlace(1), want);
        // Makes sure the conversion really moves the point in systems 1 and 2; otherwise the
        // comparisons above would also pass with unconverted coordinates.
        if (system != 0) {
            EXPECT_GT(std::abs(want.longitude - kThree[1].longitude), 1e-4) << "the map's own system";
        }
    }
}

TEST_F(SearchResultsMapTest, BarFollowsTheTerrainBannerLines)
{
    LocationSearchSowResultViewController *screen = open(kThree);
    struct Case
    {
        int showNum;
        int wantTop;
    };
    // Of the values tried, 0 and 1 put the bar at 23 and the others at 43. All cases run on one
    // screen, so the second 2 checks that the bar moves down again after it went up.
    const Case cases[] = {{2, 43}, {1, 23}, {2, 43}, {5, 43}, {-1, 43}, {0, 23}};
    for (const Case &c : cases) {
        // The geometry is read straight after posting, so the bar has to move during the post, not
        // on a later turn of the event loop.
        platform::NotificationCenter::defaultCenter().post(TerrainBannerRowsNote{c.showNum});
        EXPECT_EQ(screen->searchView()->geometry(), QRect(10, c.wantTop, 355, 35)) << c.showNum;
    }
}

TEST_F(SearchResultsMapTest, BackArrowReturnsTheSearchToItsHistoryAndTheTitleKeepsItsResults)
{
    int backs = 0;
    platform::NotificationCenter::defaultCenter().addObserver(kSearchSowResultBackNotification, nullptr,
                                                              [&](const platform::Notification &) { ++backs; });
    LocationSearchSowResultViewController *screen = open(kThree);
    // A click on the title leaves the screen without sending the back notification, which is what
    // tells the two ways out apart.
    screen->searchView()->searchTieleLab()->click();
    drain();
    EXPECT_EQ(backs, 0);
    EXPECT_EQ(navigation()->viewControllers().size(), 1);

    // The first screen has left the stack, so the back arrow is tried on a new one.
    screen = new LocationSearchSowResultViewController;
    screen->setPlaceInfos(kThree);
    navigation()->pushViewController(screen, false);
    drain();
    screen->searchView()->leftBtn()->click();
    drain();
    EXPECT_EQ(backs, 1);
    EXPECT_EQ(navigation()->viewControllers().size(), 1);

    // Close with no main map in the stack stays put.
    screen = new LocationSearchSowResultViewController;
    screen->setPlaceInfos(kThree);
    navigation()->pushViewController(screen, false);
    drain();
    screen->searchView()->rightBtn()->click();
    drain();
    EXPECT_EQ(navigation()->topViewController(), screen);
}

TEST_F(SearchResultsMapTest, CardShowsThePlaceAndOffersOnlyInstalledActions)
{
    // Format 1 is the one passed to the formatter for the expected coordinate text below.
    SettingManager::defaultManager().setJingweduFormat(1);
    // The user stands 0.01 degrees east of the first place, a little under a kilometre away.
    KRLocationService::sharedService().refrashFakeLocation(platform::Location(30.5440, 114.3120));
    LocationSearchSowResultViewController *screen = open(kThree);
    SearchLocationInfoCell *first = card(screen, 0);
    EXPECT_EQ(first->titleLab()->text(), QStringLiteral("黄鹤楼"));
    EXPECT_EQ(first->coorLab()->text(), *StringMap::formatedStringFromCoordinate(30.5440, 114.3020, 1));
    // The expected text is made with the same distance and formatting functions, so the test
    // checks how the card puts it together rather than the rounding.
    const double metres = platform::Location(30.5440, 114.3120).distanceFromLocation(platform::Location(30.5440, 114.3020));
    const QString distance = StringUtility::formatedStringFromDistance(float(metres));
    EXPECT_EQ(first->distanceLab()->property("plainText").toString(),
              QStringLiteral("距离我%1,武汉市武昌区黄鹤楼").arg(distance));
    // The label's text is markup with the distance in the brand colour; the plainText property
    // checked above holds the words alone.
    EXPECT_TRUE(first->distanceLab()->text().contains(QStringLiteral("%1\">%2<").arg(Palette::css(PaletteRole::Brand), distance)));
    // Without the navigation, tracks-around and sharing screens only the interest point is offered.
    EXPECT_EQ(first->bottomActions(), QList<int>{1});
    EXPECT_TRUE(first->shareBtn()->isHidden());

    LocationSearchSowResultViewController::Links &links = LocationSearchSowResultViewController::links();
    links.makeNavigationModeChooser = [](const platform::LocationCoordinate2D &c) { return new Stand(c); };
    links.makeTracksAround = [](const platform::LocationCoordinate2D &c) { return new Stand(c); };
    links.makeCoordinateShare = [](const platform::LocationCoordinate2D &c, const QString &n) { return new Stand(c, n); };
    // Fetched after the links were filled, because the actions on offer depend on which links
    // exist.
    SearchLocationInfoCell *second = card(screen, 1);
    EXPECT_EQ(second->bottomActions(), (QList<int>{0, 1, 2}));
    EXPECT_FALSE(second->shareBtn()->isHidden());
    testing_support::renderToPng(*windowWidget(), QStringLiteral("Navigation/LocationSearchSowResultViewController-card"));

    // The second argument is a position in the row of offered actions. Here position and action
    // number are both 2, but in the editor test position 0 leads to action 1.
    second->bottomClickView(second->bottomView(), 2);
    auto *around = dynamic_cast<Stand *>(navigation()->topViewController());
    ASSERT_TRUE(around);
    // Tolerance 0: the place's coordinate must be handed over without any conversion.
    expectNear(around->coordinate, {kThree[1].latitude, kThree[1].longitude}, 0);
    // Taken off so that the controller found on top after sharing can only be the one sharing
    // opened.
    navigation()->popViewController(false);

    // A copy, since the shared list of places is constant.
    PlaceInfo unnamed = kThree[2];
    unnamed.name.clear();
    screen->shareAction(unnamed);
    auto *share = dynamic_cast<Stand *>(navigation()->topViewController());
    ASSERT_TRUE(share);
    EXPECT_EQ(share->name, SearchLocationInfoCell::coordinateText(unnamed)) << "a nameless place is shared under its coordinate";
}

TEST_F(SearchResultsMapTest, GoThereRefusesATargetCloserThan50Metres)
{
    LocationSearchSowResultViewController::links().makeNavigationModeChooser = [](const platform::LocationCoordinate2D &c) {
        return new Stand(c);
    };
    const platform::LocationCoordinate2D user{30.5440, 114.3020};
    KRLocationService::sharedService().refrashFakeLocation(platform::Location(user.latitude, user.longitude));
    // Metres on the map's projection, as the distance is measured.
    auto northBy = [&](double metres) {
        // Measures a step of 0.001 degrees north and divides by it to get metres per degree. The
        // wanted metres divided by that give the latitude to add, so 49 becomes roughly 0.00044
        // degrees.
        const double perDegree = platform::MetersBetweenMapPoints(platform::MapPointForCoordinate(user),
                                                                  platform::MapPointForCoordinate({user.latitude + 0.001, user.longitude}))
                                 / 0.001;
        return place(QStringLiteral("近处"), user.latitude + metres / perDegree, user.longitude);
    };
    LocationSearchSowResultViewController *screen = open({northBy(49)});
    // 49 m is refused with a message and opens nothing; 50.5 m goes through. The half metre above
    // the limit keeps rounding from deciding the result.
    screen->gotoAction(northBy(49));
    EXPECT_EQ(lastShownMessage(screen->view()), QStringLiteral("距离当前位置太近,设置目的地无效"));
    EXPECT_EQ(navigation()->topViewController(), screen);
    screen->gotoAction(northBy(50.5));
    auto *chooser = dynamic_cast<Stand *>(navigation()->topViewController());
    ASSERT_TRUE(chooser);
    EXPECT_NEAR(chooser->coordinate.latitude, northBy(50.5).latitude, 1e-12) << "the WGS-84 target";
}

TEST_F(SearchResultsMapTest, InterestPointEditorIsPrefilledAndSavingComesBack)
{
    // The point editor's route alone, so that the cards offer no other action.
    PointsRoutes::install();
    // The route was installed first, because a card offers the interest point editor among its
    // actions when it is made.
    LocationSearchSowResultViewController *screen = open(kThree);
    SearchLocationInfoCell *second = card(screen, 1);
    second->bottomClickView(second->bottomView(), 0); // the interest point is the only action
    auto *editor = dynamic_cast<PoiEditorViewController *>(navigation()->topViewController());
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->title(), QStringLiteral("添加兴趣点"));
    const InterestPointDataPtr point = editor->pointData();
    ASSERT_TRUE(point);
    EXPECT_EQ(point->name(), QStringLiteral("东湖"));
    EXPECT_EQ(point->locationInfo(), QStringLiteral("武汉市武昌区东湖"));
    EXPECT_DOUBLE_EQ(point->coordinate().latitude(), kThree[1].latitude);
    EXPECT_DOUBLE_EQ(point->coordinate().longitude(), kThree[1].longitude);
    // An exact comparison, so the platform clock has to give the same time here as when the editor
    // was filled in.
    EXPECT_EQ(point->recordTime(), platform::Clock::now());
    editor->saveData();
    // Lets the return to the results finish before the stack is read.
    drain();
    EXPECT_EQ(navigation()->topViewController(), screen);
}

TEST_F(SearchResultsMapTest, MainMapSearchOpensTheResultsAndBackReturnsToTheHistory)
{
    // Fills the main map's links with the real screens; TearDown empties them again.
    ScreenRoutes::install();
    // Stops the test here if the link is empty, since it is called a few lines further down.
    ASSERT_TRUE(TrackMainViewController::links().makeLocationSearchViewController);
    server().routeJson("GET", kSuggestionPath,
                       suggestions({suggestion(QStringLiteral("黄鹤楼"), 30.5497, 114.3114), suggestion(QStringLiteral("户部巷"), 30.5480, 114.3020)}));
    auto *search = dynamic_cast<LocationSearchViewController *>(TrackMainViewController::links().makeLocationSearchViewController());
    ASSERT_TRUE(search);
    EXPECT_EQ(search->localSaveName(), QStringLiteral("TrackMainViewController"));
    openScreen(search);
    typing::type(search->searchBar(), QStringLiteral("黄鹤楼"));
    // The list can be null until the reply arrives, so it is tested before its size.
    ASSERT_TRUE(waitUntil([&] { return search->placeInfos() && search->placeInfos()->size() == 2; }));
    typing::key(search->searchBar(), Qt::Key_Return, QStringLiteral("\r"));
    drain();
    auto *results = dynamic_cast<LocationSearchSowResultViewController *>(navigation()->topViewController());
    ASSERT_TRUE(results);
    EXPECT_EQ(results->title(), QStringLiteral("黄鹤楼"));
    ASSERT_EQ(results->placeInfos().size(), 2);
    // Compared with the search screen's own list, so this checks the handover between the two
    // screens and not how the reply was read.
    EXPECT_DOUBLE_EQ(results->placeInfos()[0].latitude, search->placeInfos()->at(0).latitude) << "WGS-84 as handed over";

    results->searchView()->leftBtn()->click();
    drain();
    // Back uncovers the same search screen instead of opening another, now with an empty field and
    // its history showing the words just searched.
    EXPECT_EQ(navigation()->topViewController(), search);
    EXPECT_EQ(search->listType(), LocationSearchViewController::HistoryList);
    EXPECT_TRUE(search->searchBar()->text().isEmpty());
    EXPECT_EQ(search->searchHistoryItems(), QStringList{"黄鹤楼"});
}

/*
 * Exercises trip guidance end to end, feeding position fixes and calling the screens' own
 * handlers, then checking what is spoken, drawn, stored and opened. The usual path is to open the
 * main map, give a first fix, push a settings, chooser or route search screen and confirm there.
 * The outcome is then read from NavigationManager, whose status is 1 while a navigation runs and 0
 * otherwise, and from the main map's MainMapNavigationState. Engine, settings, speaker and user
 * defaults are shared by the whole process, so the order of steps within a case matters. drain()
 * stands between an action and the checks that need its queued work done.
 */
#include "Navigation/Services/Engine/GuidanceTestSupport.h"

#include "Controls/Icons/Icons.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Core/Setting/SettingManager.h"
#include "Map/Screens/MainMap/MainMapNavigationState.h"
#include "Map/Services/BaseMap/RouteAnnotation.h"
#include "Navigation/Screens/Guidance/GuidanceSupport.h"
#include "Navigation/Screens/Guidance/LineNavigationTableViewController.h"
#include "Navigation/Logic/Guidance/SchemeHandlerQuery.h"
#include "Navigation/Screens/Guidance/TrackNavigationHelper.h"
#include "Navigation/Screens/Guidance/TrackNavigationSettingViewController.h"
#include "Navigation/Screens/Guidance/UseOtherAppNavigateController.h"
#include "Navigation/Services/Records/KDTrackNavigation.h"
#include "Navigation/Screens/RoutePlanning/LineSearchViewController.h"
#include "Navigation/Services/RoutePoints/KDRoutePointManager.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Shared.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Map/Screens/View/_MYMapView.h"
#include "Platform/Map/AnnotationView.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/TabBarController.h"
#include "Platform/UI/TableViewCell.h"
#include "Navigation/NavigationRoutes.h"
#include "Tracks/Screens/List/TrackChoiceViewController.h"
#include "support/TestUtilities.h"
#include "Navigation/Screens/NavigationStyle.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

using testing_support::HttpResponse;
using testing_support::lastShownMessage;
using testing_support::renderToPng;
using testing_support::waitUntil;

namespace {

// Other kinds of annotation can stand in the same list: the cast gives null for them, so they are
// passed over instead of being counted.
int countOf(const KRAnnotationList &annotations, RouteAnnotation::NodeType type)
{
    int n = 0;
    for (const auto &a : annotations)
        if (const auto route = std::dynamic_pointer_cast<RouteAnnotation>(a); route && route->type() == type)
            ++n;
    return n;
}

// Presses the first visible button below root whose text is exactly title, and returns false when
// there is none, so a caller can assert that an alert was really up. It returns straight after the
// click, because the click may destroy the buttons whose pointers the list still holds.
bool clickButton(QWidget *root, const QString &title)
{
    for (QAbstractButton *button : root->findChildren<QAbstractButton *>()) {
        if (button->text() == title && button->isVisible()) {
            button->click();
            return true;
        }
    }
    return false;
}

} // namespace

// ---- a navigation along a track, driven by fixes through the main map ---------------------

TEST_F(GuidanceTest, TrackNavigationWarnsOffRouteWelcomesBackAndEndsAtTheDestination)
{
    openMainMap();
    // One segment running 1000 m north, with a single mark halfway. The counts of one guide line
    // and one guide mark point further down come from this.
    const KorvaTrackInfoPtr track = storeTrack({{0, 1000}}, {mark(QStringLiteral("桥头"), 500)});
    fix(0);

    auto *settings = new TrackNavigationSettingViewController;
    settings->setTrackInfo(track);
    push(settings);
    EXPECT_EQ(settings->title(), QStringLiteral("轨迹导航"));
    ASSERT_TRUE(waitUntil([&] { drain(); return settings->lines().size() == 1; }));
    // The condition never holds, so this simply keeps draining until the limit of 300 runs out;
    // the false result is expected and ignored.
    waitUntil([&] { drain(); return false; }, 300); // line tiles are drawn on the workers
    renderToPng(*windows.last(), QStringLiteral("Navigation/TrackNavigationSettingViewController"));
    {
        // The map is fitted to the track once it has its shown size: both ends inside, without zooming far out.
        QXMapView *map = settings->mapView();
        // visibleMapRect() is in map points, so both track ends are converted with the coordinate
        // system this map uses. Converting with another system would shift the points and make the
        // comparison meaningless.
        const quint32 system = guidance::coordinateSystemOf(map);
        const platform::MapPoint start = guidance::mapPointOf(at(0), system);
        const platform::MapPoint end = guidance::mapPointOf(at(1000), system);
        const platform::MapRect shown = map->visibleMapRect();
        EXPECT_TRUE(shown.contains(start));
        EXPECT_TRUE(shown.contains(end));
        // The track runs due north, so its whole extent lies in y. A shown height below four times
        // that extent means the track fills more than a quarter of the map's height.
        EXPECT_LT(shown.height(), 4 * std::abs(end.y - start.y));
    }
    settings->confirmBtnClick();
    drain();

    NavigationManager &engine = NavigationManager::sharedManager();
    ASSERT_EQ(engine.status(), 1u);
    EXPECT_EQ(screen_stack()->topViewController(), screen) << "confirm returns to the main map";
    MainMapNavigationState *state = screen->navigationState();
    // The state is dereferenced from here on, so a missing one has to end the test instead of
    // crashing it.
    ASSERT_TRUE(state);
    EXPECT_EQ(state->guideLines.size(), 1);
    EXPECT_EQ(state->guideMarkPointArray.size(), 1);
    ASSERT_TRUE(state->targetMark);
    EXPECT_TRUE(screen->mapView()->annotations().contains(state->targetMark));
    EXPECT_TRUE(state->targetPolyline) << "the straight line from the user to the destination";
    ASSERT_FALSE(spoken().isEmpty());
    EXPECT_TRUE(spoken().first().startsWith(QStringLiteral("开始导航"))) << spoken().join('|').toStdString();

    // 60 m along the track and 5 m beside it. The welcome-back phrase belongs to a return after a
    // warning, and none has been given yet.
    fix(60, 5);
    EXPECT_FALSE(spoken().contains(QStringLiteral("您已回到航线"))) << "coming onto the line the first time says nothing";
    // 400 m to the side is far off the line: the label, the spoken phrase and one vibration all
    // follow from this single fix.
    fix(100, 400);
    ASSERT_TRUE(state->navigationWarningLab);
    EXPECT_TRUE(state->navigationWarningLab->isVisible());
    EXPECT_EQ(state->navigationWarningLab->text(), QStringLiteral("偏离航线!"));
    EXPECT_TRUE(spoken().contains(QStringLiteral("请注意，你已经偏离航线")));
    renderToPng(*windows.last(), QStringLiteral("Navigation/TrackMainViewController-offRoute"));

    // 10 m beside the line counts as on it again. Since a warning came before, the label is hidden
    // and this time the return is announced.
    fix(250, 10);
    EXPECT_FALSE(state->navigationWarningLab->isVisible());
    EXPECT_TRUE(spoken().contains(QStringLiteral("您已回到航线")));

    // 20 m short of the end at 1000 m: arrival is decided by nearness, so the user need not reach
    // the exact point. The engine goes back to status 0 on its own, without stopNavigation().
    fix(980);
    EXPECT_EQ(engine.status(), 0u);
    EXPECT_TRUE(spoken().contains(QStringLiteral("到达目的地附近，本次指引结束")));
    EXPECT_EQ(vibrations, 1 + 1) << "one for the warning, one for the arrival";
    EXPECT_TRUE(state->guideLines.isEmpty());
    EXPECT_TRUE(state->guideMarkPointArray.isEmpty());
    ASSERT_TRUE(state->navigationNotView);
    EXPECT_EQ(state->navigationNotView->geometry().y(), 54) << "no recording: the banner sits high";
    EXPECT_TRUE(screen->mapView()->annotations().contains(state->targetMark)) << "the destination stays until confirmed";
    renderToPng(*windows.last(), QStringLiteral("Navigation/TrackMainViewController-arrived"));

    // Confirming takes the destination off the map and closes the banner. The banner goes by
    // deferred deletion, so that event type is delivered explicitly; otherwise navigationNotView
    // could still be set when it is checked below.
    state->navigationNotView->okButton()->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(screen->mapView()->annotations().contains(state->targetMark));
    EXPECT_FALSE(state->navigationNotView);
}

// A trip's choices are looked for in three places: the engine, the speaker's trip voice and the
// stored KDTrackNavigation record. SettingManager must come out with the values it had before.
TEST_F(GuidanceTest, TripSwitchesStayWithTheTripAndNeverRewriteTheSettings)
{
    openMainMap();
    const KorvaTrackInfoPtr track = storeTrack({{0, 1000}});
    SettingManager &global = SettingManager::defaultManager();
    // With the global voice off, whatever is heard during this trip can only come from the trip's
    // own voice. That is what gives the arrival check and the final silence check their meaning.
    global.setIsVoiceBroadcastOpen(false);
    fix(0);

    auto *settings = new TrackNavigationSettingViewController;
    settings->setTrackInfo(track);
    push(settings);
    settings->setSwitch(TrackNavigationSettingViewController::OutRouteAlarmRow, false);
    // Reverse is switched on and off again, so the trip must run to the original end. The arrival
    // at 980 m further down depends on the destination having moved back from 0 to 1000 m.
    settings->setSwitch(TrackNavigationSettingViewController::ReverseRow, true);
    EXPECT_EQ(settings->targetGpsCoord().latitude, at(0).latitude) << "reverse moves the track's destination to its start";
    settings->setSwitch(TrackNavigationSettingViewController::ReverseRow, false);
    settings->confirmBtnClick();
    drain();

    EXPECT_TRUE(global.isDepartureRouteBroadcastOpen()) << "the global off-route switch is left alone";
    EXPECT_FALSE(global.isVoiceBroadcastOpen()) << "the global voice switch is left alone";
    NavigationManager &engine = NavigationManager::sharedManager();
    ASSERT_EQ(engine.status(), 1u);
    EXPECT_FALSE(engine.offRouteWarningOpen());
    EXPECT_TRUE(engine.markPointSoundOpen());
    EXPECT_TRUE(TextSpeaker::sharedInstance().tripVoiceOpen()) << "announcements on: the trip speaks";

    // First a fix on the line, then the same 400 m detour that raises the warning in the test
    // above. The silence is therefore due to the switch and not to a detour that is too small.
    fix(60);
    fix(100, 400);
    EXPECT_FALSE(spoken().contains(QStringLiteral("请注意，你已经偏离航线"))) << "this trip has no off-route alarm";

    // The switches must have reached the store as well, since a trip resumed after a restart takes
    // them from there.
    const auto stored = KDTrackNavigation::getTrackNavigationDataInDB({});
    ASSERT_TRUE(stored);
    ASSERT_EQ(stored->size(), 1) << "one record, rewritten by each trip";
    EXPECT_FALSE(stored->first()->openDeviateWarning());
    EXPECT_TRUE(stored->first()->openMarkPointSound());

    // Order matters inside the engine here: the arrival has to be spoken before the trip voice is
    // closed. With the global voice off, closing it first would swallow the phrase.
    fix(980);
    EXPECT_EQ(engine.status(), 0u);
    EXPECT_TRUE(spoken().contains(QStringLiteral("到达目的地附近，本次指引结束")))
        << "the trip's own voice says the arrival before it ends: " << spoken().join('|').toStdString();
    EXPECT_FALSE(TextSpeaker::sharedInstance().tripVoiceOpen()) << "the trip's voice ends with the trip";
    // The number of phrases is taken before one more is offered. It must not grow, because the
    // trip voice is closed and the global switch is still off.
    const qsizetype said = spoken().size();
    TextSpeaker::sharedInstance().speakText(QStringLiteral("之后"));
    drain();
    EXPECT_EQ(spoken().size(), said) << "after the trip the global switch rules again";
}

TEST_F(GuidanceTest, SettingsScreenDisablesPostsAndReverseForSeveralSegmentsAndRefusesAShortTrackPosts)
{
    openMainMap();
    fix(0);
    auto *split = new TrackNavigationSettingViewController;
    // Two segments with a gap between 400 and 600 m, so there is no single continuous line. The
    // target is given separately and lies inside the second segment.
    split->setTrackInfo(storeTrack({{0, 400}, {600, 1000}}));
    split->setTargetGpsCoord(at(800));
    push(split);
    EXPECT_TRUE(split->cellDataArray()[TrackNavigationSettingViewController::MilepostRow]->disabled);
    EXPECT_TRUE(split->cellDataArray()[TrackNavigationSettingViewController::ReverseRow]->disabled);
    EXPECT_FALSE(split->isTrackNav());
    screen_stack()->popViewController(false);
    drain();

    auto *shortTrack = new TrackNavigationSettingViewController;
    shortTrack->setTrackInfo(storeTrack({{0, 500}}));
    push(shortTrack);
    // The track is 500 m long, under the 1 km the message names. Asking for the posts shows the
    // message and leaves the row off, so neither the cell nor isShowMilepost() may keep the
    // requested true.
    shortTrack->setSwitch(TrackNavigationSettingViewController::MilepostRow, true);
    EXPECT_EQ(lastShownMessage(shortTrack->view()), QStringLiteral("总里程小于1公里，不显示里程碑"));
    EXPECT_FALSE(shortTrack->cellDataArray()[TrackNavigationSettingViewController::MilepostRow]->on);
    EXPECT_FALSE(shortTrack->isShowMilepost());

    // Only 20 m remain to the end at 500 m, so confirming must be refused. The screen stays up
    // with its message and the engine is never started.
    fix(480);
    shortTrack->confirmBtnClick();
    EXPECT_EQ(lastShownMessage(shortTrack->view()), QStringLiteral("目的地距离当前位置太近，无法导航"));
    EXPECT_EQ(NavigationManager::sharedManager().status(), 0u);
}

// ---- the mode chooser --------------------------------------------------------------------

TEST_F(GuidanceTest, ChooserRefusesATargetWithinFiftyMetresAndStartsAStraightLineBeyond)
{
    openMainMap();
    fix(0);
    struct Case { double north; bool starts; const char *why; };
    // The refused targets come first on purpose: nothing stops the navigation begun by the last
    // case, so its status of 1 would spoil any refusal checked after it. 49.9 probes just under
    // the limit of 50 m, and 0 covers a target equal to the user's position.
    const Case cases[] = {
        {49.9, false, "inside 50 m"},
        {0, false, "the user's own spot"},
        {5000, true, "far away still starts"},
    };
    for (const Case &c : cases) {
        auto *chooser = new LineNavigationTableViewController;
        chooser->setTargetGpsCoord(at(c.north));
        push(chooser);
        // Starts the straight-line navigation directly, with no settings screen in between. On
        // success the stack is back at the main map and the first tab is selected.
        chooser->noSettingNavigation();
        drain();
        EXPECT_EQ(NavigationManager::sharedManager().status() == 1, c.starts) << c.why;
        if (c.starts) {
            EXPECT_EQ(screen_stack()->topViewController(), screen) << c.why;
            EXPECT_EQ(tabs->selectedIndex(), 0);
        } else {
            EXPECT_EQ(lastShownMessage(chooser->view()), QStringLiteral("目的地距离当前位置太近，无法导航")) << c.why;
            // A refused chooser stays on the stack, so it is removed here to let the next case
            // begin from the main map again.
            screen_stack()->popToRootViewController(false);
            drain();
        }
    }
}

// Other subsystems' screens open the chooser through its route, onto their own stack.
TEST_F(GuidanceTest, TheChooserRouteTakesItsTargetOntoTheAskingScreensStack)
{
    openMainMap();
    fix(0);
    // A plain view controller stands in for the asking screen, which shows that the route needs
    // nothing from the screen beyond its place on a stack.
    auto *host = new platform::ViewController;
    push(host);
    NavigationRoutes::shared().openNavigationChooser(host, at(800));
    drain();
    auto *chooser = qobject_cast<LineNavigationTableViewController *>(screen_stack()->topViewController());
    ASSERT_NE(chooser, nullptr);
    EXPECT_DOUBLE_EQ(chooser->targetGpsCoord().latitude, at(800).latitude);
    EXPECT_DOUBLE_EQ(chooser->targetGpsCoord().longitude, at(800).longitude);
    // The host must be directly beneath the chooser: the route pushes onto the stack and does not
    // replace the screen that asked.
    EXPECT_EQ(screen_stack()->viewControllers().at(screen_stack()->viewControllers().size() - 2), host);
}

TEST_F(GuidanceTest, ChooserListsFourWaysAndRefusesATrackWithoutData)
{
    openMainMap();
    fix(0);
    auto *chooser = new LineNavigationTableViewController;
    // 800 m is deliberately not the end of the 1000 m track chosen later, so the check on the
    // settings screen can tell the chooser's target from the track's own end.
    chooser->setTargetGpsCoord(at(800));
    push(chooser);
    ASSERT_EQ(chooser->tableView()->numberOfSections(), 3);
    EXPECT_EQ(chooser->tableView()->numberOfRowsInSection(1), 2);
    EXPECT_EQ(chooser->trackNavCellData()->titleText, QStringLiteral("使用历史轨迹导航"));
    renderToPng(*windows.last(), QStringLiteral("Navigation/LineNavigationTableViewController"));

    // Marks alone give no line to follow: without a point the track's data counts as lost.
    struct Lost { bool emptySegment; int marks; const char *why; };
    const Lost lost[] = {
        {false, 0, "neither segments nor marks"},
        {false, 1, "a mark but no segment"},
        {true, 2, "marks and a segment without points"},
    };
    for (const Lost &c : lost) {
        auto empty = KorvaTrackInfo::create();
        // The track holds its segments and marks weakly: they live for the case.
        auto segments = std::make_shared<TrackSegmentList>();
        // The list then has one entry but still no point. Testing only whether the segment list is
        // empty would let this track through.
        if (c.emptySegment)
            segments->append(TrackSegment());
        TrackPointDataList list;
        // c.marks decides how many equal marks are added: 0 leaves the list empty, and 2 shows
        // that even several marks do not make up for missing points.
        for (int i = 0; i < c.marks; ++i)
            list << mark(QStringLiteral("桥头"), 500);
        const auto marks = std::make_shared<const TrackPointDataList>(list);
        empty->setTrackSegments(segments);
        empty->setPlaceMarks(marks);
        chooser->didSelectTrack(empty);
        drain();
        // Finding the button is the proof that the alert came up, and pressing it closes the alert
        // so that the next case meets a clear screen.
        ASSERT_TRUE(clickButton(windows.last().get(), QStringLiteral("确定"))) << "the data-lost alert: " << c.why;
        drain();
        EXPECT_EQ(screen_stack()->topViewController(), chooser) << "no settings: " << c.why;
    }

    const KorvaTrackInfoPtr track = storeTrack({{0, 1000}});
    chooser->didSelectTrack(track);
    drain();
    auto *settings = qobject_cast<TrackNavigationSettingViewController *>(screen_stack()->topViewController());
    ASSERT_TRUE(settings);
    EXPECT_DOUBLE_EQ(settings->targetGpsCoord().latitude, at(800).latitude) << "the chooser's target, not the track's end";
    EXPECT_FALSE(ViewControllerProgress::isLoading(chooser)) << "the settings screen ends the chooser's overlay";

    screen_stack()->popViewController(false);
    drain();
    chooser->trackChoice();
    drain();
    // Either sign is accepted: the chooser found among the window's children, or any controller
    // presented on the tabs.
    EXPECT_TRUE(windows.last()->findChild<TrackChoiceViewController *>() || tabs->presentedViewController())
        << "the track chooser is presented";
    EXPECT_FALSE(ViewControllerProgress::isLoading(chooser)) << "its loading ends the chooser's overlay";
    // The presented track chooser is closed before the next way is tried, so that the hand-off
    // screen is pushed with nothing presented over the tabs.
    tabs->dismissViewController(false);
    drain();
    chooser->otherAppNavigation();
    drain();
    EXPECT_TRUE(qobject_cast<UseOtherAppNavigateController *>(screen_stack()->topViewController()));
}

// ---- hand-off to other map applications ----------------------------------------------------

TEST_F(GuidanceTest, HandOffOpensEachInstalledApplicationInItsOwnCoordinateSystem)
{
    openMainMap();
    fix(0);
    QStringList opened;
    platform::Application::sharedApplication().setExternalURLOpener([&](const QUrl &url) {
        opened << url.toString();
        return true;
    });
    // Answers in place of the desktop's own handler list, so the result does not depend on the
    // machine. Every scheme counts as installed except qqmap, which makes the third row the
    // missing application.
    SchemeHandlerQuery::setQuery([](const QString &scheme) { return scheme != QLatin1String("qqmap"); });

    auto *handOff = new UseOtherAppNavigateController;
    const platform::LocationCoordinate2D target = at(3000);
    handOff->setTargetGpsCoord(target);
    push(handOff);
    EXPECT_TRUE(handOff->isCanOpenBaiduMap());
    EXPECT_TRUE(handOff->isCanOpenGaodeMap());
    EXPECT_FALSE(handOff->isCanOpenTencentMap());
    renderToPng(*windows.last(), QStringLiteral("Navigation/UseOtherAppNavigateController"));
    // Each application shows the map glyph in its own colour, not a letter badge.
    const QColor tints[3] = {NavigationStyle::otherAppBlue(), NavigationStyle::otherAppSky(), NavigationStyle::otherAppGreen()};
    // Equal cache keys mean that both images share the same data, so the cell must have got its
    // picture from the icon cache with the same size, tint and scale. A letter badge or another
    // tint would have a different key.
    for (int row = 0; row < 3; ++row) {
        platform::TableViewCell *cell = handOff->cellForRowAtIndexPath(handOff->tableView(), {0, row});
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->imageView()->image().cacheKey(), Icons::image(IconId::OtherMapApp, 40, tints[row], 1).cacheKey())
            << "row " << row;
    }

    // Three taps should give two URLs: rows 0 and 1 open one each, while row 2 only shows the
    // message naming the missing application.
    for (int row = 0; row < 3; ++row)
        handOff->didSelectRowAtIndexPath(handOff->tableView(), {0, row});
    // Both hooks outlive this function and the opener refers to the local list, so they are taken
    // off before the next ASSERT, which returns from the test when it fails.
    SchemeHandlerQuery::setQuery({});
    platform::Application::sharedApplication().setExternalURLOpener({});

    ASSERT_EQ(opened.size(), 2) << "the missing application is not opened";
    EXPECT_EQ(lastShownMessage(handOff->view()), QStringLiteral("您尚未安装腾讯地图,请使用其它软件导航"));
    // The expected positions are converted separately for each application: BD-09 for the Baidu
    // link, GCJ-02 for the iosamap one. Passing WGS-84 or the other system's values would put the
    // destination beside the real place.
    const auto bd = KRLocationConverter::wgs84ToBd09({target.latitude, target.longitude});
    const auto gcj = KRLocationConverter::wgs84ToGcj02({target.latitude, target.longitude});
    const auto start = KRLocationConverter::wgs84ToBd09({at(0).latitude, at(0).longitude});
    // Origin and destination are compared as text with six decimals, which is about a tenth of a
    // metre in latitude. Both ends have to be in BD-09, not just the destination.
    EXPECT_EQ(opened[0], QString::asprintf("baidumap://map/direction?origin=%.6f,%.6f&destination=%.6f,%.6f&mode=driving",
                                           start.latitude, start.longitude, bd.latitude, bd.longitude));
    EXPECT_TRUE(opened[1].startsWith(QStringLiteral("iosamap://path?sourceApplication=applicationName&sid=BGVIS1&slat=")));
    EXPECT_TRUE(opened[1].contains(QString::asprintf("&dlat=%.6f&dlon=%.6f&dname=B", gcj.latitude, gcj.longitude)));
    EXPECT_NE(bd.latitude, gcj.latitude) << "the two systems really differ here";
}

// Calls desktopHasHandler() with its own config and data directories, so neither the hook set by
// setQuery() nor the real desktop's files play any part. The directory tree is deleted when root
// goes out of scope.
TEST(SchemeHandlerQueryTest, ReadsTheDesktopMimeDatabase)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString config = root.filePath(QStringLiteral("config"));
    const QString data = root.filePath(QStringLiteral("data"));
    QDir().mkpath(config);
    QDir().mkpath(data + QStringLiteral("/applications"));
    // A failed ASSERT inside the lambda leaves only the lambda, so the test goes on and the cases
    // below fail as well. The file is flushed and closed by QFile's destructor on return, before
    // anything reads it.
    auto write = [](const QString &path, const QByteArray &text) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    };
    // No amap.desktop is written to the data directory: being named as the default application for
    // the scheme is enough.
    write(config + QStringLiteral("/mimeapps.list"), "[Default Applications]\nx-scheme-handler/iosamap=amap.desktop\n");
    // The scheme stands second, after an ordinary type, so the whole semicolon-separated list has
    // to be searched and not only its first entry.
    write(data + QStringLiteral("/applications/baidu.desktop"),
          "[Desktop Entry]\nName=Maps\nMimeType=text/plain;x-scheme-handler/baidumap;\n");
    write(data + QStringLiteral("/applications/gone.desktop"),
          "[Desktop Entry]\nHidden=true\nMimeType=x-scheme-handler/qqmap;\n");
    struct Case { const char *scheme; bool installed; const char *why; };
    const Case cases[] = {
        {"baidumap", true, "a desktop file lists the scheme"},
        {"iosamap", true, "the user's default applications name it"},
        {"qqmap", false, "a hidden desktop file is a deleted one"},
        {"../etc", false, "not a scheme at all"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SchemeHandlerQuery::desktopHasHandler(QString::fromLatin1(c.scheme), {config}, {data}), c.installed) << c.why;
}

// ---- route search ----------------------------------------------------------------------------

TEST_F(GuidanceTest, PlannedRouteIsShownReplacedAndNavigatedAndTheOldTrackIsDeleted)
{
    openMainMap();
    fix(0);
    // The chosen kind is kept in the user defaults. It is removed so that the first-use value can
    // be checked whatever ran before.
    platform::UserDefaults::standardUserDefaults().removeObjectForKey(LineSearchViewController::kSelectedTypeKey);
    // The replies serve the two searches in turn. The second route bends through a point 300 m to
    // the side, so it differs from the straight first one. Only the list's address is handed over,
    // so the list has to live through both searches.
    QList<HttpResponse> replies{routeReply({at(0), at(500), at(1000)}), routeReply({at(0), at(300, 300), at(1000)})};
    answerRoutes(&replies);

    auto *search = new LineSearchViewController;
    EXPECT_EQ(LineSearchViewController::naviTrackSelectType(), LineSearchViewController::kWalking) << "first use walks";
    search->setTargetPt(at(1000));
    push(search);
    // No button is pressed: showing the screen with a target set starts the first search.
    // naviTrack() stays null until the answer has become a track.
    ASSERT_TRUE(waitUntil([&] { drain(); return search->naviTrack() != nullptr; }));
    EXPECT_EQ(search->cusBtn()->text(), QStringLiteral("步行"));
    const KRAnnotationList shown = search->mapView()->annotations();
    EXPECT_EQ(countOf(shown, RouteAnnotation::Start), 1);
    EXPECT_EQ(countOf(shown, RouteAnnotation::End), 1);
    // The reply's three points make two steps, each with its own marker. The marker at index 1 is
    // the one tapped below as the second step.
    EXPECT_EQ(search->entraceAnnotationArray().size(), 2);
    EXPECT_TRUE(search->polyLine());
    // Line tiles are drawn on the workers.
    waitUntil([&] { drain(); return false; }, 300);
    renderToPng(*windows.last(), QStringLiteral("Navigation/LineSearchViewController"));
    {
        // A tap on a marker names it; the steps' names are the turn instructions.
        QXMapView *map = search->mapView();
        struct Marker { RouteAnnotationPtr marker; QString title; QPoint at; const char *why; };
        const Marker markers[] = {
            {search->endPointAnn(), QStringLiteral("终点"), {}, "the end"},
            {search->entraceAnnotationArray().value(1), QStringLiteral("第2步"), {}, "a step's instruction"},
            // The start pin stands above the first step's marker: its head is tapped.
            {search->startPointAnn(), QStringLiteral("起点"), {0, 3}, "the start"},
        };
        for (const Marker &m : markers) {
            // value(1) gives a null pointer when there are too few step markers, and this stops
            // the test before the marker is used.
            ASSERT_TRUE(m.marker) << m.why;
            platform::AnnotationView *view = map->viewForAnnotation(m.marker.get());
            ASSERT_NE(view, nullptr) << m.why;
            // A null point means the middle of the marker's view. For the start pin {0, 3} is not
            // null, and only its y is used: the tap lands at half the width, 3 pixels from the
            // top.
            const QPoint inView = m.at.isNull() ? view->rect().center() : QPoint(view->width() / 2, m.at.y());
            QTest::mouseClick(view, Qt::LeftButton, {}, inView);
            drain();
            ASSERT_TRUE(map->baseMapView()->calloutView()->isVisible()) << m.why;
            EXPECT_EQ(map->baseMapView()->calloutView()->titleText(), m.title) << m.why;
        }
        renderToPng(*windows.last(), QStringLiteral("Navigation/LineSearchViewController-callout"));
    }

    // Holding the first track serves two purposes: the wait below compares against it, and its
    // store ID can still be read once the store has dropped it.
    const KorvaTrackInfoPtr first = search->naviTrack();
    // Calls the option view's callback directly, with the kind passed as an int in the variant.
    // Choosing a kind starts a new search at once.
    search->searchOptionViewDidChoose(nullptr, SearchOptionView::TrackType, QVariant(int(LineSearchViewController::kDriving)), {});
    // The previous route stays in place until the new answer is in, so the wait is for a different
    // track; a wait for any non-null track would end immediately.
    ASSERT_TRUE(waitUntil([&] { drain(); return search->naviTrack() != first; }));
    EXPECT_EQ(search->cusBtn()->text(), QStringLiteral("驾车"));
    EXPECT_FALSE(TrackDataManager::manager()->trackFromURIRepresentation(first->storeID()))
        << "the replaced route is not left in the store";

    const KorvaTrackInfoPtr second = search->naviTrack();
    // From here the engine holds the route as its generated track. It must no longer be treated as
    // an unused plan, or the track would be deleted under a running navigation.
    search->startNavBtnClick();
    drain();
    NavigationManager &engine = NavigationManager::sharedManager();
    ASSERT_EQ(engine.status(), 1u);
    EXPECT_EQ(engine.generatedNavigationTrack(), second);
    // The counterpart of the too-close test, where no type 7 point may exist: here the navigation
    // did start, so one is stored.
    EXPECT_TRUE(KDRoutePointManager::sharedManager().getPointDataByTrackPointType(7));
    ASSERT_TRUE(screen->navigationState());
    EXPECT_TRUE(screen->navigationState()->routeLines) << "the main map draws the route";
    EXPECT_TRUE(TrackDataManager::manager()->trackFromURIRepresentation(second->storeID()))
        << "the route handed to navigation stays while it runs";
    EXPECT_EQ(LineSearchViewController::naviTrackSelectType(), LineSearchViewController::kDriving) << "the kind is kept";
    ASSERT_FALSE(spoken().isEmpty());
    EXPECT_TRUE(spoken().last().startsWith(QStringLiteral("开始导航，距离目的地"))) << spoken().join('|').toStdString();
}

TEST_F(GuidanceTest, PlannedRouteTooCloseOrFailedKeepsNothingNew)
{
    openMainMap();
    fix(0);
    // The first answer is a valid route of only 40 m, which can be planned but not navigated. The
    // second has a single point, which makes no route and so counts as a failure.
    QList<HttpResponse> replies{routeReply({at(0), at(40)}), routeReply({at(0)})};
    answerRoutes(&replies);
    auto *search = new LineSearchViewController;
    search->setTargetPt(at(40));
    push(search);
    ASSERT_TRUE(waitUntil([&] { drain(); return search->naviTrack() != nullptr; }));
    search->startNavBtnClick();
    EXPECT_EQ(lastShownMessage(search->view()), QStringLiteral("目的地距离当前位置太近，无法导航"));
    EXPECT_FALSE(KDRoutePointManager::sharedManager().getPointDataByTrackPointType(7))
        << "the route start is stored only for a navigation that starts";

    const KorvaTrackInfoPtr kept = search->naviTrack();
    search->searchOptionViewDidChoose(nullptr, SearchOptionView::TrackType, QVariant(int(LineSearchViewController::kWalking)), {});
    // Each round also moves platform::Clock on by 1, so that delayed work timed by it can come due
    // while the failure message is awaited.
    ASSERT_TRUE(waitUntil([&] {
        drain();
        platform::Clock::advance(1);
        return lastShownMessage(search->view()) == QStringLiteral("线路规划失败，请尝试其他交通类型或重新选择目的地");
    }));
    EXPECT_EQ(search->naviTrack(), kept) << "a failed answer keeps the previous route";

    // Closing the screen deletes the route nobody navigates.
    screen_stack()->popViewController(false);
    // The test destroys the popped screen itself so that everything done on closing has happened
    // before the store is asked. kept still holds the track object, so its ID can be looked up.
    delete search;
    drain();
    EXPECT_FALSE(TrackDataManager::manager()->trackFromURIRepresentation(kept->storeID()));
}

// The marks are given straight to the main map, with no fix and no running navigation. In clock
// time the first appears at 0 and the second at 3, each with five seconds of its own.
TEST_F(GuidanceTest, AReachedMarkPointShowsFiveSecondsAndALaterOneReplacesIt)
{
    openMainMap();
    const TrackPointDataPtr first = mark(QStringLiteral("路口"), 100);
    const TrackPointDataPtr second = mark(QStringLiteral("桥"), 120);
    screen->addBoardCastPoint(first);
    MainMapNavigationState *state = screen->navigationState();
    ASSERT_TRUE(state && state->nearestPointMark);
    // A copy of the pointer is needed because the second mark takes over state->nearestPointMark,
    // after which the first could no longer be looked up.
    const auto firstMark = state->nearestPointMark;
    platform::Clock::advance(3);
    drain();
    screen->addBoardCastPoint(second);
    EXPECT_FALSE(screen->mapView()->annotations().contains(firstMark)) << "replaced at once";
    const auto secondMark = state->nearestPointMark;
    EXPECT_TRUE(screen->mapView()->annotations().contains(secondMark));
    // The time is now 6, past the first mark's end at 5 but only 3 seconds into the second's. A
    // timer left over from the first would wrongly remove the second here.
    platform::Clock::advance(3);
    drain();
    EXPECT_TRUE(screen->mapView()->annotations().contains(secondMark)) << "the first one's five seconds do not end it";
    // At 8.5 the second mark is 5.5 seconds old, past its own end at 8, so now it has to leave the
    // map.
    platform::Clock::advance(2.5);
    drain();
    EXPECT_FALSE(screen->mapView()->annotations().contains(secondMark));
    EXPECT_EQ(state->nearestPointAnnotation->name(), QStringLiteral("桥")) << "the copy stays until the next clearing";
}

// ---- the track navigation starter -----------------------------------------------------------

namespace {

// Counts how often the starter reports a started navigation. answersStartedNavigation() returns
// true to declare that this delegate takes that call.
struct StartedRecorder : TrackNavigationHelperDelegate
{
    int started = 0;
    bool answersStartedNavigation() const override { return true; }
    void makeShureStartNaviWithTrack(TrackNavigationSettingViewController *, const KorvaTrackInfoPtr &) override { ++started; }
};

} // namespace

TEST_F(GuidanceTest, StarterOpensTheSettingsAtOnceForOneSegmentAndAsksFirstForSeveral)
{
    openMainMap();
    fix(0);
    auto helper = TrackNavigationHelper::showNaviSettingWithFatherViewController(screen, storeTrack({{0, 1000}}));
    StartedRecorder recorder;
    // The delegate is set only after the helper has been asked for the settings, which is still in
    // time: the start is reported when the settings are confirmed.
    helper->setDelegate(&recorder);
    drain();
    auto *settings = qobject_cast<TrackNavigationSettingViewController *>(screen_stack()->topViewController());
    ASSERT_TRUE(settings);
    EXPECT_TRUE(settings->isTrackNav());
    EXPECT_DOUBLE_EQ(settings->targetGpsCoord().latitude, at(1000).latitude) << "the track's end is the destination";
    settings->confirmBtnClick();
    drain();
    EXPECT_EQ(recorder.started, 1) << "the track screen hears that navigation started";
    // Ends the trip and clears the stack so that the second half begins with an idle engine and
    // only the main map. Otherwise the check that nothing was pushed would prove nothing.
    NavigationManager::sharedManager().stopNavigation();
    screen_stack()->popToRootViewController(false);
    drain();

    auto split = TrackNavigationHelper::showNaviSettingWithFatherViewController(screen, storeTrack({{0, 400}, {600, 1000}}));
    drain();
    EXPECT_EQ(screen_stack()->topViewController(), screen) << "a question first";
    ASSERT_TRUE(clickButton(windows.last().get(), QStringLiteral("否")));
    drain();
    EXPECT_EQ(screen_stack()->topViewController(), screen) << "no leaves the track screen as it was";

    // The destination screen reports a point: the settings open above it with that point.
    auto *destination = new platform::ViewController;
    push(destination);
    // The helper remains usable after the no: it still has the track and opens the settings for
    // the point passed to it, just as if the destination screen had reported one.
    EXPECT_FALSE(split->didSelectCoordinate(destination, at(800))) << "the destination screen stays beneath";
    drain();
    auto *chosen = qobject_cast<TrackNavigationSettingViewController *>(screen_stack()->topViewController());
    ASSERT_TRUE(chosen);
    EXPECT_FALSE(chosen->isTrackNav());
    EXPECT_DOUBLE_EQ(chosen->targetGpsCoord().latitude, at(800).latitude);
    // The final order is main map, destination screen, settings, so going back from the settings
    // returns to choosing a destination.
    EXPECT_EQ(screen_stack()->viewControllers().at(screen_stack()->viewControllers().size() - 2), destination);
}

// ---- a resumed trip --------------------------------------------------------------------------

TEST_F(GuidanceTest, ATripResumedAfterARestartKeepsItsOwnSwitches)
{
    fix(0);
    const KorvaTrackInfoPtr track = storeTrack({{0, 1000}});
    auto options = std::make_shared<TrackNavigationData>();
    // Both switches are off while the global off-route setting is on, so a resumed trip that fell
    // back to the settings would be noticed.
    options->setOpenDeviateWarning(false);
    options->setOpenMarkPointSound(false);
    // The returned record replaces the local one, so the engine starts with the options as they
    // were saved.
    options = KDTrackNavigation::saveTripOptions(options);
    NavigationManager::sharedManager().startNavigationTo(platform::Location(at(1000).latitude, at(1000).longitude), track,
                                                         options, nullptr);
    ASSERT_EQ(NavigationManager::sharedManager().status(), 1u);

    // A new run: the engine and the cached records are process state; the store and the
    // resume keys are not.
    platform::Shared<NavigationManager>::reset();
    // Clearing the cache forces the record to be read from the store. Without it the switches
    // could be found in memory, and the test would not show that they survive a restart.
    KDTrackNavigation::getCacheArr().clear();
    // Taken only after the reset: a reference from before it would belong to the previous run's
    // engine.
    NavigationManager &engine = NavigationManager::sharedManager();
    ASSERT_TRUE(engine.resumeNavigation());
    ASSERT_EQ(engine.status(), 1u);
    ASSERT_TRUE(engine.localNavigationTrack());
    EXPECT_FALSE(engine.offRouteWarningOpen());
    EXPECT_FALSE(engine.markPointSoundOpen());
    EXPECT_TRUE(SettingManager::defaultManager().isDepartureRouteBroadcastOpen()) << "the settings were never touched";

    // A point navigation resumed keeps to the settings, not to the last track trip's record.
    engine.stopNavigation();
    // Neither a track nor options are passed. The earlier trip's record with its alarm off has
    // been saved, so an open off-route warning after resuming shows that this record was not
    // applied.
    engine.startNavigationTo(platform::Location(at(2000).latitude, at(2000).longitude), nullptr, nullptr, nullptr);
    platform::Shared<NavigationManager>::reset();
    // Asks for the manager anew, because the reference engine was taken before this second reset.
    ASSERT_TRUE(NavigationManager::sharedManager().resumeNavigation());
    EXPECT_TRUE(NavigationManager::sharedManager().offRouteWarningOpen());
}

TEST_F(GuidanceTest, StoppingFromTheStatusStripAsksFirstAndThenClearsTheMap)
{
    openMainMap();
    fix(0);
    // Without a track the guidance is a straight line to a point 800 m away, which is why the
    // state is expected to have both a target mark and a line to it.
    NavigationManager::sharedManager().startNavigationTo(platform::Location(at(800).latitude, at(800).longitude), nullptr,
                                                         nullptr, nullptr);
    drain();
    ASSERT_TRUE(screen->movingStatusView());
    MainMapNavigationState *state = screen->navigationState();
    ASSERT_TRUE(state && state->targetMark && state->targetPolyline);
    screen->movingStatusView()->stopNavButton()->click();
    drain();
    EXPECT_EQ(NavigationManager::sharedManager().status(), 1u) << "nothing ends before the answer";
    // Only this answer stops the navigation. The click on the strip's button merely raised the
    // question, which is why the status was still 1 just before.
    ASSERT_TRUE(clickButton(windows.last().get(), QStringLiteral("确定")));
    drain();
    EXPECT_EQ(NavigationManager::sharedManager().status(), 0u);
    EXPECT_FALSE(screen->mapView()->annotations().contains(state->targetMark));
    EXPECT_FALSE(state->targetPolyline);
}

TEST_F(GuidanceTest, KilometrePostsChosenForATripGoAwayWhenItStops)
{
    openMainMap();
    fix(0);
    // 2500 m is well over the 1 km below which the posts are refused, so the switch stays on when
    // set.
    const KorvaTrackInfoPtr track = storeTrack({{0, 2500}});
    auto *settings = new TrackNavigationSettingViewController;
    settings->setTrackInfo(track);
    push(settings);
    settings->setSwitch(TrackNavigationSettingViewController::MilepostRow, true);
    ASSERT_TRUE(settings->isShowMilepost());
    settings->confirmBtnClick();
    drain();
    auto &defaults = platform::UserDefaults::standardUserDefaults();
    // While the trip runs, this key holds the store ID of the track whose posts are shown.
    // Stopping has to clear both the key and the posts already on the map, and the two checks at
    // the end cover one each.
    EXPECT_EQ(defaults.stringForKey(QStringLiteral("milestone_identifier")), track->storeID());
    EXPECT_FALSE(screen->milepostModels().isEmpty()) << "the main map shows the track's posts";

    NavigationManager::sharedManager().stopNavigation();
    drain();
    EXPECT_EQ(defaults.stringForKey(QStringLiteral("milestone_identifier")), QString());
    EXPECT_TRUE(screen->milepostModels().isEmpty());
}

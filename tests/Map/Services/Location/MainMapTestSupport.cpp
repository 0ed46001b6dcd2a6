/*
 * Prepares the app state the main map tests run in and gives them steps to act as a user. SetUp
 * replaces the recording manager's links with handlers that answer at once and log what was asked;
 * TearDown puts empty links back. A test calls openMainMap() first, then moves along with feed(),
 * tick() and walk(), which push fixes into the shared location service and drive the clock and
 * heartbeat by hand.
 */
#include "Map/Kit/MainMap/MainMapTestSupport.h"

#include "Base/Lifecycle/LifecycleNames.h"
#include "Controls/Menus/MenuButton.h"
#include "Controls/Screens/GlobalConfig.h"
#include "Controls/Screens/NavigationBarConfit.h"
#include "Map/Services/MainMap/MainMapNotes.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Map/Services/Location/KRLocationService.h"
#include "Map/Services/Location/RecordingLocationInstaller.h"
#include "Map/Screens/MainMap/TrackAndSportChoiceView.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Window.h"
#include "Core/Files/LocalFileManager.h"
#include "Tracks/Services/Store/TrackDataManager.h"

#include <QCoreApplication>

namespace main_map_testing {

void MainMapTest::SetUp()
{
    MapScreenTest::SetUp();
    installRecordingLocationLink();
    LocalFileManager::initFileDirectories();
    LocalFileManager::createUserDirectoryForUser(0);
    // Zero point for feed(), whose times are offsets from here and not from the current clock.
    t0 = platform::Clock::now();
    // As start-up does: the screens' bars follow their own wishes.
    GlobalConfig::installGlobalHooks();
    // The first-use hints are shown once per installation; the tests see the screen itself.
    platform::UserDefaults &defaults = platform::UserDefaults::standardUserDefaults();
    for (const QString &key : {kGuideToStartDefault, kGuidetapToAddPicDefault, kGuideShowPannelViewDataDefault})
        defaults.setBool(true, key);
    TrackRecordingLinks &links = TrackRecordingManager::links();
    // Cleared before it is filled, so a link not set below is empty and not a leftover from an
    // earlier test.
    links = TrackRecordingLinks();
    links.applicationIsActive = [] { return true; };
    // Records the message and answers at once: 0 when there is no second button, otherwise the
    // choice the test put in alertAnswer.
    links.showAlert = [this](const QString &, const QString &message, const QString &, const QString &other,
                             std::function<void(int)> answer) {
        alerts.append(message);
        if (answer)
            answer(other.isEmpty() ? 0 : alertAnswer);
    };
    links.showMessage = [this](const QString &message, int) { messages.append(message); };
    links.speakText = [](const QString &) {};
    // Takes the place of the editor screen by saving the track straight away and then reporting
    // that it is done, so the flow after a recording runs through without input.
    links.presentTrackEditor = [this](const KorvaTrackDataPtr &data, std::function<void()> done) {
        ++editorsShown;
        savedTrack = data;
        if (auto store = TrackDataManager::manager())
            EXPECT_TRUE(store->saveTrackData(data));
        if (done)
            done();
    };
    links.loggedInUser = [this] { return loggedInUser; };
    links.navigationStatus = [] { return 0; };
    links.showMyTrackList = [] {};
    // As after launch: the screen refreshes its status line only while the app is active.
    platform::Application::sharedApplication().setApplicationState(platform::Application::State::Active);
}

void MainMapTest::TearDown()
{
    drain();
    // A recording left open would carry over into the next test, so it is reset while the links it
    // may call are still set.
    if (recorder().hasUnfinishedRecordingTask())
        recorder().resetRecordingProcess();
    TrackMainViewController::links() = TrackMainViewController::Links();
    MapScreenTest::TearDown();
    // Comes after the base teardown, so the links still work while that runs. They capture this
    // fixture and must not outlast it.
    TrackRecordingManager::links() = TrackRecordingLinks();
    platform::Application::sharedApplication().setApplicationState(platform::Application::State::Inactive);
}

TrackMainViewController *MainMapTest::openMainMap()
{
    auto window = std::make_shared<platform::Window>();
    screen = new TrackMainViewController;
    platform::NavigationController *navigation = NavigationBarConfit::initWithRootViewController(screen, true);
    auto *other = new platform::NavigationController(new platform::ViewController);
    tabs = new platform::TabBarController;
    tabs->setViewControllers({navigation, other});
    window->setRootViewController(tabs);
    window->makeKeyAndVisible();
    // The list shares ownership and keeps the window alive after this function; tapMenuEntry()
    // also looks for the menu in its last entry.
    windows.append(window);
    QCoreApplication::processEvents();
    screen->mapView()->setCenterCoordinate(map_screen_testing::originPlus(0));
    drain();
    return screen;
}

void MainMapTest::feed(double secondsAfter, double north, double altitude)
{
    const platform::LocationCoordinate2D c = map_screen_testing::originPlus(north);
    // This entry point skips the service's filters, so closely spaced fixes arrive too. An offset
    // of 2.5 is stamped t0 plus 2500 ms.
    KRLocationService::sharedService().refrashFakeLocation(
        platform::Location(c, altitude, 5, 5, 0, 1.5, t0.addMSecs(qint64(secondsAfter * 1000))));
    drain();
}

void MainMapTest::tick(int times)
{
    for (int i = 0; i < times; ++i) {
        // The clock moves before the heartbeat is posted, so its observers already see the new
        // second.
        platform::Clock::advance(1.0);
        platform::NotificationCenter::defaultCenter().post(kHeartBeatNote, nullptr);
    }
}

// Time and distance carry on between calls. With both at 0, walk(3) feeds fixes at 0, 1 and 2 s
// and at 0, 10 and 20 m north, and a further walk begins at 3 s and 30 m.
void MainMapTest::walk(int count)
{
    for (int i = 0; i < count; ++i) {
        tick();
        feed(seconds++, northMetres);
        northMetres += 10;
    }
    // The live line takes each point a second later.
    tick(2);
    drain();
}

// Clicks the first entry that matches both type and typeId, relying on buttons and items sharing
// one index. Returns false when no menu is found or no entry matches; a window must have been
// opened before.
bool MainMapTest::tapMenuEntry(int type, qint64 typeId)
{
    auto *menu = windows.last()->findChild<TrackAndSportChoiceView *>();
    if (!menu)
        return false;
    const QVariantList items = menu->items();
    for (int i = 0; i < items.size(); ++i) {
        const QVariantMap entry = items.at(i).toMap();
        if (entry.value(QStringLiteral("type")).toInt() == type && entry.value(QStringLiteral("typeId")).toLongLong() == typeId) {
            menu->menuButtonAtIndex(i)->click();
            drain();
            return true;
        }
    }
    return false;
}

} // namespace main_map_testing

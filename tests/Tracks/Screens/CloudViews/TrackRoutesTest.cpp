/*
 * Calls the track routes as other parts of the program do and checks which screen appears, where
 * it appears and what it was given. Three ways of opening are covered: a push onto the caller's
 * stack, the replacement of the asking screen, and a presentation in a separate stack that reports
 * back through a callback. Every test starts from a plain root screen that acts as the caller. The
 * event loop is run after each route and before the stack is read, so that work left for it gets
 * done.
 */
#include "Tracks/Services/Backup/CloudScreensFixture.h"

#include "Platform/Foundation/Localization.h"
#include "Tracks/TracksRoutes.h"
#include "Tracks/Screens/CloudViews/CloudTrackDetailTransitionViewController.h"
#include "Tracks/Screens/CloudViews/TrackAlbumDetailViewController.h"
#include "Tracks/Screens/Detail/LocalTrackDetailTransitionViewController.h"
#include "Tracks/Screens/Discover/SearchStartEndViewController.h"
#include "Tracks/Screens/Discover/StartEndResultViewController.h"
#include "Tracks/Kit/Discover/TrackSearchResultViewController.h"
#include "Tracks/Screens/Edit/TrackInfoEditorViewController.h"
#include "Tracks/Screens/List/NewMyTrackViewController.h"
#include "Tracks/Screens/List/TrackChoiceViewController.h"

#include <functional>

// The track screens other subsystems open by route, made as their own openers make them.
class TrackRoutesTest : public CloudScreensTest
{
protected:
    // The base set-up comes first, since show belongs to that fixture. Afterwards the stack holds
    // exactly one screen, the number the size checks count from.
    void SetUp() override
    {
        CloudScreensTest::SetUp();
        m_root = new platform::ViewController;
        m_navigation = show(m_root);
    }

    // A track of three points with its places named, stored when asked to be.
    static KorvaTrackDataPtr track(const QString &name, bool stored)
    {
        KorvaTrackInfoPtr info = KorvaTrackInfo::create();
        info->setTrackName(name);
        info->setStartPosName(QStringLiteral("起点"));
        info->setEndPosName(QStringLiteral("终点"));
        info->setStoreMark(KorvaTrackInfo::StoreMarkTrack);
        KorvaTrackDataPtr data = KorvaTrackData::create(
            {fixtures::segment({fixtures::point(0, 10, fixtures::kT0), fixtures::point(50, 12, fixtures::kT0 + 10),
                                fixtures::point(100, 15, fixtures::kT0 + 20)})},
            TrackPointDataList{}, info);
        // An unstored track exists only in memory, so the number of local tracks stays the same
        // and a test can see whether a route stores it later.
        if (stored) {
            EXPECT_TRUE(TrackDataManager::manager()->saveTrackData(data));
        }
        return data;
    }

    // The screen presented over the root, the root of its own stack.
    template <typename Screen>
    Screen *presentedRoot() const
    {
        // Gives null when nothing is presented, when what is presented is no navigation stack,
        // when that stack is empty, or when its first screen has another type. One null check in a
        // test therefore covers all of these.
        auto *stack = qobject_cast<platform::NavigationController *>(m_navigation->presentedViewController());
        return stack ? qobject_cast<Screen *>(stack->viewControllers().value(0)) : nullptr;
    }

    // Passed to the routes as the screen that asks.
    platform::ViewController *m_root = nullptr;
    // Holds the pushed screens, and is also asked for whatever is presented over them.
    platform::NavigationController *m_navigation = nullptr;
};

TEST_F(TrackRoutesTest, EachPushedRouteOpensItsScreenWithTheValuesGiven)
{
    const KorvaTrackDataPtr stored = track(QStringLiteral("河谷环线"), true);
    const platform::LocationCoordinate2D place{30.55, 114.32};
    // One route per entry: open calls it, check looks at the screen that came up, and why names
    // the entry in a failure message. What holds for every pushed screen is checked once in the
    // loop and not in the entries.
    struct Case
    {
        const char *why;
        std::function<void()> open;
        std::function<void(platform::ViewController *top)> check;
    };
    // The entries capture the track and the place by reference, which works because they run only
    // inside this test.
    const Case cases[] = {
        {"a stored track opens its detail with its map, info and marks",
         [&] { TracksRoutes::shared().openLocalTrackDetail(m_root, stored); },
         [&](platform::ViewController *top) {
             // A screen of another type gives null, and the assertion then leaves this check
             // before the pointer is used.
             auto *detail = qobject_cast<LocalTrackDetailTransitionViewController *>(top);
             ASSERT_NE(detail, nullptr);
             EXPECT_EQ(detail->trackData(), stored);
             EXPECT_FALSE(detail->isOpenKmlOrGpx()) << "a stored track offers no import";
         }},
        {"a cloud track opens by its id, which its screen downloads",
         [&] { TracksRoutes::shared().openCloudTrack(m_root, 31); },
         [&](platform::ViewController *top) {
             auto *detail = qobject_cast<CloudTrackDetailTransitionViewController *>(top);
             ASSERT_NE(detail, nullptr);
             // The id is read from the detail screen held inside the transition screen, so this
             // also shows that the outer screen passed it on.
             EXPECT_EQ(detail->trackDetailVC()->trackId(), 31);
         }},
        {"an album opens by its id",
         [&] { TracksRoutes::shared().openTrackAlbum(m_root, 7); },
         [&](platform::ViewController *top) {
             auto *album = qobject_cast<TrackAlbumDetailViewController *>(top);
             ASSERT_NE(album, nullptr);
             ASSERT_TRUE(album->trackAlbum());
             EXPECT_EQ(album->trackAlbum()->albumId, 7);
         }},
        {"the tracks around a place search around it",
         [&] { TracksRoutes::shared().openTracksAround(m_root, place); },
         [&](platform::ViewController *top) {
             auto *results = qobject_cast<TrackSearchResultViewController *>(top);
             ASSERT_NE(results, nullptr);
             EXPECT_EQ(results->searchType(), TrackSearchResultViewController::AroundPoint);
             // The coordinates are compared exactly, since they should be handed over and not
             // computed anew.
             EXPECT_EQ(results->searchCoordinate().latitude, place.latitude);
             EXPECT_EQ(results->searchCoordinate().longitude, place.longitude);
             EXPECT_EQ(results->title(), KRLocalizedString(QStringLiteral("周边轨迹")));
         }},
        {"the nearby tracks end at the place, named by its address",
         [&] { TracksRoutes::shared().openNearbyTracks(m_root, place, QStringLiteral("东湖")); },
         [&](platform::ViewController *top) {
             auto *results = dynamic_cast<StartEndResultViewController *>(top);
             ASSERT_NE(results, nullptr);
             // Only the end is given. A start point filled in as well would turn the search into
             // one between two places.
             EXPECT_FALSE(results->startPointModel());
             ASSERT_TRUE(results->endPointModel());
             EXPECT_EQ(results->endPointModel()->name, QStringLiteral("东湖"));
             EXPECT_EQ(results->endPointModel()->coordinate.latitude, place.latitude);
         }},
        {"the start and end search opens empty under its title",
         [&] { TracksRoutes::shared().openStartEndSearch(m_root); },
         [&](platform::ViewController *top) {
             auto *search = qobject_cast<SearchStartEndViewController *>(top);
             ASSERT_NE(search, nullptr);
             EXPECT_EQ(search->title(), KRLocalizedString(QStringLiteral("from_the_end")));
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        // Each entry starts again from the root alone. Without this the stack would grow from
        // entry to entry and the size check below would fail from the second one on.
        m_navigation->popToRootViewController(false);
        QApplication::processEvents();
        c.open();
        QApplication::processEvents();
        // The root and the one new screen. This assertion ends the whole test, because the entry's
        // check would otherwise look at the wrong screen.
        ASSERT_EQ(m_navigation->viewControllers().size(), 2) << "pushed onto the caller's stack";
        platform::ViewController *top = m_navigation->topViewController();
        EXPECT_TRUE(top->hidesBottomBarWhenPushed());
        // An assertion failing inside the check leaves only that function, so the remaining
        // entries still run.
        c.check(top);
    }
}

TEST_F(TrackRoutesTest, MyTracksTakeThePlaceOfTheScreenThatAsked)
{
    auto *asking = new platform::ViewController;
    m_navigation->pushViewController(asking, false);
    // A further screen above the asking one, so that replacing just the top of the stack would not
    // pass.
    m_navigation->pushViewController(new platform::ViewController, false);
    QApplication::processEvents();

    TracksRoutes::shared().showMyTracksReplacing(asking);
    QApplication::processEvents();
    const QList<platform::ViewController *> stack = m_navigation->viewControllers();
    // Three screens become two: the root stays, and my tracks stand where the asking screen was.
    ASSERT_EQ(stack.size(), 2) << "the asking screen and those above it go";
    EXPECT_EQ(stack.first(), m_root);
    EXPECT_TRUE(qobject_cast<NewMyTrackViewController *>(stack.last()));
}

// The order is what counts here: the asker may want to open a screen of its own in the callback,
// so the chooser has to be gone by then.
TEST_F(TrackRoutesTest, TheChosenTrackReachesTheAskerOnceTheChooserHasGone)
{
    // The only stored track, so the chooser must list exactly one item and row 0 is sure to be
    // this one.
    const KorvaTrackDataPtr stored = track(QStringLiteral("唯一"), true);
    QList<KorvaTrackInfoPtr> chosen;
    bool chooserGoneWhenTold = false;
    TracksRoutes::shared().chooseTrack(m_root, [&](const KorvaTrackInfoPtr &track) {
        chosen.append(track);
        // Recorded inside the callback, because a look afterwards would find the chooser gone in
        // either order.
        chooserGoneWhenTold = m_navigation->presentedViewController() == nullptr;
    });
    QApplication::processEvents();
    auto *chooser = presentedRoot<TrackChoiceViewController>();
    ASSERT_NE(chooser, nullptr) << "presented in a stack of its own";
    EXPECT_EQ(chooser->trackSelectionMode(), quint64(TrackChoiceViewController::Single));
    ASSERT_EQ(chooser->items().size(), 1);

    chooser->tapRowAtIndex(0);
    QApplication::processEvents();
    // Exactly one call; a second report of the same choice would fail here.
    ASSERT_EQ(chosen.size(), 1);
    // Compared by store id, so the chooser is free to hand over another object for the same stored
    // track.
    EXPECT_EQ(chosen.first()->storeID(), stored->trackInfo()->storeID());
    EXPECT_TRUE(chooserGoneWhenTold);
    EXPECT_EQ(m_navigation->presentedViewController(), nullptr);
}

TEST_F(TrackRoutesTest, TheInfoEditorTellsOnlyOfATrackItStored)
{
    // Here leave is the way out of the editor, and stored says whether that way must write the
    // track and call back.
    struct Case
    {
        const char *why;
        std::function<void(TrackInfoEditorViewController *)> leave;
        bool stored;
    };
    const Case cases[] = {
        {"leaving without saving tells nothing", [](TrackInfoEditorViewController *editor) { editor->cancelSaveTapped(); },
         false},
        {"confirming stores the track and tells of it",
         [](TrackInfoEditorViewController *editor) { editor->saveTheTrackInfo(); }, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        // A new unstored track for each round, so nothing written in one round can affect the
        // next.
        const KorvaTrackDataPtr drawn = track(QStringLiteral("绘制的线路"), false);
        // Taken anew in each round, so the expected number is this plus one after confirming and
        // unchanged after cancelling, whatever earlier rounds stored.
        const qint64 before = TrackDataManager::manager()->numberOfLocalTracks();
        QList<KorvaTrackInfoPtr> saved;
        TracksRoutes::shared().openTrackInfoEditor(m_root, drawn, QStringLiteral("保存轨迹"),
                                                [&](const KorvaTrackInfoPtr &track) { saved.append(track); });
        QApplication::processEvents();
        auto *editor = presentedRoot<TrackInfoEditorViewController>();
        ASSERT_NE(editor, nullptr) << "presented in a stack of its own";
        EXPECT_EQ(editor->title(), QStringLiteral("保存轨迹"));
        EXPECT_EQ(editor->trackData(), drawn);
        EXPECT_FALSE(editor->editingTrack()) << "a new track, written once on confirming";

        c.leave(editor);
        QApplication::processEvents();
        // Both ways out must close the editor, whether or not anything was stored.
        EXPECT_EQ(m_navigation->presentedViewController(), nullptr);
        EXPECT_EQ(TrackDataManager::manager()->numberOfLocalTracks(), before + (c.stored ? 1 : 0));
        // An assertion and not an expectation, because the first element is read below and an
        // empty list has none.
        ASSERT_EQ(saved.size(), c.stored ? 1 : 0);
        if (c.stored) {
            // The info handed back is the one belonging to the track passed in, so the caller can
            // go on using its own track after the save.
            EXPECT_EQ(saved.first(), drawn->trackInfo());
        }
    }
}

/*
 * Drives the mileposts of a map screen from track data to the annotations on its map. Tracks are
 * synthetic and run straight north from the origin, measured in metres, so the post of kilometre k
 * must sit 1000 times k metres up the line and both titles and positions can be calculated. The
 * screen is opened first, then given a track; a false result from the show call means the track
 * was accepted, a text is the reason it was not. Zoom changes go through zoomTo, after which the
 * tests read the map's annotations and the models the screen keeps.
 */
#include "Map/Kit/Screens/MapScreenTestSupport.h"

#include "Map/Screens/AnnotationViews/MilepostAnnotationView.h"
#include "support/TestUtilities.h"

#include <QCoreApplication>
#include <QStringList>

using namespace map_screen_testing;

namespace {

class MilepostTest : public MapScreenTest
{
protected:
    // The titles of the posts on the screen's map, in kilometre order.
    static QStringList postTitles(TestMapScreen &screen)
    {
        // Titles are collected as numbers because text would sort "10" before "2"; annotations of
        // other kinds are left out by the cast.
        QList<int> kilometres;
        for (const platform::AnnotationPtr &annotation : screen.mapView()->annotations())
            if (std::dynamic_pointer_cast<MilepostAnnotation>(annotation))
                kilometres.append(annotation->title().toInt());
        std::sort(kilometres.begin(), kilometres.end());
        QStringList titles;
        for (int k : kilometres)
            titles << QString::number(k);
        return titles;
    }

    static void zoomTo(TestMapScreen &screen, double level)
    {
        screen.mapView()->setZoomLevel(level);
        QCoreApplication::processEvents();
        // Whether or not the map reported the change itself, the screen re-places its posts.
        screen.regionDidChangeAnimated(screen.mapView(), false);
    }

    // One segment north from the origin, a point every step metres, ending at length.
    static KorvaTrackDataPtr straightTrack(double length, double step)
    {
        QList<TrackPointRecord> points;
        // Stops short of length, so the end point below is added exactly once even when step
        // divides length: 4500 by 250 gives 0 to 4250 here, then 4500.
        for (double at = 0; at < length; at += step)
            points.append(northOf(at));
        points.append(northOf(length));
        // The inner list is one segment; a second list beside it would make a segmented track,
        // which the screen refuses.
        return trackOf({points});
    }
};

// Both ends are included, so range(5, 20, 5) gives 5, 10, 15 and 20.
QStringList range(int from, int to, int step = 1)
{
    QStringList out;
    for (int k = from; k <= to; k += step)
        out << QString::number(k);
    return out;
}

} // namespace

TEST_F(MilepostTest, PostsThinOutByZoomBand)
{
    // 11700 m is the middle of the 23.4 km track.
    TestMapScreen *screen = openScreen(originPlus(11700), 13);
    const KorvaTrackDataPtr track = straightTrack(23400, 400);
    ASSERT_FALSE(screen->showMilepostWithTrackData(track)) << "a single-segment track of 23.4 km qualifies";
    ASSERT_EQ(screen->milepostModels().size(), 1);
    // Only whole kilometres count: the last 400 m earn no post.
    EXPECT_EQ(screen->milepostModels().first()->maxMilepostCount, 23);

    struct Case
    {
        double zoom;
        QStringList titles;
        const char *why;
    };
    // The cases run in order on one screen, so each starts from the posts the one before it left.
    // With 23 posts at most, steps of five give 5 to 20, steps of ten give 10 and 20, and steps of
    // fifty or a hundred lie past the end. The last case must leave posts on the map, because the
    // position check after the loop walks through them.
    const Case cases[] = {
        {13, range(1, 23), "every kilometre from level 13"},
        {16, range(1, 23), "still every kilometre further in"},
        {12, range(5, 20, 5), "every fifth at levels 11 and 12"},
        {11, range(5, 20, 5), "same band"},
        {10, {"10", "20"}, "every tenth at level 10"},
        {9, {}, "every fiftieth at 8 and 9: the track is shorter"},
        {6, {}, "every hundredth below"},
        {14, range(1, 23), "back in, every post comes back"},
    };
    for (const Case &c : cases) {
        zoomTo(*screen, c.zoom);
        EXPECT_EQ(postTitles(*screen), c.titles) << c.why << " (zoom " << c.zoom << ")";
    }

    // The posts sit where the track reaches each kilometre.
    for (const MilepostAnnotationPtr &post : screen->milepostModels().first()->milepostAnns) {
        const platform::LocationCoordinate2D expected = originPlus(1000.0 * post->title().toInt());
        // 1e-7 degrees of latitude is about a centimetre. Longitude is held tighter still, since a
        // track running due north never leaves its meridian.
        EXPECT_NEAR(post->coordinate().latitude, expected.latitude, 1e-7) << post->title().toStdString();
        EXPECT_NEAR(post->coordinate().longitude, expected.longitude, 1e-9);
    }
    testing_support::renderToPng(*screen->view(), QStringLiteral("Map/KorvaMapViewController-mileposts"));
}

TEST_F(MilepostTest, MovingWithinABandKeepsThePostsAndCrossingOneRebuildsThem)
{
    TestMapScreen *screen = openScreen(originPlus(2000), 14);
    ASSERT_FALSE(screen->showMilepostWithTrackData(straightTrack(4500, 250)));
    const MilepostModelPtr model = screen->milepostModels().first();
    // This copy keeps the first posts alive, so a rebuilt post cannot turn up at the same address
    // and pass for an old one in the comparisons below.
    const QList<MilepostAnnotationPtr> placed = model->milepostAnns;
    ASSERT_EQ(placed.size(), 4);

    zoomTo(*screen, 15);
    EXPECT_EQ(model->mapLevel, 15);
    // The lists compare by pointer: equal titles on new objects would not be enough.
    EXPECT_EQ(model->milepostAnns, placed) << "levels 14 and 15 share a band: nothing is rebuilt";

    zoomTo(*screen, 12);
    EXPECT_TRUE(postTitles(*screen).isEmpty()) << "no fifth kilometre on a 4.5 km track";
    zoomTo(*screen, 13);
    EXPECT_EQ(postTitles(*screen), range(1, 4));
    // Read from the model fetched before the zooming, so the model itself outlives the band
    // changes and only its posts are replaced.
    EXPECT_NE(model->milepostAnns.first(), placed.first()) << "crossing into the band placed new posts";

    // straightTrack passes no id to trackOf, so 7 has to be the id such a track gets by default.
    screen->hideMilepostWithTrackId(7);
    EXPECT_TRUE(postTitles(*screen).isEmpty());
    EXPECT_TRUE(screen->milepostModels().isEmpty());
}

TEST_F(MilepostTest, AGapInTheFixesStillGetsItsPostsOnTheStraightLineAcrossIt)
{
    // Fixes every 200 m, then nothing for 3.6 km (a tunnel), then fixes again.
    QList<TrackPointRecord> points;
    for (double at = 0; at <= 800; at += 200)
        points.append(northOf(at));
    // The step from 800 to 4400 holds kilometres 1 to 4; 5 and 6 lie among the later fixes, and
    // the track ends 200 m after the sixth.
    for (double at = 4400; at <= 6200; at += 200)
        points.append(northOf(at));
    TestMapScreen *screen = openScreen(originPlus(3000), 13);
    // Id 9 keeps this track apart from the one with the default id shown beside it further down.
    const KorvaTrackDataPtr track = trackOf({points}, 9);
    ASSERT_FALSE(screen->showMilepostWithTrackData(track));
    EXPECT_EQ(postTitles(*screen), range(1, 6)) << "kilometres 1 to 4 fall inside the gap and still get posts";
    // Kilometre 1 is 200 m into the 3600 m gap, one eighteenth of the way, and kilometre 4 is
    // eight ninths of the way.
    for (const MilepostAnnotationPtr &post : screen->milepostModels().first()->milepostAnns)
        EXPECT_NEAR(post->coordinate().latitude, originPlus(1000.0 * post->title().toInt()).latitude, 1e-7)
            << "post " << post->title().toStdString() << " is interpolated along the gap";

    // A second track shows beside it; hiding everything clears both.
    ASSERT_FALSE(screen->showMilepostWithTrackData(straightTrack(2100, 300)));
    // Six posts plus two from the 2.1 km track. Titles 1 and 2 now occur twice, so the number of
    // posts is compared.
    EXPECT_EQ(postTitles(*screen).size(), 8);
    screen->hideAllMilepost();
    EXPECT_TRUE(postTitles(*screen).isEmpty());
    EXPECT_TRUE(screen->milepostModels().isEmpty());
}

TEST_F(MilepostTest, TracksThatCannotShowPostsSayWhy)
{
    TestMapScreen *screen = openScreen(originPlus(0), 13);
    // The segments add up to 5.9 km, so length cannot be what rules this track out.
    const auto twoSegments = trackOf({{northOf(0), northOf(3000)}, {northOf(3100), northOf(6000)}});
    // One metre short of the first post.
    const auto short999 = trackOf({{northOf(0), northOf(999)}});
    EXPECT_EQ(screen->showMilepostWithTrackData(twoSegments), QStringLiteral("分段轨迹不显示里程碑"));
    EXPECT_EQ(screen->showMilepostWithTrackData(short999), QStringLiteral("总里程小于1公里，不显示里程碑"));
    EXPECT_EQ(screen->couldShowMilepostWithTrackData(twoSegments), QStringLiteral("分段轨迹不显示里程碑"));
    // A refused track must leave no model behind.
    EXPECT_TRUE(screen->milepostModels().isEmpty());

    const auto oneAndHalf = straightTrack(1500, 100);
    EXPECT_FALSE(screen->couldShowMilepostWithTrackData(oneAndHalf));
    EXPECT_FALSE(screen->showMilepostWithTrackData(oneAndHalf));
    EXPECT_EQ(postTitles(*screen), QStringList{"1"});
    QCoreApplication::processEvents();
    // Drawn by the post view with its title.
    auto *view = qobject_cast<MilepostAnnotationView *>(
        screen->mapView()->viewForAnnotation(screen->milepostModels().first()->milepostAnns.first().get()));
    // Null covers both a post without a view and a view of another class, and stopping here
    // protects the next line.
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->reuseIdentifier(), KorvaMapViewController::kMilepostReuseIdentifier);
}

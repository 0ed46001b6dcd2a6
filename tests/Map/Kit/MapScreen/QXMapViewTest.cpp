/*
 * Drives QXMapView on real map screens and checks three things: how it follows the rotation
 * setting, how the mark point display style changes what is drawn, and how tracks on a prevent
 * list stay off one map. The helpers build marks and lines that carry a track's store ID, and the
 * prevention tests depend on that ID. Data goes either into one map or into the shared
 * KRMapViewData, which the open maps reload from. Changes that reach a map through the event loop
 * need processEvents before the check. The prevention tests keep a second screen open to show that
 * other maps are unaffected.
 */
#include "Map/Kit/Screens/MapScreenTestSupport.h"

#include "Core/Setting/SettingManager.h"
#include "Map/Kit/AnnotationViews/MarkPointAnnotationView.h"
#include "Map/Services/Data/KRMapViewData.h"
#include "Map/Services/Data/KRPointAnnotation.h"
#include "Map/Services/Overlays/TrackPolyline.h"
#include "Map/Screens/View/_MYMapView.h"
#include "Core/Files/LocalFileManager.h"
#include "Tracks/Services/Model/KorvaTrackData.h"
#include "Tracks/Services/Model/KorvaTrackInfo.h"
#include "Tracks/Services/Model/TrackPointData.h"
#include "Tracks/Services/Model/TrackSegment.h"
#include "Tracks/Services/Store/TrackDataManager.h"

#include <QCoreApplication>

using namespace map_screen_testing;

namespace {

class QXMapViewTest : public MapScreenTest
{
protected:
    // Ties the mark to its track through the point's track info, the same path commonMarksOf
    // follows to compare store IDs. The annotation is only built here; the caller puts it into a
    // map or into the common data.
    static std::shared_ptr<KRPointAnnotation> markPoint(const KorvaTrackInfoPtr &track, double north, const QString &name)
    {
        auto point = std::make_shared<TrackPointData>();
        point->setName(name);
        point->setPointType(TrackPointData::kMarkPointType);
        point->setCoordinate(QGeoCoordinate(originPlus(north).latitude, originPlus(north).longitude));
        point->setTrackInfo(track);
        return KRPointAnnotation::annotationWithPoint(point);
    }

    static std::shared_ptr<TrackPolyline> trackLine(const QString &storeId, double from, double to)
    {
        auto line = std::shared_ptr<TrackPolyline>(TrackPolyline::polylineWithCoordinates({originPlus(from), originPlus(to)}));
        line->setTrackIdentifier(storeId);
        line->setTag(KRMapViewData::kCommonTrackLineTag);
        return line;
    }

    // A stored track loaded on every map: one line north of the origin and one mark on it.
    static KorvaTrackInfoPtr storedTrackOnMap(const QString &name, double north)
    {
        LocalFileManager::createUserDirectoryForUser(0);
        auto info = KorvaTrackInfo::create();
        info->setTrackName(name);
        info->setStoreMark(KorvaTrackInfo::StoreMarkTrack);
        info->setTrackLoadOnMapStatus(1);
        // The line is 400 m long with its mark halfway. For north = 0 it covers 0 to 400 m with
        // the mark at 200 m; for north = -1000 it covers -1000 to -600 m with the mark at -800 m,
        // so those two tracks do not overlap.
        const QList<TrackPointRecord> points{northOf(north, 0, 1'700'000'000), northOf(north + 400, 0, 1'700'000'100)};
        auto mark = std::make_shared<TrackPointData>();
        mark->setName(name + QStringLiteral(" 的打点"));
        mark->setPointType(TrackPointData::kMarkPointType);
        mark->setCoordinate(QGeoCoordinate(originPlus(north + 200).latitude, originPlus(north + 200).longitude));
        const KorvaTrackDataPtr data = KorvaTrackData::create({TrackSegment(points.constData(), quint64(points.size()))},
                                                              TrackPointDataList{mark}, info);
        // EXPECT rather than ASSERT, because a googletest ASSERT returns without a value and
        // cannot be used in a function that returns one. A failed save is reported, but the info
        // is still returned.
        EXPECT_TRUE(TrackDataManager::manager()->saveTrackData(data));
        return info;
    }

    // The common data's lines and marks of one track.
    static KROverlayList commonLinesOf(const KorvaTrackInfoPtr &track)
    {
        KROverlayList lines;
        // The cast gives null for overlays that are not track lines, so these are skipped before
        // the identifier is read.
        for (const KROverlayPtr &overlay : KRMapViewData::sharedInstance().overlays())
            if (const auto *line = dynamic_cast<const TrackPolyline *>(overlay.get()); line && line->trackIdentifier() == track->storeID())
                lines.append(overlay);
        return lines;
    }
    static KRAnnotationList commonMarksOf(const KorvaTrackInfoPtr &track)
    {
        KRAnnotationList marks;
        // A group that does not exist counts as an empty one. The chain of null checks lets marks
        // without a point or without a track info pass by unmatched.
        for (const platform::AnnotationPtr &annotation :
             KRMapViewData::sharedInstance().annotationsInGroup(KRMapViewData::kTrackMarkPointsGroup).value_or(KRAnnotationList()))
            if (const auto *point = qobject_cast<const KRPointAnnotation *>(annotation.get());
                point && point->trackPoint() && point->trackPoint()->trackInfo()
                && point->trackPoint()->trackInfo()->storeID() == track->storeID())
                marks.append(annotation);
        return marks;
    }

    // An annotation may sit in either the single or the clusterable list, so both are searched.
    // The comparison is by pointer: a fresh copy of the same mark counts as a different
    // annotation, and the caller must pass the current one.
    static bool innerMapShows(const QXMapView &map, const platform::AnnotationPtr &annotation)
    {
        const auto &single = map.baseMapView()->annotations();
        const auto &clustered = map.baseMapView()->clusterableAnnotations();
        return std::find(single.begin(), single.end(), annotation) != single.end()
               || std::find(clustered.begin(), clustered.end(), annotation) != clustered.end();
    }
};

} // namespace

TEST_F(QXMapViewTest, TurningTheRotationSettingOffFacesNorthAndStopsFollowing)
{
    SettingManager &settings = SettingManager::defaultManager();
    // Switched on before the screen opens, so that the new map starts rotatable and the later
    // switch to off is a real change.
    settings.setEnableMapRotate(true);
    TestMapScreen *screen = openScreen(originPlus(0), 15);
    QXMapView *map = screen->mapView();
    EXPECT_TRUE(map->isRotateEnabled()) << "a new map takes the setting";
    map->setUserTrackingMode(KRMapView::TrackingFollowWithHeading);
    map->setRotation(90);
    QCoreApplication::processEvents();
    // Stops the test unless the map really turned to 90 degrees; otherwise the later check for 0
    // would pass without anything having been reset.
    ASSERT_NEAR(map->rotation(), 90, 1e-6);

    settings.setEnableMapRotate(false);
    QCoreApplication::processEvents();
    EXPECT_FALSE(map->isRotateEnabled());
    EXPECT_NEAR(map->rotation(), 0, 1e-6);
    EXPECT_EQ(map->userTrackingMode(), KRMapView::TrackingNone);

    // Checked without running the event loop, so the map has to take the setting over
    // synchronously.
    settings.setEnableMapRotate(true);
    EXPECT_TRUE(map->isRotateEnabled()) << "the map keeps following the setting";
}

TEST_F(QXMapViewTest, IconOnlyHidesTheTitlesAndTheFirstStyleBringsThemBack)
{
    TestMapScreen *screen = openScreen(originPlus(0), 15);
    QXMapView *map = screen->mapView();
    auto track = KorvaTrackInfo::create();
    const auto mark = markPoint(track, 100, QStringLiteral("泉水"));
    map->addAnnotationsToGroup({mark}, KRMapViewData::kTrackMarkPointsGroup);
    QCoreApplication::processEvents();
    // Looks the view up afresh on each call, since a style change may replace or drop it. The
    // result is null when there is no view or it is of another class, hence the ASSERT before each
    // group of uses.
    const auto viewOf = [&] { return qobject_cast<MarkPointAnnotationView *>(map->viewForAnnotation(mark.get())); };
    ASSERT_NE(viewOf(), nullptr);
    EXPECT_FALSE(viewOf()->isTitleBubbleHidden());

    map->setMarkPointDisplayStyle(QXMapView::MarkPointIconOnly);
    ASSERT_NE(viewOf(), nullptr) << "icon only keeps the point on the map";
    EXPECT_TRUE(viewOf()->isTitleBubbleHidden());

    // Unlike icon only, this style hides the whole group: the mark leaves the inner map's lists
    // instead of just losing its title.
    map->setMarkPointDisplayStyle(QXMapView::MarkPointHidden);
    QCoreApplication::processEvents();
    EXPECT_TRUE(map->isGroupHidden(KRMapViewData::kTrackMarkPointsGroup));
    EXPECT_FALSE(innerMapShows(*map, mark));

    map->setMarkPointDisplayStyle(QXMapView::MarkPointIconAndTitle);
    QCoreApplication::processEvents();
    EXPECT_TRUE(innerMapShows(*map, mark));
    ASSERT_NE(viewOf(), nullptr);
    EXPECT_FALSE(viewOf()->isTitleBubbleHidden()) << "after the reload the title shows again";
}

TEST_F(QXMapViewTest, APreventedCommonTrackStaysOffOneMapOnlyAcrossReloads)
{
    auto track = KorvaTrackInfo::create();
    track->setStoreID(QStringLiteral("local-7"));
    auto other = KorvaTrackInfo::create();
    other->setStoreID(QStringLiteral("local-8"));
    // Track 7 lies north of the origin and track 8 mirrors it to the south, each with a mark 300 m
    // out. The store IDs set above match these line identifiers by hand; nothing is saved to the
    // store.
    const auto line = trackLine(QStringLiteral("local-7"), 0, 900);
    const auto otherLine = trackLine(QStringLiteral("local-8"), 0, -900);
    const auto mark = markPoint(track, 300, QStringLiteral("7 的打点"));
    const auto otherMark = markPoint(other, -300, QStringLiteral("8 的打点"));
    KRMapViewData &common = KRMapViewData::sharedInstance();
    // Added before the screens open, so both maps start with the two tracks already on them.
    common.addOverlays({line, otherLine});
    common.addAnnotations({mark, otherMark}, KRMapViewData::kTrackMarkPointsGroup);

    TestMapScreen *cloudTrack = openScreen(originPlus(0), 14);
    TestMapScreen *elsewhere = openScreen(originPlus(0), 14);
    QXMapView *prevented = cloudTrack->mapView();
    // The second ID belongs to no track in the common data, so the removals also have to cope with
    // an entry that matches nothing.
    prevented->setPreventDisplayingCommonTrackIds({QStringLiteral("local-7"), QStringLiteral("not-shown")});
    EXPECT_TRUE(prevented->baseMapView()->containsOverlay(line.get())) << "setting the list alone changes nothing";
    prevented->removeCommonAnnotationsInPreventingList();
    prevented->removeCommonOverlaysInPreventingList();

    // Looks at both sides each time: track 7 is off this map, while track 8 remains on it and
    // track 7 remains on the other screen. A removal that took too much, or reached the common
    // data, would fail here.
    const auto check = [&](const char *when) {
        EXPECT_FALSE(prevented->baseMapView()->containsOverlay(line.get())) << when;
        EXPECT_FALSE(innerMapShows(*prevented, mark)) << when;
        EXPECT_TRUE(prevented->baseMapView()->containsOverlay(otherLine.get())) << when;
        EXPECT_TRUE(innerMapShows(*prevented, otherMark)) << when;
        EXPECT_TRUE(elsewhere->mapView()->baseMapView()->containsOverlay(line.get())) << when;
        EXPECT_TRUE(innerMapShows(*elsewhere->mapView(), mark)) << when;
    };
    check("after the removals");
    EXPECT_EQ(common.overlays().size(), 2) << "the common data is left as it was";

    // The common data changes: every map reloads, the prevented track stays off.
    const auto third = trackLine(QStringLiteral("local-9"), 100, 200);
    common.addOverlays({third});
    common.addAnnotations({markPoint(other, -500, QStringLiteral("又一个"))}, KRMapViewData::kTrackMarkPointsGroup);
    QCoreApplication::processEvents();
    // The new line's ID is not on the prevent list, so its presence proves that the reload reached
    // this map. Without it, the next check could pass on a map that had not changed.
    EXPECT_TRUE(prevented->baseMapView()->containsOverlay(third.get()));
    check("after the common data reloaded");
    prevented->reloadOverlays();
    prevented->reloadAnnotations();
    check("after an explicit reload");
}

// The cloud track's detail keeps the local copy of its track off its map. The common data is
// reloaded whenever a list shows or hides a track: the reloaded track comes back as new lines
// and new copies of its marks, and they stay off that map as well.
TEST_F(QXMapViewTest, APreventedStoredTrackStaysOffWhenTheCommonDataReloads)
{
    // Saved with the load-on-map status set, so that reloadAllCommonOverlays picks both up from
    // the store. Both saves must come before that call.
    const KorvaTrackInfoPtr local = storedTrackOnMap(QStringLiteral("本地副本"), 0);
    const KorvaTrackInfoPtr other = storedTrackOnMap(QStringLiteral("另一条"), -1000);
    KRMapViewData::reloadAllCommonOverlays();
    TestMapScreen *cloudTrack = openScreen(originPlus(0), 14);
    TestMapScreen *elsewhere = openScreen(originPlus(0), 14);
    QXMapView *prevented = cloudTrack->mapView();
    prevented->setPreventDisplayingCommonTrackIds({local->storeID()});
    prevented->removeCommonAnnotationsInPreventingList();
    prevented->removeCommonOverlaysInPreventingList();

    const auto check = [&](const char *when) {
        // Fetched from the common data on every call, because a reload makes new objects. Pointers
        // kept from before the reload would be missing from the map anyway, and the test would
        // pass for the wrong reason.
        const KROverlayList localLines = commonLinesOf(local), otherLines = commonLinesOf(other);
        const KRAnnotationList localMarks = commonMarksOf(local), otherMarks = commonMarksOf(other);
        // Guards the first() calls below, which need a non-empty list. A failing ASSERT leaves
        // only this lambda, so the test goes on to its next step.
        ASSERT_EQ(localLines.size(), 1) << when;
        // Only required to be non-empty, because adding the track again at the end can leave more
        // than one copy of its mark. The other track is never added again and must keep exactly
        // one.
        ASSERT_FALSE(localMarks.isEmpty()) << when;
        ASSERT_EQ(otherLines.size(), 1) << when;
        ASSERT_EQ(otherMarks.size(), 1) << when;
        EXPECT_FALSE(prevented->baseMapView()->containsOverlay(localLines.first().get())) << when;
        for (const platform::AnnotationPtr &mark : localMarks) {
            EXPECT_FALSE(innerMapShows(*prevented, mark)) << when;
            EXPECT_TRUE(innerMapShows(*elsewhere->mapView(), mark)) << when << ": every other map shows it";
        }
        EXPECT_TRUE(prevented->baseMapView()->containsOverlay(otherLines.first().get())) << when;
        EXPECT_TRUE(innerMapShows(*prevented, otherMarks.first())) << when;
        EXPECT_TRUE(elsewhere->mapView()->baseMapView()->containsOverlay(localLines.first().get())) << when;
    };
    check("after the removals");
    KRMapViewData::reloadAllCommonOverlays();
    QCoreApplication::processEvents();
    check("after the common tracks reloaded");
    // Listed again, the track adds its marks once more (its line is already there).
    KRMapViewData::addTrackToCommonOverlays(local);
    QCoreApplication::processEvents();
    check("after the track was added again");
}

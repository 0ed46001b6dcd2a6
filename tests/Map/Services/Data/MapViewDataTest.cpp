/*
 * Tests what KRMapViewData holds, which change notes it posts, and how its items follow the
 * coordinate system of the map source. Each test but the plain conversion one builds its own data
 * object, and those that watch notes attach a NoteLog, change the data and compare the lists with
 * the notes collected. Counts and indexes run on from step to step until the log is cleared, so a
 * step put in the middle shifts those after it. System codes are 0 for WGS-84, 1 for GCJ-02 and 2
 * for BD-09. Expected coordinates come from the converters themselves, so these tests check which
 * conversion is applied, not its formulas.
 */
#include "Map/Services/Data/KRMapViewData.h"
#include "Map/Services/Location/KRLocationConverter.h"
#include "Map/Services/Overlays/KRPolylineWrapper.h"
#include "Map/Services/Sources/KRMapSourceManager.h"
#include "Map/Services/Overlays/TrackPolyline.h"
#include "Points/Services/Model/InterestPointData.h"
#include "Tracks/Services/Model/TrackPointData.h"
#include "support/PendariTest.h"

#include <QSignalSpy>

#include <cmath>

using namespace platform;

namespace {

// Every change note of one data object, with its record.
class NoteLog
{
public:
    // Notes of both kinds land in one list, in the order they are posted. Passing the data object
    // as sender keeps out the notes of any other one.
    explicit NoteLog(const KRMapViewData &data)
    {
        for (const QString &name : {kMapViewAnnotationsChangedNote, kMapViewOverlaysChangedNote}) {
            m_tokens << NotificationCenter::defaultCenter().addObserver(name, &data, [this](const Notification &n) {
                notes.append(n);
            });
        }
    }
    ~NoteLog()
    {
        // The observers hold a pointer to this log, so they must go with it. The tests declare the
        // log after the data, which makes it the first of the two to be destroyed.
        for (ObserverToken token : m_tokens)
            NotificationCenter::defaultCenter().removeObserver(token);
    }
    // A null result has two sources: a typed note without a record, as after removeAllAnnotations,
    // and a note of neither type, which also fails the test. The index must exist, so callers
    // check the number of notes first.
    DataChangedInfoPtr info(qsizetype i) const
    {
        const Notification &note = notes.at(i);
        if (const auto *annotations = note.as<MapViewAnnotationsChangedNote>())
            return annotations->info;
        if (const auto *overlays = note.as<MapViewOverlaysChangedNote>())
            return overlays->info;
        ADD_FAILURE() << "an untyped change note: " << note.name.toStdString();
        return nullptr;
    }
    // Empty both for a record without a group id and for no annotation record at all, since the
    // cast of a null pointer is null. A test that needs to tell these apart checks info() as well.
    std::optional<qint64> group(qsizetype i) const
    {
        const auto record = std::dynamic_pointer_cast<AnnotationsChangedInfo>(info(i));
        return record ? record->groupId() : std::nullopt;
    }
    void clear() { notes.clear(); }

    QList<Notification> notes;

private:
    QList<ObserverToken> m_tokens;
};

// Points share one default place, so it is the id that makes two of them the same to the data.
AnnotationPtr interestPoint(qint64 id, double latitude = 30, double longitude = 120)
{
    InterestPointDataPtr point = InterestPointData::create();
    point->setInterestPointID(id);
    point->setCoordinate(latitude, longitude);
    return KRPointAnnotation::annotationWithPoint(point);
}

// Has no id and stands on the same default place as interestPoint, which shows that place alone
// does not make a duplicate.
AnnotationPtr mark(double latitude = 30, double longitude = 120)
{
    auto point = std::make_shared<TrackPointData>();
    point->setCoordinate(latitude, longitude);
    return KRPointAnnotation::annotationWithPoint(point);
}

// Returns a new object each time, so two calls with one code give different sources of the same
// system.
KRMapSourcePtr sourceOf(quint32 system)
{
    auto source = std::make_shared<KRMapSource>();
    source->setCoordinateSystem(system);
    return source;
}

class MapViewData : public PendariTest
{
};

} // namespace

TEST_F(MapViewData, AddingUngroupedAnnotationsSkipsHeldOnesAndPostsTheWholeListWhenOneIsNew)
{
    KRMapViewData data;
    NoteLog log(data);
    const AnnotationPtr held = interestPoint(7);
    data.addAnnotations({held});
    // An assertion rather than an expectation where a later line relies on the note being there.
    ASSERT_EQ(log.notes.size(), 1);
    log.clear();

    data.addAnnotations({interestPoint(7)});
    EXPECT_TRUE(log.notes.isEmpty()) << "another object of the same interest point is already held";
    EXPECT_EQ(data.annotations().size(), 1);

    const AnnotationPtr fresh = mark();
    // One new member is enough to post. Only `fresh` joins the stored list, which grows from 1 to
    // 2, while the record carries both objects that were passed in.
    data.addAnnotations({interestPoint(7), fresh});
    ASSERT_EQ(log.notes.size(), 1);
    EXPECT_EQ(data.annotations(), (KRAnnotationList{held, fresh}));
    const DataChangedInfoPtr info = log.info(0);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->action(), DataChangedInfo::Added);
    EXPECT_EQ(info->changedObjects().size(), 2) << "the given list, the held point included";
    EXPECT_FALSE(log.group(0));

    data.addAnnotations({});
    EXPECT_EQ(log.notes.size(), 1) << "an empty list posts nothing";
}

TEST_F(MapViewData, GroupsAreApartFromTheUngroupedListAndRemovalsPostWithoutAGroupId)
{
    KRMapViewData data;
    NoteLog log(data);
    const AnnotationPtr a = mark(), b = mark(), c = mark(), loose = interestPoint(1);
    // This group's id is 10, as the checks below by plain number rely on.
    data.addAnnotations({a, b, c}, KRMapViewData::kTrackMarkPointsGroup);
    data.addAnnotations({a}, 20);
    // The second identical call is meant: it puts a into group 20 twice and posts again, which
    // makes the fourth note.
    data.addAnnotations({a}, 20);
    data.addAnnotations({loose});
    ASSERT_EQ(log.notes.size(), 4);
    EXPECT_EQ(log.group(0), 10);
    EXPECT_EQ(data.annotationsInGroup(20)->size(), 2) << "groups take no duplicate test";
    EXPECT_EQ(data.annotations(), KRAnnotationList{loose}) << "grouped annotations are not in the plain list";
    EXPECT_FALSE(data.annotationsInGroup(99)) << "no such group";
    log.clear();

    data.removeAnnotationGroup(99);
    EXPECT_TRUE(log.notes.isEmpty()) << "a missing group posts nothing";

    // Group 10 held a, b and c. Its a is the same object as the two entries in group 20, and those
    // must survive.
    data.removeAnnotationGroup(KRMapViewData::kTrackMarkPointsGroup);
    ASSERT_EQ(log.notes.size(), 1);
    EXPECT_EQ(log.info(0)->action(), DataChangedInfo::Removed);
    EXPECT_EQ(log.info(0)->changedObjects().size(), 3);
    EXPECT_FALSE(log.group(0)) << "posted without the group's id";
    EXPECT_FALSE(data.annotationsInGroup(10));
    EXPECT_EQ(data.annotationsInGroup(20)->size(), 2) << "removing a group takes its marks from no other group";
    log.clear();

    // Group 20 now holds a, a, b and the plain list holds loose, b. Taking b from group 20 leaves
    // a, a there and also takes b out of the plain list.
    data.addAnnotations({b}, 20);
    data.addAnnotations({b});
    data.removeAnnotationsFromGroup({b}, 20);
    EXPECT_EQ(data.annotationsInGroup(20)->size(), 2) << "both entries of a stay";
    EXPECT_TRUE(data.annotations() == KRAnnotationList{loose}) << "b also left the ungrouped list";

    // a is not in the plain list at this point, yet both of its entries in group 20 go.
    data.removeAnnotations({a});
    EXPECT_TRUE(data.annotationsInGroup(20)->isEmpty()) << "removeAnnotations empties it from every group";
    EXPECT_TRUE(data.groups().contains(20)) << "an emptied group still exists";

    log.clear();
    data.removeAnnotations({mark()});
    EXPECT_EQ(log.notes.size(), 1) << "removing what is not held is still posted";
    data.removeAnnotations({});
    EXPECT_EQ(log.notes.size(), 1) << "an empty list does nothing";
}

TEST_F(MapViewData, RemovingAllAnnotationsPostsWithoutUserInfoAndPassingTheHeldListItselfWorks)
{
    KRMapViewData data;
    data.addAnnotations({interestPoint(1), interestPoint(2), interestPoint(3)});
    data.addAnnotations({mark()}, 10);
    // Made after the additions, so that index 0 is the first removal.
    NoteLog log(data);

    // The plain list handed back by reference is the one being emptied.
    data.removeAnnotations(data.annotations());
    ASSERT_EQ(log.notes.size(), 1);
    EXPECT_TRUE(data.annotations().isEmpty());
    EXPECT_EQ(log.info(0)->changedObjects().size(), 3) << "the record lists what was removed";

    // Only group 10 is left to clear, and the clearing is still posted. The note is a typed one,
    // or reading its record would fail the test.
    data.removeAllAnnotations();
    ASSERT_EQ(log.notes.size(), 2);
    EXPECT_EQ(log.info(1), nullptr) << "a clearing carries no record";
    EXPECT_TRUE(data.groups().isEmpty());
}

TEST_F(MapViewData, OverlaysKeepTheirOrderAndEveryChangeIsPosted)
{
    KRMapViewData data;
    NoteLog log(data);
    // The two lines differ in their last point, but the list is compared by pointer, so it is the
    // object that counts.
    const KROverlayPtr a = std::make_shared<KRPolyline>(std::vector<MapPoint>{{0, 0}, {1, 1}});
    const KROverlayPtr b = std::make_shared<KRPolyline>(std::vector<MapPoint>{{0, 0}, {2, 2}});
    const KROverlayPtr c = std::make_shared<Circle>(LocationCoordinate2D{30, 120}, 100);

    data.addOverlays({});
    ASSERT_EQ(log.notes.size(), 1) << "adding overlays posts also for an empty list";
    data.addOverlays({a, b, a});
    EXPECT_EQ(data.overlays(), (KROverlayList{a, b, a})) << "no duplicate test";
    data.insertOverlay(c, 1);
    EXPECT_EQ(data.overlays(), (KROverlayList{a, c, b, a}));
    data.insertOverlay(nullptr, 0);
    data.insertOverlay(c, 99);
    EXPECT_EQ(data.overlays().last(), c) << "an index past the end appends";
    // The four notes are the empty addition, {a, b, a}, c at index 1 and c at index 99; the null
    // overlay adds none. Index 2 below is therefore the first insertion.
    ASSERT_EQ(log.notes.size(), 4) << "an absent overlay posts nothing";
    EXPECT_EQ(log.info(2)->changedObjects().size(), 1);

    // The list was a, c, b, a, c, so one given object takes out two entries.
    data.removeOverlays({a});
    EXPECT_EQ(data.overlays(), (KROverlayList{c, b, c})) << "every occurrence leaves";
    EXPECT_EQ(log.info(4)->action(), DataChangedInfo::Removed);
    // Unlike an empty addition, an empty removal posts nothing, so the count stays at 5.
    data.removeOverlays({});
    EXPECT_EQ(log.notes.size(), 5);
    // The argument is the held list itself, so the record has to be filled before the list is
    // emptied. It counts c twice, which gives 3.
    data.removeOverlays(data.overlays());
    EXPECT_TRUE(data.overlays().isEmpty());
    EXPECT_EQ(log.info(5)->changedObjects().size(), 3);
}

TEST_F(MapViewData, ConvertingOneCoordinateGoesThroughWgs84)
{
    // The same numbers serve as input in every case and are read in whichever system `from` names.
    const LocationCoordinate2D beijing{39.9, 116.4};
    struct Case { quint32 from, to; LocationCoordinate2D want; const char *why; };
    const Case cases[] = {
        {1, 1, beijing, "the same system leaves it unchanged"},
        {0, 1, KRLocationConverter::wgs84ToGcj02(beijing), "WGS-84 to GCJ-02"},
        {1, 2, KRLocationConverter::wgs84ToBd09(KRLocationConverter::gcj02ToWgs84(beijing)), "GCJ-02 to BD-09 via WGS-84"},
        {2, 0, KRLocationConverter::bd09ToWgs84(beijing), "BD-09 to WGS-84"},
        {7, 1, KRLocationConverter::wgs84ToGcj02(beijing), "an unknown code counts as WGS-84"},
        {2, 9, KRLocationConverter::bd09ToWgs84(beijing), "and so does an unknown target"},
    };
    for (const Case &c : cases) {
        const LocationCoordinate2D got = KRMapViewData::convertCoordinate(beijing, c.from, c.to);
        // Allows only a few units in the last place, so the data has to take the same steps as the
        // expected value. GCJ-02 to BD-09 directly would not do, because the one-step way back to
        // WGS-84 is not exact.
        EXPECT_DOUBLE_EQ(got.latitude, c.want.latitude) << c.why;
        EXPECT_DOUBLE_EQ(got.longitude, c.want.longitude) << c.why;
    }
}

TEST_F(MapViewData, ANewSourceOrANewSystemOfTheHeldSourceConvertsEverythingInPlaceSilently)
{
    const LocationCoordinate2D gcj{39.9, 116.4};
    const LocationCoordinate2D bd = KRMapViewData::convertCoordinate(gcj, 1, 2);
    KRMapViewData data;
    // Set before anything is added, because items are taken to be in the system of the source held
    // at that time.
    data.setMapSource(sourceOf(1));
    const AnnotationPtr loose = interestPoint(5, gcj.latitude, gcj.longitude);
    const AnnotationPtr grouped = mark(gcj.latitude, gcj.longitude);
    data.addAnnotations({loose});
    data.addAnnotations({grouped}, 10);
    // Overlay points are stored projected, not as degrees, so they have to be projected back to be
    // compared.
    const auto line = std::make_shared<TrackPolyline>(std::vector<MapPoint>{MapPointForCoordinate(gcj), MapPointForCoordinate(gcj)});
    const auto wrapper = std::make_shared<KRPolylineWrapper>(std::vector<MapPoint>{MapPointForCoordinate(gcj)});
    const auto circle = std::make_shared<Circle>(gcj, 50);
    data.addOverlays({line, wrapper, circle});
    QSignalSpy rebuilt(wrapper.get(), &KRPolylineWrapper::polylineReplaced);
    NoteLog log(data);

    // Another object but the same code: it is the system, not the source's identity, that starts a
    // conversion.
    data.setMapSource(sourceOf(1));
    EXPECT_EQ(loose->coordinate(), gcj) << "a source of the same system converts nothing";

    const KRMapSourcePtr baidu = sourceOf(2);
    data.setMapSource(baidu);
    for (const AnnotationPtr &annotation : {loose, grouped}) {
        EXPECT_NEAR(annotation->coordinate().latitude, bd.latitude, 1e-9);
        EXPECT_NEAR(annotation->coordinate().longitude, bd.longitude, 1e-9);
    }
    const LocationCoordinate2D lineNow = CoordinateForMapPoint(line->points().front());
    // Looser than the 1e-9 for annotations, since these points went through the projection and
    // back.
    EXPECT_NEAR(lineNow.latitude, bd.latitude, 1e-7);
    EXPECT_NEAR(lineNow.longitude, bd.longitude, 1e-7);
    EXPECT_EQ(line->boundingMapRect().origin, line->points().front()) << "the line's bounds follow its points";
    EXPECT_EQ(rebuilt.count(), 1) << "the wrapper's shown line was made anew";
    EXPECT_NEAR(CoordinateForMapPoint(wrapper->polyline()->points().front()).latitude, bd.latitude, 1e-7);
    EXPECT_EQ(circle->coordinate(), gcj) << "circles are left alone";
    EXPECT_TRUE(log.notes.isEmpty()) << "converting posts nothing";

    // The held source switched to WGS-84 in place: its owner tells the data.
    baidu->setCoordinateSystem(0);
    // The source already reads 0 here, so the data must remember for itself that its items are in
    // system 2; it converts from 2 to 0.
    data.mapSourceCoordinateSystemDidChange();
    const LocationCoordinate2D wgs = KRMapViewData::convertCoordinate(bd, 2, 0);
    EXPECT_NEAR(loose->coordinate().latitude, wgs.latitude, 1e-9);
    EXPECT_NEAR(loose->coordinate().longitude, wgs.longitude, 1e-9);
    // The remembered system is now 0 like the source's. Converting again would shift the points a
    // second time.
    data.mapSourceCoordinateSystemDidChange();
    EXPECT_NEAR(loose->coordinate().latitude, wgs.latitude, 1e-9) << "no change, no second conversion";

    // Or the source's edit is saved through the catalogue, which announces it.
    baidu->setCoordinateSystem(1);
    // Posted with the source as sender; the data picks it up without a direct call and converts
    // from 0 to 1.
    NotificationCenter::defaultCenter().post(MapSourceDidUpdateNote{baidu}, baidu.get());
    EXPECT_NEAR(loose->coordinate().latitude, KRMapViewData::convertCoordinate(wgs, 0, 1).latitude, 1e-9);
    EXPECT_EQ(data.coordinateSystem(), 1u);

    data.setMapSource(sourceOf(0));
    // The source before this one had already brought the items to WGS-84, so dropping it converts
    // nothing.
    data.setMapSource(nullptr);
    EXPECT_EQ(data.coordinateSystem(), 0u) << "no source: WGS-84, which the items are in already";
    // Compared with the round trip 0 to 1 to 0 and not with `wgs`, since the one-step inverse does
    // not land exactly on its start.
    EXPECT_NEAR(loose->coordinate().latitude, KRMapViewData::convertCoordinate(KRMapViewData::convertCoordinate(wgs, 0, 1), 1, 0).latitude, 1e-9);
}

TEST_F(MapViewData, CopiesInAnotherSystemLeaveTheStoredAnnotationsAlone)
{
    KRMapViewData data;
    data.setMapSource(sourceOf(1));
    const LocationCoordinate2D gcj{39.9, 116.4};
    const AnnotationPtr held = interestPoint(3, gcj.latitude, gcj.longitude);
    data.addAnnotations({held});
    data.addAnnotations({mark(gcj.latitude, gcj.longitude)}, 10);

    // Two annotations are held, but the call without a group covers the plain list only, hence one
    // copy.
    const KRAnnotationList copies = data.annotationsInCoordinateSystem(0);
    ASSERT_EQ(copies.size(), 1);
    EXPECT_NE(copies.front(), held);
    EXPECT_DOUBLE_EQ(copies.front()->coordinate().latitude, KRMapViewData::convertCoordinate(gcj, 1, 0).latitude);
    EXPECT_EQ(held->coordinate(), gcj);
    // The mark was added in system 1 and is asked for in system 1, so its numbers come back
    // exactly.
    EXPECT_EQ(data.annotationsInGroup(10, 1).front()->coordinate(), gcj) << "the data's own system: unchanged values";
    // With a target system a missing group gives an empty list, while the lookup by id alone gives
    // no list at all.
    EXPECT_TRUE(data.annotationsInGroup(42, 0).isEmpty());
}

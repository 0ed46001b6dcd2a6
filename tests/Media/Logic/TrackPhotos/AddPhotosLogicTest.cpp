/*
 * Checks the rules for importing photos into a track through tables of cases on AddPhotosLogic's
 * static functions. They cover which record a photo is attached to, what the resulting mark takes
 * from that record, which photos a time range holds, how automatic selection changes a selection,
 * how wide the grid cells are and what the closing message says. Tracks come from the fixtures,
 * with places given as metres north of one origin and times as seconds from kT0, so distances and
 * gaps can be read off the numbers.
 */
#include "Tracks/Services/Model/TrackFixtures.h"

#include "Media/Logic/TrackPhotos/AddPhotosLogic.h"
#include "Platform/Foundation/Clock.h"
#include "support/PendariTest.h"

#include <gtest/gtest.h>

using fixtures::kT0;
using Placement = AddPhotosLogic::Placement;

namespace {

// Makes a photo with a date, a place, both or neither; an omitted value is simply not set. The
// place moves only in latitude, so its distance to a fixture point is the difference of their
// metres.
AddPhotosLogic::PhotoFacts photoAt(std::optional<double> seconds, std::optional<double> northMetres = std::nullopt)
{
    AddPhotosLogic::PhotoFacts photo;
    if (seconds)
        photo.date = QDateTime::fromMSecsSinceEpoch(qint64(*seconds * 1000), Qt::UTC);
    if (northMetres)
        photo.location = QGeoCoordinate(fixtures::kLat0 + fixtures::degreesForMetres(*northMetres), fixtures::kLon0);
    return photo;
}

} // namespace

// Where a photo goes: by place within 100 m over every segment, else by the nearest time.
TEST(TrackPhotosPlacementTest, NearThePlaceElseNearestInTimeOverEverySegment)
{
    // Two segments: 0 m, 1000 m, 2000 m at kT0, +100, +200; then 5000 m, 6000 m at +1000, +1100.
    const TrackSegmentList track = {
        fixtures::segment({fixtures::point(0, 10, kT0), fixtures::point(1000, 20, kT0 + 100), fixtures::point(2000, 30, kT0 + 200)}),
        fixtures::segment({fixtures::point(5000, 50, kT0 + 1000), fixtures::point(6000, 60, kT0 + 1100)}),
    };
    const TrackSegmentList two = {fixtures::segment({fixtures::point(0, 10, kT0), fixtures::point(1000, 20, kT0 + 100)})};
    // No record has a time here, so a photo's date cannot help: at 5000 m it is 3000 m from the
    // last record and goes nowhere, at 1020 m it is 20 m from record 1.
    const TrackSegmentList timeless = {fixtures::segment({fixtures::point(0), fixtures::point(1000), fixtures::point(2000)})};
    // A photo at 530 m is 30 m from both records. Its time, +90, is nearer the second, but a tie
    // in distance goes to the earlier one.
    const TrackSegmentList sameSpot = {fixtures::segment({fixtures::point(500, 1, kT0), fixtures::point(500, 2, kT0 + 100)})};
    struct Case
    {
        const char *what;
        AddPhotosLogic::PhotoFacts photo;
        // Null stands for the empty track, which the loop puts in its place.
        const TrackSegmentList *segments;
        bool handDrawn;
        std::optional<Placement> want;
    };
    // A Placement is the segment's index, then the record's index within it. The first two cases
    // fix the limit as strictly under 100 m: at 1099.9 m the record at 1000 m wins although +190
    // is closest to record 2, while at 1100 m time decides and gives record 2. For a hand-drawn
    // track time is ignored: the far photo matches the second segment's start at +1000 exactly,
    // yet goes to the first record.
    const Case cases[] = {
        {"99.9 m from a point: that point, whatever its time", photoAt(kT0 + 190, 1099.9), &track, false, Placement{0, 1}},
        {"exactly 100.0 m: placed by its time", photoAt(kT0 + 190, 1100.0), &track, false, Placement{0, 2}},
        {"near a point of the second segment", photoAt(kT0, 6050), &track, false, Placement{1, 1}},
        {"taken during the second segment, far from the line", photoAt(kT0 + 1090, 20000), &track, false, Placement{1, 1}},
        {"between two records: the nearer in time", photoAt(kT0 + 70), &track, false, Placement{0, 1}},
        {"two records equally near in time: the earlier", photoAt(kT0 + 50), &track, false, Placement{0, 0}},
        {"two records at the same place: the earlier", photoAt(kT0 + 90, 530), &sameSpot, false, Placement{0, 0}},
        {"before the track: its first record", photoAt(kT0 - 600), &track, false, Placement{0, 0}},
        {"after the track: its last record", photoAt(kT0 + 9000), &track, false, Placement{1, 1}},
        {"after the end of a two-record track: still its last", photoAt(kT0 + 900, 20000), &two, false, Placement{0, 1}},
        {"without place or date: nowhere", photoAt(std::nullopt), &track, false, std::nullopt},
        {"records without times: only a near place counts", photoAt(kT0, 5000), &timeless, false, std::nullopt},
        {"records without times, near one", photoAt(kT0, 1020), &timeless, false, Placement{0, 1}},
        {"hand-drawn, near the line: the nearest record", photoAt(kT0 + 1000, 1010), &track, true, Placement{0, 1}},
        {"hand-drawn, far away: the first record", photoAt(kT0 + 1000, 20000), &track, true, Placement{0, 0}},
        {"an empty track: nowhere", photoAt(kT0, 0), nullptr, false, std::nullopt},
    };
    // One segment without records, so the search must cope with an empty segment and not just an
    // empty list.
    const TrackSegmentList empty = {TrackSegment()};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(AddPhotosLogic::place(c.photo, c.segments ? *c.segments : empty, c.handDrawn), c.want);
    }
}

TEST(TrackPhotosPlacementTest, TheMarkTakesTheRecordsPlaceAndTime)
{
    // The clock is frozen a day after the track, so a mark stamped with the import's moment cannot
    // be mistaken for one with its record's time.
    platform::Clock::setNow(QDateTime::fromSecsSinceEpoch(qint64(kT0) + 86400, Qt::UTC));
    const TrackPointRecord timed = fixtures::point(300, 42, kT0 + 12.5);
    const TrackPointDataPtr mark = AddPhotosLogic::markAt(timed, false, nullptr);
    EXPECT_EQ(mark->pointType(), TrackPointData::kMarkPointType);
    EXPECT_DOUBLE_EQ(mark->latitude(), timed.latitude);
    EXPECT_DOUBLE_EQ(mark->altitude(), 42);
    // The half second must survive: 12.5 s after kT0 is 12500 ms, not a whole 12 s.
    EXPECT_EQ(mark->createTime().toMSecsSinceEpoch(), qint64(kT0 * 1000) + 12500);
    EXPECT_TRUE(mark->name().isEmpty());

    EXPECT_FALSE(AddPhotosLogic::markAt(fixtures::point(300), false, nullptr)->createTime().isValid())
        << "a record without a time gives a mark without one";
    EXPECT_EQ(AddPhotosLogic::markAt(timed, true, nullptr)->createTime(), platform::Clock::now())
        << "a hand-drawn track's marks take the moment of the import";
    // The frozen clock is shared, so it is released here for the tests that follow; the checks
    // above are all non-fatal and cannot skip this line.
    platform::Clock::resume();
}

TEST(TrackPhotosSelectionTest, TheTimeRangeIncludesBothEndSeconds)
{
    const QDateTime start = QDateTime::fromSecsSinceEpoch(qint64(kT0), Qt::UTC);
    const QDateTime end = start.addSecs(600);
    struct Case { const char *what; QDateTime taken; QDateTime from, to; bool want; };
    // An absent bound, given as an invalid QDateTime, makes the range empty instead of open on
    // that side.
    const Case cases[] = {
        {"at the start second", start, start, end, true},
        {"within the start second", start.addMSecs(999), start, end, true},
        {"at the end second", end, start, end, true},
        {"one second before", start.addSecs(-1), start, end, false},
        {"one second after", end.addSecs(1), start, end, false},
        {"no start: an empty range", start, QDateTime(), end, false},
        {"no end: an empty range", start, start, QDateTime(), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(AddPhotosLogic::inTimeRange(c.taken, c.from, c.to), c.want);
    }
}

TEST(TrackPhotosSelectionTest, AutomaticSelectionAddsTheRangeAfterTheOtherPhotos)
{
    const QStringList range = {"r1", "r2", "r3", "r4", "r5"};
    struct Case { const char *what; QStringList selection; QStringList inRange; AddPhotosLogic::AutoSelect want; QStringList after; };
    // Photos of the range are taken out of the selection and the whole range is put after the
    // rest, so {r3, a} becomes {a, r1 to r5}. AllSelected depends on membership, not on counts:
    // six other photos outnumber the five in range, yet the range is still added. Apart from
    // Added, the selection stays as it was.
    const Case cases[] = {
        {"nothing in the range", {"a"}, {}, AddPhotosLogic::AutoSelect::NoneInRange, {"a"}},
        {"an empty selection takes the range", {}, range, AddPhotosLogic::AutoSelect::Added, range},
        {"two of another album stay first", {"a", "b"}, range, AddPhotosLogic::AutoSelect::Added, {"a", "b", "r1", "r2", "r3", "r4", "r5"}},
        {"part of the range chosen: in album order after the rest", {"r3", "a"}, range, AddPhotosLogic::AutoSelect::Added,
         {"a", "r1", "r2", "r3", "r4", "r5"}},
        {"the second tap finds all chosen", range, range, AddPhotosLogic::AutoSelect::AllSelected, range},
        {"the range chosen among more photos", {"a", "r1", "r2", "r3", "r4", "r5"}, range, AddPhotosLogic::AutoSelect::AllSelected,
         {"a", "r1", "r2", "r3", "r4", "r5"}},
        {"six others chosen, five in range: the range still joins", {"a", "b", "c", "d", "e", "f"}, range,
         AddPhotosLogic::AutoSelect::Added, {"a", "b", "c", "d", "e", "f", "r1", "r2", "r3", "r4", "r5"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // autoSelect() edits the list in place, so it gets a copy of the const case.
        QStringList selection = c.selection;
        EXPECT_EQ(AddPhotosLogic::autoSelect(selection, c.inRange), c.want);
        EXPECT_EQ(selection, c.after);
    }
}

TEST(TrackPhotosSelectionTest, GridGeometryFillsTheWidth)
{
    struct Case { double width; int perRow; double side; double margin; };
    // Cells have whole sides with a gap of 1 between them: 4 * 93 + 3 = 375 and 5 * 82 + 4 = 414
    // fill the width, while 4 * 79 + 3 = 319 leaves 1 over at 320. A width of 50 still gets one
    // cell.
    const Case cases[] = {{320, 4, 79, 1}, {375, 4, 93, 1}, {414, 5, 82, 1}, {50, 1, 50, 1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.width);
        const AddPhotosLogic::Grid grid = AddPhotosLogic::gridFor(c.width);
        EXPECT_EQ(grid.perRow, c.perRow);
        EXPECT_DOUBLE_EQ(grid.side, c.side);
        EXPECT_DOUBLE_EQ(grid.margin, c.margin);
    }
}

TEST(TrackPhotosSelectionTest, TheImportMessageCountsAddedAndSkippedPhotos)
{
    // A count of zero drops its part of the message, so each part also has to read well alone.
    EXPECT_EQ(AddPhotosLogic::importMessage(3, 0), QStringLiteral("已添加3张照片"));
    EXPECT_EQ(AddPhotosLogic::importMessage(4, 1), QStringLiteral("已添加4张照片，1张照片无法放到轨迹上"));
    EXPECT_EQ(AddPhotosLogic::importMessage(0, 2), QStringLiteral("2张照片无法放到轨迹上"));
}

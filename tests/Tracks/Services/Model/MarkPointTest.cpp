/*
 * Covers place marks on their own and inside a track: when two marks count as the same, which
 * group they fall in, what archiving and copying keep, and how a track numbers, orders and removes
 * them. The marks come from one helper with a fixed time, so a test varies only number, latitude
 * or time. Archive tests go through real bytes rather than just the encoded map, so that value
 * types must survive serialisation as well.
 */
#include "support/PendariTest.h"

#include "Platform/Foundation/KeyedArchiver.h"
#include "Tracks/Services/Model/KorvaTrackData.h"
#include "Tracks/Services/Model/TrackPointData.h"

namespace {

const QDateTime kWhen = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);

// Number 0 stands for "not numbered yet" and an invalid date for "no time"; the tests use both to
// reach the fallback rules. Longitude is fixed, so two marks differ in place only through
// latitude.
TrackPointDataPtr mark(qint64 number, double lat = 30, QDateTime when = kWhen)
{
    auto p = std::make_shared<TrackPointData>();
    p->setPointNum(number);
    p->setCoordinate(lat, 120);
    p->setCreateTime(when);
    p->setPointType(TrackPointData::kMarkPointType);
    return p;
}

} // namespace

class MarkPointTest : public PendariTest
{
};

TEST_F(MarkPointTest, SamePointByNumberOrByTimeAndExactPlace)
{
    struct Case { TrackPointDataPtr a, b; bool same; const char *why; };
    // Numbers decide first, and only when both marks have one. In the third row the latitudes
    // differ by 1e-7 degrees, about a centimetre, which is already another place.
    const Case cases[] = {
        {mark(3, 30), mark(3, 31, kWhen.addSecs(9)), true, "equal numbers, whatever else"},
        {mark(0, 30), mark(0, 30), true, "no numbers: same time and place"},
        {mark(0, 30), mark(0, 30.0000001), false, "places compared without tolerance"},
        {mark(0, 30), mark(3, 30), true, "one number missing falls through to time and place"},
        {mark(0, 30, {}), mark(0, 30, {}), false, "no number and no time: only itself"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.a->isTheSameToPoint(c.b.get()), c.same) << c.why;
    // With neither number nor time there is nothing to compare, so identity of the object is the
    // only remaining match.
    const TrackPointDataPtr alone = mark(0, 30, {});
    EXPECT_TRUE(alone->isTheSameToPoint(alone.get()));
}

TEST_F(MarkPointTest, GroupFollowsTypeAndNavigation)
{
    TrackPointDataPtr p = mark(1);
    EXPECT_EQ(p->groupTag(), "10");
    p->setIsNavPoint(true);
    EXPECT_EQ(p->groupTag(), "15");
    // The navigation flag is still set here, so the empty tag shows that the type is checked
    // before the flag counts.
    p->setPointType(4);
    EXPECT_TRUE(p->groupTag().isEmpty());
}

TEST_F(MarkPointTest, ArchiveKeepsSpeedInSinglePrecisionAndDropsTheAddress)
{
    TrackPointDataPtr p = mark(4);
    // 1.1 has no exact binary form, so passing through float changes it to about 1.10000002.
    // Comparing with double(1.1f) below would fail if the archive kept the full double.
    p->setSpeed(1.1);
    p->setName(QStringLiteral("瀑布"));
    p->setAddress(QStringLiteral("somewhere"));
    p->setFileInfo(QVariantMap{{"FileTicket", qint64(77)}, {"file_type", 0}});
    p->setRingNum(2);
    const QByteArray bytes = platform::KeyedArchiver::archivedData(p->encode());
    const QVariantMap archive = platform::KeyedArchiver::unarchive(bytes)->toMap();
    EXPECT_EQ(archive.value("$class").toString(), "TrackPointData");
    // The tag is written to the archive as text, next to the fields it is derived from.
    EXPECT_EQ(archive.value("groupTag").toString(), "10");
    const TrackPointDataPtr back = TrackPointData::fromArchive(archive);
    EXPECT_EQ(back->speed(), double(1.1f));
    EXPECT_TRUE(back->address().isEmpty());
    EXPECT_EQ(back->name(), QStringLiteral("瀑布"));
    EXPECT_EQ(back->pointNum(), 4);
    EXPECT_EQ(back->ringNum(), 2);
    EXPECT_EQ(back->createTime(), kWhen);
    EXPECT_EQ(back->fileInfo()->value("FileTicket").toLongLong(), 77);
    EXPECT_EQ(back->pointType(), 5u);
}

TEST_F(MarkPointTest, CopyKeepsOwnerAndValues)
{
    KorvaTrackInfoPtr owner = KorvaTrackInfo::create();
    // A mark made this way is already linked to its owner and has the mark type, which is why the
    // test sets neither.
    TrackPointDataPtr p = TrackPointData::pointDataForplaceMarkOfTrack(owner);
    p->setName(QStringLiteral("n"));
    p->setPointNum(8);
    p->setFileInfo(QVariantMap{{"FileTicket", qint64(5)}});
    p->setAddress(QStringLiteral("kept out"));
    const TrackPointDataPtr c = p->copy();
    EXPECT_NE(c, p);
    // The copy points to the same owner object instead of duplicating the summary.
    EXPECT_EQ(c->trackInfo(), owner);
    EXPECT_EQ(c->pointNum(), 8);
    EXPECT_EQ(c->name(), "n");
    EXPECT_TRUE(c->fileInfo() == p->fileInfo());
    EXPECT_TRUE(c->address().isEmpty());
    EXPECT_EQ(c->pointType(), 5u);
}

TEST_F(MarkPointTest, TrackNumbersNewMarksAndKeepsThemInTimeOrder)
{
    // The existing marks are numbered 1 and 5, so the next free number is 6, one above the
    // highest; the gap at 2 to 4 is not filled.
    KorvaTrackDataPtr track = KorvaTrackData::create({}, TrackPointDataList{mark(1), mark(5, 30, kWhen.addSecs(50))}, nullptr);
    const TrackPointDataPtr late = mark(0, 31, kWhen.addSecs(100));
    const TrackPointDataPtr early = mark(0, 32, kWhen.addSecs(10));
    // Numbers follow the order of the argument, while the list follows creation time. The later
    // mark is passed first and gets 6, the earlier one gets 7, and sorting by seconds 0, 10, 50,
    // 100 gives 1, 7, 5, 6.
    track->addPlaceMarks({late, early});
    EXPECT_EQ(late->pointNum(), 6);
    EXPECT_EQ(early->pointNum(), 7);
    EXPECT_EQ(early->trackInfo(), track->trackInfo());
    EXPECT_EQ(track->trackInfo()->markPointCount(), 4u);
    QList<qint64> order;
    for (const TrackPointDataPtr &p : track->placeMarks())
        order.append(p->pointNum());
    EXPECT_EQ(order, (QList<qint64>{1, 7, 5, 6}));

    // nullopt means the track has no mark list at all, so adding has to create one.
    KorvaTrackDataPtr bare = KorvaTrackData::create({}, std::nullopt, nullptr);
    const TrackPointDataPtr first = mark(0);
    bare->addPlaceMarks({first});
    EXPECT_EQ(first->pointNum(), 2) << "the first number given is 2";
}

TEST_F(MarkPointTest, RemovingByObjectOrBySamePoint)
{
    const TrackPointDataPtr a = mark(1, 30), b = mark(2, 31), c = mark(3, 32);
    KorvaTrackDataPtr track = KorvaTrackData::create({}, TrackPointDataList{a, b, c}, nullptr);
    // Removal uses the same-point rule, so the different latitude does not matter once the numbers
    // agree.
    track->removePlaceMarks({mark(2, 40)}); // another object, same number
    EXPECT_EQ(track->placeMarks(), (TrackPointDataList{a, c}));
    track->removePlaceMarks({c});
    EXPECT_EQ(track->placeMarks(), (TrackPointDataList{a}));
    EXPECT_EQ(track->trackInfo()->markPointCount(), 1u);
    // Taking out the last mark drops the list itself, so placeMarksPtr() becomes null instead of
    // pointing to an empty list, and the summary's count follows.
    track->removePlaceMarks(track->placeMarks());
    EXPECT_EQ(track->placeMarksPtr(), nullptr);
    EXPECT_EQ(track->trackInfo()->markPointCount(), 0u);
}

TEST_F(MarkPointTest, TrackArchiveRoundTrip)
{
    const TrackPointRecord r{30, 120, 5, 1, 3, 1'700'000'000};
    KorvaTrackInfoPtr info = KorvaTrackInfo::create();
    info->setTrackName(QStringLiteral("环湖"));
    KorvaTrackDataPtr track = KorvaTrackData::create({TrackSegment(&r, 1)}, TrackPointDataList{mark(3)}, info);
    const QByteArray bytes = platform::KeyedArchiver::archivedData(track->encode());
    const KorvaTrackDataPtr back = KorvaTrackData::decode(platform::KeyedArchiver::unarchive(bytes)->toMap());
    ASSERT_EQ(back->trackSegments().size(), 1);
    // Segments are compared as raw point data, so no field of a record may lose precision on the
    // way.
    EXPECT_EQ(back->trackSegments().first().pointsData(), track->trackSegments().first().pointsData());
    ASSERT_EQ(back->placeMarks().size(), 1);
    // Decoding has to rebuild the links between objects: each mark to the decoded summary, and the
    // summary back to the decoded track.
    EXPECT_EQ(back->placeMarks().first()->trackInfo(), back->trackInfo());
    EXPECT_EQ(back->trackInfo()->trackName(), QStringLiteral("环湖"));
    EXPECT_EQ(back->trackInfo()->markPointCount(), 1u);
    EXPECT_EQ(back->trackInfo()->trackData(), back);
}

/*
 * Covers the track summary and the layout object that supplies its display texts: type mapping,
 * times and speeds, formatted distances and durations, equality, copying, archiving and links to
 * other objects. Summaries are built in memory, and lookups that would need a store or a district
 * table are replaced by functions set on TrackModelServices::shared(). Several values are computed
 * on reading and others are cached or stored, and many checks exist to tell these apart. Links
 * from a summary to its track and from a layout to its summary are weak, so the caller has to keep
 * the owner alive.
 */
#include "support/PendariTest.h"

#include "Platform/Foundation/KeyedArchiver.h"
#include "Tracks/Services/Model/KorvaTrackData.h"
#include "Tracks/Services/Model/KorvaTrackInfo.h"
#include "Tracks/Services/Model/TrackInfoLayout.h"

namespace {

const QDateTime kStart = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);

// The end is the start plus seconds, cut to whole milliseconds, so 0.05 gives 50 ms. Without names
// the start name stays unset, which changes the layout's text for a zero duration.
KorvaTrackInfoPtr timed(double seconds, bool names = true)
{
    KorvaTrackInfoPtr info = KorvaTrackInfo::create();
    info->setStartTime(kStart);
    info->setEndTime(kStart.addMSecs(qint64(seconds * 1000)));
    if (names)
        info->setStartPosName(QStringLiteral("起点"));
    return info;
}

} // namespace

class TrackInfoTest : public PendariTest
{
};

TEST_F(TrackInfoTest, TrackTypeFromSportTypeAndSpeed)
{
    struct Case { qint64 sport; double speed; int want; };
    // Speed, in metres per second, decides only in the rows with sport type -1. The limits belong
    // to the slower class: 2.78 still gives 8 and 2.79 gives 2, while 9.72 still gives 2 and 9.73
    // gives 1.
    const Case cases[] = {{18, 0, 8}, {0, 0, 8}, {2, 0, 2}, {4, 0, 5}, {5, 0, 6}, {7, 0, 3}, {19, 0, 7}, {-2, 0, 7},
                          {-1, 60, 4}, {-1, 9.72, 2}, {-1, 9.73, 1}, {-1, 2.78, 8}, {-1, 2.79, 2}};
    for (const Case &c : cases)
        EXPECT_EQ(KorvaTrackInfo::trackTypeFromSportType(c.sport, c.speed), c.want) << c.sport << " at " << c.speed;
}

TEST_F(TrackInfoTest, TypeNamesAndTheirFallbacks)
{
    EXPECT_EQ(KorvaTrackInfo::typeFromName(QStringLiteral("骑行")), 2);
    // Unknown names share type 7 with unknown sport types, so a lookup by name always yields a
    // usable type.
    EXPECT_EQ(KorvaTrackInfo::typeFromName(QStringLiteral("no such type")), 7);
    EXPECT_EQ(KorvaTrackInfo::typeFromName(QString()), 7);
    EXPECT_EQ(KorvaTrackInfo::nameOfTrackType(8), QStringLiteral("步行"));
    EXPECT_EQ(KorvaTrackInfo::nameOfSportType(19), QStringLiteral("走路"));
    EXPECT_EQ(KorvaTrackInfo::nameOfSportType(-1), QString(""));
    EXPECT_EQ(KorvaTrackInfo::nameOfSourceType(3), QStringLiteral("云端下载"));
    EXPECT_TRUE(KorvaTrackInfo::nameOfSourceType(5).isNull());
}

TEST_F(TrackInfoTest, MovingTimeAndAverageSpeed)
{
    KorvaTrackInfoPtr info = timed(3600);
    // A pause longer than the whole track cannot be right, so it is ignored entirely instead of
    // giving -400 s.
    info->setPausedTime(4000);
    EXPECT_EQ(info->movingTime(), 3600) << "more pause than time";
    info->setPausedTime(600);
    EXPECT_EQ(info->movingTime(), 3000);
    info->setEndTime(QDateTime());
    EXPECT_EQ(info->movingTime(), 0) << "no end time";

    // Dividing 1000 m by 0.05 s would report 20,000 m/s; so short a time gives 0 instead.
    KorvaTrackInfoPtr quick = timed(0.05);
    quick->setTotalMileage(1000);
    EXPECT_EQ(quick->avgSpeed(), 0);
    KorvaTrackInfoPtr hour = timed(1000);
    hour->setTotalMileage(5000);
    // The average is 5000 m / 1000 s = 5, whatever was set; the set value is read through
    // storedAvgSpeed().
    hour->setAvgSpeed(123);
    EXPECT_DOUBLE_EQ(hour->avgSpeed(), 5) << "reading computes; the stored value is not what it returns";
}

TEST_F(TrackInfoTest, DistanceAndDurationTexts)
{
    struct Distance { double metres; const char *want; };
    // Kilometres start at exactly 1000 m. The last row has no decimals and is cut, not rounded:
    // 100.999 km becomes 100.
    for (const Distance &c : {Distance{999, "999.0米"}, {1000, "1.0公里"}, {99949, "99.9公里"}, {100999, "100公里"}}) {
        KorvaTrackInfoPtr info = KorvaTrackInfo::create();
        info->setTotalMileage(c.metres);
        EXPECT_EQ(info->distanceString().value_or("none"), QString::fromUtf8(c.want)) << c.metres;
    }
    KorvaTrackInfoPtr nan = KorvaTrackInfo::create();
    nan->setTotalMileage(std::nan(""));
    EXPECT_FALSE(nan->distanceString().has_value());

    struct Duration { double seconds; const char *want; };
    // At most two units are shown, and lower ones are cut off. Under a minute still reads as one
    // minute; 86460 s is a day and a minute, but after days only hours are named. A month is 30
    // days, so 2678400 s, 31 days, gives one month and one day.
    const Duration durations[] = {{0, "1分钟"}, {59, "1分钟"}, {3599, "59分钟"}, {3600, "1小时"}, {3660, "1小时1分钟"},
                                  {86400, "1天"}, {86460, "1天"}, {90000, "1天1小时"}, {2592000, "1个月"},
                                  {2678400, "1个月1天"}};
    for (const Duration &c : durations)
        EXPECT_EQ(timed(c.seconds)->durationString(), QString::fromUtf8(c.want)) << c.seconds;
    // Without start and end times the text has its own form, different from the one for zero
    // seconds.
    EXPECT_EQ(KorvaTrackInfo::create()->durationString(), QStringLiteral("0小时0分"));
}

TEST_F(TrackInfoTest, EqualityFollowsTheStoreRow)
{
    KorvaTrackInfoPtr a = KorvaTrackInfo::create();
    KorvaTrackInfoPtr b = KorvaTrackInfo::create();
    // Without a store ID two summaries are equal only if they are the same object; otherwise every
    // unsaved one would match the next.
    EXPECT_FALSE(a->isEqual(b.get())) << "two unsaved summaries";
    EXPECT_TRUE(a->isEqual(a.get()));
    a->setStoreID(QStringLiteral("x-store://DBTrackInfo/p1"));
    a->setTrackName(QStringLiteral("one"));
    b->setStoreID(QStringLiteral("x-store://DBTrackInfo/p1"));
    b->setTrackName(QStringLiteral("two"));
    // The shared store ID is enough, although the names differ.
    EXPECT_TRUE(a->isEqual(b.get()));
    EXPECT_FALSE(a->isEqual(KorvaTrackInfo::create().get()));
}

TEST_F(TrackInfoTest, DistrictsAreLookedUpOnlyWhenTheIdChanges)
{
    int lookups = 0;
    // The function holds a reference to the local counter, so it may be called only while this
    // test runs.
    TrackModelServices::shared().districtByIndex = [&](qint32 id) -> std::optional<TrackDistrict> {
        ++lookups;
        return TrackDistrict{{}, QStringLiteral("city%1").arg(id), {}};
    };
    KorvaTrackInfoPtr info = KorvaTrackInfo::create();
    info->setStartDistrictId(7);
    info->setStartDistrictId(7);
    EXPECT_EQ(lookups, 1);
    ASSERT_TRUE(info->startDistrict());
    EXPECT_EQ(info->startDistrict()->cityName, "city7");

    // Decoding restores the ID 7 but not the district behind it. Setting 7 again is no change and
    // so triggers no lookup; a different ID is needed to fill the district.
    const KorvaTrackInfoPtr decoded = KorvaTrackInfo::decode(info->encode());
    EXPECT_FALSE(decoded->startDistrict()) << "decoding does not look up districts";
    decoded->setStartDistrictId(7);
    EXPECT_FALSE(decoded->startDistrict());
    decoded->setStartDistrictId(8);
    EXPECT_TRUE(decoded->startDistrict());
}

TEST_F(TrackInfoTest, CopyAndArchiveKeepWhatTheyShould)
{
    KorvaTrackInfoPtr info = timed(1000);
    info->setTrackId(42);
    info->setStoreMark(2);
    info->setStoreID(QStringLiteral("row-1"));
    info->setFragmentId(9);
    info->setLabel(true);
    info->setTotalMileage(5000);
    info->setAvgSpeed(1);
    info->setTrackLoadOnMapStatus(2);
    info->setDrawColor(QColor(0x48, 0, 0));
    info->setTrackTag({QStringLiteral("山"), QStringLiteral("湖")});
    info->setActivityInfo(QVariantMap{{"name", "outing"}});

    // A copy still refers to the same stored record, so it keeps the store ID and mark, but
    // fragment ID and label are left behind.
    const KorvaTrackInfoPtr copy = info->copy();
    EXPECT_EQ(copy->trackId(), 42);
    EXPECT_EQ(copy->storeMark(), 2);
    EXPECT_EQ(copy->storeID(), "row-1");
    EXPECT_EQ(copy->fragmentId(), 0);
    EXPECT_FALSE(copy->label());
    EXPECT_DOUBLE_EQ(copy->storedAvgSpeed(), 5) << "the copy stores the computed average";

    // The archive differs from the copy: it drops the store ID and writes the average as it was
    // set, 1, where the copy holds the computed 5.
    const QByteArray bytes = platform::KeyedArchiver::archivedData(info->encode());
    const QVariantMap archive = platform::KeyedArchiver::unarchive(bytes)->toMap();
    EXPECT_EQ(archive.value("$class").toString(), "KorvaTrackInfo");
    // The load status is archived under a key that does not match its property name, so renaming
    // either one breaks reading.
    EXPECT_EQ(archive.value("showOnMap").toInt(), 2);
    // Colours are written as hexadecimal text with alpha first, here ff for opaque.
    EXPECT_EQ(archive.value("drawColor").toString(), "0xff480000");
    EXPECT_FALSE(archive.contains("endPosName")) << "absent objects are not written";
    const KorvaTrackInfoPtr back = KorvaTrackInfo::decode(archive);
    EXPECT_EQ(back->trackLoadOnMapStatus(), 2u);
    EXPECT_EQ(back->startTime(), kStart);
    EXPECT_EQ(back->trackTag(), info->trackTag());
    EXPECT_EQ(back->drawColor(), QColor(0x48, 0, 0));
    EXPECT_EQ(back->fragmentId(), 0);
    EXPECT_TRUE(back->storeID().isEmpty());
    EXPECT_EQ(back->activityInfo()->value("name").toString(), "outing");
    EXPECT_DOUBLE_EQ(back->storedAvgSpeed(), 1);
}

TEST_F(TrackInfoTest, SportRecordBecomesAPlainTrack)
{
    KorvaTrackInfoPtr sport = timed(1000);
    sport->setSportType(-1);
    // With sport type -1 the track type comes from the average speed: 20000 m / 1000 s = 20 m/s
    // lies above 9.72, hence type 1 below.
    sport->setTotalMileage(20000); // 20 m/s: driving
    sport->setStoreMark(2);
    sport->setStoreID(QStringLiteral("row"));
    sport->setTrackId(5);
    sport->setSportId(6);
    sport->setTrackBackUpMarkStatus(2);
    sport->setSourceType(3);
    sport->setStepCount(77);
    // The result is a new, unsaved track: store ID, server IDs, backup status and source are
    // reset, while measured values such as steps and times carry over.
    const KorvaTrackInfoPtr track = KorvaTrackInfo::convertSportTrackToPureTrack(sport);
    EXPECT_EQ(track->storeMark(), 1);
    EXPECT_TRUE(track->storeID().isEmpty());
    EXPECT_EQ(track->trackId(), 0);
    EXPECT_EQ(track->sportId(), 0);
    EXPECT_EQ(track->trackType(), 1);
    EXPECT_EQ(track->trackBackUpMarkStatus(), 0);
    EXPECT_EQ(track->sourceType(), 0);
    EXPECT_EQ(track->stepCount(), 77u);
    EXPECT_EQ(track->startTime(), sport->startTime());
}

TEST_F(TrackInfoTest, LinksAreWeakAndReloadThroughTheStore)
{
    KorvaTrackInfoPtr info = KorvaTrackInfo::create();
    int loads = 0;
    // Stands in for the store and counts its calls. It returns 96 bytes, two points of 48 bytes
    // each, so the result can be told from the one-point track below.
    TrackModelServices::shared().coordinatesDataForTrack = [&](const KorvaTrackInfoPtr &) {
        ++loads;
        return std::make_shared<const TrackSegmentList>(TrackSegmentList{TrackSegment(QByteArray(96, '\0'))});
    };
    {
        // While data is alive the summary takes its segments from it, and the store is not asked.
        KorvaTrackDataPtr data = KorvaTrackData::create({TrackSegment(QByteArray(48, '\0'))}, std::nullopt, info);
        EXPECT_EQ(info->trackData(), data);
        EXPECT_EQ(info->trackSegments()->first().pointCount(), 1u);
        EXPECT_EQ(loads, 0);
    }
    EXPECT_EQ(info->trackData(), nullptr) << "the summary never keeps its track alive";
    // With the track gone, the segments are loaded through the store. The summary holds the list
    // only weakly, so the second call finds it again just because loaded keeps it alive; loads
    // therefore stays at 1.
    const TrackSegmentListPtr loaded = info->trackSegments();
    EXPECT_EQ(loaded->first().pointCount(), 2u);
    EXPECT_EQ(info->trackSegments(), loaded) << "a held list stays linked";
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(info->trackAndMarkPointCount(), 2);
}

TEST_F(TrackInfoTest, ListLayoutTexts)
{
    struct Case { double seconds; bool names; const char *want; };
    // A null text means that no duration is expected. The layout's rules differ from the summary's
    // own: 3725 s is 1 h 2 min with the rest cut off, and 59 s gives nothing instead of one
    // minute. A zero duration gives the fallback text only when the start name is missing too.
    const Case cases[] = {{3725, true, "1小时2分"}, {600, true, "10分"}, {59, true, nullptr}, {0, true, nullptr},
                          {0, false, "0小时0分"}};
    for (const Case &c : cases) {
        KorvaTrackInfoPtr info = timed(c.seconds, c.names);
        const std::optional<QString> text = info->trackLayout()->durationString();
        if (c.want)
            EXPECT_EQ(text.value_or("none"), QString::fromUtf8(c.want)) << c.seconds;
        else
            EXPECT_FALSE(text.has_value()) << c.seconds;
    }

    // Only district 1 has a text; for district 2 the empty answer makes the route leave out the
    // brackets after B.
    TrackModelServices::shared().cityAndContryForId = [](qint32 id) {
        return id == 1 ? QStringLiteral("杭州 西湖") : QString();
    };
    KorvaTrackInfoPtr info = KorvaTrackInfo::create();
    info->setStartPosName(QStringLiteral("A"));
    info->setEndPosName(QStringLiteral("B"));
    info->setStartDistrictId(1);
    info->setEndDistrictId(2);
    const std::shared_ptr<TrackInfoLayout> layout = info->trackLayout();
    EXPECT_EQ(layout->trackInfo(), info);
    EXPECT_EQ(layout->routeString(), QStringLiteral("A(杭州 西湖) → B"));
    // Changing the name does not refresh a route that was already built. The second form is first
    // read after the change, so it shows the placeholder for a missing start, and it carries no
    // district.
    info->setStartPosName(QString());
    EXPECT_EQ(layout->routeString(), QStringLiteral("A(杭州 西湖) → B")) << "cached";
    EXPECT_EQ(layout->routeString2(), QStringLiteral("未知 → B"));

    const float oneLine = layout->cellHeight();
    EXPECT_GT(oneLine, 100);
    // The second height is a fixed 65 plus the measured height of the route text.
    EXPECT_FLOAT_EQ(layout->cellHeight2() - 65, float(layout->routeSize().height()));
    layout->setRouteString(QStringLiteral("   "));
    info->setStartPosName(QStringLiteral(" "));
    info->setEndPosName(QStringLiteral(" "));
    TrackModelServices::shared().cityAndContryForId = nullptr;
    // A null string clears the cached route, so the next reading builds it again from the blank
    // names, now without a district lookup.
    layout->setRouteString(QString());
    EXPECT_GT(layout->cellHeight(), 100) << "the rebuilt route has the arrow";

    std::weak_ptr<KorvaTrackInfo> gone;
    std::shared_ptr<TrackInfoLayout> orphan;
    {
        KorvaTrackInfoPtr temp = KorvaTrackInfo::create();
        // The layout outlives its summary here, so later readings find the weak link empty and
        // must fall back to zero texts instead of following it.
        orphan = temp->trackLayout();
        gone = temp;
    }
    EXPECT_TRUE(gone.expired()) << "a layout never keeps its summary alive";
    EXPECT_EQ(orphan->distanceString().value_or(""), QStringLiteral("0.0米"));
    EXPECT_EQ(orphan->durationString().value_or(""), QStringLiteral("0小时0分"));
}

/*
 * Checks which mileposts a track shows at a map level and which tracks get mileposts at all. The
 * records are built as raw bytes of fixed size, the form in which the model holds them, and read
 * back through postsAtLevel. That call also stores the level in the model and answers nothing
 * while the band stays the same, so the steps of the first test depend on their order.
 */
#include <gtest/gtest.h>

#include "Map/Logic/BaseMap/MilepostPlacement.h"
#include "Tracks/Services/Model/KorvaTrackInfo.h"

namespace {

// Posts for kilometres 1 to `reached`, then empty records up to `records`.
QByteArray milepostRecords(qint64 reached, qint64 records)
{
    // Zero-filled, so records past `reached` have kilometre 0 and count as empty. `reached` must
    // not exceed `records`, or the loop would write beyond the buffer.
    QByteArray bytes(int(records * TrackMilepost::kSize), '\0');
    for (qint64 k = 1; k <= reached; ++k) {
        TrackMilepost post;
        post.kilometre = k;
        post.pointIndex = k * 10;
        post.latitude = 40 + k * 0.01;
        post.longitude = 116;
        post.toBytes(bytes.data() + (k - 1) * TrackMilepost::kSize);
    }
    return bytes;
}

QList<qint64> kilometresOf(const QList<TrackMilepost> &posts)
{
    QList<qint64> out;
    for (const TrackMilepost &post : posts)
        out.append(post.kilometre);
    return out;
}

} // namespace

TEST(MilepostPlacementTest, EachLevelShowsItsBandsPostsAndALevelOfTheSameBandKeepsThem)
{
    struct Band { qint64 level; qint64 interval; };
    // Tests both sides of each change of band, such as 7 and 8 or 12 and 13. Level -1, where a new
    // model starts, has interval 0 and so shares no band with a real level.
    for (const Band &b : {Band{-1, 0}, Band{0, 100}, Band{7, 100}, Band{8, 50}, Band{9, 50}, Band{10, 10}, Band{11, 5},
                          Band{12, 5}, Band{13, 1}, Band{19, 1}})
        EXPECT_EQ(MilepostPlacement::intervalForLevel(b.level), b.interval) << b.level;

    MilepostModel model;
    model.milepostData = milepostRecords(12, 14);
    // The limit of 13 would let the walk reach an empty record; it has to stop after 12 by itself.
    model.maxMilepostCount = 13;
    struct Step { qint64 level; std::optional<QList<qint64>> want; const char *why; };
    // No value means leave the posts on the map as they are; an empty list means take them all
    // away.
    const Step steps[] = {
        {13, QList<qint64>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, "every kilometre; the empty records end the walk"},
        {13, std::nullopt, "the same level"},
        {12, QList<qint64>{5, 10}, "every fifth"},
        {11, std::nullopt, "the same band"},
        {10, QList<qint64>{10}, "every tenth"},
        {8, QList<qint64>{}, "every fiftieth: none on a short track, the old ones go"},
    };
    for (const Step &s : steps) {
        const std::optional<QList<TrackMilepost>> posts = MilepostPlacement::postsAtLevel(model, s.level);
        // The level is stored even when the answer is empty-handed, as for 11 after 12.
        EXPECT_EQ(model.mapLevel, s.level) << s.why;
        ASSERT_EQ(posts.has_value(), s.want.has_value()) << s.why;
        if (posts) {
            EXPECT_EQ(kilometresOf(*posts), *s.want) << s.why;
        }
    }

    // No more records than the track's whole kilometres are read.
    MilepostModel shorter;
    shorter.milepostData = milepostRecords(12, 12);
    // Twelve filled records, but the limit ends the reading after three.
    shorter.maxMilepostCount = 3;
    EXPECT_EQ(kilometresOf(*MilepostPlacement::postsAtLevel(shorter, 14)), (QList<qint64>{1, 2, 3}));
    MilepostModel empty;
    EXPECT_FALSE(MilepostPlacement::postsAtLevel(empty, 14));
    EXPECT_EQ(empty.mapLevel, -1) << "a model without posts is never placed";
}

TEST(MilepostPlacementTest, OnlyATrackOfOneSegmentAndAKilometreGetsAModel)
{
    const TrackSegment run = TrackSegment();
    struct Case { int segments; double mileage; bool model; const char *refusal; };
    // 1000 metres are just enough and 999.9 are not. A track without segments gets no model, but
    // no message either.
    const Case cases[] = {
        {1, 1000, true, nullptr},
        {1, 999.9, false, "总里程小于1公里，不显示里程碑"},
        {2, 5000, false, "分段轨迹不显示里程碑"},
        {0, 5000, false, nullptr},
    };
    for (const Case &c : cases) {
        KorvaTrackInfoPtr info = KorvaTrackInfo::create();
        info->setTotalMileage(c.mileage);
        info->setTrackId(77);
        const KorvaTrackDataPtr data = KorvaTrackData::create(TrackSegmentList(c.segments, run), {}, info);
        const MilepostModelPtr model = MilepostPlacement::modelFor(*data);
        EXPECT_EQ(model != nullptr, c.model) << c.segments << " " << c.mileage;
        if (model) {
            EXPECT_EQ(model->trackId, 77);
            // Whole kilometres only, the fraction is cut off.
            EXPECT_EQ(model->maxMilepostCount, qint64(c.mileage / 1000));
            EXPECT_EQ(model->mapLevel, -1);
        }
        const std::optional<QString> refusal = MilepostPlacement::refusal(data);
        EXPECT_EQ(refusal.value_or(QString()), c.refusal ? QString::fromUtf8(c.refusal) : QString())
            << c.segments << " " << c.mileage;
    }
    EXPECT_FALSE(MilepostPlacement::refusal(nullptr));
}

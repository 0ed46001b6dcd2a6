/*
 * Checks the rules behind leader commands without opening a screen: which items show and under
 * which title, how long they stay valid, and how typed hours and point names are read and cut.
 * Items come from the small builders below or from LeaderOrderLogic, and the tests pass in the
 * current time, so no result hangs on the clock. Units change along the way: validity is in
 * minutes, end times are milliseconds since the epoch, countdowns are seconds, and the temporary
 * id of a coordinate point is its expiry in whole seconds.
 */
#include "Teams/Logic/Command/EffectiveTimeData.h"
#include "Teams/Logic/Command/LeaderOrderLogic.h"
#include "Teams/Logic/Command/PointNaming.h"

#include "support/PendariTest.h"

#include <QTimeZone>

namespace {

class LeaderCommandLogicTest : public PendariTest
{
};

// Qt::ISODate also reads a fraction of a second, which the ".700Z" case below needs.
QDateTime leaderAt(const char *iso)
{
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate).toUTC();
}

// Both lookups answer with an empty name, so titles fall back to the name carried by the item.
LeaderOrderLogic::Lookups leaderNoLocalNames()
{
    return {[](qint64) { return QString(); }, [](qint64) { return QString(); }};
}

// Every point gets the same coordinates, because the tests using this builder look only at ids,
// names and end times.
TeamLeaderCommandData leaderPoint(qint64 tempId, qint64 endTimeMs, const QString &name)
{
    return TeamLeaderCommandData::initWithPointId(tempId, 120, 30, name, QDateTime::fromMSecsSinceEpoch(endTimeMs, QTimeZone::utc()));
}

// The track initialiser takes no name, so it is set afterwards.
TeamLeaderCommandData leaderTrack(qint64 id, qint64 endTimeMs, const QString &name)
{
    TeamLeaderCommandData item = TeamLeaderCommandData::initWithTrackId(id, QDateTime::fromMSecsSinceEpoch(endTimeMs, QTimeZone::utc()));
    item.name = name;
    return item;
}

} // namespace

TEST_F(LeaderCommandLogicTest, RemainingValidityReadsInSecondsMinutesAndHours)
{
    struct Case
    {
        double seconds;
        const char *want;
        const char *why;
    };
    // Minutes after an hour are padded to two digits and vanish when zero: 3661 s is 1 h 1 min 1 s
    // and reads 1小时01分, while 7259 s is 2 h 0 min 59 s and reads 2小时.
    const Case cases[] = {
        {59, "59秒", "under a minute in seconds"},
        {120, "2分", "whole minutes"},
        {90, "1分30秒", "minutes and seconds"},
        {3600, "1小时", "exactly an hour"},
        {3661, "1小时01分", "hours and minutes"},
        {7259, "2小时", "the seconds beyond whole hours dropped"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(LeaderOrderLogic::durationText(c.seconds), QString::fromUtf8(c.want)) << c.why;
}

TEST_F(LeaderCommandLogicTest, OnlyTheFirstRunningTrackAndTheRunningPointsShow)
{
    // The half second matters. An end of 1700000000 s is already past, and the later end,
    // 1700003600 s, is 3599.5 s away, which reads as 59 minutes 59 seconds.
    const double now = 1700000000.5;
    const qint64 later = qint64(now + 3600) * 1000;
    const qint64 over = qint64(now) * 1000; // whole seconds of the end, less than now
    // Ended and running items are mixed on purpose: track 11 and point 902 are over, and track 13
    // runs but comes after track 12. Points keep their list order, leaving 901 and then 903.
    const QList<TeamLeaderCommandData> items{leaderTrack(11, over, QStringLiteral("旧线")), leaderPoint(901, later, QStringLiteral("营地")),
                                             leaderTrack(12, later, QStringLiteral("主线")), leaderTrack(13, later, QStringLiteral("备线")),
                                             leaderPoint(902, over, QStringLiteral("过期")), leaderPoint(903, later + 1000, QStringLiteral("水源"))};
    const LeaderCommandPlan plan = LeaderOrderLogic::plan(items, now, leaderNoLocalNames());
    ASSERT_TRUE(plan.track.has_value());
    EXPECT_EQ(plan.track->item.dataId, 12) << "an ended track is skipped, and a later one is not shown";
    EXPECT_EQ(plan.track->title, QStringLiteral("【轨迹】主线"));
    EXPECT_EQ(plan.track->key, QStringLiteral("12"));
    ASSERT_EQ(plan.points.size(), 2);
    EXPECT_EQ(plan.points[0].key, QStringLiteral("901")) << "a coordinate point is keyed by its temporary id";
    EXPECT_EQ(plan.points[0].title, QStringLiteral("【点】营地"));
    EXPECT_EQ(plan.points[0].detail, QStringLiteral("59分59秒后将失效")) << "whole seconds of the end, less now with its fraction";
    EXPECT_EQ(plan.points[1].key, QStringLiteral("903"));
}

TEST_F(LeaderCommandLogicTest, TitlesPreferTheLocalNames)
{
    const double now = 1700000000;
    const qint64 later = qint64(now + 600) * 1000;
    // The first lookup serves tracks and the second serves points; each knows a single id and
    // returns an empty name for the rest.
    const LeaderOrderLogic::Lookups lookups{[](qint64 id) { return id == 21 ? QStringLiteral("本地轨迹") : QString(); },
                                            [](qint64 id) { return id == 31 ? QStringLiteral("本地点") : QString(); }};
    TeamLeaderCommandData known = TeamLeaderCommandData::initWithInterestPointId(31, QDateTime::fromMSecsSinceEpoch(later, QTimeZone::utc()));
    known.name = QStringLiteral("服务器名");
    // The copy differs only in its id, so any change of title comes from the lookup and not from
    // the item.
    TeamLeaderCommandData unknown = known;
    unknown.dataId = 32;
    EXPECT_EQ(LeaderOrderLogic::rowForItem(leaderTrack(21, later, QStringLiteral("发布名")), now, lookups)->title, QStringLiteral("【轨迹】本地轨迹"));
    EXPECT_EQ(LeaderOrderLogic::rowForItem(leaderTrack(22, later, QStringLiteral("发布名")), now, lookups)->title, QStringLiteral("【轨迹】发布名"));
    EXPECT_EQ(LeaderOrderLogic::rowForItem(known, now, lookups)->title, QStringLiteral("【点】本地点"));
    EXPECT_EQ(LeaderOrderLogic::rowForItem(unknown, now, lookups)->title, QStringLiteral("【点】服务器名"));
}

TEST_F(LeaderCommandLogicTest, ValidityRunsFromTheMomentOfBuilding)
{
    const TeamLeaderCommandData item = LeaderOrderLogic::trackItem(7001, QStringLiteral("主线"), 120, leaderAt("2026-05-01T10:00:00Z"));
    EXPECT_EQ(item.type, 1u);
    EXPECT_EQ(item.dataId, 7001);
    EXPECT_EQ(item.size, 0);
    EXPECT_EQ(item.name, QStringLiteral("主线"));
    EXPECT_EQ(item.endTime, leaderAt("2026-05-01T12:00:00Z").toMSecsSinceEpoch());

    // The 700 ms stay in the end time, 12:00:00.700, but the division by 1000 drops them from the
    // id.
    const QDateTime now = leaderAt("2026-05-01T10:00:00.700Z");
    const TeamLeaderCommandData spot = LeaderOrderLogic::coordinatePointItem(30.25, -120.5, QStringLiteral("集合点"), 120, now);
    EXPECT_EQ(spot.type, 3u);
    EXPECT_EQ(spot.dataId, 0);
    EXPECT_EQ(spot.endTime, now.toMSecsSinceEpoch() + 7200000);
    EXPECT_EQ(spot.tempId, spot.endTime / 1000) << "the id is the expiry in whole seconds";
    // Both coordinates are exact in binary, so storing them as float loses nothing.
    EXPECT_FLOAT_EQ(spot.lat, 30.25f);
    EXPECT_FLOAT_EQ(spot.lng, -120.5f);
}

TEST_F(LeaderCommandLogicTest, CoordinatePointsBuiltWithinOneSecondGetTheirOwnIds)
{
    const QDateTime now = leaderAt("2031-01-01T08:00:00Z");
    const TeamLeaderCommandData first = LeaderOrderLogic::coordinatePointItem(30, 120, QStringLiteral("A"), 60, now);
    // Both points expire within the same second, 09:00:00.0 and 09:00:00.3, so an id taken from
    // the expiry alone would be shared. Passing the first item in lets the second move on to
    // another id.
    const TeamLeaderCommandData second =
        LeaderOrderLogic::coordinatePointItem(30, 120, QStringLiteral("B"), 60, now.addMSecs(300), {first});
    EXPECT_NE(first.tempId, second.tempId);
    EXPECT_FALSE(first.isSameWithAnother(second)) << "cancelling one must not cancel the other";

    // Every id the team's items hold is passed over.
    const QDateTime later = leaderAt("2032-01-01T08:00:00Z");
    const qint64 expiry = later.toSecsSinceEpoch() + 3600;
    // The ids expiry and expiry + 1 are held although both items end at the same moment, so
    // stepping past just one of them would still collide. The first free id is expiry + 2.
    const QList<TeamLeaderCommandData> taken{leaderPoint(expiry, expiry * 1000, QStringLiteral("旧")),
                                             leaderPoint(expiry + 1, expiry * 1000, QStringLiteral("旧2"))};
    EXPECT_EQ(LeaderOrderLogic::coordinatePointItem(30, 120, QStringLiteral("C"), 60, later, taken).tempId, expiry + 2);
}

TEST_F(LeaderCommandLogicTest, InterestPointItemsCarryTheServerIdAndAName)
{
    auto named = InterestPointData::create();
    named->setUpLoadId(501);
    named->setName(QStringLiteral("观景台"));
    // Without a name the point takes its location text, so the published item still has something
    // to show.
    auto unnamed = InterestPointData::create();
    unnamed->setUpLoadId(502);
    unnamed->setLocationInfo(QStringLiteral("杭州市西湖区"));
    const QDateTime now = leaderAt("2026-05-01T10:00:00Z");
    const QList<TeamLeaderCommandData> items = LeaderOrderLogic::interestPointItems({named, unnamed}, 30, now);
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0].type, 2u);
    EXPECT_EQ(items[0].dataId, 501);
    EXPECT_EQ(items[0].name, QStringLiteral("观景台"));
    EXPECT_EQ(items[1].name, QStringLiteral("杭州市西湖区"));
    EXPECT_EQ(items[1].endTime, now.addSecs(1800).toMSecsSinceEpoch());
}

TEST_F(LeaderCommandLogicTest, ValidityListIsThePresetsThenTheCustomEntry)
{
    QList<EffectiveTimeData> items = EffectiveTimeChoices::makeItems();
    ASSERT_GE(items.size(), 2);
    EXPECT_TRUE(items.last().isUserDefine);
    EXPECT_EQ(EffectiveTimeChoices::rowTitle(items.last()), QStringLiteral("自定义时间"));
    EXPECT_EQ(items.first().text, QStringLiteral("30分钟"));
    EXPECT_EQ(items.first().time, 30);

    // Only the time identifies a preset here: 180 minutes has to match a preset row and leave the
    // custom entry unselected.
    EffectiveTimeData preset;
    preset.time = 180;
    EffectiveTimeChoices::markSelection(items, preset);
    for (const EffectiveTimeData &item : items)
        EXPECT_EQ(item.isSelected, !item.isUserDefine && item.time == 180) << item.text.toStdString();

    // Choosing 5 custom hours stores 300 minutes in the last entry and clears the earlier preset
    // selection, so the list never shows two choices at once.
    EffectiveTimeChoices::markSelection(items, EffectiveTimeChoices::customChoice(5));
    EXPECT_TRUE(items.last().isSelected);
    EXPECT_EQ(items.last().time, 300);
    EXPECT_EQ(EffectiveTimeChoices::rowTitle(items.last()), QStringLiteral("自定义时间（5小时）"));
    EXPECT_EQ(std::count_if(items.cbegin(), items.cend(), [](const EffectiveTimeData &i) { return i.isSelected; }), 1);

    // An unknown list name yields no presets, yet the custom entry is still appended, which keeps
    // items.last() usable.
    EXPECT_EQ(EffectiveTimeChoices::makeItems(QStringLiteral("NoSuchList")).size(), 1) << "only the custom entry";
}

TEST_F(LeaderCommandLogicTest, CustomHoursMustBeAPositiveNumber)
{
    struct Case
    {
        const char *typed;
        std::optional<qint64> want;
        const char *why;
    };
    // Reading stops at the first character that is not a digit, and a result of zero or less
    // counts as no answer. That way "abc" and "0" both end as nullopt, while " 12abc" gives 12.
    const Case cases[] = {
        {"", std::nullopt, "nothing typed"},
        {"0", std::nullopt, "zero hours would publish something already gone"},
        {"-3", std::nullopt, "negative hours too"},
        {"abc", std::nullopt, "no digits"},
        {" 12abc", 12, "leading blanks skipped, trailing text ignored"},
        {"+7", 7, "a sign is read"},
        {"12", 12, "plain hours"},
        {"99999999999999999999999", std::numeric_limits<qint64>::max(), "the reading saturates instead of wrapping"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(EffectiveTimeChoices::customHours(QString::fromUtf8(c.typed)), c.want) << c.why;

    const EffectiveTimeData twelve = EffectiveTimeChoices::customChoice(12);
    EXPECT_EQ(twelve.time, 720);
    EXPECT_EQ(twelve.text, QStringLiteral("12小时"));
    EXPECT_TRUE(twelve.isUserDefine);
    // The largest hour count times 60 does not fit in 64 bits, so this input reaches the limits of
    // both the conversion to minutes and the expiry computed from it.
    const EffectiveTimeData huge = EffectiveTimeChoices::customChoice(std::numeric_limits<qint64>::max());
    EXPECT_GT(LeaderOrderLogic::endTimeAfter(leaderAt("2026-05-01T10:00:00Z"), huge.time), 0) << "the expiry never wraps";
}

TEST_F(LeaderCommandLogicTest, PointNamesAreCutOnlyBetweenCharacters)
{
    struct Case
    {
        QString text;
        qint64 limit;
        QString want;
        const char *why;
    };
    // Lengths count UTF-16 units, not visible characters. Seven Chinese characters plus an emoji
    // make 7 + 2 = 9 units, and cutting at 8 would leave half a surrogate pair, so the whole emoji
    // goes. The accented e is likewise two units, e and a combining mark, and is dropped whole.
    const Case cases[] = {
        {QStringLiteral("集合点"), 8, QStringLiteral("集合点"), "short names stay"},
        {QStringLiteral("一二三四五六七八九"), 8, QStringLiteral("一二三四五六七八"), "nine characters lose the ninth"},
        {QStringLiteral("一二三四五六七😀"), 8, QStringLiteral("一二三四五六七"), "an emoji is not split in half"},
        {QStringLiteral("abcdefge\u0301"), 8, QStringLiteral("abcdefg"), "a letter keeps its accent or goes with it"},
        {QStringLiteral("一二三四五六七八九"), 0, QStringLiteral("一二三四五六七八九"), "no limit"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PointNaming::cutToLength(c.text, c.limit), c.want) << c.why;
    EXPECT_TRUE(PointNaming::isTooLong(QStringLiteral("一二三四五六七八九"), 8));
    // The limit itself is still allowed: eight units pass, nine do not.
    EXPECT_FALSE(PointNaming::isTooLong(QStringLiteral("一二三四五六七八"), 8));
    EXPECT_FALSE(PointNaming::isTooLong(QString(), 8));
    EXPECT_EQ(PointNaming::tooLongMessage(8), QStringLiteral("文本最大长度为8"));
    // The comparison covers the order as well as the names.
    EXPECT_EQ(PointNaming::presetNames(), (QStringList{QStringLiteral("集合点"), QStringLiteral("休息点"), QStringLiteral("危险"),
                                                       QStringLiteral("下撤点")}));
}

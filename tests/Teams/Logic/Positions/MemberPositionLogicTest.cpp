/*
 * Checks how team members are put on the map: the region that frames them, which of them may be
 * placed, when a received position replaces the shown one, and how close two members must be to
 * count as the same spot. The logic is called directly with hand-made values, so neither a map nor
 * a server is involved.
 */
#include "Teams/Logic/Positions/MemberPositionLogic.h"

#include <gtest/gtest.h>

namespace {

using platform::LocationCoordinate2D;

TEST(MemberPositionLogicTest, FittedRegionCoversEveryHemisphere)
{
    struct Case
    {
        QList<LocationCoordinate2D> coordinates;
        double latitude, longitude, latitudeSpan, longitudeSpan;
        const char *why;
    };
    // Latitudes 30.0 to 30.2 have their middle at 30.1 and a span of 2 × 0.2 = 0.4. The negative
    // rows matter because a maximum that started at 0 would never come down to -33.9. A single
    // member has bounds of zero size, so the 0.002 minimum applies.
    const Case cases[] = {
        {{{30.0, 114.0}, {30.2, 114.4}}, 30.1, 114.2, 0.4, 0.8, "twice the bounds around their middle"},
        {{{-33.9, 18.4}, {-34.1, 18.6}}, -34.0, 18.5, 0.4, 0.4, "southern members move the region"},
        {{{40.7, -74.0}, {40.8, -74.2}}, 40.75, -74.1, 0.2, 0.4, "western members move the region"},
        {{{-0.1, -0.1}, {0.1, 0.1}}, 0.0, 0.0, 0.4, 0.4, "bounds across both zero lines"},
        {{{51.5, -0.12}}, 51.5, -0.12, 0.002, 0.002, "one member: the smallest span"},
    };
    for (const Case &c : cases) {
        const auto region = MemberPositionLogic::fittedRegion(c.coordinates);
        ASSERT_TRUE(region.has_value()) << c.why;
        // The tolerance is needed because differences such as 30.2 - 30.0 are not exact in binary.
        EXPECT_NEAR(region->center.latitude, c.latitude, 1e-9) << c.why;
        EXPECT_NEAR(region->center.longitude, c.longitude, 1e-9) << c.why;
        EXPECT_NEAR(region->span.latitudeDelta, c.latitudeSpan, 1e-9) << c.why;
        EXPECT_NEAR(region->span.longitudeDelta, c.longitudeSpan, 1e-9) << c.why;
    }
    EXPECT_FALSE(MemberPositionLogic::fittedRegion({}).has_value()) << "nobody: the map stays, never 0°, 0°";
}

TEST(MemberPositionLogicTest, OnlySharingMembersWithAPositionArePlaced)
{
    // A negative positionUser leaves the position out altogether, while 0 creates one that belongs
    // to no user; neither may be placed.
    auto make = [](bool shares, qint64 positionUser) {
        auto annotation = std::make_shared<TeamMemberAnnotation>();
        annotation->memberInfo = std::make_shared<KorvaIMMemberInfo>();
        annotation->memberInfo->uid = 7;
        annotation->memberInfo->sharePosition = shares;
        if (positionUser >= 0) {
            annotation->userPosInfo = std::make_shared<KorvaIMUserPosInfo>();
            annotation->userPosInfo->userID = positionUser;
        }
        return annotation;
    };
    const auto placed = make(true, 7);
    const QList<TeamMemberAnnotationPtr> all{make(false, 7), placed, make(true, 0), make(true, -1)};
    // The lists hold shared pointers, so this also requires the very same annotation object, not
    // an equal copy.
    EXPECT_EQ(MemberPositionLogic::placeable(all), QList<TeamMemberAnnotationPtr>{placed});
}

TEST(MemberPositionLogicTest, OnlyALaterPositionReplacesTheShownOne)
{
    // The time must be strictly later: one millisecond is enough, an equal time is not.
    const QDateTime t0 = QDateTime::fromMSecsSinceEpoch(1'700'000'000'000, QTimeZone::utc());
    TeamMemberAnnotation shown;
    KorvaIMUserPosInfo position;
    position.timeStamp = t0;
    EXPECT_TRUE(MemberPositionLogic::isNewer(position, shown)) << "no position yet";
    shown.userPosInfo = std::make_shared<KorvaIMUserPosInfo>();
    EXPECT_TRUE(MemberPositionLogic::isNewer(position, shown)) << "a position without a time";
    shown.userPosInfo->timeStamp = t0;
    EXPECT_FALSE(MemberPositionLogic::isNewer(position, shown)) << "the same time";
    position.timeStamp = t0.addSecs(-1);
    EXPECT_FALSE(MemberPositionLogic::isNewer(position, shown)) << "an older one";
    position.timeStamp = t0.addMSecs(1);
    EXPECT_TRUE(MemberPositionLogic::isNewer(position, shown));
}

TEST(MemberPositionLogicTest, SameSpotBoxIsATenthOfTheVisibleSpan)
{
    const LocationCoordinate2D member{-33.9, 18.4};
    // A visible span of 0.2° gives a box 0.02° wide, reaching 0.01° to each side of the member.
    const platform::MapRect box = MemberPositionLogic::sameSpotBox(member, 0.2);
    // The box is in map points, so coordinates are converted before the test.
    const auto inside = [&](double lat, double lon) { return box.contains(platform::MapPointForCoordinate({lat, lon})); };
    EXPECT_TRUE(inside(-33.9, 18.4));
    EXPECT_TRUE(inside(-33.891, 18.409)) << "0.009° away, inside the 0.01° half-size";
    EXPECT_FALSE(inside(-33.9, 18.411)) << "past the box east";
    EXPECT_FALSE(inside(-33.911, 18.4)) << "past the box south";
}

} // namespace

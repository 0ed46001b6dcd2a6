/*
 * Tests how LocationManager filters what a source feeds it and passes the rest to its delegate,
 * along with the Location value itself. The fixture gives the manager a source that the tests feed
 * by hand and a delegate that records each call. A fix has to get past the permission, the
 * location services switch and the distance filter before it is recorded. Headings come from the
 * source's compass if it has one, otherwise from the course of moving fixes. Permission and the
 * services switch are static, shared by all managers, while the filters and the source belong to
 * one.
 */
#include "support/PendariTest.h"

#include "Platform/Device/LocationManager.h"
#include "Platform/Foundation/Clock.h"

using namespace platform;

namespace {
// Records what a manager tells its delegate.
struct RecordingDelegate : LocationManagerDelegate
{
    QList<LocationList> batches;
    QList<Heading> headings;
    QList<AuthorizationStatus> statuses;
    QList<LocationError> errors;
    // A whole batch is kept as one entry, so the size of batches counts calls and not fixes.
    void didUpdateLocations(LocationManager *, const LocationList &l) override { batches << l; }
    void didUpdateHeading(LocationManager *, const Heading &h) override { headings << h; }
    void didChangeAuthorizationStatus(LocationManager *, AuthorizationStatus s) override { statuses << s; }
    void didFailWithError(LocationManager *, const LocationError &e) override { errors << e; }
};

// A fix about `north` metres north of a fixed start.
Location fixAt(double north, double speed = -1, double course = -1)
{
    // Metres become degrees of latitude at 111319.49 to the degree, the same sphere on which
    // distanceFromLocation() measures, so fixAt(9) lies 9 m from fixAt(0). Location takes the
    // course before the speed, the reverse of this function's parameters. The default of -1 stands
    // for an unknown value.
    return Location({30.0 + north / 111319.49, 120.0}, 10, 5, 5, course, speed, Clock::now());
}
} // namespace

class LocationManagerTest : public PendariTest
{
protected:
    void SetUp() override
    {
        PendariTest::SetUp();
        Clock::setNow(QDateTime(QDate(2026, 5, 1), QTime(9, 0), Qt::UTC));
        manager = std::make_unique<LocationManager>(); // after the fixture's fresh shared state
        auto source = std::make_unique<FeedLocationSource>();
        // The manager takes over the source, so the tests keep a plain pointer to feed it. It does
        // not own anything and is good only as long as the manager holds this source.
        feed = source.get();
        manager->setSource(std::move(source));
        manager->setDelegate(&delegate);
    }
    void TearDown() override
    {
        // The manager is declared before the delegate and would otherwise be destroyed after it,
        // holding a pointer to a dead object. Resetting it here ends it while the delegate still
        // exists.
        manager.reset();
        Clock::resume();
        PendariTest::TearDown();
    }

    std::unique_ptr<LocationManager> manager;
    FeedLocationSource *feed = nullptr;
    RecordingDelegate delegate;
};

TEST_F(LocationManagerTest, DistanceFilterDropsFixesCloserThanItToTheLastDelivered)
{
    manager->setDistanceFilter(10);
    manager->startUpdatingLocation();
    EXPECT_TRUE(feed->isUpdating());

    feed->feed(fixAt(0));
    feed->feed(fixAt(9));                                 // 9 m from the last delivered: dropped
    feed->feed(LocationList{fixAt(12), fixAt(15), fixAt(25)}); // 12 passes, 15 is 3 m from it, 25 passes
    // Three feeds give two calls, since a batch whose fixes are all dropped is not delivered as an
    // empty one. Inside a batch the distance also counts from the last fix that passed: 25 is
    // compared with 12, not with the dropped 15.
    ASSERT_EQ(delegate.batches.size(), 2);
    EXPECT_EQ(delegate.batches[1].size(), 2);
    EXPECT_NEAR(delegate.batches[1][1].coordinate().latitude, fixAt(25).coordinate().latitude, 1e-12);
    ASSERT_TRUE(manager->location());
    // location() is the last fix that was delivered, so dropped ones do not show there either.
    EXPECT_EQ(*manager->location(), delegate.batches[1][1]);

    // Half a metre from the last delivered fix would fail the 10 m filter; with none set it
    // passes.
    manager->setDistanceFilter(kDistanceFilterNone);
    feed->feed(fixAt(25.5));
    EXPECT_EQ(delegate.batches.size(), 3);

    manager->stopUpdatingLocation();
    EXPECT_FALSE(feed->isUpdating());
}

TEST_F(LocationManagerTest, NothingIsDeliveredWithoutPermissionAndChangesReachTheDelegate)
{
    manager->startUpdatingLocation();
    // Permission is withdrawn after updates were started, so it has to be checked for each fix and
    // not just at the start.
    LocationManager::setAuthorizationStatus(AuthorizationStatus::Denied);
    feed->feed(fixAt(0));
    EXPECT_TRUE(delegate.batches.isEmpty());

    // Back to undetermined, so that the request below has a question to answer.
    LocationManager::setAuthorizationStatus(AuthorizationStatus::NotDetermined);
    manager->requestAlwaysAuthorization(); // the simulated prompt grants what is asked
    EXPECT_EQ(LocationManager::authorizationStatus(), AuthorizationStatus::AuthorizedAlways);
    manager->requestWhenInUseAuthorization(); // answered once, asking again changes nothing
    EXPECT_EQ(LocationManager::authorizationStatus(), AuthorizationStatus::AuthorizedAlways);
    feed->feed(fixAt(0));
    EXPECT_EQ(delegate.batches.size(), 1);

    // Switching the services off stops fixes though the permission was granted, and the delegate
    // hears of it as Denied. Switching them on again brings back AuthorizedAlways, so the grant
    // itself is not lost.
    LocationManager::setLocationServicesEnabled(false);
    feed->feed(fixAt(50));
    EXPECT_EQ(delegate.batches.size(), 1);
    LocationManager::setLocationServicesEnabled(true);

    // Five entries in order: the two set by hand, the grant from the prompt, and the services
    // going off and on. The second request adds none because it changes nothing.
    const QList<AuthorizationStatus> expected{AuthorizationStatus::Denied, AuthorizationStatus::NotDetermined,
                                              AuthorizationStatus::AuthorizedAlways, AuthorizationStatus::Denied,
                                              AuthorizationStatus::AuthorizedAlways};
    EXPECT_EQ(delegate.statuses, expected);
}

TEST_F(LocationManagerTest, PermissionIsAuthorisedByDefaultAndResetBetweenTests)
{
    // The fixture sets no permission of its own, so these values are the defaults a manager starts
    // with.
    EXPECT_EQ(LocationManager::authorizationStatus(), AuthorizationStatus::AuthorizedAlways);
    EXPECT_TRUE(LocationManager::locationServicesEnabled());
}

TEST_F(LocationManagerTest, WithoutACompassTheHeadingFollowsTheCourseOfMovingFixes)
{
    // Both updates are needed here: without a compass the headings are worked out from the fixes,
    // so no fixes would mean no headings.
    manager->startUpdatingLocation();
    manager->startUpdatingHeading();
    feed->feed(fixAt(0, 0, 90));     // standing: no heading from its course
    feed->feed(fixAt(20, 1.5, 90));
    feed->feed(fixAt(40, 1.5, 90.5)); // under the 1 degree heading filter
    feed->feed(fixAt(60, 1.5, 359));
    feed->feed(fixAt(80, 1.5, 1));    // 2 degrees across north
    feed->feed(fixAt(100, 1.5, -1));  // no course
    // Of six fixes three give a heading: 90, 359 and 1. The standing one, the half-degree change
    // and the one without a course are left out.
    ASSERT_EQ(delegate.headings.size(), 3);
    EXPECT_DOUBLE_EQ(delegate.headings[0].trueHeading, 90);
    // Both heading fields are filled from the course, so either one can be checked.
    EXPECT_DOUBLE_EQ(delegate.headings[1].magneticHeading, 359);
    EXPECT_DOUBLE_EQ(delegate.headings[2].trueHeading, 1);
    EXPECT_GE(delegate.headings[0].headingAccuracy, 0);

    // Location updates go on, but a moving fix with a new course no longer yields a heading.
    manager->stopUpdatingHeading();
    feed->feed(fixAt(120, 1.5, 180));
    EXPECT_EQ(delegate.headings.size(), 3);
}

TEST_F(LocationManagerTest, ACompassSourceDeliversItsOwnHeadings)
{
    // The argument gives the source a compass of its own.
    auto source = std::make_unique<FeedLocationSource>(true);
    FeedLocationSource *compass = source.get();
    // Replaces the fixture's source, so from here on only compass may be fed, not feed.
    manager->setSource(std::move(source));
    manager->startUpdatingLocation();
    manager->startUpdatingHeading();
    EXPECT_TRUE(compass->isUpdatingHeading());

    // This fix is moving and has a course, which would give a heading in the test above. The
    // single heading counted below shows that the course was ignored.
    compass->feed(fixAt(0, 2, 45)); // the course is not a heading when there is a compass
    // The true and magnetic values differ by 3 degrees, so mixing them up or copying one over the
    // other would break the comparison.
    Heading heading;
    heading.magneticHeading = 271;
    heading.trueHeading = 268;
    heading.headingAccuracy = 10;
    compass->feedHeading(heading);
    ASSERT_EQ(delegate.headings.size(), 1);
    EXPECT_EQ(delegate.headings[0], heading);
    EXPECT_EQ(manager->heading(), heading);

    compass->feedError({LocationError::Network, QStringLiteral("lost")});
    ASSERT_EQ(delegate.errors.size(), 1);
    EXPECT_EQ(delegate.errors[0].code, LocationError::Network);
}

TEST_F(LocationManagerTest, AccuracyHintReachesTheSource)
{
    // The hint goes through to the source at once, without updates having been started.
    manager->setDesiredAccuracy(kLocationAccuracyKilometer);
    EXPECT_EQ(feed->desiredAccuracy(), kLocationAccuracyKilometer);
}

TEST(LocationValueTest, ArchivedFormRoundTripsAndRejectsBadMaps)
{
    // The time has 678 milliseconds, so a stored form that kept only whole seconds would not
    // compare equal.
    const Location full({31.2, 121.5}, 12.5, 8, 9, 270, 3.25, QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5, 678), Qt::UTC));
    EXPECT_EQ(Location::fromVariantMap(full.toVariantMap()), full);

    // A location without a time is still valid: it must come back without one, neither rejected
    // nor stamped with the present.
    const Location untimed({-33.9, 151.2}, 0, 0, 0, -1, -1, {});
    const auto back = Location::fromVariantMap(untimed.toVariantMap());
    ASSERT_TRUE(back);
    EXPECT_FALSE(back->timestamp().isValid());

    EXPECT_FALSE(Location::fromVariantMap({}));
    // A latitude ends at 90 degrees, so 95 is rejected and not cut down. Text in place of a number
    // is refused as well, and must not turn into 0.
    EXPECT_FALSE(Location::fromVariantMap({{"latitude", 95.0}, {"longitude", 10.0}}));
    EXPECT_FALSE(Location::fromVariantMap({{"latitude", "north"}, {"longitude", 10.0}}));
}

TEST(LocationValueTest, DistanceIsGreatCircleOnTheGpsSphere)
{
    const Location a({0, 0}, 0, 0, 0, -1, -1, {}), b({0, 1}, 500, 0, 0, -1, -1, {});
    // One degree along the equator of a sphere with a radius of 6378137 m is 111319.49 m. The
    // second point is 500 m higher; counting height would add about 1.12 m, far beyond the
    // tolerance, so altitude must stay out of the distance.
    EXPECT_NEAR(a.distanceFromLocation(b), 111319.49, 0.01);
}

/*
 * Drives the shared KRLocationService through a scripted location source and checks what it
 * filters, stores, posts and warns about. SetUp pins the clock, installs a factory that hands the
 * service's location manager a CountingFeed, and collects the service's notifications in posted. A
 * test then pushes fixes, headings or errors through feed and compares the service's state with
 * the notes that came out. The service is one shared instance, so TearDown destroys it to give the
 * next test a new one, and a test that resets it midway has to fetch it again.
 */
#include "support/PendariTest.h"

#include "Map/Services/Location/KRLocationConverter.h"
#include "Map/Services/Location/KRLocationService.h"
#include "Map/Services/Location/KRUserLocation.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/NotificationCenter.h"

#include <QFile>

using namespace platform;

namespace {
// Counts the start calls that reach the source and then forwards them, so the feed still updates
// as usual. The count tells a start the service passed on from one it ignored.
class CountingFeed : public FeedLocationSource
{
public:
    using FeedLocationSource::FeedLocationSource;
    int starts = 0;
    void startUpdatingLocation() override
    {
        ++starts;
        FeedLocationSource::startUpdatingLocation();
    }
};

// Keeps a copy of each warning shown and owns one QObject as the alert's handle. The service gets
// a bare pointer to it, valid until the next showAlert replaces the object or dismissAlert
// destroys it.
struct FakePresenter : KRLocationServiceAlertPresenter
{
    QList<KRLocationServiceWarning> shown;
    int dismissed = 0;
    std::unique_ptr<QObject> alert;
    QObject *showAlert(const KRLocationServiceWarning &warning) override
    {
        shown << warning;
        alert = std::make_unique<QObject>();
        return alert.get();
    }
    void dismissAlert(QObject *) override
    {
        ++dismissed;
        alert.reset();
    }
};

// A copy of one notification with its name and sender beside it. The sender is held as an untyped
// pointer, to be compared with the service's address and not dereferenced.
struct Posted
{
    QString name;
    const void *object;
    Notification note;
};

// SetUp's observer asks for no particular note, so this list decides what reaches posted. A note
// left out here would make only() come back empty and be absent from names().
const QStringList kServiceNotes{KRDidUpdateLocationNote, KRDidUpdateHeadingNote, kKRDidLocationServiceStatuChangedNote,
                                kKRUserLocationMovingStatusChangedNotification, KRDidUpdateDistricNote};

// Varies mainly in latitude, with longitude 120 and altitude 20 fixed; 0.001 degrees is about 111
// m. The stamp is the test clock's time, so fixes built for one list share it unless the clock is
// advanced between them.
Location fix(double latitude, double accuracy = 5, double speed = 1.0)
{
    return Location({latitude, 120.0}, 20, accuracy, 8, 90, speed, Clock::now());
}

// The fix a KRDidUpdateLocationNote carried, and the one before it.
Location fixIn(const Posted &p)
{
    // The payload is fetched by its type. If it is of another type the expectation fails with the
    // note's name, and the default Location lets the test run on instead of dereferencing null.
    const auto *note = p.note.as<LocationDidUpdateNote>();
    EXPECT_TRUE(note) << p.name.toStdString();
    return note ? note->location : Location();
}
// An empty result normally means the service had no earlier fix; a payload of the wrong type gives
// the same result but also fails the expectation.
std::optional<Location> previousIn(const Posted &p)
{
    const auto *note = p.note.as<LocationDidUpdateNote>();
    EXPECT_TRUE(note) << p.name.toStdString();
    return note ? note->previous : std::nullopt;
}
} // namespace

class KRLocationServiceTest : public PendariTest
{
protected:
    void SetUp() override
    {
        PendariTest::SetUp();
        Clock::setNow(QDateTime(QDate(2026, 5, 1), QTime(9, 0), Qt::UTC));
        // Has to be in place before a test first asks for the service, because feed stays null
        // until this factory has run.
        LocationManager::setDefaultSourceFactory([this] {
            // withCompass is read when the factory runs, not when it is installed, so a test can
            // still set it before its first call to the service.
            auto source = std::make_unique<CountingFeed>(withCompass);
            // Only borrowed: ownership goes to the factory's caller. Each new run of the factory
            // points feed at the newest source.
            feed = source.get();
            return source;
        });
        token = NotificationCenter::defaultCenter().addObserver(QString(), nullptr, [this](const Notification &n) {
            if (kServiceNotes.contains(n.name))
                posted.append({n.name, n.object, n});
        });
    }
    void TearDown() override
    {
        // The observer's lambda captures this fixture, so it goes first; notes posted during the
        // rest of the teardown then no longer reach it.
        NotificationCenter::defaultCenter().removeObserver(token);
        // Gone before the real clock returns, so no 20 s timer of the service fires late.
        Shared<KRLocationService>::reset();
        Clock::resume();
        PendariTest::TearDown();
    }

    KRLocationService &startedService()
    {
        KRLocationService &service = KRLocationService::sharedService();
        service.startUserLocationService();
        return service;
    }
    // Gives the names in the order they were posted, so comparing the whole list also catches an
    // unexpected extra note or a swapped order.
    QStringList names() const
    {
        QStringList out;
        for (const Posted &p : posted)
            out << p.name;
        return out;
    }
    // Keeps the posting order, so notes[0] is the earliest note of that name since posted was last
    // cleared.
    QList<Posted> only(const QString &name) const
    {
        QList<Posted> out;
        for (const Posted &p : posted)
            if (p.name == name)
                out << p;
        return out;
    }

    bool withCompass = false;
    CountingFeed *feed = nullptr;
    ObserverToken token = 0;
    QList<Posted> posted;
};

// A run's first fix is taken whatever its accuracy; after that a batch is dropped when its last
// fix is worse than 200 m. Here 500 passes as the first, the batch ending in 201 is dropped whole
// although it also holds a 5 m fix, and 200 passes, which leaves two notes.
TEST_F(KRLocationServiceTest, PoorFixesAreDroppedOnceTheRunHasAFix)
{
    KRLocationService &service = startedService();
    EXPECT_EQ(service.status(), KRLocationStatusLocating);
    EXPECT_EQ(service.locationManager().distanceFilter(), 10);
    // Without the distance filter only the accuracy rule is left to drop a fix.
    service.locationManager().setDistanceFilter(kDistanceFilterNone);

    feed->feed(fix(30.0, 500)); // first of the run: taken however poor
    EXPECT_EQ(service.status(), KRLocationStatusLocated);
    feed->feed(LocationList{fix(30.01, 5), fix(30.02, 201)}); // judged by its last fix: all dropped
    feed->feed(fix(30.03, 200));                               // 200 m exactly is good enough
    const auto notes = only(KRDidUpdateLocationNote);
    ASSERT_EQ(notes.size(), 2);
    EXPECT_DOUBLE_EQ(fixIn(notes[0]).horizontalAccuracy(), 500);
    EXPECT_FALSE(previousIn(notes[0]));
    EXPECT_DOUBLE_EQ(fixIn(notes[1]).coordinate().latitude, 30.03);
    // The previous fix is 30.0 and not 30.01 or 30.02, so a dropped batch leaves no trace in the
    // service's history.
    EXPECT_DOUBLE_EQ(previousIn(notes[1]).value_or(Location()).coordinate().latitude, 30.0);
    EXPECT_EQ(notes[1].object, &service);
}

// One delivery of three fixes gives three location notes, each naming the fix before it as its
// previous one. The moving note comes once, because the first fix already sets the user moving and
// the other two change nothing.
TEST_F(KRLocationServiceTest, EachFixOfAnArrayIsPostedAndStoredAndTheLastOneKept)
{
    KRLocationService &service = startedService();
    feed->feed(LocationList{fix(30.001), fix(30.002), fix(30.003)});
    const auto notes = only(KRDidUpdateLocationNote);
    ASSERT_EQ(notes.size(), 3);
    EXPECT_DOUBLE_EQ(previousIn(notes[2]).value_or(Location()).coordinate().latitude, 30.002);
    EXPECT_EQ(only(kKRUserLocationMovingStatusChangedNotification).size(), 1);
    EXPECT_EQ(service.latestUserLocation(), fixIn(notes[2]));
    EXPECT_EQ(service.userLocation()->location(), fixIn(notes[2]));
    EXPECT_TRUE(QFile::exists(home() + "/Documents/lastLocation"));
}

// Follows the countdown by the clock: the fix at 0 s starts it, the one at 15 s does not restart
// it, at 19.9 s the user still moves and at 20.1 s no longer does. The service then posts a fix of
// its own making, with speed 0 at the last known position.
TEST_F(KRLocationServiceTest, AMovingUserBecomesStillTwentySecondsAfterTheLastChange)
{
    KRLocationService &service = startedService();
    service.locationManager().setDistanceFilter(kDistanceFilterNone);
    KRUserLocation *user = service.userLocation();
    const QDateTime moved = Clock::now();
    feed->feed(fix(30.0, 5, 1.2));
    EXPECT_TRUE(user->isMoving());
    EXPECT_TRUE(user->isMovingMode());

    Clock::advance(15);
    // Half a millionth of a degree is about 5 cm, too little to count as movement. The fix is
    // stored all the same, as the coordinate of the final note shows.
    const Location last = fix(30.0000005, 5, 1.2); // same position at the sixth decimal
    feed->feed(last);
    Clock::advance(4.9);
    EXPECT_TRUE(user->isMoving());
    // Emptied just before the deadline, so the list compared below holds only what the timer
    // caused, location note first and moving note second.
    posted.clear();
    Clock::advance(0.2); // 20 s after the fix that moved, not after the one that did not
    EXPECT_FALSE(user->isMoving());
    EXPECT_FALSE(user->isMovingMode());
    ASSERT_EQ(names(), (QStringList{KRDidUpdateLocationNote, kKRUserLocationMovingStatusChangedNotification}));
    const Location still = fixIn(posted[0]);
    EXPECT_DOUBLE_EQ(still.speed(), 0);
    EXPECT_EQ(still.coordinate(), last.coordinate());
    // The stamp is the moment the timer was due, 20 s after the move, although the clock has been
    // advanced to 20.1 s.
    EXPECT_EQ(still.timestamp(), moved.addSecs(20));
    EXPECT_EQ(previousIn(posted[0]), last);
    EXPECT_EQ(service.latestUserLocation(), still);
}

// startedService() has already started the service, so the explicit start that follows must not
// reach the source. After a stop the next start does, which takes the count from 1 to 2.
TEST_F(KRLocationServiceTest, StartingTwiceStartsOnceAndAStopAllowsANewStart)
{
    KRLocationService &service = startedService();
    service.startUserLocationService();
    EXPECT_EQ(feed->starts, 1);
    service.stopUserLocationService();
    EXPECT_FALSE(feed->isUpdating());
    service.startUserLocationService();
    EXPECT_EQ(feed->starts, 2);
    EXPECT_TRUE(service.isRunning());

    // Mode 1 trades precision for a coarser setting: kilometre accuracy, and a distance filter of
    // 100 m in place of the initial 10 m.
    service.switchLocatingAccuracy(1);
    EXPECT_EQ(service.locationManager().desiredAccuracy(), kLocationAccuracyKilometer);
    EXPECT_EQ(service.locationManager().distanceFilter(), 100);
}

// Walks the status from locating to failed, to not allowed and back to locating, which makes the
// three status notes counted below. Alerts follow a separate rule: they appear on request or when
// a usable service becomes unusable, and one at a time.
TEST_F(KRLocationServiceTest, StatusFollowsErrorsAndPermissionAndWarnsOnce)
{
    auto presenter = std::make_shared<FakePresenter>();
    KRLocationService &service = startedService();
    service.setAlertPresenter(presenter);
    service.setReachabilityCheck([] { return true; });

    feed->feedError({LocationError::LocationUnknown, "no signal"});
    EXPECT_EQ(service.status(), KRLocationStatusFailed);
    // A missing signal is not a missing permission, so the service still counts as usable here and
    // asking for a warning shows nothing.
    EXPECT_TRUE(service.makeSureLocationServiceCanUseWithWarning(true));
    EXPECT_TRUE(presenter->shown.isEmpty());

    LocationManager::setAuthorizationStatus(AuthorizationStatus::Denied);
    EXPECT_EQ(service.status(), KRLocationStatusNotAllowed);
    EXPECT_TRUE(presenter->shown.isEmpty()) << "4 to 3: both unusable, no new alert";
    EXPECT_FALSE(service.makeSureLocationServiceCanUseWithWarning(true));
    // An alert is already up, so the call only reports that the service is unusable; its own
    // message is dropped and the count stays at 1.
    EXPECT_FALSE(service.makeSureLocationServiceCanUseWithWarning(true, "ignored while one is up"));
    ASSERT_EQ(presenter->shown.size(), 1);
    EXPECT_EQ(presenter->shown[0].title, QStringLiteral("打开定位开关"));
    // The text is built from a template, and a leftover placeholder would mean its argument was
    // never filled in.
    EXPECT_FALSE(presenter->shown[0].message.contains("%@"));
    EXPECT_EQ(presenter->shown[0].buttons.size(), 2);
    EXPECT_EQ(presenter->shown[0].settingsAction, KRLocationServiceWarning::OpenLocationSettings);

    // Restored permission takes the alert down by itself. The service also has to drop its
    // pointer, since dismissAlert destroys the object behind it.
    LocationManager::setAuthorizationStatus(AuthorizationStatus::AuthorizedWhenInUse);
    EXPECT_EQ(service.status(), KRLocationStatusLocating);
    EXPECT_EQ(presenter->dismissed, 1);
    EXPECT_EQ(service.locationServiceAlert(), nullptr);
    EXPECT_EQ(only(kKRDidLocationServiceStatuChangedNote).size(), 3);

    // Permitted, yet unusable: only flight mode deserves a word.
    service.setStatus(KRLocationStatusNotAllowed);
    EXPECT_EQ(presenter->shown.size(), 1);
    service.setReachabilityCheck([] { return false; });
    // Passing through locating makes the next not-allowed status a fresh change from usable to
    // unusable, which is what can raise an alert. With the network check now failing, the flight
    // mode text is chosen.
    service.setStatus(KRLocationStatusLocating);
    service.setStatus(KRLocationStatusNotAllowed);
    ASSERT_EQ(presenter->shown.size(), 2);
    EXPECT_EQ(presenter->shown[1].title, QStringLiteral("提示"));
    EXPECT_EQ(presenter->shown[1].settingsAction, KRLocationServiceWarning::OpenPrefsRoot);
}

TEST_F(KRLocationServiceTest, ServicesSwitchedOffStartAtTwoAndMoveToThreeQuietly)
{
    // Switched off before the service is first asked for, so the service finds this state when it
    // is built and does not learn of it as a change.
    LocationManager::setLocationServicesEnabled(false);
    auto presenter = std::make_shared<FakePresenter>();
    KRLocationService &service = KRLocationService::sharedService();
    service.setAlertPresenter(presenter);
    EXPECT_EQ(service.status(), KRLocationStatusServicesOff);
    EXPECT_TRUE(posted.isEmpty()) << "the first status is not posted";

    EXPECT_FALSE(service.makeSureLocationServiceCanUseWithWarning(true));
    ASSERT_EQ(presenter->shown.size(), 1);
    EXPECT_EQ(presenter->shown[0].buttons.size(), 1) << "services off: only an OK button";
    EXPECT_TRUE(presenter->shown[0].message.contains(QStringLiteral("［定位服务］")));

    // Permission is withdrawn while the services are still off, so switching them on leads from
    // status 2 straight to 3 with a single note. The alert already up is neither replaced nor
    // dismissed, because both states are unusable.
    LocationManager::setAuthorizationStatus(AuthorizationStatus::Denied);
    LocationManager::setLocationServicesEnabled(true);
    EXPECT_EQ(service.status(), KRLocationStatusNotAllowed);
    EXPECT_EQ(only(kKRDidLocationServiceStatuChangedNote).size(), 1);
    EXPECT_EQ(presenter->shown.size(), 1);
    EXPECT_EQ(presenter->dismissed, 0);
}

// Only the last fix outlives the service: the address and the previous fix do not come back. A
// file that cannot be read as an archive counts as no stored fix, and the coordinate is then
// invalid.
TEST_F(KRLocationServiceTest, TheStoredFixComesBackAfterARestart)
{
    {
        KRLocationService &service = startedService();
        feed->feed(LocationList{fix(30.1), fix(30.2)});
        service.userLocation()->setAddress("somewhere");
    }
    // Taken as a copy, because the reset on the next line destroys the service and its user
    // location.
    const Location stored = KRLocationService::sharedService().userLocation()->location().value();
    Shared<KRLocationService>::reset();

    // The service is not started here; the stored fix is available as soon as the new instance
    // exists.
    KRUserLocation *user = KRLocationService::sharedService().userLocation();
    EXPECT_EQ(user->location(), stored);
    EXPECT_FALSE(user->previousLocation());
    EXPECT_TRUE(user->address().isEmpty());
    EXPECT_DOUBLE_EQ(user->coordinate().latitude, 30.2);

    // The damaged file is read by the instance built after the next reset, not by the one that
    // supplies the path here.
    QFile file(KRLocationService::sharedService().lastLocationPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not an archive");
    file.close();
    Shared<KRLocationService>::reset();
    EXPECT_FALSE(KRLocationService::sharedService().userLocation()->location());
    EXPECT_FALSE(KRLocationService::sharedService().userLocation()->coordinate().isValid());
}

TEST_F(KRLocationServiceTest, HeadingsAndTheDelegate)
{
    struct Delegate : KRLocationServiceDelegate
    {
        int fixes = 0, headings = 0;
        void didUpdateUserLocation(KRUserLocation *) override { ++fixes; }
        void didUpdateUserHeading(KRUserLocation *) override { ++headings; }
    } delegate;
    // Set before startedService(), because the source gets its compass flag when it is
    // constructed.
    withCompass = true;
    KRLocationService &service = startedService();
    service.setDelegate(&delegate);
    Heading heading;
    heading.magneticHeading = 123;
    heading.trueHeading = 121;
    heading.headingAccuracy = 5;
    feed->feedHeading(heading);
    feed->feed(fix(30));
    EXPECT_EQ(delegate.headings, 1);
    EXPECT_EQ(delegate.fixes, 1);
    EXPECT_EQ(service.userLocation()->heading(), heading);
    const auto notes = only(KRDidUpdateHeadingNote);
    ASSERT_EQ(notes.size(), 1);
    ASSERT_TRUE(notes[0].note.as<HeadingDidUpdateNote>());
    EXPECT_EQ(notes[0].note.as<HeadingDidUpdateNote>()->heading, heading);

    // An accuracy of 900 m would fail the 200 m limit for a second fix. This entry point bypasses
    // the filter but still updates the user location and tells the delegate.
    service.refrashFakeLocation(fix(31, 900)); // unfiltered
    EXPECT_DOUBLE_EQ(service.userLocation()->coordinate().latitude, 31);
    EXPECT_EQ(delegate.fixes, 2);
    // The delegate lives on this function's stack while the service lasts until TearDown, so the
    // pointer is taken back before the function returns.
    service.setDelegate(nullptr);
}

// At most one lookup runs at a time, and a found district ends the asking. The fix at 30.1 asks,
// 30.2 is skipped while that lookup is open, 30.3 asks again after the failure, and 30.4 does not
// because the city is known.
TEST_F(KRLocationServiceTest, TheDistrictIsLookedUpUntilOneIsFound)
{
    KRLocationService &service = startedService();
    service.locationManager().setDistanceFilter(kDistanceFilterNone);
    QList<LocationCoordinate2D> asked;
    // The coder only notes the question. The test answers through onGetReverseGeoCodeResult and so
    // decides when a lookup ends.
    service.setReverseGeoCoder([&](const LocationCoordinate2D &c) { asked << c; });
    feed->feed(fix(30.1));
    feed->feed(fix(30.2)); // a lookup is still running
    ASSERT_EQ(asked.size(), 1);
    service.onGetReverseGeoCodeResult(std::nullopt, "timed out");
    feed->feed(fix(30.3));
    ASSERT_EQ(asked.size(), 2);
    EXPECT_DOUBLE_EQ(asked[1].latitude, 30.3);
    service.onGetReverseGeoCodeResult(KRLocationDistrict{"浙江省", "杭州市", "西湖区"}, {});
    EXPECT_EQ(service.district()->city, QStringLiteral("杭州市"));
    EXPECT_EQ(only(KRDidUpdateDistricNote).size(), 1);
    feed->feed(fix(30.4));
    EXPECT_EQ(asked.size(), 2);
}

// The moving direction comes from the last two positions, as degrees clockwise from east, and is 0
// before there are any. Map type 1 shifts the coordinate to GCJ-02, while gpsCoordinate() leaves
// it as it was received.
TEST_F(KRLocationServiceTest, UserLocationMovementDirectionAndMapCoordinate)
{
    KRUserLocation user;
    EXPECT_EQ(user.movingHeadingDegree(), 0);
    user.setLocation(Location({30, 120}, 0, 5, 5, -1, -1, {}));
    user.setLocation(Location({30, 120.001}, 0, 5, 5, -1, -1, {}));
    EXPECT_NEAR(user.movingHeadingDegree(), 0, 1e-3) << "due east";
    user.setLocation(Location({29.999, 120.001}, 0, 5, 5, -1, -1, {}));
    EXPECT_NEAR(user.movingHeadingDegree(), 90, 1e-3) << "south is clockwise from east";
    EXPECT_EQ(user.mapCoordinateOfMapType(1), KRLocationConverter::wgs84ToGcj02(user.coordinate()));
    EXPECT_EQ(user.gpsCoordinate(), user.coordinate());
}

namespace {
// The checksum is the exclusive or of the bytes between the dollar sign and the asterisk, written
// as two upper-case hex digits. For the body AB that is 41 xor 42 = 03, so the padding zero
// matters.
QByteArray nmeaSentence(const QByteArray &body)
{
    unsigned char sum = 0;
    for (char c : body)
        sum ^= static_cast<unsigned char>(c);
    return "$" + body + "*" + QByteArray::number(sum, 16).rightJustified(2, '0').toUpper() + "\n";
}
} // namespace

TEST_F(KRLocationServiceTest, AReplayedNmeaFileGivesItsFixesThroughTheFilter)
{
    // One fix a second walking north about 5.6 m a second; the distance filter of 10 m keeps
    // every other one. The fourth has a bad checksum and the last is 300 m off in accuracy.
    QByteArray log;
    // Degrees and minutes run together: 3000.0030 is 30 degrees and 0.003 minutes, or 30.00005
    // degrees. Neighbours are thus about 5.6 m apart, and every second one about 11.1 m, just over
    // the 10 m filter.
    const char *minutes[] = {"3000.0000", "3000.0030", "3000.0060", "3000.0090", "3000.0120", "3000.0150", "3000.0180"};
    for (int i = 0; i < 7; ++i) {
        const QByteArray time = QByteArray("10000") + QByteArray::number(i) + ".00";
        // The last fix lies 11 m beyond the fifth, so distance alone would let it pass; its high
        // dilution value is what pushes it past the 200 m limit.
        const QByteArray hdop = i == 6 ? "60.0" : "1.0";
        QByteArray gga = nmeaSentence("GPGGA," + time + "," + minutes[i] + ",N,12000.0000,E,1,08," + hdop + ",12.0,M,,M,,");
        // A sentence ends in two checksum digits and a newline, so the digits begin three bytes
        // from the end.
        if (i == 3)
            gga.replace(gga.size() - 3, 2, "00");
        log += gga;
    }
    const QString path = home() + "/walk.nmea";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(log);
    file.close();

    KRLocationService &service = KRLocationService::sharedService();
    QString error;
    // The replay is chosen before the service starts. The log spans six seconds, and advancing the
    // clock by ten plays it to its end.
    ASSERT_TRUE(service.startReplay(path, 2.0, &error)) << error.toStdString();
    service.startUserLocationService();
    Clock::advance(10);

    QList<double> latitudes;
    for (const Posted &p : only(KRDidUpdateLocationNote))
        latitudes << fixIn(p).coordinate().latitude;
    ASSERT_EQ(latitudes.size(), 3) << "fixes 0, 2 and 4 pass; 1 and 5 are too close, 3 is corrupt, 6 is too poor";
    EXPECT_NEAR(latitudes[0], 30.0, 1e-9);
    EXPECT_NEAR(latitudes[1], 30.0001, 1e-9);
    EXPECT_NEAR(latitudes[2], 30.0002, 1e-9);

    EXPECT_FALSE(service.startReplay(home() + "/none.gpx", 1.0, &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(KRLocationServiceTest, APostPlaceIsNamedByTheAddressOrTheGeocodedStreet)
{
    KRLocationService &service = startedService();
    QList<LocationCoordinate2D> asked;
    KRLocationService::PlaceMarkAnswer pending;
    // The answer is kept instead of called, so the test can look at the state while the lookup is
    // still open. Each new lookup overwrites pending.
    service.setPlaceMarkGeocoder([&](const LocationCoordinate2D &c, KRLocationService::PlaceMarkAnswer answer) {
        asked << c;
        pending = std::move(answer);
    });
    KRUserLocation *user = service.userLocation();
    QList<SiteInfo> sites;
    const auto collect = [&](const SiteInfo &site) { sites << site; };

    user->setupUserSiteInfoWithHandler({}); // no handler: nothing asked
    user->setupUserSiteInfoWithHandler(collect);
    ASSERT_EQ(sites.size(), 1) << "without a fix the place is unnamed, at once";
    EXPECT_FALSE(sites[0].pos.coordinate.isValid());
    EXPECT_TRUE(asked.isEmpty());

    feed->feed(fix(30.25));
    struct Case { std::optional<KRPlaceMark> place; QString error; QString name; const char *why; };
    const Case cases[] = {
        {KRPlaceMark{"文三路", "西湖区文三路 100 号"}, {}, "文三路", "the street first"},
        {KRPlaceMark{"", "西湖区文三路 100 号"}, {}, "西湖区文三路 100 号", "the place's name without a street"},
        {std::nullopt, "timed out", "", "a failed lookup gives an unnamed place"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        // A finished lookup stores its name as the user's address, and a known address skips the
        // geocoder. Without clearing it, the second case would reuse the street found by the
        // first.
        user->setAddress({});
        sites.clear();
        asked.clear();
        user->setupUserSiteInfoWithHandler(collect);
        ASSERT_EQ(asked.size(), 1);
        EXPECT_DOUBLE_EQ(asked[0].latitude, 30.25);
        EXPECT_TRUE(sites.isEmpty()) << "the handler waits for the geocoder";
        // The handler runs inside this call, so the site can be checked right after it. Even the
        // failed case delivers one, with the fix's position and an empty name.
        pending(c.place, c.error);
        ASSERT_EQ(sites.size(), 1);
        EXPECT_EQ(sites[0].siteName, c.name);
        EXPECT_EQ(user->address(), c.name);
        EXPECT_DOUBLE_EQ(sites[0].pos.coordinate.latitude, 30.25);
        EXPECT_DOUBLE_EQ(sites[0].pos.altitude, 20);
    }

    // A known address is used at once, without asking again.
    user->setAddress(QStringLiteral("断桥"));
    sites.clear();
    asked.clear();
    user->setupUserSiteInfoWithHandler(collect);
    ASSERT_EQ(sites.size(), 1);
    EXPECT_EQ(sites[0].siteName, "断桥");
    EXPECT_TRUE(asked.isEmpty());
}

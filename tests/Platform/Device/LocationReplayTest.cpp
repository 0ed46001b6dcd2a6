/*
 * Checks how recorded tracks become location fixes and how those fixes are played back. Small
 * builders produce checksummed NMEA sentences, which are parsed from memory or written to a file
 * in the test's home folder; GPX text is written inline. The parsed fixes are compared with values
 * worked out by hand, and a replay is then driven by a pinned clock so that delivery times can be
 * checked exactly. The last two tests turn to the Qt Positioning source, and the final one needs
 * the real clock back because the plugin keeps its own time.
 */
#include "support/PendariTest.h"
#include "support/TestUtilities.h"

#include "Platform/Device/LocationReplay.h"
#include "Platform/Device/PositioningLocationSource.h"
#include "Platform/Foundation/Clock.h"

#include <QFile>
#include <QGeoPositionInfo>

using namespace platform;

namespace {
// "$body*hh" with the right checksum.
QByteArray sentence(const QByteArray &body)
{
    // The checksum is the XOR of the bytes between "$" and "*", so body must be passed without
    // either mark.
    unsigned char sum = 0;
    for (char c : body)
        sum ^= static_cast<unsigned char>(c);
    // The checksum takes exactly two hex digits: a sum of 5 prints as "5" and is padded to "05".
    return "$" + body + "*" + QByteArray::number(sum, 16).rightJustified(2, '0').toUpper() + "\r\n";
}

// Positions are degrees and minutes run together, so "3012.0000" is 30 degrees 12 minutes, or
// 30.2. The date is ddmmyy, so the default is 1 May 2026. North and east are fixed, which leaves
// no way to build a southern or western fix here.
QByteArray rmc(const char *time, const char *lat, const char *lon, const char *knots, const char *course,
               const char *date = "010526", const char *status = "A")
{
    return sentence(QByteArray("GPRMC,") + time + "," + status + "," + lat + ",N," + lon + ",E," + knots + "," + course
                    + "," + date + ",,,A");
}

// A GGA carries a time but no date, so its day has to come from an RMC. Quality "0" means no fix.
QByteArray gga(const char *time, const char *lat, const char *lon, const char *quality, const char *hdop, const char *alt)
{
    return sentence(QByteArray("GPGGA,") + time + "," + lat + ",N," + lon + ",E," + quality + ",08," + hdop + "," + alt
                    + ",M,0.0,M,,");
}

QString writeFile(const QString &folder, const QString &name, const QByteArray &data)
{
    // The folder must exist already, since opening a QFile does not create directories.
    const QString path = folder + "/" + name;
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    // The data reaches the disk when file is destroyed on return, so callers can read the path
    // straight away.
    file.write(data);
    return path;
}
} // namespace

class LocationReplayTest : public PendariTest
{
protected:
    void SetUp() override
    {
        PendariTest::SetUp();
        // Time now moves only through Clock::advance, which lets the replay test compare delivery
        // times to a microsecond.
        Clock::setNow(QDateTime(QDate(2026, 5, 1), QTime(9, 0), Qt::UTC));
    }
    void TearDown() override
    {
        // The clock is shared by the whole process, so it must run again before the next test
        // starts.
        Clock::resume();
        PendariTest::TearDown();
    }
};

TEST_F(LocationReplayTest, NmeaEpochsMergeRmcAndGgaAndSkipWhatIsBadOrInvalid)
{
    QByteArray data;
    // Equal time fields make this GGA and the next RMC one epoch: altitude and accuracy come from
    // here, date, speed and course from the RMC. The GGA comes first, before any date is known.
    data += gga("120000.00", "3012.0000", "12030.0000", "1", "0.9", "45.5");
    data += rmc("120000.00", "3012.0000", "12030.0000", "10.0", "87.5");
    data += "this line is noise\r\n";
    QByteArray corrupt = rmc("120001.00", "3013.0000", "12030.0000", "10.0", "87.5");
    // Swaps the first checksum digit for one that is sure to differ: an "A" becomes "B", anything
    // else becomes "A".
    corrupt[corrupt.indexOf('*') + 1] = corrupt[corrupt.indexOf('*') + 1] == 'A' ? 'B' : 'A';
    data += corrupt;                                                            // bad checksum: skipped
    data += rmc("120002.00", "3014.0000", "12030.0000", "1.0", "0.0", "010526", "V"); // receiver says invalid
    data += gga("120003.00", "3015.0000", "12030.0000", "0", "9.9", "0");          // no fix
    data += rmc("235959.00", "3012.0600", "12030.0000", "0.0", "", "010526");
    // Written out because gga() always fills in 08 satellites and a geoid height, while here the
    // height is empty.
    data += sentence("GPGGA,000001.00,3012.1200,N,12030.0000,E,1,05,2.0,50.0,M,,M,,"); // past midnight, no date

    QString error;
    const auto fixes = LocationReplay::parseNmea(data, &error);
    ASSERT_TRUE(fixes) << error.toStdString();
    // Left over are the merged noon epoch, the lone RMC at 23:59:59 and the GGA after midnight.
    ASSERT_EQ(fixes->size(), 3);

    const Location &first = (*fixes)[0];
    EXPECT_NEAR(first.coordinate().latitude, 30.2, 1e-12);
    EXPECT_NEAR(first.coordinate().longitude, 120.5, 1e-12);
    EXPECT_DOUBLE_EQ(first.altitude(), 45.5);
    // One unit of HDOP counts as 5 m, so 0.9 gives 4.5 m.
    EXPECT_NEAR(first.horizontalAccuracy(), 4.5, 1e-9);
    // A knot is 1852 m an hour, so 10 knots are about 5.14 m/s.
    EXPECT_NEAR(first.speed(), 10 * 1852.0 / 3600.0, 1e-9);
    EXPECT_DOUBLE_EQ(first.course(), 87.5);
    EXPECT_EQ(first.timestamp(), QDateTime(QDate(2026, 5, 1), QTime(12, 0), Qt::UTC));

    const Location &evening = (*fixes)[1];
    EXPECT_EQ(evening.timestamp(), QDateTime(QDate(2026, 5, 1), QTime(23, 59, 59), Qt::UTC));
    EXPECT_LT(evening.verticalAccuracy(), 0) << "an RMC alone has no altitude";
    // Without a GGA there is no HDOP, yet the fix must still carry a usable, positive accuracy.
    EXPECT_GT(evening.horizontalAccuracy(), 0);

    const Location &night = (*fixes)[2];
    // The time of day falls from 23:59:59 to 00:00:01, so the date carries on to 2 May.
    EXPECT_EQ(night.timestamp(), QDateTime(QDate(2026, 5, 2), QTime(0, 0, 1), Qt::UTC));
    EXPECT_NEAR(night.course(), 0, 1e-6) << "course of the step from the fix before: due north";
    // Latitude grows by 0.06 minutes, which is 0.001 degrees or about 111.2 m, in 2 seconds:
    // roughly 55.6 m/s.
    EXPECT_NEAR(night.speed(), 111.2 / 2, 1.0);

    // Bad lines are skipped as long as some fix remains; input that yields none at all is an
    // error.
    EXPECT_FALSE(LocationReplay::parseNmea(corrupt + "garbage\n", &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(LocationReplayTest, GpxTrackPointsWithDerivedSpeedAndClearErrors)
{
    // The XML declaration must be the very first characters, so the raw string opens without a
    // line break. The points also vary on purpose: the last has no elevation and the second holds
    // a nested unknown element.
    const QByteArray gpx = R"(<?xml version="1.0"?>
<gpx version="1.1" creator="test" xmlns="http://www.topografix.com/GPX/1/1">
  <wpt lat="1" lon="1"><name>ignored when there is a track</name></wpt>
  <trk><name>walk</name><trkseg>
    <trkpt lat="30.0" lon="120.0"><ele>10</ele><time>2026-05-01T08:00:00Z</time><hdop>2</hdop></trkpt>
    <trkpt lat="30.001" lon="120.0"><ele>12</ele><time>2026-05-01T08:00:10Z</time><extensions><x/></extensions></trkpt>
    <trkpt lat="30.001" lon="120.001"><time>2026-05-01T08:00:30.500Z</time></trkpt>
  </trkseg></trk>
</gpx>)";
    QString error;
    const auto fixes = LocationReplay::parseGpx(gpx, &error);
    ASSERT_TRUE(fixes) << error.toStdString();
    ASSERT_EQ(fixes->size(), 3);
    EXPECT_DOUBLE_EQ((*fixes)[0].altitude(), 10);
    EXPECT_DOUBLE_EQ((*fixes)[0].horizontalAccuracy(), 10); // hdop 2
    EXPECT_LT((*fixes)[0].speed(), 0) << "nothing to derive the first speed from";
    // 0.001 degrees of latitude are about 111.3 m, covered in 10 seconds.
    EXPECT_NEAR((*fixes)[1].speed(), 11.13, 0.01);
    EXPECT_NEAR((*fixes)[1].course(), 0, 1e-6);
    // Along a parallel the great-circle bearing starts slightly short of due east, here by about
    // 0.00025 degrees, hence the wider tolerance than for due north.
    EXPECT_NEAR((*fixes)[2].course(), 90, 0.01);
    EXPECT_EQ((*fixes)[2].timestamp(), QDateTime(QDate(2026, 5, 1), QTime(8, 0, 30, 500), Qt::UTC));

    const QByteArray route = R"(<gpx><rte><rtept lat="1.5" lon="2.5"/><rtept lat="1.6" lon="2.5"/></rte></gpx>)";
    const auto routeFixes = LocationReplay::parseGpx(route, &error);
    ASSERT_TRUE(routeFixes);
    EXPECT_EQ(routeFixes->size(), 2);
    EXPECT_EQ((*routeFixes)[0].timestamp().secsTo((*routeFixes)[1].timestamp()), 1) << "untimed points a second apart";

    struct Bad { QByteArray data; const char *why; };
    const Bad bad[] = {
        {"<gpx><trk><trkseg><trkpt lat=\"30\"/></trkseg></trk></gpx>", "a point without lon"},
        {"<gpx><trk><trkseg><trkpt lat=\"91\" lon=\"0\"/></trkseg></trk></gpx>", "latitude out of range"},
        {"<gpx><trk><trkseg><trkpt lat=\"1\" lon=\"1\"></trkseg></gpx>", "malformed XML"},
        {"<kml/>", "not GPX"},
        {"<gpx/>", "no points"},
    };
    for (const Bad &b : bad) {
        // A message left by the previous case would otherwise satisfy the check on the text below.
        error.clear();
        EXPECT_FALSE(LocationReplay::parseGpx(b.data, &error)) << b.why;
        EXPECT_TRUE(error.startsWith("line ")) << b.why << ": " << error.toStdString();
    }
}

TEST_F(LocationReplayTest, ReplayFollowsTheRecordedSpacingAtTheSpeedFactor)
{
    const QDateTime t0(QDate(2026, 1, 1), QTime(7, 0), Qt::UTC);
    LocationList fixes;
    // Recorded gaps of 2, 4 and 1 seconds become 1, 2 and 0.5 seconds at factor 2.
    for (int seconds : {0, 2, 6, 7})
        fixes << Location({30 + seconds * 1e-4, 120}, 0, 5, 5, 0, 1, t0.addSecs(seconds));
    LocationReplay replay(fixes, 2.0);
    QList<double> deliveredAt;
    QList<QDateTime> stamps;
    QObject::connect(&replay, &LocationSource::locationsUpdated, [&](const LocationList &l) {
        deliveredAt << Clock::currentTime();
        stamps << l.first().timestamp();
    });
    int finished = 0;
    QObject::connect(&replay, &LocationReplay::finished, [&] { ++finished; });
    const double start = Clock::currentTime();

    replay.startUpdatingLocation();
    // The first fix arrives inside startUpdatingLocation itself, with no time passing.
    ASSERT_EQ(deliveredAt.size(), 1);
    // The recording is from January and the pinned clock stands in May, so an unchanged stamp
    // would show.
    EXPECT_EQ(stamps[0], Clock::now()) << "delivered with the time of delivery";
    // The second fix is due after 1 second: 0.9 is too early and the next 0.1 completes it.
    Clock::advance(0.9);
    EXPECT_EQ(deliveredAt.size(), 1);
    Clock::advance(0.1);
    EXPECT_EQ(deliveredAt.size(), 2);

    replay.stopUpdatingLocation();
    // The third fix was due 2 seconds after the second; stopped, the replay must let that moment
    // pass without delivering.
    Clock::advance(10);
    EXPECT_EQ(deliveredAt.size(), 2);
    replay.startUpdatingLocation(); // resumes with the next fix at once
    EXPECT_EQ(deliveredAt.size(), 3);
    Clock::advance(0.5);
    EXPECT_EQ(deliveredAt.size(), 4);
    EXPECT_TRUE(replay.isFinished());
    EXPECT_EQ(finished, 1);

    // The 10 seconds of pause take the place of the third gap, so the third fix comes at 1 + 10 =
    // 11 and the last 0.5 later.
    const QList<double> expected{0, 1, 11, 11.5};
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(deliveredAt[i] - start, expected[i], 1e-6) << i;
}

TEST_F(LocationReplayTest, FilesAreToldApartByContentAndUnreadableOnesExplainWhy)
{
    // The ".log" ending gives no hint of the format, so the content has to decide.
    const QString nmea = writeFile(home(), "drive.log", rmc("101010.00", "3012.0000", "12030.0000", "0.0", ""));
    const QString gpx = writeFile(home(), "walk.gpx", R"(<gpx><wpt lat="1" lon="2"/></gpx>)");
    QString error;
    auto fromNmea = LocationReplay::fromFile(nmea, 4, &error);
    ASSERT_TRUE(fromNmea) << error.toStdString();
    EXPECT_EQ(fromNmea->fixCount(), 1);
    EXPECT_DOUBLE_EQ(fromNmea->speedFactor(), 4);
    auto fromGpx = LocationReplay::fromFile(gpx, -3, &error);
    ASSERT_TRUE(fromGpx);
    EXPECT_DOUBLE_EQ(fromGpx->speedFactor(), 1) << "a meaningless factor plays at recorded speed";

    EXPECT_FALSE(LocationReplay::fromFile(home() + "/missing.gpx", 1, &error));
    EXPECT_TRUE(error.contains("missing.gpx"));
}

TEST_F(LocationReplayTest, PositionInfoMapsToTheLocationValue)
{
    QGeoPositionInfo info(QGeoCoordinate(31.2, 121.5, 8.5), QDateTime(QDate(2026, 2, 3), QTime(4, 5), Qt::UTC));
    info.setAttribute(QGeoPositionInfo::HorizontalAccuracy, 6);
    info.setAttribute(QGeoPositionInfo::VerticalAccuracy, 9);
    info.setAttribute(QGeoPositionInfo::GroundSpeed, 1.25);
    info.setAttribute(QGeoPositionInfo::Direction, 200);
    const Location l = PositioningLocationSource::locationFromPositionInfo(info);
    // The constructor takes course before speed, so 200 is the direction and 1.25 the ground
    // speed.
    EXPECT_EQ(l, Location({31.2, 121.5}, 8.5, 6, 9, 200, 1.25, info.timestamp()));

    // With no altitude and no attributes the values must turn negative, which marks them unknown,
    // and not zero, which would read as a real measurement.
    const Location flat = PositioningLocationSource::locationFromPositionInfo(
        QGeoPositionInfo(QGeoCoordinate(1, 2), QDateTime(QDate(2026, 2, 3), QTime(4, 5), Qt::UTC)));
    EXPECT_LT(flat.verticalAccuracy(), 0);
    EXPECT_LT(flat.speed(), 0);
    EXPECT_LT(flat.course(), 0);
}

TEST_F(LocationReplayTest, TheNmeaPluginReadsALogFile)
{
    Clock::resume(); // the plugin times its playback itself
    QByteArray log;
    log += gga("120000.00", "3012.0000", "12030.0000", "1", "1.0", "20.0");
    log += rmc("120000.00", "3012.0000", "12030.0000", "2.0", "45.0");
    const QString path = writeFile(home(), "gps.nmea", log);
    auto source = PositioningLocationSource::createNmea(path);
    ASSERT_TRUE(source) << "the nmea positioning plugin is installed";
    LocationList got;
    QObject::connect(source.get(), &LocationSource::locationsUpdated, [&](const LocationList &l) { got << l; });
    source->startUpdatingLocation();
    ASSERT_TRUE(testing_support::waitUntil([&] { return !got.isEmpty(); }, 10000));
    EXPECT_NEAR(got.first().coordinate().latitude, 30.2, 1e-9);
    EXPECT_NEAR(got.first().coordinate().longitude, 120.5, 1e-9);
    // got is declared after source and is destroyed first, so updates end before the handler's
    // target goes away.
    source->stopUpdatingLocation();
}

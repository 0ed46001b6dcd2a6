/*
 * Tests of the KML reader, alone and against the program's own KML writer. Some write a fixture
 * track with kmlDocument, read it back and compare points, marks and summary values. Others read
 * small hand-written documents or files of other recorders and check which elements become
 * segments, in what order, and when a repeated geometry is dropped. Each successful read in memory
 * goes through read(), which passes an error string; the last test shows that leaving it out
 * changes what a broken document gives.
 */
#include "Tracks/Services/FileFormats/TrackFileFixtures.h"

#include "support/PendariTest.h"
#include "Core/Files/LocalFileManager.h"
#include "Tracks/Services/FileFormats/RouteCreateKml.h"
#include "Tracks/Services/FileFormats/RouteParser.h"

#include <QDir>
#include <QFile>

#include <array>

using namespace filefixtures;

namespace {

class KmlReaderTest : public PendariTest
{
protected:
    // The file directories are made before the directory of user 0, and both before a test body
    // runs, since marks read from KML can refer to local attachment files.
    void SetUp() override
    {
        PendariTest::SetUp();
        LocalFileManager::initFileDirectories();
        LocalFileManager::createUserDirectoryForUser(0);
    }

    // Passing the error string makes a broken document come back as null. Without it the parser
    // returns an empty track, which would hide a failure from the check here.
    static KorvaTrackDataPtr read(const QByteArray &kml)
    {
        QString error;
        KorvaTrackDataPtr data = RouteParser::loadRouteFromFileData(kml, &error);
        EXPECT_TRUE(data) << qPrintable(error);
        return data;
    }

    // Declares KML 2.2 as the default namespace and binds the gx prefix, so bodies can use
    // gx:Track directly. The tests of unprefixed Track elements rely on this being 2.2 and not
    // 2.3.
    static QByteArray kmlOf(const QByteArray &body)
    {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<kml xmlns=\"http://www.opengis.net/kml/2.2\" xmlns:gx=\"http://www.google.com/kml/ext/2.2\">"
               + body + "</kml>";
    }

    // With withRouteTimeInfo set, timed segments are written as tracks that keep their times. The
    // sport flag is for records that have to read back with a sport id.
    static RouteCreateKml::Options withTimes(bool sport = false)
    {
        RouteCreateKml::Options o;
        o.withFile = true;
        o.withRouteTimeInfo = true;
        o.isSportTrack = sport;
        return o;
    }
};

// Speeds are compared as floats, so digits beyond float precision do not matter, and times as
// whole seconds. A difference in the point count ends the comparison before an index can run past
// the shorter segment.
void expectSamePoints(const TrackSegment &got, const TrackSegment &want)
{
    ASSERT_EQ(got.pointCount(), want.pointCount());
    for (quint64 i = 0; i < want.pointCount(); ++i) {
        const TrackPointRecord a = got.pointAtIndex(i), b = want.pointAtIndex(i);
        EXPECT_NEAR(a.latitude, b.latitude, 1e-6);
        EXPECT_NEAR(a.longitude, b.longitude, 1e-6);
        EXPECT_NEAR(a.altitude, b.altitude, 1e-6);
        EXPECT_FLOAT_EQ(float(a.speed), float(b.speed));
        EXPECT_EQ(qint64(a.time), qint64(b.time)) << "times come back to the whole second";
    }
}

TEST_F(KmlReaderTest, TrackRoundTripKeepsPointsMarksAndSummary)
{
    const KorvaTrackDataPtr original = fixtureTrack();
    const QByteArray first = RouteCreateKml::kmlDocument(original->trackInfo(), original->trackSegments(),
                                                         original->placeMarks(), withTimes());
    const KorvaTrackDataPtr data = read(first);
    ASSERT_TRUE(data);

    // Timed segments come first (the track folder is read before the line folder).
    ASSERT_EQ(data->trackSegments().size(), 3);
    expectSamePoints(data->trackSegments()[0], original->trackSegments()[0]);
    // The original's middle segment is written as a line, so its third segment moves up to second
    // place and the middle one is checked last.
    expectSamePoints(data->trackSegments()[1], original->trackSegments()[2]);
    const TrackSegment &line = data->trackSegments()[2];
    ASSERT_EQ(line.pointCount(), 2u);
    EXPECT_EQ(line.pointAtIndex(1).time, 0) << "a line carries no times";

    const KorvaTrackInfoPtr info = data->trackInfo();
    EXPECT_EQ(info->trackName(), QString::fromUtf8("Morning ride  Café Ωμέγα Привет 안녕"));
    EXPECT_EQ(info->trackPs(), QStringLiteral("Through the hills & <valleys>"));
    // Larger than 32 bits can hold, so an id cut to an int would show here.
    EXPECT_EQ(info->trackId(), 123456789012);
    EXPECT_EQ(info->storeMark(), KorvaTrackInfo::StoreMarkTrack);
    EXPECT_EQ(info->trackType(), 2);
    EXPECT_EQ(info->trackTag(), QStringList({QStringLiteral("hill"), QStringLiteral("river")}));
    EXPECT_EQ(info->createrName(), QString::fromUtf8("Ana 😀"));
    // This is 2 to the power of 53 plus 1, the first whole number a double cannot hold. Read
    // through a double it would end in 992.
    EXPECT_EQ(info->originCreaterId(), 9007199254740993);
    EXPECT_EQ(info->pausedTime(), 1);
    EXPECT_TRUE(info->privacy());
    EXPECT_EQ(info->stepCount(), 1234u);
    EXPECT_EQ(info->fragmentId(), 7);
    ASSERT_TRUE(info->startPos().has_value());
    EXPECT_DOUBLE_EQ(info->startPos()->coordinate().latitude(), 30.0);

    const TrackPointDataList marks = data->placeMarks();
    // The fixture has four marks; the one of another type is left out by the KML writer, while the
    // GPX writer keeps it.
    ASSERT_EQ(marks.size(), 3) << "only point type 5 is written";
    EXPECT_EQ(marks[0]->name(), QStringLiteral("Spring "));
    EXPECT_EQ(marks[0]->pointNum(), 1);
    EXPECT_EQ(marks[0]->createTime().toSecsSinceEpoch(), qint64(kT0) + 600);
    EXPECT_FALSE(marks[0]->fileInfo().has_value());
    // The attachment is rebuilt from the mark's file info, and the result is empty when there is
    // none to rebuild, hence the check before its fields are used.
    const std::optional<MarkAttachment> voice = MarkAttachment::fromFileInfo(marks[2]->fileInfo());
    ASSERT_TRUE(voice.has_value()) << "an uploaded attachment comes back by its server id";
    EXPECT_EQ(voice->fileId, 55);
    EXPECT_EQ(voice->fileType, 1);
    EXPECT_EQ(voice->fileSize, 4096);

    // Written again, read again, written again: the document no longer changes.
    const QByteArray second = RouteCreateKml::kmlDocument(info, data->trackSegments(), marks, withTimes());
    const KorvaTrackDataPtr again = read(second);
    const QByteArray third = RouteCreateKml::kmlDocument(again->trackInfo(), again->trackSegments(),
                                                         again->placeMarks(), withTimes());
    EXPECT_EQ(second.toStdString(), third.toStdString());
}

TEST_F(KmlReaderTest, SportRecordReadsBackAsASportRecord)
{
    const KorvaTrackDataPtr sport = fixtureSportRecord();
    // No marks are passed, so this covers the summary and the points of a sport record alone.
    const QByteArray kml = RouteCreateKml::kmlDocument(sport->trackInfo(), sport->trackSegments(), {}, withTimes(true));
    const KorvaTrackDataPtr data = read(kml);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->trackInfo()->sportId(), 9001);
    EXPECT_EQ(data->trackInfo()->storeMark(), KorvaTrackInfo::StoreMarkSport);
    EXPECT_EQ(data->trackInfo()->sportType(), 3);
    ASSERT_EQ(data->trackSegments().size(), 1);
    expectSamePoints(data->trackSegments()[0], sport->trackSegments()[0]);
}

TEST_F(KmlReaderTest, SpeedsComeFromTheListOfTheRecordKind)
{
    // The track holds both speed lists, with different values, so the result tells which one was
    // used. Entries end with a semicolon and the number before the comma is the speed. The
    // coordinates stand before the times, so the two are matched by position in their lists: the
    // third coordinate has neither a time nor a speed.
    const QByteArray track =
        "<Document><Folder><Placemark><gx:Track>"
        "<ExtendedData><Data name=\"GxSportExtendedData\"><value>9.000000,0.0;</value></Data>"
        "<Data name=\"GxTrackExtendedData\"><value>1.500000,0.0;2.250000,0.0;</value></Data></ExtendedData>"
        "<gx:coord>120 30 5</gx:coord><gx:coord>120.1 30.1 6</gx:coord><gx:coord>120.2 30.2 7</gx:coord>"
        "<when>2016-05-01T08:30:00Z</when><when>2016-05-01T16:30:10+08:00</when>"
        "</gx:Track></Placemark></Folder></Document>";
    KorvaTrackDataPtr data = read(kmlOf(track));
    ASSERT_EQ(data->trackSegments().size(), 1);
    const TrackSegment &segment = data->trackSegments()[0];
    ASSERT_EQ(segment.pointCount(), 3u) << "more coordinates than times: the extra point has time 0";
    EXPECT_FLOAT_EQ(float(segment.pointAtIndex(0).speed), 1.5f);
    EXPECT_FLOAT_EQ(float(segment.pointAtIndex(1).speed), 2.25f);
    EXPECT_EQ(segment.pointAtIndex(2).speed, 0);
    // 16:30:10 at +08:00 is 08:30:10 UTC, ten seconds after the first time.
    EXPECT_EQ(segment.pointAtIndex(1).time, kT0 + 10);
    EXPECT_EQ(segment.pointAtIndex(2).time, 0);

    // The same track with a SportId in the document counts as a sport record, so the first speed
    // now comes from the sport list: 9 instead of 1.5.
    QByteArray withSportId = kmlOf(QByteArray(track).replace(
        "<Document>", "<Document><ExtendedData><Data name=\"SportId\"><value>5</value></Data></ExtendedData>"));
    data = read(withSportId);
    EXPECT_FLOAT_EQ(float(data->trackSegments()[0].pointAtIndex(0).speed), 9.0f);
}

TEST_F(KmlReaderTest, PlainKmlOfOtherPrograms)
{
    // No name, a line, nested folders, a point without name, a polygon that is skipped and a
    // MultiGeometry that repeats the line.
    const QByteArray body =
        "<Document>"
        "<Placemark><name>Top line</name><LineString><coordinates>120,30,1 120.1,30.1,2</coordinates></LineString></Placemark>"
        "<Folder><Folder><Placemark><Point><coordinates>121, 31, 9</coordinates></Point>"
        "<TimeStamp><when>2016-05-01T08:30:00Z</when></TimeStamp></Placemark></Folder></Folder>"
        "<Placemark><MultiGeometry><LineString><coordinates>120,30,1 120.1,30.1,2</coordinates></LineString>"
        "</MultiGeometry></Placemark>"
        "<Placemark><Polygon><outerBoundaryIs/></Polygon></Placemark>"
        "</Document>";
    const KorvaTrackDataPtr data = read(kmlOf(body));
    ASSERT_TRUE(data);
    EXPECT_TRUE(data->trackInfo()->trackName().startsWith(QString::fromUtf8("下载轨迹"))) << "the default name";
    // The MultiGeometry holds one line and the document already has that same line, so only the
    // first is kept. The polygon gives no segment.
    ASSERT_EQ(data->trackSegments().size(), 1) << "the repeated MultiGeometry is dropped";
    EXPECT_EQ(data->trackSegments()[0].pointCount(), 2u);
    ASSERT_EQ(data->placeMarks().size(), 1);
    const TrackPointDataPtr point = data->placeMarks()[0];
    EXPECT_TRUE(point->name().isEmpty());
    // The coordinates are written with a space after each comma, and all three numbers still
    // belong to one point: longitude 121, latitude 31, altitude 9.
    EXPECT_DOUBLE_EQ(point->latitude(), 31);
    EXPECT_DOUBLE_EQ(point->altitude(), 9);
    EXPECT_EQ(point->createTime().toSecsSinceEpoch(), qint64(kT0));
    EXPECT_EQ(point->pointType(), 5u);

    // One line more in the MultiGeometry: all of its lines are appended.
    QByteArray more = QByteArray(body).replace(
        "</MultiGeometry>", "<LineString><coordinates>122,32 122.1,32.1</coordinates></LineString></MultiGeometry>");
    EXPECT_EQ(read(kmlOf(more))->trackSegments().size(), 3);
}

// Each array holds longitude, latitude, altitude and time, the order of a KML coordinate; record()
// takes the latitude first. Times are compared exactly, unlike in expectSamePoints.
void expectTimedPoints(const TrackSegment &segment, const QList<std::array<double, 4>> &points)
{
    ASSERT_EQ(segment.pointCount(), quint64(points.size()));
    for (int i = 0; i < points.size(); ++i) {
        const TrackPointRecord r = segment.pointAtIndex(quint64(i));
        EXPECT_DOUBLE_EQ(r.longitude, points[i][0]) << i;
        EXPECT_DOUBLE_EQ(r.latitude, points[i][1]) << i;
        EXPECT_DOUBLE_EQ(r.altitude, points[i][2]) << i;
        EXPECT_EQ(r.time, points[i][3]) << i;
        EXPECT_EQ(r.speed, 0) << "no speed list of ours";
    }
}

TEST_F(KmlReaderTest, ARecordersMultiTrackReadsAsTimedSegments)
{
    const KorvaTrackDataPtr data = RouteParser::loadRouteFromFilePath(otherProgramsFile("recorder-multitrack.kml"));
    ASSERT_TRUE(data);
    EXPECT_EQ(data->trackInfo()->trackName(), QStringLiteral("Walk by the lake"));
    // The ASSERT keeps the two index accesses below within the list.
    ASSERT_EQ(data->trackSegments().size(), 2) << "one segment per gx:Track with a coordinate";
    expectTimedPoints(data->trackSegments()[0],
                      {{120.0, 30.0, 10, kT0}, {120.001, 30.001, 11, kT0 + 10}, {120.002, 30.002, 12, kT0 + 20}});
    // 1800 seconds after kT0 is 09:00:00 UTC.
    expectTimedPoints(data->trackSegments()[1], {{120.01, 30.01, 20, kT0 + 1800}, {120.011, 30.011, 21, kT0 + 1810}});
    ASSERT_EQ(data->placeMarks().size(), 1);
    EXPECT_EQ(data->placeMarks()[0]->name(), QStringLiteral("Tea house"));

    // The tracks of a MultiTrack take part in the test for a repeated MultiGeometry like any
    // gx:Track placemark; a placemark's own gx:Track comes before its MultiTrack's.
    const QByteArray multi =
        "<Document><Placemark><gx:MultiTrack>"
        "<gx:Track><when>2016-05-01T08:30:00Z</when><gx:coord>120 30 1</gx:coord><gx:coord>120.1 30.1 2</gx:coord></gx:Track>"
        "<gx:Track><gx:coord>121 31 1</gx:coord><gx:coord>121.1 31.1 2</gx:coord></gx:Track>"
        "</gx:MultiTrack></Placemark>"
        "<Placemark><MultiGeometry>"
        "<LineString><coordinates>120,30 120.1,30.1</coordinates></LineString>"
        "<LineString><coordinates>121,31 121.1,31.1</coordinates></LineString>"
        "</MultiGeometry></Placemark></Document>";
    const KorvaTrackDataPtr repeated = read(kmlOf(multi));
    ASSERT_EQ(repeated->trackSegments().size(), 2) << "the MultiGeometry repeating the tracks is dropped";
    // A line would have time 0 here, so this shows that the track was kept and the line dropped.
    EXPECT_EQ(repeated->trackSegments()[0].pointAtIndex(0).time, kT0) << "the timed ones are kept";
    // Three lines against two tracks are no repeat, so all are kept: 2 + 3 = 5. The copy is needed
    // because replace changes the array it is called on.
    const QByteArray oneMore = QByteArray(multi).replace(
        "</MultiGeometry>", "<LineString><coordinates>122,32 122.1,32.1</coordinates></LineString></MultiGeometry>");
    EXPECT_EQ(read(kmlOf(oneMore))->trackSegments().size(), 5);
    // The placemark now has a gx:Track of its own at latitude 29 next to the MultiTrack. That
    // makes 1 + 2 tracks and, with the two lines, 5 segments.
    const QByteArray ownFirst = QByteArray(multi).replace(
        "<Placemark><gx:MultiTrack>", "<Placemark><gx:Track><gx:coord>119 29 1</gx:coord></gx:Track><gx:MultiTrack>");
    const KorvaTrackDataPtr both = read(kmlOf(ownFirst));
    ASSERT_EQ(both->trackSegments().size(), 5) << "three tracks against two lines: nothing is dropped";
    EXPECT_DOUBLE_EQ(both->trackSegments()[0].pointAtIndex(0).latitude, 29);
    EXPECT_DOUBLE_EQ(both->trackSegments()[1].pointAtIndex(0).latitude, 30);
}

TEST_F(KmlReaderTest, Kml23TracksReadAsTheirGxTwins)
{
    const KorvaTrackDataPtr data = RouteParser::loadRouteFromFilePath(otherProgramsFile("track-kml23.kml"));
    ASSERT_TRUE(data);
    EXPECT_EQ(data->trackInfo()->trackName(), QStringLiteral("Ridge"));
    ASSERT_EQ(data->trackSegments().size(), 3) << "a Track, then the two Tracks of a MultiTrack";
    expectTimedPoints(data->trackSegments()[0], {{120.0, 30.0, 100, kT0}, {120.001, 30.001, 150, kT0 + 60}});
    expectTimedPoints(data->trackSegments()[1], {{120.01, 30.01, 200, kT0 + 1800},
                                                 {120.011, 30.011, 190, kT0 + 1860},
                                                 {120.012, 30.012, 180, kT0 + 1920}});
    // A track with a single coordinate is still a segment. 5400 seconds after kT0 is 10:00:00 UTC.
    expectTimedPoints(data->trackSegments()[2], {{120.02, 30.02, 90, kT0 + 5400}});
    EXPECT_TRUE(data->placeMarks().isEmpty());

    // The unprefixed names count only in the KML 2.3 namespace.
    const QByteArray plain22 = "<Document><Placemark><Track><coord>120 30 1</coord></Track></Placemark></Document>";
    EXPECT_TRUE(read(kmlOf(plain22))->trackSegments().isEmpty());
}

// Two dialects real recorders write on the KML 2.2 namespace.
TEST_F(KmlReaderTest, RecordersKml22DialectsReadAsTracks)
{
    // Holds a whole document and the number of segments it has to give. 0 means that the document
    // loads but its track is not recognised.
    struct Case
    {
        const char *why;
        QByteArray file;
        qsizetype segments;
    };
    // The namespace is the one of 2.2 and only the version attribute says 2.3; that attribute is
    // what makes the unprefixed names count. The third case has neither and gives no segment.
    const QByteArray declared23 =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<kml xmlns=\"http://www.opengis.net/kml/2.2\" version=\"2.3\"><Document><Placemark><Track>"
        "<when>2016-05-01T08:30:00Z</when><when>2016-05-01T08:31:00Z</when>"
        "<coord>120 30 100</coord><coord>120.001 30.001 150</coord></Track></Placemark></Document></kml>";
    const QByteArray bareMultiTrack = kmlOf(
        "<Document><Placemark><MultiTrack>"
        "<gx:Track><when>2016-05-01T08:30:00Z</when><when>2016-05-01T08:31:00Z</when>"
        "<gx:coord>120 30 100</gx:coord><gx:coord>120.001 30.001 150</gx:coord></gx:Track>"
        "<gx:Track><when>2016-05-01T09:00:00Z</when><gx:coord>120.01 30.01 200</gx:coord></gx:Track>"
        "</MultiTrack></Placemark></Document>");
    const QList<Case> cases{
        {"a plain Track in a document declaring 2.3", declared23, 1},
        {"an unprefixed MultiTrack of gx:Tracks", bareMultiTrack, 2},
        {"a plain Track without the declaration stays unread",
         kmlOf("<Document><Placemark><Track><coord>120 30 1</coord></Track></Placemark></Document>"), 0},
    };
    for (const Case &c : cases) {
        const KorvaTrackDataPtr data = read(c.file);
        ASSERT_TRUE(data) << c.why;
        ASSERT_EQ(data->trackSegments().size(), c.segments) << c.why;
        // Without segments there is no first one to compare. The cases that do have segments share
        // the same first one, so a single expectation serves both.
        if (c.segments == 0)
            continue;
        expectTimedPoints(data->trackSegments()[0], {{120.0, 30.0, 100, kT0}, {120.001, 30.001, 150, kT0 + 60}});
    }
}

// A track long enough to be written in blocks reads back point for point, timed and untimed.
TEST_F(KmlReaderTest, ALongTrackWrittenInBlocksReadsBackPointForPoint)
{
    // This is 12293 points: three times 4096 and five more, so blocks of that size would end in a
    // short one.
    const int count = 3 * 4096 + 5;
    QList<TrackPointRecord> timed, untimed;
    for (int i = 0; i < count; ++i) {
        timed.append(record(30 + i * 1e-6, 120 - i * 1e-6, i % 97, (i % 13) * 0.25, kT0 + i));
        // Only the first point has no time, yet the segment is treated as untimed as a whole and
        // comes back as a line, after the timed one.
        untimed.append(record(31 + i * 1e-6, 121, i % 89, 0, i == 0 ? 0 : kT0 + i));
    }
    const KorvaTrackDataPtr original = fixtureTrack();
    const QByteArray kml = RouteCreateKml::kmlDocument(original->trackInfo(), {segment(timed), segment(untimed)}, {},
                                                       withTimes());
    const KorvaTrackDataPtr data = read(kml);
    ASSERT_EQ(data->trackSegments().size(), 2);
    // Neighbours are 1e-6 degrees apart, about the tolerance of expectSamePoints, so a shift by
    // one point shows in the altitude and the time.
    expectSamePoints(data->trackSegments()[0], segment(timed));
    const TrackSegment &line = data->trackSegments()[1];
    ASSERT_EQ(line.pointCount(), quint64(count));
    for (int i = 0; i < count; ++i) {
        // A line has no times to reveal a shift, so the tolerance is a thousandth of the step
        // between points. The altitudes are whole numbers from 0 to 88 and can be compared
        // exactly.
        EXPECT_NEAR(line.pointAtIndex(quint64(i)).latitude, untimed[i].latitude, 1e-9) << i;
        EXPECT_EQ(line.pointAtIndex(quint64(i)).altitude, untimed[i].altitude) << i;
    }
}

TEST_F(KmlReaderTest, SummaryValuesFollowTheReadingRules)
{
    // One key and value of the summary with a check of the field it ends up in. The checks take
    // the finished track info, so they test the stored value and not the text.
    struct Case { const char *key; const char *value; std::function<bool(const KorvaTrackInfo &)> check; const char *why; };
    // Begin times from 9999999999 on are taken as milliseconds, so that value becomes 9999999
    // seconds, while 1462091400 stays as it is. A pause of 1500.5 milliseconds is cut to 1 second.
    // 258 is 256 + 2, which leaves 2 in the low byte. In the label the space, the sign and the
    // zero are passed over and the Y makes it true.
    const Case cases[] = {
        {"BeginTime", "1462091400", [](const KorvaTrackInfo &i) { return i.startTime().toSecsSinceEpoch() == 1462091400; }, "seconds"},
        {"BeginTime", "1462091400000", [](const KorvaTrackInfo &i) { return i.startTime().toSecsSinceEpoch() == 1462091400; }, "milliseconds"},
        {"BeginTime", "9999999999", [](const KorvaTrackInfo &i) { return i.startTime().toSecsSinceEpoch() == 9999999; }, "the threshold is milliseconds"},
        {"PauseTime", "1500.5", [](const KorvaTrackInfo &i) { return i.pausedTime() == 1; }, "whole seconds"},
        {"TrackTypeId", "258", [](const KorvaTrackInfo &i) { return i.trackType() == 2; }, "the low byte"},
        {"Label", " +0Yes", [](const KorvaTrackInfo &i) { return i.label(); }, "the boolean rule"},
        {"Source", "2", [](const KorvaTrackInfo &i) { return !i.isSimulationData(); }, "only 1 is simulated"},
        {"TrackTags", "", [](const KorvaTrackInfo &i) { return i.trackTag().isEmpty(); }, "empty tags leave none"},
        {"CreaterId", "garbage", [](const KorvaTrackInfo &i) { return i.createrId() == 0; }, "no number reads 0"},
    };
    for (const Case &c : cases) {
        // Each case also has the description (null), so the clearing of the remark is tested along
        // with every key.
        const QByteArray body = QByteArray("<Document><name>n</name><description>(null)</description><ExtendedData>")
                                + "<Data name=\"" + c.key + "\"><value>" + c.value + "</value></Data>"
                                + "</ExtendedData></Document>";
        const KorvaTrackDataPtr data = read(kmlOf(body));
        ASSERT_TRUE(data);
        EXPECT_TRUE(c.check(*data->trackInfo())) << c.why;
        EXPECT_TRUE(data->trackInfo()->trackPs().isEmpty()) << "a remark of (null) is cleared";
    }
}

TEST_F(KmlReaderTest, DescriptionSourceNamesALocalAttachment)
{
    // The FileId is 0, so there is no server id to go by and the attachment is found through the
    // img source inside the description. That HTML sits in a CDATA section and reaches the reader
    // as plain text.
    const QByteArray body =
        "<Document><Placemark id=\"realPoint\"><name>Photo</name>"
        "<description><![CDATA[<div><img src=\"files/../../etc/a.jpg\"/></div>]]></description>"
        "<ExtendedData><Data name=\"FileId\"><value>0</value></Data><Data name=\"FileType\"><value>0</value></Data>"
        "</ExtendedData><Point><coordinates>120,30,0</coordinates></Point></Placemark></Document>";
    const KorvaTrackDataPtr data = read(kmlOf(body));
    ASSERT_EQ(data->placeMarks().size(), 1);
    const std::optional<MarkAttachment> file = MarkAttachment::fromFileInfo(data->placeMarks()[0]->fileInfo());
    ASSERT_TRUE(file.has_value());
    EXPECT_EQ(file->fileType, 0);
    // From files/../../etc/a.jpg just a.jpg is left, and the file manager decides on the
    // directory, so folders named in the document have no effect.
    EXPECT_EQ(file->storedPath, LocalFileManager::pathForFileNamed(QStringLiteral("a.jpg"), 0))
        << "only the last component of the source counts";
}

TEST_F(KmlReaderTest, BadInputEndsInAnErrorAndNoTrack)
{
    // Cutting 30 characters takes the last three closing tags, 12 + 11 + 6 = 29, and the final
    // bracket of the one before. Both coordinates are complete by then, so the truncated case
    // shows that points already read are given up as well.
    const QByteArray good = kmlOf("<Document><Placemark><LineString><coordinates>1,2 3,4</coordinates></LineString>"
                                  "</Placemark></Document>");
    struct Case { QByteArray bytes; const char *why; };
    const Case cases[] = {
        {good.left(good.size() - 30), "truncated"},
        {QByteArray(), "empty"},
        {"not xml at all", "not XML"},
        {"<?xml version=\"1.0\"?><!DOCTYPE kml [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;\">]>"
         "<kml><Document><name>&b;</name></Document></kml>", "a DTD with entities"},
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?><kml><Document><name>\xff\xfe bad</name></Document></kml>",
         "bytes that are not UTF-8"},
        {"<?xml version=\"1.0\"?><gpx version=\"1.1\"/>", "another document type"},
    };
    for (const Case &c : cases) {
        QString error;
        EXPECT_FALSE(RouteParser::loadRouteFromFileData(c.bytes, &error)) << c.why;
        EXPECT_FALSE(error.isEmpty()) << c.why;
        // Without an error string the same input gives a track object with no segments instead of
        // null. Callers that need to tell a broken document from an empty one have to pass the
        // string.
        const KorvaTrackDataPtr lenient = RouteParser::loadRouteFromFileData(c.bytes);
        ASSERT_TRUE(lenient) << c.why;
        EXPECT_TRUE(lenient->trackSegments().isEmpty()) << "nothing of a broken document is kept: " << c.why;
    }
    // A file that cannot be found gives null even without an error string, unlike the broken
    // documents above.
    EXPECT_FALSE(RouteParser::loadRouteFromFilePath(QDir(home()).filePath(QStringLiteral("none.kml"))))
        << "no file, no result";
}

} // namespace

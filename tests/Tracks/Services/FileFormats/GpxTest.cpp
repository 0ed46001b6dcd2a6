/*
 * Tests of the GPX writer and reader, mostly in memory through QBuffer, with files where a path or
 * a golden file is involved. One group writes the fixture track and checks the text, the element
 * order and what reading gives back. Another feeds hand-written or foreign documents to the reader
 * and checks how tracks, routes and waypoints become segments and marks. The rest covers a track
 * long enough for block-wise writing and input that has to end in an error.
 */
#include "Tracks/Services/FileFormats/TrackFileFixtures.h"

#include "support/PendariTest.h"
#include "Tracks/Services/FileFormats/RouteGPXParser.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QXmlStreamReader>

using namespace filefixtures;

namespace {

class GpxTest : public PendariTest
{
protected:
    // The file closes when the function returns, so its bytes are on disk before a reader opens
    // the path. Opening with WriteOnly truncates, which lets a test reuse one name for several
    // inputs.
    QString write(const QString &name, const QByteArray &bytes) const
    {
        const QString path = QDir(home()).filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    static QByteArray gpxText(const KorvaTrackDataPtr &data)
    {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        EXPECT_TRUE(RouteGPXParser::writeGPX(data, &buffer));
        return buffer.data();
    }

    // setData has to come before open, since QBuffer ignores it on an open buffer. A failed load
    // is reported here but still returned as null, so tests check the result before using it.
    static KorvaTrackDataPtr readText(const QByteArray &gpx)
    {
        QBuffer buffer;
        buffer.setData(gpx);
        buffer.open(QIODevice::ReadOnly);
        QString error;
        KorvaTrackDataPtr data = RouteGPXParser::loadRouteFromDevice(&buffer, &error);
        EXPECT_TRUE(data) << qPrintable(error);
        return data;
    }

    static QByteArray gpxOf(const QByteArray &body)
    {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
               "<gpx version=\"1.1\" creator=\"test\" xmlns=\"http://www.topografix.com/GPX/1/1\">"
               + body + "</gpx>";
    }
};

TEST_F(GpxTest, RoundTripKeepsPointsTimesAndWaypoints)
{
    const KorvaTrackDataPtr original = fixtureTrack();
    original->trackInfo()->setTrackPs(QStringLiteral("remark"));
    const QByteArray first = gpxText(original);
    const KorvaTrackDataPtr data = readText(first);
    ASSERT_TRUE(data);
    ASSERT_EQ(data->trackSegments().size(), 3);
    for (int s = 0; s < 3; ++s) {
        const TrackSegment &got = data->trackSegments()[s];
        const TrackSegment &want = original->trackSegments()[s];
        ASSERT_EQ(got.pointCount(), want.pointCount());
        for (quint64 i = 0; i < want.pointCount(); ++i) {
            EXPECT_NEAR(got.pointAtIndex(i).latitude, want.pointAtIndex(i).latitude, 1e-6);
            EXPECT_NEAR(got.pointAtIndex(i).longitude, want.pointAtIndex(i).longitude, 1e-6);
            EXPECT_NEAR(got.pointAtIndex(i).altitude, want.pointAtIndex(i).altitude, 1e-6);
            EXPECT_NEAR(got.pointAtIndex(i).speed, want.pointAtIndex(i).speed, 1e-6);
            EXPECT_EQ(qint64(got.pointAtIndex(i).time), qint64(want.pointAtIndex(i).time));
            EXPECT_EQ(got.pointAtIndex(i).horizontalAccuracy, 0) << "accuracy is not written";
        }
    }
    EXPECT_EQ(data->trackInfo()->trackPs(), QStringLiteral("remark"));
    EXPECT_EQ(data->trackInfo()->createrName(), QString::fromUtf8("Ana 😀"));
    ASSERT_EQ(data->placeMarks().size(), 4) << "every mark point, of any type, is a waypoint";
    // The mark called "Not a mark" comes back as type 5 like a normal one: GPX carries the mark
    // but the reader sets the type.
    EXPECT_EQ(data->placeMarks()[3]->pointType(), 5u);
    EXPECT_EQ(data->placeMarks()[3]->name(), QStringLiteral("Not a mark"));
    EXPECT_EQ(data->placeMarks()[0]->createTime().toSecsSinceEpoch(), qint64(kT0) + 600);
    EXPECT_FALSE(data->placeMarks()[1]->fileInfo().has_value()) << "attachments are not written";

    // Comparing the two texts also catches a change in a field that has no check of its own above.
    EXPECT_EQ(gpxText(data).toStdString(), first.toStdString()) << "GPX -> track -> GPX is stable";
}

TEST_F(GpxTest, TrackDocumentMatchesTheGoldenFile)
{
    // The version is fixed while writing so that the golden file does not depend on the build's
    // own version, and it is put back before the comparison.
    const QString version = QCoreApplication::applicationVersion();
    QCoreApplication::setApplicationVersion(QStringLiteral("3.1.0"));
    const QString path = QDir(home()).filePath(QStringLiteral("track.gpx"));
    ASSERT_TRUE(RouteGPXParser::createGPXFromData(fixtureTrack(), path));
    QCoreApplication::setApplicationVersion(version);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    expectGolden(file.readAll(), QStringLiteral("track.gpx"));
}

TEST_F(GpxTest, WrittenFileIsGpx11WithOurCreatorAndNoFalseTimes)
{
    const QByteArray gpx = gpxText(fixtureTrack());
    QXmlStreamReader xml(gpx);
    QStringList topLevel;
    int times = 0, trkpts = 0, speeds = 0;
    QString creator, version;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"gpx") {
            creator = xml.attributes().value(QLatin1String("creator")).toString();
            version = xml.attributes().value(QLatin1String("version")).toString();
            EXPECT_EQ(xml.namespaceUri(), u"http://www.topografix.com/GPX/1/1");
        } else if (xml.name() == u"trkpt") {
            ++trkpts;
        } else if (xml.name() == u"time") {
            ++times;
        } else if (xml.name() == u"speed") {
            EXPECT_EQ(xml.namespaceUri(), RouteGPXParser::kExtensionNamespace) << "speed lives in an extension";
            ++speeds;
        }
        // Repeats in a row are recorded once, so metadata, four wpt and a trk give three entries.
        // A wpt after the trk would add a fourth and fail the comparison below.
        if (xml.name() == u"metadata" || xml.name() == u"wpt" || xml.name() == u"trk")
            if (topLevel.isEmpty() || topLevel.last() != xml.name())
                topLevel.append(xml.name().toString());
    }
    ASSERT_FALSE(xml.hasError()) << qPrintable(xml.errorString());
    EXPECT_EQ(version, QStringLiteral("1.1"));
    EXPECT_TRUE(creator.startsWith(QStringLiteral("Pendari")));
    EXPECT_EQ(topLevel, QStringList({QStringLiteral("metadata"), QStringLiteral("wpt"), QStringLiteral("trk")}))
        << "the order the schema asks for";
    EXPECT_EQ(trkpts, 7);
    // Seven track points, one of them untimed, give 6 times and the waypoints give 4. A time in
    // the metadata would make it 11, so this also shows that none is written there.
    EXPECT_EQ(times, 6 + 4) << "the untimed point has no time; four waypoints have one";
    // The untimed point still has its speed, hence 7 here against 6 for the times.
    EXPECT_EQ(speeds, 7 + 4);
}

TEST_F(GpxTest, TracksRoutesAndWaypointsAsTheReaderTakesThem)
{
    const QByteArray seg = "<trkseg><trkpt lat=\"30\" lon=\"120\"><ele>5</ele><speed>2.5</speed>"
                           "<time>2016-05-01T08:30:00Z</time></trkpt><trkpt lat=\"30.1\" lon=\"120.1\"/></trkseg>";
    const QByteArray sameRoute = "<rte><rtept lat=\"30\" lon=\"120\"><ele>5</ele><speed>2.5</speed>"
                                 "<time>2016-05-01T08:30:00Z</time></rtept><rtept lat=\"30.1\" lon=\"120.1\"/></rte>";
    const QByteArray otherRoute = "<rte><rtept lat=\"40\" lon=\"100\"/></rte>";
    const QByteArray otherSeg = "<trkseg><trkpt lat=\"40\" lon=\"100\"/></trkseg>";
    struct Case { QByteArray body; int segments; const char *why; };
    // The routes are compared as a whole list with the whole list of track segments, not one by
    // one. In the fourth case two routes equal two segments and are dropped, leaving 2; in the
    // fifth a single route stands against two segments, so it is added and gives 3. A document
    // with nothing but empty segments still loads, with 0 segments.
    const Case cases[] = {
        {"<trk>" + seg + "</trk><trk>" + seg + seg + "</trk>", 3, "every trk is read"},
        {"<trk>" + seg + "</trk>" + sameRoute, 1, "a route repeating the track is dropped"},
        {"<trk>" + seg + "</trk>" + otherRoute, 2, "a different route is added after the track"},
        {"<trk>" + seg + "</trk><trk>" + otherSeg + "</trk>" + sameRoute + otherRoute, 2,
         "routes repeating the segments of two tracks are dropped"},
        {"<trk>" + seg + "</trk><trk>" + otherSeg + "</trk>" + sameRoute, 3,
         "a route repeating only the first track is added"},
        {"<trk><trkseg/></trk><trk/>", 0, "empty segments are dropped"},
    };
    for (const Case &c : cases) {
        const KorvaTrackDataPtr data = readText(gpxOf(c.body));
        ASSERT_TRUE(data) << c.why;
        EXPECT_EQ(data->trackSegments().size(), c.segments) << c.why;
    }
    const KorvaTrackDataPtr data = readText(gpxOf("<trk>" + seg + "</trk>"));
    const TrackPointRecord first = data->trackSegments()[0].pointAtIndex(0);
    // This point is an empty element without ele or time, so it shows the defaults of the reader.
    const TrackPointRecord second = data->trackSegments()[0].pointAtIndex(1);
    EXPECT_EQ(first.speed, 2.5) << "the GPX 1.0 speed element";
    EXPECT_EQ(first.time, kT0);
    EXPECT_EQ(second.time, 0) << "no time element: no time";
    EXPECT_EQ(second.altitude, 0);

    const QByteArray extension =
        "<wpt lat=\"1\" lon=\"2\"><name>Camp</name><extensions><x:TrackPointExtension xmlns:x=\"urn:x\">"
        "<x:speed>4.5</x:speed></x:TrackPointExtension></extensions></wpt>";
    const KorvaTrackDataPtr waypoints = readText(gpxOf(extension));
    ASSERT_EQ(waypoints->placeMarks().size(), 1);
    EXPECT_EQ(waypoints->placeMarks()[0]->name(), QStringLiteral("Camp"));
    EXPECT_EQ(waypoints->placeMarks()[0]->speed(), 4.5) << "a speed inside any extension";
    // A waypoint without a time gets an invalid date, whereas a track point without one gets the
    // number 0.
    EXPECT_FALSE(waypoints->placeMarks()[0]->createTime().isValid());
}

// A logger's day: three trk elements, one of three trkseg with an empty one between.
TEST_F(GpxTest, ALoggersDayKeepsEveryTrackInDocumentOrder)
{
    const KorvaTrackDataPtr data = RouteGPXParser::loadRouteFromFilePath(otherProgramsFile("logger-day.gpx"));
    ASSERT_TRUE(data);
    const TrackSegmentList &segments = data->trackSegments();
    ASSERT_EQ(segments.size(), 4);
    // Four segments come from three trk elements: the one with three trkseg loses its empty one
    // and gives two, the others give one each.
    const quint64 counts[] = {3, 2, 2, 4};
    const double firstLatitudes[] = {30.0, 30.01, 30.02, 30.03};
    for (int s = 0; s < 4; ++s) {
        EXPECT_EQ(segments[s].pointCount(), counts[s]) << s;
        EXPECT_DOUBLE_EQ(segments[s].pointAtIndex(0).latitude, firstLatitudes[s]) << s;
    }
    // 5.5 hours and 180 seconds after 08:30:00 UTC, which is 14:03:00 UTC.
    EXPECT_EQ(segments[3].pointAtIndex(3).time, kT0 + 5.5 * 3600 + 180);
    EXPECT_EQ(segments[3].pointAtIndex(3).altitude, 33);
    EXPECT_TRUE(data->trackInfo()->trackName().isEmpty()) << "neither the file's nor a track's name";
    EXPECT_EQ(data->trackInfo()->trackPs(), QStringLiteral("Lake loop"));
    ASSERT_EQ(data->placeMarks().size(), 1);
    EXPECT_EQ(data->placeMarks()[0]->name(), QStringLiteral("Bridge"));
}

// A track long enough to be written in blocks gives the bytes of its points one by one; with
// more blocks than the writer keeps buffers for (two a thread, eight threads at most), so that
// every buffer takes block after block.
TEST_F(GpxTest, ALongTrackIsWrittenPointForPoint)
{
    // This is 24579 points, three more than a multiple of 1024, so blocks of that size would end
    // in a short one.
    const int count = 24 * 1024 + 3;
    QList<TrackPointRecord> points;
    // Altitude, speed and time repeat with periods of 97, 13 and 5, so points in the wrong order
    // change the text. Every fifth point, from index 0 on, has no time, which puts both forms of a
    // point into the blocks.
    for (int i = 0; i < count; ++i)
        points.append(record(30 + i * 1e-6, 120 - i * 1e-6, i % 97, (i % 13) * 0.25, i % 5 ? kT0 + i : 0));
    // Cuts out the text after the opening tag, whose 8 characters are skipped, up to the line
    // break before the closing tag. Leaving that break out lets the pieces of single points join
    // into the text of a longer segment.
    const auto pointsOf = [](const QByteArray &gpx) {
        const qsizetype from = gpx.indexOf("<trkseg>") + 8;
        return gpx.mid(from, gpx.indexOf("\n  </trkseg>") - from);
    };
    QByteArray expected;
    // Each point is written as a track of its own, where there is nothing to split, so the
    // expected text does not depend on how blocks are put together.
    for (const TrackPointRecord &r : points)
        expected += pointsOf(gpxText(KorvaTrackData::create({segment({r})}, {}, KorvaTrackInfo::create())));
    const QByteArray whole = gpxText(KorvaTrackData::create({segment(points)}, {}, KorvaTrackInfo::create()));
    EXPECT_EQ(pointsOf(whole).size(), expected.size());
    // EXPECT_TRUE on the comparison keeps a failure from printing both long texts; the sizes above
    // give the first hint.
    EXPECT_TRUE(pointsOf(whole) == expected);
    EXPECT_TRUE(whole.endsWith("</trkseg>\n </trk>\n</gpx>\n"));
}

TEST_F(GpxTest, BadInputEndsInAnError)
{
    const QByteArray good = gpxOf("<trk><trkseg><trkpt lat=\"1\" lon=\"2\"/></trkseg></trk>");
    // The first case loses exactly the closing trk and gpx tags, 6 characters each, so the point
    // itself is complete and the load still has to fail. In the last case the byte C3 starts a
    // two-byte UTF-8 character, but 28 cannot continue one.
    const QByteArray cases[] = {
        good.left(good.size() - 12),
        QByteArray(),
        "<?xml version=\"1.0\"?><!DOCTYPE gpx [<!ENTITY a \"x\">]><gpx><metadata><desc>&a;</desc></metadata></gpx>",
        "<?xml version=\"1.0\"?><kml/>",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><gpx><metadata><desc>\xc3\x28</desc></metadata></gpx>",
    };
    for (const QByteArray &bytes : cases) {
        QString error;
        EXPECT_FALSE(RouteGPXParser::loadRouteFromFilePath(write(QStringLiteral("bad.gpx"), bytes), &error))
            << bytes.constData();
        EXPECT_FALSE(error.isEmpty());
    }
    // A missing file fails without an error pointer too, and so does writing a null track.
    EXPECT_FALSE(RouteGPXParser::loadRouteFromFilePath(QDir(home()).filePath(QStringLiteral("none.gpx"))));
    EXPECT_FALSE(RouteGPXParser::createGPXFromData(nullptr, QDir(home()).filePath(QStringLiteral("x.gpx"))));
}

} // namespace

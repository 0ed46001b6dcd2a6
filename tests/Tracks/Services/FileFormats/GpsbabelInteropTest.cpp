/*
 * Round trips between this program's track writers and readers and the external gpsbabel command.
 * The tests build the same two-segment track, write it as GPX or KML, let gpsbabel turn that file
 * into GPX 1.1 and compare the points that come back. The GPX test reads the result with the
 * program's own parser; the KML test uses a small XML scan that gathers the points of several
 * tracks into one segment. Without gpsbabel on the search path the tests are skipped.
 */
#include "Tracks/Services/FileFormats/TrackFileFixtures.h"

#include "support/PendariTest.h"
#include "Tracks/Services/FileFormats/RouteCreateKml.h"
#include "Tracks/Services/FileFormats/RouteGPXParser.h"

#include "Tracks/Services/FileFormats/KMLWhen.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QXmlStreamReader>
#include <QStandardPaths>

using namespace filefixtures;

namespace {

// The peer tool reads what we write and writes what we read.
class GpsbabelInteropTest : public PendariTest
{
protected:
    // GTEST_SKIP in SetUp keeps the test body from running, so convert() can count on a path in
    // m_gpsbabel.
    void SetUp() override
    {
        PendariTest::SetUp();
        m_gpsbabel = QStandardPaths::findExecutable(QStringLiteral("gpsbabel"));
        if (m_gpsbabel.isEmpty())
            GTEST_SKIP() << "gpsbabel is not installed (scripts/deps.txt lists it)";
    }

    // Tells whether gpsbabel ended with code 0 and left a non-empty output file. It returns a bool
    // and uses EXPECT inside, because a gtest ASSERT needs a function returning void; callers wrap
    // the call in ASSERT_TRUE.
    bool convert(const QString &inFormat, const QString &in, const QString &out, const QStringList &extra = {})
    {
        QProcess process;
        QStringList arguments = extra;
        arguments << QStringLiteral("-i") << inFormat << QStringLiteral("-f") << in << QStringLiteral("-o")
                  << QStringLiteral("gpx,gpxver=1.1") << QStringLiteral("-F") << out;
        process.start(m_gpsbabel, arguments);
        // False covers both a program that could not start and one still running after 60 seconds,
        // so the exit code below is read from a finished process.
        if (!process.waitForFinished(60000))
            return false;
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().constData();
        return process.exitCode() == 0 && QFileInfo(out).size() > 0;
    }

    // A track of two timed segments, long enough to show a lost or moved point.
    static KorvaTrackDataPtr sample()
    {
        // Neighbouring points lie 1e-4 and 2e-4 degrees apart, at least a hundred times the 1e-6
        // tolerance of expectSameTrack, so a shift by one point fails. The first segment ends at
        // kT0 + 249 and the second starts at kT0 + 10000.
        TrackSegmentList segments;
        for (int s = 0; s < 2; ++s) {
            QList<TrackPointRecord> points;
            for (int i = 0; i < 250; ++i)
                points.append(record(30 + s + i * 1e-4, 120 + i * 2e-4, 100 + i * 0.5, 1.5, kT0 + s * 10000 + i));
            segments.append(segment(points));
        }
        KorvaTrackInfoPtr info = KorvaTrackInfo::create();
        info->setTrackName(QStringLiteral("interop"));
        return KorvaTrackData::create(segments, TrackPointDataList{mark(QStringLiteral("Camp"), 30.5, 120.5, 7, 1)}, info);
    }

    // Flattens both tracks before comparing, so segment borders do not count here; a test that
    // cares about them checks the number of segments itself. A failed ASSERT leaves this helper
    // but not the calling test.
    static void expectSameTrack(const KorvaTrackDataPtr &got, const KorvaTrackDataPtr &want)
    {
        ASSERT_TRUE(got);
        quint64 gotPoints = 0;
        QList<TrackPointRecord> gotRecords, wantRecords;
        for (const TrackSegment &s : got->trackSegments())
            for (quint64 i = 0; i < s.pointCount(); ++i)
                gotRecords.append(s.pointAtIndex(i));
        for (const TrackSegment &s : want->trackSegments())
            for (quint64 i = 0; i < s.pointCount(); ++i)
                wantRecords.append(s.pointAtIndex(i));
        gotPoints = quint64(gotRecords.size());
        ASSERT_EQ(gotPoints, quint64(wantRecords.size()));
        for (qsizetype i = 0; i < wantRecords.size(); ++i) {
            EXPECT_NEAR(gotRecords[i].latitude, wantRecords[i].latitude, 1e-6) << i;
            EXPECT_NEAR(gotRecords[i].longitude, wantRecords[i].longitude, 1e-6) << i;
            EXPECT_NEAR(gotRecords[i].altitude, wantRecords[i].altitude, 1e-3) << i;
            EXPECT_EQ(qint64(gotRecords[i].time), qint64(wantRecords[i].time)) << i;
        }
    }

    QString path(const QString &name) const { return QDir(home()).filePath(name); }

    // Every track point of a GPX file, of all its tracks: the peer writes one track per
    // placemark, and our reader takes the first track only.
    static KorvaTrackDataPtr allTrackPoints(const QString &gpx)
    {
        QFile file(gpx);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        QXmlStreamReader xml(&file);
        QList<TrackPointRecord> points;
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            // An ele or time belongs to the point opened last. Before the first point the list is
            // empty and they are passed over, as with a time in the metadata.
            if (xml.name() == u"trkpt" || xml.name() == u"rtept") {
                TrackPointRecord r;
                r.latitude = xml.attributes().value(QLatin1String("lat")).toDouble();
                r.longitude = xml.attributes().value(QLatin1String("lon")).toDouble();
                points.append(r);
            } else if (xml.name() == u"ele" && !points.isEmpty()) {
                points.last().altitude = xml.readElementText().toDouble();
            } else if (xml.name() == u"time" && !points.isEmpty()) {
                // The integer division cuts milliseconds to whole seconds, and a text that gives
                // no time becomes 0.
                points.last().time = double(KMLWhen::msecsFromText(xml.readElementText()).value_or(0) / 1000);
            }
        }
        EXPECT_FALSE(xml.hasError()) << qPrintable(xml.errorString());
        return KorvaTrackData::create({segment(points)}, TrackPointDataList(), nullptr);
    }

    QString m_gpsbabel;
};

TEST_F(GpsbabelInteropTest, ItReadsOurGpxAndWeReadItsGpx)
{
    const KorvaTrackDataPtr track = sample();
    ASSERT_TRUE(RouteGPXParser::createGPXFromData(track, path(QStringLiteral("ours.gpx"))));
    ASSERT_TRUE(convert(QStringLiteral("gpx"), path(QStringLiteral("ours.gpx")), path(QStringLiteral("theirs.gpx"))));
    QString error;
    const KorvaTrackDataPtr back = RouteGPXParser::loadRouteFromFilePath(path(QStringLiteral("theirs.gpx")), &error);
    ASSERT_TRUE(back) << qPrintable(error);
    expectSameTrack(back, track);
    EXPECT_EQ(back->trackSegments().size(), 2);
    ASSERT_EQ(back->placeMarks().size(), 1);
    EXPECT_EQ(back->placeMarks()[0]->name(), QStringLiteral("Camp"));
}

TEST_F(GpsbabelInteropTest, ItReadsOurKmlTracksAndLines)
{
    const KorvaTrackDataPtr track = sample();
    // With times the segments are gx:Track placemarks; without, LineStrings.
    ASSERT_TRUE(RouteCreateKml::createKMLFromData(track, path(QStringLiteral("ours.kml")), true, true));
    ASSERT_TRUE(convert(QStringLiteral("kml"), path(QStringLiteral("ours.kml")), path(QStringLiteral("timed.gpx"))));
    expectSameTrack(allTrackPoints(path(QStringLiteral("timed.gpx"))), track);

    ASSERT_TRUE(RouteCreateKml::createKMLFromData(track, path(QStringLiteral("path.kml")), true, false));
    ASSERT_TRUE(convert(QStringLiteral("kml"), path(QStringLiteral("path.kml")), path(QStringLiteral("lines.gpx"))));
    const KorvaTrackDataPtr lines = allTrackPoints(path(QStringLiteral("lines.gpx")));
    // Two segments of 250 points, joined by allTrackPoints, make 500, so index 499 is point 249 of
    // the second segment.
    ASSERT_EQ(lines->trackSegments().first().pointCount(), 500u) << "a peer reading our path KML sees every point";
    EXPECT_NEAR(lines->trackSegments().first().pointAtIndex(499).longitude,
                track->trackSegments()[1].pointAtIndex(249).longitude, 1e-6);
}

} // namespace

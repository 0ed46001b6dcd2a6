/*
 * Checks how the GPX and KML readers handle documents that are damaged, oversized or unusually
 * written: which points are dropped, which limits end the reading, and what is left unset. Small
 * documents are joined from the head and tail strings and read through readGpx and readKml, which
 * hand back data, error and report together. Large ones come from RepeatingDevice, which makes its
 * bytes on demand. Sizes are taken from trackfilelimits, so the tests move with the limits. The
 * last part reads each document twice, once from a buffer and once from a sequential device, and
 * expects the same description of both results.
 */
#include "support/PendariTest.h"
#include "Tracks/Services/FileFormats/RouteCreateKml.h"
#include "Tracks/Services/FileFormats/RouteGPXParser.h"
#include "Tracks/Services/FileFormats/RouteParser.h"
#include "Tracks/Services/FileFormats/TrackFileLimits.h"
#include "Tracks/Services/FileFormats/TrackXmlReader.h"

#include <QBuffer>
#include <QStringEncoder>
#include <QXmlStreamReader>

#include <cmath>

namespace {

// The gpx element is left open, so a test has to add "</gpx>" after its own content.
const QByteArray kGpxHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                            "<gpx version=\"1.1\" creator=\"t\" xmlns=\"http://www.topografix.com/GPX/1/1\">";
// Leaves both kml and Document open for kKmlTail to close. The gx prefix is bound here, so the
// bodies can use gx:Track without declaring it.
const QByteArray kKmlHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                            "<kml xmlns=\"http://www.opengis.net/kml/2.2\" xmlns:gx=\"http://www.google.com/kml/ext/2.2\">"
                            "<Document>";
const QByteArray kKmlTail = "</Document></kml>";

// What one reading gave. data is null when the reader refused the document, and error then says
// why, so tests check data before they use it.
struct Read
{
    KorvaTrackDataPtr data;
    QString error;
    TrackFileReadReport report;
};

Read readGpx(const QByteArray &bytes)
{
    QBuffer buffer;
    // QBuffer ignores setData once it is open, so the bytes have to be set first.
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    Read r;
    r.data = RouteGPXParser::loadRouteFromDevice(&buffer, &r.error, &r.report);
    return r;
}

Read readKml(const QByteArray &bytes)
{
    Read r;
    r.data = RouteParser::loadRouteFromFileData(bytes, &r.error, &r.report);
    return r;
}

// Joins the points of all segments in order and loses where one segment ends and the next begins.
// data must not be null.
QList<TrackPointRecord> pointsOf(const KorvaTrackDataPtr &data)
{
    QList<TrackPointRecord> points;
    for (const TrackSegment &segment : data->trackSegments())
        for (quint64 i = 0; i < segment.pointCount(); ++i)
            points.append(segment.pointAtIndex(i));
    return points;
}

// The edges belong to the range: 90 and -180 pass, 90.0001 does not.
bool isStorable(double latitude, double longitude)
{
    return std::isfinite(latitude) && std::isfinite(longitude) && std::abs(latitude) <= 90 && std::abs(longitude) <= 180;
}

// A device that makes a document as it is read: a head, one piece many times, a tail. Large
// documents cost no memory of their own this way.
class RepeatingDevice : public QIODevice
{
public:
    RepeatingDevice(QByteArray head, QByteArray piece, qint64 times, QByteArray tail)
        : m_head(std::move(head)), m_piece(std::move(piece)), m_times(times), m_tail(std::move(tail))
    {
        // Opened on construction, so it can be handed to a reader at once.
        open(QIODevice::ReadOnly);
    }
    bool isSequential() const override { return true; }
    bool atEnd() const override { return m_stage == 3; }

protected:
    // Fills the request across part boundaries and keeps its place for the next call. With a head
    // of 3 bytes, a piece of 2 given twice and a tail of 1, a request for 4 gets the head and one
    // byte of the first piece; the next 4 are the rest of that piece, the second piece and the
    // tail.
    qint64 readData(char *data, qint64 maxSize) override
    {
        qint64 written = 0;
        while (written < maxSize && m_stage < 3) {
            const QByteArray &source = m_stage == 0 ? m_head : m_stage == 1 ? m_piece : m_tail;
            const qint64 n = qMin<qint64>(maxSize - written, source.size() - m_offset);
            memcpy(data + written, source.constData() + m_offset, size_t(n));
            written += n;
            m_offset += n;
            // The request is full in the middle of a part. Stage and offset stay as they are, and
            // the loop condition ends the call.
            if (m_offset < source.size())
                continue;
            m_offset = 0;
            // The || keeps m_done from counting the head and the tail. The count is compared after
            // a piece has gone out, so a times of 0 has to come with an empty piece, as readAs
            // passes it.
            if (m_stage != 1 || ++m_done >= m_times)
                ++m_stage;
        }
        return written;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_head, m_piece;
    qint64 m_times;
    QByteArray m_tail;
    int m_stage = 0;
    qint64 m_offset = 0;
    qint64 m_done = 0;
};

TEST(TrackFileReading, PointsWithoutAValidPositionAreSkippedAndCounted)
{
    struct Case { const char *lat; const char *lon; bool kept; const char *why; };
    const Case cases[] = {
        {"30.5", "120.25", true, "an ordinary point"},
        {"90", "-180", true, "the edges of the range"},
        {"1e308", "120", false, "a latitude far past 90"},
        {"30", "-181", false, "a longitude past 180"},
        {"90.0001", "0", false, "just past the pole"},
        {"NaN", "120", false, "no number at all"},
        {"30", "inf", false, "infinity is no position"},
        {"1e400", "120", false, "past the range of a double"},
    };
    for (const Case &c : cases) {
        // The same position goes into a waypoint, a track point and a route point, so one case
        // covers all three places where GPX holds a position.
        const QByteArray pt = QByteArray("lat=\"") + c.lat + "\" lon=\"" + c.lon + "\"";
        const Read gpx = readGpx(kGpxHead + "<wpt " + pt + "/><trk><trkseg><trkpt " + pt + "/><trkpt lat=\"1\" lon=\"2\"/>"
                                 "</trkseg></trk><rte><rtept " + pt + "/></rte></gpx>");
        ASSERT_TRUE(gpx.data) << c.why << ": " << qPrintable(gpx.error);
        EXPECT_EQ(gpx.data->placeMarks().size(), c.kept ? 1 : 0) << c.why;
        // A kept position gives the track point, the fixed point at 1/2 and the route point, so 3.
        // A rejected one leaves only the fixed point and counts 3 skipped: waypoint, track point
        // and route point.
        EXPECT_EQ(pointsOf(gpx.data).size(), c.kept ? 3 : 1) << c.why;
        EXPECT_EQ(gpx.report.skippedPoints, c.kept ? 0 : 3) << c.why;

        // KML: a line tuple, a gx:coord, a mark and a start point.
        const QByteArray tuple = QByteArray(c.lon) + "," + c.lat + ",5";
        const Read kml = readKml(kKmlHead + "<Placemark><LineString><coordinates>2,1 " + tuple
                                 + "</coordinates></LineString></Placemark>"
                                   "<Placemark><gx:Track><when>2016-05-01T08:30:00Z</when><when>2016-05-01T08:30:10Z</when>"
                                   "<gx:coord>" + c.lon + " " + c.lat + " 5</gx:coord><gx:coord>3 4 5</gx:coord></gx:Track></Placemark>"
                                   "<Placemark><name>M</name><Point><coordinates>" + tuple + "</coordinates></Point></Placemark>"
                                   "<Placemark id=\"startPoint\"><Point><coordinates>" + tuple + "</coordinates></Point></Placemark>"
                                 + kKmlTail);
        ASSERT_TRUE(kml.data) << c.why << ": " << qPrintable(kml.error);
        EXPECT_EQ(kml.data->placeMarks().size(), c.kept ? 1 : 0) << c.why;
        // The line and the track each have one fixed point, hence 2 without the tested position
        // and 4 with it. The start point is neither a mark nor a track point, yet a bad one counts
        // as skipped, which makes 4 together with the tuple, the gx:coord and the mark.
        EXPECT_EQ(pointsOf(kml.data).size(), c.kept ? 4 : 2) << c.why;
        EXPECT_EQ(kml.report.skippedPoints, c.kept ? 0 : 4) << c.why;
        // Checks the values themselves as well as the counts, so a bad position that slipped
        // through in place of a good one would still show.
        for (const Read *r : {&gpx, &kml}) {
            for (const TrackPointRecord &p : pointsOf(r->data))
                EXPECT_TRUE(isStorable(p.latitude, p.longitude)) << c.why;
            for (const TrackPointDataPtr &m : r->data->placeMarks())
                EXPECT_TRUE(isStorable(m->latitude(), m->longitude())) << c.why;
        }
    }

    const Read noLatitude = readGpx(kGpxHead + "<wpt lon=\"2\"/></gpx>");
    ASSERT_TRUE(noLatitude.data);
    EXPECT_TRUE(noLatitude.data->placeMarks().isEmpty()) << "a point without latitude is not put at 0";
    EXPECT_EQ(noLatitude.report.skippedPoints, 1);

    // The n-th time still belongs to the n-th coordinate when one before it is passed over.
    const Read kml = readKml(kKmlHead + "<Placemark><gx:Track><when>2016-05-01T08:30:00Z</when>"
                             "<when>2016-05-01T08:30:10Z</when><gx:coord>1 95 0</gx:coord><gx:coord>3 4 5</gx:coord>"
                             "</gx:Track></Placemark>" + kKmlTail);
    ASSERT_TRUE(kml.data);
    const QList<TrackPointRecord> points = pointsOf(kml.data);
    ASSERT_EQ(points.size(), 1);
    // 08:30:10, the second time. The first, 1462091400, would mean that the times had moved up
    // when the coordinate at latitude 95 was dropped.
    EXPECT_EQ(points[0].time, 1462091410.0);
}

TEST(TrackFileReading, AnUnreadableTimeOrElevationLeavesTheFieldUnset)
{
    // The positions are all valid here, so the points have to stay; a bad elevation or time may
    // cost only its own field. Month 99 has the shape of a date but is none.
    const Read gpx = readGpx(kGpxHead + "<wpt lat=\"1\" lon=\"2\"><ele>high</ele><time>yesterday</time></wpt>"
                             "<trk><trkseg><trkpt lat=\"1\" lon=\"2\"><ele>NaN</ele><time>2016-99-01T08:30:00Z</time></trkpt>"
                             "<trkpt lat=\"1\" lon=\"2\"><ele>1e999</ele><time>2016-05-01T08:30:00Z</time></trkpt>"
                             "</trkseg></trk></gpx>");
    ASSERT_TRUE(gpx.data) << qPrintable(gpx.error);
    ASSERT_EQ(gpx.data->placeMarks().size(), 1);
    EXPECT_EQ(gpx.data->placeMarks()[0]->altitude(), 0);
    EXPECT_FALSE(gpx.data->placeMarks()[0]->createTime().isValid());
    QList<TrackPointRecord> points = pointsOf(gpx.data);
    ASSERT_EQ(points.size(), 2);
    EXPECT_EQ(points[0].altitude, 0);
    EXPECT_FALSE(points[0].hasTime());
    EXPECT_EQ(points[1].altitude, 0) << "past the range of a double";
    EXPECT_EQ(points[1].time, 1462091400.0);

    // Two tuples and one gx:coord, so three points. NaN is equal to nothing, so an altitude that
    // came through as NaN would fail the comparison with 0 below.
    const Read kml = readKml(kKmlHead + "<Placemark><LineString><coordinates>2,1,nan 2,1,inf</coordinates></LineString></Placemark>"
                             "<Placemark><gx:Track><when>soon</when><gx:coord>2 1 nan</gx:coord></gx:Track></Placemark>"
                             + kKmlTail);
    ASSERT_TRUE(kml.data) << qPrintable(kml.error);
    points = pointsOf(kml.data);
    ASSERT_EQ(points.size(), 3);
    for (const TrackPointRecord &p : points) {
        EXPECT_EQ(p.altitude, 0) << "an altitude that is no number is no altitude, never NaN";
        EXPECT_FALSE(p.hasTime());
    }
}

TEST(TrackFileReading, EveryPointCountsAgainstTheCapWaypointsIncluded)
{
    const Read gpx = readGpx(kGpxHead + "<wpt lat=\"1\" lon=\"2\"/><wpt lat=\"100\" lon=\"2\"/>"
                             "<trk><trkseg><trkpt lat=\"1\" lon=\"2\"/></trkseg></trk><rte><rtept lat=\"3\" lon=\"4\"/></rte></gpx>");
    ASSERT_TRUE(gpx.data);
    // Two waypoints, one track point and one route point. The waypoint at latitude 100 is dropped
    // but was still read, so it counts.
    EXPECT_EQ(gpx.report.pointsRead, 4);
    const Read kml = readKml(kKmlHead + "<Placemark><Point><coordinates>1,2</coordinates></Point></Placemark>"
                             "<Placemark><LineString><coordinates>1,2 3,4 5,95</coordinates></LineString></Placemark>"
                             "<Placemark><gx:Track><gx:coord>1 2 3</gx:coord></gx:Track></Placemark>"
                             "<Placemark id=\"realPoint\"><name>no place</name></Placemark>" + kKmlTail);
    ASSERT_TRUE(kml.data);
    // One mark, three tuples, one gx:coord and the realPoint without a position make 6. The tuple
    // at latitude 95 and the mark without a place are the 2 skipped.
    EXPECT_EQ(kml.report.pointsRead, 6) << "a mark without a position is a point too";
    EXPECT_EQ(kml.report.skippedPoints, 2);
    EXPECT_EQ(kml.data->placeMarks().size(), 1);

    // One point past the cap ends the reading. The points are passed over, so nothing is held.
    RepeatingDevice tooMany(kKmlHead + "<Placemark><LineString><coordinates>", "0,91 ",
                            trackfilelimits::kMaxPoints + 1, "</coordinates></LineString></Placemark>" + kKmlTail);
    QString error;
    EXPECT_FALSE(RouteParser::loadRouteFromDevice(&tooMany, &error));
    // The message has to speak of points, or the reading could have ended at some other limit and
    // the test would still pass.
    EXPECT_TRUE(error.contains(QStringLiteral("points"))) << qPrintable(error);
}

TEST(TrackFileReading, LongTextsAreCappedWhileTheyAreRead)
{
    // Two limits are at work in the cases: this one bounds the text of an element in characters,
    // while kMaxPieceBytes bounds what may come in one piece without a place to cut. The texts are
    // plain ASCII, so one byte is one character.
    const qint64 cap = trackfilelimits::kMaxElementChars;
    struct Case { QByteArray body; bool ok; const char *why; };
    // The third case splits its text between parent and child so that neither part alone is over
    // the limit. With a cap of 10 it would be 5 + 6 = 11 characters, one too many.
    const Case cases[] = {
        {"<metadata><desc>" + QByteArray(cap, 'a') + "</desc></metadata>", true, "a text at the cap"},
        {"<metadata><desc>" + QByteArray(cap + 1, 'a') + "</desc></metadata>", false, "one character more"},
        {"<metadata><desc>" + QByteArray(cap / 2, 'a') + "<b>" + QByteArray(cap / 2 + 1, 'b') + "</b></desc></metadata>",
         false, "the text of child elements counts"},
        {"<metadata><desc>" + QByteArray(trackfilelimits::kMaxPieceBytes + 1, 'a') + "</desc></metadata>", false,
         "a run without any place to cut is refused before it is held"},
        {"<metadata><desc>x</desc></metadata><!--" + QByteArray(trackfilelimits::kMaxPieceBytes + 1, 'c') + "-->",
         false, "a comment past the cap"},
        {"<wpt lat=\"1\" lon=\"" + QByteArray(trackfilelimits::kMaxPieceBytes + 1, '2') + "\"/>", false,
         "an attribute past the cap"},
    };
    for (const Case &c : cases) {
        const Read r = readGpx(kGpxHead + c.body + "</gpx>");
        EXPECT_EQ(bool(r.data), c.ok) << c.why << ": " << qPrintable(r.error);
    }
}

TEST(TrackFileReading, NestingIsCapped)
{
    // Makes that many elements inside one another: 2 gives <x><x></x></x>.
    const auto nested = [](int depth) {
        QByteArray open, close;
        for (int i = 0; i < depth; ++i) {
            open += "<x>";
            close += "</x>";
        }
        return open + close;
    };
    // gpx, wpt and extensions are three levels of their own.
    const int allowed = trackfilelimits::kMaxNesting - 3;
    for (const auto &[depth, ok] : {std::pair{allowed, true}, std::pair{allowed + 1, false}}) {
        const Read gpx = readGpx(kGpxHead + "<wpt lat=\"1\" lon=\"2\"><extensions>" + nested(depth)
                                 + "</extensions></wpt></gpx>");
        EXPECT_EQ(bool(gpx.data), ok) << depth << ": " << qPrintable(gpx.error);
    }
    // The kml and Document elements add two levels, so this is past the limit. The message is
    // checked to be sure that nesting was the reason.
    const Read kml = readKml(kKmlHead + nested(trackfilelimits::kMaxNesting) + kKmlTail);
    EXPECT_FALSE(kml.data);
    EXPECT_TRUE(kml.error.contains(QStringLiteral("nest"))) << qPrintable(kml.error);
}

TEST(TrackFileReading, ALongLineIsReadInPiecesNotHeldWhole)
{
    // Twice the cap of a single token: read whole, it would be refused.
    const qint64 tuples = 2 * trackfilelimits::kMaxPieceBytes / 24;
    RepeatingDevice line(kKmlHead + "<Placemark><LineString><coordinates>\n", "120.123456,30.123456,12.5\n", tuples,
                         "</coordinates></LineString></Placemark>" + kKmlTail);
    QString error;
    const KorvaTrackDataPtr data = RouteParser::loadRouteFromDevice(&line, &error);
    ASSERT_TRUE(data) << qPrintable(error);
    // The pieces are a matter of reading only: the line still has to come out as one segment.
    ASSERT_EQ(data->trackSegments().size(), 1);
    const TrackSegment &segment = data->trackSegments()[0];
    // A tuple cut in two at the edge of a piece would show up as an extra or a missing point, or
    // as wrong values in it.
    ASSERT_EQ(segment.pointCount(), quint64(tuples));
    const TrackPointRecord last = segment.pointAtIndex(quint64(tuples) - 1);
    EXPECT_DOUBLE_EQ(last.longitude, 120.123456);
    EXPECT_DOUBLE_EQ(last.latitude, 30.123456);
    EXPECT_DOUBLE_EQ(last.altitude, 12.5);

    // The speeds of a gx:Track come in one value; they are read in pieces too.
    const qint64 speeds = 2 * trackfilelimits::kMaxPieceBytes / 11;
    QByteArray coords;
    for (int i = 0; i < 3; ++i)
        coords += "<gx:coord>120 30 5</gx:coord>";
    // The speeds stand before the coordinates, and there are far more of them than the three
    // points. The surplus must do no harm, and the third point must still get its own speed.
    RepeatingDevice track(kKmlHead + "<Placemark><gx:Track><ExtendedData><Data name=\"GxTrackExtendedData\"><value>",
                          "1.500000,0;", speeds, "</value></Data></ExtendedData>" + coords + "</gx:Track></Placemark>" + kKmlTail);
    const KorvaTrackDataPtr timed = RouteParser::loadRouteFromDevice(&track, &error);
    ASSERT_TRUE(timed) << qPrintable(error);
    ASSERT_EQ(timed->trackSegments().size(), 1);
    EXPECT_EQ(timed->trackSegments()[0].pointAtIndex(2).speed, 1.5);
}

// What the readers get from a long text is exactly what the XML reader alone would give,
// whatever the encoding: the cuts never change a character.
TEST(TrackFileReading, CuttingLongTextChangesNoCharacter)
{
    // Repeats the things that a cut could damage: references, a CR LF pair, a lone CR, characters
    // of several bytes, a CDATA section and a comment with brackets inside. XML turns both CR LF
    // and a lone CR into one LF, so a cut between the two must not make two line ends.
    QString body;
    while (body.size() < 6 * trackfilelimits::kTextPieceBytes)
        body += QString::fromUtf8("a &amp; b\r\nc\r\ré中😀 1,2;3 &#x41;&lt;x&gt; <![CDATA[ ]] <y> & ]]> <!-- <z> - --> ");
    // The encoding name is filled in by arg(), which searches the body as well, so the body must
    // not hold a percent sign followed by a digit.
    const QString document = QStringLiteral("<?xml version=\"1.0\" encoding=\"%1\"?><r><d>") + body
                             + QStringLiteral("</d><e a=\"x>y\">t</e></r>");
    // The name UTF-16 or UTF-32 alone leaves the byte order open, so those cases start with a byte
    // order mark.
    struct Case { const char *encoding; QStringConverter::Encoding codec; bool bom; };
    const Case cases[] = {
        {"UTF-8", QStringConverter::Utf8, false},
        {"UTF-16", QStringConverter::Utf16LE, true},
        {"UTF-16", QStringConverter::Utf16BE, true},
        {"UTF-32", QStringConverter::Utf32LE, true},
    };
    for (const Case &c : cases) {
        QStringEncoder encode(c.codec, c.bom ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
        const QByteArray bytes = encode(document.arg(QString::fromLatin1(c.encoding)));

        // QXmlStreamReader reads the whole document in one go and gives the text to compare with.
        QXmlStreamReader plain(bytes);
        QString want;
        while (plain.readNextStartElement()) {
            if (plain.name() == u"d")
                want = plain.readElementText(QXmlStreamReader::IncludeChildElements);
        }
        ASSERT_FALSE(plain.hasError()) << c.encoding << qPrintable(plain.errorString());
        // References and line ends shrink when they are decoded, so this makes sure that the
        // remaining text is still too long for one piece.
        ASSERT_GT(want.size(), 2 * trackfilelimits::kTextPieceBytes);

        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        TrackXmlReader reader(&buffer);
        // The first start tag is r, the second d. The asserts matter because streamText works on
        // the element the reader stands at.
        ASSERT_TRUE(reader.nextStart());
        ASSERT_TRUE(reader.nextStart());
        ASSERT_EQ(reader.name(), u"d");
        int pieces = 0;
        QString got;
        // Returning true asks for the next piece. The pieces are simply joined, so a lost, doubled
        // or changed character shows in the comparison.
        ASSERT_TRUE(reader.streamText([&](QStringView piece) {
            ++pieces;
            got += piece;
            return true;
        })) << c.encoding << qPrintable(reader.errorString());
        EXPECT_TRUE(got == want) << c.encoding;
        EXPECT_GT(pieces, 3) << c.encoding << ": the text came in pieces";
        // After the streamed text the reader has to stand exactly behind d. The next tag has a ">"
        // inside its attribute value, which must not be taken for the end of the tag.
        ASSERT_TRUE(reader.nextStart());
        EXPECT_EQ(reader.xml().attributes().value(QLatin1String("a")), u"x>y");
        EXPECT_EQ(reader.text(), QStringLiteral("t"));
        EXPECT_FALSE(reader.nextStart());
        EXPECT_FALSE(reader.hasError()) << c.encoding << qPrintable(reader.errorString());
    }
}

// Everything a reader gave, to compare two readings.
QString describe(const KorvaTrackDataPtr &data, const QString &error, const TrackFileReadReport &report)
{
    QString out = QStringLiteral("error [%1] read %2 skipped %3\n").arg(error).arg(report.pointsRead).arg(report.skippedPoints);
    if (!data)
        return out;
    if (const KorvaTrackInfoPtr &info = data->trackInfo())
        out += QStringLiteral("[%1] [%2] [%3] %4 %5\n")
                   .arg(info->trackName(), info->trackPs(), info->createrName())
                   .arg(info->trackId())
                   .arg(info->sportId());
    for (const TrackSegment &segment : data->trackSegments())
        out += QString::fromLatin1(segment.pointsData().toHex()) + QLatin1Char('\n');
    for (const TrackPointDataPtr &m : data->placeMarks())
        out += QStringLiteral("[%1] %2 %3 %4 %5 %6\n")
                   .arg(m->name())
                   .arg(m->latitude(), 0, 'g', 17)
                   .arg(m->longitude(), 0, 'g', 17)
                   .arg(m->altitude(), 0, 'g', 17)
                   .arg(m->speed(), 0, 'g', 17)
                   .arg(m->createTime().toMSecsSinceEpoch());
    return out;
}

// From a buffer the readers try the fast form first; a sequential device, which cannot be
// read twice, they take in the checked form alone.
QString readAs(const QByteArray &bytes, bool kml, bool sequential)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    // The whole document is the head, with an empty piece and an empty tail, so the device gives
    // the bytes once and ends.
    RepeatingDevice once(bytes, {}, 0, {});
    // The two pointer types have no common type of their own, so one is cast to the base class for
    // the conditional to compile.
    QIODevice *device = sequential ? static_cast<QIODevice *>(&once) : &buffer;
    QString error;
    TrackFileReadReport report;
    const KorvaTrackDataPtr data = kml ? RouteParser::loadRouteFromDevice(device, &error, &report)
                                       : RouteGPXParser::loadRouteFromDevice(device, &error, &report);
    return describe(data, error, report);
}

// Whether the fast form walks the whole document without handing it to the checked form.
bool fastFormTakes(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    TrackXmlReader reader(&buffer, TrackXmlReader::Form::Fast);
    if (reader.nextStart())
        reader.skip();
    return !reader.hasError();
}

// The fast form takes the common documents, and whatever it takes or leaves, the readers give
// exactly what the checked form alone gives: the same points, names and times, the same errors.
TEST(TrackFileReading, TheFastFormReadsAsTheCheckedFormDoes)
{
    // The prefixes are chosen freely: p for the extensions here and g instead of gx in the KML
    // below. Elements have to be recognised by namespace, not by the prefix as written.
    const QByteArray gpxNs = "<gpx version=\"1.1\" creator=\"t\" xmlns=\"http://www.topografix.com/GPX/1/1\" "
                             "xmlns:p=\"https://pendari.app/xmlschemas/GpxExtensions/v1\">";
    const QByteArray point = "<trkpt lat=\"30.5\" lon=\"120.25\"><ele>12.5</ele><time>2016-05-01T08:30:00Z</time>"
                             "<extensions><p:speed>2.5</p:speed></extensions></trkpt>";
    const QByteArray decl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    // Closes the gpx element itself, so the cases that use it add no end tag. Its last point has
    // single quotes, spaces around "=" and an empty element tag, all legal XML.
    const QByteArray body = "<trk><trkseg>" + point + point + "<trkpt lat='1' lon = \"2\" /></trkseg></trk></gpx>";
    const QByteArray kmlOpen = "<kml xmlns=\"http://www.opengis.net/kml/2.2\" xmlns:g=\"http://www.google.com/kml/ext/2.2\">"
                               "<Document><name>n &amp; m</name><ExtendedData><Data name=\"TrackId\"><value>77</value></Data>"
                               "</ExtendedData>";
    // Speeds come first, then coordinates, then times, so values have to be matched by their index
    // and not by nearness. In the mark's name, &#x4E2D; and &#20013; are the same character,
    // written in hex and in decimal.
    const QByteArray kmlTrack = "<Placemark><g:Track><ExtendedData><Data name=\"GxTrackExtendedData\"><value>1.5,0;2.5,0;"
                                "</value></Data></ExtendedData><g:coord>120 30 5</g:coord><g:coord>120.1 30.1 6</g:coord>"
                                "<when>2016-05-01T08:30:00Z</when><when>2016-05-01T08:30:10Z</when></g:Track></Placemark>"
                                "<Placemark><LineString><coordinates>\r\n 1,2,3\r\n 4,5,6 </coordinates></LineString>"
                                "</Placemark><Placemark id=\"realPoint\"><name>M &lt;1&gt; &#x4E2D;&#20013; \xC3\xA9\xF0\x9F\x98\x80</name>"
                                "<Point><coordinates>3,4,5</coordinates></Point></Placemark>";
    const QByteArray kmlClose = "</Document></kml>";
    // fast says whether the fast form alone is expected to get through the document; kml selects
    // the reader.
    struct Case { QByteArray bytes; bool kml; bool fast; const char *why; };
    // Where fast is false, the document is either valid but out of the ordinary, such as CDATA,
    // another encoding or a document type, or it is malformed. In both kinds the reader's result
    // must not show that the fast form gave up partway. Changes to a shared string are made on a
    // QByteArray copy, since replace() works in place.
    const Case cases[] = {
        {decl + gpxNs + "<metadata><desc>a &amp; &lt;b&gt; &quot;c&quot; &apos;d&apos; &#65;</desc><author><name>\xC3\xA9"
                        "</name></author></metadata><wpt lat=\"1\" lon=\"2\"><name/></wpt>" + body + "\n<!-- end -->\n",
         false, true, "references, an empty name, a comment after the root"},
        {QByteArray(decl).replace("\n", "\r\n") + gpxNs + "\r\n<metadata><desc>a\r\nb\rc</desc></metadata>\r\n" + body,
         false, true, "line ends of another system"},
        {"\xEF\xBB\xBF<?xml version='1.0' encoding='utf-8' standalone='yes'?><!-- c --><gpx>"
             + QByteArray(point).replace("p:speed", "speed") + "</gpx>", false, true, "a byte order mark, no namespace"},
        {gpxNs + "<wpt lat=\"1\" lon=\"2\"><extensions><a:x xmlns:a=\"urn:a\"><a:speed>4.5</a:speed></a:x></extensions>"
                 "</wpt></gpx>", false, true, "a namespace declared on the way"},
        {decl + kmlOpen + kmlTrack + kmlClose, true, true, "a gx prefix of its own, lines, marks"},
        {gpxNs + "<trk><trkseg><trkpt lat=\"1\" lon=\"2\"><ele> 12.5 \n</ele ><time>\t2016-05-01T08:30:00Z\n</time>"
                 "<speed></speed></trkpt><trkpt lat=\"1\" lon=\"2\"><ele>1<!-- c -->2</ele>"
                 "<time>2016-05-01T08:30:0&#x30;Z</time><speed>" + QByteArray(300, '1') + "</speed></trkpt>"
                 "<trkpt lat=\"1\" lon=\"2\"><ele>-3e2<x/></ele><time>2016-05-01T08:30:00+08:00</time></trkpt>"
                 "</trkseg></trk></gpx>",
         false, true, "values with white space, empty, split by a comment or a child, with a reference, long"},
        {decl + kmlOpen + "<Placemark><g:Track><g:coord> 120 30 5 </g:coord><g:coord>120,30,5</g:coord>"
                          "<g:coord>1&#50;0 30</g:coord><g:coord>\t121\n31</g:coord><when> 2016-05-01T08:30:00Z </when>"
                          "<when>x</when><when></when></g:Track></Placemark>" + kmlClose,
         true, true, "gx:coord and when texts plain and not"},
        {decl + gpxNs + "<metadata><desc><![CDATA[a<b>]]></desc></metadata>" + body, false, false, "CDATA"},
        {"<?xml version=\"1.0\"?><?style x?>" + gpxNs + body, false, false, "a processing instruction"},
        {QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>") + gpxNs + "<metadata><desc>caf\xE9</desc></metadata>"
             + body, false, false, "another encoding"},
        {"<?xml version=\"1.0\"?><!DOCTYPE gpx [<!ENTITY a \"x\">]>" + gpxNs + "<metadata><desc>&a;</desc></metadata></gpx>",
         false, false, "a document type"},
        {gpxNs + "<trk><trkseg><trkpt lat=\"\t30\n\" lon=\"120\"/></trkseg></trk></gpx>", false, false,
         "white space in a value, which the checked form normalises"},
        {gpxNs + body + "<extra/>", false, false, "a second root"},
        {gpxNs + "<trk><trkseg>" + point + "</trkseg></trx></gpx>", false, false, "an end tag that does not match"},
        {gpxNs + "<trk><trkseg>" + QByteArray(point).replace("p:speed", "q:speed") + "</trkseg></trk></gpx>", false, false,
         "an undeclared prefix"},
        {gpxNs + "<trk><trkseg><trkpt lat=\"1\" lat=\"2\" lon=\"3\"/></trkseg></trk></gpx>", false, false,
         "an attribute twice"},
        {gpxNs + "<metadata><desc>&nbsp; &#0; &#xD800;</desc></metadata></gpx>", false, false, "references to nothing"},
        {gpxNs + "<metadata><desc>a\x01b</desc></metadata></gpx>", false, false, "a control character"},
        {gpxNs + "<metadata><desc>\xC3\x28 \xED\xA0\x80 \xEF\xBF\xBE</desc></metadata></gpx>", false, false,
         "bytes that are no character"},
        {gpxNs + "<metadata><desc>a ]]> b</desc></metadata></gpx>", false, false, "the end of a CDATA in text"},
        {gpxNs + "<!-- a -- b --><trk/></gpx>", false, false, "two dashes in a comment"},
        {gpxNs + "<trk><trkseg>" + point, false, false, "a truncated document"},
        {"", false, false, "nothing"},
        {decl + kmlOpen + "<Placemark><LineString><coordinates>1,2 3,4", true, false, "a truncated line"},
        {decl + "<kml><Document><name>x</name></Document></kml>trailing", true, false, "text after the root"},
    };
    for (const Case &c : cases) {
        // Checked apart from the results: if the fast form refused everything, the two readings
        // would still agree, and only this line would show it.
        EXPECT_EQ(fastFormTakes(c.bytes), c.fast) << c.why;
        const QString fast = readAs(c.bytes, c.kml, false);
        const QString checked = readAs(c.bytes, c.kml, true);
        // The description includes the error text and the counts of read and skipped points, so a
        // malformed document must fail with the same message both ways. Points that the fast form
        // had counted before giving up would show here as well.
        EXPECT_EQ(fast.toStdString(), checked.toStdString()) << c.why;
    }

    // What our writers write is the common form.
    QBuffer written;
    written.open(QIODevice::WriteOnly);
    TrackPointRecord r;
    r.latitude = 30;
    r.longitude = 120;
    r.time = 1462091400;
    KorvaTrackInfoPtr info = KorvaTrackInfo::create();
    // Brackets, an ampersand, quotes, an accented letter and a line break: the writers have to put
    // these into a form that the fast reader still takes.
    info->setTrackName(QString::fromUtf8("Caf\u00e9 <&> \"x\""));
    info->setTrackPs(QStringLiteral("line\nbreak"));
    const KorvaTrackDataPtr track = KorvaTrackData::create({TrackSegment(&r, 1)}, TrackPointDataList(), info);
    ASSERT_TRUE(RouteGPXParser::writeGPX(track, &written));
    // Guards the speed of reading our own files. If a writer began to use CDATA, say, the files
    // would still be read correctly, but through the checked form.
    EXPECT_TRUE(fastFormTakes(written.data()));
    EXPECT_TRUE(fastFormTakes(RouteCreateKml::kmlDocument(info, {TrackSegment(&r, 1)}, {}, RouteCreateKml::Options())));
}

} // namespace

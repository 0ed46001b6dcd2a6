/*
 * Reads GPX files into tracks and writes tracks back as GPX 1.1. On loading, GpxReader walks the
 * XML once and gathers marks, track segments and route segments, which loadRouteFromDevice() then
 * joins into one KorvaTrackData and completes with statistics. On saving, createGPXFromData()
 * wraps writeGPX() in a QSaveFile, so the target changes only after a full write. Both directions
 * rely on the same layout: one trk holding all segments, and speed inside the extensions of a
 * point.
 */
#include "Tracks/FileFormats/RouteGPXParser.h"

#include "Tracks/FileFormats/KMLWhen.h"
#include "Tracks/FileFormats/KmlText.h"
#include "Tracks/FileFormats/TrackCoordinateText.h"
#include "Tracks/FileFormats/TrackFileLimits.h"
#include "Tracks/FileFormats/TrackXmlReader.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QTimeZone>
#include <QXmlStreamWriter>

Q_LOGGING_CATEGORY(lcGpx, "pendari.tracks.gpx")

namespace {

// Holds one point while it is being read. The position fields are filled with 0 when missing, so
// valid has to be checked before they are used.
struct GpxPoint
{
    TrackPointRecord record;
    QString name;
    bool hasTime = false;
    bool valid = false; // a finite position within range
};

// Walks the document by descent, with one method per element. Each loop runs until nextStart()
// returns false at the end of its element, and every child must be consumed by reading its text,
// descending into it or skipping it; otherwise the loops would lose their place in the nesting.
class GpxReader
{
public:
    explicit GpxReader(QIODevice *device) : m_xml(device) {}

    bool read()
    {
        if (m_xml.nextStart()) {
            if (m_xml.name() == u"gpx")
                gpx();
            else
                m_xml.raiseError(QStringLiteral("not a GPX file"));
        }
        // Covers a document that ends without any root element and without an XML error, which
        // would otherwise pass as a valid empty track.
        if (!m_xml.hasError() && !m_sawRoot)
            m_xml.raiseError(QStringLiteral("not a GPX file"));
        return !m_xml.hasError();
    }

    QString errorString() const { return m_xml.errorString(); }
    qint64 pointsRead() const { return m_xml.pointsRead(); }

    QString description;
    QString authorName;
    TrackPointDataList marks;
    TrackSegmentList trackSegments;
    TrackSegmentList routeSegments;
    qint64 skippedPoints = 0;

private:
    // Takes the first trk only and skips later ones, while every rte and wpt is read. Elements may
    // come in any order.
    void gpx()
    {
        m_sawRoot = true;
        bool firstTrack = true;
        while (m_xml.nextStart()) {
            const QStringView name = m_xml.name();
            if (name == u"metadata")
                metadata();
            else if (name == u"wpt")
                waypoint();
            else if (name == u"trk" && firstTrack) {
                firstTrack = false;
                track();
            } else if (name == u"rte")
                route();
            else
                m_xml.skip();
        }
    }

    void metadata()
    {
        // A repeated desc replaces the earlier one, since each match is assigned to the same
        // field.
        while (m_xml.nextStart()) {
            if (m_xml.name() == u"desc")
                description = m_xml.text();
            else if (m_xml.name() == u"author")
                author();
            else
                m_xml.skip();
        }
    }

    void author()
    {
        while (m_xml.nextStart()) {
            if (m_xml.name() == u"name")
                authorName = m_xml.text();
            else
                m_xml.skip();
        }
    }

    // Points of a trkseg or rte: only valid positions are kept, the others counted.
    void pointList(QStringView pointName, TrackSegmentList &out)
    {
        // Points are collected as packed bytes, the form TrackSegment is built from, so no object
        // is kept per point.
        QByteArray records;
        while (m_xml.nextStart()) {
            // Other children, such as the name of a route, are skipped whole.
            if (m_xml.name() != pointName) {
                m_xml.skip();
                continue;
            }
            // A refused count ends the list at once, and the points gathered so far in this
            // segment are not added.
            if (!m_xml.countPoints())
                return;
            point(m_point);
            // The segment goes on after a bad point, so its neighbours become adjacent;
            // skippedPoints tells the caller that it happened.
            if (!m_point.valid) {
                ++skippedPoints;
                continue;
            }
            char bytes[TrackPointRecord::kSize];
            m_point.record.toBytes(bytes);
            records.append(bytes, sizeof bytes);
        }
        // A segment without a single valid point is left out, so stored segments are never empty.
        if (!records.isEmpty())
            out.append(TrackSegment(records));
    }

    void track()
    {
        while (m_xml.nextStart()) {
            if (m_xml.name() == u"trkseg")
                pointList(u"trkpt", trackSegments);
            else
                m_xml.skip();
        }
    }

    // Each rte becomes one segment of its own, kept apart from the tracks until both are compared
    // after reading.
    void route() { pointList(u"rtept", routeSegments); }

    void waypoint()
    {
        // Waypoints go through the same counter as track and route points.
        if (!m_xml.countPoints())
            return;
        point(m_point);
        if (!m_point.valid) {
            ++skippedPoints;
            return;
        }
        const GpxPoint &p = m_point;
        auto mark = std::make_shared<TrackPointData>();
        mark->setName(p.name);
        mark->setCoordinate(p.record.latitude, p.record.longitude);
        mark->setAltitude(p.record.altitude);
        mark->setSpeed(p.record.speed);
        // The record holds seconds and the date needs milliseconds: 1.5 becomes 1500. Without a
        // time the mark's creation time is not set, so it does not show 1970.
        if (p.hasTime)
            mark->setCreateTime(QDateTime::fromMSecsSinceEpoch(qint64(p.record.time * 1000.0), Qt::UTC));
        mark->setPointType(TrackPointData::kMarkPointType);
        marks.append(mark);
    }

    // Values that are no number (or no date) leave their field unset.
    void point(GpxPoint &p)
    {
        // The same GpxPoint serves every point, so all fields are reset first; otherwise a point
        // without ele or time would inherit those of the one before.
        p.record = TrackPointRecord();
        p.name = QString();
        p.hasTime = false;
        // The attributes belong to the start tag the reader stands on, so they are fetched before
        // nextStart() moves on.
        const QXmlStreamAttributes attributes = m_xml.xml().attributes();
        const std::optional<double> latitude = KmlText::toFiniteDouble(attributes.value(QLatin1String("lat")));
        const std::optional<double> longitude = KmlText::toFiniteDouble(attributes.value(QLatin1String("lon")));
        // An invalid point is still read to its end, as the reader must leave the element before
        // the next point can be found.
        p.valid = latitude && longitude && trackcoordinates::isValidPosition(*latitude, *longitude);
        p.record.latitude = latitude.value_or(0);
        p.record.longitude = longitude.value_or(0);
        while (m_xml.nextStart()) {
            const QStringView name = m_xml.name();
            if (name == u"ele") {
                if (m_xml.textInto(m_value))
                    p.record.altitude = KmlText::toDouble(m_value);
            } else if (name == u"time") {
                if (!m_xml.textInto(m_value))
                    continue;
                // Milliseconds are turned into seconds, keeping the fraction: 2500 becomes 2.5.
                // Text that is no date leaves hasTime false and the time 0.
                const std::optional<qint64> ms = KMLWhen::msecsFromText(m_value);
                p.hasTime = ms.has_value();
                p.record.time = ms ? double(*ms) / 1000.0 : 0;
            } else if (name == u"speed") {
                if (m_xml.textInto(m_value))
                    p.record.speed = KmlText::toDouble(m_value);
            } else if (name == u"name") {
                p.name = m_xml.text();
            } else if (name == u"extensions") {
                extensions(p);
            } else {
                m_xml.skip();
            }
        }
    }

    // A speed anywhere inside the extensions, whichever schema wraps it.
    void extensions(GpxPoint &p)
    {
        // Counts open elements instead of recursing. For a speed inside one wrapper the depth goes
        // from 1 to 2 at the wrapper, stays at 2 because reading the speed also consumes its end
        // tag, then drops to 1 and to 0 at the two closing tags. If several speeds occur, the last
        // one wins.
        int depth = 1;
        // The error check ends the loop on broken XML, where no matching end tags will come.
        while (depth > 0 && !m_xml.hasError()) {
            if (m_xml.nextStart()) {
                if (m_xml.name() == u"speed") {
                    if (m_xml.textInto(m_value))
                        p.record.speed = KmlText::toDouble(m_value);
                } else {
                    ++depth;
                }
            } else {
                --depth;
            }
        }
    }

    TrackXmlReader m_xml;
    bool m_sawRoot = false;
    GpxPoint m_point;
    QString m_value; // reused for every value, so that points cost no allocation of their own
};

// The message is logged in any case and copied out only if the caller passed a place for it.
void setError(QString *error, const QString &text)
{
    qCWarning(lcGpx).noquote() << "error," << text;
    if (error)
        *error = text;
}

// Writes the children shared by waypoints and track points. GPX prescribes their order, with ele,
// time, name and then extensions, so the statements must not be rearranged.
void writePointBody(QXmlStreamWriter &xml, double altitude, double time, bool hasTime, double speed,
                    const QString &name)
{
    QByteArray text;
    KmlText::appendFixed(text, altitude);
    xml.writeTextElement(QStringLiteral("ele"), QString::fromLatin1(text));
    // A point without a time gets no <time>: 1970-01-01 would be a false date.
    if (hasTime)
        xml.writeTextElement(QStringLiteral("time"), KmlText::dateTimeText(qint64(std::floor(time))));
    // Null and empty differ here: track points pass a null name and get no element, while an empty
    // name is written as an empty element.
    if (!name.isNull())
        xml.writeTextElement(QStringLiteral("name"), KmlText::xmlSafe(name));
    text.clear();
    KmlText::appendFixed(text, speed);
    xml.writeStartElement(QStringLiteral("extensions"));
    // GPX 1.1 has no speed element for points, so it goes into the app's own namespace, where the
    // reader's extensions() finds it again by its local name.
    xml.writeTextElement(RouteGPXParser::kExtensionNamespace, QStringLiteral("speed"), QString::fromLatin1(text));
    xml.writeEndElement();
}

// Has to follow the start element directly, because attributes can no longer be added once a child
// is written. Six decimals of a degree are about 0.1 m of latitude.
void writeLatLon(QXmlStreamWriter &xml, double latitude, double longitude)
{
    QByteArray text;
    KmlText::appendFixed(text, latitude);
    xml.writeAttribute(QStringLiteral("lat"), QString::fromLatin1(text));
    text.clear();
    KmlText::appendFixed(text, longitude);
    xml.writeAttribute(QStringLiteral("lon"), QString::fromLatin1(text));
}

} // namespace

// A path that is empty or no regular file gives null without a message. For other failures the
// result depends on the caller: with an error pointer it is null plus the text, without one it is
// an empty track, so such callers cannot tell failure from an empty file.
KorvaTrackDataPtr RouteGPXParser::loadRouteFromFilePath(const QString &path, QString *error,
                                                        TrackFileReadReport *report)
{
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return nullptr;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        setError(error, file.errorString());
        return error ? nullptr : KorvaTrackData::create({}, TrackPointDataList(), nullptr);
    }
    // Checked before parsing, so an oversized file is turned down without being read.
    if (file.size() > trackfilelimits::kMaxDocumentBytes) {
        setError(error, QStringLiteral("the file is too large"));
        return error ? nullptr : KorvaTrackData::create({}, TrackPointDataList(), nullptr);
    }
    return loadRouteFromDevice(&file, error, report);
}

KorvaTrackDataPtr RouteGPXParser::loadRouteFromDevice(QIODevice *device, QString *error, TrackFileReadReport *report)
{
    GpxReader reader(device);
    const bool read = reader.read();
    // Filled in before success is checked, so the counts are available for a broken document too.
    if (report) {
        report->pointsRead = reader.pointsRead();
        report->skippedPoints = reader.skippedPoints;
    }
    if (reader.skippedPoints > 0)
        qCInfo(lcGpx) << "skipped" << reader.skippedPoints << "points without a valid position";
    if (!read) {
        setError(error, reader.errorString());
        // Nothing of a broken document is kept: no half track.
        return error ? nullptr : KorvaTrackData::create({}, TrackPointDataList(), nullptr);
    }
    const TrackSegmentList &tracks = reader.trackSegments;
    const TrackSegmentList &routes = reader.routeSegments;
    TrackSegmentList segments = tracks;
    // Some files hold the same line both as track and as route. They are taken as equal when the
    // number of segments matches and the first and last segments are equal; those in between are
    // not compared. Testing that the tracks are not empty also protects first() and last() on both
    // lists, as the sizes are equal.
    const bool sameLines = tracks.size() == routes.size() && !tracks.isEmpty()
                           && tracks.first().isEqualToSegment(&routes.first())
                           && tracks.last().isEqualToSegment(&routes.last());
    // Differing routes are appended after the tracks: one track segment and two routes give three
    // segments.
    if (!sameLines)
        segments += routes;

    KorvaTrackDataPtr data = KorvaTrackData::create(segments, reader.marks, KorvaTrackInfo::create());
    data->trackInfo()->setTrackPs(reader.description);
    data->trackInfo()->setCreaterName(reader.authorName);
    // Comes last because the statistics are derived from the segments and marks now in the data.
    data->updateTrackInfoWithDataStatistics();
    return data;
}

// Needs a non-null track, which createGPXFromData() checks beforehand. The device is written to
// directly, so after a false result it may hold part of a document.
bool RouteGPXParser::writeGPX(const KorvaTrackDataPtr &data, QIODevice *device)
{
    QXmlStreamWriter xml(device);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(1);
    xml.writeStartDocument(QStringLiteral("1.0"));
    xml.writeStartElement(QStringLiteral("gpx"));
    xml.writeDefaultNamespace(QStringLiteral("http://www.topografix.com/GPX/1/1"));
    // The prefix is declared on the root, so the speed of each point can use it without declaring
    // it again.
    xml.writeNamespace(kExtensionNamespace, QStringLiteral("pendari"));
    xml.writeNamespace(QStringLiteral("http://www.w3.org/2001/XMLSchema-instance"), QStringLiteral("xsi"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("1.1"));
    const QString version = QCoreApplication::applicationVersion();
    // The version is added only if the application has one set, which avoids a trailing space.
    xml.writeAttribute(QStringLiteral("creator"), version.isEmpty() ? kCreator : kCreator + QLatin1Char(' ') + version);
    xml.writeAttribute(QStringLiteral("http://www.w3.org/2001/XMLSchema-instance"), QStringLiteral("schemaLocation"),
                       QStringLiteral("http://www.topografix.com/GPX/1/1 http://www.topografix.com/GPX/1/1/gpx.xsd"));

    const KorvaTrackInfoPtr &info = data->trackInfo();
    xml.writeStartElement(QStringLiteral("metadata"));
    if (!info->trackPs().isEmpty())
        xml.writeTextElement(QStringLiteral("desc"), KmlText::xmlSafe(info->trackPs()));
    if (!info->createrName().isEmpty()) {
        xml.writeStartElement(QStringLiteral("author"));
        xml.writeTextElement(QStringLiteral("name"), KmlText::xmlSafe(info->createrName()));
        xml.writeEndElement();
    }
    xml.writeEndElement();

    for (const TrackPointDataPtr &mark : data->placeMarks()) {
        if (!mark)
            continue;
        xml.writeStartElement(QStringLiteral("wpt"));
        writeLatLon(xml, mark->latitude(), mark->longitude());
        const QDateTime time = mark->createTime();
        // For an invalid date the 0 is a mere filler, since the flag beside it keeps the time from
        // being written. A null name is turned into an empty one so that a waypoint always has its
        // name element.
        writePointBody(xml, mark->altitude(), time.isValid() ? double(time.toSecsSinceEpoch()) : 0, time.isValid(),
                       mark->speed(), mark->name().isNull() ? QStringLiteral("") : mark->name());
        xml.writeEndElement();
    }

    // All segments go into a single trk, which matters for reading back, because the reader takes
    // only the first.
    xml.writeStartElement(QStringLiteral("trk"));
    for (const TrackSegment &segment : data->trackSegments()) {
        // Empty segments are omitted, just as the reader drops them.
        const TrackPointsSegment points = segment.pointsSegment();
        if (points.count == 0)
            continue;
        xml.writeStartElement(QStringLiteral("trkseg"));
        for (qint32 i = 0; i < points.count; ++i) {
            const TrackPointRecord &r = points[i];
            xml.writeStartElement(QStringLiteral("trkpt"));
            writeLatLon(xml, r.latitude, r.longitude);
            // A time of 0 or below counts as missing even if the record claims to have one. The
            // null name keeps track points free of a name element.
            writePointBody(xml, r.altitude, r.time, r.hasTime() && r.time > 0, r.speed, QString());
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    xml.writeEndElement(); // trk
    xml.writeEndElement(); // gpx
    xml.writeEndDocument();
    return !xml.hasError();
}

// The unnamed flag has no effect on the output. Each failure sets a message and returns false.
bool RouteGPXParser::createGPXFromData(const KorvaTrackDataPtr &data, const QString &path, bool, QString *error)
{
    if (!data) {
        setError(error, QStringLiteral("no track to write"));
        return false;
    }
    // QSaveFile writes to a temporary file and replaces the target on commit, so an existing file
    // survives every failure before that.
    QSaveFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::WriteOnly)) {
        setError(error, path.isEmpty() ? QStringLiteral("no path to write the GPX to") : file.errorString());
        return false;
    }
    if (!writeGPX(data, &file)) {
        // Discards what was written so far, so that no partial document can replace the target.
        file.cancelWriting();
        setError(error, QStringLiteral("could not write %1").arg(path));
        return false;
    }
    // Errors that appear only when the data is flushed or the file renamed show up here, so
    // success is reported only after this step.
    if (!file.commit()) {
        setError(error, file.errorString());
        return false;
    }
    return true;
}

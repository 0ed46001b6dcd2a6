/*
 * Reads a GPX document into a KorvaTrackData and writes one back out. Loading goes from path to
 * device to a GpxReader, which gathers marks, track lines and route lines while it walks the XML
 * once; the lines are then merged and the statistics updated. Each handler there must read its
 * element to the end, because its caller's loop goes on from that place. Writing streams the
 * metadata, the marks and one trk through a TrackXmlWriter into an atomic file, which is committed
 * only if all of the document was written.
 */
#include "Tracks/Services/FileFormats/RouteGPXParser.h"

#include "Platform/Foundation/AtomicFile.h"
#include "Tracks/Services/FileFormats/KMLWhen.h"
#include "Tracks/Services/FileFormats/KmlText.h"
#include "Tracks/Services/FileFormats/TrackCoordinateText.h"
#include "Tracks/Services/FileFormats/TrackFileLimits.h"
#include "Tracks/Services/FileFormats/TrackXmlReader.h"
#include "Tracks/Services/FileFormats/TrackXmlWriter.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QTimeZone>

#include <cmath>
#include <optional>

Q_LOGGING_CATEGORY(lcGpx, "pendari.tracks.gpx")

namespace {

// Scratch for the wpt, trkpt or rtept being read. The name and the flags sit beside the record
// because a line stores only the record, while a mark also takes the name and needs to know
// whether a time was given.
struct GpxPoint
{
    TrackPointRecord record;
    QString name;
    bool hasTime = false;
    bool valid = false; // a finite position within range
};

// One pass over one document. The public lists fill up as elements are met, so after a failed
// read() they may hold part of a file and must not be used. The XML form is fixed at construction,
// so another attempt needs a new reader.
class GpxReader
{
public:
    GpxReader(QIODevice *device, TrackXmlReader::Form form) : m_xml(device, form) {}

    // Returns true only for a document whose root is gpx and which was read without an error. An
    // empty document may give no start element and no error either; the m_sawRoot test turns that
    // case into a failure.
    bool read()
    {
        if (m_xml.nextStart()) {
            if (m_xml.name() == u"gpx")
                gpx();
            else
                m_xml.raiseError(QStringLiteral("not a GPX file"));
        }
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
    void gpx()
    {
        m_sawRoot = true;
        // Every trk: a logger writes one per stretch of a day.
        while (m_xml.nextStart()) {
            const QStringView name = m_xml.name();
            if (name == u"metadata")
                metadata();
            else if (name == u"wpt")
                waypoint();
            else if (name == u"trk")
                track();
            else if (name == u"rte")
                route();
            else
                m_xml.skip();
        }
    }

    void metadata()
    {
        // In these loops nextStart() gives the next child and turns false at the end of the
        // current element. Children that aren't wanted must be skipped whole, or their own
        // children would be taken for members of this element. A repeated desc replaces the
        // earlier one.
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
        // Records are packed into one byte buffer, with used marking how much of it is filled. The
        // element's points become a single segment, and an element with no valid point adds none.
        QByteArray records;
        qsizetype used = 0;
        while (m_xml.nextStart()) {
            if (m_xml.name() != pointName) {
                m_xml.skip();
                continue;
            }
            // Asked before the point is parsed, so points that are later skipped for their
            // position pass through here too. A refusal leaves before the append below, and the
            // records gathered so far are dropped.
            if (!m_xml.countPoints())
                return;
            point(m_point);
            if (!m_point.valid) {
                ++skippedPoints;
                continue;
            }
            trackcoordinates::appendRecord(records, used, m_point.record);
        }
        // Cuts the buffer to the filled part, so that spare room at its end is not read as further
        // points.
        records.resize(used);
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

    // A rte holds its points directly, with no level like trkseg between, so one rte gives at most
    // one segment.
    void route() { pointList(u"rtept", routeSegments); }

    void waypoint()
    {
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
        // Without a time the mark's create time is left alone, rather than set to the epoch.
        if (p.hasTime)
            mark->setCreateTime(QDateTime::fromMSecsSinceEpoch(qint64(p.record.time * 1000.0), Qt::UTC));
        mark->setPointType(TrackPointData::kMarkPointType);
        marks.append(mark);
    }

    // Values that are no number (or no date) leave their field unset.
    void point(GpxPoint &p)
    {
        // The same GpxPoint is used for point after point, so everything must be cleared first;
        // otherwise a point without a time or name would take over those of the point before.
        p.record = TrackPointRecord();
        p.name = QString();
        p.hasTime = false;
        const std::optional<double> latitude = KmlText::toFiniteDouble(m_xml.attribute(QLatin1String("lat")));
        const std::optional<double> longitude = KmlText::toFiniteDouble(m_xml.attribute(QLatin1String("lon")));
        // Both coordinates must be present, finite and in range. With lat="95" or a missing lon
        // the point is invalid, yet its children are still read below so that the reader ends up
        // behind the element.
        p.valid = latitude && longitude && trackcoordinates::isValidPosition(*latitude, *longitude);
        p.record.latitude = latitude.value_or(0);
        p.record.longitude = longitude.value_or(0);
        while (m_xml.nextStart()) {
            const QStringView name = m_xml.name();
            if (name == u"ele") {
                if (m_xml.numberText(m_number))
                    p.record.altitude = m_number.value_or(0);
            } else if (name == u"time") {
                std::optional<qint64> ms;
                // When dateText() fails, hasTime and the time keep what they had. When it succeeds
                // without a date, both are cleared. The record holds seconds, so 1500 ms is stored
                // as 1.5.
                if (!m_xml.dateText(ms))
                    continue;
                p.hasTime = ms.has_value();
                p.record.time = ms ? double(*ms) / 1000.0 : 0;
            } else if (name == u"speed") {
                if (m_xml.numberText(m_number))
                    p.record.speed = m_number.value_or(0);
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
        // Counts the open elements, starting with extensions itself. For a speed inside one
        // wrapper, depth goes to 2 at the wrapper, stays there while speed is read whole, then
        // falls to 1 and 0 at the two end tags. The error test ends the loop on broken input. If
        // there are several speeds, the last one read stays.
        int depth = 1;
        while (depth > 0 && !m_xml.hasError()) {
            if (m_xml.nextStart()) {
                if (m_xml.name() == u"speed") {
                    if (m_xml.numberText(m_number))
                        p.record.speed = m_number.value_or(0);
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
    std::optional<double> m_number;
};

// Logs even when the caller passed no error pointer, so the failure still leaves a trace.
void setError(QString *error, const QString &text)
{
    qCWarning(lcGpx).noquote() << "error," << text;
    if (error)
        *error = text;
}

// Shared by marks and track points. The children keep the order the GPX schema asks for: ele,
// time, name, extensions. A null name pointer leaves the name element out, while an empty string
// still writes one.
void writePointBody(TrackXmlWriter &xml, double altitude, double time, bool hasTime, double speed,
                    const QString *name)
{
    xml.fixedTextElement("ele", altitude);
    // A point without a time gets no <time>: 1970-01-01 would be a false date.
    if (hasTime) {
        xml.startElement("time");
        xml.openText();
        // Whole seconds only: 1.5 is written as second 1.
        xml.appendDateTime(qint64(std::floor(time)));
        xml.endElement();
    }
    if (name)
        xml.textElement("name", KmlText::xmlSafe(*name));
    xml.startElement("extensions");
    xml.fixedTextElement("pendari:speed", speed);
    xml.endElement();
}

void writeLatLon(TrackXmlWriter &xml, double latitude, double longitude)
{
    // writeFixed() returns the end of what it wrote, so the difference from text is the length and
    // no terminator is needed. The buffer is filled again for the longitude, after the latitude
    // has been handed over.
    char text[400];
    xml.plainAttribute("lat", std::string_view(text, std::size_t(KmlText::writeFixed(text, latitude) - text)));
    xml.plainAttribute("lon", std::string_view(text, std::size_t(KmlText::writeFixed(text, longitude) - text)));
}

} // namespace

// On a failed open or read the result depends on error: with a pointer the caller gets null and
// the text, without one an empty track that has no info. An empty path or one that is no file
// gives null either way and leaves error untouched.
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
    if (file.size() > trackfilelimits::kMaxDocumentBytes) {
        setError(error, QStringLiteral("the file is too large"));
        return error ? nullptr : KorvaTrackData::create({}, TrackPointDataList(), nullptr);
    }
    return loadRouteFromDevice(&file, error, report);
}

KorvaTrackDataPtr RouteGPXParser::loadRouteFromDevice(QIODevice *device, QString *error, TrackFileReadReport *report)
{
    // The fast form first where the document can be read again from where it starts.
    const qint64 start = device->isSequential() ? -1 : device->pos();
    std::optional<GpxReader> reader;
    // A sequential device can't go back, so it gets the checked form at once. Elsewhere a failed
    // fast pass is thrown away with all it gathered, and the device returns to start, which need
    // not be 0. Only the checked pass decides whether the document is broken.
    if (start >= 0) {
        reader.emplace(device, TrackXmlReader::Form::Fast);
        if (!reader->read()) {
            reader.reset();
            if (!device->seek(start)) {
                setError(error, device->errorString());
                return error ? nullptr : KorvaTrackData::create({}, TrackPointDataList(), nullptr);
            }
        }
    }
    bool read = true;
    if (!reader) {
        reader.emplace(device, TrackXmlReader::Form::Checked);
        read = reader->read();
    }
    // Filled before the failure return, so the caller gets the counts for a broken document as
    // well.
    if (report) {
        report->pointsRead = reader->pointsRead();
        report->skippedPoints = reader->skippedPoints;
    }
    if (reader->skippedPoints > 0)
        qCInfo(lcGpx) << "skipped" << reader->skippedPoints << "points without a valid position";
    if (!read) {
        setError(error, reader->errorString());
        // Nothing of a broken document is kept: no half track.
        return error ? nullptr : KorvaTrackData::create({}, TrackPointDataList(), nullptr);
    }
    const TrackSegmentList &tracks = reader->trackSegments;
    const TrackSegmentList &routes = reader->routeSegments;
    TrackSegmentList segments = tracks;
    // A file may carry the same line as both trk and rte; adding both would double it. The size
    // tests come first, so first() and last() are reached only when neither list is empty. With
    // one track and one equal route the result has one segment; if they differ it has two, the
    // track first.
    const bool sameLines = tracks.size() == routes.size() && !tracks.isEmpty()
                           && tracks.first().isEqualToSegment(&routes.first())
                           && tracks.last().isEqualToSegment(&routes.last());
    if (!sameLines)
        segments += routes;

    KorvaTrackDataPtr data = KorvaTrackData::create(segments, reader->marks, KorvaTrackInfo::create());
    data->trackInfo()->setTrackPs(reader->description);
    data->trackInfo()->setCreaterName(reader->authorName);
    // Comes last, when the segments and marks it works from are in place.
    data->updateTrackInfoWithDataStatistics();
    return data;
}

bool RouteGPXParser::writeGPX(const KorvaTrackDataPtr &data, QIODevice *device)
{
    TrackXmlWriter xml(device);
    xml.startDocument();
    xml.startElement("gpx");
    xml.plainAttribute("xmlns", "http://www.topografix.com/GPX/1/1");
    // Binds the prefix that writePointBody() uses for the speed element; without it the document
    // would not be namespace-correct XML.
    xml.attribute("xmlns:pendari", kExtensionNamespace);
    xml.plainAttribute("xmlns:xsi", "http://www.w3.org/2001/XMLSchema-instance");
    xml.plainAttribute("version", "1.1");
    const QString version = QCoreApplication::applicationVersion();
    xml.attribute("creator", version.isEmpty() ? kCreator : kCreator + QLatin1Char(' ') + version);
    xml.plainAttribute("xsi:schemaLocation",
                       "http://www.topografix.com/GPX/1/1 http://www.topografix.com/GPX/1/1/gpx.xsd");

    const KorvaTrackInfoPtr &info = data->trackInfo();
    xml.startElement("metadata");
    if (!info->trackPs().isEmpty())
        xml.textElement("desc", KmlText::xmlSafe(info->trackPs()));
    if (!info->createrName().isEmpty()) {
        xml.startElement("author");
        xml.textElement("name", KmlText::xmlSafe(info->createrName()));
        xml.endElement();
    }
    xml.endElement();

    for (const TrackPointDataPtr &mark : data->placeMarks()) {
        if (!mark)
            continue;
        xml.startElement("wpt");
        writeLatLon(xml, mark->latitude(), mark->longitude());
        const QDateTime time = mark->createTime();
        const QString name = mark->name().isNull() ? QStringLiteral("") : mark->name();
        // The 0 given for an invalid time is never written, since hasTime is false in the same
        // call.
        writePointBody(xml, mark->altitude(), time.isValid() ? double(time.toSecsSinceEpoch()) : 0, time.isValid(),
                       mark->speed(), &name);
        xml.endElement();
    }

    // All segments go into one trk, so lines that were read from a rte are written as trkseg.
    // Segments without points are left out.
    xml.startElement("trk");
    for (const TrackSegment &segment : data->trackSegments()) {
        const TrackPointsSegment points = segment.pointsSegment();
        if (points.count == 0)
            continue;
        xml.startElement("trkseg");
        xml.run(points.count, [&points](TrackXmlWriter &out, qint64 i) {
            const TrackPointRecord &r = points[qint32(i)];
            out.startElement("trkpt");
            writeLatLon(out, r.latitude, r.longitude);
            // A time of 0 counts as none, which is also what a record holds when its time element
            // gave no date.
            writePointBody(out, r.altitude, r.time, r.hasTime() && r.time > 0, r.speed, nullptr);
            out.endElement();
        });
        xml.endElement();
    }
    xml.endElement(); // trk
    xml.endElement(); // gpx
    return xml.endDocument();
}

bool RouteGPXParser::createGPXFromData(const KorvaTrackDataPtr &data, const QString &path, bool, QString *error)
{
    if (!data) {
        setError(error, QStringLiteral("no track to write"));
        return false;
    }
    if (path.isEmpty()) {
        setError(error, QStringLiteral("no path to write the GPX to"));
        return false;
    }
    // Straight into the file beside the destination, which takes the old one's place only
    // once all of it is on disk.
    platform::AtomicFileWriter file(path);
    if (const platform::WriteResult opened = file.open(); !opened) {
        setError(error, opened.error());
        return false;
    }
    if (!writeGPX(data, file.device())) {
        // The device's message is taken before cancel(), which discards the unfinished file. If
        // there is none, a general text naming the path is used.
        const QString refused = file.errorString();
        file.cancel();
        setError(error, refused.isEmpty() ? QStringLiteral("could not write %1").arg(path) : refused);
        return false;
    }
    // Until this succeeds the destination keeps its old content, so a failure here must be
    // reported like a failed write.
    if (const platform::WriteResult written = file.commit(); !written) {
        setError(error, written.error());
        return false;
    }
    return true;
}

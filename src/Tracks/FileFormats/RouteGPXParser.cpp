#include "Tracks/FileFormats/RouteGPXParser.h"

#include "Tracks/FileFormats/KMLWhen.h"
#include "Tracks/FileFormats/KmlText.h"
#include "Tracks/FileFormats/TrackFileLimits.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QTimeZone>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

Q_LOGGING_CATEGORY(lcGpx, "pendari.tracks.gpx")

namespace {

struct GpxPoint
{
    TrackPointRecord record;
    QString name;
    bool hasTime = false;
};

class GpxReader
{
public:
    explicit GpxReader(QIODevice *device) : m_xml(device) {}

    bool read()
    {
        if (m_xml.readNextStartElement()) {
            if (m_xml.name() == u"gpx")
                gpx();
            else
                m_xml.raiseError(QStringLiteral("not a GPX file"));
        }
        if (!m_xml.hasError() && !m_sawRoot)
            m_xml.raiseError(QStringLiteral("not a GPX file"));
        return !m_xml.hasError();
    }

    QString errorString() const
    {
        return QStringLiteral("line %1: %2").arg(m_xml.lineNumber()).arg(m_xml.errorString());
    }

    QString description;
    QString authorName;
    TrackPointDataList marks;
    TrackSegmentList trackSegments;
    TrackSegmentList routeSegments;

private:
    // Reads the next token, refusing a DTD: entities are never declared, so never expanded.
    bool nextStart()
    {
        while (!m_xml.atEnd()) {
            const QXmlStreamReader::TokenType token = m_xml.readNext();
            if (token == QXmlStreamReader::DTD) {
                m_xml.raiseError(QStringLiteral("a document type declaration is not allowed"));
                return false;
            }
            if (token == QXmlStreamReader::StartElement)
                return true;
            if (token == QXmlStreamReader::EndElement)
                return false;
        }
        return false;
    }

    void gpx()
    {
        m_sawRoot = true;
        bool firstTrack = true;
        while (nextStart()) {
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
                m_xml.skipCurrentElement();
        }
    }

    void metadata()
    {
        while (nextStart()) {
            if (m_xml.name() == u"desc")
                description = m_xml.readElementText(QXmlStreamReader::IncludeChildElements);
            else if (m_xml.name() == u"author")
                author();
            else
                m_xml.skipCurrentElement();
        }
    }

    void author()
    {
        while (nextStart()) {
            if (m_xml.name() == u"name")
                authorName = m_xml.readElementText(QXmlStreamReader::IncludeChildElements);
            else
                m_xml.skipCurrentElement();
        }
    }

    bool countPoint()
    {
        if (++m_points > trackfilelimits::kMaxPoints) {
            m_xml.raiseError(QStringLiteral("too many points"));
            return false;
        }
        return true;
    }

    void track()
    {
        while (nextStart()) {
            if (m_xml.name() == u"trkseg") {
                QByteArray records;
                while (nextStart()) {
                    if (m_xml.name() == u"trkpt" && countPoint())
                        appendRecord(records, point());
                    else
                        m_xml.skipCurrentElement();
                }
                if (!records.isEmpty())
                    trackSegments.append(TrackSegment(records));
            } else {
                m_xml.skipCurrentElement();
            }
        }
    }

    void route()
    {
        QByteArray records;
        while (nextStart()) {
            if (m_xml.name() == u"rtept" && countPoint())
                appendRecord(records, point());
            else
                m_xml.skipCurrentElement();
        }
        if (!records.isEmpty())
            routeSegments.append(TrackSegment(records));
    }

    static void appendRecord(QByteArray &records, const GpxPoint &p)
    {
        char bytes[TrackPointRecord::kSize];
        p.record.toBytes(bytes);
        records.append(bytes, sizeof bytes);
    }

    void waypoint()
    {
        const GpxPoint p = point();
        auto mark = std::make_shared<TrackPointData>();
        mark->setName(p.name);
        mark->setCoordinate(p.record.latitude, p.record.longitude);
        mark->setAltitude(p.record.altitude);
        mark->setSpeed(p.record.speed);
        if (p.hasTime)
            mark->setCreateTime(QDateTime::fromMSecsSinceEpoch(qint64(p.record.time * 1000.0), Qt::UTC));
        mark->setPointType(TrackPointData::kMarkPointType);
        marks.append(mark);
    }

    GpxPoint point()
    {
        GpxPoint p;
        const QXmlStreamAttributes attributes = m_xml.attributes();
        p.record.latitude = KmlText::toDouble(attributes.value(QLatin1String("lat")));
        p.record.longitude = KmlText::toDouble(attributes.value(QLatin1String("lon")));
        while (nextStart()) {
            const QStringView name = m_xml.name();
            if (name == u"ele")
                p.record.altitude = KmlText::toDouble(m_xml.readElementText());
            else if (name == u"time") {
                if (const std::optional<qint64> ms = KMLWhen::msecsFromText(m_xml.readElementText())) {
                    p.record.time = double(*ms) / 1000.0;
                    p.hasTime = true;
                }
            } else if (name == u"speed")
                p.record.speed = KmlText::toDouble(m_xml.readElementText());
            else if (name == u"name")
                p.name = m_xml.readElementText(QXmlStreamReader::IncludeChildElements);
            else if (name == u"extensions")
                extensions(p);
            else
                m_xml.skipCurrentElement();
        }
        return p;
    }

    // A speed anywhere inside the extensions, whichever schema wraps it.
    void extensions(GpxPoint &p)
    {
        int depth = 1;
        while (depth > 0 && !m_xml.atEnd()) {
            const QXmlStreamReader::TokenType token = m_xml.readNext();
            if (token == QXmlStreamReader::StartElement) {
                if (m_xml.name() == u"speed")
                    p.record.speed = KmlText::toDouble(m_xml.readElementText());
                else
                    ++depth;
            } else if (token == QXmlStreamReader::EndElement) {
                --depth;
            }
        }
    }

    QXmlStreamReader m_xml;
    bool m_sawRoot = false;
    qint64 m_points = 0;
};

void setError(QString *error, const QString &text)
{
    qCWarning(lcGpx).noquote() << "error," << text;
    if (error)
        *error = text;
}

void writePointBody(QXmlStreamWriter &xml, double altitude, double time, bool hasTime, double speed,
                    const QString &name)
{
    QByteArray text;
    KmlText::appendFixed(text, altitude);
    xml.writeTextElement(QStringLiteral("ele"), QString::fromLatin1(text));
    // A point without a time gets no <time>: 1970-01-01 would be a false date.
    if (hasTime)
        xml.writeTextElement(QStringLiteral("time"), KmlText::dateTimeText(qint64(std::floor(time))));
    if (!name.isNull())
        xml.writeTextElement(QStringLiteral("name"), KmlText::xmlSafe(name));
    text.clear();
    KmlText::appendFixed(text, speed);
    xml.writeStartElement(QStringLiteral("extensions"));
    xml.writeTextElement(RouteGPXParser::kExtensionNamespace, QStringLiteral("speed"), QString::fromLatin1(text));
    xml.writeEndElement();
}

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

KorvaTrackDataPtr RouteGPXParser::loadRouteFromFilePath(const QString &path, QString *error)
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
    return loadRouteFromDevice(&file, error);
}

KorvaTrackDataPtr RouteGPXParser::loadRouteFromDevice(QIODevice *device, QString *error)
{
    GpxReader reader(device);
    if (!reader.read()) {
        setError(error, reader.errorString());
        // Nothing of a broken document is kept: no half track.
        return error ? nullptr : KorvaTrackData::create({}, TrackPointDataList(), nullptr);
    }
    const TrackSegmentList &tracks = reader.trackSegments;
    const TrackSegmentList &routes = reader.routeSegments;
    TrackSegmentList segments = tracks;
    const bool sameLines = tracks.size() == routes.size() && !tracks.isEmpty()
                           && tracks.first().isEqualToSegment(&routes.first())
                           && tracks.last().isEqualToSegment(&routes.last());
    if (!sameLines)
        segments += routes;

    KorvaTrackDataPtr data = KorvaTrackData::create(segments, reader.marks, KorvaTrackInfo::create());
    data->trackInfo()->setTrackPs(reader.description);
    data->trackInfo()->setCreaterName(reader.authorName);
    data->updateTrackInfoWithDataStatistics();
    return data;
}

bool RouteGPXParser::writeGPX(const KorvaTrackDataPtr &data, QIODevice *device)
{
    QXmlStreamWriter xml(device);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(1);
    xml.writeStartDocument(QStringLiteral("1.0"));
    xml.writeStartElement(QStringLiteral("gpx"));
    xml.writeDefaultNamespace(QStringLiteral("http://www.topografix.com/GPX/1/1"));
    xml.writeNamespace(kExtensionNamespace, QStringLiteral("pendari"));
    xml.writeNamespace(QStringLiteral("http://www.w3.org/2001/XMLSchema-instance"), QStringLiteral("xsi"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("1.1"));
    const QString version = QCoreApplication::applicationVersion();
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
        writePointBody(xml, mark->altitude(), time.isValid() ? double(time.toSecsSinceEpoch()) : 0, time.isValid(),
                       mark->speed(), mark->name().isNull() ? QStringLiteral("") : mark->name());
        xml.writeEndElement();
    }

    xml.writeStartElement(QStringLiteral("trk"));
    for (const TrackSegment &segment : data->trackSegments()) {
        const TrackPointsSegment points = segment.pointsSegment();
        if (points.count == 0)
            continue;
        xml.writeStartElement(QStringLiteral("trkseg"));
        for (qint32 i = 0; i < points.count; ++i) {
            const TrackPointRecord &r = points[i];
            xml.writeStartElement(QStringLiteral("trkpt"));
            writeLatLon(xml, r.latitude, r.longitude);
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

bool RouteGPXParser::createGPXFromData(const KorvaTrackDataPtr &data, const QString &path, bool, QString *error)
{
    if (!data) {
        setError(error, QStringLiteral("no track to write"));
        return false;
    }
    QSaveFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::WriteOnly)) {
        setError(error, path.isEmpty() ? QStringLiteral("no path to write the GPX to") : file.errorString());
        return false;
    }
    if (!writeGPX(data, &file)) {
        file.cancelWriting();
        setError(error, QStringLiteral("could not write %1").arg(path));
        return false;
    }
    if (!file.commit()) {
        setError(error, file.errorString());
        return false;
    }
    return true;
}

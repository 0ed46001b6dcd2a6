/*
 * Turns a KML document into track data in two stages. A streaming reader first builds a tree of
 * containers and placemarks, dropping what holds nothing usable; a walk over that tree then sorts
 * the placemarks into segments, marks and the start and end positions. Loading from a path or from
 * bytes ends in loading from a device, which tries the fast form of the reader and starts over
 * with the checked form if that fails. The document's summary is filled in before the walk,
 * because its sport id selects the speed list and its times take precedence over those of the end
 * points. The walk moves records out of the tree, so a tree serves for one walk.
 */
#include "Tracks/Services/FileFormats/RouteParser.h"

#include "Base/Dates/DateUtility.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Localization.h"
#include "Core/Files/LocalFileManager.h"
#include "Tracks/Services/FileFormats/KMLWhen.h"
#include "Tracks/Services/FileFormats/KmlText.h"
#include "Tracks/Services/FileFormats/MarkAttachment.h"
#include "Tracks/Services/FileFormats/TrackCoordinateText.h"
#include "Tracks/Services/FileFormats/TrackFileLimits.h"
#include "Tracks/Services/FileFormats/TrackXmlReader.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QTimeZone>

#include <optional>
#include <vector>

Q_LOGGING_CATEGORY(lcKmlReader, "pendari.tracks.kmlreader")

namespace {

// Compared as exact strings in isGx, so a namespace that differs by a single character does not
// match.
const QString kGxNamespace = QStringLiteral("http://www.google.com/kml/ext/2.2");
// KML 2.3 took Track and MultiTrack into the standard, with their children, unprefixed.
const QString kKml23Namespace = QStringLiteral("http://www.opengis.net/kml/2.3");
const QString kKml22Namespace = QStringLiteral("http://www.opengis.net/kml/2.2");

using DataList = QList<std::pair<QString, std::optional<QString>>>;

// Only the extended data the reader uses is kept; a list holds no more entries than this.
constexpr qsizetype kMaxDataEntries = 256;
// extendedData skips names that are not listed here before it counts them. A key handled in
// fillSummary must therefore stand here too, or its value never arrives.
const QStringList kDocumentKeys = {
    QStringLiteral("Label"), QStringLiteral("TrackId"), QStringLiteral("TrackTypeId"), QStringLiteral("TrackTags"),
    QStringLiteral("PosStartName"), QStringLiteral("PosEndName"), QStringLiteral("ProductVersion"),
    QStringLiteral("CreaterId"), QStringLiteral("CreaterName"), QStringLiteral("OriginCreaterId"),
    QStringLiteral("OriginCreaterName"), QStringLiteral("OriginCreaterNickname"), QStringLiteral("Privacy"),
    QStringLiteral("Step"), QStringLiteral("Calorie"), QStringLiteral("Mileage"), QStringLiteral("Source"),
    QStringLiteral("SportId"), QStringLiteral("SportTypeId"), QStringLiteral("BeginTime"), QStringLiteral("EndTime"),
    QStringLiteral("PauseTime"), QStringLiteral("FragmentId")};
// The same filter for a placemark's extended data; markPoint sees no other names.
const QStringList kMarkKeys = {QStringLiteral("ServerId"), QStringLiteral("Speed"),    QStringLiteral("Time"),
                               QStringLiteral("FileId"),   QStringLiteral("FileSize"), QStringLiteral("FileType")};

// A gx:Track as read: the records of its valid coordinates, which coordinates were passed over
// (the n-th time and speed belong to the n-th coordinate), its times and its two speed lists.
struct GxTrack
{
    // Packed back to back, TrackPointRecord::kSize bytes each. After a skipped coordinate, the
    // record index and the coordinate index no longer agree.
    QByteArray records;
    std::vector<qint64> skipped; // indices of the coordinates passed over, ascending
    // Counts valid and skipped coordinates alike, so the number of records is this minus the size
    // of skipped.
    qint64 coordinates = 0;
    std::vector<double> times;   // seconds since 1970, 0 for a when that is no date
    std::vector<float> trackSpeeds;
    std::vector<float> sportSpeeds;
};

// The first geometry element fixes geometry and later ones are skipped. A gx:Track is held apart
// in track, so a placemark can have both it and a geometry.
struct Placemark
{
    // Other stands for a geometry that is not read but still takes the place, so that a later
    // Point or LineString does not count.
    enum Geometry { None, Point, LineString, MultiGeometry, MultiTrack, Other };

    QString id;
    QString name;
    QString description;
    QString when;  // TimeStamp's when
    QString begin; // TimeSpan's begin
    // A when directly under the placemark. It serves the start and end points through timeOf;
    // markPoint does not look at it.
    QString bareWhen;
    DataList data;
    Geometry geometry = None;
    bool hasPosition = false; // a Point with a valid first coordinate
    // Zero tells keep that a missing position has not been counted against the cap yet.
    qint64 pointTuples = 0;   // coordinates of its Point, counted already
    double longitude = 0, latitude = 0, altitude = 0;
    QByteArray line;               // records of a LineString
    QList<QByteArray> multiLines;  // records of each LineString of a MultiGeometry
    std::optional<GxTrack> track;
    std::vector<GxTrack> multiTracks; // the tracks of a MultiTrack geometry, in order
};

// Whether the placemark gives timed segments: its own gx:Track or those of a MultiTrack.
bool hasTracks(const Placemark &pm)
{
    return pm.track || !pm.multiTracks.empty();
}

// Children are sorted by kind, so their order in the file survives within one list but not between
// the lists.
struct Container
{
    std::vector<Placemark> placemarks;
    std::vector<Container> documents;
    std::vector<Container> folders;
};

// data keeps the order of the document, which matters because a later entry replaces what an
// earlier one set.
struct DocumentInfo
{
    QString name;
    QString author;
    QString description;
    DataList data;
};

// Whether the placemark stands for one point (a mark, the start or the end) rather than a line.
bool usedAsPoint(const Placemark &pm)
{
    // A realPoint is a point whatever geometry or track it holds. A startPoint or endPoint with a
    // track or a LineString is a line; with any other geometry, or none, it counts as a point and
    // so needs a position.
    const bool endPoint = pm.id == u"startPoint" || pm.id == u"endPoint";
    return pm.id == u"realPoint"
           || (!hasTracks(pm) && pm.geometry != Placemark::LineString && (endPoint || pm.geometry == Placemark::Point));
}

// Each method loops over the children of the current element and either reads a child to its end
// or skips it; a branch that did neither would leave the loop inside the child. Errors are raised
// on m_xml and judged once, at the end of read(). The methods may therefore return partial
// results, and the tree is to be used only if read() gave true.
class KmlReader
{
public:
    KmlReader(QIODevice *device, TrackXmlReader::Form form) : m_xml(device, form) {}

    bool read()
    {
        // Input that ends without any element and without an error of its own is still reported as
        // not being KML.
        if (m_xml.nextStart()) {
            if (m_xml.name() == u"kml") {
                // Has to be set before kml() runs, since isGx consults it for elements further
                // down.
                m_declares23 = m_xml.attribute(QLatin1String("version")) == u"2.3";
                kml();
            }
            else
                m_xml.raiseError(QStringLiteral("not a KML document"));
        } else if (!m_xml.hasError()) {
            m_xml.raiseError(QStringLiteral("not a KML document"));
        }
        return !m_xml.hasError();
    }

    QString errorString() const { return m_xml.errorString(); }
    qint64 pointsRead() const { return m_xml.pointsRead(); }

    std::optional<DocumentInfo> document; // only of a Document at the root
    Container root;
    // Raised in three places: lineString for its tuples, gxTrack for its coordinates, and keep for
    // a placemark used as a point.
    qint64 skippedPoints = 0;

private:
    // gx elements go by their literal prefixed name, by the extension namespace, or as their
    // KML 2.3 twins.
    bool isGx(QLatin1String qualified, QStringView localName)
    {
        if (m_xml.qualifiedName() == qualified)
            return true;
        if (m_xml.name() != localName)
            return false;
        // For example, an unprefixed Track on the 2.2 namespace is taken only if the root says
        // version="2.3", while an unprefixed MultiTrack there is always taken.
        const QStringView space = m_xml.namespaceUri();
        if (space == kGxNamespace || space == kKml23Namespace)
            return true;
        // Recorders write 2.3's twins on the 2.2 namespace: a document declaring version 2.3,
        // and an unprefixed MultiTrack holding gx:Tracks.
        return space == kKml22Namespace && (m_declares23 || localName == u"MultiTrack");
    }

    QString text() { return m_xml.text(); }

    void kml()
    {
        // The first Document, Folder or Placemark under the root is the one that is read; siblings
        // after it are skipped. Other elements ahead of it do not use up the turn.
        bool featureRead = false;
        while (m_xml.nextStart()) {
            const QStringView name = m_xml.name();
            if (featureRead) {
                m_xml.skip();
            } else if (name == u"Document") {
                featureRead = true;
                DocumentInfo info;
                root.documents.emplace_back();
                container(root.documents.back(), &info);
                dropIfEmpty(root.documents);
                // Set even if the container was just dropped as empty, so a document without
                // usable placemarks still passes on its name and summary.
                document = info;
            } else if (name == u"Folder") {
                featureRead = true;
                root.folders.emplace_back();
                container(root.folders.back(), nullptr);
                dropIfEmpty(root.folders);
            } else if (name == u"Placemark") {
                featureRead = true;
                keep(root.placemarks, placemark());
            } else {
                m_xml.skip();
            }
        }
    }

    // Folders nest no deeper than the reader lets elements nest.
    void container(Container &out, DocumentInfo *info)
    {
        while (m_xml.nextStart()) {
            const QStringView name = m_xml.name();
            if (name == u"Placemark") {
                keep(out.placemarks, placemark());
            } else if (name == u"Folder") {
                // The child is filled in place. The recursion adds to the child's own lists and
                // not to this one, so the reference to back() stays valid until it returns.
                out.folders.emplace_back();
                container(out.folders.back(), nullptr);
                dropIfEmpty(out.folders);
            } else if (name == u"Document") {
                // Nested documents get no info pointer, so their name, description and extended
                // data are skipped and cannot replace those of the root document.
                out.documents.emplace_back();
                container(out.documents.back(), nullptr);
                dropIfEmpty(out.documents);
            } else if (info && name == u"name") {
                info->name = text();
            } else if (info && name == u"description") {
                info->description = text();
            } else if (info && name == u"author") {
                info->author = text().trimmed();
            } else if (info && name == u"ExtendedData") {
                // Several ExtendedData elements add to the same list, so the cap on entries holds
                // for their sum.
                extendedData(info->data, kDocumentKeys);
            } else {
                m_xml.skip();
            }
        }
    }

    // Containers and placemarks that give nothing are not kept: what the reader holds grows
    // with what it keeps.
    static void dropIfEmpty(std::vector<Container> &list)
    {
        // Needs a list that is not empty, hence the calls right after emplace_back. Children are
        // dropped before their parent is looked at, so a chain of folders with nothing inside
        // disappears as a whole.
        const Container &last = list.back();
        if (last.placemarks.empty() && last.documents.empty() && last.folders.empty())
            list.pop_back();
    }

    // Decides whether a placemark enters the tree. One used as a point needs a valid position, and
    // collect relies on that when it reads latitude and longitude. Any other needs a track, a
    // LineString or a MultiGeometry; a LineString without records passes here and is ignored by
    // collect.
    void keep(std::vector<Placemark> &list, Placemark &&pm)
    {
        if (usedAsPoint(pm)) {
            if (!pm.hasPosition) {
                // A point without a valid position is never stored, not even at 0,0.
                if (pm.pointTuples == 0)
                    m_xml.countPoints();
                // A Point with one invalid tuple was counted when it was read, so it raises just
                // this number. One without tuples is counted above first, which keeps the skipped
                // points among the points read.
                ++skippedPoints;
                return;
            }
        } else if (!hasTracks(pm) && pm.geometry != Placemark::LineString && pm.geometry != Placemark::MultiGeometry) {
            return;
        }
        list.push_back(std::move(pm));
    }

    // Appends the listed entries in document order. An entry without a value element is kept as
    // nullopt, which the users of the list turn into an empty string; of several value elements
    // the last one stands.
    void extendedData(DataList &out, const QStringList &keys)
    {
        while (m_xml.nextStart()) {
            if (m_xml.name() == u"Data") {
                // Taken as a copy because it is still needed after the reader has moved on to the
                // value.
                const QString name = m_xml.attribute(QLatin1String("name")).toString();
                if (!keys.contains(name)) {
                    m_xml.skip();
                    continue;
                }
                // 256 entries are accepted. The 257th raises an error, which makes the whole
                // document fail rather than cutting the list short.
                if (out.size() >= kMaxDataEntries) {
                    m_xml.raiseError(QStringLiteral("more than %1 extended data entries").arg(kMaxDataEntries));
                    return;
                }
                std::optional<QString> value;
                while (m_xml.nextStart()) {
                    if (m_xml.name() == u"value")
                        value = text();
                    else
                        m_xml.skip();
                }
                out.append({name, value});
            } else {
                m_xml.skip();
            }
        }
    }

    // The coordinates element's tuples, read as they arrive and counted against the cap.
    bool coordinates(CoordinateListParser &parser)
    {
        // parser.tuples is a running total, while countPoints takes what is new. If two pieces
        // bring the total to 3 and then to 7, it is given 3 and then 4.
        qint64 counted = 0;
        const auto count = [&] {
            const bool ok = m_xml.countPoints(parser.tuples - counted);
            counted = parser.tuples;
            return ok;
        };
        if (!m_xml.streamText([&](QStringView piece) {
                parser.feed(piece);
                return count();
            }))
            return false;
        // The last tuple may end with the text instead of a separator, so it can be complete only
        // now; that is why the count runs once more.
        parser.finish();
        return count();
    }

    QByteArray lineString()
    {
        // If there are several coordinates elements, the last one gives the records, while the
        // skipped tuples of all of them add up.
        QByteArray records;
        while (m_xml.nextStart()) {
            if (m_xml.name() == u"coordinates") {
                CoordinateListParser parser;
                if (!coordinates(parser))
                    return {};
                skippedPoints += parser.skipped;
                records = parser.records;
            } else {
                m_xml.skip();
            }
        }
        return records;
    }

    // Only the first tuple counts; whether it is valid is judged when the placemark is used.
    void point(Placemark &out)
    {
        while (m_xml.nextStart()) {
            if (m_xml.name() == u"coordinates") {
                CoordinateListParser parser;
                if (!coordinates(parser))
                    return;
                // parser.skipped is left out here, unlike in lineString: keep counts the placemark
                // as one skipped point, and adding both would count it twice.
                out.pointTuples += parser.tuples;
                if (parser.tuples == 0)
                    continue;
                // A later coordinates element with tuples replaces the verdict of an earlier one,
                // even from valid to invalid.
                out.hasPosition = parser.firstTupleValid;
                // The records hold valid tuples only. The first record is the first tuple just
                // when that tuple is valid; without this test a later tuple could pass as the
                // position.
                if (out.hasPosition) {
                    const TrackPointRecord r = TrackPointRecord::fromBytes(parser.records.constData());
                    out.longitude = r.longitude;
                    out.latitude = r.latitude;
                    out.altitude = r.altitude;
                }
            } else {
                m_xml.skip();
            }
        }
    }

    void multiGeometry(Placemark &out)
    {
        // Takes the LineStrings directly inside; points and nested geometries are skipped. Lines
        // without records are left out, so they do not disturb the comparison of counts in
        // loadRouteFromDevice.
        while (m_xml.nextStart()) {
            if (m_xml.name() == u"LineString") {
                const QByteArray records = lineString();
                if (!records.isEmpty())
                    out.multiLines.append(records);
            } else {
                m_xml.skip();
            }
        }
    }

    // Only tracks with a coordinate are kept.
    void multiTrack(Placemark &out)
    {
        while (m_xml.nextStart()) {
            if (isGx(QLatin1String("gx:Track"), u"Track")) {
                // Coordinates skipped in a track that is then dropped still show up in
                // skippedPoints, because gxTrack has already counted them.
                GxTrack track = gxTrack();
                if (!track.records.isEmpty())
                    out.multiTracks.push_back(std::move(track));
            } else {
                m_xml.skip();
            }
        }
    }

    // Reads the one child asked for, so the end of a TimeSpan is passed over. If the child is
    // empty, out stays empty and timeOf moves on to its next source.
    void timeElement(QString &out, QStringView childName)
    {
        while (m_xml.nextStart()) {
            if (m_xml.name() == childName)
                out = text().trimmed();
            else
                m_xml.skip();
        }
    }

    // The two point lists of a gx:Track's own extended data; of each name the rule of the
    // reader holds: a later list replaces an earlier one, an empty one ends the search.
    void gxExtendedData(GxTrack &track)
    {
        // Indexed by kind: 0 for the track list, 1 for the sport list. One list ending its search
        // does not affect the other.
        bool ended[2] = {false, false};
        while (m_xml.nextStart()) {
            if (m_xml.name() != u"Data") {
                m_xml.skip();
                continue;
            }
            const QStringView name = m_xml.attribute(QLatin1String("name"));
            const int kind = name == u"GxTrackExtendedData" ? 0 : name == u"GxSportExtendedData" ? 1 : -1;
            if (kind < 0 || ended[kind]) {
                m_xml.skip();
                continue;
            }
            std::optional<SpeedListParser> value;
            while (m_xml.nextStart()) {
                if (m_xml.name() != u"value") {
                    m_xml.skip();
                    continue;
                }
                // Each value element starts a fresh parser, so the last value of a Data entry is
                // the one that counts.
                value.emplace();
                const bool ok = m_xml.streamText([&](QStringView piece) {
                    value->feed(piece);
                    // Checked after each piece, so an oversized list stops early instead of being
                    // read to its end. Exactly kMaxPoints speeds are still allowed.
                    if (qint64(value->speeds.size()) > trackfilelimits::kMaxPoints) {
                        m_xml.raiseError(QStringLiteral("more than %1 speeds").arg(trackfilelimits::kMaxPoints));
                        return false;
                    }
                    return true;
                });
                if (!ok)
                    return;
                value->finish();
            }
            // The list read before stays in place. With the entries A, an empty one and then B
            // under the same name, A is kept and B is skipped.
            if (!value || !value->sawText)
                ended[kind] = true;
            else
                (kind == 0 ? track.trackSpeeds : track.sportSpeeds) = std::move(value->speeds);
        }
    }

    GxTrack gxTrack()
    {
        // Coordinates, times and speeds are only gathered here and paired later in timedSegment,
        // so they may come in any order, such as all times ahead of all coordinates.
        GxTrack track;
        // The bytes of records in use. The array itself may be longer until done() trims it, so
        // its size must not be relied on before that.
        qsizetype used = 0;
        // The records end where the reading ends, on an error too.
        const auto done = [&] {
            track.records.resize(used);
            // Moves the track out, so done() may be called once and track must not be touched
            // afterwards.
            return std::move(track);
        };
        while (m_xml.nextStart()) {
            if (isGx(QLatin1String("gx:coord"), u"coord")) {
                TrackPointRecord r;
                bool valid = false;
                if (!m_xml.countPoints() || !m_xml.gxCoordText(r, valid))
                    return done();
                if (valid) {
                    trackcoordinates::appendRecord(track.records, used, r);
                } else {
                    // Stored before the counter goes up, so the index starts at zero. With the
                    // second of three coordinates invalid, there are two records, skipped holds 1
                    // and coordinates ends at 3.
                    track.skipped.push_back(track.coordinates);
                    ++skippedPoints;
                }
                ++track.coordinates;
            } else if (m_xml.name() == u"when") {
                // Times need a check of their own, since countPoints is called for coordinates and
                // not for when elements.
                if (qint64(track.times.size()) >= trackfilelimits::kMaxPoints) {
                    m_xml.raiseError(QStringLiteral("more than %1 times").arg(trackfilelimits::kMaxPoints));
                    return done();
                }
                std::optional<qint64> ms;
                if (!m_xml.dateText(ms))
                    return done();
                // An unreadable time still takes its place as 0; leaving it out would shift all
                // later times onto the wrong coordinates.
                track.times.push_back(ms ? double(*ms) / 1000.0 : 0);
            } else if (m_xml.name() == u"ExtendedData") {
                gxExtendedData(track);
            } else {
                m_xml.skip();
            }
        }
        return done();
    }

    Placemark placemark()
    {
        Placemark pm;
        // Read before the loop, while the reader still stands on the placemark's own start tag.
        pm.id = m_xml.attribute(QLatin1String("id")).toString();
        while (m_xml.nextStart()) {
            const QStringView name = m_xml.name();
            // Worked out anew for each child, so the first geometry wins and any later one falls
            // through to skip().
            const bool geometryFree = pm.geometry == Placemark::None;
            // Tested without regard to geometryFree: a track is accepted before or after another
            // geometry. The first track is kept and further ones are skipped.
            if (isGx(QLatin1String("gx:Track"), u"Track")) {
                if (!pm.track)
                    pm.track = gxTrack();
                else
                    m_xml.skip();
            } else if (name == u"name") {
                pm.name = text();
            } else if (name == u"description") {
                pm.description = text();
            } else if (name == u"TimeStamp") {
                timeElement(pm.when, u"when");
            } else if (name == u"TimeSpan") {
                timeElement(pm.begin, u"begin");
            } else if (name == u"when") {
                pm.bareWhen = text().trimmed();
            } else if (name == u"ExtendedData") {
                extendedData(pm.data, kMarkKeys);
            } else if (geometryFree && name == u"Point") {
                pm.geometry = Placemark::Point;
                point(pm);
            } else if (geometryFree && name == u"LineString") {
                pm.geometry = Placemark::LineString;
                pm.line = lineString();
            } else if (geometryFree && name == u"MultiGeometry") {
                pm.geometry = Placemark::MultiGeometry;
                multiGeometry(pm);
            } else if (geometryFree && isGx(QLatin1String("gx:MultiTrack"), u"MultiTrack")) {
                pm.geometry = Placemark::MultiTrack;
                multiTrack(pm);
            } else if (geometryFree && (name == u"Polygon" || name == u"LinearRing" || name == u"Model")) {
                pm.geometry = Placemark::Other;
                m_xml.skip();
            } else {
                m_xml.skip();
            }
        }
        return pm;
    }

    TrackXmlReader m_xml;
    bool m_declares23 = false;
};

// ---- conversion into track data

std::optional<QDateTime> timeOf(const Placemark &pm)
{
    // The first text that is not empty decides: TimeStamp, then TimeSpan, then the bare when. If
    // it cannot be read as a date, the sources after it are not tried.
    for (const QString *text : {&pm.when, &pm.begin, &pm.bareWhen}) {
        if (!text->isEmpty())
            return KMLWhen(*text).dateTime();
    }
    return std::nullopt;
}

// Accepts seconds or milliseconds and tells them apart by size. 1700000000 is below the limit and
// is taken as seconds; 1700000000000 is above it and is divided by 1000, which gives the same
// moment.
QDateTime summaryTime(const QString &value)
{
    const qint64 v = KmlText::toInt64(value);
    const qint64 seconds = v < 9999999999LL ? v : v / 1000;
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
}

// Entries are applied in document order and the last one wins. A CreaterName entry therefore
// replaces the author set before the loop, and if both TrackId and SportId are present, the later
// one decides the store mark.
void fillSummary(const DocumentInfo &doc, KorvaTrackInfo &info)
{
    info.setTrackName(doc.name);
    if (!doc.author.isEmpty())
        info.setCreaterName(doc.author);
    info.setTrackPs(doc.description);
    for (const auto &[name, value] : doc.data) {
        const QString v = value.value_or(QString());
        // Some values change shape on the way. TrackTypeId keeps its low byte as a signed number,
        // so 255 becomes -1. PauseTime is divided as a whole number, so 1999 becomes 1.
        if (name == u"Label") info.setLabel(KmlText::toBool(v));
        else if (name == u"TrackId") { info.setTrackId(KmlText::toInt64(v)); info.setStoreMark(KorvaTrackInfo::StoreMarkTrack); }
        else if (name == u"TrackTypeId") info.setTrackType(qint8(quint8(KmlText::toInt64(v) & 0xFF)));
        else if (name == u"TrackTags") { if (!v.isEmpty()) info.setTrackTag(v.split(QLatin1Char(','))); }
        else if (name == u"PosStartName") info.setStartPosName(v);
        else if (name == u"PosEndName") info.setEndPosName(v);
        else if (name == u"ProductVersion") info.setPlatform(v);
        else if (name == u"CreaterId") info.setCreaterId(KmlText::toInt64(v));
        else if (name == u"CreaterName") info.setCreaterName(v);
        else if (name == u"OriginCreaterId") info.setOriginCreaterId(KmlText::toInt64(v));
        else if (name == u"OriginCreaterName") info.setOriginCreaterName(v);
        else if (name == u"OriginCreaterNickname") info.setOriginCreaterNickname(v);
        else if (name == u"Privacy") info.setPrivacy(qint32(KmlText::toInt64(v)) != 0);
        else if (name == u"Step") info.setStepCount(quint64(KmlText::toInt64(v)));
        else if (name == u"Calorie") info.setCaloriesExhausted(KmlText::toDouble(v));
        else if (name == u"Mileage") info.setTotalMileage(KmlText::toDouble(v));
        else if (name == u"Source") info.setIsSimulationData(KmlText::toInt64(v) == 1);
        else if (name == u"SportId") { info.setSportId(KmlText::toInt64(v)); info.setStoreMark(KorvaTrackInfo::StoreMarkSport); }
        else if (name == u"SportTypeId") info.setSportType(KmlText::toInt64(v));
        else if (name == u"BeginTime") info.setStartTime(summaryTime(v));
        else if (name == u"EndTime") info.setEndTime(summaryTime(v));
        else if (name == u"PauseTime") info.setPausedTime(double(KmlText::toInt64(v) / 1000));
        else if (name == u"FragmentId") info.setFragmentId(KmlText::toInt64(v));
    }
}

// Builds a mark from the name, position, time and extended data, then looks for an attached file,
// first in the data entries and then in the description.
TrackPointDataPtr markPoint(const Placemark &pm)
{
    auto mark = std::make_shared<TrackPointData>();
    mark->setName(pm.name);
    mark->setPointType(TrackPointData::kMarkPointType);
    // A realPoint can carry a track as well, but the position comes from the Point geometry alone.
    if (pm.geometry == Placemark::Point) {
        mark->setCoordinate(pm.latitude, pm.longitude);
        mark->setAltitude(pm.altitude);
    }
    if (!pm.when.isEmpty() || !pm.begin.isEmpty()) {
        // The TimeStamp goes before the TimeSpan. A Time entry in the extended data is applied
        // further down and replaces either.
        if (const std::optional<QDateTime> t = KMLWhen(!pm.when.isEmpty() ? pm.when : pm.begin).dateTime())
            mark->setCreateTime(*t);
    }
    // An id of 0 and a type of -1 mean not given; both must be known before an attachment is made.
    qint64 fileId = 0;
    qint64 fileSize = 0;
    qint32 fileType = -1;
    std::optional<MarkAttachment> file;
    for (const auto &[name, value] : pm.data) {
        const QString v = value.value_or(QString());
        if (name == u"ServerId") mark->setPointNum(KmlText::toInt64(v));
        else if (name == u"Speed") mark->setSpeed(double(float(KmlText::toDouble(v))));
        else if (name == u"Time")
            mark->setCreateTime(QDateTime::fromSecsSinceEpoch(KmlText::toInt64(v) / 1000, Qt::UTC));
        else if (name == u"FileId") fileId = KmlText::toInt64(v);
        else if (name == u"FileSize") fileSize = qint32(KmlText::toInt64(v));
        else if (name == u"FileType") fileType = qint32(KmlText::toInt64(v));
        else
            continue;
        // Runs after each entry and builds the attachment anew, so the order of the entries does
        // not matter. With FileId, FileType and FileSize in that order, the second entry makes it
        // with size 0 and the third makes it again with the real size.
        if (fileId != 0 && fileType != -1) {
            file = MarkAttachment();
            file->fileId = fileId;
            file->fileType = fileType;
            file->fileSize = fileSize;
        }
    }
    // The description is searched for a source only if the data entries named no file.
    if (!file || file->fileId == 0) {
        file.reset();
        if (const std::optional<QString> src = KmlText::fetchFirstSrc(pm.description)) {
            // Only the last component: a description never names a place outside the folders.
            const QString name = QFileInfo(*src).fileName();
            // A source such as a/b/photo.jpg gives photo.jpg. One that ends in a slash gives an
            // empty name, and ".." would mean the parent folder; neither makes an attachment.
            if (!name.isEmpty() && name != QLatin1String("..")) {
                MarkAttachment local;
                // The type comes from the suffix and has to be known first, because the lookup of
                // the path takes it.
                local.fileType = LocalFileManager::fileTypeForfileExt(QFileInfo(name).suffix());
                local.storedName = name;
                local.storedPath = LocalFileManager::pathForFileNamed(name, local.fileType);
                file = local;
            }
        }
    }
    if (file)
        mark->setFileInfo(file->toFileInfo());
    return mark;
}

// The records of a gx:Track with the n-th time and speed on the n-th coordinate; the lists of
// the coordinates passed over are passed over with them.
std::optional<TrackSegment> timedSegment(GxTrack &track, bool sport)
{
    if (track.records.isEmpty())
        return std::nullopt;
    // The choice is fixed for the whole document. If the chosen list is empty, the other one is
    // not used in its place.
    const std::vector<float> &speeds = sport ? track.sportSpeeds : track.trackSpeeds;
    QByteArray records = std::move(track.records); // the tree is not read again
    // Moves on by one record for each valid coordinate, while i counts all coordinates; the two
    // part at the first skipped one.
    char *out = records.data();
    std::size_t nextSkipped = 0;
    for (qint64 i = 0; i < track.coordinates; ++i) {
        // One pass is enough because skipped is ascending. With coordinate 1 of three skipped and
        // the times 10, 20 and 30, the two records get 10 and 30.
        if (nextSkipped < track.skipped.size() && track.skipped[nextSkipped] == i) {
            ++nextSkipped;
            continue;
        }
        TrackPointRecord r = TrackPointRecord::fromBytes(out);
        // Speeds and times may be fewer than the coordinates. The records beyond the end of a list
        // keep the value they were read with.
        if (std::size_t(i) < speeds.size())
            r.speed = double(speeds[std::size_t(i)]);
        if (std::size_t(i) < track.times.size())
            r.time = track.times[std::size_t(i)];
        r.toBytes(out);
        out += TrackPointRecord::kSize;
    }
    return TrackSegment(records);
}

// Lines of a MultiGeometry are held apart so that loadRouteFromDevice can tell whether they merely
// repeat the segments.
struct Collected
{
    TrackSegmentList segments;
    TrackSegmentList multiSegments;
    TrackPointDataList marks;
};

void collect(Placemark &pm, bool sport, KorvaTrackInfo &info, Collected &out)
{
    // Points without a valid position were passed over as they were read.
    const bool endPoint = pm.id == u"startPoint" || pm.id == u"endPoint";
    // The order of these tests has to agree with usedAsPoint, by which keep filtered the
    // placemarks. The realPoint id comes before tracks, and tracks and LineStrings come before the
    // end point ids, so a startPoint holding a track gives a segment.
    if (pm.id == u"realPoint") {
        out.marks.append(markPoint(pm));
    } else if (hasTracks(pm)) {
        // Its own gx:Track first, then those of its MultiTrack, all as timed segments.
        if (pm.track) {
            if (std::optional<TrackSegment> segment = timedSegment(*pm.track, sport))
                out.segments.append(*segment);
        }
        for (GxTrack &track : pm.multiTracks) {
            if (std::optional<TrackSegment> segment = timedSegment(track, sport))
                out.segments.append(*segment);
        }
    } else if (pm.geometry == Placemark::LineString) {
        if (!pm.line.isEmpty())
            out.segments.append(TrackSegment(pm.line));
    } else if (endPoint) {
        // keep has let through only end points with a valid position, so latitude and longitude
        // are set here.
        const bool start = pm.id == u"startPoint";
        QGeoPositionInfo position(QGeoCoordinate(pm.latitude, pm.longitude), QDateTime());
        const std::optional<QDateTime> time = timeOf(pm);
        if (start) {
            info.setStartPos(position);
            // A valid time from the summary stays, and so does that of an earlier startPoint. The
            // position has no such test, so there the last startPoint wins.
            if (time && !info.startTime().isValid())
                info.setStartTime(*time);
        } else {
            info.setEndPos(position);
            if (time && !info.endTime().isValid())
                info.setEndTime(*time);
        }
    } else if (pm.geometry == Placemark::MultiGeometry) {
        for (const QByteArray &line : pm.multiLines)
            out.multiSegments.append(TrackSegment(line));
    } else if (pm.geometry == Placemark::Point) {
        out.marks.append(markPoint(pm));
    }
}

// A container's own placemarks, then those of its documents, then of its folders.
void walk(Container &container, bool sport, KorvaTrackInfo &info, Collected &out)
{
    // This order becomes the order of the segments and marks. A folder written ahead of a
    // placemark in the file still comes after it.
    for (Placemark &pm : container.placemarks)
        collect(pm, sport, info, out);
    for (Container &child : container.documents)
        walk(child, sport, info, out);
    for (Container &child : container.folders)
        walk(child, sport, info, out);
}

// Writes to the log even if the caller passed no error text; then the log is the only trace of the
// reason.
void setError(QString *error, const QString &text)
{
    qCWarning(lcKmlReader).noquote() << "error," << text;
    if (error)
        *error = text;
}

KorvaTrackDataPtr emptyTrack()
{
    KorvaTrackInfoPtr info = KorvaTrackInfo::create();
    info->setTrackName(KRLocalizedString(QStringLiteral("下载轨迹%@"))
                           .replace(QStringLiteral("%@"), DateUtility::appDateDescription(platform::Clock::now())));
    return KorvaTrackData::create({}, TrackPointDataList(), info);
}

} // namespace

KorvaTrackDataPtr RouteParser::loadRouteFromFilePath(const QString &path, QString *error, TrackFileReadReport *report)
{
    // Returns none without touching error or report, so a caller that passed an error text may get
    // none and no reason.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return nullptr;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        setError(error, file.errorString());
        return error ? nullptr : emptyTrack();
    }
    // Refused by its size before anything is read.
    if (file.size() > trackfilelimits::kMaxDocumentBytes) {
        setError(error, QStringLiteral("the file is too large"));
        return error ? nullptr : emptyTrack();
    }
    return loadRouteFromDevice(&file, error, report);
}

KorvaTrackDataPtr RouteParser::loadRouteFromFileData(const QByteArray &bytes, QString *error, TrackFileReadReport *report)
{
    QBuffer buffer;
    // Has to come before open(): QBuffer ignores setData on a buffer that is already open.
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return loadRouteFromDevice(&buffer, error, report);
}

KorvaTrackDataPtr RouteParser::loadRouteFromDevice(QIODevice *device, QString *error, TrackFileReadReport *report)
{
    // The fast form first where the document can be read again from where it starts.
    const qint64 start = device->isSequential() ? -1 : device->pos();
    // Held as an optional so that a failed attempt can be thrown away whole, with its tree and its
    // counters.
    std::optional<KmlReader> fast;
    if (start >= 0) {
        fast.emplace(device, TrackXmlReader::Form::Fast);
        if (!fast->read()) {
            fast.reset();
            // Goes back to where the document began, not to 0, since the caller may hand over a
            // device that is already partly read.
            if (!device->seek(start)) {
                setError(error, device->errorString());
                return error ? nullptr : emptyTrack();
            }
        }
    }
    std::optional<KmlReader> checked;
    if (!fast)
        checked.emplace(device, TrackXmlReader::Form::Checked);
    KmlReader &reader = fast ? *fast : *checked;
    // A fast reader that is still here has succeeded and must not read again; the short circuit
    // leaves read() to the checked one.
    const bool read = fast || reader.read();
    // Filled in before the result is judged, so a failed document also reports how far the reading
    // came.
    if (report) {
        report->pointsRead = reader.pointsRead();
        report->skippedPoints = reader.skippedPoints;
    }
    if (!read) {
        setError(error, reader.errorString());
        // Nothing of a broken document is kept: no half track.
        return error ? nullptr : emptyTrack();
    }

    KorvaTrackInfoPtr info = KorvaTrackInfo::create();
    if (reader.document)
        fillSummary(*reader.document, *info);
    // The name is borrowed from an empty track, so an unnamed document is called the same as a
    // failed one.
    if (info->trackName().isEmpty())
        info->setTrackName(emptyTrack()->trackInfo()->trackName());
    // Taken after fillSummary, which sets the id; any id other than 0 selects the sport speeds for
    // all tracks.
    const bool sport = info->sportId() != 0;

    Collected collected;
    walk(reader.root, sport, *info, collected);
    const qint64 skipped = reader.skippedPoints;
    if (report)
        report->skippedPoints = skipped;
    if (skipped > 0)
        qCInfo(lcKmlReader) << "skipped" << skipped << "points without a valid position";

    // Some descriptions hold the printed form of a missing value; these texts are treated as no
    // description.
    if (info->trackPs() == u"null" || info->trackPs() == u"(null)")
        info->setTrackPs(QString());
    // Drops the times from the summary and the end points alike. The count is taken before the
    // MultiGeometry lines are added, so those alone do not cause this.
    if (collected.segments.size() > 1) {
        info->setStartTime(QDateTime());
        info->setEndTime(QDateTime());
    }
    TrackSegmentList &segments = collected.segments;
    const TrackSegmentList &multi = collected.multiSegments;
    // Sees a MultiGeometry as a repeat if the counts agree and the first and last segments match.
    // With three of each, the middle pair is not compared. If there are no other segments, the
    // lines are always added.
    const bool repeated = !segments.isEmpty() && !multi.isEmpty() && segments.size() == multi.size()
                          && segments.first().isEqualToSegment(&multi.first())
                          && (segments.size() == 1 || segments.last().isEqualToSegment(&multi.last()));
    if (!repeated)
        segments += multi;

    KorvaTrackDataPtr data = KorvaTrackData::create(segments, collected.marks, info);
    // Comes last, when the data already holds the final segments and marks.
    data->updateTrackInfoWithDataStatistics();
    return data;
}

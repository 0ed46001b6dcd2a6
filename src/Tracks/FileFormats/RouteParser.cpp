/*
 * Turns a KML document into track data in two stages. A streaming reader first builds a plain tree
 * of containers and placemarks, enforcing limits on nesting and point count as it goes. Only if
 * the whole document was read without an error are the root document's summary fields copied into
 * the track info; the tree is then walked to gather segments and marks. The summary must come
 * first, because it decides which speed list is used and whether times from start and end
 * placemarks are still wanted. All entry points end in the device loader, and a caller's error
 * pointer selects between a null result and an empty named track on failure.
 */
#include "Tracks/FileFormats/RouteParser.h"

#include "Base/Dates/DateUtility.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Localization.h"
#include "Tools/File/LocalFileManager.h"
#include "Tracks/FileFormats/KMLGXTrack.h"
#include "Tracks/FileFormats/KmlText.h"
#include "Tracks/FileFormats/MarkAttachment.h"
#include "Tracks/FileFormats/TrackFileLimits.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QTimeZone>
#include <QXmlStreamReader>

#include <charconv>
#include <vector>

Q_LOGGING_CATEGORY(lcKmlReader, "pendari.tracks.kmlreader")

namespace {

// Bounds the recursion of container() while reading, and so also that of walk(), which descends
// the same tree afterwards.
constexpr int kMaxNesting = 256;
const QString kGxNamespace = QStringLiteral("http://www.google.com/kml/ext/2.2");

using DataList = QList<std::pair<QString, std::optional<QString>>>;

// Raw content of one placemark, kept as read. What it means for the track is decided later in
// collect(), once all child elements are known, so their order in the document does not matter
// there.
struct Placemark
{
    // Other marks a geometry that is recognised but not converted. It still occupies the single
    // geometry slot, unlike None.
    enum Geometry { None, Point, LineString, MultiGeometry, Other };

    QString id;
    QString name;
    QString description;
    QString when;  // TimeStamp's when
    QString begin; // TimeSpan's begin
    // A when element placed directly under the placemark, outside any TimeStamp. timeOf() uses it
    // as the last choice, and markPoint() does not look at it.
    QString bareWhen;
    DataList data;
    Geometry geometry = None;
    double longitude = 0, latitude = 0, altitude = 0;
    QByteArray line;               // records of a LineString
    QList<QByteArray> multiLines;  // records of each LineString of a MultiGeometry
    // Independent of geometry: a placemark may have both, and collect() then prefers the track
    // over the geometry.
    std::optional<KMLGXTrack> track;
};

// One Document or Folder, or the level above them. Splitting children by kind drops the order
// between, say, a folder and a placemark beside it; order within each list is kept. The type
// contains vectors of itself, which std::vector permits for a type still being defined.
struct Container
{
    std::vector<Placemark> placemarks;
    std::vector<Container> documents;
    std::vector<Container> folders;
};

// Summary of the root document only. Nested documents and folders are read without one, so their
// names and extended data are skipped.
struct DocumentInfo
{
    QString name;
    QString author;
    QString description;
    DataList data;
};

// Recursive descent over the XML stream. Each element method is entered just after its start tag
// and must consume everything up to the matching end tag, otherwise the caller's loop would take
// the leftover end tag for its own. An error makes the stream report its end, so all loops unwind
// by themselves and only read() has to check for it.
class KmlReader
{
public:
    // The device is not owned; it must be open and outlive the reader.
    explicit KmlReader(QIODevice *device) : m_xml(device) {}

    bool read()
    {
        if (nextStart()) {
            if (m_xml.name() == u"kml")
                kml();
            else
                m_xml.raiseError(QStringLiteral("not a KML document"));
        } else if (!m_xml.hasError()) {
            // Reached when the input ends without any element. A parser error already present is
            // kept, since it says more.
            m_xml.raiseError(QStringLiteral("not a KML document"));
        }
        return !m_xml.hasError();
    }

    QString errorString() const
    {
        // The error text is inserted last, so a percent sequence inside it is not taken for a
        // placeholder.
        return QStringLiteral("line %1: %2").arg(m_xml.lineNumber()).arg(m_xml.errorString());
    }

    std::optional<DocumentInfo> document; // only of a Document at the root
    // Holds at most one entry over its three lists, because kml() reads a single feature.
    Container root;

private:
    // Advances to the next child of the current element. True means a child was opened and must
    // now be consumed; false means the current element was closed, the input ended or an error was
    // raised. Text and comments in between are passed over.
    bool nextStart()
    {
        while (!m_xml.atEnd()) {
            const QXmlStreamReader::TokenType token = m_xml.readNext();
            if (token == QXmlStreamReader::DTD) {
                // Without a document type declaration a document cannot define entities of its
                // own.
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

    // gx elements go by their literal prefixed name, or by the extension namespace.
    bool isGx(QLatin1String qualified, QStringView localName) const
    {
        // Either match is enough, so the extension namespace may be bound to a prefix other than
        // gx.
        return m_xml.qualifiedName() == qualified || (m_xml.name() == localName && m_xml.namespaceUri() == kGxNamespace);
    }

    // Includes the text of nested elements instead of raising an error on them: a description of
    // <b>x</b> written as real markup gives "x". Leaves the stream on the end tag, as nextStart()
    // expects.
    QString text() { return m_xml.readElementText(QXmlStreamReader::IncludeChildElements); }

    void kml()
    {
        bool featureRead = false;
        while (nextStart()) {
            // A view into the reader's own storage, so it must be compared before the stream moves
            // on.
            const QStringView name = m_xml.name();
            // The first Document, Folder or Placemark wins, and later ones beside it are skipped.
            // Other elements before it do not count as a feature.
            if (featureRead) {
                m_xml.skipCurrentElement();
            } else if (name == u"Document") {
                featureRead = true;
                DocumentInfo info;
                root.documents.emplace_back();
                // The reference into the vector stays valid during the call, as the recursion adds
                // only to the new child's lists.
                container(root.documents.back(), &info, 1);
                document = info;
            } else if (name == u"Folder") {
                featureRead = true;
                root.folders.emplace_back();
                container(root.folders.back(), nullptr, 1);
            } else if (name == u"Placemark") {
                featureRead = true;
                root.placemarks.push_back(placemark());
            } else {
                m_xml.skipCurrentElement();
            }
        }
    }

    // Reads the children of a Document or Folder into out. A null info means the summary elements
    // are skipped. The depth is 1 for the root feature, so level 256 is still read and level 257
    // raises the error.
    void container(Container &out, DocumentInfo *info, int depth)
    {
        if (depth > kMaxNesting) {
            m_xml.raiseError(QStringLiteral("folders nest too deeply"));
            return;
        }
        while (nextStart()) {
            const QStringView name = m_xml.name();
            if (name == u"Placemark") {
                out.placemarks.push_back(placemark());
            } else if (name == u"Folder") {
                out.folders.emplace_back();
                container(out.folders.back(), nullptr, depth + 1);
            } else if (name == u"Document") {
                out.documents.emplace_back();
                container(out.documents.back(), nullptr, depth + 1);
            } else if (info && name == u"name") {
                info->name = text();
            } else if (info && name == u"description") {
                info->description = text();
            } else if (info && name == u"author") {
                info->author = text().trimmed();
            } else if (info && name == u"ExtendedData") {
                extendedData(info->data);
            } else {
                m_xml.skipCurrentElement();
            }
        }
    }

    // Appends one pair per Data element, so several ExtendedData blocks accumulate and duplicate
    // names are kept in order. Data without a value element yields nullopt, which differs from an
    // empty value; if there are several value elements, the last one stays.
    void extendedData(DataList &out)
    {
        while (nextStart()) {
            if (m_xml.name() == u"Data") {
                const QString name = m_xml.attributes().value(QLatin1String("name")).toString();
                std::optional<QString> value;
                while (nextStart()) {
                    if (m_xml.name() == u"value")
                        value = text();
                    else
                        m_xml.skipCurrentElement();
                }
                out.append({name, value});
            } else {
                m_xml.skipCurrentElement();
            }
        }
    }

    // Adds to a total for the whole document, so many short lines reach the limit just as one long
    // line does.
    bool countPoints(qsizetype n)
    {
        m_points += n;
        if (m_points > trackfilelimits::kMaxPoints) {
            m_xml.raiseError(QStringLiteral("too many points"));
            return false;
        }
        return true;
    }

    // "lon,lat[,alt]" tuples separated by white space.
    QByteArray coordinates(const QString &text)
    {
        QByteArray records;
        // Numbers, commas and the recognised white space are plain ASCII, so nothing needed for
        // parsing is lost here.
        const QByteArray bytes = text.toLatin1();
        const char *p = bytes.constData();
        const char *end = p + bytes.size();
        const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
        // Each round handles one tuple. For "1,2,3 4,5" the records are (1,2,3) and (4,5,0):
        // missing values stay zero. White space around a comma does not split a tuple, so "1 , 2"
        // is one point.
        while (p < end) {
            while (p < end && space(*p))
                ++p;
            if (p >= end)
                break;
            double values[3] = {0, 0, 0};
            int n = 0;
            for (;;) {
                // std::from_chars does not accept a leading plus sign.
                if (p < end && *p == '+')
                    ++p;
                double v = 0;
                const auto result = std::from_chars(p, end, v);
                if (result.ec != std::errc() || result.ptr == p)
                    break;
                // Values past the third are parsed so that the tuple is consumed to its end, but
                // they are not stored.
                if (n < 3)
                    values[n] = v;
                ++n;
                p = result.ptr;
                const char *q = p;
                while (q < end && space(*q))
                    ++q;
                // Look ahead with q first: only a comma continues the tuple. Otherwise p stays
                // right behind the number, and the outer loop skips the space.
                if (q < end && *q == ',') {
                    p = q + 1;
                    while (p < end && space(*p))
                        ++p;
                } else {
                    break;
                }
            }
            if (n == 0) { // not a number: skip the word
                // Moving past the word is what guarantees progress, as p would otherwise stay on
                // the same character. In "abc 4,5" the first word is dropped and the point after
                // it is still read.
                while (p < end && !space(*p))
                    ++p;
                continue;
            }
            TrackPointRecord r;
            r.longitude = values[0];
            r.latitude = values[1];
            r.altitude = values[2];
            char out[TrackPointRecord::kSize];
            r.toBytes(out);
            records.append(out, sizeof out);
        }
        if (!countPoints(records.size() / TrackPointRecord::kSize))
            return {};
        return records;
    }

    // If there are several coordinates elements, the last one replaces the earlier ones.
    QByteArray lineString()
    {
        QByteArray records;
        while (nextStart()) {
            if (m_xml.name() == u"coordinates")
                records = coordinates(text());
            else
                m_xml.skipCurrentElement();
        }
        return records;
    }

    // Takes the first tuple only. Without a readable tuple the position keeps its previous values,
    // while the geometry remains Point.
    void point(Placemark &out)
    {
        while (nextStart()) {
            if (m_xml.name() == u"coordinates") {
                const QByteArray records = coordinates(text());
                if (records.size() >= TrackPointRecord::kSize) {
                    const TrackPointRecord r = TrackPointRecord::fromBytes(records.constData());
                    out.longitude = r.longitude;
                    out.latitude = r.latitude;
                    out.altitude = r.altitude;
                }
            } else {
                m_xml.skipCurrentElement();
            }
        }
    }

    // Reads direct LineString children only; a nested MultiGeometry is skipped. Lines without
    // points are left out, so multiLines has no empty entry.
    void multiGeometry(Placemark &out)
    {
        while (nextStart()) {
            if (m_xml.name() == u"LineString") {
                const QByteArray records = lineString();
                if (!records.isEmpty())
                    out.multiLines.append(records);
            } else {
                m_xml.skipCurrentElement();
            }
        }
    }

    void timeElement(QString &out, QStringView childName)
    {
        while (nextStart()) {
            if (m_xml.name() == childName)
                out = text().trimmed();
            else
                m_xml.skipCurrentElement();
        }
    }

    // Collects positions and times in two separate lists. They are paired by index later in
    // timedSegment(), so it makes no difference whether the document interleaves them or lists all
    // times first.
    KMLGXTrack gxTrack()
    {
        KMLGXTrack track;
        while (nextStart()) {
            if (isGx(QLatin1String("gx:coord"), u"coord")) {
                // Counted before the text is read. The partial track returned here is discarded,
                // since the raised error makes read() fail.
                if (!countPoints(1))
                    return track;
                track.coordinates().append(KMLGXCoordinate::initWithText(text()));
            } else if (m_xml.name() == u"when") {
                track.timeStamps().append(KMLWhen(text()));
            } else if (m_xml.name() == u"ExtendedData") {
                extendedData(track.extendedData());
            } else {
                m_xml.skipCurrentElement();
            }
        }
        return track;
    }

    Placemark placemark()
    {
        Placemark pm;
        pm.id = m_xml.attributes().value(QLatin1String("id")).toString();
        while (nextStart()) {
            const QStringView name = m_xml.name();
            // Only the first geometry is taken. With a Polygon followed by a LineString, the
            // Polygon claims the slot and the line is skipped.
            const bool geometryFree = pm.geometry == Placemark::None;
            if (isGx(QLatin1String("gx:Track"), u"Track")) {
                // Only the first track is kept, and it leaves the geometry slot free for another
                // element.
                if (!pm.track)
                    pm.track = gxTrack();
                else
                    m_xml.skipCurrentElement();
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
                extendedData(pm.data);
            } else if (geometryFree && name == u"Point") {
                pm.geometry = Placemark::Point;
                point(pm);
            } else if (geometryFree && name == u"LineString") {
                pm.geometry = Placemark::LineString;
                pm.line = lineString();
            } else if (geometryFree && name == u"MultiGeometry") {
                pm.geometry = Placemark::MultiGeometry;
                multiGeometry(pm);
            } else if (geometryFree && (name == u"Polygon" || name == u"LinearRing" || name == u"Model"
                                        || isGx(QLatin1String("gx:MultiTrack"), u"MultiTrack"))) {
                pm.geometry = Placemark::Other;
                m_xml.skipCurrentElement();
            } else {
                m_xml.skipCurrentElement();
            }
        }
        return pm;
    }

    QXmlStreamReader m_xml;
    qint64 m_points = 0;
};

// ---- conversion into track data

std::optional<QDateTime> timeOf(const Placemark &pm)
{
    // The first text that is not empty decides, in this order. If it cannot be read as a time, the
    // later ones are not tried.
    for (const QString *text : {&pm.when, &pm.begin, &pm.bareWhen}) {
        if (!text->isEmpty())
            return KMLWhen(*text).dateTime();
    }
    return std::nullopt;
}

// Accepts seconds or milliseconds and tells them apart by size: 1700000000 is taken as seconds,
// while 1700000000000 is divided by 1000 and gives the same moment.
QDateTime summaryTime(const QString &value)
{
    const qint64 v = KmlText::toInt64(value);
    const qint64 seconds = v < 9999999999LL ? v : v / 1000;
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
}

// Applies the entries in document order, so a later duplicate overrides an earlier one.
// CreaterName likewise replaces the name taken from the author element, and when both TrackId and
// SportId are present the later one sets the store mark. Unknown names are ignored.
void fillSummary(const DocumentInfo &doc, KorvaTrackInfo &info)
{
    info.setTrackName(doc.name);
    if (!doc.author.isEmpty())
        info.setCreaterName(doc.author);
    info.setTrackPs(doc.description);
    for (const auto &[name, value] : doc.data) {
        const QString v = value.value_or(QString());
        // Numeric fields are narrowed to what the info stores. TrackTypeId keeps its low eight
        // bits as a signed value, so 255 becomes -1, and PauseTime goes from milliseconds to whole
        // seconds, so 1999 becomes 1.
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

// Builds a mark from a placemark. The time in TimeStamp or TimeSpan is applied first, so a Time
// entry in the extended data overrides it. An attachment named by the data is preferred to one
// found in the description.
TrackPointDataPtr markPoint(const Placemark &pm)
{
    auto mark = std::make_shared<TrackPointData>();
    mark->setName(pm.name);
    mark->setPointType(TrackPointData::kMarkPointType);
    if (pm.geometry == Placemark::Point) {
        mark->setCoordinate(pm.latitude, pm.longitude);
        mark->setAltitude(pm.altitude);
    }
    if (!pm.when.isEmpty() || !pm.begin.isEmpty()) {
        if (const std::optional<QDateTime> t = KMLWhen(!pm.when.isEmpty() ? pm.when : pm.begin).dateTime())
            mark->setCreateTime(*t);
    }
    qint64 fileId = 0;
    qint64 fileSize = 0;
    // -1 means no type was given, which keeps 0 usable as a real type.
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
        // Runs again after each recognised entry, so the order of the entries does not matter.
        // With FileId 7, FileType 2 and then FileSize 500, the attachment is first built with size
        // 0 and then rebuilt with 500.
        if (fileId != 0 && fileType != -1) {
            file = MarkAttachment();
            file->fileId = fileId;
            file->fileType = fileType;
            file->fileSize = fileSize;
        }
    }
    if (!file || file->fileId == 0) {
        file.reset();
        // Without an attachment from the data, the first src in the description is used. For
        // "a/b/photo.jpg" only "photo.jpg" is looked up, and its suffix decides the type and
        // thereby the path.
        if (const std::optional<QString> src = KmlText::fetchFirstSrc(pm.description)) {
            // Only the last component: a description never names a place outside the folders.
            const QString name = QFileInfo(*src).fileName();
            if (!name.isEmpty() && name != QLatin1String("..")) {
                MarkAttachment local;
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

// The speed of every entry of a point list "speed,0.0;speed,0.0;...".
QList<float> speedsOf(const QString &list)
{
    // One element per entry keeps the index equal to that of the point.
    QList<float> speeds;
    const QStringView text(list);
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf(u';', start);
        if (end < 0)
            end = text.size();
        const QStringView entry = text.mid(start, end - start);
        const qsizetype comma = entry.indexOf(u',');
        speeds.append(float(KmlText::toDouble(comma < 0 ? entry : entry.left(comma))));
        start = end + 1;
    }
    return speeds;
}

// Joins the positions of a track with its times and speeds by index. The number of coordinates
// decides the length: surplus times or speeds are ignored, and points without one keep the
// record's default. A track without coordinates gives no segment.
std::optional<TrackSegment> timedSegment(const KMLGXTrack &track, bool sport)
{
    const QString wanted = sport ? QStringLiteral("GxSportExtendedData") : QStringLiteral("GxTrackExtendedData");
    const QString *list = nullptr;
    for (const auto &[name, value] : track.extendedData()) {
        if (name != wanted)
            continue;
        // A matching entry without text ends the search. Otherwise the last matching entry is the
        // one used.
        if (!value || value->isEmpty())
            break;
        list = &*value;
    }
    const qsizetype n = track.coordinates().size();
    if (n == 0)
        return std::nullopt;
    const QList<float> speeds = list ? speedsOf(*list) : QList<float>();
    // The buffer starts uninitialised, so the loop has to write a record for every index,
    // including points that lack a time or speed.
    QByteArray records(n * TrackPointRecord::kSize, Qt::Uninitialized);
    for (qsizetype i = 0; i < n; ++i) {
        const KMLGXCoordinate &c = track.coordinates()[i];
        TrackPointRecord r;
        r.latitude = c.latitude();
        r.longitude = c.longitude();
        r.altitude = c.altitude();
        if (i < speeds.size())
            r.speed = double(speeds[i]);
        if (i < track.timeStamps().size()) {
            // Times are parsed in milliseconds and stored as seconds with a fraction: 1500 becomes
            // 1.5.
            if (const std::optional<qint64> ms = KMLWhen::msecsFromText(track.timeStamps()[i].text()))
                r.time = double(*ms) / 1000.0;
        }
        r.toBytes(records.data() + i * TrackPointRecord::kSize);
    }
    return TrackSegment(records);
}

// Lines from a MultiGeometry are kept apart until the walk is over, because they may repeat the
// ordinary segments and must be compared with them as a whole.
struct Collected
{
    TrackSegmentList segments;
    TrackSegmentList multiSegments;
    TrackPointDataList marks;
};

// Sorts one placemark into the result; the order of the tests matters. The id realPoint makes a
// mark whatever the geometry, and a track or LineString comes before the start and end ids. Those
// ids in turn come before the plain Point test, so start and end points do not become marks.
// Placemarks matching no test add nothing.
void collect(const Placemark &pm, bool sport, KorvaTrackInfo &info, Collected &out)
{
    if (pm.id == u"realPoint") {
        out.marks.append(markPoint(pm));
    } else if (pm.track) {
        if (std::optional<TrackSegment> segment = timedSegment(*pm.track, sport))
            out.segments.append(*segment);
    } else if (pm.geometry == Placemark::LineString) {
        if (!pm.line.isEmpty())
            out.segments.append(TrackSegment(pm.line));
    } else if (pm.id == u"startPoint" || pm.id == u"endPoint") {
        const bool start = pm.id == u"startPoint";
        QGeoPositionInfo position(QGeoCoordinate(pm.latitude, pm.longitude), QDateTime());
        const std::optional<QDateTime> time = timeOf(pm);
        if (start) {
            info.setStartPos(position);
            // A time from the document summary has priority; the placemark only fills a gap. This
            // also means that of several start points the first with a valid time sets it.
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
void walk(const Container &container, bool sport, KorvaTrackInfo &info, Collected &out)
{
    // This order fixes the order of segments and marks in the track, and therefore which segments
    // count as first and last when they are compared with the MultiGeometry lines.
    for (const Placemark &pm : container.placemarks)
        collect(pm, sport, info, out);
    for (const Container &child : container.documents)
        walk(child, sport, info, out);
    for (const Container &child : container.folders)
        walk(child, sport, info, out);
}

void setError(QString *error, const QString &text)
{
    // Logged even when the caller passed no pointer for the text.
    qCWarning(lcKmlReader).noquote() << "error," << text;
    if (error)
        *error = text;
}

// Stands in for a track that could not be loaded: no segments or marks, only a name made from the
// current date. The loader also takes its default name from here.
KorvaTrackDataPtr emptyTrack()
{
    KorvaTrackInfoPtr info = KorvaTrackInfo::create();
    // The placeholder is replaced after the lookup, so a translation has to keep %@ where the date
    // belongs.
    info->setTrackName(KRLocalizedString(QStringLiteral("下载轨迹%@"))
                           .replace(QStringLiteral("%@"), DateUtility::appDateDescription(platform::Clock::now())));
    return KorvaTrackData::create({}, TrackPointDataList(), info);
}

} // namespace

KorvaTrackDataPtr RouteParser::loadRouteFromFilePath(const QString &path, QString *error)
{
    // A missing path gives null without an error text, even for a caller that passed no error
    // pointer. The failures below differ: they give null only if an error pointer was passed, and
    // an empty track otherwise.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return nullptr;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        setError(error, file.errorString());
        return error ? nullptr : emptyTrack();
    }
    // Checked before parsing, so an oversized file is not read at all.
    if (file.size() > trackfilelimits::kMaxDocumentBytes) {
        setError(error, QStringLiteral("the file is too large"));
        return error ? nullptr : emptyTrack();
    }
    return loadRouteFromDevice(&file, error);
}

KorvaTrackDataPtr RouteParser::loadRouteFromFileData(const QByteArray &bytes, QString *error)
{
    QBuffer buffer;
    // QBuffer ignores setData() once it is open, so the data has to be set first.
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return loadRouteFromDevice(&buffer, error);
}

KorvaTrackDataPtr RouteParser::loadRouteFromDevice(QIODevice *device, QString *error)
{
    KmlReader reader(device);
    if (!reader.read()) {
        setError(error, reader.errorString());
        // Nothing of a broken document is kept: no half track.
        return error ? nullptr : emptyTrack();
    }

    KorvaTrackInfoPtr info = KorvaTrackInfo::create();
    if (reader.document)
        fillSummary(*reader.document, *info);
    if (info->trackName().isEmpty())
        info->setTrackName(emptyTrack()->trackInfo()->trackName());
    // Needs the SportId filled in above. It selects which extended data entry supplies the speeds
    // of every timed track.
    const bool sport = info->sportId() != 0;

    Collected collected;
    walk(reader.root, sport, *info, collected);

    // A description holding a printed null value counts as no description.
    if (info->trackPs() == u"null" || info->trackPs() == u"(null)")
        info->setTrackPs(QString());
    // Tests the ordinary segments alone, before any MultiGeometry lines are added. With several of
    // them, the times set from the summary or from start and end points are cleared before the
    // statistics are updated.
    if (collected.segments.size() > 1) {
        info->setStartTime(QDateTime());
        info->setEndTime(QDateTime());
    }
    TrackSegmentList &segments = collected.segments;
    const TrackSegmentList &multi = collected.multiSegments;
    // The MultiGeometry lines count as a repeat if there are as many as segments and the first and
    // last pairs are equal; pairs in between are not compared. With one segment the first pair is
    // also the last, so it is compared once. Appending a repeat would put the same route into the
    // track twice.
    const bool repeated = !segments.isEmpty() && !multi.isEmpty() && segments.size() == multi.size()
                          && segments.first().isEqualToSegment(&multi.first())
                          && (segments.size() == 1 || segments.last().isEqualToSegment(&multi.last()));
    if (!repeated)
        segments += multi;

    KorvaTrackDataPtr data = KorvaTrackData::create(segments, collected.marks, info);
    // Has to run after the segments are final, since the statistics come from the data just
    // assembled.
    data->updateTrackInfoWithDataStatistics();
    return data;
}

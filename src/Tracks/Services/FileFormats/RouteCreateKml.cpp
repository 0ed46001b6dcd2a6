/*
 * Writes a track as KML, or as a KMZ package that also holds the marks' attachment files. The KML
 * entry points settle the options and hand info, segments and marks to DocumentWriter, which
 * streams the document in one pass: styles, extended data, the folder of marks, then the segment
 * folders. createKML streams into an atomic file and kmlDocument into memory. For a KMZ the KML
 * goes to a temporary file first and is then zipped with the attachments, so the names in its
 * descriptions have to match the package entries.
 */
#include "Tracks/Services/FileFormats/RouteCreateKml.h"

#include "Platform/Foundation/AtomicFile.h"
#include "Core/Network/DesUtility.h"
#include "Core/Network/NSParameterHelper.h"
#include "Core/Network/ServerEnvironment.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Foundation/Zip.h"
#include "Core/Files/LocalFileManager.h"
#include "Tracks/Services/FileFormats/KmlText.h"
#include "Tracks/Services/FileFormats/MarkAttachment.h"
#include "Tracks/Services/FileFormats/TrackXmlWriter.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

#include <cmath>
#include <string_view>

Q_LOGGING_CATEGORY(lcKmlWriter, "pendari.tracks.kml")

namespace {

constexpr std::string_view kKmlNamespace = "http://www.opengis.net/kml/2.2";
constexpr std::string_view kGxNamespace = "http://www.google.com/kml/ext/2.2";

enum class Icon { Track, Start, End, Picture, Sound, Text };

// A stable address per icon on the file server; the reader never uses it.
QString iconHref(Icon icon)
{
    // Listed in the order of Icon, whose value is used as the index; a new icon needs its name at
    // the same position.
    static const QString names[] = {QStringLiteral("icon_track"), QStringLiteral("icon_start"),
                                    QStringLiteral("icon_end"),   QStringLiteral("icon_picture"),
                                    QStringLiteral("icon_sound"), QStringLiteral("icon_text")};
    // Worked out once per process. Only scheme and authority of the configured address are kept,
    // and its path is dropped; a setting without a host is used as it stands. A later change of
    // the setting has no effect here.
    static const QString base = [] {
        QString server = ServerEnvironment::productionSetting().value(kDownloadBaseUrlSetting).toString();
        const QUrl url(server);
        if (url.isValid() && !url.host().isEmpty())
            server = url.scheme() + QStringLiteral("://") + url.authority();
        return server + QStringLiteral("/f/d1?downParams=");
    }();
    // Percent-encoding keeps any plus, slash or equals sign in the encrypted name from being read
    // as query syntax.
    return base + QString::fromLatin1(QUrl::toPercentEncoding(DesUtility::encryptStr(names[int(icon)])));
}

QString entryNameForAttachment(const MarkAttachment &file)
{
    // Without a name of its own, an uploaded attachment takes the file name of its managed path.
    QString name = file.fileName();
    if (name.isEmpty() && file.fileId >= 1)
        name = QFileInfo(LocalFileManager::pathForFileId(file.fileId, file.fileType)).fileName();
    // Only a plain name may become an entry: the package must not reach outside "files".
    name = QFileInfo(name).fileName();
    // Taking the file name removes directories but leaves "." and ".." as they are, so these are
    // refused by name. An empty result tells callers that there is no entry.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return {};
    return QStringLiteral("files/") + name;
}

class DocumentWriter
{
public:
    DocumentWriter(QIODevice *device, const RouteCreateKml::Options &options) : m_xml(device), m_options(options) {}

    // Writes the whole document and returns what endDocument reports. The info must not be null:
    // callers put an empty record in its place. Each startElement here and in the helpers needs
    // its own endElement, or the elements after it end up nested too deep.
    bool write(const KorvaTrackInfoPtr &info, const TrackSegmentList &segments, const TrackPointDataList &marks)
    {
        m_xml.startDocument();
        m_xml.startElement("kml");
        m_xml.plainAttribute("xmlns", kKmlNamespace);
        m_xml.plainAttribute("xmlns:gx", kGxNamespace);

        // An id attached to the track wins over the default one. It also decides below whether
        // start and end placemarks are written.
        const QString attachedId = info->attachedValue(RouteCreateKml::kDocumentIdKey).toString();
        const QString documentId = attachedId.isEmpty() ? RouteCreateKml::kDocumentIdTrack : attachedId;
        m_xml.startElement("Document");
        m_xml.attribute("id", documentId);
        textElementIfAny("name", KmlText::filterEmoji(info->trackName()));
        textElementIfAny("description", KmlText::filterEmoji(info->trackPs()));
        styles();
        documentExtendedData(*info);

        m_xml.startElement("Folder");
        m_xml.attribute("id", QStringLiteral("VexoHisPointFolder"));
        m_xml.textElement("name", QStringLiteral("标注点"));
        // A document of interest points has no route, so it gets neither a start nor an end.
        if (documentId != RouteCreateKml::kDocumentIdInterestPoints) {
            endPlacemark(QStringLiteral("startPoint"), QStringLiteral("起点"), QStringLiteral("#startPointStyle"),
                         info->startPos());
            endPlacemark(QStringLiteral("endPoint"), QStringLiteral("终点"), QStringLiteral("#endPointStyle"),
                         info->endPos());
        }
        // The list may hold null entries and points of other types; both are passed over.
        for (const TrackPointDataPtr &mark : marks) {
            if (mark && mark->pointType() == TrackPointData::kMarkPointType)
                markPlacemark(*mark);
        }
        m_xml.endElement();

        segmentFolders(*info, segments);
        m_xml.endElement(); // Document
        m_xml.endElement(); // kml
        return m_xml.endDocument();
    }

private:
    void textElementIfAny(std::string_view name, const QString &text)
    {
        if (!text.isEmpty())
            m_xml.textElement(name, KmlText::xmlSafe(text));
    }

    // The Data element is written even for an empty value, just without a value child, so a reader
    // can tell that the field was there but had nothing in it.
    void data(const QString &name, const QString &value)
    {
        m_xml.startElement("Data");
        m_xml.attribute("name", name);
        if (!value.isEmpty())
            m_xml.textElement("value", KmlText::xmlSafe(value));
        m_xml.endElement();
    }

    void iconStyle(Icon icon)
    {
        m_xml.startElement("IconStyle");
        m_xml.startElement("Icon");
        m_xml.textElement("href", iconHref(icon));
        m_xml.endElement();
        m_xml.endElement();
    }

    void lineStyle(const QString &color, int width)
    {
        // KML gives colours as alpha, blue, green, red: "ee0000ff" is a slightly transparent red,
        // not a blue.
        m_xml.startElement("LineStyle");
        m_xml.textElement("color", color);
        m_xml.textElement("width", QString::number(width));
        m_xml.endElement();
    }

    void labelStyle()
    {
        m_xml.startElement("LabelStyle");
        m_xml.textElement("color", QStringLiteral("ff00ffff"));
        m_xml.endElement();
    }

    void startStyle(const QString &id)
    {
        m_xml.startElement("Style");
        m_xml.attribute("id", id);
    }

    void pair(const QString &key, const QString &styleUrl)
    {
        m_xml.startElement("Pair");
        m_xml.textElement("key", key);
        m_xml.textElement("styleUrl", styleUrl);
        m_xml.endElement();
    }

    // The ids defined here are the targets of the styleUrl values written by the placemarks;
    // renaming one means changing both places. TrackStyle is a map that points at its normal and
    // highlighted variants, so those two have to exist as well.
    void styles()
    {
        startStyle(QStringLiteral("TrackStyle_n"));
        lineStyle(QStringLiteral("ee0000ff"), 5);
        iconStyle(Icon::Track);
        m_xml.endElement();
        startStyle(QStringLiteral("TrackStyle_h"));
        lineStyle(QStringLiteral("ff0000ff"), 7);
        iconStyle(Icon::Track);
        m_xml.endElement();
        m_xml.startElement("StyleMap");
        m_xml.attribute("id", QStringLiteral("TrackStyle"));
        pair(QStringLiteral("normal"), QStringLiteral("#TrackStyle_n"));
        pair(QStringLiteral("highlight"), QStringLiteral("#TrackStyle_h"));
        m_xml.endElement();
        startStyle(QStringLiteral("LineStringStyle"));
        lineStyle(QStringLiteral("dd5cba55"), 6);
        m_xml.endElement();
        startStyle(QStringLiteral("startPointStyle"));
        iconStyle(Icon::Start);
        m_xml.endElement();
        startStyle(QStringLiteral("endPointStyle"));
        iconStyle(Icon::End);
        m_xml.endElement();
        // Video marks have a style id of their own but share the picture icon.
        const std::pair<const char *, Icon> markers[] = {{"MarkerStylePicture", Icon::Picture},
                                                         {"MarkerStyleSound", Icon::Sound},
                                                         {"MarkerStyleVideo", Icon::Picture},
                                                         {"MarkerStyleText", Icon::Text}};
        for (const auto &[id, icon] : markers) {
            startStyle(QString::fromLatin1(id));
            labelStyle();
            iconStyle(icon);
            m_xml.endElement();
        }
    }

    void documentExtendedData(const KorvaTrackInfo &info)
    {
        // Without time information BeginTime, EndTime and PauseTime are left out altogether, and
        // an invalid begin or end time is left out even with it.
        const bool withTime = m_options.withRouteTimeInfo;
        m_xml.startElement("ExtendedData");
        data(QStringLiteral("TrackId"), QString::number(info.trackId()));
        // A sport record names its sport id so that it reads back as a sport record.
        if (m_options.isSportTrack && info.sportId() != 0)
            data(QStringLiteral("SportId"), QString::number(info.sportId()));
        data(QStringLiteral("SportTypeId"), QString::number(info.sportType()));
        if (withTime && info.startTime().isValid())
            data(QStringLiteral("BeginTime"), QString::number(KmlText::milliseconds(info.startTime())));
        if (withTime && info.endTime().isValid())
            data(QStringLiteral("EndTime"), QString::number(KmlText::milliseconds(info.endTime())));
        data(QStringLiteral("Privacy"), info.privacy() ? QStringLiteral("1") : QStringLiteral("0"));
        // Paused time is scaled by 1000 to match the millisecond times above: 90.5 is written as
        // "90500".
        if (withTime)
            data(QStringLiteral("PauseTime"), KmlText::shortest(info.pausedTime() * 1000.0));
        data(QStringLiteral("TrackTypeId"), QString::number(int(info.trackType())));
        // Tags are joined with commas into one value, so a tag that itself contains a comma cannot
        // be told from two tags.
        if (!info.trackTag().isEmpty())
            data(QStringLiteral("TrackTags"), info.trackTag().join(QLatin1Char(',')));
        data(QStringLiteral("PosStartName"), KmlText::filterEmoji(info.startPosName()));
        data(QStringLiteral("PosEndName"), KmlText::filterEmoji(info.endPosName()));
        data(QStringLiteral("ProductVersion"), QCoreApplication::applicationVersion());
        data(QStringLiteral("CreaterId"), QString::number(info.createrId()));
        data(QStringLiteral("CreaterName"), info.createrName());
        data(QStringLiteral("OriginCreaterId"), QString::number(info.originCreaterId()));
        data(QStringLiteral("OriginCreaterName"), info.originCreaterName());
        data(QStringLiteral("OriginCreaterNickname"), info.originCreaterNickname());
        data(QStringLiteral("Step"), QString::number(info.stepCount()));
        data(QStringLiteral("Calorie"), KmlText::fixed(info.caloriesExhausted()));
        data(QStringLiteral("Mileage"), KmlText::fixed(info.totalMileage()));
        data(QStringLiteral("Source"), info.isSimulationData() ? QStringLiteral("1") : QStringLiteral("0"));
        data(QStringLiteral("FragmentId"), QString::number(info.fragmentId()));
        m_xml.endElement();
    }

    void point(double longitude, double latitude, double altitude)
    {
        m_xml.startElement("Point");
        m_xml.startElement("coordinates");
        // The numbers are appended straight into the element's text, so openText has to come after
        // startElement and before the first of them.
        m_xml.openText();
        coordinateTuple(m_xml, longitude, latitude, altitude, ',');
        m_xml.endElement();
        m_xml.endElement();
    }

    // Static, with the writer passed in, because the run callbacks receive a writer of their own
    // and have to write to that one and not to m_xml. The separator is a comma in coordinates and
    // a space in gx:coord.
    static void coordinateTuple(TrackXmlWriter &out, double longitude, double latitude, double altitude,
                                char separator)
    {
        const char text[1] = {separator};
        out.appendFixed(longitude);
        out.appendPlain(std::string_view(text, 1));
        out.appendFixed(latitude);
        out.appendPlain(std::string_view(text, 1));
        out.appendFixed(altitude);
    }

    void endPlacemark(const QString &id, const QString &name, const QString &styleUrl,
                      const std::optional<QGeoPositionInfo> &position)
    {
        m_xml.startElement("Placemark");
        m_xml.attribute("id", id);
        m_xml.textElement("name", name);
        m_xml.textElement("styleUrl", styleUrl);
        // A missing position becomes a default QGeoCoordinate, whose three values are NaN. Each
        // value that is not finite is written as 0, so a position without altitude keeps its
        // longitude and latitude.
        const QGeoCoordinate c = position ? position->coordinate() : QGeoCoordinate();
        const auto finite = [](double v) { return std::isfinite(v) ? v : 0.0; };
        point(finite(c.longitude()), finite(c.latitude()), finite(c.altitude()));
        m_xml.endElement();
    }

    QString markStyleUrl(const std::optional<MarkAttachment> &file) const
    {
        // Marks without a file, and all marks when files are not wanted, use the text style. For a
        // type other than the three below the result is empty and markPlacemark writes no
        // styleUrl.
        if (!m_options.withFile || !file)
            return QStringLiteral("#MarkerStyleText");
        switch (file->fileType) {
        case LocalFileManager::Picture: return QStringLiteral("#MarkerStylePicture");
        case LocalFileManager::Voice: return QStringLiteral("#MarkerStyleSound");
        case LocalFileManager::Video: return QStringLiteral("#MarkerStyleVideo");
        default: return {};
        }
    }

    // Gives one of three forms. In a KMZ it is an img or embed tag naming the package entry; in a
    // plain KML an uploaded picture becomes a linked image from the server; in the other cases it
    // is the mark's filtered name.
    QString markDescription(const TrackPointData &mark, const std::optional<MarkAttachment> &file) const
    {
        const QString name = KmlText::filterEmoji(mark.name());
        if (!file)
            return name;
        if (m_options.isKmz) {
            const char *tag = file->fileType == LocalFileManager::Picture ? "img"
                              : (file->fileType == LocalFileManager::Voice || file->fileType == LocalFileManager::Video)
                                  ? "embed"
                                  : nullptr;
            // The same function names the entry when the package is built, which is what makes
            // this src lead to the packed file.
            const QString entry = entryNameForAttachment(*file);
            if (!tag || entry.isEmpty())
                return name;
            // The reader takes the name back as written: only a quote could end the attribute.
            QString src = entry;
            src.replace(QLatin1Char('"'), QStringLiteral("&quot;"));
            // Both values go in through a single arg call, so a "%1" or "%2" inside a file name is
            // not taken for a placeholder.
            return QStringLiteral("<div><%1 src=\"%2\"/></div>").arg(QLatin1String(tag), src);
        }
        // A file that has no server id cannot be linked to, and only pictures can be shown as an
        // image, so the rest fall back to the name.
        if (file->fileId == 0 || file->fileType != LocalFileManager::Picture)
            return name;
        const QString base = platform::UserDefaults::standardUserDefaults().stringForKey(kDownloadBaseUrlSetting);
        QString link = QStringLiteral("%1?downParams=%2")
                           .arg(base, DesUtility::encryptStr(QStringLiteral("%1_%2").arg(file->fileId).arg(92)));
        // The common request parameters are appended so that the link is complete by itself when
        // opened outside the application.
        const QVariantMap common = NSParameterHelper::basicParameterWithAuthInfo(false);
        for (auto it = common.cbegin(); it != common.cend(); ++it)
            link += QStringLiteral("&%1=%2").arg(it.key(), it.value().toString());
        const QString image = NSParameterHelper::urlForFileID(file->fileId, 92);
        // Both addresses are HTML-escaped because their ampersands and quotes stand inside
        // attributes. The single arg call matters here too, since a percent-encoded address may
        // contain sequences such as "%2".
        return QStringLiteral("<div><a href=\"%1\" target=\"_blank\"><img width=\"320\" style=\"height:360\" "
                              "src=\"%2\"/></a></div>")
            .arg(link.toHtmlEscaped(), image.toHtmlEscaped());
    }

    void markPlacemark(const TrackPointData &mark)
    {
        // Empty when the mark has no attachment record; the file fields below then fall back to 0
        // or to an empty value.
        const std::optional<MarkAttachment> file = MarkAttachment::fromFileInfo(mark.fileInfo());
        m_xml.startElement("Placemark");
        m_xml.attribute("id", QStringLiteral("realPoint"));
        textElementIfAny("name", KmlText::filterEmoji(mark.name()));
        textElementIfAny("description", markDescription(mark, file));
        textElementIfAny("styleUrl", markStyleUrl(file));

        m_xml.startElement("ExtendedData");
        data(QStringLiteral("Type"), QStringLiteral("Point"));
        data(QStringLiteral("ServerId"), QString::number(mark.pointNum()));
        data(QStringLiteral("PosType"), QStringLiteral("0"));
        data(QStringLiteral("Longtitude"), KmlText::fixed(mark.longitude()));
        data(QStringLiteral("Latitude"), KmlText::fixed(mark.latitude()));
        data(QStringLiteral("Altitude"), KmlText::fixed(mark.altitude()));
        data(QStringLiteral("Speed"), KmlText::fixed(mark.speed()));
        data(QStringLiteral("Accuracy"), KmlText::fixed(0));
        // A mark without a valid creation time is written with 0; the field itself is not left
        // out.
        data(QStringLiteral("Time"), QString::number(mark.createTime().isValid()
                                                         ? KmlText::milliseconds(mark.createTime())
                                                         : 0));
        data(QStringLiteral("FileId"), QString::number(file ? file->fileId : 0));
        data(QStringLiteral("FileSize"), QString::number(file ? file->fileSize : 0));
        data(QStringLiteral("FileName"), file ? file->fileName() : QString());
        // "-1" says that files were not asked for, which keeps this apart from 0, the value for a
        // picture or for a mark without a file.
        data(QStringLiteral("FileType"), m_options.withFile ? QString::number(file ? file->fileType : 0)
                                                             : QStringLiteral("-1"));
        // Carries the bare file name, the same as FileName, and not the path on this device.
        data(QStringLiteral("FilePath"), file ? file->fileName() : QString());
        m_xml.endElement();

        // The position is written a second time as a standard Point, so programs that ignore the
        // extended data can still place the mark.
        point(mark.longitude(), mark.latitude(), mark.altitude());
        m_xml.endElement();
    }

    void segmentFolders(const KorvaTrackInfo &info, const TrackSegmentList &segments)
    {
        // Placemarks are grouped by kind, each folder in the order its first segment occurs.
        QList<const TrackSegment *> timed, untimed;
        bool timedFirst = true;
        // The two lists hold pointers into the caller's segment list, so that list has to stay
        // unchanged until both folders are written.
        for (const TrackSegment &segment : segments) {
            const TrackPointsSegment points = segment.pointsSegment();
            // A segment counts as timed only when the source type is not 1, it has points, its
            // first point has a time above 0 and time information is wanted. Only the first
            // point's time is looked at.
            const bool asTrack = info.sourceType() != 1 && points.count > 0 && points[0].time > 0
                                 && m_options.withRouteTimeInfo;
            // Taken when the first timed segment comes after an untimed one. For untimed, timed,
            // untimed the line folder goes first with two segments, then the track folder with
            // one.
            if (asTrack && timed.isEmpty() && !untimed.isEmpty())
                timedFirst = false;
            (asTrack ? timed : untimed).append(&segment);
        }
        if (timedFirst) {
            trackFolder(timed);
            lineFolder(untimed);
        } else {
            lineFolder(untimed);
            trackFolder(timed);
        }
    }

    void trackFolder(const QList<const TrackSegment *> &segments)
    {
        // A kind without segments leaves no empty folder behind.
        if (segments.isEmpty())
            return;
        m_xml.startElement("Folder");
        m_xml.attribute("id", QStringLiteral("VexoTrackFolder"));
        m_xml.textElement("name", QStringLiteral("轨迹"));
        for (const TrackSegment *segment : segments)
            trackPlacemark(segment->pointsSegment());
        m_xml.endElement();
    }

    void lineFolder(const QList<const TrackSegment *> &segments)
    {
        if (segments.isEmpty())
            return;
        m_xml.startElement("Folder");
        m_xml.attribute("id", QStringLiteral("VexoLineStringFolder"));
        m_xml.textElement("name", QStringLiteral("导航线"));
        for (const TrackSegment *segment : segments)
            linePlacemark(segment->pointsSegment());
        m_xml.endElement();
    }

    // Goes over the same points three times: for the speeds, the coordinates and the times.
    // Nothing in the file links the lists but their order, so each pass must write one item per
    // point, skipping none.
    void trackPlacemark(const TrackPointsSegment &points)
    {
        m_xml.startElement("Placemark");
        m_xml.textElement("styleUrl", QStringLiteral("#TrackStyle"));
        m_xml.startElement("gx:Track");

        m_xml.startElement("ExtendedData");
        m_xml.startElement("Data");
        m_xml.plainAttribute("name", m_options.isSportTrack ? "GxSportExtendedData" : "GxTrackExtendedData");
        // Each point adds its speed and a fixed second number, closed by a semicolon: a speed of
        // 1.5 gives "1.500000,0.0;".
        if (points.count > 0) {
            m_xml.startElement("value");
            m_xml.openText();
            m_xml.run(points.count, [&points](TrackXmlWriter &out, qint64 i) {
                out.appendFixed(points[qint32(i)].speed);
                out.appendPlain(",0.0;");
            });
            m_xml.endElement();
        }
        m_xml.endElement();
        m_xml.endElement();

        // All coordinates come first and all times after them; the n-th time belongs to the n-th
        // coordinate.
        m_xml.run(points.count, [&points](TrackXmlWriter &out, qint64 i) {
            const TrackPointRecord &r = points[qint32(i)];
            out.startElement("gx:coord");
            out.openText();
            coordinateTuple(out, r.longitude, r.latitude, r.altitude, ' ');
            out.endElement();
        });
        m_xml.run(points.count, [&points](TrackXmlWriter &out, qint64 i) {
            out.startElement("when");
            out.openText();
            // Rounds down to whole seconds, as dateTimeText does, so 10.9 gives second 10 and -0.5
            // gives -1.
            out.appendDateTime(qint64(std::floor(points[qint32(i)].time)));
            out.endElement();
        });

        m_xml.endElement(); // gx:Track
        m_xml.endElement();
    }

    // All points go into a single coordinates element, commas inside a tuple and a space after it,
    // such as "116.400000,39.900000,50.000000 ". Times and speeds are not written for these
    // segments.
    void linePlacemark(const TrackPointsSegment &points)
    {
        m_xml.startElement("Placemark");
        m_xml.textElement("styleUrl", QStringLiteral("#LineStringStyle"));
        m_xml.startElement("LineString");
        m_xml.startElement("coordinates");
        m_xml.openText();
        m_xml.run(points.count, [&points](TrackXmlWriter &out, qint64 i) {
            const TrackPointRecord &r = points[qint32(i)];
            coordinateTuple(out, r.longitude, r.latitude, r.altitude, ',');
            out.appendPlain(" ");
        });
        m_xml.endElement();
        m_xml.endElement();
        m_xml.endElement();
    }

    TrackXmlWriter m_xml;
    RouteCreateKml::Options m_options;
};

void setError(QString *error, const QString &text)
{
    // The failure is logged even when the caller passes no error string.
    qCWarning(lcKmlWriter).noquote() << "error," << text;
    if (error)
        *error = text;
}

QString temporaryPath(const QString &prefix)
{
    const QString path = LocalFileManager::newTemporaryFileUrlWithPrefix(prefix);
    // The manager's answer may be a file URL, while the file classes used here need a plain path.
    return path.startsWith(QLatin1String("file:")) ? QUrl(path).toLocalFile() : path;
}

// The local file of a mark point's attachment for a package: its own path when the file is
// there, else the full-size copy a cloud download keeps under its server id, else for a
// picture the first local copy of the sizes 92, 91, 34 and 21.
QString kmzSourceFile(const MarkAttachment &file)
{
    const QString local = file.localExistFilePath();
    if (!local.isEmpty())
        return local;
    if (file.fileType == LocalFileManager::Picture && file.fileId > 0) {
        // The order is one of preference: the loop returns at the first copy that exists, so a
        // later number is used only when the earlier ones are not on disk.
        for (int spec : {92, 91, 34, 21}) {
            const QString path = LocalFileManager::pathForFile(file.fileId, 0, spec);
            if (QFileInfo(path).isFile())
                return path;
        }
    }
    return {};
}

} // namespace

bool RouteCreateKml::createKMLFromData(const KorvaTrackDataPtr &data, const QString &path, bool withFile,
                                       bool withRouteTimeInfo, QString *error)
{
    if (!data) {
        setError(error, QStringLiteral("no track to write"));
        return false;
    }
    Options options;
    options.withFile = withFile;
    options.withRouteTimeInfo = withRouteTimeInfo;
    return createKML(data->trackInfo(), data->trackSegments(), data->placeMarks(), path, options, error);
}

bool RouteCreateKml::createSportKMLFromData(const KorvaTrackDataPtr &data, const QString &path, QString *error)
{
    if (!data) {
        setError(error, QStringLiteral("no sport record to write"));
        return false;
    }
    // A sport record always carries its times, and the empty list in the call below leaves out its
    // marks.
    Options options;
    options.isSportTrack = true;
    options.withRouteTimeInfo = true;
    return createKML(data->trackInfo(), data->trackSegments(), {}, path, options, error);
}

QByteArray RouteCreateKml::kmlDocument(const KorvaTrackInfoPtr &info, const TrackSegmentList &segments,
                                       const TrackPointDataList &placeMarks, const Options &options)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // A null info is replaced by an empty record, because the writer dereferences it without a
    // check.
    DocumentWriter(&buffer, options).write(info ? info : KorvaTrackInfo::create(), segments, placeMarks);
    return buffer.data();
}

bool RouteCreateKml::createKML(const KorvaTrackInfoPtr &info, const TrackSegmentList &segments,
                               const TrackPointDataList &placeMarks, const QString &path, const Options &options,
                               QString *error)
{
    if (path.isEmpty()) {
        setError(error, QStringLiteral("no path to write the KML to"));
        return false;
    }
    // Straight into the file beside the destination, which takes the old one's place only
    // once all of it is on disk.
    platform::AtomicFileWriter file(path);
    // When the writer cannot be opened nothing has been written, so there is nothing to cancel.
    if (const platform::WriteResult opened = file.open(); !opened) {
        setError(error, opened.error());
        return false;
    }
    if (!DocumentWriter(file.device(), options).write(info ? info : KorvaTrackInfo::create(), segments, placeMarks)) {
        // The device's reason is read before the writer is cancelled. If it has none, a general
        // message with the path is used.
        const QString refused = file.errorString();
        file.cancel();
        setError(error, refused.isEmpty() ? QStringLiteral("could not write %1").arg(path) : refused);
        return false;
    }
    // A document written in full can still fail here, so success is reported only after the
    // commit.
    if (const platform::WriteResult written = file.commit(); !written) {
        setError(error, written.error());
        return false;
    }
    return true;
}

QString RouteCreateKml::kmzEntryNameForMark(const TrackPointDataPtr &mark)
{
    // A null mark and a mark without an attachment both give an empty name, which the package code
    // treats as nothing to add.
    const std::optional<MarkAttachment> file = mark ? MarkAttachment::fromFileInfo(mark->fileInfo()) : std::nullopt;
    return file ? entryNameForAttachment(*file) : QString();
}

bool RouteCreateKml::createKMZFromData(const KorvaTrackDataPtr &data, const QString &path, QString *error)
{
    if (!data || path.isEmpty()) {
        setError(error, QStringLiteral("no track or no path for the KMZ"));
        return false;
    }
    // The package replaces the destination atomically: a failed write keeps what was there.
    const QString kmlPath = temporaryPath(QStringLiteral("kml"));
    Options options;
    options.withFile = true;
    options.withRouteTimeInfo = true;
    // Makes the mark descriptions refer to package entries instead of server links.
    options.isKmz = true;
    // createKML has already set and logged the error, so it is only passed on.
    if (!createKML(data->trackInfo(), data->trackSegments(), data->placeMarks(), kmlPath, options, error))
        return false;

    QList<platform::ZipSource> sources;
    // The document goes in ahead of the attachments, since KMZ readers take the first KML file of
    // the archive as the main one.
    sources.append({QStringLiteral("doc.kml"), {}, kmlPath});
    QStringList entries;
    for (const TrackPointDataPtr &mark : data->placeMarks()) {
        if (!mark)
            continue;
        const std::optional<MarkAttachment> file = MarkAttachment::fromFileInfo(mark->fileInfo());
        // The 0 only avoids reading a missing record; such a mark is dropped by the test below.
        // Types 0 to 2 are the ones packed, so a track or other file stays out.
        const qint32 type = file ? file->fileType : 0;
        if (!file || type < 0 || type > 2)
            continue;
        // A mark whose file is not on this device is passed over, and the package is still made
        // without it.
        const QString local = kmzSourceFile(*file);
        const QString entry = kmzEntryNameForMark(mark);
        // Two marks sharing one file go in once.
        if (local.isEmpty() || !QFileInfo(local).isFile() || entry.isEmpty() || entries.contains(entry))
            continue;
        entries.append(entry);
        sources.append({entry, {}, local});
    }

    QString zipError;
    const bool ok = platform::Zip::create(path, sources, {}, &zipError);
    // The temporary KML is removed whether or not zipping worked, but not before create returns,
    // as the archive is made from it.
    QFile::remove(kmlPath);
    if (!ok)
        setError(error, zipError.isEmpty() ? QStringLiteral("could not create %1").arg(path) : zipError);
    return ok;
}

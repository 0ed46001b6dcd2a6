/*
 * Brings KML, KMZ and GPX files into the app, from a local file URL to a stored track or a folder
 * of interest points. Each import does its file work on a background queue, in a temporary folder
 * of its own, and returns to the main thread for what it shows. A KMZ is unpacked first and the
 * attachments its marks name are moved into the app's attachment folders; a lone document skips
 * that. Both paths meet in presentParsed, which shows or stores the track, or offers a choice when
 * marks outnumber points.
 */
#include "AppShell/Import/OpenUrlHelper.h"

#include "AppShell/AppShellLogging.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/Paths.h"
#include "Platform/Foundation/Zip.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/Window.h"
#include "Tools/File/LocalFileManager.h"
#include "Tracks/FileFormats/MarkAttachment.h"
#include "Tracks/FileFormats/RouteGPXParser.h"
#include "Tracks/FileFormats/RouteParser.h"
#include "Tracks/Store/TrackDataManager.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QUuid>

using platform::Dispatch;

namespace {

QString tr(const char *key)
{
    return KRLocalizedString(QString::fromUtf8(key));
}

// A folder of its own for one import; nothing of an earlier import is ever in it.
QString freshWorkFolder()
{
    QString base = gTemporaryDirectory();
    if (base.isEmpty())
        base = platform::Paths::tmp();
    const QString folder =
        QDir(base).filePath(QStringLiteral("import_") + QUuid::createUuid().toString(QUuid::WithoutBraces));
    // An empty result means the folder could not be made; both callers turn that into a failed
    // import.
    return QDir().mkpath(folder) ? folder : QString();
}

void removeFolder(const QString &folder)
{
    // QDir takes an empty path as the current directory, so without this test a failed
    // freshWorkFolder would lead to deleting the working directory.
    if (!folder.isEmpty())
        QDir(folder).removeRecursively();
}

// A free name in the attachment folder of the type: the package's own name when nothing has
// it yet, else the name with a counter.
QString freshAttachmentPath(const QString &name, qint32 type)
{
    const QString folder = LocalFileManager::folderUrlForFileType(type);
    if (folder.isEmpty())
        return {};
    QDir().mkpath(folder);
    const QFileInfo info(name);
    QString candidate = name;
    for (int n = 1; QFileInfo::exists(QDir(folder).filePath(candidate)); ++n) {
        // The counter is put on the original name each time, so it does not pile up: with
        // "photo.jpg" and "photo_1.jpg" taken the result is "photo_2.jpg", and "a.b.jpg" becomes
        // "a.b_1.jpg". A name without a suffix gets no trailing dot.
        candidate = info.suffix().isEmpty() ? QStringLiteral("%1_%2").arg(info.completeBaseName()).arg(n)
                                            : QStringLiteral("%1_%2.%3").arg(info.completeBaseName()).arg(n).arg(info.suffix());
    }
    return QDir(folder).filePath(candidate);
}

quint64 pointCount(const KorvaTrackDataPtr &data)
{
    quint64 total = 0;
    for (const TrackSegment &segment : data->trackSegments())
        total += segment.pointCount();
    return total;
}

// Attachments known only by a local name are bound to the files of the package they came
// with; a name the package does not hold binds to nothing, never to some other local file.
void bindLocalAttachments(const KorvaTrackDataPtr &data, const QHash<QString, QString> &packageFiles)
{
    const auto marks = data->mutablePlaceMarksPtr();
    if (!marks)
        return;
    for (const TrackPointDataPtr &mark : *marks) {
        std::optional<MarkAttachment> file = MarkAttachment::fromFileInfo(mark->fileInfo());
        // A mark with a nonzero fileId is not known by local name alone, so its file information
        // stays untouched.
        if (!file || file->fileId != 0)
            continue;
        // The keys are bare file names found on disk, so a stored name with a folder part finds
        // nothing here and does not reach freshAttachmentPath.
        const QString source = packageFiles.value(file->storedName);
        if (source.isEmpty()) {
            mark->setFileInfo(std::nullopt);
            continue;
        }
        const QString target = freshAttachmentPath(file->storedName, file->fileType);
        // The file is moved, not copied: it has to leave the work folder before the caller deletes
        // that folder with everything left in it.
        if (target.isEmpty() || !QFile::rename(source, target)) {
            mark->setFileInfo(std::nullopt);
            continue;
        }
        file->storedPath = target;
        // The target may carry a counter the package's name lacked, so name and size are taken
        // from the moved file. The edits are made on a separate MarkAttachment and reach the mark
        // only through setFileInfo below.
        file->storedName = QFileInfo(target).fileName();
        file->fileSize = QFileInfo(target).size();
        mark->setFileInfo(file->toFileInfo());
    }
}

// What a parse hands back. Callers decide by data, null meaning failure; error only feeds the log,
// while the user sees a fixed text.
struct ParseResult
{
    KorvaTrackDataPtr data;
    QString error;
};

ParseResult parseDocument(const QString &path, int type)
{
    ParseResult result;
    if (type == OpenUrlHelper::GpxFile)
        result.data = RouteGPXParser::loadRouteFromFilePath(path, &result.error);
    else if (type == OpenUrlHelper::KmlFile)
        result.data = RouteParser::loadRouteFromFilePath(path, &result.error);
    else
        result.error = QStringLiteral("not a track file");
    // A file that reads well but is empty counts as a failure. Marks alone are enough, so 0 points
    // with 3 marks passes. Later steps rely on this: data without points has at least one mark.
    if (result.data && pointCount(result.data) == 0 && result.data->placeMarks().isEmpty()) {
        result.data.reset();
        result.error = QStringLiteral("the file holds no track and no point");
    }
    if (!result.data && result.error.isEmpty())
        result.error = QStringLiteral("no file");
    return result;
}

// The KMZ work: unpack with caps, read the document, bring in the attachments it names.
ParseResult unpackAndParse(const QString &incoming, const QString &work, const OpenUrlHelper::PackageLimits &limits)
{
    ParseResult result;
    const QString zip = QDir(work).filePath(QStringLiteral("package.zip"));
    if (!QFile::copy(incoming, zip)) {
        result.error = QStringLiteral("cannot copy %1").arg(QFileInfo(incoming).fileName());
        return result;
    }
    const QString unpacked = QDir(work).filePath(QStringLiteral("package"));
    platform::ZipExtractOptions options;
    // The caps are handed to the extractor rather than checked afterwards, and a failed extraction
    // ends the import before any unpacked file is looked at.
    options.maxTotalBytes = limits.maxTotalBytes;
    options.maxEntryBytes = limits.maxEntryBytes;
    options.maxEntries = limits.maxEntries;
    const platform::ZipExtractResult extracted = platform::Zip::extract(zip, unpacked, options);
    QFile::remove(zip);
    if (!extracted.ok) {
        result.error = extracted.error;
        return result;
    }

    // The document at the top ("doc.kml" first, else the last by name) and the files of the
    // folders whose names end in "files".
    QString document;
    QHash<QString, QString> packageFiles;
    QDir top(unpacked);
    const QFileInfoList entries = top.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks,
                                                    QDir::Name);
    for (const QFileInfo &entry : entries) {
        if (entry.isFile() && entry.suffix().compare(QLatin1String("kml"), Qt::CaseInsensitive) == 0) {
            // Entries come sorted by name and each KML replaces the one before until "doc.kml" is
            // held. With a.kml, doc.kml and z.kml the choice goes from a.kml to doc.kml and stays
            // there; with only a.kml and b.kml it ends at b.kml. The name test is case-sensitive,
            // unlike the suffix test.
            if (document.isEmpty() || QFileInfo(document).fileName() != QLatin1String("doc.kml"))
                document = entry.filePath();
        } else if (entry.isDir() && entry.fileName().endsWith(QLatin1String("files"))) {
            const QFileInfoList files = QDir(entry.filePath()).entryInfoList(QDir::Files | QDir::NoSymLinks, QDir::Name);
            for (const QFileInfo &file : files) {
                // When two folders hold the same file name, the folder that sorts first wins.
                if (!packageFiles.contains(file.fileName()))
                    packageFiles.insert(file.fileName(), file.filePath());
            }
        }
    }
    if (document.isEmpty()) {
        result.error = QStringLiteral("the package holds no KML document");
        return result;
    }
    result = parseDocument(document, OpenUrlHelper::KmlFile);
    // Binding has to happen here, while the unpacked files still exist; a failed parse moves
    // nothing into the attachment folders.
    if (result.data)
        bindLocalAttachments(result.data, packageFiles);
    return result;
}

} // namespace

OpenUrlHelper &OpenUrlHelper::sharedHelper()
{
    return platform::Shared<OpenUrlHelper>::instance();
}

bool OpenUrlHelper::isTrackFileUrl(const QUrl &url)
{
    // Only the path is looked at, so a query does not hide the suffix, and "Trip.GPX" is accepted
    // through the lower-casing.
    const QString suffix = QFileInfo(url.path()).suffix().toLower();
    return suffix == u"kml" || suffix == u"kmz" || suffix == u"gpx";
}

bool OpenUrlHelper::openTrackFileUrl(const QUrl &url)
{
    // False means that nothing was started. True says only that an import is under way; success or
    // failure shows later, through finish.
    if (!isTrackFileUrl(url) || !url.isLocalFile())
        return false;
    const QString suffix = QFileInfo(url.path()).suffix().toLower();
    if (suffix == u"kmz")
        openKmzTrackFile(url);
    else
        openTrackFileAtUrl(url, suffix == u"gpx" ? GpxFile : KmlFile);
    return true;
}

QWidget *OpenUrlHelper::hostView() const
{
    // The key window stands in when no host view is set. The result can still be null, which is
    // why each user of it tests it first.
    if (m_hostView)
        return m_hostView;
    return platform::Window::keyWindow();
}

void OpenUrlHelper::startLoading(const QString &text)
{
    // Workers call this too, so both the lookup of the view and the drawing are moved to the main
    // thread.
    Dispatch::runOnMain([this, text] {
        if (QWidget *view = hostView())
            ViewProgress::startLoadingWithText(view, text);
    });
}

void OpenUrlHelper::stopLoading()
{
    Dispatch::runOnMain([this] {
        if (QWidget *view = hostView())
            ViewProgress::stopLoading(view);
    });
}

void OpenUrlHelper::finish(const QString &message, unsigned status)
{
    Dispatch::runOnMain([this, message, status] {
        if (QWidget *view = hostView())
            ViewProgress::showMessageWithStatus(view, message, status);
        // Sent even when there is no view to show the message on, so listeners do not depend on a
        // window. Callers pass status 1 with success and 2 with failure.
        emit importStepFinished(message);
    });
}

void OpenUrlHelper::openKmzTrackFile(const QUrl &url)
{
    const QString incoming = url.toLocalFile();
    startLoading(tr("正在解析..."));
    // Copied before the work is queued, so a later change of the limits does not touch an import
    // already running. The task holds a plain this, so the helper has to outlive it.
    const PackageLimits limits = m_packageLimits;
    Dispatch::async(platform::QueuePriority::Default, [this, incoming, limits] {
        const QString work = freshWorkFolder();
        ParseResult parsed;
        if (work.isEmpty())
            parsed.error = QStringLiteral("no temporary folder");
        else
            parsed = unpackAndParse(incoming, work, limits);
        // Runs after success and failure alike. By now the parsed data is in memory and bound
        // attachments have been moved out, so nothing still needed is lost.
        removeFolder(work);
        stopLoading();
        if (!parsed.data) {
            qCWarning(lcAppShell).noquote() << "cannot import" << QFileInfo(incoming).fileName() << parsed.error;
            finish(tr("文件解析失败"), 2);
            return;
        }
        // The track is named after the file handed over, not the document inside: "Lake.kmz" gives
        // "Lake" even though its document is "doc.kml".
        presentParsed(parsed.data, QFileInfo(incoming).completeBaseName());
    });
}

void OpenUrlHelper::openTrackFileAtUrl(const QUrl &url, int trackFileType)
{
    const QString incoming = url.toLocalFile();
    startLoading(tr("正在解析..."));
    Dispatch::async(platform::QueuePriority::Default, [this, incoming, trackFileType] {
        // The reader works on a copy: the file handed over stays as it is.
        const QString work = freshWorkFolder();
        ParseResult parsed;
        const QString copy = work.isEmpty() ? QString() : QDir(work).filePath(QFileInfo(incoming).fileName());
        if (copy.isEmpty() || !QFile::copy(incoming, copy))
            parsed.error = QStringLiteral("cannot copy %1").arg(QFileInfo(incoming).fileName());
        else
            parsed = parseDocument(copy, trackFileType);
        removeFolder(work);
        stopLoading();
        if (!parsed.data) {
            qCWarning(lcAppShell).noquote() << "cannot import" << QFileInfo(incoming).fileName() << parsed.error;
            finish(tr("文件解析失败"), 2);
            return;
        }
        // A lone document brings no files: names in it bind to nothing.
        bindLocalAttachments(parsed.data, {});
        presentParsed(parsed.data, QFileInfo(incoming).completeBaseName());
    });
}

void OpenUrlHelper::presentParsed(const KorvaTrackDataPtr &data, const QString &name)
{
    // The name is set before the hop to the main thread, so the detail screen and the import
    // choice both see it.
    data->trackInfo()->setTrackName(name);
    Dispatch::runOnMain([this, data] {
        const quint64 points = pointCount(data);
        const quint64 marks = quint64(data->placeMarks().size());
        // 2 points and 5 marks look like a set of places, so the user chooses; 500 points and 5
        // marks, or 5 of each, are taken as a track. Data without points has marks and so ends up
        // in offerImport as well.
        if (points < marks) {
            offerImport(data);
            return;
        }
        if (m_services.showTrackDetail) {
            m_services.showTrackDetail(data);
            emit importStepFinished(QString());
        } else {
            importTrackForTrackData(data);
        }
    });
}

void OpenUrlHelper::offerImport(const KorvaTrackDataPtr &data)
{
    const bool hasPoints = pointCount(data) > 0;
    // Two placeholders: the first takes the name, the second what the file holds.
    QString text = tr("\"%@\"由%@组成");
    const qsizetype first = text.indexOf(QStringLiteral("%@"));
    text.replace(first, 2, data->trackInfo()->trackName());
    // The search resumes behind the inserted name, so a "%@" inside the name is not taken for the
    // second placeholder. For the name "A%@" put in at index 1 it starts at 4 and finds the real
    // one at 6.
    const qsizetype second = text.indexOf(QStringLiteral("%@"), first + data->trackInfo()->trackName().size());
    if (second >= 0)
        text.replace(second, 2, hasPoints ? tr("轨迹和兴趣点") : tr("兴趣点"));

    QStringList buttons;
    if (hasPoints)
        buttons << tr("仅导入轨迹") << tr("仅导入兴趣点");
    else
        buttons << tr("导入兴趣点");
    // The index follows the order in which the buttons were added: with points 0 is the track and
    // 1 the interest points, without points 0 is the interest points. Any other value, such as the
    // -1 of the cancel action, ends the step with an empty message. Reordering the buttons means
    // changing this too.
    auto choose = [this, data, hasPoints](int index) {
        if (hasPoints && index == 0)
            importTrackForTrackData(data);
        else if ((hasPoints && index == 1) || (!hasPoints && index == 0))
            importInterestPointsForTrackData(data);
        else
            emit importStepFinished(QString());
    };
    if (m_services.chooseImport) {
        m_services.chooseImport(text, buttons, choose);
        return;
    }
    platform::Window *window = platform::Window::keyWindow();
    platform::ViewController *top = window ? window->rootViewController() : nullptr;
    // The root may already be covered by presented screens, so the sheet is shown from the last
    // one in that chain.
    while (top && top->presentedViewController())
        top = top->presentedViewController();
    if (!top) {
        qCWarning(lcAppShell) << "no screen to offer the import on";
        return;
    }
    auto *sheet = new platform::AlertController(text, QString(), platform::AlertController::Style::ActionSheet);
    for (int i = 0; i < buttons.size(); ++i)
        sheet->addAction({buttons[i], platform::AlertAction::Style::Default, [choose, i](const auto &) { choose(i); }});
    sheet->addAction({tr("取消"), platform::AlertAction::Style::Cancel, [choose](const auto &) { choose(-1); }});
    top->presentViewController(sheet, true);
}

void OpenUrlHelper::importTrackForTrackData(const KorvaTrackDataPtr &data)
{
    if (!data)
        return;
    startLoading(tr("正在导入..."));
    // Asked for here, before the background task is queued, so the task works with a fixed answer
    // and does not call the service itself.
    const auto user = m_services.loggedInUser ? m_services.loggedInUser() : std::nullopt;
    Dispatch::async(platform::QueuePriority::Default, [this, data, user] {
        const KorvaTrackInfoPtr info = data->trackInfo();
        info->setSourceType(4);
        // The user becomes the creator only when both creator ids are 0; a track that already
        // names one keeps it, and without a login the fields stay as they are.
        if (info->createrId() == 0 && info->originCreaterId() == 0 && user) {
            info->setCreaterId(user->first);
            info->setCreaterName(user->second);
        }
        const std::shared_ptr<TrackDataManager> store = TrackDataManager::manager();
        bool stored = store->saveTrackData(data);
        // The track data goes first and the record follows only when that worked, so a failed data
        // save leaves no new record from this import. The store mark is set before the record is
        // saved so that the record carries it.
        if (stored) {
            info->setStoreMark(KorvaTrackInfo::StoreMarkTrack);
            stored = store->saveTrackRecord(info) != nullptr;
        }
        stopLoading();
        if (!stored) {
            finish(tr("导入失败"), 2);
            return;
        }
        finish(tr("导入成功"), 1);
        Dispatch::runOnMain([this] {
            if (m_services.showMyTracklist)
                m_services.showMyTracklist();
        });
    });
}

void OpenUrlHelper::importInterestPointsForTrackData(const KorvaTrackDataPtr &data)
{
    if (!data)
        return;
    startLoading(tr("正在导入..."));
    // The task uses a copy of the callbacks, so replacing them meanwhile does not affect it.
    // createInterestPointFolder and addInterestPoints are called on the background queue and must
    // cope with that.
    const Services services = m_services;
    Dispatch::async(platform::QueuePriority::Default, [this, data, services] {
        const QString name = data->trackInfo()->trackName();
        std::optional<QString> folder;
        if (services.createInterestPointFolder) {
            folder = services.createInterestPointFolder(name);
            // No value means the folder was not created and the next name is tried: "Trip", then
            // "Trip_1" up to "Trip_36", 37 attempts in all before the import fails.
            for (int n = 1; !folder && n <= 36; ++n)
                folder = services.createInterestPointFolder(QStringLiteral("%1_%2").arg(name).arg(n));
        }
        if (folder && folder->isEmpty())
            folder = name;
        // The order of the tests matters: the folder is dereferenced only once it is known to
        // exist. A missing callback counts as a failed import, and the dereference after the
        // success message relies on stored having implied a folder.
        const bool stored = folder && services.addInterestPoints
                            && services.addInterestPoints(data->placeMarks(), data, *folder);
        stopLoading();
        if (!stored) {
            finish(tr("导入失败"), 2);
            return;
        }
        finish(tr("导入成功"), 1);
        const QString shown = *folder;
        Dispatch::runOnMain([this, shown] {
            if (m_services.showInterestPointList)
                m_services.showInterestPointList(shown);
        });
    });
}

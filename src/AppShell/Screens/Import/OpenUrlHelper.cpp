/*
 * Turns a KML, GPX or KMZ file into a parsed track and carries it to a screen or into storage.
 * Each public step starts a progress task on the main thread, does its file work on a background
 * queue and returns to the main thread to show the result. Both parse routes meet in
 * presentParsed, which opens the track detail or lets the user choose what to import. The work
 * folder of a package travels along that chain, and whichever step ends the chain has to discard
 * it or move its attachments into storage. The end of a step is reported through
 * importStepFinished, not through return values.
 */
#include "AppShell/Screens/Import/OpenUrlHelper.h"

#include "AppShell/Services/AppShellLogging.h"
#include "Base/Navigation/AppNavigation.h"
#include "Controls/Overlays/TaskProgressView.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Account/Services/AccountManager.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/Zip.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/Window.h"
#include "Points/Services/Model/InterestPointData.h"
#include "Points/Services/Store/KDInterestedPointManager.h"
#include "Tracks/Services/FileFormats/RouteGPXParser.h"
#include "Tracks/Services/FileFormats/RouteParser.h"
#include "Tracks/Services/Store/TrackDataManager.h"
#include "Outings/Services/Events/ActivityManager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <optional>

using platform::Dispatch;

namespace {

using platform::keytext::text;

// Adds up the points of all segments, so a track split into segments of 3 and 4 points counts 7.
// The data must not be null; segments without points add nothing.
quint64 pointCount(const KorvaTrackDataPtr &data)
{
    quint64 total = 0;
    for (const TrackSegment &segment : data->trackSegments())
        total += segment.pointCount();
    return total;
}

// The outcome of reading one file. Callers test data alone: a null pointer means failure, and
// error then holds the reason for the log, while empty only picks the message the user sees.
struct ParseResult
{
    KorvaTrackDataPtr data;
    QString error;
    bool empty = false; // a KML or GPX document read well, without a point or a mark
};

// What the user is told when a file gives nothing to import.
QString failureMessage(const ParseResult &parsed)
{
    return text(parsed.empty ? "文件中没有轨迹" : "文件解析失败");
}

// Reads one document with the reader for its type. On return either data is set or error is not
// empty, whatever the reader itself reported.
ParseResult parseDocument(const QString &path, int type)
{
    ParseResult result;
    if (type == OpenUrlHelper::GpxFile)
        result.data = RouteGPXParser::loadRouteFromFilePath(path, &result.error);
    else if (type == OpenUrlHelper::KmlFile)
        result.data = RouteParser::loadRouteFromFilePath(path, &result.error);
    else
        result.error = QStringLiteral("not a track file");
    // A document with marks but no track points is still worth importing; only one with neither
    // counts as empty.
    if (result.data && pointCount(result.data) == 0 && result.data->placeMarks().isEmpty()) {
        // Dropping the data makes an empty document fail like an unreadable one, so callers need
        // no second test.
        result.data.reset();
        result.error = QStringLiteral("the file holds no track and no point");
        result.empty = true;
    }
    // Covers a reader that returned nothing and gave no reason.
    if (!result.data && result.error.isEmpty())
        result.error = QStringLiteral("no file");
    return result;
}

// The package's document: "doc.kml" at the top, else the last KML file at the top by name.
QString documentEntry(const QList<platform::ZipEntry> &entries)
{
    QStringList names;
    for (const platform::ZipEntry &entry : entries) {
        // Entries inside folders are passed over, so a KML file stored among the attachments is
        // never taken for the document. The extension may be in any case.
        if (!entry.isDirectory && !entry.name.contains(u'/')
            && QFileInfo(entry.name).suffix().compare(QLatin1String("kml"), Qt::CaseInsensitive) == 0)
            names.append(entry.name);
    }
    // This match is case-sensitive: "Doc.kml" gets no preference and takes part in the sort below
    // like any other name.
    if (names.contains(QStringLiteral("doc.kml")))
        return QStringLiteral("doc.kml");
    // With "a.kml" and "b.kml" at the top, "b.kml" is taken. Sorting makes the choice independent
    // of the order of entries in the archive.
    std::sort(names.begin(), names.end());
    return names.isEmpty() ? QString() : names.last();
}

// The KMZ work: unpack with caps, read the document, bind the attachments it names to the
// unpacked files (they stay in the work folder until the import is confirmed). The document
// has a cap of its own: a long track is large, and the reader holds only the points it keeps.
ParseResult unpackAndParse(const QString &incoming, const QString &work, const OpenUrlHelper::PackageLimits &limits)
{
    ParseResult result;
    const QString zip = QDir(work).filePath(QStringLiteral("package.zip"));
    if (!QFile::copy(incoming, zip)) {
        result.error = QStringLiteral("cannot copy %1").arg(QFileInfo(incoming).fileName());
        return result;
    }
    // Common exit for failures before the document is read: removes the archive copy and returns a
    // result without data. Unpacked files may remain, and the caller clears them by discarding the
    // work folder.
    const auto finish = [&zip, &result](const QString &error) {
        QFile::remove(zip);
        result.error = error;
        return result;
    };
    QString listError;
    const std::optional<QList<platform::ZipEntry>> listed = platform::Zip::list(zip, &listError);
    if (!listed)
        return finish(listError);
    const QString documentName = documentEntry(*listed);
    if (documentName.isEmpty())
        return finish(QStringLiteral("the package holds no KML document"));

    const QString unpacked = QDir(work).filePath(QStringLiteral("package"));
    platform::ZipExtractOptions options;
    // Two passes over the same archive give the document and the other entries separate limits.
    // With the defaults the first pass allows a document of 4 GiB, while the second holds the rest
    // to 512 MiB together and 256 MiB for one entry.
    options.maxTotalBytes = limits.maxDocumentBytes;
    options.maxEntryBytes = limits.maxDocumentBytes;
    options.maxEntries = limits.maxEntries;
    options.accept = [&documentName](const QString &entry) { return entry == documentName; };
    platform::ZipExtractResult extracted = platform::Zip::extract(zip, unpacked, options);
    // The second pass runs only if the document came out, and it overwrites extracted, so the
    // check below covers both passes.
    if (extracted.ok) {
        options.maxTotalBytes = limits.maxTotalBytes;
        options.maxEntryBytes = limits.maxEntryBytes;
        options.accept = [&documentName](const QString &entry) { return entry != documentName; };
        extracted = platform::Zip::extract(zip, unpacked, options);
    }
    if (!extracted.ok)
        return finish(extracted.error);
    // The archive copy is no longer needed once everything is unpacked, so it does not take up
    // disk space while the document is read.
    QFile::remove(zip);

    // The files of the folders at the top whose names end in "files".
    QHash<QString, QString> packageFiles;
    // Sorted by name, so that which file wins a shared name does not depend on the file system's
    // order. Symbolic links are skipped here and in the inner listing.
    const QFileInfoList folders = QDir(unpacked).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks,
                                                               QDir::Name);
    for (const QFileInfo &folder : folders) {
        if (!folder.fileName().endsWith(QLatin1String("files")))
            continue;
        const QFileInfoList files = QDir(folder.filePath()).entryInfoList(QDir::Files | QDir::NoSymLinks, QDir::Name);
        for (const QFileInfo &file : files) {
            // Attachments are looked up by bare file name, so the first one found keeps the name:
            // with "a.jpg" in both "files" and "myfiles", the one in "files" is bound.
            if (!packageFiles.contains(file.fileName()))
                packageFiles.insert(file.fileName(), file.filePath());
        }
    }
    result = parseDocument(QDir(unpacked).filePath(documentName), OpenUrlHelper::KmlFile);
    if (result.data)
        ImportWorkFolder::bindLocalAttachments(result.data, packageFiles);
    return result;
}

// The logged-in user's id and display name; none while nobody is logged in.
std::optional<std::pair<qint64, QString>> loggedInUser()
{
    const KorvaIMPositionUserInfoPtr user = AccountManager::currentLoginUserInfo();
    if (!user)
        return std::nullopt;
    return std::make_pair(user->uid, user->displayName());
}

// A new top folder of interest points named after the track, else with the first free suffix
// "_1" to "_36"; null when all 37 names are taken.
KRDirectoryPtr createInterestPointFolder(KDInterestedPointManager &store, const QString &name)
{
    const KRDirectoryPtr top = store.interestPointTopDirectory();
    if (!top)
        return nullptr;
    KRDirectoryPtr folder = store.createDirectoryWithName(name, top, false);
    for (int n = 1; !folder && n <= 36; ++n)
        folder = store.createDirectoryWithName(QStringLiteral("%1_%2").arg(name).arg(n), top, false);
    return folder;
}

} // namespace

// Background steps capture this helper by plain pointer, so it has to outlive every import it has
// started.
OpenUrlHelper &OpenUrlHelper::sharedHelper()
{
    return platform::Shared<OpenUrlHelper>::instance();
}

bool OpenUrlHelper::isTrackFileUrl(const QUrl &url)
{
    const QString suffix = QFileInfo(url.path()).suffix().toLower();
    return suffix == u"kml" || suffix == u"kmz" || suffix == u"gpx";
}

// True means that an import was started, not that it succeeded. A track file URL that is not local
// gives false, since the steps below copy from a path on disk.
bool OpenUrlHelper::openTrackFileUrl(const QUrl &url)
{
    if (!isTrackFileUrl(url) || !url.isLocalFile())
        return false;
    const QString suffix = QFileInfo(url.path()).suffix().toLower();
    if (suffix == u"kmz")
        openKmzTrackFile(url);
    else
        openTrackFileAtUrl(url, suffix == u"gpx" ? GpxFile : KmlFile);
    return true;
}

// May return null when no view was set and no window is active, so callers check the result before
// showing anything.
QWidget *OpenUrlHelper::hostView() const
{
    if (m_hostView)
        return m_hostView;
    return platform::Window::keyWindow();
}

// The task is created and returned even without a view to show it in, so callers can end it
// without a check.
LongTaskPtr OpenUrlHelper::startTask(const QString &text)
{
    LongTaskPtr task = LongTask::create(text, TaskCancel::None);
    if (QWidget *view = hostView())
        TaskProgressView::showInView(view, task);
    return task;
}

void OpenUrlHelper::finish(const LongTaskPtr &task, const QString &message, MessageStatus status)
{
    const bool failed = status == MessageStatus::Failed || status == MessageStatus::Error;
    if (failed)
        task->fail(message);
    else
        task->finish();
    // Widgets may be touched only on the main thread, while the imports call this from the
    // background queue. The signal goes out even when there is no view, so a listener still learns
    // that the step ended.
    Dispatch::runOnMain([this, message, status, failed] {
        if (QWidget *view = hostView(); view && !failed)
            ViewProgress::showMessageWithStatus(view, message, status);
        emit importStepFinished(message);
    });
}

// Call on the main thread, as the progress view is shown before the work is queued. On success the
// work folder is handed on undiscarded, because the bound attachments still lie in it.
void OpenUrlHelper::openKmzTrackFile(const QUrl &url)
{
    const QString incoming = url.toLocalFile();
    const LongTaskPtr task = startTask(text("正在解析..."));
    // Copied before queueing, so a later setPackageLimits does not affect an import already
    // running.
    const PackageLimits limits = m_packageLimits;
    Dispatch::async(platform::QueuePriority::Default, [this, task, incoming, limits] {
        const ImportWorkFolderPtr work = ImportWorkFolder::create();
        ParseResult parsed;
        if (!work)
            parsed.error = QStringLiteral("no temporary folder");
        else
            parsed = unpackAndParse(incoming, work->path(), limits);
        if (!parsed.data) {
            if (work)
                work->discard();
            // Logs only the file name, not the folder it came from.
            qCWarning(lcAppShell).noquote() << "cannot import" << QFileInfo(incoming).fileName() << parsed.error;
            finish(task, failureMessage(parsed), MessageStatus::Failed);
            return;
        }
        // Ends the task directly rather than through finish(), which would show a message and emit
        // the signal too early; the screen or choice that follows emits it.
        task->finish();
        presentParsed(parsed.data, QFileInfo(incoming).completeBaseName(), work);
    });
}

// Unlike the package route, the work folder is gone before the result is shown: the parsed data
// needs no file from it. The file type comes from the caller and is not checked against the name.
void OpenUrlHelper::openTrackFileAtUrl(const QUrl &url, int trackFileType)
{
    const QString incoming = url.toLocalFile();
    const LongTaskPtr task = startTask(text("正在解析..."));
    Dispatch::async(platform::QueuePriority::Default, [this, task, incoming, trackFileType] {
        // The reader works on a copy: the file handed over stays as it is.
        const ImportWorkFolderPtr work = ImportWorkFolder::create();
        ParseResult parsed;
        // An empty path stands for a missing work folder, so that case and a failed copy share one
        // error branch.
        const QString copy = work ? QDir(work->path()).filePath(QFileInfo(incoming).fileName()) : QString();
        if (copy.isEmpty() || !QFile::copy(incoming, copy))
            parsed.error = QStringLiteral("cannot copy %1").arg(QFileInfo(incoming).fileName());
        else
            parsed = parseDocument(copy, trackFileType);
        if (work)
            work->discard();
        if (!parsed.data) {
            qCWarning(lcAppShell).noquote() << "cannot import" << QFileInfo(incoming).fileName() << parsed.error;
            finish(task, failureMessage(parsed), MessageStatus::Failed);
            return;
        }
        task->finish();
        // A lone document brings no files: names in it bind to nothing.
        ImportWorkFolder::bindLocalAttachments(parsed.data, {});
        presentParsed(parsed.data, QFileInfo(incoming).completeBaseName(), nullptr);
    });
}

// Runs on the background queue. The name is set before the switch to the main thread and replaces
// any name read from the document; "north.ridge.kmz" gives "north.ridge".
void OpenUrlHelper::presentParsed(const KorvaTrackDataPtr &data, const QString &name,
                                  const ImportWorkFolderPtr &attachments)
{
    data->trackInfo()->setTrackName(name);
    Dispatch::runOnMain([this, data, attachments] {
        const quint64 points = pointCount(data);
        const quint64 marks = quint64(data->placeMarks().size());
        // Compares track points with marks: 0 points and 3 marks, or 2 points and 5 marks, lead to
        // the choice, while 800 points and 5 marks open the detail. Equal counts open the detail
        // too.
        if (points < marks) {
            offerImport(data, attachments);
            return;
        }
        if (m_services.showTrackDetail) {
            m_services.showTrackDetail(data, attachments);
        } else {
            // With no screen to take over the work folder, it has to be discarded here.
            qCWarning(lcAppShell) << "no track detail screen to show an imported track on";
            if (attachments)
                attachments->discard();
        }
        emit importStepFinished(QString());
    });
}

// Needs the main thread. Every way out settles the work folder: an import takes it over, while
// cancelling or having no screen discards it.
void OpenUrlHelper::offerImport(const KorvaTrackDataPtr &data, const ImportWorkFolderPtr &attachments)
{
    const bool hasPoints = pointCount(data) > 0;
    // Two placeholders: the first takes the name, the second what the file holds.
    QString text = platform::keytext::text("\"%@\"由%@组成");
    const qsizetype first = text.indexOf(QStringLiteral("%@"));
    text.replace(first, 2, data->trackInfo()->trackName());
    // The search resumes behind the inserted name, so a "%@" inside the name is left alone. With
    // the placeholder at 1 and the name "A%@B", it starts at 5.
    const qsizetype second = text.indexOf(QStringLiteral("%@"), first + data->trackInfo()->trackName().size());
    if (second >= 0)
        text.replace(second, 2, hasPoints ? platform::keytext::text("轨迹和兴趣点") : platform::keytext::text("兴趣点"));

    QStringList buttons;
    // The order of the buttons is what choose() relies on: with points, 0 is the track and 1 the
    // interest points; without points, 0 is the interest points. Change both together.
    if (hasPoints)
        buttons << platform::keytext::text("仅导入轨迹") << platform::keytext::text("仅导入兴趣点");
    else
        buttons << platform::keytext::text("导入兴趣点");
    auto choose = [this, data, hasPoints, attachments](int index) {
        if (hasPoints && index == 0) {
            importTrackForTrackData(data, attachments);
        } else if ((hasPoints && index == 1) || (!hasPoints && index == 0)) {
            importInterestPointsForTrackData(data, attachments);
        } else {
            if (attachments)
                attachments->discard();
            emit importStepFinished(QString());
        }
    };
    platform::Window *window = platform::Window::keyWindow();
    platform::ViewController *top = window ? window->rootViewController() : nullptr;
    // Climbs to the screen presented last, since a screen that already presents another cannot
    // present the sheet.
    while (top && top->presentedViewController())
        top = top->presentedViewController();
    if (!top) {
        qCWarning(lcAppShell) << "no screen to offer the import on";
        // -1 matches no button, so this takes the same path as cancelling: the work folder goes
        // and the signal is emitted.
        choose(-1);
        return;
    }
    auto *sheet = new platform::AlertController(text, QString(), platform::AlertController::Style::ActionSheet);
    for (int i = 0; i < buttons.size(); ++i)
        sheet->addAction({buttons[i], platform::AlertAction::Style::Default, [choose, i](const auto &) { choose(i); }});
    sheet->addAction({platform::keytext::text("取消"), platform::AlertAction::Style::Cancel, [choose](const auto &) { choose(-1); }});
    top->presentViewController(sheet, true);
}

// Moves the attachments, saves the track data, then the record, and undoes these steps if one
// fails. Null data returns at once, without a task or a signal.
void OpenUrlHelper::importTrackForTrackData(const KorvaTrackDataPtr &data, const ImportWorkFolderPtr &attachments)
{
    if (!data)
        return;
    const LongTaskPtr task = startTask(text("正在导入..."));
    Dispatch::async(platform::QueuePriority::Default, [this, task, data, attachments] {
        // The returned paths are kept because a failed import needs them to remove exactly the
        // files it added.
        const QStringList movedFiles = attachments ? attachments->moveAttachmentsIntoStorage(data) : QStringList();
        const KorvaTrackInfoPtr info = data->trackInfo();
        info->setSourceType(4);
        const auto user = loggedInUser();
        // The user is entered as creator only when the track names none: if either id is set, the
        // existing creator stays.
        if (info->createrId() == 0 && info->originCreaterId() == 0 && user) {
            info->setCreaterId(user->first);
            info->setCreaterName(user->second);
        }
        const std::shared_ptr<TrackDataManager> store = TrackDataManager::manager();
        // Read before anything is saved, so it tells whether the record existed before this
        // import. The rollback below deletes only a new record, never one the user already had.
        const bool isNew = info->storeID().isEmpty();
        // A new record is stored only with both of its files written.
        bool stored = store && store->saveTrackData(data);
        if (stored) {
            // The outing a track belongs to travels in its record ("activityInfo") too.
            info->setStoreMark(KorvaTrackInfo::StoreMarkTrack);
            stored = store->saveTrackRecord(info) != nullptr;
            // Its files and attachments go with it; a refused removal leaves a row without an
            // outing, which the failure below still reports.
            if (!stored && isNew)
                std::ignore = store->deleteTrackRecord(info);
        }
        if (!stored) {
            // All or nothing: what this import put into storage goes again.
            ImportWorkFolder::removeStoredAttachments(movedFiles);
            finish(task, text("导入失败"), MessageStatus::Failed);
            return;
        }
        // The track's event joins the event store only with the track stored; the user is
        // asked before it replaces or joins stored groups of that event.
        if (const KROutdoorActivityInfoPtr event = ActivityManager::activityFromTrackOuting(info->activityInfo()))
            ActivityManager::sharedManager().saveAndUpdateOutdoorActivity(event, true);
        finish(task, text("导入成功"), MessageStatus::Success);
        Dispatch::runOnMain([] {
            if (AppNavigation *navigation = AppNavigation::current())
                navigation->showMyTracklistViewController();
            else
                qCWarning(lcAppShell) << "no navigation to show the track list with";
        });
    });
}

// Creates the folder, moves the attachments, builds a point from each mark, stores the points and
// assigns them to the folder. A failure after the folder exists undoes the steps in turn.
void OpenUrlHelper::importInterestPointsForTrackData(const KorvaTrackDataPtr &data,
                                                     const ImportWorkFolderPtr &attachments)
{
    if (!data)
        return;
    const LongTaskPtr task = startTask(text("正在导入..."));
    Dispatch::async(platform::QueuePriority::Default, [this, task, data, attachments] {
        const QString name = data->trackInfo()->trackName();
        const std::shared_ptr<KDInterestedPointManager> store = KDInterestedPointManager::manager();
        // The folder comes before the attachments are moved, so if it cannot be made, discarding
        // the work folder is all the cleanup needed.
        const KRDirectoryPtr folder = store ? createInterestPointFolder(*store, name) : nullptr;
        if (!folder) {
            if (attachments)
                attachments->discard();
            finish(task, text("导入失败"), MessageStatus::Failed);
            return;
        }
        // The folder may have got a suffix, such as "Ridge_1" for a track named "Ridge". The
        // points and the list shown at the end must use that name, not the track's.
        const QString folderName = folder->name().isEmpty() ? name : folder->name();
        const QStringList movedFiles = attachments ? attachments->moveAttachmentsIntoStorage(data) : QStringList();

        const auto user = loggedInUser();
        InterestPointList points;
        for (const TrackPointDataPtr &mark : data->placeMarks()) {
            InterestPointDataPtr point = mark ? InterestPointData::initWithTrackPoint(*mark, data.get()) : nullptr;
            if (!point)
                continue;
            point->setFolderId(folderName);
            if (user)
                point->setCreaterId(user->first);
            points.append(point);
        }
        // All or none, then into their folder.
        const bool added = !points.isEmpty() && store->addInterestPoints(points);
        const bool stored = added && store->movePointsToDirectory(points, folder);
        // Every point holds a copy of its own; the marks' files were only on their way.
        QStringList unused = movedFiles;
        // Strikes out each moved file that a point still refers to. If a, b and c were moved and a
        // point uses b, only a and c are removed.
        for (const InterestPointDataPtr &point : std::as_const(points)) {
            for (const KorvaFileInfoPtr &file : point->allAttachments())
                unused.removeAll(file->storedPath());
        }
        ImportWorkFolder::removeStoredAttachments(unused);
        if (!stored) {
            // All or nothing: the points that were kept, their folder and their files go again.
            for (const InterestPointDataPtr &point : std::as_const(points)) {
                // A store address shows that the point reached the database, so it is taken back
                // through the store. A point without one has only files, which are removed
                // directly below.
                if (!point->dataBaseStoreUrl().isEmpty()) {
                    if (!store->deletePointByURIRepresentation(point->dataBaseStoreUrl()))
                        qCWarning(lcAppShell) << "an imported interest point could not be taken back";
                    continue;
                }
                for (const KorvaFileInfoPtr &file : point->allAttachments()) {
                    if (file->fileID() == 0 && !file->storedPath().isEmpty())
                        QFile::remove(file->storedPath());
                }
            }
            // Comes after the points are taken back, so the folder is removed last.
            if (!store->removeDirectory(folder))
                qCWarning(lcAppShell) << "the folder of a refused import could not be removed";
        }
        if (!stored) {
            finish(task, text("导入失败"), MessageStatus::Failed);
            return;
        }
        finish(task, text("导入成功"), MessageStatus::Success);
        // Queued after finish(), and only on success, so the list never opens on a folder that was
        // rolled back.
        Dispatch::runOnMain([this, folderName] {
            if (m_services.showInterestPointList)
                m_services.showInterestPointList(folderName);
        });
    });
}

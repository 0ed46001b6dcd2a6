/*
 * Decides where files live on the device and saves, loads, moves and measures them there.
 * initFileDirectories must run first: until then the documents folder is unknown, and the path
 * builders answer with an empty path that the savers refuse. A type code is looked up in one table
 * for its folder, prefix and extension, pathForFile joins these with the id, and the functions
 * that work by id start from that path. The folder paths sit in one shared struct, read and set
 * under short locks.
 */
#include "Core/Files/LocalFileManager.h"

#include "Core/Network/RemoteImage/RemoteImageLoader.h"
#include "Core/Network/RemoteImage/ScaledPicture.h"

#include "Platform/Foundation/AtomicFile.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Paths.h"
#include "Platform/Foundation/Shared.h"
#include "Platform/Foundation/Zip.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QLoggingCategory>
#include <QMutex>
#include <QPainter>
#include <QPointer>
#include <QRandomGenerator>
#include <QScreen>
#include <QUuid>

#include <dirent.h>
#include <sys/stat.h>

#include <optional>
#include <string>

Q_LOGGING_CATEGORY(lcFiles, "pendari.files")

namespace {

// Guarded by its mutex, which is not recursive: a function holding it must not call read or
// anything built on it, such as documentsSub or gDocumentDirectory, or it would hang.
struct FileLayout
{
    QMutex mutex;
    bool initialised = false;
    QString temporary, application, documents;
    std::optional<qint64> userId;
    QString caches, importFolder, exportFolder;
};

FileLayout &layout() { return platform::Shared<FileLayout>::instance(); }

// The member pointer picks the field, and the text is copied out while the lock is held, so
// callers get no reference into the shared struct.
QString read(QString FileLayout::*member)
{
    FileLayout &l = layout();
    QMutexLocker lock(&l.mutex);
    return l.*member;
}

QString documentsSub(const char *name)
{
    const QString documents = read(&FileLayout::documents);
    return documents.isEmpty() ? QString() : QDir(documents).filePath(QString::fromLatin1(name));
}

struct TypeInfo
{
    qint32 type;
    const char *folder;
    const char *prefix;
    const char *extension;
};

// Types 128 and 129 share a folder, where prefix and extension tell their files apart. A new
// folder here must also join the list in initFileDirectories, since writeAtomically refuses a
// folder that does not exist.
const TypeInfo kTypes[] = {
    {0, "image", "pic_", "png"},
    {1, "voice", "voice_", "amr"},
    {2, "video", "file_", "3gp"},
    {3, "myKmlFiles", "track_", "kml"},
    {4, "other", "", ""},
    {128, "contourFiles", "tif_", "TIF"},
    {129, "contourFiles", "shapFile_", "shp"},
    {131, "roadNetworkFiles", "road_", "zip"},
};

// The codes jump from 4 to 128, so the table is searched, not indexed. An unknown code gives null,
// which the callers turn into an empty text.
const TypeInfo *typeInfo(qint32 type)
{
    for (const TypeInfo &info : kTypes) {
        if (info.type == type)
            return &info;
    }
    return nullptr;
}

bool writeAtomically(const QString &path, const QByteArray &data)
{
    // The managed folders are made at start-up: a file is never written into one that a name
    // would make up.
    if (path.isEmpty() || !QFileInfo(QFileInfo(path).absolutePath()).isDir())
        return false;
    return platform::writeFileAtomically(path, data).ok(); // the writer logs why not
}

// saveImage stores these JPEG bytes under names the table ends in png, so the extension does not
// tell the encoding. A null image leaves the bytes empty.
QByteArray jpeg(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 67);
    return bytes;
}

qreal screenScale()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->devicePixelRatio() : 1.0;
}

// Never up: an image no wider than the width keeps its size.
QImage scaledToWidth(const QImage &image, int width)
{
    // The target width is in logical pixels: at a screen ratio of 2, an image 4000 pixels wide
    // limited to 1024 becomes 2048 pixels wide, and the ratio set on it makes it lay out at 1024.
    const qreal scale = screenScale();
    QImage out;
    if (image.width() <= width)
        out = image.copy();
    else
        out = image.scaledToWidth(qRound(width * scale), Qt::SmoothTransformation);
    if (out.isNull())
        qCWarning(lcFiles) << "could not scale image";
    else if (image.width() > width)
        out.setDevicePixelRatio(scale);
    return out;
}

// Covers the square and cuts the overflow evenly from both sides.
QImage coverCropped(const QImage &image, int side)
{
    if (image.isNull()) {
        qCWarning(lcFiles) << "could not scale image";
        return {};
    }
    // A 600 × 400 image for side 150 first becomes 225 × 150; the cut then starts at (225 - 150) /
    // 2 = 37 and leaves 150 × 150.
    const QImage scaled = image.scaled(side, side, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    QImage out = scaled.copy((scaled.width() - side) / 2, (scaled.height() - side) / 2, side, side);
    if (out.isNull())
        qCWarning(lcFiles) << "could not scale image";
    return out;
}

// Adds up a folder recursively, counting each subfolder's own entry but not the top folder's.
// Folders that cannot be opened and entries that cannot be examined lower the sum without any
// error.
qint64 folderSize(const std::string &path)
{
    DIR *dir = ::opendir(path.c_str());
    if (!dir)
        return 0;
    qint64 total = 0;
    while (const dirent *entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        // No fixed buffer: deep paths are measured like any other.
        const std::string full = path + (path.empty() || path.back() != '/' ? "/" : "") + name;
        // lstat does not follow links: a link counts with its own size, and one pointing back up
        // the tree cannot cause endless recursion.
        struct stat info;
        if (::lstat(full.c_str(), &info) != 0)
            continue;
        if (S_ISDIR(info.st_mode))
            total += folderSize(full) + info.st_size;
        else if (S_ISREG(info.st_mode) || S_ISLNK(info.st_mode))
            total += info.st_size;
    }
    ::closedir(dir);
    return total;
}

} // namespace

QString gTemporaryDirectory() { return read(&FileLayout::temporary); }
QString gApplicationDirectory() { return read(&FileLayout::application); }
QString gDocumentDirectory() { return read(&FileLayout::documents); }
QString gBehaviorLogDirectory() { return documentsSub("behaviorLogs"); }
QString gContourFileDirectory() { return documentsSub("contourFiles"); }
QString gRoadNetworkFileDirectory() { return documentsSub("roadNetworkFiles"); }
QString gRecordingDirectory() { return documentsSub("recordings"); }
QString gGeneratedFileDirectory() { return documentsSub("generatedFiles"); }

// Takes the lock itself because the user id and the documents folder must be read together. For
// user 42 the path ends in user42; it is empty until createUserDirectoryForUser has set an id.
QString gUserDirectory()
{
    FileLayout &l = layout();
    QMutexLocker lock(&l.mutex);
    if (!l.userId || l.documents.isEmpty())
        return {};
    return QDir(l.documents).filePath(QStringLiteral("user%1").arg(*l.userId));
}

void LocalFileManager::initFileDirectories()
{
    FileLayout &l = layout();
    {
        // The lock ends with this block, because the log line and documentsSub below take it
        // again.
        QMutexLocker lock(&l.mutex);
        l.temporary = platform::Paths::tmp();
        l.application = QDir(platform::Paths::home()).filePath(QStringLiteral("Applications"));
        l.documents = platform::Paths::documents();
        l.initialised = true;
    }
    qCInfo(lcFiles).noquote() << QStringLiteral("gDocumentDirectory = %1").arg(gDocumentDirectory());
    for (const char *name : {"behaviorLogs", "contourFiles", "roadNetworkFiles", "recordings", "myKmlFiles",
                             "generatedFiles", "image", "voice", "video", "other"})
        createDirectoryIfNotExisted(documentsSub(name));
}

QString LocalFileManager::createUserDirectoryForUser(qint64 userId)
{
    {
        // The lock must be released before gUserDirectory takes it again. Without a documents
        // folder the current user stays unchanged.
        FileLayout &l = layout();
        QMutexLocker lock(&l.mutex);
        if (l.documents.isEmpty())
            return {};
        l.userId = userId;
    }
    const QString folder = gUserDirectory();
    QDir().mkpath(folder);
    return folder;
}

QString LocalFileManager::documentDirectory() { return gDocumentDirectory(); }
QString LocalFileManager::applicationDirectory() { return gApplicationDirectory(); }

QString LocalFileManager::homeDirectory()
{
    // Home is derived as the parent of the application folder, so it is empty until
    // initFileDirectories has run.
    const QString application = gApplicationDirectory();
    return application.isEmpty() ? QString() : QFileInfo(application).path();
}

QString LocalFileManager::cacheFolderPath()
{
    FileLayout &l = layout();
    QMutexLocker lock(&l.mutex);
    // Asked for on first use, so this does not depend on initFileDirectories; an empty answer is
    // asked for again next time.
    if (l.caches.isEmpty())
        l.caches = platform::Paths::caches();
    return l.caches;
}

QString LocalFileManager::importCacheFolderUrl()
{
    QString folder = read(&FileLayout::importFolder);
    // Made and remembered on first use. The lock is not held in between, so two threads may both
    // get here; they work out the same path and store the same value. An empty path is not
    // remembered.
    if (folder.isEmpty() && !(folder = documentsSub("kmlImport")).isEmpty()) {
        createDirectoryIfNotExisted(folder);
        QMutexLocker lock(&layout().mutex);
        layout().importFolder = folder;
    }
    return folder;
}

QString LocalFileManager::exportCacheFolderUrl()
{
    QString folder = read(&FileLayout::exportFolder);
    // Works as importCacheFolderUrl does, with its own folder and its own remembered path.
    if (folder.isEmpty() && !(folder = documentsSub("kmlExport")).isEmpty()) {
        createDirectoryIfNotExisted(folder);
        QMutexLocker lock(&layout().mutex);
        layout().exportFolder = folder;
    }
    return folder;
}

QString LocalFileManager::folderUrlForFileType(qint32 type)
{
    const TypeInfo *info = typeInfo(type);
    return info ? documentsSub(info->folder) : QString();
}

QString LocalFileManager::prefixForDownloadedFileOfType(qint32 type)
{
    const TypeInfo *info = typeInfo(type);
    return info ? QString::fromLatin1(info->prefix) : QString();
}

QString LocalFileManager::extentionForDownloadedFileOfType(qint32 type)
{
    const TypeInfo *info = typeInfo(type);
    return info ? QString::fromLatin1(info->extension) : QString();
}

// Picture 57 is pic_57.png under size code 0 and pic_57_21.png under code 21; for voice 57 the
// code is ignored and the name is voice_57.amr. Id 0 or an unknown type gives an empty path.
QString LocalFileManager::pathForFile(qint64 fileId, qint32 type, qint32 spec)
{
    const QString folder = folderUrlForFileType(type);
    if (fileId == 0 || folder.isEmpty())
        return {};
    const QString prefix = prefixForDownloadedFileOfType(type);
    const QString extension = extentionForDownloadedFileOfType(type);
    // Only pictures keep one copy per size code.
    const QString name = (type != Picture || spec == 0)
                             ? QStringLiteral("%1%2.%3").arg(prefix).arg(fileId).arg(extension)
                             : QStringLiteral("%1%2_%3.%4").arg(prefix).arg(fileId).arg(spec).arg(extension);
    return QDir(folder).filePath(name);
}

QString LocalFileManager::pathForFileId(qint64 fileId, qint32 type) { return pathForFile(fileId, type, 0); }
QString LocalFileManager::pathForImage(qint64 fileId, qint32 spec) { return pathForFile(fileId, Picture, spec); }
QString LocalFileManager::voicePathOfFileID(qint64 fileId) { return pathForFile(fileId, Voice, 0); }
QString LocalFileManager::kmlFilePathOfFileID(qint64 fileId) { return pathForFile(fileId, TrackFile, 0); }

QString LocalFileManager::pathForFileNamed(const QString &name, qint32 type)
{
    const QString folder = folderUrlForFileType(type);
    return folder.isEmpty() ? QString() : QDir(folder).filePath(name);
}

QString LocalFileManager::kmlFilePathForTrackWithFileName(const QString &name)
{
    return pathForFileNamed(name, TrackFile);
}

// Only makes up a path; no file is created. The ger names do not start with a prefix from the
// table, so removeAllDownloadedFileWithType leaves such files alone. Time and a random number
// together make a repeat unlikely.
QString LocalFileManager::createPathForLocalGeneratedDataOfType(qint32 type)
{
    const qint64 millis = qint64(platform::Clock::currentTime() * 1000.0);
    const int random = int(QRandomGenerator::global()->bounded(0x7fffffff));
    QString name;
    switch (type) {
    case Picture: name = QStringLiteral("gerImage_%1%2.jpg").arg(millis).arg(random); break;
    case Voice: name = QStringLiteral("gerVoice_%1%2.amr").arg(millis).arg(random); break;
    case Video: name = QStringLiteral("gerVideo_%1%2.3gp").arg(millis).arg(random); break;
    case TrackFile: name = QStringLiteral("gerTrack_%1%2.kml").arg(millis).arg(random); break;
    default: name = QStringLiteral("gerUnknow_%1%2").arg(millis).arg(random); break;
    }
    return pathForFileNamed(name, type);
}

// Id 0 or an unknown type gives an empty path, which writeAtomically refuses, so the empty result
// covers these cases as well as a failed write.
QString LocalFileManager::saveData(const QByteArray &data, qint64 fileId, qint32 type)
{
    const QString path = pathForFileId(fileId, type);
    return writeAtomically(path, data) ? path : QString();
}

QString LocalFileManager::saveLocalGeneratedData(const QByteArray &data, qint32 type)
{
    const QString path = createPathForLocalGeneratedDataOfType(type);
    return writeAtomically(path, data) ? path : QString();
}

QString LocalFileManager::saveFileData(const QByteArray &data, const QString &name, qint32 type)
{
    const QString path = pathForFileNamed(name, type);
    return writeAtomically(path, data) ? path : QString();
}

// Stores the bytes as they are: the size code only picks the file name, and scaling is done in
// saveImage.
bool LocalFileManager::saveImageData(const QByteArray &data, qint64 fileId, qint32 spec)
{
    return writeAtomically(pathForImage(fileId, spec), data);
}

// Code 21 gives a 150 × 150 crop and code 34 one of 320 × 320; 0, 47, 91 and 92 go by width and
// keep the proportions. Other codes return the image unscaled.
QImage LocalFileManager::imageScaledForSpec(const QImage &image, qint32 spec)
{
    switch (spec) {
    case 0:
    case 47: return scaledToWidth(image, 1024);
    case 21: return coverCropped(image, 150);
    case 34: return coverCropped(image, 320);
    case 91: return scaledToWidth(image, 320);
    case 92: return scaledToWidth(image, 640);
    default: return image;
    }
}

bool LocalFileManager::saveImage(const QImage &image, qint64 fileId, qint32 spec)
{
    if (image.isNull())
        return false;
    const QImage scaled = imageScaledForSpec(image, spec);
    const QByteArray encoded = scaled.isNull() ? QByteArray() : jpeg(scaled);
    return !encoded.isEmpty() && saveImageData(encoded, fileId, spec);
}

QImage LocalFileManager::imageOfID(qint64 fileId, qint32 spec, const QSize &bound)
{
    const QString path = pathForImage(fileId, spec);
    return path.isEmpty() ? QImage() : RemoteImageLoader::decodeFileScaled(path, bound);
}

void LocalFileManager::imageOfIDAsync(qint64 fileId, qint32 spec, const QSize &bound, const QObject *context,
                                      std::function<void(const QImage &image)> done)
{
    const QString path = pathForImage(fileId, spec);
    if (path.isEmpty()) {
        // With no path the answer still goes through the main queue, so a caller gets it
        // asynchronously as in the normal case. It is dropped when the context is gone by then,
        // and a null context counts as gone here.
        QPointer<const QObject> guard(context);
        platform::Dispatch::asyncOnMain([guard, done = std::move(done)] {
            if (guard && done)
                done(QImage());
        });
        return;
    }
    ScaledPicture::decodeFileAsync(path, bound, context, std::move(done));
}

bool LocalFileManager::hasImageOfID(qint64 fileId, qint32 spec)
{
    // A file counts only when the image reader can get a usable size from it; mere presence on
    // disk is not enough.
    return imageSizeOfID(fileId, spec).isValid();
}

QSize LocalFileManager::imageSizeOfID(qint64 fileId, qint32 spec)
{
    const QString path = pathForImage(fileId, spec);
    if (path.isEmpty())
        return {};
    QImageReader reader(path);
    const QSize size = reader.canRead() ? reader.size() : QSize();
    return size.isValid() && !size.isEmpty() ? size : QSize();
}

// Prefers the picture stored under code 34, which saveImage crops to 320, to the 150 one under 21;
// a missing one is not made here.
QImage LocalFileManager::thumbnailImageOfID(qint64 fileId)
{
    const QImage large = imageOfID(fileId, 34);
    return large.isNull() ? imageOfID(fileId, 21) : large;
}

QImage LocalFileManager::thumbnailImageForFileAtPath(const QString &path)
{
    const QFileInfo info(path);
    // For photo.jpg the suffix has 3 letters, so 3 + 1 characters are cut and the thumbnail is
    // photo_21.jpg beside the original.
    const QString base = info.suffix().isEmpty() ? path : path.left(path.size() - info.suffix().size() - 1);
    const QString thumbnailPath = QStringLiteral("%1_%2.%3").arg(base).arg(21).arg(info.suffix());
    QImage thumbnail(thumbnailPath);
    if (!thumbnail.isNull())
        return thumbnail;
    const QImage original(path);
    if (original.isNull())
        return {};
    // The name says 21 but the list cells want the larger 320 × 320 crop.
    thumbnail = coverCropped(original, 320);
    if (thumbnail.isNull())
        return {};
    // A failed write does not change the result; the next call then crops the original again.
    writeAtomically(thumbnailPath, jpeg(thumbnail));
    return thumbnail;
}

void LocalFileManager::removeAllFilesOfID(qint64 fileId, qint32 type)
{
    const QString path = pathForFileId(fileId, type);
    if (!path.isEmpty())
        QFile::remove(path);
}

void LocalFileManager::removeAllDownloadedFileWithType(qint32 type)
{
    const QString folder = folderUrlForFileType(type);
    const QString prefix = prefixForDownloadedFileOfType(type);
    const QString extension = extentionForDownloadedFileOfType(type);
    // Type 4 has an empty prefix and extension, which would match every file in its folder, so the
    // call does nothing for it.
    if (folder.isEmpty() || prefix.isEmpty())
        return;
    const QDir root(folder);
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // The prefix is tested against the path relative to the type's folder, so sub/pic_57.png
        // is kept, while pic_57.png and pic_57_21.png go.
        const QString relative = root.relativeFilePath(path);
        if (relative.startsWith(prefix) && relative.endsWith(extension) && QFileInfo(path).isFile())
            QFile::remove(path);
    }
}

bool LocalFileManager::moveFileFromPath(const QString &from, const QString &to)
{
    if (from.isEmpty() || to.isEmpty())
        return false;
    if (!QFileInfo::exists(from)) {
        qCWarning(lcFiles).noquote() << QStringLiteral("FILE NOT EXIST AT PATH %1").arg(from);
        return false;
    }
    // An existing target is refused, and so is a move of a file onto itself; callers must handle
    // equal paths beforehand.
    if (QFileInfo::exists(to))
        return false;
    return QFile::rename(from, to);
}

// Expects the extension without its dot. Case does not matter, so JPG is a picture; an unlisted
// extension gives OtherFile.
qint32 LocalFileManager::fileTypeForfileExt(const QString &extension)
{
    const QString ext = extension.toLower();
    if (ext == u"jpg" || ext == u"png" || ext == u"jpeg" || ext == u"gif")
        return Picture;
    if (ext == u"avi" || ext == u"mov" || ext == u"mp4")
        return Video;
    if (ext == u"amr" || ext == u"mp3")
        return Voice;
    return OtherFile;
}

// 0 stands both for an empty file and for one that cannot be examined. A link is measured itself,
// not its target.
quint64 LocalFileManager::fileSizeAtPath(const QString &path)
{
    struct stat info;
    if (path.isEmpty() || ::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return 0;
    return quint64(info.st_size);
}

qint64 LocalFileManager::folderSizeAtPath(const QByteArray &path)
{
    return path.isEmpty() ? 0 : folderSize(path.toStdString());
}

quint64 LocalFileManager::volumeOccupiedForDirectory(const QString &path)
{
    return quint64(folderSizeAtPath(QFile::encodeName(path)));
}

void LocalFileManager::calculateVolumeForDirectory(const QString &path, std::function<void(quint64)> completion)
{
    // The walk runs off the main queue and the completion on it. Nothing here cancels the work, so
    // whatever completion captures must stay valid until then.
    platform::Dispatch::async(platform::QueuePriority::Default, [path, completion = std::move(completion)] {
        const quint64 size = volumeOccupiedForDirectory(path);
        if (completion)
            platform::Dispatch::asyncOnMain([completion, size] { completion(size); });
    });
}

QString LocalFileManager::relatedPathFromFullPath(const QString &fullPath)
{
    // The leading slash is kept: with home /data/app, /data/app/Documents/a.kml becomes
    // /Documents/a.kml. fullPathFromRelatedPath needs that slash, since it joins without adding
    // one. KorvaFileInfo's archive paths lack it, so the two forms must not be mixed.
    const QString home = homeDirectory();
    // A path outside the home folder has no relative form and is kept as it is.
    if (home.isEmpty() || !fullPath.startsWith(home + QLatin1Char('/')))
        return fullPath;
    return fullPath.mid(home.size());
}

QString LocalFileManager::fullPathFromRelatedPath(const QString &relatedPath)
{
    const QString home = homeDirectory();
    if (relatedPath.isEmpty())
        return home;
    return home + relatedPath;
}

bool LocalFileManager::addSkipBackupAttributeToItemAtURL(const QString &path)
{
    // This platform has no device backup to opt out of; only a missing item is an error.
    if (!QFileInfo::exists(path)) {
        qCWarning(lcFiles).noquote() << QStringLiteral("Error excluding %1 from backup %2")
                                            .arg(QFileInfo(path).fileName(), QStringLiteral("no such file"));
        return false;
    }
    return true;
}

QString LocalFileManager::createZipFileFromKmlAtPath(const QString &path)
{
    // The zip holds the file under its bare name, without folders. It stays in the temporary
    // folder after the call, so removing it is left to the caller.
    const QString zipPath = newTemporaryFileUrlWithPrefix(QStringLiteral("zip"));
    QString error;
    if (!platform::Zip::create(zipPath, {{QFileInfo(path).fileName(), {}, path}}, {}, &error)) {
        qCWarning(lcFiles).noquote() << "cannot zip" << QFileInfo(path).fileName() << error;
        return {};
    }
    return zipPath;
}

void LocalFileManager::createDirectoryIfNotExisted(const QString &folder)
{
    // There is no file protection class here: existing folders are left as they are.
    if (!folder.isEmpty() && !QFileInfo::exists(folder))
        QDir().mkpath(folder);
}

QString LocalFileManager::newTemporaryFileUrlWithPrefix(const QString &prefix)
{
    // Only a path is made, no file. The fallback lets this work before initFileDirectories, and
    // the random UUID keeps the paths of separate calls apart.
    QString folder = gTemporaryDirectory();
    if (folder.isEmpty())
        folder = platform::Paths::tmp();
    return QDir(folder).filePath(QStringLiteral("%1_%2.tmp")
                                     .arg(prefix.isEmpty() ? QStringLiteral("temp") : prefix,
                                          QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper()));
}

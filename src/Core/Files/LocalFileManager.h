#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <functional>

class QObject;

// The folder locations every subsystem shares (absolute paths). They are empty until
// LocalFileManager::initFileDirectories has run; gUserDirectory until the launch (and every
// log-in and log-out) points it at a user.
QString gTemporaryDirectory();
QString gApplicationDirectory();
QString gDocumentDirectory();
QString gBehaviorLogDirectory();
QString gContourFileDirectory();
QString gRoadNetworkFileDirectory();
QString gRecordingDirectory();
QString gGeneratedFileDirectory();
QString gUserDirectory();

// Where the application keeps its files, and the file operations the subsystems share.
// Folders are absolute paths; an empty path stands for "no folder" (unknown file types).
class LocalFileManager
{
public:
    enum FileType : qint32 {
        Picture = 0,
        Voice = 1,
        Video = 2,
        TrackFile = 3,
        OtherFile = 4,
        ElevationTile = 128,
        ContourShapefile = 129,
        RoadNetworkPackage = 131,
    };

    static void initFileDirectories();
    // Documents/user<id> (user0 when nobody is logged in) becomes gUserDirectory.
    static QString createUserDirectoryForUser(qint64 userId);

    static QString documentDirectory();
    static QString applicationDirectory();
    static QString homeDirectory(); // the parent of the applications folder
    static QString cacheFolderPath();
    static QString importCacheFolderUrl();
    static QString exportCacheFolderUrl();

    static QString folderUrlForFileType(qint32 type);
    static QString prefixForDownloadedFileOfType(qint32 type);
    static QString extentionForDownloadedFileOfType(qint32 type);

    static QString pathForFile(qint64 fileId, qint32 type, qint32 spec);
    static QString pathForFileId(qint64 fileId, qint32 type);
    static QString pathForImage(qint64 fileId, qint32 spec);
    static QString voicePathOfFileID(qint64 fileId);
    static QString kmlFilePathOfFileID(qint64 fileId);
    static QString pathForFileNamed(const QString &name, qint32 type);
    static QString kmlFilePathForTrackWithFileName(const QString &name);
    static QString createPathForLocalGeneratedDataOfType(qint32 type);

    // Each write is atomic: the path written, or empty (false) when the file could not be
    // written, and a file already there is then left as it was.
    [[nodiscard]] static QString saveData(const QByteArray &data, qint64 fileId, qint32 type);
    [[nodiscard]] static QString saveLocalGeneratedData(const QByteArray &data, qint32 type);
    [[nodiscard]] static QString saveFileData(const QByteArray &data, const QString &name, qint32 type);
    [[nodiscard]] static bool saveImageData(const QByteArray &data, qint64 fileId, qint32 spec);
    // False also for an image that cannot be scaled or encoded.
    [[nodiscard]] static bool saveImage(const QImage &image, qint64 fileId, qint32 spec);
    // A stored picture, decoded within bound (the pixels it is shown at; empty: the largest
    // side a decode may have), never past the decoder's allocation limit, whatever its file
    // claims. Other people's pictures go through imageOfIDAsync, off the main thread.
    static QImage imageOfID(qint64 fileId, qint32 spec, const QSize &bound = {});
    // The same decoded on a worker; done runs on the main thread (an empty image when there is
    // none), and not at all once context is gone.
    static void imageOfIDAsync(qint64 fileId, qint32 spec, const QSize &bound, const QObject *context,
                               std::function<void(const QImage &image)> done);
    // Whether a readable picture is stored, and its size, from its header alone.
    static bool hasImageOfID(qint64 fileId, qint32 spec);
    static QSize imageSizeOfID(qint64 fileId, qint32 spec);
    static QImage thumbnailImageOfID(qint64 fileId);
    static QImage thumbnailImageForFileAtPath(const QString &path);
    // The picture scaled as a spec asks (unchanged for specs that do not scale).
    static QImage imageScaledForSpec(const QImage &image, qint32 spec);

    static void removeAllFilesOfID(qint64 fileId, qint32 type);
    static void removeAllDownloadedFileWithType(qint32 type);
    [[nodiscard]] static bool moveFileFromPath(const QString &from, const QString &to);
    static qint32 fileTypeForfileExt(const QString &extension);

    static quint64 fileSizeAtPath(const QString &path);
    static qint64 folderSizeAtPath(const QByteArray &path);
    static quint64 volumeOccupiedForDirectory(const QString &path);
    // Walks the folder on a background queue; the completion runs on the main thread.
    static void calculateVolumeForDirectory(const QString &path, std::function<void(quint64)> completion);

    static QString relatedPathFromFullPath(const QString &fullPath);
    static QString fullPathFromRelatedPath(const QString &relatedPath);

    static bool addSkipBackupAttributeToItemAtURL(const QString &path);
    [[nodiscard]] static QString createZipFileFromKmlAtPath(const QString &path); // empty when it failed

    // Extensions of the file manager.
    static void createDirectoryIfNotExisted(const QString &folder);
    static QString newTemporaryFileUrlWithPrefix(const QString &prefix);
};

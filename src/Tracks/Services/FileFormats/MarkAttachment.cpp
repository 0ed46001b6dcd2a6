/*
 * Converts an attachment record between its archived map and a struct, and finds the attachment's
 * file on disk. Paths below the home directory are stored relative to it and made absolute again
 * on reading, so a record still resolves when the home directory has moved.
 */
#include "Tracks/Services/FileFormats/MarkAttachment.h"

#include "Core/Files/LocalFileManager.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString kFileTicket = QStringLiteral("FileTicket");
const QString kFileType = QStringLiteral("file_type");
const QString kFileSize = QStringLiteral("file_size");
const QString kFilePath = QStringLiteral("filePath");
const QString kFileName = QStringLiteral("file_name");

QString absoluteStoredPath(const QString &stored)
{
    // Empty and absolute paths pass through; only a relative one is joined to the home directory.
    if (stored.isEmpty() || QDir::isAbsolutePath(stored))
        return stored;
    const QString home = LocalFileManager::homeDirectory();
    return home.isEmpty() ? stored : QDir(home).filePath(stored);
}

} // namespace

std::optional<MarkAttachment> MarkAttachment::fromFileInfo(const std::optional<QVariantMap> &fileInfo)
{
    if (!fileInfo)
        return std::nullopt;
    MarkAttachment file;
    // A key that is absent reads as 0 or as an empty string, so a partial map still gives a
    // record.
    file.fileId = fileInfo->value(kFileTicket).toLongLong();
    file.fileType = fileInfo->value(kFileType).toInt();
    file.fileSize = fileInfo->value(kFileSize).toLongLong();
    file.storedName = fileInfo->value(kFileName).toString();
    file.storedPath = absoluteStoredPath(fileInfo->value(kFilePath).toString());
    return file;
}

QVariantMap MarkAttachment::toFileInfo() const
{
    QVariantMap map;
    map.insert(kFileTicket, fileId);
    map.insert(kFileType, fileType);
    map.insert(kFileSize, fileSize);
    if (!storedPath.isEmpty()) {
        const QString home = LocalFileManager::homeDirectory();
        QString path = storedPath;
        // The slash keeps a sibling with the same beginning apart: with home "/data/u",
        // "/data/u/a.jpg" becomes "a.jpg" but "/data/u2/a.jpg" stays absolute.
        if (!home.isEmpty() && path.startsWith(home + QLatin1Char('/')))
            path = path.mid(home.size() + 1);
        map.insert(kFilePath, path);
    }
    if (!storedName.isEmpty())
        map.insert(kFileName, storedName);
    return map;
}

QString MarkAttachment::fileName() const
{
    if (!storedName.isEmpty())
        return storedName;
    return storedPath.isEmpty() ? QString() : QFileInfo(storedPath).fileName();
}

QString MarkAttachment::localExistFilePath() const
{
    // The disk is asked on each call, so the answer can change between two calls.
    if (!storedPath.isEmpty() && QFileInfo(storedPath).isFile())
        return storedPath;
    if (fileId != 0) {
        const QString managed = LocalFileManager::pathForFileId(fileId, fileType);
        if (!managed.isEmpty() && QFileInfo(managed).isFile())
            return managed;
    }
    return {};
}

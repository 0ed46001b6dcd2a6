/*
 * Writes mark pictures as JPEG files and hands mark files to the registry for removal. Both
 * removal methods only build the registry's key, one from an attachment record and the other from
 * a bare path.
 */
#include "Points/Services/Marks/MarkPointMedia.h"

#include "Platform/Device/DeviceModel.h"
#include "Core/Files/FileReferenceRegistry.h"
#include "Core/Files/LocalFileManager.h"
#include "Tracks/Services/FileFormats/MarkAttachment.h"

#include <QBuffer>

int MarkPointMedia::photoQualityForModel(const QString &modelName)
{
    // The name must match exactly: "iPhone5" gives 40, while any other text, an empty one
    // included, gives 67.
    return modelName == QLatin1String("iPhone4S") || modelName == QLatin1String("iPhone5") ? 40 : 67;
}

int MarkPointMedia::photoQuality()
{
    return photoQualityForModel(platform::DeviceModel::deviceString());
}

KorvaFileInfoPtr MarkPointMedia::savePicture(const QImage &image, int quality)
{
    if (image.isNull())
        return nullptr;
    // Encoded in memory first, so a failed encoding returns before any file is written.
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "JPEG", quality))
        return nullptr;
    const QString path = LocalFileManager::saveLocalGeneratedData(jpeg, 0);
    return path.isEmpty() ? nullptr : KorvaFileInfo::initWithFileAtPath(path, 0);
}

FileReferenceRegistry::Removal MarkPointMedia::removeFile(const std::optional<QVariantMap> &fileInfo)
{
    const std::optional<MarkAttachment> file = MarkAttachment::fromFileInfo(fileInfo);
    // No readable record or no path means there is nothing to delete, and the registry is not
    // asked.
    if (!file || file->storedPath.isEmpty())
        return FileReferenceRegistry::Removal::Removed;
    return FileReferenceRegistry::removeIfUnnamed({file->fileId, file->fileType, file->storedPath});
}

FileReferenceRegistry::Removal MarkPointMedia::removeUnnamed(const QString &path, qint32 fileType)
{
    if (path.isEmpty())
        return FileReferenceRegistry::Removal::Removed;
    // Id 0, because the file is known by its path alone.
    return FileReferenceRegistry::removeIfUnnamed({0, fileType, path});
}

#pragma once

#include "Core/Files/FileReferenceRegistry.h"
#include "Core/Files/KorvaFileInfo.h"

#include <QImage>
#include <QString>

// The files a new mark point keeps: pictures re-encoded for the device and written as new
// generated files of the file layout.
class MarkPointMedia
{
public:
    static constexpr int kDoodleQuality = 70;

    // JPEG quality of a photo taken for a mark: lower on the small older models.
    static int photoQualityForModel(const QString &modelName);
    static int photoQuality();
    // The image as a new generated picture file (type 0); null when it cannot be written.
    static KorvaFileInfoPtr savePicture(const QImage &image, int quality);
    // Mark media leaves the device only through the file registry: a file some stored record
    // still names (a track's mark, a draft, an interest point) stays.
    // Removes the file an attachment record points at, if there is one and nothing names it.
    // Removed, or StillNamed (nothing to remove counts as removed); NotRemoved is logged by
    // the registry and leaves the file where it was.
    [[nodiscard]] static FileReferenceRegistry::Removal removeFile(const std::optional<QVariantMap> &fileInfo);
    // Removes a device file made for a mark (a photo, voice note or video) that nothing names.
    [[nodiscard]] static FileReferenceRegistry::Removal removeUnnamed(const QString &path, qint32 fileType = 0);
};

/*
 * Walks a track's mark points and stops at the first attachment with a positive file ID for which
 * no local file is found; marks without such an attachment are passed over.
 */
#include "Tracks/Services/Files/TrackAttachmentCheck.h"

#include "Core/Files/KorvaFileInfo.h"
#include "Core/Files/LocalFileManager.h"
#include "Tracks/Services/Model/KorvaTrackData.h"

#include <QFileInfo>

bool TrackAttachmentCheck::hasUndownloadFile(const KorvaTrackData &track)
{
    for (const TrackPointDataPtr &mark : track.placeMarks()) {
        if (!mark || !mark->fileInfo())
            continue;
        const KorvaFileInfoPtr file = KorvaFileInfo::fromArchive(*mark->fileInfo());
        if (!file || file->fileID() <= 0)
            continue;
        QString path = file->filePath();
        // The first size that exists settles the search. If none does, the path for 21 is left for
        // the final existence test, so a picture counts as missing only when that one is absent
        // too.
        if (path.isEmpty() && file->fileType() == LocalFileManager::Picture) {
            // Pictures are often on the device only in a reduced size.
            for (const int spec : {92, 91, 34}) {
                const QString candidate = LocalFileManager::pathForImage(file->fileID(), spec);
                if (QFileInfo::exists(candidate)) {
                    path = candidate;
                    break;
                }
            }
            if (path.isEmpty())
                path = LocalFileManager::pathForImage(file->fileID(), 21);
        }
        if (path.isEmpty() || !QFileInfo::exists(path))
            return true;
    }
    return false;
}

/*
 * Works out the grid's geometry from a row width and picks the one picture source an item shows
 * for a file. The item size is the root of it all: the row height is built on it, and both frames
 * split its height between picture and title.
 */
#include "Feed/Logic/Discover/WonderfulDynamicLogic.h"

#include "Base/Dates/StringTime.h"
#include "Base/Helpers/Helper.h"
#include "Core/Files/KorvaFileDto.h"

#include <cmath>

QSizeF WonderfulDynamicLogic::itemSizeWithCellWidth(double width)
{
    const double w = (width - kSpacing) * 0.5 - kSpacing;
    return QSizeF(w, w * 0.72);
}

double WonderfulDynamicLogic::cellHeightWithDynamics(qsizetype count, double width)
{
    if (count <= 0)
        return 0;
    // Rounds up, so an odd last post gets a line of its own: 5 posts make 3 lines. At width 376 an
    // item is 176 by 126.72, so the row is 3 × 134.72 = 404.16 high.
    const qsizetype lines = (count + 1) / 2;
    return double(lines) * (itemSizeWithCellWidth(width).height() + kSpacing);
}

QRectF WonderfulDynamicLogic::pictureFrame(const QSizeF &item)
{
    return QRectF(0, 0, item.width(), item.height() - kTitleHeight);
}

QRectF WonderfulDynamicLogic::titleFrame(const QSizeF &item)
{
    return QRectF(5, pictureFrame(item).bottom(), item.width() - 10, kTitleHeight);
}

WonderfulDynamicLogic::Cover WonderfulDynamicLogic::coverForFile(const KorvaFileInfoPtr &file)
{
    Cover cover;
    if (!file)
        return cover;
    // filePath() names a local copy only while it exists.
    const QString local = file->localExistFilePath();
    const auto *dto = dynamic_cast<const KorvaFileDto *>(file.get());
    if (dto && dto->fileType() == kVideoFileType) {
        cover.video = true;
        qint64 length = dto->duration();
        // Measured from the local file only when the record has no duration.
        if (length == 0 && !local.isEmpty())
            length = Helper::durationWithVideoPath(local);
        if (length > 0)
            cover.lengthText = StringTime::formatedMinAndSecStringFromTimeInterval(double(length));
        if (dto->firstPicId() > 0) {
            cover.fileId = dto->firstPicId();
            cover.fileSpec = kVideoCoverSpec;
        } else {
            cover.localVideo = local;
        }
        return cover;
    }
    // A server id wins over the local copy.
    if (file->fileID() > 0) {
        cover.fileId = file->fileID();
        cover.fileSpec = kPictureSpec;
    } else {
        cover.localPicture = local;
    }
    return cover;
}

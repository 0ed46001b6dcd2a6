/*
 * Turns library assets into picker entries with a type and, for videos, a duration text, and
 * counts how much of a selection lies in an album.
 */
#include "Media/Services/Picker/PVAssetModel.h"

PVAssetModel PVAssetModel::modelWithAsset(const platform::PhotoAsset &asset)
{
    PVAssetModel model;
    model.asset = asset;
    // The media type is asked before isGif; what matches no branch stays a Photo.
    if (asset.mediaType == platform::AssetMediaType::Video) {
        model.type = MediaType::Video;
        model.timeLength = timeLengthText(asset.duration);
    } else if (asset.mediaType == platform::AssetMediaType::Audio) {
        model.type = MediaType::Audio;
    } else if (asset.isGif) {
        model.type = MediaType::PhotoGif;
    }
    return model;
}

QString PVAssetModel::timeLengthText(double seconds)
{
    // Rounds to the nearest second: 59.6 becomes 60 and reads "1:00".
    const qint64 whole = qint64(seconds + 0.5);
    const qint64 hours = whole / 3600;
    const qint64 minutes = whole / 60 % 60;
    const qint64 rest = whole % 60;
    if (hours > 0)
        return QStringLiteral("%1:%2:%3").arg(hours).arg(minutes, 2, 10, QLatin1Char('0')).arg(rest, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1:%2").arg(minutes).arg(rest, 2, 10, QLatin1Char('0'));
}

void PVAlbumModel::setSelectedModels(const QList<PVAssetModel> &selection)
{
    selectedModels = selection;
    selectedCount = 0;
    for (const PVAssetModel &chosen : selection) {
        for (const PVAssetModel &model : std::as_const(models)) {
            // Entries match by identifier, and the break counts each chosen one at most once.
            if (model.asset.identifier == chosen.asset.identifier) {
                ++selectedCount;
                break;
            }
        }
    }
}

/*
 * Hands the message code three callbacks into the track code, so that messages can describe a
 * track and ask for its state without depending on the track services themselves. The callbacks
 * capture nothing and look up the track manager or the download manager at each call, so they
 * follow whichever manager is current.
 */
#include "Tracks/Services/Cloud/TrackMessageLinks.h"

#include "Base/Helpers/TextFormat.h"
#include "Base/Text/ValueFormatting.h"
#include "Messaging/Services/Messages/KorvaIMMessage.h"
#include "Messaging/Services/Messages/MessageSubBodies.h"
#include "Platform/Foundation/Localization.h"
#include "Tracks/Services/Backup/TrackDownloadManager.h"
#include "Tracks/Services/Model/KorvaTrackData.h"
#include "Tracks/Services/Model/KorvaTrackInfo.h"
#include "Tracks/Services/Store/TrackDataManager.h"

#include <QUrl>

namespace {

// "徒步12.3公里,运动耗时1小时2分": the type, the distance and the moving time.
QString descriptionOf(const KorvaTrackInfo &track)
{
    // Pauses are taken off the total: 80 minutes under way with 18 of them paused is shown as 1
    // hour 2 minutes.
    return formatText(KRLocalizedString(QStringLiteral("%@%@,运动耗时%@")),
                      {KorvaTrackInfo::nameOfTrackType(track.trackType()),
                       StringUtility::formatedStringFromDistance(float(track.totalMileage())),
                       StringUtility::formatedStringFromTimeDuration(track.totalTime() - track.pausedTime())});
}

} // namespace

void installTrackMessageLinks()
{
    KorvaIMMessage::TrackLinks links;
    links.describe = [](const KorvaTrackData &trackData) {
        TrackMessageInfo info;
        // Track data without track info yields a default TrackMessageInfo, not an error.
        if (const auto &track = trackData.trackInfo()) {
            info.trackType = track->trackType();
            info.tilte = track->trackName();
            info.fileDescription = descriptionOf(*track);
            info.dataBaseUrl = QUrl(track->storeID());
        }
        return info;
    };
    links.isStored = [](qint64 dataId) {
        // There may be no track manager; the track then counts as not stored.
        const auto tracks = TrackDataManager::manager();
        return tracks && tracks->trackInfoByTrackOrSportID(dataId, 1);
    };
    links.isDownloading = [](qint64 dataId) { return TrackDownloadManager::sharedInstance().isTrackInDownloadQueue(dataId); };
    KorvaIMMessage::setTrackLinks(std::move(links));
}

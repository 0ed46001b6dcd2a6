/*
 * Searches for the tracks nearest to a chosen place, or to the user if none is set, and shows them
 * page by page. Loading the view requests page 1, and searchTracks receives the answer and passes
 * the rows to the base class or reports the failure. Position and type are read anew for each
 * request.
 */
#include "Tracks/Screens/Discover/NearestTracksViewController.h"

#include "Controls/Overlays/ViewProgress.h"
#include "Platform/Foundation/Localization.h"

NearestTracksViewController::NearestTracksViewController(QObject *parent)
    : BasicTracksViewController(parent)
{
}

void NearestTracksViewController::viewDidLoad()
{
    BasicTracksViewController::viewDidLoad();
    trackArray().reserve(kPageSize);
    installDragControls(QStringLiteral("NearestTracksViewController"));
    startSearchAtPageIndex(1);
}

void NearestTracksViewController::setTrackType(qint8 trackType)
{
    if (trackType == m_trackType)
        return;
    m_trackType = trackType;
    // A view not yet loaded needs no restart, as its first search picks up the stored type.
    if (isViewLoaded())
        restartSearch();
}

void NearestTracksViewController::startSearchAtPageIndex(qint64 page)
{
    // A set target wins over the user's position. Setting one starts no search by itself; it takes
    // effect with the next request.
    const platform::LocationCoordinate2D where =
        m_targetLocation ? *m_targetLocation : lastKnownUserCoordinate();
    TrackSearchInfo info;
    info.ambitus = 1;
    info.latitude = where.latitude;
    info.longtitude = where.longitude;
    info.trackTypeId = m_trackType;
    setRequestPage(page);
    trackAssistObject()->searchTrackWithPageInfo(pageinfoWithPageIndex(qint16(page), kPageSize), info);
}

void NearestTracksViewController::searchTracks(TrackAssistObject &, const std::optional<CloudTrackList> &tracks,
                                               const NetworkAssistResponse &response)
{
    ViewControllerProgress::stopLoading(this);
    // Done before the error check, so the pull controls come to rest on failure too.
    stopPullControls();
    if (response.error()) {
        showLoadFailureIfEmpty();
        const QString message = response.error()->message();
        // An error without text gets a general failure message instead of an empty one.
        ViewControllerProgress::showMessage(this, message.isEmpty() ? KRLocalizedString(QStringLiteral("请求失败")) : message);
        return;
    }
    applyPage(tracks.value_or(CloudTrackList{}));
}

void NearestTracksViewController::configureCell(TrackCell *cell, const KorvaTrackInfoPtr &track)
{
    showDistanceInLikeButton(cell, track);
}

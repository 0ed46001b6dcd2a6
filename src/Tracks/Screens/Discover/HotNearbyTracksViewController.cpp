/*
 * Asks the server for popular tracks around the user's last known position and shows them page by
 * page. Loading the view requests page 1, and the answer arrives in searchAroundHotTracks, which
 * hands the rows to the base class or reports the failure. The track type is part of the request,
 * so a change of type starts the search again.
 */
#include "Tracks/Screens/Discover/HotNearbyTracksViewController.h"

#include "Controls/Overlays/ViewProgress.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/BarItems.h"

HotNearbyTracksViewController::HotNearbyTracksViewController(QObject *parent)
    : BasicTracksViewController(parent)
{
}

void HotNearbyTracksViewController::viewDidLoad()
{
    BasicTracksViewController::viewDidLoad();
    navigationItem()->setTitle(KRLocalizedString(QStringLiteral("周边轨迹")));
    trackArray().reserve(kPageSize);
    installDragControls(QStringLiteral("HotNearbyTracksViewController"));
    ViewControllerProgress::startLoadingWithText(this, KRLocalizedString(QStringLiteral("正在搜索...")));
    startSearchAtPageIndex(1);
}

void HotNearbyTracksViewController::setTrackType(qint8 trackType)
{
    if (trackType == m_trackType)
        return;
    m_trackType = trackType;
    // Before the view is loaded the type is only stored; the first search in viewDidLoad then uses
    // it.
    if (isViewLoaded())
        restartSearch();
}

void HotNearbyTracksViewController::startSearchAtPageIndex(qint64 page)
{
    const platform::LocationCoordinate2D where = lastKnownUserCoordinate();
    TrackSearchInfo info;
    info.range = kRange;
    info.trackTypeId = m_trackType;
    info.latitude = where.latitude;
    info.longtitude = where.longitude;
    // Noted before the request goes out, so the page is known when the answer is handled.
    setRequestPage(page);
    trackAssistObject()->searchAroundHotTrack(info, pageinfoWithPageIndex(qint16(page), kPageSize));
}

void HotNearbyTracksViewController::searchAroundHotTracks(TrackAssistObject &, const std::optional<CloudTrackList> &tracks,
                                                          const NetworkAssistResponse &response)
{
    ViewControllerProgress::stopLoading(this);
    stopPullControls();
    if (response.error()) {
        showLoadFailureIfEmpty();
        const QString message = response.error()->message();
        QPointer<HotNearbyTracksViewController> self(this);
        // The message waits half a second after the loading display is stopped. The screen may be
        // gone by then, which the guarded pointer detects.
        platform::Dispatch::after(0.5, [self, message] {
            if (self && !message.isEmpty())
                ViewControllerProgress::showMessage(self.data(), message);
        }, this);
        return;
    }
    // A successful answer without a list counts as an empty page.
    applyPage(tracks.value_or(CloudTrackList{}));
}

void HotNearbyTracksViewController::configureCell(TrackCell *cell, const KorvaTrackInfoPtr &track)
{
    showDistanceInLikeButton(cell, track);
}

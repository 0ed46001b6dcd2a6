/*
 * Pages through recommended cloud tracks and lets the user narrow them by track type. Each request
 * takes its page from the caller and its type from m_trackType; the answer arrives in
 * getRecommendTracks, which hands the tracks to the base class. Choosing another type in the
 * selector stores it and restarts the search.
 */
#include "Tracks/Screens/Discover/RecommendTrackViewController.h"

#include "Controls/Overlays/ViewProgress.h"
#include "Platform/Foundation/Localization.h"
#include "Tracks/Services/Cloud/CloudTrackInfo.h"
#include "Tracks/Screens/CloudViews/TrackCell.h"

#include <QPushButton>

RecommendTrackViewController::RecommendTrackViewController(QObject *parent)
    : BasicTracksViewController(parent)
{
}

RecommendTrackViewController::~RecommendTrackViewController() = default;

void RecommendTrackViewController::viewDidLoad()
{
    BasicTracksViewController::viewDidLoad();
    navigationItem()->setTitle(KRLocalizedString(QStringLiteral("推荐轨迹")));
    trackArray().reserve(kPageSize);
    installDragControls(QStringLiteral("RecommendTrackViewController"));
    m_typeFilter.makeButton(this, [this] { typeButtonTapped(); });
    navigationItem()->setRightBarButtonItem(m_typeFilter.button());
    // Shown before the request goes out, so the waiting state that getRecommendTracks ends is
    // already in place when an answer comes.
    ViewControllerProgress::startLoadingWithText(this, KRLocalizedString(QStringLiteral("正在搜索...")));
    startSearchAtPageIndex(pageIndex() + 1);
}

void RecommendTrackViewController::startSearchAtPageIndex(qint64 page)
{
    setRequestPage(page);
    trackAssistObject()->getRecommendTrackWithPageInfo(pageinfoWithPageIndex(qint16(page), kPageSize), m_trackType);
}

void RecommendTrackViewController::getRecommendTracks(TrackAssistObject &, const std::optional<CloudTrackList> &tracks,
                                                      const NetworkAssistResponse &response)
{
    // Progress and pull controls stop before the result is checked, so a failed request ends the
    // waiting state too.
    ViewControllerProgress::stopLoading(this);
    stopPullControls();
    if (!response.isSuccess() || !tracks) {
        showLoadFailureIfEmpty();
        return;
    }
    applyPage(*tracks, false);
}

void RecommendTrackViewController::configureCell(TrackCell *cell, const KorvaTrackInfoPtr &track)
{
    cell->likeButton()->setText(QString::number(CloudTrackInfo::praisedCount(*track)));
}

void RecommendTrackViewController::typeButtonTapped()
{
    // The selector does not open while the progress shows, so the type cannot be switched during
    // that wait.
    if (ViewControllerProgress::isLoading(this))
        return;
    m_typeFilter.toggleSelector(this, m_trackType, view());
}

void RecommendTrackViewController::trackTypeSelectorViewDidSelectTrackType(TrackTypeSelectorView *selector, qint8 trackType)
{
    selector->close();
    if (trackType == m_trackType)
        return;
    // Set before restartSearch, because startSearchAtPageIndex reads the member when it builds a
    // request.
    m_trackType = trackType;
    restartSearch();
    m_typeFilter.showTrackType(trackType);
}

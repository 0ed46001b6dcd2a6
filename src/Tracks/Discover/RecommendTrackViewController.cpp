/*
 * Shows the recommended tracks page by page and lets the user narrow them by track type. Opening
 * the screen starts a search, whose answer arrives in getRecommendTracks() and is passed to
 * applyPage(). Choosing another type in the selector stores it in m_trackType, restarts the search
 * and renames the bar button. Each request reads that member, so it has to be set before a search
 * begins.
 */
#include "Tracks/Discover/RecommendTrackViewController.h"

#include "Controls/Overlays/ViewProgress.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/BarItems.h"
#include "Tracks/Cloud/CloudTrackInfo.h"
#include "Tracks/CloudViews/TrackCell.h"

#include <QPushButton>

RecommendTrackViewController::RecommendTrackViewController(QObject *parent)
    : BasicTracksViewController(parent)
{
}

RecommendTrackViewController::~RecommendTrackViewController()
{
    // The delegate is cleared first because a selector still held by a parent widget survives this
    // destructor and could otherwise call back into a destroyed screen.
    if (m_trackTypeSelectorView) {
        m_trackTypeSelectorView->setDelegate(nullptr);
        // A closed selector has no parent to take it along.
        if (!m_trackTypeSelectorView->parentWidget())
            delete m_trackTypeSelectorView.data();
    }
}

void RecommendTrackViewController::viewDidLoad()
{
    BasicTracksViewController::viewDidLoad();
    navigationItem()->setTitle(KRLocalizedString(QStringLiteral("推荐轨迹")));
    trackArray().reserve(kPageSize);
    installDragControls(QStringLiteral("RecommendTrackViewController"));
    // The button's callback holds a guarded pointer, so a tap arriving after the screen is gone
    // does nothing.
    QPointer<RecommendTrackViewController> self(this);
    m_typeButton = new platform::BarButtonItem(KRLocalizedString(QStringLiteral("全部")), platform::BarButtonItem::Style::Plain,
                                               [self](platform::BarButtonItem *) {
                                                   if (self)
                                                       self->typeButtonTapped();
                                               },
                                               this);
    navigationItem()->setRightBarButtonItem(m_typeButton);
    // The progress display goes up before the request, and getRecommendTracks() takes it down
    // again.
    ViewControllerProgress::startLoadingWithText(this, KRLocalizedString(QStringLiteral("正在搜索...")));
    startSearchAtPageIndex(pageIndex() + 1);
}

// The page is recorded as requested before the request goes out; the current type travels with it.
void RecommendTrackViewController::startSearchAtPageIndex(qint64 page)
{
    setRequestPage(page);
    trackAssistObject()->getRecommendTrackWithPageInfo(pageinfoWithPageIndex(qint16(page), kPageSize), m_trackType);
}

void RecommendTrackViewController::getRecommendTracks(TrackAssistObject &, const std::optional<CloudTrackList> &tracks,
                                                      const NetworkAssistResponse &response)
{
    // Progress and pull controls are stopped before the result is checked, so a failed request
    // does not leave them running.
    ViewControllerProgress::stopLoading(this);
    stopPullControls();
    if (!response.isSuccess() || !tracks)
        return;
    applyPage(*tracks, false);
}

void RecommendTrackViewController::configureCell(TrackCell *cell, const KorvaTrackInfoPtr &track)
{
    cell->likeButton()->setText(QString::number(CloudTrackInfo::praisedCount(*track)));
}

void RecommendTrackViewController::typeButtonTapped()
{
    // Taps are ignored while loading, so the selector cannot be opened or closed in that time.
    if (ViewControllerProgress::isLoading(this))
        return;
    if (!m_trackTypeSelectorView) {
        m_trackTypeSelectorView = TrackTypeSelectorView::createViewFromNib();
        m_trackTypeSelectorView->setDelegate(this);
        m_trackTypeSelectorView->setSelectedTrackType(m_trackType);
    }
    if (m_trackTypeSelectorView->parentWidget() && m_trackTypeSelectorView->isVisible())
        m_trackTypeSelectorView->close();
    else
        m_trackTypeSelectorView->showInView(view());
}

void RecommendTrackViewController::trackTypeSelectorViewDidSelectTrackType(TrackTypeSelectorView *selector, qint8 trackType)
{
    selector->close();
    // Picking the type already in use only closes the selector and keeps the loaded list.
    if (trackType == m_trackType)
        return;
    m_trackType = trackType;
    restartSearch();
    if (m_typeButton)
        m_typeButton->setTitle(trackType == 0 ? KRLocalizedString(QStringLiteral("全部")) : KorvaTrackInfo::nameOfTrackType(trackType));
}

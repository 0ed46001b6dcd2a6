/*
 * Shows a user's cloud tracks page by page and keeps which of them are ticked. Construction starts
 * the request for page 1, the load-more control asks for the following pages, and
 * requestTrackListFinished takes in the replies. A tick lives in two places that have to agree:
 * the checked flag in the track's own layout and the ordered list m_cloudSelectedArray. The
 * default ids tick tracks as they arrive, and tapRowAtIndex changes ticks afterwards, asking the
 * choice delegate once the limit is reached.
 */
#include "Tracks/Screens/CloudViews/CloudTrackChoiceView.h"

#include "Controls/Overlays/LoadingViewHUD.h"
#include "Account/Services/AccountManager.h"
#include "Messaging/Services/Users/KorvaIMPositionUserInfo.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/ViewUtilities.h"
#include "Tracks/Screens/List/SelectTrackCell.h"
#include "Tracks/Services/List/TrackListNotifications.h"
#include "Tracks/Services/Model/TrackInfoLayout.h"

namespace {

const QString kCellId = QStringLiteral("cellIdentifier");

// The notification goes out with a name alone, so a listener has to fetch the new count itself.
void postCountChanged()
{
    platform::NotificationCenter::defaultCenter().post(kChangeSelectedTrackCount);
}

} // namespace

CloudTrackChoiceView::CloudTrackChoiceView(const QRect &frame, platform::TableView::Style style, QWidget *parent)
    : BaseTableView(frame, style, parent)
{
    setupLoadMoreControl();
    // The first request leaves from the constructor, so a caller needs no separate call to fill
    // the list.
    startLoadData();
    platform::setBackgroundColor(this, Qt::white);
    m_selectCountLimit = -1;
}

// The request object was given this view as its delegate, so its requests are cancelled and the
// link is cut before the members go.
CloudTrackChoiceView::~CloudTrackChoiceView()
{
    if (m_trackAssistObject) {
        m_trackAssistObject->cancelAllRequest();
        m_trackAssistObject->setDelegate(nullptr);
    }
}

TrackAssistObject *CloudTrackChoiceView::trackAssistObject()
{
    if (!m_trackAssistObject)
        m_trackAssistObject = std::make_unique<TrackAssistObject>(this);
    return m_trackAssistObject.get();
}

void CloudTrackChoiceView::setDefaultSelectedIds(const QList<qint64> &ids)
{
    m_defaultSelectedIds = ids;
    // Default ids may be set after tracks have loaded, so the loaded ones are matched again here;
    // later pages are matched as they arrive.
    checkIsSelectedWithTracks(m_allCloudTracks);
    reloadData();
}

void CloudTrackChoiceView::startLoadData()
{
    // The loaded flag is raised before the request, so repeated calls do not ask for page 1 again.
    if (!loaded()) {
        setLoaded(true);
        updateData();
    }
    setContentOffsetY(contentOffsetY());
}

void CloudTrackChoiceView::updateData()
{
    LoadingViewHUD::showInView(tableView());
    loadDataAtIndex(1);
}

// Pages count from 1. Without a logged-in user the request goes out with user id 0.
void CloudTrackChoiceView::loadDataAtIndex(quint64 page)
{
    const auto user = AccountManager::loggedInUserInfo();
    trackAssistObject()->requestTrackList(TrackAssistObject::UserTracks, user ? user->uid : 0, 1,
                                          pageinfoWithPageIndex(qint16(page), kPageSize));
}

void CloudTrackChoiceView::loadDataMore()
{
    loadDataAtIndex(trackAssistObject()->currentPage() + 1);
}

void CloudTrackChoiceView::korvaneLoadMoreControlDidTriggerLoadMore(KorvaneLoadMoreControl *)
{
    loadDataMore();
}

// Ends whichever busy sign the page started: the overlay for page 1, the load-more control for
// later pages.
void CloudTrackChoiceView::loadDataFailed(quint64 page)
{
    if (page <= 1)
        LoadingViewHUD::hideInView(tableView(), false);
    else if (loadMoreControl())
        loadMoreControl()->korvaneLoadMoreControlDidFinishedLoading(tableView());
}

void CloudTrackChoiceView::requestTrackListFinished(TrackAssistObject &, const std::optional<CloudTrackList> &tracks,
                                                    quint64 currentPage, const NetworkAssistResponse &response)
{
    // A failure returns before anything is cleared, so the rows and ticks already shown survive
    // it.
    if (response.error()) {
        loadDataFailed(currentPage);
        return;
    }
    const CloudTrackList received = tracks.value_or(CloudTrackList());
    // Page 1 starts the list afresh, and the choice is rebuilt from the default ids; later pages
    // are added below.
    if (currentPage <= 1) {
        m_allCloudTracks.clear();
        m_cloudSelectedArray.clear();
    }
    if (!received.isEmpty())
        checkIsSelectedWithTracks(received);
    m_allCloudTracks.append(received);
    reloadData();
    LoadingViewHUD::hideInView(tableView(), false);
    // A short page marks the end: 7 tracks give 7 < 10, so all is loaded. With exactly 20 tracks,
    // page 2 is full and an empty page 3 ends the list.
    if (loadMoreControl())
        loadMoreControl()->korvaneLoadMoreControlDidLoadAll(received.size() < kPageSize, tableView());
}

bool CloudTrackChoiceView::isAreadySelectedTrack(const KorvaTrackInfoPtr &track) const
{
    return track && m_defaultSelectedIds.contains(track->trackId());
}

void CloudTrackChoiceView::checkIsSelectedWithTracks(const QList<KorvaTrackInfoPtr> &tracks)
{
    for (const KorvaTrackInfoPtr &track : tracks) {
        const bool chosen = isAreadySelectedTrack(track);
        track->trackLayout()->setIsChecked(chosen);
        // The check for a track already in the list keeps a second pass over the same tracks from
        // adding it twice.
        if (chosen && !m_cloudSelectedArray.contains(track))
            m_cloudSelectedArray.append(track);
    }
    postCountChanged();
}

void CloudTrackChoiceView::tapRowAtIndex(int row)
{
    // A row outside the list yields a null track, and the tap is ignored.
    const KorvaTrackInfoPtr track = m_allCloudTracks.value(row);
    if (!track)
        return;
    const auto layout = track->trackLayout();
    if (layout->isChecked()) {
        layout->setIsChecked(false);
        m_cloudSelectedArray.removeAll(track);
        // A negative limit means none. With a limit of 3 and 2 ticked, 2 < 3 lets the tap through;
        // with 3 ticked the delegate is asked. Unticking above never meets the limit.
        postCountChanged();
    } else if (m_selectCountLimit < 0 || m_cloudSelectedArray.size() < m_selectCountLimit) {
        layout->setIsChecked(true);
        m_cloudSelectedArray.append(track);
        postCountChanged();
    } else {
        // The delegate may keep the response and call it later, so the callback holds a guarded
        // pointer to the view and its own hold on the track.
        QPointer<CloudTrackChoiceView> self(this);
        const bool handled = m_choiceDelegate
                             && m_choiceDelegate->shouldSelectedTrack(this, track, [self, track](bool take) {
                                    // Skips a refusal, a view that is gone, and a track that was
                                    // ticked before the answer came.
                                    if (!self || !take || self->m_cloudSelectedArray.contains(track))
                                        return;
                                    track->trackLayout()->setIsChecked(true);
                                    self->m_cloudSelectedArray.append(track);
                                    self->reloadData();
                                });
        if (!handled)
            platform::NotificationCenter::defaultCenter().post(kNeedShowSelectTrackLimitMsg);
    }
    tableView()->reloadRowsAtIndexPaths({{0, row}});
}

int CloudTrackChoiceView::numberOfRowsInSection(platform::TableView *, int)
{
    return int(m_allCloudTracks.size());
}

platform::TableViewCell *CloudTrackChoiceView::cellForRowAtIndexPath(platform::TableView *tableView,
                                                                     const platform::IndexPath &indexPath)
{
    // The cast relies on this identifier being used for SelectTrackCell alone.
    auto *cell = static_cast<SelectTrackCell *>(tableView->dequeueReusableCellWithIdentifier(kCellId));
    if (!cell) {
        cell = new SelectTrackCell(kCellId);
        cell->setEnableSelect(true);
        cell->setShowBackupsButton(false);
    }
    cell->setTrackInfo(m_allCloudTracks.value(indexPath.row));
    return cell;
}

double CloudTrackChoiceView::heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &indexPath)
{
    const KorvaTrackInfoPtr track = m_allCloudTracks.value(indexPath.row);
    // The 44 stands in for the height when the row has no track.
    return track ? track->trackLayout()->cellHeight2() : 44;
}

void CloudTrackChoiceView::didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    tapRowAtIndex(indexPath.row);
}

void CloudTrackChoiceView::clearSelection()
{
    // The flags belong to the tracks, so they must be reset while the list still says which ones
    // were ticked.
    for (const KorvaTrackInfoPtr &track : std::as_const(m_cloudSelectedArray))
        track->trackLayout()->setIsChecked(false);
    m_cloudSelectedArray.clear();
    reloadData();
}

/*
 * Declares a table of cloud tracks with ticks, and the interface it consults when a tap would
 * exceed the limit. The view is its own table source and also receives the replies of the request
 * object it owns. An owner can set default ids, a limit and a delegate, then read the ticked
 * tracks back from the view. Loaded tracks and ticked tracks are separate lists, so the order of
 * ticking is independent of the row order.
 */
#pragma once

#include "Controls/Lists/BaseTableView.h"
#include "Tracks/Services/Cloud/TrackAssistObject.h"

#include <functional>
#include <memory>

class CloudTrackChoiceView;

class CloudTrackChoiceViewDeledate
{
public:
    virtual ~CloudTrackChoiceViewDeledate() = default;
    // Asked for a tap past the limit; true when the delegate took the tap over (it calls
    // response with true to tick the track).
    virtual bool shouldSelectedTrack(CloudTrackChoiceView *view, const KorvaTrackInfoPtr &track,
                                     std::function<void(bool)> response)
    {
        Q_UNUSED(view);
        Q_UNUSED(track);
        Q_UNUSED(response);
        // By default the tap is not taken over, and the view then posts the limit notification.
        return false;
    }
};

// The cloud page of a track choice: the user's cloud tracks ten a page with a tick each; the
// ticked ones in the order they were ticked, under an optional limit. Every change of the
// choice is broadcast.
class CloudTrackChoiceView : public BaseTableView, public TrackAssistObjectDelegate
{
    Q_OBJECT
public:
    // Serves both as the size requested and as the test for the last page, so the two cannot drift
    // apart.
    static constexpr int kPageSize = 10;

    explicit CloudTrackChoiceView(const QRect &frame = {}, platform::TableView::Style style = platform::TableView::Style::Plain,
                                  QWidget *parent = nullptr);
    ~CloudTrackChoiceView() override;

    const QList<KorvaTrackInfoPtr> &allCloudTracks() const { return m_allCloudTracks; }
    // Returned by reference: it follows later taps and reloads, so copy it to keep a fixed choice.
    const QList<KorvaTrackInfoPtr> &cloudSelectedArray() const { return m_cloudSelectedArray; }
    QList<qint64> defaultSelectedIds() const { return m_defaultSelectedIds; }
    // Applies to tracks already loaded and to those of later pages.
    void setDefaultSelectedIds(const QList<qint64> &ids);
    qint64 selectCountLimit() const { return m_selectCountLimit; }
    // Checked only at the next tap; setting a lower limit unticks nothing.
    void setSelectCountLimit(qint64 limit) { m_selectCountLimit = limit; }
    // The view does not own the delegate. Pass null before the delegate is destroyed if the view
    // lives on.
    void setChoiceDelegate(CloudTrackChoiceViewDeledate *delegate) { m_choiceDelegate = delegate; }
    // Creates the request object on first use; the view keeps ownership.
    TrackAssistObject *trackAssistObject();

    void startLoadData() override;
    void updateData();
    void loadDataAtIndex(quint64 page);
    void loadDataMore();
    void checkIsSelectedWithTracks(const QList<KorvaTrackInfoPtr> &tracks);
    bool isAreadySelectedTrack(const KorvaTrackInfoPtr &track) const;
    // Toggles the tick of one row; taps on the table end up here too.
    void tapRowAtIndex(int row);
    // Unticks every track.
    void clearSelection();

    void requestTrackListFinished(TrackAssistObject &object, const std::optional<CloudTrackList> &tracks, quint64 currentPage,
                                  const NetworkAssistResponse &response) override;
    void korvaneLoadMoreControlDidTriggerLoadMore(KorvaneLoadMoreControl *control) override;

    int numberOfSectionsInTableView(platform::TableView *) override { return 1; }
    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    platform::TableViewCell::EditingStyle editingStyleForRowAtIndexPath(platform::TableView *,
                                                                        const platform::IndexPath &) override
    {
        return platform::TableViewCell::EditingStyle::None;
    }
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;

private:
    // Takes the page number because the first page and later ones show their progress differently.
    void loadDataFailed(quint64 page);

    QList<KorvaTrackInfoPtr> m_allCloudTracks;
    QList<KorvaTrackInfoPtr> m_cloudSelectedArray;
    // Kept after matching, since tracks of pages not yet loaded may be among them.
    QList<qint64> m_defaultSelectedIds;
    // Negative for no limit; 0 sends every new tick to the delegate.
    qint64 m_selectCountLimit = -1;
    CloudTrackChoiceViewDeledate *m_choiceDelegate = nullptr;
    // Null until the first request, which is why the destructor tests it.
    std::unique_ptr<TrackAssistObject> m_trackAssistObject;
};

/*
 * Declares the search screen for cloud tracks and the interface through which it reports deletions
 * to the screen that opened it. Text and taps come in from the SearchNaviBar, requests go out
 * through an owned TrackAssistObject, and replies return through its delegate methods into
 * m_items. The delegate is set as a QObject and looked up as the interface on each use, so it may
 * disappear while this screen lives on.
 */
#pragma once

#include "Controls/Screens/UIBaseTableViewController.h"
#include "Controls/Search/SearchNaviBar.h"
#include "Tracks/Services/Cloud/TrackAssistObject.h"
#include "Tracks/Logic/Cloud/NewCloudTrackDetailViewControllerDelegate.h"

#include <QPointer>

#include <memory>

class QLabel;
// The delegate interface below names this class before it is defined.
class SearchCloudTrackViewController;

class SearchCloudTrackViewControllerDelegate
{
public:
    virtual ~SearchCloudTrackViewControllerDelegate() = default;
    // Tracks deleted from the server through the search screen.
    virtual void trackViewControllerDeleteWithIds(SearchCloudTrackViewController *screen, const QList<qint64> &ids)
    {
        // The empty default leaves implementers free to ignore the report, and Q_UNUSED keeps the
        // compiler from warning about the parameters.
        Q_UNUSED(screen);
        Q_UNUSED(ids);
    }
};

// Searches the user's cloud tracks by name and description, 20 a page; a result opens the
// detail, a swipe deletes it from the server after a question.
class SearchCloudTrackViewController : public UIBaseTableViewController,
                                       public SearchNaviBarDelegate,
                                       public TrackAssistObjectDelegate,
                                       public NewCloudTrackDetailViewControllerDelegate
{
    Q_OBJECT
public:
    // Serves both as the size asked for and as the measure of a full page, so the two cannot drift
    // apart. A server that returned fewer per page would end the list early.
    static constexpr int kPageSize = 20;

    explicit SearchCloudTrackViewController(QObject *parent = nullptr);
    ~SearchCloudTrackViewController() override;

    // Held weakly: a QObject implementing SearchCloudTrackViewControllerDelegate.
    SearchCloudTrackViewControllerDelegate *delegate() const
    {
        // Gives null when no delegate was set, when it has been destroyed, or when the object does
        // not implement the interface. Callers have to check each time.
        return dynamic_cast<SearchCloudTrackViewControllerDelegate *>(m_delegate.data());
    }
    // Takes a QObject because QPointer can watch only those. An object without the interface is
    // accepted here without notice but never receives a report.
    void setDelegate(QObject *delegate) { m_delegate = delegate; }
    const QList<KorvaTrackInfoPtr> &items() const { return m_items; }
    // Null until the view is loaded, as is the label below.
    SearchNaviBar *naviBar() const { return m_naviBar; }
    QLabel *resultInfoLabel() const { return m_resultInfoLabel; }
    TrackAssistObject *networkTrackAssistObject();
    bool hideNavigationBarOnViewAppear() override { return true; }

    // Pages start at 1. Loading page 1 starts the list over when its reply arrives; a higher page
    // is appended.
    void loadDataAtIndex(quint64 page);
    // Sends the request at once. The question to the user is asked in commitEditingStyle(), so
    // other callers have to ask for themselves.
    void deletetTracks(const QList<KorvaTrackInfoPtr> &tracks);
    void updateResult();

    void startToSearch(SearchNaviBar *bar, QLineEdit *textField) override;
    void cancelButtonClick(SearchNaviBar *bar, KRButton *button) override;
    void searchMyCloudTracks(TrackAssistObject &object, const std::optional<CloudTrackList> &tracks,
                             const NetworkAssistResponse &response) override;
    void deleteTracksResponse(TrackAssistObject &object, const NetworkAssistResponse &response) override;
    void cloudTrackDetailViewControllerDidDeleteTrack(NewCloudTrackDetailViewController *detail,
                                                      const KorvaTrackInfoPtr &track) override;
    void cloudTrackDetailViewControllerUpdateTrackData(NewCloudTrackDetailViewController *detail,
                                                       const KorvaTrackInfoPtr &track) override;

    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    double heightForHeaderInSection(platform::TableView *, int) override { return 20; }
    bool canEditRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    QString titleForDeleteConfirmationButtonForRowAtIndexPath(platform::TableView *tableView,
                                                              const platform::IndexPath &indexPath) override;
    void commitEditingStyle(platform::TableView *tableView, platform::TableViewCell::EditingStyle style,
                            const platform::IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;

    void refreshControlDidTriggerRefresh(VBRefreshControl *control) override;
    void korvaneLoadMoreControlDidTriggerLoadMore(KorvaneLoadMoreControl *control) override;
    void viewWillAppear(bool animated) override;

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    // Null before the view is loaded, so that m_items can be changed without a table to update.
    platform::TableView *table() { return isViewLoaded() ? tableView() : nullptr; }
    QString searchText() const;
    // Changes only the local list and its rows; the server is not contacted and the delegate is
    // not told.
    void removeTracksWithIds(const QList<qint64> &ids);

    QPointer<QObject> m_delegate;
    QList<KorvaTrackInfoPtr> m_items;
    // Holds the ids of one deletion at a time: starting another before the reply overwrites them.
    QList<qint64> m_pendingDeleteIds;
    std::unique_ptr<TrackAssistObject> m_networkTrackAssistObject;
    // Created with the view as its parent, which therefore owns it; this pointer only refers to
    // it.
    SearchNaviBar *m_naviBar = nullptr;
    QLabel *m_resultInfoLabel = nullptr;
};

/*
 * Declares the controller behind a paged list of cloud tracks and brings together in one object
 * the callbacks it takes part in. Server replies come in through TrackAssistObjectDelegate, taps
 * on the bars through UITrackAssistObjectDelegate, and the search screen, the album view and the
 * detail report back through delegate interfaces of their own. m_items holds the tracks, and a
 * deletion is followed by track id from the request to its reply. UIBaseTableViewController has to
 * stay first among the bases, because Qt's moc expects the QObject base there.
 */
#pragma once

#include "Controls/Screens/UIBaseTableViewController.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Tracks/Services/Cloud/TrackAssistObject.h"
#include "Tracks/Screens/CloudViews/AddTrackToAlbumView.h"
#include "Tracks/Logic/Cloud/NewCloudTrackDetailViewControllerDelegate.h"
#include "Tracks/Screens/CloudViews/SearchCloudTrackViewController.h"
#include "Tracks/Screens/List/UITrackAssistObject.h"

#include <QPointer>

#include <memory>
#include <optional>

class QLineEdit;
class TrackDataManager;
class TransitionAssistObject;

// The tracks the logged-in user keeps on the server, 24 a page: type filter, six sort orders,
// a search screen, swipe deletion, and in editing mode downloading, collecting into an album
// or deleting the ticked tracks. A row opens the cloud track detail.
class NewCloudTrackViewController : public UIBaseTableViewController,
                                    public TrackAssistObjectDelegate,
                                    public UITrackAssistObjectDelegate,
                                    public SearchCloudTrackViewControllerDelegate,
                                    public AddTrackToAlbumViewDelegate,
                                    public NewCloudTrackDetailViewControllerDelegate
{
    Q_OBJECT
public:
    static constexpr int kPageSize = 24;
    // A QString cannot be constexpr like the page size above, so it is an inline constant: the
    // header can be included in many sources and they still share one object.
    static inline const QString kLoadFailedText = QStringLiteral("加载失败,请检查网络连接设置");
    // The button of the empty state: "刷新" for an empty reply, "重新加载" after a failure.
    static inline const QString kRefreshButtonName = QStringLiteral("refreshButton");

    explicit NewCloudTrackViewController(QObject *parent = nullptr);
    ~NewCloudTrackViewController() override;

    // The "order" the server takes for a stored sort value: 0 and 1 swap, the rest stay.
    static qint8 orderForSortType(qint64 sortType);

    // Hands out a reference to the live list, not a snapshot. Code that walks it while tracks may
    // be loaded or removed should take a copy first.
    const QList<KorvaTrackInfoPtr> &items() const { return m_items; }
    qint8 trackType() const { return m_trackType; }
    TrackAssistObject *networkTrackAssistObject();
    UITrackAssistObject *trackAssistObject();
    QLineEdit *searchBar() const { return m_searchBar; }
    AddTrackToAlbumView *albumView() const { return m_albumView; }
    // Returned by value, so the caller's list stays as it was when a later deletion changes the
    // member.
    QList<qint64> pendingDeleteIds() const { return m_pendingDeleteIds; }

    void loadData();
    void loadDataAtIndex(quint64 page);
    void updateData();
    // Another name for updateData(): a change made there reaches the callers of both.
    void refreshList() { updateData(); }
    void loadDataMore();
    quint64 selectedCount() const;
    QList<KorvaTrackInfoPtr> selectedItems(bool rememberRows);
    QList<KorvaTrackInfoPtr> needDownloadFromSelectedItems(const QList<KorvaTrackInfoPtr> &tracks);
    // The optional keeps an id without a row apart from row 0, so test the optional itself and not
    // the number in it.
    std::optional<qsizetype> indexOfTrackId(qint64 trackId) const;
    void showAlertWithDeleteTracks(const QList<KorvaTrackInfoPtr> &tracks);
    void deletetTracks(const QList<KorvaTrackInfoPtr> &tracks);
    void updateTitle();
    void cancelEditing();
    void resetAllSelected();
    void searchBarShouldBeginEditing();
    // The container's right navigation button, and its switch to this page.
    void filterButtonClick();
    void showFilterButton();

    // Request replies.
    void getMyCloudTracks(TrackAssistObject &object, const std::optional<CloudTrackList> &tracks,
                          const NetworkAssistResponse &response) override;
    // The reply brings no track ids with it. Which tracks it concerns is known only from
    // m_pendingDeleteIds, so that list has to stay intact until the reply is handled.
    void deleteTracksResponse(TrackAssistObject &object, const NetworkAssistResponse &response) override;

    // Bar taps.
    void managerItemClick(UITrackAssistObject *assist, QToolButton *item) override;
    void sortItemClick(UITrackAssistObject *assist, QToolButton *item) override;
    void didSelectedFilterWithId(UITrackAssistObject *assist, quint64 menuId) override;
    void cancelButtonClick(UITrackAssistObject *assist, platform::BarButtonItem *button) override;
    void selectedAllButtonClick(UITrackAssistObject *assist, platform::BarButtonItem *button) override;
    void cleaupButtonClick(UITrackAssistObject *assist, platform::BarButtonItem *button) override;
    void downloadItemClick(UITrackAssistObject *assist, QToolButton *item) override;
    void collectItemClick(UITrackAssistObject *assist, QToolButton *item) override;
    void deleteItemClick(UITrackAssistObject *assist, QToolButton *item) override;

    // The search screen calls this after a deletion reply without an error, or after its detail
    // has reported a deleted track. The server side is finished by then, so the ids call for an
    // update of this list and not for another request.
    void trackViewControllerDeleteWithIds(SearchCloudTrackViewController *screen, const QList<qint64> &ids) override;
    // The album is a pointer and the message an optional, so either can be without a value; check
    // them before use, whatever success says.
    void collectTrackSuccess(bool success, const TrackAlbumDataPtr &album, const std::optional<QString> &message) override;
    // The search screen implements this same interface and passes itself to the details it opens.
    // A track deleted from there therefore arrives here by way of trackViewControllerDeleteWithIds
    // instead.
    void cloudTrackDetailViewControllerDidDeleteTrack(NewCloudTrackDetailViewController *detail,
                                                      const KorvaTrackInfoPtr &track) override;
    void cloudTrackDetailViewControllerUpdateTrackData(NewCloudTrackDetailViewController *detail,
                                                       const KorvaTrackInfoPtr &track) override;

    // Table.
    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    // A height of 0.01 leaves practically no gap above the first row, while the footer below keeps
    // 69 free under the last one. The search screen uses a header of 20 instead.
    double heightForHeaderInSection(platform::TableView *, int) override { return 0.01; }
    double heightForFooterInSection(platform::TableView *, int) override { return 69; }
    bool canEditRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    platform::TableViewCell::EditingStyle editingStyleForRowAtIndexPath(platform::TableView *tableView,
                                                                        const platform::IndexPath &indexPath) override;
    QString titleForDeleteConfirmationButtonForRowAtIndexPath(platform::TableView *tableView,
                                                              const platform::IndexPath &indexPath) override;
    void commitEditingStyle(platform::TableView *tableView, platform::TableViewCell::EditingStyle style,
                            const platform::IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;

    void refreshControlDidTriggerRefresh(VBRefreshControl *control) override;
    void korvaneLoadMoreControlDidTriggerLoadMore(KorvaneLoadMoreControl *control) override;

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    // Sees the events of objects on which this controller is installed as a filter, before they
    // do. Returning true swallows the event, so whatever is not handled must go on to the base
    // class.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Null until the view is loaded. Replies and delegate calls can change m_items earlier than
    // that, so check the result before each use.
    platform::TableView *table() { return isViewLoaded() ? tableView() : nullptr; }
    QWidget *overlayView();
    std::shared_ptr<TrackDataManager> store();
    // With nothing to show: the empty state, or after a failed load the failure and a reload.
    void showEmptyStateIfNeeded(bool failed = false);
    // Works on ids and not on rows, because screens that report a deletion know nothing of the row
    // order in this table. An id that is not in the list has to be expected, since the search can
    // find tracks from pages not loaded here.
    void removeTracksWithIds(const QList<qint64> &ids, bool animated);
    void toggleRow(int row);
    void leaveEditingLater(double seconds);

    QList<KorvaTrackInfoPtr> m_items;
    // Starts at 0 and is kept in a qint8, so a type must stay within -128 to 127.
    qint8 m_trackType = 0;
    // The tracks of the deletion under way, by id: a page that arrives meanwhile moves rows.
    QList<qint64> m_pendingDeleteIds;
    // Owned here and destroyed with the controller, unlike the QPointer members around it, which
    // only watch their objects and turn null when those are destroyed.
    std::unique_ptr<TrackAssistObject> m_networkTrackAssistObject;
    QPointer<UITrackAssistObject> m_trackAssistObject;
    // Shared ownership: the manager lives on for as long as this controller or another holder
    // keeps a pointer to it.
    std::shared_ptr<TrackDataManager> m_trackDataManager;
    QPointer<TransitionAssistObject> m_transitionAssistObject;
    QPointer<AddTrackToAlbumView> m_albumView;
    // A plain pointer, which unlike the QPointer members is not reset when the widget is
    // destroyed. It is null until a search bar has been assigned.
    QLineEdit *m_searchBar = nullptr;
    bool m_answered = false;
    bool m_lastLoadFailed = false;
    // Both tokens start at 0, the value they have before an observer is registered.
    platform::ObserverToken m_uploadObserver = 0;
    platform::ObserverToken m_signOutObserver = 0;
};

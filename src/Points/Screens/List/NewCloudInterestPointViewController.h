/*
 * Declares a table screen that keeps its rows in m_items and acts as the delegate of its own
 * helpers: menu and toolbar actions, server replies, download results and deletions made in the
 * search screen all come back to it as overrides. The table has a single section, so a row number
 * alone names an entry. Sync progress lives in counters beside a task that callers can read, and
 * the load state lives in three flags. UIBaseTableViewController has to stay first in the base
 * list, because moc expects the QObject base there and the delegate interfaces after it.
 */
#pragma once

#include "Base/Tasks/LongTask.h"
#include "Controls/Navigation/TransitionAssistObject.h"
#include "Controls/Screens/UIBaseTableViewController.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Points/Screens/Detail/CloudPointDetailViewController.h"
#include "Points/Screens/Detail/SearchCloudInterestPointViewController.h"
#include "Points/Services/Download/InterestPointDownloader.h"
#include "Points/Screens/List/UIInterestPointAssistObject.h"
#include "Points/Services/Model/InterestPointData.h"
#include "Points/Services/Network/InterestPointAssistObject.h"

#include <QLineEdit>
#include <QPointer>

#include <memory>

// The points the logged-in user keeps on the server, twenty a page: refresh, load more, type
// filter, and in editing mode copying the chosen points into the local store or deleting them
// from the server; a swipe deletes one point.
class NewCloudInterestPointViewController : public UIBaseTableViewController,
                                            public UIInterestPointAssistObjectDelegate,
                                            public UIInterestPointFilterScreen,
                                            public InterestPointAssistObjectDelegate,
                                            public InterestPointDownloaderDelegate,
                                            public CloudPointDetailViewControllerDelegate,
                                            public SearchCloudInterestPointViewControllerDelegate
{
    Q_OBJECT
public:
    static constexpr int kPageSize = 20;
    // Inline, so the header can hold the definition itself; without it the static member would
    // need a separate definition in one source file.
    static inline const QString kLoadFailedText = QStringLiteral("加载失败,请检查网络连接设置");
    // The button of the empty state: "刷新" for an empty reply, "重新加载" after a failure.
    static inline const QString kRefreshButtonName = QStringLiteral("refreshButton");

    explicit NewCloudInterestPointViewController(QObject *parent = nullptr);
    ~NewCloudInterestPointViewController() override;

    UIInterestPointAssistObject *assistObject();
    InterestPointAssistObject *serverObject();
    // Hands out the live list by reference, so a caller that needs a stable snapshot across a
    // refresh or a deletion has to copy it.
    const InterestPointList &items() const { return m_items; }
    qint64 pointType() const { return m_pointType; }
    quint64 syncCount() const { return m_syncCount; }
    // The sync of the chosen points into the local store, with the share of points done.
    LongTaskPtr syncTask() const { return m_syncTask; }
    bool allLoaded() const { return m_allLoaded; }

    void updateData();
    void loadDataAtIndex(quint64 page);
    void loadDataMore();
    void updateDataForAsyn();
    void filterButtonClick() override;
    quint64 selectedCount() const;
    InterestPointList selectedItems(bool rememberRows);
    // Static: it works on the list passed in and has no access to the rows or selection of a
    // screen, so it can be called without an instance.
    static InterestPointList needBackupFromSelectedItems(const InterestPointList &points);
    qsizetype indexOfUploadId(qint64 serverId) const;
    void deletePoints(const InterestPointList &points);
    void cancelEditing();
    void resetAllSelected();
    void updateTitle();
    void toggleRow(int row);

    void managerItemClick(UIInterestPointAssistObject *assist, QToolButton *item) override;
    void cancelButtonClick(UIInterestPointAssistObject *assist, platform::BarButtonItem *button) override;
    void selectedAllButtonClick(UIInterestPointAssistObject *assist, platform::BarButtonItem *button) override;
    void cleaupButtonClick(UIInterestPointAssistObject *assist, platform::BarButtonItem *button) override;
    void deleteItemClick(UIInterestPointAssistObject *assist, QToolButton *item) override;
    void sureDelete(UIInterestPointAssistObject *assist, bool sure) override;
    void downloadItemClick(UIInterestPointAssistObject *assist, QToolButton *item) override;
    void didSelectedFilterWithId(UIInterestPointAssistObject *assist, quint64 menuId) override;

    // The optional keeps "no list came back" apart from "the list is empty", so it has to be
    // tested before it is read.
    void searchMyInterestPoints(InterestPointAssistObject &object, const std::optional<InterestPointList> &points,
                                const NetworkAssistResponse &response) override;
    void deleteMyInterestPointFromCloudFinshed(InterestPointAssistObject &object, const NetworkAssistResponse &response) override;
    void interestPointDownloadingFinished(InterestPointDownloader &downloader, const InterestPointDataPtr &point) override;
    void interestPointDownloadingFailed(InterestPointDownloader &downloader, const InterestPointDataPtr &point) override;

    void cloudPointDetailViewControllerDidSyncPointId(CloudPointDetailViewController *detail, qint64 serverId) override;
    // The search bar above the rows presents the cloud search.
    QLineEdit *searchBar() const { return m_searchBar; }
    void searchBarShouldBeginEditing();
    void pointViewControllerDeleteWithIds(SearchCloudInterestPointViewController *search, const QList<qint64> &ids) override;

    void refreshControlDidTriggerRefresh(VBRefreshControl *control) override;
    void korvaneLoadMoreControlDidTriggerLoadMore(KorvaneLoadMoreControl *control) override;

    int numberOfSectionsInTableView(platform::TableView *) override { return 1; }
    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    // One fixed height for every row, whatever the entry; a cell that needs more room than 70 has
    // to change this value too.
    double heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &) override { return 70; }
    // True outside editing mode as well, which is what lets a swipe reach a row while the list is
    // merely being read. The local list differs: it allows editing only while its table is in
    // editing mode.
    bool canEditRowAtIndexPath(platform::TableView *, const platform::IndexPath &) override { return true; }
    platform::TableViewCell::EditingStyle editingStyleForRowAtIndexPath(platform::TableView *tableView,
                                                                        const platform::IndexPath &indexPath) override;
    void commitEditingStyle(platform::TableView *tableView, platform::TableViewCell::EditingStyle style,
                            const platform::IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;

    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Null until the view is loaded, so code that may run earlier, such as a reply or a
    // notification, has to test the result before using it.
    platform::TableView *table() { return isViewLoaded() ? tableView() : nullptr; }
    // With nothing to show: the empty state, or after a failed load the failure and a reload.
    void showEmptyStateIfNeeded(bool failed = false);
    QWidget *overlayView();

    InterestPointList m_items;
    QList<int> m_selectedRows;
    // Starts at the value for all types, so the list is unfiltered until a filter is chosen.
    qint64 m_pointType = InterestPointData::kAllPointTypes;
    quint64 m_syncCount = 0;
    // Zero until a sync sets it, so a share worked out from the two counters must not divide by it
    // before then.
    quint64 m_syncTotal = 0;
    LongTaskPtr m_syncTask;
    void syncReported();
    // These three flags start false, so a new screen counts as not yet answered, not failed and
    // not fully loaded.
    bool m_answered = false;
    bool m_lastLoadFailed = false;
    bool m_allLoaded = false;
    // Both helpers are owned here and die with the screen. Members are destroyed in reverse order
    // of declaration, so the downloader goes before the server object, and both after the
    // destructor body has run.
    std::unique_ptr<InterestPointAssistObject> m_server;
    std::unique_ptr<InterestPointDownloader> m_downloader;
    // A QPointer does not own its object and turns null when that object is deleted, so test it
    // before use instead of assuming it still exists.
    QPointer<UIInterestPointAssistObject> m_assistObject;
    platform::ObserverToken m_uploadObserver = 0;
    QPointer<QLineEdit> m_searchBar;
    QPointer<TransitionAssistObject> m_transitionAssistObject;
};

/*
 * Lists the cloud points that match a search text and lets the user delete them on the server. The
 * screen is itself the delegate of its search bar, its network object and the cloud detail
 * screens, so typed text, server replies and sync news all arrive as overridden calls on this one
 * object. The table has a single section drawn from m_items, whose size is read each time the
 * table asks for its row count, so a change of the list must be followed by an update of the
 * table. Deleted ids are passed on to an optional delegate.
 */
#pragma once

#include "Controls/Screens/UIBaseTableViewController.h"
#include "Controls/Search/SearchNaviBar.h"
#include "Points/Screens/Detail/CloudPointDetailViewController.h"
#include "Points/Services/Network/InterestPointAssistObject.h"
#include "Points/Screens/PointsStyle.h"

#include <QLabel>
#include <QPointer>

#include <memory>

class SearchCloudInterestPointViewController;

// The method has an empty body instead of being pure, so a receiver overrides it only if it cares
// about deletions.
class SearchCloudInterestPointViewControllerDelegate
{
public:
    virtual ~SearchCloudInterestPointViewControllerDelegate() = default;
    // The server ids of the points just deleted on the server.
    virtual void pointViewControllerDeleteWithIds(SearchCloudInterestPointViewController *, const QList<qint64> &) {}
};

// Searches the user's cloud points by a text (the server matches name and description),
// twenty a page with pull-to-refresh and load-more; a row opens its cloud detail and a swipe
// deletes the point on the server.
class SearchCloudInterestPointViewController : public UIBaseTableViewController,
                                               public SearchNaviBarDelegate,
                                               public InterestPointAssistObjectDelegate,
                                               public CloudPointDetailViewControllerDelegate
{
    Q_OBJECT
public:
    static constexpr qint64 kPageSize = 20;
    static constexpr int kBarHeight = PointsStyle::kTopBarHeight;

    explicit SearchCloudInterestPointViewController(QObject *parent = nullptr);
    ~SearchCloudInterestPointViewController() override;

    SearchCloudInterestPointViewControllerDelegate *delegate() const { return m_delegate; }
    // Kept as a plain pointer that gets no notice when its object goes: the delegate must outlive
    // this screen or be replaced by nullptr first.
    void setDelegate(SearchCloudInterestPointViewControllerDelegate *delegate) { m_delegate = delegate; }
    // Refers to the live list, not a snapshot; copy it before starting anything that may load or
    // delete points.
    const InterestPointList &items() const { return m_items; }
    InterestPointAssistObject *networkAssistObject();
    SearchNaviBar *searchBar() const { return m_searchBar; }
    QLabel *resultInfoLabel() const { return m_resultInfoLabel; }
    bool allLoaded() const { return m_allLoaded; }

    void searchKey(const QString &key);
    void loadDataAtIndex(quint64 page);
    // Pages count from 1, so a refresh is simply a load of the first page.
    void updateData() { loadDataAtIndex(1); }
    void loadDataMore();
    void deletePoints(const InterestPointList &points);
    qsizetype indexOfUploadId(qint64 serverId) const;

    bool hideNavigationBarOnViewAppear() override { return true; }
    void startToSearch(SearchNaviBar *bar, QLineEdit *textField) override;
    void cancelButtonClick(SearchNaviBar *bar, KRButton *button) override;
    // The optional keeps two answers apart: no list at all, and a list without any points in it.
    void searchMyInterestPoints(InterestPointAssistObject &object, const std::optional<InterestPointList> &points,
                                const NetworkAssistResponse &response) override;
    void deleteMyInterestPointFromCloudFinshed(InterestPointAssistObject &, const NetworkAssistResponse &response) override;
    void cloudPointDetailViewControllerDidSyncPointId(CloudPointDetailViewController *, qint64 serverId) override;

    void refreshControlDidTriggerRefresh(VBRefreshControl *control) override;
    void korvaneLoadMoreControlDidTriggerLoadMore(KorvaneLoadMoreControl *control) override;

    int numberOfSectionsInTableView(platform::TableView *) override { return 1; }
    int numberOfRowsInSection(platform::TableView *, int) override { return int(m_items.size()); }
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &indexPath) override;
    double heightForHeaderInSection(platform::TableView *, int) override { return 20; }
    // Must agree with editingStyleForRowAtIndexPath: a row is offered for deletion because it is
    // editable and its style is Delete.
    bool canEditRowAtIndexPath(platform::TableView *, const platform::IndexPath &) override { return true; }
    platform::TableViewCell::EditingStyle editingStyleForRowAtIndexPath(platform::TableView *,
                                                                        const platform::IndexPath &) override
    {
        return platform::TableViewCell::EditingStyle::Delete;
    }
    void commitEditingStyle(platform::TableView *tableView, platform::TableViewCell::EditingStyle style,
                            const platform::IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    void updateResult();

    InterestPointList m_items;
    // Index paths are positions in m_items, not ids, so they point at the right rows only while
    // the list keeps its order.
    QList<platform::IndexPath> m_rowsToDelete;
    std::unique_ptr<InterestPointAssistObject> m_networkAssistObject;
    // This pointer and the label's turn null when their widgets are destroyed and are null until
    // they are set, so users of searchBar() and resultInfoLabel() must expect nullptr.
    QPointer<SearchNaviBar> m_searchBar;
    QPointer<QLabel> m_resultInfoLabel;
    SearchCloudInterestPointViewControllerDelegate *m_delegate = nullptr;
    bool m_allLoaded = false;
};

#pragma once

#include "Controls/Screens/UIBaseTableViewController.h"
#include "Core/Network/HQHTTPRequestOperation.h"
#include "Profile/Logic/UserLists/QXCustomerSamplelistLogic.h"

// What one user shared, page by page: the user's cloud tracks (page type 0), track albums (1),
// or the outings the user joined (2) or published (3). A tap opens the entry's detail screen;
// pulling down reloads from the first page, scrolling to the end loads the next one.
class QXCustomerSamplelistViewController : public UIBaseTableViewController
{
    Q_OBJECT
public:
    static constexpr double kAlbumRowHeight = 200;
    static constexpr double kOutingRowHeight = 87;
    // Without a user nothing is asked; the empty text follows after this long.
    static constexpr int kNoUserDelayMs = 1000;

    QXCustomerSamplelistViewController(qint64 customerId, int pageType, QObject *parent = nullptr);
    ~QXCustomerSamplelistViewController() override;

    const QXCustomerSamplelistLogic &logic() const { return m_logic; }

    void refreshData();
    void loadMoreData();
    // The album detail's like report (type 1 liked, 2 taken back) for an album of the list.
    void detailViewControllerIsLikeWithType(qint32 type, qint64 albumId);

    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    void refreshControlDidTriggerRefresh(VBRefreshControl *control) override;
    void korvaneLoadMoreControlDidTriggerLoadMore(KorvaneLoadMoreControl *control) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void setupTableView();
    void requestPage(quint64 page);
    void pageReplied(quint64 page, const QVariant &reply, bool ok);
    void finishNoUser();
    void updateEmptyView();
    // The rows shown: the outing pages have no row of their own yet.

    QXCustomerSamplelistLogic m_logic;
    QList<HttpOperationPtr> m_requests;
    // The empty text stays away while a load runs.
    bool m_emptyViewAttached = false;
};

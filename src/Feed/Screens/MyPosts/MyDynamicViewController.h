#pragma once

#include "Controls/Screens/UIBaseTableViewController.h"
#include "Core/Network/HQHTTPRequestOperation.h"
#include "Feed/Services/MyPosts/DynamicTimelineList.h"
#include "Feed/Kit/Timeline/DynamicCell.h"

#include <QList>
#include <QPointer>

#include <memory>
#include <optional>

namespace platform {
class BarButtonItem;
}

// The logged-in user's own posts ("我的动态"): the posts still in the publishing queue among
// the published ones paged from the server, newest first, one DynamicCell each with the date
// where the day changes. Its bar button starts a new post with photos or a video; it follows
// posts queued, published and deleted anywhere in the application.
class MyDynamicViewController : public UIBaseTableViewController, public DynamicCellDelegate
{
    Q_OBJECT
public:
    explicit MyDynamicViewController(QObject *parent = nullptr);
    ~MyDynamicViewController() override;

    const DynamicTimelineList &list() const { return m_list; }
    // Whether a page is asked for and its rows are not in yet.
    bool isAwaitingPage() const { return m_pendingPage.has_value() || m_list.isLayingOut(); }
    platform::BarButtonItem *composeItem() const { return m_composeItem; }

    // Page 1 under the "正在加载..." overlay.
    void updateData();
    void loadDataAtIndex(qint64 pageIndex);

    // The compose entry (DynamicComposeEntry): the photo-or-video sheet when logged in, else
    // the login prompt.
    void rightBarButtonItemClick();

    // Table.
    int numberOfSectionsInTableView(platform::TableView *tableView) override;
    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    void refreshControlDidTriggerRefresh(VBRefreshControl *control) override;
    void korvaneLoadMoreControlDidTriggerLoadMore(KorvaneLoadMoreControl *control) override;

    // Post rows.
    void cellDidSelectExtWithDynamicInfo(DynamicCell *cell, const DynamicInfoPtr &post) override;
    void cellDidSelectWithDynamicInfo(DynamicCell *cell, const DynamicInfoPtr &post) override;
    void cellDidReUploadDynamicInfo(DynamicCell *cell, const DynamicInfoPtr &post) override;
    void cellDidSelectLink(DynamicCell *cell, QWidget *label, const QString &link, unsigned kind) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void addNotifications();
    void reqCustomerDynamiclistResponse(qint32 code, const QString &errMsg, qint64 pageIndex,
                                        const QList<DynamicInfoPtr> &posts);
    void pageApplied(const QString &errMsg, bool shortPage, const DynamicTimelineList::PageOutcome &outcome);
    void reloadRows();
    void updateEmptyView();
    void receivePublishNewDynamic(const void *post);
    void receiveDynamicIssueSuccess(const void *post);
    void receiveDynamicDidDelete(const void *post, qint64 dynamicId);

    DynamicTimelineList m_list;
    QPointer<platform::BarButtonItem> m_composeItem;
    // The empty-list view shows from the first answer on.
    bool m_emptyViewAttached = false;
    // The running page request; a newer one makes the older's reply count for nothing.
    std::weak_ptr<HQHTTPRequestOperation> m_feedRequest;
    std::optional<qint64> m_pendingPage;
    quint64 m_feedGeneration = 0;
};

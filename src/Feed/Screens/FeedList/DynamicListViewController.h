#pragma once

#include "Controls/Screens/UIBaseTableViewController.h"
#include "Feed/Logic/FeedList/DynamicListLogic.h"
#include "Feed/Screens/ListActions/DynamicFrameRowsActions.h"
#include "Feed/Screens/PostRows/DynamicListTableViewCell.h"
#include "Core/Network/HQHTTPRequestOperation.h"

#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

class KRButton;

// The scrolling list of feed posts of one kind (0 latest, 1 friends, other nearby), the feed
// tabs' pages: pages of 15 with three comments each, the last list of the kind cached per
// user, the queue's posts on top, the rows' actions and comment bar, and the notifications
// that keep its posts in step with the other screens.
class DynamicListViewController : public UIBaseTableViewController, private DynamicFrameRowsHost
{
    Q_OBJECT
public:
    explicit DynamicListViewController(QObject *parent = nullptr);
    ~DynamicListViewController() override;

    // Set before the view loads.
    void setDynamicListType(qint64 type);
    qint64 dynamicListType() const { return m_logic.listType(); }
    bool enableScrollToTop() const { return m_enableScrollToTop; }
    void setEnableScrollToTop(bool enable);
    bool backToDismiss() const { return m_backToDismiss; }
    void setBackToDismiss(bool dismiss) { m_backToDismiss = dismiss; }

    void scrollToTop();
    // Opens or closes the comment bar (nothing before its first use); the tabs close it on
    // every page change.
    void setInputControlActive(bool active);
    const QList<DynamicListFramePtr> &items() const { return m_logic.items(); }
    const DynamicListLogic &logic() const { return m_logic; }

    bool navigationControllerShouldPopBack() override;

    // The views and the work behind them, for the tabs and tests.
    KRButton *backToTopBtn() const { return m_backToTopBtn; }
    KRButton *composeBtn() const { return m_composeBtn; }
    double composeButtonAlpha() const;
    FeedCommentBar *commentBar() const { return m_rowActions->commentBar(); }
    // The rows' delegate.
    DynamicFrameRowsActions *rowActions() const { return m_rowActions.get(); }
    void refreshData();
    void loadMoreData();
    void composeBtnClick();
    void commentDynamicWithDynamicListFrame(const DynamicListFramePtr &frame, const FeedCommentInfoPtr &respondComment);
    bool isEmptyViewAttached() const { return m_emptyViewAttached; }

    // Table.
    int numberOfSectionsInTableView(platform::TableView *tableView) override;
    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    void refreshControlDidTriggerRefresh(VBRefreshControl *control) override;
    void korvaneLoadMoreControlDidTriggerLoadMore(KorvaneLoadMoreControl *control) override;
    void scrollViewDidScroll(platform::ScrollView *scrollView) override;
    void scrollViewWillBeginDragging(platform::ScrollView *scrollView) override;
    void scrollViewDidEndDragging(platform::ScrollView *scrollView, bool willDecelerate) override;
    void scrollViewDidEndDecelerating(platform::ScrollView *scrollView) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    void addNotifications();
    void requestDataWithIndex(qint64 page);
    void requestDataFinished(qint32 code, const QString &message, qint64 page, const QList<DynamicInfoPtr> &posts);
    void pageApplied(const DynamicListLogic::PageOutcome &outcome);
    // Rows host.
    const QList<DynamicListFramePtr> &rowsItems() const override { return m_logic.items(); }
    void reloadRows() override;
    bool removeRow(qsizetype index) override;
    void dropWaitingPost(const DynamicPostActions::DeletedNote &note) override;
    void updateEmptyView();
    void placeFloatingButtons();
    void fadeComposeButton(bool in);
    void receivePublishNewDynamic(const void *post);

    DynamicListLogic m_logic;
    bool m_enableScrollToTop = false;
    bool m_backToDismiss = false;
    bool m_seeded = false;
    bool m_emptyViewAttached = false;
    QPointer<KRButton> m_backToTopBtn;
    QPointer<KRButton> m_composeBtn;
    std::weak_ptr<HttpOperationPtr::element_type> m_listRequest;
    quint64 m_listGeneration = 0;
    std::optional<qint64> m_pendingPage; // asked for, not answered yet
    // Last: it goes first, while the rows it reads still stand.
    std::unique_ptr<DynamicFrameRowsActions> m_rowActions;
};

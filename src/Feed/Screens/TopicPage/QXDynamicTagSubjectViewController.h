#pragma once

// The row's view classes are complete here, so every file that opens this screen compiles its
// inline accessors.
#include "Controls/Images/PictureGridView.h"
#include "Controls/Screens/UIBaseTableViewController.h"
#include "Controls/Views/KRImageView.h"
#include "Core/Network/HQHTTPRequestOperation.h"
#include "Feed/Screens/Cards/DynamicTypeView.h"
#include "Feed/Screens/Comments/CommentLinkLabel.h"
#include "Feed/Screens/Layouts/DynamicPraiseUsersIconView.h"
#include "Feed/Screens/ListActions/DynamicFrameRowsActions.h"
#include "Feed/Screens/PostRows/DynamicListTableViewCell.h"
#include "Feed/Screens/PostRows/DynamicRowActionButton.h"
#include "Messaging/Kit/Chat/Cells/KorvaIMProfileButton.h"
#include "Feed/Logic/Topic/QXDynamicTagSubjectLogic.h"

#include <QPointer>

#include <functional>
#include <memory>

struct DynamicIssueSuccessNote;
class KRButton;
class QLabel;
namespace platform {
class BarButtonItem;
struct Notification;
}

// The posts of one topic tag, page by page in the server's order, under the topic's subject
// header (a picture and two lines of text that open the subject's page). The rows' actions,
// the comment bar and the notifications are those of the feed lists; "参与" composes a post in
// the tag.
class QXDynamicTagSubjectViewController : public UIBaseTableViewController, private DynamicFrameRowsHost
{
    Q_OBJECT
public:
    explicit QXDynamicTagSubjectViewController(QObject *parent = nullptr);
    ~QXDynamicTagSubjectViewController() override;

    // Opened from a post's topic link with the tag record.
    static QXDynamicTagSubjectViewController *initWithTagInfo(const TagInfoPtr &tagInfo);
    // Opened by a link with the bare id: no tag record, so no title until a subject brings one.
    static QXDynamicTagSubjectViewController *initWithTagId(qint64 tagId);

    qint64 tagId() const { return m_logic.tagId(); }
    const TagInfoPtr &tagInfo() const { return m_tagInfo; }
    // Takes the record and its id; once the view is loaded a refresh starts.
    void setTagInfo(const TagInfoPtr &tagInfo);

    const TagSubjectPtr &subject() const { return m_subject; }
    const QList<DynamicListFramePtr> &items() const { return m_logic.items(); }
    const QXDynamicTagSubjectLogic &logic() const { return m_logic; }

    // The views and the work behind them, for tests.
    platform::BarButtonItem *participateItem() const { return m_participateItem; }
    QWidget *subjectHeaderView() const { return m_headerView; }
    QLabel *subjectTextLabel() const { return m_headerTextLb; }
    KRImageView *subjectImageView() const { return m_headerImageView; }
    KRButton *backToTopBtn() const { return m_backToTopBtn; }
    FeedCommentBar *commentBar() const { return m_rowActions->commentBar(); }
    // The rows' delegate.
    DynamicFrameRowsActions *rowActions() const { return m_rowActions.get(); }
    bool isEmptyViewAttached() const { return m_emptyViewAttached; }
    void refreshData();
    void loadMoreData();
    // "参与": the compose entry with this screen's tag (none when opened by id).
    void participateClick();
    // A tap on the subject header: the subject's page when it has a url.
    void subjectHeaderClick();
    void commentDynamicWithDynamicListFrame(const DynamicListFramePtr &frame, const FeedCommentInfoPtr &respondComment);
    // Opens or closes the comment bar (nothing before its first use).
    void setInputControlActive(bool active);

    // Table.
    int numberOfSectionsInTableView(platform::TableView *tableView) override;
    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    double heightForHeaderInSection(platform::TableView *tableView, int section) override;
    QWidget *viewForHeaderInSection(platform::TableView *tableView, int section) override;
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    void refreshControlDidTriggerRefresh(VBRefreshControl *control) override;
    void korvaneLoadMoreControlDidTriggerLoadMore(KorvaneLoadMoreControl *control) override;
    void scrollViewDidScroll(platform::ScrollView *scrollView) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    void addNotifications();
    void requestSubject();
    void subjectReplied(const TagSubjectPtr &subject);
    void updateSubjectHeader();
    void requestPage(qint64 page);
    void pageReplied(qint32 code, const QString &message, qint64 page, const QList<DynamicInfoPtr> &posts);
    void pageApplied(qint64 page, const QXDynamicTagSubjectLogic::PageOutcome &outcome);
    // Rows host.
    const QList<DynamicListFramePtr> &rowsItems() const override { return m_logic.items(); }
    void reloadRows() override;
    bool removeRow(qsizetype index) override { return m_logic.removeRowAt(index); }
    void dropWaitingPost(const DynamicPostActions::DeletedNote &note) override
    {
        m_logic.dropWaiting([note](const DynamicInfoPtr &post) { return DynamicPostActions::matches(post, note); });
    }
    // A link to this very topic opens no second screen.
    TagInfoPtr topicForLink(const DynamicInfoPtr &post) const override { return m_logic.tagForTopicLink(post); }
    void updateEmptyView();
    void placeBackToTopButton();
    void receiveIssueSuccess(const DynamicIssueSuccessNote &note);

    QXDynamicTagSubjectLogic m_logic;
    TagInfoPtr m_tagInfo;
    TagSubjectPtr m_subject;
    bool m_emptyViewAttached = false;
    QPointer<platform::BarButtonItem> m_participateItem;
    QPointer<QWidget> m_headerView;
    QPointer<QLabel> m_headerTextLb;
    QPointer<KRImageView> m_headerImageView;
    QPointer<KRButton> m_backToTopBtn;
    std::weak_ptr<HttpOperationPtr::element_type> m_listRequest;
    std::weak_ptr<HttpOperationPtr::element_type> m_subjectRequest;
    quint64 m_listGeneration = 0;
    // Last: it goes first, while the rows it reads still stand.
    std::unique_ptr<DynamicFrameRowsActions> m_rowActions;
};

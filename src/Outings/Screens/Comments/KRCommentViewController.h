#pragma once

#include "Controls/Screens/UIBaseTableViewController.h"
#include "Feed/Kit/Comments/KRCommentCell.h"
#include "Messaging/Kit/Chat/Input/InputControl.h"
#include "Outings/Logic/Comments/KRCommentListLogic.h"

#include <QPointer>

#include <functional>
#include <memory>

// The comments of one outing ("活动评论", type 2) or of one cloud track ("轨迹评论", type 1),
// page by page in the server's order, with the input bar for comments and replies and a
// comment's report by a long press. The opener sets the title. A comment waits for the
// server's answer; a refused one comes back into the bar.
class KRCommentViewController : public UIBaseTableViewController,
                                public InputControlDelegate,
                                public KRCommentCellDelegate
{
    Q_OBJECT
public:
    static inline const QString kCellIdentifier = QStringLiteral("KRCommentCellIdentify");
    static constexpr double kInputBarRoom = 49;

    // An outing's comments (callers pass type 2).
    static KRCommentViewController *initWithActivityID(qint64 activityID, qint8 activitySource, qint64 commentType);
    // A cloud track's comments (the caller passes type 1).
    static KRCommentViewController *initWithTrackID(qint64 trackID, qint64 commentType);
    ~KRCommentViewController() override;

    KRCommentListLogic &logic() { return *m_logic; }
    qint64 commentType() const { return m_logic->commentType(); }
    qint64 activityID() const { return m_logic->activityID(); }
    qint8 activitySource() const { return m_logic->activitySource(); }
    qint64 trackID() const { return m_logic->trackID(); }
    const QList<KRCommentModelPtr> &cellDataArr() const { return m_logic->cellDataArr(); }
    qint64 currentPageIndex() const { return m_logic->currentPageIndex(); }
    qint64 selectedCommentId() const { return m_logic->selectedCommentId(); }
    InputControl *inputControl() const { return m_inputControl; }
    // Whether a page request is out (the refresh or the footer spins).
    bool isLoadingPage() const { return m_loadingPage > 0; }
    bool isSending() const { return m_sending; }

    void startRequestListAtPageIndex(qint64 pageIndex);
    void actionAfterGetMemberDataSuccessWithCellModelArr(const QList<KRCommentModelPtr> &models,
                                                         const std::optional<PageInfo> &pageInfo);
    void setTableViewDidLoadAll(bool all);
    void refreshAfterComment();
    void atAnybodyWithIndexPath(const platform::IndexPath &indexPath);
    void reportComment(const KRCommentModelPtr &comment);
    // Back to the outing detail this list was opened from, or a new one.
    void enterActivity();
    // The partner community's binding, for the comments that need its account.
    void showLogeQuilboVC();
    // The long press at a row: asks whether to report its comment.
    void longPressedAtIndexPath(const platform::IndexPath &indexPath);

    // Table.
    int numberOfSectionsInTableView(platform::TableView *tableView) override;
    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    double heightForHeaderInSection(platform::TableView *tableView, int section) override;
    double heightForFooterInSection(platform::TableView *tableView, int section) override;
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    void scrollViewWillBeginDragging(platform::ScrollView *scrollView) override;
    void refreshControlDidTriggerRefresh(VBRefreshControl *control) override;
    void korvaneLoadMoreControlDidTriggerLoadMore(KorvaneLoadMoreControl *control) override;

    // Input bar.
    void inputControlPosition(InputControl *control, const Move &move) override;
    void inputControlDidFinishTextInput(InputControl *control, const QString &chatText) override;
    void inputControlDidTextChanged(InputControl *control) override;
    // Comment cells.
    void atUserLabelDidClickedWithUid(KRCommentCell *cell, const KorvaIMBaseUserInfoPtr &user, qint32 source) override;
    void didTappedUrl(KRCommentCell *cell, const QString &url) override;

    static QString placeHolderText();

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit KRCommentViewController(std::unique_ptr<KRCommentListLogic> logic);

    void pageAnswered(qint64 pageIndex, const QString &message, const QList<KRCommentModelPtr> &models, bool success,
                      const std::optional<PageInfo> &pageInfo);
    void commentAnswered(qint32 code, const QString &message);
    void placeInputControl();
    void resetPlaceHolder();

    std::unique_ptr<KRCommentListLogic> m_logic;
    QPointer<InputControl> m_inputControl;
    // Puts a refused comment back into the bar, with its reply target.
    std::function<void()> m_pendingRestore;
    int m_loadingPage = 0;
    bool m_sending = false;
    bool m_barRaised = false;
};

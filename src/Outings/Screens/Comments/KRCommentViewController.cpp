/*
 * Runs a comment list for an outing or a track, with paging, an input bar for comments and
 * replies, and reports by long press. The logic object holds the comments, the page number and the
 * comment being answered; the controller turns touches and server answers into calls on it and
 * redraws the table. Page requests leave through startRequestListAtPageIndex and return in
 * pageAnswered. Typed text leaves through inputControlDidFinishTextInput and returns in
 * commentAnswered, which reloads page one on success. Callbacks that may come late hold a QPointer
 * and do nothing once the screen is gone.
 */
#include "Outings/Screens/Comments/KRCommentViewController.h"

#include "Controls/Alerts/AlertUtility.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Overlays/LoadingViewHUD.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Style/Palette.h"
#include "Controls/WebPage/QWebViewController.h"
#include "Account/Services/AccountManager.h"
#include "Account/Services/LoginManager.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/GestureRecognizer.h"
#include "Platform/UI/NavigationController.h"
#include "Account/AccountRoutes.h"
#include "Feedback/FeedbackRoutes.h"
#include "Outings/OutingsRoutes.h"
#include "Profile/ProfileRoutes.h"

#include <QEvent>

using platform::IndexPath;
using platform::TableView;
using platform::TableViewCell;

namespace {

using platform::keytext::text;

// The outing detail's class: it is found on the stack by name, as the detail is another
// screen of this subsystem that this list only opens through its route.
const QLatin1String kOutingDetailClass("QXOutingActiveDetailViewController");

} // namespace

KRCommentViewController *KRCommentViewController::initWithActivityID(qint64 activityID, qint8 activitySource,
                                                                      qint64 commentType)
{
    // The logic takes the type first, then activity, source and track, which is not the order of
    // this factory's own parameters. The track is 0 here; the track factory passes 0 for activity
    // and source instead.
    return new KRCommentViewController(std::make_unique<KRCommentListLogic>(commentType, activityID, activitySource, 0));
}

KRCommentViewController *KRCommentViewController::initWithTrackID(qint64 trackID, qint64 commentType)
{
    return new KRCommentViewController(std::make_unique<KRCommentListLogic>(commentType, 0, 0, trackID));
}

KRCommentViewController::KRCommentViewController(std::unique_ptr<KRCommentListLogic> logic)
    : UIBaseTableViewController(nullptr), m_logic(std::move(logic))
{
    setHidesBottomBarWhenPushed(true);
}

KRCommentViewController::~KRCommentViewController()
{
    // The bar keeps this controller as its delegate, so the link is cut here; a later call from
    // the bar would otherwise reach a destroyed object.
    if (m_inputControl)
        m_inputControl->setDelegate(nullptr);
}

QString KRCommentViewController::placeHolderText()
{
    return text("secret_placeHolder");
}

void KRCommentViewController::resetPlaceHolder()
{
    if (m_inputControl)
        m_inputControl->setPlaceHolder(placeHolderText());
}

void KRCommentViewController::viewDidLoad()
{
    UIBaseTableViewController::viewDidLoad();
    QPointer<KRCommentViewController> self(this);
    if (m_logic->isOutingComments()) {
        navigationItem()->setRightBarButtonItem(new platform::BarButtonItem(
            text("活动详情"), platform::BarButtonItem::Style::Plain,
            [self](platform::BarButtonItem *) {
                if (self)
                    self->enterActivity();
            },
            this));
    }
    insetBelowTranslucentNavigationBar();
    tableView()->setBackgroundColor(Palette::color(PaletteRole::Paper));

    m_inputControl = InputControl::controlWithResource(InputControl::EmotionAlt);
    m_inputControl->showInView(view());
    m_inputControl->setDelegate(this);
    m_inputControl->setHandleViewController(this);
    resetPlaceHolder();
    // Usable once the first page has answered.
    m_inputControl->setEnabled(false);
    // Lets eventFilter see the view's resizes, so the bar follows the bottom edge even when no
    // layout pass runs.
    view()->installEventFilter(this);
    placeInputControl();

    setupRefrshControl();
    setupLoadMoreControl();
    // Load-more asks for the current page plus one, so the number has to be set along with the
    // request.
    m_logic->setCurrentPageIndex(1);
    startRequestListAtPageIndex(1);

    auto *press = new platform::LongPressGestureRecognizer(tableView());
    press->setAction([self](platform::GestureRecognizer &gesture) {
        // A long press passes through several states; acting on Began alone asks once per press.
        if (!self || gesture.state() != platform::GestureRecognizer::State::Began)
            return;
        TableView *table = self->tableView();
        // The press is located in the visible table while rows lie in the scrolled content, so the
        // point is converted before the lookup. A point on no row yields no path and is ignored.
        const QPointF at = table->contentPointFromView(gesture.locationInView(table));
        if (const auto path = table->indexPathForRowAtPoint(at))
            self->longPressedAtIndexPath(*path);
    });
}

void KRCommentViewController::viewDidLayoutSubviews()
{
    // The bottom strip is the input bar's.
    QRect frame = view()->rect();
    // Held at 0 or more, so a view shorter than the bar's room gives an empty table frame and not
    // a negative height.
    frame.setHeight(std::max(0, frame.height() - int(kInputBarRoom)));
    tableView()->setGeometry(frame);
    placeInputControl();
}

bool KRCommentViewController::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize && watched == view())
        placeInputControl();
    // The resize is only observed; the base class still decides what becomes of the event.
    return UIBaseTableViewController::eventFilter(watched, event);
}

void KRCommentViewController::placeInputControl()
{
    // At rest the bar sits on the bottom edge; over the keyboard or a panel it places itself.
    if (!m_inputControl || m_barRaised)
        return;
    m_inputControl->setGeometry(0, view()->height() - m_inputControl->height(), view()->width(), m_inputControl->height());
    m_inputControl->raise();
}

void KRCommentViewController::inputControlPosition(InputControl *, const Move &move)
{
    // In a view 600 high, a bar ending at 599 counts as resting and one ending at 300 as raised.
    // While it is raised, placeInputControl leaves it alone, so a layout pass does not pull it
    // down behind the keyboard.
    m_barRaised = move.end.bottom() < view()->height() - 1;
}

// ---- pages

void KRCommentViewController::startRequestListAtPageIndex(qint64 pageIndex)
{
    QPointer<KRCommentViewController> self(this);
    const bool asked = m_logic->requestPage(pageIndex, [self, pageIndex](const QString &message,
                                                                         const QList<KRCommentModelPtr> &models, bool success,
                                                                         const std::optional<PageInfo> &pageInfo) {
        if (self)
            self->pageAnswered(pageIndex, message, models, success, pageInfo);
    });
    // When the logic declines to ask, pageAnswered will not run for this call, so the refresh
    // spinner has to be ended here.
    if (asked)
        m_loadingPage = 1;
    else if (refreshControl())
        refreshControl()->refreshControlDidFinishedLoading(tableView());
}

void KRCommentViewController::pageAnswered(qint64 pageIndex, const QString &message, const QList<KRCommentModelPtr> &models,
                                           bool success, const std::optional<PageInfo> &pageInfo)
{
    m_loadingPage = 0;
    if (refreshControl())
        refreshControl()->refreshControlDidFinishedLoading(tableView());
    // Done before the success check, so a failed first page still leaves the bar usable.
    if (m_inputControl)
        m_inputControl->setEnabled(true);
    if (!success) {
        // The list stays; the footer asks for the same page next time.
        m_logic->pageFailed(pageIndex);
        if (loadMoreControl())
            loadMoreControl()->finishPage(false, tableView());
        if (!message.isEmpty())
            ViewControllerProgress::showMessage(this, message);
        return;
    }
    actionAfterGetMemberDataSuccessWithCellModelArr(models, pageInfo);
}

void KRCommentViewController::actionAfterGetMemberDataSuccessWithCellModelArr(const QList<KRCommentModelPtr> &models,
                                                                               const std::optional<PageInfo> &pageInfo)
{
    // Merged before any reload, because cells and row heights read their comments back from the
    // logic by row.
    const KRCommentListLogic::Merge merge = m_logic->mergePage(models, pageInfo);
    // An empty list also counts as complete: the table is reloaded to drop old rows and the footer
    // is told that all is loaded before the notice goes up.
    if (merge.showEmpty) {
        tableView()->reloadData();
        setTableViewDidLoadAll(true);
        EmptyDataSetView::showInView(tableView(), Icons::image(IconId::Sad, 80), text("还没有相关评论哦！"));
        return;
    }
    EmptyDataSetView::hideInView(tableView(), false);
    // The footer may still be marked as finished from the previous list, so a new first page
    // resets it before setTableViewDidLoadAll gives it the new state.
    if (merge.firstPage && loadMoreControl())
        loadMoreControl()->korvaneLoadMoreControlReset();
    tableView()->reloadData();
    setTableViewDidLoadAll(merge.allLoaded);
    // A new first page starts at the top, while later pages keep the reader's place. The check for
    // rows avoids scrolling to row 0 of an empty table.
    if (merge.firstPage && !cellDataArr().isEmpty())
        tableView()->scrollToRowAtIndexPath(IndexPath{0, 0}, TableView::ScrollPosition::Top, false);
}

void KRCommentViewController::setTableViewDidLoadAll(bool all)
{
    if (loadMoreControl())
        loadMoreControl()->finishPage(all, tableView());
}

void KRCommentViewController::refreshControlDidTriggerRefresh(VBRefreshControl *)
{
    m_logic->setCurrentPageIndex(1);
    startRequestListAtPageIndex(1);
}

void KRCommentViewController::korvaneLoadMoreControlDidTriggerLoadMore(KorvaneLoadMoreControl *)
{
    // With page 2 current this asks for page 3. The number moves ahead before the answer is known,
    // which is why pageAnswered reports a failed page to the logic.
    const qint64 next = m_logic->currentPageIndex() + 1;
    m_logic->setCurrentPageIndex(next);
    startRequestListAtPageIndex(next);
}

void KRCommentViewController::refreshAfterComment()
{
    m_logic->setCurrentPageIndex(1);
    startRequestListAtPageIndex(1);
}

// ---- table

int KRCommentViewController::numberOfSectionsInTableView(TableView *)
{
    return 1;
}

int KRCommentViewController::numberOfRowsInSection(TableView *, int)
{
    return int(cellDataArr().size());
}

TableViewCell *KRCommentViewController::cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    // The cast relies on kCellIdentifier being used for KRCommentCell alone. Delegate and host are
    // set once, when a cell is made, and stay with it on reuse; the comment is set for each row.
    auto *cell = static_cast<KRCommentCell *>(tableView->dequeueReusableCellWithIdentifier(kCellIdentifier));
    if (!cell) {
        cell = new KRCommentCell(kCellIdentifier);
        cell->setDelegate(this);
        cell->setHostViewController(this);
    }
    cell->setCommentModel(m_logic->commentAt(indexPath.row));
    return cell;
}

double KRCommentViewController::heightForRowAtIndexPath(TableView *, const IndexPath &indexPath)
{
    // Measured from the same comment the cell will show, so a change to the cell's layout must be
    // matched in its height calculation.
    return KRCommentCell::cellHeightWithCommentModel(m_logic->commentAt(indexPath.row));
}

double KRCommentViewController::heightForHeaderInSection(TableView *, int)
{
    return 0;
}

double KRCommentViewController::heightForFooterInSection(TableView *, int)
{
    return 0;
}

void KRCommentViewController::didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    atAnybodyWithIndexPath(indexPath);
}

void KRCommentViewController::scrollViewWillBeginDragging(platform::ScrollView *scrollView)
{
    UIBaseTableViewController::scrollViewWillBeginDragging(scrollView);
    if (m_inputControl)
        m_inputControl->setActive(false);
}

// ---- replies and sending

void KRCommentViewController::atAnybodyWithIndexPath(const IndexPath &indexPath)
{
    const KRCommentModelPtr comment = m_logic->commentAt(indexPath.row);
    if (!comment || !m_inputControl)
        return;
    // The tapped comment becomes the reply target: the logic keeps its id, and the bar gets its
    // author as the mention and in the prompt. All of this is set before the bar is activated.
    m_logic->setSelectedCommentId(comment->commentId);
    m_inputControl->setPlaceHolder(QStringLiteral("%1:%2").arg(text("reply"), comment->nickName));
    m_inputControl->setAtUser(comment->userInfo);
    m_inputControl->setActive(true);
}

void KRCommentViewController::inputControlDidTextChanged(InputControl *control)
{
    if (control && control->text().isEmpty())
        resetPlaceHolder();
}

void KRCommentViewController::inputControlDidFinishTextInput(InputControl *control, const QString &chatText)
{
    view()->setFocus();
    resetPlaceHolder();
    // The bar empties itself once this returns; what was typed comes back unless the server
    // takes it.
    const QString typed = control->text();
    const KorvaIMBaseUserInfoPtr mentioned = control->atUser();
    const qint64 replied = m_logic->selectedCommentId();
    QPointer<KRCommentViewController> self(this);
    // Brings back text, mention and reply target together, so a second try answers the same
    // comment. An id of 0 means none was chosen and is not written back.
    auto restore = [self, typed, mentioned, replied] {
        if (!self || !self->m_inputControl)
            return;
        if (mentioned)
            self->m_inputControl->setAtUser(mentioned);
        self->m_inputControl->setText(typed);
        if (replied != 0)
            self->m_logic->setSelectedCommentId(replied);
    };
    // A refused text ends in one of these cases, before the loading sign is shown or a send is
    // marked as running.
    switch (m_logic->refusalForText(chatText, AccountManager::hasLoggedIn())) {
    case KRCommentListLogic::Refusal::NeedsLogin:
        LoginManager::checkLoggedInOrAsk();
        // Restoring is queued and not done at once, because the bar would empty the restored text
        // as soon as this method returns. The other two refusals do the same.
        platform::Dispatch::asyncOnMain(restore);
        return;
    case KRCommentListLogic::Refusal::BlankText:
        ViewControllerProgress::showMessage(this, text("can_not_send_null_message"));
        platform::Dispatch::asyncOnMain(restore);
        return;
    case KRCommentListLogic::Refusal::NoService:
        platform::Dispatch::asyncOnMain(restore);
        return;
    case KRCommentListLogic::Refusal::None: break;
    }
    // Stored before send is called, so that even an immediate answer finds it in commentAnswered.
    m_pendingRestore = restore;
    m_sending = true;
    ViewControllerProgress::startLoading(this);
    m_inputControl->setActive(false);
    m_logic->send(chatText, [self](qint32 code, const QString &message) {
        if (self)
            self->commentAnswered(code, message);
    });
}

void KRCommentViewController::commentAnswered(qint32 code, const QString &message)
{
    m_sending = false;
    ViewControllerProgress::stopLoading(this);
    // Taken out of the member and cleared first, so it runs at most once and cannot be left over
    // for a later send.
    std::function<void()> restore = std::move(m_pendingRestore);
    m_pendingRestore = {};
    if (code == 0) {
        // On success the restore is dropped unused, and the list starts again from page one.
        refreshAfterComment();
        return;
    }
    // Runs for every code but 0, also when the binding question follows, so the text is still in
    // the bar after the user has dealt with the dialog.
    if (restore)
        restore();
    // The code has this meaning for outing comments only; in a track list it falls through to the
    // plain message below.
    if (m_logic->isOutingComments() && code == KRCommentListLogic::kNeedsPartnerAccountCode) {
        QPointer<KRCommentViewController> self(this);
        UIAlertViewUtility::showYesOrNoWithMsg(text("需要绑定栖原的账号才能评论,是否绑定栖园账号?"), [self](int button) {
            if (self && button == 1)
                self->showLogeQuilboVC();
        });
        return;
    }
    if (!message.isEmpty())
        ViewControllerProgress::showMessage(this, message);
}

void KRCommentViewController::showLogeQuilboVC()
{
    AccountRoutes::shared().presentPartnerBinding(this);
}

// ---- cells

void KRCommentViewController::atUserLabelDidClickedWithUid(KRCommentCell *cell, const KorvaIMBaseUserInfoPtr &user,
                                                           qint32 source)
{
    if (!user) {
        // A tap that names no user is treated as a tap on the row and starts a reply. The row is
        // looked up from the cell's comment, since a cell does not store its position here; a
        // negative row, as with no cell, ends the matter.
        const qint64 row = cell ? m_logic->rowOfComment(cell->commentModel()) : -1;
        if (row >= 0)
            atAnybodyWithIndexPath(IndexPath{0, int(row)});
        return;
    }
    // The source decides which id counts: 0 needs a positive uid, 1 a non-empty uidString. A user
    // with source 0 and uid 0 opens nothing.
    if (source == 0 && user->uid > 0)
        ProfileRoutes::shared().openUserHomeWithUser(this, user);
    else if (source == 1 && !user->uidString.isEmpty())
        ProfileRoutes::shared().openPartnerUserHome(this, user->uidString);
}

void KRCommentViewController::didTappedUrl(KRCommentCell *, const QString &url)
{
    const QUrl link = QWebViewController::urlFromAddress(url.trimmed());
    // The address comes from comment text, so one that is not a web page address is dropped.
    if (!QWebViewController::isWebPageUrl(link) || !navigationController())
        return;
    const QString address = link.toString();
    // The page is also told whether the link has the app's own origin, judged on the parsed link
    // and not on the tapped text.
    navigationController()->pushViewController(
        QWebViewController::initWithUrl(address, QWebViewController::isOwnPageOrigin(link)), true);
}

// ---- reports and the outing

void KRCommentViewController::longPressedAtIndexPath(const IndexPath &indexPath)
{
    const KRCommentModelPtr comment = m_logic->commentAt(indexPath.row);
    if (!comment)
        return;
    QPointer<KRCommentViewController> self(this);
    // The answer handler holds the comment itself and not its row, so a reload while the dialog is
    // open cannot turn the report on another comment.
    UIAlertViewUtility::showAlert(QString(), text("确定举报该评论"), text("取消"), text("确定"),
                                  [self, comment](int button) {
        // A report names its reporter: nobody logged in is asked to log in first.
        if (self && button == 1 && LoginManager::checkLoggedInOrAsk())
            self->reportComment(comment);
    });
}

void KRCommentViewController::reportComment(const KRCommentModelPtr &comment)
{
    if (!comment)
        return;
    FeedbackRoutes::ReportTarget target;
    // A comment without user info is still reported, with user id 0.
    target.userId = comment->userInfo ? comment->userInfo->uid : 0;
    target.targetId = comment->commentId;
    target.targetType = m_logic->reportTargetType();
    FeedbackRoutes::shared().presentReport(this, target);
}

void KRCommentViewController::enterActivity()
{
    if (!m_logic->isOutingComments())
        return;
    if (platform::NavigationController *stack = navigationController()) {
        // A detail screen already on the stack is returned to, so going back and forth does not
        // pile up copies of it.
        for (platform::ViewController *screen : stack->viewControllers()) {
            const QString name = screen->className();
            // Only the part after the last colon is compared, so a namespace prefix does not
            // matter. Without a colon lastIndexOf gives -1, and mid(0) keeps the whole name.
            if (screen != this && name.mid(name.lastIndexOf(QLatin1Char(':')) + 1) == kOutingDetailClass) {
                stack->popToViewController(screen, true);
                return;
            }
        }
    }
    // Reached when there is no navigation stack or no detail screen on it; the route then opens
    // the outing by its id and source.
    OutingsRoutes::shared().openOuting(this, m_logic->activityID(), m_logic->activitySource());
}

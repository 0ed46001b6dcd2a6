/*
 * Drives the feedback conversation screen: a table fed from m_logic, a pull control at each edge
 * and a reply bar below. Rows change along two paths: reloadList reads the stored records again,
 * and pageAnswered hands a server page to m_logic and then redraws. The first load, the pulls and
 * reply pushes send page requests, whose answers reach pageAnswered on the main thread.
 * Submissions and the reply screen end in refreshTableView, which also scrolls to the newest row.
 * Answers and taps hold the screen through a QPointer, so one that comes after it is gone does
 * nothing.
 */
#include "Feedback/Screens/FeedbackViews/FeedbackHistoryViewController.h"

#include "Feedback/Screens/FeedbackViews/FeedbackBottomBar.h"

#include "Base/Network/InternetReachability.h"
#include "Controls/Alerts/QXAlertView.h"
#include "Base/Text/TextSizing.h"
#include "Controls/Images/PictureGridView.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Style/Palette.h"
#include "Controls/Views/KRImageView.h"
#include "Controls/WebPage/QWebViewController.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ViewUtilities.h"
#include "Media/MediaRoutes.h"
#include "Feedback/Services/Feedback/FeedbackBusinessHandle.h"
#include "Feedback/Services/Feedback/FeedbackNames.h"
#include "Feedback/Services/Feedback/FeedbackSubmitManager.h"
#include "Feedback/Screens/FeedbackViews/FeedbackHisCell.h"
#include "Feedback/Screens/FeedbackViews/FeedbackPullView.h"
#include "Feedback/Screens/FeedbackViews/ReplayViewController.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPushButton>

namespace {

using platform::keytext::text;

// The list lays itself out after a reload; the scroll waits for that.
constexpr double kFeedbackHistoryScrollDelay = 0.003;

} // namespace

FeedbackHistoryViewController::FeedbackHistoryViewController(QObject *parent) : platform::ViewController(parent)
{
    setHidesBottomBarWhenPushed(true);
}

// The notification handlers capture a bare `this`, so they have to be unregistered before the
// object goes. The table is a child of the view and may already be deleted, which its QPointer
// shows; if it still lives, its pointers back to this object are cut so that it does not ask a
// destroyed data source for rows.
FeedbackHistoryViewController::~FeedbackHistoryViewController()
{
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    platform::Dispatch::cancelAll(this);
    if (m_tableView) {
        m_tableView->setDataSource(nullptr);
        m_tableView->setTableDelegate(nullptr);
    }
}

// The order matters: the pull controls read the table's width and insets while they are made, so
// the table comes first, and the bar has to exist before the layout call because
// viewDidLayoutSubviews uses it as soon as there is a table.
void FeedbackHistoryViewController::viewDidLoad()
{
    platform::ViewController::viewDidLoad();
    QWidget *root = view();
    platform::setBackgroundColor(root, Palette::color(PaletteRole::Background));
    const double w = platform::kDefaultWindowSize.width();
    m_tableView = new platform::TableView(platform::TableView::Style::Grouped, root);
    m_tableView->setGeometry(0, 0, int(w), int(root->height() - FeedbackBottomBar::kHeight));
    m_tableView->setAlwaysBounceVertical(true);
    m_tableView->setAllowsSelection(false);
    m_tableView->setDataSource(this);
    m_tableView->setTableDelegate(this);

    QPointer<FeedbackHistoryViewController> self(this);
    // Both controls get the same date key, so a load finished by either one overwrites the same
    // stored time.
    m_topPull = new FeedbackPullView(m_tableView, FeedbackPullView::Edge::Top, FeedbackHistoryLogic::refreshDateKey(), [self] {
        if (self)
            self->topPullTriggered();
    });
    m_topPull->setTexts(text("向下拉 加载更多..."), text("松开 加载更多...提交"),
                        text("正在加载..."));
    m_bottomPull = new FeedbackPullView(m_tableView, FeedbackPullView::Edge::Bottom,
                                        FeedbackHistoryLogic::refreshDateKey(), [self] {
                                            if (self)
                                                self->bottomPullTriggered();
                                        });
    m_bottomPull->setTexts(text("向上拉 刷新..."), text("松开 刷新..."),
                           text("正在刷新..."));

    m_replayBtn = new FeedbackBottomBar(text("回复"), root);
    connect(m_replayBtn, &QPushButton::clicked, this, &FeedbackHistoryViewController::replay);
    viewDidLayoutSubviews();

    auto &center = platform::NotificationCenter::defaultCenter();
    center.observe<SubmitFeedBackSuccessOrNotNote>(
        this, [this](const SubmitFeedBackSuccessOrNotNote &note) { refreshTableViewAndShowError(note.success, note.errorMsg); });
    // Dropping an earlier registration for this name first keeps one handler per screen, so one
    // push sends one request.
    center.removeObserver(this, kDidReceiveFeedBackInfoMsgNotition);
    // A reply push comes on the socket's queue; the newest page then holds the reply.
    center.addObserver(this, kDidReceiveFeedBackInfoMsgNotition, nullptr, [this](const platform::Notification &) { rereshData(); });

    // The stored records show before the first page arrives.
    reloadList();
    startRequestfeedHistoryAtPageIndex(1);
    // This scrolls to the newest stored row. pageAnswered does not scroll, so an older page loaded
    // by a pull does not send the user back to the end.
    scrollToFlow();
}

// The bar places itself and the list together, which can change the list's height. The bottom pull
// control is positioned from that height, so it is moved last.
void FeedbackHistoryViewController::viewDidLayoutSubviews()
{
    if (!m_tableView)
        return;
    // Under a see-through bar the list starts below it.
    m_replayBtn->layoutWithList(m_tableView, view()->rect(), topInsetBelowNavigationBar());
    if (m_bottomPull)
        m_bottomPull->relayout();
}

// The records are read again even without a table, so m_logic is current whenever the view is
// built. The bottom control follows the new content height.
void FeedbackHistoryViewController::reloadList()
{
    m_logic.reload();
    if (!m_tableView)
        return;
    m_tableView->reloadData();
    if (m_bottomPull)
        m_bottomPull->relayout();
}

// Each call counts as sent at once and as answered only in pageAnswered. An answer that arrives
// after the screen is gone is dropped there and not counted.
void FeedbackHistoryViewController::startRequestfeedHistoryAtPageIndex(qint64 pageIndex)
{
    ++m_requestCount;
    QPointer<FeedbackHistoryViewController> self(this);
    FeedbackBusinessHandle::sharedInstance().requestFeedbackHistoryWithPageIndex(
        pageIndex, [self](const QList<FeedBackInfoPtr> &records, bool success) {
            // The table and the pull controls are widgets and may only be touched on the main
            // thread, whichever thread the answer comes on.
            platform::Dispatch::runOnMain([self, records, success] {
                if (self)
                    self->pageAnswered(records, success);
            });
        });
}

// The answer does not say which pull asked for it, if one did, so both are stopped. The table is
// reloaded before the bottom control is moved, because that control sits at the end of the new
// content.
void FeedbackHistoryViewController::pageAnswered(const QList<FeedBackInfoPtr> &records, bool success)
{
    ++m_answeredCount;
    stopPulls();
    const FeedbackHistoryLogic::PageOutcome outcome = m_logic.pageLoaded(records, success);
    if (m_tableView)
        m_tableView->reloadData();
    // The stored records stay, and so does "load older".
    if (outcome.showFailure)
        ViewControllerProgress::showMessage(this, FeedbackHistoryLogic::failedPageMessage());
    // This class never shows the top control again once it is hidden; later pages leave it as it
    // is.
    if (outcome.hideTopPull && m_topPull)
        m_topPull->setPullHidden(true);
    if (m_bottomPull)
        m_bottomPull->relayout();
}

// stopLoading does nothing on a control that is not loading, so answers to the first request or to
// a reply push leave both controls and the stored time alone.
void FeedbackHistoryViewController::stopPulls()
{
    if (m_topPull)
        m_topPull->stopLoading();
    if (m_bottomPull)
        m_bottomPull->stopLoading();
}

// Can be called from a submit callback on another thread, since all the work is moved to the main
// thread. The screen is checked again after the delay because it may have been closed in between.
void FeedbackHistoryViewController::refreshTableView()
{
    QPointer<FeedbackHistoryViewController> self(this);
    platform::Dispatch::runOnMain([self] {
        if (!self)
            return;
        self->reloadList();
        platform::Dispatch::after(
            kFeedbackHistoryScrollDelay,
            [self] {
                if (self)
                    self->scrollToFlow();
            },
            self);
    });
}

// A failure without a message shows nothing here. The list is refreshed in both cases, because a
// record's status icon changes on success as well as on failure.
void FeedbackHistoryViewController::refreshTableViewAndShowError(bool success, const QString &message)
{
    if (!success && !message.isEmpty())
        ViewControllerProgress::showMessage(this, message);
    refreshTableView();
}

// No pull control enters its loading state on this path, so the list does not open at an edge
// while the page is fetched.
void FeedbackHistoryViewController::rereshData()
{
    startRequestfeedHistoryAtPageIndex(1);
}

// With 5 rows the target is row 4 of section 0. An empty list has to return early, as the target
// would be row -1.
void FeedbackHistoryViewController::scrollToFlow()
{
    if (!m_tableView || m_logic.numberOfRows() == 0)
        return;
    m_tableView->scrollToRowAtIndexPath(platform::IndexPath{0, m_logic.numberOfRows() - 1},
                                        platform::TableView::ScrollPosition::Bottom, false);
}

// The reply screen is created only once there is a navigation controller to push it, so nothing is
// left without an owner. Coming back from it reloads the stored records, which brings a newly
// written reply into the list.
void FeedbackHistoryViewController::replay()
{
    platform::NavigationController *navigation = navigationController();
    if (!navigation)
        return;
    auto *reply = new ReplayViewController;
    reply->setTitle(text("回复"));
    QPointer<FeedbackHistoryViewController> self(this);
    reply->setPopBackBlock([self] {
        if (self)
            self->refreshTableView();
    });
    navigation->pushViewController(reply, true);
}

// The status is read afresh on every call, and anything other than NotReachable counts as online.
bool FeedbackHistoryViewController::reachAble() const
{
    return InternetReachability().currentReachabilityStatus() != InternetReachability::NotReachable;
}

// A null parent means that the screen is being taken out of its container; being added to one
// leaves the mark alone.
void FeedbackHistoryViewController::willMoveToParentViewController(platform::ViewController *parent)
{
    platform::ViewController::willMoveToParentViewController(parent);
    // Every leave clears the mark, whether or not a reply was waiting; the shell's badge and
    // the form follow the notification this posts. Asking whether the screen may be left
    // (as a back swipe does when it starts) clears nothing.
    if (!parent)
        FeedbackBusinessHandle::clearUnreadReplyMark();
}

// The control is already in its loading state when this runs. Offline there will be no
// pageAnswered to end it, so it is stopped here; otherwise the list would stay held open. Online,
// the answer stops it.
void FeedbackHistoryViewController::topPullTriggered()
{
    const FeedbackHistoryLogic::PullRequest request = m_logic.topPull(reachAble());
    if (request.offline) {
        ViewControllerProgress::showMessage(this, FeedbackHistoryLogic::offlineMessage());
        if (m_topPull)
            m_topPull->stopLoading();
        return;
    }
    startRequestfeedHistoryAtPageIndex(request.page);
}

// Mirrors topPullTriggered for the other edge; m_logic chooses the page, and the offline case has
// to close this control itself.
void FeedbackHistoryViewController::bottomPullTriggered()
{
    const FeedbackHistoryLogic::PullRequest request = m_logic.bottomPull(reachAble());
    if (request.offline) {
        ViewControllerProgress::showMessage(this, FeedbackHistoryLogic::offlineMessage());
        if (m_bottomPull)
            m_bottomPull->stopLoading();
        return;
    }
    startRequestfeedHistoryAtPageIndex(request.page);
}

// The alert needs the window of a loaded view. Only the confirm button has an action here, so
// cancelling leaves the record as it is.
void FeedbackHistoryViewController::askToResubmit(const FeedBackInfoPtr &info)
{
    if (!info || !isViewLoaded())
        return;
    auto *alert = new QXAlertView(text("提示"), text("是否重新提交"),
                                  text("取消"), text("确定"));
    QPointer<FeedbackHistoryViewController> self(this);
    alert->setOtherButtonAction([self, info](AlertView *) {
        if (self)
            self->resubmit(info);
    });
    alert->showInWindow(view()->window());
}

// The submission starts before the reload, so that the reload picks up the record's uploading
// state. When the answer comes, the list is refreshed again whatever the result, and a failure
// shows its message as well.
void FeedbackHistoryViewController::resubmit(const FeedBackInfoPtr &info)
{
    QPointer<FeedbackHistoryViewController> self(this);
    FeedbackSubmitManager::sharedInstance().submitFeedbackInfo(info, [self](bool success, const QString &message) {
        platform::Dispatch::runOnMain([self, success, message] {
            if (!self)
                return;
            if (!success)
                ViewControllerProgress::showMessage(self, FeedbackHistoryLogic::failedSubmitMessage(message));
            self->refreshTableView();
        });
    });
    // The record is uploading now: its icon changes at once.
    reloadList();
}

// Builds one entry for each file, in the same order, so that the tapped index also fits the
// browser's list. A null file keeps its place with id 0 instead of being skipped, which would
// shift the later ones. Thumbnails can be fewer: with 6 files and 4 grid cells, entries 4 and 5
// have no thumbView, and a cell that is gone gives none at all.
void FeedbackHistoryViewController::openPictures(FeedbackHisCell *cell, int index, const QList<KorvaFileDtoPtr> &files)
{
    QList<MediaRoutes::PhotoBrowserPicture> pictures;
    const QList<KRImageView *> thumbs = cell && cell->picturesView() ? cell->picturesView()->gridCells() : QList<KRImageView *>();
    for (int i = 0; i < files.size(); ++i) {
        MediaRoutes::PhotoBrowserPicture picture;
        picture.fileId = files.at(i) ? files.at(i)->fileID() : 0;
        if (i < thumbs.size())
            picture.thumbView = thumbs.at(i);
        pictures.append(picture);
    }
    // With 3 files only 0 to 2 pass; an empty file list rejects every index.
    if (index < 0 || index >= pictures.size())
        return;
    MediaRoutes::shared().openPhotoBrowser(this, pictures, index);
}

// Both conditions are checked before the web screen is created, so none is made that cannot be
// pushed.
void FeedbackHistoryViewController::openLink(const QString &link)
{
    platform::NavigationController *navigation = navigationController();
    if (link.isEmpty() || !navigation)
        return;
    // Only the maker's own pages learn who the user is.
    QWebViewController *web = QWebViewController::initWithUrl(link, QWebViewController::isOwnPageOrigin(QWebViewController::urlFromAddress(link)));
    navigation->pushViewController(web, true);
}

// The message repeats the copied run in front of the text, so the user sees which of several
// numbers was taken.
void FeedbackHistoryViewController::copyDigits(const QString &digits)
{
    if (digits.isEmpty())
        return;
    QGuiApplication::clipboard()->setText(digits);
    ViewControllerProgress::showMessage(this,
                                        QStringLiteral("%1%2").arg(digits, text("已复制到粘贴板")));
}

int FeedbackHistoryViewController::numberOfRowsInSection(platform::TableView *, int)
{
    return m_logic.numberOfRows();
}

// A dequeued cell still carries the record and callbacks of its last row, so all of them are set
// again each time. The cast relies on this reuse identifier standing for FeedbackHisCell alone.
platform::TableViewCell *FeedbackHistoryViewController::cellForRowAtIndexPath(platform::TableView *tableView,
                                                                              const platform::IndexPath &indexPath)
{
    auto *cell = static_cast<FeedbackHisCell *>(tableView->dequeueReusableCellWithIdentifier(FeedbackHisCell::reuseIdentifier()));
    if (!cell)
        cell = new FeedbackHisCell;
    cell->setFeedInfo(m_logic.recordAtRow(indexPath.row));
    QPointer<FeedbackHistoryViewController> self(this);
    QPointer<FeedbackHisCell> weakCell(cell);
    cell->setPictureTapedBlock([self, weakCell](int index, const QList<KorvaFileDtoPtr> &files) {
        if (self)
            self->openPictures(weakCell, index, files);
    });
    cell->setFailTapedBlock([self](FeedbackHisCell *, const FeedBackInfoPtr &info) {
        if (self)
            self->askToResubmit(info);
    });
    cell->setUrlOfContentBlock([self](FeedbackHisCell *, const QString &link) {
        if (self)
            self->openLink(link);
    });
    cell->setNumStringOfContentBlock([self](FeedbackHisCell *, const QString &digits) {
        if (self)
            self->copyDigits(digits);
    });
    return cell;
}

// The height is worked out from the record without a cell, so it has to agree with what the cell
// lays out for the same record. A row without a record gets height 0.
double FeedbackHistoryViewController::heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &indexPath)
{
    const FeedBackInfoPtr info = m_logic.recordAtRow(indexPath.row);
    return info ? FeedbackHisCell::cellHeightWithFeedinfo(*info) : 0;
}

double FeedbackHistoryViewController::heightForHeaderInSection(platform::TableView *, int)
{
    return FeedbackHistoryLogic::kNoHeight;
}

double FeedbackHistoryViewController::heightForFooterInSection(platform::TableView *, int)
{
    return FeedbackHistoryLogic::kNoHeight;
}

// Both controls receive every scroll event, and each works out from the offset whether its own
// edge is pulled. The drag start must be forwarded too, as they ignore scrolling outside a drag.
void FeedbackHistoryViewController::scrollViewWillBeginDragging(platform::ScrollView *scrollView)
{
    if (m_topPull)
        m_topPull->scrollViewWillBeginDragging(scrollView);
    if (m_bottomPull)
        m_bottomPull->scrollViewWillBeginDragging(scrollView);
}

void FeedbackHistoryViewController::scrollViewDidScroll(platform::ScrollView *scrollView)
{
    if (m_topPull)
        m_topPull->scrollViewDidScroll(scrollView);
    if (m_bottomPull)
        m_bottomPull->scrollViewDidScroll(scrollView);
}

// Whether the list goes on gliding is ignored: a pull counts by how far it was when the finger let
// go.
void FeedbackHistoryViewController::scrollViewDidEndDragging(platform::ScrollView *scrollView, bool)
{
    if (m_topPull)
        m_topPull->scrollViewDidEndDragging(scrollView);
    if (m_bottomPull)
        m_bottomPull->scrollViewDidEndDragging(scrollView);
}

/*
 * Runs the list screen of the user's own posts by feeding server pages and local notifications
 * into one timeline list, m_list, from which the table reads its rows. A page request goes through
 * loadDataAtIndex, its reply through reqCustomerDynamiclistResponse, and the laid-out result
 * through pageApplied, which updates the table, the refresh and load-more controls and the empty
 * view. Posts queued, published or deleted elsewhere change the same list and reload the rows
 * directly. A generation number and the pending page keep replaced requests from disturbing newer
 * ones. Taps on rows are passed to DynamicOpeners, the publishing queue or the web screen.
 */
#include "Feed/Screens/MyPosts/MyDynamicViewController.h"

#include "Controls/Icons/Icons.h"
#include "Controls/Overlays/LoadingViewHUD.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Controls/WebPage/QWebViewController.h"
#include "Account/Services/AccountManager.h"
#include "Feed/Logic/Compose/DynamicComposeLogic.h"
#include "Feed/Screens/ComposeEntry/DynamicComposeEntry.h"
#include "Feed/Screens/MyPosts/DynamicOpeners.h"
#include "Feed/Services/Network/DynamicHttpHelper.h"
#include "Feed/Services/Publishing/QXDynamicIssueManager.h"
#include "Feed/Services/Store/DynamicDataManager.h"
#include "Messaging/Services/Users/KorvaIMPositionUserInfo.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/ViewUtilities.h"

#include <QLabel>
#include <QPushButton>

using platform::IndexPath;
using platform::Notification;
using platform::NotificationCenter;
using platform::TableView;
using platform::TableViewCell;

namespace {

using platform::keytext::text;

} // namespace

MyDynamicViewController::MyDynamicViewController(QObject *parent)
    : UIBaseTableViewController(parent)
{
    setHidesBottomBarWhenPushed(true);
}

MyDynamicViewController::~MyDynamicViewController()
{
    // The observers registered in addNotifications capture a bare this, so they have to go before
    // the object does.
    NotificationCenter::defaultCenter().removeObserver(this);
    // The screen holds the request weakly, so lock gives null once the request is gone and there
    // is nothing to cancel.
    if (auto request = m_feedRequest.lock())
        request->cancel();
}

void MyDynamicViewController::loadView()
{
    UIBaseTableViewController::loadView();
    TableView *table = tableView();
    table->setSeparatorStyle(TableView::SeparatorStyle::None);
    table->setBackgroundColor(Palette::color(PaletteRole::Paper));
    // cellForRowAtIndexPath casts the dequeued cell to DynamicCell without a check, so the class
    // registered under this identifier has to stay DynamicCell.
    table->registerClass(DynamicCell::kReuseIdentifier, [] { return new DynamicCell; });
    platform::setBackgroundColor(view(), Palette::color(PaletteRole::Paper));
    insetBelowTranslucentNavigationBar();
    setupRefrshControl();
    setupLoadMoreControl();
}

void MyDynamicViewController::viewDidLoad()
{
    UIBaseTableViewController::viewDidLoad();
    setTitle(text("我的动态"));
    // The button's handler goes through a QPointer, which turns null when the controller is
    // destroyed, so a late click does nothing.
    QPointer<MyDynamicViewController> self(this);
    m_composeItem = new platform::BarButtonItem(Icons::image(IconId::ComposeDynamic, 24),
                                                platform::BarButtonItem::Style::Plain,
                                                [self](platform::BarButtonItem *) {
                                                    if (self)
                                                        self->rightBarButtonItemClick();
                                                },
                                                this);
    navigationItem()->setRightBarButtonItem(m_composeItem);
    // Until the first answer the rows are the queue's posts alone.
    m_list.pageReplied(0, 0, {}, DynamicTimelineList::queuedPosts());
    tableView()->reloadData();
    updateData();
    addNotifications();
}

void MyDynamicViewController::viewWillAppear(bool animated)
{
    UIBaseTableViewController::viewWillAppear(animated);
    // A request of the same path from a screen pushed over this one replaced ours without a
    // reply: ask for that page again.
    if (m_pendingPage) {
        // A page still pending with its request gone or cancelled will get no answer. If page 3
        // was pending, page 3 is asked for again, not page 1, and the rows already shown stay. A
        // request that is still running is left alone.
        const auto request = m_feedRequest.lock();
        if (!request || request->isCancelled())
            loadDataAtIndex(*m_pendingPage);
    }
}

void MyDynamicViewController::addNotifications()
{
    // The handlers capture this directly and rely on the destructor to remove them. Each passes on
    // only the address of the post, plus the server id for a deletion.
    NotificationCenter &center = NotificationCenter::defaultCenter();
    center.observe<PublishNewDynamicNote>(
        this, [this](const PublishNewDynamicNote &note) { receivePublishNewDynamic(note.post.get()); });
    center.observe<DynamicIssueSuccessNote>(
        this, [this](const DynamicIssueSuccessNote &note) { receiveDynamicIssueSuccess(note.post.get()); });
    center.observe<DynamicDidDeleteNote>(this, [this](const DynamicDidDeleteNote &note) {
        receiveDynamicDidDelete(note.unpublished.get(), note.dynamicId);
    });
}

// ---- pages

void MyDynamicViewController::updateData()
{
    ViewProgress::startLoadingWithText(view(), text("正在加载..."));
    loadDataAtIndex(1);
}

// Starts the request for one page and makes it the only one that counts. With generation 4
// running, a new call cancels it and moves to 5; should the reply of 4 still arrive, 4 no longer
// equals 5 and it is dropped.
void MyDynamicViewController::loadDataAtIndex(qint64 pageIndex)
{
    const KorvaIMPositionUserInfoPtr user = AccountManager::currentLoginUserInfo();
    if (auto running = m_feedRequest.lock())
        running->cancel();
    const quint64 generation = ++m_feedGeneration;
    // Recorded before the request goes out, since the accepted reply clears it; set afterwards, it
    // could mark an answered page as pending.
    m_pendingPage = pageIndex;
    QPointer<MyDynamicViewController> self(this);
    m_feedRequest = DynamicHttpHelper::dynamic_reqCustomerDynamiclist(
        user ? user->uid : 0, pageIndex, DynamicTimelineList::kPageSize, 0,
        [self, generation](qint32 code, const QString &message, qint64 page, const QList<DynamicInfoPtr> &posts) {
            // A reply of a request that a newer one replaced counts for nothing.
            if (self && generation == self->m_feedGeneration)
                self->reqCustomerDynamiclistResponse(code, message, page, posts);
        });
}

void MyDynamicViewController::refreshControlDidTriggerRefresh(VBRefreshControl *)
{
    loadDataAtIndex(1);
}

void MyDynamicViewController::korvaneLoadMoreControlDidTriggerLoadMore(KorvaneLoadMoreControl *)
{
    // The list decides the page number. Nothing is advanced here, so a request that fails leaves
    // the count to the list.
    loadDataAtIndex(m_list.nextPage());
}

void MyDynamicViewController::reqCustomerDynamiclistResponse(qint32 code, const QString &errMsg, qint64 pageIndex,
                                                             const QList<DynamicInfoPtr> &posts)
{
    // Cleared on failure as well as on success: the request has been answered either way. From
    // here on isAwaitingPage depends on whether the list is still laying out rows.
    m_pendingPage.reset();
    // The answer takes effect once its rows are laid out, after any page waiting before it.
    QPointer<MyDynamicViewController> self(this);
    // Worked out now because the callback below gets the outcome but not the posts. Fewer posts
    // than a page holds means the end. If the last page happens to be full, one more request
    // returns 0 posts and settles it.
    const bool shortPage = posts.size() < DynamicTimelineList::kPageSize;
    m_list.pageRepliedLater(code, pageIndex, posts, true, this,
                            [self, errMsg, shortPage](const DynamicTimelineList::PageOutcome &outcome) {
                                if (self)
                                    self->pageApplied(errMsg, shortPage, outcome);
                            });
}

void MyDynamicViewController::pageApplied(const QString &errMsg, bool shortPage,
                                          const DynamicTimelineList::PageOutcome &outcome)
{
    // From the first applied answer on, even a failed one, an empty list may show the empty view.
    // Before that it would claim there are no posts while the first page is still loading.
    m_emptyViewAttached = true;
    ViewProgress::stopLoadingAnimated(view(), false);
    if (VBRefreshControl *refresh = refreshControl())
        refresh->refreshControlDidFinishedLoading(tableView());
    if (outcome.reload)
        tableView()->reloadData();
    // A failed page leaves the footer ready, so the next "more" asks for that page again.
    if (KorvaneLoadMoreControl *more = loadMoreControl())
        more->korvaneLoadMoreControlDidLoadAll(outcome.reload && shortPage, tableView());
    updateEmptyView();
    if (outcome.showMessage)
        ViewProgress::showMessage(view(), errMsg);
}

void MyDynamicViewController::reloadRows()
{
    if (!isViewLoaded())
        return;
    tableView()->reloadData();
    updateEmptyView();
}

void MyDynamicViewController::updateEmptyView()
{
    // Rows from the publishing queue count too, so a single unpublished post is enough to keep the
    // empty view away.
    if (!m_emptyViewAttached || !m_list.items().isEmpty()) {
        EmptyDataSetView::hideInView(tableView(), false);
        return;
    }
    EmptyDataSetView *empty =
        EmptyDataSetView::showInView(tableView(), Icons::image(IconId::Sad, 80), text("您还没有发布任何的动态哦"));
    // The view may come back null, and then there is nothing to style.
    if (!empty)
        return;
    empty->titleLabel()->setFont(KitStyle::font(FontRole::Body));
    empty->titleLabel()->setStyleSheet(
        QStringLiteral("color: %1; background: transparent;").arg(Palette::color(PaletteRole::TextDarkGrey).name()));
    QPointer<MyDynamicViewController> self(this);
    // Goes through updateData rather than loadDataAtIndex, so the retry shows the loading overlay;
    // the pull gesture has its own indicator and skips it.
    QPushButton *refresh = empty->showActionButton(QStringLiteral("myDynamicRefresh"), text("刷新"), [self] {
        if (self)
            self->updateData();
    });
    refresh->setFont(KitStyle::font(FontRole::Title));
    refresh->setStyleSheet(QStringLiteral("color: %1; background: transparent; border: none;")
                               .arg(Palette::color(PaletteRole::Brand).name()));
}

// ---- notifications

void MyDynamicViewController::receivePublishNewDynamic(const void *post)
{
    // The compose screen hands the queue the post first: the queue's object is the row's.
    if (m_list.postQueued(DynamicTimelineList::queuedPost(post)))
        reloadRows();
}

// Passes the post's address with the current time and reloads only when the list returns true, so
// a post that does not concern this list costs no reload.
void MyDynamicViewController::receiveDynamicIssueSuccess(const void *post)
{
    if (m_list.postIssued(post, platform::Clock::now()))
        reloadRows();
}

// A deletion is described by an unpublished post's address, a server id or both, and the list
// receives the two together to find the row.
void MyDynamicViewController::receiveDynamicDidDelete(const void *post, qint64 dynamicId)
{
    if (m_list.postDeleted(post, dynamicId))
        reloadRows();
}

// ---- table

int MyDynamicViewController::numberOfSectionsInTableView(TableView *)
{
    return 1;
}

int MyDynamicViewController::numberOfRowsInSection(TableView *, int)
{
    return int(m_list.items().size());
}

TableViewCell *MyDynamicViewController::cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    auto *cell = static_cast<DynamicCell *>(tableView->dequeueReusableCellWithIdentifier(DynamicCell::kReuseIdentifier));
    cell->setDelegate(this);
    cell->setResponderVC(this);
    // An index outside the list leaves the dequeued cell without a new layout instead of reading
    // past the end.
    if (indexPath.row >= 0 && indexPath.row < m_list.items().size())
        cell->setLayout(m_list.items().at(indexPath.row));
    return cell;
}

double MyDynamicViewController::heightForRowAtIndexPath(TableView *, const IndexPath &indexPath)
{
    if (indexPath.row < 0 || indexPath.row >= m_list.items().size())
        return 0;
    // The height comes from the same layout object that cellForRowAtIndexPath gives the cell, so
    // row and content agree.
    return m_list.items().at(indexPath.row)->cellHeght();
}

// ---- rows

void MyDynamicViewController::cellDidSelectExtWithDynamicInfo(DynamicCell *, const DynamicInfoPtr &post)
{
    DynamicOpeners::showAttachmentDetailWithDynamicInfo(this, post);
}

void MyDynamicViewController::cellDidSelectWithDynamicInfo(DynamicCell *, const DynamicInfoPtr &post)
{
    DynamicOpeners::showDynamicDetailViewController(this, post);
}

void MyDynamicViewController::cellDidReUploadDynamicInfo(DynamicCell *, const DynamicInfoPtr &post)
{
    if (!post)
        return;
    // The queue takes the post first, so the sort that follows works on whatever issuing has
    // changed in it, and the reload then shows the new order.
    QXDynamicIssueManager::shareDynamicIssueManager().issueNewDynamic(post);
    m_list.sortItems();
    reloadRows();
}

void MyDynamicViewController::cellDidSelectLink(DynamicCell *, QWidget *, const QString &link, unsigned kind)
{
    // Links of other kinds are ignored on this screen.
    if (kind == 1)
        QWebViewController::showWebViewControllerWithUrl(this, link);
}

// ---- compose

void MyDynamicViewController::rightBarButtonItemClick()
{
    // After publishing the compose screen goes on to the feed tabs.
    DynamicComposeEntry::start(this);
}

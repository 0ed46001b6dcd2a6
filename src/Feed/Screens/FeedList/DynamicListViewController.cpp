/*
 * Shows one kind of feed list and keeps it in step with paging, cached posts and publishing. Posts
 * and page numbers live in m_logic; m_rowActions builds the rows and handles their taps, reading
 * the posts back through the host interface. A load runs from requestDataWithIndex through
 * requestDataFinished to pageApplied, which updates the controls, saves the cache and reloads the
 * table. Each request takes a new generation number, and a reply with an older number is dropped.
 * The list type has to be set before the view loads, because viewDidLoad picks the seed and the
 * observers by it.
 */
#include "Feed/Screens/FeedList/DynamicListViewController.h"

#include "Base/Network/InternetReachability.h"
#include "Controls/Buttons/KRButton.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Images/PictureGridView.h"
#include "Controls/Overlays/LoadingViewHUD.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Controls/Views/KRImageView.h"
#include "Core/Files/KorvaFileInfo.h"
#include "Feed/Screens/Cards/DynamicTypeView.h"
#include "Feed/Screens/Comments/CommentLinkLabel.h"
#include "Feed/Logic/Compose/DynamicComposeLogic.h"
#include "Feed/Screens/ComposeEntry/DynamicComposeEntry.h"
#include "Feed/Screens/Layouts/DynamicPraiseUsersIconView.h"
#include "Feed/Services/Posts/DynamicPostActions.h"
#include "Feed/Screens/ListActions/FeedCommentBar.h"
#include "Feed/Services/MyPosts/DynamicTimelineList.h"
#include "Feed/Services/Network/DynamicBusinessHandler.h"
#include "Feed/Services/Network/DynamicHttpHelper.h"
#include "Feed/Screens/PostRows/DynamicRowActionButton.h"
#include "Feed/Services/Publishing/QXDynamicIssueManager.h"
#include "Feed/Services/Store/DynamicDataManager.h"
#include "Map/Services/Location/KRLocationService.h"
#include "Map/Services/Location/KRUserLocation.h"
#include "Messaging/Kit/Chat/Cells/KorvaIMProfileButton.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ViewUtilities.h"
#include "Platform/UI/Window.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPainter>
#include <QTimer>

using platform::IndexPath;
using platform::Notification;
using platform::NotificationCenter;
using platform::TableView;
using platform::TableViewCell;

namespace {

constexpr double kDynamicListFadeSeconds = 0.2;
constexpr int kDynamicListFirstRefreshMs = 200;

// The round compose button: the camera on a brand plate, darker while pressed.
QImage dynamicListComposeImage(PaletteRole plate)
{
    constexpr qreal kScale = 2;
    QImage image(QSize(60, 60) * kScale, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // Set before the painter opens, so drawing uses 60 by 60 units over 120 by 120 pixels and
    // stays sharp on dense screens.
    image.setDevicePixelRatio(kScale);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Palette::color(plate));
    // The one-unit margin leaves room for the smoothed edge. The 30-unit icon below starts at 15,
    // which centers it: 15 + 30 + 15 = 60.
    painter.drawEllipse(QRectF(1, 1, 58, 58));
    painter.drawImage(QRectF(15, 15, 30, 30), Icons::image(IconId::DiscoverCompose, 30));
    return image;
}

} // namespace

// The row actions get this object twice, as the controller and as the rows' host. The explicit
// cast is needed because the host is a private base: the conversion is allowed here but not inside
// make_unique.
DynamicListViewController::DynamicListViewController(QObject *parent)
    : UIBaseTableViewController(parent)
    , m_rowActions(std::make_unique<DynamicFrameRowsActions>(this, static_cast<DynamicFrameRowsHost *>(this),
                                                             DynamicFrameRowsActions::Options{}))
{
}

DynamicListViewController::~DynamicListViewController()
{
    // The observers capture a bare this, so they have to go before the members they use are
    // destroyed.
    NotificationCenter::defaultCenter().removeObserver(this);
    // The request is held weakly; lock() gives null when it has already gone, and then there is
    // nothing to cancel.
    if (auto request = m_listRequest.lock())
        request->cancel();
}

void DynamicListViewController::setDynamicListType(qint64 type)
{
    // Starts the logic afresh for the new type and clears the seed flag, which viewDidLoad reads
    // to decide whether to bring in the cached posts.
    m_logic.reset(type);
    m_seeded = false;
}

void DynamicListViewController::setEnableScrollToTop(bool enable)
{
    // Kept in a member so that loadView can apply it when the table does not exist yet.
    m_enableScrollToTop = enable;
    if (isViewLoaded())
        tableView()->setScrollsToTop(enable);
}

void DynamicListViewController::scrollToTop()
{
    if (isViewLoaded())
        tableView()->setContentOffset(QPointF(0, 0), true);
}

bool DynamicListViewController::navigationControllerShouldPopBack()
{
    if (m_backToDismiss) {
        // The feed tabs opened after publishing: back closes the whole modal stack.
        ViewController *holder = navigationController() ? static_cast<ViewController *>(navigationController()) : this;
        // When the holder was itself presented, the screen that presented it does the dismissing;
        // otherwise the holder is asked directly.
        if (ViewController *presenting = holder->presentingViewController())
            presenting->dismissViewController(true);
        else
            holder->dismissViewController(true);
    }
    // The pop is allowed in both cases, with or without the dismissal above.
    return true;
}

// ---- view

void DynamicListViewController::loadView()
{
    UIBaseTableViewController::loadView();
    TableView *table = tableView();
    table->setSeparatorStyle(TableView::SeparatorStyle::None);
    table->setBackgroundColor(Palette::color(PaletteRole::Paper));
    table->setKeyboardDismissMode(platform::ScrollView::KeyboardDismissMode::OnDrag);
    table->setScrollsToTop(m_enableScrollToTop);
    // Registered before the first reload, which viewDidLoad makes.
    table->registerClass(DynamicListTableViewCell::kReuseIdentifier,
                         [] { return new DynamicListTableViewCell(DynamicListTableViewCell::kReuseIdentifier); });
    platform::setBackgroundColor(view(), Palette::color(PaletteRole::Paper));
    setupRefrshControl();
    setupLoadMoreControl();

    QPointer<DynamicListViewController> self(this);
    m_backToTopBtn = new KRButton(view());
    m_backToTopBtn->setObjectName(QStringLiteral("dynamicListBackToTop"));
    m_backToTopBtn->setImage(Icons::image(IconId::DiscoverBackToTop, 50), KRButton::Normal);
    // Starts hidden; scrollViewDidScroll shows it once the list is far enough down.
    m_backToTopBtn->setHidden(true);
    QObject::connect(m_backToTopBtn, &QAbstractButton::clicked, this, [self] {
        if (self)
            self->scrollToTop();
    });

    m_composeBtn = new KRButton(view());
    m_composeBtn->setObjectName(QStringLiteral("dynamicListCompose"));
    m_composeBtn->setImage(dynamicListComposeImage(PaletteRole::Brand), KRButton::Normal);
    m_composeBtn->setImage(dynamicListComposeImage(PaletteRole::BrandPressed), KRButton::Highlighted);
    // A child widget has no opacity property of its own, so the fade runs on this effect. The
    // button owns it, and fadeComposeButton and composeButtonAlpha find it again through
    // graphicsEffect().
    auto *opacity = new QGraphicsOpacityEffect(m_composeBtn);
    opacity->setOpacity(1);
    m_composeBtn->setGraphicsEffect(opacity);
    QObject::connect(m_composeBtn, &QAbstractButton::clicked, this, [self] {
        if (self)
            self->composeBtnClick();
    });
    placeFloatingButtons();
}

void DynamicListViewController::viewDidLoad()
{
    UIBaseTableViewController::viewDidLoad();
    addNotifications();
    if (!m_seeded) {
        // Set before the work starts, so loading the view again does not seed the same list twice.
        m_seeded = true;
        // A long cache is laid out off this thread; its rows come in with their own reload.
        QPointer<DynamicListViewController> seeded(this);
        m_logic.seedLater(DynamicListLogic::queuedPosts(), this, [seeded] {
            if (seeded)
                seeded->reloadRows();
        });
    }
    // Draws whatever the logic holds at this moment; rows still being laid out arrive through
    // reloadRows.
    tableView()->reloadData();
    // The cached rows show first; then the refresh control starts the first load.
    QPointer<DynamicListViewController> self(this);
    QTimer::singleShot(kDynamicListFirstRefreshMs, this, [self] {
        if (!self)
            return;
        if (VBRefreshControl *refresh = self->refreshControl())
            refresh->refreshControlDidStartLoading(self->tableView());
        else
            self->refreshData();
    });
}

void DynamicListViewController::viewWillAppear(bool animated)
{
    UIBaseTableViewController::viewWillAppear(animated);
    // A list of the same path on a screen pushed over this one replaced our request without
    // a reply: ask for that page again.
    if (m_pendingPage) {
        // A pending page means no reply has been handled yet. An expired pointer or a cancelled
        // request means none will come, so the page is asked for again; a request still running is
        // left alone.
        const auto request = m_listRequest.lock();
        if (!request || request->isCancelled())
            requestDataWithIndex(*m_pendingPage);
    }
}

void DynamicListViewController::viewWillDisappear(bool animated)
{
    UIBaseTableViewController::viewWillDisappear(animated);
    // Closes the comment bar so that it does not stay open for a list that is off screen.
    setInputControlActive(false);
}

void DynamicListViewController::viewDidLayoutSubviews()
{
    UIBaseTableViewController::viewDidLayoutSubviews();
    placeFloatingButtons();
}

void DynamicListViewController::placeFloatingButtons()
{
    QWidget *host = view();
    if (!host)
        return;
    const QRect bounds = host->rect();
    if (m_backToTopBtn) {
        // Anchored to the bottom right: in a 375 by 667 view the button lands at x = 300 and y =
        // 492, leaving 25 to its right and 125 below.
        m_backToTopBtn->setFrame(QRectF(bounds.width() - 25 - 50, bounds.height() - 125 - 50, 50, 50));
        m_backToTopBtn->raise();
    }
    if (m_composeBtn) {
        // Centered across, 120 above the bottom: the same view gives x = 157.5 and y = 487.
        // Raising keeps the button above the table, which shares the host view.
        m_composeBtn->setFrame(QRectF((bounds.width() - 60) / 2.0, bounds.height() - 120 - 60, 60, 60));
        m_composeBtn->raise();
    }
}

void DynamicListViewController::fadeComposeButton(bool in)
{
    if (!m_composeBtn)
        return;
    // Only the effect's opacity changes; the button keeps its frame and its shown state. Without
    // the effect the call does nothing.
    if (auto *opacity = qobject_cast<QGraphicsOpacityEffect *>(m_composeBtn->graphicsEffect()))
        platform::Animation::animate(opacity, "opacity", in ? 1.0 : 0.0, kDynamicListFadeSeconds);
}

double DynamicListViewController::composeButtonAlpha() const
{
    if (!m_composeBtn)
        return 0;
    auto *opacity = qobject_cast<QGraphicsOpacityEffect *>(m_composeBtn->graphicsEffect());
    // Without an effect the button is drawn fully opaque, hence 1; a missing button counts as 0
    // above.
    return opacity ? opacity->opacity() : 1;
}

void DynamicListViewController::addNotifications()
{
    // The row observers serve every kind of list. The publishing ones below are added for kind 0
    // alone, so the friends and nearby lists do not react to those notes.
    m_rowActions->observeNotifications();
    if (m_logic.listKind() != 0)
        return;
    NotificationCenter &center = NotificationCenter::defaultCenter();
    center.observe<PublishNewDynamicNote>(
        this, [this](const PublishNewDynamicNote &note) { receivePublishNewDynamic(note.post.get()); });
    // Success and failure both leave the list as it is and only redraw it, so that the rows are
    // built again from their posts' present state.
    center.observe<DynamicIssueSuccessNote>(this, [this](const DynamicIssueSuccessNote &) { reloadRows(); });
    center.addObserver(this, kDynamicIssueFailedNote, nullptr, [this](const Notification &) { reloadRows(); });
}

// ---- pages

void DynamicListViewController::refreshData()
{
    // No empty state while the list reloads.
    m_emptyViewAttached = false;
    updateEmptyView();
    requestDataWithIndex(m_logic.refreshPage());
}

void DynamicListViewController::loadMoreData()
{
    requestDataWithIndex(m_logic.loadMorePage());
}

void DynamicListViewController::requestDataWithIndex(qint64 page)
{
    // One list request runs at a time: a refresh during a load-more replaces it, and the other way
    // round.
    if (auto running = m_listRequest.lock())
        running->cancel();
    // Cancelling alone may not stop a reply already on its way. If a refresh runs as generation 4
    // and a load-more then starts as 5, a late reply to 4 no longer matches the member and is
    // dropped.
    const quint64 generation = ++m_listGeneration;
    // Remembered until a reply is handled, so viewWillAppear can repeat a page whose request was
    // lost.
    m_pendingPage = page;
    QPointer<DynamicListViewController> self(this);
    const qint64 kind = m_logic.listKind();
    auto completion = [self, generation, kind](qint32 code, const QString &message, qint64 pageIndex,
                                                const QList<DynamicInfoPtr> &posts) {
        if (!self || generation != self->m_listGeneration)
            return;
        self->requestDataFinished(code, message, pageIndex, posts);
        // The friends' posts were seen: the tab's red dot goes.
        if (kind == 1 && self->m_logic.pageIndex() == 1)
            DynamicBusinessHandler::sharedInstance().setHasUnreadFriendsDynamic(false);
    };
    if (kind == 0) {
        // Stored as a weak pointer, so this list does not keep the request alive, and
        // viewWillAppear can tell from an expired pointer that it is over.
        m_listRequest = DynamicHttpHelper::dynamic_reqNewestDynamiclist(page, DynamicListLogic::kPageSize,
                                                                        DynamicListLogic::kShowComment, completion);
    } else if (kind == 1) {
        m_listRequest = DynamicHttpHelper::dynamic_reqFriendsDynamiclist(page, DynamicListLogic::kPageSize,
                                                                         DynamicListLogic::kShowComment, completion);
    } else {
        // Both stay 0 when there is no user location, and the request is sent with them all the
        // same.
        double latitude = 0;
        double longitude = 0;
        if (KRUserLocation *user = KRLocationService::sharedService().userLocation()) {
            if (const std::optional<platform::Location> location = user->location()) {
                latitude = location->coordinate().latitude;
                longitude = location->coordinate().longitude;
            }
        }
        m_listRequest = DynamicHttpHelper::dynamic_reqNearByDynamiclist(
            page, DynamicListLogic::kPageSize, latitude, longitude, DynamicListLogic::kShowComment, completion);
    }
}

void DynamicListViewController::requestDataFinished(qint32 code, const QString &message, qint64 page,
                                                    const QList<DynamicInfoPtr> &posts)
{
    // Cleared for a failed reply too: the page has been answered, so viewWillAppear must not ask
    // for it again.
    m_pendingPage.reset();
    // The answer takes effect once its rows are laid out, after any change waiting before it.
    QPointer<DynamicListViewController> self(this);
    m_logic.pageRepliedLater(code, message, page, posts, this, [self](const DynamicListLogic::PageOutcome &outcome) {
        if (self)
            self->pageApplied(outcome);
    });
}

void DynamicListViewController::pageApplied(const DynamicListLogic::PageOutcome &outcome)
{
    ViewProgress::stopLoading(view());
    // Has to be set before reloadRows below, whose updateEmptyView shows the empty state only when
    // this is true and there are no rows.
    m_emptyViewAttached = true;
    if (VBRefreshControl *refresh = refreshControl())
        refresh->refreshControlDidFinishedLoading(tableView());
    if (KorvaneLoadMoreControl *more = loadMoreControl()) {
        // A failed page leaves the footer ready, and the next "more" asks for it again.
        more->finishPage(outcome.loadedAll.value_or(false), tableView());
    }
    if (outcome.message)
        ViewProgress::showMessage(view(), *outcome.message);
    // Saved after the page has been merged into the logic, so the cache holds the same posts the
    // table is about to show.
    m_logic.saveCache();
    reloadRows();
    // A reload can move the content without a drag, and any movement fades the button out; this
    // brings it back.
    fadeComposeButton(true);
}

void DynamicListViewController::reloadRows()
{
    // Seeding and notifications may call this at a time when there is no table to reload. The
    // posts are kept in the logic, and viewDidLoad draws them.
    if (!isViewLoaded())
        return;
    tableView()->reloadData();
    updateEmptyView();
}

void DynamicListViewController::updateEmptyView()
{
    if (!isViewLoaded())
        return;
    // Either reason is enough to hide: a load is under way, or there are rows to show.
    if (!m_emptyViewAttached || !m_logic.items().isEmpty()) {
        EmptyDataSetView::hideInView(tableView(), false);
        return;
    }
    // Checked only once the empty state is due, so that its title can tell an empty list from a
    // missing connection.
    const bool reachable = InternetReachability().currentReachabilityStatus() != InternetReachability::NotReachable;
    EmptyDataSetView *empty = EmptyDataSetView::showInView(tableView(), Icons::image(IconId::Sad, 80),
                                                           DynamicListLogic::emptyTitle(m_logic.listType(), reachable));
    if (empty) {
        empty->titleLabel()->setFont(KitStyle::font(FontRole::Headline));
        // Laid out again for the larger font.
        empty->setTitle(empty->title());
    }
}

// ---- notifications

void DynamicListViewController::dropWaitingPost(const DynamicPostActions::DeletedNote &note)
{
    // The predicate holds its own copy of the note, so it does not depend on the caller's
    // reference staying valid.
    m_logic.dropWaiting([note](const DynamicInfoPtr &post) { return DynamicPostActions::matches(post, note); });
}

bool DynamicListViewController::removeRow(qsizetype index)
{
    // An index the logic refuses changes nothing and leaves the cache alone. On success the table
    // is not reloaded here: the result tells the caller that the row has left the items.
    if (!m_logic.removeRowAt(index))
        return false;
    m_logic.saveCache();
    return true;
}

void DynamicListViewController::receivePublishNewDynamic(const void *post)
{
    // The compose screen hands the queue the post first: the queue's object is the row's.
    if (m_logic.postQueued(DynamicTimelineList::queuedPost(post)))
        reloadRows();
}

// ---- table

int DynamicListViewController::numberOfSectionsInTableView(TableView *)
{
    return 1;
}

int DynamicListViewController::numberOfRowsInSection(TableView *, int)
{
    // Counts the same list that rowsItems() gives to m_rowActions, so the indexes the table asks
    // for match the posts the rows are built from.
    return int(m_logic.items().size());
}

TableViewCell *DynamicListViewController::cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    return m_rowActions->cellForRow(tableView, indexPath);
}

double DynamicListViewController::heightForRowAtIndexPath(TableView *, const IndexPath &indexPath)
{
    return m_rowActions->heightForRow(indexPath);
}

void DynamicListViewController::didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    m_rowActions->didSelectRow(tableView, indexPath);
}

void DynamicListViewController::composeBtnClick()
{
    // The list already stands in the feed tabs: after publishing the compose screen just closes.
    DynamicComposeEntry::Options options;
    options.issueCompletionAction = 0;
    DynamicComposeEntry::start(this, options);
}

void DynamicListViewController::refreshControlDidTriggerRefresh(VBRefreshControl *)
{
    refreshData();
}

void DynamicListViewController::korvaneLoadMoreControlDidTriggerLoadMore(KorvaneLoadMoreControl *)
{
    loadMoreData();
}

void DynamicListViewController::scrollViewDidScroll(platform::ScrollView *scrollView)
{
    UIBaseTableViewController::scrollViewDidScroll(scrollView);
    if (m_backToTopBtn)
        m_backToTopBtn->setHidden(scrollView->contentOffset().y() < 2 * platform::screenSize().height());
    // Any movement fades the compose button out, including a scroll made by code; the end of a
    // drag or of the glide fades it in again.
    fadeComposeButton(false);
}

void DynamicListViewController::scrollViewWillBeginDragging(platform::ScrollView *scrollView)
{
    UIBaseTableViewController::scrollViewWillBeginDragging(scrollView);
    // A drag on the list closes the comment bar, just as leaving the screen does.
    setInputControlActive(false);
}

void DynamicListViewController::scrollViewDidEndDragging(platform::ScrollView *scrollView, bool willDecelerate)
{
    UIBaseTableViewController::scrollViewDidEndDragging(scrollView, willDecelerate);
    // If the list glides on after the finger lifts, the button waits for
    // scrollViewDidEndDecelerating; showing it here would have the next scroll step fade it out
    // again.
    if (!willDecelerate)
        fadeComposeButton(true);
}

void DynamicListViewController::scrollViewDidEndDecelerating(platform::ScrollView *scrollView)
{
    UIBaseTableViewController::scrollViewDidEndDecelerating(scrollView);
    fadeComposeButton(true);
}

// ---- comments

void DynamicListViewController::commentDynamicWithDynamicListFrame(const DynamicListFramePtr &frame,
                                                                   const FeedCommentInfoPtr &respondComment)
{
    m_rowActions->commentDynamicWithDynamicListFrame(frame, respondComment);
}

void DynamicListViewController::setInputControlActive(bool active)
{
    // The comment bar belongs to the row actions, so opening and closing go through them, both for
    // the tabs outside and for the drag and disappear handlers here.
    m_rowActions->setInputControlActive(active);
}

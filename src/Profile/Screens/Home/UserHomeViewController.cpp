/*
 * Runs the page of one user: a header with the profile, the user's posts loaded page by page, a
 * navigation bar of its own and the friend actions. viewDidLoad builds these parts, shows the best
 * record at hand and then sends the requests for the profile, the counters and the first posts.
 * Post replies pass through m_logic, which holds the rows the table reads, and reach the screen in
 * pageApplied. m_feedGeneration and m_pendingPage tie replies to the newest request. With
 * m_isQuilboUser set, the profile comes from another service and no posts are loaded.
 */
#include "Profile/Screens/Home/UserHomeViewController.h"

#include "Controls/Collections/PromptSectionView.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Navigation/CustomNavigationBar.h"
#include "Controls/Overlays/LoadingViewHUD.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Screens/GlobalConfig.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Controls/WebPage/QWebViewController.h"
#include "Account/Services/AccountManager.h"
#include "Feed/Services/Network/DynamicHttpHelper.h"
#include "Feed/Services/Publishing/QXDynamicIssueManager.h"
#include "Feed/Services/Store/DynamicDataManager.h"
#include "Messaging/Services/Store/ContactMananger.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ViewUtilities.h"
#include "Platform/UI/Window.h"
#include "Profile/Screens/HomeHeader/UserHomeHeaderView.h"
#include "Feed/FeedRoutes.h"
#include "Media/MediaRoutes.h"
#include "Outings/OutingsRoutes.h"
#include "Profile/ProfileRoutes.h"
#include "Outings/Services/SideService/OutingsHttpHelper.h"

#include <QLabel>

using platform::IndexPath;
using platform::Notification;
using platform::NotificationCenter;
using platform::ScrollView;
using platform::TableView;
using platform::TableViewCell;

namespace {

constexpr double kUserHomeNavigationBarHeight = 64;
constexpr double kUserHomeFootViewHeight = 80;

} // namespace

UserHomeViewController::UserHomeViewController(QObject *parent)
    : UIBaseTableViewController(parent)
{
    setStyle(TableView::Style::Grouped);
}

// Only the id is known here; m_userInfo stays null until viewDidLoad looks for a record.
UserHomeViewController::UserHomeViewController(qint64 userId, QObject *parent)
    : UserHomeViewController(parent)
{
    m_userId = userId;
}

// A user that already is a KorvaIMUserInfo is shared with the caller, not copied. A plain base
// record is copied into a new full one, whose additional fields keep their defaults. A null user
// leaves id and record unset.
UserHomeViewController::UserHomeViewController(const KorvaIMBaseUserInfoPtr &user, QObject *parent)
    : UserHomeViewController(parent)
{
    if (!user)
        return;
    m_userId = user->uid;
    m_userInfo = std::dynamic_pointer_cast<KorvaIMUserInfo>(user);
    if (!m_userInfo) {
        m_userInfo = std::make_shared<KorvaIMUserInfo>();
        m_userInfo->copyPropertiesFromSourceObject(*user);
    }
}

UserHomeViewController::~UserHomeViewController()
{
    // The observers registered in observeNotifications capture this without a guard, so they must
    // be gone before the page is.
    NotificationCenter::defaultCenter().removeObserver(this);
    if (auto request = m_feedRequest.lock())
        request->cancel();
    // The actions and the controls call back into the page: they go before it does.
    delete m_friendActions;
    // The control can outlive this destructor's body and must not call a delegate that is half
    // destroyed.
    if (m_refreshControl)
        m_refreshControl->setDelegate(nullptr);
}

void UserHomeViewController::viewDidLoad()
{
    UIBaseTableViewController::viewDidLoad();
    TableView *table = tableView();
    table->setBackgroundColor(Palette::color(PaletteRole::Paper));
    table->setSeparatorStyle(TableView::SeparatorStyle::None);
    table->registerClass(DynamicCell::kReuseIdentifier, [] { return new DynamicCell; });
    // A page with m_isQuilboUser set never asks for posts, so it gets no control for loading more.
    if (!m_isQuilboUser)
        setupLoadMoreControl();

    // The order matters. didGetUserInfo does nothing until the header exists, and once
    // m_friendActions is set it uses m_naviBar without a check, so the bar has to be made before
    // the friend actions.
    setupHeaderView();
    setupNavigationBar();
    m_friendActions = new UserHomeFriendActions(this, this);
    m_friendActions->setHideBottomOperationBar(m_hideBottomOperationBar);

    // The record given, else the store's, else an empty one of this id.
    KorvaIMUserInfoPtr record = m_userInfo;
    if (!record && !m_isQuilboUser) {
        if (const auto contacts = ContactMananger::manager()) {
            if (const KorvaIMBaseUserInfoPtr stored = contacts->userInfoByUserId(m_userId)) {
                record = std::dynamic_pointer_cast<KorvaIMUserInfo>(stored);
                if (!record) {
                    record = std::make_shared<KorvaIMUserInfo>();
                    record->copyPropertiesFromSourceObject(*stored);
                }
            }
        }
    }
    // Noted before the empty record is made, because afterwards a known user could not be told
    // from an unknown one. Only the unknown user gets the loading message; a known one is shown at
    // once and replaced when the reply arrives.
    const bool hadRecord = bool(record);
    if (!record) {
        record = std::make_shared<KorvaIMUserInfo>();
        // Counters and posts are asked by the record's id: an empty record still names the user.
        record->uid = m_isQuilboUser ? 0 : m_userId;
    }
    // From here on m_userInfo is not null, which the counter query below relies on when it reads
    // the uid.
    setUserInfo(record);
    if (!hadRecord && !m_isQuilboUser)
        ViewProgress::startLoadingWithText(view(), KRLocalizedString(QStringLiteral("正在加载...")));
    getUserInfo();

    if (m_isQuilboUser) {
        // No counters are queried for this kind of user, so the menu is set to zeros here.
        if (QXUserMenuView *menu = m_headerView->menuView()) {
            menu->setTrackCount(0);
            menu->setAlbumCount(0);
            menu->setActivityCount(0);
        }
        table->setTableFooterView(nullptr);
    } else {
        m_userInfoAssistObject = new UserInfoAssistObject(this);
        m_userInfoAssistObject->setDelegate(this);
        m_userInfoAssistObject->queryUserInfoExt(m_userInfo->uid);
        loadData();
    }
    observeNotifications();
}

// Called each time the page comes to the front, also when a screen pushed over it closes, so it
// both takes over the bar again and repairs a lost posts request.
void UserHomeViewController::viewWillAppear(bool animated)
{
    UIBaseTableViewController::viewWillAppear(animated);
    // The page brings its own bar; the stack's would cover its back and "more" buttons. A stack
    // that does not hide it for the screens that ask gets it back when the page goes.
    platform::NavigationController *navigation = navigationController();
    // The flag is set only if the bar was showing. A stack that had hidden it already is left
    // alone when the page goes.
    if (navigation && !navigation->isNavigationBarHidden()) {
        navigation->setNavigationBarHidden(true, false);
        m_restoresStackBar = true;
    }
    // A request of the same path from a screen pushed over this one replaced ours without a
    // reply: ask for that page again.
    if (m_pendingPage) {
        // A request that is still running is left to finish. One that has expired or was cancelled
        // is sent again; m_pendingPage is empty once a reply has come, so an answered page is not
        // asked for twice.
        const auto request = m_feedRequest.lock();
        if (!request || request->isCancelled())
            loadDataAtIndex(*m_pendingPage);
    }
}

void UserHomeViewController::viewWillDisappear(bool animated)
{
    UIBaseTableViewController::viewWillDisappear(animated);
    // Cleared first, so that one hiding of the bar is undone once only.
    if (m_restoresStackBar) {
        m_restoresStackBar = false;
        if (platform::NavigationController *navigation = navigationController())
            navigation->setNavigationBarHidden(false, animated);
    }
    if (m_friendActions)
        if (FloatingMenuView *menu = m_friendActions->menuView())
            menu->hideAnimated(false);
}

void UserHomeViewController::viewDidLayoutSubviews()
{
    UIBaseTableViewController::viewDidLayoutSubviews();
    // The bar is placed by hand over the full width and raised, so that the table scrolls under
    // it. The test is needed because a layout can come before viewDidLoad has made the bar.
    if (m_naviBar) {
        m_naviBar->setGeometry(0, 0, view()->width(), int(kUserHomeNavigationBarHeight));
        m_naviBar->raise();
    }
    if (m_friendActions)
        if (FriendMenuView *bar = m_friendActions->bottomMenuView())
            bar->raise();
}

void UserHomeViewController::setupHeaderView()
{
    // The view may have no width yet while it loads; the screen's width stands in for it.
    const double width = view()->width() > 0 ? view()->width() : platform::screenSize().width();
    auto *header = new UserHomeHeaderView(QRectF(0, 0, width, UserHomeLogic::kHeaderHeight));
    header->setHiddenArchiveBtn(m_userId == 0 || m_isQuilboUser);
    // The header keeps these callbacks, so they hold a guarded pointer, which turns null when the
    // page is destroyed.
    QPointer<UserHomeViewController> self(this);
    header->actionBlock = [self](quint32 type) {
        if (self)
            self->handleHeaderViewActionType(type);
    };
    header->archivementBlock = [self] {
        if (self && self->m_userId > 0 && !self->m_isQuilboUser)
            ProfileRoutes::shared().openMedalPavilion(self, self->m_userId);
    };
    header->setHostViewController(this);
    header->menuView()->actionBlock = [self](int index) {
        if (self)
            self->clickMenuViewAtIndex(index);
    };
    QPointer<TableView> table(tableView());
    header->heightUpdatedBlock = [table](UserHomeHeaderView *view, double) {
        // Set again, so that the table takes the header's new height.
        if (table)
            table->setTableHeaderView(view);
    };
    // Filled after the callbacks are set, so that a change of height caused by the filling already
    // finds heightUpdatedBlock. m_userInfo can still be null here; viewDidLoad fills the header
    // again with the record it settles on.
    header->setUserInfo(m_userInfo);
    tableView()->setTableHeaderView(header);
    m_headerView = header;
}

void UserHomeViewController::setupNavigationBar()
{
    auto *bar = new CustomNavigationBar(QRect(0, 0, view()->width(), int(kUserHomeNavigationBarHeight)), view());
    bar->setNaviTintColor(Qt::white);
    QPointer<UserHomeViewController> self(this);
    auto *back = new platform::BarButtonItem(Icons::image(IconId::Back, 24, Qt::white), platform::BarButtonItem::Style::Plain,
                                             [self](platform::BarButtonItem *) {
                                                 if (self)
                                                     GlobalConfig::dismissView(*self);
                                             },
                                             bar);
    back->setTag(1);
    bar->navigationItem()->setLeftBarButtonItem(back);
    // Fully transparent at the start, so the header shows through; updateBarForOffset makes it
    // opaque after scrolling.
    bar->setBarAlpha(0);
    m_naviBar = bar;

    auto *refresh = new CircleRefreshControl(QRectF(0, 0, 20, 20), bar);
    refresh->setProgressTintColor(Qt::white);
    refresh->setDelegate(this);
    refresh->hide();
    m_refreshControl = refresh;
    // The item is only prepared here. It takes the right-hand place when a pull starts and gives
    // it back when the refresh ends.
    m_refreshItem = new platform::BarButtonItem(refresh, bar);
    bar->raise();
}

// The common way in for the first record and for the server's later one. Before the view is loaded
// it just stores the record, and viewDidLoad passes it through here again.
void UserHomeViewController::setUserInfo(const KorvaIMUserInfoPtr &user)
{
    m_userInfo = user;
    didGetUserInfo();
}

void UserHomeViewController::didGetUserInfo()
{
    if (!isViewLoaded() || !m_headerView)
        return;
    m_headerView->setUserInfo(m_userInfo);
    if (m_friendActions) {
        // Runs before the spinner check, because it is handed the navigation item and may set the
        // right-hand button there.
        m_friendActions->userInfoDidLoad(m_naviBar->navigationItem());
        // While the pull spinner stands in the "more" button's place it stays there.
        if (m_refreshItemShown)
            m_naviBar->navigationItem()->setRightBarButtonItem(m_refreshItem);
    }
}

// Fills only the header again. It does not go through didGetUserInfo, so the friend actions and
// the bar's right-hand item stay as they are.
void UserHomeViewController::friendActionsUserInfoChanged()
{
    if (m_headerView)
        m_headerView->setUserInfo(m_userInfo);
}

void UserHomeViewController::setHideBottomOperationBar(bool hide)
{
    // Kept as well as passed on, because the caller may set it before viewDidLoad has made the
    // friend actions, which then read it from here.
    m_hideBottomOperationBar = hide;
    if (m_friendActions)
        m_friendActions->setHideBottomOperationBar(hide);
}

// Asks for the profile from one of two sources. The outings service's reply goes to the header
// alone and leaves m_userInfo as the empty record with uid 0, while the messaging reply replaces
// m_userInfo through setUserInfo. Both replies may come after the page is gone, hence the guarded
// pointer.
void UserHomeViewController::getUserInfo()
{
    QPointer<UserHomeViewController> self(this);
    if (m_isQuilboUser) {
        ViewProgress::startLoadingWithText(view(), KRLocalizedString(QStringLiteral("正在加载...")));
        OutingsHttpHelper::outingReqQuilboUserInfo(QString(), m_userId, m_quilboUserId,
                                                   [self](qint32 code, const QString &message, const QuilboUserDtoPtr &user) {
            if (!self)
                return;
            ViewProgress::stopLoading(self->view());
            if (code == 0) {
                if (self->m_headerView)
                    self->m_headerView->setQuilboUserDto(user);
            } else if (!message.isEmpty()) {
                ViewProgress::showMessage(self->view(), message);
            }
        });
        return;
    }
    KorvaIMUserInfo::TempUserInfoWithID(m_userId, [self](const KorvaIMUserInfoPtr &user) {
        if (!self)
            return;
        // Stopped before the result is looked at, so a failed request ends the loading message
        // too. A null user leaves the record already on screen.
        ViewProgress::stopLoading(self->view());
        if (user)
            self->setUserInfo(user);
    });
}

void UserHomeViewController::observeNotifications()
{
    // The lambdas use this directly, which holds because the destructor removes the page's
    // observers.
    NotificationCenter &center = NotificationCenter::defaultCenter();
    center.observe<DynamicIssueSuccessNote>(
        this, [this](const DynamicIssueSuccessNote &note) { receiveDynamicIssueSuccess(note.post.get()); });
    center.observe<DynamicDidDeleteNote>(this, [this](const DynamicDidDeleteNote &note) {
        receiveDynamicDidDelete(note.unpublished.get(), note.dynamicId);
    });
}

// ---- posts

void UserHomeViewController::loadData()
{
    const double screenHeight = platform::screenSize().height();
    const double headerHeight = m_headerView ? m_headerView->height() : UserHomeLogic::kHeaderHeight;
    // The overlay's offset is worked out from the screen's and the header's height, so this has to
    // run after setupHeaderView.
    LoadingViewHUD::showInView(tableView(), UserHomeLogic::loadingOffsetY(screenHeight, headerHeight));
    // Hidden until pageApplied shows it again, so that the next page is not offered while the
    // first is still on its way.
    if (KorvaneLoadMoreControl *more = loadMoreControl())
        more->hide();
    loadDataAtIndex(1);
}

// Starts the request for one page and makes it the only one that counts. If a pull to refresh asks
// for page 1 while page 3 is running as generation 3, page 3 is cancelled and the generation
// becomes 4. Should page 3's reply still arrive, it carries 3 and is dropped.
void UserHomeViewController::loadDataAtIndex(qint64 pageIndex)
{
    if (auto running = m_feedRequest.lock())
        running->cancel();
    const quint64 generation = ++m_feedGeneration;
    // Stays set until a reply is accepted, so a request that ends without one can be recognised
    // and repeated in viewWillAppear.
    m_pendingPage = pageIndex;
    QPointer<UserHomeViewController> self(this);
    m_feedRequest = DynamicHttpHelper::dynamic_reqCustomerDynamiclist(
        m_userId, pageIndex, UserHomeLogic::kPageSize, 0,
        [self, generation](qint32 code, const QString &message, qint64 page, const QList<DynamicInfoPtr> &posts) {
            // A reply of a request that a newer one replaced counts for nothing.
            if (self && generation == self->m_feedGeneration)
                self->reqCustomerDynamiclistResponse(code, message, page, posts);
        });
}

void UserHomeViewController::loadDataMore()
{
    loadDataAtIndex(m_logic.nextPage());
}

void UserHomeViewController::korvaneLoadMoreControlDidTriggerLoadMore(KorvaneLoadMoreControl *)
{
    LoadingViewHUD::hideInView(tableView(), false);
    loadDataMore();
}

void UserHomeViewController::reqCustomerDynamiclistResponse(qint32 code, const QString &errMsg, qint64 pageIndex,
                                                            const QList<DynamicInfoPtr> &posts)
{
    // Cleared for an error as well: the page was answered, and viewWillAppear must not ask for it
    // again by itself.
    m_pendingPage.reset();
    // The answer takes effect once its rows are laid out, after any page waiting before it; the
    // own page shows the queue's posts too.
    QPointer<UserHomeViewController> self(this);
    // The outcome can come after this method has returned. The message is therefore captured by
    // value, as the reference would no longer be valid, and the page through a guarded pointer.
    m_logic.pageRepliedLater(code, pageIndex, posts, AccountManager::isMyUserId(m_userId), this,
                             [self, errMsg](const UserHomeLogic::PageOutcome &outcome) {
                                 if (self)
                                     self->pageApplied(errMsg, outcome);
                             });
}

// Brings the screen in line with what m_logic made of a reply. The overlay and the pull spinner
// end first, whatever the outcome, so that a failed page does not leave them running.
void UserHomeViewController::pageApplied(const QString &errMsg, const UserHomeLogic::PageOutcome &outcome)
{
    LoadingViewHUD::hideInView(tableView(), false);
    if (m_refreshControl)
        m_refreshControl->finishedLoading();
    // Null when the load-more control is not the table's footer, for instance while the empty
    // footer is shown; there is then nothing to show or reset.
    KorvaneLoadMoreControl *more = tableView()->tableFooterView() == loadMoreControl() ? loadMoreControl() : nullptr;
    if (more)
        more->show();
    // The rows have not changed, so the table is left alone. The control is told that not all is
    // loaded, which keeps further pages within reach.
    if (!outcome.reload) {
        if (more)
            more->korvaneLoadMoreControlDidLoadAll(false, tableView());
        if (outcome.showMessage)
            ViewProgress::showMessage(view(), errMsg);
        return;
    }
    tableView()->reloadData();
    updateTableFooter(outcome.showsEmptyFooter);
    // Fetched again and not taken from the variable above, since updateTableFooter may just have
    // made a new control.
    if (KorvaneLoadMoreControl *control = loadMoreControl())
        control->korvaneLoadMoreControlDidLoadAll(outcome.loadedAll, tableView());
}

void UserHomeViewController::updateTableFooter(bool empty)
{
    if (empty) {
        tableView()->setTableFooterView(footView());
        return;
    }
    // Rows again after the empty footer: the load-more control comes back as the footer (the
    // table let go of the old one).
    KorvaneLoadMoreControl *more = loadMoreControl();
    // On an ordinary further page the control already is the footer, and nothing is built.
    if (!more || tableView()->tableFooterView() != more)
        setupLoadMoreControl();
}

// Made when the first empty result needs it and kept in m_footView for later ones.
QWidget *UserHomeViewController::footView()
{
    if (!m_footView) {
        const int width = view()->width();
        auto *foot = new QWidget;
        foot->setObjectName(QStringLiteral("userHomeEmptyFooter"));
        foot->resize(width, int(kUserHomeFootViewHeight));
        auto *label = new QLabel(KRLocalizedString(QStringLiteral("Ta还没有动态")), foot);
        // Centred by its numbers: 27 above, 26 for the text and 27 below make up the height of 80.
        label->setGeometry(0, 27, width, 26);
        label->setFont(KitStyle::font(FontRole::Body));
        label->setAlignment(Qt::AlignCenter);
        label->setStyleSheet(QStringLiteral("color: %1;").arg(Palette::color(PaletteRole::SecondaryTextGrey).name()));
        m_footView = foot;
    }
    return m_footView;
}

void UserHomeViewController::reloadRows()
{
    if (isViewLoaded())
        tableView()->reloadData();
}

void UserHomeViewController::receiveDynamicIssueSuccess(const void *post)
{
    // m_logic answers whether its rows changed. A post that does not concern this page costs no
    // reload.
    if (m_logic.postIssued(post, QDateTime::currentDateTimeUtc()))
        reloadRows();
}

void UserHomeViewController::receiveDynamicDidDelete(const void *post, qint64 dynamicId)
{
    if (m_logic.postDeleted(post, dynamicId))
        reloadRows();
}

// ---- table

int UserHomeViewController::numberOfSectionsInTableView(TableView *)
{
    return 1;
}

int UserHomeViewController::numberOfRowsInSection(TableView *, int)
{
    return int(m_logic.items().size());
}

TableViewCell *UserHomeViewController::cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    // The cast holds because viewDidLoad registered this identifier with a factory that makes
    // DynamicCell objects.
    auto *cell = static_cast<DynamicCell *>(tableView->dequeueReusableCellWithIdentifier(DynamicCell::kReuseIdentifier));
    // Set on each use, because a cell may be new or come from the reuse pool.
    cell->setDelegate(this);
    cell->setResponderVC(this);
    if (indexPath.row >= 0 && indexPath.row < m_logic.items().size())
        cell->setLayout(m_logic.items().at(indexPath.row));
    return cell;
}

double UserHomeViewController::heightForRowAtIndexPath(TableView *, const IndexPath &indexPath)
{
    if (indexPath.row < 0 || indexPath.row >= m_logic.items().size())
        return 0;
    // The height belongs to the same item that cellForRowAtIndexPath hands to the cell, so row and
    // content agree. A row outside the list gets 0.
    return m_logic.items().at(indexPath.row)->cellHeght();
}

double UserHomeViewController::heightForHeaderInSection(TableView *, int)
{
    return UserHomeLogic::kSectionHeaderHeight;
}

double UserHomeViewController::heightForFooterInSection(TableView *, int)
{
    return UserHomeLogic::kSectionFooterHeight;
}

QWidget *UserHomeViewController::viewForHeaderInSection(TableView *, int)
{
    auto *section = new PromptSectionView(kSectionIdentifier);
    section->setPrompt(KRLocalizedString(QStringLiteral("动态")));
    return section;
}

QWidget *UserHomeViewController::viewForFooterInSection(TableView *, int)
{
    return nullptr;
}

// ---- rows

void UserHomeViewController::cellDidSelectExtWithDynamicInfo(DynamicCell *, const DynamicInfoPtr &post)
{
    // The attached object, as every list of posts opens it: an outing with its source.
    if (post)
        FeedRoutes::shared().openPostAttachment(this, post);
}

void UserHomeViewController::cellDidSelectWithDynamicInfo(DynamicCell *, const DynamicInfoPtr &post)
{
    // A post not yet issued is still local and has no page that its dynamicId could open, so the
    // tap does nothing.
    if (post && post->isIssued())
        FeedRoutes::shared().openFeedPost(this, post->dynamicId);
}

void UserHomeViewController::cellDidReUploadDynamicInfo(DynamicCell *, const DynamicInfoPtr &post)
{
    // A post of the own page whose publishing failed: publish it again, with messages.
    QXDynamicIssueManager &queue = QXDynamicIssueManager::shareDynamicIssueManager();
    // Without a task in the queue for this post there is nothing to repeat, and the tap is
    // ignored.
    if (const QXDynamicIssueTaskPtr task = queue.taskByDynamic(post))
        queue.issueDynamic(task, true);
}

void UserHomeViewController::cellDidSelectLink(DynamicCell *, QWidget *, const QString &link, unsigned kind)
{
    // Links of other kinds are ignored.
    if (kind == 1)
        QWebViewController::showWebViewControllerWithUrl(this, link);
}

// ---- header

void UserHomeViewController::handleHeaderViewActionType(quint32 type)
{
    // Only type 0 leads anywhere, and a picture id of 0 means there is no picture. Otherwise the
    // gallery opens with that single picture at index 0.
    if (type != 0 || !m_userInfo || m_userInfo->picID() == 0)
        return;
    MediaRoutes::shared().openGallery(this, QVariantList{m_userInfo->picID()}, 0);
}

void UserHomeViewController::clickMenuViewAtIndex(int index)
{
    switch (index) {
    case 0:
    // Both entries open the same screen; the index is passed on and tells it which list to show.
    case 1: ProfileRoutes::shared().openUserSharedList(this, m_userId, index); return;
    case 2: OutingsRoutes::shared().openUserOutings(this, m_userId); return;
    default: return;
    }
}

void UserHomeViewController::assistObjectFinishLoadUserInfoExt(UserInfoAssistObject *, const QVariantMap &reply)
{
    // The counters go to the header only and are not stored in m_userInfo.
    if (m_headerView)
        m_headerView->applyUserInfoExt(reply);
}

void UserHomeViewController::assistObjectResponseWithErrorType(UserInfoAssistObject *, qint32, const QString &,
                                                               const QString &)
{
    // The grid keeps its counts.
}

// ---- scrolling

void UserHomeViewController::scrollViewWillBeginDragging(ScrollView *scrollView)
{
    // The table's scroll events are handed on by these methods: the base class first, then the
    // header, the friend bar and the refresh control. The end of a drag goes only to the base
    // class and the refresh control.
    UIBaseTableViewController::scrollViewWillBeginDragging(scrollView);
    if (m_headerView)
        m_headerView->headerViewWillBeginScroll(scrollView);
    if (m_friendActions)
        if (FriendMenuView *bar = m_friendActions->bottomMenuView())
            bar->menuViewBeginScroll(scrollView);
    if (m_refreshControl)
        m_refreshControl->circleRefreshControlBeginScroll(scrollView);
}

void UserHomeViewController::scrollViewDidScroll(ScrollView *scrollView)
{
    UIBaseTableViewController::scrollViewDidScroll(scrollView);
    if (m_headerView)
        m_headerView->headerViewViewDidScroll(scrollView);
    if (m_friendActions)
        if (FriendMenuView *bar = m_friendActions->bottomMenuView())
            bar->menuViewDidScroll(scrollView);
    if (m_refreshControl)
        m_refreshControl->circleRefreshControlDidScroll(scrollView);
    // The bar follows each movement, so its title and background change during the scroll and not
    // only at its end.
    updateBarForOffset(scrollView);
}

void UserHomeViewController::scrollViewDidEndDragging(ScrollView *scrollView, bool willDecelerate)
{
    UIBaseTableViewController::scrollViewDidEndDragging(scrollView, willDecelerate);
    if (m_refreshControl)
        m_refreshControl->circleRefreshControlDidEndDragging(scrollView);
}

void UserHomeViewController::updateBarForOffset(ScrollView *scrollView)
{
    if (!m_naviBar || !scrollView)
        return;
    // Adding the inset makes the resting position 0 whatever the inset is: with an inset of 64 the
    // table rests at -64, and -64 + 64 = 0.
    const float offset = float(scrollView->contentOffset().y() + scrollView->contentInset().top());
    const bool titled = UserHomeLogic::showsTitle(offset);
    m_naviBar->navigationItem()->setTitle(titled && m_userInfo ? m_userInfo->displayName() : QString());
    // There is no fading: the bar switches between transparent and opaque at the same point where
    // the title appears.
    m_naviBar->setBarAlpha(titled ? 1 : 0);
}

// ---- pull to refresh

void UserHomeViewController::circleRefreshControlWillTriggerRefresh(CircleRefreshControl *)
{
    // A second call while the spinner is already in place changes nothing; the flag pairs this
    // method with circleRefreshControlEndTriggerRefresh.
    if (m_refreshItemShown || !m_naviBar)
        return;
    m_refreshItemShown = true;
    m_naviBar->navigationItem()->setRightBarButtonItem(m_refreshItem);
}

void UserHomeViewController::circleRefreshControlDidTriggerRefresh(CircleRefreshControl *)
{
    // A pull renews the counters and the posts, but not the profile record. Pages with
    // m_isQuilboUser set have no assist object, so this is skipped for them.
    if (m_userInfoAssistObject)
        m_userInfoAssistObject->queryUserInfoExt(m_userInfo ? m_userInfo->uid : m_userId);
    // With posts, the spinner is ended by pageApplied when page 1 is in. Without them no reply
    // will come, so it has to be ended here.
    if (!m_isQuilboUser)
        loadDataAtIndex(1);
    else if (m_refreshControl)
        m_refreshControl->finishedLoading();
}

void UserHomeViewController::circleRefreshControlEndTriggerRefresh(CircleRefreshControl *)
{
    if (!m_refreshItemShown || !m_naviBar)
        return;
    m_refreshItemShown = false;
    // The button is asked for now and not remembered from before the pull, because a profile reply
    // during the refresh may have changed it.
    m_naviBar->navigationItem()->setRightBarButtonItem(m_friendActions ? m_friendActions->rightBarButtonItem() : nullptr);
}

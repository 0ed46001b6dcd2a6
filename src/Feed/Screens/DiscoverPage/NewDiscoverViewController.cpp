/*
 * Runs the discover tab's page: a table under its own status and navigation bars, headed by a
 * banner carousel and a three-item menu. Construction ties the data object to the views through
 * hooks and starts following the unread marks; loading the view adds the bars and the refresh
 * control. The first appearance builds the header, floating buttons and row actions, then sets up
 * the data. From then on the hooks reload table and banners, while scroll events move the bar,
 * dock the menu strip and fade the compose button. Code that may run before that first appearance
 * tests the late views for null.
 */
#include "Feed/Screens/DiscoverPage/NewDiscoverViewController.h"

#include "Base/Lifecycle/LifecycleNames.h"
#include "Base/Navigation/InAppLinks.h"
#include "Controls/Badges/TabBarBadge.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Controls/Views/KRImageView.h"
#include "Controls/WebPage/QWebViewController.h"
#include "Account/Services/UserAccountHttpHelper.h"
#include "Core/Network/ServerEnvironment.h"
#include "Feed/Screens/Discover/DiscoverTableViewCell.h"
#include "Feed/Logic/Discover/DiscoverTableViewCellLogic.h"
#include "Feed/Screens/DiscoverRows/DiscoverArticleTableViewCell.h"
#include "Feed/Screens/DiscoverRows/WonderfulDynamicTableViewCell.h"
#include "Feed/Screens/FeedTabs/DiscoverDynamicViewController.h"
#include "Feed/Services/Layouts/ArticleFrameModel.h"
#include "Feed/Services/Layouts/DynamicListFrame.h"
#include "Feed/Services/Network/DynamicBusinessHandler.h"
#include "Feed/Services/Network/TribeBusinessHandler.h"
#include "Feed/Screens/PostRows/DynamicListTableViewCell.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TabBarController.h"
#include "Platform/UI/ViewUtilities.h"
#include "Navigation/NavigationRoutes.h"
#include "Toolbox/ToolboxRoutes.h"
#include "Tracks/TracksRoutes.h"
#include "Feed/Screens/FeedStyle.h"
#include "Outings/Services/Business/KRActivityBusinessHandle.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using platform::IndexPath;
using platform::Notification;
using platform::NotificationCenter;
using platform::ScrollView;
using platform::TableView;
using platform::TableViewCell;

namespace {

constexpr double kNewDiscoverFadeSeconds = 0.2;
// The stylesheets in setupItemBtn() round these buttons into circles with a radius of half the
// side, 25 for 50 and 30 for 60, so a side and its radius have to change together.
constexpr int kNewDiscoverBackToTopSide = 50;
constexpr int kNewDiscoverComposeSide = 60;

using platform::keytext::text;

// Opens a screen from another one and ignores a null screen. The tab bar flag is set before the
// push because it describes how that push behaves. Without a navigation controller the screen is
// presented instead, so the tap still leads somewhere.
void pushNewDiscoverScreen(platform::ViewController *from, platform::ViewController *screen, bool hideTabBar = true)
{
    if (!screen)
        return;
    if (hideTabBar)
        screen->setHidesBottomBarWhenPushed(true);
    if (platform::NavigationController *navigation = from->navigationController())
        navigation->pushViewController(screen, true);
    else
        from->presentViewController(screen, true);
}

} // namespace

NewDiscoverViewController::NewDiscoverViewController(QObject *parent)
    : UIBaseTableViewController(parent)
{
    setStyle(TableView::Style::Grouped);
    // The hooks and observers below can be called after the page has gone. Each holds this guarded
    // pointer, which turns null with the page, and tests it before use.
    QPointer<NewDiscoverViewController> self(this);
    NewDiscoverData::Hooks hooks;
    // Data may be answered before the view is loaded. Reloading is skipped then, since
    // viewDidAppear() ends its setup with a reload of its own.
    hooks.reloadTable = [self] {
        if (self && self->isViewLoaded())
            self->tableView()->reloadData();
    };
    // The carousel is built in setupTableView(), so until the first appearance this hook does
    // nothing.
    hooks.reloadBanners = [self] {
        if (self && self->m_cycleScrollView)
            self->m_cycleScrollView->reloadData();
    };
    hooks.showMessage = [self](const QString &message) {
        if (self && self->isViewLoaded() && !message.isEmpty())
            ViewProgress::showMessage(self->view(), message);
    };
    hooks.stopRefreshing = [self] {
        if (self && self->refreshControl())
            self->refreshControl()->refreshControlDidFinishedLoading(self->tableView());
    };
    hooks.setLoadedAll = [self](bool loadedAll) {
        if (self && self->loadMoreControl())
            self->loadMoreControl()->korvaneLoadMoreControlDidLoadAll(loadedAll, self->tableView());
    };
    hooks.listAnswered = [self] {
        if (self)
            self->fadeComposeButton(true);
    };
    // A width of 0 tells the data object that there is no view to measure yet.
    hooks.rowWidth = [self] { return self && self->isViewLoaded() ? double(self->view()->width()) : 0.0; };
    m_data = std::make_unique<NewDiscoverData>(std::move(hooks));

    // The unread marks are followed for the whole life of the page, also before it shows.
    NotificationCenter &center = NotificationCenter::defaultCenter();
    // The flag is copied out of the note, because the note arrives by reference and the work
    // handed to the main thread may run after it has gone. The page is tested inside that work, as
    // it too may have been destroyed in between.
    center.observe<HasUnreadFriendsDynamicNote>(this, [self](const HasUnreadFriendsDynamicNote &note) {
        const bool unread = note.hasUnread;
        platform::Dispatch::runOnMain([self, unread] {
            if (self)
                self->hasUnreadFriendsDynamicNotificationHandle(unread);
        });
    });
    center.observe<HasUnreadArticleNote>(this, [self](const HasUnreadArticleNote &note) {
        const bool unread = note.hasUnread;
        platform::Dispatch::runOnMain([self, unread] {
            if (self)
                self->hasUnreadArticleNotificationHandle(unread);
        });
    });
}

NewDiscoverViewController::~NewDiscoverViewController()
{
    // Observers go first, so no note can reach a page that is half torn down.
    NotificationCenter::defaultCenter().removeObserver(this);
    // The actions hold the table and the rows' delegate: they go first.
    delete m_actions.data();
    // The carousel keeps a plain pointer to this page as its data source, and the view tree may be
    // destroyed after this destructor has run. Clearing the pointer, like the two menu delegates
    // below, keeps the views from calling back into a destroyed object.
    if (m_cycleScrollView)
        m_cycleScrollView->setDataSource(nullptr);
    if (m_menuView)
        m_menuView->setDelegate(nullptr);
    if (m_dockMenuView)
        m_dockMenuView->setDelegate(nullptr);
}

// ---- views

void NewDiscoverViewController::loadView()
{
    UIBaseTableViewController::loadView();
    TableView *table = tableView();
    table->setSeparatorStyle(TableView::SeparatorStyle::None);
    table->setBackgroundColor(Palette::color(PaletteRole::Paper));
    // The table's content has to start below both bars, which lie over the table as separate
    // children of the view, so their heights are added together.
    setNavigationHeightOffset(float(kStatusBarHeight + kNaviBarHeight));
}

void NewDiscoverViewController::viewDidLoad()
{
    UIBaseTableViewController::viewDidLoad();
    platform::setBackgroundColor(view(), Palette::color(PaletteRole::Paper));
    setupNavBar();
    // This has to come before the next call, which uses the refresh control without testing it.
    setupRefrshControl();
    // The indicator shows at once; the refresh it asks for waits for the first appearance.
    refreshControl()->refreshControlDidStartLoading(tableView());
}

// Builds the two bars as siblings of the table inside the page's view. They are separate widgets
// because they move differently: the status bar stays put, while updateNaviBar() slides the
// navigation bar up with the content.
void NewDiscoverViewController::setupNavBar()
{
    const int width = view()->width();
    m_statusBarView = new QWidget(view());
    m_statusBarView->setObjectName(QStringLiteral("discoverStatusBar"));
    m_statusBarView->setGeometry(0, 0, width, int(kStatusBarHeight));
    platform::setBackgroundColor(m_statusBarView, Palette::color(PaletteRole::NavigationBar));

    m_naviBarView = new QWidget(view());
    m_naviBarView->setObjectName(QStringLiteral("discoverNaviBar"));
    m_naviBarView->setGeometry(0, int(kStatusBarHeight), width, int(kNaviBarHeight));
    platform::setBackgroundColor(m_naviBarView, Palette::color(PaletteRole::NavigationBar));

    m_searchBar = new QLineEdit(m_naviBarView);
    m_searchBar->setObjectName(QStringLiteral("discoverSearchBar"));
    const QString placeholderKey = QStringLiteral("discover-seach-placeholder");
    const QString placeholder = KRLocalizedString(placeholderKey);
    // A result equal to the key means that no translation was found, so the built-in text is shown
    // instead of the raw key.
    m_searchBar->setPlaceholderText(placeholder == placeholderKey ? text("搜索") : placeholder);
    // The field only opens the search screen; it never takes input here.
    m_searchBar->setReadOnly(true);
    m_searchBar->setFocusPolicy(Qt::NoFocus);
    // The markers are filled by number, not by place in the text: the first arg() replaces %1, the
    // font size, and the second call fills %2 and %3, the background and the text colour.
    m_searchBar->setStyleSheet(QStringLiteral("QLineEdit { background: %2; border: none; border-radius: 5px;"
                                              " padding: 0 8px; margin: 7px 0; font-size: %1; color: %3; }")
                                   .arg(KitStyle::cssFontSize(FontRole::Body))
                                   .arg(Palette::css(PaletteRole::BarBackground), Palette::css(PaletteRole::SecondaryText)));
    // With input turned off, the field's mouse release is caught in eventFilter(), which opens the
    // search screen.
    m_searchBar->installEventFilter(this);

    m_scanButton = new QPushButton(m_naviBarView);
    m_scanButton->setObjectName(QStringLiteral("discoverScanButton"));
    m_scanButton->setIcon(QIcon(QPixmap::fromImage(Icons::image(IconId::DiscoverScanCode, 22))));
    m_scanButton->setIconSize(QSize(22, 22));
    m_scanButton->setFlat(true);
    m_scanButton->setCursor(Qt::PointingHandCursor);
    m_scanButton->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; text-align: left;"
                                               " padding-left: 6px; }"));
    QPointer<NewDiscoverViewController> self(this);
    connect(m_scanButton, &QPushButton::clicked, this, [self] {
        if (self)
            self->scanQRCodeButtonClick();
    });
    placeFloatingButtons();
}

// Builds the table's header and the load-more control, once, on the first appearance. The header
// stacks the banner above the menu, and the dock strip lies over the menu's lower edge. Positions
// are worked out from the view's width at this moment.
void NewDiscoverViewController::setupTableView()
{
    TableView *table = tableView();
    const int width = view()->width();
    // The banner's height is two fifths of the width, cut down to a whole pixel: a width of 414
    // gives 165.6 and so 165. The menu starts at exactly this height, so the two meet without a
    // gap.
    const int bannerHeight = int(0.4 * width);
    const int headerHeight = bannerHeight + int(kMenuHeight);
    table->setRowHeight(DiscoverTableViewCellLogic::rowHeight(width));

    m_headerView = new QWidget;
    m_headerView->setObjectName(QStringLiteral("discoverHeader"));
    m_headerView->resize(width, headerHeight);
    platform::setBackgroundColor(m_headerView, Qt::white);

    m_cycleScrollView = new NewDiscoverBannerView(m_headerView);
    m_cycleScrollView->setGeometry(0, 0, width, bannerHeight);
    // This only stores the pointer. The pages are asked for when reloadData() runs, which the
    // reloadBanners hook does.
    m_cycleScrollView->setDataSource(this);

    m_menuView = new QXGridMenuView(m_headerView);
    m_menuView->setGeometry(0, bannerHeight, width, int(kMenuHeight));
    m_menuView->setColumnCount(3);
    // The order is a rule: openMenuAtIndex() picks the screen by position, and the unread handlers
    // set the red points of items 0 and 1.
    QList<QXGridMenuItem> items{menuViewWithIconString(QStringLiteral("icon_dynamic"), text("动态")),
                                menuViewWithIconString(QStringLiteral("icon_community"), text("社区")),
                                menuViewWithIconString(QStringLiteral("icon_track_nearby"), text("周边轨迹"))};
    // Notes that came before the menu existed could change only the tab's badge, so the red points
    // start from what the two handlers hold now. The docked menu is given the same values below to
    // keep both menus alike.
    items[0].showRedPoint = DynamicBusinessHandler::sharedInstance().hasUnreadFriendsDynamic();
    items[1].showRedPoint = TribeBusinessHandler::sharedInstance().hasUnreadArticle();
    m_menuView->setMenuItems(items);
    m_menuView->setDelegate(this);

    // The strip at the foot of the header: it lets taps through to the menu until it docks.
    m_dockView = new QWidget(m_headerView);
    m_dockView->setObjectName(QStringLiteral("discoverDockView"));
    m_dockView->setGeometry(0, headerHeight - int(kDockHeight), width, int(kDockHeight));
    m_dockView->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    m_dockMenuView = new NewDiscoverMenuView(m_dockView);
    m_dockMenuView->setGeometry(0, 0, width, int(kDockHeight));
    platform::setBackgroundColor(m_dockMenuView, Qt::white);
    m_dockMenuView->setDelegate(this);
    m_dockMenuView->setShowDynamicRedPoint(items[0].showRedPoint);
    m_dockMenuView->setShowArticleRedPoint(items[1].showRedPoint);
    m_dockMenuView->hide();
    m_dockLineView = new QWidget(m_dockView);
    m_dockLineView->setGeometry(0, int(kDockHeight) - 1, width, 1);
    platform::setBackgroundColor(m_dockLineView, Palette::color(PaletteRole::DockLine));

    table->setTableHeaderView(m_headerView);
    setupLoadMoreControl();
    // The control exists only after setupLoadMoreControl(), so this call has to follow it.
    loadMoreControl()->setAlwaysShow(true);
}

void NewDiscoverViewController::setupItemBtn()
{
    m_backToTopBtn = new QPushButton(view());
    m_backToTopBtn->setObjectName(QStringLiteral("discoverBackToTop"));
    m_backToTopBtn->setIcon(QIcon(QPixmap::fromImage(Icons::image(IconId::DiscoverBackToTop, 44))));
    m_backToTopBtn->setIconSize(QSize(44, 44));
    m_backToTopBtn->setCursor(Qt::PointingHandCursor);
    m_backToTopBtn->setStyleSheet(QStringLiteral("QPushButton { border: none; background: %1; border-radius: 25px; }")
                                      .arg(Palette::css(PaletteRole::FrostPanel)));
    m_backToTopBtn->hide();

    m_composeBtn = new QPushButton(view());
    m_composeBtn->setObjectName(QStringLiteral("discoverComposeButton"));
    m_composeBtn->setIcon(QIcon(QPixmap::fromImage(Icons::image(IconId::DiscoverCompose, 30))));
    m_composeBtn->setIconSize(QSize(30, 30));
    m_composeBtn->setCursor(Qt::PointingHandCursor);
    m_composeBtn->setStyleSheet(QStringLiteral("QPushButton { border: none; background: %1; border-radius: 30px; }")
                                    .arg(Palette::css(PaletteRole::Brand)));
    // A child widget has no opacity of its own to animate, so the fade runs on this effect.
    // fadeComposeButton() finds it again through graphicsEffect() and does nothing without it. The
    // button takes ownership of the effect.
    auto *opacity = new QGraphicsOpacityEffect(m_composeBtn);
    opacity->setOpacity(1);
    m_composeBtn->setGraphicsEffect(opacity);
    m_composeBtn->show();

    QPointer<NewDiscoverViewController> self(this);
    connect(m_backToTopBtn, &QPushButton::clicked, this, [self] {
        if (self)
            self->backToTopBtnClick();
    });
    // The actions object is created after this button, so it is looked up at the time of the click
    // and not captured here.
    connect(m_composeBtn, &QPushButton::clicked, this, [self] {
        if (self && self->m_actions)
            self->m_actions->composeBtnClick();
    });
    placeFloatingButtons();
}

// Places the widgets that lie over the table, for the view's present size. It runs while the page
// is still being built as well as on every layout pass, so each widget is tested before it is
// placed.
void NewDiscoverViewController::placeFloatingButtons()
{
    if (!isViewLoaded())
        return;
    const int width = view()->width();
    const int height = view()->height();
    if (m_statusBarView)
        m_statusBarView->setGeometry(0, 0, width, int(kStatusBarHeight));
    if (m_naviBarView) {
        // Only the size is set here. The bar's vertical position belongs to updateNaviBar(), and
        // setting it in a layout pass would make a bar that has scrolled away jump back.
        m_naviBarView->resize(width, int(kNaviBarHeight));
        // The field leaves 5 at the left and 35 at the right for the scan button. With a width of
        // 375 it is 335 wide and covers x 5 to 339; right() gives that last pixel, so adding 1
        // starts the button at 340 and it ends at the view's edge.
        m_searchBar->setGeometry(5, 0, width - 35 - 5, int(kNaviBarHeight));
        m_scanButton->setGeometry(m_searchBar->geometry().right() + 1, 0, 35, int(kNaviBarHeight));
    }
    // Measured from the bottom right corner: in a view of 375 by 667 the button lands at 300, 602,
    // which leaves 25 free at the right and 15 below.
    if (m_backToTopBtn)
        m_backToTopBtn->setGeometry(width - 75, height - 65, kNewDiscoverBackToTopSide, kNewDiscoverBackToTopSide);
    if (m_composeBtn)
        m_composeBtn->setGeometry((width - kNewDiscoverComposeSide) / 2, height - 70, kNewDiscoverComposeSide,
                                  kNewDiscoverComposeSide);
    // While docked, the strip is a child of the view and has to follow its width. Inside the
    // header it keeps the geometry it was given there.
    if (m_dockView && m_dockView->parentWidget() == view())
        m_dockView->resize(width, int(kDockHeight));
}

void NewDiscoverViewController::viewDidLayoutSubviews()
{
    UIBaseTableViewController::viewDidLayoutSubviews();
    placeFloatingButtons();
}

QXGridMenuItem NewDiscoverViewController::menuViewWithIconString(const QString &icon, const QString &title)
{
    QXGridMenuItem item;
    item.icon = icon;
    item.title = title;
    return item;
}

// ---- appearance

void NewDiscoverViewController::viewWillAppear(bool animated)
{
    UIBaseTableViewController::viewWillAppear(animated);
    // The page may have been left in the middle of a scroll, with the compose button faded out.
    fadeComposeButton(true);
    // Data older than 30 minutes is loaded again when the user comes back.
    if (m_data->hasSetupDataAndViews() && m_data->takeRefreshDue() && refreshControl())
        refreshControl()->refreshControlDidStartLoading(tableView());
}

// Does the one-time setup on the first appearance and returns at once on later ones. The flag is
// also what lets viewWillAppear() start refreshes, so these begin only once the views exist.
void NewDiscoverViewController::viewDidAppear(bool animated)
{
    UIBaseTableViewController::viewDidAppear(animated);
    if (m_data->hasSetupDataAndViews())
        return;
    if (refreshControl()) {
        refreshControl()->refreshControlDidFinishedLoading(tableView());
        // The table rests again just under the bar.
        tableView()->setContentOffset(QPointF(0, -tableView()->contentInset().top()));
    }
    m_data->setHasSetupDataAndViews(true);
    setupTableView();
    setupItemBtn();
    m_actions = new NewDiscoverActions(this, this);
    // The header, buttons and actions have to exist by now: hooks called from the data setup would
    // skip a missing carousel, and rows built without the actions would get no tap handlers.
    m_data->setupData();
    view()->updateGeometry();
    addNotifications();
    // The order matters: the status bar is raised last so that it covers the navigation bar when
    // that slides up beneath it.
    m_naviBarView->raise();
    m_statusBarView->raise();
    tableView()->reloadData();
}

void NewDiscoverViewController::viewWillDisappear(bool animated)
{
    UIBaseTableViewController::viewWillDisappear(animated);
    if (m_actions)
        m_actions->screenWillDisappear();
}

// Follows the notes that change the loaded content. It is called once, from the first appearance,
// since a second call would register the observers again; the destructor removes them all.
void NewDiscoverViewController::addNotifications()
{
    NotificationCenter &center = NotificationCenter::defaultCenter();
    QPointer<NewDiscoverViewController> self(this);
    // Shared by two observers of different kinds, one for a typed note and one for a named note.
    // Neither uses the note's content, so both come down to the same refresh on the main thread.
    auto refreshOnMain = [self] {
        platform::Dispatch::runOnMain([self] {
            if (self)
                self->m_data->refreshData();
        });
    };
    auto refresh = [refreshOnMain](const Notification &) { refreshOnMain(); };
    center.observe<DidReceivedUserLogResponseNote>(this, [refreshOnMain](const DidReceivedUserLogResponseNote &) { refreshOnMain(); });
    center.addObserver(this, kSignOutTriggedNote, nullptr, refresh);
    // This note reloads the community page, if one is open, and leaves the table alone.
    center.addObserver(this, kCreatNewKRActivityInfoMessage, nullptr, [self](const Notification &) {
        platform::Dispatch::runOnMain([self] {
            if (self)
                self->refreshCommunityVC();
        });
    });
    center.addObserver(this, kHeartBeatNote, nullptr, [self](const Notification &) {
        platform::Dispatch::runOnMain([self] {
            if (self)
                self->m_data->timeBeatHotificationHandle();
        });
    });
}

bool NewDiscoverViewController::eventFilter(QObject *watched, QEvent *event)
{
    // The release of any mouse button on the field opens search. Returning true stops the event
    // there; everything else goes on to the base class.
    if (event->type() == QEvent::MouseButtonRelease && watched == m_searchBar) {
        openSearch();
        return true;
    }
    return UIBaseTableViewController::eventFilter(watched, event);
}

// ---- bar, menus and links

void NewDiscoverViewController::openSearch()
{
    NavigationRoutes::shared().openGlobalSearch(this);
}

void NewDiscoverViewController::scanQRCodeButtonClick()
{
    ToolboxRoutes::shared().scanQRCode(this);
}

void NewDiscoverViewController::backToTopBtnClick()
{
    // At rest the offset is negative, because the content begins below the two bars. An offset of
    // 0 would put the header's top at the view's own top edge, under the status bar.
    tableView()->setContentOffset(QPointF(0, -(kStatusBarHeight + kNaviBarHeight)), true);
}

QString NewDiscoverViewController::communityUrl()
{
    return ServerEnvironment::webBaseUrl() + kCommunityPath;
}

void NewDiscoverViewController::openMenuAtIndex(qint64 index)
{
    // Both menus end up here, the one in the header and the docked one, so an index has to mean
    // the same in each. Any index other than 0 or 1 opens the nearby tracks.
    if (index == 0) {
        pushNewDiscoverScreen(this, DiscoverDynamicViewController::initWithFriendsDynamicPriority());
        return;
    }
    if (index == 1) {
        // The page's own auth is added only on the maker's secure host.
        QWebViewController *community = QWebViewController::initWithUrl(communityUrl(), true);
        // Kept so that refreshCommunityVC() can reload the page later while it is still open.
        m_communityVC = community;
        pushNewDiscoverScreen(this, community);
        TribeBusinessHandler::sharedInstance().setHasUnreadArticle(false);
        return;
    }
    TracksRoutes::shared().openNearbyTracksMain(this);
}

void NewDiscoverViewController::didSelectedMenuAtIndex(QXGridMenuView *, qint64 index)
{
    openMenuAtIndex(index);
}

void NewDiscoverViewController::didSelectedAtIndex(NewDiscoverMenuView *, quint64 index)
{
    openMenuAtIndex(qint64(index));
}

void NewDiscoverViewController::refreshCommunityVC()
{
    // The cast gives null when there is no community page to refresh, and the call is then
    // skipped.
    if (auto *community = qobject_cast<QWebViewController *>(m_communityVC.data()))
        community->actionRefresh();
}

// ---- red points and the tab's badge

void NewDiscoverViewController::hasUnreadFriendsDynamicNotificationHandle(bool hasUnread)
{
    // Before the first appearance there is no menu, and only the badge below is updated. The items
    // are taken as a list, changed, set back and reloaded; the docked menu has its own switch and
    // is told separately so that both show the same.
    if (m_menuView && !m_menuView->menuItems().isEmpty()) {
        QList<QXGridMenuItem> items = m_menuView->menuItems();
        items[0].showRedPoint = hasUnread;
        m_menuView->setMenuItems(items);
        m_menuView->reloadData();
        m_dockMenuView->setShowDynamicRedPoint(hasUnread);
    }
    updateBadgeOnDiscoverBar();
}

void NewDiscoverViewController::hasUnreadArticleNotificationHandle(bool hasUnread)
{
    // The article mark sits on the second item, so at least two items are needed before items[1]
    // may be touched.
    if (m_menuView && m_menuView->menuItems().size() > 1) {
        QList<QXGridMenuItem> items = m_menuView->menuItems();
        items[1].showRedPoint = hasUnread;
        m_menuView->setMenuItems(items);
        m_menuView->reloadData();
        m_dockMenuView->setShowArticleRedPoint(hasUnread);
    }
    updateBadgeOnDiscoverBar();
}

void NewDiscoverViewController::updateBadgeOnDiscoverBar()
{
    // The badge stands for both kinds of unread content, so it is read from both handlers and not
    // from the note that led here. When the friends' posts have been read but an article has not,
    // the badge stays.
    const bool unread =
        DynamicBusinessHandler::sharedInstance().hasUnreadFriendsDynamic() || TribeBusinessHandler::sharedInstance().hasUnreadArticle();
    platform::TabBarController *tabs = tabBarController();
    if (!tabs)
        return;
    // The discover tab is the one that holds this page.
    const QList<platform::ViewController *> tabScreens = tabs->viewControllers();
    // The tab holds the navigation controller when the page sits in one, and otherwise the page
    // itself. The cast gives both branches one type. A holder that is not a tab's own screen gives
    // index -1, and no badge is touched.
    platform::ViewController *holder = navigationController() ? static_cast<platform::ViewController *>(navigationController()) : this;
    const int index = int(tabScreens.indexOf(holder));
    if (index < 0 || index >= tabScreens.size())
        return;
    if (unread)
        TabBarBadge::showBadgeOnItemIndex(*tabs->tabBar(), index);
    else
        TabBarBadge::hideBadgeOnItemIndex(*tabs->tabBar(), index);
}

// ---- banners

int NewDiscoverViewController::numberOfPages(NewDiscoverBannerView *)
{
    return int(m_data->bannerList().size());
}

QWidget *NewDiscoverViewController::pageAtIndex(NewDiscoverBannerView *carousel, int index)
{
    // The page is made without a parent because the carousel takes it over. An index outside the
    // list still gives a page, just without a picture, so the caller never gets null.
    auto *page = new QWidget;
    page->resize(carousel->size());
    // The picture fills the page at every size.
    auto *fill = new QVBoxLayout(page);
    fill->setContentsMargins(0, 0, 0, 0);
    auto *image = new KRImageView(page);
    image->setProperty("tag", kBannerImageTag);
    image->setObjectName(QStringLiteral("discoverBannerImage"));
    image->setContentMode(platform::ImageView::ContentMode::ScaleAspectFill);
    fill->addWidget(image);
    if (index >= 0 && index < m_data->bannerList().size())
        image->setFileId(m_data->bannerList().at(index).picId, kBannerImageSpec);
    return page;
}

void NewDiscoverViewController::didClickPage(NewDiscoverBannerView *carousel, int index)
{
    const QList<BannerInfo> &banners = m_data->bannerList();
    // The carousel keeps the pages of its last reload while the banner list can change in between,
    // so both the reported index and the current page are checked against the list as it is now.
    if (index < 0 || index >= banners.size())
        return;
    const int current = carousel->currentPage();
    if (current < 0 || current >= banners.size())
        return;
    const QString target = banners.at(current).targetUrl.trimmed();
    // Banner targets open as the application's own links, never as a page with the user's identity.
    if (!target.isEmpty())
        InAppLinks::presentViewControllerForUrl(target);
}

// ---- table

int NewDiscoverViewController::discoverSection() const
{
    // Gives the section that holds the found list. The featured posts take section 0 when there
    // are any and push the list to 1; without them the list is section 0. The table methods
    // compare with this value, so "section < discoverSection()" is true just for the featured
    // section.
    return m_data->wonderfulList().isEmpty() ? 0 : 1;
}

int NewDiscoverViewController::numberOfSectionsInTableView(TableView *)
{
    return m_data->wonderfulList().isEmpty() ? 1 : 2;
}

int NewDiscoverViewController::numberOfRowsInSection(TableView *, int section)
{
    // All featured posts share one row, however many there are.
    if (section < discoverSection())
        return 1;
    return int(m_data->foundList().size());
}

TableViewCell *NewDiscoverViewController::cellForRowAtIndexPath(TableView *table, const IndexPath &indexPath)
{
    // Chooses the row class from the item's type. heightForRowAtIndexPath() makes the same choice,
    // so a new type has to be added to both.
    if (indexPath.section < discoverSection()) {
        WonderfulDynamicTableViewCell *row = WonderfulDynamicTableViewCell::cellWithTableView(table);
        row->setDynamics(m_data->wonderfulList());
        if (m_actions) {
            row->setDidSelectDynamic(m_actions->featuredPostTapBlock());
            row->setDidClickFileBlock(m_actions->featuredFileTapBlock());
        }
        return row;
    }
    const QList<FoundInfoPtr> &list = m_data->foundList();
    // A row outside the list gives a null item, which is then treated as an outing and shown as a
    // plain row with no data set. The two branches below need no null test, as their types can
    // only have come from a real item.
    const FoundInfoPtr item = indexPath.row >= 0 && indexPath.row < list.size() ? list.at(indexPath.row) : nullptr;
    const qint64 type = item ? item->type : FoundTypeOuting;
    if (type == FoundTypeDynamic) {
        DynamicListTableViewCell *row = DynamicListTableViewCell::cellWithTableView(table);
        row->setDelegate(m_actions);
        row->setFoundInfo(item);
        return row;
    }
    if (type == FoundTypeArticle) {
        DiscoverArticleTableViewCell *row = DiscoverArticleTableViewCell::cellWithTableView(table);
        row->setDelegate(m_actions);
        row->setFoundInfo(item);
        return row;
    }
    DiscoverTableViewCell *row = DiscoverTableViewCell::cellWithTableView(table);
    row->setDelegate(m_actions);
    if (item)
        row->setFoundInfo(item);
    return row;
}

double NewDiscoverViewController::heightForRowAtIndexPath(TableView *table, const IndexPath &indexPath)
{
    if (indexPath.section < discoverSection())
        return WonderfulDynamicTableViewCell::cellHeightWithDynamics(m_data->wonderfulList(), table->width());
    const QList<FoundInfoPtr> &list = m_data->foundList();
    // A height of 2 is the fallback when there is nothing to measure: a row outside the list here,
    // and below a post or article whose payload or frame is not there.
    if (indexPath.row < 0 || indexPath.row >= list.size())
        return 2;
    const FoundInfoPtr &item = list.at(indexPath.row);
    if (item->type == FoundTypeDynamic) {
        const auto post = item->payload<FoundDynamicInfo>();
        return post && post->dynamicFrame ? post->dynamicFrame->cellHeight() : 2;
    }
    if (item->type == FoundTypeArticle) {
        const auto article = item->payload<FoundArticleInfo>();
        return article && article->ArticleFrame ? article->ArticleFrame->cellHeight() : 2;
    }
    return DiscoverTableViewCellLogic::rowHeight(view()->width());
}

double NewDiscoverViewController::heightForHeaderInSection(TableView *, int)
{
    // Without featured posts the sections have no titles, and viewForHeaderInSection() returns
    // null. The two tests have to agree, or a title would be squeezed into a height of 1 or leave
    // an empty band.
    return m_data->wonderfulList().isEmpty() ? 1 : kSectionHeaderHeight;
}

QWidget *NewDiscoverViewController::viewForHeaderInSection(TableView *table, int section)
{
    if (m_data->wonderfulList().isEmpty())
        return nullptr;
    auto *header = new QWidget;
    // Headers are made only when featured posts exist, so section 0 is always the featured one
    // here and the other is the found list.
    header->setObjectName(section == 0 ? kWonderfulHeaderId : kDynamicHeaderId);
    header->resize(table->width(), int(kSectionHeaderHeight));
    platform::setBackgroundColor(header, Palette::color(PaletteRole::Paper));
    auto *mark = new QWidget(header);
    mark->setGeometry(8, 15, 6, 18);
    mark->setStyleSheet(QStringLiteral("background: %1; border-radius: 2px;").arg(Palette::css(FeedStyle::discoverSectionMark())));
    auto *title = new QLabel(section == 0 ? text("精选视频") : text("发现精彩"), header);
    // The mark covers x 8 to 13, so right() is 13; adding 1 and a gap of 5 puts the title at 19.
    title->setGeometry(mark->geometry().right() + 1 + 5, 15, 120, 18);
    title->setFont(KitStyle::font(FontRole::Title));
    title->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(Palette::css(PaletteRole::TextDarkGrey)));
    return header;
}

double NewDiscoverViewController::heightForFooterInSection(TableView *, int)
{
    return 1;
}

void NewDiscoverViewController::didSelectRowAtIndexPath(TableView *table, const IndexPath &indexPath)
{
    table->deselectRowAtIndexPath(indexPath, true);
    if (m_actions)
        m_actions->didSelectRowAtIndexPath(indexPath);
}

void NewDiscoverViewController::refreshControlDidTriggerRefresh(VBRefreshControl *)
{
    m_data->refreshData();
}

void NewDiscoverViewController::korvaneLoadMoreControlDidTriggerLoadMore(KorvaneLoadMoreControl *)
{
    m_data->loadMoreData();
}

// ---- NewDiscoverActionsHost

void NewDiscoverViewController::discoverRemoveFoundInfo(const FoundInfoPtr &item)
{
    // Only the list changes here. The rows on screen stay as they are until discoverReloadData()
    // is called.
    m_data->foundList().removeOne(item);
}

void NewDiscoverViewController::discoverReloadData()
{
    if (isViewLoaded())
        tableView()->reloadData();
}

// ---- scrolling

bool NewDiscoverViewController::isDocked() const
{
    // The strip's parent is the docking state itself. There is no separate flag that could
    // disagree with where the strip really is.
    return m_dockView && m_headerView && m_dockView->parentWidget() != m_headerView;
}

void NewDiscoverViewController::scrollViewDidScroll(ScrollView *scrollView)
{
    UIBaseTableViewController::scrollViewDidScroll(scrollView);
    updateNaviBar(scrollView);
    updateDockView(scrollView);
    // The old offset is kept before it is overwritten, because the test at the end needs both. The
    // back-to-top button shows from two view heights on: with a height of 667, from an offset of
    // 1334.
    const double previous = m_offsetY;
    m_offsetY = scrollView->contentOffset().y();
    if (m_backToTopBtn)
        m_backToTopBtn->setHidden(m_offsetY < 2.0 * view()->height());
    // A reload that leaves the table where it is is no scrolling.
    if (m_offsetY != previous)
        fadeComposeButton(false);
}

void NewDiscoverViewController::updateNaviBar(ScrollView *scrollView)
{
    if (!m_naviBarView)
        return;
    // Adding the inset turns the offset into the distance scrolled from rest, which is 0 at the
    // top. The bar moves up by that distance: below a status bar of 20, scrolling 30 puts it at
    // -10. Pulling the table down makes the distance negative, and the limit of 0 keeps the bar in
    // place.
    const double y = scrollView->contentOffset().y() + scrollView->contentInset().top();
    m_naviBarView->move(0, int(kStatusBarHeight - std::max(y, 0.0)));
}

void NewDiscoverViewController::updateDockView(ScrollView *scrollView)
{
    if (!m_dockView || !m_headerView)
        return;
    const float y = float(scrollView->contentOffset().y() + scrollView->contentInset().top());
    // This is the distance at which the strip's top reaches the lower edge of the status bar, so
    // it changes parent without a visible jump. For example, with a header of 240, a strip of 40
    // and bars of 20 and 44, the threshold is 244: the strip starts at 64 + 200 and has moved up
    // to 20.
    const float threshold = float(m_headerView->height() + kNaviBarHeight - kDockHeight);
    const int width = view()->width();
    // Testing isDocked() in both branches makes the change happen once per crossing. Without it,
    // every scroll event beyond the threshold would move the strip to its parent again.
    if (y >= threshold && !isDocked()) {
        m_dockView->setParent(view());
        m_dockView->setGeometry(0, int(kStatusBarHeight), width, int(kDockHeight));
        m_dockView->setAttribute(Qt::WA_TransparentForMouseEvents, false);
        // Qt hides a widget when its parent changes, so it has to be shown again. Raising the
        // strip puts it above the table, and the status bar is then raised over it.
        m_dockView->show();
        m_dockView->raise();
        if (m_statusBarView)
            m_statusBarView->raise();
        m_menuView->hide();
        m_dockMenuView->show();
    } else if (y < threshold && isDocked()) {
        // Undocking mirrors the steps above: the geometry is in the header's coordinates again,
        // taps pass through to the menu, and the two menus swap visibility.
        m_dockView->setParent(m_headerView);
        m_dockView->setGeometry(0, m_headerView->height() - int(kDockHeight), width, int(kDockHeight));
        m_dockView->setAttribute(Qt::WA_TransparentForMouseEvents, true);
        m_dockView->show();
        m_menuView->show();
        m_dockMenuView->hide();
    }
}

void NewDiscoverViewController::scrollViewWillBeginDragging(ScrollView *scrollView)
{
    UIBaseTableViewController::scrollViewWillBeginDragging(scrollView);
    if (m_actions)
        m_actions->tableWillBeginDragging();
}

void NewDiscoverViewController::scrollViewDidEndDragging(ScrollView *scrollView, bool willDecelerate)
{
    UIBaseTableViewController::scrollViewDidEndDragging(scrollView, willDecelerate);
    // If the table glides on after the finger lifts, the button stays away until
    // scrollViewDidEndDecelerating() brings it back.
    if (!willDecelerate)
        fadeComposeButton(true);
}

void NewDiscoverViewController::scrollViewDidEndDecelerating(ScrollView *scrollView)
{
    UIBaseTableViewController::scrollViewDidEndDecelerating(scrollView);
    fadeComposeButton(true);
}

void NewDiscoverViewController::fadeComposeButton(bool visible)
{
    if (!m_composeBtn)
        return;
    auto *opacity = qobject_cast<QGraphicsOpacityEffect *>(m_composeBtn->graphicsEffect());
    if (!opacity)
        return;
    const double target = visible ? 1.0 : 0.0;
    // Every scroll event asks again; one fade at a time runs towards the latest target.
    if (m_composeAlpha == target)
        return;
    // This holds the target of the fade, not the opacity reached so far. During one drag the first
    // scroll event sets 0 and starts the fade, and the following ones return early; the end of the
    // scroll sets 1. The running fade is stopped first so that two animations never drive the same
    // property.
    m_composeAlpha = target;
    platform::Animation::stop(opacity, "opacity");
    platform::Animation::animate(opacity, "opacity", target, kNewDiscoverFadeSeconds);
}

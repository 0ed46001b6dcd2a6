/*
 * Runs the joined-teams screen. Stored teams fill the list logic first, server pages are then
 * merged into it, and the table is reloaded after each change, so the logic object is the one
 * source for the rows. When the last page is in, the team count is posted and the personal
 * settings of the listed teams are requested. Pushes and notifications are moved to the main
 * thread before they touch the list. The footer, which shows an empty view when there are no
 * teams, is driven by the row count the table asks for.
 */
#include "Teams/Screens/List/MyTeamViewController.h"

#include "Controls/Icons/Icons.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Style/Palette.h"
#include "Account/Services/AccountManager.h"
#include "Account/Services/LoginManager.h"
#include "Account/Services/UserAccountHttpHelper.h"
#include "Messaging/Services/Store/ContactMananger.h"
#include "Teams/Screens/List/CreateTeamViewController.h"
#include "Teams/Screens/List/MyTeamTableViewCell.h"
#include "Teams/Screens/List/SearchTeamViewController.h"
#include "Teams/Screens/List/TempTeamTableViewCell.h"
#include "Teams/Screens/Views/CreateTeamView.h"
#include "Teams/Services/Detail/TeamDetailNotes.h"
#include "Messaging/Services/Teams/TeamBusinessHandler.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/NavigationController.h"
#include "Account/AccountRoutes.h"
#include "Messaging/MessagingRoutes.h"
#include "Safety/SafetyRoutes.h"
#include "Toolbox/ToolboxRoutes.h"

#include <QPointer>

using platform::IndexPath;
using platform::TableView;

namespace {
// The footer follows the row count this long after the table reported it.
constexpr double kMyTeamsFooterDelay = 0.1;
constexpr int kMyTeamsBarIconSize = 24;

using platform::keytext::text;

} // namespace

MyTeamViewController::MyTeamViewController(QObject *parent) : UIBaseTableViewController(parent)
{
}

MyTeamViewController::~MyTeamViewController()
{
    // Observers go first so that no new notification reaches a half-destroyed controller. The
    // empty view holds a plain pointer back here, so it is cleared in case the view outlives this
    // object.
    m_observers.unobserveForAllNotifications();
    if (m_emptyView)
        m_emptyView->setDelegate(nullptr);
}

TeamAssistObject &MyTeamViewController::assistObject()
{
    // The requester is built on first use, and its delegate is set before it is handed out, so
    // even the first reply comes back to this controller.
    if (!m_assistObject) {
        m_assistObject = std::make_unique<TeamAssistObject>();
        m_assistObject->setDelegate(this);
    }
    return *m_assistObject;
}

qint64 MyTeamViewController::loadingTeamId()
{
    // 0 means the id is not known here, so the handler is asked again on each call until it gives
    // a non-zero id, which is then kept until a LoadingTeamChangeNote replaces it.
    if (m_loadingTeamId == 0)
        m_loadingTeamId = TeamBusinessHandler::sharedInstance().loadingTeamId();
    return m_loadingTeamId;
}

// ---- set-up

void MyTeamViewController::viewDidLoad()
{
    UIBaseTableViewController::viewDidLoad();
    insetBelowTranslucentNavigationBar();
    setupNavigationItems();
    // A device's flags stay over the server's only while their change waits for the server.
    m_logic.setPendingTests(
        [](qint64 teamId) { return TeamBusinessHandler::sharedInstance().isShareStatusChangePending(teamId); },
        [](qint64 teamId) { return TeamBusinessHandler::sharedInstance().isMsgNoAwakeChangePending(teamId); });
    // The pending tests above are installed before the first teams go in. Without a log-in the
    // stored teams and the pull control are both left out; the log-in notification makes up for
    // them later.
    if (AccountManager::hasLoggedIn()) {
        setupTeamData();
        setupRefrshControl();
    }
    setupViews();
    observeNotifications();
    reloadTable();
}

void MyTeamViewController::setupNavigationItems()
{
    // Each callback captures this guarded pointer rather than a bare this; it reads null once the
    // controller is gone, and a late click then does nothing.
    QPointer<MyTeamViewController> self(this);
    auto *scan = new platform::BarButtonItem(
        Icons::image(IconId::DiscoverScanCode, kMyTeamsBarIconSize, PaletteRole::OnBrand, 1), platform::BarButtonItem::Style::Plain,
        [self](platform::BarButtonItem *) {
            if (self)
                self->scanQRCodeButtonClick();
        },
        this);
    auto *search = new platform::BarButtonItem(
        Icons::image(IconId::Search, kMyTeamsBarIconSize, PaletteRole::OnBrand, 1), platform::BarButtonItem::Style::Plain,
        [self](platform::BarButtonItem *) {
            if (self)
                self->searchTeamButtonClick();
        },
        this);
    navigationItem()->setRightBarButtonItem(nullptr);
    navigationItem()->setRightBarButtonItems({scan, search});
}

void MyTeamViewController::setupViews()
{
    TableView *table = tableView();
    table->setTableFooterView(new QWidget);
    table->setRowHeight(MyTeamTableViewCell::kRowHeight);
    table->setSeparatorInset(QMargins(MyTeamTableViewCell::kSeparatorLeft, 0, 0, 0));
    table->setSeparatorColor(Palette::color(PaletteRole::Separator));
    // Leaving here keeps m_createTeamHeader null, which viewDidLayoutSubviews() tests before
    // resizing. The flag is read once at this point, so setting it after the view has loaded would
    // not remove a header already in place.
    if (m_shouldHideCreateTeamView)
        return;
    auto *header = new CreateTeamView(QRect(0, 0, table->width(), CreateTeamView::kPreferredHeight));
    QPointer<MyTeamViewController> self(this);
    connect(header, &QAbstractButton::clicked, this, [self] {
        if (self)
            self->createTeamBtnClick();
    });
    table->setTableHeaderView(header);
    m_createTeamHeader = header;
}

void MyTeamViewController::setupTeamData()
{
    const std::shared_ptr<ContactMananger> contacts = ContactMananger::manager();
    // A missing contact manager and a store without a result both become an empty list, which in
    // turn triggers the first server request below.
    m_logic.setStoredTeams(contacts ? contacts->allLocalJoinedTeams().value_or(QList<KorvaIMTeamInfoPtr>{})
                                    : QList<KorvaIMTeamInfoPtr>{});
    // The server is asked at once only when nothing is stored; else on a pull or a log-in.
    if (m_logic.teams().isEmpty())
        getMyTeamAtPage(1);
}

void MyTeamViewController::observeNotifications()
{
    QPointer<MyTeamViewController> self(this);
    TeamBusinessHandler::sharedInstance().addBusinessObserver(this, [self](const TeamBusinessChange &change) {
        // Applied on the main thread.
        platform::Dispatch::asyncOnMain([self, change] {
            // The change was copied into the task because the reference ends with the callback. A
            // change without a team record passes an empty name and a null record;
            // teamPushHandler() may still find the record by id.
            if (self)
                self->teamPushHandler(change.name, change.teamId, change.team ? change.team->teamName : QString(),
                                      change.team);
        });
    });
    m_observers.observe<LoadingTeamChangeNote>([self](const LoadingTeamChangeNote &note) {
        const qint64 id = note.teamId;
        platform::Dispatch::asyncOnMain([self, id] {
            if (!self)
                return;
            // Storing 0 here is allowed: the next loadingTeamId() call then goes back to the
            // handler.
            self->m_loadingTeamId = id;
            self->reloadTable();
        });
    });
    m_observers.observe<UpdateTeamInfoNote>([self](const UpdateTeamInfoNote &note) {
        const KorvaIMTeamInfoPtr edited = note.team;
        platform::Dispatch::asyncOnMain([self, edited] {
            // The table is reloaded only if the logic reports that it replaced a team, so edits to
            // teams outside the list cost nothing.
            if (self && self->m_logic.replaceTeam(edited))
                self->reloadTable();
        });
    });
    m_observers.observeForNotification(kSignOutTriggedNote, nullptr, [self](const void *) {
        platform::Dispatch::asyncOnMain([self] {
            if (self && self->navigationController())
                self->navigationController()->popToRootViewController(true);
        });
    });
    m_observers.observeForNotification(kDidFinishLogBusinessHandleNote, nullptr, [self](const void *) {
        platform::Dispatch::asyncOnMain([self] {
            if (!self)
                return;
            // A screen opened before the log-in has no pull control yet, as viewDidLoad() skipped
            // it. The test keeps a repeated log-in from adding a second one.
            if (!self->refreshControl())
                self->setupRefrshControl();
            self->updateData();
        });
    });
}

void MyTeamViewController::viewDidLayoutSubviews()
{
    UIBaseTableViewController::viewDidLayoutSubviews();
    if (m_createTeamHeader)
        m_createTeamHeader->resize(tableView()->width(), CreateTeamView::kPreferredHeight);
    // The floating bar is a child of the screen's view, not of the table, so it has to be placed
    // by hand. Its top follows the content inset, which keeps it level with where the list's
    // content starts.
    if (m_createTeamDockView)
        m_createTeamDockView->setGeometry(0, int(tableView()->contentInset().top()), tableView()->width(),
                                          CreateTeamView::kPreferredHeight);
}

// ---- loading

void MyTeamViewController::getMyTeamAtPage(quint64 page)
{
    assistObject().getMyTeamWithPageIndex(page, MyTeamListLogic::kPageSize, 0);
}

void MyTeamViewController::assistObjectQueryTeamSuccess(TeamAssistObject *, const QVariantList &teams, quint64 currentPage)
{
    // Only the first page ends the waiting display and returns the list to its top. Later pages
    // arrive on their own, and scrolling then would pull the user away from the rows being read.
    if (currentPage == 1) {
        ViewProgress::stopLoadingAnimated(view(), false);
        if (VBRefreshControl *refresh = refreshControl())
            refresh->refreshControlDidFinishedLoading(tableView());
        tableView()->scrollToTop(false);
    }
    // The page is merged before the reload, and the reload comes before the next request, so rows
    // appear page by page instead of after the whole run.
    const MyTeamListLogic::PageOutcome outcome = m_logic.receivePage(teams, currentPage);
    reloadTable();
    // loadMore() asks for the requester's current page plus one: with page 1 as the current one,
    // page 2 is fetched next. The chain ends as soon as the logic returns another outcome.
    if (outcome == MyTeamListLogic::PageOutcome::NextPage) {
        loadMore();
        return;
    }
    // Reached only after the last page, so the posted count and the settings request cover the
    // whole list rather than a part of it.
    const QList<qint64> ids = m_logic.teamIds();
    platform::NotificationCenter::defaultCenter().post(GetMyTeamCountNote{ids.size()});
    assistObject().getPersonalSettingWithTeamIds(ids);
}

void MyTeamViewController::assistObjectGetTeamPersonalSettingSusccess(TeamAssistObject *, const QVariantList &settings)
{
    // The logic applies the settings to its own records and returns those that changed; only these
    // are written back to the store. Without a contact manager the list still shows the new
    // settings, but they are not saved.
    const QList<KorvaIMTeamInfoPtr> changed = m_logic.applyPersonalSettings(settings);
    if (const std::shared_ptr<ContactMananger> contacts = ContactMananger::manager()) {
        for (const KorvaIMTeamInfoPtr &team : changed)
            contacts->saveTeamInfo(team, true);
    }
    reloadTable();
}

void MyTeamViewController::assistObjectResponseWithErrorType(TeamAssistObject *, qint32, const QString &errMsg,
                                                             const QString &url)
{
    // A failed settings request keeps the settings the teams have.
    if (!url.contains(TeamAssistObject::kJoinedTeamsPath))
        return;
    // Both waiting displays are ended whichever page failed. Teams received from earlier pages
    // stay in the list.
    ViewProgress::stopLoadingAnimated(view(), false);
    if (VBRefreshControl *refresh = refreshControl())
        refresh->refreshControlDidFinishedLoading(tableView());
    ViewProgress::showMessage(view(), errMsg.isEmpty() ? text("加载失败") : errMsg);
}

// ---- table

int MyTeamViewController::numberOfRowsInSection(TableView *, int section)
{
    if (section == kTempTeamSection)
        return 1;
    const int rows = int(m_logic.teams().size());
    // Asking for the row count also schedules the footer update, so each reload keeps the footer
    // in step without a call of its own.
    setFooterViewWithRows(rows);
    return rows;
}

platform::TableViewCell *MyTeamViewController::cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    if (indexPath.section == kTempTeamSection) {
        TempTeamTableViewCell *entry = TempTeamTableViewCell::cellWithTableView(tableView);
        entry->setLoadingTeamId(loadingTeamId());
        return entry;
    }
    MyTeamTableViewCell *cell = MyTeamTableViewCell::cellWithTableView(tableView);
    // value() gives a null pointer for a row past the end instead of reading outside the list.
    // Both setters run for each row because a reused cell still carries the team and the loaded id
    // of its previous row.
    cell->setTeamData(m_logic.teams().value(indexPath.row));
    cell->setLoadingTeamId(loadingTeamId());
    return cell;
}

double MyTeamViewController::heightForRowAtIndexPath(TableView *, const IndexPath &indexPath)
{
    return indexPath.section == kTempTeamSection ? TempTeamTableViewCell::kRowHeight : MyTeamTableViewCell::kRowHeight;
}

void MyTeamViewController::didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    if (indexPath.section == kTempTeamSection) {
        SafetyRoutes::shared().openTemporaryTeam(navigationController());
        return;
    }
    const KorvaIMTeamInfoPtr team = m_logic.teams().value(indexPath.row);
    // Null means the row no longer matches an entry in the list, so the tap opens nothing.
    if (!team)
        return;
    MessagingRoutes::shared().openChat(navigationController(), team);
}

void MyTeamViewController::reloadTable()
{
    // Changes can arrive before the view exists. They stay in the logic object, and the reload at
    // the end of viewDidLoad() shows them.
    if (isViewLoaded())
        tableView()->reloadData();
}

void MyTeamViewController::setFooterViewWithRows(int rows)
{
    // Reports within the delay are folded into one update that keeps the first count. If 0 is
    // reported and 20 teams arrive before it runs, the task still holds rows = 0, but the list is
    // no longer empty, so no empty view appears.
    if (m_footerUpdateScheduled)
        return;
    m_footerUpdateScheduled = true;
    QPointer<MyTeamViewController> self(this);
    platform::RunLoop::main().schedule(kMyTeamsFooterDelay, [self, rows] {
        if (!self)
            return;
        // Cleared before the early return further down; otherwise that return would block all
        // later footer updates.
        self->m_footerUpdateScheduled = false;
        // The count may have moved on since; the list as it is now decides.
        const bool empty = rows == 0 && self->m_logic.teams().isEmpty();
        TableView *table = self->tableView();
        if (empty && AccountManager::hasLoggedIn()) {
            // An empty view already in place is kept, so repeated reloads of an empty list do not
            // rebuild it.
            if (self->m_emptyView)
                return;
            // Starts from the space below the top inset and takes off one bar height, then a
            // second when the header bar is shown. A table 600 high with an inset of 64 leaves 536
            // less two bar heights; the result is held at 0 or more for small windows.
            int height = table->height() - int(table->contentInset().top()) - CreateTeamView::kPreferredHeight;
            if (!self->m_shouldHideCreateTeamView)
                height -= CreateTeamView::kPreferredHeight;
            auto *empty = new MyTeamEmptyView(QRect(0, 0, table->width(), std::max(0, height)));
            empty->setDelegate(self);
            table->setTableFooterView(empty);
            self->m_emptyView = empty;
        } else if (self->m_emptyView) {
            // The delegate is dropped before the view is replaced, so clicks on the outgoing view
            // no longer reach this controller.
            self->m_emptyView->setDelegate(nullptr);
            table->setTableFooterView(new QWidget);
        }
    }, platform::RunLoopMode::Common, this);
}

void MyTeamViewController::scrollViewDidScroll(platform::ScrollView *scrollView)
{
    UIBaseTableViewController::scrollViewDidScroll(scrollView);
    updateDockView(scrollView);
}

CreateTeamView *MyTeamViewController::dockView()
{
    // Built on the first scroll callback and reused from then on. It starts hidden, and its click
    // leads to the same handler as the header's.
    if (!m_createTeamDockView) {
        auto *dock = new CreateTeamView(QRect(0, int(tableView()->contentInset().top()), tableView()->width(),
                                              CreateTeamView::kPreferredHeight),
                                        view());
        QPointer<MyTeamViewController> self(this);
        connect(dock, &QAbstractButton::clicked, this, [self] {
            if (self)
                self->createTeamBtnClick();
        });
        dock->hide();
        m_createTeamDockView = dock;
    }
    return m_createTeamDockView;
}

void MyTeamViewController::updateDockView(platform::ScrollView *scrollView)
{
    if (m_shouldHideCreateTeamView || !scrollView || scrollView != tableView())
        return;
    // Shown once the list has moved up from its top, where the header bar shows the same.
    const bool scrolled = scrollView->contentOffset().y() + scrollView->contentInset().top() > 0;
    // At rest the offset is the negative of the inset: -64 + 64 = 0 keeps the bar hidden, while
    // -54 + 64 = 10 shows it. Raising it keeps it above the table, its neighbour in the same view.
    CreateTeamView *dock = dockView();
    dock->setVisible(scrolled);
    if (scrolled)
        dock->raise();
}

// ---- pushes

void MyTeamViewController::teamPushHandler(const QString &name, qint64 teamId, const QString &teamName,
                                           const KorvaIMTeamInfoPtr &team)
{
    const MyTeamListLogic::Push push = MyTeamListLogic::pushOfName(name);
    KorvaIMTeamInfoPtr record = team;
    // A push may carry only an id, in which case the record is taken from the store. Dismissed,
    // Removed and Quit go on without this lookup and are applied with the id and name alone.
    if (!record && teamId != 0 && push != MyTeamListLogic::Push::Dismissed && push != MyTeamListLogic::Push::Removed
        && push != MyTeamListLogic::Push::Quit) {
        if (const auto contacts = ContactMananger::manager())
            record = contacts->teamInfoByteamId(teamId);
    }
    // The list is changed whether or not the view is loaded; only the message needs a view to
    // appear on.
    const QString message = m_logic.applyPush(push, teamId, teamName, record);
    if (!message.isEmpty() && isViewLoaded())
        ViewProgress::showMessage(view(), message);
    // The upload's periods follow a changed team's share flag and periods.
    if (name == kTeamInfoChangedNote)
        TeamBusinessHandler::sharedInstance().recomputeLocationShare();
    reloadTable();
}

// ---- buttons

void MyTeamViewController::searchTeamButtonClick()
{
    // The log-in prompt ends the action. It is not resumed after the log-in, so the button has to
    // be pressed again.
    if (!AccountManager::hasLoggedIn()) {
        awakeToLogin();
        return;
    }
    // The navigation controller is checked before the screen is created, so no screen is left
    // without an owner when there is none.
    if (platform::NavigationController *navigation = navigationController()) {
        auto *search = new SearchTeamViewController;
        search->setHidesBottomBarWhenPushed(true);
        navigation->pushViewController(search, true);
    }
}

void MyTeamViewController::createTeamBtnClick()
{
    if (!AccountManager::hasLoggedIn()) {
        awakeToLogin();
        return;
    }
    if (platform::NavigationController *navigation = navigationController()) {
        auto *create = new CreateTeamViewController;
        create->setHidesBottomBarWhenPushed(true);
        navigation->pushViewController(create, true);
    }
}

void MyTeamViewController::scanQRCodeButtonClick()
{
    // The scanner asks for a log-in itself where a code needs one.
    ToolboxRoutes::shared().scanQRCode(this);
}

void MyTeamViewController::awakeToLogin()
{
    // Declining closes the matter: the callback acts only on a yes.
    LoginManager::showUnLoggedAlert(text("登录后才能进行该操作,是否登录"), [](bool yes) {
        if (yes)
            AccountRoutes::shared().openLogin();
    });
}

void MyTeamViewController::myTeamEmptyViewDidClickCreateTeamButton(MyTeamEmptyView *, QPushButton *)
{
    // Goes through the bar button's own handler, so the log-in check applies to the empty view's
    // buttons too.
    createTeamBtnClick();
}

void MyTeamViewController::myTeamEmptyViewDidClickSearchTeamButton(MyTeamEmptyView *, QPushButton *)
{
    searchTeamButtonClick();
}

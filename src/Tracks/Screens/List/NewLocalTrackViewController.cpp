// The list itself: its rows, the sort menu, the heartbeat refresh and what a tap opens; what
// the list holds and what a tap leads to come from LocalTrackListLogic. Selection and batch
// actions, and the row menus, have files of their own.

#include "Tracks/Screens/List/NewLocalTrackViewController.h"

#include "Base/Lifecycle/LifecycleNames.h"
#include "Base/Network/InternetReachability.h"
#include "Core/Setting/SettingManager.h"
#include "Controls/Cells/DirectoryCell.h"
#include "Controls/Cells/NewFolderCell.h"
#include "Controls/Choices/ChooseTableView.h"
#include "Controls/Overlays/LoadingViewHUD.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Screens/NavigationBarConfit.h"
#include "Controls/Style/Palette.h"
#include "Navigation/Services/Geocoding/BatchAddressParseHelper.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/NavigationController.h"
#include "Tracks/Screens/List/SearchLocalTrackViewController.h"
#include "Tracks/Kit/List/TrackAssistTabBar.h"
#include "Controls/Icons/Icons.h"
#include "Tracks/Kit/List/TrackListLinks.h"
#include "Tracks/Services/Backup/TrackBackUpManager.h"
#include "Tracks/Services/Model/TrackInfoLayout.h"
#include "Tracks/Services/Recording/TrackRecordingManager.h"
#include "Tracks/Services/Store/TrackDataManager.h"

#include <QEvent>
#include <QToolButton>


namespace {

const QString kTrackCellId = QStringLiteral("cellIdentifier-track");
const QString kFolderCellId = QStringLiteral("cellIdentifier-folder");
const QString kTitleCellId = QStringLiteral("cellIdentifier-folder-title");
// Section 1 holds the path row, folders and tracks; the table code treats any other section as the
// downloads.
constexpr int kListSection = 1;

// The shared stores and services the list works with.
LocalTrackListLogic::Services standardServices()
{
    LocalTrackListLogic::Services services;
    // Given as a function, so the logic can ask for the manager when it needs it instead of
    // holding one pointer from construction on.
    services.store = [] { return TrackDataManager::manager(); };
    services.settings = &SettingManager::defaultManager();
    services.backups = &TrackBackUpManager::sharedInstance();
    services.downloads = &TrackDownloadManager::sharedInstance();
    services.recorder = &TrackRecordingManager::sharedManager();
    services.loggedInUserId = [] { return TrackBackUpManager::loggedInUserId(); };
    // Anything but NotReachable counts as online, and each call builds a new reachability object,
    // so no earlier answer is kept here.
    services.isOnline = [] { return InternetReachability().currentReachabilityStatus() != InternetReachability::NotReachable; };
    services.namePlaces = [](const KorvaTrackInfoPtr &track, std::function<void(const KorvaTrackInfoPtr &)> done) {
        BatchAddressParseHelper::shareBatchAddressParseHelper().batchParseWithTrackInfo(track, std::move(done));
    };
    return services;
}

} // namespace

NewLocalTrackViewController::NewLocalTrackViewController(QObject *parent)
    : platform::ViewController(parent), m_logic(new LocalTrackListLogic(standardServices(), this))
{
    // The QPointer turns null when this controller is destroyed, so a late signal does nothing.
    QPointer<NewLocalTrackViewController> self(this);
    connect(m_logic, &LocalTrackListLogic::downloadTasksChanged, this, [self] {
        if (self)
            self->downloadTasksChanged();
    });
}

NewLocalTrackViewController::~NewLocalTrackViewController()
{
    platform::NotificationCenter::defaultCenter().removeObserver(m_heartBeat);
    // The table holds raw pointers to this controller and belongs to the view, so it may still
    // exist after this destructor. Clearing both pointers keeps it from asking a destroyed object
    // for rows.
    if (m_tableView) {
        m_tableView->setDataSource(nullptr);
        m_tableView->setTableDelegate(nullptr);
    }
}

UITrackAssistObject *NewLocalTrackViewController::trackAssistObject()
{
    // Built on first use, so callers always get an object. If it was deleted meanwhile, the
    // QPointer is null and the next call builds a new one.
    if (!m_trackAssistObject) {
        m_trackAssistObject = new UITrackAssistObject(this, this);
        m_trackAssistObject->setDelegate(this);
    }
    return m_trackAssistObject;
}

// ---- building

void NewLocalTrackViewController::updateData()
{
    // The logic must reload first: the table then reads the new entries, and the empty state is
    // judged by them. The filter always comes from the assistant, which holds the current choice.
    m_logic->reload(trackAssistObject()->curFiltMenuId());
    if (m_tableView)
        m_tableView->reloadData();
    showEmptyStateIfNeeded();
}

void NewLocalTrackViewController::sortlistItems()
{
    m_logic->sort();
}

QString NewLocalTrackViewController::urlFromTrackInfo(const KorvaTrackInfoPtr &track)
{
    return track ? track->storeID() : QString();
}

std::optional<platform::IndexPath> NewLocalTrackViewController::indexPathForTrackWithStoreUrl(const QString &url) const
{
    if (const std::optional<int> row = m_logic->rowOfTrack(url))
        return platform::IndexPath{kListSection, *row};
    return std::nullopt;
}

void NewLocalTrackViewController::refreshCellWithIndexArr()
{
    // Returning before takeRefresh leaves a queued request where it is, so a heartbeat after the
    // lock is lifted can still act on it.
    if (m_lockHeartBeat)
        return;
    refreshDownloadTasks();
    // Rebuild reads the entries again through updateData, while Reload just redraws the rows from
    // the entries the logic already holds.
    switch (m_logic->takeRefresh()) {
    case LocalTrackListLogic::Refresh::Rebuild:
        updateData();
        break;
    case LocalTrackListLogic::Refresh::Reload:
        if (m_tableView)
            m_tableView->reloadData();
        break;
    case LocalTrackListLogic::Refresh::None:
        break;
    }
}

void NewLocalTrackViewController::showEmptyStateIfNeeded()
{
    if (!m_tableView)
        return;
    // Running downloads are content too: the empty view would cover their rows.
    if (m_logic->items().size() <= 1 && m_logic->downloadTasks().isEmpty()) {
        // One entry still counts as empty, because row 0 is the path row: a folder with a single
        // track has two entries and shows no empty view.
        EmptyDataSetView::showInView(m_tableView, Icons::image(IconId::Sad, 80),
                                     KRLocalizedString(QStringLiteral("您的本地没有轨迹")));
    } else {
        EmptyDataSetView::hideInView(m_tableView, false);
    }
}

// ---- sort menu and filter

void NewLocalTrackViewController::sortItemClick(UITrackAssistObject *assist, QToolButton *item)
{
    if (!item)
        return;
    // Disabled while the menu is open, so a second tap cannot open another one; the dismiss
    // callback enables it again.
    item->setEnabled(false);
    auto *menu = new ChooseTableView(QRect(0, 0, 300, 300), platform::TableView::Style::Plain, view());
    QStringList titles;
    // Titles are added in sort type order, so a menu index is also a sort type: choosing the third
    // title passes 2 to setSortType. A reordered menu would need a mapping here and for
    // setSelectIndex.
    for (int i = 0; i < LocalTrackListLogic::kSortTypeCount; ++i)
        titles.append(UITrackAssistObject::textForSortType(i));
    menu->setTitles(titles);
    menu->setSelectIndex(qint64(m_logic->sortType()));
    // The menu reports back later, when the controller or the button may be gone, so both are held
    // weakly and checked.
    QPointer<NewLocalTrackViewController> self(this);
    QPointer<QToolButton> button(item);
    menu->setDismissWithSelectAtIndex([self, button](ChooseTableView *, qint64 index) {
        if (button)
            button->setEnabled(true);
        // The button is enabled before this check, so it works again even when the sort type is
        // refused. In that case its look and the table stay as they were.
        if (!self || !self->m_logic->setSortType(index))
            return;
        if (button)
            TrackAssistTabBar::setItemLook(button, UITrackAssistObject::sortTitleForSortType(index),
                                           LocalTrackListLogic::isDescending(index) ? QStringLiteral("icon_sort_reverse") : QStringLiteral("icon_sort"));
        if (self->m_tableView)
            self->m_tableView->reloadData();
    });
    menu->showInView(view());
    Q_UNUSED(assist);
}

void NewLocalTrackViewController::didSelectedFilterWithId(UITrackAssistObject *, quint64)
{
    // The id argument is not needed, since updateData reads the current filter from the assistant.
    updateData();
}

void NewLocalTrackViewController::filterButtonClick()
{
    trackAssistObject()->showFilterTableView();
}

void NewLocalTrackViewController::showFilterButton()
{
    trackAssistObject()->showFilterButton();
}

void NewLocalTrackViewController::searchBarShouldBeginEditing()
{
    // The search screen gets a navigation controller of its own and is presented over the
    // assistant's current controller, not pushed onto this list's stack.
    auto *search = new SearchLocalTrackViewController;
    platform::NavigationController *navigation = NavigationBarConfit::initWithRootViewController(search, true);
    platform::ViewController *presenter = trackAssistObject()->currentNaviController();
    presenter->presentViewController(navigation, true);
}

// ---- table

int NewLocalTrackViewController::numberOfSectionsInTableView(platform::TableView *)
{
    return 2;
}

int NewLocalTrackViewController::numberOfRowsInSection(platform::TableView *, int section)
{
    if (section != kListSection)
        return int(m_logic->downloadTasks().size());
    return int(m_logic->items().size());
}

platform::TableViewCell *NewLocalTrackViewController::cellForRowAtIndexPath(platform::TableView *tableView,
                                                                             const platform::IndexPath &indexPath)
{
    if (indexPath.section != kListSection)
        return downloadCellForRow(tableView, indexPath.row);
    const LocalTrackListEntry &entry = m_logic->items().at(indexPath.row);
    switch (entry.kind) {
    case LocalTrackListEntry::Kind::Breadcrumb: {
        auto *cell = static_cast<DirectoryCell *>(tableView->dequeueReusableCellWithIdentifier(kTitleCellId));
        // What is the same for all rows of a kind is set once, when the cell is created. What
        // differs by row is set below on each call, because a reused cell still shows its former
        // row.
        if (!cell) {
            cell = new DirectoryCell(kTitleCellId);
            cell->setTitle(KRLocalizedString(QStringLiteral("我的轨迹")));
        }
        cell->setItems(m_logic->directoryItems());
        return cell;
    }
    case LocalTrackListEntry::Kind::Folder: {
        auto *cell = static_cast<NewFolderCell *>(tableView->dequeueReusableCellWithIdentifier(kFolderCellId));
        if (!cell) {
            cell = new NewFolderCell(kFolderCellId);
            cell->setFileTypeName(KRLocalizedString(QStringLiteral("轨迹")));
            cell->setDelegate(this);
        }
        cell->setFolder(MyFolder::summaryOf(entry.folder));
        return cell;
    }
    // Leaves the switch; the track cell is built after it.
    case LocalTrackListEntry::Kind::Track:
        break;
    }
    auto *cell = static_cast<TrackListCell *>(tableView->dequeueReusableCellWithIdentifier(kTrackCellId));
    if (!cell) {
        cell = new TrackListCell(kTrackCellId);
        cell->setTrackCellType(0);
        cell->setListDelegate(this);
        cell->setDelegate(this);
    }
    cell->setIsUpload(true);
    const KorvaTrackInfoPtr track = trackInfoFromURL(entry.text);
    cell->setTrackInfo(track);
    // Runs as a track row is built, so from here naming is requested for rows the table asks for,
    // not for the whole list at once.
    m_logic->nameUnnamedTrack(track);
    return cell;
}

double NewLocalTrackViewController::heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &indexPath)
{
    // The bounds test must come before items().at(), which may not be called past the end.
    // Download rows and rows beyond the entries get 70.
    if (indexPath.section != kListSection || indexPath.row >= m_logic->items().size())
        return 70;
    const LocalTrackListEntry &entry = m_logic->items().at(indexPath.row);
    if (entry.kind == LocalTrackListEntry::Kind::Breadcrumb)
        return kBreadcrumbRowHeight;
    if (entry.isFolder())
        return kFolderRowHeight;
    const KorvaTrackInfoPtr track = trackInfoFromURL(entry.text);
    // A track that no longer resolves has no layout to measure, so its row gets a fixed 44.
    if (!track)
        return 44;
    return track->trackLayout()->cellHeight2() + (TrackListCell::showsProgress(track) ? TrackListCell::kProgressHeight : 0);
}

double NewLocalTrackViewController::heightForHeaderInSection(platform::TableView *, int)
{
    return 0.01;
}

double NewLocalTrackViewController::heightForFooterInSection(platform::TableView *, int section)
{
    // Room above the assistant's bar; a gap under the downloads while there are any.
    if (section == kListSection)
        return 69;
    return m_logic->downloadTasks().isEmpty() ? 0.01 : 20;
}

bool NewLocalTrackViewController::canEditRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath)
{
    // Only selection uses editing: the rows below the path row take the check box.
    return tableView->isEditing() && indexPath.section == kListSection && indexPath.row > 0
           && indexPath.row < m_logic->items().size();
}

platform::TableViewCell::EditingStyle NewLocalTrackViewController::editingStyleForRowAtIndexPath(platform::TableView *,
                                                                                                  const platform::IndexPath &)
{
    // No row gets an insert or delete control. During selection the tap itself does the work,
    // through didSelectRowAtIndexPath and customSelectedCell.
    return platform::TableViewCell::EditingStyle::None;
}

void NewLocalTrackViewController::didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath)
{
    // Tested before the section, so in selection mode a tap on any row goes to customSelectedCell
    // and opens nothing.
    if (trackAssistObject()->isEditting()) {
        tableView->deselectRowAtIndexPath(indexPath, false);
        customSelectedCell(indexPath);
        return;
    }
    if (indexPath.section != kListSection) {
        tableView->deselectRowAtIndexPath(indexPath, true);
        // value() gives a null task for a row past the end, which can happen when a download ends
        // between drawing and tap.
        const DownloadTrackTaskInfoPtr task = m_logic->downloadTasks().value(indexPath.row);
        if (!task)
            return;
        // Stored before the sheet is asked for, because queryDownloadActions is given just the
        // status and not the task.
        m_selectedDownloadTask = task;
        queryDownloadActions(task->taskStatus());
        return;
    }
    tableView->deselectRowAtIndexPath(indexPath, true);
    if (indexPath.row >= m_logic->items().size())
        return;
    // A copy, so the entry stays valid even if a later call changes the logic's list.
    const LocalTrackListEntry entry = m_logic->items().at(indexPath.row);
    if (entry.isFolder()) {
        auto *sub = new NewLocalTrackViewController;
        // Folder and filter must be set before the push: viewDidLoad takes the title from the
        // folder, and viewWillAppear loads the list with the filter. The new screen thus starts
        // with the filter chosen here.
        sub->setCurrentDirectory(entry.folder->directory());
        sub->trackAssistObject()->setCurFiltMenuId(trackAssistObject()->curFiltMenuId());
        sub->setHidesBottomBarWhenPushed(true);
        // The new controller has no parent, so without a navigation controller to take it, it has
        // to be deleted here.
        if (platform::NavigationController *navigation = trackAssistObject()->currentNaviController()->navigationController())
            navigation->pushViewController(sub, true);
        else
            delete sub;
        return;
    }
    // The path row is neither folder nor track, so a tap on it ends here without effect.
    if (entry.isTrack())
        openTrack(indexPath, trackInfoFromURL(entry.text));
}

void NewLocalTrackViewController::openTrack(const platform::IndexPath &indexPath, const KorvaTrackInfoPtr &track)
{
    KorvaTrackDataPtr data;
    // The logic decides what the tap leads to and is given data to fill for the detail screen.
    // OpenDetail alone goes on below the switch; the other results end in a sheet, an alert or,
    // for RecordingMarkCleared, nothing visible.
    switch (m_logic->openTrack(track, &data)) {
    case LocalTrackListLogic::OpenResult::BackupActions:
        // Kept so that the row the backup sheet was opened for can be found again.
        m_selectedBackupIndexPath = indexPath;
        queryBackupActions(track);
        return;
    case LocalTrackListLogic::OpenResult::RecordingContinues:
        UITrackAssistObject::presentAlert(QString(), KRLocalizedString(QStringLiteral("轨迹正在续航，无法查看")),
                                          {{KRLocalizedString(QStringLiteral("确定")), platform::AlertAction::Style::Cancel, {}}});
        return;
    case LocalTrackListLogic::OpenResult::RecordingMarkCleared:
        return;
    case LocalTrackListLogic::OpenResult::DataMissing:
        UITrackAssistObject::presentAlert(KRLocalizedString(QStringLiteral("错误")), KRLocalizedString(QStringLiteral("该轨迹数据丢失")),
                                          {{KRLocalizedString(QStringLiteral("确定")), platform::AlertAction::Style::Cancel, {}}});
        return;
    case LocalTrackListLogic::OpenResult::OpenDetail:
        break;
    }
    // Recorded before the detail screen is made, so it names the tapped row even if nothing gets
    // pushed.
    m_singleIndexPath = indexPath;
    platform::ViewController *detail = TrackListLinks::makeTrackDetail()(data);
    platform::NavigationController *navigation = trackAssistObject()->currentNaviController()->navigationController();
    // Covers both failures at once: deleting a null detail does nothing, and a detail without a
    // navigation controller has no one else to delete it.
    if (!detail || !navigation) {
        delete detail;
        return;
    }
    navigation->pushViewController(detail, true);
}

// ---- lifecycle

void NewLocalTrackViewController::viewDidLoad()
{
    platform::ViewController::viewDidLoad();
    view()->setAutoFillBackground(true);
    QPalette palette = view()->palette();
    palette.setColor(QPalette::Window, Palette::color(PaletteRole::Background));
    view()->setPalette(palette);
    m_tableView = new platform::TableView(platform::TableView::Style::Grouped, view());
    m_tableView->setBackgroundColor(Palette::color(PaletteRole::Background));
    // Without this, taps would not be reported while editing, and selection mode depends on
    // didSelectRowAtIndexPath.
    m_tableView->setAllowsSelectionDuringEditing(true);
    m_searchBar = new QLineEdit;
    m_searchBar->setPlaceholderText(KRLocalizedString(QStringLiteral("search")));
    // The field works as a button: it takes neither text nor focus, and the event filter installed
    // below turns a mouse release on it into opening the search screen.
    m_searchBar->setReadOnly(true);
    m_searchBar->setFocusPolicy(Qt::NoFocus);
    m_searchBar->setStyleSheet(QStringLiteral("QLineEdit { background: white; border: 6px solid %1;"
                                              " border-radius: 10px; padding: 0 8px; }").arg(Palette::css(PaletteRole::FieldBackground)));
    auto *header = new QWidget;
    header->setFixedHeight(44);
    // The width of 375 is a starting value; viewDidLayoutSubviews replaces it with the view's
    // width and keeps the height of 44.
    header->resize(375, 44);
    header->setStyleSheet(QStringLiteral("background: %1;").arg(Palette::css(PaletteRole::FieldBackground)));
    m_searchBar->setParent(header);
    m_searchBar->setGeometry(0, 0, 375, 44);
    m_searchBar->installEventFilter(this);
    m_tableView->setTableHeaderView(header);
    m_tableView->setDataSource(this);
    m_tableView->setTableDelegate(this);
    refreshDownloadTasks();
    trackAssistObject()->setupLocalTabBar();
    trackAssistObject()->setupNoramlNavi(true);
    // Without a folder the title is left alone here.
    if (currentDirectory())
        setTitle(currentDirectory()->name());
    QPointer<NewLocalTrackViewController> self(this);
    // Heartbeats can arrive from now on, but m_lockHeartBeat starts as true, so they are ignored
    // until viewDidAppear.
    m_heartBeat = platform::NotificationCenter::defaultCenter().addObserver(this, kHeartBeatNote, nullptr,
                                                                           [self](const platform::Notification &) {
                                                                               if (self)
                                                                                   self->refreshCellWithIndexArr();
                                                                           });
    // Called directly so that table, header and bar have their places at once, without waiting for
    // a layout pass.
    viewDidLayoutSubviews();
}

void NewLocalTrackViewController::viewDidLayoutSubviews()
{
    if (!m_tableView)
        return;
    m_tableView->setGeometry(NavigationBarConfit::contentRect(this));
    // The search field is a child of this header, so the raw m_searchBar pointer is used just
    // while there is a header.
    if (QWidget *header = m_tableView->tableHeaderView()) {
        header->resize(view()->width(), 44);
        m_searchBar->setGeometry(0, 0, view()->width(), 44);
    }
    trackAssistObject()->updateFrame();
}

void NewLocalTrackViewController::viewWillAppear(bool animated)
{
    platform::ViewController::viewWillAppear(animated);
    // A one-time shortcut: the entries already held are sorted and redrawn without a reload from
    // the store. The flag is cleared at once, so the next appearance goes through updateData
    // again.
    if (m_lockUpdate) {
        m_lockUpdate = false;
        m_logic->sort();
        if (m_tableView)
            m_tableView->reloadData();
        return;
    }
    updateData();
}

void NewLocalTrackViewController::viewDidAppear(bool animated)
{
    platform::ViewController::viewDidAppear(animated);
    // Together with viewDidDisappear this limits heartbeat refreshes to the time the screen is on
    // show.
    m_lockHeartBeat = false;
}

void NewLocalTrackViewController::viewDidDisappear(bool animated)
{
    platform::ViewController::viewDidDisappear(animated);
    m_lockHeartBeat = true;
}

void NewLocalTrackViewController::showMessage(const QString &text, double duration)
{
    QWidget *target = trackAssistObject()->currentNaviController()->view();
    // Zero and negative durations, such as the default of -1, leave the time to ViewProgress; 1.6
    // would be passed on as it is.
    if (duration > 0)
        ViewProgress::showMessage(target, text, duration);
    else
        ViewProgress::showMessage(target, text);
}

bool NewLocalTrackViewController::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true ends the handling of this release, so the field itself does not see it. All
    // other events go on to the base class.
    if (event->type() == QEvent::MouseButtonRelease && watched == m_searchBar) {
        searchBarShouldBeginEditing();
        return true;
    }
    return platform::ViewController::eventFilter(watched, event);
}

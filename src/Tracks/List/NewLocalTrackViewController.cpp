// The list itself: building it from the store, filtering, sorting, the rows, the heartbeat
// refresh and what a tap opens. Selection and batch actions, and the row menus, have files of
// their own.

#include "Tracks/List/NewLocalTrackViewController.h"

#include "Base/Lifecycle/LifecycleNames.h"
#include "Controls/Cells/DirectoryCell.h"
#include "Controls/Cells/NewFolderCell.h"
#include "Controls/Choices/ChooseTableView.h"
#include "Controls/Overlays/LoadingViewHUD.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Screens/NavigationBarConfit.h"
#include "Controls/Style/Palette.h"
#include "Core/Setting/SettingManager.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/NavigationController.h"
#include "Tracks/List/SearchLocalTrackViewController.h"
#include "Tracks/List/TrackAssistTabBar.h"
#include "Controls/Icons/Icons.h"
#include "Tracks/List/TrackListLinks.h"
#include "Tracks/Model/TrackInfoLayout.h"
#include "Tracks/Recording/TrackRecordingManager.h"
#include "Tracks/Store/TrackDataManager.h"

#include <QEvent>
#include <QSet>
#include <QToolButton>

#include <algorithm>

namespace {

const QString kTrackCellId = QStringLiteral("cellIdentifier-track");
const QString kFolderCellId = QStringLiteral("cellIdentifier-folder");
const QString kTitleCellId = QStringLiteral("cellIdentifier-folder-title");
// Covers indexes from 0 up to the largest 32-bit signed value, so a folder's listing is not cut
// short.
constexpr StoreRange kWholeFolder{0, 2147483647};
// Section 0 holds the download tasks, section 1 the folder's own rows.
constexpr int kListSection = 1;

// The number a record URI ends in ("…/p42" → 42); it grows with creation.
qint64 recordNumber(const QString &url)
{
    // Compared as numbers, p9 comes before p10; compared as text it would come after. An ending
    // that is no number gives 0.
    QString last = url.section(QLatin1Char('/'), -1);
    last.remove(QLatin1Char('p'));
    return last.toLongLong();
}

// Negative, zero or positive as a sorts before, with or after b.
int compareTracks(const KorvaTrackInfoPtr &a, const QString &aUrl, const KorvaTrackInfoPtr &b, const QString &bUrl,
                  qint64 sortType)
{
    auto cmp = [](auto x, auto y) { return x < y ? -1 : (y < x ? 1 : 0); };
    // Even types sort upwards and the odd type after each is its reverse: 0 and 1 by record
    // number, 2 and 3 by name, 4 and 5 by start time. Any other type finds all tracks equal, and
    // the stable sort then leaves them as they were.
    switch (sortType) {
    case 0:
        return cmp(recordNumber(aUrl), recordNumber(bUrl));
    case 1:
        return cmp(recordNumber(bUrl), recordNumber(aUrl));
    case 2:
    case 3: {
        // A track the store could not give sorts under an empty name.
        const int order = QString::compare(a ? a->trackName() : QString(), b ? b->trackName() : QString(), Qt::CaseSensitive);
        return sortType == 2 ? order : -order;
    }
    case 4:
    case 5: {
        const bool aHas = a && a->startTime().isValid();
        const bool bHas = b && b->startTime().isValid();
        // A track with a start time comes first in both directions.
        if (aHas != bHas)
            return aHas ? -1 : 1;
        if (aHas) {
            const int order = cmp(a->startTime(), b->startTime());
            return sortType == 4 ? order : -order;
        }
        // Both tracks lack a start time, so the name decides, turned round for type 5 just as the
        // dates are.
        const int order = QString::compare(a ? a->trackName() : QString(), b ? b->trackName() : QString(), Qt::CaseSensitive);
        return sortType == 4 ? order : -order;
    }
    default:
        return 0;
    }
}

int compareFolders(const KRDirectoryPtr &a, const KRDirectoryPtr &b, qint64 sortType)
{
    switch (sortType) {
    case 0:
        return QString::compare(a->representUrl(), b->representUrl(), Qt::CaseSensitive);
    case 1:
        return -QString::compare(a->representUrl(), b->representUrl(), Qt::CaseSensitive);
    case 2:
        return QString::compare(a->name(), b->name(), Qt::CaseSensitive);
    case 3:
        return -QString::compare(a->name(), b->name(), Qt::CaseSensitive);
    // Types 4 and 5 go by start time, for which folders have no comparison here; they count as
    // equal and keep the order they are in.
    default:
        return 0;
    }
}

} // namespace

NewLocalTrackViewController::NewLocalTrackViewController(QObject *parent) : platform::ViewController(parent) {}

// The heartbeat observer goes first, then the table is cut off from this object, since either
// could otherwise call into it while it is being torn down.
NewLocalTrackViewController::~NewLocalTrackViewController()
{
    platform::NotificationCenter::defaultCenter().removeObserver(m_heartBeat);
    if (m_tableView) {
        m_tableView->setDataSource(nullptr);
        m_tableView->setTableDelegate(nullptr);
    }
}

// Fetches the store on first use and asks again on later calls while it is null, so callers test
// the result each time.
std::shared_ptr<TrackDataManager> NewLocalTrackViewController::store()
{
    if (!m_trackDataManager)
        m_trackDataManager = TrackDataManager::manager();
    return m_trackDataManager;
}

// Created on first use with this controller as its delegate. It also holds the filter, so
// updateData and a parent list setting up a sub-list may call this before the view is loaded.
UITrackAssistObject *NewLocalTrackViewController::trackAssistObject()
{
    if (!m_trackAssistObject) {
        m_trackAssistObject = new UITrackAssistObject(this, this);
        m_trackAssistObject->setDelegate(this);
    }
    return m_trackAssistObject;
}

// Types are 0 for nothing, 1 for a table reload and 2 for a full rebuild; refreshCellWithIndexArr
// carries them out. A 2 followed by a 1 stays 2, while 0 withdraws the request.
void NewLocalTrackViewController::setUpdateType(quint64 type)
{
    // A requested rebuild is never lowered to a reload.
    if (type > m_updateType || type == 0)
        m_updateType = type;
}

// ---- building

void NewLocalTrackViewController::initLocalDataWithItemDirectory(const KRDirectoryPtr &directory)
{
    // The breadcrumb is entry 0 in every build, also for a null folder. sortlistItems starts
    // behind it, and showEmptyStateIfNeeded and canEditRowAtIndexPath count on it.
    m_items.clear();
    m_items.append({LocalTrackListEntry::Kind::Breadcrumb, directory ? directory->name() : QString(), nullptr});
    auto manager = store();
    if (directory && manager) {
        const auto listed = manager->itemsInTrackDirectory(directory, kWholeFolder).value_or(QList<TrackDirectoryItem>());
        for (const TrackDirectoryItem &item : listed) {
            // Folders carry an object, tracks only their store ID, which trackInfoFromURL resolves
            // when a row needs it. A track without an ID could not be found again and is left out.
            if (item.directory)
                m_items.append({LocalTrackListEntry::Kind::Folder, QString(), MyFolder::initWithItemDirectory(item.directory)});
            else if (item.track && !item.track->storeID().isEmpty())
                m_items.append({LocalTrackListEntry::Kind::Track, item.track->storeID(), nullptr});
        }
    }
    initDirectoryItems();
}

// Searches the folder and everything below it for a track of the type. The folder's own tracks are
// tested before any subfolder is read, so a match at this level saves going deeper. No store or no
// folder means no match.
bool NewLocalTrackViewController::isContainRouteType(quint64 trackType, const KRDirectoryPtr &directory)
{
    auto manager = store();
    if (!manager || !directory)
        return false;
    QList<KRDirectoryPtr> sub;
    for (const TrackDirectoryItem &item : manager->itemsInTrackDirectory(directory, kWholeFolder).value_or(QList<TrackDirectoryItem>())) {
        if (item.track && quint64(qint64(item.track->trackType())) == trackType)
            return true;
        if (item.directory)
            sub.append(item.directory);
    }
    for (const KRDirectoryPtr &folder : sub) {
        if (isContainRouteType(trackType, folder))
            return true;
    }
    return false;
}

// Reads the folder anew and goes through the listing twice, folders first and tracks second. A
// folder stays if a matching track lies at any depth below it, even when the tracks directly
// inside are all of other types, so the user can still reach it.
void NewLocalTrackViewController::getItemsByFilterId(quint64 menuId)
{
    QList<LocalTrackListEntry> filtered{{LocalTrackListEntry::Kind::Breadcrumb, m_currentDirectory ? m_currentDirectory->name() : QString(), nullptr}};
    auto manager = store();
    if (manager && m_currentDirectory) {
        const auto listed = manager->itemsInTrackDirectory(m_currentDirectory, kWholeFolder).value_or(QList<TrackDirectoryItem>());
        for (const TrackDirectoryItem &item : listed) {
            if (item.directory && isContainRouteType(menuId, item.directory))
                filtered.append({LocalTrackListEntry::Kind::Folder, QString(), MyFolder::initWithItemDirectory(item.directory)});
        }
        for (const TrackDirectoryItem &item : listed) {
            if (item.track && !item.track->storeID().isEmpty() && quint64(qint64(item.track->trackType())) == menuId)
                filtered.append({LocalTrackListEntry::Kind::Track, item.track->storeID(), nullptr});
        }
    }
    m_items = filtered;
}

// Climbs from the current folder to the top, putting each name in front. In folder B inside A the
// steps give "/B" and then "/A", "/B"; the top folder adds no part. The seen set ends the climb if
// parent links form a loop.
void NewLocalTrackViewController::initDirectoryItems()
{
    QStringList path;
    auto manager = store();
    KRDirectoryPtr folder = m_currentDirectory;
    QSet<QString> seen;
    while (manager && folder && !folder->isTopDirectory() && !folder->parentDirectoryUrl().isEmpty()
           && !seen.contains(folder->representUrl())) {
        seen.insert(folder->representUrl());
        path.prepend(QStringLiteral("/") + folder->name());
        folder = manager->parentDirectoryForItem(std::static_pointer_cast<DatabaseDirectoryItemProtocol>(folder));
    }
    m_directoryItems = path;
}

// The order matters: the entries are rebuilt, sorted, shown, and only then is the empty state
// decided from their count. Works without a table too, in which case just the entries change.
void NewLocalTrackViewController::updateData()
{
    const quint64 filter = trackAssistObject()->curFiltMenuId();
    if (filter == UITrackAssistObject::kAllTypesMenuId)
        initLocalDataWithItemDirectory(m_currentDirectory);
    else
        getItemsByFilterId(filter);
    sortlistItems();
    if (m_tableView)
        m_tableView->reloadData();
    showEmptyStateIfNeeded();
}

// Sorts m_items in place by the saved sort type and leaves the reload to the caller. Changing the
// type therefore needs no new listing.
void NewLocalTrackViewController::sortlistItems()
{
    if (m_items.size() < 2)
        return;
    const qint64 sortType = SettingManager::defaultManager().localTrackSortType();
    auto manager = store();
    // Each track is fetched once for the whole sort.
    QHash<QString, KorvaTrackInfoPtr> tracks;
    for (const LocalTrackListEntry &entry : std::as_const(m_items)) {
        if (entry.isTrack() && manager)
            tracks.insert(entry.text, manager->trackFromURIRepresentation(entry.text));
    }
    // The sort starts at the second entry to keep the breadcrumb on top. Folders come before
    // tracks whatever the type, and equal entries keep their order because the sort is stable.
    // Tracks are compared through the map filled above, so the comparison makes no store calls.
    std::stable_sort(m_items.begin() + 1, m_items.end(), [&](const LocalTrackListEntry &a, const LocalTrackListEntry &b) {
        if (a.isFolder() && b.isFolder())
            return compareFolders(a.folder->directory(), b.folder->directory(), sortType) < 0;
        if (a.isFolder() != b.isFolder())
            return a.isFolder();
        return compareTracks(tracks.value(a.text), a.text, tracks.value(b.text), b.text, sortType) < 0;
    });
}

KorvaTrackInfoPtr NewLocalTrackViewController::trackInfoFromURL(const QString &url)
{
    auto manager = store();
    return manager && !url.isEmpty() ? manager->trackFromURIRepresentation(url) : nullptr;
}

QString NewLocalTrackViewController::urlFromTrackInfo(const KorvaTrackInfoPtr &track)
{
    return track ? track->storeID() : QString();
}

// Only looks among the entries now listed: a track in another folder or hidden by the filter gives
// nullopt. The row is the index in m_items, breadcrumb included, so the first entry after it is
// row 1.
std::optional<platform::IndexPath> NewLocalTrackViewController::indexPathForTrackWithStoreUrl(const QString &url) const
{
    for (int i = 0; i < m_items.size(); ++i) {
        if (m_items.at(i).isTrack() && m_items.at(i).text == url)
            return platform::IndexPath{kListSection, i};
    }
    return std::nullopt;
}

// Runs on each heartbeat and does the work setUpdateType asked for. While m_lockHeartBeat is set
// it returns before the type is cleared, so the request waits for the first beat after
// viewDidAppear.
void NewLocalTrackViewController::refreshCellWithIndexArr()
{
    if (m_lockHeartBeat)
        return;
    if (m_updateType == 2)
        updateData();
    else if (m_updateType == 1 && m_tableView)
        m_tableView->reloadData();
    m_updateType = 0;
}

void NewLocalTrackViewController::showEmptyStateIfNeeded()
{
    if (!m_tableView)
        return;
    // One entry is the breadcrumb alone, so the folder has nothing to show.
    if (m_items.size() <= 1) {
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
    // Keeps a second menu from being opened over the first; the dismiss callback enables the
    // button again.
    item->setEnabled(false);
    auto *menu = new ChooseTableView(QRect(0, 0, 300, 300), platform::TableView::Style::Plain, view());
    QStringList titles;
    for (int i = 0; i < 6; ++i)
        titles.append(UITrackAssistObject::textForSortType(i));
    menu->setTitles(titles);
    menu->setSelectIndex(SettingManager::defaultManager().localTrackSortType());
    QPointer<NewLocalTrackViewController> self(this);
    QPointer<QToolButton> button(item);
    // The menu may outlive the list or its button, so both are held weakly. Choosing the type
    // already in use changes nothing.
    menu->setDismissWithSelectAtIndex([self, button](ChooseTableView *, qint64 index) {
        if (button)
            button->setEnabled(true);
        if (!self || index == SettingManager::defaultManager().localTrackSortType())
            return;
        // Saved before sorting because sortlistItems reads the type from the settings.
        SettingManager::defaultManager().setLocalTrackSortType(index);
        self->sortlistItems();
        // Odd types are the reversed ones, so index 3 gets the reverse icon and index 2 the normal
        // one.
        if (button)
            TrackAssistTabBar::setItemLook(button, UITrackAssistObject::sortTitleForSortType(index),
                                           index % 2 == 1 ? QStringLiteral("icon_sort_reverse") : QStringLiteral("icon_sort"));
        if (self->m_tableView)
            self->m_tableView->reloadData();
    });
    menu->showInView(view());
    Q_UNUSED(assist);
}

void NewLocalTrackViewController::didSelectedFilterWithId(UITrackAssistObject *, quint64)
{
    // The id passed in is not needed: updateData asks the assist object for the current filter.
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
        return int(m_downloadTasks.size());
    return int(m_items.size());
}

platform::TableViewCell *NewLocalTrackViewController::cellForRowAtIndexPath(platform::TableView *tableView,
                                                                             const platform::IndexPath &indexPath)
{
    if (indexPath.section != kListSection)
        return downloadCellForRow(tableView, indexPath.row);
    const LocalTrackListEntry &entry = m_items.at(indexPath.row);
    switch (entry.kind) {
    case LocalTrackListEntry::Kind::Breadcrumb: {
        // Each identifier is used with one cell class only, which is what makes the static casts
        // here valid. Delegates and fixed texts are set once at creation; what depends on the row
        // is set on each pass.
        auto *cell = static_cast<DirectoryCell *>(tableView->dequeueReusableCellWithIdentifier(kTitleCellId));
        if (!cell) {
            cell = new DirectoryCell(kTitleCellId);
            cell->setTitle(KRLocalizedString(QStringLiteral("我的轨迹")));
        }
        cell->setItems(m_directoryItems);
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
    cell->setTrackInfo(trackInfoFromURL(entry.text));
    return cell;
}

double NewLocalTrackViewController::heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &indexPath)
{
    // Download rows, and a row past the end of m_items, get a fixed height.
    if (indexPath.section != kListSection || indexPath.row >= m_items.size())
        return 70;
    const LocalTrackListEntry &entry = m_items.at(indexPath.row);
    if (entry.kind == LocalTrackListEntry::Kind::Breadcrumb)
        return kBreadcrumbRowHeight;
    if (entry.isFolder())
        return kFolderRowHeight;
    const KorvaTrackInfoPtr track = trackInfoFromURL(entry.text);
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
    // Room above the assistant's bar.
    return section == kListSection ? 69 : 0.01;
}

bool NewLocalTrackViewController::canEditRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath)
{
    // Only selection uses editing: the rows below the path row take the check box.
    return tableView->isEditing() && indexPath.section == kListSection && indexPath.row > 0
           && indexPath.row < m_items.size();
}

platform::TableViewCell::EditingStyle NewLocalTrackViewController::editingStyleForRowAtIndexPath(platform::TableView *,
                                                                                                  const platform::IndexPath &)
{
    return platform::TableViewCell::EditingStyle::None;
}

void NewLocalTrackViewController::didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath)
{
    // While selecting, a tap marks the row instead of opening it.
    if (trackAssistObject()->isEditting()) {
        tableView->deselectRowAtIndexPath(indexPath, false);
        customSelectedCell(indexPath);
        return;
    }
    tableView->deselectRowAtIndexPath(indexPath, true);
    if (indexPath.section != kListSection || indexPath.row >= m_items.size())
        return;
    const LocalTrackListEntry entry = m_items.at(indexPath.row);
    if (entry.isFolder()) {
        // Each folder opens in a list of its own, and the current filter goes with it. Folder and
        // filter are set before the push, so viewDidLoad and viewWillAppear already find them.
        auto *sub = new NewLocalTrackViewController;
        sub->setCurrentDirectory(entry.folder->directory());
        sub->trackAssistObject()->setCurFiltMenuId(trackAssistObject()->curFiltMenuId());
        sub->setHidesBottomBarWhenPushed(true);
        // Without a navigation controller nobody takes the new list over, so it is deleted.
        if (platform::NavigationController *navigation = trackAssistObject()->currentNaviController()->navigationController())
            navigation->pushViewController(sub, true);
        else
            delete sub;
        return;
    }
    if (entry.isTrack())
        openTrack(indexPath, trackInfoFromURL(entry.text));
}

// Works through the reasons not to open the track, in this order: a cell marked isUpload leads to
// the backup actions, a running recording is refused, a leftover recording mark is cleared, and
// missing data gives an alert. Only a track past all of these gets its detail screen.
void NewLocalTrackViewController::openTrack(const platform::IndexPath &indexPath, const KorvaTrackInfoPtr &track)
{
    auto *cell = qobject_cast<TrackListCell *>(m_tableView->cellForRowAtIndexPath(indexPath));
    if (track && cell && cell->isUpload()) {
        m_selectedBackupIndexPath = indexPath;
        queryBackupActions(track);
        return;
    }
    if (track && track->isRecording()) {
        // isRecording alone is not proof: it counts only if the manager names this same track as
        // the one being recorded.
        const std::optional<QUrl> recording = TrackRecordingManager::sharedManager().recordingTrackStoreIdUrl();
        if (recording && recording->toString() == track->storeID()) {
            UITrackAssistObject::presentAlert(QString(), KRLocalizedString(QStringLiteral("轨迹正在续航，无法查看")),
                                              {{KRLocalizedString(QStringLiteral("确定")), platform::AlertAction::Style::Cancel, {}}});
            return;
        }
        // A mark the recorder left behind: cleared now, the track opens on the next tap.
        track->setIsRecording(false);
        if (auto manager = store())
            manager->saveTrackRecord(track);
        return;
    }
    KorvaTrackDataPtr data = track && store() ? store()->trackDataForTrack(track) : nullptr;
    // Marks without segments, or segments without marks, are enough to open; data must have
    // neither to count as lost. A null track ends here too.
    const bool empty = !data || (data->trackSegments().isEmpty() && data->placeMarks().isEmpty());
    if (empty) {
        UITrackAssistObject::presentAlert(KRLocalizedString(QStringLiteral("错误")), KRLocalizedString(QStringLiteral("该轨迹数据丢失")),
                                          {{KRLocalizedString(QStringLiteral("确定")), platform::AlertAction::Style::Cancel, {}}});
        return;
    }
    m_singleIndexPath = indexPath;
    platform::ViewController *detail = TrackListLinks::makeTrackDetail()(data);
    platform::NavigationController *navigation = trackAssistObject()->currentNaviController()->navigationController();
    if (!detail || !navigation) {
        // The detail screen has no owner until it is pushed. Deleting is also fine when it was the
        // null one.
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
    // didSelectRowAtIndexPath also serves the selection mode, so taps have to arrive while the
    // table is editing.
    m_tableView->setAllowsSelectionDuringEditing(true);
    m_searchBar = new QLineEdit;
    m_searchBar->setPlaceholderText(KRLocalizedString(QStringLiteral("search")));
    // The field only looks like an input: a release on it is caught by eventFilter and opens the
    // search screen.
    m_searchBar->setReadOnly(true);
    m_searchBar->setFocusPolicy(Qt::NoFocus);
    m_searchBar->setStyleSheet(QStringLiteral("QLineEdit { background: white; border: 6px solid %1;"
                                              " border-radius: 10px; padding: 0 8px; }").arg(Palette::css(PaletteRole::FieldBackground)));
    auto *header = new QWidget;
    header->setFixedHeight(44);
    // Provisional width; viewDidLayoutSubviews fits header and field to the view.
    header->resize(375, 44);
    header->setStyleSheet(QStringLiteral("background: %1;").arg(Palette::css(PaletteRole::FieldBackground)));
    m_searchBar->setParent(header);
    m_searchBar->setGeometry(0, 0, 375, 44);
    m_searchBar->installEventFilter(this);
    m_tableView->setTableHeaderView(header);
    m_tableView->setDataSource(this);
    m_tableView->setTableDelegate(this);
    TrackDownloadManager::sharedInstance().addDownloadTaskDelegate(this);
    refreshDownloadTasks();
    trackAssistObject()->setupLocalTabBar();
    trackAssistObject()->setupNoramlNavi(true);
    if (m_currentDirectory)
        setTitle(m_currentDirectory->name());
    QPointer<NewLocalTrackViewController> self(this);
    // The observer is kept so the destructor can remove it.
    m_heartBeat = platform::NotificationCenter::defaultCenter().addObserver(this, kHeartBeatNote, nullptr,
                                                                           [self](const platform::Notification &) {
                                                                               if (self)
                                                                                   self->refreshCellWithIndexArr();
                                                                           });
    viewDidLayoutSubviews();
}

void NewLocalTrackViewController::viewDidLayoutSubviews()
{
    if (!m_tableView)
        return;
    m_tableView->setGeometry(NavigationBarConfit::contentRect(this));
    if (QWidget *header = m_tableView->tableHeaderView()) {
        header->resize(view()->width(), 44);
        m_searchBar->setGeometry(0, 0, view()->width(), 44);
    }
    trackAssistObject()->updateFrame();
}

void NewLocalTrackViewController::viewWillAppear(bool animated)
{
    platform::ViewController::viewWillAppear(animated);
    // m_lockUpdate spares one rebuild: the entries at hand are sorted and reloaded, and the flag
    // is cleared so a later appearance builds them anew.
    if (m_lockUpdate) {
        m_lockUpdate = false;
        sortlistItems();
        if (m_tableView)
            m_tableView->reloadData();
        return;
    }
    updateData();
}

void NewLocalTrackViewController::viewDidAppear(bool animated)
{
    platform::ViewController::viewDidAppear(animated);
    m_lockHeartBeat = false;
}

void NewLocalTrackViewController::viewDidDisappear(bool animated)
{
    platform::ViewController::viewDidDisappear(animated);
    // Heartbeats are ignored off screen; viewDidAppear lifts this.
    m_lockHeartBeat = true;
}

void NewLocalTrackViewController::showMessage(const QString &text, double duration)
{
    QWidget *target = trackAssistObject()->currentNaviController()->view();
    // A duration of 0 or less leaves the time to ViewProgress.
    if (duration > 0)
        ViewProgress::showMessage(target, text, duration);
    else
        ViewProgress::showMessage(target, text);
}

bool NewLocalTrackViewController::eventFilter(QObject *watched, QEvent *event)
{
    // True swallows the release so the field does not handle it as well; other events go on to the
    // base class.
    if (watched == m_searchBar && event->type() == QEvent::MouseButtonRelease) {
        searchBarShouldBeginEditing();
        return true;
    }
    return platform::ViewController::eventFilter(watched, event);
}

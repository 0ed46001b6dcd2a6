/*
 * Lists the map sources and lets the user add, edit and delete them, with the editor screen
 * reporting back through didSaveMapSource. Rows mirror m_mapSources, so each change to that list
 * is paired with a matching table update. Deletion runs in stages: the source leaves the
 * catalogue, the shared map is moved off it, its offline tasks are deleted on a background queue,
 * and finishDeletion removes the row on the main thread. m_deleting spans the stages after the
 * catalogue change and keeps a second deletion from starting in between.
 */
#include "Map/Screens/OfflineViews/MapSourceViewController.h"

#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/UI/TableView.h"
#include "Controls/Overlays/TaskProgressView.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Core/Setting/SettingManager.h"
#include "Map/Services/Data/KRMapViewData.h"
#include "Map/Services/Offline/MapDownloader.h"
#include "Map/Screens/OfflineViews/OfflineTexts.h"
#include "Map/Services/Sources/KRMapSourceManager.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TableViewCell.h"

#include <QLoggingCategory>
#include <QLabel>

Q_LOGGING_CATEGORY(lcMapSourceList, "pendari.map.sourcelist")

namespace {
const QString kCellId = QStringLiteral("CellIdentifier");

// The sources with these two ids can be neither opened in the editor nor deleted from this list.
bool isLocked(const KRMapSource &source)
{
    return source.uuid() == QLatin1String("10000") || source.uuid() == QLatin1String("10001");
}
} // namespace

MapSourceViewController::MapSourceViewController(QObject *parent) : platform::ViewController(parent) {}

MapSourceViewController::~MapSourceViewController()
{
    *m_alive = false;
    // The table holds plain pointers to this screen as data source and delegate. They are cleared
    // so that a table still alive during teardown cannot call into a destroyed object.
    if (m_tableView) {
        m_tableView->setDataSource(nullptr);
        m_tableView->setTableDelegate(nullptr);
    }
}

void MapSourceViewController::viewDidLoad()
{
    platform::ViewController::viewDidLoad();
    navigationItem()->setRightBarButtonItem(new platform::BarButtonItem(
        KRLocalizedString(QStringLiteral("添加")), platform::BarButtonItem::Style::Plain,
        [this](platform::BarButtonItem *) { addButtonTapped(); }, navigationItem()));
    // A list supplied beforehand is kept; otherwise the catalogue provides it.
    if (!m_sourcesSet)
        m_mapSources = KRMapSourceManager::defaultManager().allMapSources();
    m_tableView = new platform::TableView(platform::TableView::Style::Plain, view());
    // Registered before the data source is connected, because cellForRowAtIndexPath uses the
    // dequeued cell without a fallback of its own.
    m_tableView->registerClass(kCellId, [] {
        return new platform::TableViewCell(platform::TableViewCell::Style::Subtitle, kCellId);
    });
    m_tableView->setTableFooterView(new QWidget);
    m_tableView->setDataSource(this);
    m_tableView->setTableDelegate(this);
}

void MapSourceViewController::viewDidLayoutSubviews()
{
    // A layout pass may come before viewDidLoad has created the table.
    if (m_tableView)
        m_tableView->setGeometry(view()->rect());
}

int MapSourceViewController::numberOfRowsInSection(platform::TableView *, int)
{
    return int(m_mapSources.size());
}

platform::TableViewCell *MapSourceViewController::cellForRowAtIndexPath(platform::TableView *tableView,
                                                                         const platform::IndexPath &indexPath)
{
    platform::TableViewCell *cell = tableView->dequeueReusableCellWithIdentifier(kCellId);
    // The row must lie within m_mapSources. That holds as long as the table is told about each
    // change to the list.
    const KRMapSourcePtr &source = m_mapSources.at(indexPath.row);
    cell->textLabel()->setText(source->name());
    cell->textLabel()->setStyleSheet(QStringLiteral("color: %1;").arg(Palette::css(PaletteRole::Text)));
    cell->detailTextLabel()->setText(source->sourceDescription());
    cell->detailTextLabel()->setStyleSheet(QStringLiteral("color: %2; font-size: %1;").arg(KitStyle::cssFontSize(FontRole::Detail)).arg(Palette::css(PaletteRole::TertiaryText)));
    cell->setTintColor(OfflineTexts::green());
    // The arrow marks rows that open the editor; a locked row shows none because tapping it just
    // brings up a message.
    cell->setAccessoryType(isLocked(*source) ? platform::TableViewCell::AccessoryType::None
                                             : platform::TableViewCell::AccessoryType::DisclosureIndicator);
    return cell;
}

void MapSourceViewController::addButtonTapped()
{
    // No source is handed over here, unlike in didSelectRowAtIndexPath, so the editor starts
    // without one. It has no owner until it is pushed, hence the delete when there is no
    // navigation controller.
    auto *editor = new TileSourceEditorViewController;
    editor->setDelegate(this);
    if (navigationController())
        navigationController()->pushViewController(editor, true);
    else
        delete editor;
}

void MapSourceViewController::didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    if (indexPath.row < 0 || indexPath.row >= m_mapSources.size())
        return;
    const KRMapSourcePtr source = m_mapSources.at(indexPath.row);
    if (isLocked(*source)) {
        ViewControllerProgress::showMessage(this, KRLocalizedString(QStringLiteral("系统图源无法编辑")));
        return;
    }
    auto *editor = new TileSourceEditorViewController;
    editor->setMapSource(source);
    editor->setDelegate(this);
    if (navigationController())
        navigationController()->pushViewController(editor, true);
    else
        delete editor;
}

// Serves both adding and editing, told apart by whether the uuid is already listed. With 4 sources
// and a new uuid, row stays -1, the source is appended and row 4 is inserted; a known uuid at
// position 2 replaces that entry and reloads row 2.
void MapSourceViewController::didSaveMapSource(TileSourceEditorViewController *, const KRMapSourcePtr &source)
{
    int row = -1;
    for (int i = 0; i < m_mapSources.size(); ++i) {
        if (m_mapSources.at(i)->uuid() == source->uuid()) {
            row = i;
            break;
        }
    }
    if (row >= 0) {
        // The entry is replaced and not just redrawn, since the editor may return a different
        // object with the same uuid.
        m_mapSources[row] = source;
        m_tableView->reloadRowsAtIndexPaths({{0, row}});
    } else {
        m_mapSources.append(source);
        m_tableView->insertRowsAtIndexPaths({{0, int(m_mapSources.size() - 1)}});
    }
    if (navigationController())
        navigationController()->popToViewController(this, true);
}

QList<platform::TableViewRowAction> MapSourceViewController::editActionsForRowAtIndexPath(platform::TableView *,
                                                                                          const platform::IndexPath &indexPath)
{
    // The source is taken when the swipe starts, not when the button is tapped.
    const KRMapSourcePtr source = indexPath.row < m_mapSources.size() ? m_mapSources.at(indexPath.row) : nullptr;
    QPointer<MapSourceViewController> self(this);
    platform::TableViewRowAction remove;
    remove.title = KRLocalizedString(QStringLiteral("删除"));
    // Holds the source strongly, so it can still be named in the question and deleted by uuid even
    // if the list has changed since the swipe.
    remove.handler = [self, source](const platform::TableViewRowAction &, const platform::IndexPath &) {
        if (!self || !source)
            return;
        self->m_tableView->closeActions(true);
        self->askToDeleteMapSource(source);
    };
    return {remove};
}

void MapSourceViewController::askToDeleteMapSource(const KRMapSourcePtr &source)
{
    // Stricter than the check for editing: a system source outside the two locked ids can be
    // opened but not deleted.
    if (source->isSystemMapSource() || isLocked(*source)) {
        ViewControllerProgress::showMessage(this, KRLocalizedString(QStringLiteral("无法删除系统图源")));
        return;
    }
    // The screen may be closed while the question is open, in which case a confirmation does
    // nothing.
    QPointer<MapSourceViewController> self(this);
    OfflineTexts::confirm(this,
                          KRLocalizedString(QStringLiteral("确定要删除该图源吗?")) + u'\n'
                              + KRLocalizedString(QStringLiteral("(将删除该图源的离线地图)")),
                          [self, source] {
                              if (self)
                                  self->deleteMapSource(source);
                          });
}

void MapSourceViewController::deleteMapSource(const KRMapSourcePtr &source)
{
    // A second request is ignored until finishDeletion resets the flag, as both would otherwise
    // share one overlay field.
    if (m_deleting || !source)
        return;
    // The catalogue change is stored first: refused, the source keeps its offline maps and
    // stays listed, and nothing is left half done. Its tiles go only once it is gone.
    KRMapSourceManager &manager = KRMapSourceManager::defaultManager();
    // Returns before m_deleting is set, so the user can try again after a refusal.
    if (!manager.removeMapSourceWithId(source->uuid())) {
        ViewControllerProgress::showMessage(this, KRLocalizedString(QStringLiteral("删除失败")));
        return;
    }
    m_deleting = true;
    // The maps never keep showing a source that is gone.
    const KRMapSourcePtr common = KRMapViewData::sharedInstance().mapSource();
    if (common && common->uuid() == source->uuid()) {
        if (KRMapSourcePtr fallback = manager.getMapSourceWithId(KRMapSourceManager::kDefaultMapSourceId)) {
            // The stored default is changed along with the shared map, so the setting does not go
            // on naming the removed source.
            SettingManager::defaultManager().setDefaultMapSourceId(fallback->uuid());
            KRMapViewData::sharedInstance().setMapSource(fallback);
        }
    }
    // A deleted map's tiles do not come back: the delete runs to its end.
    m_deleteTask = LongTask::create(KRLocalizedString(QStringLiteral("正在删除图源...")), TaskCancel::None);
    m_deleteTask->setProgress(0);
    TaskProgressView::showInView(view(), m_deleteTask);
    // The background work keeps its own reference, because it must not reach into a screen that
    // may be gone by then.
    const LongTaskPtr deleteTask = m_deleteTask;

    // Collected up front, since deleting tasks while walking the downloader's list would change
    // what is being walked. The copies also keep the tasks alive until the background work is
    // done.
    QList<MapDownloadTaskProviderPtr> tasks;
    for (const MapDownloadTaskProviderPtr &task : MapDownloader::sharedInstance().providers())
        if (task->mapType() && task->mapType()->uuid() == source->uuid())
            tasks.append(task);
    const std::shared_ptr<bool> alive = m_alive;
    QPointer<MapSourceViewController> self(this);
    // Every task walks its tiles to delete their files: far too long for the main thread.
    platform::Dispatch::async(platform::QueuePriority::Default, [tasks, source, alive, self, deleteTask] {
        for (int i = 0; i < tasks.size(); ++i) {
            MapDownloader::sharedInstance().deleteProvider(tasks.at(i));
            // Progress counts whole tasks: with 4 of them it moves through 0.25, 0.5, 0.75 and 1.
            // Without tasks the loop body does not run, so there is no division by zero and the
            // overlay is finished straight away.
            deleteTask->setProgress(double(i + 1) / double(tasks.size()));
        }
        platform::Dispatch::runOnMain([alive, self, source, deleteTask] {
            // Finished outside the check below, so the overlay's task ends even if the screen has
            // been closed.
            deleteTask->finish();
            // The flag turns false at the start of this class's destructor, while a QPointer is
            // cleared later, in the QObject part of destruction.
            if (*alive && self)
                self->finishDeletion(source);
        });
    });
}

void MapSourceViewController::finishDeletion(const KRMapSourcePtr &source)
{
    int row = -1;
    for (int i = 0; i < m_mapSources.size(); ++i)
        if (m_mapSources.at(i)->uuid() == source->uuid())
            row = i;
    // The list may have changed while the tiles were being deleted. If the source is no longer in
    // it, the whole list is fetched again instead of removing a row that does not exist.
    if (row >= 0) {
        // The entry goes before the table row, so that numberOfRowsInSection already gives the
        // reduced count when the table asks.
        m_mapSources.removeAt(row);
        m_tableView->deleteRowsAtIndexPaths({{0, row}});
    } else {
        m_mapSources = KRMapSourceManager::defaultManager().allMapSources();
        m_tableView->reloadData();
    }
    // Reset after the list and table agree again, which lets the next deletion begin.
    m_deleting = false;
    ViewControllerProgress::showMessageWithStatus(this, KRLocalizedString(QStringLiteral("图源已删除")), MessageStatus::Success);
}

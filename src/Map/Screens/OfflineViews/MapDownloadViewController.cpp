/*
 * Keeps a table of one tile source's download tasks in step with the shared downloader. The rows
 * are a filtered copy of the downloader's task list, rebuilt by setupDataSource, and updateView
 * lays a placeholder over the table when that copy is empty. What the user picks goes out to the
 * downloader; its delegate callbacks come back through onMain, which moves them to the main thread
 * and drops them once the screen is gone. Whoever changes the row list must also update the table
 * and the placeholder, since neither follows the list by itself.
 */
#include "Map/Screens/OfflineViews/MapDownloadViewController.h"

#include "Controls/Icons/Icons.h"

#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/UI/TableView.h"
#include "Controls/Alerts/QXAlertView.h"
#include "Controls/Overlays/TaskProgressView.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Screens/NavigationBarConfit.h"
#include "Map/Services/Offline/MapAreaDownloadTaskProvider.h"
#include "Map/Services/Offline/MapDownloader.h"
#include "Map/Screens/OfflineViews/NewMapDownloadTaskCell.h"
#include "Map/Screens/OfflineViews/OfflineMapPreviewViewController.h"
#include "Map/Screens/OfflineViews/OfflineTexts.h"
#include "Map/Services/Terrain/TifFileDownloadManager.h"
#include "Core/Setting/SettingManager.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/NavigationController.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <tuple>

using State = MapDownloadTaskProvider::State;

MapDownloadViewController::MapDownloadViewController(QObject *parent) : UIBaseTableViewController(parent)
{
    // The downloader has a single delegate slot, so constructing a second list screen takes the
    // callbacks away from the first one.
    MapDownloader::sharedInstance().setDelegate(this);
    m_stateToken = platform::NotificationCenter::defaultCenter().addObserver(
        this, kMapDownloadTaskProviderStateDidChangedNote, nullptr, [this](const platform::Notification &note) {
            // The task is compared, never read: the row holds its own.
            for (int row = 0; row < m_dataSource.size(); ++row) {
                // Tasks of other sources match no row and are ignored. Before the view is loaded
                // there is no table to refresh, and the rows are built from current data later.
                if (m_dataSource.at(row).get() != note.object || !isViewLoaded())
                    continue;
                const platform::IndexPath path{0, row};
                // Rows outside the visible area are skipped because cellForRowAtIndexPath hands
                // the task to the cell again when they scroll in.
                if (tableView()->indexPathsForVisibleRows().contains(path))
                    tableView()->reloadRowsAtIndexPaths({path});
            }
        });
}

MapDownloadViewController::~MapDownloadViewController()
{
    *m_alive = false;
    // Drops both the state observer and the contour observer, whose handlers capture this screen.
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    // The slot is cleared only while it still holds this screen. If a newer list screen has taken
    // it over, clearing it here would cut that screen off from its callbacks.
    if (platform::Shared<MapDownloader>::exists() && MapDownloader::sharedInstance().delegate() == this)
        MapDownloader::sharedInstance().setDelegate(nullptr);
    m_dataSource.clear();
}

// Queues work for the main thread together with a copy of the shared alive flag. The flag outlives
// the screen, so it can still be read after the destructor has set it to false, and the work is
// then skipped. Flag check and work are not interrupted by the destructor as long as the screen is
// also destroyed on the main thread.
void MapDownloadViewController::onMain(std::function<void(MapDownloadViewController &)> work)
{
    std::shared_ptr<bool> alive = m_alive;
    platform::Dispatch::runOnMain([this, alive, work = std::move(work)] {
        if (*alive)
            work(*this);
    });
}

void MapDownloadViewController::setMapSource(const KRMapSourcePtr &source)
{
    // Before the view is loaded the source is just remembered; viewDidLoad then sets the title and
    // fills the list from it.
    m_mapSource = source;
    if (!isViewLoaded())
        return;
    setTitle(OfflineTexts::format(QStringLiteral("%@离线地图"), {m_mapSource ? m_mapSource->name() : QString()}));
    setupDataSource();
    tableView()->reloadData();
    updateView();
}

// Rebuilds the rows from the downloader's tasks, matching sources by uuid rather than by pointer,
// so a different object for the same source still matches. Tasks without a map type are left out,
// and without a source the list ends up empty. The table is not reloaded here; callers do that
// when the view exists.
void MapDownloadViewController::setupDataSource()
{
    m_dataSource.clear();
    if (!m_mapSource)
        return;
    for (const MapDownloadTaskProviderPtr &provider : MapDownloader::sharedInstance().providers()) {
        if (provider->mapType() && provider->mapType()->uuid() == m_mapSource->uuid())
            m_dataSource.append(provider);
    }
}

std::optional<platform::IndexPath> MapDownloadViewController::indexPathOfProvider(
    const MapDownloadTaskProviderPtr &provider) const
{
    // Compares pointers, so it finds this very task object and not another one with the same name
    // or area.
    const qsizetype row = m_dataSource.indexOf(provider);
    if (row < 0)
        return std::nullopt;
    return platform::IndexPath{0, int(row)};
}

MapDownloadTaskProviderPtr MapDownloadViewController::providerAtIndexPath(const platform::IndexPath &indexPath) const
{
    // A row can go stale when the list shrinks between a touch and its handling. Such a row gives
    // null, which TapCell ignores and which the swipe action turns into a weak pointer that never
    // locks.
    if (indexPath.row < 0 || indexPath.row >= m_dataSource.size())
        return nullptr;
    return m_dataSource.at(indexPath.row);
}

void MapDownloadViewController::viewDidLoad()
{
    UIBaseTableViewController::viewDidLoad();
    insetBelowTranslucentNavigationBar();
    setTitle(OfflineTexts::format(QStringLiteral("%@离线地图"), {m_mapSource ? m_mapSource->name() : QString()}));
    tableView()->registerClass(NewMapDownloadTaskCell::kReuseIdentifier, [] { return new NewMapDownloadTaskCell; });
    // The source may have been set before the view existed, in which case setMapSource returned
    // early and the list is still unfilled.
    setupDataSource();
    navigationItem()->setRightBarButtonItem(new platform::BarButtonItem(
        KRLocalizedString(QStringLiteral("添加")), platform::BarButtonItem::Style::Plain,
        [this](platform::BarButtonItem *) { addAreaSelectionTapped(); }, navigationItem()));
    tableView()->setTableFooterView(new QWidget);
    // Has to come before updateView, which does nothing while the placeholder is missing.
    buildEmptyView();
    updateView();
    m_contourToken = platform::NotificationCenter::defaultCenter().observe<DidFinishContourProviderNote>(
        this, [this](const DidFinishContourProviderNote &) {
            // Reloads the whole table, as the handler does not look at which task the note
            // concerns.
            onMain([](MapDownloadViewController &self) { self.tableView()->reloadData(); });
        });
    // Recomputes the mean tile sizes of every source once.
    if (m_mapSource)
        MapDownloader::sizeOfTileWithMapSource(*m_mapSource);
}

void MapDownloadViewController::buildEmptyView()
{
    m_emptyView = new QWidget(view());
    m_emptyView->setAutoFillBackground(true);
    QPalette palette = m_emptyView->palette();
    palette.setColor(QPalette::Window, Palette::color(PaletteRole::BarBackground));
    m_emptyView->setPalette(palette);
    auto *layout = new QVBoxLayout(m_emptyView);
    // The stretches of 2 here and 3 at the bottom place the content a little above the middle: of
    // 500 spare pixels, 200 go above it and 300 below.
    layout->addStretch(2);
    auto *image = new QLabel(m_emptyView);
    image->setPixmap(QPixmap::fromImage(Icons::image(IconId::NoOfflineMaps, 90)));
    image->setAlignment(Qt::AlignCenter);
    layout->addWidget(image);
    auto *title = new QLabel(KRLocalizedString(QStringLiteral("尚无离线地图")), m_emptyView);
    title->setAlignment(Qt::AlignCenter);
    // QString::arg fills the lowest numbered marker first, so the font size goes to %1 and the
    // colour to %2 although %2 stands first in the text. Swapping the two arg calls would break
    // the style.
    title->setStyleSheet(QStringLiteral("color: %2; font-size: %1;").arg(KitStyle::cssFontSize(FontRole::Text)).arg(Palette::css(PaletteRole::TertiaryText)));
    layout->addWidget(title);
    m_emptyButton = new QPushButton(KRLocalizedString(QStringLiteral("添加离线地图")), m_emptyView);
    m_emptyButton->setFlat(true);
    m_emptyButton->setStyleSheet(QStringLiteral("color: %2; font-size: %1; border: none;").arg(KitStyle::cssFontSize(FontRole::Text)).arg(Palette::css(PaletteRole::Brand)));
    connect(m_emptyButton, &QPushButton::clicked, this, [this] { addAreaSelectionTapped(); });
    layout->addWidget(m_emptyButton, 0, Qt::AlignHCenter);
    layout->addStretch(3);
    // Starts hidden, which is the state updateView compares against. Its size comes from
    // viewDidLayoutSubviews.
    m_emptyView->hide();
}

void MapDownloadViewController::viewDidLayoutSubviews()
{
    UIBaseTableViewController::viewDidLayoutSubviews();
    // A layout pass can arrive before viewDidLoad has built the placeholder.
    if (m_emptyView)
        m_emptyView->setGeometry(view()->rect());
}

void MapDownloadViewController::updateView()
{
    if (!m_emptyView)
        return;
    const bool empty = m_dataSource.isEmpty();
    // Acts only on a mismatch: an empty list with a hidden placeholder shows it, a filled list
    // with a shown one hides it, and the other two cases change nothing. isHidden is used because
    // isVisible is also false while a parent widget is not on screen.
    if (empty == m_emptyView->isHidden()) {
        m_emptyView->setVisible(empty);
        // The placeholder shares the view with the table and must be on top to cover it.
        if (empty)
            m_emptyView->raise();
    }
}

void MapDownloadViewController::addAreaSelectionTapped()
{
    auto *drawing = new MapAreaSelectionViewController;
    drawing->setDelegate(this);
    drawing->setMapType(m_mapSource);
    presentViewController(NavigationBarConfit::initWithRootViewController(drawing, true), true);
}

void MapDownloadViewController::didSelectedAreaPointArray(MapAreaSelectionViewController *screen,
                                                          const QList<Coordinate> &points, const QString &name,
                                                          const KRMapSourcePtr &mapType, const QList<int> &zoomLevels)
{
    // The source the user drew on decides whether tiles can be fetched; the passed one stands in
    // when there is no screen. A source without a URL template has nothing to download from, so it
    // is refused before a task is created.
    const KRMapSourcePtr drawn = screen ? screen->mapType() : mapType;
    if (!drawn || drawn->tileUrlTemplate().isEmpty()) {
        auto *alert = new QXAlertView(KRLocalizedString(QStringLiteral("提示")),
                                      KRLocalizedString(QStringLiteral("不支持所选地图类型")),
                                      KRLocalizedString(QStringLiteral("我知道了")), QString());
        alert->showInWindow(isViewLoaded() ? view()->window() : nullptr);
        return;
    }
    // Without a zoom level there are no tiles to fetch, so the request ends here without a
    // message.
    if (zoomLevels.isEmpty())
        return;
    // Creating the task walks the polygon, which can take long; it never runs here.
    platform::Dispatch::async(platform::QueuePriority::Default, [points, name, mapType, zoomLevels] {
        // The closure holds copies and not the screen, so the task is still created and stored if
        // the user leaves in the meantime. Name, source and date are set before the downloader
        // gets the task.
        auto provider = MapAreaDownloadTaskProvider::create(points, zoomLevels);
        provider->setName(name);
        provider->setMapType(mapType);
        provider->setCreatedDate(platform::Clock::now());
        // A refusal is told by the downloader; the list shows only stored tasks.
        std::ignore = MapDownloader::sharedInstance().addDownloadTaskProvider(provider);
    });
    // Switches the list to the chosen source at once. The task may still be under construction on
    // the other queue, so it can be absent from this list; didAddProvider rebuilds the list later.
    setMapSource(mapType);
}

// Offers the choices that fit the task's state at the moment of the tap. The state is not read
// again when the user answers, so a sheet left open can lag behind the download. Screen and task
// are held weakly, and an answer that comes after either is gone does nothing.
void MapDownloadViewController::TapCell(const MapDownloadTaskProviderPtr &provider)
{
    if (!provider)
        return;
    const std::weak_ptr<MapDownloadTaskProvider> weak = provider;
    const quint64 state = provider->state();
    QPointer<MapDownloadViewController> self(this);
    if (state == State::PausedByUser || state == State::Failed || state == State::PausedByApp) {
        // The index follows the order of the titles: 0 resumes, 1 asks before deleting. Adding a
        // title means adjusting the branches below.
        OfflineTexts::sheet(this, QString(), {QStringLiteral("恢复下载"), QStringLiteral("删除")}, [self, weak](int index) {
            if (!self || !weak.lock())
                return;
            if (index == 0)
                self->resumeDownloadMapDownloadTaskProvider(weak.lock());
            else
                self->alertdeleteProvider(weak.lock());
        });
    } else if (state == State::Finished) {
        OfflineTexts::sheet(this, QString(), {QStringLiteral("预览地图"), QStringLiteral("编辑名称"), QStringLiteral("删除")},
                            [self, weak](int index) {
                                if (!self || !weak.lock())
                                    return;
                                if (index == 0)
                                    self->showDetailMapViewWithMapDownloadTaskProvider(weak.lock());
                                else if (index == 1)
                                    self->editMapeNameWithMapDownloadTaskProvider(weak.lock());
                                else
                                    self->alertdeleteProvider(weak.lock());
                            });
    } else {
        // Every state not handled above lands here and is treated as a download that can be
        // paused.
        OfflineTexts::sheet(this, QString(), {QStringLiteral("暂停下载"), QStringLiteral("删除")}, [self, weak](int index) {
            if (!self || !weak.lock())
                return;
            if (index == 0)
                MapDownloader::sharedInstance().pauseProvider(weak.lock());
            else
                self->alertdeleteProvider(weak.lock());
        });
    }
}

// Checks the network in three steps before starting: no connection stops with a message, a mobile
// connection stops when the settings allow Wi-Fi only, and a permitted mobile connection shows a
// data usage hint and still goes on to start.
void MapDownloadViewController::resumeDownloadMapDownloadTaskProvider(const MapDownloadTaskProviderPtr &provider)
{
    if (!OfflineTexts::isReachable()) {
        ViewControllerProgress::showMessage(this, KRLocalizedString(QStringLiteral("没有网络，无法下载")));
        return;
    }
    if (OfflineTexts::wifiOnlyForbids()) {
        ViewControllerProgress::showMessageWithTitle(
            this, KRLocalizedString(QStringLiteral("提示")),
            KRLocalizedString(QStringLiteral("非WIFI环境，如果您想下载可以去地图设置关闭“仅在WIFI下下载地图”")), {},
            KRLocalizedString(QStringLiteral("取消")), KRLocalizedString(QStringLiteral("确定")));
        return;
    }
    if (!OfflineTexts::isReachableViaWiFi())
        ViewControllerProgress::showMessage(
            this, KRLocalizedString(QStringLiteral(
                      "您现在使用的是2G/3G/4G网络下载,如果您不想用流量下载可以去地图设置开启“仅在WIFI下下载地图”")));
    MapDownloader::sharedInstance().startProvider(provider);
}

void MapDownloadViewController::showDetailMapViewWithMapDownloadTaskProvider(const MapDownloadTaskProviderPtr &provider)
{
    auto *preview = new OfflineMapPreviewViewController;
    preview->setProvider(provider);
    // Until it is pushed the preview has no owner, so without a navigation controller it has to be
    // deleted here. The rename editor below follows the same rule.
    if (navigationController())
        navigationController()->pushViewController(preview, true);
    else
        delete preview;
}

void MapDownloadViewController::editMapeNameWithMapDownloadTaskProvider(const MapDownloadTaskProviderPtr &provider)
{
    auto *editor = new SettingTextViewController;
    editor->setTitle(KRLocalizedString(QStringLiteral("编辑名称")));
    editor->setMaxCount(12);
    editor->setText(provider->name());
    editor->setProperty(QStringLiteral("name"));
    editor->setDelegate(this);
    // The editor deals in plain text and knows nothing of the task, so the task is remembered here
    // for didSaveWithText. It is held weakly, so a deleted task is not kept alive by an open
    // editor.
    m_renaming = provider;
    if (navigationController())
        navigationController()->pushViewController(editor, true);
    else
        delete editor;
}

void MapDownloadViewController::didSaveWithText(SettingTextViewController *screen, const QString &text,
                                                const std::optional<platform::IndexPath> &)
{
    // Detached first, so the same editor cannot report a second save to this screen.
    screen->setDelegate(nullptr);
    // If the task disappeared while its name was being edited, the new text is dropped.
    const MapDownloadTaskProviderPtr provider = m_renaming.lock();
    if (!provider)
        return;
    provider->setName(text);
    // setName changes the object in memory; this call passes the renamed task on to be stored.
    MapDownloader::sharedInstance().updateProviderOnDisk(provider);
    tableView()->reloadData();
}

void MapDownloadViewController::alertdeleteProvider(const MapDownloadTaskProviderPtr &provider)
{
    const std::weak_ptr<MapDownloadTaskProvider> weak = provider;
    QPointer<MapDownloadViewController> self(this);
    // The question stays open for as long as the user likes, so task and screen are checked again
    // on confirmation.
    OfflineTexts::confirm(this, KRLocalizedString(QStringLiteral("确定要删除选中的地图吗?")), [self, weak] {
        if (self && weak.lock())
            self->deleteProvider(weak.lock());
    });
}

void MapDownloadViewController::deleteProvider(const MapDownloadTaskProviderPtr &provider)
{
    if (!provider)
        return;
    // Deleting walks every tile of the task and removes its files: never on the main thread.
    platform::Dispatch::async(platform::QueuePriority::Default,
                              [provider] { MapDownloader::sharedInstance().deleteProvider(provider); });
}

void MapDownloadViewController::taskDidFailed(MapDownloader &, const MapDownloadTaskPtr &task, const QString &)
{
    const MapDownloadTaskProviderPtr provider = task ? task->provider() : nullptr;
    // The uuid is taken out on the calling thread, so just a string travels to the main thread. It
    // is compared there because the shown source may change before the work runs.
    const QString uuid = provider && provider->mapType() ? provider->mapType()->uuid() : QString();
    onMain([uuid](MapDownloadViewController &self) {
        if (self.m_mapSource && self.m_mapSource->uuid() == uuid)
            ViewControllerProgress::showMessage(&self, KRLocalizedString(QStringLiteral("任务下载失败，请重新下载")));
    });
}

void MapDownloadViewController::didAddProvider(MapDownloader &, const MapDownloadTaskProviderPtr &)
{
    onMain([](MapDownloadViewController &self) {
        // Rebuilds the list instead of appending the new task, which applies the source filter and
        // keeps the downloader's order.
        self.setupDataSource();
        if (self.isViewLoaded()) {
            self.tableView()->reloadData();
            self.updateView();
        }
    });
}

void MapDownloadViewController::willDeleteProvider(MapDownloader &, const MapDownloadTaskProviderPtr &)
{
    onMain([](MapDownloadViewController &self) {
        if (!self.isViewLoaded())
            return;
        // The tiles go one by one and none comes back: the delete runs to its end.
        if (self.m_deleteTask)
            self.m_deleteTask->finish();
        self.m_deleteTask = LongTask::create(KRLocalizedString(QStringLiteral("正在删除...")), TaskCancel::None);
        self.m_deleteTask->setProgress(0);
        TaskProgressView::showInView(self.view(), self.m_deleteTask);
    });
}

void MapDownloadViewController::deleteProgressChanged(MapDownloader &, const MapDownloadTaskProviderPtr &, float progress)
{
    onMain([progress](MapDownloadViewController &self) {
        if (self.m_deleteTask)
            self.m_deleteTask->setProgress(progress);
    });
}

void MapDownloadViewController::didDeleteProvider(MapDownloader &, const MapDownloadTaskProviderPtr &provider)
{
    // The captured pointer keeps the deleted task alive, so its address cannot be reused by a new
    // task before the row lookup compares it.
    onMain([provider](MapDownloadViewController &self) {
        if (const auto path = self.indexPathOfProvider(provider)) {
            // The list shrinks before the table is told, because the table asks
            // numberOfRowsInSection for the new count. With 3 rows and path row 1, the list holds
            // 2 tasks when the row is removed.
            self.m_dataSource.removeAt(path->row);
            if (self.isViewLoaded())
                self.tableView()->deleteRowsAtIndexPaths({*path});
        }
        // Runs even if no row matched, for example when the deleted task belongs to another
        // source; otherwise the overlay would stay up.
        if (self.m_deleteTask)
            self.m_deleteTask->finish();
        self.updateView();
    });
}

int MapDownloadViewController::numberOfRowsInSection(platform::TableView *, int)
{
    return int(m_dataSource.size());
}

platform::TableViewCell *MapDownloadViewController::cellForRowAtIndexPath(platform::TableView *tableView,
                                                                          const platform::IndexPath &indexPath)
{
    // The cast relies on viewDidLoad registering NewMapDownloadTaskCell under this identifier.
    auto *cell = static_cast<NewMapDownloadTaskCell *>(
        tableView->dequeueReusableCellWithIdentifier(NewMapDownloadTaskCell::kReuseIdentifier));
    // The base screen loads its rows before viewDidLoad registers the cell.
    if (!cell)
        cell = new NewMapDownloadTaskCell;
    cell->setDownloadTaskProvider(providerAtIndexPath(indexPath));
    return cell;
}

QList<platform::TableViewRowAction> MapDownloadViewController::editActionsForRowAtIndexPath(
    platform::TableView *, const platform::IndexPath &indexPath)
{
    // The task is taken when the swipe starts, so a list that changes meanwhile cannot make
    // the button delete another row's task.
    const std::weak_ptr<MapDownloadTaskProvider> weak = providerAtIndexPath(indexPath);
    QPointer<MapDownloadViewController> self(this);
    platform::TableViewRowAction remove;
    remove.title = KRLocalizedString(QStringLiteral("删除"));
    remove.handler = [self, weak](const platform::TableViewRowAction &, const platform::IndexPath &) {
        if (self && weak.lock()) {
            // The swipe buttons are closed before the question appears. The path passed to the
            // handler is ignored in favour of the task captured above.
            self->tableView()->closeActions(true);
            self->alertdeleteProvider(weak.lock());
        }
    };
    return {remove};
}

void MapDownloadViewController::didSelectRowAtIndexPath(platform::TableView *tableView,
                                                        const platform::IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    TapCell(providerAtIndexPath(indexPath));
}

// The local list itself: reading the folder, the rows, opening rows, folders, row menus and
// deletions. The actions on the chosen points have a file of their own.

#include "Points/Screens/List/NewLocalInterestPointViewController.h"

#include "Core/Setting/SettingManager.h"
#include "Controls/Alerts/AlertUtility.h"
#include "Controls/Cells/DirectoryCell.h"
#include "Controls/Cells/NewFolderCell.h"
#include "Controls/Overlays/LoadingViewHUD.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Screens/NavigationBarConfit.h"
#include "Controls/Style/Palette.h"
#include "Points/Screens/Detail/LocalPointDetailViewController.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/NavigationController.h"
#include "Points/Screens/Cells/NewInterestPointCell.h"
#include "Controls/Icons/Icons.h"
#include "Points/Logic/List/LocalPointStoreActions.h"
#include "Points/Screens/List/SearchLocalInterestPointViewController.h"
#include "Points/Services/Store/KDInterestedPointManager.h"

#include <QEvent>
#include <QToolButton>

#include <algorithm>

namespace {

const QString kPointCellId = QStringLiteral("cellIdentifier-point");
const QString kFolderCellId = QStringLiteral("cellIdentifier-folder");
const QString kTitleCellId = QStringLiteral("cellIdentifier-folder-title");
const QColor kMenuOrange = Palette::color(PaletteRole::AccentOrange);
const QColor kMenuRed = Palette::color(PaletteRole::Danger);

using platform::keytext::text;

} // namespace

NewLocalInterestPointViewController::NewLocalInterestPointViewController(QObject *parent)
    : platform::ViewController(parent)
{
}

NewLocalInterestPointViewController::~NewLocalInterestPointViewController()
{
    // The uploader is shared, so another screen may have become its delegate since. Only an upload
    // that still reports here is cancelled, and the delegate is cleared so that the uploader keeps
    // no pointer to a destroyed screen.
    InterestPointUploader &uploader = InterestPointUploader::sharedUploader();
    if (m_uploaderInUse && uploader.delegate() == this) {
        uploader.pointsCancelUpload();
        uploader.setDelegate(nullptr);
    }
    // The table is created in viewDidLoad, so a screen whose view was never loaded has nothing to
    // detach.
    if (m_tableView) {
        m_tableView->setDataSource(nullptr);
        m_tableView->setTableDelegate(nullptr);
    }
}

std::shared_ptr<KDInterestedPointManager> NewLocalInterestPointViewController::store()
{
    // Fetched on first use. A null result is not remembered, so the next call asks again, and
    // callers have to be ready for null.
    if (!m_store)
        m_store = KDInterestedPointManager::sharedStore();
    return m_store;
}

UIInterestPointAssistObject *NewLocalInterestPointViewController::assistObject()
{
    // Created on first use with this screen as its Qt parent, which deletes it; callers must not.
    if (!m_assistObject) {
        m_assistObject = new UIInterestPointAssistObject(this);
        m_assistObject->setDelegate(this);
    }
    return m_assistObject;
}

// ---- reading the folder

void NewLocalInterestPointViewController::initLocalDataWithItemDirectory(const KRDirectoryPtr &directory)
{
    // Row 0 is the breadcrumb and is added before any check, so without a store or a folder the
    // list still holds that one row. Entries follow from row 1, and an index in m_items is also
    // the table row.
    m_items.clear();
    m_items.append({LocalPointListEntry::Kind::Breadcrumb, directory ? directory->name() : QString(), nullptr, nullptr});
    auto manager = store();
    if (!manager || !directory)
        return;
    for (const InterestPointDirectoryItem &item : LocalPointStoreActions::itemsInFolder(*manager, directory)) {
        if (item.directory)
            m_items.append({LocalPointListEntry::Kind::Folder, QString(), MyFolder::initWithItemDirectory(item.directory), nullptr});
        else if (item.point)
            m_items.append({LocalPointListEntry::Kind::Point, QString(), nullptr, item.point});
    }
    m_directoryItems = LocalPointStoreActions::breadcrumb(*manager, directory);
}

// Builds the same layout as initLocalDataWithItemDirectory, but asks the store for one type only.
// The menu id is passed on as the point type, so the two have to use the same numbers.
void NewLocalInterestPointViewController::getItemsByFilterId(quint64 menuId)
{
    m_items = {{LocalPointListEntry::Kind::Breadcrumb, m_currentDirectory ? m_currentDirectory->name() : QString(), nullptr, nullptr}};
    auto manager = store();
    if (!manager || !m_currentDirectory)
        return;
    for (const InterestPointDirectoryItem &item :
         LocalPointStoreActions::itemsInFolderOfType(*manager, m_currentDirectory, qint64(menuId))) {
        if (item.directory)
            m_items.append({LocalPointListEntry::Kind::Folder, QString(), MyFolder::initWithItemDirectory(item.directory), nullptr});
        else if (item.point)
            m_items.append({LocalPointListEntry::Kind::Point, QString(), nullptr, item.point});
    }
    m_directoryItems = LocalPointStoreActions::breadcrumb(*manager, m_currentDirectory);
}

void NewLocalInterestPointViewController::updateData()
{
    // A screen that was given no folder falls back to the top one; subfolder screens get theirs
    // from didSelectRowAtIndexPath before they are pushed.
    if (!m_currentDirectory && store())
        m_currentDirectory = store()->interestPointTopDirectory();
    // The filter is read from the assist object on each call and not stored here, so a changed
    // filter takes effect simply by calling updateData again.
    const quint64 filter = assistObject()->curFiltMenuId();
    if (filter == UIInterestPointAssistObject::kAllTypesMenuId)
        initLocalDataWithItemDirectory(m_currentDirectory);
    else
        getItemsByFilterId(filter);
    if (m_tableView)
        m_tableView->reloadData();
    showEmptyStateIfNeeded();
}

void NewLocalInterestPointViewController::showEmptyStateIfNeeded()
{
    if (!m_tableView)
        return;
    // The breadcrumb counts as one entry: size 1 means an empty folder and shows the notice, while
    // a single subfolder makes size 2 and hides it.
    if (m_items.size() <= 1)
        EmptyDataSetView::showInView(m_tableView, Icons::image(IconId::Sad, 80), text("您的本地没有兴趣点"));
    else
        EmptyDataSetView::hideInView(m_tableView, false);
}

// The result can be used directly as a table row. It is -1 when the point is not listed and never
// 0 for a match, since the breadcrumb is not a point.
qsizetype NewLocalInterestPointViewController::indexOfInterestId(qint64 localId) const
{
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        if (m_items.at(i).isPoint() && m_items.at(i).point->interestPointID() == localId)
            return i;
    }
    return -1;
}

// Looks through the listed folders for an exact, case-sensitive match and returns the first row
// found, or -1. isValidText relies on this to spot duplicates.
qsizetype NewLocalInterestPointViewController::indexOfDictoryWithTitle(const QString &title) const
{
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        if (m_items.at(i).isFolder() && m_items.at(i).folder->directory()->name() == title)
            return i;
    }
    return -1;
}

void NewLocalInterestPointViewController::filterButtonClick()
{
    assistObject()->showFilterTableView();
}

// The id can be ignored because updateData reads the current filter from the assist object.
void NewLocalInterestPointViewController::didSelectedFilterWithId(UIInterestPointAssistObject *, quint64)
{
    updateData();
}

void NewLocalInterestPointViewController::searchBarShouldBeginEditing()
{
    // Makes the next viewWillAppear redraw the present rows instead of reading the folder again
    // when the search closes.
    m_lockUpdate = true;
    auto *search = new SearchLocalInterestPointViewController;
    assistObject()->currentNaviController()->presentViewController(NavigationBarConfit::initWithRootViewController(search, true), true);
}

// ---- selection

quint64 NewLocalInterestPointViewController::selectedRows() const
{
    // Counts ticked rows, not points. With two points and one folder holding five points ticked,
    // this gives 3, while selectedInterestPoints gives 7.
    quint64 count = 0;
    for (const LocalPointListEntry &entry : m_items) {
        if ((entry.isFolder() && entry.folder->isChecked()) || (entry.isPoint() && entry.point->isChecked()))
            ++count;
    }
    return count;
}

// Flattens the selection in row order: a ticked point adds itself, a ticked folder adds what
// pointsDirectlyIn returns for it. The result can be empty although folders are ticked, so callers
// that care about folders also have to ask selectedFolders.
InterestPointList NewLocalInterestPointViewController::selectedInterestPoints()
{
    InterestPointList points;
    auto manager = store();
    for (const LocalPointListEntry &entry : std::as_const(m_items)) {
        if (entry.isPoint() && entry.point->isChecked())
            points.append(entry.point);
        else if (entry.isFolder() && entry.folder->isChecked() && manager)
            points.append(LocalPointStoreActions::pointsDirectlyIn(*manager, entry.folder->directory()));
    }
    return points;
}

QList<MyFolderPtr> NewLocalInterestPointViewController::selectedFolders() const
{
    QList<MyFolderPtr> folders;
    for (const LocalPointListEntry &entry : m_items) {
        if (entry.isFolder() && entry.folder->isChecked())
            folders.append(entry.folder);
    }
    return folders;
}

// Not a silent test: when it returns false it has already told the user why. Ticked folders
// without points get a message naming the first of them; no ticks at all get the usual "nothing
// selected" alert.
bool NewLocalInterestPointViewController::checkSelectedInterestPoints()
{
    if (!selectedInterestPoints().isEmpty())
        return true;
    const QList<MyFolderPtr> folders = selectedFolders();
    if (!folders.isEmpty()) {
        QString message = text("所选的文件夹\"%@\"中无任何兴趣点");
        message.replace(QStringLiteral("%@"), folders.first()->directory()->name());
        UIAlertViewUtility::presentAlert(QString(), message, {{text("知道了"), platform::AlertAction::Style::Cancel, {}}});
    } else {
        assistObject()->showNoSelectedAlert();
    }
    return false;
}

void NewLocalInterestPointViewController::resetAllSelected()
{
    // The entries are const, but the folder and point behind them are shared objects, so the tick
    // changes for every holder of them. as_const keeps the loop from detaching the list.
    for (const LocalPointListEntry &entry : std::as_const(m_items)) {
        if (entry.isFolder())
            entry.folder->setIsChecked(false);
        else if (entry.isPoint())
            entry.point->setIsChecked(false);
    }
    if (m_tableView)
        m_tableView->reloadData();
}

void NewLocalInterestPointViewController::updateTitle()
{
    // Outside editing mode the title shows the folder name. Deleting through a row menu also ends
    // up here, and must not replace that name with a count.
    if (!assistObject()->isEditting())
        return;
    const quint64 count = selectedRows();
    QString title = text("已选择%d个");
    // With three rows ticked the placeholder gives "已选择3个". A count of zero also tells the
    // right-hand button that nothing is selected.
    title.replace(QStringLiteral("%d"), QString::number(count));
    assistObject()->updateTitle(title);
    assistObject()->updateRightItemWithSelectedNone(count == 0, true);
}

// One chosen point with a non-zero showType is enough to turn the button to removal; adding is
// offered only when none has it. An empty selection counts as "none on the map" and so offers
// adding.
void NewLocalInterestPointViewController::tryToChangeAddToMap()
{
    const InterestPointList points = selectedInterestPoints();
    const bool anyOnMap = std::any_of(points.begin(), points.end(), [](const InterestPointDataPtr &p) { return p->showType() != 0; });
    assistObject()->addToMapItemToAdd(!anyOnMap);
}

void NewLocalInterestPointViewController::toggleRow(int row)
{
    // Leaves out the breadcrumb at row 0, which has no tick, and rows past the end.
    if (row <= 0 || row >= m_items.size())
        return;
    const LocalPointListEntry &entry = m_items.at(row);
    if (entry.isFolder())
        entry.folder->setIsChecked(!entry.folder->isChecked());
    else if (entry.isPoint())
        entry.point->setIsChecked(!entry.point->isChecked());
    if (m_tableView)
        m_tableView->reloadRowsAtIndexPaths({{0, row}});
    // Both depend on the new tick: the title counts it, and the map button looks at the points it
    // adds or takes away.
    updateTitle();
    tryToChangeAddToMap();
}

// Open delete confirmations and row menus are closed before the table enters editing mode. The
// assist object's flag has to be set before updateTitle, which returns at once while that flag is
// false.
void NewLocalInterestPointViewController::managerItemClick(UIInterestPointAssistObject *, QToolButton *)
{
    if (UIInterestPointAssistObject::ishowingDeleteConfirmationForTableView(m_tableView))
        m_tableView->reloadData();
    m_tableView->closeActions(false);
    m_tableView->setEditing(true, true);
    assistObject()->setIsEditting(true);
    updateTitle();
}

void NewLocalInterestPointViewController::cancelEditing()
{
    // The table and the assist object each keep an editing flag, and either may already be off, so
    // they are tested separately.
    if (m_tableView && m_tableView->isEditing())
        m_tableView->setEditing(false, true);
    if (assistObject()->isEditting())
        assistObject()->setIsEditting(false);
    // Sets the folder name through the assist object directly, because this class's own
    // updateTitle does nothing once editing is off.
    assistObject()->updateTitle(m_currentDirectory ? m_currentDirectory->name() : QString());
    QPointer<NewLocalInterestPointViewController> self(this);
    // The ticks survive for another quarter of a second, so code that runs right after
    // cancelEditing still finds the selection. The QPointer covers a screen closed within that
    // time.
    platform::Dispatch::after(0.25, [self] {
        if (self)
            self->resetAllSelected();
    }, this);
}

void NewLocalInterestPointViewController::cancelButtonClick(UIInterestPointAssistObject *, platform::BarButtonItem *)
{
    cancelEditing();
}

void NewLocalInterestPointViewController::selectedAllButtonClick(UIInterestPointAssistObject *, platform::BarButtonItem *)
{
    for (const LocalPointListEntry &entry : std::as_const(m_items)) {
        if (entry.isFolder())
            entry.folder->setIsChecked(true);
        else if (entry.isPoint())
            entry.point->setIsChecked(true);
    }
    // Every row may have changed, so the whole table is redrawn, unlike toggleRow, which reloads
    // one row.
    m_tableView->reloadData();
    tryToChangeAddToMap();
    updateTitle();
}

void NewLocalInterestPointViewController::cleaupButtonClick(UIInterestPointAssistObject *, platform::BarButtonItem *)
{
    // Clears the ticks but stays in editing mode, so the title afterwards shows a count of zero.
    resetAllSelected();
    tryToChangeAddToMap();
    updateTitle();
}

// ---- folders

void NewLocalInterestPointViewController::createFolderItemClick(UIInterestPointAssistObject *, QToolButton *item)
{
    // The button's own caption becomes the editor title, with a fixed text when there is no
    // button. No index path is passed, since a new folder has no row yet.
    openFolderEditor(item ? item->text() : text("新建文件夹"), QString(), false, std::nullopt);
}

void NewLocalInterestPointViewController::mendFolderNameAtIndexPath(const platform::IndexPath &indexPath)
{
    if (indexPath.row < m_items.size() && m_items.at(indexPath.row).isFolder())
        openFolderEditor(text("修改文件名"), m_items.at(indexPath.row).folder->directory()->name(), true, indexPath);
}

void NewLocalInterestPointViewController::openFolderEditor(const QString &title, const QString &value, bool mend,
                                                           const std::optional<platform::IndexPath> &indexPath)
{
    auto *editor = new SettingTitleViewController;
    editor->setTitle(title);
    editor->setText(value);
    editor->setIsMend(mend);
    editor->setIndexPath(indexPath);
    editor->setTextCanEmpty(false);
    editor->setDelegate(this);
    QPointer<SettingTitleViewController> guard(editor);
    // Should this screen go first, the editor must not keep it as delegate. The signal is sent
    // from the QObject destructor, when this class's members are already gone, so the lambda
    // touches only the editor, through its guard.
    connect(this, &QObject::destroyed, editor, [guard] {
        if (guard)
            guard->setDelegate(nullptr);
    });
    assistObject()->currentNaviController()->presentViewController(NavigationBarConfit::initWithRootViewController(editor, true), true);
}

bool NewLocalInterestPointViewController::isValidText(SettingTitleViewController *screen, const QString &value)
{
    // A rename passes without a duplicate check: the folder's own name is in the list, so saving
    // it unchanged would otherwise be refused as already taken.
    if (screen->isMend())
        return true;
    return indexOfDictoryWithTitle(value) < 0;
}

QString NewLocalInterestPointViewController::settingTitleViewController(SettingTitleViewController *)
{
    // A duplicate is the only reason isValidText refuses a name, so one fixed text is enough.
    return text("该文件夹已经存在!");
}

void NewLocalInterestPointViewController::didSaveWithText(SettingTitleViewController *screen, const QString &value,
                                                          const std::optional<platform::IndexPath> &indexPath)
{
    auto manager = store();
    // A name made only of spaces trims to nothing and is dropped without touching the store.
    const QString name = value.trimmed();
    if (!manager || name.isEmpty())
        return;
    // A refused name leaves the folder as it was listed.
    bool stored = true;
    if (screen->isMend()) {
        // The row was noted when the editor opened, so it is checked again against the present
        // list before the folder is taken from it.
        if (indexPath && indexPath->row < m_items.size() && m_items.at(indexPath->row).isFolder())
            stored = manager->renameDirectory(m_items.at(indexPath->row).folder->directory(), name);
    } else {
        stored = manager->createDirectoryWithName(name, m_currentDirectory, false) != nullptr;
    }
    // Read again whether or not the store accepted the name, so the list shows what is really
    // stored before a failure message appears.
    updateData();
    if (!stored)
        showMessage(text("保存失败"));
}

// ---- row menus and deletions

bool NewLocalInterestPointViewController::canShowMenuAtIndexPath(platform::TableView *tableView,
                                                                 const platform::IndexPath &indexPath)
{
    // Row menus belong to the normal mode; in editing mode a tap ticks the row instead. The
    // breadcrumb has no menu.
    return !tableView->isEditing() && indexPath.row > 0 && indexPath.row < m_items.size();
}

std::optional<QList<MenuCellItem>> NewLocalInterestPointViewController::menuItemsAtIndexPath(platform::TableView *,
                                                                                             const platform::IndexPath &indexPath)
{
    if (indexPath.row <= 0 || indexPath.row >= m_items.size())
        return std::nullopt;
    // The order is fixed by didSelectMenuAtIndex, which takes index 0 on a folder as rename.
    // Delete is therefore index 1 on a folder but index 0 on a point, and a new entry has to be
    // matched there.
    if (m_items.at(indexPath.row).isFolder())
        return QList<MenuCellItem>{{text("编辑"), kMenuOrange}, {text("删除"), kMenuRed}};
    return QList<MenuCellItem>{{text("删除"), kMenuRed}};
}

void NewLocalInterestPointViewController::didSelectMenuAtIndex(platform::TableView *, quint64 index,
                                                               const platform::IndexPath &indexPath)
{
    if (indexPath.row <= 0 || indexPath.row >= m_items.size())
        return;
    if (m_items.at(indexPath.row).isFolder() && index == 0) {
        mendFolderNameAtIndexPath(indexPath);
        return;
    }
    // Remembers the row while the confirmation is open. Its being set is what sends sureDelete to
    // deleteForSide and not to the ticked rows.
    m_singleRow = indexPath.row;
    assistObject()->showAlearDelete();
}

void NewLocalInterestPointViewController::deleteItemClick(UIInterestPointAssistObject *assist, QToolButton *)
{
    // A cancelled row-menu deletion leaves its row number behind. Without this reset, confirming
    // here would delete that one row and not the selection.
    m_singleRow.reset();
    // Folders are asked for separately because an empty folder yields no points and yet can be
    // deleted.
    if (!selectedInterestPoints().isEmpty() || !selectedFolders().isEmpty())
        assist->showAlearDelete();
    else
        assist->showNoSelectedAlert();
}

void NewLocalInterestPointViewController::sureDelete(UIInterestPointAssistObject *, bool sure)
{
    if (!sure)
        return;
    if (m_singleRow)
        deleteForSide();
    else
        deleteSelectedItems(true);
}

// A refused point does not stop the others; all are tried and at most one message is shown. A
// missing store counts as a refusal.
void NewLocalInterestPointViewController::removeFromMap(const InterestPointList &points)
{
    auto manager = store();
    bool refused = !manager;
    for (const InterestPointDataPtr &point : points) {
        if (manager && !LocalPointStoreActions::setPointOnMap(*manager, SettingManager::defaultManager(), point, false))
            refused = true;
    }
    if (refused)
        showMessage(text("保存失败"));
}

void NewLocalInterestPointViewController::deleteForSide()
{
    // The list may have changed while the alert was open, so the remembered row is checked again
    // before use.
    if (!m_singleRow || *m_singleRow <= 0 || *m_singleRow >= m_items.size())
        return;
    const int row = *m_singleRow;
    const LocalPointListEntry entry = m_items.at(row);
    // Cleared before the deletion starts, so the row number is gone whether the store agrees or
    // refuses.
    m_singleRow.reset();
    auto manager = store();
    // A missing store makes this false as well, and the user gets the same failure message. The
    // row leaves the list only after the store has deleted the entry.
    const bool deleted = manager
                         && (entry.isFolder() ? LocalPointStoreActions::deleteFolder(*manager, entry.folder->directory())
                                              : entry.isPoint() && LocalPointStoreActions::deletePoint(*manager, entry.point));
    if (!deleted) {
        showMessage(text("删除失败"));
        return;
    }
    removeRows({row});
    updateTitle();
}

// Works through the ticked rows one by one, so a refusal by the store affects that row alone. With
// deleteCache false the store is left untouched and the rows merely leave the list.
void NewLocalInterestPointViewController::deleteSelectedItems(bool deleteCache)
{
    QList<int> rows;
    bool refused = false;
    auto manager = store();
    // Starts at 1 to pass over the breadcrumb. Rows are only collected here, since removing them
    // inside the loop would shift the ones still to be visited.
    for (int i = 1; i < m_items.size(); ++i) {
        const LocalPointListEntry &entry = m_items.at(i);
        const bool checked = (entry.isFolder() && entry.folder->isChecked()) || (entry.isPoint() && entry.point->isChecked());
        if (!checked)
            continue;
        if (deleteCache) {
            // A row the store kept stays listed.
            const bool deleted = manager
                                 && (entry.isFolder() ? LocalPointStoreActions::deleteFolder(*manager, entry.folder->directory())
                                                      : LocalPointStoreActions::deletePoint(*manager, entry.point));
            if (!deleted) {
                refused = true;
                continue;
            }
        }
        rows.append(i);
    }
    removeRows(rows);
    updateTitle();
    if (refused)
        showMessage(text("删除失败"));
    QPointer<NewLocalInterestPointViewController> self(this);
    // Leaving editing mode waits 0.3 seconds, and cancelEditing waits another 0.25 before clearing
    // ticks, so rows the store refused to delete stay ticked for about 0.55 seconds.
    platform::Dispatch::after(0.3, [self] {
        if (self)
            self->cancelEditing();
    }, this);
}

// Takes rows out of m_items and the table together, so that the row count the table asks for
// matches what it was told. Rows must be valid and without duplicates.
void NewLocalInterestPointViewController::removeRows(QList<int> rows)
{
    // Highest first, so earlier removals do not shift later ones. For rows 2 and 4, row 4 goes
    // first and row 2 is still in place; the other way round, the old row 4 would have moved to 3
    // and the wrong entry would go.
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    QList<platform::IndexPath> paths;
    for (int row : std::as_const(rows)) {
        m_items.removeAt(row);
        paths.append({0, row});
    }
    if (m_tableView && !paths.isEmpty()) {
        m_tableView->beginUpdates();
        m_tableView->deleteRowsAtIndexPaths(paths);
        m_tableView->endUpdates();
    }
    // Also runs when nothing was removed; after the last entry goes, only the breadcrumb is left
    // and the empty notice appears.
    showEmptyStateIfNeeded();
}

// ---- adding a point

void NewLocalInterestPointViewController::addPointItemClick(UIInterestPointAssistObject *, QToolButton *)
{
    auto *picker = new NewPoiPickerViewController;
    picker->setPoiDelegate(this);
    QPointer<NewPoiPickerViewController> guard(picker);
    // Same protection as for the folder editor: a picker that outlives this screen loses its
    // delegate.
    connect(this, &QObject::destroyed, picker, [guard] {
        if (guard)
            guard->setPoiDelegate(nullptr);
    });
    assistObject()->currentNaviController()->presentViewController(NavigationBarConfit::initWithRootViewController(picker, true), true);
}

void NewLocalInterestPointViewController::didSaveInterestPointData(NewPoiPickerViewController *, const InterestPointDataPtr &point)
{
    // The point is stored already; a refused move leaves it in the top folder, where the list
    // shows it.
    if (auto manager = store(); manager && point && m_currentDirectory && !manager->movePointsToDirectory({point}, m_currentDirectory))
        showMessage(text("移动失败"));
}

// ---- table

int NewLocalInterestPointViewController::numberOfRowsInSection(platform::TableView *, int)
{
    // Includes the breadcrumb, so an empty folder still has one row.
    return int(m_items.size());
}

platform::TableViewCell *NewLocalInterestPointViewController::cellForRowAtIndexPath(platform::TableView *tableView,
                                                                                     const platform::IndexPath &indexPath)
{
    const LocalPointListEntry &entry = m_items.at(indexPath.row);
    if (entry.kind == LocalPointListEntry::Kind::Breadcrumb) {
        // The static_cast holds only because each identifier is used for a single cell class;
        // sharing one between classes would give a cell of the wrong type.
        auto *cell = static_cast<DirectoryCell *>(tableView->dequeueReusableCellWithIdentifier(kTitleCellId));
        if (!cell) {
            cell = new DirectoryCell(kTitleCellId);
            cell->setTitle(text("我的兴趣点"));
        }
        // The title is set once when the cell is made, but the path has to be set on every use,
        // since a reused cell still carries its old content.
        cell->setItems(m_directoryItems);
        return cell;
    }
    if (entry.isFolder()) {
        auto *cell = static_cast<NewFolderCell *>(tableView->dequeueReusableCellWithIdentifier(kFolderCellId));
        if (!cell) {
            cell = new NewFolderCell(kFolderCellId);
            cell->setFileTypeName(text("兴趣点"));
            cell->setDelegate(this);
        }
        cell->setFolder(MyFolder::summaryOf(entry.folder));
        return cell;
    }
    auto *cell = static_cast<NewInterestPointCell *>(tableView->dequeueReusableCellWithIdentifier(kPointCellId));
    if (!cell) {
        cell = new NewInterestPointCell(kPointCellId);
        cell->setPointCellType(0);
        cell->setDelegate(this);
    }
    cell->setInterestPointData(entry.point);
    return cell;
}

double NewLocalInterestPointViewController::heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &indexPath)
{
    // A row beyond the list gets a plain height instead of an out-of-range read.
    if (indexPath.row >= m_items.size())
        return 44;
    const LocalPointListEntry &entry = m_items.at(indexPath.row);
    if (entry.kind == LocalPointListEntry::Kind::Breadcrumb)
        return kBreadcrumbRowHeight;
    return entry.isFolder() ? kFolderRowHeight : NewInterestPointCell::kRowHeight;
}

bool NewLocalInterestPointViewController::canEditRowAtIndexPath(platform::TableView *tableView,
                                                                const platform::IndexPath &indexPath)
{
    return tableView->isEditing() && indexPath.row > 0 && indexPath.row < m_items.size();
}

platform::TableViewCell::EditingStyle NewLocalInterestPointViewController::editingStyleForRowAtIndexPath(platform::TableView *,
                                                                                                          const platform::IndexPath &)
{
    // No delete or insert control is shown; rows are chosen by tapping, which goes through
    // didSelectRowAtIndexPath to toggleRow.
    return platform::TableViewCell::EditingStyle::None;
}

void NewLocalInterestPointViewController::didSelectRowAtIndexPath(platform::TableView *tableView,
                                                                  const platform::IndexPath &indexPath)
{
    // The assist object's flag decides what a tap means: ticking the row in editing mode, opening
    // it otherwise.
    if (assistObject()->isEditting()) {
        tableView->deselectRowAtIndexPath(indexPath, false);
        toggleRow(indexPath.row);
        return;
    }
    tableView->deselectRowAtIndexPath(indexPath, true);
    if (indexPath.row <= 0 || indexPath.row >= m_items.size())
        return;
    // A copy, so the folder or point stays alive and valid even if m_items changes while the next
    // screen opens.
    const LocalPointListEntry entry = m_items.at(indexPath.row);
    if (entry.isFolder()) {
        auto *sub = new NewLocalInterestPointViewController;
        // The folder has to be set before the view loads, or the new screen would start in the top
        // folder. The filter is handed down too, so a filtered list stays filtered one level
        // deeper.
        sub->setCurrentDirectory(entry.folder->directory());
        sub->assistObject()->setCurFiltMenuId(assistObject()->curFiltMenuId());
        sub->setHidesBottomBarWhenPushed(true);
        // Only a navigation controller can take over the new screen; without one it has no owner
        // and is deleted here.
        if (platform::NavigationController *navigation = assistObject()->currentNaviController()->navigationController())
            navigation->pushViewController(sub, true);
        else
            delete sub;
        return;
    }
    if (entry.isPoint())
        openPoint(entry.point);
}

void NewLocalInterestPointViewController::openPoint(const InterestPointDataPtr &point)
{
    platform::NavigationController *navigation = assistObject()->currentNaviController()->navigationController();
    // Checked before the detail screen is created, so nothing is left without an owner when it
    // cannot be pushed.
    if (!navigation || !point)
        return;
    auto *detail = new LocalPointDetailViewController;
    detail->setPointData(point);
    navigation->pushViewController(detail, true);
}

// ---- lifecycle

void NewLocalInterestPointViewController::viewDidLoad()
{
    platform::ViewController::viewDidLoad();
    view()->setAutoFillBackground(true);
    QPalette palette = view()->palette();
    palette.setColor(QPalette::Window, Palette::color(PaletteRole::Background));
    view()->setPalette(palette);
    m_tableView = new platform::TableView(platform::TableView::Style::Grouped, view());
    m_tableView->setBackgroundColor(Palette::color(PaletteRole::Background));
    // Needed for ticking: in editing mode the table would otherwise not report taps to
    // didSelectRowAtIndexPath.
    m_tableView->setAllowsSelectionDuringEditing(true);
    m_searchBar = new QLineEdit;
    m_searchBar->setPlaceholderText(KRLocalizedString(QStringLiteral("search")));
    // The field serves as a button: it takes no text and no focus, and eventFilter turns a click
    // on it into opening the search screen.
    m_searchBar->setReadOnly(true);
    m_searchBar->setFocusPolicy(Qt::NoFocus);
    m_searchBar->setStyleSheet(QStringLiteral("QLineEdit { background: white; border: 6px solid %1;"
                                              " border-radius: 10px; padding: 0 8px; }").arg(Palette::css(PaletteRole::FieldBackground)));
    auto *header = new QWidget;
    header->setFixedHeight(44);
    // A provisional width; viewDidLayoutSubviews stretches the header and the search field to the
    // real width of the view.
    header->resize(375, 44);
    header->setStyleSheet(QStringLiteral("background: %1;").arg(Palette::css(PaletteRole::BarBackground)));
    m_searchBar->setParent(header);
    m_searchBar->setGeometry(0, 0, 375, 44);
    m_searchBar->installEventFilter(this);
    m_tableView->setTableHeaderView(header);
    m_tableView->setDataSource(this);
    m_tableView->setTableDelegate(this);
    // The folder is needed already here for the title, before viewWillAppear fills the list
    // through updateData.
    if (!m_currentDirectory && store())
        m_currentDirectory = store()->interestPointTopDirectory();
    assistObject()->setupLocalTabBar();
    assistObject()->setupNoramlNavi(true);
    if (m_currentDirectory)
        setTitle(m_currentDirectory->name());
    viewDidLayoutSubviews();
}

void NewLocalInterestPointViewController::viewDidLayoutSubviews()
{
    // Layout may be asked for before viewDidLoad has created the table.
    if (!m_tableView)
        return;
    m_tableView->setGeometry(NavigationBarConfit::contentRect(this));
    if (QWidget *header = m_tableView->tableHeaderView()) {
        header->resize(view()->width(), 44);
        m_searchBar->setGeometry(0, 0, view()->width(), 44);
    }
    assistObject()->updateFrame();
}

void NewLocalInterestPointViewController::viewWillAppear(bool animated)
{
    platform::ViewController::viewWillAppear(animated);
    // The lock holds for one appearance only: it is cleared here, and the next time the folder is
    // read again. The visible rows are still redrawn, since their points may have changed
    // meanwhile.
    if (m_lockUpdate) {
        m_lockUpdate = false;
        if (m_tableView)
            m_tableView->reloadData();
        return;
    }
    updateData();
}

void NewLocalInterestPointViewController::showMessage(const QString &message)
{
    ViewProgress::showMessage(assistObject()->currentNaviController()->view(), message);
}

bool NewLocalInterestPointViewController::eventFilter(QObject *watched, QEvent *event)
{
    // Acts on release and consumes the event, so the field itself does not handle it. Other
    // events, and those of other objects, go on to the base class.
    if (event->type() == QEvent::MouseButtonRelease && watched == m_searchBar) {
        searchBarShouldBeginEditing();
        return true;
    }
    return platform::ViewController::eventFilter(watched, event);
}

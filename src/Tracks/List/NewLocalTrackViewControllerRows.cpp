// Actions on single rows of the local track list: swipe menus, the single-row delete, new
// and renamed folders, the import help and the sheet of a track whose backup is under way.

#include "Controls/Style/Palette.h"
#include "Tracks/List/NewLocalTrackViewController.h"

#include "Controls/Menus/LYTActionSheet.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Screens/NavigationBarConfit.h"
#include "Map/ToolItems/CommonTrackSettingItem.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/NavigationController.h"
#include "Tracks/Backup/TrackBackUpManager.h"
#include "Tracks/Import/QXImportTrackHelpViewController.h"
#include "Tracks/List/LocalTrackStoreActions.h"
#include "Tracks/List/TrackListNotifications.h"
#include "Tracks/Store/TrackDataManager.h"

#include <QToolButton>

namespace {

// Handles actions that touch one row at a time, with row numbers used directly as m_items indexes
// and row 0 kept out of menus and deletes. A delete chosen in a swipe menu first passes the busy
// checks, then parks its path in m_singleIndexPath while the confirmation is open, and the
// deletion reads that path back. Creating and renaming a folder share one editor screen, which
// calls back here to check the name against the store and then to save it. Backup actions change
// the task or the status mark of a track and then redraw the table.
constexpr int kListSection = 1;
const QColor kMenuOrange = Palette::color(PaletteRole::WarningOrange);
const QColor kMenuRed = Palette::color(PaletteRole::Danger);

using platform::keytext::text;

} // namespace

// With 5 entries, rows 1 to 4 of the list section get a menu. A table in editing mode offers none,
// so swipe actions and selection marks do not mix.
bool NewLocalTrackViewController::canShowMenuAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath)
{
    return !tableView->isEditing() && indexPath.section == kListSection && indexPath.row > 0
           && indexPath.row < m_items.size();
}

// The order of the items is a contract with didSelectMenuAtIndex, which only receives a position.
// For a folder 0 is rename and 1 is delete, while for a track the single item 0 is delete.
std::optional<QList<MenuCellItem>> NewLocalTrackViewController::menuItemsAtIndexPath(platform::TableView *,
                                                                                     const platform::IndexPath &indexPath)
{
    if (indexPath.row <= 0 || indexPath.row >= m_items.size())
        return std::nullopt;
    if (m_items.at(indexPath.row).isFolder())
        return QList<MenuCellItem>{{text("编辑"), kMenuOrange}, {text("删除"), kMenuRed}};
    return QList<MenuCellItem>{{text("删除"), kMenuRed}};
}

void NewLocalTrackViewController::didSelectMenuAtIndex(platform::TableView *, quint64 index, const platform::IndexPath &indexPath)
{
    if (indexPath.row <= 0 || indexPath.row >= m_items.size())
        return;
    const LocalTrackListEntry entry = m_items.at(indexPath.row);
    auto manager = store();
    if (!manager)
        return;
    if (entry.isFolder()) {
        if (index == 0) {
            mendFolderNameAtIndexPath(indexPath);
            return;
        }
        // Sub-folders count too: a busy track anywhere below keeps the folder.
        if (const KorvaTrackInfoPtr busy = LocalTrackStoreActions::firstBusyTrackBelow(*manager, entry.folder->directory())) {
            // The two reasons for being busy get different texts: a recording track must first be
            // finished, a backup only has to be waited for.
            showMessage(busy->isRecording() ? text("正在续航的轨迹不能删除") : text("轨迹正在备份，请稍后再试！"),
                        busy->isRecording() ? kMessageDuration : -1);
            return;
        }
        // Must be set before the confirmation appears, because sureDelete takes a stored path as
        // the sign that one row, not the selection, is to be deleted.
        m_singleIndexPath = indexPath;
        trackAssistObject()->showAlearDelete();
        return;
    }
    // A null result passes both checks below, so a row whose track can no longer be found can
    // still be confirmed and removed.
    const KorvaTrackInfoPtr track = trackInfoFromURL(entry.text);
    m_singleIndexPath = indexPath;
    if (track && track->isRecording()) {
        showMessage(text("正在续航的轨迹不能删除"), kMessageDuration);
        return;
    }
    if (track && LocalTrackStoreActions::isUploading(track)) {
        showMessage(text("轨迹正在备份，请稍后再试！"));
        return;
    }
    trackAssistObject()->showAlearDelete();
}

// Runs after the user has confirmed. The path was stored earlier, so its range is tested again
// against the present m_items before it is used.
void NewLocalTrackViewController::deleteForSide()
{
    if (!m_singleIndexPath || m_singleIndexPath->row <= 0 || m_singleIndexPath->row >= m_items.size())
        return;
    const int row = m_singleIndexPath->row;
    // Taken by value, because the slot in m_items is removed further down.
    const LocalTrackListEntry entry = m_items.at(row);
    auto manager = store();
    if (!manager)
        return;
    if (entry.isFolder())
        LocalTrackStoreActions::deleteDirectory(*manager, entry.folder->directory());
    else if (const KorvaTrackInfoPtr track = trackInfoFromURL(entry.text)) {
        if (!LocalTrackStoreActions::deleteTrack(*manager, track)) {
            // The track is still stored: its row stays.
            ViewProgress::showMessageWithStatus(view(), KRLocalizedString(QStringLiteral("删除失败")), MessageStatus::Error);
            // A path left behind would make the next confirmed batch delete look like a single-row
            // one.
            m_singleIndexPath.reset();
            return;
        }
    }
    // The entry leaves m_items before the table is told, so that the row count agrees with the
    // data when the update block ends.
    m_items.removeAt(row);
    m_tableView->beginUpdates();
    m_tableView->deleteRowsAtIndexPaths({{kListSection, row}});
    m_tableView->endUpdates();
    m_singleIndexPath.reset();
    updateTitle();
    showEmptyStateIfNeeded();
    platform::NotificationCenter::defaultCenter().post(kUpdateMainTrackUploadSettingItem);
}

// ---- folders

qsizetype NewLocalTrackViewController::indexOfDictoryWithTitle(const QString &title) const
{
    // Compares exact names, including case, and returns the first match. Only folders in the
    // displayed list are seen, unlike the store query in isValidText.
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        if (m_items.at(i).isFolder() && m_items.at(i).folder->directory()->name() == title)
            return i;
    }
    return -1;
}

void NewLocalTrackViewController::createFolderItemClick(UITrackAssistObject *, QToolButton *item)
{
    // An empty value, a false mend flag and no path together mark the editor as creating a folder.
    // The title follows the tapped button, with a fixed text when there is none.
    openFolderEditor(item ? item->text() : text("新建文件夹"), QString(), false, std::nullopt);
}

void NewLocalTrackViewController::mendFolderNameAtIndexPath(const platform::IndexPath &indexPath)
{
    // The row must already be in range, since at() does not accept any other; didSelectMenuAtIndex
    // checks it before calling.
    const LocalTrackListEntry &entry = m_items.at(indexPath.row);
    if (entry.isFolder())
        openFolderEditor(text("修改文件名"), entry.folder->directory()->name(), true, indexPath);
}

void NewLocalTrackViewController::openFolderEditor(const QString &title, const QString &value, bool mend,
                                                   const std::optional<platform::IndexPath> &indexPath)
{
    auto *editor = new SettingTitleViewController;
    editor->setTitle(title);
    editor->setText(value);
    editor->setIsMend(mend);
    editor->setIndexPath(indexPath);
    editor->setTextCanEmpty(false);
    editor->setDelegate(this);
    QPointer<NewLocalTrackViewController> self(this);
    QPointer<SettingTitleViewController> guard(editor);
    // Cuts the delegate when this list goes away first, so the editor does not call back into a
    // destroyed object. With the editor as context, Qt drops the connection if the editor goes
    // first.
    connect(this, &QObject::destroyed, editor, [guard] {
        if (guard)
            guard->setDelegate(nullptr);
    });
    trackAssistObject()->currentNaviController()->presentViewController(NavigationBarConfit::initWithRootViewController(editor, true), true);
}

bool NewLocalTrackViewController::isValidText(SettingTitleViewController *screen, const QString &value)
{
    auto manager = store();
    if (!manager)
        return false;
    // didSaveWithText trims in the same way, so the name tested is the name stored: " Trip " is
    // checked and saved as "Trip".
    const QString name = value.trimmed();
    if (name.isEmpty())
        return false;
    // A rename is refused like a new folder when a sibling has the name; keeping its own name
    // is fine. The store is asked, so folders hidden by a type filter count too.
    KRDirectoryPtr except;
    // If the path is out of range or no longer names a folder, except stays null and no sibling is
    // exempt from the comparison.
    if (screen->isMend() && screen->indexPath() && screen->indexPath()->row < m_items.size()
        && m_items.at(screen->indexPath()->row).isFolder())
        except = m_items.at(screen->indexPath()->row).folder->directory();
    return !LocalTrackStoreActions::hasSubDirectoryNamed(*manager, m_currentDirectory, name, except);
}

QString NewLocalTrackViewController::settingTitleViewController(SettingTitleViewController *)
{
    return text("该文件夹已经存在!");
}

void NewLocalTrackViewController::didSaveWithText(SettingTitleViewController *screen, const QString &value,
                                                  const std::optional<platform::IndexPath> &indexPath)
{
    auto manager = store();
    if (!manager)
        return;
    const QString name = value.trimmed();
    if (screen->isMend()) {
        // The row is looked up again at saving time. When it no longer holds a folder nothing is
        // renamed, but the list is still rebuilt below.
        if (indexPath && indexPath->row < m_items.size() && m_items.at(indexPath->row).isFolder()) {
            const KRDirectoryPtr folder = m_items.at(indexPath->row).folder->directory();
            folder->setName(name);
            manager->renameDirectory(folder, name);
        }
    } else {
        // The parent is the same directory whose sub-folders isValidText searched for the name.
        manager->createDirectoryWithName(name, m_currentDirectory, false);
    }
    updateData();
}

void NewLocalTrackViewController::importItemClick(UITrackAssistObject *, QToolButton *)
{
    if (platform::NavigationController *navigation = trackAssistObject()->currentNaviController()->navigationController())
        navigation->pushViewController(new QXImportTrackHelpViewController, true);
}

// ---- backup rows

void NewLocalTrackViewController::queryBackupActions(const KorvaTrackInfoPtr &track)
{
    // The position in this list decides the action in the callback: 0 cancels the backup, and 1
    // exists only while the status is 4.
    QList<ActionSheetItem> items{ActionSheetItem(text("取消备份"))};
    if (track->trackBackUpMarkStatus() == 4)
        items.append(ActionSheetItem(text("重新备份")));
    auto *sheet = new LYTActionSheet(QString(), text("取消"), items);
    m_actionSheet = sheet;
    QPointer<NewLocalTrackViewController> self(this);
    // Held weakly, so an open sheet does not keep the track alive. If the track or this list is
    // gone when a button is tapped, the tap does nothing.
    std::weak_ptr<KorvaTrackInfo> held = track;
    sheet->showInView(trackAssistObject()->currentNaviController()->view(), [self, held](qint64 index) {
        const KorvaTrackInfoPtr chosen = held.lock();
        if (!self || !chosen)
            return;
        if (index == 0)
            self->stopUploadForTrack(chosen);
        else if (index == 1)
            self->doActionWithUploadStatus(chosen);
    });
}

void NewLocalTrackViewController::stopUploadForTrack(const KorvaTrackInfoPtr &track)
{
    TrackBackUpManager::sharedInstance().removeBackUpTaskForTrack(track);
    m_selectedBackupIndexPath.reset();
    m_tableView->reloadData();
}

void NewLocalTrackViewController::doActionWithUploadStatus(const KorvaTrackInfoPtr &track)
{
    // The status is tested again because it may have changed while the sheet was open. In that
    // case only the selected row is forgotten and the table redrawn.
    if (track->trackBackUpMarkStatus() == 4) {
        // The mark goes from 4 to 3 and is saved before the unfinished tasks are resumed, so the
        // resumed work does not meet the old mark.
        track->setTrackBackUpMarkStatus(3);
        if (auto manager = store())
            manager->saveTrackRecord(track);
        TrackBackUpManager::sharedInstance().resumUnfinishedTasks();
    }
    m_selectedBackupIndexPath.reset();
    m_tableView->reloadData();
}

void NewLocalTrackViewController::updateUploadStatus(TrackListCell *, qint8 status)
{
    if (status == 2)
        platform::NotificationCenter::defaultCenter().post(kUploadTrackSuccess);
    // The refresh runs for every status, while the success notification above is tied to status 2.
    setUpdateType(1);
    refreshCellWithIndexArr();
}

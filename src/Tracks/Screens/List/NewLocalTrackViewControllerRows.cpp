// Actions on single rows of the local track list: swipe menus, the single-row delete, new
// and renamed folders, the import help and the sheet of a track whose backup is under way.

#include "Controls/Style/Palette.h"
#include "Tracks/Screens/List/NewLocalTrackViewController.h"

#include "Controls/Menus/LYTActionSheet.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Screens/NavigationBarConfit.h"
#include "Map/Kit/ToolItems/CommonTrackSettingItem.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/NavigationController.h"
#include "Tracks/Screens/Import/QXImportTrackHelpViewController.h"

#include <QToolButton>

namespace {

// Matches the section layout of the table: section 0 belongs to the cloud downloads, so rows of
// the local list are addressed in section 1.
constexpr int kListSection = 1;
const QColor kMenuOrange = Palette::color(PaletteRole::AccentOrange);
const QColor kMenuRed = Palette::color(PaletteRole::Danger);

using platform::keytext::text;

} // namespace

// Row numbers double as indexes into m_logic->items(). Row 0 is left without a menu, so a list of
// five entries offers one on rows 1 to 4. Rows of the download section and a table in selection
// mode get none.
bool NewLocalTrackViewController::canShowMenuAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath)
{
    return !tableView->isEditing() && indexPath.section == kListSection && indexPath.row > 0
           && indexPath.row < m_logic->items().size();
}

std::optional<QList<MenuCellItem>> NewLocalTrackViewController::menuItemsAtIndexPath(platform::TableView *,
                                                                                     const platform::IndexPath &indexPath)
{
    if (indexPath.row <= 0 || indexPath.row >= m_logic->items().size())
        return std::nullopt;
    // The order of these items is a contract with didSelectMenuAtIndex, which sees just the index:
    // 0 on a folder means edit and 1 delete, while on a track 0 already means delete. Reordering
    // them here without changing that method would turn an edit into a delete.
    if (m_logic->items().at(indexPath.row).isFolder())
        return QList<MenuCellItem>{{text("编辑"), kMenuOrange}, {text("删除"), kMenuRed}};
    return QList<MenuCellItem>{{text("删除"), kMenuRed}};
}

void NewLocalTrackViewController::didSelectMenuAtIndex(platform::TableView *, quint64 index, const platform::IndexPath &indexPath)
{
    // The index path was made when the menu opened, so the row is checked once more before at()
    // reads it.
    if (indexPath.row <= 0 || indexPath.row >= m_logic->items().size() || !m_logic->store())
        return;
    const bool folder = m_logic->items().at(indexPath.row).isFolder();
    if (folder && index == 0) {
        mendFolderNameAtIndexPath(indexPath);
        return;
    }
    const LocalTrackListLogic::Refusal refusal = m_logic->deleteRefusal(indexPath.row);
    // A refused track row still remembers the row; a refused folder does not.
    if (!folder || refusal == LocalTrackListLogic::Refusal::None)
        m_singleIndexPath = indexPath;
    if (refusal != LocalTrackListLogic::Refusal::None) {
        showRefusal(refusal, false);
        return;
    }
    // Nothing is deleted yet. Once the user confirms, sureDelete finds m_singleIndexPath set and
    // runs deleteForSide instead of the batch delete.
    trackAssistObject()->showAlearDelete();
}

// Shared by the swipe delete, which passes false, and by tapping a row in selection mode, which
// passes true; the flag just picks the wording. None shows nothing.
void NewLocalTrackViewController::showRefusal(LocalTrackListLogic::Refusal refusal, bool selecting)
{
    switch (refusal) {
    case LocalTrackListLogic::Refusal::Recording:
        showMessage(selecting ? text("正在续航的轨迹不能选择") : text("正在续航的轨迹不能删除"), kMessageDuration);
        break;
    case LocalTrackListLogic::Refusal::BackingUp:
        if (selecting)
            showMessage(text("正在备份的轨迹不能选择"), kMessageDuration);
        else
            showMessage(text("轨迹正在备份，请稍后再试！"));
        break;
    case LocalTrackListLogic::Refusal::None:
        break;
    }
}

// Second half of the swipe delete, run by sureDelete for the row didSelectMenuAtIndex remembered.
// The bounds are tested again because the confirmation came in between.
void NewLocalTrackViewController::deleteForSide()
{
    if (!m_singleIndexPath || m_singleIndexPath->row <= 0 || m_singleIndexPath->row >= m_logic->items().size()
        || !m_logic->store())
        return;
    const int row = m_singleIndexPath->row;
    // The logic deletes first and the table follows on success, so a failure leaves the row on
    // screen together with its track.
    if (!m_logic->deleteRow(row)) {
        // The track is still stored: its row stays.
        ViewProgress::showMessageWithStatus(view(), KRLocalizedString(QStringLiteral("删除失败")), MessageStatus::Error);
        m_singleIndexPath.reset();
        return;
    }
    m_tableView->beginUpdates();
    m_tableView->deleteRowsAtIndexPaths({{kListSection, row}});
    m_tableView->endUpdates();
    // Forgetting the row matters: a path left here would send the next confirmed delete back to
    // this method.
    m_singleIndexPath.reset();
    updateTitle();
    showEmptyStateIfNeeded();
    platform::NotificationCenter::defaultCenter().post(kUpdateMainTrackUploadSettingItem);
}

// ---- folders

qsizetype NewLocalTrackViewController::indexOfDictoryWithTitle(const QString &title) const
{
    const QList<LocalTrackListEntry> &items = m_logic->items();
    // The comparison is exact, including case, and the first match wins. Tracks are skipped even
    // if they bear the same name; -1 means no folder matches.
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (items.at(i).isFolder() && items.at(i).folder->directory()->name() == title)
            return i;
    }
    return -1;
}

void NewLocalTrackViewController::createFolderItemClick(UITrackAssistObject *, QToolButton *item)
{
    // The button's own caption becomes the editor's title, with a fixed one when there is no
    // button. With mend false and no index path, saving creates a folder.
    openFolderEditor(item ? item->text() : text("新建文件夹"), QString(), false, std::nullopt);
}

// The caller must pass a row inside the list, as at() does not check it; didSelectMenuAtIndex has
// done so. A track row opens nothing.
void NewLocalTrackViewController::mendFolderNameAtIndexPath(const platform::IndexPath &indexPath)
{
    const LocalTrackListEntry &entry = m_logic->items().at(indexPath.row);
    if (entry.isFolder())
        openFolderEditor(text("修改文件名"), entry.folder->directory()->name(), true, indexPath);
}

// One editor serves both creating and renaming. The mend flag and the index path stored in it are
// read back by isValidText and didSaveWithText to tell the two apart.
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
    // The editor can outlive this screen, so its delegate is cleared when the screen is destroyed.
    // With the editor as the connection's context, the link also ends if the editor goes first.
    connect(this, &QObject::destroyed, editor, [guard] {
        if (guard)
            guard->setDelegate(nullptr);
    });
    trackAssistObject()->currentNaviController()->presentViewController(NavigationBarConfit::initWithRootViewController(editor, true), true);
}

bool NewLocalTrackViewController::isValidText(SettingTitleViewController *screen, const QString &value)
{
    // Stays empty for a new folder. For a rename it tells the logic which row is being changed
    // while it looks for a clash.
    std::optional<int> renameRow;
    if (screen->isMend() && screen->indexPath())
        renameRow = screen->indexPath()->row;
    return m_logic->isFolderNameFree(value, renameRow);
}

// Supplies the wording for a name already taken, the case isValidText tests for.
QString NewLocalTrackViewController::settingTitleViewController(SettingTitleViewController *)
{
    return text("该文件夹已经存在!");
}

void NewLocalTrackViewController::didSaveWithText(SettingTitleViewController *screen, const QString &value,
                                                  const std::optional<platform::IndexPath> &indexPath)
{
    if (!m_logic->store())
        return;
    // A rename without an index path counts as failed and does not reach the logic; a new folder
    // needs no path. The list is refreshed after either outcome.
    const bool saved = screen->isMend() ? indexPath && m_logic->saveFolder(value, indexPath->row) : m_logic->saveFolder(value);
    if (!saved)
        ViewProgress::showMessageWithStatus(view(), text("保存失败"), MessageStatus::Error);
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
    // dropStaleDownloadSheet hides m_actionSheet once the selected download has left the queue.
    // With an old selection still set, it could close this backup sheet.
    m_selectedDownloadTask.reset(); // the sheet shown now is not a download's
    const QList<LocalTrackListLogic::BackupAction> actions = m_logic->backupActions(track);
    QList<ActionSheetItem> items;
    for (LocalTrackListLogic::BackupAction action : actions)
        items.append(ActionSheetItem(action == LocalTrackListLogic::BackupAction::Cancel ? text("取消备份") : text("重新备份")));
    auto *sheet = new LYTActionSheet(QString(), text("取消"), items);
    m_actionSheet = sheet;
    QPointer<NewLocalTrackViewController> self(this);
    // A weak pointer, so an open sheet does not keep the track alive; a choice made after the
    // track is gone does nothing.
    std::weak_ptr<KorvaTrackInfo> held = track;
    sheet->showInView(trackAssistObject()->currentNaviController()->view(), [self, held, actions](qint64 index) {
        const KorvaTrackInfoPtr chosen = held.lock();
        // The index counts into the same list the items were built from. With two actions 0 and 1
        // are accepted, while a negative index or 2 is ignored.
        if (!self || !chosen || index < 0 || index >= actions.size())
            return;
        if (actions.at(index) == LocalTrackListLogic::BackupAction::Cancel)
            self->stopUploadForTrack(chosen);
        else
            self->doActionWithUploadStatus(chosen);
    });
}

void NewLocalTrackViewController::stopUploadForTrack(const KorvaTrackInfoPtr &track)
{
    m_logic->cancelBackup(track);
    m_selectedBackupIndexPath.reset();
    m_tableView->reloadData();
}

void NewLocalTrackViewController::doActionWithUploadStatus(const KorvaTrackInfoPtr &track)
{
    m_logic->retryBackup(track);
    m_selectedBackupIndexPath.reset();
    m_tableView->reloadData();
}

void NewLocalTrackViewController::updateUploadStatus(TrackListCell *, qint8 status)
{
    // The reported state reaches the logic before the refresh, so the rows are redrawn after it
    // has been taken in.
    m_logic->backupStateReported(status);
    setUpdateType(LocalTrackListLogic::Refresh::Reload);
    refreshCellWithIndexArr();
}

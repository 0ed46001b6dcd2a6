/*
 * Fills two switch rows from the auto-save settings and writes a toggle back to the setting of its
 * row. Cells hold no row number; a toggle comes in through the delegate call, and the table is
 * asked where that cell now stands. Row 0 is images and the other row videos, both when reading
 * and when writing.
 */
#include "Settings/Screens/MediaSettingViewController.h"

#include "Core/Setting/SettingManager.h"
#include "Platform/Foundation/Localization.h"

using platform::IndexPath;
using platform::TableView;

namespace {
const QString kCellIdentifier = QStringLiteral("MediaSettingCell");
}

MediaSettingViewController::MediaSettingViewController(QObject *parent)
    : UIBaseTableViewController(parent)
{
}

void MediaSettingViewController::viewDidLoad()
{
    UIBaseTableViewController::viewDidLoad();
    insetBelowTranslucentNavigationBar();
}

QString MediaSettingViewController::titleForHeaderInSection(TableView *, int)
{
    return KRLocalizedString(QString::fromUtf8("使用过程中拍摄的内容存储到系统相册"));
}

platform::TableViewCell *MediaSettingViewController::cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    // The cast gives null when there is no cell to reuse or it is of another type, and a new one
    // is made.
    auto *cell = dynamic_cast<MediaSettingCell *>(tableView->dequeueReusableCellWithIdentifier(kCellIdentifier));
    if (!cell)
        cell = new MediaSettingCell(platform::TableViewCell::Style::Default, kCellIdentifier);
    cell->setDelegate(this);
    const SettingManager &settings = SettingManager::defaultManager();
    const bool image = indexPath.row == 0;
    cell->textLabel()->setText(KRLocalizedString(QString::fromUtf8(image ? "图片" : "视频")));
    cell->setOn(image ? settings.enableAutoSaveImage() : settings.enableAutoSaveVideo());
    return cell;
}

void MediaSettingViewController::updateOn(MediaSettingCell *cell, bool on)
{
    const auto indexPath = tableView()->indexPathForCell(cell);
    // A cell the table cannot place has no row, so its toggle is dropped rather than stored under
    // the wrong setting.
    if (!indexPath)
        return;
    SettingManager &settings = SettingManager::defaultManager();
    if (indexPath->row == 0)
        settings.setEnableAutoSaveImage(on);
    else
        settings.setEnableAutoSaveVideo(on);
}

void MediaSettingViewController::didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
}

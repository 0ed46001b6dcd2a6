/*
 * Builds a table of track line widths and colours from a JSON resource, joining each row with the
 * value now stored in SettingManager. A tap pushes a width or colour screen that carries the row's
 * index path and has this controller as its delegate. The delegate call then updates the cached
 * row, stores the setting, reloads the table and posts the note that makes maps redraw. The cached
 * rows are copies, so a change must reach both the row and SettingManager; restoring the defaults
 * drops the cache instead and lets it be rebuilt.
 */
#include "Settings/Screens/TrackLineAndColorViewController.h"

#include "Controls/Forms/SettingCell.h"
#include "Controls/Forms/SettingView.h"
#include "Core/Setting/SettingManager.h"
#include "Map/Services/Overlays/TrackPolyline.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/NavigationController.h"
#include "Settings/Services/SettingsNotes.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonArray>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QPointer>

Q_LOGGING_CATEGORY(lcTrackLineSettings, "pendari.settings.trackline")

using platform::IndexPath;
using platform::TableView;

namespace {

const QString kCellIdentifier = QStringLiteral("cellIdentifier");

// The integer after the last "_" of a menu id; -1 when there is none.
int menuNumber(const QString &menuId)
{
    // "menuId_2_4" gives 4. Without an underscore lastIndexOf() is -1, so mid(0) tries the whole
    // text; toInt() clears ok when that is not a number.
    bool ok = false;
    const int n = menuId.mid(menuId.lastIndexOf(QLatin1Char('_')) + 1).toInt(&ok);
    return ok ? n : -1;
}

bool isWidthRow(const QString &menuId)
{
    return menuId == QLatin1String("menuId_1_1") || menuId == QLatin1String("menuId_1_2");
}

} // namespace

TrackLineAndColorViewController::TrackLineAndColorViewController(QObject *parent)
    : UIBaseTableViewController(parent)
{
    setStyle(TableView::Style::Grouped);
}

void TrackLineAndColorViewController::viewDidLoad()
{
    UIBaseTableViewController::viewDidLoad();
    insetBelowTranslucentNavigationBar();
    navigationItem()->setRightBarButtonItem(new platform::BarButtonItem(
        KRLocalizedString(QStringLiteral("set_line_color_default")), platform::BarButtonItem::Style::Plain,
        [this](platform::BarButtonItem *) { restoreDefaults(); }, this));
    tableView()->reloadData();
}

// Fills m_items on the first call and returns the same map until setItemsDictionary(std::nullopt)
// empties it. The returned reference points into m_items, so it must not be kept across that
// reset.
const QMap<int, QList<NSSettingObjectPtr>> &TrackLineAndColorViewController::itemsDictionary()
{
    if (m_items)
        return *m_items;
    // Set before the file is opened, so a failed read leaves an empty menu in the cache: the table
    // has no sections, and the warning is not repeated on each table callback.
    m_items.emplace();
    QFile file(QStringLiteral(":/plist/TrackLineAndColor.json"));
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcTrackLineSettings) << "no track line menu";
        return *m_items;
    }
    const QJsonObject menu = QJsonDocument::fromJson(file.readAll()).object();
    // Counting stops at the first missing number: with part1, part2 and part4 the menu has two
    // sections. Keys are stored from 0 to match the table's section numbers, so part1 becomes
    // section 0.
    for (int part = 1; menu.contains(QStringLiteral("part%1").arg(part)); ++part) {
        QList<NSSettingObjectPtr> rows;
        for (const QVariant &row : menu.value(QStringLiteral("part%1").arg(part)).toArray().toVariantList()) {
            auto object = std::make_shared<NSSettingObject>(row.toMap());
            object->setTitle(KRLocalizedString(object->title()));
            // A copy of the setting as it is now; later changes in SettingManager do not reach the
            // row by themselves.
            object->content = QVariant::fromValue(contentForMenuId(object->menuId));
            rows.append(object);
        }
        m_items->insert(part - 1, rows);
    }
    return *m_items;
}

QList<NSSettingObjectPtr> TrackLineAndColorViewController::itemsForSection(int section)
{
    // value() gives an empty list for an unknown section, and in itemAtIndexPath() a null pointer
    // for a row out of range. That is why the callers test the item before using it.
    return itemsDictionary().value(section);
}

NSSettingObjectPtr TrackLineAndColorViewController::itemAtIndexPath(const IndexPath &indexPath)
{
    return itemsForSection(indexPath.section).value(indexPath.row);
}

// Turns a menu id into the sample line its row shows. The height of lineSize is the stroke width:
// the width rows take it from the settings, while the colour rows use a fixed 3 and vary in
// colour.
NSLineInfo TrackLineAndColorViewController::contentForMenuId(const QString &menuId)
{
    const SettingManager &settings = SettingManager::defaultManager();
    if (menuId == QLatin1String("menuId_1_1"))
        return {QSizeF(100, settings.naviTrackLineWidth()), settings.naviTrackLineColorHex()};
    if (menuId == QLatin1String("menuId_1_2"))
        return {QSizeF(100, settings.otherTrackLineWidth()), QStringLiteral("0x5")};
    if (menuId == QLatin1String("menuId_2_1"))
        return {QSizeF(60, 3), settings.naviTrackLineColorHex()};
    if (menuId == QLatin1String("menuId_2_2"))
        return {QSizeF(60, 3), settings.recordTrackLineColorHex()};
    if (menuId == QLatin1String("menuId_2_3"))
        return {QSizeF(60, 3), settings.historyTrackLineColorHex()};
    // Numbers 1 to 3 of the second group are handled above, so loaded-track colours start at 4:
    // menuId_2_4 reads index 0 and menuId_2_13 index 9. An index outside the list gives an empty
    // string.
    return {QSizeF(60, 3), settings.loadTrackLineColorHexs().value(menuNumber(menuId) - 4)};
}

void TrackLineAndColorViewController::postNotification()
{
    platform::NotificationCenter::defaultCenter().post(kTrackDisplaySettingDidChangedNote);
}

int TrackLineAndColorViewController::numberOfSectionsInTableView(TableView *)
{
    return int(itemsDictionary().size());
}

int TrackLineAndColorViewController::numberOfRowsInSection(TableView *, int section)
{
    return int(itemsForSection(section).size());
}

platform::TableViewCell *TrackLineAndColorViewController::cellForRowAtIndexPath(TableView *tableView,
                                                                                 const IndexPath &indexPath)
{
    const NSSettingObjectPtr item = itemAtIndexPath(indexPath);
    const quint64 type = item ? item->settingType : 0;
    // The cell is constructed for one setting type, so the type is part of the reuse identifier;
    // otherwise a recycled cell could come back built for another type.
    const QString identifier = kCellIdentifier + QString::number(type);
    auto *cell = dynamic_cast<SettingCell *>(tableView->dequeueReusableCellWithIdentifier(identifier));
    if (!cell)
        cell = new SettingCell(platform::TableViewCell::Style::Default, identifier, type);
    cell->setAccessoryType(platform::TableViewCell::AccessoryType::DisclosureIndicator);
    cell->setSettingObject(item);
    return cell;
}

double TrackLineAndColorViewController::heightForRowAtIndexPath(TableView *, const IndexPath &indexPath)
{
    const NSSettingObjectPtr item = itemAtIndexPath(indexPath);
    return item ? item->cellHeight() : 44;
}

double TrackLineAndColorViewController::heightForFooterInSection(TableView *, int section)
{
    return section == int(itemsDictionary().size()) - 1 ? 40 : 0.01;
}

QString TrackLineAndColorViewController::titleForHeaderInSection(TableView *, int section)
{
    if (section == 0)
        return KRLocalizedString(QStringLiteral("set_track_lineWidth"));
    if (section == 1)
        return KRLocalizedString(QStringLiteral("set_track_color"));
    return {};
}

void TrackLineAndColorViewController::didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    const NSSettingObjectPtr item = itemAtIndexPath(indexPath);
    if (!item || !navigationController())
        return;
    const NSLineInfo line = item->content.value<NSLineInfo>();
    if (isWidthRow(item->menuId)) {
        auto *screen = new SettingLineWidthViewController;
        screen->setTitle(KRLocalizedString(QStringLiteral("set_track_lineWidth")));
        screen->setLineWidth(float(line.lineSize.height()));
        screen->setLineColorHex(line.colorHex);
        // The index path travels with the screen and is how the delegate call finds the row again.
        screen->setIndexPath(indexPath);
        screen->setDelegate(this);
        navigationController()->pushViewController(screen, true);
        return;
    }
    auto *picker = new SelectColorPickerViewController;
    picker->setTitle(item->title());
    picker->setColorStr(line.colorHex);
    picker->setIndexPath(indexPath);
    picker->setDelegate(this);
    navigationController()->pushViewController(picker, true);
}

void TrackLineAndColorViewController::lineWidthViewControllerDidSelectedWithValue(SettingLineWidthViewController *screen,
                                                                                   float value)
{
    // Detached first, so this controller takes one answer from each width screen. The index path
    // is still read from the screen below.
    screen->setDelegate(nullptr);
    const NSSettingObjectPtr item = itemAtIndexPath(screen->indexPath());
    if (!item)
        return;
    NSLineInfo line = item->content.value<NSLineInfo>();
    line.lineSize.setHeight(value);
    // value() returned a copy, so the changed line has to be put back into the variant for the row
    // to show it.
    item->content = QVariant::fromValue(line);
    SettingManager &settings = SettingManager::defaultManager();
    if (item->menuId == QLatin1String("menuId_1_1")) {
        settings.setNaviTrackLineWidth(value);
    } else if (item->menuId == QLatin1String("menuId_1_2")) {
        settings.setOtherTrackLineWidth(value);
        // The width for other lines is also the default stroke width of TrackPolyline, so both are
        // set together.
        TrackPolyline::setDefaultPolylineStrokeWidth(value);
    }
    tableView()->reloadRowsAtIndexPaths({screen->indexPath()});
    postNotification();
}

// Stores a picked colour for the row at the index path. The menu id decides which setting receives
// it, and ids outside the three fixed ones are treated as loaded-track colours.
void TrackLineAndColorViewController::setTrackColorAtIndexPath(const IndexPath &indexPath, const QString &color)
{
    const NSSettingObjectPtr item = itemAtIndexPath(indexPath);
    if (!item)
        return;
    NSLineInfo line = item->content.value<NSLineInfo>();
    line.colorHex = color;
    item->content = QVariant::fromValue(line);
    SettingManager &settings = SettingManager::defaultManager();
    const QString &menuId = item->menuId;
    if (menuId == QLatin1String("menuId_2_1")) {
        settings.setNaviTrackLineColorHex(color);
        // The navigation width row previews its line in the navigation colour.
        if (const NSSettingObjectPtr width = itemAtIndexPath({0, 0})) {
            // The width row is reached by position, so menuId_1_1 has to stay the first row of
            // part1 in the resource. The result matches what contentForMenuId() would build for it
            // from the stored settings.
            NSLineInfo widthLine = width->content.value<NSLineInfo>();
            widthLine.colorHex = color;
            width->content = QVariant::fromValue(widthLine);
        }
    } else if (menuId == QLatin1String("menuId_2_2")) {
        settings.setRecordTrackLineColorHex(color);
    } else if (menuId == QLatin1String("menuId_2_3")) {
        settings.setHistoryTrackLineColorHex(color);
    } else {
        QStringList colors = settings.loadTrackLineColorHexs();
        // The same offset as in contentForMenuId(): menuId_2_6 changes index 2. An id without a
        // number gives -1 - 4 = -5 and is turned away by the range check, as is a number past the
        // end of the list.
        const int index = menuNumber(menuId) - 4;
        if (index < 0 || index >= colors.size()) {
            qCWarning(lcTrackLineSettings).noquote() << "no loaded-track colour for row" << menuId;
            return;
        }
        colors[index] = color;
        settings.setLoadTrackLineColorHexs(colors);
    }
    // The whole table is reloaded because a navigation colour changes two rows in different
    // sections.
    tableView()->reloadData();
    postNotification();
}

void TrackLineAndColorViewController::restoreDefaults()
{
    auto *alert = new platform::AlertController(KRLocalizedString(QString::fromUtf8("确定要恢复默认值？")), QString(),
                                                platform::AlertController::Style::Alert);
    alert->addAction({KRLocalizedString(QString::fromUtf8("取消")), platform::AlertAction::Style::Cancel, {}});
    alert->addAction({KRLocalizedString(QString::fromUtf8("确定")), platform::AlertAction::Style::Default, {}});
    // The alert's completion may run after this controller is gone; the QPointer is null by then
    // and the answer is dropped.
    QPointer<TrackLineAndColorViewController> self(this);
    alert->setCompletion([self](int index) {
        if (self)
            self->restoreDefaultsAnswered(index);
    });
    presentViewController(alert, true);
}

void TrackLineAndColorViewController::restoreDefaultsAnswered(int buttonIndex)
{
    if (buttonIndex != 1)
        return;
    // The order matters: the settings are reset first, then the cached rows are dropped, and the
    // reload rebuilds them from the restored values. Reloading with the old cache would still show
    // the previous widths and colours.
    SettingManager::defaultManager().setTrackLineAndColorDefault();
    setItemsDictionary(std::nullopt);
    tableView()->reloadData();
    postNotification();
}

/*
 * Builds a table of map settings from row data objects whose blocks act on a tap or a toggle.
 * Switch rows read and write SettingManager directly by property name, while the other rows push a
 * further screen. The compass row makes a round trip: it pushes a choice screen with this object
 * as delegate, and the answer is stored, shown in the row and announced. Rows are made in
 * viewDidLoad, after which the table must be reloaded to show them.
 */
#include "Settings/Screens/MapSettingViewController.h"

#include "Controls/Cells/AKSwitchCellData.h"
#include "Core/Setting/SettingManager.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/NavigationController.h"
#include "Map/MapRoutes.h"
#include "Settings/Screens/ArrowSettingViewController.h"
#include "Settings/Screens/MapFontSettingViewController.h"
#include "Settings/Services/SettingsNotes.h"

#include <QPointer>

using platform::IndexPath;
using platform::TableView;

namespace {
using platform::keytext::text;
// The position in this array is the stored compass type and also the index the choice screen
// returns, so reordering it would change the meaning of saved settings.
const char *const kCompassItems[] = {"小指南针", "大指南针", "无叠加"};
} // namespace

MapSettingViewController::MapSettingViewController(QObject *parent)
    : CellDataTableViewController(parent)
{
    setStyle(TableView::Style::Grouped);
}

QString MapSettingViewController::compassText(qint64 compassType)
{
    return compassType >= 0 && compassType < 3 ? text(kCompassItems[compassType]) : QString();
}

void MapSettingViewController::viewDidLoad()
{
    CellDataTableViewController::viewDidLoad();
    tableView()->setTableFooterView(new QWidget);
    // The rows must exist before the reload, as the table is filled from cellDataArray.
    setupCellData();
    tableView()->reloadData();
}

// Takes charge of the screen passed in: it goes to the navigation controller, or is deleted here
// when there is none. Null is accepted because a route may return no screen.
void MapSettingViewController::push(platform::ViewController *screen, const QString &title)
{
    // A route without its screen has already told the user.
    if (!screen)
        return;
    screen->setTitle(title);
    if (platform::NavigationController *navigation = navigationController())
        navigation->pushViewController(screen, true);
    else
        delete screen;
}

void MapSettingViewController::setupCellData()
{
    // The blocks hold a guarded pointer, which turns null when this controller is destroyed, so a
    // block that outlives it does nothing.
    QPointer<MapSettingViewController> self(this);
    auto opener = [](const char *title, const QString &detail) {
        // The style depends on the detail text: 0 without one, 3 with one.
        auto row = AKTableViewCellData::cellDataWithTitle(text(title), detail, detail.isEmpty() ? 0 : 3, 1);
        row->height = 60;
        return row;
    };
    auto switchRow = [](const char *title, const char *detail, const char *property) {
        // Kept as a string of its own and captured by value, because the block runs long after
        // this function has returned.
        const QString name = QLatin1String(property);
        auto row = AKTableViewCellData::cellDataWithTitle<AKSwitchCellData>(text(title), text(detail), 3, 0);
        row->height = 60;
        row->on = SettingManager::defaultManager().valueForProperty(name).toBool();
        row->valueChangedBlock = [name](AKSwitchCellData &data) {
            SettingManager::defaultManager().setValueForProperty(name, data.on);
        };
        // Returned as the base type so that switch rows can stand in the same nested lists as the
        // other rows.
        return std::static_pointer_cast<AKTableViewCellData>(row);
    };

    auto sources = opener("图源管理", QString());
    sources->selectedBlock = [self](TableView *, const IndexPath &) {
        if (self)
            self->push(MapRoutes::shared().makeMapSourceSettings(), text("图源管理"));
    };
    auto fontSize = opener("地图字体大小", QString());
    fontSize->selectedBlock = [self](TableView *, const IndexPath &) {
        if (self)
            self->push(new MapFontSettingViewController, text("地图字体大小"));
    };
    auto arrow = opener("我的位置箭头管理", QString());
    arrow->selectedBlock = [self](TableView *, const IndexPath &) {
        if (self)
            self->push(new ArrowSettingViewController, text("我的位置箭头管理"));
    };
    m_compassRow = opener("地图上叠加指南针", compassText(SettingManager::defaultManager().compassType()));
    // compassText is empty for an unknown stored type such as 5, and opener would then pick style
    // 0; setting 3 keeps the style that goes with a detail text.
    m_compassRow->style = 3;
    m_compassRow->selectedBlock = [self](TableView *, const IndexPath &indexPath) {
        if (self)
            self->pushCompassChoice(indexPath);
    };
    auto contour = opener("等高线颜色", text("控制等高线叠加数据在不同地图上颜色显示"));
    auto roadNet = opener("路网颜色", text("控制路网叠加数据在不同地图上颜色显示"));
    const auto colours = [self](bool roadNet, const char *title) {
        // The inner block keeps just the title pointer, which is valid because the callers pass
        // string literals. Pass nothing shorter-lived here.
        return [self, roadNet, title](TableView *, const IndexPath &) {
            if (!self)
                return;
            self->push(MapRoutes::shared().makeContourColorSettings(roadNet), text(title));
        };
    };
    contour->selectedBlock = colours(false, "等高线颜色");
    roadNet->selectedBlock = colours(true, "路网颜色");

    cellDataArray = {
        {sources, fontSize},
        {arrow, m_compassRow, contour, roadNet},
        {switchRow("地图旋转", "开启后，可使用地图旋转功能，并且可以通过手指旋转地图", "enableMapRotate")},
        {switchRow("允许全屏查看主界面地图", "开启后，点击主界面地图区进入全屏模式", "fullViewMainMap")},
        {switchRow("仅WIFI下下载地图", "开启后，仅在WIFI环境下联网获取地图", "downloadInWifiOnly")},
    };
}

void MapSettingViewController::pushCompassChoice(const IndexPath &indexPath)
{
    auto *choice = new ChoiceViewController;
    choice->setItems({text(kCompassItems[0]), text(kCompassItems[1]), text(kCompassItems[2])});
    // Raised to 0 before the cast, since a stored -1 would otherwise become a huge unsigned index.
    choice->setSelectedIndex(quint64(std::max<qint64>(0, SettingManager::defaultManager().compassType())));
    choice->setIndexPath(indexPath);
    choice->setDelegate(this);
    push(choice, text("地图上叠加指南针"));
}

void MapSettingViewController::didSelectedAtIndex(ChoiceViewController *screen, quint64 index,
                                                  const std::optional<IndexPath> &)
{
    // Detached first, so this screen reports one choice and holds no pointer back to the
    // controller afterwards.
    screen->setDelegate(nullptr);
    SettingManager::defaultManager().setCompassType(qint64(index));
    // The row object is shared with cellDataArray, so changing it here is enough for the reload
    // below to show the new text.
    if (m_compassRow)
        m_compassRow->detailText = compassText(qint64(index));
    tableView()->reloadData();
    // Posted after the setting is stored, so an observer that reads it back gets the new type.
    platform::NotificationCenter::defaultCenter().post(kUpdateCompassTypeNote);
}

/*
 * Shows the voice broadcast settings as a grouped table and writes the user's changes back to
 * SettingManager. Rows come from m_assistObject, whose visible menu decides the counts of sections
 * and rows. A moved switch travels from the cell through accessoryValueChanged to switchChanged,
 * which saves it and folds or unfolds its section. A tapped row pushes a choice screen that
 * carries the row's index path, and the answer returns through didSelectedAtIndex or
 * didSelectedWithIndexset. These handlers update both the row object and the setting, because the
 * model does not read the settings again for existing rows.
 */
#include "Navigation/Screens/Guidance/VoiceBroadcastViewController.h"

#include "Core/Setting/SettingManager.h"
#include "Navigation/Screens/Guidance/GuidanceSupport.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/NavigationController.h"

namespace {

QVariantList numbers(const QList<qint64> &values)
{
    QVariantList list;
    for (qint64 v : values)
        list << QVariant(v);
    return list;
}

} // namespace

VoiceBroadcastViewController::VoiceBroadcastViewController(QObject *parent)
    : UIBaseTableViewController(parent)
{
    setStyle(platform::TableView::Style::Grouped);
}

void VoiceBroadcastViewController::viewDidAppear(bool animated)
{
    UIBaseTableViewController::viewDidAppear(animated);
    guidance::insetBelowShownBar(this);
}

void VoiceBroadcastViewController::viewDidLoad()
{
    UIBaseTableViewController::viewDidLoad();
    tableView()->reloadData();
}

int VoiceBroadcastViewController::numberOfSectionsInTableView(platform::TableView *)
{
    // This follows the visible menu, so it drops to one section when the main switch is off.
    return int(m_assistObject.currentItemsDictionary().size());
}

int VoiceBroadcastViewController::numberOfRowsInSection(platform::TableView *, int section)
{
    return int(m_assistObject.itemsForSection(section).size());
}

platform::TableViewCell *VoiceBroadcastViewController::cellForRowAtIndexPath(platform::TableView *tableView,
                                                                             const platform::IndexPath &indexPath)
{
    const NSCommonSettingObjectPtr row = m_assistObject.itemAtIndexPath(indexPath);
    // The accessory type is part of the identifier, so a cell is reused only for rows with the
    // same kind of accessory. Type 2, for example, gives "cellIdentifier2".
    const QString identifier = QStringLiteral("cellIdentifier%1").arg(row ? int(row->accessoryType) : 0);
    auto *cell = dynamic_cast<CommonSettingCell *>(tableView->dequeueReusableCellWithIdentifier(identifier));
    if (!cell)
        cell = new CommonSettingCell(platform::TableViewCell::Style::Subtitle, identifier);
    // Set on reused cells too, so that their switch changes arrive at accessoryValueChanged.
    cell->setDelegate(this);
    cell->setSettingObject(row);
    return cell;
}

double VoiceBroadcastViewController::heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &indexPath)
{
    const NSCommonSettingObjectPtr row = m_assistObject.itemAtIndexPath(indexPath);
    // Falls back to 44 when the index path has no row in the visible menu.
    return row ? row->cellHeight() : 44;
}

double VoiceBroadcastViewController::heightForHeaderInSection(platform::TableView *, int)
{
    return 20;
}

double VoiceBroadcastViewController::heightForFooterInSection(platform::TableView *tableView, int section)
{
    // Only the last section gets a real footer; the others get almost no height. With four
    // sections, section 3 gets 20 and sections 0 to 2 get 0.01.
    return section == numberOfSectionsInTableView(tableView) - 1 ? 20 : 0.01;
}

void VoiceBroadcastViewController::accessoryValueChanged(CommonSettingCell *cell, bool on)
{
    // The position is looked up at the time of the change, since folding can move rows after a
    // cell was filled. A cell that is no longer in the table gives no path and is ignored.
    const std::optional<platform::IndexPath> indexPath = tableView()->indexPathForCell(cell);
    if (indexPath)
        switchChanged(*indexPath, on);
}

void VoiceBroadcastViewController::switchChanged(const platform::IndexPath &indexPath, bool on)
{
    const NSCommonSettingObjectPtr row = m_assistObject.itemAtIndexPath(indexPath);
    if (!row)
        return;
    // The row object is shared with the full menu, so the new value survives when the visible menu
    // is dropped and rebuilt.
    row->accessoryValue = on;
    // Must be read before foldSection changes the model. Read afterwards, it would already be the
    // new count and neither the insert nor the delete test would match.
    const int shown = int(m_assistObject.itemsForSection(indexPath.section).size());
    SettingManager &settings = SettingManager::defaultManager();
    // This refers to text inside the row object, which the local shared pointer keeps alive even
    // when the visible menu is cleared below.
    const QString &id = row->menuId;
    // The argument is the number of rows below the switch. It is not derived from the menu, so it
    // must be changed along with the resource if a section gains or loses a row.
    auto foldSection = [&](int extraRows) {
        // The model changes first, because the table compares its row counts with the data source
        // when the update ends.
        m_assistObject.updateItemsForMenuId(id, on);
        QList<platform::IndexPath> rows;
        for (int r = 1; r <= extraRows; ++r)
            rows << platform::IndexPath{indexPath.section, r};
        tableView()->beginUpdates();
        // Rows are inserted only if the section was folded and deleted only if it was fully open,
        // so a repeated value does not change the table twice. Switching off a section that shows
        // 3 rows, with extraRows at 2, deletes rows 1 and 2 and keeps the switch in row 0.
        if (on && shown == 1)
            tableView()->insertRowsAtIndexPaths(rows);
        else if (!on && shown == extraRows + 1)
            tableView()->deleteRowsAtIndexPaths(rows);
        tableView()->endUpdates();
    };
    if (id == QLatin1String("menuId_1_1")) {
        // The setting is saved before the visible menu is cleared, because the rebuild during
        // reloadData reads it to decide whether one row or the whole menu shows.
        settings.setIsVoiceBroadcastOpen(on);
        m_assistObject.setCurrentItemsDictionary(std::nullopt);
        tableView()->reloadData();
    } else if (id == QLatin1String("menuId_1_2")) {
        // No other row depends on this switch or on the position alarm, so the table needs no
        // update.
        settings.setIsGPSBroadcastOpen(on);
    } else if (id == QLatin1String("menuId_1_3")) {
        settings.setIsPositionAlarmOpen(on);
    } else if (id == QLatin1String("menuId_2_1")) {
        settings.setIsSportDataBroadcastOpen(on);
        foldSection(2);
    } else if (id == QLatin1String("menuId_4_1")) {
        settings.setIsLabelBroadcastOpen(on);
        foldSection(2);
    } else if (id == QLatin1String("menuId_3_1")) {
        settings.setIsDepartureRouteBroadcastOpen(on);
        foldSection(1);
    }
}

void VoiceBroadcastViewController::didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    const NSCommonSettingObjectPtr row = m_assistObject.itemAtIndexPath(indexPath);
    // Without a navigation controller there is nowhere to push a choice screen, so the tap ends
    // here.
    if (!row || !navigationController())
        return;
    const SettingManager &s = SettingManager::defaultManager();
    const QString &id = row->menuId;
    // Opens a list with one selectable entry. The index path goes along so that didSelectedAtIndex
    // can find the row again, and the title repeats that of the tapped row.
    auto single = [&](const QStringList &items, quint64 selected, const QString &header) {
        auto *choice = new ChoiceViewController;
        choice->setTitle(row->title());
        choice->setItems(items);
        choice->setSelectedIndex(selected);
        choice->setHeaderTitle(header);
        choice->setIndexPath(indexPath);
        choice->setDelegate(this);
        navigationController()->pushViewController(choice, true);
    };
    // Opens a list with several selectable entries. Stored values are first translated into
    // positions in the list, as the choice screen works with positions; didSelectedWithIndexset
    // translates them back.
    auto multiple = [&](BroadcastSettingPList &list, const QList<qint64> &values, quint64 maximum, const QString &header) {
        auto *choice = new MultiChoiceViewController;
        choice->setTitle(row->title());
        choice->setItems(list.titles());
        ChoiceIndexSet selected;
        for (quint64 i : list.indexSetOfValues(numbers(values)))
            selected.insert(i);
        choice->setSelectedIndexSet(selected);
        choice->setMaxSelectedCount(maximum);
        choice->setHeaderTitle(header);
        choice->setIndexPath(indexPath);
        choice->setDelegate(this);
        navigationController()->pushViewController(choice, true);
    };
    if (id == QLatin1String("menuId_2_2")) {
        // The order of the two entries is fixed: the chosen position is stored directly as the
        // data type, 0 for distance and 1 for time.
        single({KRLocalizedString(QStringLiteral("broacast_type_distance")), KRLocalizedString(QStringLiteral("broacast_type_time"))},
               s.sportDataBroadcastType(), QString());
    } else if (id == QLatin1String("menuId_2_3")) {
        const quint64 type = s.sportDataBroadcastType();
        // The type decides which list, stored value and header go together. An unknown type opens
        // a list without entries.
        if (type == 0)
            single(m_assistObject.sportDistances().titles(), m_assistObject.sportDistances().indexOfValue(s.sportDataBroadcastDistance()),
                   KRLocalizedString(QStringLiteral("set_broacast_type_distance")));
        else if (type == 1)
            single(m_assistObject.sportTimes().titles(), m_assistObject.sportTimes().indexOfValue(s.sportDataBroadcastInterval()),
                   KRLocalizedString(QStringLiteral("set_broacast_type_time")));
        else
            single({}, 0, QString());
    } else if (id == QLatin1String("menuId_3_2")) {
        single(m_assistObject.routeDistances().titles(), m_assistObject.routeDistances().indexOfValue(s.departureRouteDistance()),
               QString());
    } else if (id == QLatin1String("menuId_4_2")) {
        // At most three distances may be chosen, and the header text has to agree with this
        // number.
        multiple(m_assistObject.labelDistances(), s.labelBroadcastDistances(), 3, KRLocalizedString(QStringLiteral("max_selected_3")));
    } else if (id == QLatin1String("menuId_4_3")) {
        // The limit equals the number of entries, so all label types can be selected together.
        multiple(m_assistObject.labelTypes(), s.labelBroadcastTypes(), quint64(m_assistObject.labelTypes().titles().size()), QString());
    }
}

void VoiceBroadcastViewController::didSelectedAtIndex(ChoiceViewController *screen, quint64 index,
                                                      const std::optional<platform::IndexPath> &indexPath)
{
    if (!indexPath)
        return;
    const NSCommonSettingObjectPtr row = m_assistObject.itemAtIndexPath(*indexPath);
    if (!row)
        return;
    // The bounds check protects the lookup in the items; when it fails the row keeps its old text,
    // but the code below still handles the setting.
    if (screen && index < quint64(screen->items().size()))
        row->subTitle = screen->items().at(int(index));
    SettingManager &s = SettingManager::defaultManager();
    if (row->menuId == QLatin1String("menuId_2_2")) {
        s.setSportDataBroadcastType(index);
        // The row below shows the distance or interval that belongs to the type, so its text has
        // to change with it. This relies on "menuId_2_3" standing directly after "menuId_2_2" in
        // the menu.
        const NSCommonSettingObjectPtr next = m_assistObject.itemAtIndexPath({indexPath->section, indexPath->row + 1});
        if (next && index <= 1) {
            next->subTitle = index == 0 ? m_assistObject.sportDistances().titleForValue(s.sportDataBroadcastDistance())
                                        : m_assistObject.sportTimes().titleForValue(s.sportDataBroadcastInterval());
        }
    } else if (row->menuId == QLatin1String("menuId_2_3")) {
        // The index is a position in the list chosen by this same type when the screen was opened,
        // so it must be translated through the matching list before it is saved.
        const quint64 type = s.sportDataBroadcastType();
        if (type == 0)
            s.setSportDataBroadcastDistance(quint64(m_assistObject.sportDistances().valueAtIndex(index)));
        else if (type == 1)
            s.setSportDataBroadcastInterval(quint64(m_assistObject.sportTimes().valueAtIndex(index)));
    } else if (row->menuId == QLatin1String("menuId_3_2")) {
        s.setDepartureRouteDistance(quint64(m_assistObject.routeDistances().valueAtIndex(index)));
    }
    // Needed because the row objects were changed directly, which the table does not notice by
    // itself.
    tableView()->reloadData();
}

void VoiceBroadcastViewController::didSelectedWithIndexset(MultiChoiceViewController *screen, const ChoiceIndexSet &indexSet)
{
    if (!screen || !screen->indexPath())
        return;
    const NSCommonSettingObjectPtr row = m_assistObject.itemAtIndexPath(*screen->indexPath());
    if (!row)
        return;
    const bool distances = row->menuId == QLatin1String("menuId_4_2");
    // Only the two rows with multiple choice are handled; other ids leave the settings and the
    // table untouched.
    if (!distances && row->menuId != QLatin1String("menuId_4_3"))
        return;
    // Must be the list that filled the choice screen, or the positions would stand for other
    // values.
    BroadcastSettingPList &list = distances ? m_assistObject.labelDistances() : m_assistObject.labelTypes();
    // The same values are collected twice: as integers for the settings and as QVariants for the
    // subtitle text. An empty selection is saved as an empty list.
    QList<qint64> values;
    QVariantList asNumbers;
    for (quint64 index : indexSet) { // a std::set: ascending list order, not tapping order
        values << list.valueAtIndex(index);
        asNumbers << QVariant(list.valueAtIndex(index));
    }
    SettingManager &s = SettingManager::defaultManager();
    if (distances) {
        // Distances are written as values and types as titles, the same split that
        // subTitleForMenuId makes, so the text matches what a newly built menu would show.
        row->subTitle = BroadcastSettingPList::valueStringOfValues(asNumbers);
        s.setLabelBroadcastDistances(values);
    } else {
        row->subTitle = list.titleStringOfValues(asNumbers);
        s.setLabelBroadcastTypes(values);
    }
    tableView()->reloadData();
}

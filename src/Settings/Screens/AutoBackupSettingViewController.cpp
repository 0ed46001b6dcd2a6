/*
 * Builds one section of two switches for each entry of kSections: automatic backup in row 0, its
 * Wi-Fi limit in row 1. The rows start from the values in SettingManager and each switch writes
 * its own property straight back, so there is no separate save step. Turning the first switch also
 * greys or frees the second.
 */
#include "Settings/Screens/AutoBackupSettingViewController.h"

#include "Core/Setting/SettingManager.h"
#include "Platform/Foundation/Localization.h"

#include <QPointer>

namespace {

// Texts and property names of one section. Header and footer are looked up in the string table
// when the table view asks for them.
struct BackupSection
{
    const char *header;
    const char *footer;
    const char *autoProperty;
    const char *wifiProperty;
};

// The order must match the lists array in setupCellData, since one section number indexes both, as
// well as the header and footer.
const BackupSection kSections[] = {
    {"运动记录备份", "\"仅 WIFI 环境下自动备份\"启用后, 只在连接 WIFI 的情况下自动备份运动记录", "sportAutoBackup",
     "sportWifiBackupOnly"},
    {"轨迹备份", "\"仅 WIFI 环境下自动备份\"启用后, 只在连接 WIFI 的情况下自动备份轨迹", "trackAutoBackup",
     "trackWifiBackupOnly"},
    {"兴趣点备份", "\"仅 WIFI 环境下自动备份\"启用后, 只在连接 WIFI 的情况下自动备份兴趣点", "interestAutoBackup",
     "interestWifiBackupOnly"},
};

} // namespace

AutoBackupSettingViewController::AutoBackupSettingViewController(QObject *parent)
    : CellDataTableViewController(parent)
{
    setStyle(platform::TableView::Style::Grouped);
}

void AutoBackupSettingViewController::viewDidLoad()
{
    CellDataTableViewController::viewDidLoad();
    tableView()->setBackgroundColor(Qt::transparent);
    setupCellData();
    tableView()->reloadData();
}

void AutoBackupSettingViewController::setupCellData()
{
    SettingManager &settings = SettingManager::defaultManager();
    QList<std::shared_ptr<AKSwitchCellData>> *lists[] = {&sportBackupItems, &trackBackupItems, &interestPoiBackupItems};
    QPointer<AutoBackupSettingViewController> self(this);
    // Without this a second call would append three more sections to the three already there.
    cellDataArray.clear();
    for (int section = 0; section < 3; ++section) {
        const BackupSection &spec = kSections[section];
        const QString autoProperty = QLatin1String(spec.autoProperty);
        const QString wifiProperty = QLatin1String(spec.wifiProperty);

        auto autoRow = AKTableViewCellData::cellDataWithTitle<AKSwitchCellData>(
            KRLocalizedString(QString::fromUtf8("自动备份")), QString(), 0, 0);
        autoRow->on = settings.valueForProperty(autoProperty).toBool();
        auto wifiRow = AKTableViewCellData::cellDataWithTitle<AKSwitchCellData>(
            KRLocalizedString(QString::fromUtf8("仅 WIFI 环境下自动备份")), QString(), 0, 0);
        wifiRow->on = settings.valueForProperty(wifiProperty).toBool();
        // The Wi-Fi limit has no effect without automatic backup, so its row starts greyed out
        // when that is off.
        wifiRow->disabled = !autoRow->on;

        wifiRow->valueChangedBlock = [wifiProperty](AKSwitchCellData &row) {
            SettingManager::defaultManager().setValueForProperty(wifiProperty, row.on);
        };
        // Held weakly so that the block doesn't keep a Wi-Fi row alive after the lists are
        // rebuilt; lock then gives null and the step is skipped.
        std::weak_ptr<AKSwitchCellData> weakWifi = wifiRow;
        autoRow->valueChangedBlock = [self, autoProperty, weakWifi, section](AKSwitchCellData &row) {
            SettingManager::defaultManager().setValueForProperty(autoProperty, row.on);
            // The Wi-Fi choice is kept while its row is greyed out.
            if (auto wifi = weakWifi.lock())
                wifi->disabled = !row.on;
            // Row 1 is the Wi-Fi row just changed: the track switch, in section 1, reloads section
            // 1, row 1. The switch being tapped is left alone.
            if (self)
                self->tableView()->reloadRowsAtIndexPaths({{section, 1}});
        };
        *lists[section] = {autoRow, wifiRow};
        cellDataArray.append({autoRow, wifiRow});
    }
}

QString AutoBackupSettingViewController::titleForHeaderInSection(platform::TableView *, int section)
{
    return section >= 0 && section < 3 ? KRLocalizedString(QString::fromUtf8(kSections[section].header)) : QString();
}

QString AutoBackupSettingViewController::titleForFooterInSection(platform::TableView *, int section)
{
    return section >= 0 && section < 3 ? KRLocalizedString(QString::fromUtf8(kSections[section].footer)) : QString();
}

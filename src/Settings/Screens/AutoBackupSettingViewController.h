#pragma once

#include "Controls/Cells/AKSwitchCellData.h"
#include "Settings/Kit/CellDataTableViewController.h"

// The automatic backup switches of sport records, tracks and interest points, each with its
// Wi-Fi-only switch; the backup services observe the settings written here.
class AutoBackupSettingViewController : public CellDataTableViewController
{
    Q_OBJECT
public:
    explicit AutoBackupSettingViewController(QObject *parent = nullptr);

    QList<std::shared_ptr<AKSwitchCellData>> sportBackupItems;
    QList<std::shared_ptr<AKSwitchCellData>> trackBackupItems;
    QList<std::shared_ptr<AKSwitchCellData>> interestPoiBackupItems;

    void setupCellData();

    QString titleForHeaderInSection(platform::TableView *tableView, int section) override;
    QString titleForFooterInSection(platform::TableView *tableView, int section) override;

protected:
    void viewDidLoad() override;
};

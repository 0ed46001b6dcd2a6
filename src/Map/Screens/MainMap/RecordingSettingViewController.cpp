/*
 * Builds a table of two switch rows that start from the stored settings and write back to them
 * when flipped.
 */
#include "Map/Screens/MainMap/RecordingSettingViewController.h"

#include "Core/Setting/SettingManager.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Map/Services/MainMap/MainMapNotes.h"

namespace {
using platform::keytext::text;

// The callback is moved into the row and runs long after this call, so it must not refer to the
// caller's locals. The callbacks below capture nothing and read the new state from the row they
// are given.
std::shared_ptr<AKSwitchCellData> switchRow(const char *title, const char *detail, bool on,
                                            AKSwitchCellData::ValueChangedBlock changed)
{
    auto row = AKTableViewCellData::cellDataWithTitle<AKSwitchCellData>(text(title), text(detail), 3, 1);
    row->selectionStyle = 0;
    row->height = 60;
    row->on = on;
    row->valueChangedBlock = std::move(changed);
    return row;
}
} // namespace

RecordingSettingViewController::RecordingSettingViewController(QObject *parent)
    : CellDataTableViewController(parent)
{
}

void RecordingSettingViewController::viewDidLoad()
{
    CellDataTableViewController::viewDidLoad();
    setTitle(text("记录设置"));
    setupCellData();
    // setupCellData fills cellDataArray, so it has to run before the reload.
    tableView()->reloadData();
}

void RecordingSettingViewController::setupCellData()
{
    const SettingManager &settings = SettingManager::defaultManager();
    m_dataArr = {
        switchRow("自动暂停", "开启后，当记录过程中静止时，将自动暂停记录", settings.autoPauseSwitch(),
                  [](AKSwitchCellData &row) { SettingManager::defaultManager().setAutoPauseSwitch(row.on); }),
        switchRow("运动计步", "关闭后，停止计步并且不在地图界面显示计步数据", settings.autoRecordingStep(),
                  [](AKSwitchCellData &row) {
                      SettingManager::defaultManager().setAutoRecordingStep(row.on);
                      // Posted after the setting is stored, so a receiver that reads the setting
                      // finds the new value.
                      platform::NotificationCenter::defaultCenter().post(RecordingStepSettingDidChangeNote{row.on});
                  }),
    };
    QList<AKTableViewCellDataPtr> rows;
    // Both lists share the same row objects. The copy is needed because a list of derived pointers
    // does not convert to a list of base pointers.
    for (const auto &row : m_dataArr)
        rows.append(row);
    cellDataArray = {rows};
}

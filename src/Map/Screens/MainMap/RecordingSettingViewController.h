#pragma once

#include "Controls/Cells/AKSwitchCellData.h"
#include "Settings/Kit/CellDataTableViewController.h"

// The recording switches: automatic pause and step counting. Each switch writes its
// setting at once, so the screen has no save step.
class RecordingSettingViewController : public CellDataTableViewController
{
    Q_OBJECT
public:
    explicit RecordingSettingViewController(QObject *parent = nullptr);

    // The two rows, in table order.
    const QList<std::shared_ptr<AKSwitchCellData>> &dataArr() const { return m_dataArr; }

protected:
    void viewDidLoad() override;

private:
    void setupCellData();

    QList<std::shared_ptr<AKSwitchCellData>> m_dataArr;
};

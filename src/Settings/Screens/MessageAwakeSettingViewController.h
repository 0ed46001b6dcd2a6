#pragma once

#include "Controls/Cells/AKSwitchCellData.h"
#include "Settings/Kit/CellDataTableViewController.h"

// How new chat messages are announced: the reminder switch with its ring and vibrate
// switches, and the push switch. Each change is stored at once and broadcast.
class MessageAwakeSettingViewController : public CellDataTableViewController
{
    Q_OBJECT
public:
    explicit MessageAwakeSettingViewController(QObject *parent = nullptr);

    bool enableNewMessageAwake() const { return m_enableNewMessageAwake; }
    bool enableNewMessageRingAwake() const { return m_enableNewMessageRingAwake; }
    bool enableNewMessageVibrateAwake() const { return m_enableNewMessageVibrateAwake; }

    // 0 with the reminder off; else bit 0 ring, bit 1 vibrate.
    quint8 reminderMode() const;

    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    double heightForHeaderInSection(platform::TableView *tableView, int section) override { return 0.001; }

protected:
    void viewDidLoad() override;

private:
    void setupCellData();
    void confirmAwakeState();
    static void apnsMessageSetting(bool on);

    bool m_enableNewMessageAwake = false;
    bool m_enableNewMessageRingAwake = false;
    bool m_enableNewMessageVibrateAwake = false;
};

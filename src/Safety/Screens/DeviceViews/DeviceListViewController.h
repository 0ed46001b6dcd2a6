/*
 * Declares a table screen of two fixed sections that lists Bluetooth peripherals and lets the user
 * connect or disconnect one. The acting peripheral and its cell are held as shared state, and a
 * sheet choice reaches actOnPeripheral with a tag that says which way to go. Scanning has its own
 * entry point, and Bluetooth events come in as notifications. The header button and the empty view
 * are guarded pointers, so code that uses them has to allow for null.
 */
#pragma once

#include "Controls/Overlays/LoadingViewHUD.h"
#include "Controls/Overlays/ProgressButton.h"
#include "Controls/Screens/UIBaseTableViewController.h"
#include "Platform/Device/BluetoothCentral.h"
#include "Platform/Foundation/NotificationCenter.h"

#include <QPointer>

// "设备": the hand microphones nearby and the connected one, read from the Bluetooth service
// on every draw. A row offers "连接" or "断开". Creating the screen starts the link and the
// traffic manager, so that they run once the user looks for a device.
class DeviceListViewController : public UIBaseTableViewController
{
    Q_OBJECT
public:
    static constexpr int kScanSeconds = 4;
    static constexpr int kIndicatorTag = 125;
    static constexpr int kDisconnectSheetTag = 1;
    static constexpr int kConnectSheetTag = 2;
    inline static const QString kCellIdentifier = QStringLiteral("reuseIdentifier1");

    explicit DeviceListViewController(QObject *parent = nullptr);
    ~DeviceListViewController() override;

    void startScan();
    void setInSearching();
    void peripheralEventHandle(const platform::Notification &note);
    platform::BluetoothPeripheral *periperalAtIndexPath(const platform::IndexPath &indexPath) const;
    platform::TableViewCell *cellForPeripheral(const platform::BluetoothPeripheral *peripheral) const;
    void showProgressOnCell(platform::TableViewCell *cell, bool progress);
    // The sheet's destructive choice for the acting device (tag 1 disconnect, 2 connect).
    void actOnPeripheral(int sheetTag);

    // Gives null when no peripheral is set or once it has been destroyed, so callers test the
    // result on each use and do not store it.
    platform::BluetoothPeripheral *connectingPeripheral() const { return m_connectingPeripheral; }
    platform::BluetoothPeripheral *actingPeripheral() const { return m_actingPeripheral; }
    ProgressButton *headerView() const { return m_headerView; }
    EmptyDataSetView *emptyView() const { return m_emptyView; }
    bool isEmptyViewShown() const;

    int numberOfSectionsInTableView(platform::TableView *) override { return 2; }
    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    QString titleForHeaderInSection(platform::TableView *tableView, int section) override;
    double heightForHeaderInSection(platform::TableView *tableView, int section) override;
    // Far below one pixel, so no footer is visible, yet the value is not zero.
    double heightForFooterInSection(platform::TableView *, int) override { return 0.00001; }
    double heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &) override { return 55; }
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;

private:
    void showEmptyView();
    void hideEmptyView();
    void emptyViewTapped();

    // These guards do not own their objects. Each one turns null when its object is destroyed,
    // which lets a late event find nothing instead of a dangling pointer.
    QPointer<platform::BluetoothPeripheral> m_connectingPeripheral;
    QPointer<platform::BluetoothPeripheral> m_actingPeripheral;
    // The guard covers destruction only. It does not tell whether the cell has since been given to
    // another row.
    QPointer<platform::TableViewCell> m_actingCell;
    QPointer<ProgressButton> m_headerView;
    QPointer<EmptyDataSetView> m_emptyView;
    bool m_scanRefused = false;
};

/*
 * Puts Qt Bluetooth behind the BluetoothCentral interface, so code that scans and connects through
 * the base class can run on a real adapter. The accessors state() and isScanning() answer from
 * cached members and don't query Qt. Peripheral objects are kept by string key in one map.
 */
#pragma once

#include "Platform/Device/BluetoothCentral.h"

#include <QMap>
#include <QPointer>

#include <memory>

class QBluetoothDeviceDiscoveryAgent;
class QBluetoothDeviceInfo;
class QBluetoothLocalDevice;

namespace platform {

class QtBluetoothPeripheral;

// The machine's adapter through Qt Bluetooth: a low-energy discovery agent for scans, one
// QLowEnergyController per connected device, QLowEnergyService for its GATT services.
class QtBluetoothCentral : public BluetoothCentral
{
    Q_OBJECT
public:
    explicit QtBluetoothCentral(const Options &options = {}, QObject *parent = nullptr);
    // Has to be defined where the forward-declared local device and discovery agent are complete
    // types, because the unique_ptr members delete them.
    ~QtBluetoothCentral() override;

    static bool hasAdapter();

    BluetoothState state() const override { return m_state; }
    void scanForPeripherals(const QStringList &services, bool allowDuplicates) override;
    void stopScan() override;
    bool isScanning() const override { return m_scanning; }
    void connectPeripheral(BluetoothPeripheral *peripheral) override;
    void cancelPeripheralConnection(BluetoothPeripheral *peripheral) override;
    BluetoothPeripheral *peripheralWithIdentifier(const QString &identifier) const override;

private:
    friend class QtBluetoothPeripheral;
    void updateState();
    void setState(BluetoothState state);
    void deviceFound(const QBluetoothDeviceInfo &info, bool updated);
    QtBluetoothPeripheral *peripheralFor(const QBluetoothDeviceInfo &info);

    std::unique_ptr<QBluetoothLocalDevice> m_local;
    std::unique_ptr<QBluetoothDeviceDiscoveryAgent> m_agent;
    BluetoothState m_state = BluetoothState::Unknown;
    bool m_scanning = false;
    bool m_allowDuplicates = false;
    QStringList m_scanServices;
    QStringList m_reportedThisScan;
    // The QObject parent deletes the values, so removing an entry frees nothing.
    QMap<QString, QtBluetoothPeripheral *> m_peripherals; // children
};

} // namespace platform

#pragma once

#include "Platform/Device/BluetoothCentral.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/Shared.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace platform {

class SimulatedBluetoothCentral;
class SimulatedPeripheral;

// A hand microphone in the process: it advertises "FFF0" and its name, offers the service
// "FFE0" with the characteristic "FFE1" (writes without response, notifications), answers each
// packet its phone writes with "OK\r\n", sends "*PTT" when its talk button is pressed, takes
// "*1*name\r\n" as a new name, and relays every other packet over the simulated radio to the
// other handsets, which hand it to their phones followed by CR LF.
class SimulatedHandMicrophone : public QObject
{
    Q_OBJECT
public:
    // Bytes written within this many seconds of a packet's first chunk belong to that packet;
    // the phone paces packets 1.5 s apart, so they never run together.
    static constexpr double kAirTime = 0.1;
    static constexpr int kMaxNameBytes = 15;
    inline static const QByteArray kAcknowledgement = QByteArrayLiteral("OK\r\n");
    inline static const QByteArray kTalkNotice = QByteArrayLiteral("*PTT");
    inline static const QByteArray kRenameCommand = QByteArrayLiteral("*1*");

    QString identifier() const { return m_identifier; }
    QString name() const { return m_name; }
    void setName(const QString &name);

    // Out of range: not found by scans, its connection drops, it hears no radio.
    bool isInRange() const { return m_inRange; }
    void setInRange(bool inRange);
    // A device that never completes a connection (the phone's time-out ends the attempt).
    void setAcceptsConnections(bool accepts) { m_acceptsConnections = accepts; }
    // The GATT table: service uuid → characteristic uuids. Default {"FFE0": ["FFE1"]}.
    void setGattServices(const QMap<QString, QStringList> &services) { m_gatt = services; }
    QMap<QString, QStringList> gattServices() const { return m_gatt; }
    QStringList advertisedServices() const { return m_advertised; }
    void setAdvertisedServices(const QStringList &services) { m_advertised = services; }
    int rssi() const { return m_rssi; }
    void setRssi(int rssi) { m_rssi = rssi; }

    // How received packets reach the phone: values of at most this many bytes (0: a whole
    // delivery in one value). While held, deliveries collect and go out together on release,
    // so several packets can share one value.
    void setNotificationValueSize(int bytes) { m_valueSize = bytes < 0 ? 0 : bytes; }
    void holdDeliveries(bool hold);
    void releaseDeliveries();

    // The talk button: "*PTT" to the connected phone.
    void pressTalk();
    // A raw notification value to the connected phone.
    void notifyPhone(const QByteArray &value);
    // What a phone with no central of its own writes (tests act as the second phone).
    void writeFromPhone(const QByteArray &chunk);

    // Every packet it sent by radio, in order (renames excluded).
    QList<QByteArray> transmittedPackets() const { return m_transmitted; }
    bool isConnected() const { return m_phone != nullptr; }

signals:
    // Each value sent to the phone, whether or not a central hears it.
    void notificationSent(const QByteArray &value);
    // Each write that reached it from its phone.
    void chunkReceived(const QByteArray &chunk);
    void renamed(const QString &name);

private:
    friend class SimulatedRadioMedium;
    friend class SimulatedPeripheral;
    friend class SimulatedBluetoothCentral;
    explicit SimulatedHandMicrophone(const QString &identifier, const QString &name);

    void receiveChunk(const QByteArray &chunk);
    void endOfPacket();
    void hearFromRadio(const QByteArray &packet);
    void sendToPhone(const QByteArray &bytes);

    QString m_identifier;
    QString m_name;
    bool m_inRange = true;
    bool m_acceptsConnections = true;
    QMap<QString, QStringList> m_gatt;
    QStringList m_advertised;
    int m_rssi = -60;
    int m_valueSize = 20;
    bool m_hold = false;
    QByteArray m_held;
    QByteArray m_incoming;
    PerformId m_packetEnd = 0;
    QList<QByteArray> m_transmitted;
    SimulatedPeripheral *phone() const;
    // The peripheral object of the central connected to it.
    QPointer<BluetoothPeripheral> m_phone;
};

// The radio and the set of handsets in this process. Tests reset it with the shared instances.
class SimulatedRadioMedium
{
public:
    static SimulatedRadioMedium &shared();

    // Adds a handset; an empty identifier gets a fresh one.
    SimulatedHandMicrophone *addDevice(const QString &name, const QString &identifier = {});
    void removeDevice(SimulatedHandMicrophone *device);
    QList<SimulatedHandMicrophone *> devices() const;
    SimulatedHandMicrophone *device(const QString &identifier) const;

    // Carries a packet from one handset to every other in range.
    void transmit(SimulatedHandMicrophone *from, const QByteArray &packet);

    // The centrals of this process, told when devices come into range.
    void attach(SimulatedBluetoothCentral *central);
    void detach(SimulatedBluetoothCentral *central);
    void deviceCameIntoRange(SimulatedHandMicrophone *device);

    ~SimulatedRadioMedium();

private:
    SimulatedRadioMedium() = default;
    friend class Shared<SimulatedRadioMedium>;

    std::vector<std::unique_ptr<SimulatedHandMicrophone>> m_devices;
    QList<QPointer<SimulatedBluetoothCentral>> m_centrals;
};

// A phone's central over the simulated radio.
class SimulatedBluetoothCentral : public BluetoothCentral
{
    Q_OBJECT
public:
    explicit SimulatedBluetoothCentral(const Options &options = {}, QObject *parent = nullptr);
    ~SimulatedBluetoothCentral() override;

    BluetoothState state() const override { return m_state; }
    // The phone's Bluetooth switch; reported as a state update. Starts powered on.
    void setPoweredOn(bool on);

    void scanForPeripherals(const QStringList &services, bool allowDuplicates) override;
    void stopScan() override;
    bool isScanning() const override { return m_scanning; }
    void connectPeripheral(BluetoothPeripheral *peripheral) override;
    void cancelPeripheralConnection(BluetoothPeripheral *peripheral) override;
    BluetoothPeripheral *peripheralWithIdentifier(const QString &identifier) const override;

    void deviceCameIntoRange(SimulatedHandMicrophone *device);
    void deviceLeftRange(SimulatedHandMicrophone *device);

private:
    friend class SimulatedPeripheral;
    SimulatedPeripheral *peripheralFor(SimulatedHandMicrophone *device);
    void discover(SimulatedHandMicrophone *device);
    void dropConnection(SimulatedPeripheral *peripheral, const QString &error);

    BluetoothState m_state = BluetoothState::Unknown;
    bool m_scanning = false;
    bool m_allowDuplicates = false;
    QStringList m_scanServices;
    QStringList m_reportedThisScan;
    QMap<QString, SimulatedPeripheral *> m_peripherals; // owned as children
};

} // namespace platform

#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <memory>

namespace platform {

// The adapter's power as the central reports it; the numbers are those callers store and log.
enum class BluetoothState { Unknown = 0, Resetting = 1, Unsupported = 2, Unauthorized = 3, PoweredOff = 4, PoweredOn = 5 };

enum class PeripheralState { Disconnected = 0, Connecting = 1, Connected = 2, Disconnecting = 3 };

enum class CharacteristicWriteType { WithResponse = 0, WithoutResponse = 1 };

// UUIDs travel as text: a 16-bit UUID on the Bluetooth base as its four upper-case hex digits
// ("FFE0"), any other in its full upper-case form without braces.
QString bluetoothUuidString(const QString &anyForm);

struct BluetoothCharacteristic
{
    enum Property { Read = 0x02, WriteWithoutResponse = 0x04, Write = 0x08, Notify = 0x10, Indicate = 0x20 };

    QString service; // the service that holds it
    QString uuid;
    int properties = 0;
    bool isNotifying = false;

    bool isValid() const { return !uuid.isEmpty(); }
    bool operator==(const BluetoothCharacteristic &other) const
    {
        return service == other.service && uuid == other.uuid;
    }
};

// One remote device a central has seen. The central owns it and keeps the same object for the
// same device while it lives, so its address serves as identity (notification objects, weak
// references through QPointer). All calls and signals are on the main thread.
class BluetoothPeripheral : public QObject
{
    Q_OBJECT
public:
    // A stable identifier of the device as upper-case UUID text.
    virtual QString identifier() const = 0;
    // The advertised name; empty when the device gave none.
    virtual QString name() const = 0;
    virtual PeripheralState state() const = 0;

    // The services found by the last discovery (uuid texts), and their characteristics.
    virtual QStringList services() const = 0;
    virtual QList<BluetoothCharacteristic> characteristics(const QString &service) const = 0;

    // Results come as servicesDiscovered / characteristicsDiscovered.
    virtual void discoverServices() = 0;
    virtual void discoverCharacteristics(const QString &service) = 0;
    virtual void setNotifyValue(bool enabled, const BluetoothCharacteristic &characteristic) = 0;
    // Writes of at most 20 bytes go through on every device; larger ones may be refused.
    virtual void writeValue(const QByteArray &value, const BluetoothCharacteristic &characteristic,
                            CharacteristicWriteType type) = 0;

    // The last signal strength, kept with the object by whoever saw it.
    int rssiValue() const { return m_rssi; }
    void setRssiValue(int rssi) { m_rssi = rssi; }

signals:
    // error empty on success.
    void servicesDiscovered(const QString &error);
    void characteristicsDiscovered(const QString &service, const QString &error);
    void valueUpdated(const platform::BluetoothCharacteristic &characteristic, const QByteArray &value, const QString &error);
    // Only writes with response are confirmed.
    void valueWritten(const platform::BluetoothCharacteristic &characteristic, const QString &error);
    void notificationStateChanged(const platform::BluetoothCharacteristic &characteristic, const QString &error);

protected:
    explicit BluetoothPeripheral(QObject *parent = nullptr) : QObject(parent) {}

private:
    int m_rssi = 0;
};

// A Bluetooth LE central: reports power, scans for devices advertising given services,
// connects and disconnects them. Every signal is delivered on the main thread after the call
// that caused it has returned, as the phone's central does.
class BluetoothCentral : public QObject
{
    Q_OBJECT
public:
    struct Options
    {
        // Peripherals that were connected when the last central with this identifier went away
        // are handed to willRestoreState by the next one.
        QString restoreIdentifier;
    };

    using Factory = std::function<std::unique_ptr<BluetoothCentral>(const Options &)>;

    // The central of this machine: the adapter through Qt Bluetooth, which reports Unsupported
    // where there is none. PENDARI_BLUETOOTH=simulated asks for the in-process radio with one
    // demo handset instead. An installed factory (tests) comes first.
    static std::unique_ptr<BluetoothCentral> create(const Options &options = {});
    static void setFactory(Factory factory);
    static bool hasAdapter();
    // The program and arguments that open the Bluetooth settings of a desktop named as
    // XDG_CURRENT_DESKTOP names it (GNOME, KDE and their relatives); empty for any other.
    static QStringList settingsCommand(const QString &currentDesktop);
    // Opens this desktop's Bluetooth settings; false where none is known or installed.
    static bool openSystemSettings();

    ~BluetoothCentral() override;

    virtual BluetoothState state() const = 0;
    bool isPoweredOn() const { return state() == BluetoothState::PoweredOn; }

    // services empty: every device. Without duplicates a device is reported once per scan.
    virtual void scanForPeripherals(const QStringList &services, bool allowDuplicates) = 0;
    virtual void stopScan() = 0;
    virtual bool isScanning() const = 0;

    virtual void connectPeripheral(BluetoothPeripheral *peripheral) = 0;
    // Ends a connection or a pending attempt; either is reported as peripheralDisconnected.
    virtual void cancelPeripheralConnection(BluetoothPeripheral *peripheral) = 0;

    // The known peripheral of that identifier, or nullptr.
    virtual BluetoothPeripheral *peripheralWithIdentifier(const QString &identifier) const = 0;

    QString restoreIdentifier() const { return m_options.restoreIdentifier; }

signals:
    void stateUpdated(platform::BluetoothState state);
    void peripheralDiscovered(platform::BluetoothPeripheral *peripheral, const QVariantMap &advertisement, int rssi);
    void peripheralConnected(platform::BluetoothPeripheral *peripheral);
    void peripheralConnectFailed(platform::BluetoothPeripheral *peripheral, const QString &error);
    // error empty when the disconnection was asked for.
    void peripheralDisconnected(platform::BluetoothPeripheral *peripheral, const QString &error);
    void willRestoreState(const QList<platform::BluetoothPeripheral *> &peripherals);

protected:
    explicit BluetoothCentral(const Options &options, QObject *parent = nullptr);

    struct Restorable
    {
        QString identifier;
        QString name;
        QString address; // what the implementation needs to reach the device again
    };

    // Implementations call these so the next central of the same restore identifier learns
    // what was connected.
    void rememberConnected(const BluetoothPeripheral *peripheral, const QString &address = {});
    void forgetConnected(const BluetoothPeripheral *peripheral);
    QList<Restorable> restorablePeripherals() const;

private:
    Options m_options;
};

// Keys of the advertisement map.
inline const QString BluetoothAdvertisementLocalNameKey = QStringLiteral("kCBAdvDataLocalName");
inline const QString BluetoothAdvertisementServiceUUIDsKey = QStringLiteral("kCBAdvDataServiceUUIDs");

} // namespace platform

Q_DECLARE_METATYPE(platform::BluetoothCharacteristic)

#pragma once

#include "Platform/Device/BluetoothCentral.h"
#include "Platform/Foundation/NotificationCenter.h"

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <limits>
#include <memory>
#include <optional>

// Events of the Bluetooth device service, posted on the main thread. Their object is the
// platform::BluetoothPeripheral * concerned (cast back from the notification's object), or
// none where the table says so.
inline const QString kBluetoothDidPoweredOnNote = QStringLiteral("bluetoothDidPoweredOn");         // none
inline const QString kBluetoothDidPoweredOffNote = QStringLiteral("bluetoothDidPoweredOff");       // the peripheral that was connected, or none
inline const QString kDidStartScanForPeripheralsNote = QStringLiteral("didStartScanForPeripherals"); // none
inline const QString kDidFinishPeripheralScanNote = QStringLiteral("didFinishPeripheralScan");     // none
inline const QString kDetectedNewPeripheralsNote = QStringLiteral("detectedNewPeripherals");
inline const QString kPeripheralConnectedNote = QStringLiteral("peripheralConnected");
inline const QString kPeripheralDisconnectedNote = QStringLiteral("peripheralDisconnected");
inline const QString kPeripheralConnectionFailedNote = QStringLiteral("peripheralConnectionFailed");
inline const QString kPeripheralVerifiedNote = QStringLiteral("peripheralVerified");
// The device sent bytes other than its acknowledgement.
inline const QString kNewPeripheralDataUpdatedNote = QStringLiteral("newPeripheralDataUpdated");
struct NewPeripheralDataUpdatedNote
{
    static const QString &name() { return kNewPeripheralDataUpdatedNote; }
    QByteArray data;
    platform::BluetoothCharacteristic characteristic; // the one that notified
};

// Display names of peripherals, kept by the user under the device's identifier.
namespace PeripheralRSSI {
// "%@-KEY-%@" of the identifier and key.
QString keyForkey(const platform::BluetoothPeripheral &peripheral, const QString &key);
// nullopt removes the name.
void setLocalName(const platform::BluetoothPeripheral &peripheral, const std::optional<QString> &name);
// The user's name, else the advertised one, else "未知设备".
QString localName(const platform::BluetoothPeripheral &peripheral);
} // namespace PeripheralRSSI

// The process's Bluetooth LE central for hand microphones: finds devices advertising "FFF0",
// connects one, checks it offers "FFE0" with "FFE1", reconnects the remembered ones, writes
// outgoing packets in paced 20-byte chunks and posts every notification the device sends.
// Its time-outs count ticks of kHeartBeatNote. Main thread only.
class BlueToothService : public QObject
{
    Q_OBJECT
public:
    static constexpr qint32 kScanUntilStopped = std::numeric_limits<qint32>::max();
    static constexpr quint64 kConnectCountDownDisarmed = std::numeric_limits<quint64>::max();
    static constexpr int kConnectTimeoutTicks = 5;
    static constexpr int kChunkSize = 20;
    static constexpr int kMaxPacketLength = 207;
    inline static const QString kAdvertisedService = QStringLiteral("FFF0");
    inline static const QString kDataService = QStringLiteral("FFE0");
    inline static const QString kDataCharacteristic = QStringLiteral("FFE1");
    inline static const QString kRestoreIdentifier = QStringLiteral("myCentralManagerIdentifier");

    // The one service, created on first use (not started).
    static BlueToothService &sharedInstance();
    static bool hasSharedInstance();
    // Forgets the service when nothing is connected and nothing scans.
    static void tryToReleaseSharedInstance();

    // The auto-connect list: identifiers newest first, in "BLE_AutoConnect.list" of Documents.
    static QStringList readAutoList();
    static bool isPeripheralInAutoConnectList(const platform::BluetoothPeripheral *peripheral);
    static void addPeripheralToAutoConnectList(const platform::BluetoothPeripheral *peripheral);
    static void removePerpheralFromAutoConnectList(const platform::BluetoothPeripheral *peripheral);
    static void clearAllAutoList();
    static QString anyAutoConnectionPeripheralUuid(); // empty when the list is empty
    static QString recordPath();

    // The pacing interval of a packet of that length, in seconds.
    static double intervalForDataOfLength(quint64 length);

    ~BlueToothService() override;

    // Creates the central (once) and follows the heartbeat.
    void startService();
    // Disconnects, stops scanning and forgets the singleton.
    void stopService();

    // False when Bluetooth is not powered on. kScanUntilStopped scans until stopScan.
    bool scanPeripheralsWithDuration(qint32 seconds);
    void stopScan();
    void connectToPeripheral(platform::BluetoothPeripheral *peripheral);
    // Acts only on the connected peripheral.
    void disconnectPeripheral(platform::BluetoothPeripheral *peripheral);

    // Queues or starts writing one packet of at most 207 bytes; false when refused.
    bool writeData(const QByteArray &data);
    void continueWritePendingData();

    // Registers action for every event but kNewPeripheralDataUpdatedNote; the observation ends
    // with observer.
    void addEventObservers(QObject *observer, std::function<void(const platform::Notification &)> action);

    platform::BluetoothCentral *centralManager() const { return m_central.get(); }
    bool isScaning() const { return m_isScaning; }
    platform::BluetoothPeripheral *connectedPeripheral() const { return m_connectedPeripheral.data(); }
    QList<platform::BluetoothPeripheral *> detectedPeripherals() const;
    QList<QByteArray> pendingDataQueue() const;

    // State shown to tests and screens.
    qint32 secCountDown() const { return m_secCountDown; }
    quint64 connectCountDown() const { return m_connectCountDown; }
    platform::BluetoothPeripheral *connectingPeripheral() const { return m_connectingPeripheral.data(); }
    bool isWritingData() const { return m_isWritingData; }
    std::optional<platform::BluetoothCharacteristic> writeCharacteristic() const { return m_writeCharacteristic; }

    // The heartbeat handler; kHeartBeatNote calls it once per tick.
    void secondEventHandle();

private:
    BlueToothService();
    friend struct BlueToothServiceHolder;

    void post(const QString &name, const platform::BluetoothPeripheral *peripheral = nullptr);
    bool isApplicationActive() const;
    void startPlatformScan();
    void watchPeripheral(platform::BluetoothPeripheral *peripheral);

    void centralManagerDidUpdateState(platform::BluetoothState state);
    void didDiscoverPeripheral(platform::BluetoothPeripheral *peripheral, int rssi);
    void didConnectPeripheral(platform::BluetoothPeripheral *peripheral);
    void didFailToConnectPeripheral(platform::BluetoothPeripheral *peripheral, const QString &error);
    void didDisconnectPeripheral(platform::BluetoothPeripheral *peripheral, const QString &error);
    void didDiscoverServices(platform::BluetoothPeripheral *peripheral, const QString &error);
    void didDiscoverCharacteristicsForService(platform::BluetoothPeripheral *peripheral, const QString &service,
                                              const QString &error);
    void didUpdateValueForCharacteristic(platform::BluetoothPeripheral *peripheral,
                                         const platform::BluetoothCharacteristic &characteristic,
                                         const QByteArray &value, const QString &error);
    void showPoweredOffAlert();

    void endterBackGroundHandle();
    void becomeActiveHandle();
    void writeChunks(const QByteArray &data);

    std::unique_ptr<platform::BluetoothCentral> m_central;
    QList<QPointer<platform::BluetoothPeripheral>> m_foundPeripheranls;
    qint32 m_secCountDown = -1;
    quint64 m_connectCountDown = 0;
    QPointer<platform::BluetoothPeripheral> m_connectingPeripheral;
    QPointer<platform::BluetoothPeripheral> m_disconnectingPeripheral;
    std::optional<platform::BluetoothCharacteristic> m_writeCharacteristic;
    std::optional<platform::BluetoothCharacteristic> m_notifyCharacteristic;
    bool m_isWritingData = false;
    bool m_isScaning = false;
    mutable QMutex m_queueMutex;
    std::optional<QList<QByteArray>> m_pendingDataQueue;
    QPointer<platform::BluetoothPeripheral> m_connectedPeripheral;
    platform::ObserverToken m_heartBeatToken = 0;
    quint64 m_writeGeneration = 0;
};

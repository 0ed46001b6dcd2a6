/*
 * Keeps a link to one Bluetooth peripheral at a time and moves packets over it. The central's
 * signals drive the path: a scan reports a peripheral, the auto-connect list or a caller starts
 * the connection, then the data service and its characteristic are discovered, and only after that
 * does writeData accept packets. Each heartbeat note counts down the running scan and the
 * connection attempt, so neither times out before startService has registered for it. Progress
 * goes out as notifications. The service object can be dropped and made anew, while the
 * auto-connect list lives outside it and in a file.
 */
#include "Safety/Services/Bluetooth/BlueToothService.h"

#include "Base/Lifecycle/LifecycleNames.h"
#include "Base/Lifecycle/ServiceAlerts.h"
#include "Platform/Foundation/ApplicationLifecycle.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/KeyedArchiver.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/Paths.h"
#include "Platform/Foundation/Shared.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QDir>
#include <QLoggingCategory>
#include <QMutexLocker>
#include <QUrl>

Q_LOGGING_CATEGORY(lcBlueToothService, "pendari.safety.bluetooth")

using platform::BluetoothCharacteristic;
using platform::BluetoothPeripheral;
using platform::NotificationCenter;

// The singleton's slot: stopService forgets the service without deleting it under its own
// feet, and the tick counter and memory-warning observation outlive one service object.
struct BlueToothServiceHolder
{
    // The handler captures no service and looks up the current one when it runs, so this single
    // registration serves every service made later.
    BlueToothServiceHolder()
    {
        memoryWarningToken = NotificationCenter::defaultCenter().addObserver(
            platform::UIApplicationDidReceiveMemoryWarningNotification, nullptr,
            [](const platform::Notification &) { BlueToothService::tryToReleaseSharedInstance(); });
    }
    ~BlueToothServiceHolder()
    {
        NotificationCenter::defaultCenter().removeObserver(memoryWarningToken);
        delete current;
    }

    BlueToothService *current = nullptr;
    platform::ObserverToken memoryWarningToken = 0;
    quint64 idleTicks = 0; // the class-wide counter of the periodic scan
};

namespace {

struct BlueToothAutoConnectList
{
    std::optional<QStringList> identifiers; // read from the file on first use
};

const QString kAutoConnectFileName = QStringLiteral("BLE_AutoConnect.list");
const QByteArray kWriteAcknowledgement = QByteArrayLiteral("OK\r\n");

// Returns the list itself, not a copy, so whoever changes it must call saveAutoList afterwards. A
// missing or unreadable file gives an empty list that is kept as well, so the file is not read
// again. Empty and repeated identifiers are dropped on loading.
QStringList &autoList()
{
    auto &holder = platform::Shared<BlueToothAutoConnectList>::instance();
    if (!holder.identifiers) {
        QStringList identifiers;
        if (const auto archived = platform::KeyedArchiver::unarchiveObjectWithFile(BlueToothService::recordPath()))
            identifiers = archived->toStringList();
        identifiers.removeAll(QString());
        identifiers.removeDuplicates();
        holder.identifiers = identifiers;
    }
    return *holder.identifiers;
}

// The folder is created first because the file may be written before anything else has made it. A
// failed write is only logged; the list in memory keeps the change and the next save writes the
// whole list again.
void saveAutoList()
{
    const QString path = BlueToothService::recordPath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QString error;
    if (!platform::KeyedArchiver::archiveRootObject(QVariant(autoList()), path, &error))
        qCWarning(lcBlueToothService) << "the auto-connect list was not saved:" << error;
}

} // namespace

// ---- display names

QString PeripheralRSSI::keyForkey(const BluetoothPeripheral &peripheral, const QString &key)
{
    // Identifier A1 with key name gives A1-KEY-name. The two-argument arg fills both places in one
    // pass, so a %2 inside the identifier would not be replaced.
    return QStringLiteral("%1-KEY-%2").arg(peripheral.identifier(), key);
}

// No name removes the entry. An empty name is stored, but localName treats it like a missing one
// and falls back to the name the device gives itself.
void PeripheralRSSI::setLocalName(const BluetoothPeripheral &peripheral, const std::optional<QString> &name)
{
    auto &defaults = platform::UserDefaults::standardUserDefaults();
    const QString key = keyForkey(peripheral, QStringLiteral("name"));
    if (name)
        defaults.setObject(*name, key);
    else
        defaults.removeObjectForKey(key);
    defaults.synchronize();
}

QString PeripheralRSSI::localName(const BluetoothPeripheral &peripheral)
{
    const QString stored = platform::UserDefaults::standardUserDefaults().stringForKey(
        keyForkey(peripheral, QStringLiteral("name")));
    if (!stored.isEmpty())
        return stored;
    if (!peripheral.name().isEmpty())
        return peripheral.name();
    return KRLocalizedString(QStringLiteral("未知设备"));
}

// ---- the singleton and the auto-connect list

BlueToothService &BlueToothService::sharedInstance()
{
    auto &holder = platform::Shared<BlueToothServiceHolder>::instance();
    // Made on demand, and again after stopService has emptied the slot. A reference kept across
    // stopService points to an object about to be deleted, so callers should ask anew each time; a
    // new object also needs its own startService.
    if (!holder.current)
        holder.current = new BlueToothService();
    return *holder.current;
}

bool BlueToothService::hasSharedInstance()
{
    // A holder without a service counts as no instance, which is the state stopService leaves
    // behind.
    return platform::Shared<BlueToothServiceHolder>::exists()
        && platform::Shared<BlueToothServiceHolder>::instance().current != nullptr;
}

void BlueToothService::tryToReleaseSharedInstance()
{
    if (!hasSharedInstance())
        return;
    BlueToothService &service = sharedInstance();
    // A live link or a running scan keeps the service. The check above also ensures that
    // sharedInstance does not build an object here just to stop it.
    if (!service.connectedPeripheral() && !service.isScaning())
        service.stopService();
}

QString BlueToothService::recordPath()
{
    return QDir(platform::Paths::documents()).filePath(kAutoConnectFileName);
}

QStringList BlueToothService::readAutoList()
{
    return autoList();
}

bool BlueToothService::isPeripheralInAutoConnectList(const BluetoothPeripheral *peripheral)
{
    return peripheral && autoList().contains(peripheral->identifier());
}

void BlueToothService::addPeripheralToAutoConnectList(const BluetoothPeripheral *peripheral)
{
    if (!peripheral || peripheral->identifier().isEmpty() || autoList().contains(peripheral->identifier()))
        return;
    // New entries go to the front, so anyAutoConnectionPeripheralUuid, which takes the first,
    // names the device added last.
    autoList().prepend(peripheral->identifier());
    saveAutoList();
}

void BlueToothService::removePerpheralFromAutoConnectList(const BluetoothPeripheral *peripheral)
{
    if (!peripheral || !autoList().removeOne(peripheral->identifier()))
        return;
    saveAutoList();
}

void BlueToothService::clearAllAutoList()
{
    autoList().clear();
    saveAutoList();
}

QString BlueToothService::anyAutoConnectionPeripheralUuid()
{
    const QStringList &list = autoList();
    return list.isEmpty() ? QString() : list.constFirst();
}

double BlueToothService::intervalForDataOfLength(quint64 length)
{
    // Up to 70 bytes the wait is a flat 1.5; beyond that it grows by 1.5 for every 136 bytes. A
    // length of 138 gives (68 / 136 + 1) * 1.5 = 2.25 and 206 gives 3.0, and both branches meet at
    // 70 without a jump.
    if (length <= 70)
        return 1.5;
    return ((double(length) - 70.0) / 136.0 + 1.0) * 1.5;
}

// ---- life

BlueToothService::BlueToothService()
{
    auto &center = NotificationCenter::defaultCenter();
    center.addObserver(this, platform::UIApplicationDidEnterBackgroundNotification, nullptr,
                       [this](const platform::Notification &) { endterBackGroundHandle(); });
    center.addObserver(this, platform::UIApplicationDidBecomeActiveNotification, nullptr,
                       [this](const platform::Notification &) { becomeActiveHandle(); });
}

BlueToothService::~BlueToothService()
{
    NotificationCenter::defaultCenter().removeObserver(this);
    // The heartbeat was registered by token and not under this object, so removing the object's
    // own observers does not cover it. Its handler captures this and must not outlive it.
    if (m_heartBeatToken)
        NotificationCenter::defaultCenter().removeObserver(m_heartBeatToken);
}

void BlueToothService::startService()
{
    // The central marks a started service, so a second call neither connects the signals twice nor
    // replaces a central in use. stopService leaves it set; starting again goes through a new
    // object from sharedInstance.
    if (m_central)
        return;
    m_central = platform::BluetoothCentral::create({kRestoreIdentifier});
    platform::BluetoothCentral *central = m_central.get();
    connect(central, &platform::BluetoothCentral::stateUpdated, this,
            [this](platform::BluetoothState state) { centralManagerDidUpdateState(state); });
    connect(central, &platform::BluetoothCentral::peripheralDiscovered, this,
            [this](BluetoothPeripheral *peripheral, const QVariantMap &, int rssi) { didDiscoverPeripheral(peripheral, rssi); });
    connect(central, &platform::BluetoothCentral::peripheralConnected, this,
            [this](BluetoothPeripheral *peripheral) { didConnectPeripheral(peripheral); });
    connect(central, &platform::BluetoothCentral::peripheralConnectFailed, this,
            [this](BluetoothPeripheral *peripheral, const QString &error) { didFailToConnectPeripheral(peripheral, error); });
    connect(central, &platform::BluetoothCentral::peripheralDisconnected, this,
            [this](BluetoothPeripheral *peripheral, const QString &error) { didDisconnectPeripheral(peripheral, error); });
    connect(central, &platform::BluetoothCentral::willRestoreState, this,
            [](const QList<BluetoothPeripheral *> &peripherals) {
                // Reconnection goes through scanning and the auto-connect list.
                for (const BluetoothPeripheral *peripheral : peripherals)
                    qCInfo(lcBlueToothService) << "restored peripheral" << peripheral->identifier();
            });
    if (m_heartBeatToken)
        NotificationCenter::defaultCenter().removeObserver(m_heartBeatToken);
    m_heartBeatToken = NotificationCenter::defaultCenter().addObserver(
        kHeartBeatNote, nullptr, [this](const platform::Notification &) { secondEventHandle(); });
}

void BlueToothService::stopService()
{
    // Has to come while the central is still there, since disconnectPeripheral does nothing
    // without one. It only asks for the disconnection; the report arrives later.
    disconnectPeripheral(connectedPeripheral());
    if (m_central)
        m_central->stopScan();
    m_isScaning = false;
    if (m_heartBeatToken) {
        NotificationCenter::defaultCenter().removeObserver(m_heartBeatToken);
        m_heartBeatToken = 0;
    }
    auto &holder = platform::Shared<BlueToothServiceHolder>::instance();
    // The slot is emptied before deletion, so a sharedInstance call made meanwhile builds a new
    // service. The observers are removed at once because deleteLater leaves the object alive until
    // the event loop gets to it.
    if (holder.current == this) {
        holder.current = nullptr;
        // Callers may still be inside this object; it goes once they have returned.
        NotificationCenter::defaultCenter().removeObserver(this);
        deleteLater();
    }
}

bool BlueToothService::isApplicationActive() const
{
    return platform::ApplicationLifecycle::isActive();
}

void BlueToothService::post(const QString &name, const BluetoothPeripheral *peripheral)
{
    NotificationCenter::defaultCenter().post(name, static_cast<const void *>(peripheral));
}

void BlueToothService::addEventObservers(QObject *observer, std::function<void(const platform::Notification &)> action)
{
    // These are the notes on scanning, power and the link. NewPeripheralDataUpdatedNote is not
    // among them, so whoever wants the incoming bytes registers for it separately.
    for (const QString &name : {kBluetoothDidPoweredOnNote, kBluetoothDidPoweredOffNote, kDidStartScanForPeripheralsNote,
                                kDidFinishPeripheralScanNote, kDetectedNewPeripheralsNote, kPeripheralConnectedNote,
                                kPeripheralDisconnectedNote, kPeripheralConnectionFailedNote, kPeripheralVerifiedNote})
        NotificationCenter::defaultCenter().addObserver(observer, name, nullptr, action);
}

QList<BluetoothPeripheral *> BlueToothService::detectedPeripherals() const
{
    QList<BluetoothPeripheral *> list;
    // The entries are guarded pointers that turn null when the central deletes a peripheral, so
    // dead ones are skipped. The plain pointers returned have no such guard and should not be
    // kept.
    for (const auto &peripheral : m_foundPeripheranls) {
        if (peripheral)
            list.append(peripheral.data());
    }
    return list;
}

QList<QByteArray> BlueToothService::pendingDataQueue() const
{
    // Returns a copy taken under the lock. The queue does not exist until a packet first has to
    // wait, which reads as an empty list.
    QMutexLocker lock(&m_queueMutex);
    return m_pendingDataQueue.value_or(QList<QByteArray>());
}

// ---- scanning

bool BlueToothService::scanPeripheralsWithDuration(qint32 seconds)
{
    if (!m_central || !m_central->isPoweredOn())
        return false;
    // A request can lengthen a running scan but not shorten it: with 3 ticks left, asking for 2
    // keeps 3. Code that ends a scan early therefore sets the countdown to -1, or the old
    // remainder would carry over into the next scan.
    if (m_secCountDown < seconds)
        m_secCountDown = seconds;
    if (m_isScaning)
        m_central->stopScan();
    startPlatformScan();
    return true;
}

void BlueToothService::startPlatformScan()
{
    m_central->scanForPeripherals({kAdvertisedService}, false);
    m_isScaning = true;
    // Each scan starts with an empty list, so a device seen before is announced again as new. The
    // list is cleared before the note goes out, and observers that read it then find no old
    // entries.
    m_foundPeripheranls.clear();
    post(kDidStartScanForPeripheralsNote);
}

void BlueToothService::stopScan()
{
    m_isScaning = false;
    if (m_central)
        m_central->stopScan();
    post(kDidFinishPeripheralScanNote);
}

// Runs once per heartbeat and is the only place where a scan or a connection attempt runs out of
// time. Both countdowns are lowered first and tested afterwards, so a scan given 2 ticks ends on
// the second beat after it began.
void BlueToothService::secondEventHandle()
{
    if (m_secCountDown > 0)
        --m_secCountDown;
    if (m_connectCountDown != 0)
        --m_connectCountDown;
    auto &holder = platform::Shared<BlueToothServiceHolder>::instance();
    if (m_isScaning && m_secCountDown == 0) {
        stopScan();
        m_secCountDown = -1;
    } else if (!m_isScaning && !m_connectedPeripheral) {
        // The counter stands still during a scan. A scan begun at count 0 stops two beats later,
        // counts 1 to 9 pass idle, and count 10 starts the next, so unconnected scans begin every
        // 12 beats. With the adapter off nothing starts, but the counter goes on.
        if (holder.idleTicks % 10 == 0)
            scanPeripheralsWithDuration(2);
        ++holder.idleTicks;
    }
    if (m_connectCountDown == 0) {
        // The countdown is not stopped when a connection succeeds or fails. It then reaches zero
        // with no connecting peripheral left, and there is nothing to cancel. A real timeout is
        // cleaned up in didDisconnectPeripheral once the central reports it.
        if (m_connectingPeripheral && m_central)
            m_central->cancelPeripheralConnection(m_connectingPeripheral);
        m_connectCountDown = kConnectCountDownDisarmed;
    }
}

// ---- connections

void BlueToothService::connectToPeripheral(BluetoothPeripheral *peripheral)
{
    // One link at a time: the present one is given up first, even when the argument is null. Its
    // state stays in place until the central reports the disconnection.
    disconnectPeripheral(connectedPeripheral());
    if (!peripheral || !m_central)
        return;
    m_connectingPeripheral = peripheral;
    m_central->connectPeripheral(peripheral);
    m_connectCountDown = kConnectTimeoutTicks;
}

void BlueToothService::disconnectPeripheral(BluetoothPeripheral *peripheral)
{
    if (!peripheral || peripheral != m_connectedPeripheral || !m_central)
        return;
    // Marks the loss as wanted. didDisconnectPeripheral compares against this pointer and then
    // does not start a scan to find the device again.
    m_disconnectingPeripheral = peripheral;
    m_central->cancelPeripheralConnection(peripheral);
}

// Discovery and connection both call this for the same object, so this service's earlier handlers
// are dropped first; otherwise each value would be handled twice.
void BlueToothService::watchPeripheral(BluetoothPeripheral *peripheral)
{
    // Once per peripheral object: the central keeps one object per device.
    disconnect(peripheral, nullptr, this, nullptr);
    connect(peripheral, &BluetoothPeripheral::servicesDiscovered, this,
            [this, peripheral](const QString &error) { didDiscoverServices(peripheral, error); });
    connect(peripheral, &BluetoothPeripheral::characteristicsDiscovered, this,
            [this, peripheral](const QString &service, const QString &error) {
                didDiscoverCharacteristicsForService(peripheral, service, error);
            });
    connect(peripheral, &BluetoothPeripheral::valueUpdated, this,
            [this, peripheral](const BluetoothCharacteristic &characteristic, const QByteArray &value, const QString &error) {
                didUpdateValueForCharacteristic(peripheral, characteristic, value, error);
            });
    connect(peripheral, &BluetoothPeripheral::valueWritten, this,
            [](const BluetoothCharacteristic &, const QString &error) {
                if (!error.isEmpty())
                    qCWarning(lcBlueToothService) << "WRITE FAILED!" << error;
            });
}

void BlueToothService::didDiscoverPeripheral(BluetoothPeripheral *peripheral, int rssi)
{
    if (!peripheral)
        return;
    // The signal strength is refreshed on every report, while the listing and the note happen once
    // per scan.
    peripheral->setRssiValue(rssi);
    if (!detectedPeripherals().contains(peripheral)) {
        m_foundPeripheranls.append(peripheral);
        watchPeripheral(peripheral);
        post(kDetectedNewPeripheralsNote, peripheral);
    }
    // Only a listed device is connected unasked, and only while there is neither a link nor an
    // attempt, so a second listed device in range cannot replace the first.
    if (!m_connectedPeripheral && !m_connectingPeripheral && isPeripheralInAutoConnectList(peripheral))
        connectToPeripheral(peripheral);
}

void BlueToothService::didConnectPeripheral(BluetoothPeripheral *peripheral)
{
    m_connectedPeripheral = peripheral;
    m_foundPeripheranls.removeAll(QPointer<BluetoothPeripheral>(peripheral));
    // Characteristics of an earlier link must not be used on this one. Until new ones are found
    // writeData refuses packets, so listeners should wait for kPeripheralVerifiedNote before
    // sending, not for the note posted here.
    m_writeCharacteristic.reset();
    m_notifyCharacteristic.reset();
    // A device restored or connected outside a scan still needs our handlers.
    watchPeripheral(peripheral);
    post(kPeripheralConnectedNote, peripheral);
    peripheral->discoverServices();
    m_connectingPeripheral = nullptr;
}

void BlueToothService::didDiscoverServices(BluetoothPeripheral *peripheral, const QString &error)
{
    if (peripheral != m_connectedPeripheral)
        return;
    QString chosen;
    if (error.isEmpty()) {
        for (const QString &service : peripheral->services()) {
            if (platform::bluetoothUuidString(service) == kDataService)
                chosen = service;
        }
    }
    // An error and a missing service end the same way, because the link is of no use without the
    // data service. The disconnection counts as wanted, so it starts no new scan.
    if (chosen.isEmpty()) {
        qCInfo(lcBlueToothService) << "the device offers no data service; disconnecting";
        disconnectPeripheral(peripheral);
        return;
    }
    peripheral->discoverCharacteristics(chosen);
}

void BlueToothService::didDiscoverCharacteristicsForService(BluetoothPeripheral *peripheral, const QString &service,
                                                            const QString &error)
{
    if (peripheral != m_connectedPeripheral || platform::bluetoothUuidString(service) != kDataService)
        return;
    if (error.isEmpty()) {
        for (const BluetoothCharacteristic &characteristic : peripheral->characteristics(service)) {
            if (platform::bluetoothUuidString(characteristic.uuid) != kDataCharacteristic)
                continue;
            // One characteristic serves both directions: notifications bring data in and writes go
            // out through it.
            m_notifyCharacteristic = characteristic;
            peripheral->setNotifyValue(true, characteristic);
            m_writeCharacteristic = characteristic;
        }
    }
    if (!m_writeCharacteristic || !m_notifyCharacteristic) {
        qCInfo(lcBlueToothService) << "the device offers no data characteristic; disconnecting";
        disconnectPeripheral(peripheral);
        return;
    }
    post(kPeripheralVerifiedNote, peripheral);
    // With a usable link, scanning in the background has done its work and stops at once. In the
    // foreground a running scan gets 2 more ticks, whatever it had left.
    if (!isApplicationActive()) {
        stopScan();
        m_secCountDown = -1;
    } else if (m_isScaning) {
        m_secCountDown = 2;
    }
}

void BlueToothService::didFailToConnectPeripheral(BluetoothPeripheral *peripheral, const QString &error)
{
    qCInfo(lcBlueToothService) << "connection failed:" << error;
    post(kPeripheralConnectionFailedNote, peripheral);
    // Frees the way for the next automatic connection, which didDiscoverPeripheral holds back
    // while an attempt is pending.
    m_connectingPeripheral = nullptr;
}

void BlueToothService::didDisconnectPeripheral(BluetoothPeripheral *peripheral, const QString &error)
{
    const bool wasConnected = peripheral && peripheral == m_connectedPeripheral;
    // Powering off already forgot every device; the platform's late reports add nothing.
    if (!wasConnected && peripheral != m_connectingPeripheral && m_central && !m_central->isPoweredOn())
        return;
    if (wasConnected) {
        m_connectedPeripheral = nullptr;
        m_writeCharacteristic.reset();
        m_notifyCharacteristic.reset();
        // What was waiting for this link would otherwise reach whichever device connects next.
        QMutexLocker lock(&m_queueMutex);
        if (m_pendingDataQueue)
            m_pendingDataQueue->clear();
    }
    const bool wasConnecting = peripheral && peripheral == m_connectingPeripheral;
    if (wasConnecting)
        m_connectingPeripheral = nullptr;
    // A wanted disconnection puts the device back among the found ones, where it can be chosen
    // again. Anything else, a timed-out attempt included, starts a scan, which empties that list
    // and lets the auto-connect list bring the device back.
    if (peripheral && peripheral == m_disconnectingPeripheral) {
        m_disconnectingPeripheral = nullptr;
        if (!detectedPeripherals().contains(peripheral))
            m_foundPeripheranls.append(peripheral);
    } else {
        qCInfo(lcBlueToothService) << "device lost:" << error;
        scanPeripheralsWithDuration(isApplicationActive() ? 3 : kScanUntilStopped);
    }
    // An attempt that ends before the link stood is reported as a failed connection, so listeners
    // do not hear of a disconnection they never saw begin.
    post(wasConnecting ? kPeripheralConnectionFailedNote : kPeripheralDisconnectedNote, peripheral);
}

// ---- data

void BlueToothService::didUpdateValueForCharacteristic(BluetoothPeripheral *peripheral,
                                                       const BluetoothCharacteristic &characteristic,
                                                       const QByteArray &value, const QString &error)
{
    if (!error.isEmpty() || !m_notifyCharacteristic || !(characteristic == *m_notifyCharacteristic)
        || peripheral != m_connectedPeripheral)
        return;
    // Only a value that is exactly these four bytes is swallowed. An answer that merely starts
    // with OK is passed on as data.
    if (value == kWriteAcknowledgement) {
        qCDebug(lcBlueToothService) << "BLE write succed";
        return;
    }
    NotificationCenter::defaultCenter().post(NewPeripheralDataUpdatedNote{value, characteristic},
                                             static_cast<const void *>(peripheral));
}

// True means accepted, either sent now or queued behind the packet in progress. False means no
// verified link or a packet over kMaxPacketLength, and nothing is kept.
bool BlueToothService::writeData(const QByteArray &data)
{
    if (!m_connectedPeripheral || !m_writeCharacteristic || data.size() > kMaxPacketLength)
        return false;
    if (m_isWritingData) {
        QMutexLocker lock(&m_queueMutex);
        if (!m_pendingDataQueue) {
            m_pendingDataQueue.emplace();
            m_pendingDataQueue->reserve(3);
        }
        m_pendingDataQueue->append(data);
        return true;
    }
    // Stays set for the whole interval, not just while the chunks are handed over, so packets
    // arriving meanwhile queue up. A lost link does not clear it; the timer does, and then sends
    // whatever has been queued since.
    m_isWritingData = true;
    writeChunks(data);
    // Only the timer paces the packets; the device's acknowledgements do not.
    platform::Dispatch::after(intervalForDataOfLength(quint64(data.size())), [this] {
        m_isWritingData = false;
        continueWritePendingData();
    }, this, platform::RunLoopMode::Common);
    return true;
}

void BlueToothService::writeChunks(const QByteArray &data)
{
    // The platform's writes queue in its own stack, so the chunks go back to back here.
    for (qsizetype at = 0; at < data.size(); at += kChunkSize) {
        if (!m_connectedPeripheral || !m_writeCharacteristic)
            return; // the link went away: the rest is abandoned
        // mid cuts the last chunk to what is left, so a packet of two and a half chunks goes out
        // as two full writes and one half. An empty packet writes nothing but still takes its
        // interval.
        m_connectedPeripheral->writeValue(data.mid(at, kChunkSize), *m_writeCharacteristic,
                                          platform::CharacteristicWriteType::WithoutResponse);
    }
}

// Sends one waiting packet per interval: writeData starts a new timer, which comes back here until
// the queue is empty.
void BlueToothService::continueWritePendingData()
{
    QByteArray next;
    {
        QMutexLocker lock(&m_queueMutex);
        if (!m_pendingDataQueue || m_pendingDataQueue->isEmpty()) {
            qCDebug(lcBlueToothService) << "BLE SEND FINISHED ALL ----------------------";
            return;
        }
        // The packet is only copied here, and the lock ends with this block, because writeData
        // takes the same mutex when it has to queue and a QMutex cannot be locked twice by one
        // thread.
        next = m_pendingDataQueue->constFirst();
    }
    if (writeData(next)) {
        // A packet leaves the queue only after it was accepted. The queue is tested again because
        // a lost link may have emptied it while the lock was free.
        QMutexLocker lock(&m_queueMutex);
        if (m_pendingDataQueue && !m_pendingDataQueue->isEmpty())
            m_pendingDataQueue->removeFirst();
    }
}

// ---- power and the application's life

void BlueToothService::centralManagerDidUpdateState(platform::BluetoothState state)
{
    qCInfo(lcBlueToothService) << "CBCentralManager state is" << int(state);
    if (state == platform::BluetoothState::PoweredOn) {
        post(kBluetoothDidPoweredOnNote);
        // In the background the scan begins at once, and only if there is a listed device to find.
        // In the foreground the heartbeat starts its own short scans, so nothing is needed here.
        if (!isApplicationActive() && !readAutoList().isEmpty())
            scanPeripheralsWithDuration(kScanUntilStopped);
        else
            qCDebug(lcBlueToothService) << "powed on when launch";
        return;
    }
    if (state != platform::BluetoothState::PoweredOff)
        return;
    showPoweredOffAlert();
    // Remembered for the note below, since the state is cleared before observers run and they
    // should already find the service without a link.
    BluetoothPeripheral *wasConnected = m_connectedPeripheral;
    m_connectedPeripheral = nullptr;
    m_connectingPeripheral = nullptr;
    m_writeCharacteristic.reset();
    m_notifyCharacteristic.reset();
    m_foundPeripheranls.clear();
    // The adapter's scan ended with its power; a scan left marked running would never end.
    m_isScaning = false;
    // Drops what was left of a long background scan, which would otherwise outlast the shorter one
    // asked for after power returns.
    m_secCountDown = -1;
    {
        QMutexLocker lock(&m_queueMutex);
        if (m_pendingDataQueue)
            m_pendingDataQueue->clear();
    }
    // This note stands for the end of the scan and of the link as well; neither the scan-finished
    // nor the disconnected note is posted on this path.
    post(kBluetoothDidPoweredOffNote, wasConnected);
}

void BlueToothService::showPoweredOffAlert()
{
    ServiceAlert alert;
    alert.title = KRLocalizedString(QStringLiteral("您的蓝牙未打开，无法连接到驰峦手麦"));
    // The button actions use static functions and capture no service, so they still work if the
    // service has been released by the time one is pressed. Clearing the list also ends the scans
    // that depend on it, at power-on and on entering the background.
    alert.buttons = {
        {KRLocalizedString(QStringLiteral("忽略")), ServiceAlert::Button::Role::Cancel, {}, {}},
        // The phone's "prefs:root=Bluetooth" means nothing on a desktop.
        {KRLocalizedString(QStringLiteral("打开蓝牙")), ServiceAlert::Button::Role::Default,
         [] { platform::BluetoothCentral::openSystemSettings(); }, {}},
        {KRLocalizedString(QStringLiteral("取消连接")), ServiceAlert::Button::Role::Default,
         [] { BlueToothService::clearAllAutoList(); }, {}},
    };
    ServiceAlerts::show(alert);
}

void BlueToothService::endterBackGroundHandle()
{
    // Without a listed device a background scan would have nothing to connect to, so none is
    // started.
    if (!m_connectedPeripheral && !readAutoList().isEmpty())
        scanPeripheralsWithDuration(kScanUntilStopped);
}

void BlueToothService::becomeActiveHandle()
{
    // Cuts a long background scan down: a countdown above 4 becomes 5 and ends on the fifth beat
    // from now, while one of 3 runs out as it is. Afterwards the heartbeat's short scans take over
    // if there is still no link.
    if (m_isScaning && m_secCountDown > 4)
        m_secCountDown = 5;
}

/*
 * Runs a whole Bluetooth setting inside the process: handsets, the radio between them and the
 * phone's central. A write goes from the peripheral into its handset, is gathered into a packet,
 * crosses the radio to the other handsets and comes out of their peripherals as valueUpdated. A
 * link is recorded twice, in the handset's m_phone and in the peripheral's state, and the central
 * keeps the two in step. Results are signalled from blocks posted to the main loop, which check
 * again that their objects still exist. A client waits for power, scans, connects, and then
 * subscribes to receive values.
 */
#include "Platform/Device/BluetoothSimulated.h"

#include "Platform/Foundation/Dispatch.h"

#include <QLoggingCategory>
#include <QSet>
#include <QUuid>

#include <algorithm>

namespace platform {

Q_LOGGING_CATEGORY(lcSimulatedBluetooth, "pendari.platform.bluetooth.simulated")

// The phone's view of one simulated handset.
class SimulatedPeripheral : public BluetoothPeripheral
{
public:
    // The identifier is copied so that it outlives the handset, which the radio may delete while
    // the central still keeps this peripheral.
    SimulatedPeripheral(SimulatedBluetoothCentral *central, SimulatedHandMicrophone *device)
        : BluetoothPeripheral(central), m_device(device), m_identifier(device->identifier()), m_lastName(device->name())
    {
    }

    QString identifier() const override { return m_identifier; }
    // A handset taken off the radio keeps the name it last had.
    QString name() const override
    {
        if (m_device)
            m_lastName = m_device->name();
        return m_lastName;
    }
    PeripheralState state() const override { return m_state; }
    QStringList services() const override { return m_services; }
    QList<BluetoothCharacteristic> characteristics(const QString &service) const override
    {
        // Empty until discoverCharacteristics has succeeded for this service, and empty again
        // after a disconnect.
        return m_characteristics.value(service);
    }

    void discoverServices() override
    {
        // Becomes null if the peripheral is destroyed before the posted block runs.
        QPointer<SimulatedPeripheral> self(this);
        Dispatch::asyncOnMain([self] {
            if (!self)
                return;
            // The link is checked when the block runs, not when the method is called, so a
            // disconnect in between is reported as an error.
            if (self->m_state != PeripheralState::Connected || !self->m_device) {
                emit self->servicesDiscovered(QStringLiteral("not connected"));
                return;
            }
            // A snapshot of the handset's table; a later setGattServices shows up here only after
            // another discovery. An empty error string in the signal means success.
            self->m_services = self->m_device->gattServices().keys();
            emit self->servicesDiscovered(QString());
        });
    }

    void discoverCharacteristics(const QString &service) override
    {
        QPointer<SimulatedPeripheral> self(this);
        Dispatch::asyncOnMain([self, service] {
            if (!self)
                return;
            // Looks the service up in the handset's own table, so this works without a prior
            // discoverServices. A lost link, a deleted handset and an unknown service share one
            // error text.
            if (self->m_state != PeripheralState::Connected || !self->m_device
                || !self->m_device->gattServices().contains(service)) {
                emit self->characteristicsDiscovered(service, QStringLiteral("no such service"));
                return;
            }
            QList<BluetoothCharacteristic> found;
            for (const QString &uuid : self->m_device->gattServices().value(service)) {
                BluetoothCharacteristic characteristic;
                characteristic.service = service;
                characteristic.uuid = uuid;
                characteristic.properties = BluetoothCharacteristic::WriteWithoutResponse | BluetoothCharacteristic::Notify;
                found.append(characteristic);
            }
            self->m_characteristics.insert(service, found);
            emit self->characteristicsDiscovered(service, QString());
        });
    }

    void setNotifyValue(bool enabled, const BluetoothCharacteristic &characteristic) override
    {
        // The set changes at once and the signal follows later. Keys have the form "FFE0/FFE1",
        // which deliver() must build in the same way. After a switch-off, values already queued
        // still arrive, since their blocks check only the connection.
        if (enabled)
            m_notifying.insert(characteristic.service + QLatin1Char('/') + characteristic.uuid);
        else
            m_notifying.remove(characteristic.service + QLatin1Char('/') + characteristic.uuid);
        QPointer<SimulatedPeripheral> self(this);
        BluetoothCharacteristic changed = characteristic;
        changed.isNotifying = enabled;
        Dispatch::asyncOnMain([self, changed] {
            if (self)
                emit self->notificationStateChanged(changed, QString());
        });
    }

    void writeValue(const QByteArray &value, const BluetoothCharacteristic &characteristic,
                    CharacteristicWriteType type) override
    {
        // Without a link the write is dropped and no valueWritten follows, not even for
        // WithResponse.
        if (m_state != PeripheralState::Connected || !m_device)
            return;
        const bool known = m_device->gattServices().value(characteristic.service).contains(characteristic.uuid);
        // A value of 20 bytes passes and one of 21 is refused whole. Longer packets have to be
        // split by the caller, for example 45 bytes into 20, 20 and 5, and receiveChunk joins them
        // again.
        if (!known || value.size() > 20) {
            qCWarning(lcSimulatedBluetooth) << "write refused:" << value.size() << "bytes to" << characteristic.uuid;
            if (type == CharacteristicWriteType::WithResponse)
                emitWritten(characteristic, QStringLiteral("write refused"));
            return;
        }
        m_device->receiveChunk(value);
        if (type == CharacteristicWriteType::WithResponse)
            emitWritten(characteristic, QString());
    }

    // From the handset: a notification value on every notifying characteristic of FFE0.
    void deliver(const QByteArray &value)
    {
        if (m_state != PeripheralState::Connected || !m_device)
            return;
        // Goes through the handset's whole table, not FFE0 alone, so a value is signalled once for
        // each subscribed characteristic.
        for (const QString &service : m_device->gattServices().keys()) {
            for (const QString &uuid : m_device->gattServices().value(service)) {
                if (!m_notifying.contains(service + QLatin1Char('/') + uuid))
                    continue;
                BluetoothCharacteristic characteristic;
                characteristic.service = service;
                characteristic.uuid = uuid;
                characteristic.properties = BluetoothCharacteristic::WriteWithoutResponse | BluetoothCharacteristic::Notify;
                characteristic.isNotifying = true;
                QPointer<SimulatedPeripheral> self(this);
                // Values reach the phone in the order the handset sent them.
                Dispatch::asyncOnMain([self, characteristic, value] {
                    // Checked again here because the link may have ended while the value was
                    // queued.
                    if (self && self->m_state == PeripheralState::Connected)
                        emit self->valueUpdated(characteristic, value, QString());
                });
            }
        }
    }

    void setState(PeripheralState state)
    {
        m_state = state;
        // Discovery results and subscriptions last for one connection, so a client has to discover
        // and subscribe again after reconnecting. Disconnecting keeps them. No signal is sent from
        // here; that is left to the central.
        if (state == PeripheralState::Disconnected) {
            m_notifying.clear();
            m_services.clear();
            m_characteristics.clear();
        }
    }

    SimulatedHandMicrophone *device() const { return m_device; }

private:
    void emitWritten(const BluetoothCharacteristic &characteristic, const QString &error)
    {
        // Posted, so that writeValue returns to its caller before the result is signalled.
        QPointer<SimulatedPeripheral> self(this);
        Dispatch::asyncOnMain([self, characteristic, error] {
            if (self)
                emit self->valueWritten(characteristic, error);
        });
    }

    QPointer<SimulatedHandMicrophone> m_device;
    QString m_identifier;
    // Mutable because the const name() refreshes it. Once the handset is gone it holds the name
    // from the last such call, or from construction if there was none.
    mutable QString m_lastName;
    PeripheralState m_state = PeripheralState::Disconnected;
    QStringList m_services;
    QMap<QString, QList<BluetoothCharacteristic>> m_characteristics;
    QSet<QString> m_notifying;
};

// ---- the handset

SimulatedHandMicrophone::SimulatedHandMicrophone(const QString &identifier, const QString &name)
    : m_identifier(identifier), m_name(name)
{
    // The advertised service differs from the offered one: by default a scan has to filter on
    // FFF0, while reads of the table and writes use FFE0.
    m_gatt.insert(QStringLiteral("FFE0"), {QStringLiteral("FFE1")});
    m_advertised = {QStringLiteral("FFF0")};
}

SimulatedPeripheral *SimulatedHandMicrophone::phone() const
{
    // The cast holds because connectPeripheral is the one place that stores a non-null m_phone,
    // and it stores a SimulatedPeripheral.
    return static_cast<SimulatedPeripheral *>(m_phone.data());
}

void SimulatedHandMicrophone::setName(const QString &name)
{
    // Keeps renamed() to real changes. No length limit applies here; kMaxNameBytes is enforced in
    // endOfPacket, for names that arrive as packets.
    if (name == m_name)
        return;
    m_name = name;
    emit renamed(name);
}

void SimulatedHandMicrophone::setInRange(bool inRange)
{
    if (inRange == m_inRange)
        return;
    // Set before the centrals are told, because discover() skips a handset that is not in range.
    m_inRange = inRange;
    if (!inRange) {
        if (m_phone && m_phone->parent())
            static_cast<SimulatedBluetoothCentral *>(m_phone->parent())->deviceLeftRange(this);
        m_phone = nullptr;
        return;
    }
    SimulatedRadioMedium::shared().deviceCameIntoRange(this);
}

void SimulatedHandMicrophone::holdDeliveries(bool hold)
{
    m_hold = hold;
    if (!hold)
        releaseDeliveries();
}

void SimulatedHandMicrophone::releaseDeliveries()
{
    // The buffer is emptied before anything is sent, so a slot that calls back into this method
    // can't send the same bytes twice.
    const QByteArray held = std::exchange(m_held, {});
    if (held.isEmpty())
        return;
    if (m_valueSize <= 0) {
        notifyPhone(held);
        return;
    }
    // Cuts by size alone and ignores packet borders. With a size of 20, two held packets of 12
    // bytes go out as values of 20 and 4 bytes; mid() shortens the last one.
    for (qsizetype at = 0; at < held.size(); at += m_valueSize)
        notifyPhone(held.mid(at, m_valueSize));
}

void SimulatedHandMicrophone::pressTalk()
{
    notifyPhone(kTalkNotice);
}

// Sends past m_held and without splitting, so a talk notice or an acknowledgement overtakes radio
// data that is still on hold.
void SimulatedHandMicrophone::notifyPhone(const QByteArray &value)
{
    emit notificationSent(value);
    if (SimulatedPeripheral *connected = phone())
        connected->deliver(value);
}

void SimulatedHandMicrophone::writeFromPhone(const QByteArray &chunk)
{
    // The same limit as in SimulatedPeripheral::writeValue, which this path doesn't go through. No
    // connected phone is needed.
    if (chunk.size() > 20) {
        qCWarning(lcSimulatedBluetooth) << "write refused:" << chunk.size() << "bytes";
        return;
    }
    receiveChunk(chunk);
}

void SimulatedHandMicrophone::receiveChunk(const QByteArray &chunk)
{
    if (!m_inRange)
        return;
    emit chunkReceived(chunk);
    m_incoming.append(chunk);
    // The first chunk starts the clock and later ones don't extend it. With 0.1 s of air time,
    // chunks at 0 and 0.05 s form one packet, and a chunk at 0.12 s begins the next.
    if (m_packetEnd == 0)
        m_packetEnd = RunLoop::main().schedule(kAirTime, [this] { endOfPacket(); }, RunLoopMode::Common, this);
}

void SimulatedHandMicrophone::endOfPacket()
{
    // Cleared before the packet is handled, so a chunk written by a slot during the handling
    // starts a packet of its own.
    m_packetEnd = 0;
    const QByteArray packet = std::exchange(m_incoming, {});
    if (packet.isEmpty())
        return;
    if (packet.startsWith(kRenameCommand) && packet.endsWith("\r\n")) {
        // Takes what lies between the command and CR LF: "*1*Ann\r\n" has 8 bytes, so mid(3, 8 - 3
        // - 2) gives "Ann". A packet that lacks the CR LF is relayed like any other.
        const QByteArray name = packet.mid(kRenameCommand.size(), packet.size() - kRenameCommand.size() - 2);
        // Counts UTF-8 bytes, not letters: 15 ASCII letters fit, while 8 letters of two bytes each
        // make 16 and are refused.
        if (!name.isEmpty() && name.size() <= kMaxNameBytes)
            setName(QString::fromUtf8(name));
        else
            qCInfo(lcSimulatedBluetooth) << "rename refused:" << name.size() << "bytes";
    } else {
        m_transmitted.append(packet);
        SimulatedRadioMedium::shared().transmit(this, packet);
    }
    // Sent for refused renames too, so "OK" confirms receipt of the packet and not a new name. It
    // comes after the relay to the other handsets.
    notifyPhone(kAcknowledgement);
}

void SimulatedHandMicrophone::hearFromRadio(const QByteArray &packet)
{
    if (!m_inRange)
        return;
    // Goes to the phone only and is not transmitted again, so a packet makes one hop and can't
    // circle between handsets.
    sendToPhone(packet + QByteArrayLiteral("\r\n"));
}

void SimulatedHandMicrophone::sendToPhone(const QByteArray &bytes)
{
    // Fresh bytes also pass through the buffer, which keeps them behind anything held earlier.
    m_held.append(bytes);
    if (!m_hold)
        releaseDeliveries();
}

// ---- the radio

SimulatedRadioMedium &SimulatedRadioMedium::shared()
{
    return Shared<SimulatedRadioMedium>::instance();
}

SimulatedRadioMedium::~SimulatedRadioMedium() = default;

SimulatedHandMicrophone *SimulatedRadioMedium::addDevice(const QString &name, const QString &identifier)
{
    // Identifiers are stored in upper case, the form in which peripheralWithIdentifier looks them
    // up.
    const QString id = identifier.isEmpty() ? QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper()
                                            : identifier.toUpper();
    // A known identifier returns the existing handset; the name passed in is ignored and nothing
    // is announced.
    if (device(id))
        return device(id);
    // Uses new because the constructor is private and make_unique is no friend. The radio stays
    // the owner, and the pointer handed out remains valid as the vector grows.
    m_devices.push_back(std::unique_ptr<SimulatedHandMicrophone>(new SimulatedHandMicrophone(id, name)));
    SimulatedHandMicrophone *added = m_devices.back().get();
    deviceCameIntoRange(added);
    return added;
}

void SimulatedRadioMedium::removeDevice(SimulatedHandMicrophone *device)
{
    if (!device)
        return;
    // Has to come before the erase: the connected central drops its link and reports it while the
    // handset still exists. The caller's pointer dangles afterwards.
    device->setInRange(false);
    std::erase_if(m_devices, [device](const auto &owned) { return owned.get() == device; });
}

QList<SimulatedHandMicrophone *> SimulatedRadioMedium::devices() const
{
    QList<SimulatedHandMicrophone *> list;
    for (const auto &owned : m_devices)
        list.append(owned.get());
    return list;
}

SimulatedHandMicrophone *SimulatedRadioMedium::device(const QString &identifier) const
{
    for (const auto &owned : m_devices) {
        if (owned->identifier().compare(identifier, Qt::CaseInsensitive) == 0)
            return owned.get();
    }
    return nullptr;
}

void SimulatedRadioMedium::transmit(SimulatedHandMicrophone *from, const QByteArray &packet)
{
    // Receivers emit their signals inside this loop, so a directly connected slot must not add or
    // remove handsets. Range is checked by each receiver.
    for (const auto &owned : m_devices) {
        if (owned.get() != from)
            owned->hearFromRadio(packet);
    }
}

void SimulatedRadioMedium::attach(SimulatedBluetoothCentral *central)
{
    m_centrals.append(central);
}

void SimulatedRadioMedium::detach(SimulatedBluetoothCentral *central)
{
    m_centrals.removeAll(central);
    // Also sweeps out entries whose central was destroyed, as their QPointer reads null.
    m_centrals.removeAll(nullptr);
}

void SimulatedRadioMedium::deviceCameIntoRange(SimulatedHandMicrophone *device)
{
    // A copy, so that attaching or detaching during the calls can't disturb the loop.
    const auto centrals = m_centrals;
    for (const auto &central : centrals) {
        if (central)
            central->deviceCameIntoRange(device);
    }
}

// ---- the phone's central

SimulatedBluetoothCentral::SimulatedBluetoothCentral(const Options &options, QObject *parent)
    : BluetoothCentral(options, parent)
{
    SimulatedRadioMedium::shared().attach(this);
    // A central learns its power state after it was made, as on the phone.
    QPointer<SimulatedBluetoothCentral> self(this);
    const auto restorable = restorablePeripherals();
    // Posted so that the creator can connect its signals first. Restored peripherals are announced
    // before the first state update.
    Dispatch::asyncOnMain([self, restorable] {
        if (!self)
            return;
        if (!restorable.isEmpty()) {
            QList<BluetoothPeripheral *> restored;
            for (const Restorable &entry : restorable) {
                // Handsets that are not on the radio are left out, so the announced list may be
                // empty.
                if (SimulatedHandMicrophone *device = SimulatedRadioMedium::shared().device(entry.identifier))
                    restored.append(self->peripheralFor(device));
            }
            emit self->willRestoreState(restored);
        }
        // A setPoweredOn call made before this block runs stands: a central switched off right
        // after construction stays off.
        if (self->m_state == BluetoothState::Unknown)
            self->setPoweredOn(true);
    });
}

SimulatedBluetoothCentral::~SimulatedBluetoothCentral()
{
    if (Shared<SimulatedRadioMedium>::exists())
        SimulatedRadioMedium::shared().detach(this);
    for (SimulatedPeripheral *peripheral : std::as_const(m_peripherals)) {
        // The handset may be linked to another central by now, so only a link to this peripheral
        // is cleared. The peripherals themselves are deleted later, as children, by the QObject
        // base.
        if (SimulatedHandMicrophone *device = peripheral->device(); device && device->m_phone == peripheral)
            device->m_phone = nullptr;
    }
}

void SimulatedBluetoothCentral::setPoweredOn(bool on)
{
    const BluetoothState next = on ? BluetoothState::PoweredOn : BluetoothState::PoweredOff;
    if (next == m_state)
        return;
    m_state = next;
    // The state comes first, then what it ended, as the phone reports them.
    QPointer<SimulatedBluetoothCentral> self(this);
    Dispatch::asyncOnMain([self, next] {
        if (self)
            emit self->stateUpdated(next);
    });
    if (!on) {
        // Switching on again doesn't resume the scan; the client has to start a new one.
        m_scanning = false;
        for (SimulatedPeripheral *peripheral : std::as_const(m_peripherals)) {
            // Takes in attempts that are still connecting, which therefore end in
            // peripheralDisconnected rather than peripheralConnectFailed.
            if (peripheral->state() != PeripheralState::Disconnected)
                dropConnection(peripheral, QStringLiteral("powered off"));
        }
    }
}

void SimulatedBluetoothCentral::scanForPeripherals(const QStringList &services, bool allowDuplicates)
{
    if (m_state != BluetoothState::PoweredOn) {
        qCWarning(lcSimulatedBluetooth) << "scan while not powered on";
        return;
    }
    m_scanning = true;
    m_allowDuplicates = allowDuplicates;
    m_scanServices.clear();
    for (const QString &service : services)
        m_scanServices.append(bluetoothUuidString(service));
    // A new call during a scan replaces the filter and starts reporting afresh. Handsets already
    // in range are reported now, later ones through deviceCameIntoRange.
    m_reportedThisScan.clear();
    for (SimulatedHandMicrophone *device : SimulatedRadioMedium::shared().devices())
        discover(device);
}

void SimulatedBluetoothCentral::stopScan()
{
    m_scanning = false;
}

void SimulatedBluetoothCentral::discover(SimulatedHandMicrophone *device)
{
    if (!m_scanning || !device->isInRange() || device->isConnected())
        return;
    if (!m_scanServices.isEmpty()) {
        const QStringList advertised = device->advertisedServices();
        // One matching service is enough, and an empty filter lets every handset through.
        const bool matches = std::any_of(m_scanServices.cbegin(), m_scanServices.cend(),
                                         [&](const QString &s) { return advertised.contains(s); });
        if (!matches)
            return;
    }
    // With duplicates allowed, a handset is reported again when it comes back into range, not at
    // intervals.
    if (!m_allowDuplicates && m_reportedThisScan.contains(device->identifier()))
        return;
    m_reportedThisScan.append(device->identifier());
    SimulatedPeripheral *peripheral = peripheralFor(device);
    const QVariantMap advertisement{{BluetoothAdvertisementLocalNameKey, device->name()},
                                    {BluetoothAdvertisementServiceUUIDsKey, device->advertisedServices()}};
    const int rssi = device->rssi();
    QPointer<SimulatedBluetoothCentral> self(this);
    QPointer<SimulatedPeripheral> target(peripheral);
    // Name, services and signal strength are those at the time of discovery. Scanning is checked
    // again so that stopScan also silences reports still in the queue.
    Dispatch::asyncOnMain([self, target, advertisement, rssi] {
        if (self && target && self->m_scanning)
            emit self->peripheralDiscovered(target, advertisement, rssi);
    });
}

SimulatedPeripheral *SimulatedBluetoothCentral::peripheralFor(SimulatedHandMicrophone *device)
{
    // One peripheral per identifier for the central's lifetime. Connecting and cancelling rely on
    // this when they compare pointers.
    if (SimulatedPeripheral *known = m_peripherals.value(device->identifier()))
        return known;
    auto *created = new SimulatedPeripheral(this, device);
    m_peripherals.insert(device->identifier(), created);
    return created;
}

BluetoothPeripheral *SimulatedBluetoothCentral::peripheralWithIdentifier(const QString &identifier) const
{
    // Null for a handset this central has neither discovered nor restored.
    return m_peripherals.value(identifier.toUpper());
}

void SimulatedBluetoothCentral::connectPeripheral(BluetoothPeripheral *peripheral)
{
    auto *target = m_peripherals.value(peripheral ? peripheral->identifier() : QString());
    // The pointer comparison turns away a peripheral that belongs to another central, even if it
    // stands for the same handset.
    if (!target || target != peripheral || m_state != BluetoothState::PoweredOn)
        return;
    if (target->state() == PeripheralState::Connected || target->state() == PeripheralState::Connecting)
        return;
    target->setState(PeripheralState::Connecting);
    QPointer<SimulatedBluetoothCentral> self(this);
    QPointer<SimulatedPeripheral> weak(target);
    Dispatch::asyncOnMain([self, weak] {
        // A cancel or a power-off before this block runs has changed the state, which ends the
        // attempt here.
        if (!self || !weak || weak->state() != PeripheralState::Connecting)
            return;
        SimulatedHandMicrophone *device = weak->device();
        // Coming back into range doesn't complete such an attempt, and another connect call is
        // ignored while it is pending; it has to be cancelled first.
        if (!device || !device->isInRange() || !device->m_acceptsConnections)
            return; // stays pending until the caller gives up
        if (device->isConnected()) {
            weak->setState(PeripheralState::Disconnected);
            emit self->peripheralConnectFailed(weak, QStringLiteral("device busy"));
            return;
        }
        // Both halves of the link are set before the signal, so a slot can discover and write at
        // once. notifyPhone needs m_phone, and deliver() needs the Connected state.
        device->m_phone = weak;
        weak->setState(PeripheralState::Connected);
        self->rememberConnected(weak);
        emit self->peripheralConnected(weak);
    });
}

void SimulatedBluetoothCentral::cancelPeripheralConnection(BluetoothPeripheral *peripheral)
{
    auto *target = m_peripherals.value(peripheral ? peripheral->identifier() : QString());
    if (!target || target != peripheral || target->state() == PeripheralState::Disconnected)
        return;
    // Stops writes and deliveries immediately, while the handset counts as connected until the
    // posted block clears m_phone.
    target->setState(PeripheralState::Disconnecting);
    QPointer<SimulatedBluetoothCentral> self(this);
    QPointer<SimulatedPeripheral> weak(target);
    Dispatch::asyncOnMain([self, weak] {
        // If a power-off or loss of range has already dropped the link, the state is Disconnected
        // and the end is not reported twice.
        if (self && weak && weak->state() == PeripheralState::Disconnecting)
            self->dropConnection(weak, QString());
    });
}

void SimulatedBluetoothCentral::dropConnection(SimulatedPeripheral *peripheral, const QString &error)
{
    // The common end for cancelling, power-off and loss of range. An attempt that never completed
    // has no claim on the handset, so a link held by another central is left alone.
    if (SimulatedHandMicrophone *device = peripheral->device(); device && device->m_phone == peripheral)
        device->m_phone = nullptr;
    peripheral->setState(PeripheralState::Disconnected);
    forgetConnected(peripheral);
    QPointer<SimulatedBluetoothCentral> self(this);
    QPointer<SimulatedPeripheral> weak(peripheral);
    // The state is already Disconnected when this is signalled. An empty error marks an end the
    // client asked for.
    Dispatch::asyncOnMain([self, weak, error] {
        if (self && weak)
            emit self->peripheralDisconnected(weak, error);
    });
}

void SimulatedBluetoothCentral::deviceCameIntoRange(SimulatedHandMicrophone *device)
{
    discover(device);
}

void SimulatedBluetoothCentral::deviceLeftRange(SimulatedHandMicrophone *device)
{
    SimulatedPeripheral *peripheral = m_peripherals.value(device->identifier());
    // Reached through the handset's m_phone, so only the connected central is told; attempts
    // pending in other centrals stay pending.
    if (peripheral && peripheral->state() != PeripheralState::Disconnected)
        dropConnection(peripheral, QStringLiteral("The connection has timed out unexpectedly."));
}

} // namespace platform

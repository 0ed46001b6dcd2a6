/*
 * Drives Qt's Bluetooth Low Energy classes behind the central and peripheral interfaces. The
 * discovery agent feeds deviceFound(), which filters sightings and keeps one peripheral object per
 * identifier. Connecting gives a peripheral a controller; discovering services fills its list of
 * names, and discovering characteristics creates the service objects that notifications and writes
 * pass through. When a connection ends, the controller and service objects are discarded, so the
 * discoveries must be repeated after a reconnect. The central's power state gates scanning and
 * connecting, and losing power ends whatever is connected or being attempted.
 */
#include "Platform/Device/BluetoothQtCentral.h"

#include "Platform/Foundation/Dispatch.h"

#include <QBluetoothDeviceDiscoveryAgent>
#include <QBluetoothDeviceInfo>
#include <QBluetoothLocalDevice>
#include <QLoggingCategory>
#include <QLowEnergyController>
#include <QLowEnergyService>
#include <QUuid>

#include <algorithm>

namespace platform {

Q_LOGGING_CATEGORY(lcQtBluetooth, "pendari.platform.bluetooth.qt")

namespace {

// Identifiers are derived from the device address in a namespace of our own, so the same
// device keeps its identifier across runs, as the phone's identifiers do.
const QUuid kQtPeripheralNamespace(QStringLiteral("{8f5b7c52-3c1e-4b7a-9a55-2e6f0d3c9b10}"));

// Shares the spelling of bluetoothUuidString(), so service and characteristic names can be
// compared as plain strings.
QString qtUuidText(const QBluetoothUuid &uuid)
{
    return bluetoothUuidString(uuid.toString(QUuid::WithoutBraces));
}

// The way back from text. Short forms go through the numeric constructors, which put them on the
// Bluetooth base, because QUuid parses only the full form: "FFE0" becomes the 16-bit UUID 0xFFE0.
// Text that is no UUID ends as a null one, which matches no service.
QBluetoothUuid qtUuidFromText(const QString &text)
{
    const QString normal = bluetoothUuidString(text);
    bool ok = false;
    if (normal.size() == 4) {
        const quint16 value = normal.toUShort(&ok, 16);
        if (ok)
            return QBluetoothUuid(value);
    } else if (normal.size() == 8) {
        const quint32 value = normal.toUInt(&ok, 16);
        if (ok)
            return QBluetoothUuid(value);
    }
    return QBluetoothUuid(QUuid::fromString(normal));
}

// A version 5 UUID is a hash of namespace and name, so one address gives one identifier. Where the
// platform hides addresses, the device UUID it supplies is used instead. Upper case matters
// because peripheralWithIdentifier() upper-cases what it looks up.
QString qtPeripheralIdentifier(const QBluetoothDeviceInfo &info)
{
    if (!info.address().isNull())
        return QUuid::createUuidV5(kQtPeripheralNamespace, info.address().toString())
            .toString(QUuid::WithoutBraces)
            .toUpper();
    return info.deviceUuid().toString(QUuid::WithoutBraces).toUpper();
}

BluetoothCharacteristic characteristicFrom(const QString &service, const QLowEnergyCharacteristic &characteristic)
{
    BluetoothCharacteristic value;
    value.service = service;
    value.uuid = qtUuidText(characteristic.uuid());
    // Qt's property flags have the same bit values as BluetoothCharacteristic::Property, so the
    // number is taken over unchanged: read plus notify is 0x02 | 0x10 = 0x12 in both.
    value.properties = int(characteristic.properties());
    const QLowEnergyDescriptor config = characteristic.clientCharacteristicConfiguration();
    // Whether notifications are on is read from the client configuration descriptor as Qt last
    // knew it; a characteristic without one counts as not notifying.
    value.isNotifying = config.isValid() && config.value() == QLowEnergyCharacteristic::CCCDEnableNotification;
    return value;
}

} // namespace

// One device seen by the adapter, with its controller while connected.
class QtBluetoothPeripheral : public BluetoothPeripheral
{
public:
    // The central is the QObject parent and so the owner. The identifier is computed once here and
    // does not change when updateInfo() brings newer device data.
    QtBluetoothPeripheral(QtBluetoothCentral *central, const QBluetoothDeviceInfo &info)
        : BluetoothPeripheral(central), m_central(central), m_info(info), m_identifier(qtPeripheralIdentifier(info))
    {
    }

    QString identifier() const override { return m_identifier; }
    QString name() const override { return m_info.name(); }
    PeripheralState state() const override { return m_state; }
    QStringList services() const override { return m_services; }

    // Empty until discoverCharacteristics() has created the service object and its details have
    // arrived. The service text must be spelled as it was in that call, since it is the map key.
    QList<BluetoothCharacteristic> characteristics(const QString &service) const override
    {
        QList<BluetoothCharacteristic> list;
        if (QLowEnergyService *object = m_serviceObjects.value(service)) {
            for (const QLowEnergyCharacteristic &characteristic : object->characteristics())
                list.append(characteristicFrom(service, characteristic));
        }
        return list;
    }

    void discoverServices() override
    {
        if (!m_controller || m_state != PeripheralState::Connected) {
            // Posted rather than emitted, so the caller gets its answer after this call has
            // returned, as with a real discovery.
            reportLater([this] { emit servicesDiscovered(QStringLiteral("not connected")); });
            return;
        }
        // The result arrives through the discoveryFinished handler set up in connectDevice().
        m_controller->discoverServices();
    }

    // Creates the service object on first use and starts reading its details; the answer comes
    // through the handlers of watchService(), or is posted when it is already known.
    void discoverCharacteristics(const QString &service) override
    {
        if (!m_controller || m_state != PeripheralState::Connected) {
            reportLater([this, service] { emit characteristicsDiscovered(service, QStringLiteral("not connected")); });
            return;
        }
        QLowEnergyService *object = m_serviceObjects.value(service);
        if (!object) {
            // Qt returns null when the connected device has no such service, which includes the
            // case where discoverServices() has not run yet.
            object = m_controller->createServiceObject(qtUuidFromText(service), this);
            if (!object) {
                reportLater([this, service] { emit characteristicsDiscovered(service, QStringLiteral("no such service")); });
                return;
            }
            m_serviceObjects.insert(service, object);
            // Handlers go on once, at creation and before discoverDetails(), so the state change
            // that reports the result is seen and later calls do not report it twice.
            watchService(service, object);
        }
        // The details are already there and no further state change will come, so success is
        // posted by hand.
        if (object->state() == QLowEnergyService::RemoteServiceDiscovered) {
            reportLater([this, service] { emit characteristicsDiscovered(service, QString()); });
            return;
        }
        // While a discovery is already running nothing is started; its state change answers this
        // request as well.
        if (object->state() == QLowEnergyService::RemoteService)
            object->discoverDetails();
    }

    // Notifications are switched by writing the characteristic's client configuration descriptor.
    // The outcome is reported from the descriptorWritten handler, not from here.
    void setNotifyValue(bool enabled, const BluetoothCharacteristic &characteristic) override
    {
        QLowEnergyService *object = m_serviceObjects.value(characteristic.service);
        const QLowEnergyCharacteristic found = object ? object->characteristic(qtUuidFromText(characteristic.uuid))
                                                      : QLowEnergyCharacteristic();
        const QLowEnergyDescriptor config = found.isValid() ? found.clientCharacteristicConfiguration()
                                                            : QLowEnergyDescriptor();
        // One test covers an unknown service, an unknown characteristic and one without the
        // descriptor, since each leaves config invalid. Past it, object cannot be null.
        if (!config.isValid()) {
            reportLater([this, characteristic] {
                emit notificationStateChanged(characteristic, QStringLiteral("no notifications on this characteristic"));
            });
            return;
        }
        object->writeDescriptor(config, enabled ? QLowEnergyCharacteristic::CCCDEnableNotification
                                                : QLowEnergyCharacteristic::CCCDDisable);
    }

    void writeValue(const QByteArray &value, const BluetoothCharacteristic &characteristic,
                    CharacteristicWriteType type) override
    {
        QLowEnergyService *object = m_serviceObjects.value(characteristic.service);
        const QLowEnergyCharacteristic found = object ? object->characteristic(qtUuidFromText(characteristic.uuid))
                                                      : QLowEnergyCharacteristic();
        // A dropped write leaves a log line and no valueWritten, so a caller must not wait for
        // confirmation of a write made while not connected.
        if (!found.isValid() || m_state != PeripheralState::Connected) {
            qCWarning(lcQtBluetooth) << "write to an unknown characteristic dropped";
            return;
        }
        // Qt confirms writes with response through characteristicWritten, which becomes
        // valueWritten; those without response get no confirmation.
        object->writeCharacteristic(found, value,
                                    type == CharacteristicWriteType::WithoutResponse
                                        ? QLowEnergyService::WriteWithoutResponse
                                        : QLowEnergyService::WriteWithResponse);
    }

    // Called by peripheralFor() while disconnected, so name and address stay fixed during a
    // connection.
    void updateInfo(const QBluetoothDeviceInfo &info) { m_info = info; }
    const QBluetoothDeviceInfo &info() const { return m_info; }

    void connectDevice()
    {
        // Clears what an earlier connection left. It must come before the state is set, because it
        // resets the state to Disconnected.
        dropController();
        m_controller = QLowEnergyController::createCentral(m_info, this);
        m_state = PeripheralState::Connecting;
        // The handlers capture this pointer and compare it with m_controller, so a signal from a
        // controller that has since been replaced or dropped is ignored.
        QLowEnergyController *controller = m_controller;
        connect(controller, &QLowEnergyController::connected, this, [this, controller] {
            if (controller != m_controller)
                return;
            m_state = PeripheralState::Connected;
            // Saved before the signal goes out, so the restore list is up to date when listeners
            // run. The address is what the next central needs to rebuild the device info.
            m_central->rememberConnected(this, m_info.address().toString());
            emit m_central->peripheralConnected(this);
        });
        connect(controller, &QLowEnergyController::errorOccurred, this, [this, controller](QLowEnergyController::Error) {
            if (controller != m_controller)
                return;
            const QString error = controller->errorString().isEmpty() ? QStringLiteral("connection error")
                                                                      : controller->errorString();
            // The state decides the report: an error during the attempt is a failed connect, one
            // on a live connection is a disconnection. While Disconnecting it is ignored, and the
            // disconnected handler reports the end.
            if (m_state == PeripheralState::Connecting) {
                dropController();
                emit m_central->peripheralConnectFailed(this, error);
            } else if (m_state == PeripheralState::Connected) {
                ended(error);
            }
        });
        connect(controller, &QLowEnergyController::disconnected, this, [this, controller] {
            if (controller != m_controller)
                return;
            // Read before ended(), which resets the state. An asked-for disconnection carries an
            // empty error, any other a text.
            const bool asked = m_state == PeripheralState::Disconnecting;
            ended(asked ? QString() : QStringLiteral("The connection has timed out unexpectedly."));
        });
        connect(controller, &QLowEnergyController::discoveryFinished, this, [this, controller] {
            if (controller != m_controller)
                return;
            // Replaced as a whole, so a repeated discovery does not list services twice.
            m_services.clear();
            for (const QBluetoothUuid &uuid : controller->services())
                m_services.append(qtUuidText(uuid));
            emit servicesDiscovered(QString());
        });
        // Last, after the handlers are in place, so no outcome can slip past them.
        controller->connectToDevice();
    }

    // Ends the connection or the attempt; reported as a disconnection either way.
    void cancel()
    {
        if (!m_controller || m_state == PeripheralState::Disconnected)
            return;
        // dropController() cuts the controller's signals, so no disconnected handler will run for
        // an abandoned attempt and the report is posted here instead.
        if (m_state == PeripheralState::Connecting) {
            dropController();
            reportLater([this] { emit m_central->peripheralDisconnected(this, QString()); });
            return;
        }
        // Set before the request, because the disconnected handler tells an asked-for end from a
        // lost link by this state.
        m_state = PeripheralState::Disconnecting;
        m_controller->disconnectFromDevice();
    }

    // Called by the central when the adapter is no longer powered on. An attempt still in progress
    // is also reported as a disconnection; idle peripherals report nothing.
    void powerLost()
    {
        if (m_state != PeripheralState::Disconnected)
            ended(QStringLiteral("powered off"));
    }

private:
    // Translates one service object's signals into the peripheral's own, with the service text
    // captured so that each report names its service. The connections go away with the object in
    // dropController().
    void watchService(const QString &service, QLowEnergyService *object)
    {
        connect(object, &QLowEnergyService::stateChanged, this, [this, service](QLowEnergyService::ServiceState state) {
            if (state == QLowEnergyService::RemoteServiceDiscovered)
                emit characteristicsDiscovered(service, QString());
        });
        connect(object, &QLowEnergyService::errorOccurred, this, [this, service, object](QLowEnergyService::ServiceError error) {
            // An error while details are being read, or one of unknown kind, is reported as a
            // failed characteristic discovery; others are logged.
            if (object->state() == QLowEnergyService::RemoteServiceDiscovering
                || error == QLowEnergyService::UnknownError)
                emit characteristicsDiscovered(service, QStringLiteral("service error %1").arg(int(error)));
            else
                qCWarning(lcQtBluetooth) << "service error" << int(error);
        });
        connect(object, &QLowEnergyService::characteristicChanged, this,
                [this, service](const QLowEnergyCharacteristic &characteristic, const QByteArray &value) {
                    emit valueUpdated(characteristicFrom(service, characteristic), value, QString());
                });
        connect(object, &QLowEnergyService::characteristicWritten, this,
                [this, service](const QLowEnergyCharacteristic &characteristic, const QByteArray &) {
                    emit valueWritten(characteristicFrom(service, characteristic), QString());
                });
        connect(object, &QLowEnergyService::descriptorWritten, this,
                [this, service, object](const QLowEnergyDescriptor &descriptor, const QByteArray &value) {
                    // Other descriptors can be written too; only the client configuration one says
                    // anything about notifications.
                    if (descriptor.type() != QBluetoothUuid::DescriptorType::ClientCharacteristicConfiguration)
                        return;
                    for (const QLowEnergyCharacteristic &characteristic : object->characteristics()) {
                        // The signal names just the descriptor, so its owner is found by comparing
                        // it with the configuration descriptor of each characteristic in the
                        // service.
                        if (characteristic.clientCharacteristicConfiguration() != descriptor)
                            continue;
                        BluetoothCharacteristic changed = characteristicFrom(service, characteristic);
                        // Taken from the value just written, so the report does not depend on what
                        // the characteristic's copy of the descriptor holds.
                        changed.isNotifying = value == QLowEnergyCharacteristic::CCCDEnableNotification;
                        emit notificationStateChanged(changed, QString());
                    }
                });
    }

    // The common end of a connection. The controller goes first, so listeners see the peripheral
    // as Disconnected and may connect it again from the signal.
    void ended(const QString &error)
    {
        dropController();
        m_central->forgetConnected(this);
        emit m_central->peripheralDisconnected(this, error);
    }

    // Returns the peripheral to its idle state without reporting anything; callers emit what fits.
    // It works without a controller too, as on a first connect.
    void dropController()
    {
        // The service objects are children of this peripheral, not of the controller, so they have
        // to be deleted here.
        qDeleteAll(m_serviceObjects);
        m_serviceObjects.clear();
        m_services.clear();
        if (m_controller) {
            // Cut before disconnecting, so the controller's own disconnected signal does not come
            // back as a second report.
            m_controller->disconnect(this);
            m_controller->disconnectFromDevice();
            // Deferred, because this can run inside one of the controller's own signal handlers.
            m_controller->deleteLater();
        }
        m_controller = nullptr;
        m_state = PeripheralState::Disconnected;
    }

    // Runs a report from the main queue. The reports capture a raw this, so the QPointer is tested
    // first and a peripheral destroyed meanwhile reports nothing.
    void reportLater(std::function<void()> report)
    {
        QPointer<QtBluetoothPeripheral> self(this);
        Dispatch::asyncOnMain([self, report = std::move(report)] {
            if (self)
                report();
        });
    }

    QtBluetoothCentral *m_central;
    QBluetoothDeviceInfo m_info;
    QString m_identifier;
    PeripheralState m_state = PeripheralState::Disconnected;
    QPointer<QLowEnergyController> m_controller;
    QStringList m_services;
    // Keyed by the service text given to discoverCharacteristics(), and filled by that method
    // alone.
    QMap<QString, QLowEnergyService *> m_serviceObjects;
};

// ---- the central

bool QtBluetoothCentral::hasAdapter()
{
    return !QBluetoothLocalDevice::allDevices().isEmpty();
}

QtBluetoothCentral::QtBluetoothCentral(const Options &options, QObject *parent)
    : BluetoothCentral(options, parent),
      m_local(std::make_unique<QBluetoothLocalDevice>()),
      m_agent(std::make_unique<QBluetoothDeviceDiscoveryAgent>())
{
    // Zero: the scan runs until stopped; the caller times its scans.
    m_agent->setLowEnergyDiscoveryTimeout(0);
    // First sightings and later updates share one path; the flag lets deviceFound() tell a repeat
    // worth reporting when duplicates are allowed.
    connect(m_agent.get(), &QBluetoothDeviceDiscoveryAgent::deviceDiscovered, this,
            [this](const QBluetoothDeviceInfo &info) { deviceFound(info, false); });
    connect(m_agent.get(), &QBluetoothDeviceDiscoveryAgent::deviceUpdated, this,
            [this](const QBluetoothDeviceInfo &info, QBluetoothDeviceInfo::Fields) { deviceFound(info, true); });
    connect(m_agent.get(), &QBluetoothDeviceDiscoveryAgent::errorOccurred, this,
            [this](QBluetoothDeviceDiscoveryAgent::Error error) {
                qCWarning(lcQtBluetooth) << "discovery error" << int(error);
                m_scanning = false;
                // A scan can fail because the adapter went away or was switched off, so the state
                // is checked again.
                updateState();
            });
    connect(m_agent.get(), &QBluetoothDeviceDiscoveryAgent::finished, this, [this] { m_scanning = false; });
    connect(m_local.get(), &QBluetoothLocalDevice::hostModeStateChanged, this, [this] { updateState(); });

    QPointer<QtBluetoothCentral> self(this);
    const QList<Restorable> restorable = restorablePeripherals();
    // Restoring and the first state report wait for the main queue, because nobody can be
    // connected to the signals while the constructor runs. Restored peripherals are announced
    // before the state, so listeners hold them when power is reported.
    Dispatch::asyncOnMain([self, restorable] {
        if (!self)
            return;
        if (!restorable.isEmpty()) {
            QList<BluetoothPeripheral *> restored;
            for (const Restorable &entry : restorable) {
                const QBluetoothAddress address(entry.address);
                // Without a usable address the device cannot be reached again, so the entry is
                // passed over.
                if (address.isNull())
                    continue;
                QBluetoothDeviceInfo info(address, entry.name, 0);
                info.setCoreConfigurations(QBluetoothDeviceInfo::LowEnergyCoreConfiguration);
                // These come back as disconnected objects; connecting them again is up to the
                // receiver.
                restored.append(self->peripheralFor(info));
            }
            emit self->willRestoreState(restored);
        }
        self->updateState();
    });
}

QtBluetoothCentral::~QtBluetoothCentral()
{
    if (m_agent)
        m_agent->stop();
}

void QtBluetoothCentral::updateState()
{
    if (!m_local->isValid()) {
        setState(BluetoothState::Unsupported);
        return;
    }
    // Every host mode other than powered off counts as on, whether or not the machine is
    // connectable or discoverable to others.
    setState(m_local->hostMode() == QBluetoothLocalDevice::HostPoweredOff ? BluetoothState::PoweredOff
                                                                          : BluetoothState::PoweredOn);
}

void QtBluetoothCentral::setState(BluetoothState state)
{
    // Listeners hear of changes only; updateState() may be called as often as needed.
    if (state == m_state)
        return;
    // Stored before the signal, so a slot that starts a scan or a connection at once passes the
    // power checks.
    m_state = state;
    if (state != BluetoothState::PoweredOn)
        stopScan();
    // The state comes first, then what it ended, as the phone reports them.
    emit stateUpdated(state);
    if (state != BluetoothState::PoweredOn) {
        for (QtBluetoothPeripheral *peripheral : std::as_const(m_peripherals))
            peripheral->powerLost();
    }
}

void QtBluetoothCentral::scanForPeripherals(const QStringList &services, bool allowDuplicates)
{
    if (m_state != BluetoothState::PoweredOn) {
        qCWarning(lcQtBluetooth) << "scan while not powered on";
        return;
    }
    m_allowDuplicates = allowDuplicates;
    // Normalised like the advertised texts, since deviceFound() compares strings: "0xffe0" and the
    // full base form both become "FFE0".
    m_scanServices.clear();
    for (const QString &service : services)
        m_scanServices.append(bluetoothUuidString(service));
    // Cleared per scan, so a device reported by the previous scan is reported again.
    m_reportedThisScan.clear();
    if (m_agent->isActive())
        m_agent->stop();
    m_scanning = true;
    m_agent->start(QBluetoothDeviceDiscoveryAgent::LowEnergyMethod);
}

void QtBluetoothCentral::stopScan()
{
    // Cleared first and even when the agent is idle, so a sighting that still arrives is ignored
    // by deviceFound().
    m_scanning = false;
    if (m_agent && m_agent->isActive())
        m_agent->stop();
}

void QtBluetoothCentral::deviceFound(const QBluetoothDeviceInfo &info, bool updated)
{
    // Tests one bit, so a device that offers both classic Bluetooth and Low Energy passes.
    if (!m_scanning || !(info.coreConfigurations() & QBluetoothDeviceInfo::LowEnergyCoreConfiguration))
        return;
    QStringList advertised;
    for (const QBluetoothUuid &uuid : info.serviceUuids())
        advertised.append(qtUuidText(uuid));
    // One shared service is enough: a filter of FFE0 accepts a device advertising 180F and FFE0.
    // An empty filter accepts any device.
    if (!m_scanServices.isEmpty()
        && std::none_of(m_scanServices.cbegin(), m_scanServices.cend(),
                        [&](const QString &s) { return advertised.contains(s); }))
        return;
    QtBluetoothPeripheral *peripheral = peripheralFor(info);
    // A device that is connecting, connected or disconnecting is not announced as a discovery.
    if (peripheral->state() != PeripheralState::Disconnected)
        return;
    const QString identifier = peripheral->identifier();
    // The first sighting is reported either way. A repeat passes only when duplicates are allowed
    // and it came as an update, so a second plain discovery of the same device stays silent.
    if (m_reportedThisScan.contains(identifier) && (!m_allowDuplicates || !updated))
        return;
    m_reportedThisScan.append(identifier);
    const QVariantMap advertisement{{BluetoothAdvertisementLocalNameKey, info.name()},
                                    {BluetoothAdvertisementServiceUUIDsKey, advertised}};
    emit peripheralDiscovered(peripheral, advertisement, info.rssi());
}

// Gives one object per identifier for as long as the central lives, which lets callers use its
// address as identity. Device info is refreshed only while disconnected, so a live connection
// keeps the data it was made with.
QtBluetoothPeripheral *QtBluetoothCentral::peripheralFor(const QBluetoothDeviceInfo &info)
{
    const QString identifier = qtPeripheralIdentifier(info);
    if (QtBluetoothPeripheral *known = m_peripherals.value(identifier)) {
        if (known->state() == PeripheralState::Disconnected)
            known->updateInfo(info);
        return known;
    }
    auto *created = new QtBluetoothPeripheral(this, info);
    m_peripherals.insert(identifier, created);
    return created;
}

BluetoothPeripheral *QtBluetoothCentral::peripheralWithIdentifier(const QString &identifier) const
{
    return m_peripherals.value(identifier.toUpper());
}

void QtBluetoothCentral::connectPeripheral(BluetoothPeripheral *peripheral)
{
    QtBluetoothPeripheral *target = m_peripherals.value(peripheral ? peripheral->identifier() : QString());
    // The pointer comparison turns away a peripheral of another central that has the same
    // identifier. Such calls, and those without power, return with no signal.
    if (!target || target != peripheral || m_state != BluetoothState::PoweredOn)
        return;
    if (target->state() == PeripheralState::Disconnected)
        target->connectDevice();
}

void QtBluetoothCentral::cancelPeripheralConnection(BluetoothPeripheral *peripheral)
{
    // Checked as for connecting but without the power test; a peripheral that is idle ignores the
    // call.
    QtBluetoothPeripheral *target = m_peripherals.value(peripheral ? peripheral->identifier() : QString());
    if (target && target == peripheral)
        target->cancel();
}

} // namespace platform

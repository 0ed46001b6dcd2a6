/*
 * Drives the Bluetooth service through scanning, connecting, verifying, writing and receiving
 * against simulated handsets. The fixture records the posted notes in m_events and the received
 * data in m_data, and the tests compare these with the service's own state. Two kinds of time are
 * moved by hand: heartbeats from tick run the scan and connect countdowns, while the clock moved
 * by advance paces the writes. Radio results are queued, so pump has to run between an action and
 * the check of its outcome. A test begins with started, and usually goes on with connectVerified
 * when it needs a working link.
 */
#include "Safety/Services/Bluetooth/BlueToothService.h"

#include "Base/Lifecycle/LifecycleNames.h"
#include "Platform/Device/BluetoothSimulated.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Shared.h"
#include "Platform/UI/Application.h"
#include "support/PendariTest.h"

#include <QCoreApplication>
#include <QFile>
#include <QTimeZone>

#include <gmock/gmock.h>

using platform::BluetoothPeripheral;
using platform::SimulatedBluetoothCentral;
using platform::SimulatedHandMicrophone;
using platform::SimulatedRadioMedium;
using testing::ElementsAre;

namespace {

// The object is kept as an address to compare with a peripheral and is not dereferenced.
struct Event
{
    QString name;
    const void *object;
};

// One phone (the service under test) among simulated handsets, on a frozen clock.
class BlueToothServiceTest : public PendariTest
{
protected:
    void SetUp() override
    {
        PendariTest::SetUp();
        platform::Clock::setNow(QDateTime(QDate(2026, 5, 1), QTime(9, 0), QTimeZone::utc()));
        installWorld();
    }

    void TearDown() override
    {
        // The clock is static and shared by the whole process, so it has to run again before the
        // next test.
        platform::Clock::resume();
        PendariTest::TearDown();
    }

    // What a fresh process of the phone has: the simulated central, the application in front,
    // and our ear on the service's events.
    void installWorld()
    {
        // The pointer is cleared because a restart leaves no central until the service asks the
        // factory for one. The factory passes ownership on and m_central only observes.
        m_central = nullptr;
        platform::BluetoothCentral::setFactory([this](const platform::BluetoothCentral::Options &options) {
            auto central = std::make_unique<SimulatedBluetoothCentral>(options);
            m_central = central.get();
            return central;
        });
        platform::Application::sharedApplication().setApplicationState(platform::Application::State::Active);
        for (const QString &name : {kBluetoothDidPoweredOnNote, kBluetoothDidPoweredOffNote, kDidStartScanForPeripheralsNote,
                                    kDidFinishPeripheralScanNote, kDetectedNewPeripheralsNote, kPeripheralConnectedNote,
                                    kPeripheralDisconnectedNote, kPeripheralConnectionFailedNote, kPeripheralVerifiedNote,
                                    kNewPeripheralDataUpdatedNote}) {
            platform::NotificationCenter::defaultCenter().addObserver(name, nullptr, [this](const platform::Notification &note) {
                m_events.push_back({note.name, note.object});
            });
        }
        // Data notes are observed twice: by name above, which puts them in order among the other
        // events, and here by type, which gives access to their content.
        platform::NotificationCenter::defaultCenter().observe<NewPeripheralDataUpdatedNote>(
            [this](const NewPeripheralDataUpdatedNote &note) {
                m_data.append(note.data);
                m_dataCharacteristics.append(note.characteristic.uuid);
            });
    }

    // As if the application started again in the same home.
    void restartProcess()
    {
        // The order matters: the shared objects are dropped first, then deletions waiting in the
        // event queue are carried out at once, and only then is the new world installed.
        // References to the earlier service or its peripherals must not be used afterwards.
        platform::SharedRegistry::resetAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        installWorld();
    }

    // The pump lets the powered-on state arrive, which a scan needs, since scans are refused while
    // the radio is off. The reference holds until the service is stopped or the process is
    // restarted.
    BlueToothService &started()
    {
        BlueToothService &service = BlueToothService::sharedInstance();
        service.startService();
        pump();
        return service;
    }

    // Repeated passes are needed because handling one event can queue the next, as when a
    // connection leads to discovery and then to verification.
    static void pump()
    {
        for (int i = 0; i < 12; ++i)
            QCoreApplication::processEvents();
    }

    // Moves the clock, running what falls due, then lets queued deliveries arrive.
    static void advance(double seconds)
    {
        platform::Clock::advance(seconds);
        pump();
    }

    // Each beat counts as one step of the service's countdowns, whatever the clock says. The queue
    // is drained after each beat so that its effects are not mixed with those of the next.
    static void tick(int count = 1)
    {
        for (int i = 0; i < count; ++i) {
            platform::NotificationCenter::defaultCenter().post(kHeartBeatNote);
            pump();
        }
    }

    QStringList eventNames() const
    {
        QStringList names;
        for (const Event &event : m_events)
            names.append(event.name);
        return names;
    }

    // Counts since the last time m_events was cleared, not since the service started.
    int count(const QString &name) const { return int(eventNames().count(name)); }

    // Gives null before the service has created its central, so callers that depend on the result
    // check it first.
    BluetoothPeripheral *found(const SimulatedHandMicrophone *device) const
    {
        return m_central ? m_central->peripheralWithIdentifier(device->identifier()) : nullptr;
    }

    // Scans, connects the device and waits for its verification.
    BluetoothPeripheral *connectVerified(BlueToothService &service, SimulatedHandMicrophone *device)
    {
        // Expects a started service with the radio on. The scan it begins is still running on
        // return, with its countdown cut to two beats by the verification, so a test that wants no
        // scan has to stop it.
        EXPECT_TRUE(service.scanPeripheralsWithDuration(4));
        pump();
        BluetoothPeripheral *peripheral = found(device);
        EXPECT_NE(peripheral, nullptr);
        service.connectToPeripheral(peripheral);
        pump();
        EXPECT_EQ(service.connectedPeripheral(), peripheral);
        EXPECT_TRUE(service.writeCharacteristic().has_value());
        return peripheral;
    }

    SimulatedBluetoothCentral *m_central = nullptr;
    std::vector<Event> m_events;
    // The two lists grow together: entry i of m_dataCharacteristics names the characteristic that
    // delivered entry i of m_data.
    QList<QByteArray> m_data;
    QStringList m_dataCharacteristics;
};

TEST_F(BlueToothServiceTest, ScanFindsAdvertisingDevicesAndEndsWithItsCountDown)
{
    auto &medium = SimulatedRadioMedium::shared();
    SimulatedHandMicrophone *first = medium.addDevice(QStringLiteral("HM-1"));
    SimulatedHandMicrophone *second = medium.addDevice(QStringLiteral("HM-2"));
    SimulatedHandMicrophone *other = medium.addDevice(QStringLiteral("Watch"));
    // This device advertises a different service, so the scan passes over it and two of the three
    // devices are listed.
    other->setAdvertisedServices({QStringLiteral("180D")});
    BlueToothService &service = started();
    EXPECT_EQ(count(kBluetoothDidPoweredOnNote), 1);

    ASSERT_TRUE(service.scanPeripheralsWithDuration(4));
    pump();
    EXPECT_TRUE(service.isScaning());
    ASSERT_EQ(service.detectedPeripherals().size(), 2);
    EXPECT_EQ(service.detectedPeripherals().at(0)->name(), QStringLiteral("HM-1"));
    EXPECT_EQ(service.detectedPeripherals().at(1)->name(), QStringLiteral("HM-2"));
    EXPECT_EQ(service.detectedPeripherals().at(0)->rssiValue(), first->rssi());
    EXPECT_EQ(count(kDetectedNewPeripheralsNote), 2);
    EXPECT_EQ(m_events.back().object, static_cast<const void *>(found(second)));

    // A scan of 4 is still running after three beats and ends on the fourth. The countdown then
    // reads -1, which is its value while no scan runs.
    tick(3);
    EXPECT_TRUE(service.isScaning());
    tick();
    EXPECT_FALSE(service.isScaning());
    EXPECT_EQ(service.secCountDown(), -1);
    EXPECT_EQ(count(kDidFinishPeripheralScanNote), 1);
}

TEST_F(BlueToothServiceTest, AShorterScanNeverShortensARunningOneButRestartsIt)
{
    SimulatedRadioMedium::shared().addDevice(QStringLiteral("HM-1"));
    BlueToothService &service = started();
    ASSERT_TRUE(service.scanPeripheralsWithDuration(30));
    pump();
    ASSERT_EQ(service.detectedPeripherals().size(), 1);
    // The request is accepted, but the longer remaining time wins: 30 stays instead of 4. What
    // restarts is the search itself, so the list is empty until the queue delivers the device
    // again, and a second start note is posted.
    EXPECT_TRUE(service.scanPeripheralsWithDuration(4));
    EXPECT_EQ(service.secCountDown(), 30);
    EXPECT_TRUE(service.detectedPeripherals().isEmpty()); // emptied until found again
    pump();
    EXPECT_EQ(service.detectedPeripherals().size(), 1);
    EXPECT_EQ(count(kDidStartScanForPeripheralsNote), 2);
}

TEST_F(BlueToothServiceTest, ConnectsAndVerifiesADataDevice)
{
    SimulatedHandMicrophone *device = SimulatedRadioMedium::shared().addDevice(QStringLiteral("HM-1"));
    BlueToothService &service = started();
    BluetoothPeripheral *peripheral = connectVerified(service, device);
    EXPECT_EQ(service.connectingPeripheral(), nullptr);
    EXPECT_FALSE(service.detectedPeripherals().contains(peripheral)); // the connected one leaves the list
    EXPECT_EQ(count(kPeripheralConnectedNote), 1);
    EXPECT_EQ(count(kPeripheralVerifiedNote), 1);
    // The connected note has to come before the verified one, so listeners can treat verification
    // as the second stage of the same link.
    EXPECT_EQ(eventNames().indexOf(kPeripheralConnectedNote) < eventNames().indexOf(kPeripheralVerifiedNote), true);
    // Verified in the foreground during a scan: the scan ends two ticks later.
    EXPECT_EQ(service.secCountDown(), 2);
    tick(2);
    EXPECT_FALSE(service.isScaning());
}

TEST_F(BlueToothServiceTest, DevicesWithoutTheDataCharacteristicAreDisconnected)
{
    // These are four ways to miss the data characteristic: no services at all, the right service
    // with nothing in it, the right service with another characteristic, and the right
    // characteristic under another service. The last shows that FFE1 counts only inside FFE0.
    const QList<QMap<QString, QStringList>> tables{
        {},
        {{QStringLiteral("FFE0"), {}}},
        {{QStringLiteral("FFE0"), {QStringLiteral("FFE2")}}},
        {{QStringLiteral("FFF0"), {QStringLiteral("FFE1")}}},
    };
    BlueToothService &service = started();
    for (const auto &gatt : tables) {
        SCOPED_TRACE(gatt.keys().join(QLatin1Char(',')).toStdString());
        // The events are cleared for each row so that the counts of 1, 0 and 1 below belong to
        // this device alone.
        m_events.clear();
        SimulatedHandMicrophone *device = SimulatedRadioMedium::shared().addDevice(QStringLiteral("HM-odd"));
        device->setGattServices(gatt);
        ASSERT_TRUE(service.scanPeripheralsWithDuration(4));
        pump();
        BluetoothPeripheral *peripheral = found(device);
        ASSERT_NE(peripheral, nullptr);
        service.connectToPeripheral(peripheral);
        pump();
        // The link is announced as connected before its services are examined, so a listener also
        // sees these devices connect and then disconnect, without a verified note in between.
        EXPECT_EQ(count(kPeripheralConnectedNote), 1);
        EXPECT_EQ(count(kPeripheralVerifiedNote), 0);
        EXPECT_EQ(count(kPeripheralDisconnectedNote), 1);
        EXPECT_EQ(service.connectedPeripheral(), nullptr);
        EXPECT_FALSE(service.writeData(QByteArray(10, 'x')));
        // Asked for: back in the list, and the running scan goes on as it was.
        EXPECT_TRUE(service.detectedPeripherals().contains(peripheral));
        EXPECT_EQ(service.secCountDown(), 4);
        // The device is taken away so the next row's scan does not meet it again.
        SimulatedRadioMedium::shared().removeDevice(device);
    }
}

TEST_F(BlueToothServiceTest, AConnectionThatNeverCompletesIsGivenUpAfterFiveTicks)
{
    SimulatedHandMicrophone *device = SimulatedRadioMedium::shared().addDevice(QStringLiteral("HM-slow"));
    device->setAcceptsConnections(false);
    BlueToothService &service = started();
    // An open-ended scan keeps its own countdown from ending during the five beats, so only the
    // connect countdown is being tested.
    ASSERT_TRUE(service.scanPeripheralsWithDuration(BlueToothService::kScanUntilStopped));
    pump();
    service.connectToPeripheral(found(device));
    pump();
    EXPECT_EQ(service.connectCountDown(), 5u);
    // The countdown starts at 5: after four beats the attempt is still open, and the fifth ends
    // it. A failed note is posted and no disconnected note, because there never was a link. The
    // countdown then returns to its disarmed value.
    tick(4);
    EXPECT_EQ(service.connectingPeripheral(), found(device));
    EXPECT_EQ(count(kPeripheralConnectionFailedNote), 0);
    tick();
    EXPECT_EQ(service.connectingPeripheral(), nullptr);
    EXPECT_EQ(count(kPeripheralConnectionFailedNote), 1);
    EXPECT_EQ(count(kPeripheralDisconnectedNote), 0);
    EXPECT_EQ(service.connectCountDown(), BlueToothService::kConnectCountDownDisarmed);
}

TEST_F(BlueToothServiceTest, RememberedDevicesConnectWhenFoundButNotWhileAnotherConnects)
{
    auto &medium = SimulatedRadioMedium::shared();
    SimulatedHandMicrophone *slow = medium.addDevice(QStringLiteral("HM-slow"));
    slow->setAcceptsConnections(false);
    SimulatedHandMicrophone *known = medium.addDevice(QStringLiteral("HM-known"));
    BlueToothService &service = started();
    ASSERT_TRUE(service.scanPeripheralsWithDuration(20));
    pump();
    // The device is remembered only after the first scan has found it, so that scan does not
    // connect it by itself. The slow one can then take the place of the connecting peripheral.
    BlueToothService::addPeripheralToAutoConnectList(found(known));
    service.connectToPeripheral(found(slow));
    pump();

    // Found again while the user's choice is still connecting: left alone.
    ASSERT_TRUE(service.scanPeripheralsWithDuration(20));
    pump();
    EXPECT_TRUE(service.detectedPeripherals().contains(found(known)));
    EXPECT_EQ(service.connectingPeripheral(), found(slow));
    EXPECT_EQ(service.connectedPeripheral(), nullptr);

    // The slow attempt ends; the rescan that follows finds the remembered one and connects it.
    tick(5);
    EXPECT_EQ(count(kPeripheralConnectionFailedNote), 1);
    EXPECT_EQ(service.connectedPeripheral(), found(known));
    EXPECT_EQ(count(kPeripheralVerifiedNote), 1);
}

TEST_F(BlueToothServiceTest, PacketsAreWrittenInTwentyByteChunksAndPacedByLength)
{
    SimulatedHandMicrophone *device = SimulatedRadioMedium::shared().addDevice(QStringLiteral("HM-1"));
    BlueToothService &service = started();
    connectVerified(service, device);
    // Each chunk is noted with the clock time at which the handset received it, so the test can
    // check both how packets are split and when each begins.
    QList<QPair<double, int>> chunks; // seconds since the first write, chunk length
    const double start = platform::Clock::currentTime();
    QObject::connect(device, &SimulatedHandMicrophone::chunkReceived, device, [&](const QByteArray &chunk) {
        chunks.append({platform::Clock::currentTime() - start, int(chunk.size())});
    });

    // The limit lies between these calls: 208 bytes are refused and 207 are accepted.
    EXPECT_FALSE(service.writeData(QByteArray(208, 'x')));
    ASSERT_TRUE(service.writeData(QByteArray(21, 'a')));
    ASSERT_TRUE(service.writeData(QByteArray(100, 'b')));
    ASSERT_TRUE(service.writeData(QByteArray(207, 'c')));
    // The first packet goes out at once, so only two of the three accepted packets are waiting.
    EXPECT_EQ(service.pendingDataQueue().size(), 2);
    // Eighty steps of 0.1 make 8 seconds, enough for the last packet to go out and its pause to
    // pass. The small steps also fix each start to within one step, hence the tolerance of 0.11
    // below.
    for (int i = 0; i < 80; ++i)
        advance(0.1);

    // The pause depends on the packet just written. After 21 bytes it is the minimum of 1.5
    // seconds. After 100 bytes it is (30 / 136 + 1) * 1.5, about 1.83, so the third packet starts
    // at about 3.33 seconds.
    const double second = 1.5;
    const double third = second + (30.0 / 136.0 + 1.0) * 1.5;
    // 21 bytes make chunks of 20 and 1, 100 bytes make five of 20, and 207 bytes make ten of 20
    // and one of 7. The packets therefore begin at indices 0, 2 and 7.
    ASSERT_EQ(chunks.size(), 2 + 5 + 11);
    EXPECT_EQ(chunks.at(0).second, 20);
    EXPECT_EQ(chunks.at(1).second, 1);
    EXPECT_NEAR(chunks.at(2).first, second, 0.11);
    EXPECT_EQ(chunks.at(6).second, 20);
    EXPECT_NEAR(chunks.at(7).first, third, 0.11);
    EXPECT_EQ(chunks.back().second, 207 - 200);
    EXPECT_TRUE(service.pendingDataQueue().isEmpty());
    EXPECT_FALSE(service.isWritingData());
    // The handset took each packet whole and acknowledged it; acknowledgements are no data.
    EXPECT_EQ(device->transmittedPackets().size(), 3);
    EXPECT_TRUE(m_data.isEmpty());
}

TEST(BlueToothServicePacing, IntervalGrowsByOneAndAHalfSecondsPer136BytesPast70)
{
    // Up to 70 bytes the interval stays at 1.5 seconds. At 71 it is 1.5 * (1 + 1 / 136), about
    // 1.511; at 206 the excess is exactly 136 and the interval doubles to 3.0; the largest packet,
    // 207 bytes, gives about 3.011.
    const QList<QPair<quint64, double>> table{{0, 1.5},    {40, 1.5},  {70, 1.5},
                                              {71, 1.511}, {206, 3.0}, {207, 3.011}};
    for (const auto &[length, seconds] : table)
        EXPECT_NEAR(BlueToothService::intervalForDataOfLength(length), seconds, 0.0005) << length;
}

TEST_F(BlueToothServiceTest, PendingPacketsAreDroppedWhenTheLinkGoes)
{
    SimulatedHandMicrophone *device = SimulatedRadioMedium::shared().addDevice(QStringLiteral("HM-1"));
    BlueToothService &service = started();
    connectVerified(service, device);
    ASSERT_TRUE(service.writeData(QByteArray("first")));
    ASSERT_TRUE(service.writeData(QByteArray("second")));
    ASSERT_TRUE(service.writeData(QByteArray("third")));
    // 0.2 seconds lets the first packet leave but stays below the 1.5-second pause, so the other
    // two are still queued when the link breaks.
    advance(0.2);
    device->setInRange(false);
    pump();
    EXPECT_EQ(count(kPeripheralDisconnectedNote), 1);
    EXPECT_TRUE(service.pendingDataQueue().isEmpty());
    EXPECT_FALSE(service.writeData(QByteArray("late")));

    // Unexpected loss: a short scan at once, which finds the device back when it returns.
    EXPECT_TRUE(service.isScaning());
    EXPECT_EQ(service.secCountDown(), 3);
    device->setInRange(true);
    pump();
    service.connectToPeripheral(found(device));
    pump();
    ASSERT_EQ(service.connectedPeripheral(), found(device));
    // Four seconds on the new link are well beyond one pause, so a packet kept from the old link
    // would have been sent by now. The handset still has only the first.
    for (int i = 0; i < 40; ++i)
        advance(0.1);
    EXPECT_THAT(device->transmittedPackets(), ElementsAre(QByteArray("first")));
}

TEST_F(BlueToothServiceTest, TheUserDisconnectingPutsTheDeviceBackWithoutAScan)
{
    SimulatedHandMicrophone *device = SimulatedRadioMedium::shared().addDevice(QStringLiteral("HM-1"));
    BlueToothService &service = started();
    BluetoothPeripheral *peripheral = connectVerified(service, device);
    // The scan left running by connectVerified is stopped first. Otherwise the check below could
    // not tell whether the disconnection had started one.
    service.stopScan();
    service.disconnectPeripheral(peripheral);
    pump();
    EXPECT_EQ(count(kPeripheralDisconnectedNote), 1);
    EXPECT_EQ(m_events.back().object, static_cast<const void *>(peripheral));
    EXPECT_TRUE(service.detectedPeripherals().contains(peripheral));
    EXPECT_FALSE(service.isScaning());
    // Another peripheral than the connected one is ignored.
    service.disconnectPeripheral(peripheral);
    pump();
    EXPECT_EQ(count(kPeripheralDisconnectedNote), 1);
}

TEST_F(BlueToothServiceTest, OnlyDataOtherThanTheAcknowledgementIsPosted)
{
    SimulatedHandMicrophone *device = SimulatedRadioMedium::shared().addDevice(QStringLiteral("HM-1"));
    BlueToothService &service = started();
    connectVerified(service, device);
    // Only a value that equals the acknowledgement exactly is held back. With one byte more, the
    // value is passed on whole, its leading OK included.
    device->notifyPhone(QByteArrayLiteral("OK\r\n"));
    device->notifyPhone(QByteArrayLiteral("OK\r\nX"));
    device->pressTalk();
    pump();
    EXPECT_THAT(m_data, ElementsAre(QByteArrayLiteral("OK\r\nX"), QByteArrayLiteral("*PTT")));
    EXPECT_EQ(m_dataCharacteristics, QStringList(2, BlueToothService::kDataCharacteristic)) << "what notified";
}

TEST_F(BlueToothServiceTest, AutoConnectListRoundTripsThroughItsFile)
{
    SimulatedHandMicrophone *a = SimulatedRadioMedium::shared().addDevice(QStringLiteral("A"));
    SimulatedHandMicrophone *b = SimulatedRadioMedium::shared().addDevice(QStringLiteral("B"));
    BlueToothService &service = started();
    ASSERT_TRUE(service.scanPeripheralsWithDuration(4));
    pump();
    EXPECT_TRUE(BlueToothService::readAutoList().isEmpty());
    EXPECT_TRUE(BlueToothService::anyAutoConnectionPeripheralUuid().isEmpty());
    // Adding the same device twice leaves one entry, and a new device goes to the front. The list
    // therefore reads b, a, and the first entry is what anyAutoConnectionPeripheralUuid returns.
    BlueToothService::addPeripheralToAutoConnectList(found(a));
    BlueToothService::addPeripheralToAutoConnectList(found(a));
    BlueToothService::addPeripheralToAutoConnectList(found(b));
    EXPECT_THAT(BlueToothService::readAutoList(), ElementsAre(b->identifier(), a->identifier()));
    EXPECT_EQ(BlueToothService::anyAutoConnectionPeripheralUuid(), b->identifier());
    EXPECT_TRUE(BlueToothService::isPeripheralInAutoConnectList(found(a)));
    ASSERT_TRUE(QFile::exists(BlueToothService::recordPath()));
    EXPECT_TRUE(BlueToothService::recordPath().endsWith(QStringLiteral("/Documents/BLE_AutoConnect.list")));

    // A new process reads the file.
    const QString first = b->identifier();
    const QString second = a->identifier();
    restartProcess();
    EXPECT_THAT(BlueToothService::readAutoList(), ElementsAre(first, second));

    // The handset is added under its former identifier, so the peripheral found by the new scan
    // matches the entry in the file. Removal takes a peripheral, not an identifier, which is why a
    // scan is needed here.
    SimulatedHandMicrophone *again = SimulatedRadioMedium::shared().addDevice(QStringLiteral("B"), first);
    BlueToothService &next = started();
    ASSERT_TRUE(next.scanPeripheralsWithDuration(4));
    pump();
    BlueToothService::removePerpheralFromAutoConnectList(found(again));
    restartProcess();
    EXPECT_THAT(BlueToothService::readAutoList(), ElementsAre(second));
    BlueToothService::clearAllAutoList();
    // Another restart makes the next read come from the file, which shows that clearing was
    // written to disk and not only done in memory.
    restartProcess();
    EXPECT_TRUE(BlueToothService::readAutoList().isEmpty());

    // A damaged file reads as an empty list.
    QFile damaged(BlueToothService::recordPath());
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    // The length is passed because the data holds a zero byte, at which a plain C string would
    // end.
    damaged.write("\xff\x00garbage", 9);
    damaged.close();
    restartProcess();
    EXPECT_TRUE(BlueToothService::readAutoList().isEmpty());
}

TEST_F(BlueToothServiceTest, IdleHeartbeatsScanForTwoSecondsEveryTenTicks)
{
    BlueToothService &service = started();
    // With nothing connected or remembered, the first beat starts a scan of two, and two more
    // beats end it.
    tick();
    EXPECT_TRUE(service.isScaning());
    EXPECT_EQ(service.secCountDown(), 2);
    tick(2);
    EXPECT_FALSE(service.isScaning());
    // The count begins at 1 for the scan already seen. A new one is counted only when a beat turns
    // idle into scanning, so a scan lasting several beats counts once, and the thirty beats have
    // to add exactly two.
    int scans = 1;
    for (int i = 0; i < 30; ++i) {
        const bool before = service.isScaning();
        tick();
        if (!before && service.isScaning())
            ++scans;
    }
    EXPECT_EQ(scans, 3);
}

TEST_F(BlueToothServiceTest, BackgroundScansUntilStoppedAndTheForegroundCutsItToFiveSeconds)
{
    SimulatedHandMicrophone *device = SimulatedRadioMedium::shared().addDevice(QStringLiteral("HM-1"));
    BlueToothService &service = started();
    ASSERT_TRUE(service.scanPeripheralsWithDuration(4));
    pump();
    // The device must have been found before it can be remembered. It then goes out of range so
    // that the background scan cannot connect it before the return to the foreground has been
    // checked.
    BlueToothService::addPeripheralToAutoConnectList(found(device));
    service.stopScan();
    device->setInRange(false);

    auto &application = platform::Application::sharedApplication();
    // The change of state acts on the service immediately, so the scan can be checked without a
    // pump.
    application.setApplicationState(platform::Application::State::Background);
    EXPECT_TRUE(service.isScaning());
    EXPECT_EQ(service.secCountDown(), BlueToothService::kScanUntilStopped);
    application.setApplicationState(platform::Application::State::Active);
    EXPECT_EQ(service.secCountDown(), 5);

    // Verified in the background: the scan stops at once.
    application.setApplicationState(platform::Application::State::Background);
    // Coming into range is enough here: the open-ended scan finds the remembered device and
    // connects it. Unlike in the foreground, no two beats are left on the scan.
    device->setInRange(true);
    pump();
    EXPECT_EQ(service.connectedPeripheral(), found(device));
    EXPECT_FALSE(service.isScaning());
    EXPECT_EQ(service.secCountDown(), -1);
}

TEST_F(BlueToothServiceTest, PowerOffForgetsTheDeviceAndRefusesScans)
{
    SimulatedHandMicrophone *device = SimulatedRadioMedium::shared().addDevice(QStringLiteral("HM-1"));
    BlueToothService &service = started();
    BluetoothPeripheral *peripheral = connectVerified(service, device);
    ASSERT_TRUE(service.writeData(QByteArray("one")));
    ASSERT_TRUE(service.writeData(QByteArray("two")));
    // Events from starting and connecting are cleared, so the exact list below holds only what the
    // power loss posts.
    m_events.clear();

    m_central->setPoweredOn(false);
    pump();
    // Losing power posts a single note, which carries the lost peripheral as its object. No
    // disconnected or scan-finished note comes with it, so a listener that tracks the link has to
    // handle the power-off note too.
    EXPECT_THAT(eventNames(), ElementsAre(kBluetoothDidPoweredOffNote));
    EXPECT_EQ(m_events.front().object, static_cast<const void *>(peripheral));
    EXPECT_EQ(service.connectedPeripheral(), nullptr);
    EXPECT_TRUE(service.detectedPeripherals().isEmpty());
    EXPECT_TRUE(service.pendingDataQueue().isEmpty());
    EXPECT_FALSE(service.isScaning());
    EXPECT_FALSE(service.scanPeripheralsWithDuration(4));
    EXPECT_FALSE(service.writeData(QByteArray("x")));

    m_central->setPoweredOn(true);
    pump();
    // The count is 1 because the note from the first start was cleared. The same service accepts
    // scans again without being restarted.
    EXPECT_EQ(count(kBluetoothDidPoweredOnNote), 1);
    EXPECT_TRUE(service.scanPeripheralsWithDuration(4));
}

TEST_F(BlueToothServiceTest, StoppingForgetsTheServiceUnlessAMemoryWarningFindsItBusy)
{
    SimulatedHandMicrophone *device = SimulatedRadioMedium::shared().addDevice(QStringLiteral("HM-1"));
    // A pointer is used so that its address can be compared after the memory warning, which must
    // leave a connected service in place. It is not used after stopService, when the shared
    // instance is gone.
    BlueToothService *service = &started();
    connectVerified(*service, device);
    platform::Application::sharedApplication().simulateMemoryWarning();
    EXPECT_EQ(&BlueToothService::sharedInstance(), service);

    service->stopService();
    pump();
    EXPECT_FALSE(BlueToothService::hasSharedInstance());
    EXPECT_FALSE(device->isConnected());
    // Asking for the instance creates a new one without starting it. Being idle, it is given up at
    // the next memory warning.
    BlueToothService &fresh = BlueToothService::sharedInstance();
    EXPECT_EQ(fresh.centralManager(), nullptr); // unstarted until asked
    platform::Application::sharedApplication().simulateMemoryWarning();
    EXPECT_FALSE(BlueToothService::hasSharedInstance());
}

TEST_F(BlueToothServiceTest, TheSimulatedRadioRelaysBetweenTwoPhones)
{
    auto &medium = SimulatedRadioMedium::shared();
    SimulatedHandMicrophone *mine = medium.addDevice(QStringLiteral("HM-mine"));
    SimulatedHandMicrophone *theirs = medium.addDevice(QStringLiteral("HM-theirs"));
    BlueToothService &service = started();
    // The second phone: a central of its own connected to the other handset.
    SimulatedBluetoothCentral other;
    pump();
    // The second phone has no service, so the test carries out by hand what the service does for
    // ours: scan, connect, discover the services, discover the characteristics and subscribe. Each
    // step needs the result of the one before, hence the pump in between.
    other.scanForPeripherals({QStringLiteral("FFF0")}, false);
    pump();
    BluetoothPeripheral *remote = other.peripheralWithIdentifier(theirs->identifier());
    ASSERT_NE(remote, nullptr);
    other.connectPeripheral(remote);
    pump();
    remote->discoverServices();
    pump();
    remote->discoverCharacteristics(QStringLiteral("FFE0"));
    pump();
    // If nothing was discovered, this gives an empty characteristic, and the assertion on its uuid
    // fails instead of the lookup.
    const platform::BluetoothCharacteristic data = remote->characteristics(QStringLiteral("FFE0")).value(0);
    ASSERT_EQ(data.uuid, QStringLiteral("FFE1"));
    remote->setNotifyValue(true, data);
    QList<QByteArray> heard;
    QObject::connect(remote, &BluetoothPeripheral::valueUpdated, &other,
                     [&](const platform::BluetoothCharacteristic &, const QByteArray &value, const QString &) {
                         heard.append(value);
                     });
    // Ours is connected through the service; theirs must not be offered to it.
    ASSERT_TRUE(service.scanPeripheralsWithDuration(4));
    pump();
    EXPECT_EQ(service.detectedPeripherals().size(), 1);
    connectVerified(service, mine);

    // Ours to theirs: a packet with CR LF inside arrives in 20-byte values ending with CR LF.
    QByteArray packet = QByteArrayLiteral("**QVX") + QByteArray(9, '\0') + QByteArrayLiteral("text\r\nmore of it, twenty plus");
    ASSERT_TRUE(service.writeData(packet));
    advance(0.2);
    QByteArray joined;
    QList<int> sizes;
    // Acknowledgements can reach the same listener, so they are left out before the pieces are
    // joined and measured.
    for (const QByteArray &value : heard) {
        if (value == SimulatedHandMicrophone::kAcknowledgement)
            continue;
        joined += value;
        sizes.append(int(value.size()));
    }
    EXPECT_EQ(joined, packet + "\r\n");
    EXPECT_EQ(sizes.front(), 20);
    EXPECT_GT(sizes.size(), 1);

    // Theirs to ours, two packets held into one value.
    mine->setNotificationValueSize(0);
    mine->holdDeliveries(true);
    for (const QByteArray &chunk : {QByteArrayLiteral("**QVX-one"), QByteArrayLiteral("**QVX-two")}) {
        remote->writeValue(chunk, data, platform::CharacteristicWriteType::WithoutResponse);
        // The pause lets the handset close the first packet before the next chunk is written. It
        // therefore counts two packets, although our side receives them in one value.
        advance(0.2);
    }
    mine->holdDeliveries(false);
    pump();
    EXPECT_THAT(m_data, ElementsAre(QByteArrayLiteral("**QVX-one\r\n**QVX-two\r\n")));
    EXPECT_EQ(theirs->transmittedPackets().size(), 2);

    // The rename command changes our handset's name and is not relayed.
    heard.clear();
    ASSERT_TRUE(service.writeData(QByteArrayLiteral("*1*Ridge\r\n")));
    // Only 0.6 seconds have passed since our first packet, less than the 1.5-second pause after
    // it, so the rename may have to wait in the queue. Two more seconds carry it past that point.
    for (int i = 0; i < 20; ++i)
        advance(0.1);
    EXPECT_EQ(mine->name(), QStringLiteral("Ridge"));
    EXPECT_EQ(service.connectedPeripheral()->name(), QStringLiteral("Ridge"));
    EXPECT_TRUE(heard.isEmpty());
    // The one packet counted is the text sent earlier; the rename was taken as a command and not
    // transmitted.
    EXPECT_EQ(mine->transmittedPackets().size(), 1);
}

} // namespace

namespace {

TEST_F(BlueToothServiceTest, TheDisplayNameFallsBackFromTheUsersToTheAdvertisedOne)
{
    SimulatedHandMicrophone *named = SimulatedRadioMedium::shared().addDevice(QStringLiteral("HM-7"));
    SimulatedHandMicrophone *nameless = SimulatedRadioMedium::shared().addDevice(QString());
    BlueToothService &service = started();
    ASSERT_TRUE(service.scanPeripheralsWithDuration(4));
    pump();
    // The reference belongs to the service's central and is valid only while the handset stays
    // known to it.
    const BluetoothPeripheral &peripheral = *found(named);
    EXPECT_EQ(PeripheralRSSI::keyForkey(peripheral, QStringLiteral("name")), named->identifier() + QStringLiteral("-KEY-name"));
    EXPECT_EQ(PeripheralRSSI::localName(peripheral), QStringLiteral("HM-7"));
    PeripheralRSSI::setLocalName(peripheral, QStringLiteral("Left pocket"));
    EXPECT_EQ(PeripheralRSSI::localName(peripheral), QStringLiteral("Left pocket"));
    // Passing no value removes the user's name, and the advertised one shows again. A device that
    // advertises no name either gets the fixed text expected below.
    PeripheralRSSI::setLocalName(peripheral, std::nullopt);
    EXPECT_EQ(PeripheralRSSI::localName(peripheral), QStringLiteral("HM-7"));
    EXPECT_EQ(PeripheralRSSI::localName(*found(nameless)), QStringLiteral("未知设备"));
}

} // namespace

/*
 * Checks which central BluetoothCentral::create() hands out and how the simulated radio and its
 * handsets behave. The environment variable PENDARI_BLUETOOTH steers the choice, so it has to be
 * set or cleared before create() is called. Simulated handsets live on one shared medium, where
 * centrals find and connect to them. State changes, discoveries and restores arrive through the
 * event loop, so a test connects its slots, calls pump() and only then looks at what was recorded.
 * The UUID and settings tables need neither a radio nor an event loop.
 */
#include "Platform/Device/BluetoothCentral.h"
#include "Platform/Device/BluetoothQtCentral.h"
#include "Platform/Device/BluetoothSimulated.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Shared.h"
#include "support/PendariTest.h"

#include <QCoreApplication>

using namespace platform;

namespace {

// Runs the event loop several times over, because handling one event may post the next, as a scan
// leads to a discovery. The number of rounds is fixed and there is no sleep, so a signal that
// never comes shows as a failed expectation and not as a hang.
void pump()
{
    for (int i = 0; i < 12; ++i)
        QCoreApplication::processEvents();
}

class BluetoothCentralTest : public PendariTest
{
protected:
    void TearDown() override
    {
        // The variable belongs to the whole process, so a value left here would choose the central
        // of a later test.
        qunsetenv("PENDARI_BLUETOOTH");
        PendariTest::TearDown();
    }
};

TEST(BluetoothUuidString, ShortensUuidsOnTheBluetoothBase)
{
    // Hex digits come out in upper case, and a 0x prefix or braces are dropped. A UUID on the
    // Bluetooth base shrinks to four digits when its upper half is zero, so 0000fff0 gives FFF0,
    // while 1234ABCD needs all eight. The last entry lies on another base and keeps its full
    // length.
    const QList<QPair<QString, QString>> table{
        {QStringLiteral("ffe0"), QStringLiteral("FFE0")},
        {QStringLiteral("0xFFE1"), QStringLiteral("FFE1")},
        {QStringLiteral("0000fff0-0000-1000-8000-00805f9b34fb"), QStringLiteral("FFF0")},
        {QStringLiteral("{0000FFE0-0000-1000-8000-00805F9B34FB}"), QStringLiteral("FFE0")},
        {QStringLiteral("0000FFE0"), QStringLiteral("FFE0")},
        {QStringLiteral("1234ABCD-0000-1000-8000-00805F9B34FB"), QStringLiteral("1234ABCD")},
        {QStringLiteral("6e400001-b5a3-f393-e0a9-e50e24dcca9e"), QStringLiteral("6E400001-B5A3-F393-E0A9-E50E24DCCA9E")},
    };
    for (const auto &[input, expected] : table)
        EXPECT_EQ(bluetoothUuidString(input), expected) << input.toStdString();
}

TEST_F(BluetoothCentralTest, WithoutAnAdapterProductionGetsAnUnsupportedCentralAndNoDemoHandset)
{
    if (BluetoothCentral::hasAdapter())
        GTEST_SKIP() << "this machine has an adapter";
    // The variable may be set in the shell that runs the tests, which would bring the simulated
    // radio instead.
    qunsetenv("PENDARI_BLUETOOTH");
    std::unique_ptr<BluetoothCentral> central = BluetoothCentral::create();
    ASSERT_NE(dynamic_cast<QtBluetoothCentral *>(central.get()), nullptr);
    EXPECT_TRUE(SimulatedRadioMedium::shared().devices().isEmpty()) << "no handset that nothing is behind";
    // The slot is connected after create() has returned and still has to hear the first state, so
    // the central must announce it from the event loop and not while it is being built. The exact
    // list also rules out a second announcement.
    QList<BluetoothState> states;
    QObject::connect(central.get(), &BluetoothCentral::stateUpdated, central.get(),
                     [&](BluetoothState state) { states.append(state); });
    pump();
    EXPECT_EQ(states, QList<BluetoothState>{BluetoothState::Unsupported});
    EXPECT_FALSE(central->isPoweredOn());
    // A scan asked of a central that is not powered on is not started, so isScanning() stays
    // false.
    central->scanForPeripherals({QStringLiteral("FFF0")}, false);
    EXPECT_FALSE(central->isScanning());
}

TEST_F(BluetoothCentralTest, TheSimulatedRadioWithItsDemoHandsetRunsOnlyWhenAskedFor)
{
    qputenv("PENDARI_BLUETOOTH", "simulated");
    std::unique_ptr<BluetoothCentral> central = BluetoothCentral::create();
    ASSERT_NE(dynamic_cast<SimulatedBluetoothCentral *>(central.get()), nullptr);
    // Creating the central in this mode also puts the demo handset on the shared medium, so the
    // test adds none itself.
    ASSERT_EQ(SimulatedRadioMedium::shared().devices().size(), 1);
    // The radio must have reported itself powered on before the scan below is started.
    pump();
    EXPECT_TRUE(central->isPoweredOn());
    QList<BluetoothPeripheral *> found;
    QObject::connect(central.get(), &BluetoothCentral::peripheralDiscovered, central.get(),
                     [&](BluetoothPeripheral *peripheral, const QVariantMap &advertisement, int) {
                         found.append(peripheral);
                         EXPECT_EQ(advertisement.value(BluetoothAdvertisementLocalNameKey).toString(), peripheral->name());
                     });
    central->scanForPeripherals({QStringLiteral("FFF0")}, false);
    pump();
    ASSERT_EQ(found.size(), 1);
    EXPECT_FALSE(found.front()->name().isEmpty());
}

TEST(BluetoothSettingsCommand, OpensTheSettingsOfTheDesktopsThatHaveThem)
{
    // The desktop name may be a colon-separated list, as in ubuntu:GNOME, and one known entry is
    // enough. A desktop without a known settings program, or no name at all, gives an empty
    // command.
    const QStringList gnome{QStringLiteral("gnome-control-center"), QStringLiteral("bluetooth")};
    const QStringList kde{QStringLiteral("systemsettings"), QStringLiteral("kcm_bluetooth")};
    const QList<QPair<QString, QStringList>> table{
        {QStringLiteral("GNOME"), gnome},
        {QStringLiteral("ubuntu:GNOME"), gnome},
        {QStringLiteral("Unity"), gnome},
        {QStringLiteral("KDE"), kde},
        {QStringLiteral("XFCE"), {}},
        {QString(), {}},
    };
    for (const auto &[desktop, command] : table)
        EXPECT_EQ(BluetoothCentral::settingsCommand(desktop), command) << desktop.toStdString();
}

TEST_F(BluetoothCentralTest, TheNextCentralOfARestoreIdentifierHearsWhatWasConnected)
{
    SimulatedHandMicrophone *device = SimulatedRadioMedium::shared().addDevice(QStringLiteral("HM-1"));
    // An identifier with dots and slashes must still work as the key under which the next central
    // finds the connection.
    const BluetoothCentral::Options options{QStringLiteral("../escape/attempt")};
    {
        // The inner scope destroys this central while the handset is still connected, which is the
        // situation a restore is for.
        SimulatedBluetoothCentral central(options);
        pump();
        // The scan and the pump come first so that the handset has been discovered before it is
        // looked up by its identifier.
        central.scanForPeripherals({}, false);
        pump();
        central.connectPeripheral(central.peripheralWithIdentifier(device->identifier()));
        pump();
        ASSERT_TRUE(device->isConnected());
    }
    // The same options carry the same restore identifier. The slot is connected only after
    // construction, so the restore has to be announced from the event loop to be heard.
    SimulatedBluetoothCentral next(options);
    QStringList restored;
    QObject::connect(&next, &BluetoothCentral::willRestoreState, &next, [&](const QList<BluetoothPeripheral *> &list) {
        for (const BluetoothPeripheral *peripheral : list)
            restored.append(peripheral->identifier());
    });
    pump();
    EXPECT_EQ(restored, QStringList{device->identifier()});
    // A central of another identifier hears nothing.
    SimulatedBluetoothCentral other(BluetoothCentral::Options{QStringLiteral("other")});
    bool heard = false;
    QObject::connect(&other, &BluetoothCentral::willRestoreState, &other, [&] { heard = true; });
    pump();
    EXPECT_FALSE(heard);
}

TEST_F(BluetoothCentralTest, AHandsetRefusesOverlongWritesAndBadRenames)
{
    // Pins the clock to the present moment, so that the handset's time moves only by the advance()
    // below until resume() is called.
    Clock::setNow(Clock::now());
    SimulatedHandMicrophone *device = SimulatedRadioMedium::shared().addDevice(QStringLiteral("HM-1"));
    QList<QByteArray> chunks;
    QObject::connect(device, &SimulatedHandMicrophone::chunkReceived, device,
                     [&](const QByteArray &chunk) { chunks.append(chunk); });
    // A write of 21 bytes is refused whole: not even a shortened chunk is reported.
    device->writeFromPhone(QByteArray(21, 'x'));
    EXPECT_TRUE(chunks.isEmpty());
    // Sixteen bytes are one too many for a name.
    device->writeFromPhone(QByteArrayLiteral("*1*0123456789ABC"));
    // The rename is split over two writes of 16 and 5 bytes, both shorter than the refused one,
    // and ends with the line break. 0123456789ABC and DEF join to the sixteen-byte name, so it is
    // the name's length that is refused here.
    device->writeFromPhone(QByteArrayLiteral("DEF\r\n"));
    // Lets the air time pass before looking, so that the empty packet list means no answer was
    // sent and not that one was still under way.
    Clock::advance(SimulatedHandMicrophone::kAirTime);
    Clock::resume();
    EXPECT_EQ(device->name(), QStringLiteral("HM-1"));
    EXPECT_TRUE(device->transmittedPackets().isEmpty());
}

} // namespace

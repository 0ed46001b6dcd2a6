/*
 * Tests the radio link over simulated Bluetooth: cutting the incoming byte stream into packets,
 * sending and receiving through handsets, renaming a handset and announcing dropouts. The fixture
 * installs the simulated central, stops the clock at a fixed time and collects what the link
 * reports, namely packets, talk presses and local notifications. A test either feeds bytes
 * straight into the shared link or first calls linked(), which starts the service, scans and
 * connects. Time then moves through advance(), which lets pending events run between its steps.
 */
#include "Safety/Services/Aprs/APRScommunication.h"

#include "Platform/Device/BluetoothSimulated.h"
#include "Platform/Device/LocalNotification.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/Application.h"
#include "Safety/Services/Bluetooth/BlueToothService.h"
#include "support/PendariTest.h"

#include <QCoreApplication>

namespace {

using platform::SimulatedHandMicrophone;
using platform::SimulatedRadioMedium;

QDateTime start() { return QDateTime(QDate(2026, 5, 1), QTime(10, 0), Qt::UTC); }

std::shared_ptr<AprsHelp> helpPacket(qint64 helpID)
{
    auto help = std::make_shared<AprsHelp>();
    help->senderId = 2001;
    help->helpID = helpID;
    help->positions = {platform::Location({30.5, 103.25}, 2500, 0, 0, 0, 0, start())};
    help->nickName = QStringLiteral("Wu");
    return help;
}

std::shared_ptr<AprsText> textPacket(const QString &text)
{
    auto packet = std::make_shared<AprsText>();
    packet->senderId = 3003;
    packet->text = text;
    return packet;
}

// Adds the CR LF that closes a packet in the received stream; composePackageDataFromAprs() does
// not write one itself.
QByteArray framed(const AprsData &packet) { return APRScommunication::composePackageDataFromAprs(packet) + "\r\n"; }

// Cuts the bytes as Bluetooth values would carry them: 45 bytes in pieces of 20 give 20, 20 and 5.
// Empty input gives an empty list. The size must be positive, or the loop would not move on.
QList<QByteArray> chunks(const QByteArray &bytes, int size)
{
    QList<QByteArray> list;
    for (qsizetype at = 0; at < bytes.size(); at += size)
        list.append(bytes.mid(at, size));
    return list;
}

class APRScommunicationTest : public PendariTest
{
protected:
    void SetUp() override
    {
        PendariTest::SetUp();
        // With the clock held here, the time stamped on a received packet can be compared exactly
        // with start().
        platform::Clock::setNow(start());
        // Set before a test starts the link, so that the central it gets is the simulated one.
        platform::BluetoothCentral::setFactory([](const platform::BluetoothCentral::Options &options) {
            return std::make_unique<platform::SimulatedBluetoothCentral>(options);
        });
        platform::Application::sharedApplication().setApplicationState(platform::Application::State::Active);
        platform::LocalNotification::setPresenter([this](const QString &body, const QString &) { m_shown.append(body); });
        auto &center = platform::NotificationCenter::defaultCenter();
        center.addObserver(kNewAprsReceivedNote, nullptr, [this](const platform::Notification &note) {
            const auto *received = note.as<NewAprsReceivedNote>();
            ASSERT_TRUE(received);
            // The note's object is the address of the packet it carries, so an observer can tell
            // packets apart by it.
            EXPECT_EQ(note.object, static_cast<const void *>(received->packet.get()));
            m_received.append(received->packet);
        });
        center.addObserver(kReceivedPTTcommandNote, nullptr, [this](const platform::Notification &) { ++m_talks; });
    }

    // The presenter captures this fixture, so it is removed before the fixture goes away, and the
    // clock runs again for later tests.
    void TearDown() override
    {
        platform::LocalNotification::setPresenter({});
        platform::Clock::resume();
        PendariTest::TearDown();
    }

    static void pump()
    {
        for (int i = 0; i < 12; ++i)
            QCoreApplication::processEvents();
    }

    // Moves the clock by at most half a second at a time and pumps after each step, so that work
    // set off by one timer is done before later ones fall due. For 1.2 seconds the steps are 0.5,
    // 0.5 and 0.2.
    static void advance(double seconds)
    {
        for (double gone = 0; gone < seconds; gone += 0.5) {
            platform::Clock::advance(std::min(0.5, seconds - gone));
            pump();
        }
    }

    // The link started with its handset found, connected and verified.
    APRScommunication &linked(SimulatedHandMicrophone *device)
    {
        APRScommunication &link = APRScommunication::sharedInstance();
        link.startService();
        pump();
        BlueToothService &service = BlueToothService::sharedInstance();
        EXPECT_TRUE(service.scanPeripheralsWithDuration(3));
        pump();
        // The medium may hold several handsets, so the one to connect is picked by its identifier
        // and not by its place in the list.
        for (platform::BluetoothPeripheral *peripheral : service.detectedPeripherals()) {
            if (peripheral->identifier() == device->identifier())
                service.connectToPeripheral(peripheral);
        }
        pump();
        // A writable characteristic shows that the connection is complete; without it the link
        // would have nowhere to write.
        EXPECT_TRUE(service.writeCharacteristic().has_value());
        return link;
    }

    QList<AprsDataPtr> m_received;
    QStringList m_shown;
    int m_talks = 0;
};

TEST_F(APRScommunicationTest, IncomingBytesAreSplitIntoPacketsAtTheirEnds)
{
    const QByteArray help = framed(*helpPacket(77));
    const QByteArray text = framed(*textPacket(QStringLiteral("hi")));
    // A help number whose bytes are CR LF: the CR LF inside the field ends nothing.
    const QByteArray tricky = framed(*helpPacket(0x0D0A0D0A0D0A0D0ALL));
    // The 24 bytes are the 14 of the header, 8 of the help number, the forward flag and the count
    // of positions. The packet therefore ends just before its first position and is still read as
    // a help call.
    const QByteArray cut = help.left(24) + "\r\n";

    // Each entry of notifications goes to receiveBytes() in a call of its own, and types lists the
    // packets expected from them, in order.
    struct Case
    {
        const char *what;
        QList<QByteArray> notifications;
        QList<qint8> types;
    };
    // Two rules show in the odd cases. A talk command in the middle of a packet discards the 20
    // bytes collected so far, so only the text after it is read. A packet of unreadable type is
    // consumed without being announced and does not spoil the next one. The explicit length 5
    // keeps the zero byte after *PTT in the array.
    const QList<Case> cases{
        {"three notifications", {help.left(10), help.mid(10, 20), help.mid(30)}, {AprsData::kHelp}},
        {"CR and LF apart", {help.left(help.size() - 1), "\n"}, {AprsData::kHelp}},
        {"two packets in one notification", {help + text}, {AprsData::kHelp, AprsData::kText}},
        {"CR LF inside a field", chunks(tricky, 20), {AprsData::kHelp}},
        {"noise before a packet", {"xyz\r\n" + text}, {AprsData::kText}},
        {"an unreadable type, then a packet", {QByteArray("**QVX") + QByteArray(8, '\0') + "\x09\x01\r\n", text}, {AprsData::kText}},
        {"a packet cut short, then the next", {cut + text}, {AprsData::kHelp, AprsData::kText}},
        {"talk in the middle of a packet", {help.left(20), "*PTT", text}, {AprsData::kText}},
        {"talk with its zero byte", {QByteArray("*PTT\0", 5), help}, {AprsData::kHelp}},
        {"noise beyond the cap", {QByteArray(APRScommunication::kMaxCollectedBytes + 300, 'x'), help}, {AprsData::kHelp}},
        {"an endless packet beyond the cap", {help.left(30) + QByteArray(2000, '\x01'), text}, {AprsData::kText}},
    };
    // One link serves all the cases without any Bluetooth behind it, so bytes left over from one
    // case would run into the next.
    APRScommunication &link = APRScommunication::sharedInstance();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        m_received.clear();
        for (const QByteArray &value : c.notifications) {
            link.receiveBytes(value);
            // Checked after each notification and not just at the end, because the cap has to hold
            // while the noise is still coming in.
            EXPECT_LE(link.receivedData().size(), APRScommunication::kMaxCollectedBytes);
        }
        QList<qint8> types;
        for (const AprsDataPtr &packet : m_received)
            types.append(packet->aprsType());
        EXPECT_EQ(types, c.types);
        EXPECT_TRUE(link.receivedData().isEmpty());
        for (const AprsDataPtr &packet : m_received) {
            EXPECT_TRUE(packet->isReceivedMessage);
            // The time is that of the receipt, taken from the stopped clock.
            EXPECT_EQ(packet->time, start());
        }
    }
    // Two of the cases contain a talk command, and the counter is not reset between cases.
    EXPECT_EQ(m_talks, 2);

    // Fed once more to look at the content: the type alone would not show a help number damaged by
    // a split at one of its four CR LF pairs.
    m_received.clear();
    for (const QByteArray &value : chunks(tricky, 20))
        link.receiveBytes(value);
    ASSERT_EQ(m_received.size(), 1);
    EXPECT_EQ(std::dynamic_pointer_cast<AprsHelp>(m_received.first())->helpID, 0x0D0A0D0A0D0A0D0ALL);
    EXPECT_EQ(m_received.first()->nickName, QStringLiteral("Wu"));
}

// Both handsets share one medium, but the link is connected to the first alone; the second is
// driven directly, as if by another phone.
TEST_F(APRScommunicationTest, PacketsTravelBetweenPhonesThroughTheHandsets)
{
    auto &medium = SimulatedRadioMedium::shared();
    SimulatedHandMicrophone *mine = medium.addDevice(QStringLiteral("HM-mine"));
    SimulatedHandMicrophone *theirs = medium.addDevice(QStringLiteral("HM-theirs"));
    APRScommunication &link = APRScommunication::sharedInstance();
    QList<qint8> states;
    // Connected before linked() starts the service, so that the change to scanning is recorded as
    // well.
    QObject::connect(&link, &APRScommunication::channelStateChanged, [&states](qint8 state) { states.append(state); });

    linked(mine);
    EXPECT_EQ(link.channelState(), APRScommunication::kChannelConnected);
    EXPECT_EQ(link.remoteDeviceName(), QStringLiteral("HM-mine"));
    EXPECT_EQ(states, (QList<qint8>{APRScommunication::kChannelScanning, APRScommunication::kChannelConnected}));
    EXPECT_TRUE(BlueToothService::isPeripheralInAutoConnectList(BlueToothService::sharedInstance().connectedPeripheral()));
    EXPECT_TRUE(APRScommunication::shouldKeepAlive());

    // Ours goes out by radio as composed.
    const auto help = helpPacket(123456789);
    ASSERT_TRUE(link.sendAprsData(*help));
    advance(0.5);
    ASSERT_EQ(mine->transmittedPackets().size(), 1);
    EXPECT_EQ(mine->transmittedPackets().first(), APRScommunication::composePackageDataFromAprs(*help));

    // Theirs arrives in 20-byte values and is read once; with deliveries held, two share values.
    const auto text = textPacket(QStringLiteral("到了吗"));
    for (const QByteArray &chunk : chunks(APRScommunication::composePackageDataFromAprs(*text), 20))
        theirs->writeFromPhone(chunk);
    advance(0.5);
    // A count of one also shows that the help sent a moment ago was not announced to its own
    // sender.
    ASSERT_EQ(m_received.size(), 1);
    EXPECT_EQ(std::dynamic_pointer_cast<AprsText>(m_received.first())->text, QStringLiteral("到了吗"));
    EXPECT_EQ(m_received.first()->senderId, 3003);

    // Both packets wait in the handset and are then released together, so the link has to find the
    // border between them and keep their order.
    mine->holdDeliveries(true);
    for (const auto &packet : {APRScommunication::composePackageDataFromAprs(*helpPacket(1)),
                               APRScommunication::composePackageDataFromAprs(*helpPacket(2))}) {
        for (const QByteArray &chunk : chunks(packet, 20))
            theirs->writeFromPhone(chunk);
        advance(0.5);
    }
    mine->setNotificationValueSize(0);
    mine->holdDeliveries(false);
    pump();
    // The text from before and the two held help calls.
    ASSERT_EQ(m_received.size(), 3);
    EXPECT_EQ(std::dynamic_pointer_cast<AprsHelp>(m_received.at(1))->helpID, 1);
    EXPECT_EQ(std::dynamic_pointer_cast<AprsHelp>(m_received.at(2))->helpID, 2);

    mine->pressTalk();
    pump();
    EXPECT_EQ(m_talks, 1);
}

// setDeviceName() answers with a message when it refuses and with nullopt when it accepts.
TEST_F(APRScommunicationTest, RenamingChecksTheNameAndTheDevice)
{
    APRScommunication &link = APRScommunication::sharedInstance();
    // The name is short enough, so the refusal comes from the missing connection.
    EXPECT_EQ(link.setDeviceName(QStringLiteral("HM")), std::optional<QString>(QStringLiteral("设备未连接")));
    EXPECT_FALSE(link.sendAprsData(*textPacket(QStringLiteral("x"))));

    SimulatedHandMicrophone *device = SimulatedRadioMedium::shared().addDevice(QStringLiteral("HM-1"));
    linked(device);
    QByteArray written;
    QObject::connect(device, &SimulatedHandMicrophone::chunkReceived, [&written](const QByteArray &chunk) { written += chunk; });

    EXPECT_EQ(link.setDeviceName(QStringLiteral("sixteen-bytes-xx")), std::optional<QString>(QStringLiteral("名称太长")));
    // Gives a wrongly queued write the chance to show up before the check that nothing was
    // written.
    pump();
    EXPECT_TRUE(written.isEmpty());
    EXPECT_EQ(link.setDeviceName(QStringLiteral("fifteen-bytes-x")), std::nullopt);
    advance(0.5);
    // Three bytes of prefix, 15 of name and the CR LF make 20, the size of one value as used in
    // these tests; a name of 16 bytes would make 21.
    EXPECT_EQ(written, QByteArray("*1*fifteen-bytes-x\r\n"));
    EXPECT_EQ(device->name(), QStringLiteral("fifteen-bytes-x"));
}

// A loss is announced once it has lasted 30 seconds, and a return only when the loss was announced
// before.
TEST_F(APRScommunicationTest, InTheBackgroundOnlyLongDropoutsAreAnnounced)
{
    SimulatedHandMicrophone *device = SimulatedRadioMedium::shared().addDevice(QStringLiteral("HM-1"));
    APRScommunication &link = linked(device);
    link.startService(); // started again, as by the device list: still one notice per event
    advance(3);
    platform::Application::sharedApplication().setApplicationState(platform::Application::State::Background);
    pump();

    // Back after 20 s: nothing to say.
    device->setInRange(false);
    pump();
    EXPECT_NE(link.channelState(), APRScommunication::kChannelConnected);
    advance(20);
    device->setInRange(true);
    advance(1);
    EXPECT_EQ(link.channelState(), APRScommunication::kChannelConnected);
    // Brings the time since the loss to 41 seconds, past the 30 second limit, so a notice that the
    // reconnection had failed to cancel would have appeared by now.
    advance(20);
    EXPECT_TRUE(m_shown.isEmpty());

    // Away for a minute: the loss after 30 s, the return when it comes.
    device->setInRange(false);
    pump();
    advance(30);
    EXPECT_EQ(m_shown, QStringList{QStringLiteral("与设备\"HM-1\"的蓝牙连接已经断开")});
    advance(30);
    device->setInRange(true);
    advance(1);
    // Each text stands here once although the service was started twice, so the second start did
    // not register for the same events again.
    EXPECT_EQ(m_shown, (QStringList{QStringLiteral("与设备\"HM-1\"的蓝牙连接已经断开"), QStringLiteral("已经连接上蓝牙设备\"HM-1\"")}));

    // In front, nothing is announced.
    m_shown.clear();
    platform::Application::sharedApplication().setApplicationState(platform::Application::State::Active);
    device->setInRange(false);
    // Longer than the 30 seconds that led to a notice in the background, so the silence comes from
    // the app being in front.
    advance(40);
    EXPECT_TRUE(m_shown.isEmpty());
}

} // namespace

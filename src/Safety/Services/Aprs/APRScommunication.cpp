/*
 * Turns packets into bytes for the Bluetooth device, and the device's byte chunks back into
 * packets. Incoming chunks pass from receiveBytes through takePackets to takeCompletePackets,
 * which asks completePacketLength whether a CR LF really ends a packet, lets parseAprsData build
 * it and posts it. They share the buffer m_receivedData, which stopService empties. Service events
 * take another path, through peripheralEventHandle, to local notifications and the channel state.
 * Neither bytes nor events arrive before startService has registered for them.
 */
#include "Safety/Services/Aprs/APRScommunication.h"

#include "Messaging/Services/Socket/KorvaneIMPackageData.h"
#include "Platform/Foundation/ApplicationLifecycle.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Localization.h"
#include "Safety/Services/Bluetooth/BlueToothService.h"

#include <QLoggingCategory>
#include <QMutexLocker>

Q_LOGGING_CATEGORY(lcAprsLink, "pendari.safety.aprs.link")

using platform::BluetoothPeripheral;
using platform::NotificationCenter;

namespace {

// Packets start with "**QVX" or "**PPT"; the common start is what incoming bytes resync on.
const QByteArray kPacketStart = QByteArrayLiteral("**");

QString deviceText(const char *key, const QString &name)
{
    QString text = KRLocalizedString(QString::fromUtf8(key));
    // The name goes in after the lookup, so a translation can place it anywhere in the sentence.
    return text.replace(QStringLiteral("%@"), name);
}

bool isPTTCommand(const QByteArray &bytes)
{
    // The whole chunk must be the command: 4 bytes, or 5 with a closing zero byte. The same
    // letters inside a longer chunk are ordinary data.
    return bytes == APRScommunication::kPTTCommand
           || (bytes.size() == APRScommunication::kPTTCommand.size() + 1 && bytes.startsWith(APRScommunication::kPTTCommand)
               && bytes.back() == '\0');
}

// Walks a packet's layout over the bytes at hand without building it.
class PacketMeasure
{
public:
    explicit PacketMeasure(const QByteArray &bytes) : m_bytes(bytes) {}

    bool take(qsizetype count)
    {
        // Once short, the measure stays short and its position stops moving, so callers can chain
        // several takes and test isShort() once at the end.
        if (m_short || m_pos + count > m_bytes.size()) {
            m_short = true;
            return false;
        }
        m_pos += count;
        return true;
    }
    int byte()
    {
        // A missing byte reads as 0, which is also a valid value; only isShort() tells the two
        // apart.
        if (!take(1))
            return 0;
        return quint8(m_bytes.at(m_pos - 1));
    }
    qsizetype remaining() const { return m_bytes.size() - m_pos; }
    qsizetype position() const { return m_pos; }
    bool isShort() const { return m_short; }

private:
    // A reference, not a copy: the bytes must outlive the measure.
    const QByteArray &m_bytes;
    qsizetype m_pos = 0;
    bool m_short = false;
};

} // namespace

APRScommunication &APRScommunication::sharedInstance()
{
    return platform::Shared<APRScommunication>::instance();
}

bool APRScommunication::shouldKeepAlive()
{
    return !BlueToothService::anyAutoConnectionPeripheralUuid().isEmpty();
}

APRScommunication::APRScommunication() = default;

APRScommunication::~APRScommunication()
{
    NotificationCenter::defaultCenter().removeObserver(this);
    // Dropout notices still waiting are withdrawn, as nobody would be left to cancel them when the
    // device returns.
    cancelScheduledNotifications();
}

void APRScommunication::startService()
{
    // Launch and the device list both start the link: one observation each, however often.
    NotificationCenter::defaultCenter().removeObserver(this);
    NotificationCenter::defaultCenter().observe<NewPeripheralDataUpdatedNote>(
        this, [this](const NewPeripheralDataUpdatedNote &note) { receiveBytes(note.data); });
    BlueToothService &service = BlueToothService::sharedInstance();
    service.addEventObservers(this, [this](const platform::Notification &note) { peripheralEventHandle(note); });
    // Started only after both registrations, so that events raised during the start are heard.
    service.startService();
    updateChannelStatus();
}

void APRScommunication::stopService()
{
    // Asks first, so that stopping does not create a service just to stop it.
    if (BlueToothService::hasSharedInstance())
        BlueToothService::sharedInstance().stopService();
    // Half a packet must not be joined to the first bytes of a later connection.
    m_receivedData.clear();
    updateChannelStatus();
}

bool APRScommunication::sendAprsData(const AprsData &packet)
{
    return BlueToothService::sharedInstance().writeData(composePackageDataFromAprs(packet));
}

// The field order is fixed by parseAprsData: 5 bytes of start, 8 of sender id with the high byte
// first, and 1 of type make a header of 14, and the body follows.
QByteArray APRScommunication::composePackageDataFromAprs(const AprsData &packet)
{
    KorvaneIMPackageData data;
    data.addRawData(packet.isAssistAprs() ? AprsData::kAssistMagic : AprsData::kOtherMagic);
    data.addLongData(packet.senderId, KorvaneIMPackageData::kBigEndian);
    data.addByteData(packet.aprsType());
    data.addRawData(packet.composedData());
    return data.data();
}

AprsDataPtr APRScommunication::parseAprsData(const QByteArray &bytes)
{
    // A header without body is no packet.
    if (bytes.size() <= AprsData::kHeaderLength)
        return nullptr;
    // The type is the last header byte, at index 13. It is read first because it decides which
    // class reads the body; quint8 keeps values above 127 from turning negative.
    AprsDataPtr packet = AprsData::aprsDataOfType(quint8(bytes.at(AprsData::kHeaderLength - 1)));
    if (!packet)
        return nullptr;
    packet->assistAprs = bytes.left(AprsData::kMagicLength) == AprsData::kAssistMagic;
    KorvaneIMPackageData sender(bytes.mid(AprsData::kMagicLength, 8));
    packet->senderId = sender.extractLonglongFromEdian(KorvaneIMPackageData::kBigEndian);
    // The body can be refused; the partly filled packet is then dropped and the caller gets null.
    if (!packet->initWithData(bytes.mid(AprsData::kHeaderLength))) {
        qCWarning(lcAprsLink) << "dropped a radio packet with a place that is no place on earth";
        return nullptr;
    }
    return packet;
}

std::optional<qsizetype> APRScommunication::completePacketLength(const QByteArray &bytes)
{
    // Follows the length fields only and checks no values. A text packet with a count of 5 needs
    // 14 + 1 + 5 = 20 bytes; with 19 at hand the answer is none.
    PacketMeasure measure(bytes);
    if (!measure.take(AprsData::kHeaderLength - 1))
        return std::nullopt;
    const int type = measure.byte();
    switch (type) {
    case AprsData::kHelp:
        // A help packet has 9 more bytes before its count and then goes on like a position packet.
        measure.take(8 + 1);
        [[fallthrough]];
    case AprsData::kPosition:
        measure.take(qsizetype(measure.byte()) * AprsData::kLocationLength);
        break;
    case AprsData::kText:
        measure.take(measure.byte());
        break;
    case AprsData::kFowardUserPos:
        measure.take(qsizetype(measure.byte()) * AprsUserPositionData::kRecordLength);
        break;
    default:
        // A length is returned although the type is unknown, so the caller cuts the bytes at that
        // CR LF; parseAprsData then rejects them and the buffer moves on.
        return measure.position(); // no packet of this type: ends at the first CR LF
    }
    if (measure.isShort())
        return std::nullopt;
    // As the reader: the extra part is there only when two bytes or more follow.
    if (measure.remaining() >= 2) {
        switch (measure.byte()) {
        case 0:
            measure.take(AprsData::kNickNameLength);
            break;
        case 1:
            measure.take(8 + AprsData::kNickNameLength);
            break;
        case 2:
            // The count byte is read before the sum is taken: a count of 3 means 24 bytes and then
            // the nickname.
            measure.take(qsizetype(measure.byte()) * 8 + AprsData::kNickNameLength);
            break;
        default:
            break;
        }
    }
    // Tested again because the extra part may itself be cut, even when the main body was whole.
    if (measure.isShort())
        return std::nullopt;
    return measure.position();
}

std::optional<QString> APRScommunication::setDeviceName(const QString &name)
{
    const QByteArray bytes = name.toUtf8();
    // The limit counts UTF-8 bytes, not characters: five Chinese characters of 3 bytes each just
    // fit into 15, a sixth makes 18 and is refused. Prefix and packet end are not counted.
    if (bytes.size() > kMaxDeviceNameBytes)
        return KRLocalizedString(QStringLiteral("名称太长"));
    // Success means that the service took the bytes; no answer from the device is awaited.
    if (!BlueToothService::sharedInstance().writeData(kRenamePrefix + bytes + kPacketEnd))
        return KRLocalizedString(QStringLiteral("设备未连接"));
    return std::nullopt;
}

QString APRScommunication::remoteDeviceName() const
{
    QMutexLocker lock(&m_nameMutex);
    return m_remoteDeviceName;
}

void APRScommunication::updateChannelStatus()
{
    // Idle also covers a service that does not exist yet and a radio that is not powered on.
    qint8 state = kChannelIdle;
    BluetoothPeripheral *connected = nullptr;
    if (BlueToothService::hasSharedInstance()) {
        BlueToothService &service = BlueToothService::sharedInstance();
        connected = service.connectedPeripheral();
        // A connected device counts before a running scan.
        if (service.centralManager() && service.centralManager()->isPoweredOn())
            state = connected ? kChannelConnected : (service.isScaning() ? kChannelScanning : kChannelIdle);
    }
    if (state != m_channelState) {
        m_channelState = state;
        emit channelStateChanged(state);
    }

    bool renamed = false;
    QString name;
    {
        QMutexLocker lock(&m_nameMutex);
        // Without a connection the last name is kept, so screens can still show which device it
        // was.
        name = connected ? connected->name() : m_remoteDeviceName;
        if (name != m_remoteDeviceName) {
            m_remoteDeviceName = name;
            renamed = true;
        }
    }
    // Emitted after the lock is released: a slot that calls remoteDeviceName() would otherwise
    // wait forever on the same mutex.
    if (renamed)
        emit remoteDeviceNameChanged(name);
}

bool APRScommunication::isApplicationActive() const
{
    return platform::ApplicationLifecycle::isActive();
}

void APRScommunication::peripheralEventHandle(const platform::Notification &note)
{
    // The cast is unchecked, so each event routed here must carry a BluetoothPeripheral or null as
    // its object.
    const auto *peripheral = static_cast<const BluetoothPeripheral *>(note.object);
    const QString deviceName = peripheral ? peripheral->name() : QString();

    if (!isApplicationActive()) {
        if (note.name == kPeripheralDisconnectedNote && peripheral) {
            const QString body = deviceText("与设备\"%@\"的蓝牙连接已经断开", deviceName);
            const bool askedFor = BlueToothService::hasSharedInstance()
                                  && BlueToothService::sharedInstance().detectedPeripherals().contains(
                                      const_cast<BluetoothPeripheral *>(peripheral));
            // A device still among the service's detected ones is reported at once and no loss
            // time is noted; any other loss takes the delayed way below.
            if (askedFor) {
                fireLocalNotificationWithBody(body);
            } else {
                // A short dropout is not worth a notice: it waits and goes if the device is back.
                const QDateTime now = platform::Clock::now();
                platform::LocalNotification::Request request;
                request.body = body;
                request.fireDate = now.addSecs(kDropoutSeconds);
                // Only a valid identifier is kept, since the list is used later to cancel these
                // notices.
                if (const auto id = platform::LocalNotification::schedule(request))
                    m_scheduled.append(id);
                m_lastLossTime = now;
            }
        } else if (note.name == kBluetoothDidPoweredOffNote) {
            if (peripheral)
                fireLocalNotificationWithBody(deviceText("与设备\"%@\"的蓝牙连接已经断开", deviceName));
            // With no loss time on record, the next verified device is announced however soon it
            // comes.
            m_lastLossTime.reset();
        } else if (note.name == kPeripheralVerifiedNote && peripheral) {
            cancelScheduledNotifications();
            const QDateTime now = platform::Clock::now();
            // Back 20 seconds after a noted loss, the device stays unannounced and its waiting
            // notice has just been cancelled; after 31 seconds it is announced. Exactly 30 still
            // counts as a short dropout.
            if (!m_lastLossTime || m_lastLossTime->secsTo(now) > kDropoutSeconds)
                fireLocalNotificationWithBody(deviceText("已经连接上蓝牙设备\"%@\"", deviceName));
            m_lastLossTime.reset();
        }
    }

    // Done whether or not the application is in front, unlike the notices above.
    if (note.name == kPeripheralVerifiedNote) {
        if (peripheral)
            BlueToothService::addPeripheralToAutoConnectList(peripheral);
    } else {
        updateChannelStatus();
    }
}

void APRScommunication::cancelScheduledNotifications()
{
    for (const platform::LocalNotification::Identifier id : std::as_const(m_scheduled))
        platform::LocalNotification::cancel(id);
    m_scheduled.clear();
}

void APRScommunication::fireLocalNotificationWithBody(const QString &body)
{
    // No fireDate is set and the identifier is not kept, so cancelScheduledNotifications cannot
    // take this notice back.
    platform::LocalNotification::Request request;
    request.body = body;
    platform::LocalNotification::schedule(request);
}

void APRScommunication::receiveBytes(const QByteArray &bytes)
{
    if (isPTTCommand(bytes)) {
        // A half-collected packet is given up, and before the post, so that observers already find
        // the buffer empty.
        m_receivedData.clear();
        NotificationCenter::defaultCenter().post(kReceivedPTTcommandNote);
        return;
    }
    m_receivedData.append(bytes);
    takePackets();
}

void APRScommunication::dropToNextPacketStart(qsizetype from)
{
    // Callers pass 1 to step over the present start, which would otherwise be found again. From
    // "xx**QVX" the search finds index 2 and leaves "**QVX".
    const qsizetype next = m_receivedData.indexOf(kPacketStart, from);
    if (next < 0) {
        // Keep a last '*' that may begin the next packet.
        m_receivedData = m_receivedData.endsWith('*') ? QByteArrayLiteral("*") : QByteArray();
        return;
    }
    m_receivedData.remove(0, next);
}

void APRScommunication::takePackets()
{
    for (;;) {
        takeCompletePackets();
        // What remains is an unfinished packet that waits for the next chunk. Above 1024 bytes its
        // start is given up and the rest is searched again; each round removes at least one byte,
        // so the loop ends.
        if (m_receivedData.size() <= kMaxCollectedBytes)
            return;
        qCDebug(lcAprsLink) << "dropped" << m_receivedData.size() << "bytes without a packet end";
        dropToNextPacketStart(1);
    }
}

void APRScommunication::takeCompletePackets()
{
    // Where the search for the next CR LF begins; it moves on past those that lie inside a field
    // and returns to 0 whenever the front of the buffer changes.
    qsizetype from = 0;
    while (!m_receivedData.isEmpty()) {
        // Bytes before a packet's start are the rest of something lost.
        if (!m_receivedData.startsWith(kPacketStart)) {
            // A single '*' may be the first half of a start whose second half comes with the next
            // chunk.
            if (m_receivedData.size() == 1 && m_receivedData.at(0) == '*')
                return;
            dropToNextPacketStart(1);
            from = 0;
            continue;
        }
        const qsizetype end = m_receivedData.indexOf(kPacketEnd, from);
        if (end < 0)
            break;
        const QByteArray candidate = m_receivedData.left(end);
        const QByteArray after = m_receivedData.mid(end + kPacketEnd.size());
        // A CR LF before the packet's layout is complete lies inside a field, unless the next
        // packet visibly starts after it (then this one arrived cut).
        const bool complete = completePacketLength(candidate).has_value();
        const bool nextStarts = after.startsWith(AprsData::kAssistMagic) || after.startsWith(AprsData::kOtherMagic);
        // Example: a text of 4 bytes, "a", CR, LF, "b", makes a packet of 19 bytes. The first CR
        // LF is at 16, where 16 bytes are too few, so the search goes on from 17 and finds the
        // real end at 19.
        if (!complete && !nextStarts) {
            from = end + 1;
            continue;
        }
        // Taken out before the packet is posted, so an observer that calls back into this object
        // does not meet the same bytes again.
        m_receivedData.remove(0, end + kPacketEnd.size());
        from = 0;
        if (AprsDataPtr packet = parseAprsData(candidate)) {
            // The time is that of receipt, taken from the local clock and set before observers see
            // the packet.
            packet->time = platform::Clock::now();
            packet->isReceivedMessage = true;
            NotificationCenter::defaultCenter().post(NewAprsReceivedNote{packet}, packet.get());
        } else {
            qCDebug(lcAprsLink) << "dropped an unreadable packet of" << candidate.size() << "bytes";
        }
    }
}

#pragma once

#include "Messaging/Services/Messages/AprsData.h"
#include "Platform/Device/LocalNotification.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Shared.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>

#include <optional>

// A complete packet was read, with time now and isReceivedMessage set; object the packet
// (AprsData *).
inline const QString kNewAprsReceivedNote = QStringLiteral("newAprsReceivedNote");
struct NewAprsReceivedNote
{
    static const QString &name() { return kNewAprsReceivedNote; }
    AprsDataPtr packet;
};
// The device's push-to-talk notice; no object.
inline const QString kReceivedPTTcommandNote = QStringLiteral("receivedPTTcommand");

// The link between the hand-microphone packets and the Bluetooth device service: frames
// outgoing packets, collects the device's notifications into packets, turns its push-to-talk
// notice into an event, renames the device, and keeps the channel state and the device's name
// for the screens. Tells the user by local notification when the device drops or returns while
// the application is not in front. Main thread only.
class APRScommunication : public QObject
{
    Q_OBJECT
    Q_PROPERTY(qint8 channelState READ channelState NOTIFY channelStateChanged)
    Q_PROPERTY(QString remoteDeviceName READ remoteDeviceName NOTIFY remoteDeviceNameChanged)
public:
    enum ChannelState : qint8 { kChannelIdle = 0, kChannelScanning = 1, kChannelConnected = 2 };

    // Bytes of one incoming packet kept while waiting for its end; the device relays at most
    // 207 bytes a packet, so more than this is noise and is dropped up to the next packet.
    static constexpr qsizetype kMaxCollectedBytes = 1024;
    // A device back within this time after a loss in the background is not announced.
    static constexpr int kDropoutSeconds = 30;
    static constexpr int kMaxDeviceNameBytes = 15;
    static inline const QByteArray kPTTCommand = QByteArrayLiteral("*PTT");
    static inline const QByteArray kRenamePrefix = QByteArrayLiteral("*1*");
    static inline const QByteArray kPacketEnd = QByteArrayLiteral("\r\n");

    static APRScommunication &sharedInstance();
    // A device is remembered for automatic connection: start-up starts the link then.
    static bool shouldKeepAlive();

    ~APRScommunication() override;

    // Follows the Bluetooth service's events and data (once however often called) and starts it.
    void startService();
    void stopService();

    // Frames the packet and hands it to the Bluetooth service; false when it refused (no
    // verified device, or too long).
    bool sendAprsData(const AprsData &packet);
    // Header ("**QVX" or "**PPT", sender id, type) and body; no terminator.
    static QByteArray composePackageDataFromAprs(const AprsData &packet);
    // One packet from its bytes without framing, or null: shorter than 15 bytes or a type
    // outside 0 to 3.
    static AprsDataPtr parseAprsData(const QByteArray &bytes);
    // The number of bytes of a packet that begins bytes when they hold all of it; none while a
    // field is still short (a CR LF seen so far lies inside the packet).
    static std::optional<qsizetype> completePacketLength(const QByteArray &bytes);

    // Renames the device: none on success, else the message to show.
    std::optional<QString> setDeviceName(const QString &name);

    qint8 channelState() const { return m_channelState; }
    QString remoteDeviceName() const;
    QByteArray receivedData() const { return m_receivedData; }

    void updateChannelStatus();
    void peripheralEventHandle(const platform::Notification &note);
    // Feeds bytes as the device sent them (one notification value).
    void receiveBytes(const QByteArray &bytes);
    void fireLocalNotificationWithBody(const QString &body);

signals:
    void channelStateChanged(qint8 state);
    void remoteDeviceNameChanged(const QString &name);

private:
    APRScommunication();
    template <class T>
    friend class platform::Shared;

    void takePackets();
    void takeCompletePackets();
    void dropToNextPacketStart(qsizetype from);
    void cancelScheduledNotifications();
    bool isApplicationActive() const;

    QByteArray m_receivedData;
    qint8 m_channelState = kChannelIdle;
    QString m_remoteDeviceName;
    mutable QMutex m_nameMutex;
    QList<platform::LocalNotification::Identifier> m_scheduled;
    std::optional<QDateTime> m_lastLossTime;
};

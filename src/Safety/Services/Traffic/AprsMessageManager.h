#pragma once

#include "Messaging/Services/Messages/AprsData.h"
#include "Messaging/Services/Socket/KorvaIMUserPosInfo.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Shared.h"
#include "Safety/Logic/Emergency/SendSOSLogic.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

// Posted by the SOS screen to start help packets over the hand microphone; they repeat until
// the cancel is posted.
inline const QString kSendSOSMessageToOthersWithMicNotification = QStringLiteral("SendSOSMessageToOthersWithMicNotification");
struct SendSOSMessageToOthersWithMicNote
{
    static const QString &name() { return kSendSOSMessageToOthersWithMicNotification; }
    qint64 helpID = 0;
    bool needFoward = false;
};
inline const QString kCancelSendSOSMessageToOthersWithMicNotification =
    QStringLiteral("CancelSendSOSMessageToOthersWithMicNotification");
// Posted by the hand-microphone screen when its switches are turned on; no object.
inline const QString kAutoSendPositionNote = QStringLiteral("autoSendPosition");
inline const QString kFowardSendPosNote = QStringLiteral("fowardSendPosNotification");

// One position heard by radio.
inline const QString kDidReceiveOnePosAprsDataNote = QStringLiteral("didReceiveOnePosAprsDataNotification");
struct DidReceiveOnePosAprsDataNote
{
    static const QString &name() { return kDidReceiveOnePosAprsDataNote; }
    KorvaIMUserPosInfo position;
    QList<qint64> groupIDs; // the temporary team alone when the packet named none
};
// Positions a team mate passed on.
inline const QString kDidReceivePosAprsDatasNote = QStringLiteral("didReceivePosAprsDatasNotification");
struct DidReceivePosAprsDatasNote
{
    static const QString &name() { return kDidReceivePosAprsDatasNote; }
    QList<KorvaIMUserPosInfo> positions;
    qint64 groupID = 0;
};

// What the phone sends through the hand microphone and what becomes of what it hears: the own
// position on the heartbeat, a help call repeated until cancelled, the loaded team's positions
// passed on five to a packet; received help calls become SOS messages, positions go to the
// teams. Timers count heartbeat ticks and run only while the link is connected. Main thread.
class AprsMessageManager
{
public:
    static constexpr quint64 kHelpRepeatTicks = 300;
    static constexpr int kFowardGroupSize = 5;
    // Sent records older than this are dropped at start.
    static constexpr qint64 kSentRecordLifetimeSeconds = 3600;
    // Anybody in range can send help packets: one sender raises at most one alert in this time.
    // Real handsets repeat a call every 300 ticks, so no genuine repetition is lost.
    static constexpr double kAlertIntervalSeconds = 30;
    // Senders remembered for the alert limit; the least recent is forgotten beyond it.
    static constexpr int kMaxRememberedSenders = 256;

    static AprsMessageManager &sharedInstance();
    ~AprsMessageManager();

    // Observes the heartbeat, the link and the screens (once however often called), starts
    // the radio positions of the teams, and drops old sent records on a background queue.
    void startService();
    bool isStarted() const { return !m_tokens.isEmpty(); }

    void heatBeat();
    // True when the link took the packet.
    bool sendPosition();
    bool sendHelp();
    // The number of packets the link took.
    int sendFowardPositions();
    void receiveAprsData(const AprsDataPtr &packet);
    void notiAutoSendMessage(qint64 help, bool foward);
    void notiAutoCancelSendMessage();
    // Push-to-talk: the own position at once.
    void notiAutoSendMessage();
    void refreshSendAprsPositionDataInDB();

    // Who the composed packets say they are from: the logged-in user, or, logged out, a number
    // from this installation's identifier with the device's model as the name.
    static qint64 senderId();
    static QString senderNickName();
    static qint64 anonymousSenderId();
    static qint64 anonymousSenderIdOf(const QString &deviceIdentifier);

    // The groups of forwarded positions, in order: 12 give 5, 5 and 2.
    static QList<QList<KorvaIMUserPosInfo>> fowardGroups(const QList<KorvaIMUserPosInfo> &positions);
    std::shared_ptr<AprsFowardUserPosData> composeFowardDataWithForwardSubArr(const QList<KorvaIMUserPosInfo> &group) const;
    static KorvaIMUserPosInfo positionInfoFromAprsPosition(const AprsPosition &packet);
    static KorvaIMUserPosInfo positionInfoFromForwarded(const AprsUserPositionData &record);

    quint64 posTimecounter = 0;
    quint64 helpTimeCounter = 0;
    quint64 fowardTimeCounter = 0;
    qint64 helpID = 0;
    bool needFoward = false;

private:
    AprsMessageManager();
    template <class T>
    friend class platform::Shared;

    void stampSender(AprsData &packet) const;
    static std::optional<platform::Location> currentFix();
    bool mayAlert(qint64 sender);
    void receiveHelp(const std::shared_ptr<AprsHelp> &help);

    QList<platform::ObserverToken> m_tokens;
    QHash<qint64, QDateTime> m_lastAlert;
};
